// The grid of cells of one tactical map with the terrain table "Zan.atr", and every path search
// of the game: the player's walking, running and crawling paths, the computer opponent's paths and
// its choice of the best cell, the tanks' paths over their three-by-three footprint, the markers
// of the cells a unit can reach this turn, and the nearest free cell. The searches share the open
// list and the cells' search fields: one runs at a time, and each invalidates the results the
// previous one left in the cells.
#pragma once

#include "engine/util/containers.h"
#include "engine/util/types.h"
#include "model/map/cell.h"
#include "model/objects/object.h"

#include <vector>

class AI;
class FixedSprite;
class Gef;
class LivingObject;

// One step of a path: its direction and the cumulative cost at the end of the step.
struct PathInfo {
    u8 direction = 8;
    i32 cost = 0;

    static constexpr u32 kSize = 5;
};

// A computer-opponent scorer: called on a side record with (the current player, a cell, its path
// cost), the higher the better.
using CellScorer = i32 (AI::*)(LivingObject* player, Cell* cell, i32 pathCost);

// Move kind of the movement commands walk 0, run 1, crawl 2.
constexpr u8 kMoveKindOfCommand[3] = {kMoveWalk, kMoveRun, kMoveWalk};
// Action-point factors of the command menu's costs (points x 100) that the searches read.
constexpr i32 kWalkApFactor = 400;
constexpr i32 kRunApFactor = 200;
constexpr i32 kCrawlApFactor = 600;
constexpr i32 kAimedShotAp = 600;
constexpr i32 kSnapShotAp = 200;
// The factor of a movement command (0 walk, 1 run, 2 crawl; anything else walks).
i32 MoveApFactor(i32 command);
u8 MoveKindOfCommand(i32 command);

// Direction offsets 0 north .. 7 north-west, clockwise; 8 none.
constexpr i32 kDirectionDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr i32 kDirectionDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

class TileRenderer;

// The pictures of the reachable-cell markers: the tactical screen's "infographics.gpk" entries
// 0..5, set while it runs (null: the markers draw nothing).
extern const Gef* reachMarkerImages[6];

class TileMap : public Object {
public:
    TileMap(i32 width, i32 height, i16 tileTypeCount);
    ~TileMap() override;
    TileMap(const TileMap&) = delete;
    TileMap& operator=(const TileMap&) = delete;

    u8 GetType() const override { return 0; }

    // Reads tileTypeCount records of 6 bytes; false when the file cannot be opened or is short.
    bool LoadTileTable(const char* path);
    // The same from bytes already read (false when fewer than tileTypeCount records).
    bool LoadTileTable(const u8* data, size_t size);
    // Every cell gets its x and y, the map and its tile type from the ground layer (rows of
    // width types). Tile types outside the table read as type 0.
    bool InitCells(u16* const* groundLayer);

    Cell* GetCell(i32 x, i32 y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return nullptr;
        }
        return &cells[static_cast<size_t>(y) * width + x];
    }
    // The neighbouring cell in a direction, or null at the edge; a direction of 8 or more is
    // logged and gives null.
    Cell* FindDest(const Cell* cell, i32 direction) const;
    const TileAttributes& GetAttributes(u16 tileType) const;

    void ResetPathData();

    // ---- the searches
    GenStack<PathInfo>* FindWalkPath(Object* mover, Cell* destination, i32 command);
    GenStack<PathInfo>* FindAIPath(Object* mover, Cell* destination);
    GenStack<PathInfo>* FindDrivePath(Object* vehicle, Cell* destination, u8 moveKind);
    i32 PathCostTo(Object* mover, Cell* destination, i32 command, bool ignoreObjects);
    Cell* FindBestTile(CellScorer scorer, AI* ai, i32 apBudget);
    Cell* FindBestTileForTank(CellScorer scorer, AI* ai, i32 apBudget);
    Cell* FindNearestFreeCell(Cell* start);
    // Appends one marker per reachable cell (the caller made the reset just before); returns
    // markers.
    GPDoubleLinkedList<FixedSprite>* MarkReachableCells(GPDoubleLinkedList<FixedSprite>* markers,
                                                        LivingObject* mover, i32 command,
                                                        i32 apBudget);
    // Costs from start over the whole map, left in the cells (the caller made the reset).
    void FloodCosts(Cell* start, u8 moveKind);
    i32 EstimateWalkAp(Object* mover, Cell* destination);

    void DamageAllTiles();
    void UpdateRoofVisibility(LivingObject* viewer, bool keepShown);
    void SetAllRoofs(bool shown);

    // The footprint cost of a three-by-three vehicle whose top-left cell is cell, in direction
    // d; kImpassable when any of its nine cells is blocked or off the map.
    i32 FootprintStepCost(const Cell* cell, i32 direction, u8 moveKind, Object* mover) const;

    i32 GetWidth() const { return width; }
    i32 GetHeight() const { return height; }
    i16 GetTileTypeCount() const { return tileTypeCount; }
    // The tile renderer whose layers the cells read and write: the one given, else the current
    // scenario's.
    void SetRenderer(TileRenderer* tiles) { renderer = tiles; }
    TileRenderer* Renderer() const;

    // Every cell stands at its own grid position (InitCells has run on a map whose positions fit
    // the cells' coordinates), so a walk over the grid may use its own x and y.
    bool CellsPlaced() const { return cellsPlaced; }

    // The compact copy of every placed cell that the line of sight walks, rows of width codes: the
    // cell's tile type (a type of 0x7FFF or more reads as 0x7FFF, which is outside every table)
    // with kSightOccupied set while the cell holds an object. Every write of a cell's tile type
    // and every change of its contents refreshes the cell's code; InitCells makes them all.
    static constexpr u16 kSightOccupied = 0x8000;
    static constexpr u16 kSightTypeMask = 0x7FFF;
    const u16* SightCodes() const { return sightCodes.data(); }
    void RefreshSightCode(const Cell* cell);
    // A number that changes whenever a line of sight over the map may change: a cell's ground,
    // smoke coming to or leaving a cell, the table, the cells made again. No two maps of a run
    // share a number.
    u64 SightGeneration() const { return sightGeneration; }
    // No code holds a tile type outside the table.
    bool SightCodesAllValid() const {
        return invalidSightCodes == 0 && sightTypeCount == tileTypeCount;
    }

    // Whether no chain of steps that a move of the given flags may take (eight neighbours, the
    // ground alone) leads from the placed cell at index from into the cell at index to: then no
    // search for such a move reaches it, whatever stands on the map. The regions each set of
    // flags enters are found on first use and kept until a cell's ground or the table changes.
    bool GroundApart(u8 moveFlags, u32 from, u32 to);
    const std::vector<u16>& GroundRegions(u8 moveFlags);

    uintptr_t ClosedMark() const { return reinterpret_cast<uintptr_t>(&closedMark); }
    uintptr_t UnvisitedMark() const { return reinterpret_cast<uintptr_t>(&unvisitedMark); }

private:
    // The searches run on a compact copy of the cells' search fields, one node per cell in the
    // cells' order, and write the nodes back into the cells when they end (a search that resets
    // writes every cell, so the cells are reset and filled in one pass); between searches the
    // nodes and the cells' fields agree.
    static constexpr u8 kNodeUnvisited = 0;
    static constexpr u8 kNodeQueued = 1;
    static constexpr u8 kNodeClosed = 2;
    struct SearchNode {
        i32 pathCost = kImpassable;
        i32 heuristic = -1;
        u32 sequence = 0; // of its newest open-list entry while queued
        u8 parentDirection = 8;
        u8 mark = kNodeUnvisited;
        bool listed = false; // in dirtyNodes
    };
    // The open list: lowest pathCost + heuristic first, the newest of equal keys first. A binary
    // heap ordered by one number per entry (the key above the inverted sequence). An improved
    // node gets a new entry, and the older one is passed over when it comes up: the nodes come out
    // in the same order as if the older entry had been removed.
    struct OpenEntry {
        u64 order;
        u32 node;
        u32 sequence;
    };
    void OpenPush(u32 node);
    // The node taken, or -1 when the list is empty.
    i64 OpenPop();
    void OpenClear();
    // Notes a node changed since the last reset; Touch also one the running search changes.
    void MarkDirty(u32 node);
    void Touch(u32 node);
    // Every node changed since the last reset back to its reset state.
    void ResetNodes();
    // The nodes into the cells: those of the running search, or every one.
    void WriteBackNodes(bool allCells);

    enum class Search { Walk, AI, Drive, CostTo, Best, BestTank, Reach, Flood };
    struct SearchSpec {
        Search kind;
        Object* mover = nullptr;
        Cell* destination = nullptr;
        u8 moveKind = kMoveWalk;
        bool ignoreObjects = false;
        i32 apBudget = 0;
        i32 command = 0;
    };
    i32 SearchStepCost(const SearchSpec& spec, Cell* cell, Cell* next, i32 direction) const;
    i32 SearchHeuristic(const SearchSpec& spec, const Cell* cell) const;
    // The searches whose steps are Cell::PathCost or Cell::ProbeStepCost read those steps from the
    // compact codes of a placed map: the same answers, without the cells' own lines but for the
    // contents of an occupied cell.
    const TileAttributes& AttributesOfCode(u16 code) const;
    bool PathBlocked(u32 to, Object* mover) const;
    bool ProbeBlocked(u32 to, Object* mover) const;
    // Every step into the cell at index to costs 500000000 in this search.
    template <Search Kind> bool NeverEntered(const SearchSpec& spec, u32 to) const;
    // The common loop; visit is called with every cell taken from the open list before the stop
    // rule, and its path cost.
    template <class Visit> void RunSearch(const SearchSpec& spec, Cell* start, Visit visit);
    template <Search Kind, class Visit>
    void RunSearchOf(const SearchSpec& spec, Cell* start, Visit visit);
    // The path from the start to the destination by the parent directions; costs through scale.
    template <class Scale>
    GenStack<PathInfo>* BuildPath(Cell* start, Cell* destination, Scale scale);
    Cell* BestTile(CellScorer scorer, AI* ai, i32 apBudget, bool tank);
    Cell* MoverCell(Object* mover) const;

public:
    Cell* cells = nullptr; // rows of width cells
    i32 width = 0;
    i32 height = 0;
    i16 tileTypeCount = 0;
    TileAttributes* attributes = nullptr;

private:
    std::vector<OpenEntry> open;
    u32 openSequence = 0;
    std::vector<SearchNode> nodes;
    std::vector<u32> dirtyNodes;  // nodes changed since the last reset
    std::vector<u32> searchNodes; // nodes changed by the running search
    TileRenderer* renderer = nullptr;
    bool cellsPlaced = false;
    std::vector<u16> sightCodes;
    std::vector<u8> smokyCells; // 1 where the cell held smoke at its last refresh
    u64 sightGeneration = 0;
    void NextSightGeneration();
    i32 invalidSightCodes = 0; // codes whose type is sightTypeCount or more
    i16 sightTypeCount = 0;    // the table size the codes were counted against
    u32 closedMark = 0;        // only their (even) addresses count
    // Per set of move flags: each cell's region number (0 where the flags do not enter), and the
    // move flags of the table that the regions were found with.
    struct GroundRegionSet {
        u8 moveFlags = 0;
        std::vector<u16> region;
        std::vector<u8> tableFlags;
    };
    std::vector<GroundRegionSet> groundRegions;
    u32 unvisitedMark = 0;
};
