// The tile layers of the tactical map and their drawing: layer 0 the ground, layer 1 the roofs (0
// where there is none), layer 2 which of the two each cell shows. Keeps the scroll position of
// the map view and its speed, reads the map block of a scenario file with its random tile patches
// and reads and writes the map block of a saved map. Every tile picture comes from the one 8-bit
// tile picture "tiles\Zan.til", shared by all renderers.
#pragma once

#include "engine/util/types.h"

#include <cstdio>
#include <vector>

class ByteReader;
class ByteWriter;
class GGraphPrimitive;

constexpr i32 kTileLayerCount = 3;
constexpr i32 kTileSize = 32;
constexpr i32 kMaxMapColumns = 100;
constexpr i32 kMaxMapRows = 88;
constexpr u32 kTileTypeLimit = 5120;
constexpr i32 kTilePictureWidth = 1024;
constexpr i32 kTilePictureHeight = 5120;
// The tile patch block of a scenario file: u32 group count, 50 groups of {u32 count, u32 chance,
// 100 entries of {i32 x, i32 y, u16 tile, u16 reserved}}.
constexpr u32 kPatchGroups = 50;
constexpr u32 kPatchEntries = 100;
constexpr u32 kPatchEntrySize = 12;
constexpr u32 kPatchGroupSize = 8 + kPatchEntries * kPatchEntrySize;    // 1,208
constexpr u32 kTilePatchBlockSize = 4 + kPatchGroups * kPatchGroupSize; // 60,404
// The scenario file's map header starts here: u32 columns, u32 rows, two u32 not read.
constexpr u32 kMapHeaderOffset = 16;
constexpr u32 kMapHeaderSize = 16;
// The saved map's block: 17 i32 values, then three layers.
constexpr u32 kSavedMapValues = 17;

class TileRenderer {
public:
    TileRenderer();
    ~TileRenderer();
    TileRenderer(const TileRenderer&) = delete;
    TileRenderer& operator=(const TileRenderer&) = delete;

    void FreeLayers();
    // Frees any layers and makes three of rows x columns, all 0.
    void AllocateLayers(i32 columns, i32 rows);

    // The shared tile picture: an 8-bit work area whatever the display's depth. Create answers
    // false when the area cannot be made; Load 0, or -1 (logged) for a missing picture or one
    // that is not an 8-bit PCX of the area's size.
    bool CreateTilePicture(i32 width, i32 height);
    i32 LoadTilePicture(const char* path);
    static GGraphPrimitive* GetTilePicture();
    static void ReleaseTilePicture();
    void SetDrawTarget(GGraphPrimitive* surface) { target = surface; }
    GGraphPrimitive* GetDrawTarget() const { return target; }

    void SetViewport(i32 x, i32 y, i32 width, i32 height);
    void ResizeViewport(i32 x, i32 y, i32 width, i32 height);
    void SetScroll(i32 x, i32 y);
    void ScrollToTile(i32 column, i32 row);
    void ScrollRight();
    void ScrollLeft();
    void ScrollDown();
    void ScrollUp();
    void SetScrollSpeed(i32 speed) { scrollSpeed = speed; }
    void IncreaseScrollSpeed();
    void DecreaseScrollSpeed();
    i32 GetScrollSpeed() const { return scrollSpeed; }

    // Off-map positions and layers outside 0..2 read 0 and are not written.
    u16 GetTile(i32 x, i32 y, i32 layer) const;
    void SetTile(i32 x, i32 y, i32 layer, u16 tile);
    // The cell shows layer which (0 or 1) when that layer has a tile there; else nothing changes.
    void SetShown(i32 x, i32 y, i32 which);
    u16 GetShown(i32 x, i32 y) const { return GetTile(x, y, 2); }
    void SetMapSize(i32 c, i32 r) {
        columns = c;
        rows = r;
        RoofsChanged();
    }
    // The cells of the map that have a roof (layer 1 not 0), column by column, each x << 16 | y.
    // Found again after a change of layer 1, which goes through SetTile or the map readers.
    const std::vector<u32>& RoofCells();
    // A number that changes with every change of layer 1 (no two renderers of a run share one).
    u64 RoofGeneration() const { return roofGeneration; }

    i32 GetViewColumns() const { return viewColumns; }
    i32 GetViewRows() const { return viewRows; }
    i32 GetColumns() const { return columns; }
    i32 GetRows() const { return rows; }
    i32 GetFirstColumn() const { return firstColumn; }
    i32 GetFirstRow() const { return firstRow; }
    i32 GetMinScrollX() const { return minScrollX; }
    i32 GetMinScrollY() const { return minScrollY; }
    i32 GetScrollX() const { return scrollX; }
    i32 GetScrollY() const { return scrollY; }
    i32 GetViewportWidth() const { return viewportWidth; }
    i32 GetViewportHeight() const { return viewportHeight; }

    // The scenario file's map block: header at offset 16, two layers, the patch block; the
    // reader or file is left right after the block. False (logged, layers freed) for a size
    // outside 1..100 x 1..88, a tile type of 5120 or more, or a short block.
    bool LoadMap(ByteReader& in);
    bool LoadMap(FILE* file);
    // The saved map's block.
    void Save(ByteWriter& out) const;
    bool Load(ByteReader& in);

    void Render();

    // ---- fields, in order
    u16** layers[kTileLayerCount] = {};
    i32 viewColumns = 0;
    i32 viewRows = 0;
    i32 minScrollX = 0;
    i32 minScrollY = 0;
    i32 mapPixelWidth = 0;
    i32 mapPixelHeight = 0;
    i32 scrollX = 0;
    i32 scrollY = 0;
    i32 columns = 0;
    i32 rows = 0;
    i32 firstColumn = 0;
    i32 firstRow = 0;
    i32 viewportX = 0;
    i32 viewportY = 0;
    i32 viewportWidth = 0;
    i32 viewportHeight = 0;
    i32 scrollSpeed = 16;

private:
    void ComputeMinScroll();
    void ClampScroll();
    void FirstFromScroll();
    bool ReadLayers(ByteReader& in, i32 count);

    GGraphPrimitive* target = nullptr;
    std::vector<u32> roofCells;
    bool roofCellsKnown = false;
    u64 roofGeneration = 0;
    void RoofsChanged();
};
