// The first soldier of the practice mission played from the main menu: the real program,
// headless, driven by a script. The stand-in menu's Return starts practice scenario 0, the typed
// code clears the men's parachute harness, the first unit walks two cells east, then orders a
// walk far to the west, farther than his points carry him, and Space hands the turn on.
#include "run_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The view centres on the current unit with Home: his cell is then the one at (320, 192) to
// (351, 223). The command menu opened by a right click there has its top-left corner at
// (320, 192); its Walk icon lies at (338, 210).
std::string Script() {
    std::string s = R"(wait 300
key RETURN tap
wait 2000
move 320 200
wait 100
type velvetcup
wait 200
key HOME tap
wait 300
snap start.bmp
rclick 320 200
wait 300
move 338 210
wait 100
click 338 210
wait 200
move 400 208
wait 200
click 400 208
)";
    for (int i = 0; i < 12; ++i) {
        s += "wait 400\nsnap step" + std::to_string(i) + ".bmp\n";
    }
    s += R"(key HOME tap
wait 300
rclick 320 200
wait 300
move 338 210
wait 100
click 338 210
wait 200
move 48 208
wait 200
click 48 208
wait 20000
snap far.bmp
key SPACE tap
wait 3000
snap next.bmp
key F12 tap
wait 1500
key ESCAPE tap
wait 500
)";
    return s;
}

// The centre of the current unit's ring marker (colour 8 of "pal.act") on the map; x = -1 when
// the ring is not drawn.
struct Ring {
    int x = -1;
    int y = -1;
    int pixels = 0;
};

Ring FindRing(const rungame::Bmp& shot, const std::string& act) {
    const rungame::Rgb ring{static_cast<uint8_t>(act[24]), static_cast<uint8_t>(act[25]),
                            static_cast<uint8_t>(act[26])};
    Ring r;
    long sx = 0, sy = 0;
    for (int y = 0; y < 352; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (shot.Pixel(x, y) == ring) {
                sx += x;
                sy += y;
                ++r.pixels;
            }
        }
    }
    if (r.pixels > 0) {
        r.x = static_cast<int>(sx / r.pixels);
        r.y = static_cast<int>(sy / r.pixels);
    }
    return r;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST(SoldierRun, TheFirstUnitWalksCellByCellAndAFarWalkSpendsHisPoints) {
    rungame::RunResult run = rungame::RunGame(Script());
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string act = rungame::ReadTextFile(std::string(ZAN_DATA_DIR) + "/pal.act");
    ASSERT_EQ(act.size(), 768u);

    // At the start the ring is round the centred unit.
    const Ring start = FindRing(run.ReadBmp("start.bmp"), act);
    ASSERT_GT(start.pixels, 20);
    EXPECT_NEAR(start.x, 336, 2);
    EXPECT_NEAR(start.y, 208, 2);

    // The walk east: the ring moves only right, on through the cell between, and ends two cells
    // east, where it stays.
    int last = start.x;
    bool between = false;
    for (int i = 0; i < 12; ++i) {
        const Ring r = FindRing(run.ReadBmp("step" + std::to_string(i) + ".bmp"), act);
        ASSERT_GT(r.pixels, 20) << i;
        EXPECT_GE(r.x, last - 1) << i;
        EXPECT_NEAR(r.y, 208, 2) << i;
        between = between || (r.x > start.x + 8 && r.x < start.x + 56);
        last = r.x;
    }
    EXPECT_TRUE(between);
    EXPECT_NEAR(last, start.x + 64, 4);

    // The far walk west: the plough eats his points after one cell; his order waits for his next
    // turn and Space hands the turn on.
    const Ring far = FindRing(run.ReadBmp("far.bmp"), act);
    ASSERT_GT(far.pixels, 20);
    EXPECT_LT(far.x, 336);
    EXPECT_GT(far.x, 48 + 32);
    const std::string eventlog = run.ReadText("eventlog.txt");
    EXPECT_GE(Count(eventlog, "LivingObject::StartTurn() called"), 1);
    EXPECT_TRUE(run.ReadBmp("next.bmp").ok);
}

TEST(SoldierRun, TwoRunsOfOneScriptRepeatExactly) {
    const std::string script = Script();
    rungame::RunResult first = rungame::RunGame(script);
    rungame::RunResult second = rungame::RunGame(script);
    ASSERT_FALSE(first.timedOut);
    ASSERT_FALSE(second.timedOut);
    std::vector<std::string> names{"start.bmp", "far.bmp", "next.bmp"};
    for (int i = 0; i < 12; ++i) {
        names.push_back("step" + std::to_string(i) + ".bmp");
    }
    for (const std::string& name : names) {
        const std::string a = first.ReadText(name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == second.ReadText(name)) << name;
    }
    EXPECT_EQ(first.ReadText("eventlog.txt"), second.ReadText("eventlog.txt"));
    EXPECT_EQ(first.ReadText("loadlog.txt"), second.ReadText("loadlog.txt"));
}

} // namespace
