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

} // namespace
