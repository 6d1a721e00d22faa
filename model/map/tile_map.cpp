/*
 * Holds the grid of cells with its table of tile types and runs the path searches over it: routes
 * on foot and by vehicle, the computer opponent's choices, reach markers and cost floods. The
 * searches share one loop, RunSearchOf, which works on a compact array of nodes and copies the
 * result into the cells, where BuildPath follows the parent directions back. RefreshSightCode
 * keeps a small code per cell, its type and whether it is occupied, so that the loop seldom has to
 * ask the cells. InitCells must have run before those codes exist. The roof functions at the end
 * open and close the roof layer of the tile renderer.
 */
#include "model/map/tile_map.h"

#include "base/bytes.h"
#include "engine/display/sprite.h"
#include "engine/util/log.h"
#include "platform/win32.h"
#include "model/map/sprite_renderer.h"
#include "model/map/tile_renderer.h"
#include "model/objects/living_object.h"
#include "model/scenario/ai.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <limits>

namespace {

// Path sums kept inside i32 whatever the scale of the costs.
i32 Saturate(i64 v) {
    return static_cast<i32>(std::min<i64>(v, std::numeric_limits<i32>::max()));
}

} // namespace

const Gef* reachMarkerImages[6] = {};

// The factors are in hundredths: callers multiply a path cost by the factor and divide by 100 to
// get action points.
i32 MoveApFactor(i32 command) {
    switch (command) {
    case 1:
        return kRunApFactor;
    case 2:
        return kCrawlApFactor;
    default:
        return kWalkApFactor;
    }
}

u8 MoveKindOfCommand(i32 command) {
    // An unknown command walks, as it does in MoveApFactor, so the kind of move and its price stay
    // in step.
    return command >= 0 && command < 3 ? kMoveKindOfCommand[command] : kMoveWalk;
}

TileMap::TileMap(i32 w, i32 h, i16 typeCount)
    : width(std::max(w, 0)), height(std::max(h, 0)), tileTypeCount(std::max<i16>(typeCount, 0)) {
    // One spare cell and one spare record keep both arrays from being empty. A negative size or
    // type count has become 0 by now.
    cells = new Cell[static_cast<size_t>(width) * height + 1];
    attributes = new TileAttributes[static_cast<size_t>(tileTypeCount) + 1];
    for (i32 i = 0; i < width * height; ++i) {
        cells[i].SetContainer(this);
        cells[i].queueMark = UnvisitedMark();
    }
    // Node i belongs to cell i; the searches use the same index for both, and for the sight codes.
    nodes.resize(static_cast<size_t>(width) * height);
}

TileMap::~TileMap() {
    delete[] cells;
    delete[] attributes;
    cells = nullptr;
    attributes = nullptr;
}

TileRenderer* TileMap::Renderer() const {
    if (renderer) {
        return renderer;
    }
    return currentScenario ? &currentScenario->tileRenderer : nullptr;
}

// The counter is shared by all maps, so no number is handed out twice, not even to two different
// maps.
void TileMap::NextSightGeneration() {
    static u64 last = 0;
    sightGeneration = ++last;
}

bool TileMap::LoadTileTable(const u8* data, size_t size) {
    // The tile table decides both what can be seen through and where a move may go, so whatever
    // was derived from the old one is dropped before the new one is read.
    NextSightGeneration();
    groundRegions.clear();
    ByteReader in(data, size);
    for (i32 i = 0; i < tileTypeCount; ++i) {
        TileAttributes& a = attributes[i];
        a.terrainClass = in.U8();
        a.visibility = in.U8();
        a.sightFlags = in.U8();
        a.moveFlags = in.U8();
        a.footCost = in.U8();
        a.vehicleCost = in.U8();
    }
    return in.Ok();
}

bool TileMap::LoadTileTable(const char* path) {
    FILE* file = path ? crt::fopen(path, "rb") : nullptr;
    if (!file) {
        return false;
    }
    std::vector<u8> bytes(static_cast<size_t>(tileTypeCount) * TileAttributes::kSize);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // The length actually read is passed on, not the buffer's, so that the zeros behind a short
    // file are not taken for tile data.
    return LoadTileTable(bytes.data(), got);
}

bool TileMap::InitCells(u16* const* groundLayer) {
    for (i32 y = 0; y < height; ++y) {
        for (i32 x = 0; x < width; ++x) {
            Cell& cell = cells[static_cast<size_t>(y) * width + x];
            cell.SetTileX(static_cast<i8>(x));
            cell.SetTileY(static_cast<i8>(y));
            cell.SetContainer(this);
            // A missing layer or row, like a type beyond the table, gives type 0.
            const u16 type = groundLayer && groundLayer[y] ? groundLayer[y][x] : 0;
            cell.tileType = type < static_cast<u16>(tileTypeCount) ? type : 0;
        }
    }
    // Tile coordinates are set as i8: 127 fits, 128 would come back as -128. Only within 128 x 128
    // do a cell's index and its coordinates agree, and the searches take the shortcuts by index
    // only then.
    cellsPlaced = width <= 128 && height <= 128;
    sightCodes.assign(static_cast<size_t>(width) * height, 0);
    smokyCells.assign(static_cast<size_t>(width) * height, 0);
    NextSightGeneration();
    sightTypeCount = tileTypeCount;
    // The counter has to match the zeroed codes before the loop below, since RefreshSightCode
    // takes off the old code's share before it adds the new one's. Type 0 is out of range only
    // when there are no types at all.
    invalidSightCodes = sightTypeCount > 0 ? 0 : width * height; // the zeros just made
    for (i32 i = 0; i < width * height; ++i) {
        RefreshSightCode(&cells[i]);
    }
    return true;
}

// Brings one cell's code up to date after its type or contents changed, and drops only what the
// change makes stale. The old code is compared first and overwritten last.
void TileMap::RefreshSightCode(const Cell* cell) {
    // Only the map's own cells have codes; they are made once InitCells has run.
    const std::less<const Cell*> before;
    const size_t count = sightCodes.size();
    if (!cell || count == 0 || before(cell, cells) || !before(cell, cells + count)) {
        return;
    }
    // A type too large for the type bits is stored as the mask itself, so it cannot spill over
    // into the occupied bit.
    const u16 type = std::min<u16>(cell->tileType, kSightTypeMask);
    u16& code = sightCodes[static_cast<size_t>(cell - cells)];
    const u16 typeLimit = static_cast<u16>(std::max<i16>(sightTypeCount, 0));
    invalidSightCodes -= (code & kSightTypeMask) >= typeLimit ? 1 : 0;
    invalidSightCodes += type >= typeLimit ? 1 : 0;
    // Only a changed type alters the ground. Objects that come and go leave the regions valid,
    // since those are built from move flags alone.
    if ((code & kSightTypeMask) != type) {
        groundRegions.clear();
        NextSightGeneration();
    }
    // The code has no bit for smoke, so it is kept apart. Smoke that arrives or clears starts a
    // new generation; a further smoke object in a smoky cell does not.
    if (smokyCells.size() == count) {
        const u8 smoky = cell->HasSmoke() ? 1 : 0;
        u8& was = smokyCells[static_cast<size_t>(cell - cells)];
        if (was != smoky) {
            was = smoky;
            NextSightGeneration();
        }
    }
    code = static_cast<u16>(type | (cell->contents.IsEmpty() ? 0 : kSightOccupied));
}

// Numbers the connected patches of ground that a move with any of these flags can enter, from 1
// up; 0 is ground it cannot enter. One set is kept per flag value. The returned reference holds
// only until groundRegions changes, which the next call, a new tile table or a changed tile type
// can bring about.
const std::vector<u16>& TileMap::GroundRegions(u8 moveFlags) {
    std::vector<u8> table(static_cast<size_t>(std::max<i16>(tileTypeCount, 0)));
    for (size_t i = 0; i < table.size(); ++i) {
        table[i] = attributes ? attributes[i].moveFlags : 0;
    }
    for (auto it = groundRegions.begin(); it != groundRegions.end(); ++it) {
        if (it->moveFlags == moveFlags) {
            // A kept set counts only if the table's move flags are still those it was built from.
            if (it->tableFlags == table && it->region.size() == sightCodes.size()) {
                return it->region;
            }
            groundRegions.erase(it);
            break;
        }
    }
    GroundRegionSet set;
    set.moveFlags = moveFlags;
    set.tableFlags = std::move(table);
    const size_t count = sightCodes.size();
    set.region.assign(count, 0);
    std::vector<u32> pending;
    u16 next = 0;
    for (size_t i = 0; i < count; ++i) {
        if (set.region[i] != 0 || !(AttributesOfCode(sightCodes[i]).moveFlags & moveFlags)) {
            continue;
        }
        next = static_cast<u16>(next == 0xFFFF ? 0xFFFF : next + 1);
        set.region[i] = next;
        // A cell gets its number when it is put on the pile, not when it is taken off, so it is
        // never there twice.
        pending.push_back(static_cast<u32>(i));
        while (!pending.empty()) {
            const u32 at = pending.back();
            pending.pop_back();
            const i32 x = static_cast<i32>(at) % width;
            const i32 y = static_cast<i32>(at) / width;
            // These are the eight steps of the search loop, a diagonal between two barred cells
            // included. With fewer steps here, cells that a search can connect would be called
            // apart.
            for (i32 d = 0; d < 8; ++d) {
                const i32 nx = x + kDirectionDx[d];
                const i32 ny = y + kDirectionDy[d];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                    continue;
                }
                const u32 to = static_cast<u32>(ny * width + nx);
                if (set.region[to] == 0 &&
                    (AttributesOfCode(sightCodes[to]).moveFlags & moveFlags)) {
                    set.region[to] = next;
                    pending.push_back(to);
                }
            }
        }
    }
    groundRegions.push_back(std::move(set));
    return groundRegions.back().region;
}

// True only when the ground alone proves that no route exists; objects are not considered. False
// means unknown, and the search has to find out.
bool TileMap::GroundApart(u8 moveFlags, u32 from, u32 to) {
    if (!cellsPlaced || sightCodes.empty() || from == to || from >= sightCodes.size() ||
        to >= sightCodes.size()) {
        return false;
    }
    const std::vector<u16>& region = GroundRegions(moveFlags);
    // More regions than the numbers hold share the last number: never called apart then.
    if (region[to] == 0xFFFF) {
        return false;
    }
    // Region 0 is ground the move cannot enter, so no route can end there.
    if (region[to] == 0) {
        return true;
    }
    // The mover may stand on ground its move cannot enter, where its own region is 0, so its
    // neighbours are compared instead. A start inside the destination's region passes as well: as
    // another cell of the same patch it has a neighbour in it.
    const i32 x = static_cast<i32>(from) % width;
    const i32 y = static_cast<i32>(from) / width;
    for (i32 d = 0; d < 8; ++d) {
        const i32 nx = x + kDirectionDx[d];
        const i32 ny = y + kDirectionDy[d];
        if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
            region[static_cast<size_t>(ny * width + nx)] == region[to]) {
            return false;
        }
    }
    return true;
}

Cell* TileMap::FindDest(const Cell* cell, i32 direction) const {
    if (direction < 0 || direction >= 8) {
        WriteLogLine("errorlog.txt", "FindDest called with argument out of range!");
        return nullptr;
    }
    if (!cell) {
        return nullptr;
    }
    return GetCell(cell->tileX + kDirectionDx[direction], cell->tileY + kDirectionDy[direction]);
}

const TileAttributes& TileMap::GetAttributes(u16 tileType) const {
    // A type beyond the table reads as an all-zero record. Its move flags are 0, so no move may
    // enter such a tile.
    static const TileAttributes none{};
    return tileType < static_cast<u16>(tileTypeCount) ? attributes[tileType] : none;
}

// ---- the open list

namespace {

// Lowest key first; of equal keys the newest (the higher sequence, as an unsigned number).
u64 OpenOrder(i32 key, u32 sequence) {
    // Flipping the sign bit makes signed keys sort as unsigned ones: -1 becomes 0x7FFFFFFF and 0
    // becomes 0x80000000. The inverted sequence puts the newer first: 5 gives 0xFFFFFFFA, 6 the
    // smaller 0xFFFFFFF9.
    const u64 k = static_cast<u32>(key) ^ 0x80000000u; // ordered as the signed key
    return (k << 32) | static_cast<u32>(~sequence);
}

} // namespace

// Left-over entries may name a node that was closed since, so only nodes still queued go back to
// unvisited.
void TileMap::OpenClear() {
    for (const OpenEntry& entry : open) {
        if (nodes[entry.node].mark == kNodeQueued) {
            nodes[entry.node].mark = kNodeUnvisited;
        }
    }
    open.clear();
}

// Queues a node, or queues it again after its cost fell. The older entry stays in the heap; the
// new sequence number on the node marks it as outdated, and OpenPop throws it away. Cost and
// heuristic must be set before the call, as the key is their sum.
void TileMap::OpenPush(u32 node) {
    SearchNode& n = nodes[node];
    n.mark = kNodeQueued;
    n.sequence = ++openSequence;
    const OpenEntry entry{
        OpenOrder(Saturate(static_cast<i64>(n.pathCost) + n.heuristic), n.sequence), node,
        n.sequence};
    size_t slot = open.size();
    open.push_back(entry);
    // Parents move down into the gap until the new entry fits, which saves swapping.
    while (slot > 0) {
        const size_t parent = (slot - 1) / 2;
        if (open[parent].order <= entry.order) {
            break;
        }
        open[slot] = open[parent];
        slot = parent;
    }
    open[slot] = entry;
}

// Closes and returns the node with the lowest key, or returns -1 when nothing valid is left.
i64 TileMap::OpenPop() {
    while (!open.empty()) {
        const OpenEntry top = open[0];
        const OpenEntry last = open.back();
        open.pop_back();
        const size_t n = open.size();
        if (n > 0) {
            size_t slot = 0;
            // The former last entry fills the gap at the root: the smaller child moves up until it
            // fits.
            for (;;) {
                size_t child = 2 * slot + 1;
                if (child >= n) {
                    break;
                }
                if (child + 1 < n && open[child + 1].order < open[child].order) {
                    ++child;
                }
                if (last.order <= open[child].order) {
                    break;
                }
                open[slot] = open[child];
                slot = child;
            }
            open[slot] = last;
        }
        SearchNode& node = nodes[top.node];
        // An entry counts only if its node is still queued and has not been pushed again since.
        if (node.mark == kNodeQueued && node.sequence == top.sequence) {
            node.mark = kNodeClosed;
            return top.node;
        }
    }
    return -1;
}

// Lists each node that may differ from a fresh one, once, until ResetNodes. This list can span
// several searches, while searchNodes, filled by Touch, covers only the current one.
void TileMap::MarkDirty(u32 node) {
    SearchNode& n = nodes[node];
    if (!n.listed) {
        n.listed = true;
        dirtyNodes.push_back(node);
    }
}

void TileMap::Touch(u32 node) {
    MarkDirty(node);
    searchNodes.push_back(node);
}

void TileMap::ResetNodes() {
    for (const u32 i : dirtyNodes) {
        nodes[i] = SearchNode{};
    }
    dirtyNodes.clear();
}

// Copies the nodes into the cells. After a reset allCells must be true: cells reached by an
// earlier search still hold its values although their nodes are fresh again. Without a reset only
// the nodes of this search can have changed. On a map of 64 x 64, more than 512 of them also lead
// to the full pass.
void TileMap::WriteBackNodes(bool allCells) {
    const uintptr_t closed = ClosedMark();
    const uintptr_t unvisited = UnvisitedMark();
    const auto writeBack = [&](size_t i) {
        const SearchNode& n = nodes[i];
        Cell& cell = cells[i];
        cell.pathCost = n.pathCost;
        cell.heuristic = n.heuristic;
        cell.parentDirection = n.parentDirection;
        cell.queueMark = n.mark == kNodeClosed ? closed : unvisited;
    };
    // One pass in order over the whole map costs less than many cells taken here and there.
    if (allCells || searchNodes.size() > nodes.size() / 8) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            writeBack(i);
        }
    } else {
        for (const u32 i : searchNodes) {
            writeBack(i);
        }
    }
    searchNodes.clear();
}

// Clears both copies of the path data, the nodes by their dirty list and the cells one by one.
// Parent direction 8 means none, and BuildPath reads it as not reached.
void TileMap::ResetPathData() {
    OpenClear();
    ResetNodes();
    const uintptr_t unvisited = UnvisitedMark();
    for (i32 i = 0; i < width * height; ++i) {
        Cell& cell = cells[i];
        cell.pathCost = kImpassable;
        cell.heuristic = -1;
        cell.queueMark = unvisited;
        cell.parentDirection = 8;
    }
}

// ---- the common search loop

i32 TileMap::FootprintStepCost(const Cell* cell, i32 direction, u8 moveKind, Object* mover) const {
    // A vehicle covers 3 x 3 cells, and the given cell is the one with the lowest column and row.
    // All nine parts step the same way; one that is barred or off the map bars the whole step.
    // Each part is halved on its own, rounding down: nine parts of 21 cost 9 * 10 = 90.
    i32 sum = 0;
    for (i32 j = 0; j < 3; ++j) {
        for (i32 i = 0; i < 3; ++i) {
            const Cell* part = GetCell(cell->tileX + i, cell->tileY + j);
            const i32 v = part ? part->StepCostToward(direction, moveKind, mover) : kImpassable;
            if (v >= kImpassable) {
                return kImpassable;
            }
            sum += v / 2;
        }
    }
    return sum;
}

// The cost of a step as the cells themselves answer it, for searches that cannot use the codes.
// The coded branches in RunSearchOf have to give the same results, so a change to a cost rule
// belongs in both places.
i32 TileMap::SearchStepCost(const SearchSpec& spec, Cell* cell, Cell* next, i32 direction) const {
    switch (spec.kind) {
    case Search::Walk:
    case Search::Reach:
        return cell->PathCost(next, spec.moveKind, spec.mover, false);
    case Search::CostTo:
        return cell->PathCost(next, spec.moveKind, spec.mover, spec.ignoreObjects);
    case Search::AI:
    case Search::Best:
        return cell->ProbeStepCost(next, spec.mover);
    case Search::Drive:
    case Search::BestTank:
        return FootprintStepCost(cell, direction, spec.moveKind, spec.mover);
    case Search::Flood:
        return cell->PathCost(next, spec.moveKind, nullptr, false);
    }
    return kImpassable;
}

i32 TileMap::SearchHeuristic(const SearchSpec& spec, const Cell* cell) const {
    switch (spec.kind) {
    case Search::Walk:
    case Search::AI:
    case Search::CostTo:
        return cell->Distance(spec.destination);
    case Search::Drive:
        return cell->Distance(spec.destination) / 2;
    // These kinds have no destination. With the same -1 everywhere the open list is ordered by
    // path cost alone, which their budget tests rely on.
    default:
        return -1;
    }
}

const TileAttributes& TileMap::AttributesOfCode(u16 code) const {
    static const TileAttributes none{};
    const u16 type = code & kSightTypeMask;
    return attributes && type < static_cast<u16>(tileTypeCount) ? attributes[type] : none;
}

// Whether an object of the cell at index to other than the mover blocks it (Cell::PathCost).
bool TileMap::PathBlocked(u32 to, Object* mover) const {
    Cell* cell = &cells[to];
    for (Object* object : cell->contents) {
        if (object != mover && object->BlocksCell(cell)) {
            return true;
        }
    }
    return false;
}

// The same for the computer opponent's searches, where markers bar the cell too
// (Cell::ProbeStepCost).
bool TileMap::ProbeBlocked(u32 to, Object* mover) const {
    Cell* cell = &cells[to];
    for (Object* object : cell->contents) {
        if ((object != mover && object->BlocksCell(cell)) || object->IsSpecialEventMarker() ||
            object->IsMissionMarker()) {
            return true;
        }
    }
    return false;
}

// What is tested here belongs to the cell being entered, not to the one being left, so one answer
// holds for all eight directions.
template <TileMap::Search Kind> bool TileMap::NeverEntered(const SearchSpec& spec, u32 to) const {
    const u16 code = sightCodes[to];
    const TileAttributes& there = AttributesOfCode(code);
    if constexpr (Kind == Search::AI) {
        // Cell::ProbeStepCost: barred by its contents, or neither run nor walk enter it.
        return ((code & kSightOccupied) && ProbeBlocked(to, spec.mover)) ||
               !(there.moveFlags & (kMoveRun | kMoveWalk));
    } else {
        // Cell::PathCost: barred by its contents, or the move kind does not enter it.
        const bool ignoreObjects = Kind == Search::CostTo && spec.ignoreObjects;
        return (!ignoreObjects && (code & kSightOccupied) && PathBlocked(to, spec.mover)) ||
               !(there.moveFlags & spec.moveKind);
    }
}

// The loop behind every search. It takes the queued cell with the lowest cost plus heuristic,
// closes it, hands it to visit and prices the steps to its neighbours. A closed cell is not opened
// again, so visit sees it at most once; the cell that ends the search is not visited. Kind is a
// template argument, so the tests on it are settled at compile time.
template <TileMap::Search Kind, class Visit>
void TileMap::RunSearchOf(const SearchSpec& spec, Cell* start, Visit visit) {
    // The reset of the cells themselves is left to the write-back of the whole map at the end.
    constexpr bool kResets = Kind != Search::Reach && Kind != Search::Flood;
    OpenClear();
    // Reach and Flood go on from the nodes as they are: cells closed by an earlier search are not
    // entered again until ResetPathData or a search of another kind has cleared them.
    if (kResets) {
        ResetNodes();
    }
    // Plain < is unspecified for pointers into different arrays; std::less orders them all, so a
    // cell of another map is recognized.
    const std::less<const Cell*> before;
    const i32 count = width * height;
    if (!start || before(start, cells) || !before(start, cells + count)) {
        WriteBackNodes(kResets);
        return; // not one of this map's cells
    }
    const bool bounded = Kind == Search::Walk || Kind == Search::AI || Kind == Search::CostTo ||
                         Kind == Search::Drive || Kind == Search::BestTank;
    // On a placed map a cell's neighbours and distances follow from its index, and the steps the
    // cells answer themselves are read from the codes.
    const bool coded =
        cellsPlaced && !sightCodes.empty() && Kind != Search::Drive && Kind != Search::BestTank;
    const bool moverIsCow =
        coded && (Kind == Search::AI || Kind == Search::Best) && spec.mover && spec.mover->IsCow();
    const bool towardDestination = Kind == Search::Walk || Kind == Search::AI ||
                                   Kind == Search::CostTo || Kind == Search::Drive;
    const i32 destinationX = spec.destination ? spec.destination->tileX : 0;
    const i32 destinationY = spec.destination ? spec.destination->tileY : 0;
    const auto heuristicAt = [&](const Cell* cell, i32 x, i32 y) {
        if (!cellsPlaced || !towardDestination) {
            return SearchHeuristic(spec, cell);
        }
        // The formula of Cell::Distance, on coordinates taken from the index. With dx 5 and dy 2
        // it gives 100 * 3 + 141 * 2 = 582, and 291 for a vehicle.
        const i32 dx = std::abs(destinationX - x);
        const i32 dy = std::abs(destinationY - y);
        const i32 d = dx > dy ? 100 * (dx - dy) + 141 * dy : 100 * (dy - dx) + 141 * dx;
        return Kind == Search::Drive ? d / 2 : d;
    };

    if constexpr (Kind == Search::Walk || Kind == Search::AI || Kind == Search::CostTo) {
        // No step may ever enter a destination whose own ground or contents bar every step into
        // it: the search would take every cell it reaches and end without it.
        if (coded && spec.destination && spec.destination != start &&
            !before(spec.destination, cells) && before(spec.destination, cells + count) &&
            NeverEntered<Kind>(spec, static_cast<u32>(spec.destination - cells))) {
            // The reset nodes still go into the cells. Otherwise the destination would keep the
            // parent and cost of an earlier search, and BuildPath would follow them.
            WriteBackNodes(true);
            return;
        }
        // Nor may it reach a destination that the ground walls off from the start: it would
        // search every cell on its side of the walls first.
        const u8 enters =
            Kind == Search::AI ? static_cast<u8>(kMoveRun | kMoveWalk) : spec.moveKind;
        if (coded && spec.destination && spec.destination != start &&
            !before(spec.destination, cells) && before(spec.destination, cells + count) &&
            GroundApart(enters, static_cast<u32>(start - cells),
                        static_cast<u32>(spec.destination - cells))) {
            WriteBackNodes(true);
            return;
        }
    }
    const u32 first = static_cast<u32>(start - cells);
    Touch(first);
    // The start is not tested for entry, so a mover can leave ground it could not step onto.
    nodes[first].pathCost = 0;
    nodes[first].heuristic =
        heuristicAt(start, cellsPlaced ? static_cast<i32>(first) % width : start->tileX,
                    cellsPlaced ? static_cast<i32>(first) / width : start->tileY);
    OpenPush(first);
    for (i64 popped = OpenPop(); popped >= 0; popped = OpenPop()) {
        const u32 at = static_cast<u32>(popped);
        Cell* cell = &cells[at];
        const i32 pathCost = nodes[at].pathCost;
        bool stop = false;
        switch (Kind) {
        case Search::Walk:
        case Search::AI:
        case Search::Drive:
        case Search::CostTo:
            // The search ends when the destination is taken from the list, not when it is first
            // seen: until then a cheaper way may still replace its cost.
            stop = cell == spec.destination;
            break;
        case Search::Best:
        case Search::BestTank:
            // Two action points per unit of cost: a budget of 25 admits cost 12 and ends at 13.
            // Cells come in order of cost, so the rest would be no cheaper.
            stop = 2 * static_cast<i64>(pathCost) > spec.apBudget;
            break;
        case Search::Reach:
            // The budget is turned into a path cost: 25 points at a factor of 200 give a limit of
            // 12.
            stop = pathCost > static_cast<i64>(spec.apBudget) * 100 / MoveApFactor(spec.command);
            break;
        case Search::Flood:
            break;
        }
        if (stop) {
            break;
        }
        // The cost is passed along because the cell's own path fields are not written until the
        // search has ended.
        visit(cell, pathCost);
        const i32 x = cellsPlaced ? static_cast<i32>(at) % width : cell->tileX;
        const i32 y = cellsPlaced ? static_cast<i32>(at) / width : cell->tileY;
        // Away from the map's edge all eight neighbours exist, and the range test can be skipped.
        const bool inner = x > 0 && y > 0 && x < width - 1 && y < height - 1;
        const TileAttributes& here = AttributesOfCode(coded ? sightCodes[at] : 0);
        if constexpr (Kind == Search::AI || Kind == Search::Best) {
            if (coded && moverIsCow && (here.sightFlags & 8)) {
                continue; // Cell::ProbeStepCost: a cow takes no step off such a cell
            }
        }
        for (i32 d = 0; d < 8; ++d) {
            const i32 nx = x + kDirectionDx[d];
            const i32 ny = y + kDirectionDy[d];
            if (!inner && (nx < 0 || ny < 0 || nx >= width || ny >= height)) {
                continue;
            }
            const u32 to = static_cast<u32>(ny * width + nx);
            SearchNode& next = nodes[to];
            if (next.mark == kNodeClosed) {
                continue;
            }
            i32 step;
            // Reached by vehicles, whose step depends on nine cells, and on maps whose cells have
            // no usable codes.
            if (!coded) {
                step = SearchStepCost(spec, cell, &cells[to], d);
            } else if constexpr (Kind == Search::AI || Kind == Search::Best) {
                // Cell::ProbeStepCost from the codes.
                const u16 code = sightCodes[to];
                const TileAttributes& there = AttributesOfCode(code);
                // Both cells' foot costs count, and ground that can be walked but not run on costs
                // three times as much. Costs 3 and 4 give 7, or 21 where running is barred.
                const i32 sum = here.footCost + there.footCost;
                const i32 foot = (there.moveFlags & kMoveRun)    ? sum
                                 : (there.moveFlags & kMoveWalk) ? 3 * sum
                                                                 : -1;
                if ((code & kSightOccupied) && ProbeBlocked(to, spec.mover)) {
                    step = kImpassable;
                } else if (foot == -1) {
                    step = kImpassable;
                } else {
                    // Odd directions are the diagonals and cost 1.41 times as much, rounded down:
                    // 7 becomes 9, 21 becomes 29.
                    step = (d & 1) ? foot * 141 / 100 : foot;
                }
            } else {
                // Cell::PathCost from the codes.
                const u16 code = sightCodes[to];
                const TileAttributes& there = AttributesOfCode(code);
                const bool ignoreObjects = Kind == Search::CostTo && spec.ignoreObjects;
                // The cell's contents are looked through only when the code says there are some.
                if (!ignoreObjects && (code & kSightOccupied) &&
                    PathBlocked(to, Kind == Search::Flood ? nullptr : spec.mover)) {
                    step = kImpassable;
                } else if (!(there.moveFlags & spec.moveKind)) {
                    step = kImpassable;
                } else {
                    const i32 sum = spec.moveKind >= 8 ? here.vehicleCost + there.vehicleCost
                                                       : here.footCost + there.footCost;
                    step = (d & 1) ? sum * 141 / 100 : sum;
                }
            }
            i64 cost = static_cast<i64>(step) + pathCost;
            // Bounded searches never queue a barred cell. Best and Reach queue it at its huge
            // cost, where the budget test ends them.
            if (bounded && cost >= kImpassable) {
                continue;
            }
            // A flood has no such test and runs on through barred cells. They get exactly
            // kImpassable, and so does what can be reached only through them.
            if (Kind == Search::Flood) {
                cost = std::min<i64>(cost, kImpassable);
            }
            const i32 c = Saturate(cost);
            // The mark decides, not the stored cost: a node that OpenClear put back to unvisited
            // can still hold the cost of an earlier search.
            if (next.mark == kNodeUnvisited) {
                Touch(to);
                next.pathCost = c;
                next.heuristic = heuristicAt(&cells[to], nx, ny);
                next.parentDirection = static_cast<u8>(d);
                OpenPush(to);
            } else if (c < next.pathCost) {
                // The outdated entry stays in the heap until OpenPop drops it. On equal cost the
                // first parent is kept.
                next.pathCost = c;
                next.parentDirection = static_cast<u8>(d);
                OpenPush(to); // its heuristic is kept
            }
        }
    }
    OpenClear();
    WriteBackNodes(kResets);
}

template <class Visit> void TileMap::RunSearch(const SearchSpec& spec, Cell* start, Visit visit) {
    switch (spec.kind) {
    case Search::Walk:
        return RunSearchOf<Search::Walk>(spec, start, visit);
    case Search::AI:
        return RunSearchOf<Search::AI>(spec, start, visit);
    case Search::Drive:
        return RunSearchOf<Search::Drive>(spec, start, visit);
    case Search::CostTo:
        return RunSearchOf<Search::CostTo>(spec, start, visit);
    case Search::Best:
        return RunSearchOf<Search::Best>(spec, start, visit);
    case Search::BestTank:
        return RunSearchOf<Search::BestTank>(spec, start, visit);
    case Search::Reach:
        return RunSearchOf<Search::Reach>(spec, start, visit);
    case Search::Flood:
        return RunSearchOf<Search::Flood>(spec, start, visit);
    }
}

// Follows the parent directions from the destination back to the start. Pushing on a stack
// reverses the order, so the first step ends on top. Each entry holds the direction of a step and
// the scaled cost of the whole way up to its end, not of that step alone. The result is never null
// and belongs to the caller; it is empty when there is no route or the mover is already there.
template <class Scale>
GenStack<PathInfo>* TileMap::BuildPath(Cell* start, Cell* destination, Scale scale) {
    GenStack<PathInfo>* path = new GenStack<PathInfo>();
    if (!start || !destination || destination == start || destination->parentDirection == 8) {
        return path;
    }
    Cell* cell = destination;
    // At most one step per cell of the map: a broken chain cannot loop.
    for (i32 guard = 0; cell && cell != start && guard <= width * height; ++guard) {
        const u8 d = cell->parentDirection;
        if (d >= 8) {
            path->Flush();
            return path;
        }
        path->Push(PathInfo{d, scale(cell->pathCost)});
        // The opposite direction is four further on, modulo 8: 1 turns into 5, and 6 into 2.
        cell = FindDest(cell, (d + 4) & 7);
    }
    // A chain that does not lead back to the start gives an empty path, not part of one.
    if (cell != start) {
        path->Flush();
    }
    return path;
}

Cell* TileMap::MoverCell(Object* mover) const {
    return mover ? GetCell(mover->tileX, mover->tileY) : nullptr;
}

// ---- the searches

GenStack<PathInfo>* TileMap::FindWalkPath(Object* mover, Cell* destination, i32 command) {
    Cell* start = MoverCell(mover);
    // A cell of another map is refused, since its position says nothing about this map's nodes.
    if (!start || !destination || destination->GetMap() != this) {
        return new GenStack<PathInfo>();
    }
    SearchSpec spec{Search::Walk};
    spec.mover = mover;
    spec.destination = destination;
    spec.moveKind = MoveKindOfCommand(command);
    RunSearch(spec, start, [](Cell*, i32) {});
    const i32 factor = MoveApFactor(command);
    // The running total is scaled, not each step, so rounding does not add up: at a factor of 150
    // two steps of cost 1 give totals of 1 and 3.
    return BuildPath(start, destination, [factor](i32 cost) {
        return Saturate(static_cast<i64>(cost) * factor / 100);
    });
}

GenStack<PathInfo>* TileMap::FindAIPath(Object* mover, Cell* destination) {
    Cell* start = MoverCell(mover);
    if (!start || !destination || destination->GetMap() != this) {
        return new GenStack<PathInfo>();
    }
    // No move kind is set: the probing costs choose between running and walking by the ground of
    // each cell.
    SearchSpec spec{Search::AI};
    spec.mover = mover;
    spec.destination = destination;
    RunSearch(spec, start, [](Cell*, i32) {});
    return BuildPath(start, destination,
                     [](i32 cost) { return Saturate(static_cast<i64>(cost) * 200 / 100); });
}

GenStack<PathInfo>* TileMap::FindDrivePath(Object* vehicle, Cell* destination, u8 moveKind) {
    Cell* start = MoverCell(vehicle);
    if (!start || !destination || destination->GetMap() != this) {
        return new GenStack<PathInfo>();
    }
    SearchSpec spec{Search::Drive};
    spec.mover = vehicle;
    // The search ends when the vehicle's corner cell, the one with the lowest column and row,
    // stands here.
    spec.destination = destination;
    spec.moveKind = moveKind;
    RunSearch(spec, start, [](Cell*, i32) {});
    return BuildPath(start, destination, [](i32 cost) { return cost; });
}

// Returns the raw path cost, not action points: 0 when the mover is already there, kImpassable
// when there is no route.
i32 TileMap::PathCostTo(Object* mover, Cell* destination, i32 command, bool ignoreObjects) {
    Cell* start = MoverCell(mover);
    if (!start || !destination || destination->GetMap() != this) {
        return kImpassable;
    }
    SearchSpec spec{Search::CostTo};
    spec.mover = mover;
    spec.destination = destination;
    spec.moveKind = MoveKindOfCommand(command);
    spec.ignoreObjects = ignoreObjects;
    RunSearch(spec, start, [](Cell*, i32) {});
    return destination->pathCost;
}

Cell* TileMap::BestTile(CellScorer scorer, AI* ai, i32 apBudget, bool tank) {
    Cell* start = MoverCell(currentPlayer);
    if (!start) {
        return nullptr;
    }
    // Without a budget the mover stays where it is, and this answer needs neither scorer nor AI.
    if (apBudget <= 0) {
        return start;
    }
    if (!ai || !scorer) {
        return nullptr;
    }
    SearchSpec spec{tank ? Search::BestTank : Search::Best};
    spec.mover = currentPlayer;
    spec.moveKind = kMoveDrive;
    spec.apBudget = apBudget;
    Cell* best = nullptr;
    i32 bestScore = -kImpassable;
    LivingObject* player = currentPlayer;
    // The scorer runs in the middle of the search and must not start another one on this map, as
    // both would use the same nodes and open list.
    RunSearch(spec, start, [&](Cell* cell, i32 pathCost) {
        const i32 score = (ai->*scorer)(player, cell, pathCost);
        // On equal scores the cell found first stays, which is the one no dearer to reach.
        if (score > bestScore) {
            best = cell;
            bestScore = score;
        }
    });
    return best;
}

Cell* TileMap::FindBestTile(CellScorer scorer, AI* ai, i32 apBudget) {
    return BestTile(scorer, ai, apBudget, false);
}

Cell* TileMap::FindBestTileForTank(CellScorer scorer, AI* ai, i32 apBudget) {
    return BestTile(scorer, ai, apBudget, true);
}

GPDoubleLinkedList<FixedSprite>*
TileMap::MarkReachableCells(GPDoubleLinkedList<FixedSprite>* markers, LivingObject* mover,
                            i32 command, i32 apBudget) {
    Cell* start = MoverCell(mover);
    if (!markers || !start) {
        return markers;
    }
    SearchSpec spec{Search::Reach};
    spec.mover = mover;
    spec.moveKind = MoveKindOfCommand(command);
    spec.command = command;
    spec.apBudget = apBudget;
    ScenarioHost& host = Host();
    const i32 perCost = MoveApFactor(command) / 100;
    RunSearch(spec, start, [&](Cell* cell, i32 pathCost) {
        if (cell == start) {
            return;
        }
        // Image 0 leaves points for both an aimed and a snap shot, 2 for one of them, 4 for
        // neither. One is added when a soldier the current player has spotted can see the cell, so
        // the index goes up to 5, the last of the six images.
        i32 image = 0;
        const i64 left = static_cast<i64>(apBudget) - static_cast<i64>(perCost) * pathCost;
        if (left < kAimedShotAp) {
            image += 2;
        }
        if (left < kSnapShotAp) {
            image += 2;
        }
        if (currentPlayer) {
            for (Object* seen : currentPlayer->spottedSet) {
                // Only the answer counts: without a copy of the line a blocked one is cut short.
                if (seen && seen->IsSoldier() &&
                    static_cast<LivingObject*>(seen)->HasLineOfSightToCell(cell, nullptr)) {
                    image += 1;
                    break;
                }
            }
        }
        FixedSprite* marker = new FixedSprite();
        marker->SetImage(reachMarkerImages[image]);
        marker->SetSurface(host.GetMapSurface());
        marker->SetClip(host.GetMapClip());
        marker->SetFrame(0);
        marker->SetMapPosition(cell->tileX * 32, cell->tileY * 32);
        marker->SetWorld(host.GetMapView());
        markers->Append(marker);
    });
    return markers;
}

// The answer is left in the pathCost of the cells. There is no mover to exempt, so every object
// that blocks its cell counts.
void TileMap::FloodCosts(Cell* start, u8 moveKind) {
    if (!start || start->GetMap() != this) {
        return;
    }
    SearchSpec spec{Search::Flood};
    spec.moveKind = moveKind;
    RunSearch(spec, start, [](Cell*, i32) {});
}

// Spreads out from the start by number of steps, whatever they cost and through barred cells too,
// and returns the first cell that can be walked on, which may be the start. A heuristic of 1 marks
// a cell as examined, so the path data has to be reset first.
Cell* TileMap::FindNearestFreeCell(Cell* start) {
    ResetPathData();
    if (!start || start->GetMap() != this) {
        return nullptr;
    }
    std::deque<Cell*> queue;
    queue.push_back(start);
    while (!queue.empty()) {
        Cell* cell = queue.front();
        queue.pop_front();
        // A cell can be queued by several neighbours before its turn comes; the later entries end
        // here.
        if (cell->heuristic == 1) {
            continue; // examined already
        }
        if (cell->IsPassable(kMoveWalk)) {
            return cell;
        }
        cell->heuristic = 1;
        if (!std::less<const Cell*>()(cell, cells) &&
            std::less<const Cell*>()(cell, cells + nodes.size())) {
            // The searches' copy agrees, and the next reset clears it.
            const u32 i = static_cast<u32>(cell - cells);
            MarkDirty(i);
            nodes[i].heuristic = 1;
        }
        for (i32 d = 0; d < 8; ++d) {
            Cell* next = FindDest(cell, d);
            if (next && next->heuristic != 1) {
                queue.push_back(next);
            }
        }
    }
    return nullptr;
}

// Prices the walking route with a third of the cost for each step onto ground that can be run on.
// The result is 0 when walking costs more than running, and also when there is no route, as the
// path is then empty.
i32 TileMap::EstimateWalkAp(Object* mover, Cell* destination) {
    const i32 walk = PathCostTo(mover, destination, 0, false);
    const i32 run = PathCostTo(mover, destination, 1, false);
    if (walk > run) {
        return 0;
    }
    GenStack<PathInfo>* path = FindWalkPath(mover, destination, 0);
    i64 total = 0;
    i32 previous = 0;
    Cell* cell = MoverCell(mover);
    for (auto* node = path->top; node && cell; node = node->next) {
        // Path costs are running totals, so a step's share is the difference. Totals of 6, 12 and
        // 21, with only the second cell barring a run, add up to 2 + 6 + 3 = 11.
        const i32 share = node->value.cost - previous;
        previous = node->value.cost;
        cell = FindDest(cell, node->value.direction);
        if (!cell) {
            break;
        }
        total += (cell->Attributes().moveFlags & kMoveRun) ? share / 3 : share;
    }
    delete path;
    return Saturate(total);
}

void TileMap::DamageAllTiles() {
    for (i32 i = 0; i < width * height; ++i) {
        cells[i].DamageTile();
    }
}

// Opens the roof over cells the viewer can see or that hold a visible object. With keepShown the
// other roofs stay as they are; without it they are closed again.
void TileMap::UpdateRoofVisibility(LivingObject* viewer, bool keepShown) {
    TileRenderer* tiles = Renderer();
    if (!tiles) {
        return;
    }
    const i32 w = std::min(width, kMaxMapColumns);
    const i32 h = std::min(height, kMaxMapRows);
    for (const u32 at : tiles->RoofCells()) {
        // A roof cell is packed with its column in the upper 16 bits and its row in the lower:
        // 0x0005000A is column 5, row 10.
        const i32 x = static_cast<i32>(at >> 16);
        const i32 y = static_cast<i32>(at & 0xFFFF);
        if (x >= w || y >= h) {
            continue;
        }
        Cell* cell = GetCell(x, y);
        if (revealAll || (viewer && viewer->HasLineOfSightToCell(cell, nullptr)) ||
            cell->HasVisibleObject()) {
            tiles->SetShown(x, y, 0);
        } else if (!keepShown) {
            tiles->SetShown(x, y, 1);
        }
    }
}

void TileMap::SetAllRoofs(bool shown) {
    TileRenderer* tiles = Renderer();
    if (!tiles) {
        return;
    }
    for (const u32 at : tiles->RoofCells()) {
        const i32 x = static_cast<i32>(at >> 16);
        const i32 y = static_cast<i32>(at & 0xFFFF);
        if (x < width && y < height) {
            // While everything is revealed, roofs stay open even when asked to be shown.
            tiles->SetShown(x, y, shown && !revealAll ? 1 : 0);
        }
    }
}
