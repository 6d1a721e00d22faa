// The real program as a new player meets it: without a display it says so and how to run
// headless, and stops; Print Screen in a later run adds screenshots beside the earlier ones.
#include "platform_test.h"
#include "run_game.h"

#include <filesystem>

namespace {

TEST(FirstRun, WithoutADisplayTheProgramSaysHowToRunHeadlessAndStops) {
    // No ZAN_VIDEO=headless, and nothing SDL could show a window on.
    const rungame::Environment noDisplay = {
        {"ZAN_VIDEO", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
    auto run = rungame::RunGame("wait 100\nkey ESCAPE tap\n", noDisplay, 30);
    ASSERT_FALSE(run.timedOut) << "ran on without a display";
    EXPECT_EQ(run.signal, 0);
    EXPECT_NE(run.exitCode, 0);
    const std::string error = run.ReadText("zan-stderr.txt");
    EXPECT_NE(error.find("No display was found"), std::string::npos) << error;
    EXPECT_NE(error.find("ZAN_VIDEO=headless"), std::string::npos) << error;
    // The program is named as it is reached from where the player is (under ./run: "../zan").
    const std::string here =
        std::filesystem::path(ZAN_EXE_PATH).lexically_relative(run.dir).string();
    EXPECT_NE(error.find("ZAN_SCRIPT=script.txt " + here + ")"), std::string::npos) << error;
}

// The pointer starts at the middle of the picture, not in the corner where a map would scroll:
// the corner shows the menu's still untouched, and the entry under the middle (Load) is lit by
// the pointer's hover.
TEST(FirstRun, ThePointerStartsAtTheMiddleOfThePicture) {
    auto run = rungame::RunGame("wait 300\nsnap first.bmp\nkey ESCAPE tap\n", {}, 30);
    ASSERT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");
    const rungame::Bmp first = run.ReadBmp("first.bmp");
    const rungame::Bmp still = rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/main.gef");
    ASSERT_TRUE(first.ok && still.ok);
    int corner = 0;
    for (int y = 0; y <= 12; ++y) {
        for (int x = 0; x <= 12; ++x) {
            corner += !(first.Pixel(x, y) == still.Pixel(x, y));
        }
    }
    EXPECT_EQ(corner, 0) << "the pointer is in the corner";
    int lit = 0;
    for (int y = 230; y <= 254; ++y) {
        for (int x = 290; x <= 350; ++x) {
            const rungame::Rgb p = first.Pixel(x, y);
            lit += p.r > 200 && p.g > 160 && p.b < 100;
        }
    }
    EXPECT_GT(lit, 40) << "the entry under the middle is not lit";
}

TEST(FirstRun, ScreenshotsOfAnEarlierRunAreKept) {
    // The pointer stands elsewhere in each run, so that the two screenshots differ.
    auto Script = [](int x) {
        return "wait 200\nmove " + std::to_string(x) +
               " 240\nwait 100\nkey SNAPSHOT tap\nwait 50\nkey ESCAPE tap\n";
    };
    auto first = rungame::RunGame(Script(100), {}, 30);
    ASSERT_EQ(first.exitCode, 0) << first.ReadText("zan-stderr.txt");
    ASSERT_TRUE(first.Exists("scr0.bmp"));
    const std::string earlier = first.ReadText("scr0.bmp");
    // The second run goes on in the same directory, which it then takes over.
    const std::string dir = first.dir;
    first.dir.clear();
    auto second = rungame::RunGameIn(dir, Script(500), {}, 30);
    ASSERT_EQ(second.exitCode, 0) << second.ReadText("zan-stderr.txt");
    // Compared as a whole, without printing the pictures.
    EXPECT_TRUE(second.ReadText("scr0.bmp") == earlier) << "the earlier screenshot was overwritten";
    ASSERT_TRUE(second.Exists("scr1.bmp"));
    EXPECT_TRUE(second.ReadText("scr1.bmp") != earlier) << "the new screenshot is the old one";
    EXPECT_FALSE(second.Exists("scr2.bmp"));
}

} // namespace
