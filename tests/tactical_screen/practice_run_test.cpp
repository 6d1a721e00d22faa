// The practice mission as a new player starts it: the real program, headless, driven by a script
// from the main menu's road to the practice map to F12, its pictures compared with the data set's
// own.
#include "engine/display/gef.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/sprite.h"
#include "road.h"
#include "run_game.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using rungame::Occurrences;

const std::string kScript = std::string(road::kToPractice) + R"(move 320 200
wait 300
snap start.bmp
move 639 200
wait 250
move 320 200
wait 100
snap scrolled.bmp
rclick 200 150
wait 300
snap menu.bmp
move 201 151
wait 100
click 201 151
wait 200
move 330 210
wait 200
move 362 210
wait 200
snap walkmode.bmp
rclick 362 210
wait 300
key SPACE tap
wait 400
key SPACE tap
wait 400
key SPACE tap
wait 400
snap later.bmp
)" + road::kLeave;

// An 8-bit picture of the data set decoded through "pal.act" (0: transparent).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> index;
};

// An entry of a pack, or with a negative entry the image file itself.
Picture Decode(const std::string& path, int entry) {
    Picture p;
    GPK pack;
    Gef gef;
    if (entry < 0) {
        if (gef.Load(path.c_str()) != 0) {
            return p;
        }
    } else if (pack.Open(path.c_str()) < 0 ||
               gef.LoadFromPack(pack, static_cast<u32>(entry)) != 0) {
        return p;
    }
    p.width = static_cast<int>(gef.GetWidth());
    p.height = static_cast<int>(gef.GetHeight());
    p.index.assign(static_cast<size_t>(p.width) * p.height, 0);
    GGraphPrimitive g;
    g.pixels = p.index.data();
    g.surface.pixels = p.index.data();
    g.width = g.surface.width = p.width;
    g.height = g.surface.height = p.height;
    g.surface.bytesPerPixel = 1;
    g.surface.kind = GSISurface::KindDib;
    Sprite sprite(&gef, nullptr);
    sprite.SetSurface(&g);
    sprite.SetX(0);
    sprite.SetY(0);
    sprite.Draw();
    g.pixels = nullptr;
    g.surface.pixels = nullptr;
    return p;
}

rungame::Rgb PaletteColour(const std::string& act, uint8_t i) {
    return rungame::Rgb{static_cast<uint8_t>(act[i * 3]), static_cast<uint8_t>(act[i * 3 + 1]),
                        static_cast<uint8_t>(act[i * 3 + 2])};
}

// The share of the picture's drawn pixels that the screen shows at (x, y) + their place.
double Matching(const rungame::Bmp& shot, const Picture& p, const std::string& act, int x0,
                int y0) {
    int drawn = 0, same = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t i = p.index[static_cast<size_t>(y) * p.width + x];
            if (i == 0) {
                continue;
            }
            ++drawn;
            same += shot.Pixel(x0 + x, y0 + y) == PaletteColour(act, i);
        }
    }
    return drawn ? static_cast<double>(same) / drawn : 0.0;
}

TEST(PracticeRun, ReturnStartsThePracticeMissionAndItsScreenDraws) {
    rungame::RunResult run = rungame::RunGame(kScript);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string data = ZAN_DATA_DIR;
    const std::string act = rungame::ReadTextFile(data + "/pal.act");
    // The packs are opened from a scratch directory of copies (the game opens only what lies
    // under its working directory).
    TempDir scratch;
    for (const char* name : {"stills/infobar.gpk", "stills/train00.gpk", "anim/cursors.gpk",
                             "stills/cmdback.gef", "anim/nitestat.gpk"}) {
        const std::string file = std::filesystem::path(name).filename().string();
        std::filesystem::copy_file(data + "/" + name, file);
    }
    ASSERT_EQ(act.size(), 768u);

    const std::string loadlog = run.ReadText("loadlog.txt");
    EXPECT_NE(loadlog.find("Constructing world."), std::string::npos);
    EXPECT_NE(loadlog.find("Finished constructing world."), std::string::npos);
    EXPECT_NE(loadlog.find("Entering World::SetupScenario"), std::string::npos);
    EXPECT_NE(loadlog.find("Loading training scenario file train00.scn."), std::string::npos);
    // A practice map is not saved over a campaign map.
    EXPECT_EQ(loadlog.find("******Saving new map.********"), std::string::npos);

    const rungame::Bmp start = run.ReadBmp("start.bmp");
    ASSERT_TRUE(start.ok);
    // The bar's plate under the map, the practice map's mini-map over it; the main view draws
    // the portrait, the gauges, the weapon and the exposure picture over about a third of it.
    const Picture plate = Decode("infobar.gpk", 0);
    ASSERT_EQ(plate.width, 640);
    EXPECT_GT(Matching(start, plate, act, 0, 352), 0.6);
    const Picture mini = Decode("train00.gpk", 0);
    ASSERT_EQ(mini.width, 100);
    EXPECT_GT(Matching(start, mini, act, 513, 359), 0.85);
    // The ring of the current soldier's marker is on the map.
    const rungame::Rgb ring = PaletteColour(act, 8);
    int ringPixels = 0;
    for (int y = 0; y < 352; ++y) {
        for (int x = 150; x < 640; ++x) {
            ringPixels += start.Pixel(x, y) == ring;
        }
    }
    EXPECT_GT(ringPixels, 20);
    // The practice map's clock (10:00 in "data\train00.tim") is daylight: no night icon.
    const Picture night = Decode("nitestat.gpk", 0);
    ASSERT_EQ(night.width, 32);
    EXPECT_LT(Matching(start, night, act, 112, 4), 0.5);
    // The default pointer at the mouse: shape 6 of "cursors.gpk" around its hot spot.
    const Picture pointer = Decode("cursors.gpk", 6);
    EXPECT_GT(Matching(start, pointer, act, 320 - 16, 200 - 16), 0.95);

    // The pointer at the right edge moved the map by whole 16-pixel steps.
    const rungame::Bmp scrolled = run.ReadBmp("scrolled.bmp");
    ASSERT_TRUE(scrolled.ok);
    int shift = -1;
    for (int dx = 16; dx <= 320 && shift < 0; dx += 16) {
        int same = 0, total = 0;
        for (int y = 60; y < 340; y += 3) {
            for (int x = 200; x + dx < 640 && x < 480; x += 3) {
                ++total;
                same += scrolled.Pixel(x, y) == start.Pixel(x + dx, y);
            }
        }
        if (same > total * 9 / 10) {
            shift = dx;
        }
    }
    EXPECT_GT(shift, 0);

    // The command menu opened at the click (200, 150): its background's top-left corner on the
    // 32-pixel grid at (192, 128); its right strip, where no icon lies, shows the background.
    const rungame::Bmp menu = run.ReadBmp("menu.bmp");
    ASSERT_TRUE(menu.ok);
    const Picture back = Decode("cmdback.gef", -1);
    ASSERT_EQ(back.width, 224);
    int drawn = 0, same = 0;
    for (int y = 0; y < 125; ++y) {
        for (int x = 200; x < 224; ++x) {
            const uint8_t i = back.index[static_cast<size_t>(y) * back.width + x];
            if (i != 0) {
                ++drawn;
                same += menu.Pixel(192 + x, 128 + y) == PaletteColour(act, i);
            }
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_GT(same, drawn * 9 / 10);

    // The turns passed, one rebuild of the spotted lists each.
    const std::string eventlog = run.ReadText("eventlog.txt");
    EXPECT_GT(Occurrences(eventlog, "Spotted lists rebuilt."), 1);
    EXPECT_EQ(Occurrences(eventlog, "Spotted lists rebuilt."),
              Occurrences(eventlog, "LivingObject::StartTurn() called"));
    // F12 left for the score screen, which Escape closed, the base and the main menu, which the
    // second Escape quit.
    EXPECT_NE(eventlog.find("RunScoreScreen"), std::string::npos);
    EXPECT_NE(eventlog.find("RunBase"), std::string::npos);
    EXPECT_EQ(Occurrences(eventlog, "RunMainMenu finished"), 2);
}

TEST(PracticeRun, TwoRunsOfOneScriptRepeatExactly) {
    rungame::RunResult first = rungame::RunGame(kScript);
    rungame::RunResult second = rungame::RunGame(kScript);
    ASSERT_FALSE(first.timedOut);
    ASSERT_FALSE(second.timedOut);
    for (const char* name :
         {"start.bmp", "scrolled.bmp", "menu.bmp", "walkmode.bmp", "later.bmp"}) {
        const std::string a = first.ReadText(name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == second.ReadText(name)) << name;
    }
    EXPECT_EQ(first.ReadText("eventlog.txt"), second.ReadText("eventlog.txt"));
    EXPECT_EQ(first.ReadText("loadlog.txt"), second.ReadText("loadlog.txt"));
}

// The light meadow of the farm's north-western field, seen as a player scrolls to it: held against
// the map's top-left corner by the arrow keys, then 25 cells down, the view shows the field's
// south-western corner, whose hedge runs down column 6 and along row 32.
TEST(PracticeRun, TheFieldsMeadowReachesItsHedgeAndStopsThere) {
    std::string script = std::string(road::kToPractice) + "move 320 200\nwait 300\n";
    auto taps = [&](const char* key, int n) {
        for (int i = 0; i < n; ++i) {
            script += std::string("key ") + key + " tap\nwait 17\n";
        }
    };
    taps("LEFT", 200);
    taps("UP", 200);
    taps("DOWN", 50);
    script += std::string("wait 100\nsnap field.bmp\n") + road::kLeave;
    rungame::RunResult run = rungame::RunGame(script);
    ASSERT_FALSE(run.timedOut);
    const rungame::Bmp shot = run.ReadBmp("field.bmp");
    ASSERT_TRUE(shot.ok);
    // How light the cell at map column x, row y is on the screen: the median green of its pixels
    // (a man or a cow standing on it hardly moves the median).
    auto green = [&](int x, int y) {
        std::vector<int> g;
        for (int py = 0; py < 32; ++py) {
            for (int px = 0; px < 32; ++px) {
                g.push_back(shot.Pixel(x * 32 + px, (y - 25) * 32 + py).g);
            }
        }
        std::nth_element(g.begin(), g.begin() + g.size() / 2, g.end());
        return g[g.size() / 2];
    };
    ASSERT_GT(green(10, 28), green(10, 34) + 8) << "meadow inside the hedge, grass outside";
    // The field's last row, next to the hedge, is as light as its middle; across the hedge south
    // and west the grass is darker.
    int lastRow = 0, south = 0, west = 0;
    for (int x = 7; x < 20; ++x) {
        lastRow += std::abs(green(x, 31) - green(x, 28)) <= 8;
        south += green(x, 33) < green(x, 31) - 8;
    }
    for (int y = 25; y < 32; ++y) {
        west += green(5, y) < green(7, y) - 8;
    }
    EXPECT_GE(lastRow, 12);
    EXPECT_GE(south, 12);
    EXPECT_GE(west, 6);
}

} // namespace
