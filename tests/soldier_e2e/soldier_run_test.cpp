// The first soldier of the practice mission played from the main menu: the real program,
// headless, driven by scripts. The stand-in menu's Return starts practice scenario 0 and the
// typed code clears the men's parachute harness. In the walk script the first unit walks a cell
// east, then orders a walk far to the west, farther than his points carry him, and Space hands
// the turn on. In the fight script he crouches, fires a snap shot at the German sentry in sight
// of where he landed, readies a hand grenade from the info bar's weapons view and throws it at
// the sentry. Each script is run twice, side by side; the two runs must leave the same files.
#include "run_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <string>
#include <vector>

namespace {

constexpr int kSteps = 8;
constexpr int kBlastSnaps = 16;

// The view centres on the current unit with Home: his cell is then the one at (320, 192) to
// (351, 223). The command menu opened by a right click there has its top-left corner at
// (320, 192), its icons 33 x 32 in six columns (the right three 4 px further): Walk at
// (338, 210), Crouch at (371, 242), Snap shot at (371, 274), Throw grenade at (404, 274), Ready
// weapon at (338, 306). The sentry stands four cells east and three north of the first unit, on
// the cell at (448, 96) to (479, 127).
const char* const kStart = R"(wait 300
key RETURN tap
wait 2000
move 320 200
wait 100
type velvetcup
wait 200
key HOME tap
wait 300
snap start.bmp
)";

const char* const kEnd = R"(key F12 tap
wait 1500
key ESCAPE tap
wait 500
)";

std::string WalkScript() {
    std::string s = kStart;
    s += R"(rclick 320 200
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
)";
    return s + kEnd;
}

// The weapons view lists the weapons with the last one carried on top: the two grenades above the
// BAR. Back at (600, 464) readies the selected line.
std::string FightScript() {
    std::string s = kStart;
    s += R"(rclick 320 200
wait 300
move 371 242
wait 100
click 371 242
wait 1500
snap crouch.bmp
rclick 320 200
wait 300
move 371 274
wait 100
click 371 274
wait 200
move 464 112
wait 200
click 464 112
wait 30
snap burst0.bmp
wait 30
snap burst1.bmp
wait 30
snap burst2.bmp
wait 3000
rclick 320 200
wait 300
move 338 306
wait 100
click 338 306
wait 500
snap weapons.bmp
move 60 365
wait 100
click 60 365
wait 300
move 600 464
wait 100
click 600 464
wait 1500
snap ready.bmp
rclick 320 200
wait 300
move 404 274
wait 100
click 404 274
wait 200
move 464 112
wait 200
click 464 112
)";
    for (int i = 0; i < kBlastSnaps; ++i) {
        s += "wait 60\nsnap blast" + std::to_string(i) + ".bmp\n";
    }
    return s + "wait 3000\n" + kEnd;
}

// Both runs of a script at once.
struct Runs {
    rungame::RunResult first;
    rungame::RunResult second;
};

Runs RunTwice(const std::string& script) {
    auto a = std::async(std::launch::async, [&] { return rungame::RunGame(script, {}, 120); });
    auto b = std::async(std::launch::async, [&] { return rungame::RunGame(script, {}, 120); });
    return Runs{a.get(), b.get()};
}

const Runs& Walks() {
    static const Runs runs = RunTwice(WalkScript());
    return runs;
}

const Runs& Fights() {
    static const Runs runs = RunTwice(FightScript());
    return runs;
}

std::string Palette() {
    return rungame::ReadTextFile(std::string(ZAN_DATA_DIR) + "/pal.act");
}

rungame::Rgb Colour(const std::string& act, int index) {
    return rungame::Rgb{static_cast<uint8_t>(act[3 * index]),
                        static_cast<uint8_t>(act[3 * index + 1]),
                        static_cast<uint8_t>(act[3 * index + 2])};
}

// The centre of the current unit's ring marker (colour 8 of "pal.act") on the map; x = -1 when
// the ring is not drawn.
struct Ring {
    int x = -1;
    int y = -1;
    int pixels = 0;
};

Ring FindRing(const rungame::Bmp& shot, const std::string& act) {
    const rungame::Rgb ring = Colour(act, 8);
    // The meadow has specks of the ring's colour: the ring is the 40 x 40 square that holds most
    // pixels of it.
    std::vector<int> blocks(80 * 44, 0);
    for (int y = 0; y < 352; ++y) {
        for (int x = 0; x < 640; ++x) {
            blocks[(y / 8) * 80 + x / 8] += shot.Pixel(x, y) == ring;
        }
    }
    int bestCount = 0, bx = 0, by = 0;
    for (int y = 0; y + 5 <= 44; ++y) {
        for (int x = 0; x + 5 <= 80; ++x) {
            int n = 0;
            for (int j = 0; j < 5; ++j) {
                for (int i = 0; i < 5; ++i) {
                    n += blocks[(y + j) * 80 + x + i];
                }
            }
            if (n > bestCount) {
                bestCount = n;
                bx = x;
                by = y;
            }
        }
    }
    Ring r;
    long sx = 0, sy = 0;
    for (int y = by * 8; y < by * 8 + 40; ++y) {
        for (int x = bx * 8; x < bx * 8 + 40; ++x) {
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

TEST(SoldierRun, TheFirstUnitWalksCellByCellAndFartherThanHisPoints) {
    const rungame::RunResult& run = Walks().first;
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string act = Palette();
    ASSERT_EQ(act.size(), 768u);

    // Home puts the ring round the unit on the cell at (320, 192) to (351, 223).
    const Ring start = FindRing(run.ReadBmp("start.bmp"), act);
    ASSERT_GT(start.pixels, 20);
    EXPECT_NEAR(start.x, 336, 3);
    EXPECT_NEAR(start.y, 208, 3);

    // The walk east: the ring moves only right, on through the cells between, and ends one cell
    // east, where it stays.
    int last = start.x;
    bool between = false;
    for (int i = 0; i < kSteps; ++i) {
        const Ring r = FindRing(run.ReadBmp("step" + std::to_string(i) + ".bmp"), act);
        ASSERT_GT(r.pixels, 20) << i;
        EXPECT_GE(r.x, last - 3) << i;
        EXPECT_NEAR(r.y, 208, 3) << i;
        between = between || (r.x > start.x + 4 && r.x < start.x + 28);
        last = r.x;
    }
    EXPECT_TRUE(between);
    EXPECT_NEAR(last, start.x + 32, 4);

    // The far walk west ends short of its cell, west of where it began, when his points run
    // out; Space hands the turn on.
    const Ring far = FindRing(run.ReadBmp("far.bmp"), act);
    ASSERT_GT(far.pixels, 20);
    EXPECT_LT(far.x, 336 - 16);
    EXPECT_GT(far.x, 48 + 16);
    EXPECT_NEAR(far.y, 208, 3);
    const std::string eventlog = run.ReadText("eventlog.txt");
    EXPECT_GE(Count(eventlog, "LivingObject::StartTurn() called"), 1);
    EXPECT_TRUE(run.ReadBmp("next.bmp").ok);
}

TEST(SoldierRun, TheFirstUnitCrouchesFiresAtTheSentryAndThrowsAGrenade) {
    const rungame::RunResult& run = Fights().first;
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string act = Palette();
    ASSERT_EQ(act.size(), 768u);

    const Ring start = FindRing(run.ReadBmp("start.bmp"), act);
    ASSERT_GT(start.pixels, 20);
    EXPECT_NEAR(start.x, 336, 3);
    EXPECT_NEAR(start.y, 208, 3);
    const Ring crouch = FindRing(run.ReadBmp("crouch.bmp"), act);
    EXPECT_NEAR(crouch.x, 336, 3);

    // The snap shot: one burst of the combat rules, from him at a German of at least one round.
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

    // The grenade: the weapons view lists two, the readied one is thrown and its blast reaches
    // living targets.
    EXPECT_TRUE(run.ReadBmp("weapons.bmp").ok);
    EXPECT_GE(Count(eventlog, "Grenade Blast affects a living target at range "), 1);
}

TEST(SoldierRun, TwoRunsOfEachScriptRepeatExactly) {
    std::vector<std::string> walkNames{"start.bmp", "far.bmp", "next.bmp"};
    for (int i = 0; i < kSteps; ++i) {
        walkNames.push_back("step" + std::to_string(i) + ".bmp");
    }
    std::vector<std::string> fightNames{"start.bmp",  "crouch.bmp",  "burst0.bmp", "burst1.bmp",
                                        "burst2.bmp", "weapons.bmp", "ready.bmp"};
    for (int i = 0; i < kBlastSnaps; ++i) {
        fightNames.push_back("blast" + std::to_string(i) + ".bmp");
    }
    for (const auto& [runs, names] :
         {std::make_pair(&Walks(), walkNames), std::make_pair(&Fights(), fightNames)}) {
        ASSERT_FALSE(runs->first.timedOut);
        ASSERT_FALSE(runs->second.timedOut);
        for (const std::string& name : names) {
            const std::string a = runs->first.ReadText(name);
            EXPECT_FALSE(a.empty()) << name;
            EXPECT_TRUE(a == runs->second.ReadText(name)) << name;
        }
        EXPECT_EQ(runs->first.ReadText("eventlog.txt"), runs->second.ReadText("eventlog.txt"));
        EXPECT_EQ(runs->first.ReadText("loadlog.txt"), runs->second.ReadText("loadlog.txt"));
    }
}

} // namespace
