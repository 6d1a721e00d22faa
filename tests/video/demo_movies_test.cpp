// The attract-mode runner, headless, with scripted keys: Escape ends the first clip, the second
// still plays to its end, and the display is back in 16-bit 640 x 480 afterwards.
#include "engine/app/demo_movies.h"
#include "game/game_main.h"
#include "engine/display/gwindow.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "platform/backend.h"
#include "video_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace videotest;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelOf(const std::vector<uint8_t>& bmp, int x, int y) {
    // 24-bit bottom-up BMP as the layer writes it.
    if (bmp.size() < 54) {
        return {-1, -1, -1};
    }
    auto u32 = [&bmp](size_t at) {
        return static_cast<int>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24);
    };
    const int offset = u32(10), width = u32(18), height = u32(22);
    const int row = (width * 3 + 3) / 4 * 4;
    const size_t at =
        static_cast<size_t>(offset) + static_cast<size_t>(height - 1 - y) * row + x * 3;
    if (x >= width || y >= height || at + 2 >= bmp.size()) {
        return {-1, -1, -1};
    }
    return {bmp[at + 2], bmp[at + 1], bmp[at]};
}

bool IsBlack(Rgb c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

TEST(DemoMovies, EscapeEndsTheFirstClipAndTheSecondStillPlays) {
    StartEngineOnce();
    ASSERT_EQ(platform::SetScript("wait 400\n"
                                  "snap first.bmp\n"
                                  "key ESCAPE tap\n"
                                  "wait 400\n"
                                  "snap second.bmp\n"),
              0);
    ClearScreenStack();
    PushScreen(PlayDemoMovies);
    RunScreens();

    // First clip: its picture starts at y 60 below a black strip.
    std::vector<uint8_t> first = ReadBytes("first.bmp");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(IsBlack(PixelOf(first, 5, 5)));
    EXPECT_FALSE(IsBlack(PixelOf(first, 5, 65))) << "a colour band of demo.smk";
    // 400 ms later the second clip plays from the top-left (the first lasts 1920 ms).
    std::vector<uint8_t> second = ReadBytes("second.bmp");
    ASSERT_FALSE(second.empty());
    EXPECT_FALSE(IsBlack(PixelOf(second, 5, 5))) << "a colour band of demo2.smk";

    // The second clip played to its last frame: its progress bar reaches the right end.
    const movies::ClipSpec& spec2 = Spec("demo2.smk");
    const platform::Picture& last = platform::LastPicture();
    ASSERT_GE(last.width, spec2.width);
    ASSERT_GE(last.height, spec2.height);
    const int bx = spec2.width - 20, by = spec2.height - 14;
    const uint8_t* p = &last.bgr[(static_cast<size_t>(by) * last.width + bx) * 3];
    EXPECT_GT(p[0], 240);
    EXPECT_GT(p[1], 240);
    EXPECT_GT(p[2], 240);

    EXPECT_EQ(screenStackDepth, 0);
    EXPECT_EQ(demoVideo, nullptr);
    EXPECT_EQ(displayDepth, 16);
    EXPECT_EQ(display.width, 640);
    EXPECT_EQ(display.height, 480);
}

// A clip that does not open is logged and skipped; the other still plays and the runner pops.
TEST(DemoMovies, MissingFirstClipIsSkipped) {
    StartEngineOnce();
    std::filesystem::rename("movies/demo.smk", "movies/demo.smk.away");
    std::remove("errorlog.txt");
    ASSERT_EQ(platform::SetScript("wait 5000\n"), 0);
    ClearScreenStack();
    PushScreen(PlayDemoMovies);
    RunScreens();
    std::filesystem::rename("movies/demo.smk.away", "movies/demo.smk");

    EXPECT_NE(ReadText("errorlog.txt").find("Could not open file: movies\\demo.smk."),
              std::string::npos);
    const movies::ClipSpec& spec2 = Spec("demo2.smk");
    const platform::Picture& last = platform::LastPicture();
    ASSERT_GE(last.width, spec2.width);
    const uint8_t* p =
        &last.bgr[(static_cast<size_t>(spec2.height - 14) * last.width + spec2.width - 20) * 3];
    EXPECT_GT(p[0] + p[1] + p[2], 3 * 240) << "demo2.smk's last frame";
    EXPECT_EQ(screenStackDepth, 0);
    EXPECT_EQ(displayDepth, 16);
}

TEST(DemoMovies, OnlyEscapeStops) {
    demoStop = 0;
    EXPECT_EQ(DemoKeyHandler(' ', 0), 0);
    EXPECT_EQ(DemoKeyHandler(13, 0), 0);
    EXPECT_EQ(demoStop, 0);
    EXPECT_EQ(DemoKeyHandler(27, 0), 0);
    EXPECT_EQ(demoStop, 1);
}

} // namespace
