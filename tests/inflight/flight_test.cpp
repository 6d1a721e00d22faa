// The drop flight played in-process: the clips chosen for each outcome (a recording player in
// place of the video), the skip keys on the real clips, a missing clip, the summary's boxes,
// texts and colours, the two typed codes and what the flight hands the mission.
#include "campaign/base/base_rooms.h"
#include "campaign/base/inflight.h"
#include "engine/app/options.h"
#include "frontend/frontend_fixture.h"
#include "model/objects/soldier_record.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "platform/backend.h"
#include "run_game.h"
#include "tactical/info_bar_common.h"
#include "tactical/world.h"
#include "tactical_infobar/started_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using frontendtest::ScriptedRandom;
using frontendtest::Stack;

// One call to the movie player as Record saw it. Equality takes in the caption and the position
// too, so a right clip at the wrong place or with the wrong text still fails a comparison.
struct Played {
    std::string clip;
    std::string caption;
    i32 x;
    i32 y;
    bool operator==(const Played& o) const {
        return clip == o.clip && caption == o.caption && x == o.x && y == o.y;
    }
};
// Filled by Record in play order and emptied in SetUp. A test that runs the narrative twice has to
// clear it between the runs.
std::vector<Played> played;
bool skipAtFirst = false;

// Takes the place of the video through inflightMoviePlayer. The strings are copied, so the list
// stays valid after the caller's buffers change. With skipAtFirst set, the skip flag goes up
// during the very first clip, as if a key had been pressed while it played.
void Record(const char* clip, const char* caption, i32 x, i32 y) {
    played.push_back({clip, caption, x, y});
    if (skipAtFirst) {
        inflight.skip = 1;
    }
}

std::string Entry(i32 n) {
    return LoadTextEntry("text\\inflight.trc", n).Text();
}

// Gives each test a mission with a chosen stick, a new campaign and a cleared flight state. The
// code under test works on the globals currentMission, saveGame and inflight, so SetUp fills them
// and TearDown empties them again.
class Flight : public ::testing::Test {
protected:
    void SetUp() override {
        mission = new Mission(0);
        i32 n = 0;
        // Takes the first available places in roster order until the stick is full. n serves as
        // both seat and index into chosen: if place 0 is unavailable and place 1 is free,
        // chosen[0] is 1 and that man gets seat 0.
        for (i32 place = 0; place < kRosterPlaces && n < kStickSize; ++place) {
            if (mission->slots[place].slotStatus != kPlaceAvailable) {
                continue;
            }
            mission->slots[place].slotStatus = kPlaceChosen;
            mission->slots[place].seat = n;
            mission->slots[place].kit.AddWeapon(5, 1);
            mission->chosen[n++] = static_cast<i8>(place);
        }
        mission->chosenCount = static_cast<u8>(n);
        currentMission = mission;
        saveGame = new Campaign();
        // The flight state is a global that outlives a test, so it is reset as a whole and not
        // field by field.
        inflight = InflightState{};
        LoadInflightTexts();
        played.clear();
        skipAtFirst = false;
        ClearScreenStack();
    }
    void TearDown() override {
        inflightMoviePlayer = nullptr;
        // Deletion goes through the globals and not the fixture's pointer, so whatever record they
        // hold at the end is the one freed.
        delete currentMission;
        currentMission = nullptr;
        delete saveGame;
        saveGame = nullptr;
        ClearScreenStack();
    }
    // Builds the expected line from the soldier's own file: rank name, a space, last name. Files
    // count from 1 and places from 0, so place 0 reads soldier01.dat. Rank names begin at entry
    // 28, so rank 2 takes entry 30.
    std::string Line(i32 position) {
        SoldierRecord record;
        char name[32];
        std::snprintf(name, sizeof(name), "soldier%02d.dat", mission->chosen[position] + 1);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(record.ReadFile(InfoBarPath(name, kPathData)));
        return std::string(
                   LoadTextEntry("text\\ranks.trc", static_cast<i32>(record.Rank()) + 28).Text()) +
               " " + record.LastName();
    }
    Mission* mission = nullptr;
};

TEST_F(Flight, EachOutcomeHasItsClipsAndCaptions) {
    inflightMoviePlayer = Record;
    mission->chosenCount = 5;
    inflight.flightKind = 1;
    // Traced with the script below: man 0 draws 2 of 4 for jump3, then 1 of 2 for landsaf3. Man 1
    // draws 0 for jump1 and man 2 draws 3 for jump4, with no pick of their own. Man 3 draws 1 for
    // jump2, then 1 of 3 for lostgrp3. Man 4 draws 0 for jump1.
    const JumpCodes codes[5] = {{11, 3}, {6, 1}, {9, 10}, {9, 2}, {19, 9}};
    for (i32 i = 0; i < 5; ++i) {
        inflight.codes[i] = codes[i];
    }
    // The jump clip of each man, then his own picks.
    ScriptedRandom random({2, 1, 0, 3, 1, 1, 0});
    RunJumpNarrative();
    EXPECT_EQ(ScriptedRandom::asked, (std::vector<u32>{4, 2, 4, 4, 4, 3, 4}));
    // The ending that each jump caption adds to the man's line. The stored line stays without it,
    // which the last check of this test confirms.
    const std::string s = Entry(26);
    const std::vector<Played> expected = {
        {"SomWhere.smk", "", 0, 0},         {"planflak.smk", Entry(0), 0, 60},
        {"jump3.smk", Line(0) + s, 0, 60},  {"landsaf1.smk", Entry(14), 0, 60},
        {"landsaf3.smk", Entry(6), 0, 60},  {"jump1.smk", Line(1) + s, 0, 60},
        {"chutfal1.smk", Entry(14), 0, 60}, {"chutfal2.smk", Entry(14), 0, 60},
        {"chutfal3.smk", Entry(4), 0, 60},  {"jump4.smk", Line(2) + s, 0, 60},
        {"lostgrp1.smk", Entry(13), 0, 60}, {"jump2.smk", Line(3) + s, 0, 60},
        {"lostgrp3.smk", Entry(5), 0, 60},  {"jump1.smk", Line(4) + s, 0, 60},
        {"landsaf1.smk", Entry(14), 0, 60}, {"shtgerm2.smk", Entry(14), 0, 60},
        {"shtgerm1.smk", Entry(12), 0, 60},
    };
    EXPECT_EQ(played, expected);
    EXPECT_EQ(inflight.lines[0].Text(), Line(0));
}

TEST_F(Flight, TheAircraftBlowsUpOnceAndSkippedClipsStillDraw) {
    inflightMoviePlayer = Record;
    mission->chosenCount = 4;
    inflight.flightKind = 0;
    // Two men share code 255, yet planxpld.smk plays once while planeHitCount reaches 2. The man
    // after them gets no jump clip and no draw for one, so the bounds asked are 4 and 2 for the
    // first man and 2 for the last.
    const JumpCodes codes[4] = {{11, 3}, {255, 0}, {255, 0}, {13, 4}};
    for (i32 i = 0; i < 4; ++i) {
        inflight.codes[i] = codes[i];
    }
    {
        ScriptedRandom random({0, 0, 0, 0});
        RunJumpNarrative();
    }
    std::vector<std::string> clips;
    for (const Played& p : played) {
        clips.push_back(p.clip);
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"SomWhere.smk", "plandvrt.smk", "jump1.smk",
                                               "landsaf1.smk", "landsaf2.smk", "planxpld.smk",
                                               "landsaf1.smk", "landinju.smk"}));
    EXPECT_EQ(inflight.planeHitCount, 2);
    // Skipped from the first clip on: nothing more plays, and the draws are the same.
    played.clear();
    // Put back by hand so that the second run starts from the same count as the first.
    inflight.planeHitCount = 0;
    skipAtFirst = true;
    ScriptedRandom random({0, 0, 0, 0});
    RunJumpNarrative();
    EXPECT_EQ(played.size(), 1u);
    EXPECT_EQ(ScriptedRandom::asked, (std::vector<u32>{4, 2, 2}));
}

TEST_F(Flight, AnUnreadableSoldierFileGivesAnEmptyLineAndAnUnknownRankAnEmptyName) {
    namespace fs = std::filesystem;
    inflightMoviePlayer = Record;
    mission->chosenCount = 2;
    inflight.codes[0] = {11, 3};
    inflight.codes[1] = {11, 3};
    // The data folder of this run, with the first man's file cut short and the second man's
    // rank past the rank pack.
    char first[32];
    char second[32];
    std::snprintf(first, sizeof(first), "data/soldier%02d.dat", mission->chosen[0] + 1);
    std::snprintf(second, sizeof(second), "data/soldier%02d.dat", mission->chosen[1] + 1);
    std::string bytes = rungame::ReadTextFile(second);
    // Checked before the folder is renamed: a fatal failure leaves the test at once, and the data
    // folder must still be in place then.
    ASSERT_GE(bytes.size(), SoldierRecord::kSize);
    // Sets the lowest and highest of the rank's four bytes. Read as little-endian, a rank of 1
    // becomes 0x7F0000F0, huge but still positive.
    bytes[SoldierRecord::kRank] = '\xF0';
    bytes[SoldierRecord::kRank + 3] = '\x7F';
    fs::rename("data", "data.whole");
    fs::create_directory("data");
    for (const auto& entry : fs::directory_iterator("data.whole")) {
        // The link targets are absolute because a relative target would be resolved from the
        // folder that holds the link.
        fs::create_symlink(fs::absolute(entry.path()), fs::path("data") / entry.path().filename());
    }
    // The links must go before the files are written. Opening a link for writing would follow it
    // and overwrite the soldier file in data.whole.
    fs::remove(first);
    fs::remove(second);
    // Each stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the narrative reads them.
    std::ofstream(first, std::ios::binary) << "short";
    std::ofstream(second, std::ios::binary) << bytes;
    std::remove("errorlog.txt");
    {
        ScriptedRandom random({});
        RunJumpNarrative();
    }
    // Removes the links without touching their targets, then restores the folder that later tests
    // read.
    fs::remove_all("data");
    fs::rename("data.whole", "data");
    EXPECT_STREQ(inflight.lines[0].Text(), "");
    // rfind from position 0 matches only at the start, so this asks whether the line begins with
    // the space. The length check then shows that the last name still follows.
    EXPECT_EQ(std::string(inflight.lines[1].Text()).rfind(" ", 0), 0u); // no rank name
    EXPECT_GT(inflight.lines[1].Length(), 1u);
    EXPECT_NE(rungame::ReadTextFile("errorlog.txt").find("could not read soldier file"),
              std::string::npos);
}

TEST_F(Flight, AMissingClipIsNotShownAndTheFlightGoesOn) {
    SetDisplayMode16();
    std::remove("errorlog.txt");
    PlayInflightMovie("nothere.smk", "caption");
    // A clip that cannot be opened must not count as a skip, or the clips after it would be lost
    // too.
    EXPECT_EQ(inflight.skip, 0);
    EXPECT_NE(rungame::ReadTextFile("errorlog.txt").find("nothere.smk"), std::string::npos);
}

// The whole flight on the real clips, from the launch's stack: Space on the first clip skips the
// rest; the summary, then Esc, leaves for the mission.
TEST_F(Flight, SpaceSkipsEveryClipAndTheSummaryLeadsIntoTheMission) {
    // The test calls the screen itself, without the screen loop, so the flight's entry has to be
    // on the stack first for it to replace with the mission's.
    PushScreen(RunInflight);
    missionKind = 2;
    inflight.hotZone = 1; // left from an earlier flight: cleared with the rest
    // The pointer moves to (590, 440) before the snapshot, since the button's lit state and its
    // hint depend on it.
    ASSERT_EQ(platform::SetScript("wait 300\nkey SPACE tap\nwait 1600\nmove 590 440\nwait 100\n"
                                  "snap summary.bmp\nkey ESCAPE tap\n"),
              0);
    RunInflight();
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunTacticalMission});
    EXPECT_EQ(missionKind, 1);
    EXPECT_EQ(inflight.skip, 1);
    ASSERT_NE(saveGame, nullptr);
    EXPECT_EQ(saveGame->missionNumber, 0u);
    EXPECT_EQ(saveGame->primaryMissionAct, 0);
    EXPECT_EQ(saveGame->landingPending, 1);
    EXPECT_EQ(std::vector<u16>(saveGame->mapGrid.mapNumbers, saveGame->mapGrid.mapNumbers + 42),
              std::vector<u16>(mission->mapGrid.mapNumbers, mission->mapGrid.mapNumbers + 42));
    EXPECT_EQ(saveGame->mapGrid.CurrentMap(), inflight.landingMap);
    EXPECT_FALSE(IsRiverMap(inflight.landingMap));
    EXPECT_EQ(inflight.hotZone, IsHotLandingZone(inflight.landingMap) ? 1 : 0);
    for (i32 i = 0; i < mission->chosenCount; ++i) {
        // Two indexes are in play: i is the position in the stick, which orders the campaign's
        // soldiers, while chosen[i] is the roster place that holds the drop result.
        const i32 outcome = mission->slots[mission->chosen[i]].drop.outcome;
        EXPECT_EQ(saveGame->soldiers[i].landingResult, OutcomeCodesOf(outcome)->landingResult);
        EXPECT_EQ(saveGame->soldiers[i].characterNumber, mission->chosen[i]);
    }
    // The summary: each man's portrait in his box, his line in light grey, the continue button
    // lit with its hint.
    const rungame::Bmp snap = rungame::ReadBmpFile("summary.bmp");
    ASSERT_TRUE(snap.ok);
    // Each man has three pictures in a row in the pack and the summary shows the third: place 4
    // gives entry 14.
    const infobartest::PackPicture face =
        infobartest::DecodeEntry("stills/portraits.gpk", mission->chosen[13] * 3 + 2);
    ASSERT_TRUE(face.ok);
    // Position 13: the third column, second row (430, 130).
    int same = 0;
    int drawn = 0;
    for (int y = 0; y < face.height; ++y) {
        for (int x = 0; x < face.width; ++x) {
            // Undrawn pixels let the background through, so they have no colour to compare.
            if (!face.Drawn(x, y)) {
                continue;
            }
            ++drawn;
            const infobartest::Colour c = face.OwnColour(x, y);
            const rungame::Rgb p = snap.Pixel(435 + x, 131 + y);
            same += p.r == c.r && p.g == c.g && p.b == c.b;
        }
    }
    // Without this, a picture with no drawn pixels would pass the next check as 0 equal to 0.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(same, drawn);
    // Both edges are included, so 639 and 479 are the last column and row of the screen.
    auto count = [&snap](int l, int t, int r, int b, rungame::Rgb colour) {
        int n = 0;
        for (int y = t; y <= b; ++y) {
            for (int x = l; x <= r; ++x) {
                n += snap.Pixel(x, y) == colour;
            }
        }
        return n;
    };
    EXPECT_GT(count(62, 72, 215, 95, rungame::Rgb{220, 220, 220}), 10);
    EXPECT_GT(count(548, 469, 639, 479, rungame::Rgb{220, 220, 220}), 5); // the hint
}

TEST_F(Flight, AClickSkipsTheClipsAndTheSecondCodeLandsEveryManSafely) {
    PushScreen(RunInflight);
    const std::string code = LoadTextEntry("text\\quillmar.trc", 1).Text();
    // An empty code would type nothing, and the script would then have no way to leave the
    // summary.
    ASSERT_FALSE(code.empty());
    ASSERT_EQ(platform::SetScript("wait 300\nclick 320 240\nwait 1600\ntype " + code + "\n"), 0);
    RunInflight();
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunTacticalMission});
    // The run skipped with Space ends with this flag at 1; a click leaves it at 0.
    EXPECT_EQ(inflight.skip, 0);
    for (i32 i = 0; i < mission->chosenCount; ++i) {
        const DropOutcome& drop = mission->slots[mission->chosen[i]].drop;
        EXPECT_EQ(drop.outcome, 2);
        EXPECT_EQ(drop.flag, 0);
        EXPECT_EQ(inflight.codes[i].a, 11);
        EXPECT_EQ(inflight.codes[i].b, 3);
        EXPECT_EQ(saveGame->soldiers[i].landingResult, 1u);
        EXPECT_EQ(saveGame->soldiers[i].fate, 0u);
    }
}

TEST_F(Flight, TheFirstCodeFliesAgainAndAnEmptyCodeNeverMatches) {
    const std::string code = LoadTextEntry("text\\quillmar.trc", 0).Text();
    PushScreen(RunInflight);
    for (char ch : code) {
        // The keys go straight to the handler, with no screen running. The cast keeps a character
        // above 127 from turning negative where char is signed.
        InflightTypedTextKey(static_cast<u8>(ch), 0);
    }
    EXPECT_EQ(inflight.done, 1);
    // The flight's own entry stays on the stack, so the same screen is the next to run.
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunInflight});
    // Without codes: an empty text matches nothing; the text keeps 24 characters at most.
    inflight = InflightState{};
    inflightCodes[0] = "";
    inflightCodes[1] = "";
    // One letter and a Backspace leave the typed text empty, which equals both empty codes. The
    // flight must still not be done.
    InflightTypedTextKey('A', 0);
    InflightTypedTextKey(VK_BACK, 0);
    EXPECT_EQ(inflight.done, 0);
    for (int i = 0; i < 30; ++i) {
        InflightTypedTextKey('x', 0);
    }
    EXPECT_EQ(std::string(inflight.typed), std::string(24, 'x'));
    EXPECT_EQ(inflight.done, 0);
    // The codes are globals outside InflightState, so resetting that state does not restore them.
    LoadInflightTexts();
}

} // namespace
