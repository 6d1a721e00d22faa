// The armory's three screens in-process, driven by a script as a player's hand would: the room
// from its left end, a rack's label, the weapon detail with the plus button held and the clip
// mode, the desk's standard loadout and its list, and the origin kept through desk, detail, Esc
// and a new campaign.
#include "campaign/base/armory.h"
#include "campaign/base/armory_rules.h"
#include "engine/app/screen_stack.h"
#include "model/scenario/mission.h"
#include "platform/backend.h"
#include "tactical/info_bar_common.h"
#include "run_game.h"
#include "tactical_infobar/started_game.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using rungame::Bmp;
using rungame::CountColour;
using rungame::Rgb;

// Runs the screens from RunArmory until the script ends.
void RunArmoryScript(const std::string& script) {
    ASSERT_EQ(platform::SetScript(script + "close\n"), 0);
    platform::SetCloseHook([] {
        while (screenStackDepth > 0) {
            PopScreen();
        }
        armoryDone = 1;
    });
    EnterTrueColour(); // as the base leaves it
    ClearScreenStack();
    PushScreen(RunArmory);
    RunScreens();
}

TEST(ArmoryRun, RoomDetailAndDeskAsAPlayerUsesThem) {
    TempDir dir;
    // The logs stay in the scratch directory, never written through a link into the data set.
    for (const char* log : {"eventlog.txt", "errorlog.txt", "loadlog.txt", "savelog.txt",
                            "netlog.txt", "graphicslog.txt", "uberlog.txt"}) {
        TempDir::Write(log, "");
    }
    infobartest::StartGame();
    Mission mission(0);
    currentMission = &mission;
    mission.missionSupply.Clear();
    mission.companyStock.Clear();
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        mission.missionSupply.AddWeapon(k, 18);
        mission.missionSupply.AddClips(k, 100);
    }
    mission.missionSupply.SetWeaponCount(13, 3);
    ResetArmoryState();

    // Rack 13 stands at 466..542 x 263..400 with the room at x 0.
    const std::string script = R"(wait 200
snap room.bmp
move 500 300
wait 100
snap label.bmp
click 500 300
wait 200
move 214 64
wait 50
press 214 64
wait 1000
release 214 64
wait 100
snap detail.bmp
click 230 120
wait 100
snap clips.bmp
key ESCAPE tap
wait 200
key END tap
wait 100
move 520 440
wait 50
click 520 440
wait 200
click 420 440
wait 200
snap desk.bmp
key ESCAPE tap
wait 200
snap back.bmp
move 335 450
wait 50
click 335 450
wait 200
click 230 120
wait 100
snap explosive.bmp
key ESCAPE tap
wait 200
key HOME tap
wait 50
click 180 300
wait 50
click 300 100
wait 50
move 620 300
wait 100
snap edge.bmp
key ESCAPE tap
wait 100
)";
    RunArmoryScript(script);

    // Held plus with three in the supply: all three moved, no more.
    EXPECT_EQ(mission.missionSupply.weaponCount[13], 2); // the loadout took one back
    const Bmp room = rungame::ReadBmpFile("room.bmp");
    const Bmp label = rungame::ReadBmpFile("label.bmp");
    const Bmp detail = rungame::ReadBmpFile("detail.bmp");
    const Bmp clips = rungame::ReadBmpFile("clips.bmp");
    const Bmp desk = rungame::ReadBmpFile("desk.bmp");
    const Bmp back = rungame::ReadBmpFile("back.bmp");
    if (const char* keep = std::getenv("ZAN_KEEP_SNAPS")) {
        for (const char* name : {"room.bmp", "label.bmp", "detail.bmp", "clips.bmp", "desk.bmp",
                                 "back.bmp", "explosive.bmp", "edge.bmp"}) {
            std::filesystem::copy_file(name, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    const Bmp explosive = rungame::ReadBmpFile("explosive.bmp");
    const Bmp edge = rungame::ReadBmpFile("edge.bmp");
    ASSERT_TRUE(room.ok && label.ok && detail.ok && clips.ok && desk.ok && back.ok);
    ASSERT_TRUE(explosive.ok && edge.ok);
    const Rgb yellow{255, 255, 0};
    // The label at the rack's corner in light grey.
    EXPECT_GT(CountColour(label, 466, 263, 640, 285, Rgb{220, 220, 220}), 20);
    EXPECT_EQ(CountColour(room, 466, 263, 640, 285, Rgb{220, 220, 220}), 0);
    // The yellow frame on the weapon, then on the clip.
    EXPECT_GT(CountColour(detail, 19, 34, 193, 34, yellow), 150);
    EXPECT_EQ(CountColour(detail, 204, 89, 260, 89, yellow), 0);
    EXPECT_GT(CountColour(clips, 204, 89, 260, 89, yellow), 50);
    // An explosive (rack 30 seen from x 1280): its clip frame takes no click, the weapon stays
    // framed, and no clip is pictured.
    EXPECT_GT(CountColour(explosive, 19, 34, 193, 34, yellow), 150);
    EXPECT_EQ(CountColour(explosive, 204, 89, 260, 89, yellow), 0);
    EXPECT_EQ(CountColour(explosive, 210, 95, 255, 140, Rgb{255, 255, 0}), 0);
    // The workbench and the bare wall open nothing: the room stayed up to the edge snap, whose
    // label for rack 18 (x 600) is moved left to end inside the screen.
    i32 labelLeft = 640, labelRight = -1;
    for (i32 y = 251; y < 275; ++y) {
        for (i32 x = 400; x < 640; ++x) {
            if (edge.Pixel(x, y) == Rgb{220, 220, 220}) {
                labelLeft = std::min(labelLeft, x);
                labelRight = std::max(labelRight, x);
            }
        }
    }
    EXPECT_LT(labelLeft, 600);
    EXPECT_GT(labelRight, 620);
    // Each screen shows its still at the room's origin: x 0 on entry; 1280 after End, through the
    // desk and back, and behind the detail opened there.
    const Bmp still = rungame::ReadBmpFile("stills/armory.gef");
    const Bmp counter = rungame::ReadBmpFile("stills/armoryd.gef");
    ASSERT_TRUE(still.ok && counter.ok && still.width == 1920 && counter.width == 1920);
    auto rowMatches = [](const Bmp& shot, const Bmp& picture, i32 origin, i32 y) {
        i32 same = 0;
        for (i32 x = 300; x < 640; ++x) {
            same += shot.Pixel(x, y) == picture.Pixel(origin + x, y);
        }
        return same;
    };
    EXPECT_EQ(rowMatches(room, still, 0, 100), 340);
    EXPECT_EQ(rowMatches(back, still, 1280, 100), 340);
    EXPECT_LT(rowMatches(back, still, 0, 100), 340);
    EXPECT_EQ(rowMatches(explosive, counter, 1280, 400), 340);
    // The room remembered where it was left: Home at the last visit.
    EXPECT_EQ(armoryViewOrigin[0], 0);
    EXPECT_EQ(armoryLastLabel, 18);
    ResetArmoryState();
    EXPECT_EQ(armoryViewOrigin[0], 0);
    // The desk after the standard loadout: kind 13 issued once.
    EXPECT_EQ(mission.companyStock.weaponCount[13], 1);
    EXPECT_EQ(mission.companyStock.weaponCount[5], 18);
    currentMission = nullptr;
}

} // namespace
