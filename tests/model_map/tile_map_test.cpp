#include "map_fixture.h"

#include "engine/display/gef.h"
#include "engine/display/sprite.h"
#include "model/map/sprite_renderer.h"
#include "model/objects/living_object.h"
#include "model/scenario/ai.h"
#include "test_helpers.h"
#include "tools/image_writers.h"

#include <set>

using namespace maptest;

namespace {

// A side record with a scorer the searches can be given.
class ScoringAI : public AI {
public:
    i32 Score(LivingObject*, Cell* cell, i32 cost) {
        visited.push_back(cell);
        costs.push_back(cost);
        return score ? score(cell) : 0;
    }
    i32 (*score)(Cell*) = nullptr;
    std::vector<Cell*> visited;
    std::vector<i32> costs;
};

CellScorer Scorer() {
    return static_cast<CellScorer>(&ScoringAI::Score);
}

// The mover of a search: an object standing at a tile.
Prop* MoverAt(SmallMap& m, i32 x, i32 y) {
    return m.AddProp(x, y);
}

} // namespace

TEST(TileMapBasics, FindDestAndTheTable) {
    SmallMap m(4, 3);
    EXPECT_EQ(m.map.FindDest(m.At(1, 1), 0), m.At(1, 0));
    EXPECT_EQ(m.map.FindDest(m.At(1, 1), 3), m.At(2, 2));
    EXPECT_EQ(m.map.FindDest(m.At(0, 0), 7), nullptr);
    EXPECT_EQ(m.map.FindDest(m.At(1, 1), 8), nullptr);
    EXPECT_EQ(m.map.FindDest(m.At(1, 1), -1), nullptr);
    EXPECT_EQ(m.map.GetCell(4, 0), nullptr);
    EXPECT_EQ(m.At(3, 2)->tileX, 3);
    EXPECT_EQ(m.At(3, 2)->tileY, 2);
    EXPECT_EQ(m.At(3, 2)->GetContainer(), &m.map);
    EXPECT_EQ(m.At(3, 2)->GetType(), 5);
    EXPECT_EQ(m.map.GetType(), 0);
    // A short table is a failure.
    TileMap t(2, 2, 16);
    std::vector<u8> table = TerrainTable();
    EXPECT_FALSE(t.LoadTileTable(table.data(), table.size() - 1));
    EXPECT_FALSE(t.LoadTileTable("no-such-file.atr"));
}

TEST(TileMapWalk, StraightStepsScaleByTheCommand) {
    SmallMap m(10, 5);
    Prop* mover = MoverAt(m, 2, 2);
    const std::vector<PathInfo> walk = Steps(m.map.FindWalkPath(mover, m.At(4, 2), 0));
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_EQ(walk[0].direction, 2);
    EXPECT_EQ(walk[0].cost, 400);
    EXPECT_EQ(walk[1].direction, 2);
    EXPECT_EQ(walk[1].cost, 800);
    const std::vector<PathInfo> run = Steps(m.map.FindWalkPath(mover, m.At(4, 2), 1));
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[1].cost, 400);
    const std::vector<PathInfo> crawl = Steps(m.map.FindWalkPath(mover, m.At(4, 2), 2));
    EXPECT_EQ(crawl[1].cost, 1200);
    EXPECT_EQ(m.map.PathCostTo(mover, m.At(3, 3), 0, false), 141);
    const std::vector<PathInfo> diagonal = Steps(m.map.FindWalkPath(mover, m.At(3, 3), 0));
    ASSERT_EQ(diagonal.size(), 1u);
    EXPECT_EQ(diagonal[0].direction, 3);
    EXPECT_EQ(diagonal[0].cost, 564);
}

TEST(TileMapWalk, NoPathGivesAnEmptyStack) {
    SmallMap m(10, 5);
    Prop* mover = MoverAt(m, 2, 2);
    EXPECT_TRUE(Steps(m.map.FindWalkPath(mover, m.At(2, 2), 0)).empty());
    EXPECT_TRUE(Steps(m.map.FindWalkPath(mover, nullptr, 0)).empty());
    for (i32 y = 0; y < 5; ++y) {
        m.SetGround(5, y, kWall);
    }
    EXPECT_TRUE(Steps(m.map.FindWalkPath(mover, m.At(8, 2), 0)).empty());
    EXPECT_EQ(m.map.PathCostTo(mover, m.At(8, 2), 0, false), kImpassable);
    EXPECT_TRUE(Steps(m.map.FindAIPath(mover, m.At(8, 2))).empty());
    Prop nowhere;
    EXPECT_TRUE(Steps(m.map.FindWalkPath(&nowhere, m.At(1, 1), 0)).empty());
    EXPECT_EQ(m.map.PathCostTo(&nowhere, m.At(1, 1), 0, false), kImpassable);
    EXPECT_EQ(m.map.EstimateWalkAp(&nowhere, m.At(1, 1)), 0);
}

TEST(TileMapWalk, RoundAWall) {
    SmallMap m(9, 7);
    for (i32 y = 0; y < 6; ++y) {
        m.SetGround(4, y, kWall);
    }
    Prop* mover = MoverAt(m, 2, 2);
    const std::vector<PathInfo> path = Steps(m.map.FindWalkPath(mover, m.At(6, 2), 0));
    ASSERT_FALSE(path.empty());
    // Walk the directions: every cell on the way is open and the last is the destination.
    i32 x = 2, y = 2, previous = 0;
    for (const PathInfo& step : path) {
        x += kDirectionDx[step.direction];
        y += kDirectionDy[step.direction];
        EXPECT_NE(m.At(x, y)->tileType, kWall);
        EXPECT_GT(step.cost, previous);
        previous = step.cost;
    }
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(path.back().cost, m.map.PathCostTo(mover, m.At(6, 2), 0, false) * 4);
    // Objects in the way count unless ignored.
    SmallMap o(9, 3);
    Prop* walker = MoverAt(o, 0, 1);
    for (i32 y2 = 0; y2 < 3; ++y2) {
        o.AddProp(4, y2)->blocks = true;
    }
    EXPECT_EQ(o.map.PathCostTo(walker, o.At(8, 1), 0, false), kImpassable);
    EXPECT_EQ(o.map.PathCostTo(walker, o.At(8, 1), 0, true), 800);
}

TEST(TileMapWalk, EqualKeysTakeTheNewestFirst) {
    // From (5, 5) to (7, 6): east then south-east and south-east then east cost the same; the
    // open list hands out the newest of equal keys first, so the diagonal goes first.
    SmallMap m(12, 12);
    Prop* mover = MoverAt(m, 5, 5);
    const std::vector<PathInfo> path = Steps(m.map.FindWalkPath(mover, m.At(7, 6), 0));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0].direction, 3);
    EXPECT_EQ(path[0].cost, 564);
    EXPECT_EQ(path[1].direction, 2);
    EXPECT_EQ(path[1].cost, 964);
}

TEST(TileMapWalk, EstimateCountsRunnableStepsAThird) {
    SmallMap m(10, 3);
    Prop* mover = MoverAt(m, 1, 1);
    // Two open steps: walking (100 each) is not dearer than running, so 400 / 3 each.
    EXPECT_EQ(m.map.EstimateWalkAp(mover, m.At(3, 1)), 2 * (400 / 3));
    m.SetGround(2, 1, kMarshT); // walk only: its step counts whole
    m.SetGround(2, 0, kMarshT);
    m.SetGround(2, 2, kMarshT);
    // Running cannot cross the marsh, so walking is cheaper and the estimate is made.
    const i32 estimate = m.map.EstimateWalkAp(mover, m.At(3, 1));
    EXPECT_EQ(estimate, (140 * 4) + (140 * 4) / 3);
}

TEST(TileMapSearch, AIPathsAvoidMarkersAndRunFactor) {
    SmallMap m(10, 3);
    Prop* mover = MoverAt(m, 1, 1);
    const std::vector<PathInfo> path = Steps(m.map.FindAIPath(mover, m.At(3, 1)));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[1].cost, 400); // 100 per step x 200 / 100
    m.AddProp(2, 1)->mission = true;
    const std::vector<PathInfo> round = Steps(m.map.FindAIPath(mover, m.At(3, 1)));
    ASSERT_EQ(round.size(), 2u);
    EXPECT_NE(round[0].direction, 2);
}

TEST(TileMapSearch, TanksKeepTheirFootprintOnTheMap) {
    SmallMap m(8, 8);
    Prop* tank = MoverAt(m, 1, 1);
    // Open ground everywhere: each of the nine cells costs 100 straight, halved: 450.
    EXPECT_EQ(m.map.FootprintStepCost(m.At(1, 1), 2, kMoveDrive, tank), 9 * 50);
    EXPECT_EQ(m.map.FootprintStepCost(m.At(1, 1), 3, kMoveDrive, tank), 9 * 70);
    // The east edge: the footprint of (5, y) would reach column 8.
    EXPECT_EQ(m.map.FootprintStepCost(m.At(5, 1), 2, kMoveDrive, tank), kImpassable);
    EXPECT_EQ(m.map.FootprintStepCost(m.At(6, 1), 6, kMoveDrive, tank), kImpassable);
    const std::vector<PathInfo> path = Steps(m.map.FindDrivePath(tank, m.At(5, 5), kMoveDrive));
    ASSERT_FALSE(path.empty());
    i32 x = 1, y = 1;
    for (const PathInfo& step : path) {
        x += kDirectionDx[step.direction];
        y += kDirectionDy[step.direction];
        EXPECT_LE(x + 2, 7);
        EXPECT_LE(y + 2, 7);
    }
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    // Each half truncates: a road cell (10 + 10 = 20 -> 10) in the footprint.
    SmallMap r(8, 8);
    for (i32 yy = 0; yy < 8; ++yy) {
        for (i32 xx = 0; xx < 8; ++xx) {
            r.SetGround(xx, yy, kDim); // vehicle cost 50
        }
    }
    r.SetGround(2, 1, kRoad);
    r.SetGround(3, 1, kRoad);
    Prop* t2 = MoverAt(r, 1, 1);
    // Moving east: the top row's middle step (2,1)->(3,1) is road to road: 20 / 2 = 10;
    // (1,1)->(2,1) is 50 + 10 = 60 -> 30; (3,1)->(4,1) 60 -> 30; the six others 100 -> 50.
    EXPECT_EQ(r.map.FootprintStepCost(r.At(1, 1), 2, kMoveDrive, t2), 10 + 30 + 30 + 6 * 50);
}

class BestTileTest : public ::testing::Test {
protected:
    void SetUp() override { currentPlayer = &unit; }
    void TearDown() override { currentPlayer = nullptr; }
    // The searches start from the unit's tile.
    void Stand(i32 x, i32 y) {
        unit.SetTileX(static_cast<i8>(x));
        unit.SetTileY(static_cast<i8>(y));
    }
    LivingObject unit;
    ScoringAI ai;
};

TEST_F(BestTileTest, NoBudgetAnswersTheOwnCellWithoutScoring) {
    SmallMap m(6, 6);
    Stand(2, 2);
    EXPECT_EQ(m.map.FindBestTile(Scorer(), &ai, 0), m.At(2, 2));
    EXPECT_EQ(m.map.FindBestTileForTank(Scorer(), &ai, -5), m.At(2, 2));
    EXPECT_TRUE(ai.visited.empty());
    currentPlayer = nullptr;
    EXPECT_EQ(m.map.FindBestTile(Scorer(), &ai, 500), nullptr);
}

TEST_F(BestTileTest, StartFirstAndTheFirstOfEqualScoresWins) {
    SmallMap m(8, 8);
    Stand(3, 3);
    ai.score = [](Cell*) { return 5; };
    // Budget 400: cells with 2 x cost <= 400 (cost <= 200 in foot costs of 100 a step).
    EXPECT_EQ(m.map.FindBestTile(Scorer(), &ai, 400), m.At(3, 3));
    ASSERT_FALSE(ai.visited.empty());
    EXPECT_EQ(ai.visited[0], m.At(3, 3));
    EXPECT_EQ(ai.costs[0], 0);
    for (size_t i = 0; i < ai.costs.size(); ++i) {
        EXPECT_LE(2 * ai.costs[i], 400);
        if (i) {
            EXPECT_GE(ai.costs[i], ai.costs[i - 1]); // in order of path cost
        }
    }
    std::set<Cell*> unique(ai.visited.begin(), ai.visited.end());
    EXPECT_EQ(unique.size(), ai.visited.size());
    // A higher score later wins; everything at or below -500000000 finds nothing.
    ai.visited.clear();
    ai.costs.clear();
    ai.score = [](Cell* c) { return c->tileX == 5 && c->tileY == 3 ? 9 : 1; };
    EXPECT_EQ(m.map.FindBestTile(Scorer(), &ai, 400), m.At(5, 3));
    ai.score = [](Cell*) { return -kImpassable; };
    EXPECT_EQ(m.map.FindBestTile(Scorer(), &ai, 400), nullptr);
}

TEST_F(BestTileTest, TheTankSearchUsesTheFootprint) {
    SmallMap m(3, 3);
    Stand(0, 0); // every step would move part of the footprint off the map
    ai.score = [](Cell*) { return 1; };
    EXPECT_EQ(m.map.FindBestTileForTank(Scorer(), &ai, 100000), m.At(0, 0));
    EXPECT_EQ(ai.visited.size(), 1u);
}

TEST_F(BestTileTest, ReachMarkersByPointsLeft) {
    SmallMap m(12, 12);
    Stand(5, 5);
    TempDir dir;
    Gef images[6];
    for (i32 i = 0; i < 6; ++i) {
        const std::string name = "mark" + std::to_string(i) + ".gef";
        TempDir::Write(name,
                       testutil::AsString(databuild::BuildGef({databuild::Canvas8(8, 8, 3)})));
        ASSERT_EQ(images[i].Load(name.c_str()), 0);
        reachMarkerImages[i] = &images[i];
    }
    GPDoubleLinkedList<FixedSprite> markers;
    m.map.ResetPathData();
    m.map.MarkReachableCells(&markers, &unit, 0, 1200);
    // Walking at 400: 1200 points reach cost 300, three straight steps.
    std::set<std::pair<i32, i32>> marked;
    for (FixedSprite* marker : markers) {
        const i32 x = marker->mapX / 32;
        const i32 y = marker->mapY / 32;
        marked.insert({x, y});
        const i32 cost = m.At(x, y)->pathCost;
        EXPECT_LE(cost, 300);
        const i32 left = 1200 - 4 * cost;
        const i32 image = (left < 600 ? 2 : 0) + (left < 200 ? 2 : 0);
        EXPECT_EQ(marker->image, &images[image]) << x << "," << y;
    }
    EXPECT_EQ(marked.count({5, 5}), 0u);
    EXPECT_EQ(marked.count({8, 5}), 1u);
    EXPECT_EQ(marked.count({9, 5}), 0u);
    EXPECT_EQ(marked.count({7, 7}), 1u); // 282
    EXPECT_EQ(marked.count({8, 6}), 0u); // 341
    EXPECT_EQ(markers.Count(), marked.size());
    while (FixedSprite* s = markers.GetHead()) {
        markers.Detach(s);
        delete s;
    }
    for (const Gef*& image : reachMarkerImages) {
        image = nullptr;
    }
}

TEST(TileMapSearch, NearestFreeCellAndFlood) {
    SmallMap m(6, 6);
    EXPECT_EQ(m.map.FindNearestFreeCell(m.At(2, 2)), m.At(2, 2));
    m.AddProp(2, 2)->blocks = true;
    for (i32 d = 0; d < 8; ++d) {
        Cell* n = m.map.FindDest(m.At(2, 2), d);
        if (d != 5) {
            m.AddProp(n->tileX, n->tileY)->blocks = true;
        }
    }
    EXPECT_EQ(m.map.FindNearestFreeCell(m.At(2, 2)), m.At(1, 3));
    EXPECT_EQ(m.map.FindNearestFreeCell(nullptr), nullptr);
    SmallMap w(3, 3);
    for (i32 y = 0; y < 3; ++y) {
        for (i32 x = 0; x < 3; ++x) {
            w.SetGround(x, y, kWall);
        }
    }
    EXPECT_EQ(w.map.FindNearestFreeCell(w.At(1, 1)), nullptr);
    // Flooding leaves every cell's cost; walled-off cells stay impassable.
    SmallMap f(6, 3);
    for (i32 y = 0; y < 3; ++y) {
        f.SetGround(3, y, kWall);
    }
    f.map.ResetPathData();
    f.map.FloodCosts(f.At(0, 1), kMoveWalk);
    EXPECT_EQ(f.At(0, 1)->pathCost, 0);
    EXPECT_EQ(f.At(2, 1)->pathCost, 200);
    EXPECT_EQ(f.At(2, 0)->pathCost, 241);
    EXPECT_EQ(f.At(5, 1)->pathCost, kImpassable);
    EXPECT_EQ(f.At(3, 1)->pathCost, kImpassable);
}

TEST(TileMapRoofs, UpdateAndSetAll) {
    SmallMap m(6, 4);
    m.SetGround(1, 1, kRoad); // ground under the roofs must hold a tile to be shown
    m.SetGround(2, 1, kRoad);
    m.SetRoof(1, 1, 20);
    m.SetRoof(2, 1, 20);
    m.SetRoof(4, 2, 20); // ground 0 here: it can never show its ground
    m.map.SetAllRoofs(false);
    EXPECT_EQ(m.tiles.GetShown(1, 1), 0);
    EXPECT_EQ(m.tiles.GetShown(4, 2), 1);
    m.map.SetAllRoofs(true);
    EXPECT_EQ(m.tiles.GetShown(1, 1), 1);
    // Nobody sees in: the roofs stay; a visible object opens its cell's roof.
    m.map.UpdateRoofVisibility(nullptr, false);
    EXPECT_EQ(m.tiles.GetShown(1, 1), 1);
    m.AddProp(2, 1)->visible = true;
    m.map.UpdateRoofVisibility(nullptr, false);
    EXPECT_EQ(m.tiles.GetShown(2, 1), 0);
    EXPECT_EQ(m.tiles.GetShown(1, 1), 1);
    // Revealed: every roof opens, and keepShown leaves opened ones open afterwards.
    revealAll = 1;
    m.map.UpdateRoofVisibility(nullptr, false);
    EXPECT_EQ(m.tiles.GetShown(1, 1), 0);
    m.map.SetAllRoofs(true);
    EXPECT_EQ(m.tiles.GetShown(1, 1), 0);
    revealAll = 0;
    m.map.UpdateRoofVisibility(nullptr, true);
    EXPECT_EQ(m.tiles.GetShown(1, 1), 0);
    m.map.UpdateRoofVisibility(nullptr, false);
    EXPECT_EQ(m.tiles.GetShown(1, 1), 1);
    EXPECT_EQ(m.tiles.GetShown(0, 0), 0); // outdoors untouched
}

TEST(TileMapTiles, DamageAllTiles) {
    SmallMap m(3, 1);
    TileMap big(3, 1, 5120);
    big.SetRenderer(&m.tiles);
    big.InitCells(m.tiles.layers[0]);
    big.GetCell(0, 0)->SetTileType(1985);
    big.GetCell(1, 0)->SetTileType(2268);
    big.DamageAllTiles();
    EXPECT_EQ(big.GetCell(0, 0)->tileType, 3061);
    EXPECT_EQ(big.GetCell(1, 0)->tileType, 2268);
    EXPECT_EQ(m.tiles.GetTile(0, 0, 0), 3061);
}
