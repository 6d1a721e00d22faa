// The tank's routine: its look around, the main gun once a turn and only at vehicles, its machine
// gun at men, and the end of its turn under 600 points.
#include "ai_fixture.h"

using namespace aitest;

namespace {

class TankTest : public AiTest {
protected:
    Vehicle* AddTank(i16 type, i32 x, i32 y) {
        Vehicle* v = Enter(new Vehicle(type, 3, 3));
        v->groupCount = type == 1 ? 1 : 2;
        v->groups[0].pack = v->groups[1].pack = &scenario->vehiclePack;
        PutOn(v, x, y);
        v->SetupSprite();
        v->attributes.actionPoints = 1000;
        v->attributes.maxActionPoints = 1000;
        scenario->livingObjectsList.Add(v);
        (type == 0 ? scenario->frenchObjectsList : scenario->germanObjectsList).Append(v);
        v->ai = type == 0 ? scenario->thirdAI : scenario->germanAI;
        v->thinkRoutine = &AI::ThinkTank;
        return v;
    }
};

TEST_F(TankTest, LooksAroundOnceThenEndsUnderSixHundred) {
    Vehicle* tank = AddTank(2, 3, 3);
    ApplyOrders() = false;
    ThinkOnce(tank);
    EXPECT_EQ(SentOf(CommandType::LookAround).size(), 1u);
    EXPECT_EQ(Germans().lookedAround, 1);
    tank->attributes.actionPoints = 599;
    ThinkOnce(tank);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(turnEnded, 1);
}

TEST_F(TankTest, MainGunFiresOnceATurnAtAVehicle) {
    Vehicle* tank = AddTank(2, 3, 3);
    Vehicle* enemy = AddTank(0, 12, 3);
    Spots(tank, enemy);
    Germans().lookedAround = 1;
    ApplyOrders() = false;
    u8 cover = 0;
    currentPlayer = tank;
    const double best = Germans().BestTankTarget(tank, nullptr, &cover);
    ASSERT_GT(best, 1.0);
    Script({19}); // 20 - 19 = 1 is below the chance
    ThinkOnce(tank);
    // The resolution's own orders go to the target; the tank's are the turn and the round.
    std::vector<SentOrder> own;
    for (const SentOrder& o : Sent()) {
        if (o.objectId == tank->GetId()) {
            own.push_back(o);
        }
    }
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].type, 12);
    EXPECT_EQ(own[0].command.apCost, 0);
    EXPECT_EQ(own[1].type, 14);
    EXPECT_EQ(own[1].command.apCost, 600);
    EXPECT_EQ(own[1].command.facing, 2); // east
    EXPECT_EQ(Draws().asked[0], 20u);
    EXPECT_EQ(Germans().turnFlag, 1);

    // Once a turn: the draw is still made, but no second round leaves the gun.
    Script({19, 19});
    ThinkOnce(tank);
    EXPECT_TRUE(SentOf(static_cast<CommandType>(14)).empty());
    ASSERT_GE(Draws().asked.size(), 2u);
    EXPECT_EQ(Draws().asked[0], 20u);
    EXPECT_EQ(Draws().asked[1], 20u);
}
} // namespace
