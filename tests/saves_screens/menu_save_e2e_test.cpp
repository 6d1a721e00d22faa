// A new campaign saved from the main menu and loaded back, as a new player does it in the real
// program, headless: New campaign, Esc back to the menu, Save, the first holder, a typed label,
// Return; then Load, the same holder, yes: the base. Two runs leave the same pictures and files.
#include "road.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The menu's entries are 27 pixels apart from New campaign at y 188: Load at 242, Save at 269.
// The load/save screen's first holder is at (100, 170), its yes at (528, 444).
const std::string kScript = std::string("wait 300\n") + road::kOnNewCampaign + R"(key RETURN tap
wait 300
key ESCAPE tap
wait 500
click 320 269
wait 500
snap empty.bmp
click 100 170
wait 100
type first save
key RETURN tap
wait 500
click 320 242
wait 500
snap load.bmp
click 100 170
wait 100
click 528 444
wait 800
snap base.bmp
key ESCAPE tap
wait 300
key ESCAPE tap
wait 300
)";

// Pixels of the label's yellow inside the first holder's brass frame.
int LabelInk(const rungame::Bmp& shot) {
    int n = 0;
    for (int y = 170; y <= 186; ++y) {
        for (int x = 36; x <= 290; ++x) {
            const rungame::Rgb p = shot.Pixel(x, y);
            n += p.r > 180 && p.g > 160 && p.b < 120;
        }
    }
    return n;
}

TEST(MenuSave, ANewCampaignSavedAtTheMenuLoadsBackIntoTheBaseLabelledAsTyped) {
    const rungame::RunResult run = rungame::RunGame(kScript, {}, 90);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    // The slot holds the base game under the typed label, and its Mission is the working one.
    const std::string ini = run.ReadText("save/game/save1/save.ini");
    EXPECT_NE(ini.find("Section=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Description=first save"), std::string::npos) << ini;
    const std::string mission = run.ReadText("save/game/save1/mission.tsg");
    EXPECT_FALSE(mission.empty());
    EXPECT_EQ(mission, run.ReadText("save/mission.tsg"));
    // The holders were empty before the save; the load screen shows the label in the first.
    const rungame::Bmp empty = run.ReadBmp("empty.bmp");
    const rungame::Bmp load = run.ReadBmp("load.bmp");
    ASSERT_TRUE(empty.ok && load.ok);
    EXPECT_EQ(LabelInk(empty), 0);
    EXPECT_GT(LabelInk(load), 40);
    // The load went on at the base.
    EXPECT_NE(run.ReadText("loadlog.txt").find("Leaving LoadGame, return code 0."),
              std::string::npos);
    // The base ran twice: after New campaign and after the load.
    const std::string events = run.ReadText("eventlog.txt");
    int bases = 0;
    for (size_t at = events.find("RunBase"); at != std::string::npos;
         at = events.find("RunBase", at + 1)) {
        ++bases;
    }
    EXPECT_GE(bases, 2) << events;

    // A second run gives the same pictures and slot.
    const rungame::RunResult again = rungame::RunGame(kScript, {}, 90);
    ASSERT_FALSE(again.timedOut);
    for (const char* name : {"empty.bmp", "load.bmp", "base.bmp", "save/game/save1/save.ini",
                             "save/game/save1/mission.tsg"}) {
        EXPECT_EQ(run.ReadText(name), again.ReadText(name)) << name;
    }
}

// The stand-in base's quick save and load: F2 keeps the base with no man chosen in the second
// holder; B then chooses the stick; F3 brings the saved base back, and the plate answers its
// keys again (Esc, Esc quit through the menu).
const std::string kBaseScript = std::string("wait 300\n") + road::kOnNewCampaign +
                                R"(key RETURN tap
wait 300
snap none.bmp
key F2 tap
wait 500
click 100 216
wait 100
type at the base
key RETURN tap
wait 500
key B tap
wait 200
snap chosen.bmp
key F3 tap
wait 500
click 100 216
wait 100
click 528 444
wait 800
snap after.bmp
key ESCAPE tap
wait 300
key ESCAPE tap
wait 300
)";

// The pixels two pictures share.
int SameView(const rungame::Bmp& a, const rungame::Bmp& b) {
    int n = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            n += a.Pixel(x, y) == b.Pixel(x, y);
        }
    }
    return n;
}

TEST(MenuSave, TheBasesF2KeepsTheBaseAndF3BringsItBack) {
    const rungame::RunResult run = rungame::RunGame(kBaseScript, {}, 90);
    ASSERT_FALSE(run.timedOut) << "the plate lost its keys after the load/save screen";
    EXPECT_EQ(run.exitCode, 0);
    const std::string ini = run.ReadText("save/game/save2/save.ini");
    EXPECT_NE(ini.find("Section=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Description=at the base"), std::string::npos) << ini;
    const rungame::Bmp none = run.ReadBmp("none.bmp");
    const rungame::Bmp chosen = run.ReadBmp("chosen.bmp");
    const rungame::Bmp after = run.ReadBmp("after.bmp");
    ASSERT_TRUE(none.ok && chosen.ok && after.ok);
    // Only the pointer has moved.
    EXPECT_GT(SameView(none, after), 640 * 480 - 32 * 32) << "F3 did not bring the base back";
}

} // namespace
