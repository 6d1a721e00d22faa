// The Campaign record: acts, the stick's results, score, the D-Day clock and its texts, and the
// campaign file saved and read back, with hostile files refused.
#include "base/bytes.h"
#include "model/scenario/campaign.h"
#include "model/scenario/limbo.h"
#include "platform/win32.h"

#include "test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Two campaigns count as equal here when their written bytes match, so a field that Write leaves
// out could differ without a test noticing.
std::vector<u8> Bytes(const Campaign& campaign) {
    ByteWriter out;
    campaign.Write(out);
    return out.Buffer();
}

// ---- the clock --------------------------------------------------------------------------------

TEST(DDayClock, Texts) {
    // The three formatters share this buffer, so each text is compared before the next call
    // overwrites it. Initialisers run seconds, minutes, hours, day: {0, 30, 14, 2} is 14:30 two
    // days after D-Day. FormatDDayTime leaves the day unpadded ("+ 2"), FormatDDay pads it to two
    // digits ("+ 02"), and day 0 drops the plus sign in both.
    char text[kClockTextSize];
    struct Case {
        DDayTime clock;
        const char* dayTime;
        const char* day;
        const char* time;
    };
    const Case cases[] = {
        {{0, 7, 5, 0}, "D-Day, 0507", "D-Day", "0507hrs"},
        {{0, 30, 14, 2}, "D-Day + 2, 1430", "D-Day + 02", "1430hrs"},
        {{59, 59, 23, 12}, "D-Day + 12, 2359", "D-Day + 12", "2359hrs"},
        {{0, 0, 0, 0}, "D-Day, 0000", "D-Day", "0000hrs"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FormatDDayTime(c.clock, text), c.dayTime);
        EXPECT_STREQ(FormatDDay(c.clock, text), c.day);
        EXPECT_STREQ(FormatClock(c.clock, text), c.time);
    }
}

TEST(DDayClock, AddingCarriesOnceIntoTheNextUnit) {
    DDayTime t{50, 59, 0, 0};
    // 50 + 23 = 73 seconds leaves 13 and carries a minute; 59 + 1 minutes then carries in turn, so
    // the hour becomes 1.
    DDayTimeAddSeconds(t, 23);
    EXPECT_EQ(t, (DDayTime{13, 0, 1, 0}));

    t = {0, 10, 23, 0};
    DDayTimeAddHours(t, 1);
    EXPECT_EQ(t, (DDayTime{0, 10, 0, 1}));

    t = {0, 50, 23, 3};
    DDayTimeAddMinutes(t, 15);
    EXPECT_EQ(t, (DDayTime{0, 5, 0, 4}));

    // a span of more than one unit carries once only: callers split it
    t = {0, 0, 0, 0};
    // 130 seconds leave 130 mod 60 = 10 and carry a single minute. Pieces of at most 60 seconds
    // never need a second carry, since 59 + 60 = 119.
    DDayTimeAddSeconds(t, 130);
    EXPECT_EQ(t, (DDayTime{10, 1, 0, 0}));

    // the largest sums stay in range of the byte fields' arithmetic
    t = {59, 59, 23, 0};
    DDayTimeAddSeconds(t, 255);
    DDayTimeAddMinutes(t, 255);
    DDayTimeAddHours(t, 255);
    EXPECT_GE(t.seconds, 0);
    EXPECT_GE(t.minutes, 0);
    EXPECT_GE(t.hours, 0);
}

TEST(DDayClock, MinutesAndDifferences) {
    DDayTime t;
    // 3000 minutes are 2 x 1440 + 120, hence day 2 at 02:00. Converting back ignores the 40
    // seconds set below, and the next DDayTimeFromMinutes clears them to 0.
    DDayTimeFromMinutes(t, 3000);
    EXPECT_EQ(t, (DDayTime{0, 0, 2, 2}));
    t.seconds = 40;
    EXPECT_EQ(DDayTimeToMinutes(t), 3000);
    DDayTimeFromMinutes(t, 600);
    EXPECT_EQ(t, (DDayTime{0, 0, 10, 0}));
    // Day 1 at 01:05 is minute 1505 and day 0 at 23:50 is minute 1430, which gives 75. Seconds do
    // not count, and the sign follows first minus second.
    EXPECT_EQ(DDayTimeDiffMinutes(DDayTime{0, 5, 1, 1}, DDayTime{30, 50, 23, 0}), 75);
    EXPECT_EQ(DDayTimeDiffMinutes(DDayTime{0, 50, 23, 0}, DDayTime{0, 5, 1, 1}), -75);
}

TEST(DDayClock, HoursSinceTheOperationStarted) {
    struct Case {
        DDayTime clock;
        i64 operation;
        int hours;
    };
    const Case cases[] = {
        {{0, 48, 1, 0}, 0, 0}, // 59 minutes after 00:49
        {{0, 49, 1, 0}, 0, 1},  {{0, 37, 1, 0}, 8, 0},
        {{0, 37, 2, 0}, 8, 1},  {{0, 0, 0, 0}, 0, 0}, // 49 minutes before the start truncates to 0
        {{0, 0, 22, 0}, 3, 20},                       // 01:02 start
        {{0, 0, 1, 1}, 0, 24},  {{0, 30, 2, 0}, -1, 2}, // no operation: from 00:00
        {{0, 30, 2, 0}, 9, 2},  {{0, 30, 2, 0}, 0xFFFFFFFFll, 2},
    };
    for (const Case& c : cases) {
        // The minutes since the operation's own start are cut to whole hours, toward zero.
        // Operation 3 starts at 01:02, so 22:00 is 20 hours 58 minutes later and gives 20; for
        // operation 0, day 1 at 01:00 is 24 hours 11 minutes after 00:49 and gives 24.
        EXPECT_EQ(HoursSinceMissionStart(c.clock, c.operation), c.hours)
            << c.operation << " " << int(c.clock.hours) << ":" << int(c.clock.minutes);
    }
    // the one-argument form reads the running campaign
    Campaign campaign;
    campaign.missionNumber = 8;
    // This global points at a local object, so it has to go back to null before the test ends.
    // Operation 8 starts at 01:37, which puts 02:36 only 59 minutes in; with the pointer null the
    // count runs from 00:00 and gives 2.
    saveGame = &campaign;
    EXPECT_EQ(HoursSinceMissionStart(DDayTime{0, 36, 2, 0}), 0);
    saveGame = nullptr;
    EXPECT_EQ(HoursSinceMissionStart(DDayTime{0, 36, 2, 0}), 2);
}

// ---- acts -------------------------------------------------------------------------------------

TEST(CampaignActs, StartingASecondaryActIsNotStartedUntilItIsInForce) {
    Campaign c;
    // StartAct fills assignedAct and sets the status to 1 but leaves secMissionAct alone. The act
    // counts as current or started only once AssignSecondaryAct has filled secMissionAct, and that
    // call keeps the status of 1.
    c.StartAct(12);
    EXPECT_EQ(c.assignedAct[0], 12);
    EXPECT_EQ(c.secActStatus[0], 1);
    EXPECT_FALSE(c.IsActStarted(12));
    EXPECT_FALSE(c.IsCurrentAct(12));
    c.AssignSecondaryAct(12);
    EXPECT_EQ(c.events.orderAct, 12);
    EXPECT_EQ(c.secMissionAct[0], 12);
    EXPECT_TRUE(c.IsActStarted(12));
    EXPECT_TRUE(c.IsCurrentAct(12));
    c.CompleteAct(12);
    EXPECT_TRUE(c.IsActDone(12));
    EXPECT_FALSE(c.IsActStarted(12));
}

TEST(CampaignActs, PrimaryAndTwoSecondarySlots) {
    Campaign c;
    c.primaryMissionAct = 4;
    EXPECT_TRUE(c.IsCurrentAct(4));
    EXPECT_FALSE(c.IsActStarted(4));
    c.StartAct(4);
    EXPECT_TRUE(c.IsActStarted(4));
    c.CompleteAct(4);
    EXPECT_TRUE(c.IsActDone(4));

    c.AssignSecondaryAct(10);
    c.AssignSecondaryAct(11); // the first slot holds 10: into the second
    EXPECT_EQ(c.assignedAct[1], 11);
    EXPECT_EQ(c.secMissionAct[1], 11);
    c.AssignSecondaryAct(10); // the same act again stays in the first
    EXPECT_EQ(c.assignedAct[0], 10);
    c.StartAct(11);
    EXPECT_EQ(c.secActStatus[1], 1);
    c.StartAct(20); // neither assigned, first taken: the second is overwritten
    EXPECT_EQ(c.assignedAct[1], 20);

    // completing an act not in force takes a free slot; with both in force nothing changes
    Campaign d;
    d.CompleteAct(15);
    EXPECT_EQ(d.secMissionAct[0], 15);
    EXPECT_EQ(d.secActStatus[0], -1);
    d.CompleteAct(16);
    EXPECT_EQ(d.secMissionAct[1], 16);
    // Both slots hold a completed act now, so a third finds no room. Comparing whole records shows
    // that no other field changes either.
    const std::vector<u8> before = Bytes(d);
    d.CompleteAct(17);
    EXPECT_EQ(Bytes(d), before);
    EXPECT_FALSE(d.IsCurrentAct(17));
}

TEST(CampaignActs, NegativeActsAreNeverCurrent) {
    Campaign c; // every act field -1
    // Unset act fields hold -1, so a bare comparison would match act -1. Since -1 is also the
    // status of a completed act, an empty slot could even read as done; the queries therefore have
    // to reject negative numbers.
    EXPECT_FALSE(c.IsCurrentAct(-1));
    EXPECT_FALSE(c.IsActStarted(-1));
    c.secActStatus[0] = -1;
    EXPECT_FALSE(c.IsActDone(-1));
}

// ---- results and score ------------------------------------------------------------------------

TEST(CampaignResults, ByCharacterNumber) {
    Campaign c;
    for (i32 i = 0; i < 18; ++i) {
        // Numbers 10 to 27 sit at indexes 0 to 17, so a lookup that mistook the number for an
        // index would miss: number 12 is soldier 2.
        c.soldiers[i].characterNumber = static_cast<i8>(10 + i);
    }
    c.AddSoldierKills(12, 3);
    c.AddSoldierKills(12, 1);
    c.AddSoldierVehicleKills(27, 2);
    c.AddSoldierScore(10, -4);
    c.SetSoldierStatus(15, SoldierFate::kCaptured);
    EXPECT_EQ(c.soldiers[2].kills, 4);
    EXPECT_EQ(c.soldiers[17].vehicleKills, 2);
    EXPECT_EQ(c.soldiers[0].personalScore, -4);
    EXPECT_EQ(c.soldiers[5].fate, SoldierFate::kCaptured);
    const std::vector<u8> before = Bytes(c);
    c.AddSoldierKills(99, 1);
    c.SetSoldierStatus(-1, 1);
    // 266 cut down to eight bits is 10, the number of soldier 0, so narrowing the argument before
    // the comparison would credit him.
    c.AddSoldierScore(10 + 256, 1); // not a byte's number
    EXPECT_EQ(Bytes(c), before);
}

TEST(CampaignResults, ScoreAndPossible) {
    Campaign c;
    EXPECT_EQ(c.score.GetPossible(), 110);
    c.score.extraPossible = 60;
    EXPECT_EQ(c.score.GetPossible(), 170);
    c.missionNumber = 0;
    c.clock = {0, 49, 3, 0};
    c.score.points = 40;
    // The hours since the operation's start are added to the points: 03:49 is three hours after
    // 00:49, so 40 + 3 = 43. Below, 65535 + 3 wraps to 2.
    EXPECT_EQ(c.GetScore(), 43);
    // 16-bit sum
    c.score.points = 0xFFFF;
    EXPECT_EQ(c.GetScore(), 2);
    c.missionNumber = Campaign::kNoOperation;
    c.score.points = 0;
    EXPECT_EQ(c.GetScore(), 3);
    // no map: the points only
    c.score.points = 5;
    c.score.Add(30);
    EXPECT_EQ(c.score.GetPoints(), 35);
}

TEST(CampaignResults, LimboDamagePassesEveryLivingMember) {
    Campaign c;
    static int calls = 0;
    calls = 0;
    transitionBleedingRule = [](LivingObject*) { ++calls; };
    c.ApplyLimboTransitionDamage(); // an empty Limbo
    EXPECT_EQ(calls, 0);
    // The hook is global, and left in place it would still be called by later tests.
    transitionBleedingRule = nullptr;
}

// ---- the campaign file ------------------------------------------------------------------------

class CampaignFile : public ::testing::Test {
protected:
    void SetUp() override {
        CreateDirectoryA("save", nullptr);
        saved.primaryMissionAct = 2;
        saved.AssignSecondaryAct(14);
        saved.StartAct(14);
        saved.mapGrid.mapNumbers[7] = 213;
        // Column 1, row 1 is cell 1 x 6 + 1 = 7, the one given number 213 above. The event log
        // line checked later names the cell, 7, and not the number.
        saved.mapGrid.SetCurrent(1, 1);
        saved.clock = {12, 34, 5, 1};
        saved.soldiers[0] = {1, 4, 7, 3, 2, 0, 1};
        saved.missionNumber = 2;
        saved.landingPending = 0;
        // 9999 here and 127 below are the largest values the loader accepts; the hostile cases
        // show 10000 and 128 refused.
        saved.savedCurrentPlayerId = 9999;
        saved.diaryPageCount = 127;
        ASSERT_EQ(saved.Save(), 0);
        bytes = TempDir::Read("save/campaign.sav");
    }

    TempDir dir;
    Campaign saved;
    std::string bytes;
};

TEST_F(CampaignFile, SavedAndReadBackWhole) {
    ASSERT_EQ(bytes.size(), 356u);
    EXPECT_EQ(bytes, testutil::AsString(Bytes(saved)));
    EXPECT_NE(TempDir::Read("eventlog.txt").find("  Saving Campaign on map 7"), std::string::npos);
    Campaign loaded;
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_EQ(Bytes(loaded), Bytes(saved));
    ASSERT_EQ(loaded.Save(), 0);
    EXPECT_EQ(TempDir::Read("save/campaign.sav"), bytes);

    // a training record beyond the ninth map has no operation
    Campaign training;
    training.missionNumber = Campaign::kNoOperation;
    ASSERT_EQ(training.Save("save/training.sav"), 0);
    Campaign back;
    EXPECT_EQ(back.Load("save/training.sav"), 0);
    EXPECT_EQ(back.missionNumber, Campaign::kNoOperation);
}

TEST_F(CampaignFile, MissingFileAnswersMinusOne) {
    Campaign mine;
    EXPECT_EQ(mine.Load("save/none.sav"), -1);
    EXPECT_EQ(Bytes(mine), Bytes(Campaign{}));
}

TEST_F(CampaignFile, HostileFilesAreRefusedAndTheRecordKept) {
    auto put = [](size_t offset, u8 value) {
        return [offset, value](std::string& b) { b[offset] = static_cast<char>(value); };
    };
    auto putI32 = [](size_t offset, i32 value) {
        return [offset, value](std::string& b) {
            StoreU32(reinterpret_cast<u8*>(&b[offset]), static_cast<u32>(value));
        };
    };
    auto putI16 = [](size_t offset, i16 value) {
        return [offset, value](std::string& b) {
            StoreU16(reinterpret_cast<u8*>(&b[offset]), static_cast<u16>(value));
        };
    };
    struct Case {
        const char* name;
        std::function<void(std::string&)> edit;
    };
    // Each edit spoils one thing in an otherwise valid file, often by a single step past the
    // range: columns run 0 to 5 and rows 0 to 6, so 6 and 7 are the first bad values. Single bytes
    // are signed where 0xFF stands for -1, 0xFE for -2 and 0xFB for -5.
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"one byte short", [](std::string& b) { b.pop_back(); }},
        {"one byte long", [](std::string& b) { b.push_back('\0'); }},
        {"order act 27", put(0, 27)},
        {"movie act -2", put(1, 0xFE)},
        {"primary act 27", put(6, 27)},
        {"assigned act 100", put(8, 100)},
        {"secondary act -5", put(9, 0xFB)},
        {"primary status 2", put(11, 2)},
        {"secondary status -2", put(13, 0xFE)},
        {"map column 6", putI32(98, 6)},
        {"map column -1", putI32(98, -1)},
        {"map row 7", putI32(102, 7)},
        {"seconds 60", put(110, 60)},
        {"minutes -1", put(111, 0xFF)},
        {"hours 24", put(112, 24)},
        {"day -1", put(113, 0xFF)},
        {"operation 9", putI32(348, 9)},
        {"operation -2", putI32(348, -2)},
        {"current player 10000", putI16(353, 10000)},
        {"current player -2", putI16(353, -2)},
        {"diary pages 128", put(355, 128)},
    };
    for (const Case& c : cases) {
        std::string changed = bytes;
        c.edit(changed);
        TempDir::Write("save/campaign.sav", changed);
        Campaign mine;
        // This clock differs both from a new record's and from the file's {12, 34, 5, 1}, so a
        // reset or a half-copied file would show. The diary count is the last byte, 355, so the
        // loader has to check everything before it replaces the record.
        mine.clock = {1, 1, 1, 1};
        const std::vector<u8> before = Bytes(mine);
        EXPECT_EQ(mine.Load(), -1) << c.name;
        EXPECT_EQ(Bytes(mine), before) << c.name;
    }
    EXPECT_NE(TempDir::Read("loadlog.txt").find("Campaign file save\\campaign.sav refused"),
              std::string::npos);
}

} // namespace
