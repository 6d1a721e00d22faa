/*
 * Checks how the game starts and ends: by calling WinMain and the start-up steps inside the test,
 * by running the whole game through rungame with a script of waits, keys and focus changes, and by
 * opening the data set under ZAN_DATA_DIR. A whole run is judged by its exit code and its logs.
 * Lines splits a log and Positions looks up each expected step, so rising positions prove the
 * order. In a normal run, InitGame and LoadGameResources come first, the menu runs from the screen
 * stack, and ShutdownSystems and FreeGame follow once the stack is empty.
 */
#include "game/game_main.h"
#include "campaign/frontend/main_menu.h"
#include "engine/display/gwindow.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/gpk.h"
#include "engine/util/gstring.h"

#include "run_game.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The lines of a log in order, without the line ends.
[[maybe_unused]] std::vector<std::string> Lines(const std::string& text) {
    // Called only where ZAN_LOGGING is defined, hence the attribute.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Text after the last line end still counts as a line: "a\nb" gives "a" and "b". A final
        // line end adds no empty line, as the loop stops when start reaches the size.
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The positions of the given lines in the log; -1 for a missing one.
[[maybe_unused]] std::vector<int> Positions(const std::vector<std::string>& log,
                                            const std::vector<std::string>& wanted) {
    std::vector<int> positions;
    for (const std::string& line : wanted) {
        int at = -1;
        for (size_t i = 0; i < log.size(); ++i) {
            // Whole lines are compared, so "RunMainMenu" does not match "RunMainMenu finished".
            // The first match counts.
            if (log[i] == line) {
                at = static_cast<int>(i);
                break;
            }
        }
        positions.push_back(at);
    }
    return positions;
}

TEST(WinMain, PreviousInstanceEndsAtOnce) {
    TempDir dir;
    // The address of a local gives WinMain a previous instance that is not null, without another
    // program running.
    int marker = 0;
    const HWND before = mainWindow.GetHandle();
    EXPECT_EQ(WinMain(reinterpret_cast<HINSTANCE>(&marker), reinterpret_cast<HINSTANCE>(&marker),
                      nullptr, SW_SHOWDEFAULT),
              0);
    EXPECT_EQ(mainWindow.GetHandle(), before); // no window made
    EXPECT_EQ(gameOptions, nullptr);
    EXPECT_FALSE(std::filesystem::exists("eventlog.txt"));
}

TEST(Startup, StackHoldsTheMenuAndShutDownStepsRunOnce) {
    TempDir dir;
    // The options are read from the current directory, so the file must be in place before
    // InitGame.
    std::filesystem::copy_file(std::filesystem::path(ZAN_DATA_DIR) / "game.ini", "game.ini");
    InitGame();
    ASSERT_NE(gameOptions, nullptr);
    ASSERT_NE(gamePath, nullptr);
    EXPECT_EQ(currentMission, nullptr);
    EXPECT_EQ(saveGame, nullptr);
    LoadGameResources();
    EXPECT_EQ(gameOptions->loaded, 1);
    ASSERT_EQ(screenStackDepth, 1);
    EXPECT_EQ(screenStack[0], RunMainMenu);
    EXPECT_EQ(displayDepth, 0); // no mode until the menu switches it

    // Both shutdown steps are called twice. The second call must do no harm, and the counts below
    // show that it logs nothing.
    ShutdownSystems();
    ShutdownSystems();
    // The flag stays set after the shutdown. While it is 1, the window procedure ignores focus
    // messages, so a late one can't reactivate the system.
    EXPECT_EQ(changingDisplayMode, 1);
    FreeGame();
    FreeGame();
    EXPECT_EQ(gameOptions, nullptr);
    EXPECT_EQ(gamePath, nullptr);
    // RunScreens was never called, so the menu is still on the stack and would be left for later
    // tests.
    ClearScreenStack();
#ifdef ZAN_LOGGING
    const std::vector<std::string> log = Lines(TempDir::Read("eventlog.txt"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "ShutdownSystems"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "FreeGame"), 1);
#endif
}

#ifdef ZAN_LOGGING
TEST(Startup, EscapeEmptiesTheScreenStackAndShutsDownInOrder) {
    // The last wait gives the game time to quit by itself. When a script ends, the window is
    // closed, and the check for the "Window closed" line would catch a game that had not quit by
    // then.
    auto run = rungame::RunGame("wait 50\nkey ESCAPE tap\nwait 5000\n");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");

    // The steps are spread over several topic logs; only the combined log gives them one common
    // order.
    const std::vector<std::string> log = Lines(run.ReadText("uberlog.txt"));
    const std::vector<int> at = Positions(
        log, {"InitGame", "LoadGameResources", "RunMainMenu", "RunMainMenu finished",
              "RunScreens finished", "ShutdownSystems", "=== GNetwork::Shutdown ===", "FreeGame"});
    for (size_t i = 0; i < at.size(); ++i) {
        // A missing step has position -1, which would pass as earlier than the next step, so
        // presence is checked separately.
        EXPECT_GE(at[i], 0) << "step " << i << " missing";
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << "step " << i << " out of order";
        }
    }
    EXPECT_EQ(Positions(log, {"Window closed - shutting down"})[0], -1);
    // The main menu ran once: the stack held exactly its runner.
    EXPECT_EQ(std::count(log.begin(), log.end(), "RunMainMenu"), 1);
    EXPECT_EQ(run.ReadText("netlog.txt"), "=== GNetwork::Shutdown ===\n");
    // The first focus message, sent when the window is shown, finds the system active.
    EXPECT_NE(
        run.ReadText("errorlog.txt").find("Caught WM_SETFOCUS while system was active - ignoring."),
        std::string::npos);
}

TEST(Startup, FocusLossAndRegainWhileTheMenuRuns) {
    auto run = rungame::RunGame(
        "wait 50\nfocus out\nwait 20\nfocus in\nwait 20\nkey ESCAPE tap\nwait 5000\n");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<int> at =
        Positions(Lines(run.ReadText("errorlog.txt")),
                  {"Caught WM_SETFOCUS while system was active - ignoring.",
                   "Caught WM_KILLFOCUS - deactivating system.",
                   "Caught WM_SETFOCUS while system was inactive - restoring."});
    // With the first position at least 0 and the others rising, all three lines must be present.
    EXPECT_GE(at[0], 0);
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
    EXPECT_NE(run.ReadText("eventlog.txt").find("RunScreens finished"), std::string::npos);
}

TEST(Startup, CloseButtonAndKeyDownAloneShutDownThroughTheNormalPath) {
    // Only the key-up of Escape quits the menu; the end of the script then closes the window.
    for (const char* script : {"wait 50\nclose\nwait 5000\n", "wait 50\nkey ESCAPE down\n"}) {
        SCOPED_TRACE(script);
        auto run = rungame::RunGame(script);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");
        const std::vector<std::string> log = Lines(run.ReadText("eventlog.txt"));
        const std::vector<int> at =
            Positions(log, {"RunMainMenu", "Window closed - shutting down", "ShutdownSystems",
                            "FreeGame", "RunScreens finished", "RunMainMenu finished"});
        EXPECT_GE(at[0], 0);
        EXPECT_LT(at[0], at[1]);
        EXPECT_LT(at[1], at[2]);
        EXPECT_LT(at[2], at[3]);
        // Closing the window ends the program from inside the running menu: both shutdown steps
        // run, but neither the menu nor RunScreens gets to log its end.
        EXPECT_EQ(at[4], -1);
        EXPECT_EQ(at[5], -1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "ShutdownSystems"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "FreeGame"), 1);
    }
}
#endif

TEST(Startup, MissingOrDamagedOptionsFileStillStartsAndQuits) {
    // "game.ini" comes from outside: absent, binary, one endless line, or naming drive letters
    // and paths outside the working directory.
    const std::string endless = "[Options]\r\nsoundFXVolume=" + std::string(200000, '9');
    std::string binary(4096, '\0');
    // As 37 is odd, each block of 256 bytes holds every byte value once, zeros and line ends
    // included.
    for (size_t i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<char>((i * 37) & 0xFF);
    }
    // The numbers in the last case don't suit their fields either: a signed byte keeps 300 as 300
    // - 256 = 44.
    const std::pair<const char*, std::string> cases[] = {
        {"absent", ""},
        {"binary", binary},
        {"endless line", endless},
        {"outside", "[Install]\r\nInstallType=1\r\nDestinationDirectory=..\\..\\\r\n"
                    "[Options]\r\nGammaAdjustment=-7\r\nDifficulty=300\r\n"},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        const std::string dir = rungame::MakeRunDirectory();
        ASSERT_FALSE(dir.empty());
        std::filesystem::remove(dir + "/game.ini");
        // Empty contents mean the absent case: the file removed above is not written again.
        if (!contents.empty()) {
            // Binary mode keeps the bytes as they are, and the temporary stream closes the file at
            // the end of this statement, before the game reads it.
            std::ofstream(dir + "/game.ini", std::ios::binary) << contents;
        }
        auto run = rungame::RunGameIn(dir, "wait 50\nkey ESCAPE tap\nwait 5000\n");
        ASSERT_FALSE(run.timedOut);
        // Checked apart from the exit code to tell a crash from an orderly exit with an error.
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");
#ifdef ZAN_LOGGING
        EXPECT_NE(run.ReadText("eventlog.txt").find("RunScreens finished"), std::string::npos);
#endif
    }
}

// ---- the stand-in data set --------------------------------------------------------------------

TEST(DataSet, OptionsPathsAndSaveTree) {
    const std::filesystem::path data = ZAN_DATA_DIR;
    TempDir dir;
    std::filesystem::copy_file(data / "game.ini", "game.ini");
    GameOptions options;
    EXPECT_EQ(options.installType, 2);
    EXPECT_GT(options.soundFXVolume, 0);
    EXPECT_EQ(options.brightnessAdjustment, 100);
    gameOptions = &options;
    GamePath paths;
    // GamePath takes what it needs while it is constructed, so the paths below work without the
    // global. Clearing it at once also keeps later tests from finding a pointer to this local.
    gameOptions = nullptr;
    EXPECT_STREQ(paths.Get("x.scn", kPathScn).Text(), "scn\\x.scn");
    // Tiles and sounds use the destination directory, which names the working directory.
    EXPECT_STREQ(paths.Get("arms.gpk", kPathSnd).Text(), ".\\snd\\arms.gpk");

    for (const char* folder : {"save", "save/barracks", "save/qm", "save/armory", "save/assembly",
                               "save/airfield", "save/game/save0", "save/game/save13"}) {
        EXPECT_TRUE(std::filesystem::is_directory(data / folder)) << folder;
    }
    // The save slots run from 0 to 13; the first, the last and the one just beyond are checked.
    EXPECT_FALSE(std::filesystem::exists(data / "save/game/save14"));
}

TEST(DataSet, TextPackInCodePage1252) {
    TempDir dir;
    std::filesystem::create_directory("text");
    std::filesystem::copy_file(std::filesystem::path(ZAN_DATA_DIR) / "text/selftest.trc",
                               "text/selftest.trc");
    GPK pack;
    // The file was copied with a forward slash in its path, and Open must find it under a
    // backslash too.
    ASSERT_EQ(pack.Open("text\\selftest.trc"), 4);
    String s;
    s.LoadResource(pack, 0);
    EXPECT_TRUE(s == "Zan: Orlavet");
    s.LoadResource(pack, 1);
    EXPECT_EQ(s.length, 0u);
    s.LoadResource(pack, 2);
    EXPECT_TRUE(s == "First line\r\nSecond line");
    s.LoadResource(pack, 3);
    // In code page 1252 the accented letter is the single byte E9; UTF-8 would need two. The text
    // must arrive without conversion.
    EXPECT_TRUE(s == "Caf\xE9");
}

} // namespace
