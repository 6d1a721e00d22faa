// The first soldier of the practice mission played from the main menu: the real program,
// headless, driven by a script. The stand-in menu's Return starts practice scenario 0, the typed
// code clears the men's parachute harness, the first unit crouches, fires a snap shot, walks a
// cell east, then orders a walk far to the west, farther than his points carry him, and Space
// hands the turn on.
#include "run_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSteps = 8;

// The view centres on the current unit with Home: his cell is then the one at (320, 192) to
// (351, 223). The command menu opened by a right click there has its top-left corner at
// (320, 192): Walk at (338, 210), Crouch at (371, 242). Four presses of Left move the view two
// cells west; the menu then opens at (384, 192) with Snap shot at (435, 274), and the man in
// harness two cells west of the view's edge lies at (20, 208).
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
move 371 242
wait 100
click 371 242
wait 1500
snap crouch.bmp
key LEFT tap
key LEFT tap
key LEFT tap
key LEFT tap
wait 300
rclick 400 200
wait 300
move 435 274
wait 100
click 435 274
wait 200
move 20 208
wait 200
click 20 208
wait 100
snap burst.bmp
wait 3000
key HOME tap
wait 300
rclick 320 200
wait 300
move 338 210
wait 100
click 338 210
wait 200
move 368 208
wait 200
click 368 208
)";
    for (int i = 0; i < kSteps; ++i) {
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

TEST(SoldierRun, TheFirstUnitCrouchesFiresAndWalksCellByCell) {
    rungame::RunResult run = rungame::RunGame(Script());
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string act = rungame::ReadTextFile(std::string(ZAN_DATA_DIR) + "/pal.act");
    ASSERT_EQ(act.size(), 768u);

    // At the start the ring is round the centred unit; crouching leaves him on his cell.
    const Ring start = FindRing(run.ReadBmp("start.bmp"), act);
    ASSERT_GT(start.pixels, 20);
    EXPECT_NEAR(start.x, 336, 3);
    EXPECT_NEAR(start.y, 208, 3);
    const Ring crouch = FindRing(run.ReadBmp("crouch.bmp"), act);
    EXPECT_NEAR(crouch.x, 336, 3);

    // The snap shot: one burst of the combat rules, from him, of at least one round.
    const std::string eventlog = run.ReadText("eventlog.txt");
    EXPECT_EQ(Count(eventlog, "  Small arms shot: shooter "), 1);
    const size_t shot = eventlog.find("  Small arms shot: shooter ");
    ASSERT_NE(shot, std::string::npos);
    int shooter = 0, target = 0, rounds = 0, hits = 0, level = 0;
    ASSERT_EQ(std::sscanf(eventlog.c_str() + shot,
                          "  Small arms shot: shooter %d, target %d, rounds %d, hits %d, level %d",
                          &shooter, &target, &rounds, &hits, &level),
              5);
    EXPECT_NE(shooter, target);
    EXPECT_GE(rounds, 1);
    EXPECT_LE(hits, rounds);
    EXPECT_TRUE(run.ReadBmp("burst.bmp").ok);

    // The walk east: the ring moves only right, on through the cells between, and ends one cell
    // east, where it stays.
    int last = start.x;
    bool between = false;
    for (int i = 0; i < kSteps; ++i) {
        const Ring r = FindRing(run.ReadBmp("step" + std::to_string(i) + ".bmp"), act);
        ASSERT_GT(r.pixels, 20) << i;
        EXPECT_GE(r.x, last - 1) << i;
        EXPECT_NEAR(r.y, 208, 3) << i;
        between = between || (r.x > start.x + 4 && r.x < start.x + 28);
        last = r.x;
    }
    EXPECT_TRUE(between);
    EXPECT_NEAR(last, start.x + 32, 4);

    // The far walk west: the plough eats his points after one cell; his order waits for his next
    // turn and Space hands the turn on.
    const Ring far = FindRing(run.ReadBmp("far.bmp"), act);
    ASSERT_GT(far.pixels, 20);
    EXPECT_NEAR(far.x, 336 - 32, 4);
    EXPECT_GE(Count(eventlog, "LivingObject::StartTurn() called"), 1);
    EXPECT_TRUE(run.ReadBmp("next.bmp").ok);
}

TEST(SoldierRun, TwoRunsOfOneScriptRepeatExactly) {
    const std::string script = Script();
    rungame::RunResult first = rungame::RunGame(script);
    rungame::RunResult second = rungame::RunGame(script);
    ASSERT_FALSE(first.timedOut);
    ASSERT_FALSE(second.timedOut);
    std::vector<std::string> names{"start.bmp", "crouch.bmp", "burst.bmp", "far.bmp", "next.bmp"};
    for (int i = 0; i < kSteps; ++i) {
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
