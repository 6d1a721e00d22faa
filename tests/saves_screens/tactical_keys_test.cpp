// The tactical screen's F2 and F3 in a campaign mission on a started game, headless, through the
// front-end table the composition root fills: F2 saves the campaign with its map and diary into
// the chosen slot; F3 of that slot starts the tactical screen again; F3 of a game saved at the
// base goes to the base; F2 in a practice mission does nothing.
#include "campaign/base/base.h"
#include "campaign/frontend/main_menu.h"
#include "campaign/frontend/screens.h"
#include "campaign/saves/slot_writer.h"
#include "engine/app/screen_stack.h"
#include "engine/display/mouse_cursor.h"
#include "game/game_main.h"
#include "model/scenario/campaign.h"
#include "model/scenario/diary_page.h"
#include "model/scenario/mission.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "platform/win32.h"
#include "tactical/net_messages.h"
#include "tactical/world.h"
#include "tactical_infobar/started_game.h"
#include "tactical_map_fixture.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> failures;
void Check(bool ok, const std::string& what) {
    if (!ok) {
        failures.push_back(what);
    }
}

void Post(u32 msg, WPARAM wParam, LPARAM lParam) {
    PostMessageA(mainSystem.window->GetHandle(), msg, wParam, lParam);
}
void Click(i32 x, i32 y) {
    Post(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Post(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    Post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

std::vector<ScreenRunner> Stack() {
    return std::vector<ScreenRunner>(screenStack, screenStack + screenStackDepth);
}

std::string Ini(int slot, const char* key) {
    char value[64] = {};
    const std::string path = "save\\game\\save" + std::to_string(slot) + "\\save.ini";
    GetPrivateProfileStringA("SaveGame", key, "", value, sizeof(value), path.c_str());
    return value;
}

void TacticalKeys() {
    alarm(60);
    TempDir dir;
    infobartest::StartGame();
    fs::remove("save");
    for (int slot = 0; slot < kGameSlots; ++slot) {
        fs::create_directories("save/game/save" + std::to_string(slot));
    }
    InstallFrontEnd();
    ResetNetLink();
    currentMission = new Mission(0);
    saveGame->mapGrid.SetCurrent(2, 3);
    saveGame->landingPending = 0;
    saveGame->diaryPageCount = 0;
    currentDiaryPage.AppendLine(0, "Pvt. Fox");

    World* w = new World(WorldMode::kCampaign);
    Scenario* s = new Scenario("no-such-map.scn");
    Check(tacticaltest::BuildOpenGround(s, 30, 20), "the map");
    currentScenario = s;
    InstallNetMessageHandlers();
    ClearScreenStack();
    PushScreen(RunTacticalMission);

    // F2: slot 2, a label, Enter.
    Click(100, 218);
    for (char c : std::string("Behind the hedge")) {
        Post(WM_CHAR, static_cast<u8>(c), 0);
    }
    Post(WM_KEYUP, VK_RETURN, 0);
    w->OnKeyUp(VK_F2);
    Check(Ini(2, "Section") == "1", "saved during the campaign");
    Check(Ini(2, "Description") == "Behind the hedge", "the label");
    Check(fs::exists("save/game/save2/campaign.sav"), "the campaign in the slot");
    Check(fs::file_size("save/game/save2/pages.sav") == DiaryPageRecord::kSize,
          "the page in progress in the slot's diary");
    const std::string map = TempDir::Read("save/game/save2/m20.tsm");
    Check(map.size() > 63 && std::string(map.c_str() + 32) == "Map saved by save game.",
          "the map of the position");
    Check(w->quit == 0 && Stack() == std::vector<ScreenRunner>{RunTacticalMission},
          "the mission goes on");
    Check(!fs::exists("save/pages.sav"), "no working diary at page count 0");

    // F3 of that slot: the tactical screen starts again on the loaded campaign.
    Campaign* before = saveGame;
    Click(100, 218);
    Click(528, 444);
    w->OnKeyUp(VK_F3);
    Check(saveGame != before, "a new Campaign");
    Check(w->quit == 1 && Stack() == std::vector<ScreenRunner>{RunTacticalMission},
          "the runner starts again");
    Check(currentDiaryPage.texts[0] == "\tPvt. Fox\n", "the page in progress back");

    // F3 of a game saved at the base: the main menu and the base.
    TempDir::Write("save/game/save5/save.ini", "[SaveGame]\r\nSection=0\r\nDescription=Base\r\n");
    currentMission->Save("save\\game\\save5\\mission.tsg");
    w->quit = 0;
    Click(100, 354);
    Click(528, 444);
    w->OnKeyUp(VK_F3);
    Check(w->quit == 1 && Stack() == (std::vector<ScreenRunner>{RunMainMenu, RunBase}),
          "to the base through the main menu");

    // Cancelled with no: nothing changes.
    ClearScreenStack();
    PushScreen(RunTacticalMission);
    w->quit = 0;
    Click(600, 444);
    w->OnKeyUp(VK_F3);
    Check(w->quit == 0 && Stack() == std::vector<ScreenRunner>{RunTacticalMission},
          "no leaves the mission alone");

    // A casualty the map reports goes under the casualties, not the men who left.
    currentDiaryPage = DiaryPage();
    w->AddDiaryCasualty("Sgt. George");
    Check(currentDiaryPage.texts[1] == "\tSgt. George\n" && currentDiaryPage.texts[0].IsEmpty(),
          "a casualty under its heading");

    // A practice mission: F2 opens nothing.
    w->mode = WorldMode::kTraining;
    fs::remove("savelog.txt");
    w->OnKeyUp(VK_F2);
    Check(TempDir::Read("savelog.txt").find("Entering SaveGame.") == std::string::npos,
          "no save in practice");

    delete w; // with the Scenario
    for (const std::string& failure : failures) {
        std::fprintf(stderr, "failed: %s\n", failure.c_str());
    }
    std::exit(failures.empty() ? 0 : 1);
}

TEST(TacticalSaveKeys, F2AndF3ReachTheSavedGamesInACampaignMission) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TacticalKeys(), ::testing::ExitedWithCode(0), "");
}

} // namespace
