// The movie screens' keys, a clip that does not open, the logo runner's flags, no frames while the
// application is inactive, and the latrine:
// in-process, each case in a child process of its own.
#include "campaign/base/base.h"
#include "campaign/frontend/latrine.h"
#include "campaign/frontend/main_menu.h"
#include "campaign/frontend/movies.h"
#include "check.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gwindow.h"
#include "menu_fixture.h"
#include "platform/win32.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using frontendtest::StartGame;
namespace fs = std::filesystem;

TEST(Movies, KeysPauseStopAndResume) {
    struct Case {
        u8 paused;
        u32 key;
        u8 pausedAfter;
        u8 stopAfter;
    };
    const Case cases[] = {
        {0, VK_PAUSE, 1, 0}, {1, VK_PAUSE, 0, 0}, {0, VK_ESCAPE, 0, 1},
        {1, VK_SPACE, 1, 1}, {1, 'A', 0, 0},      {1, VK_RETURN, 0, 0},
    };
    for (const Case& c : cases) {
        moviePaused = c.paused;
        movieStop = 0;
        EXPECT_EQ(MovieKeyHandler(c.key, 0), 0);
        EXPECT_EQ(moviePaused, c.pausedAfter) << c.key;
        EXPECT_EQ(movieStop, c.stopAfter) << c.key;
    }
}

void MissingClipAndLogo() {
    TempDir dir;
    StartGame({"movies"});
    // No credits clip: its screen goes at once and the one under it is next.
    fs::remove("movies/credits.smk");
    ClearScreenStack();
    PushScreen(RunMainMenu);
    PushScreen(PlayCreditsMovie);
    PlayCreditsMovie();
    FE_CHECK(screenStackDepth == 1 && screenStack[0] == RunMainMenu);
    // The logo runner keeps the flags: a stop already set ends it before any frame.
    PushScreen(PlayLogoMovie);
    movieStop = 1;
    moviePaused = 1;
    PlayLogoMovie();
    FE_CHECK(movieStop == 1 && moviePaused == 1 && screenStackDepth == 1);
    // The intro resets them, and a release of the left button stops the clip.
    PushScreen(PlayIntroMovie);
    PostMessageA(mainSystem.window->GetHandle(), WM_LBUTTONUP, 0, 0);
    PlayIntroMovie();
    FE_CHECK(movieStop == 1 && moviePaused == 0 && screenStackDepth == 1);
    // While the application is inactive the intro shows no frame, but its keys are still taken:
    // the screen stays as the runner cleared it, black, and Esc ends the clip.
    PushScreen(PlayIntroMovie);
    mainSystem.active = 0;
    PostMessageA(mainSystem.window->GetHandle(), WM_KEYUP, VK_ESCAPE, 0);
    PlayIntroMovie();
    mainSystem.active = 1;
    FE_CHECK(movieStop == 1 && screenStackDepth == 1);
    screen16.SaveBmp("inactive.bmp");
    const rungame::Bmp inactive = rungame::ReadBmpFile("inactive.bmp");
    FE_CHECK(inactive.ok);
    int lit = 0;
    for (int y = 0; y < 480; y += 4) {
        for (int x = 0; x < 640; x += 4) {
            lit += !(inactive.Pixel(x, y) == rungame::Rgb{0, 0, 0});
        }
    }
    FE_CHECK(lit == 0);
    std::exit(frontendtest::ok ? 0 : 1);
}

TEST(Movies, AMissingClipPopsItsScreenTheLogoKeepsTheFlagsAndInactiveShowsNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(MissingClipAndLogo(), ::testing::ExitedWithCode(0), "");
}

void LatrineVisit() {
    TempDir dir;
    StartGame();
    ClearScreenStack();
    PushScreen(RunMainMenu);
    PushScreen(RunLatrine);
    // Other characters leave the still on; Esc returns to a fresh base.
    const HWND window = mainSystem.window->GetHandle();
    PostMessageA(window, WM_CHAR, 'x', 0);
    PostMessageA(window, WM_CHAR, ' ', 0);
    PostMessageA(window, WM_CHAR, 27, 0);
    RunLatrine();
    FE_CHECK(latrineDone == 1 && latrineImage == nullptr);
    FE_CHECK(screenStackDepth == 2 && screenStack[1] == RunBase);
    // The screen showed the still.
    const rungame::Bmp still =
        rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/latrine.gef");
    GGraphPrimitive* screen = no24BitMode ? &screen16 : &screen24;
    screen->SaveBmp("shown.bmp");
    const rungame::Bmp shown = rungame::ReadBmpFile("shown.bmp");
    FE_CHECK(shown.ok && still.ok);
    int differing = 0;
    for (int y = 0; y < 480; y += 5) {
        for (int x = 0; x < 640; x += 5) {
            differing += !(shown.Pixel(x, y) == still.Pixel(x, y));
        }
    }
    FE_CHECK(differing == 0);
    std::exit(frontendtest::ok ? 0 : 1);
}

TEST(Latrine, EscLeavesForAFreshBaseAndOtherKeysKeepTheStill) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LatrineVisit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
