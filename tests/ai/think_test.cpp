// The think routines step by step on a small open map: the points floors, the carried-over
// orders, the weapon troubles, the look around, the aimed shot and the machine gunner, the hold,
// flee and graze routines, the tank's first steps, the guard against a call that does nothing and
// the two-player rule of where a unit thinks.
#include "ai_fixture.h"

#include "engine/util/log.h"

#include <fstream>
#include <sstream>

using namespace aitest;

namespace {

std::string ReadLog(const char* name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr i32 kGermanRifle = 1; // load byte 8: unjamming costs 2800

} // namespace

TEST_F(AiTest, InfantryActsFromSixHundredPointsAndEndsItsTurnBelow) {
    Soldier* g = German(5, 5, 599);
    GiveGun(g, kGermanRifle, 5);
    ThinkOnce(g);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(turnEnded, 1);

    turnEnded = 0;
    g->attributes.actionPoints = 600;
    ThinkOnce(g);
    EXPECT_EQ(turnEnded, 0);
    ASSERT_EQ(SentTypes(), std::vector<i32>{static_cast<i32>(CommandType::LookAround)});
    EXPECT_EQ(Sent()[0].command.apCost, 100);
    EXPECT_EQ(Germans().lookedAround, 1);
}

TEST_F(AiTest, JammedWeaponIsClearedNowOrCarriedIntoTheNextTurn) {
    // Enough points: the unjamming is posted at its whole cost.
    Soldier* g = German(5, 5, 3000);
    ProjectileWeapon* gun = GiveGun(g, kGermanRifle, 5);
    gun->Jam();
    ApplyOrders() = false;
    ThinkOnce(g);
    ASSERT_EQ(SentTypes(), std::vector<i32>{static_cast<i32>(CommandType::UnjamWeapon)});
    EXPECT_EQ(Sent()[0].command.apCost, 2800);
    EXPECT_EQ(g->GetCarryOverCommand(), nullptr);

    // Too few: all the points go now and the rest is carried over.
    g->attributes.actionPoints = 2300;
    ThinkOnce(g);
    ASSERT_EQ(SentTypes(), std::vector<i32>{static_cast<i32>(CommandType::EndTurn)});
    EXPECT_EQ(Sent()[0].command.apCost, 2300);
    ASSERT_NE(g->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(g->GetCarryOverCommand()->type, static_cast<i32>(CommandType::UnjamWeapon));
    EXPECT_EQ(g->GetCarryOverCommand()->apCost, 500);

    // The next turn continues it for the rest.
    g->attributes.actionPoints = 1000;
    ThinkOnce(g);
    ASSERT_EQ(SentTypes(), std::vector<i32>{static_cast<i32>(CommandType::UnjamWeapon)});
    EXPECT_EQ(Sent()[0].command.apCost, 500);
    EXPECT_EQ(g->GetCarryOverCommand(), nullptr);
}

TEST_F(AiTest, CarriedOverOrderWithoutContinuationIsDroppedAndLogged) {
    Soldier* g = German(5, 5);
    GiveGun(g, kGermanRifle, 5);
    Command* odd = new Command();
    odd->type = static_cast<i32>(CommandType::HandToHand);
    g->SetCarryOverCommand(odd);
    ThinkOnce(g);
    EXPECT_EQ(g->GetCarryOverCommand(), nullptr);
    // The call goes on with the next check: the look around.
    EXPECT_EQ(SentTypes(), std::vector<i32>{static_cast<i32>(CommandType::LookAround)});
    EXPECT_NE(ReadLog("errorlog.txt").find("without a continuation"), std::string::npos);
}

TEST_F(AiTest, WeaponTroublesReadyLoadOrPanic) {
    ApplyOrders() = false;
    // No weapon and none to ready: the unit panics.
    Soldier* bare = German(2, 2);
    ThinkOnce(bare);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(bare->thinkRoutine, &AI::ThinkFlee);

    // A weapon in the pack is readied.
    Soldier* packed = German(4, 4);
    ProjectileWeapon* spare = GiveGun(packed, kGermanRifle, 5);
    packed->SetWeaponInHand(nullptr);
    ThinkOnce(packed);
    ASSERT_EQ(SentTypes(), std::vector<i32>{static_cast<i32>(CommandType::ReadyWeapon)});
    EXPECT_EQ(Sent()[0].command.GetTargetId(), spare->GetId());
    EXPECT_EQ(Sent()[0].command.apCost, 600);

    // An empty weapon with a clip carried for it is loaded at 100 x its load byte.
    Soldier* empty = German(6, 6);
    ProjectileWeapon* gun = GiveGun(empty, kGermanRifle, 0);
    AmmunitionClip* clip = Enter(new AmmunitionClip(kGermanRifle));
    clip->SetRounds(5);
    clip->MoveToContainer(empty);
    ThinkOnce(empty);
    ASSERT_EQ(SentTypes(), std::vector<i32>{static_cast<i32>(CommandType::LoadWeapon)});
    EXPECT_EQ(Sent()[0].command.GetTargetId(), clip->GetId());
    EXPECT_EQ(Sent()[0].command.apCost, 100 * gun->GetLoadTime());

    // A broken weapon and nothing else: panic.
    Soldier* broken = German(8, 8);
    GiveGun(broken, kGermanRifle, 5)->Break();
    ThinkOnce(broken);
    EXPECT_EQ(broken->thinkRoutine, &AI::ThinkFlee);
}

TEST_F(AiTest, AimedShotAtAnAmericanInTheOpenAndTheMachineGunnerCrouchesFirst) {
    Soldier* g = German(5, 5);
    GiveGun(g, kGermanRifle, 5);
    Soldier* us = American(8, 5);
    Spots(g, us);
    Germans().lookedAround = 1;
    ApplyOrders() = false;
    Script({199}); // no jam; the rest of the draws answer their highest
    ThinkOnce(g);
    ASSERT_FALSE(Draws().asked.empty());
    EXPECT_EQ(Draws().asked[0], 200u);
    const std::vector<SentOrder> shots = SentOf(CommandType::AimedShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].objectId, g->GetId());
    EXPECT_EQ(shots[0].command.x, 8);
    EXPECT_EQ(shots[0].command.y, 5);
    EXPECT_EQ(shots[0].command.facing, 2); // east
    EXPECT_EQ(shots[0].command.apCost, 600);
    EXPECT_GE(shots[0].command.rounds, 1);

    // A standing machine gunner crouches instead of shooting.
    g->weaponClass = 4;
    ThinkOnce(g);
    ASSERT_EQ(SentTypes(), std::vector<i32>{static_cast<i32>(CommandType::Crouch)});
    EXPECT_EQ(Sent()[0].command.apCost, 100);
}

TEST_F(AiTest, ComputerJamsAndBreaksByItsOwnTestAtNoCost) {
    Soldier* g = German(5, 5);
    ProjectileWeapon* gun = GiveGun(g, kGermanRifle, 5); // break chance 5: bound 10
    Soldier* us = American(8, 5);
    ApplyOrders() = false;
    currentPlayer = g;
    struct Case {
        u32 first, second;
        i32 type;
    } cases[] = {{9, 10, static_cast<i32>(CommandType::WeaponJams)},
                 {9, 9, static_cast<i32>(CommandType::WeaponBreaks)}};
    for (const Case& c : cases) {
        Sent().clear();
        Script({c.first, c.second});
        Germans().AimedShot(us, 50.0, 0);
        ASSERT_EQ(SentTypes(), std::vector<i32>{c.type});
        EXPECT_EQ(Sent()[0].command.queued, 0);
        EXPECT_EQ(Sent()[0].command.apCost, 0);
        EXPECT_EQ(Draws().asked, (std::vector<u32>{200, 200}));
    }
    EXPECT_FALSE(gun->IsJammed()); // the orders were only recorded
}

TEST_F(AiTest, UnitThatStaysChangesPostureOnceThenEndsItsTurn) {
    Soldier* g = German(5, 5, 1000, 2);
    GiveGun(g, kGermanRifle, 5);
    Germans().lookedAround = 1;
    ApplyOrders() = false;
    // On open ground with nobody about, the own cell is the best; the posture draw picks
    // crouching (standing 20, crouching 20, prone 40: 25 falls to crouching).
    Script({25});
    ThinkOnce(g);
    ASSERT_EQ(SentTypes(), std::vector<i32>{static_cast<i32>(CommandType::Crouch)});
    EXPECT_EQ(Germans().turnFlag, 1);
    ThinkOnce(g);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(turnEnded, 1);
}

TEST_F(AiTest, ThinkCallThatDoesNothingEndsTheTurn) {
    Soldier* g = German(5, 5);
    g->status |= LivingStatus::kOutOfAction;
    ThinkOnce(g);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(turnEnded, 1);
    EXPECT_NE(ReadLog("errorlog.txt").find("Dead/Incap German got into it's AI routine somehow!"),
              std::string::npos);
}

TEST_F(AiTest, PeerUnitDoesNotThinkHere) {
    Soldier* g = German(5, 5);
    GiveGun(g, kGermanRifle, 5);
    twoPlayer = true;
    localPlayer = 0;
    netPlayers[0].side = 0;
    ThinkOnce(g);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(turnEnded, 0);
    // On the German side's machine it thinks.
    netPlayers[0].side = 1;
    ThinkOnce(g);
    EXPECT_FALSE(Sent().empty());
    netPlayers[0].side = 0;
}

TEST_F(AiTest, HoldingSoldierEndsItsTurnOrGivesWayWhenNothingIsInView) {
    Soldier* us = American(5, 5);
    GiveGun(us, 5, 5);
    us->thinkRoutine = &AI::ThinkHold;
    ApplyOrders() = false;
    // Nobody spotted on its side: no cell, the turn ends.
    ThinkOnce(us);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(turnEnded, 1);

    // Others of its side see a German next to it that it does not see: it stays, looks around
    // once, then hands back.
    turnEnded = 0;
    Soldier* g = German(5, 6);
    scenario->usAI->spotted.Add(g);
    ThinkOnce(us);
    EXPECT_EQ(SentOf(CommandType::LookAround).size(), 1u);
    EXPECT_TRUE(SentOf(CommandType::Walk).empty());
    EXPECT_TRUE(SentOf(CommandType::Run).empty());
    us->spottedSet.Flush();
    ThinkOnce(us);
    ASSERT_EQ(SentTypes(), std::vector<i32>{static_cast<i32>(CommandType::StartThink)});
    EXPECT_EQ(Sent()[0].command.queued, 0);
}

TEST_F(AiTest, FleeingUnitRunsForTheBorder) {
    Soldier* g = German(3, 3);
    g->thinkRoutine = &AI::ThinkFlee;
    ApplyOrders() = false;
    ThinkOnce(g);
    ASSERT_FALSE(Sent().empty());
    const SentOrder& last = Sent().back();
    EXPECT_TRUE(last.type == static_cast<i32>(CommandType::Run) ||
                last.type == static_cast<i32>(CommandType::Walk));
    EXPECT_TRUE(last.command.x == 0 || last.command.y == 0);
    EXPECT_EQ(CellOf(g), At(3, 3)); // planned in thought only

    g->status |= LivingStatus::kHarness;
    ThinkOnce(g);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(turnEnded, 1);
}

TEST_F(AiTest, CowGrazesLooksOrWanders) {
    Cow* cow = Enter(new Cow(0, 1, 1));
    cow->attributes.SetDefaults();
    cow->attributes.actionPoints = 700;
    cow->attributes.maxActionPoints = 700;
    PutOn(cow, 10, 10);
    cow->ai = scenario->thirdAI;
    cow->thinkRoutine = &AI::ThinkGraze;
    ApplyOrders() = false;
    struct Case {
        i16 points;
        std::vector<u32> draws;
        i32 type;
        u16 cost;
        std::vector<u32> asked;
    } cases[] = {
        {700, {6}, 18, 600, {10}},
        {700, {7, 2}, static_cast<i32>(CommandType::LookAround), 100, {10, 10}},
        {500, {2}, static_cast<i32>(CommandType::LookAround), 100, {10}},
    };
    for (const Case& c : cases) {
        cow->attributes.actionPoints = c.points;
        Draws().values.assign(c.draws.begin(), c.draws.end());
        Draws().asked.clear();
        ThinkOnce(cow);
        ASSERT_EQ(SentTypes(), std::vector<i32>{c.type});
        EXPECT_EQ(Sent()[0].command.apCost, c.cost);
        EXPECT_EQ(Draws().asked, c.asked);
    }
    cow->attributes.actionPoints = 99;
    ThinkOnce(cow);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(turnEnded, 1);
}

TEST_F(AiTest, HoldingSoldierSnapsWhenTheDrawFallsUnderItsChance) {
    Soldier* us = American(5, 5);
    GiveGun(us, 5, 5);
    us->thinkRoutine = &AI::ThinkHold;
    Soldier* g = German(7, 5);
    Spots(us, g);
    currentPlayer = us;
    const double snap = scenario->usAI->BestTargetChance(us, nullptr, nullptr) * 0.32;
    ASSERT_GT(snap, 21.0);
    ApplyOrders() = false;
    // Random(50) + 20 at or above the snap chance: no shot, the unit looks for a cell.
    Script({49});
    ThinkOnce(us);
    EXPECT_TRUE(SentOf(CommandType::SnapShot).empty());
    EXPECT_EQ(Draws().asked[0], 50u);
    // Under it: the jam test, then the snap shot at the German's cell.
    Script({0, 199});
    ThinkOnce(us);
    EXPECT_EQ((std::vector<u32>{Draws().asked[0], Draws().asked[1]}), (std::vector<u32>{50, 200}));
    const std::vector<SentOrder> shots = SentOf(CommandType::SnapShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].command.x, 7);
    EXPECT_EQ(shots[0].command.apCost, 200);
}
