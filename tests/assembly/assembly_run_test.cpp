// The assembly area in-process, driven by a script as a player's hand would: the whole stock on
// entry, the auto-equip, a man's pane, one hand move and the exit; the picture checked against
// the packs it draws from.
#include "assembly_fixture.h"

#include "campaign/base/armory_rules.h"
#include "engine/app/screen_stack.h"
#include "platform/backend.h"
#include "run_game.h"
#include "tactical/info_bar_common.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using assemblytest::Operation;
using rungame::Bmp;
using rungame::CountColour;
using rungame::Rgb;

TEST(AssemblyRun, AutoEquipThePaneAndAHandMove) {
    Operation op = Operation::FullStick();
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        op.mission->missionSupply.AddWeapon(k, 18);
        op.mission->missionSupply.AddClips(k, 100);
    }
    ArmoryStandardLoadout();
    for (i32 e = 0; e < kEquipmentKinds; ++e) {
        op.stock().AddEquipment(e, e == 9 ? 144 : (e == kMapKind ? 6 : 18));
    }
    const std::string script = R"(wait 200
snap entry.bmp
move 490 440
wait 50
click 490 440
wait 200
snap equipped.bmp
move 26 30
wait 50
click 26 30
wait 200
snap pane.bmp
move 68 30
wait 50
click 68 30
wait 100
snap moved.bmp
key ESCAPE tap
wait 100
)";
    ASSERT_EQ(platform::SetScript(script + "close\n"), 0);
    platform::SetCloseHook([] {
        while (screenStackDepth > 0) {
            PopScreen();
        }
        if (assemblyArea) {
            assemblyArea->done = 1;
        }
    });
    EnterTrueColour(); // as the base leaves it
    ClearScreenStack();
    PushScreen(RunAssemblyArea);
    RunScreens();
    EXPECT_EQ(assemblyArea, nullptr);

    if (const char* keep = std::getenv("ZAN_KEEP_SNAPS")) {
        for (const char* name : {"entry.bmp", "equipped.bmp", "pane.bmp", "moved.bmp"}) {
            std::filesystem::copy_file(name, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    // Every man kitted by the rules: a side arm or a main weapon each, rations six a man.
    for (i32 p = 0; p < kStickSize; ++p) {
        EXPECT_GT(op.kit(p).weightInUse, 20) << p;
        EXPECT_GE(op.kit(p).equipmentCount[9], 6) << p;
        EXPECT_EQ(assemblyMainWeapons[p] + assemblySideArms[p] > 0, true) << p;
    }
    const Bmp entry = rungame::ReadBmpFile("entry.bmp");
    const Bmp pane = rungame::ReadBmpFile("pane.bmp");
    ASSERT_TRUE(entry.ok && pane.ok);
    const Rgb yellow{255, 255, 0};
    // On entry the whole stock's list; the top line selected in yellow.
    EXPECT_GT(CountColour(entry, 475, 239, 613, 260, yellow), 10);
    // The pane: the man's portrait framed, his name line in yellow.
    EXPECT_GT(CountColour(pane, 6, 5, 47, 5, yellow), 30);
    EXPECT_GT(CountColour(pane, 212, 128, 480, 146, yellow), 20);
}

} // namespace
