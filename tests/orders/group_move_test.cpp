// The company's gathering and its leave by an edge on a small campaign map.
#include "orders_fixture.h"

using namespace orderstest;

namespace {

// A group move has two outcomes here: the company gathers around a cell and the time goes to the
// campaign clock at 23 seconds a turn, or it leaves by an edge for the neighbouring map.
// GroupLeave only registers the leave, and RunPendingGroupLeave carries it out later, so tests
// that call the first must call the second to see the result. The company starts on map (2,2), and
// walls across the whole map make a target or an edge unreachable.
class GroupMoveTest : public OrdersTest {
protected:
    // The index is the row times 6 plus the column, 2 * 6 + 2 = 14. The later tests count on this:
    // the map to the east is 15 and the one to the north is 8.
    void SetUp() override {
        OrdersTest::SetUp();
        saveGame->mapGrid.SetCurrent(2, 2); // index 14
    }
};

TEST_F(GroupMoveTest, TheGatheringChargesTheSlowestMansTurnsToTheClock) {
    Soldier* a = AddSoldier(2, 2, true, 1000, 0);
    Soldier* b = AddSoldier(3, 15, true, 1000);
    b->status |= LivingStatus::kHarness;
    Command* walk = new Command();
    walk->type = 0;
    a->SetCarryOverCommand(walk);
    const DDayTime before = saveGame->clock;
    Order(a, 23, 12, 10);
    ExecuteGroupMove();
    EXPECT_TRUE(Sent().empty());
    // everyone around the target, standing, the harness gone and the walk dropped
    for (Soldier* s : {a, b}) {
        Cell* cell = CellOf(s);
        ASSERT_NE(cell, nullptr);
        EXPECT_LE(cell->Distance(At(12, 10)), 141);
        EXPECT_EQ(s->GetTileX(), cell->GetTileX());
        EXPECT_EQ(s->posture, 2);
    }
    EXPECT_NE(CellOf(a), CellOf(b));
    EXPECT_EQ(b->status & LivingStatus::kHarness, 0);
    EXPECT_EQ(a->GetCarryOverCommand(), nullptr);
    // The walk is paid for in clock time only. His action points stay whole and no turn is ended.
    EXPECT_EQ(a->attributes.actionPoints, 1000);
    EXPECT_EQ(turnEnded, 0);
    // the harnessed man is the slowest: his path and the 4200 of cutting free
    const i32 seconds = (saveGame->clock.hours - before.hours) * 3600 +
                        (saveGame->clock.minutes - before.minutes) * 60 +
                        (saveGame->clock.seconds - before.seconds);
    // Whole-number division gives 4 turns, 92 seconds, for cutting free alone. It is a lower
    // bound, since the path to the target comes on top.
    EXPECT_GE(seconds, (4200 / 1000) * 23);
    EXPECT_EQ(seconds % 23, 0);
}

TEST_F(GroupMoveTest, FewerThan100MaximumPointsCountAs100InTurns) {
    Soldier* a = AddSoldier(2, 2, true);
    a->attributes.maxActionPoints = 50;
    // The cost has to be asked before the move, while the man is still at the start of the path.
    const i32 cost = scenario->tileMap->PathCostTo(a, At(9, 2), 0, true);
    // A cheaper path would come to no turn at all, and the comparison below would be between
    // zeros.
    ASSERT_GE(cost, 100);
    saveGame->clock = DDayTime{};
    Order(a, 23, 9, 2);
    ExecuteGroupMove();
    EXPECT_EQ(CellOf(a), At(9, 2));
    const i32 seconds = saveGame->clock.minutes * 60 + saveGame->clock.seconds;
    // The division comes first and drops the remainder: a cost of 750 is 7 turns, 161 seconds.
    // Reckoned with his real 50 points it would be about twice as long. Hours are left out of the
    // sum, which holds for up to 156 turns.
    EXPECT_EQ(seconds, cost / 100 * 23);
}

TEST_F(GroupMoveTest, AnEdgePointerLeavesByThatEdge) {
    Soldier* a = AddSoldier(22, 6, true);
    a->mapId = 14;
    Order(a, 23, 23, 6);
    mouseCursor->shape = PointerShape::kLeaveEast;
    // The order's own handler takes the leave right through, with no separate call to
    // RunPendingGroupLeave. The man goes out at column 23 and waits at column 0 of the next map.
    ExecuteGroupMove();
    EXPECT_TRUE(Limbo.Contains(a));
    EXPECT_EQ(a->GetTileX(), 0);
    EXPECT_EQ(a->mapId, 15);
    EXPECT_EQ(saveGame->mapGrid.MapX, 3);
}

TEST_F(GroupMoveTest, AGatheringAtAnUnreachableCellMovesNobody) {
    Soldier* a = AddSoldier(2, 2, true);
    // The wall fills column 10 from top to bottom, so there is no way round it to column 15.
    for (i32 y = 0; y < 20; ++y) {
        Wall(10, y);
    }
    const DDayTime before = saveGame->clock;
    Order(a, 23, 15, 5);
    ExecuteGroupMove();
    EXPECT_EQ(CellOf(a), At(2, 2));
    // A gathering that is refused costs no time.
    EXPECT_TRUE(saveGame->clock == before);
}

TEST_F(GroupMoveTest, ChargingTurnsAddsSecondsThenMinutesThenHours) {
    saveGame->clock = DDayTime{};
    // 4 * 23 = 92 seconds, which carries one minute and leaves 32 seconds.
    ChargeTurnsToClock(4);
    EXPECT_EQ(saveGame->clock.minutes, 1);
    EXPECT_EQ(saveGame->clock.seconds, 32);
    saveGame->clock = DDayTime{};
    ChargeTurnsToClock(1000); // 23000 s: 6 h 23 min 20 s
    EXPECT_EQ(saveGame->clock.hours, 6);
    EXPECT_EQ(saveGame->clock.minutes, 23);
    EXPECT_EQ(saveGame->clock.seconds, 20);
}

TEST_F(GroupMoveTest, LeavingNorthTakesTheCompanyToLimboOnTheNextMap) {
    // Both men start short of points and one of them prone, so that the full 1000 points and the
    // standing posture found afterwards are a result of the leave.
    Soldier* a = AddSoldier(4, 6, true, 300, 1);
    Soldier* b = AddSoldier(8, 9, true, 200);
    a->mapId = b->mapId = 14;
    a->keepMoving = 1;
    // This carried-over command is dropped on the way, while the loading (19) given to the other
    // man has to survive as the very same object.
    a->SetCarryOverCommand(new Command());
    Command* load = new Command();
    load->type = 19;
    b->SetCarryOverCommand(load);
    b->status |= LivingStatus::kHarness | LivingStatus::kUnderFirstAid;
    // a medical kit in the company: the wounds of the damaged are aged on the way
    GiveItem(b, 0);
    if (!a->damage) {
        a->damage = std::make_unique<Damage>();
    }
    a->damage->health = 900;
    a->damage->woundMarks[3] = 1;
    currentPlayer = a;
    // With no leave registered the call must change nothing, which the check after GroupLeave
    // would reveal.
    RunPendingGroupLeave(); // nothing waits
    GroupLeave(1);
    EXPECT_TRUE(scenario->usObjectsList.Contains(a)); // not before the update pass is over
    RunPendingGroupLeave();
    // the turn change found the company gone by the north edge and moved on
    EXPECT_EQ(saveGame->mapGrid.MapY, 1);
    EXPECT_FALSE(scenario->usObjectsList.Contains(a));
    EXPECT_TRUE(Limbo.Contains(a));
    EXPECT_TRUE(Limbo.Contains(b));
    for (Soldier* s : {a, b}) {
        // They left over row 0, so they enter the northern map at its bottom row, 19 of a map 20
        // rows high. Its index is 14 - 6 = 8.
        EXPECT_EQ(s->GetTileY(), 19);
        EXPECT_EQ(s->mapId, 8);
        EXPECT_EQ(s->attributes.actionPoints, 1000);
        EXPECT_EQ(s->posture, 2);
    }
    // The mark went in as 1 and has aged by one step.
    EXPECT_EQ(a->damage->woundMarks[3], 2);
    EXPECT_EQ(a->keepMoving, 0);
    EXPECT_EQ(a->GetCarryOverCommand(), nullptr);
    ASSERT_EQ(b->GetCarryOverCommand(), load); // loading goes on
    EXPECT_EQ(b->status & (LivingStatus::kHarness | LivingStatus::kUnderFirstAid), 0);
    EXPECT_NE(TempDir::Read("eventlog.txt").find("  Group Move to (4,0) [0]"), std::string::npos);
}

TEST_F(GroupMoveTest, ALeaveIsRefusedWithoutANeighbouringMapOrOneManWhoCannotReachTheEdge) {
    Soldier* a = AddSoldier(4, 6, true);
    saveGame->mapGrid.SetCurrent(2, 0); // nothing north of row 0
    GroupLeave(1);
    // The pending call is made even after a refusal, to show that GroupLeave left nothing behind
    // for it to carry out.
    RunPendingGroupLeave();
    EXPECT_EQ(scenario->exitDirection, 0u);
    EXPECT_TRUE(scenario->usObjectsList.Contains(a));
    EXPECT_NE(TempDir::Read("eventlog.txt").find("  GroupLeave Failed. Not all could move there"),
              std::string::npos);

    // Back on (2,2) there is a map to the north again, so only the wall across row 3, between the
    // man at row 6 and the edge, can be the reason for this refusal.
    saveGame->mapGrid.SetCurrent(2, 2);
    for (i32 x = 0; x < 24; ++x) {
        Wall(x, 3);
    }
    GroupLeave(1);
    RunPendingGroupLeave();
    EXPECT_EQ(scenario->exitDirection, 0u);
    EXPECT_TRUE(scenario->usObjectsList.Contains(a));
    EXPECT_EQ(a->GetTileY(), 6);
}

} // namespace
