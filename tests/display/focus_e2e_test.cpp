// The real program, headless: losing the focus gives up the display and stops drawing; getting it
// back rebuilds the screen of the depth in use, and the pointer is drawn again.
#include "run_game.h"

#include <gtest/gtest.h>

namespace {

const rungame::Rgb kWhite{255, 255, 255};

TEST(DisplayEndToEnd, FocusLossAndRegainRebuildTheScreen) {
    for (const rungame::DepthMode& mode : rungame::BothDepths()) {
        auto run = rungame::RunGame("wait 200\n"
                                    "move 300 200\n"
                                    "wait 100\n"
                                    "focus out\n"
                                    "wait 100\n"
                                    "move 100 100\n"
                                    "wait 100\n"
                                    "snap away.bmp\n"
                                    "focus in\n"
                                    "wait 200\n"
                                    "snap back.bmp\n"
                                    "key ESCAPE tap\n",
                                    mode.environment, 30);
        EXPECT_EQ(run.exitCode, 0) << mode.name;
        const std::string errors = run.ReadText("errorlog.txt");
        EXPECT_NE(errors.find("Caught WM_KILLFOCUS - deactivating system."), std::string::npos)
            << mode.name;
        EXPECT_NE(errors.find("Caught WM_SETFOCUS while system was inactive - restoring."),
                  std::string::npos)
            << mode.name;
        // The chain was built at start and once more on the regain.
        const std::string graphics = run.ReadText("graphicslog.txt");
        const size_t first = graphics.find(mode.pitchLine);
        ASSERT_NE(first, std::string::npos) << mode.name;
        EXPECT_NE(graphics.find(mode.pitchLine, first + 1), std::string::npos) << mode.name;
        // While away nothing is drawn: the last picture still has the pointer at its old place.
        const rungame::Bmp away = run.ReadBmp("away.bmp");
        ASSERT_TRUE(away.ok) << mode.name;
        EXPECT_EQ(away.Pixel(300, 200), kWhite) << mode.name;
        EXPECT_NE(away.Pixel(100, 100), kWhite) << mode.name;
        // Back: the rebuilt screen shows the pointer where the mouse is now.
        const rungame::Bmp back = run.ReadBmp("back.bmp");
        ASSERT_TRUE(back.ok) << mode.name;
        EXPECT_EQ(back.width, 640);
        EXPECT_EQ(back.Pixel(100, 100), kWhite) << mode.name;
        EXPECT_NE(back.Pixel(300, 200), kWhite) << mode.name;
    }
}

} // namespace
