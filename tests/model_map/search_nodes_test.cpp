// The searches against a plain one written from the rules: an open list kept in key order where a
// cell goes before the queued cells of its key, every step asked of the cells themselves. A search
// for a destination that no step can enter, or that walls part from the start, ends before it
// starts, its cells left as reset. On a
// varied map with blocking props, markers and a cow, every search leaves each cell's cost,
// estimate, parent and closed mark as the plain search does, and the best-cell searches score the
// same cells in the same order.
#include "map_fixture.h"

#include "model/objects/living_object.h"
#include "model/scenario/ai.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <list>

using namespace maptest;

namespace {

struct PlainCell {
    i32 cost = kImpassable;
    i32 heuristic = -1;
    u8 parent = 8;
    bool closed = false;
    bool queued = false;
};

struct PlainSearch {
    std::function<i32(Cell*, Cell*, i32)> step;
    std::function<i32(Cell*)> heuristic = [](Cell*) { return -1; };
    std::function<bool(Cell*, i32)> stop = [](Cell*, i32) { return false; };
    std::function<void(Cell*, i32)> visit = [](Cell*, i32) {};
    bool bounded = true;
    bool flood = false;
    bool never = false; // the destination is one no step enters: nothing is searched
};

i32 Saturated(i64 v) {
    return static_cast<i32>(std::min<i64>(v, std::numeric_limits<i32>::max()));
}

// The search of the rules over fresh cells.
std::vector<PlainCell> RunPlain(TileMap& map, Cell* start, const PlainSearch& s) {
    const i32 w = map.GetWidth();
    std::vector<PlainCell> cells(static_cast<size_t>(w) * map.GetHeight());
    auto of = [&](Cell* c) -> PlainCell& { return cells[c->tileY * w + c->tileX]; };
    if (s.never) {
        return cells;
    }
    std::list<Cell*> open;
    auto key = [&](Cell* c) { return Saturated(static_cast<i64>(of(c).cost) + of(c).heuristic); };
    auto insert = [&](Cell* c) {
        auto at = open.begin();
        while (at != open.end() && key(*at) < key(c)) {
            ++at;
        }
        open.insert(at, c);
        of(c).queued = true;
    };
    of(start).cost = 0;
    of(start).heuristic = s.heuristic(start);
    insert(start);
    while (!open.empty()) {
        Cell* cell = open.front();
        open.pop_front();
        of(cell).queued = false;
        of(cell).closed = true;
        if (s.stop(cell, of(cell).cost)) {
            break;
        }
        s.visit(cell, of(cell).cost);
        for (i32 d = 0; d < 8; ++d) {
            Cell* n = map.FindDest(cell, d);
            if (!n || of(n).closed) {
                continue;
            }
            i64 c = static_cast<i64>(s.step(cell, n, d)) + of(cell).cost;
            if (s.bounded && c >= kImpassable) {
                continue;
            }
            if (s.flood) {
                c = std::min<i64>(c, kImpassable);
            }
            if (!of(n).queued) {
                of(n).cost = Saturated(c);
                of(n).heuristic = s.heuristic(n);
                of(n).parent = static_cast<u8>(d);
                insert(n);
            } else if (c < of(n).cost) {
                open.remove(n);
                of(n).cost = Saturated(c);
                of(n).parent = static_cast<u8>(d);
                insert(n);
            }
        }
    }
    for (PlainCell& c : cells) {
        c.queued = false; // the list is emptied at the end
    }
    return cells;
}

void ExpectCellsAsPlain(TileMap& map, const std::vector<PlainCell>& want, const char* search) {
    i32 differing = 0;
    for (i32 y = 0; y < map.GetHeight(); ++y) {
        for (i32 x = 0; x < map.GetWidth(); ++x) {
            const Cell* c = map.GetCell(x, y);
            const PlainCell& p = want[y * map.GetWidth() + x];
            const bool closed = c->queueMark == map.ClosedMark();
            if (c->pathCost != p.cost || c->heuristic != p.heuristic ||
                c->parentDirection != p.parent || closed != p.closed ||
                (!closed && c->queueMark != map.UnvisitedMark())) {
                if (++differing <= 5) {
                    ADD_FAILURE() << search << " at " << x << "," << y << ": cost " << c->pathCost
                                  << " want " << p.cost << ", parent " << int(c->parentDirection)
                                  << " want " << int(p.parent) << ", closed " << closed << " want "
                                  << p.closed;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << search;
}

// A side record whose scorer notes the cells in the order the search hands them out.
class NotingAI : public AI {
public:
    i32 Note(LivingObject*, Cell* cell, i32 cost) {
        seen.push_back({cell, cost});
        return (cell->tileX * 7 + cell->tileY * 3) % 11;
    }
    std::vector<std::pair<Cell*, i32>> seen;
};

// A varied map: roads, walls, marsh, hedges; props that block, a bush, markers.
class SearchMap : public SmallMap {
public:
    SearchMap() : SmallMap(17, 13) {
        u32 seed = 6061944;
        const u16 ground[] = {kOpen,  kOpen, kOpen, kRoad, kWall,     kMarshT,
                              kHedge, kDim,  kTall, kOpen, kOrchardT, kRaisedT};
        for (i32 y = 0; y < 13; ++y) {
            for (i32 x = 0; x < 17; ++x) {
                seed = seed * 1103515245u + 12345u;
                SetGround(x, y, ground[(seed >> 16) % 12]);
            }
        }
        for (i32 x = 4; x < 13; ++x) {
            SetGround(x, 6, kWall); // a wall across with one gap
        }
        SetGround(9, 6, kOpen);
        AddProp(3, 3)->blocks = true;
        AddProp(10, 9)->blocks = true;
        AddProp(12, 4)->mission = true;
        AddProp(6, 10)->event = true;
        AddProp(13, 2)->bush = true; // counts for neither
    }
};

} // namespace

TEST(SearchNodes, EverySearchLeavesTheCellsAsThePlainSearch) {
    SearchMap m;
    TileMap& map = m.map;
    Prop* mover = m.AddProp(2, 2);
    Cell* start = m.At(2, 2);
    const i32 w = map.GetWidth();
    const i32 h = map.GetHeight();
    for (Cell* destination : {m.At(14, 10), m.At(9, 6), m.At(5, 6), m.At(3, 3), m.At(2, 2)}) {
        for (i32 command : {0, 1, 2}) {
            PlainSearch walk;
            const u8 kind = MoveKindOfCommand(command);
            walk.step = [&](Cell* a, Cell* b, i32) { return a->PathCost(b, kind, mover, false); };
            walk.heuristic = [&](Cell* c) { return c->Distance(destination); };
            walk.stop = [&](Cell* c, i32) { return c == destination; };
            delete map.FindWalkPath(mover, destination, command);
            // No step from any side enters such a destination: the search ends at once.
            const bool entered = start->PathCost(destination, kind, mover, false) < kImpassable;
            walk.never = destination != start && !entered;
            ExpectCellsAsPlain(map, RunPlain(map, start, walk), "walk");
            for (bool ignore : {false, true}) {
                PlainSearch cost = walk;
                cost.step = [&](Cell* a, Cell* b, i32) {
                    return a->PathCost(b, kind, mover, ignore);
                };
                map.PathCostTo(mover, destination, command, ignore);
                cost.never = destination != start &&
                             start->PathCost(destination, kind, mover, ignore) >= kImpassable;
                ExpectCellsAsPlain(map, RunPlain(map, start, cost), "cost");
            }
        }
        for (bool cow : {false, true}) {
            mover->cow = cow;
            PlainSearch ai;
            ai.step = [&](Cell* a, Cell* b, i32) { return a->ProbeStepCost(b, mover); };
            ai.heuristic = [&](Cell* c) { return c->Distance(destination); };
            ai.stop = [&](Cell* c, i32) { return c == destination; };
            delete map.FindAIPath(mover, destination);
            bool barred = start->FootStepCost(destination) == -1;
            for (Object* o : destination->contents) {
                barred = barred || (o != mover && o->BlocksCell(destination)) ||
                         o->IsSpecialEventMarker() || o->IsMissionMarker();
            }
            ai.never = destination != start && barred;
            ExpectCellsAsPlain(map, RunPlain(map, start, ai), cow ? "cow" : "ai");
        }
        mover->cow = false;
        PlainSearch drive;
        drive.step = [&](Cell* a, Cell*, i32 d) {
            return map.FootprintStepCost(a, d, kMoveDrive, mover);
        };
        drive.heuristic = [&](Cell* c) { return c->Distance(destination) / 2; };
        drive.stop = [&](Cell* c, i32) { return c == destination; };
        delete map.FindDrivePath(mover, destination, kMoveDrive);
        ExpectCellsAsPlain(map, RunPlain(map, start, drive), "drive");
    }
    // The flood over the whole map, after the reset its caller makes.
    PlainSearch flood;
    flood.step = [&](Cell* a, Cell* b, i32) { return a->PathCost(b, kMoveWalk, nullptr, false); };
    flood.bounded = false;
    flood.flood = true;
    map.ResetPathData();
    map.FloodCosts(m.At(8, 1), kMoveWalk);
    ExpectCellsAsPlain(map, RunPlain(map, m.At(8, 1), flood), "flood");
    // A search after another leaves nothing of the first behind.
    map.PathCostTo(mover, m.At(3, 2), 0, false);
    PlainSearch near;
    near.step = [&](Cell* a, Cell* b, i32) { return a->PathCost(b, kMoveWalk, mover, false); };
    near.heuristic = [&](Cell* c) { return c->Distance(m.At(3, 2)); };
    near.stop = [&](Cell* c, i32) { return c == m.At(3, 2); };
    ExpectCellsAsPlain(map, RunPlain(map, start, near), "a short search after the flood");
    EXPECT_EQ(w * h, 17 * 13);
}

TEST(SearchNodes, BestCellSearchesScoreTheCellsInThePlainOrder) {
    SearchMap m;
    TileMap& map = m.map;
    LivingObject unit;
    unit.SetTileX(8);
    unit.SetTileY(3);
    currentPlayer = &unit;
    for (bool tank : {false, true}) {
        for (i32 budget : {150, 700, 5000}) {
            NotingAI ai;
            const CellScorer scorer = static_cast<CellScorer>(&NotingAI::Note);
            Cell* best = tank ? map.FindBestTileForTank(scorer, &ai, budget)
                              : map.FindBestTile(scorer, &ai, budget);
            NotingAI plainAi;
            PlainSearch s;
            s.step = [&](Cell* a, Cell* b, i32 d) {
                return tank ? map.FootprintStepCost(a, d, kMoveDrive, &unit)
                            : a->ProbeStepCost(b, &unit);
            };
            s.bounded = tank; // a blocked tank direction is left out
            s.stop = [&](Cell*, i32 cost) { return 2 * static_cast<i64>(cost) > budget; };
            Cell* plainBest = nullptr;
            i32 bestScore = -kImpassable;
            s.visit = [&](Cell* c, i32 cost) {
                const i32 score = plainAi.Note(&unit, c, cost);
                if (score > bestScore) {
                    bestScore = score;
                    plainBest = c;
                }
            };
            const std::vector<PlainCell> want = RunPlain(map, m.At(8, 3), s);
            EXPECT_EQ(ai.seen, plainAi.seen) << tank << " " << budget;
            EXPECT_EQ(best, plainBest);
            ExpectCellsAsPlain(map, want, tank ? "best for a tank" : "best");
        }
    }
    currentPlayer = nullptr;
}

TEST(SearchNodes, ADestinationNoStepEntersEndsAsTheWholeSearchWould) {
    SearchMap m;
    Prop* mover = m.AddProp(2, 2);
    m.SetGround(3, 3, kOpen);
    m.SetGround(12, 4, kOpen);
    // A wall cell: no path, and the cost of an unreached cell.
    EXPECT_TRUE(Steps(m.map.FindWalkPath(mover, m.At(5, 6), 0)).empty());
    EXPECT_EQ(m.map.PathCostTo(mover, m.At(5, 6), 1, false), kImpassable);
    EXPECT_TRUE(Steps(m.map.FindAIPath(mover, m.At(3, 3))).empty()); // a blocking prop
    // Ignoring objects the blocked cell is reached; a marker bars only the computer's search.
    EXPECT_LT(m.map.PathCostTo(mover, m.At(3, 3), 0, true), kImpassable);
    EXPECT_TRUE(Steps(m.map.FindAIPath(mover, m.At(12, 4))).empty());
    EXPECT_FALSE(Steps(m.map.FindWalkPath(mover, m.At(12, 4), 0)).empty());
    // The mover's own cell costs nothing to reach even where no step could enter it.
    m.SetGround(2, 2, kWall);
    EXPECT_EQ(m.map.PathCostTo(mover, m.At(2, 2), 0, false), 0);
}

TEST(SearchNodes, AWalledInDestinationIsNotReachedUntilItsWallOpens) {
    SearchMap m;
    Prop* mover = m.AddProp(2, 2);
    // A pen of wall round the open cell (12, 8).
    for (i32 y = 7; y <= 9; ++y) {
        for (i32 x = 11; x <= 13; ++x) {
            m.SetGround(x, y, x == 12 && y == 8 ? kOpen : kWall);
        }
    }
    Cell* pen = m.At(12, 8);
    EXPECT_TRUE(Steps(m.map.FindWalkPath(mover, pen, 0)).empty());
    EXPECT_TRUE(Steps(m.map.FindAIPath(mover, pen)).empty());
    EXPECT_EQ(m.map.PathCostTo(mover, pen, 0, true), kImpassable);
    // A gap in the wall lets every search in; closed again, none.
    m.SetGround(11, 8, kOpen);
    EXPECT_FALSE(Steps(m.map.FindWalkPath(mover, pen, 0)).empty());
    EXPECT_FALSE(Steps(m.map.FindAIPath(mover, pen)).empty());
    EXPECT_LT(m.map.PathCostTo(mover, pen, 0, true), kImpassable);
    m.SetGround(11, 8, kWall);
    EXPECT_TRUE(Steps(m.map.FindWalkPath(mover, pen, 0)).empty());
    // From inside the pen the way out is walled off the same.
    mover->MoveToContainer(pen);
    mover->SetTileX(12);
    mover->SetTileY(8);
    EXPECT_TRUE(Steps(m.map.FindWalkPath(mover, m.At(2, 2), 0)).empty());
}
