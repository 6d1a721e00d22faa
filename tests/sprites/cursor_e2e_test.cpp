// The real program, headless: the main menu's screen shows the default pointer (the arrow, its
// tip on the hot spot) where the mouse is, over the menu's still where no entry lies, and Print
// Screen writes what is shown, in 24-bit mode and in the 16-bit fall-back.
#include "run_game.h"

#include <gtest/gtest.h>

namespace {

const rungame::Rgb kWhite{255, 255, 255};

bool Near(const rungame::Rgb& a, const rungame::Rgb& b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

// The menu's still, which the screen shows where nothing is drawn over it (within the 16-bit
// mode's rounding).
rungame::Rgb Background(int x, int y) {
    static const rungame::Bmp still =
        rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/main.gef");
    return still.Pixel(x, y);
}

// The arrow's tip at (x, y): white on the hot spot and inside the arrow below it, its dark
// outline just left of the tip, and the cleared screen up and to the left.
void ExpectArrowAt(const rungame::Bmp& shot, int x, int y, const std::string& what) {
    ASSERT_TRUE(shot.ok) << what;
    EXPECT_EQ(shot.width, 640) << what;
    EXPECT_EQ(shot.height, 480) << what;
    EXPECT_TRUE(Near(shot.Pixel(x, y), kWhite)) << what << " tip";
    EXPECT_TRUE(Near(shot.Pixel(x + 2, y + 6), kWhite)) << what << " inside";
    if (x > 0) {
        const rungame::Rgb outline = shot.Pixel(x - 1, y + 3);
        EXPECT_FALSE(Near(outline, kWhite)) << what << " outline";
        EXPECT_FALSE(Near(outline, Background(x - 1, y + 3))) << what << " outline";
    }
    if (x >= 3 && y >= 3) {
        EXPECT_TRUE(Near(shot.Pixel(x - 3, y - 3), Background(x - 3, y - 3)))
            << what << " above the tip";
    }
}

TEST(CursorEndToEnd, ThePointerFollowsTheMouseAndScreenshotsShowItAtBothDepths) {
    for (const rungame::DepthMode& mode : rungame::BothDepths()) {
        auto run = rungame::RunGame("wait 200\n"
                                    "move 200 150\n"
                                    "wait 100\n"
                                    "snap first.bmp\n"
                                    "move 451 333\n"
                                    "wait 100\n"
                                    "snap second.bmp\n"
                                    "move 1 0\n"
                                    "wait 100\n"
                                    "snap corner.bmp\n"
                                    "move 320 130\n"
                                    "wait 100\n"
                                    "key SNAPSHOT tap\n"
                                    "wait 50\n"
                                    "key SNAPSHOT tap\n"
                                    "wait 50\n"
                                    "snap screen.bmp\n"
                                    "key ESCAPE tap\n",
                                    mode.environment, 30);
        EXPECT_EQ(run.exitCode, 0) << mode.name;
        EXPECT_NE(run.ReadText("graphicslog.txt").find(mode.pitchLine), std::string::npos)
            << mode.name;
        const rungame::Bmp first = run.ReadBmp("first.bmp");
        const rungame::Bmp second = run.ReadBmp("second.bmp");
        ExpectArrowAt(first, 200, 150, std::string(mode.name) + " first");
        ExpectArrowAt(second, 451, 333, std::string(mode.name) + " second");
        // The old place is cleared once the pointer has moved on.
        EXPECT_TRUE(Near(second.Pixel(200, 150), Background(200, 150))) << mode.name;
        EXPECT_TRUE(Near(second.Pixel(202, 156), Background(202, 156))) << mode.name;
        // Drawn from (-15, -16): clipped at the screen's corner.
        ExpectArrowAt(run.ReadBmp("corner.bmp"), 1, 0, std::string(mode.name) + " corner");
        // Print Screen writes the screen as scr0.bmp, then scr1.bmp: the same picture as shown.
        const rungame::Bmp shown = run.ReadBmp("screen.bmp");
        for (const char* name : {"scr0.bmp", "scr1.bmp"}) {
            const rungame::Bmp shot = run.ReadBmp(name);
            ExpectArrowAt(shot, 320, 130, std::string(mode.name) + " " + name);
            ASSERT_TRUE(shot.ok && shown.ok) << mode.name << " " << name;
            int differing = 0;
            for (int y = 0; y < 480; ++y) {
                for (int x = 0; x < 640; ++x) {
                    differing += !Near(shot.Pixel(x, y), shown.Pixel(x, y));
                }
            }
            EXPECT_EQ(differing, 0) << mode.name << " " << name;
        }
        EXPECT_FALSE(run.Exists("scr2.bmp")) << mode.name;
        EXPECT_EQ(run.ReadText("errorlog.txt").find("Refused image"), std::string::npos);
    }
}

} // namespace
