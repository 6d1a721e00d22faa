/*
 * Draws the visible part of a map of 32-pixel tiles into an 8-bit surface, and keeps the layers
 * and scroll position that decide what is seen. Tile values enter through the two LoadMap forms,
 * Load or SetTile, and Render copies the matching squares out of one picture that all renderers
 * share. Scroll values are zero or negative pixel offsets, from which the first visible column and
 * row are derived. The viewport and the map size must both be set before the scroll limits mean
 * anything, so ResizeViewport, LoadMap and Load recompute them. Writes to layer 1 must go with
 * RoofsChanged, or RoofCells answers an old list.
 */
#include "model/map/tile_renderer.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "engine/util/log.h"
#include "platform/win32.h"
#include "model/scenario/scenario_host.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The one tile picture of all renderers.
GGraphPrimitive* tilePicture = nullptr;

// The tile picture last decoded in this run: the file's bytes and the pixels and palette they
// gave. Every map load reads the same file; only a file that differs is decoded again.
struct DecodedTiles {
    std::vector<u8> file;
    i32 width = 0;
    i32 height = 0;
    std::vector<u8> pixels;
    ColorTriple palette[256];
};

DecodedTiles& Decoded() {
    // Made on first use and never deleted, so it outlives every renderer, including one destroyed
    // at program exit.
    static auto* decoded = new DecodedTiles;
    return *decoded;
}

// Whether the open file holds exactly these bytes, read a piece at a time.
bool FileHolds(FILE* file, const std::vector<u8>& bytes) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    // The sizes are compared first, so a file of another length is refused without reading its
    // contents.
    const long size = std::ftell(file);
    if (size < 0 || static_cast<size_t>(size) != bytes.size() ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    std::vector<u8> piece(64 * 1024);
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = std::min(piece.size(), bytes.size() - at);
        if (std::fread(piece.data(), 1, n, file) != n ||
            std::memcmp(piece.data(), bytes.data() + at, n) != 0) {
            return false;
        }
        at += n;
    }
    return true;
}

// Rewinds by itself, so it does not matter where the header check or FileHolds left the file. An
// empty file gives an empty vector and true.
bool ReadWhole(FILE* file, std::vector<u8>* out) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    out->resize(static_cast<size_t>(size));
    return std::fread(out->data(), 1, out->size(), file) == out->size();
}

void LogRefusal(const std::string& what) {
    WriteLogLine("errorlog.txt", ("  TileRenderer: " + what).c_str());
}

// The sizes are unsigned, so a negative number from a file arrives as a huge one and fails the
// upper limit.
bool ValidSize(u32 columns, u32 rows) {
    return columns >= 1 && columns <= static_cast<u32>(kMaxMapColumns) && rows >= 1 &&
           rows <= static_cast<u32>(kMaxMapRows);
}

// Truncating division toward zero of a non-positive scroll.
i32 FirstOf(i32 scroll) {
    // A scroll of -40 gives 40 / 32 = 1: column 0 is wholly off the view and column 1 is cut by 8
    // pixels.
    return -scroll / kTileSize;
}

} // namespace

TileRenderer::TileRenderer() = default;

// The picture is one for all renderers, so after this GetTilePicture answers null until
// CreateTilePicture is called again.
TileRenderer::~TileRenderer() {
    FreeLayers();
    ReleaseTilePicture();
}

// Leaves columns and rows as they are. The null layer pointers are what make GetTile answer 0,
// SetTile do nothing and Render return at once.
void TileRenderer::FreeLayers() {
    RoofsChanged();
    for (u16**& layer : layers) {
        if (!layer) {
            continue;
        }
        // One block of rows x columns values; the row pointers point into it.
        delete[] layer[0];
        delete[] layer;
        layer = nullptr;
    }
}

// Does not store the size: the caller sets columns and rows to the same values, since the other
// methods use those as bounds. A size of 0 or less leaves all layers null.
void TileRenderer::AllocateLayers(i32 c, i32 r) {
    FreeLayers();
    RoofsChanged();
    if (c <= 0 || r <= 0) {
        return;
    }
    for (u16**& layer : layers) {
        // The trailing () sets the whole block to 0. With 100 columns, row 2 starts at block +
        // 200.
        u16* block = new u16[static_cast<size_t>(c) * r]();
        layer = new u16*[r];
        for (i32 y = 0; y < r; ++y) {
            layer[y] = block + static_cast<size_t>(y) * c;
        }
    }
}

// Deletes the picture made before, so a pointer taken earlier from GetTilePicture must not be used
// after this call.
bool TileRenderer::CreateTilePicture(i32 width, i32 height) {
    ReleaseTilePicture();
    // The picture is 8-bit whatever the display runs at: a display of one byte per pixel is
    // lent to the work area's creation.
    GSI eightBit;
    eightBit.bytesPerPixel = 1;
    eightBit.bitsPerPixel = 8;
    tilePicture = new GGraphPrimitive();
    if (!tilePicture->CreateDib(&eightBit, width, height)) {
        LogRefusal("could not create the tile picture");
        // Drops the half-made object, so that a later LoadTilePicture finds no picture and answers
        // -1.
        ReleaseTilePicture();
        return false;
    }
    return true;
}

i32 TileRenderer::LoadTilePicture(const char* path) {
    if (!tilePicture || !tilePicture->pixels) {
        LogRefusal("no tile picture to load into");
        return -1;
    }
    FILE* file = path ? crt::fopen(path, "rb") : nullptr;
    if (!file) {
        LogRefusal(std::string("could not open the tile picture ") + (path ? path : ""));
        return -1;
    }
    u8 header[128];
    const size_t got = std::fread(header, 1, sizeof(header), file);
    // In a PCX header byte 0 is the format mark 10, byte 3 the bits per pixel and byte 65 the
    // number of colour planes. Several planes would mean more than one byte per pixel.
    if (got != sizeof(header) || header[0] != 10 || header[3] != 8 || header[65] != 1) {
        std::fclose(file);
        LogRefusal(std::string("not an 8-bit PCX picture: ") + path);
        return -1;
    }
    // The header stores the first and last pixel, both inclusive, hence the + 1: 0 to 1023 is a
    // width of 1024.
    const i32 w = static_cast<i16>(LoadU16(header + 8)) - static_cast<i16>(LoadU16(header + 4)) + 1;
    const i32 h =
        static_cast<i16>(LoadU16(header + 10)) - static_cast<i16>(LoadU16(header + 6)) + 1;
    if (w != tilePicture->width || h != tilePicture->height) {
        std::fclose(file);
        LogRefusal(std::string("the tile picture has the wrong size: ") + path);
        return -1;
    }
    DecodedTiles& decoded = Decoded();
    const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
    // The cheap size tests come first, as FileHolds may read the entire file. The pixel count must
    // match too, because the copy below takes area bytes.
    if (decoded.width == w && decoded.height == h && decoded.pixels.size() == area &&
        FileHolds(file, decoded.file)) {
        std::fclose(file);
        std::memcpy(tilePicture->pixels, decoded.pixels.data(), area);
        // LoadPcx is not called on this path, so the palette that belongs to the pixels has to be
        // put back here.
        tilePicture->surface.palette.SetAllBgr(decoded.palette);
        return 0;
    }
    std::vector<u8> bytes;
    const bool whole = ReadWhole(file, &bytes);
    std::fclose(file);
    // Emptied before decoding: if the read or the decoding fails, nothing is kept that a later
    // load could match, and that load decodes again.
    decoded = DecodedTiles();
    if (tilePicture->LoadPcx(path) && whole) {
        decoded.file = std::move(bytes);
        decoded.width = w;
        decoded.height = h;
        decoded.pixels.assign(tilePicture->pixels, tilePicture->pixels + area);
        std::copy(tilePicture->surface.palette.base, tilePicture->surface.palette.base + 256,
                  decoded.palette);
    }
    return 0;
}

GGraphPrimitive* TileRenderer::GetTilePicture() {
    return tilePicture;
}

void TileRenderer::ReleaseTilePicture() {
    delete tilePicture;
    tilePicture = nullptr;
}

// Whole tiles only: a width of 650 gives 20 columns, and Render covers the remaining 10 pixels
// with its extra column. The scroll limits are not touched here; ResizeViewport does that as well.
void TileRenderer::SetViewport(i32 x, i32 y, i32 width, i32 height) {
    viewportX = x;
    viewportY = y;
    viewportWidth = width;
    viewportHeight = height;
    viewColumns = width >> 5;
    viewRows = height >> 5;
}

// A map of 100 columns is 3200 pixels wide; in a view of 20 columns, or 640 pixels, the minimum is
// 640 - 3200 = -2560. Needs the view size and the map's pixel size to be current.
void TileRenderer::ComputeMinScroll() {
    // A map smaller than the view cannot scroll: the minimum is never above 0.
    minScrollX = std::min(0, viewColumns * kTileSize - mapPixelWidth);
    minScrollY = std::min(0, viewRows * kTileSize - mapPixelHeight);
}

// std::clamp needs its lower bound not above the upper one, which holds because ComputeMinScroll
// never gives more than 0. Call it after ComputeMinScroll.
void TileRenderer::ClampScroll() {
    scrollX = std::clamp(scrollX, minScrollX, 0);
    scrollY = std::clamp(scrollY, minScrollY, 0);
}

void TileRenderer::FirstFromScroll() {
    firstColumn = FirstOf(scrollX);
    firstRow = FirstOf(scrollY);
}

// The order matters: the limits depend on the view size, the clamp on the limits, and the first
// column and row on the clamped scroll.
void TileRenderer::ResizeViewport(i32 x, i32 y, i32 width, i32 height) {
    SetViewport(x, y, width, height);
    ComputeMinScroll();
    ClampScroll();
    FirstFromScroll();
}

// Takes the position as given, without the limits. For a scroll of 0 or less the shift gives the
// same as FirstOf: -40 becomes 1.
void TileRenderer::SetScroll(i32 x, i32 y) {
    scrollX = x;
    scrollY = y;
    firstColumn = (-scrollX) >> 5;
    firstRow = (-scrollY) >> 5;
}

// Puts the tile at the top left if the limits allow it. Column 10 asks for -320; near the right or
// lower edge the clamp stops earlier and the tile appears further into the view.
void TileRenderer::ScrollToTile(i32 column, i32 row) {
    scrollX = std::clamp(-kTileSize * column, minScrollX, 0);
    scrollY = std::clamp(-kTileSize * row, minScrollY, 0);
    FirstFromScroll();
}

// Moving right makes the scroll more negative, so the far end is the minimum. The step is in
// pixels and need not be a whole tile.
void TileRenderer::ScrollRight() {
    scrollX = std::max(scrollX - scrollSpeed, minScrollX);
    firstColumn = FirstOf(scrollX);
}

void TileRenderer::ScrollLeft() {
    scrollX = std::min(scrollX + scrollSpeed, 0);
    firstColumn = FirstOf(scrollX);
}

void TileRenderer::ScrollDown() {
    scrollY = std::max(scrollY - scrollSpeed, minScrollY);
    firstRow = FirstOf(scrollY);
}

void TileRenderer::ScrollUp() {
    scrollY = std::min(scrollY + scrollSpeed, 0);
    firstRow = FirstOf(scrollY);
}

void TileRenderer::IncreaseScrollSpeed() {
    // At the top speed of 32 one step moves exactly one tile.
    scrollSpeed = std::min(scrollSpeed + 1, 32);
}

void TileRenderer::DecreaseScrollSpeed() {
    scrollSpeed = std::max(scrollSpeed - 1, 1);
}

u16 TileRenderer::GetTile(i32 x, i32 y, i32 layer) const {
    if (layer < 0 || layer >= kTileLayerCount || !layers[layer] || x < 0 || y < 0 || x >= columns ||
        y >= rows) {
        return 0;
    }
    return layers[layer][y][x];
}

// The tile number itself is not checked here; the map readers check it against kTileTypeLimit
// first.
void TileRenderer::SetTile(i32 x, i32 y, i32 layer, u16 tile) {
    if (layer < 0 || layer >= kTileLayerCount || !layers[layer] || x < 0 || y < 0 || x >= columns ||
        y >= rows) {
        return;
    }
    // Writing the same roof again keeps the list and its generation, so users of either have no
    // work to repeat.
    if (layer == 1 && layers[1][y][x] != tile) {
        RoofsChanged();
    }
    layers[layer][y][x] = tile;
}

void TileRenderer::RoofsChanged() {
    // One counter for all renderers: if two of them change in turn they get, say, 5 and 6, so a
    // number also tells whose roofs were meant.
    static u64 last = 0;
    roofCellsKnown = false;
    roofGeneration = ++last;
}

// The reference is to the member itself, so its contents are replaced by the first call after a
// roof change.
const std::vector<u32>& TileRenderer::RoofCells() {
    if (!roofCellsKnown) {
        roofCells.clear();
        for (i32 x = 0; x < columns; ++x) {
            for (i32 y = 0; y < rows; ++y) {
                if (GetTile(x, y, 1) != 0) {
                    // The cell at column 3, row 5 becomes 3 * 65536 + 5 = 196613. Walking columns
                    // first leaves the list in ascending order.
                    roofCells.push_back(static_cast<u32>(x) << 16 | static_cast<u32>(y));
                }
            }
        }
        roofCellsKnown = true;
    }
    return roofCells;
}

void TileRenderer::SetShown(i32 x, i32 y, i32 which) {
    // GetTile answers 0 off the map, so this one test also refuses positions outside it.
    if (which < 0 || which > 1 || GetTile(x, y, which) == 0) {
        return;
    }
    SetTile(x, y, 2, static_cast<u16>(which));
}

// Fills the first count layers, row by row, and needs them allocated for the current size. On
// false they are partly filled, and both callers free them.
bool TileRenderer::ReadLayers(ByteReader& in, i32 count) {
    // The values below are stored directly, not through SetTile, so the roof list has to be
    // dropped here.
    RoofsChanged();
    for (i32 l = 0; l < count; ++l) {
        for (i32 y = 0; y < rows; ++y) {
            for (i32 x = 0; x < columns; ++x) {
                const u16 v = in.U16();
                if (in.Failed()) {
                    LogRefusal("the map layers end early");
                    return false;
                }
                // 5120 is the number of tiles in a picture of 1024 x 5120 pixels: 32 across and
                // 160 down. Layer 2 holds a choice between two layers, so only 0 and 1 pass.
                if ((l < 2 && v >= kTileTypeLimit) || (l == 2 && v > 1)) {
                    LogRefusal("a tile type outside the tile set at (" + std::to_string(x) + ", " +
                               std::to_string(y) + ")");
                    return false;
                }
                layers[l][y][x] = v;
            }
        }
    }
    return true;
}

bool TileRenderer::LoadMap(ByteReader& in) {
    if (!in.Seek(kMapHeaderOffset)) {
        LogRefusal("the scenario file has no map header");
        FreeLayers();
        columns = rows = 0;
        return false;
    }
    const u32 c = in.U32();
    const u32 r = in.U32();
    in.Skip(8);
    if (in.Failed() || !ValidSize(c, r)) {
        LogRefusal("map size outside 1..100 x 1..88: " + std::to_string(c) + " x " +
                   std::to_string(r));
        FreeLayers();
        columns = rows = 0;
        return false;
    }
    columns = static_cast<i32>(c);
    rows = static_cast<i32>(r);
    mapPixelWidth = columns * kTileSize;
    mapPixelHeight = rows * kTileSize;
    // Only the limits follow the new size; scrollX and scrollY keep their values until a scroll
    // call or ResizeViewport changes them.
    ComputeMinScroll();
    AllocateLayers(columns, rows);
    // Layer 2 is not in the scenario file; it is derived from the roofs at the end.
    if (!ReadLayers(in, 2)) {
        FreeLayers();
        return false;
    }
    // The tile patches: one draw per group, applied by chance (every group in a two-player
    // game, so both machines build the same map; the number is drawn all the same).
    const u8* block = in.Take(kTilePatchBlockSize);
    if (!block) {
        LogRefusal("the tile patch block ends early");
        FreeLayers();
        return false;
    }
    const bool twoPlayer = Host().IsTwoPlayerGame();
    // The cap keeps every access inside the block: the 50th group starts at 4 + 49 * 1208 = 59196
    // and ends at 60404.
    const u32 groupCount = std::min(LoadU32(block), kPatchGroups);
    // A patch that would put a tile outside the tile set on the map refuses the block, whether
    // or not its group comes up.
    for (u32 g = 0; g < groupCount; ++g) {
        const u8* group = block + 4 + g * kPatchGroupSize;
        const u32 count = std::min(LoadU32(group), kPatchEntries);
        for (u32 e = 0; e < count; ++e) {
            const u8* entry = group + 8 + e * kPatchEntrySize;
            const i32 x = static_cast<i32>(LoadU32(entry));
            const i32 y = static_cast<i32>(LoadU32(entry + 4));
            // An entry off the map is passed over whatever its tile, as SetTile ignores it later.
            if (x >= 0 && y >= 0 && x < columns && y < rows &&
                LoadU16(entry + 8) >= kTileTypeLimit) {
                LogRefusal("a tile patch outside the tile set at (" + std::to_string(x) + ", " +
                           std::to_string(y) + ")");
                FreeLayers();
                return false;
            }
        }
    }
    // A second pass, so that a refused block has neither changed a tile nor drawn a random number.
    for (u32 g = 0; g < groupCount; ++g) {
        const u8* group = block + 4 + g * kPatchGroupSize;
        const u32 count = std::min(LoadU32(group), kPatchEntries);
        const u32 chance = LoadU32(group + 4);
        const u32 roll = mainSystem.Random(100);
        // With a chance of 30 a roll of 29 applies the group and 30 does not; a chance of 0
        // applies only in a two-player game.
        if (!(roll < chance || twoPlayer)) {
            continue;
        }
        for (u32 e = 0; e < count; ++e) {
            const u8* entry = group + 8 + e * kPatchEntrySize;
            const i32 x = static_cast<i32>(LoadU32(entry));
            const i32 y = static_cast<i32>(LoadU32(entry + 4));
            // Where two applied entries name the same cell, the later one stays.
            SetTile(x, y, 0, LoadU16(entry + 8));
        }
    }
    // Every roofed cell starts by showing its roof; SetShown switches single cells afterwards.
    for (i32 y = 0; y < rows; ++y) {
        for (i32 x = 0; x < columns; ++x) {
            layers[2][y][x] = layers[1][y][x] != 0 ? 1 : 0;
        }
    }
    return true;
}

bool TileRenderer::LoadMap(FILE* file) {
    if (!file || std::fseek(file, kMapHeaderOffset, SEEK_SET) != 0) {
        LogRefusal("the scenario file has no map header");
        return false;
    }
    // The buffer keeps the file's own offsets, with zeros before the header, so the other LoadMap
    // can seek to the same place in it.
    std::vector<u8> bytes(kMapHeaderOffset + kMapHeaderSize);
    if (std::fread(bytes.data() + kMapHeaderOffset, 1, kMapHeaderSize, file) != kMapHeaderSize) {
        LogRefusal("the scenario file has no map header");
        return false;
    }
    const u32 c = LoadU32(bytes.data() + kMapHeaderOffset);
    const u32 r = LoadU32(bytes.data() + kMapHeaderOffset + 4);
    size_t rest = kTilePatchBlockSize;
    if (ValidSize(c, r)) {
        // Two layers of two bytes per cell: 100 x 88 adds 35200 bytes to the 60404 of the patches.
        // Reading no more leaves the file right after the block.
        rest += 4u * c * r;
    } else {
        rest = 0; // refused below without reading on
    }
    const size_t head = bytes.size();
    bytes.resize(head + rest);
    const size_t got = rest ? std::fread(bytes.data() + head, 1, rest, file) : 0;
    // Cut to what was really read, so a short file runs out in the reader and is refused there,
    // not taken as zeros.
    bytes.resize(head + got);
    ByteReader in(bytes);
    return LoadMap(in);
}

void TileRenderer::Save(ByteWriter& out) const {
    // Load picks values by position: 6 and 7 the scroll, 8 and 9 the size, 16 the speed. A change
    // of order here must be made there too.
    const i32 values[kSavedMapValues] = {
        viewColumns, viewRows,  minScrollX,    minScrollY,     mapPixelWidth, mapPixelHeight,
        scrollX,     scrollY,   columns,       rows,           firstColumn,   firstRow,
        viewportX,   viewportY, viewportWidth, viewportHeight, scrollSpeed};
    for (i32 v : values) {
        out.I32(v);
    }
    for (i32 l = 0; l < kTileLayerCount; ++l) {
        for (i32 y = 0; y < rows; ++y) {
            for (i32 x = 0; x < columns; ++x) {
                // A missing layer is written as zeros, so the block's length depends on the size
                // alone: 20 x 20 cells take 68 + 2400 bytes.
                out.U16(layers[l] ? layers[l][y][x] : 0);
            }
        }
    }
}

bool TileRenderer::Load(ByteReader& in) {
    i32 values[kSavedMapValues];
    for (i32& v : values) {
        v = in.I32();
    }
    // Up to the size check below nothing of this renderer has changed, so these two refusals keep
    // the current map.
    if (in.Failed()) {
        LogRefusal("the saved map block ends early");
        return false;
    }
    const i32 c = values[8];
    const i32 r = values[9];
    if (c < 1 || r < 1 || !ValidSize(static_cast<u32>(c), static_cast<u32>(r))) {
        LogRefusal("saved map size outside 1..100 x 1..88: " + std::to_string(c) + " x " +
                   std::to_string(r));
        return false;
    }
    // The size, the layers, the scroll position and the speed come from the file; the rest
    // follows from the viewport the set-up gave.
    columns = c;
    rows = r;
    AllocateLayers(columns, rows);
    if (!ReadLayers(in, kTileLayerCount)) {
        FreeLayers();
        return false;
    }
    mapPixelWidth = columns * kTileSize;
    mapPixelHeight = rows * kTileSize;
    ComputeMinScroll();
    scrollX = values[6];
    scrollY = values[7];
    // The view may be larger than when the map was saved. A 100-column map saved at -2560 and
    // shown in 25 columns is brought back to -2400.
    ClampScroll();
    FirstFromScroll();
    scrollSpeed = std::clamp(values[16], 1, 32);
    return true;
}

// Draws from the target's own top left corner; viewportX and viewportY play no part. Each tile is
// cut to the target and the viewport before copying, so partly visible tiles need no special case.
void TileRenderer::Render() {
    GGraphPrimitive* picture = tilePicture;
    // Testing layer 0 is enough, because the three layers are allocated and freed together.
    if (!target || !target->pixels || target->BytesPerPixel() != 1 || !picture ||
        !picture->pixels || !layers[0]) {
        return;
    }
    u8* dst = target->pixels;
    const i32 pitch = target->width;
    const i32 limitW = std::min(viewportWidth, target->width);
    const i32 limitH = std::min(viewportHeight, target->height);
    const u8* src = picture->pixels;
    const i32 srcPitch = picture->width;
    const i32 offsetX = scrollX % kTileSize; // keeps the sign: -31..0
    const i32 offsetY = scrollY % kTileSize;
    // One row more than fits, and likewise one column: at a scroll of -40 the first column starts
    // at -8 and the 21st at 632, filling the last 8 pixels of a 640-pixel view.
    for (i32 r = 0; r <= viewRows; ++r) {
        const i32 py = offsetY + kTileSize * r;
        if (py >= limitH || py + kTileSize <= 0) {
            continue;
        }
        const i32 top = std::max(py, 0);
        const i32 bottom = std::min(py + kTileSize - 1, limitH - 1);
        const i32 mapY = firstRow + r;
        for (i32 c = 0; c <= viewColumns; ++c) {
            const i32 px = offsetX + kTileSize * c;
            if (px >= limitW || px + kTileSize <= 0) {
                continue;
            }
            const i32 left = std::max(px, 0);
            const i32 right = std::min(px + kTileSize - 1, limitW - 1);
            const i32 mapX = firstColumn + c;
            const i32 width = right - left + 1;
            // Must come before the layers are read, since the extra row or column can lie past the
            // map's edge.
            if (mapX < 0 || mapY < 0 || mapX >= columns || mapY >= rows) {
                // Nothing of the map there: black.
                for (i32 y = top; y <= bottom; ++y) {
                    std::memset(dst + static_cast<size_t>(y) * pitch + left, 0, width);
                }
                continue;
            }
            const i32 which = layers[2][mapY][mapX] == 1 ? 1 : 0;
            const u32 tile = layers[which][mapY][mapX];
            // Tile 70 is in column 6 and row 2 of the picture, at 192, 64. If 8 pixels are cut off
            // on its left, copying starts at 200.
            const i32 sx = static_cast<i32>(tile % 32) * kTileSize + (left - px);
            const i32 sy = static_cast<i32>(tile / 32) * kTileSize + (top - py);
            // A tile number beyond the picture is skipped, and the target keeps what it had there.
            if (sy + (bottom - top) >= picture->height || sx + width > srcPitch) {
                continue;
            }
            for (i32 y = top; y <= bottom; ++y) {
                std::memcpy(dst + static_cast<size_t>(y) * pitch + left,
                            src + static_cast<size_t>(sy + y - top) * srcPitch + sx, width);
            }
        }
    }
}
