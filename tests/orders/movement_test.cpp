// The command tables and the movement orders on a small map: budget cuts and carried-over moves,
// the change of posture first, the stop tests, the dive, and a shelling event on the way.
#include "orders_fixture.h"

#include "model/objects/markers.h"
#include "model/objects/traps.h"

#include <algorithm>

using namespace orderstest;

namespace {

class MovementTest : public OrdersTest {};

TEST_F(MovementTest, TablesHoldTheHandlersByCommandType) {
    const std::vector<std::pair<i32, CommandHandler>> start = {
        {0, ExecuteWalk},      {1, ExecuteRun},        {2, ExecuteCrawl},
        {3, ExecuteDive},      {5, ExecuteHandToHand}, {10, ExecuteReadOrders},
        {11, ExecuteExchange}, {12, ExecuteAimedShot}, {13, ExecuteSnapShot},
        {14, ExecuteGrenade},  {15, ExecuteRally},     {16, ExecuteFirstAid},
        {23, ExecuteGroupMove}};
    const std::vector<std::pair<i32, CommandHandler>> more = {{0, WalkMore},
                                                              {1, RunMore},
                                                              {2, CrawlMore},
                                                              {16, ContinueMultiTurnAction},
                                                              {19, ContinueMultiTurnAction},
                                                              {20, ContinueMultiTurnAction},
                                                              {21, ContinueMultiTurnAction}};
    for (i32 t = 0; t < kMenuCommandCount; ++t) {
        SCOPED_TRACE(t);
        CommandHandler s = nullptr, m = nullptr;
        for (auto& e : start) {
            s = e.first == t ? e.second : s;
        }
        for (auto& e : more) {
            m = e.first == t ? e.second : m;
        }
        EXPECT_EQ(CommandStartTable[t], s);
        EXPECT_EQ(CommandContinueTable[t], m);
    }
}

TEST_F(MovementTest, WalkPostsTheStepsItsPointsCoverAndCarriesTheRestOver) {
    Soldier* unit = AddSoldier(2, 10, true);
    const std::vector<i32> costs = PathCosts(unit, 8, 10, 0);
    ASSERT_EQ(costs.size(), 6u);
    unit->attributes.actionPoints = static_cast<i16>(costs[1]);
    unit->keepMoving = 1;
    Order(unit, 0, 8, 10);
    ExecuteWalk();
    const std::vector<SentOrder> steps = SentOf(CommandType::Walk);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_EQ(steps[0].command.x, 3);
    EXPECT_EQ(steps[1].command.x, 4);
    EXPECT_EQ(steps[1].command.y, 10);
    EXPECT_EQ(steps[0].command.facing, 2);
    EXPECT_EQ(steps[0].command.apCost, costs[0]);
    EXPECT_EQ(steps[1].command.apCost, costs[1] - costs[0]);
    EXPECT_EQ(steps[0].objectId, unit->GetId());
    // planned in thought: the unit is back in its own cell, its steps queued
    EXPECT_EQ(unit->GetContainer(), At(2, 10));
    EXPECT_EQ(unit->commandQueue.Count(), 2u);
    Command* carried = unit->GetCarryOverCommand();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->type, 0);
    EXPECT_EQ(carried->x, 8);
    EXPECT_EQ(carried->y, 10);
    EXPECT_EQ(carried->facing, 0);
    EXPECT_EQ(carried->apCost, 0);
    // a cut by the budget keeps the unit moving on
    EXPECT_EQ(unit->keepMoving, 1);
}

TEST_F(MovementTest, TheChangeOfPostureCountsInTheBudgetOfTheStartOnly) {
    // crouching: a Stand of 100 first, then only what the rest covers
    Soldier* crouching = AddSoldier(2, 10, true, 1000, 0);
    const std::vector<i32> costs = PathCosts(crouching, 8, 10, 0);
    crouching->attributes.actionPoints = static_cast<i16>(100 + costs[0] + 1);
    Order(crouching, 0, 8, 10);
    ExecuteWalk();
    EXPECT_EQ(SentTypes(), (std::vector<i32>{6, 0}));
    EXPECT_EQ(Sent()[0].command.apCost, 100);
    EXPECT_NE(crouching->GetCarryOverCommand(), nullptr);

    // prone with 150: no Stand it can pay, nothing posted, the whole walk carried over
    Soldier* prone = AddSoldier(2, 14, true, 150, 1);
    Order(prone, 0, 8, 14);
    ExecuteWalk();
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(prone->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(prone->GetCarryOverCommand()->x, 8);
    EXPECT_TRUE(PointerIsDefault());

    // the continuation of a crouching unit: the Stand is not counted in the steps' budget
    Soldier* later = AddSoldier(2, 16, true, 1000, 0);
    later->attributes.actionPoints = static_cast<i16>(costs[2]);
    Command* walk = new Command();
    walk->type = 0;
    walk->x = 8;
    walk->y = 16;
    currentPlayer = later;
    later->SetCarryOverCommand(walk);
    Sent().clear();
    WalkMore();
    EXPECT_EQ(SentTypes(), (std::vector<i32>{6, 0, 0, 0}));
    ASSERT_NE(later->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(later->GetCarryOverCommand()->x, 8);
    EXPECT_EQ(later->GetContainer(), At(2, 16));
}

TEST_F(MovementTest, TheCrawlGoesProneFirstAndItsContinuationKeepsTheCarriedTarget) {
    // standing: prone costs 200 first, then the crawl steps within what is left
    Soldier* unit = AddSoldier(2, 10, true, 1000, 2);
    const std::vector<i32> costs = PathCosts(unit, 8, 10, 2);
    ASSERT_GE(costs.size(), 2u);
    unit->attributes.actionPoints = static_cast<i16>(200 + costs[0]);
    Order(unit, 2, 8, 10);
    ExecuteCrawl();
    EXPECT_EQ(SentTypes(), (std::vector<i32>{8, 2}));
    EXPECT_EQ(Sent()[0].command.apCost, 200);
    ASSERT_NE(unit->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(unit->GetCarryOverCommand()->type, 2);

    // the continuation: the prone change is not in the budget, the target stays the carried one
    Soldier* later = AddSoldier(2, 14, true, 1000, 2);
    later->attributes.actionPoints = static_cast<i16>(costs[1]);
    Command* crawl = new Command();
    crawl->type = 2;
    crawl->x = 8;
    crawl->y = 14;
    currentPlayer = later;
    later->SetCarryOverCommand(crawl);
    Sent().clear();
    world->SetActionIcon(2);
    CrawlMore();
    EXPECT_EQ(SentTypes(), (std::vector<i32>{8, 2, 2}));
    ASSERT_NE(later->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(later->GetCarryOverCommand()->x, 8);
    EXPECT_EQ(later->GetCarryOverCommand()->y, 14);
    EXPECT_EQ(world->actionIcon, -1);
}

TEST_F(MovementTest, AWalkStopsWhereItSpotsAnEnemyAndARunGoesOn) {
    AddSoldier(4, 9, false); // unarmed: nobody answers with a shot
    Soldier* walker = AddSoldier(2, 10, true, 5000);
    walker->keepMoving = 1;
    Order(walker, 0, 8, 10);
    ExecuteWalk();
    EXPECT_EQ(SentOf(CommandType::Walk).size(), 1u);
    EXPECT_EQ(walker->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(walker->keepMoving, 0);
    EXPECT_EQ(infoBar->endTurnOffered, 1);
    EXPECT_EQ(infoBar->continueMoveOffered, 0);

    Soldier* runner = AddSoldier(2, 12, true, 5000);
    Order(runner, 1, 8, 12);
    ExecuteRun();
    EXPECT_EQ(SentOf(CommandType::Run).size(), 6u);
    EXPECT_EQ(runner->GetCarryOverCommand(), nullptr);
}

// What nobody of the company has seen yet (a bag left by the Germans) stops a walk at the first
// cell it is seen from, shows and is no longer unseen; a run goes on past it.
TEST_F(MovementTest, AWalkStopsWhereItFirstSeesSomethingUnseenAndShowsIt) {
    auto* bag = Enter(new EquipmentBag(0));
    PutOn(bag, 5, 10);
    bag->SetVisible(0);
    scenario->hiddenObjectsList.Append(bag);
    Soldier* walker = AddSoldier(2, 10, true, 5000);
    Order(walker, 0, 8, 10);
    ExecuteWalk();
    // Seen from the cell beside it: two of the path's six steps.
    EXPECT_EQ(SentOf(CommandType::Walk).size(), 2u);
    EXPECT_EQ(walker->GetCarryOverCommand(), nullptr);
    EXPECT_TRUE(bag->IsVisible());
    EXPECT_FALSE(scenario->hiddenObjectsList.Contains(bag));

    auto* other = Enter(new EquipmentBag(1));
    PutOn(other, 5, 12);
    other->SetVisible(0);
    scenario->hiddenObjectsList.Append(other);
    Soldier* runner = AddSoldier(2, 12, true, 5000);
    Order(runner, 1, 8, 12);
    ExecuteRun();
    EXPECT_EQ(SentOf(CommandType::Run).size(), 6u);
    EXPECT_FALSE(other->IsVisible());
}

TEST_F(MovementTest, EveryStopTestIsMadeEvenWhenAnEarlierOneStops) {
    Soldier* german = AddSoldier(4, 9, false); // spotted from the first cell
    auto* trap = Enter(new TrapMarker(1));
    PutOn(trap, 3, 10);
    Soldier* walker = AddSoldier(2, 10, true, 5000);
    Order(walker, 0, 8, 10);
    ExecuteWalk();
    EXPECT_EQ(SentOf(CommandType::Walk).size(), 1u);
    // the German's reaction roll, then the trap's, although the spotted German had stopped the
    // walk already
    EXPECT_EQ(std::count(Draws().asked.begin(), Draws().asked.end(), 100u), 2);
    EXPECT_EQ(Draws().asked.back(), 100u);
    scenario->germanObjectsList.Detach(german);

    // the continuation rolls no trap
    Soldier* later = AddSoldier(2, 12, true, 5000);
    auto* trap2 = Enter(new TrapMarker(1));
    PutOn(trap2, 3, 12);
    Command* walk = new Command();
    walk->type = 0;
    walk->x = 8;
    walk->y = 12;
    currentPlayer = later;
    later->SetCarryOverCommand(walk);
    Draws() = Script{};
    Sent().clear();
    WalkMore();
    EXPECT_EQ(std::count(Draws().asked.begin(), Draws().asked.end(), 100u), 0);
}

TEST_F(MovementTest, AShellingEventOnTheWayStartsTheShellingAndTheWalkGoesOn) {
    Soldier* unit = AddSoldier(2, 10, true, 5000);
    auto* marker = Enter(new SpecialEventMarker(27));
    PutOn(marker, 4, 10);
    scenario->triggerList.Append(marker);
    Draws().values = {1}; // the impacts: 2 + 1
    Order(unit, 0, 8, 10);
    ExecuteWalk();
    EXPECT_EQ(SentOf(CommandType::Walk).size(), 6u);
    EXPECT_EQ(BombardmentType(), 36);
    EXPECT_EQ(BombardmentImpactsLeft(), 3);
}

TEST_F(MovementTest, AFullQueueCutsTheMoveAsTheBudgetDoes) {
    Soldier* unit = AddSoldier(2, 10, true);
    Command wait;
    wait.SetType(CommandType::Wait);
    for (u32 i = 0; i < CommandQueue::kCapacity - 1; ++i) {
        unit->commandQueue.Push(wait);
    }
    Order(unit, 0, 8, 10);
    ExecuteWalk();
    EXPECT_EQ(SentOf(CommandType::Walk).size(), 1u);
    EXPECT_EQ(unit->commandQueue.Count(), CommandQueue::kCapacity);
    ASSERT_NE(unit->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(unit->GetCarryOverCommand()->x, 8);
}

TEST_F(MovementTest, UnreachableOrOwnCellOrCancelledPostsNothing) {
    Soldier* unit = AddSoldier(2, 10, true);
    for (i32 y = 0; y < 20; ++y) {
        Wall(10, y);
    }
    struct Case {
        i32 x, y, shape;
    };
    for (const Case& c :
         {Case{14, 10, PointerShape::kTarget}, Case{2, 10, PointerShape::kTarget},
          Case{30, 10, PointerShape::kTarget}, Case{5, 10, PointerShape::kNotPossible}}) {
        SCOPED_TRACE(c.x);
        Order(unit, 0, c.x, c.y);
        mouseCursor->shape = c.shape;
        ExecuteWalk();
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(unit->GetCarryOverCommand(), nullptr);
        EXPECT_EQ(unit->GetContainer(), At(2, 10));
    }
}

TEST_F(MovementTest, ADiveIsOneStepAtOneAndAHalfTimesTheRunCost) {
    Soldier* unit = AddSoldier(5, 5, true, 1000);
    const std::vector<i32> costs = PathCosts(unit, 6, 6, 1);
    ASSERT_EQ(costs.size(), 1u);
    Order(unit, 3, 6, 6);
    ExecuteDive();
    const std::vector<SentOrder> dives = SentOf(CommandType::Dive);
    ASSERT_EQ(dives.size(), 1u);
    EXPECT_EQ(dives[0].command.apCost, static_cast<u16>(costs[0] * 1.5f));
    EXPECT_EQ(dives[0].command.facing, 3);
    EXPECT_EQ(dives[0].command.x, 6);
    EXPECT_EQ(unit->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(unit->GetContainer(), At(5, 5));

    // two cells away, or a step it cannot pay: refused
    Order(unit, 3, 7, 5);
    ExecuteDive();
    EXPECT_TRUE(Sent().empty());
    unit->attributes.actionPoints = 10;
    Order(unit, 3, 6, 5);
    ExecuteDive();
    EXPECT_TRUE(Sent().empty());
}

} // namespace
