// The markers' modal screens and the command menu's icons in the started game, headless: a mission
// act's movie plays to its end and the act is recorded; an event still shows its text by the
// language rule and closes on its button. Each runs in a child process of its own, as the game does
// it from its start.
#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "engine/display/gef.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/sprite.h"
#include "engine/app/options.h"
#include "model/scenario/campaign.h"
#include "model/scenario/markers.h"
#include "platform/backend.h"
#include "platform/win32.h"
#include "tactical/command_menu.h"
#include "tactical/end_primary.h"
#include "tactical/markers.h"
#include "tactical_infobar/started_game.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The game started in a scratch directory that sees the stand-in data set.
void StartGame() {
    displayDepth = 0; // whatever the tests before made of it
    infobartest::StartGame();
}

bool LogHas(const char* file, const char* text) {
    return TempDir::Read(file).find(text) != std::string::npos;
}

void PlayActOneMovie() {
    TempDir dir;
    StartGame();
    MissionMarker marker(1);
    // The end-of-primary message that follows the act closes at its first pass, as OK would.
    messageScreenPass = [] {
        if (endPrimaryScreen) {
            endPrimaryScreen->done = 1;
        }
    };
    ActivateMissionMarker(&marker);
    messageScreenPass = nullptr;
    const bool ok = saveGame->events.movieAct == 1 &&
                    LogHas("mission.log", "Played mission video.") &&
                    LogHas("mission.log", "Left ConvertNeutrals.") &&
                    !LogHas("errorlog.txt", "Could not open movie file");
    std::exit(ok ? 0 : 1);
}

void ShowAnUnreadableStill() {
    TempDir dir;
    StartGame();
    // The player clicks the still's button once its pause is over. The script is given directly:
    // a test before this one in the same program may already have looked for ZAN_SCRIPT.
    if (platform::SetScript("wait 1400\nmove 560 440\nclick 560 440\nwait 600000\n") != 0) {
        std::exit(2);
    }
    SpecialEventMarker marker(10); // its text needs a language nobody here reads
    ShowEventStill(&marker, 0);
    const bool ok = (saveGame->events.eventFlags & EventFlag::kEventStillShown) != 0 &&
                    LogHas("mission.log", "Exiting event still.");
    std::exit(ok ? 0 : 1);
}

// The pixels of a 32 x 32 square of the 8-bit screen.
std::vector<u8> Square(i32 x, i32 y) {
    std::vector<u8> out;
    for (i32 row = y; row < y + 32; ++row) {
        for (i32 column = x; column < x + 32; ++column) {
            out.push_back(screen8.pixels[row * screen8.width + column]);
        }
    }
    return out;
}

// The menu draws each icon with its offered frame, or its greyed one (24 on) when not offered.
void DrawMenuIcons() {
    TempDir dir;
    StartGame();
    SetDisplayMode8();
    mainSystem.mouseX = 100;
    mainSystem.mouseY = 50;
    OpenCommandMenu(nullptr);
    CommandMenuTable[1].enabled = 1;
    CommandMenuTable[12].enabled = 0;
    screen8.Lock();
    screen8.Clear();
    DrawCommandMenu();
    // Run: offered, and not under the highlight, which frames Walk.
    const RectRegion* run = CommandMenuIconPanel(1);
    const RectRegion* aimed = CommandMenuIconPanel(12);
    const std::vector<u8> runDrawn = Square(run->left + 1, run->top + 2);
    const std::vector<u8> aimedDrawn = Square(aimed->left + 1, aimed->top + 2);
    Gef icons;
    icons.Load(gamePath->Get("icons.gef", kPathStills).Text());
    Sprite sprite(&icons, &screen8);
    auto drawn = [&](u32 frame, const RectRegion* at) {
        screen8.Clear();
        sprite.SetX(at->left + 1);
        sprite.SetY(at->top + 2);
        sprite.SetFrame(frame);
        sprite.Draw();
        return Square(at->left + 1, at->top + 2);
    };
    const bool frames = icons.GetFrameCount() == 48;
    const bool runOffered = runDrawn == drawn(1, run);
    const bool aimedGreyed = aimedDrawn == drawn(36, aimed) && aimedDrawn != drawn(12, aimed);
    std::fprintf(stderr, "frames %d offered %d greyed %d\n", frames, runOffered, aimedGreyed);
    const bool ok = frames && runOffered && aimedGreyed;
    screen8.Unlock();
    std::exit(ok ? 0 : 1);
}

// Every command's greyed icon shows its sign on the plate: within the rivets, enough pixels stand
// a few shades off the plate's own grey (the greys are one ramp of the palette).
void DrawGreyedSigns() {
    TempDir dir;
    StartGame();
    SetDisplayMode8();
    Gef icons;
    icons.Load(gamePath->Get("icons.gef", kPathStills).Text());
    Sprite sprite(&icons, &screen8);
    screen8.Lock();
    bool ok = icons.GetFrameCount() == 48;
    for (u32 command = 0; ok && command < 24; ++command) {
        screen8.Clear();
        sprite.SetX(100);
        sprite.SetY(100);
        sprite.SetFrame(command + 24);
        sprite.Draw();
        const std::vector<u8> drawn = Square(100, 100);
        std::vector<int> uses(256, 0);
        for (i32 y = 4; y < 28; ++y) {
            for (i32 x = 4; x < 28; ++x) {
                ++uses[drawn[y * 32 + x]];
            }
        }
        int plate = 0;
        for (int i = 1; i < 256; ++i) {
            plate = uses[i] > uses[plate] ? i : plate;
        }
        int sign = 0;
        for (i32 y = 4; y < 28; ++y) {
            for (i32 x = 4; x < 28; ++x) {
                sign += std::abs(drawn[y * 32 + x] - plate) >= 3 ? 1 : 0;
            }
        }
        if (sign < 12) {
            std::fprintf(stderr, "greyed icon %u shows %d pixels of its sign\n", command, sign);
            ok = false;
        }
    }
    screen8.Unlock();
    std::exit(ok ? 0 : 1);
}

TEST(MarkerScreens, EveryGreyedIconShowsItsSign) {
    EXPECT_EXIT(DrawGreyedSigns(), ::testing::ExitedWithCode(0), "");
}

TEST(MarkerScreens, NotOfferedCommandsShowTheirGreyedIcons) {
    EXPECT_EXIT(DrawMenuIcons(), ::testing::ExitedWithCode(0), "");
}

TEST(MarkerScreens, TheActsMoviePlaysToItsEnd) {
    EXPECT_EXIT(PlayActOneMovie(), ::testing::ExitedWithCode(0), "");
}

TEST(MarkerScreens, TheEventStillClosesOnItsButton) {
    EXPECT_EXIT(ShowAnUnreadableStill(), ::testing::ExitedWithCode(0), "");
}

} // namespace
