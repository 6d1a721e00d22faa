#include "map_fixture.h"

#include "engine/app/main_system.h"
#include "model/map/tile_tables.h"
#include "model/scenario/campaign.h"

#include <algorithm>

using namespace maptest;

TEST(CellGeometry, DistancesCountStraightAndDiagonalSteps) {
    SmallMap m(10, 10);
    struct Case {
        i32 x, y, want;
    } cases[] = {{3, 1, 341}, {2, 2, 282}, {0, 0, 0}, {0, 5, 500}, {4, 9, 100 * 5 + 141 * 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(m.At(0, 0)->Distance(m.At(c.x, c.y)), c.want) << c.x << "," << c.y;
        EXPECT_EQ(m.At(c.x, c.y)->Distance(m.At(0, 0)), c.want);
    }
}

TEST(CellSight, VisibilityTruncatesAtEachFactor) {
    SmallMap m(4, 4);
    m.AddProp(1, 1)->bush = true;
    m.AddProp(1, 1)->smoke = true;
    EXPECT_EQ(m.At(1, 1)->Visibility(), 64);
    m.SetGround(2, 2, kDim); // 99 -> 79 -> 63
    m.AddProp(2, 2)->bush = true;
    m.AddProp(2, 2)->smoke = true;
    EXPECT_EQ(m.At(2, 2)->Visibility(), 63);
    // One object that is both counts twice.
    Prop* both = m.AddProp(3, 3);
    both->bush = both->smoke = true;
    EXPECT_EQ(m.At(3, 3)->Visibility(), 64);
}

class LoSTest : public ::testing::Test {
protected:
    void SetUp() override {
        saveGame = &campaign;
        campaign.clock.hours = 12;
    }
    void TearDown() override { saveGame = nullptr; }
    Campaign campaign;
};

TEST_F(LoSTest, AdjacentCellsExamineNothing) {
    SmallMap m(5, 5);
    m.SetGround(1, 1, kTall); // the target's own cover is not in the line
    const SightLine s = m.At(0, 0)->LoS(m.At(1, 1));
    EXPECT_EQ(s.visibility, 50);
    EXPECT_EQ(s.flags, 0);
    const SightLine self = m.At(2, 2)->LoS(m.At(2, 2));
    EXPECT_EQ(self.visibility, 100);
    EXPECT_EQ(self.flags, 0);
    const SightLine none = m.At(2, 2)->LoS(nullptr);
    EXPECT_EQ(none.visibility, 100);
    EXPECT_EQ(none.flags, 0);
}

TEST_F(LoSTest, NightLimitsDistanceOnly) {
    SmallMap m(30, 3);
    struct Case {
        i8 hour;
        i32 far;
        u8 flags;
    } cases[] = {{22, 26, 7}, {20, 26, 7}, {5, 26, 7}, {6, 26, 0}, {12, 26, 0}, {22, 25, 0}};
    for (const Case& c : cases) {
        campaign.clock.hours = c.hour;
        const SightLine s = m.At(0, 1)->LoS(m.At(c.far, 1));
        EXPECT_EQ(s.flags, c.flags) << int(c.hour) << " " << c.far;
        EXPECT_EQ(s.visibility, 100);
    }
}

TEST_F(LoSTest, CoverAndSmokeOnTheLine) {
    SmallMap m(12, 3);
    // The first cell's own partial cover shows; a cover-3 cell further on blocks.
    m.SetGround(9, 1, kHedge); // cover 2, next to the target at (10, 1)
    EXPECT_EQ(m.At(0, 1)->LoS(m.At(10, 1)).flags, 2);
    m.SetGround(4, 1, kWall);
    EXPECT_EQ(m.At(0, 1)->LoS(m.At(10, 1)).flags, 3);
    // Smoke anywhere on the line blocks too.
    SmallMap s(12, 3);
    s.AddProp(5, 1)->smoke = true;
    EXPECT_EQ(s.At(0, 1)->LoS(s.At(10, 1)).flags, 3);
    // The viewer's own cell is never an obstacle.
    s.SetGround(0, 1, kWall);
    EXPECT_EQ(s.At(0, 1)->LoS(s.At(3, 1)).flags, 0);
}

TEST_F(LoSTest, RaisedGroundBetweenBlocksUnlessBothEndsAreRaised) {
    SmallMap m(12, 3);
    m.SetGround(5, 1, kRaisedT);
    EXPECT_EQ(m.At(0, 1)->LoS(m.At(10, 1)).flags, 4);
    m.SetGround(0, 1, kRaisedT);
    EXPECT_EQ(m.At(0, 1)->LoS(m.At(10, 1)).flags, 4); // only the viewer raised
    m.SetGround(10, 1, kRaisedT);
    EXPECT_EQ(m.At(0, 1)->LoS(m.At(10, 1)).flags, 0);
    // From raised ground a wall below on the line does not block (the raised bits differ).
    m.SetGround(4, 1, kWall);
    EXPECT_EQ(m.At(0, 1)->LoS(m.At(10, 1)).flags, 0);
}

TEST_F(LoSTest, TallCoverAndOrchardFlags) {
    SmallMap m(12, 3);
    m.SetGround(10, 1, kTall);
    EXPECT_EQ(m.At(0, 1)->LoS(m.At(10, 1)).flags, 16); // seen across open ground
    for (i32 x = 1; x < 10; ++x) {
        m.SetGround(x, 1, kTall);
    }
    EXPECT_EQ(m.At(0, 1)->LoS(m.At(10, 1)).flags, 1); // tall grass all the way: its cover only
    SmallMap o(12, 3);
    o.SetGround(9, 1, kOrchardT); // the first cell's value 8
    EXPECT_EQ(o.At(0, 1)->LoS(o.At(10, 1)).flags, 8);
    o.SetGround(10, 1, kOrchardT); // cleared when the target stands in it too
    EXPECT_EQ(o.At(0, 1)->LoS(o.At(10, 1)).flags, 0);
}

TEST_F(LoSTest, IndoorChangesStopTheLine) {
    // Target at (0, 1), viewer at (11, 1); a building at 3..4 and another at 7..8.
    SmallMap m(12, 3);
    m.SetRoof(3, 1);
    m.SetRoof(4, 1);
    EXPECT_EQ(m.At(11, 1)->LoS(m.At(0, 1)).flags, 4); // in and out again: two changes
    SmallMap one(12, 3);
    one.SetRoof(3, 1); // only entering: one change
    for (i32 x = 3; x < 11; ++x) {
        one.SetRoof(x, 1);
    }
    EXPECT_EQ(one.At(11, 1)->LoS(one.At(0, 1)).flags, 0);
    // Starting indoors (the first cell under a roof), three changes are needed.
    SmallMap in(12, 3);
    for (i32 x : {1, 2, 5, 6, 7, 8, 9, 10}) {
        in.SetRoof(x, 1);
    }
    EXPECT_EQ(in.At(11, 1)->LoS(in.At(0, 1)).flags, 0); // out at 3, in at 5
    in.tiles.SetTile(8, 1, 1, 0);                       // out again at 8: the third change
    EXPECT_EQ(in.At(11, 1)->LoS(in.At(0, 1)).flags, 4);
}

TEST_F(LoSTest, TheLineIsWalkedFromTheTarget) {
    // A steep line: y is the major axis; the error term decides the x steps near the target.
    SmallMap m(5, 12);
    m.SetGround(0, 5, kWall); // on the line walked from (0, 0), not on the one from (1, 10)
    EXPECT_EQ(m.At(1, 10)->LoS(m.At(0, 0)).flags, 3);
    EXPECT_EQ(m.At(0, 0)->LoS(m.At(1, 10)).flags, 0); // from the other end it is missed
}

TEST(CellMovement, StepAndPathCosts) {
    SmallMap m(5, 5);
    Cell* c = m.At(2, 2);
    EXPECT_EQ(c->StepCost(m.At(3, 2), kMoveWalk), 100);
    EXPECT_EQ(c->PathCost(m.At(3, 2), kMoveWalk, nullptr, false), 100);
    EXPECT_EQ(c->PathCost(m.At(3, 3), kMoveWalk, nullptr, false), 141);
    m.SetGround(3, 2, kRoad);
    EXPECT_EQ(c->PathCost(m.At(3, 2), kMoveWalk, nullptr, false), 70);
    m.SetGround(3, 3, kWall);
    EXPECT_EQ(c->StepCost(m.At(3, 3), kMoveWalk), -1);
    EXPECT_EQ(c->PathCost(m.At(3, 3), kMoveWalk, nullptr, false), kImpassable);
    EXPECT_EQ(c->PathCost(nullptr, kMoveWalk, nullptr, false), kImpassable);
    // Vehicles add their own costs.
    EXPECT_EQ(c->StepCost(m.At(3, 2), kMoveDrive), 60);
    // A blocking object: the mover itself never blocks, ignoreObjects looks past it.
    Prop* block = m.AddProp(1, 1);
    block->blocks = true;
    EXPECT_EQ(c->PathCost(m.At(1, 1), kMoveWalk, nullptr, false), kImpassable);
    EXPECT_EQ(c->PathCost(m.At(1, 1), kMoveWalk, block, false), 141);
    EXPECT_EQ(c->PathCost(m.At(1, 1), kMoveWalk, nullptr, true), 141);
    EXPECT_EQ(c->StepCostToward(7, kMoveWalk, nullptr), kImpassable);
    EXPECT_EQ(c->StepCostToward(0, kMoveWalk, nullptr), 100);
    EXPECT_EQ(m.At(0, 0)->StepCostToward(0, kMoveWalk, nullptr), kImpassable); // off the map
}

TEST(CellMovement, PassabilityAndBushes) {
    SmallMap m(4, 4);
    Prop* bush = m.AddProp(1, 1);
    bush->bush = bush->blocks = true;
    EXPECT_TRUE(m.At(1, 1)->IsPassable(kMoveDrive));
    EXPECT_FALSE(m.At(1, 1)->IsPassable(kMoveWalk));
    m.SetGround(2, 2, kMarshT);
    EXPECT_TRUE(m.At(2, 2)->IsPassable(kMoveWalk));
    EXPECT_FALSE(m.At(2, 2)->IsPassable(kMoveRun));
    EXPECT_FALSE(m.At(2, 2)->IsPassable(kMoveDrive));
}

TEST(CellMovement, FootAndProbeCosts) {
    SmallMap m(5, 5);
    Cell* c = m.At(2, 2);
    EXPECT_EQ(c->FootStepCost(m.At(3, 2)), 100);
    m.SetGround(3, 2, kMarshT); // walk only: three times
    EXPECT_EQ(c->FootStepCost(m.At(3, 2)), 3 * 140);
    EXPECT_EQ(c->ProbeStepCost(m.At(3, 2), nullptr), 420);
    m.SetGround(3, 3, kHedge);
    EXPECT_EQ(c->FootStepCost(m.At(3, 3)), -1);
    EXPECT_EQ(c->ProbeStepCost(m.At(3, 3), nullptr), kImpassable);
    EXPECT_EQ(c->ProbeStepCost(m.At(1, 1), nullptr), 141);
    // Markers keep the computer's units out; a cow does not leave a cell of sight value 8.
    m.AddProp(1, 2)->event = true;
    m.AddProp(2, 1)->mission = true;
    EXPECT_EQ(c->ProbeStepCost(m.At(1, 2), nullptr), kImpassable);
    EXPECT_EQ(c->ProbeStepCost(m.At(2, 1), nullptr), kImpassable);
    Prop* cow = m.AddProp(2, 2);
    cow->cow = cow->blocks = true;
    EXPECT_EQ(c->ProbeStepCostToward(5, cow), 141);
    m.SetGround(2, 2, kOrchardT);
    EXPECT_EQ(c->ProbeStepCostToward(5, cow), kImpassable);
    EXPECT_EQ(c->ProbeStepCostToward(5, nullptr), 148);
}

TEST(CellContents, FirstMatchInListOrder) {
    SmallMap m(3, 3);
    Cell* c = m.At(1, 1);
    EXPECT_FALSE(c->HasSmoke());
    EXPECT_FALSE(c->HasVisibleObject());
    EXPECT_EQ(c->FindTrapMarker(), nullptr);
    Prop* a = m.AddProp(1, 1);
    a->trap = true;
    Prop* b = m.AddProp(1, 1);
    b->trap = b->mission = b->visible = true;
    EXPECT_EQ(c->FindTrapMarker(), a);
    EXPECT_EQ(c->FindMissionMarker(), b);
    EXPECT_EQ(c->FindSpecialEventMarker(), nullptr);
    EXPECT_TRUE(c->HasVisibleObject());
}

TEST(CellTiles, ChangeAndDamageTablesWriteTheGroundLayer) {
    SmallMap m(3, 3);
    TileMap big(3, 3, 5120);
    big.SetRenderer(&m.tiles);
    big.InitCells(m.tiles.layers[0]);
    Cell* c = big.GetCell(1, 1);
    struct Case {
        u16 from, changed, damaged;
    } cases[] = {
        {2268, 2980, 2268},                     // a hedgerow flattens, demolition leaves it
        {3708, 4094, 3708},                     // the table's last pair
        {2022, 2022, 3090},                     // listed twice in the damage table: the first pair
        {2108, 2108, 3157}, {3250, 3250, 3271}, // a wreck wrecked again
        {4002, 4002, 1},    {100, 100, 100},    // in neither table
    };
    for (const Case& k : cases) {
        c->SetTileType(k.from);
        c->ChangeTile();
        EXPECT_EQ(c->tileType, k.changed) << k.from;
        EXPECT_EQ(m.tiles.GetTile(1, 1, 0), k.changed);
        c->SetTileType(k.from);
        c->DamageTile();
        EXPECT_EQ(c->tileType, k.damaged) << k.from;
        EXPECT_EQ(m.tiles.GetTile(1, 1, 0), k.damaged);
    }
    // Rubble clears into one of the nine looks, drawn with the main system's generator.
    const u16* first = kRubbleReplacements;
    const u16* last = kRubbleReplacements + kRubbleReplacementCount;
    for (u16 rubble : kRubbleTypes) {
        c->SetTileType(rubble);
        c->DamageTile();
        EXPECT_NE(std::find(first, last, c->tileType), last) << rubble;
    }
    // One draw of nine picks the look.
    randomSource = [](u32 n) -> u32 { return n == 9 ? 4 : 99; };
    c->SetTileType(3995);
    c->DamageTile();
    EXPECT_EQ(c->tileType, kRubbleReplacements[4]);
    c->DamageTile(); // the cleared look is no rubble: it stays
    EXPECT_EQ(c->tileType, kRubbleReplacements[4]);
    randomSource = nullptr;
}
