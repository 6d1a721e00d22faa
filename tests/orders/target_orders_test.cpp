// First aid and its turns, rallying, reading orders, and the continuation of multi-turn actions.
#include "orders_fixture.h"

#include "model/objects/markers.h"

using namespace orderstest;

namespace {

// Gives a soldier an order through the fixture, runs its handler and inspects the recorded orders,
// together with the state that the handler changes directly. First aid that costs too much for one
// turn leaves a carried command on the medic, which the continuation then pays down. Rallying
// depends on a scripted roll, while reading orders and exchanging goods go through replaceable
// screen hooks that the tests swap for recorders. The fixture's Order clears the recorded orders,
// so it has to come before each handler whose output is checked.
class TargetOrdersTest : public OrdersTest {
protected:
    Soldier* Patient(i32 x, i32 y, i32 lost) {
        Soldier* p = AddSoldier(x, y, true);
        if (!p->damage) {
            p->damage = std::make_unique<Damage>();
        }
        // Full health is 1000, so a loss of 10 leaves 990.
        p->damage->health = static_cast<u16>(1000 - lost);
        return p;
    }
};

TEST_F(TargetOrdersTest, FirstAidCostsFiftyAPointAndRunsOverTurnsWhenThePointsFallShort) {
    struct Case {
        i32 lost;
        i16 ap;
        i32 cost;
        bool atOnce;
    };
    // At 50 a point, a loss of 10 costs 500. Having exactly 500 points is not enough to treat at
    // once; the points must exceed the cost. A loss of 700 would cost 35000 and is capped at
    // 32767, the largest signed 16-bit value.
    for (const Case& c : {Case{10, 600, 500, true}, Case{10, 500, 500, false}, Case{0, 1, 0, true},
                          Case{700, 1000, 32767, false}}) {
        SCOPED_TRACE(c.lost);
        Soldier* medic = AddSoldier(5, 5, true, c.ap);
        Soldier* patient = Patient(6, 5, c.lost);
        Order(medic, 16, 6, 5);
        ExecuteFirstAid();
        if (c.atOnce) {
            const std::vector<SentOrder> aids = SentOf(CommandType::FirstAid);
            ASSERT_EQ(aids.size(), 1u);
            const Command& aid = aids[0].command;
            EXPECT_EQ(aid.apCost, c.cost);
            EXPECT_EQ(aid.GetTargetId(), patient->GetCharacterNumber());
            EXPECT_EQ(medic->GetCarryOverCommand(), nullptr);
        } else {
            EXPECT_TRUE(SentOf(CommandType::FirstAid).empty());
            ASSERT_EQ(SentOf(CommandType::EndTurn).size(), 1u);
            // The postponed treatment takes all the points the medic has now, and the carried
            // command keeps the rest. With cost and points both 500 that rest is 0, yet the
            // command is still carried.
            EXPECT_EQ(SentOf(CommandType::EndTurn)[0].command.apCost, c.ap);
            Command* carried = medic->GetCarryOverCommand();
            ASSERT_NE(carried, nullptr);
            EXPECT_EQ(carried->type, 16);
            EXPECT_EQ(carried->apCost, c.cost - c.ap);
            EXPECT_EQ(carried->GetTargetId(), patient->GetCharacterNumber());
            const std::vector<SentOrder> begin = SentOf(CommandType::BeginTreatment);
            ASSERT_EQ(begin.size(), 1u);
            EXPECT_EQ(begin[0].objectId, patient->GetId());
            EXPECT_EQ(begin[0].command.queued, 1);
        }
        // Both soldiers leave the map so that the next case finds its own patient on (6, 5).
        medic->SetCarryOverCommand(nullptr);
        medic->MoveToContainer(nullptr);
        patient->MoveToContainer(nullptr);
    }
}

TEST_F(TargetOrdersTest, TheContinuationPaysATurnAtATimeAndFinishesWhenThePointsCoverTheRest) {
    Soldier* medic = AddSoldier(5, 5, true, 400);
    Command* carried = new Command();
    carried->type = 16;
    carried->apCost = 900;
    carried->SetTargetId(12);
    medic->SetCarryOverCommand(carried);
    currentPlayer = medic;
    ContinueMultiTurnAction();
    EXPECT_EQ(SentTypes(), (std::vector<i32>{44}));
    EXPECT_EQ(Sent()[0].command.apCost, 400);
    // The same command object stays in place and its cost is reduced: 900 - 400 = 500.
    ASSERT_EQ(medic->GetCarryOverCommand(), carried);
    EXPECT_EQ(carried->apCost, 500);

    // a remaining cost equal to the points finishes it
    medic->attributes.actionPoints = 500;
    Sent().clear();
    world->SetActionIcon(3);
    ContinueMultiTurnAction();
    ASSERT_EQ(SentTypes(), (std::vector<i32>{16}));
    EXPECT_EQ(Sent()[0].command.apCost, 500);
    EXPECT_EQ(Sent()[0].command.GetTargetId(), 12);
    EXPECT_EQ(medic->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(world->actionIcon, -1);
}

TEST_F(TargetOrdersTest, ARallyLiftsMoraleByHalfTheRalliersStrengthWhenTheRollIsUnderIt) {
    Soldier* rallier = AddSoldier(5, 5, true, 1000);
    // The strength is the sum of the three ratings: 40 + 30 + 31 = 101. Rolls run from 0 to 99, so
    // even the highest one succeeds.
    rallier->attributes.rating1 = 40;
    rallier->attributes.rating2 = 30;
    rallier->attributes.rating5 = 31;
    Soldier* comrade = AddSoldier(6, 5, true);
    for (u32 roll : {0u, 99u}) {
        SCOPED_TRACE(roll);
        Order(rallier, 15, 6, 5);
        Draws() = Script{{roll}, {}};
        ExecuteRally();
        EXPECT_EQ(Draws().asked, std::vector<u32>{100});
        EXPECT_EQ(SentTypes(), (std::vector<i32>{15, 45, 46}));
        EXPECT_EQ(Sent()[0].command.GetTargetId(), comrade->GetId());
        EXPECT_EQ(Sent()[0].command.apCost, 300);
        EXPECT_EQ(Sent()[1].objectId, comrade->GetId());
        // In this order the target id carries the morale gain, not an object: 101 / 2 rounds down
        // to 50.
        EXPECT_EQ(Sent()[1].command.GetTargetId(), 50);
        EXPECT_EQ(Sent()[1].command.queued, 0);
    }
    rallier->attributes.rating5 = 0; // strength 70
    Order(rallier, 15, 6, 5);
    // A roll equal to the strength fails, so the rally is paid for but no morale orders follow.
    Draws() = Script{{70}, {}};
    ExecuteRally();
    EXPECT_EQ(SentTypes(), (std::vector<i32>{15}));
    // nobody there: nothing at all
    Order(rallier, 15, 8, 8);
    ExecuteRally();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TargetOrdersTest, ReadingOrdersCostsItsPointsAndAssignsTheOrdersActs) {
    static int shown = 0;
    // The counter is static so that the captureless lambda can reach it, and it is reset because
    // statics outlive a single run of the test.
    shown = 0;
    runLetterScreen = [](Object* letter) { shown += letter && letter->IsLetter(); };
    Soldier* reader = AddSoldier(5, 5, true, 1000);
    Soldier* body = AddSoldier(6, 5, false);
    Order(reader, 10, 6, 5);
    ExecuteReadOrders(); // alive: no body to search
    // The order and its 800 points go out even when there is no body to search.
    EXPECT_EQ(SentTypes(), (std::vector<i32>{10}));
    EXPECT_EQ(Sent()[0].command.apCost, 800);
    body->Incapacitate();
    for (auto [number, act] : {std::pair{8, 13}, std::pair{9, 17}}) {
        SCOPED_TRACE(number);
        auto* letter = Enter(new LettersOrders(static_cast<i16>(number)));
        letter->MoveToContainer(body);
        // Reset in each round, so that the act checked below was assigned by this letter and not
        // by the one before.
        saveGame->events.orderAct = -1;
        Order(reader, 10, 6, 5);
        ExecuteReadOrders();
        EXPECT_EQ(SentTypes(), (std::vector<i32>{10}));
        EXPECT_EQ(saveGame->events.orderAct, act);
        // Takes the letter off the body, leaving the next round's letter as the one to find.
        letter->MoveToContainer(nullptr);
    }
    EXPECT_EQ(shown, 2);
}

TEST_F(TargetOrdersTest, AnExchangeIsWithAComradeOfTheNationOrASurrenderedManOrTheGround) {
    static LivingObject* partner = nullptr;
    static Cell* ground = nullptr;
    static int opened = 0;
    runExchangeScreen = [](LivingObject*, LivingObject* right, Cell* cell) {
        partner = right;
        ground = cell;
        ++opened;
    };
    Soldier* unit = AddSoldier(5, 5, true, 2000);
    // The incapacitated man shares the cell with the comrade and was added first, so the search
    // has to pass over him.
    Soldier* down = AddSoldier(6, 5, true);
    down->Incapacitate();
    Soldier* comrade = AddSoldier(6, 5, true);
    Soldier* german = AddSoldier(7, 5, false);
    Soldier* prisoner = AddSoldier(8, 5, false);
    prisoner->status |= LivingStatus::kSurrendered;
    struct Case {
        i32 x;
        LivingObject* expected;
    };
    for (const Case& c :
         {Case{6, comrade}, Case{7, nullptr}, Case{8, prisoner}, Case{5, nullptr}}) {
        SCOPED_TRACE(c.x);
        // The german is never an expected partner, so a null result shows that the hook really ran
        // and passed null.
        partner = german; // anything but the answer
        Order(unit, 11, c.x, 5);
        ExecuteExchange();
        EXPECT_EQ(partner, c.expected);
        // The ground is the unit's own cell, whichever cell the pointer is on.
        EXPECT_EQ(ground, At(5, 5));
        EXPECT_EQ(SentTypes(), (std::vector<i32>{11}));
        EXPECT_EQ(Sent()[0].command.apCost, 1000);
    }
    // The screen opens in all four cases, including the two without a partner.
    EXPECT_EQ(opened, 4);
}

} // namespace
