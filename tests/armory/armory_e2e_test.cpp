// The real program, headless, as a new player goes: a new campaign, the stick completed in the
// barracks, the armory from its left end (a rack's label, the detail with plus held in both
// modes, the desk's standard loadout saved to slot 2, draw all, slot 2 loaded back), the
// assembly area (the whole stock, the auto-equip, a man's pane, one hand move, saved to slot 1)
// and the base's F2. The files and the pictures are checked, and a second run repeats the first.
#include "base/bytes.h"
#include "campaign/base/armory.h"
#include "campaign/saves/screen_saves.h"
#include "model/scenario/mission.h"
#include "road.h"
#include "run_game.h"
#include "tactical_infobar/started_game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using rungame::Bmp;
using rungame::CountColour;
using rungame::Rgb;

// From the base after a new campaign: the enlisted room, its roster, complete the stick, back to
// the base (left at x 0).
const std::string kStick = std::string("wait 300\n") + road::kOnNewCampaign + R"(key RETURN tap
wait 300
key HOME tap
wait 50
click 300 350
wait 300
click 520 440
wait 300
click 320 440
wait 100
click 185 437
wait 300
click 590 445
wait 300
)";

// End shows the armory's building at the left and the assembly field at the right.
const std::string kArmory = R"(key END tap
wait 50
click 150 280
wait 300
snap room.bmp
move 500 300
wait 100
snap label.bmp
click 500 300
wait 300
move 214 64
wait 50
press 214 64
wait 1000
release 214 64
wait 50
snap weapons.bmp
click 230 120
wait 50
move 214 64
wait 50
press 214 64
wait 300
release 214 64
wait 100
snap clips.bmp
key ESCAPE tap
wait 300
move 520 440
wait 50
click 520 440
wait 300
move 420 440
wait 50
click 420 440
wait 100
move 420 300
wait 50
snap desk.bmp
click 257 437
wait 300
click 100 216
wait 50
type Issue two
key RETURN tap
wait 300
click 325 440
wait 100
click 222 437
wait 300
click 100 216
wait 50
click 528 444
wait 300
move 420 300
wait 100
snap desk2.bmp
key ESCAPE tap
wait 300
key ESCAPE tap
wait 300
)";

const std::string kAssembly = R"(click 500 380
wait 300
snap assembly.bmp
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
click 68 30
wait 100
move 430 440
wait 50
click 430 440
wait 300
click 100 170
wait 50
type Kit one
key RETURN tap
wait 300
key ESCAPE tap
wait 300
key F2 tap
wait 300
click 100 308
wait 50
type Ready
key RETURN tap
wait 300
)";

std::vector<u8> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

i32 Differing(const Bmp& a, const Bmp& b, i32 left, i32 top, i32 right, i32 bottom) {
    i32 n = 0;
    for (i32 y = top; y <= bottom; ++y) {
        for (i32 x = left; x <= right; ++x) {
            n += !(a.Pixel(x, y) == b.Pixel(x, y));
        }
    }
    return n;
}

// The Mission in a slot file's blocks, from the assembly area's save.
bool ReadAssemblySave(const std::vector<u8>& bytes, Mission* mission) {
    return ScreenSaveFile::Apply(ScreenSaveKind::kAssemblyArea, bytes, mission);
}

TEST(ArmoryAndAssemblyRun, ANewPlayerKitsTheStick) {
    const std::string script = kStick + kArmory + kAssembly;
    rungame::RunResult run = rungame::RunGame(script, {}, 120);
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<u8> issue = ReadBytes(run.Path("save/armory/2.sav"));
    const std::vector<u8> kit = ReadBytes(run.Path("save/assembly/1.sav"));
    const std::vector<u8> quick = ReadBytes(run.Path("save/game/save4/mission.tsg"));
    ASSERT_EQ(issue.size(), ScreenSaveFile::kArmorySize);
    ASSERT_EQ(kit.size(), ScreenSaveFile::kAssemblySize);
    ASSERT_EQ(quick.size(), Mission::kSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&issue[32])), "Issue two");

    // The assembly slot: every man kitted, the stock handed out, the bags loaded.
    Mission mission(0);
    ASSERT_TRUE(ReadAssemblySave(kit, &mission));
    EXPECT_EQ(mission.chosenCount, kStickSize);
    i32 men = 0;
    for (i32 p = 0; p < kStickSize; ++p) {
        ASSERT_GE(mission.chosen[p], 0) << p;
        const Inventory& held = mission.slots[mission.chosen[p]].kit;
        i32 arms = 0;
        for (i32 k = 0; k < kFirearmKinds; ++k) {
            arms += held.weaponCount[k];
        }
        men += arms > 0;
    }
    EXPECT_EQ(men, kStickSize);
    EXPECT_GT(mission.bags[0].contents.weightInUse, 0);
    // The issue as saved: what the standard loadout left in the supply and the stock.
    const i32 stockColts = static_cast<i32>(LoadU32(&issue[351 + 4 * 5]));
    EXPECT_GT(stockColts, 0);
    EXPECT_LE(mission.companyStock.weaponCount[5], stockColts);

    // The pictures: the room at x 0 with the rack's label, the detail's frame moved to the clip,
    // the desk the same after the load as after the loadout, the pane framed in yellow.
    const Bmp room = run.ReadBmp("room.bmp");
    const Bmp label = run.ReadBmp("label.bmp");
    const Bmp weapons = run.ReadBmp("weapons.bmp");
    const Bmp clips = run.ReadBmp("clips.bmp");
    const Bmp desk = run.ReadBmp("desk.bmp");
    const Bmp desk2 = run.ReadBmp("desk2.bmp");
    const Bmp pane = run.ReadBmp("pane.bmp");
    const Bmp still = rungame::ReadBmpFile(run.Path("stills/armory.gef"));
    ASSERT_TRUE(room.ok && label.ok && weapons.ok && clips.ok && desk.ok && desk2.ok && pane.ok &&
                still.ok);
    i32 same = 0;
    for (i32 x = 0; x < 640; ++x) {
        same += room.Pixel(x, 100) == still.Pixel(x, 100);
    }
    EXPECT_EQ(same, 640);
    const Rgb light{220, 220, 220};
    const Rgb yellow{255, 255, 0};
    EXPECT_GT(CountColour(label, 466, 263, 640, 285, light), 20);
    EXPECT_GT(CountColour(weapons, 19, 34, 193, 34, yellow), 150);
    EXPECT_GT(CountColour(clips, 204, 89, 260, 89, yellow), 50);
    EXPECT_EQ(Differing(desk, desk2, 170, 20, 470, 415), 0);
    EXPECT_GT(CountColour(pane, 212, 128, 480, 146, yellow), 20);

    // A second run is the same, file for file and picture for picture.
    rungame::RunResult again = rungame::RunGame(script, {}, 120);
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(ReadBytes(again.Path("save/armory/2.sav")), issue);
    EXPECT_EQ(ReadBytes(again.Path("save/assembly/1.sav")), kit);
    EXPECT_EQ(ReadBytes(again.Path("save/game/save4/mission.tsg")), quick);
    for (const char* name : {"room.bmp", "clips.bmp", "desk.bmp", "equipped.bmp", "pane.bmp"}) {
        EXPECT_EQ(ReadBytes(again.Path(name)), ReadBytes(run.Path(name))) << name;
    }
}

} // namespace
