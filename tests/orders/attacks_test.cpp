// The attack orders with scripted draws: the jam test and its bound, rounds without a
// resolution, the aimed shot at nobody, the throw with its duck, and the blow at an empty cell.
#include "orders_fixture.h"

using namespace orderstest;

namespace {

// The tests give a man one attack order, script the random draws it will take, run its Execute
// function and compare the commands that were posted. Order names the soldier, the command type
// and the target cell, and Draws hands out its values in sequence while noting in asked the bound
// of each draw. The script therefore has to be loaded before the Execute call, with its values in
// the order the attack takes them. Most tests look only at the posted records, while the jam test
// on the burst also reads the gun and the soldier afterwards.
class AttacksTest : public OrdersTest {
protected:
    // The man stands at (5,5) with 1000 points, and the tests' expected facings and remaining
    // points are reckoned from that. A target at (9,5) lies straight east, which is facing 2.
    Soldier* Shooter(i32 type, u16 rounds) {
        Soldier* s = AddSoldier(5, 5, true, 1000);
        GiveGun(s, type, rounds);
        return s;
    }
};

TEST_F(AttacksTest, ASnapShotAtAnEmptyCellFiresItsBurstAndAlertsTheCell) {
    // type 14: a burst of 4 to 6, break chance 3
    Soldier* s = Shooter(14, 30);
    Order(s, 13, 9, 5);
    // The first value answers the jam draw out of 200, and 199 is far above the bound. The second
    // answers the draw out of 3 for the burst: 4 + 1 = 5 rounds.
    Draws().values = {199, 1};
    ExecuteSnapShot();
    ASSERT_GE(Draws().asked.size(), 2u);
    EXPECT_EQ(Draws().asked[0], 200u);
    EXPECT_EQ(Draws().asked[1], 3u);
    const std::vector<SentOrder> shots = SentOf(CommandType::SnapShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].command.rounds, 5);
    EXPECT_EQ(shots[0].command.apCost, 200);
    EXPECT_EQ(shots[0].command.facing, 2);
    EXPECT_EQ(shots[0].command.x, 9);
    EXPECT_EQ(shots[0].command.queued, 1);

    // one round left: exactly one, no draw for the rounds
    Soldier* last = AddSoldier(5, 8, true, 1000);
    GiveGun(last, 14, 1);
    Order(last, 13, 9, 8);
    // The whole script is replaced, not just its values, so asked starts empty and front() is this
    // second order's jam draw, not the first order's.
    Draws() = Script{{199}, {}};
    ExecuteSnapShot();
    EXPECT_EQ(Draws().asked.front(), 200u);
    ASSERT_EQ(SentOf(CommandType::SnapShot).size(), 1u);
    EXPECT_EQ(SentOf(CommandType::SnapShot)[0].command.rounds, 1);
}

TEST_F(AttacksTest, AResolvedShotPostsToItsTargetBeforeTheShootersFireCommand) {
    Soldier* s = Shooter(14, 30);
    Soldier* target = AddSoldier(8, 5, false);
    Order(s, 13, 8, 5);
    // No draws are scripted here, so the rounds are checked only against the range of the burst.
    ExecuteSnapShot();
    const std::vector<SentOrder> shots = SentOf(CommandType::SnapShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_GE(shots[0].command.rounds, 4);
    EXPECT_LE(shots[0].command.rounds, 6);
    size_t fire = 0;
    for (size_t i = 0; i < Sent().size(); ++i) {
        if (Sent()[i].type == static_cast<i32>(CommandType::SnapShot)) {
            fire = i;
        }
    }
    // The index test inside the loop would pass unnoticed if nothing had been posted to the
    // target, so the flag proves that at least one command was.
    bool targetFirst = false;
    for (size_t i = 0; i < Sent().size(); ++i) {
        if (Sent()[i].objectId == target->GetId()) {
            EXPECT_LT(i, fire);
            targetFirst = true;
        }
    }
    EXPECT_TRUE(targetFirst);
    // a resolved snap shot gives control back at once
    EXPECT_TRUE(PointerIsDefault());
}

// A first draw out of 200 under the bound means a failure, and a second draw then tells a break
// (48) from a jam (47). Only a jam takes a third draw, the share of the burst it wastes.
TEST_F(AttacksTest, TheJamBoundAndWhatAFailurePosts) {
    struct Case {
        const char* name;
        bool twoPlayerGame;
        bool cleaningKit;
        std::vector<u32> draws;
        i32 posted; // the failure's type, or the shot's
        // This is a percentage carried in the command's rounds field, not a number of rounds. It
        // is 0 for a break.
        u8 wasted;
    };
    const std::vector<Case> cases = {
        {"single play, no kit: 10 < 11 jams", false, false, {10, 150, 42}, 47, 42},
        {"single play, no kit: 11 does not", false, false, {11, 199}, 13, 0},
        {"breaks on a second draw under the bound", false, false, {3, 10}, 48, 0},
        {"with a cleaning kit the bound is 6", false, true, {6, 199}, 13, 0},
        {"two-player: the bound is 6", true, false, {5, 150, 7}, 47, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twoPlayer = c.twoPlayerGame;
        Soldier* s = Shooter(14, 30);
        if (c.cleaningKit) {
            GiveItem(s, 21);
        }
        Order(s, 13, 9, 5);
        Draws() = Script{{c.draws.begin(), c.draws.end()}, {}};
        ExecuteSnapShot();
        ASSERT_FALSE(Sent().empty());
        const SentOrder& first = Sent().front();
        EXPECT_EQ(first.type, c.posted);
        // A failure takes the place of the shot: it still costs the 200 points of the shot, but
        // goes out with queued 0 where a shot has 1, and no SnapShot follows.
        if (c.posted != 13) {
            EXPECT_EQ(first.command.queued, 0);
            EXPECT_EQ(first.command.apCost, 200);
            EXPECT_EQ(first.command.rounds, c.wasted);
            EXPECT_TRUE(SentOf(CommandType::SnapShot).empty());
            EXPECT_TRUE(PointerIsDefault());
        }
        // The man leaves both his cell and the company's list, so that the next case starts with a
        // single shooter at (5,5).
        s->MoveToContainer(nullptr);
        scenario->usObjectsList.Detach(s);
    }
}

TEST_F(AttacksTest, TheSoldierWastesTheShareOfTheBurstTheJamCarries) {
    // a burst of up to 6 from 30 rounds, the draw 42: 42 x 6 / 100 = 2, and one more
    Soldier* s = Shooter(14, 30);
    auto* gun = static_cast<ProjectileWeapon*>(s->weaponInHand);
    Order(s, 13, 9, 5);
    Draws().values = {10, 150, 42};
    ExecuteSnapShot();
    EXPECT_TRUE(gun->IsJammed());
    // Three of the 30 rounds are gone. The division is a whole-number one, 252 / 100 = 2, and the
    // extra round means that even a draw of 0 would waste one.
    EXPECT_EQ(gun->RoundsLoaded(), 27);
    EXPECT_EQ(s->attributes.actionPoints, 800);
}

TEST_F(AttacksTest, AnAimedShotAtNobodyIsASnapShotAndIsNeverJamTested) {
    Soldier* s = Shooter(14, 30);
    Order(s, 12, 9, 5);
    Draws().values = {0};
    ExecuteAimedShot();
    // The very first draw is the one out of 3 for the rounds, where a jam test would have shown
    // 200. The scripted 0 then gives the shortest burst, 4 + 0 = 4.
    EXPECT_EQ(Draws().asked.front(), 3u);
    const std::vector<SentOrder> shots = SentOf(CommandType::SnapShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].command.apCost, 200);
    EXPECT_EQ(shots[0].command.rounds, 4);
    EXPECT_TRUE(SentOf(CommandType::AimedShot).empty());
}

TEST_F(AttacksTest, AThrowPostsTheThrowTheDuckAndTheEffectInThatOrder) {
    struct Case {
        u8 posture;
        i16 ap;
        bool ducks;
    };
    for (const Case& c :
         {Case{2, 800, true}, Case{2, 799, false}, Case{0, 700, true}, Case{0, 699, false}}) {
        SCOPED_TRACE(c.ap);
        Soldier* s = AddSoldier(5, 5, true, c.ap, c.posture);
        s->attributes.rating1 = s->attributes.rating2 = 40;
        ExplosiveWeapon* grenade = Enter(new ExplosiveWeapon(31));
        grenade->MoveToContainer(s);
        s->SetWeaponInHand(grenade);
        Order(s, 14, 7, 5);
        ExecuteGrenade();
        std::vector<i32> posted;
        for (const SentOrder& o : Sent()) {
            // Only the thrower's own commands are compared, since the explosion may post to others
            // as well.
            if (o.objectId == s->GetId()) {
                posted.push_back(o.type);
            }
        }
        const std::vector<i32> expected =
            c.ducks ? std::vector<i32>{14, 8, 25} : std::vector<i32>{14, 25};
        // This has to hold before the next line, which would otherwise build a range past the end
        // of posted. Comparing only the front part lets further commands follow the effect.
        ASSERT_GE(posted.size(), expected.size());
        EXPECT_EQ(std::vector<i32>(posted.begin(), posted.begin() + expected.size()), expected);
        if (c.ducks) {
            EXPECT_EQ(SentOf(CommandType::Prone)[0].command.apCost, c.posture == 0 ? 100 : 200);
        }
        s->MoveToContainer(nullptr);
        scenario->usObjectsList.Detach(s);
    }
}

TEST_F(AttacksTest, WithoutAFirearmOrAGrenadeNothingIsPosted) {
    // He has 1000 points, so it is the empty hand and not the cost that stops both orders.
    Soldier* s = AddSoldier(5, 5, true, 1000);
    Order(s, 13, 7, 5);
    ExecuteSnapShot();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(PointerIsDefault());
    Order(s, 14, 7, 5);
    ExecuteGrenade();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AttacksTest, ABlowAtACellWithoutASoldierResolvesNoFight) {
    Soldier* s = AddSoldier(5, 5, true, 1000);
    Order(s, 5, 6, 4);
    ExecuteHandToHand();
    // The exact list shows that the blow is the only command. It is charged in full although
    // nobody is hit, and (6,4) is the diagonal up and to the right, facing 1.
    EXPECT_EQ(SentTypes(), (std::vector<i32>{5}));
    EXPECT_EQ(Sent()[0].command.apCost, 700);
    EXPECT_EQ(Sent()[0].command.facing, 1);
}

} // namespace
