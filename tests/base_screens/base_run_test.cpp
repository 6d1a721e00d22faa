// The base and its rooms played as a new user plays them, in the real program, headless: a new
// campaign's base at its middle, Home, the huts' label, the enlisted room, a man's file, chosen,
// the roster completed and saved to slot 3, a man released, the roster loaded back; the warehouse,
// a bay, plus pressed three times; the requisition's standard issue saved to slot 0, take all,
// loaded back; F2 into slot 0. The files left are read with the model's records; two runs leave
// the same pictures and files.
#include "run_game.h"

#include "base/bytes.h"
#include "campaign/base/quartermaster.h"
#include "campaign/saves/screen_saves.h"
#include "model/scenario/mission.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using rungame::CountColour;

const std::string kScript = R"(wait 300
move 320 188
wait 50
key RETURN tap
wait 300
snap base.bmp
key HOME tap
wait 50
move 300 350
wait 100
snap label.bmp
click 300 350
wait 300
click 194 240
wait 300
snap info.bmp
click 76 197
wait 50
snap chosen.bmp
key ESCAPE tap
wait 300
click 520 440
wait 300
click 320 440
wait 100
snap roster.bmp
click 257 437
wait 500
click 100 264
wait 100
type stick three
key RETURN tap
wait 500
click 185 437
wait 300
click 194 240
wait 300
click 76 197
wait 50
key ESCAPE tap
wait 300
click 520 440
wait 300
snap released.bmp
click 222 437
wait 500
click 100 264
wait 100
click 528 444
wait 800
snap reloaded.bmp
click 185 437
wait 300
click 590 445
wait 300
click 620 250
wait 300
snap warehouse.bmp
click 100 420
wait 300
move 214 97
wait 50
click 214 97
wait 50
click 214 97
wait 50
click 214 97
wait 50
snap item.bmp
click 32 167
wait 300
click 524 444
wait 300
click 425 444
wait 100
snap summary.bmp
click 257 437
wait 500
click 100 130
wait 100
type issue
key RETURN tap
wait 500
click 325 444
wait 100
snap all.bmp
click 222 437
wait 500
click 100 130
wait 100
click 528 444
wait 800
snap loaded.bmp
click 187 437
wait 300
click 590 445
wait 300
key F2 tap
wait 500
click 100 130
wait 100
type base game
key RETURN tap
wait 500
key ESCAPE tap
wait 300
key ESCAPE tap
wait 300
)";

// Pixels of a region that two pictures share.
int Same(const rungame::Bmp& a, const rungame::Bmp& b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            n += a.Pixel(x, y) == b.Pixel(x, y);
        }
    }
    return n;
}

// The share of sampled pixels of a snap that show the still from panorama x.
double StillShown(const rungame::Bmp& snap, const char* still, int fromX) {
    const rungame::Bmp picture =
        rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/" + still);
    int same = 0, all = 0;
    for (int y = 0; y < 480; y += 4) {
        for (int x = 0; x < 640; x += 4) {
            same += snap.Pixel(x, y) == picture.Pixel(fromX + x, y);
            ++all;
        }
    }
    return static_cast<double>(same) / all;
}

const rungame::RunResult& Played() {
    static const rungame::RunResult run = rungame::RunGame(kScript, {}, 120);
    return run;
}

TEST(BaseRun, TheBaseItsRoomsAndTheirSavesAsANewUserPlaysThem) {
    const rungame::RunResult& run = Played();
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string events = run.ReadText("eventlog.txt");
    for (const char* screen :
         {"RunBarracksRoom", "RunSoldierInfo", "RunRosterScreen", "RunQuartermaster",
          "RunQuartermasterItem", "RunQuartermasterSummary"}) {
        EXPECT_NE(events.find(screen), std::string::npos) << screen;
    }
    // A new campaign's base shows the middle of its panorama; Home its left end, the huts'
    // label in the open buildings' colour at their top-left corner.
    const rungame::Bmp base = run.ReadBmp("base.bmp");
    const rungame::Bmp label = run.ReadBmp("label.bmp");
    ASSERT_TRUE(base.ok && label.ok);
    EXPECT_GT(StillShown(base, "baseover.gef", 640), 0.95);
    EXPECT_GT(StillShown(label, "baseover.gef", 0), 0.9);
    EXPECT_GT(CountColour(label, 164, 260, 400, 285, rungame::Rgb{220, 220, 220}), 40);
    // The man's file over the darkened room: his name across the top, the choose button changing
    // from available to chosen.
    const rungame::Bmp info = run.ReadBmp("info.bmp");
    const rungame::Bmp chosen = run.ReadBmp("chosen.bmp");
    ASSERT_TRUE(info.ok && chosen.ok);
    EXPECT_GT(CountColour(info, 15, 0, 300, 16, rungame::Rgb{240, 240, 240}), 40);
    EXPECT_LT(Same(info, chosen, 60, 180, 93, 215), 34 * 36);
    EXPECT_GT(StillShown(run.ReadBmp("warehouse.bmp"), "qmaster.gef", 0), 0.8);
    // The roster: completed, a man short after the release, complete again after the load.
    const rungame::Bmp roster = run.ReadBmp("roster.bmp");
    const rungame::Bmp released = run.ReadBmp("released.bmp");
    const rungame::Bmp reloaded = run.ReadBmp("reloaded.bmp");
    ASSERT_TRUE(roster.ok && released.ok && reloaded.ok);
    constexpr int kList = 261 * 276;
    EXPECT_LT(Same(roster, released, 200, 134, 460, 409), kList);
    EXPECT_EQ(Same(roster, reloaded, 200, 134, 460, 409), kList);
    EXPECT_GT(CountColour(roster, 200, 134, 460, 409, rungame::Rgb{0, 0, 0}), 2000);
    // The requisition: standard issue listed, emptied lists differ after take all, back on load.
    const rungame::Bmp summary = run.ReadBmp("summary.bmp");
    const rungame::Bmp all = run.ReadBmp("all.bmp");
    const rungame::Bmp loaded = run.ReadBmp("loaded.bmp");
    ASSERT_TRUE(summary.ok && all.ok && loaded.ok);
    constexpr int kLists = 231 * 281;
    EXPECT_LT(Same(summary, all, 200, 140, 430, 420), kLists);
    EXPECT_EQ(Same(summary, loaded, 200, 140, 430, 420), kLists);

    // The files left: the roster's slot and the requisition's, each its size and header, and the
    // whole game at the base in slot 0 with the stick of eighteen and the standard issue.
    const std::string stick = run.ReadText("save/barracks/3.sav");
    ASSERT_EQ(stick.size(), ScreenSaveFile::kBarracksSize);
    EXPECT_EQ(std::memcmp(stick.data(), "\x00\x10\x00\x00", 4), 0);
    EXPECT_EQ(stick.substr(32, 11), "stick three");
    const std::string issue = run.ReadText("save/qm/0.sav");
    ASSERT_EQ(issue.size(), ScreenSaveFile::kQuartermasterSize);
    EXPECT_EQ(issue.substr(32, 5), "issue");
    const std::string record = run.ReadText("save/game/save0/mission.tsg");
    ASSERT_EQ(record.size(), Mission::kSize);
    Mission mission(0);
    ByteReader in(record.data(), record.size());
    ASSERT_TRUE(mission.Read(in));
    EXPECT_STREQ(mission.CheckRanges(), "");
    int chosenPlaces = 0;
    for (const SoldierSlot& slot : mission.slots) {
        chosenPlaces += slot.slotStatus == kPlaceChosen;
    }
    EXPECT_EQ(chosenPlaces, 18);
    EXPECT_EQ(mission.chosenCount, 18);
    for (int k = 0; k < kQuartermasterKinds; ++k) {
        const int supplied =
            mission.companyStock.equipmentCount[k] + mission.missionSupply.equipmentCount[k];
        EXPECT_EQ(mission.companyStock.equipmentCount[k],
                  std::min(kQuartermasterStandardIssue[k], supplied))
            << k;
    }
    EXPECT_NE(run.ReadText("save/game/save0/save.ini").find("Description=base game"),
              std::string::npos);
}

TEST(BaseRun, TwoRunsLeaveTheSamePicturesAndFiles) {
    const rungame::RunResult& first = Played();
    const rungame::RunResult again = rungame::RunGame(kScript, {}, 120);
    ASSERT_FALSE(again.timedOut);
    for (const char* name :
         {"base.bmp", "info.bmp", "roster.bmp", "item.bmp", "summary.bmp", "loaded.bmp",
          "save/barracks/3.sav", "save/qm/0.sav", "save/game/save0/mission.tsg"}) {
        EXPECT_EQ(first.ReadText(name), again.ReadText(name)) << name;
    }
}

} // namespace
