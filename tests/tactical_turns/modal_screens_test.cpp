// The markers' modal screens in the started game, headless: a mission act's movie plays to its
// end and the act is recorded; an event still shows its text by the language rule and closes on
// its button. Each runs in a child process of its own, as the game does it from its start.
#include "engine/app/main_system.h"
#include "engine/display/gwindow.h"
#include "engine/ui/event_handlers.h"
#include "game/game_main.h"
#include "model/scenario/campaign.h"
#include "model/scenario/markers.h"
#include "platform/win32.h"
#include "tactical/markers.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The game started in a scratch directory that sees the stand-in data set.
void StartGame() {
    for (const auto& entry : std::filesystem::directory_iterator(ZAN_DATA_DIR)) {
        std::error_code ignored;
        std::filesystem::create_symlink(entry.path(), entry.path().filename(), ignored);
    }
    setenv("ZAN_VIDEO", "headless", 1);
    mainSystem.Init();
    mainSystem.active = 1;
    eventHandlers.Clear();
    CreateMainWindow();
    InitGame();
    LoadGameResources();
    saveGame = new Campaign();
}

bool LogHas(const char* file, const char* text) {
    return TempDir::Read(file).find(text) != std::string::npos;
}

void PlayActOneMovie() {
    TempDir dir;
    StartGame();
    MissionMarker marker(1);
    ActivateMissionMarker(&marker);
    const bool ok = saveGame->events.movieAct == 1 &&
                    LogHas("mission.log", "Played mission video.") &&
                    LogHas("mission.log", "Left ConvertNeutrals.") &&
                    !LogHas("errorlog.txt", "Could not open movie file");
    std::exit(ok ? 0 : 1);
}

void ShowAnUnreadableStill() {
    TempDir dir;
    // The player clicks the still's button once its pause is over.
    TempDir::Write("still.txt", "wait 1400\nmove 560 440\nclick 560 440\nwait 600000\n");
    setenv("ZAN_SCRIPT", "still.txt", 1);
    StartGame();
    SpecialEventMarker marker(10); // its text needs a language nobody here reads
    ShowEventStill(&marker, 0);
    const bool ok = (saveGame->events.eventFlags & EventFlag::kEventStillShown) != 0 &&
                    LogHas("mission.log", "Exiting event still.");
    std::exit(ok ? 0 : 1);
}

TEST(MarkerScreens, TheActsMoviePlaysToItsEnd) {
    EXPECT_EXIT(PlayActOneMovie(), ::testing::ExitedWithCode(0), "");
}

TEST(MarkerScreens, TheEventStillClosesOnItsButton) {
    EXPECT_EXIT(ShowAnUnreadableStill(), ::testing::ExitedWithCode(0), "");
}

} // namespace
