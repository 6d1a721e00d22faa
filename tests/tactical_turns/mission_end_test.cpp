// The checks at the turn change: every way a mission ends and the screens that follow, the time
// limit, the move to the neighbouring map with its files, the casualties left behind, the act a
// map completes once its Germans are gone, and a soldier's departure.
#include "turns_fixture.h"

#include "model/scenario/markers.h"
#include "tactical/end_primary.h"
#include "tactical/front_end.h"
#include "tactical/markers.h"

#include <filesystem>

namespace turnstest {
namespace {

// The default argument makes a missing file, section or key read as an empty string, so an
// expected "" means that no value was written or that it was empty.
std::string Ini(const char* key) {
    char value[64] = {};
    GetPrivateProfileStringA("SaveGame", key, "", value, sizeof value, ".\\save\\save.ini");
    return value;
}

// Each row puts one line-up on the map, runs the check once and compares the whole screen stack.
// The check has to take the mission's own entry off and leave what lies beneath it.
TEST_F(TurnsTest, EveryEndOfAMissionPushesItsScreensInReverse) {
    struct Case {
        const char* name;
        u8 mode;
        bool americans;
        bool germans;
        bool panicking;
        // Listed from the bottom of the stack up, so the last one runs first: after a lost
        // campaign mission the score screen comes up and the award screen follows it.
        std::vector<ScreenRunner> after;
    };
    const std::vector<Case> cases = {
        {"training won",
         WorldMode::kTraining,
         true,
         false,
         false,
         {RunMainMenu, RunBase, RunScoreScreen}},
        {"training lost",
         WorldMode::kTraining,
         false,
         true,
         false,
         {RunMainMenu, RunBase, RunScoreScreen}},
        {"campaign lost",
         WorldMode::kCampaign,
         false,
         true,
         false,
         {RunAwardScreen, RunScoreScreen}},
        {"company panicking",
         WorldMode::kCampaign,
         true,
         true,
         true,
         {RunAwardScreen, RunScoreScreen}},
    };
    for (const Case& c : cases) {
        world->mode = c.mode;
        // The rows share one world and one stack. Without the reset, the quit flag and the screens
        // of the row before would still be there and could hide a failure.
        world->quit = 0;
        ClearScreenStack();
        // This entry stands for whatever was under the mission; it has to come through untouched
        // as the first element of the expected stack.
        PushScreen(NoRunner);
        PushScreen(RunTacticalMission);
        Soldier* us = c.americans ? AddSoldier(3, 3, true) : nullptr;
        Soldier* german = c.germans ? AddSoldier(9, 9, false) : nullptr;
        if (us && c.panicking) {
            // With a German still on the map neither side is gone, so here the end can only come
            // from the lone American's think routine.
            us->thinkRoutine = &AI::ThinkHold;
        }
        EXPECT_TRUE(CheckMissionEnd()) << c.name;
        EXPECT_EQ(world->quit, 1) << c.name;
        std::vector<ScreenRunner> expected = {NoRunner};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(Stack(), expected) << c.name;
        // The next row's outcome depends on who is present, so both soldiers leave the map before
        // they are deleted. A side that the row left out is null here.
        for (Soldier* s : {us, german}) {
            if (s) {
                TakeOffMap(s);
                DeleteWithContents(s);
            }
        }
    }
}

TEST_F(TurnsTest, AMapWithBothSidesGoesOn) {
    AddSoldier(3, 3, true);
    AddSoldier(9, 9, false);
    EXPECT_FALSE(CheckMissionEnd());
    EXPECT_EQ(world->quit, 0);
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunTacticalMission});
}

// One German and no American ends the mission as event 57 with result 1; event 56 is its
// counterpart with result 0. A two-player game goes to the score screen alone, without the award
// screen.
TEST_F(TurnsTest, TwoPlayerEndsTravelAsGameEvents) {
    netLink.isStarted = [] { return true; };
    AddSoldier(9, 9, false);
    EXPECT_TRUE(CheckMissionEnd());
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent().back().kind, NetMessageKind::kGameEvent);
    EXPECT_EQ(Sent().back().type, 57);
    EXPECT_EQ(world->quit, 1);
    EXPECT_EQ(netGameResult, 1);
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunScoreScreen});
}

// The company leaves by the north edge at a given time after the operation's start (00:00 on
// day 0 for operation numbers without a start time of their own).
inline int diaryShown = 0;

class LeavingTest : public TurnsTest {
protected:
    void SetUp() override {
        TurnsTest::SetUp();
        // The diary between the maps is modal; here it only counts its showings.
        diaryShown = 0;
        frontEnd.runDiaryScreen = [] { ++diaryShown; };
    }
    // The hours are split into day and hour: 59 becomes 11:00 on day 2. The casts are needed
    // because the arithmetic yields int, which braces will not narrow to i8.
    void LeaveNorthAfter(i8 hours, i8 minutes) {
        saveGame->missionNumber = Campaign::kNoOperation;
        saveGame->mapGrid.SetCurrent(2, 3);
        saveGame->clock =
            DDayTime{0, minutes, static_cast<i8>(hours % 24), static_cast<i8>(hours / 24)};
        // Only a German is left on the map. With no exit direction that would count as a lost
        // mission; the direction set below turns it into a departure.
        AddSoldier(9, 9, false);
        scenario->exitDirection = 1;
    }
};

// The move to the next map costs two hours, so leaving at 59:00 would mean arriving at 61:00,
// which is too late. The grid row stays 3 because the campaign ends before the move.
TEST_F(LeavingTest, SixtyOneHoursAfterTheStartTimeIsUp) {
    LeaveNorthAfter(59, 0);
    // The time-up message closes at its first pass, as OK would.
    messageScreenPass = [] {
        if (endPrimaryScreen) {
            endPrimaryScreen->done = 1;
        }
    };
    EXPECT_TRUE(CheckMissionEnd());
    // The hook is a global, so it is cleared before a later test can meet it.
    messageScreenPass = nullptr;
    EXPECT_EQ(Stack(), (std::vector<ScreenRunner>{RunAwardScreen, RunScoreScreen}));
    EXPECT_EQ(saveGame->mapGrid.MapY, 3);
}

// The last minute that still passes: 58:59 plus two hours is 60:59. The test then follows the
// whole move, from the grid, clock and diary to the files on disk and the man left behind.
TEST_F(LeavingTest, SixtyHoursAndAHalfStillLoadTheNextMapAndItsFiles) {
    LeaveNorthAfter(58, 59);
    Soldier* fallen = AddSoldier(5, 5, true);
    fallen->status = LivingStatus::kOutOfAction;
    // Off the player's list he no longer counts among the company, but he still lies on the map
    // and in the living list, where the disposal finds him.
    scenario->usObjectsList.Detach(fallen);
    ProjectileWeapon* gun = GiveGun(fallen, 1, 8);
    // The id is taken now because the check deletes the gun. Afterwards only a lookup by id is
    // valid, not the pointer.
    const u16 gunId = gun->GetId();
    saveGame->diaryPageCount = 4;
    EXPECT_TRUE(CheckMissionEnd());
    EXPECT_EQ(world->quit, 1);
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunTacticalMission}); // the runner starts again
    EXPECT_EQ(saveGame->mapGrid.MapX, 2);
    EXPECT_EQ(saveGame->mapGrid.MapY, 2);
    EXPECT_EQ(saveGame->diaryPageCount, 5);
    // The page of the map left is stored and shown.
    EXPECT_EQ(diaryShown, 1);
    EXPECT_EQ(std::filesystem::file_size("save/pages.sav"), 3094u);
    EXPECT_EQ(saveGame->savedCurrentPlayerId, -1);
    EXPECT_EQ(saveGame->landingPending, 0);
    EXPECT_EQ(scenario->exitDirection, 0u);
    // He left at 10:59 on day 2, and two hours later it is 12:59 on the same day.
    EXPECT_EQ(saveGame->clock, (DDayTime{0, 59, 12, 2}));
    // The map left is saved under its own position, the campaign under the new one.
    EXPECT_TRUE(std::filesystem::exists("save/m20.tsm"));
    // A second campaign object is filled from disk, so row 2 here proves that the file was written
    // after the grid had moved, not before.
    Campaign reread;
    ASSERT_EQ(reread.Load(), 0);
    EXPECT_EQ(reread.mapGrid.MapY, 2);
    EXPECT_EQ(Ini("Description"), "Temp save game");
    EXPECT_EQ(Ini("Section"), "1");
    // The casualty went with what he carried.
    EXPECT_EQ(scenario->GetObject(gunId), nullptr);
    // The one left is the German added by LeaveNorthAfter.
    EXPECT_EQ(scenario->livingObjectsList.Count(), 1u);
    const std::string events = Log("eventlog.txt");
    EXPECT_NE(events.find("   === Disposing of 3 objects ==="), std::string::npos);
    EXPECT_NE(events.find("   === Moved, Nulled, and Deleted 3 objects ==="), std::string::npos);
}

TEST_F(LeavingTest, AnUnwritableCampaignFileLeavesSaveIniAsItWas) {
    LeaveNorthAfter(10, 0);
    // A directory with the file's name makes it impossible to open for writing. The move itself
    // still goes through, but save.ini gets no description for a save that failed.
    std::filesystem::create_directory("save/campaign.sav");
    EXPECT_TRUE(CheckMissionEnd());
    EXPECT_EQ(saveGame->mapGrid.MapY, 2);
    EXPECT_EQ(Ini("Description"), "");
}

TEST_F(LeavingTest, AGridPositionOffTheGridIsRefused) {
    LeaveNorthAfter(10, 0);
    // This replaces the position set by the helper. North of row 0 there is no map, so the row
    // stays 0, the refusal is logged and the campaign goes to its closing screens.
    saveGame->mapGrid.SetCurrent(2, 0);
    EXPECT_TRUE(CheckMissionEnd());
    EXPECT_EQ(saveGame->mapGrid.MapY, 0);
    EXPECT_EQ(Stack(), (std::vector<ScreenRunner>{RunAwardScreen, RunScoreScreen}));
    EXPECT_NE(Log("errorlog.txt").find("refused"), std::string::npos);
}

TEST_F(TurnsTest, DisposalTakesTheFallenAndTheSurrenderedAndKeepsTheFighters) {
    Soldier* fighter = AddSoldier(3, 3, false);
    Soldier* captured = AddSoldier(4, 4, false);
    captured->status = LivingStatus::kSurrendered;
    Soldier* american = AddSoldier(5, 5, true);
    american->status = LivingStatus::kSurrendered;
    // The roster entry is tied to the soldier by character number; through it the disposal can
    // record his fate after the soldier himself is gone.
    saveGame->soldiers[0].characterNumber = static_cast<i8>(american->GetCharacterNumber());
    EquipmentItem* kit = GiveItem(captured, 0);
    const u16 kitId = kit->GetId();
    // From here on captured, american and kit point to deleted objects, so the checks use lists,
    // ids and the tile.
    DisposeOfObjects();
    EXPECT_TRUE(scenario->livingObjectsList.Contains(fighter));
    EXPECT_EQ(scenario->livingObjectsList.Count(), 1u);
    EXPECT_EQ(scenario->GetObject(kitId), nullptr);
    EXPECT_EQ(saveGame->soldiers[0].fate, SoldierFate::kLeftBehind);
    EXPECT_EQ(At(4, 4)->contents.Count(), 0u);
}

TEST_F(TurnsTest, TheMapsActCompletesOnceItsGermansAreGone) {
    world->mode = WorldMode::kTraining;
    saveGame->secMissionAct[0] = 12;
    MissionMarker* marker = Enter(new MissionMarker(12));
    scenario->triggerList.Append(marker);
    PutOn(marker, 6, 6);
    AddSoldier(3, 3, true);
    Soldier* german = AddSoldier(9, 9, false);
    StartOfTurnUpdate();
    EXPECT_EQ(scenario->triggerList.Count(), 1u); // Germans still there
    TakeOffMap(german);
    DeleteWithContents(german);
    // Act 12 needs demolition charges; an act the turn change completes is 15.
    marker->act = 22;
    saveGame->secMissionAct[0] = 22;
    // Starting from zero, the 30 read below is what this act alone brought.
    saveGame->score.points = 0;
    StartOfTurnUpdate();
    EXPECT_EQ(saveGame->score.points, 30);
    EXPECT_TRUE(scenario->triggerList.IsEmpty());
    EXPECT_EQ(At(6, 6)->contents.Count(), 0u);
    EXPECT_EQ(world->quit, 0); // no movie and no screen in training for a secondary act
}

// No German is on the map, so the act's marker would be due. The event marker at the head of the
// list holds it back first, and once that is gone the act's own condition does.
TEST_F(TurnsTest, AnEventMarkerFirstOrAnUnsprungAmbushCompletesNothing) {
    SpecialEventMarker* event = Enter(new SpecialEventMarker(10));
    MissionMarker* marker = Enter(new MissionMarker(0));
    scenario->triggerList.Append(event);
    scenario->triggerList.Append(marker);
    saveGame->primaryMissionAct = 0;
    AddSoldier(3, 3, true);
    StartOfTurnUpdate();
    EXPECT_EQ(scenario->triggerList.Count(), 2u);
    scenario->triggerList.Detach(event);
    // The table entry is cleared before the delete, or the id would still lead to freed memory.
    scenario->objectTable[event->GetId()] = nullptr;
    delete event;
    StartOfTurnUpdate(); // act 0 waits for the ambush
    EXPECT_EQ(scenario->triggerList.Count(), 1u);
}

TEST_F(TurnsTest, TheDepartingSoldierLeavesThePlayersSideForTheCorner) {
    Soldier* s = AddSoldier(7, 7, true);
    scenario->activeObjectsList.Add(s);
    currentPlayer = s;
    departurePending = 1;
    // One call has to clear the request, take him out of both lists, move him to tile (0,0) and
    // set him fleeing, out of the player's hands.
    FinishPendingDeparture();
    EXPECT_EQ(departurePending, 0);
    EXPECT_FALSE(scenario->usObjectsList.Contains(s));
    EXPECT_FALSE(scenario->activeObjectsList.Contains(s));
    EXPECT_EQ(s->GetContainer(), At(0, 0));
    EXPECT_TRUE(s->IsFleeing());
    EXPECT_FALSE(s->IsPlayerControlled());
}

TEST(MarkerPoints, ByActAndClock) {
    struct Case {
        i32 act;
        i32 minutes;
        i32 points;
    };
    Campaign campaign;
    saveGame = &campaign;
    // The pairs sit on either side of a deadline: act 8 drops from 50 to 20 at minute 660 (11:00),
    // act 1 at 5760 (four full days). Act 2 keeps 50 across 510. Acts 9 and 26 give 30 whatever
    // the time, and 27 and -1 lie outside the range.
    for (const Case& c :
         {Case{2, 509, 50}, Case{2, 510, 50}, Case{8, 659, 50}, Case{8, 660, 20}, Case{1, 5759, 50},
          Case{1, 5760, 20}, Case{9, 0, 30}, Case{26, 9999, 30}, Case{27, 0, 0}, Case{-1, 0, 0}}) {
        DDayTimeFromMinutes(campaign.clock, c.minutes);
        MissionMarker marker(c.act);
        EXPECT_EQ(MissionMarkerPointValue(&marker), c.points) << c.act << " " << c.minutes;
    }
    // The global must not outlive the local campaign it points to.
    saveGame = nullptr;
    // For the first acts the number in the name is the act plus one. Later ones go by letter: act
    // 10 is B, and 16 acts on, act 26 is R.
    EXPECT_STREQ(MissionMovies[0], "MM#1.smk");
    EXPECT_STREQ(MissionMovies[8], "MM#9.smk");
    EXPECT_STREQ(MissionMovies[10], "Sm-B.smk");
    EXPECT_STREQ(MissionMovies[26], "Sm-R.smk");
}

} // namespace
} // namespace turnstest
