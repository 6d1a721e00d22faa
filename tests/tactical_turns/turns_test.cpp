// The turn order and the turn change: who goes first, the round's end, the units that lose their
// turn, the hidden flag, panicked units leaving, the keep-moving resumption and the guards.
#include "turns_fixture.h"

#include "model/objects/smoke.h"
#include "model/scenario/play_setup.h"
#include "tactical/round.h"
#include "tools/scenario_writer.h"

#include <filesystem>
#include <utility>

namespace turnstest {
namespace {

// Neither id nor order of creation alone gives the answer: the expected sequence has ratings 30,
// 20, 20, 10 and ids 1, 9, 5, 3. The id decides just between the two at 20, and the fifth Pop
// shows that no unit was queued twice.
TEST_F(TurnsTest, EqualRatingsGoByHigherIdAndHigherRatingsFirst) {
    Soldier* low = AddSoldier(2, 2, true, 10, 3);
    Soldier* tieA = AddSoldier(3, 2, true, 20, 5);
    Soldier* tieB = AddSoldier(4, 2, false, 20, 9);
    Soldier* top = AddSoldier(5, 2, false, 30, 1);
    RebuildTurnOrder();
    EXPECT_EQ(scenario->turnQueue.Pop(), top);
    EXPECT_EQ(scenario->turnQueue.Pop(), tieB);
    EXPECT_EQ(scenario->turnQueue.Pop(), tieA);
    EXPECT_EQ(scenario->turnQueue.Pop(), low);
    EXPECT_EQ(scenario->turnQueue.Pop(), nullptr);
}

TEST_F(TurnsTest, EmptyQueueEndsTheRoundOnceAndStartsWithTheBest) {
    Soldier* us = AddSoldier(2, 2, true, 10);
    Soldier* german = AddSoldier(8, 8, false, 40);
    // Starting at 50 seconds forces a carry: 50 + 23 = 73, which is 13 seconds and one minute
    // more, 10 to 11. A second round end would leave 36 seconds instead.
    saveGame->clock = DDayTime{50, 10, 2, 0};
    NextTurn();
    EXPECT_EQ(currentPlayer, german);
    EXPECT_EQ(saveGame->clock, (DDayTime{13, 11, 2, 0})); // 23 seconds, once
    EXPECT_EQ(scenario->turnQueue.Count(), 1u);           // the American waits
    EXPECT_EQ(saveGame->savedCurrentPlayerId, german->GetId());
    // The American is still queued from the round that just began, so this call takes him without
    // ending another round and the clock stays put.
    NextTurn();
    EXPECT_EQ(currentPlayer, us);
    EXPECT_EQ(saveGame->clock, (DDayTime{13, 11, 2, 0}));
    EXPECT_TRUE(world->IsLocalPlayersTurn());
    EXPECT_NE(Log("eventlog.txt").find("Spotted lists rebuilt."), std::string::npos);
}

TEST_F(TurnsTest, UnitsThatCannotActLoseTheirTurn) {
    struct Case {
        u8 status;
        bool skipped;
    };
    // A skipped unit shows as turnEnded 1 with no current player, while a unit that may act
    // becomes current and leaves turnEnded at 0. The harness case guards against skipping on any
    // nonzero status.
    for (const Case& c :
         {Case{LivingStatus::kOutOfAction, true}, Case{LivingStatus::kDead, true},
          Case{LivingStatus::kSurrendered, true}, Case{LivingStatus::kUnderFirstAid, true},
          Case{LivingStatus::kHarness, false}}) {
        Soldier* s = AddSoldier(3, 3, true);
        s->status = c.status;
        RebuildTurnOrder();
        // Reset for each case, since a skipped unit in the previous one left it at 1.
        turnEnded = 0;
        NextTurn();
        EXPECT_EQ(turnEnded, c.skipped ? 1 : 0) << int(c.status);
        EXPECT_EQ(currentPlayer, c.skipped ? nullptr : s) << int(c.status);
        // The soldier is removed completely so that the next case's rebuilt queue holds its own
        // soldier alone. currentPlayer is cleared too, because in the harness case it still points
        // at the deleted one.
        TakeOffMap(s);
        DeleteWithContents(s);
        currentPlayer = nullptr;
    }
}

TEST_F(TurnsTest, AHiddenSoldierStaysHiddenUntilHisOwnTurn) {
    Soldier* hider = AddSoldier(3, 3, true, 30);
    Soldier* other = AddSoldier(6, 6, false, 10);
    hider->flags |= kHiddenFlag;
    // Queued by hand: RebuildTurnOrder would put the hider first with his rating of 30, and the
    // test needs another unit's turn to pass while he is hidden.
    scenario->turnQueue.Insert(other);
    NextTurn();
    EXPECT_EQ(currentPlayer, other);
    EXPECT_TRUE(hider->IsHidden());
    scenario->turnQueue.Insert(hider);
    NextTurn();
    EXPECT_EQ(currentPlayer, hider);
    EXPECT_FALSE(hider->IsHidden());
}

TEST_F(TurnsTest, APanickedGermanOnTheEdgeLeavesWithWhatHeCarries) {
    // Keeps the American side present, and at rating 5 he comes after the runner's 50, so the one
    // NextTurn below reaches the runner.
    AddSoldier(10, 10, true, 5);
    Soldier* runner = AddSoldier(0, 7, false, 50);
    runner->thinkRoutine = &AI::ThinkFlee;
    ProjectileWeapon* gun = GiveGun(runner, 1, 8);
    // Ids are noted while the objects exist. After the turn the pointers are dead, and the table
    // can be asked by id alone.
    const u16 gunId = gun->GetId();
    const u16 clipId = gun->clip->GetId();
    const u16 runnerId = runner->GetId();
    saveGame->score.points = 7;
    RebuildTurnOrder();
    NextTurn();
    EXPECT_EQ(currentPlayer, nullptr);
    EXPECT_EQ(turnEnded, 1);
    // The departure adds 2 points to the 7 set above.
    EXPECT_EQ(saveGame->score.points, 9);
    for (u16 id : {gunId, clipId, runnerId}) {
        EXPECT_EQ(scenario->GetObject(id), nullptr) << id;
    }
    EXPECT_TRUE(scenario->germanObjectsList.IsEmpty());
    EXPECT_EQ(scenario->livingObjectsList.Count(), 1u);
    EXPECT_NE(Log("eventlog.txt").find("  Panicked soldier's objects deleted."), std::string::npos);
}

// Shared by the whole test program, so a test must zero it before counting.
int continued = 0;
void CountContinue() {
    ++continued;
}

TEST_F(TurnsTest, KeepMovingResumesTheCarriedWalkWithoutOfferingTheSpots) {
    Soldier* s = AddSoldier(4, 4, true);
    Command* walk = new Command();
    walk->type = 0;
    s->SetCarryOverCommand(walk);
    s->keepMoving = 1;
    // The walk has type 0, which is also its index in the table. With keepMoving set, the turn
    // calls this handler at once instead of offering to continue or to end the turn.
    CommandContinueTable[0] = CountContinue;
    continued = 0;
    RebuildTurnOrder();
    NextTurn();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(infoBar->continueMoveOffered, 0);
    EXPECT_EQ(infoBar->endTurnOffered, 0);
    EXPECT_EQ(s->keepMoving, 1);
}

TEST_F(TurnsTest, ACarriedCommandWithoutAContinuationIsDroppedAndLogged) {
    Soldier* s = AddSoldier(4, 4, true);
    // Type 19 has no handler because SetUp emptied the table. The same type without keepMoving is
    // offered to the player in the next test, so it is the attempt to resume that drops the
    // command.
    for (i32 type : {40, 19}) {
        Command* carried = new Command();
        carried->type = type;
        s->SetCarryOverCommand(carried);
        // Set again on each pass, because dropping the previous command cleared it.
        s->keepMoving = 1;
        RebuildTurnOrder();
        NextTurn();
        EXPECT_EQ(s->GetCarryOverCommand(), nullptr) << type;
        EXPECT_EQ(s->keepMoving, 0) << type;
    }
    EXPECT_NE(Log("errorlog.txt").find("dropped"), std::string::npos);
}

TEST_F(TurnsTest, WithoutKeepMovingTheCarriedCommandIsOfferedAndShown) {
    Soldier* s = AddSoldier(4, 4, true);
    Command* load = new Command();
    load->type = 19;
    s->SetCarryOverCommand(load);
    RebuildTurnOrder();
    NextTurn();
    EXPECT_EQ(infoBar->continueMoveOffered, 1);
    EXPECT_EQ(infoBar->endTurnOffered, 0);
    // Compares with the table entry, while the next check pins that entry to 3, so a changed table
    // can't slip through by agreeing with itself.
    EXPECT_EQ(world->actionIcon, CommandActionIcon[19]);
    EXPECT_EQ(CommandActionIcon[19], 3);
}

// The action icon of each carried-over command: walk, run, crawl, first aid, load, unjam, cut free
// (the pack's frames 0..6), every other command none.
TEST_F(TurnsTest, EachCarriedOverCommandShowsItsOwnActionIcon) {
    Soldier* s = AddSoldier(4, 4, true);
    // Type 17 comes last, after 21 has left icon 6 showing, so the -1 proves that the old icon is
    // replaced and not just left alone. It can't be 0, which is the walk's icon.
    const std::pair<i32, i32> cases[] = {{0, 0},  {1, 1},  {2, 2},  {16, 5},
                                         {19, 3}, {20, 4}, {21, 6}, {17, -1}};
    for (const auto& [type, icon] : cases) {
        Command* carried = new Command();
        carried->type = type;
        s->SetCarryOverCommand(carried);
        s->keepMoving = 0;
        RebuildTurnOrder();
        NextTurn();
        EXPECT_EQ(world->actionIcon, icon) << "command " << type;
    }
}

TEST_F(TurnsTest, NoTurnChangeOnceTheMissionHasEnded) {
    Soldier* s = AddSoldier(4, 4, true);
    RebuildTurnOrder();
    // Set after the queue is filled, so a unit is waiting. The count of 1 below shows that
    // NextTurn gave up before taking him out.
    world->quit = 1;
    NextTurn();
    EXPECT_EQ(currentPlayer, nullptr);
    EXPECT_EQ(scenario->turnQueue.Count(), 1u);
    (void)s;
}

TEST_F(TurnsTest, AMapWithoutLivingObjectsLeavesTheTurnUnassigned) {
    // Both sides listed but nobody to take a turn: no end rule applies, the queue stays empty.
    Object* usMark = Enter(new Object());
    Object* germanMark = Enter(new Object());
    // The marks go into the side lists but not into livingObjectsList, where AddSoldier also puts
    // its soldiers.
    scenario->usObjectsList.Append(usMark);
    scenario->germanObjectsList.Append(germanMark);
    NextTurn();
    EXPECT_EQ(currentPlayer, nullptr);
    EXPECT_NE(Log("eventlog.txt").find("No unit left to take the turn."), std::string::npos);
}

// A unit whose update asks for the next turn while the active objects run.
class TurnAsker : public Soldier {
public:
    // Reached from inside the walk over activeObjectsList, which is the moment when changing the
    // turn directly would disturb the walk.
    void Update() override { NextTurn(); }
};

TEST_F(TurnsTest, ATurnChangeAskedDuringTheFrameWalkWaitsForTheWalkToEnd) {
    Soldier* first = AddSoldier(4, 4, true, 30);
    Soldier* second = AddSoldier(6, 6, true, 10);
    RebuildTurnOrder();
    NextTurn();
    ASSERT_EQ(currentPlayer, first);
    // Entered without AddSoldier, so it is in no side list or living list and can't be given a
    // turn itself.
    TurnAsker* asker = Enter(new TurnAsker());
    scenario->activeObjectsList.Add(asker);
    AdvanceTurnOnUpdate();
    EXPECT_EQ(currentPlayer, second);
    EXPECT_EQ(turnEnded, 0);
    // Undone by hand because the asker never went through AddSoldier. Its table slot must be
    // emptied before the delete, or teardown would find a dead pointer there.
    scenario->activeObjectsList.Remove(asker);
    scenario->objectTable[asker->GetId()] = nullptr;
    delete asker;
}

TEST_F(TurnsTest, FinishedObjectsLeaveTheActiveSetAfterTheWalk) {
    Soldier* s = AddSoldier(4, 4, true);
    scenario->activeObjectsList.Add(s);
    // The push merely marks him as finished; he stays in the active set until AdvanceTurnOnUpdate
    // has completed its walk.
    scenario->finishedObjects.Push(s);
    AdvanceTurnOnUpdate();
    EXPECT_FALSE(scenario->activeObjectsList.Contains(s));
}

TEST_F(TurnsTest, AnUnseenEnemyDoesNotMoveTheView) {
    AddSoldier(1, 1, true, 5);
    // The far corner of the 24 by 20 map, so centring on him would have to move the view away from
    // 0,0.
    Soldier* german = AddSoldier(22, 18, false, 50);
    RebuildTurnOrder();
    NextTurn();
    ASSERT_EQ(currentPlayer, german);
    EXPECT_FALSE(german->IsVisible()); // nobody has spotted him
    EXPECT_EQ(world->viewX, 0);
    EXPECT_EQ(world->viewY, 0);
    // Same cell and same rating as the German, so the difference in the view comes from the side
    // he is on. He is queued directly to get the very next turn.
    Soldier* american = AddSoldier(22, 18, true, 50);
    scenario->turnQueue.Insert(american);
    NextTurn();
    EXPECT_GT(world->viewX, 0);
    EXPECT_GT(world->viewY, 0);
}

TEST_F(TurnsTest, InATwoPlayerGameTheOtherSidesSkippedUnitWaitsForItsMachine) {
    netLink.isStarted = [] { return true; };
    localPlayer = 0;
    netPlayers[0].side = 0;
    AddSoldier(10, 10, true, 5);
    Soldier* german = AddSoldier(4, 4, false, 50);
    // He belongs to the side this machine doesn't play. He still becomes the current player here,
    // but turnEnded stays 0 because passing his turn is left to the other machine.
    german->status = LivingStatus::kPinned;
    RebuildTurnOrder();
    NextTurn();
    EXPECT_EQ(currentPlayer, german);
    EXPECT_EQ(turnEnded, 0);
}

// ---- the two machines of a two-player game

u32 drawsSeen = 0;
// Replaces the random source to count draws. The constant 0 keeps the outcome of each roll the
// same.
u32 CountedDraw(u32) {
    ++drawsSeen;
    return 0;
}

// Plays both machines in one process: machine 0 has side 0 and machine 1 has side 1, and a test
// changes localPlayer to see the same units from the other end.
class TwoPlayerTurns : public TurnsTest {
protected:
    void SetUp() override {
        TurnsTest::SetUp();
        // Must follow the base SetUp, whose ResetNetLink would put the link back to not started.
        netLink.isStarted = [] { return true; };
        localPlayer = 0;
        netPlayers[0].side = 0;
        netPlayers[1].side = 1;
    }
    void TearDown() override {
        // The source is a global, so leaving CountedDraw in place would feed its zeros to later
        // tests.
        randomSource = nullptr;
        TurnsTest::TearDown();
    }
};

TEST_F(TwoPlayerTurns, TheMachineOfTheUnitsSideOwnsItAndSideZerosOwnsTheRest) {
    Soldier* us = AddSoldier(4, 4, true);
    Soldier* german = AddSoldier(6, 6, false);
    Soldier* neither = AddSoldier(8, 8, true);
    // Neither American (0) nor German (1), to show which machine takes a unit that has no side of
    // its own.
    neither->attributes.nation = 2;
    struct Case {
        i16 local;
        i16 side;
        bool us, german, neither;
    };
    // The last two cases swap the sides, so that ownership is shown to follow the side a machine
    // plays and not its index: machine 0 playing side 1 owns the German.
    for (const Case& c : {Case{0, 0, true, false, true}, Case{1, 1, false, true, false},
                          Case{0, 1, false, true, false}, Case{1, 0, true, false, true}}) {
        localPlayer = c.local;
        netPlayers[c.local].side = c.side;
        EXPECT_EQ(UnitOwnedHere(us), c.us) << c.local << c.side;
        EXPECT_EQ(UnitOwnedHere(german), c.german) << c.local << c.side;
        EXPECT_EQ(UnitOwnedHere(neither), c.neither) << c.local << c.side;
    }
    // The last case left this machine on side 0, which doesn't own the German. Without a link he
    // is owned here all the same.
    netLink.isStarted = [] { return false; };
    EXPECT_TRUE(UnitOwnedHere(german));
}

TEST_F(TwoPlayerTurns, OnlyTheOwnerEndsTheTurnAndTheChangeWaitsUntilAllAreAtRest) {
    Soldier* us = AddSoldier(4, 4, true, 30);
    Soldier* german = AddSoldier(6, 6, false, 10);
    RebuildTurnOrder();
    NextTurn();
    ASSERT_EQ(currentPlayer, us);
    // The American's last step still plays out: the turn waits for it, then passes with 54.
    us->waitDelay = 2;
    us->actionState = &Soldier::StateWaitTicks;
    EndCurrentTurn();
    AdvanceTurnOnUpdate();
    EXPECT_EQ(currentPlayer, us);
    // Bounded, so a turn that never passes fails the assertion below instead of hanging the test.
    for (int frame = 0; frame < 4 && currentPlayer == us; ++frame) {
        AdvanceTurnOnUpdate();
    }
    ASSERT_EQ(currentPlayer, german);
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent().back().kind, NetMessageKind::kGameEvent);
    EXPECT_EQ(Sent().back().type, 54);
    // Remembered to show at the end that the change coming from the peer adds nothing to the
    // record.
    const size_t sent = Sent().size();
    // The German is the other machine's: ending his turn here does nothing.
    EndCurrentTurn();
    EXPECT_EQ(turnEnded, 0);
    AdvanceTurnOnUpdate();
    EXPECT_EQ(currentPlayer, german);
    // His relayed order is still queued when his machine passes the turn: the change follows it.
    Command wait;
    wait.SetType(CommandType::Wait);
    wait.queued = 1;
    german->commandQueue.Push(wait);
    // Acts as the message from the German's machine. The turn doesn't move yet, because his queued
    // Wait has still to be carried out here.
    PassTurnFromPeer();
    EXPECT_EQ(currentPlayer, german);
    for (int frame = 0; frame < 6 && currentPlayer == german; ++frame) {
        AdvanceTurnOnUpdate();
        if (currentPlayer == german) {
            // As long as he is current, he must have an order queued or an action running; the
            // turn may not linger once both are gone.
            EXPECT_TRUE(german->commandQueue.Count() > 0 || german->actionState != nullptr);
        }
    }
    EXPECT_EQ(currentPlayer, us);
    EXPECT_EQ(Sent().size(), sent); // a received change sends nothing back
}

TEST_F(TwoPlayerTurns, APinnedUnitsRecoveryIsRolledOnItsOwnersMachineOnly) {
    Soldier* german = AddSoldier(6, 6, false);
    german->status = LivingStatus::kPinned;
    german->attributes.morale = 100;
    randomSource = CountedDraw;
    drawsSeen = 0;
    // Seen from machine 0, which plays the American side: no draw and no order, since a roll on
    // each machine could give two different results.
    german->StartTurn();
    EXPECT_EQ(drawsSeen, 0u);
    EXPECT_TRUE(Sent().empty());
    // Now the same call runs on the owner's machine, which draws once and relays the outcome as a
    // StartThink order.
    localPlayer = 1;
    german->StartTurn();
    EXPECT_EQ(drawsSeen, 1u);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].type, static_cast<i32>(CommandType::StartThink));
}

// ---- the end of a round

TEST_F(TurnsTest, TheAmbushSpringsAtItsTimeAndIsTriedAgainWhileItsFileIsMissing) {
    AddSoldier(4, 4, true);
    AddSoldier(8, 8, false);
    scenario->ambushMission = 1;
    scenario->ambushDelay = 30;
    std::snprintf(scenario->scenarioFile, sizeof scenario->scenarioFile, "far\\away\\scn009.scn");
    saveGame->clock = DDayTime{0, 0, 6, 0};
    scenario->missionStart = saveGame->clock;
    // One minute short of the delay of 30, counted from missionStart at 6:00, so the file isn't
    // looked for yet.
    saveGame->clock.minutes = 29;
    EndOfRound();
    EXPECT_EQ(Log("errorlog.txt").find("Failed to open ambush"), std::string::npos);
    saveGame->clock.minutes = 30;
    EndOfRound();
    // A second round past the time, which must log the failure again: ambushSprung stays 0 after a
    // failed attempt, so the next round retries.
    EndOfRound();
    EXPECT_EQ(scenario->ambushSprung, 0);
    const std::string errors = Log("errorlog.txt");
    const size_t first = errors.find("Failed to open ambush scenario file");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(errors.find("Failed to open ambush scenario file", first + 1), std::string::npos);
    // The stored name's directories are not used: the file is looked for under the scenarios.
    EXPECT_EQ(errors.find("far"), std::string::npos);
    EXPECT_NE(errors.find("scn009.scn"), std::string::npos);
    EXPECT_NE(Log("eventlog.txt").find("30 minutes have passed in ambush mission"),
              std::string::npos);

    // Once the file is there the ambush springs, and its tank takes turns from the next round.
    scenario_writer::ScenarioFile file;
    file.ambushFlag = 1;
    file.ambushDelay = 30;
    file.records.push_back({201, 12, 12, 0, 0, 0, 100});
    std::filesystem::create_directory("scn");
    TempDir::Write("scn/scn009.scn", testutil::AsString(scenario_writer::Build(file)));
    // Emptied so that the count of 3 below comes from the rebuild: the two soldiers and the tank.
    scenario->turnQueue.Flush();
    EndOfRound();
    EXPECT_EQ(scenario->ambushSprung, 1);
    EXPECT_EQ(scenario->livingObjectsList.Count(), 3u);
    EXPECT_EQ(scenario->turnQueue.Count(), 3u);
    EXPECT_NE(Log("eventlog.txt").find("!!! Springing Ambush !!!"), std::string::npos);
    const u32 living = scenario->livingObjectsList.Count();
    EndOfRound(); // sprung once only
    EXPECT_EQ(scenario->livingObjectsList.Count(), living);
}

TEST_F(TurnsTest, TheRoundRebuildsTheQueueAndAgesTheSmokeAway) {
    AddSoldier(4, 4, true);
    AddSoldier(8, 8, false);
    Smoke* fresh = Enter(new Smoke());
    Smoke* old = Enter(new Smoke());
    // One round short of its lifetime, so a single EndOfRound removes it while the fresh cloud
    // stays.
    old->age = Smoke::kLifetime - 1;
    fresh->MoveToContainer(At(2, 10));
    old->MoveToContainer(At(2, 14));
    for (Smoke* smoke : {fresh, old}) {
        scenario->smokeSet.Add(smoke);
        scenario->activeObjectsList.Add(smoke);
    }
    // Taken before the round ends, because the object behind the pointer is deleted by it.
    const u16 oldId = old->GetId();
    EndOfRound();
    EXPECT_EQ(scenario->turnQueue.Count(), 2u);
    EXPECT_TRUE(scenario->smokeSet.Contains(fresh));
    EXPECT_EQ(scenario->smokeSet.Count(), 1u);
    EXPECT_EQ(scenario->GetObject(oldId), nullptr);
}

TEST_F(TurnsTest, SurrenderedAmericansFightOnOnlyOnceTheGermansAreGone) {
    Soldier* held = AddSoldier(4, 4, true);
    // Moved from the American list to tmapObjectsList by hand, to set up a soldier in captivity.
    scenario->usObjectsList.Detach(held);
    scenario->tmapObjectsList.Append(held);
    held->status = LivingStatus::kSurrendered;
    Soldier* german = AddSoldier(9, 9, false);
    CheckUnsurrender();
    EXPECT_EQ(CountSent(CommandType::StartThink), 0);
    TakeOffMap(german);
    DeleteWithContents(german);
    // The Germans are gone, but in a two-player game he still stays surrendered. After the link is
    // reset the same call frees him, with exactly one order, and returns him to the American list.
    netLink.isStarted = [] { return true; };
    CheckUnsurrender();
    EXPECT_EQ(CountSent(CommandType::StartThink), 0);
    ResetNetLink();
    CheckUnsurrender();
    EXPECT_EQ(CountSent(CommandType::StartThink), 1);
    EXPECT_EQ(scenario->usObjectsList.GetHead(), held);
    EXPECT_FALSE(scenario->tmapObjectsList.Contains(held));
    EXPECT_EQ(held->status & LivingStatus::kSurrendered, 0);
}

} // namespace
} // namespace turnstest
