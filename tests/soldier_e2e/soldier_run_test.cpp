// The soldiers of the practice mission played from the main menu: the real program, headless,
// driven by scripts. The road from the main menu starts practice scenario 0 (how long the start
// is held on the training screen picks where the stick lands) and the typed code clears the men's
// parachute harness. In the walk script the fifth man (Space first passes the turns of the four
// before him) walks a cell east, then orders a walk far to the west, farther than his points
// carry him; Space ends the other units' turns until the round comes back to him, and Space then
// goes on with his walk. In the fight script the first man crouches, looks around twice (the second
// look spots the German sentry four cells from where he landed), fires a snap shot at the sentry,
// readies a hand grenade from the info bar's weapons view and throws it at the sentry. The four
// runs (each script twice) go side by side; the two runs of a script must leave the same files.
#include "road.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace {

using rungame::Occurrences;

constexpr int kSteps = 8;
constexpr int kBurstSnaps = 14;
constexpr int kRoundPresses = 56;
constexpr int kContinueSnaps = 6;
constexpr int kBlastSnaps = 16;

// The view centres on the current unit with Home: his cell is then the one at (320, 192) to
// (351, 223). The command menu opened by a right click there has its top-left corner at
// (320, 192), its icons 33 x 32 in six columns (the right three 4 px further): Walk at
// (338, 210), Crouch at (371, 242), Snap shot at (371, 274), Throw grenade at (404, 274), Ready
// weapon at (338, 306). The sentry stands four cells east and three north of the first unit, on
// the cell at (448, 96) to (479, 127).
// After the road (its start held ms on the training screen, which picks where the stick lands):
// the harness cleared, Space pressed for each unit passed over, and the view on the unit whose
// turn it is.
std::string Start(int ms, int passedOver) {
    std::string s = road::ToPracticeChoosingAfter(ms) + R"(move 320 200
wait 100
type velvetcup
wait 200
)";
    for (int i = 0; i < passedOver; ++i) {
        s += "key SPACE tap\nwait 700\n";
    }
    return s + R"(key HOME tap
wait 300
snap start.bmp
)";
}

const char* const kEnd = road::kLeave;

// The walk is the fifth man's, in open grass (the first four pass their turns); the fight the
// first man's, in the plough field by the sentry.
std::string WalkScript() {
    std::string s = Start(43950, 4);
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
)";
    // Space ends the turns of the others; the computer side plays its own. The press that ends
    // the turn of the man before him is followed by the snap "next.bmp" as his turn starts with
    // the bar offering to go on with the carried-over walk; Space takes the offer and the walk
    // goes on.
    for (int i = 0; i < kRoundPresses; ++i) {
        s += std::string("key SPACE tap\nwait ") + (i + 1 < kRoundPresses ? "700" : "650") +
             "\nsnap " + (i + 1 < kRoundPresses ? "round.bmp" : "next.bmp") + "\n";
    }
    s += "key SPACE tap\n";
    for (int i = 0; i < kContinueSnaps; ++i) {
        s += "wait 600\nsnap cont" + std::to_string(i) + ".bmp\n";
    }
    s += "wait 3000\nsnap stop.bmp\n";
    return s + kEnd;
}

// The weapons view lists what he carries, a line each (12 px apart from y 365): two smoke grenades,
// a Gammon bomb, two Mk II grenades and the Colt in his hand. The fourth line is a Mk II; Back at
// (600, 464) readies the selected line.
std::string FightScript() {
    std::string s = Start(4000, 0);
    s += R"(rclick 320 200
wait 300
move 371 242
wait 100
click 371 242
wait 1500
snap crouch.bmp
key F8 tap
wait 1500
key F8 tap
wait 1500
snap look.bmp
rclick 320 200
wait 300
move 371 274
wait 100
click 371 274
wait 200
move 464 112
wait 200
click 464 112
move 560 300
)";
    for (int i = 0; i < kBurstSnaps; ++i) {
        s += "wait 60\nsnap burst" + std::to_string(i) + ".bmp\n";
    }
    s += R"(wait 2500
rclick 320 200
wait 300
move 338 306
wait 100
click 338 306
wait 500
snap weapons.bmp
move 60 401
wait 100
click 60 401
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

// Both runs of a script.
struct Runs {
    rungame::RunResult first;
    rungame::RunResult second;
};

// The four runs of the two scripts go side by side, at the first use of either.
struct AllRuns {
    Runs walks;
    Runs fights;
};

const AllRuns& Played() {
    static const AllRuns all = [] {
        const std::string walk = WalkScript();
        const std::string fight = FightScript();
        auto play = [](const std::string& script) {
            return std::async(std::launch::async,
                              [&script] { return rungame::RunGame(script, {}, 120); });
        };
        auto w1 = play(walk);
        auto w2 = play(walk);
        auto f1 = play(fight);
        auto f2 = play(fight);
        return AllRuns{Runs{w1.get(), w2.get()}, Runs{f1.get(), f2.get()}};
    }();
    return all;
}

const Runs& Walks() {
    return Played().walks;
}

const Runs& Fights() {
    return Played().fights;
}

// A file's bytes in one read (the snaps are large).
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::string();
    }
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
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

uint32_t U32(const std::string& b, size_t at) {
    if (at + 4 > b.size()) {
        return 0;
    }
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

// One frame of a pack's image, decoded: index 0 is transparent.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;
    int opaque = 0;
};

// Every frame of entry `entry` of the pack: u32 count, u32 offsets[count + 1] from the data
// area; the entry an image of u32 frames, x, y, width, height, the frame offsets, the frames'
// rows of runs (n > 0: n pixels follow; 0, n, c: n pixels of colour c), the palette last.
std::vector<Frame> PackFrames(const std::string& pack, uint32_t entry) {
    std::vector<Frame> frames;
    const uint32_t count = U32(pack, 0);
    if (entry >= count) {
        return frames;
    }
    const size_t dataArea = 4 + 4 * (static_cast<size_t>(count) + 1);
    const size_t begin = dataArea + U32(pack, 4 + 4 * entry);
    const size_t end = dataArea + U32(pack, 8 + 4 * entry);
    if (end > pack.size() || begin + 20 + 768 > end) {
        return frames;
    }
    const std::string image = pack.substr(begin, end - begin);
    const uint32_t frameCount = U32(image, 0);
    const int width = static_cast<int>(U32(image, 12));
    const int height = static_cast<int>(U32(image, 16));
    const size_t data = 20 + 4 * static_cast<size_t>(frameCount);
    for (uint32_t f = 0; f < frameCount && width > 0 && height > 0 && width <= 640; ++f) {
        Frame frame;
        frame.width = width;
        frame.height = height;
        frame.pixels.assign(static_cast<size_t>(width) * height, 0);
        size_t at = data + U32(image, 20 + 4 * f);
        for (int y = 0; y < height; ++y) {
            int x = 0;
            while (x < width && at + 2 < image.size()) {
                const int n = static_cast<uint8_t>(image[at]);
                const bool fill = n == 0;
                const int length = fill ? static_cast<uint8_t>(image[at + 1]) : n;
                for (int k = 0; k < length && x < width; ++k, ++x) {
                    const size_t from = fill ? at + 2 : at + 1 + k;
                    if (from < image.size()) {
                        frame.pixels[static_cast<size_t>(y) * width + x] =
                            static_cast<uint8_t>(image[from]);
                    }
                }
                at += fill ? 3 : 1 + n;
            }
        }
        for (int p : frame.pixels) {
            frame.opaque += p != 0;
        }
        frames.push_back(frame);
    }
    return frames;
}

// The best match of any frame of the image drawn with its top-left corner on a point of the
// grid (x0 + 32 i, y0 + 32 j) over the map. A pixel of the frame is drawn when the snap shows it
// in the frame's colour, covered when the snap shows what `before` showed there (a sprite drawn
// over the effect); pixels the map clips off do not count. The best placement is the one with
// the largest share drawn among those whose pixels are drawn or covered but for at most 3%.
struct Match {
    double drawn = 0;
    int frame = -1;
    int x = 0;
    int y = 0;
};

std::vector<int> Packed(const rungame::Bmp& shot) {
    std::vector<int> rgb(640 * 352, -1);
    for (int y = 0; y < 352; ++y) {
        for (int x = 0; x < 640; ++x) {
            const rungame::Rgb c = shot.Pixel(x, y);
            rgb[y * 640 + x] = (c.r << 16) | (c.g << 8) | c.b;
        }
    }
    return rgb;
}

Match BestMatch(const rungame::Bmp& shot, const rungame::Bmp& before,
                const std::vector<Frame>& frames, const std::string& act, int x0, int y0) {
    const std::vector<int> now = Packed(shot);
    const std::vector<int> then = Packed(before);
    Match best;
    for (size_t f = 0; f < frames.size(); ++f) {
        const Frame& frame = frames[f];
        if (frame.opaque < 16) {
            continue;
        }
        struct Dot {
            int x, y, rgb;
        };
        std::vector<Dot> dots;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const int p = frame.pixels[static_cast<size_t>(y) * frame.width + x];
                if (p != 0) {
                    const rungame::Rgb c = Colour(act, p);
                    dots.push_back(Dot{x, y, (c.r << 16) | (c.g << 8) | c.b});
                }
            }
        }
        for (int top = y0 - 96; top < 352; top += 32) {
            for (int left = x0 - 96; left < 640; left += 32) {
                // A sample of every eighth pixel first: most placements show none of the frame.
                int sampled = 0, hit = 0;
                for (size_t k = 0; k < dots.size(); k += 8) {
                    const int sx = left + dots[k].x, sy = top + dots[k].y;
                    if (sx >= 0 && sy >= 0 && sx < 640 && sy < 352) {
                        ++sampled;
                        hit += now[sy * 640 + sx] == dots[k].rgb;
                    }
                }
                if (sampled == 0 || hit * 2 < sampled) {
                    continue;
                }
                int inside = 0, drawn = 0, stray = 0;
                for (const Dot& d : dots) {
                    const int sx = left + d.x, sy = top + d.y;
                    if (sx < 0 || sy < 0 || sx >= 640 || sy >= 352) {
                        continue;
                    }
                    ++inside;
                    const int at = sy * 640 + sx;
                    drawn += now[at] == d.rgb;
                    stray += now[at] != d.rgb && now[at] != then[at];
                }
                // A few pixels may belong to a sprite that moved over the effect.
                if (inside * 2 < frame.opaque || stray * 100 > inside * 3) {
                    continue;
                }
                const double share = static_cast<double>(drawn) / inside;
                if (share > best.drawn) {
                    best = Match{share, static_cast<int>(f), left, top};
                }
            }
        }
    }
    return best;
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
    // out.
    const Ring far = FindRing(run.ReadBmp("far.bmp"), act);
    ASSERT_GT(far.pixels, 20);
    EXPECT_LT(far.x, 336 - 16);
    EXPECT_GT(far.x, 48 + 16);
    EXPECT_NEAR(far.y, 208, 3);

    // The round comes back to him: the bar names him again and the view is centred on him.
    const rungame::Bmp first = run.ReadBmp("start.bmp");
    const rungame::Bmp next = run.ReadBmp("next.bmp");
    int sameName = 0;
    for (int y = 452; y < 475; ++y) {
        for (int x = 120; x < 198; ++x) {
            sameName += first.Pixel(x, y) == next.Pixel(x, y);
        }
    }
    EXPECT_EQ(sameName, 23 * 78);
    const Ring back = FindRing(next, act);
    EXPECT_NEAR(back.x, 336, 3);
    EXPECT_NEAR(back.y, 208, 3);
    const std::string eventlog = run.ReadText("eventlog.txt");
    EXPECT_GE(Occurrences(eventlog, "LivingObject::StartTurn() called"), 2);

    // Space takes the bar's offer: his walk goes on west, a cell at a time, as far as his new
    // points carry him (17 with the load of his kit, 4 a cell of grass), four cells, and there he
    // stops.
    int west = back.x;
    for (int i = 0; i < kContinueSnaps; ++i) {
        const Ring r = FindRing(run.ReadBmp("cont" + std::to_string(i) + ".bmp"), act);
        ASSERT_GT(r.pixels, 20) << i;
        EXPECT_LT(r.x, west) << i;
        EXPECT_GT(r.x, west - 40) << i;
        west = r.x;
    }
    const Ring stop = FindRing(run.ReadBmp("stop.bmp"), act);
    ASSERT_GT(stop.pixels, 20);
    EXPECT_LE(stop.x, west);
    EXPECT_NEAR(stop.x, back.x - 32 * 4, 3);
    EXPECT_NEAR(stop.y, 208, 3);
}

TEST(SoldierRun, TheFirstUnitCrouchesFiresAtTheSentryAndThrowsAGrenade) {
    const rungame::RunResult& run = Fights().first;
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string act = Palette();
    ASSERT_EQ(act.size(), 768u);
    const std::string fx = rungame::ReadTextFile(std::string(ZAN_DATA_DIR) + "/anim/fx.gpk");
    ASSERT_FALSE(fx.empty());

    const Ring start = FindRing(run.ReadBmp("start.bmp"), act);
    ASSERT_GT(start.pixels, 20);
    EXPECT_NEAR(start.x, 336, 3);
    EXPECT_NEAR(start.y, 208, 3);
    const rungame::Bmp crouched = run.ReadBmp("crouch.bmp");
    const Ring crouch = FindRing(crouched, act);
    EXPECT_NEAR(crouch.x, 336, 3);

    // Unseen, the sentry is not drawn; the second look-around spots him and he stands on his cell.
    const rungame::Bmp looked = run.ReadBmp("look.bmp");
    ASSERT_TRUE(looked.ok);
    const rungame::Bmp started = run.ReadBmp("start.bmp");
    int changed = 0;
    int shown = 0;
    for (int y = 80; y < 128; ++y) {
        for (int x = 448; x < 480; ++x) {
            changed += started.Pixel(x, y) == crouched.Pixel(x, y) ? 0 : 1;
            shown += crouched.Pixel(x, y) == looked.Pixel(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(changed, 0);
    EXPECT_GT(shown, 150);

    // The snap shot: one burst of the combat rules, from him at a German of at least one round.
    const std::string eventlog = run.ReadText("eventlog.txt");
    EXPECT_EQ(Occurrences(eventlog, "  Small arms shot: shooter "), 1);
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

    // The bullet strikes (entry 6 of the effects pack) are drawn on the sentry's cell as the pack
    // holds them, and were not there before.
    const std::vector<Frame> strikes = PackFrames(fx, 6);
    ASSERT_EQ(strikes.size(), 8u);
    Match burst;
    for (int i = 1; i < kBurstSnaps; ++i) {
        const Match m =
            BestMatch(run.ReadBmp("burst" + std::to_string(i) + ".bmp"),
                      run.ReadBmp("burst" + std::to_string(i - 1) + ".bmp"), strikes, act, 0, 0);
        burst = m.drawn > burst.drawn ? m : burst;
    }
    EXPECT_GT(burst.drawn, 0.75) << "frame " << burst.frame << " at " << burst.x << "," << burst.y;
    EXPECT_EQ(burst.x, 448);
    EXPECT_EQ(burst.y, 96);
    EXPECT_LT(BestMatch(crouched, crouched, strikes, act, 0, 0).drawn, 0.5);

    // The grenade: a Mk II picked in the weapons view is readied and thrown, its blast (entry 2) is
    // drawn as the pack holds it and reaches living targets.
    EXPECT_TRUE(run.ReadBmp("weapons.bmp").ok);
    EXPECT_GE(Occurrences(eventlog, "Grenade Blast affects a living target at range "), 1);
    const std::vector<Frame> blast = PackFrames(fx, 2);
    ASSERT_GE(blast.size(), 10u);
    const rungame::Bmp readied = run.ReadBmp("ready.bmp");
    Match best;
    for (int i = 0; i < kBlastSnaps; ++i) {
        const Match m = BestMatch(run.ReadBmp("blast" + std::to_string(i) + ".bmp"), readied, blast,
                                  act, 0, 20);
        best = m.drawn > best.drawn ? m : best;
    }
    EXPECT_GT(best.drawn, 0.9) << "frame " << best.frame << " at " << best.x << "," << best.y;
    EXPECT_LT(BestMatch(readied, readied, blast, act, 0, 20).drawn, 0.5);
}

TEST(SoldierRun, TwoRunsOfEachScriptRepeatExactly) {
    std::vector<std::string> walkNames{"start.bmp", "far.bmp", "next.bmp", "stop.bmp"};
    for (int i = 0; i < kSteps; ++i) {
        walkNames.push_back("step" + std::to_string(i) + ".bmp");
    }
    for (int i = 0; i < kContinueSnaps; ++i) {
        walkNames.push_back("cont" + std::to_string(i) + ".bmp");
    }
    std::vector<std::string> fightNames{"start.bmp",  "crouch.bmp", "look.bmp",    "burst0.bmp",
                                        "burst1.bmp", "burst2.bmp", "weapons.bmp", "ready.bmp"};
    for (int i = 0; i < kBlastSnaps; ++i) {
        fightNames.push_back("blast" + std::to_string(i) + ".bmp");
    }
    for (const auto& [runs, names] :
         {std::make_pair(&Walks(), walkNames), std::make_pair(&Fights(), fightNames)}) {
        ASSERT_FALSE(runs->first.timedOut);
        ASSERT_FALSE(runs->second.timedOut);
        for (const std::string& name : names) {
            const std::string a = ReadAll(runs->first.Path(name));
            EXPECT_FALSE(a.empty()) << name;
            EXPECT_TRUE(a == ReadAll(runs->second.Path(name))) << name;
        }
        EXPECT_EQ(runs->first.ReadText("eventlog.txt"), runs->second.ReadText("eventlog.txt"));
        EXPECT_EQ(runs->first.ReadText("loadlog.txt"), runs->second.ReadText("loadlog.txt"));
    }
}

} // namespace
