// The main menu in-process: the entries' layout from the measured label heights, which entries a
// saved game enables, the arrow keys over disabled entries, Enter without a highlight, and what
// each action does to the stack, the working files and the records.
#include "campaign/base/base.h"
#include "campaign/frontend/main_menu.h"
#include "campaign/frontend/movies.h"
#include "campaign/frontend/net_hooks.h"
#include "check.h"
#include "engine/app/screen_stack.h"
#include "engine/display/gwindow.h"
#include "engine/display/gfont.h"
#include "engine/ui/ui_text.h"
#include "menu_fixture.h"
#include "model/scenario/campaign.h"
#include "model/scenario/diary_page.h"
#include "model/scenario/mission.h"
#include "net/relay/net_link.h"
#include "platform/win32.h"
#include "tactical/info_bar_common.h"
#include "tactical/world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using frontendtest::ReadFile;
using frontendtest::StartGame;
using frontendtest::WriteFile;
namespace fs = std::filesystem;

void SetSection(const char* section) {
    WritePrivateProfileStringA("SaveGame", "Section", section, ".\\save\\save.ini");
}

// A key pressed and let go on the menu (it acts on the release of a key that went down there).
void Key(u32 key) {
    mainMenuForm->HandleMessage(WM_KEYDOWN, key, 0);
    MainMenu::OnKeyUp(mainMenuForm, key, 0, 0);
}

// The menu built afresh, as its runner builds it.
void Rebuild() {
    MainMenu::Free();
    MainMenu::Build();
}

void Layout() {
    TempDir dir;
    StartGame();
    EnterTrueColour();
    MainMenu::Build();
    // Each entry is h' = trunc(1.1 h) high, its middle h' below the one before, starting at 160.
    i32 y = 160;
    for (i32 i = 0; i < kMainMenuEntries; ++i) {
        const SIZE size = MeasureUiText(&fonts[1][3][0], mainMenuLabels[i].Text(),
                                        static_cast<i32>(mainMenuLabels[i].Length()));
        FE_CHECK(size.cy > 10 && size.cx > 10);
        const i32 h = size.cy * 11 / 10;
        y += h;
        const RectRegion* entry = mainMenuEntries[i];
        FE_CHECK(entry->top == y - h / 2 && entry->bottom == y + h / 2);
        FE_CHECK(entry->left == 320 - size.cx / 2 && entry->right == 320 + size.cx / 2);
    }
    FE_CHECK(std::strcmp(mainMenuVersion.Text(), "Version 1.1.0") == 0);
    FE_CHECK(std::strlen(mainMenuDisclaimer.Text()) > 0);
    // The form is listed, not active.
    FE_CHECK(controlList.Contains(mainMenuForm) && controlList.Count() == 1);
    std::exit(frontendtest::ok ? 0 : 1);
}

void SavesAndArrows() {
    TempDir dir;
    StartGame();
    EnterTrueColour();
    struct SaveCase {
        const char* section;
        const char* file;
        bool exists;
    };
    const SaveCase saves[] = {
        {nullptr, nullptr, false},         {"0", "save/mission.tsg", true},
        {"0", "save/campaign.sav", false}, {"1", "save/campaign.sav", true},
        {"1", "save/mission.tsg", false},  {"7", "save/campaign.sav", false},
    };
    for (const SaveCase& c : saves) {
        fs::remove_all("save");
        fs::create_directory("save");
        if (c.section) {
            SetSection(c.section);
        }
        if (c.file) {
            WriteFile(c.file, "x");
        }
        FE_CHECK(MainMenu::SaveExists() == c.exists);
        Rebuild();
        FE_CHECK(mainMenuEntries[1]->IsEnabled() == (c.exists ? 1 : 0));
        FE_CHECK(!mainMenuEntries[3]->IsEnabled());
    }
    // Arrows skip what is disabled and wrap: (Mission in memory, from, key, to).
    struct ArrowCase {
        bool mission;
        i32 from;
        u32 key;
        i32 to;
    };
    const ArrowCase arrows[] = {
        {false, 0, VK_DOWN, 2},  {false, 2, VK_DOWN, 4}, {false, 4, VK_UP, 2},
        {false, 2, VK_UP, 0},    {false, 0, VK_UP, 8},   {false, 8, VK_DOWN, 0},
        {false, -1, VK_DOWN, 0}, {false, -1, VK_UP, 8},  {true, 0, VK_DOWN, 1},
        {true, 2, VK_DOWN, 3},   {true, 4, VK_UP, 3},
    };
    fs::remove_all("save");
    fs::create_directory("save");
    for (const ArrowCase& c : arrows) {
        currentMission = c.mission ? new Mission(0) : nullptr;
        Rebuild();
        FE_CHECK(MainMenu::SaveExists() == c.mission);
        mainMenuSelection = c.from;
        Key(c.key);
        if (mainMenuSelection != c.to) {
            std::fprintf(stderr, "from %d: %d\n", c.from, mainMenuSelection);
        }
        FE_CHECK(mainMenuSelection == c.to);
        delete currentMission;
        currentMission = nullptr;
    }
    // Off every entry there is no highlight, and Enter does nothing.
    Rebuild();
    MainMenu::HoverEntry<5>(nullptr, 0, 0, 0);
    FE_CHECK(mainMenuSelection == 5);
    MainMenu::HoverNone(nullptr, 0, 0, 0);
    FE_CHECK(mainMenuSelection == -1);
    const i32 depth = screenStackDepth;
    Key(VK_RETURN);
    FE_CHECK(screenStackDepth == depth && mainMenuDone == 0);
    // Esc pops the menu.
    Key(VK_ESCAPE);
    FE_CHECK(screenStackDepth == depth - 1 && mainMenuDone == 1);
    std::exit(frontendtest::ok ? 0 : 1);
}

void NewCampaign() {
    TempDir dir;
    StartGame();
    EnterTrueColour();
    // Every working file goes; pages.sav without a log line when its delete succeeds.
    for (const char* name : {"save/m00.tsm", "save/m17.tsm", "save/m41.tsm", "save/save.ini",
                             "save/campaign.sav", "save/mission.tsg", "save/pages.sav"}) {
        WriteFile(name, "x");
    }
    WriteFile("save/m42.tsm", "x");
    currentMission = new Mission(0);
    saveGame = new Campaign();
    currentDiaryPage.AppendLine(0, "Pvt. Left Behind");
    baseScrollOrigin[0] = 0;
    Rebuild();
    ClearScreenStack();
    PushScreen(RunMainMenu);
    mainMenuActions[0](0);
    for (const char* name : {"save/m00.tsm", "save/m17.tsm", "save/m41.tsm", "save/save.ini",
                             "save/campaign.sav", "save/mission.tsg", "save/pages.sav"}) {
        FE_CHECK(!fs::exists(name));
    }
    FE_CHECK(fs::exists("save/m42.tsm"));
    FE_CHECK(ReadFile("loadlog.txt").find("pages.sav") == std::string::npos);
    FE_CHECK(screenStackDepth == 2 && screenStack[0] == RunMainMenu && screenStack[1] == RunBase);
    FE_CHECK(currentMission != nullptr && saveGame == nullptr && mainMenuDone == 1);
    FE_CHECK(currentDiaryPage.texts[0].Length() == 0);
    FE_CHECK(baseScrollOrigin[0] == 640 && baseScrollOrigin[1] == 0);
    // A pages.sav that cannot be deleted (a folder) logs once and the campaign starts anyway.
    fs::create_directories("save/pages.sav/inside");
    Rebuild();
    mainMenuActions[0](0);
    FE_CHECK(ReadFile("loadlog.txt") == "Delete of pages.sav failed.\n");
    FE_CHECK(screenStack[screenStackDepth - 1] == RunBase && currentMission != nullptr);
    std::exit(frontendtest::ok ? 0 : 1);
}

void ContinueLoadAndTheRest() {
    TempDir dir;
    StartGame();
    EnterTrueColour();
    auto fresh = [] {
        delete currentMission;
        currentMission = nullptr;
        delete saveGame;
        saveGame = nullptr;
        fs::remove_all("save");
        fs::create_directory("save");
        ClearScreenStack();
        PushScreen(RunMainMenu);
        Rebuild();
    };
    // Section 0: the Mission is read and the base pushed above the menu.
    fresh();
    {
        Mission saved(0);
        saved.chosenCount = 0;
        FE_CHECK(saved.Save("save\\mission.tsg") == 0);
    }
    SetSection("0");
    MainMenu::OnContinue(0);
    FE_CHECK(currentMission != nullptr && mainMenuDone == 1);
    FE_CHECK(screenStackDepth == 2 && screenStack[1] == RunBase);
    // A Mission in memory: straight to the base.
    ClearScreenStack();
    PushScreen(RunMainMenu);
    Rebuild();
    MainMenu::OnContinue(0);
    FE_CHECK(screenStackDepth == 2 && screenStack[1] == RunBase && mainMenuDone == 1);
    // Section 0 with an unreadable file: no Mission, the menu stays.
    fresh();
    SetSection("0");
    WriteFile("save/mission.tsg", "short");
    MainMenu::OnContinue(0);
    FE_CHECK(currentMission == nullptr && mainMenuDone == 0 && screenStackDepth == 1);
    // Section 1: the Campaign is read, the menu leaves for the tactical screen.
    fresh();
    {
        Campaign saved;
        FE_CHECK(saved.Save("save\\campaign.sav") == 0);
    }
    SetSection("1");
    currentDiaryPage.AppendLine(0, "stale");
    MainMenu::OnContinue(0);
    FE_CHECK(saveGame != nullptr && mainMenuDone == 1 && currentDiaryPage.texts[0].Length() == 0);
    FE_CHECK(screenStackDepth == 1 && screenStack[0] == RunTacticalMission);
    // Section 1 refused by the Campaign's checks: logged, no Campaign, the menu stays.
    fresh();
    SetSection("1");
    WriteFile("save/campaign.sav", "short");
    MainMenu::OnContinue(0);
    FE_CHECK(saveGame == nullptr && mainMenuDone == 0 && screenStackDepth == 1);
    FE_CHECK(ReadFile("loadlog.txt").find("campaign.sav could not be read") != std::string::npos);
    // Any other section: nothing.
    fresh();
    SetSection("4");
    MainMenu::OnContinue(0);
    FE_CHECK(mainMenuDone == 0 && screenStackDepth == 1 && !currentMission && !saveGame);
    // Load cancelled (-1): the menu stays as it was. Esc waits for the load/save screen.
    PostMessageA(mainSystem.window->GetHandle(), WM_KEYUP, VK_ESCAPE, 0);
    MainMenu::OnLoad(0);
    FE_CHECK(mainMenuDone == 0 && screenStackDepth == 1);
    // Credits: the intro on top, then the credits, then the dedication above the menu.
    MainMenu::OnCredits(0);
    FE_CHECK(screenStackDepth == 4 && screenStack[1] == RunDedication &&
             screenStack[2] == PlayCreditsMovie && screenStack[3] == PlayIntroMovie);
    // Two players: the chat readied, the network menu pushed; back at the menu a running
    // two-player game is shut down when the menu is built, and only then.
    static int chats = 0;
    static int shutdowns = 0;
    static bool started = false;
    netHooks.initChatRoom = [] { ++chats; };
    netHooks.shutdown = [] { ++shutdowns; };
    netHooks.runNetMenu = [] {};
    fresh();
    MainMenu::OnTwoPlayer(0);
    FE_CHECK(chats == 1 && screenStackDepth == 2 && screenStack[1] == netHooks.runNetMenu);
    netLink.isStarted = [] { return started; };
    Rebuild();
    FE_CHECK(shutdowns == 0);
    started = true;
    Rebuild();
    FE_CHECK(shutdowns == 1);
    std::exit(frontendtest::ok ? 0 : 1);
}

TEST(MainMenu, EntriesAreLaidOutFromTheMeasuredLabelHeights) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Layout(), ::testing::ExitedWithCode(0), "");
}

TEST(MainMenu, SavedGamesEnableContinueAndTheArrowsSkipDisabledEntries) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SavesAndArrows(), ::testing::ExitedWithCode(0), "");
}

TEST(MainMenu, NewCampaignClearsTheWorkingFilesAndPushesTheBase) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(NewCampaign(), ::testing::ExitedWithCode(0), "");
}

TEST(MainMenu, ContinueLoadCreditsAndTwoPlayersChangeTheStackAsTheyShould) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ContinueLoadAndTheRest(), ::testing::ExitedWithCode(0), "");
}

} // namespace
