/*
 * Shows the outcome of a mission in one of three variants and waits for the player to leave.
 * RunScoreScreen picks the constructor by missionKind, and both constructors start with
 * BuildCommon, which sets up the form, exit button and memo, then fill in their own texts.
 * DrawScreen decides by variant which texts appear. The static handlers reach the form through
 * scoreScreen; leaving pops the runner and sets done, and the form is deleted once the loop has
 * ended.
 */
#include "campaign/frontend/score_screen.h"

#include "campaign/frontend/screen_common.h"
#include "campaign/frontend/screens.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/util/input_state.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/play_setup.h"
#include "tactical/info_bar_common.h"
#include "tactical/net_messages.h"
#include "engine/app/screenshot.h"

#include <cstdio>

ScoreScreen* scoreScreen = nullptr;

namespace {

// A ratio above the threshold earns the rating of its place; none gives 7.
constexpr double kRatingThresholds[7] = {0.98, 0.92, 0.88, 0.82, 0.78, 0.72, 0.68};

// The local player's side in a two-player game (0 when the record index is out of range).
i16 LocalSide() {
    if (localPlayer < 0 || localPlayer > 1) {
        return 0;
    }
    return netPlayers[localPlayer].side;
}

} // namespace

i32 ScoreRating(i32 score, i32 possible) {
    if (possible <= 0) {
        return score > possible ? 0 : 7;
    }
    // The single precision decides ties against the double thresholds: 98 of 100 rounds to just
    // above 0.98 and rates 0, while 88 of 100 rounds to just below 0.88 and rates 3. Changing
    // either type moves such scores.
    const float ratio = static_cast<float>(score) / static_cast<float>(possible);
    for (i32 r = 0; r < 7; ++r) {
        if (ratio > kRatingThresholds[r]) {
            return r;
        }
    }
    return 7;
}

// Both constructors call this first, since they then write into the memo it creates.
void ScoreScreen::BuildCommon() {
    GGraphPrimitive* target = TrueColourSurface();
    SetSurface(target);
    SetRect(0, 0, 639, 479);
    SetImageRect(0, 0, 639, 479);
    SetViewOrigin(0, 0);
    LoadBackground(InfoBarPath("score.gef", kPathStills));
    exitButton.SetSurface(target);
    exitButton.SetRect(kExitButtonRect);
    exitButton.SetHandler(WM_MOUSEMOVE, ExitMouseMove);
    exitButton.SetHandler(WM_LBUTTONUP, ExitButtonUp);
    AddControl(&exitButton);
    const char* comp = InfoBarPath("comp.gpk", kPathStills);
    exitSprite.LoadOne(comp, 5);
    exitLitSprite.LoadOne(InfoBarPath("comp.gpk", kPathStills), 6);
    // Each set was loaded with a single entry, so its sprite is number 0 whatever its number in
    // the file.
    for (GSpriteComponents* set : {&exitSprite, &exitLitSprite}) {
        set->SetSurface(target);
        if (Sprite* sprite = set->GetSprite(0)) {
            sprite->SetX(kExitButtonRect.left);
            sprite->SetY(kExitButtonRect.top);
        }
    }
    hint = LoadTextEntry("text\\hint.trc", 7);
    // Owned by the screen and deleted in its destructor. It is not added as a control, so
    // DrawScreen draws it separately.
    memo = new GMemo();
    memo->SetSurface(target);
    memo->SetFont(BarFont(kFontCourierNew, 2, 0));
    memo->SetOption(1);
    memo->SetRect(100, 120, 540, 400);
    // Every variant closes on Escape and clears the highlight off the button.
    SetHandler(WM_KEYUP, KeyUp);
    SetHandler(WM_MOUSEMOVE, FormMouseMove);
}

ScoreScreen::ScoreScreen() {
    BuildCommon();
    const i32 score = saveGame ? saveGame->GetScore() : 0;
    const i32 possible = saveGame ? saveGame->score.GetPossible() : MissionScore().GetPossible();
    // Two 32-bit numbers, the slash and the end mark need at most 24 characters.
    char numbers[32];
    std::snprintf(numbers, sizeof(numbers), "%d/%d", score, possible);
    scoreLine = LoadTextEntry("text\\diary.trc", 4);
    scoreLine += numbers;
    const i32 r = ScoreRating(score, possible);
    // The texts lie in pairs, heading then body: rating 3 takes entries 6 and 7, and the worst
    // rating, 7, takes 14 and 15.
    heading = LoadTextEntry("text\\score.trc", 2 * r);
    memo->SetText(LoadTextEntry("text\\score.trc", 2 * r + 1));
    memo->Paginate();
    memo->currentPage = 0;
}

ScoreScreen::ScoreScreen(i16 kind) {
    BuildCommon();
    variant = kind;
    const bool started = saveGame && saveGame->primaryActStatus != 0;
    memo->SetText(LoadTextEntry("text\\EndTraining.trc", started ? 0 : 1));
    memo->Paginate();
    memo->currentPage = 0;
    if (variant == kTwoPlayer) {
        // Entry 0 is for a result that equals the local side, 1 for the other side's number, and 2
        // for a result that is neither 0 nor 1.
        i32 entry = 2;
        if (netGameResult == 0) {
            entry = LocalSide() == 0 ? 0 : 1;
        } else if (netGameResult == 1) {
            entry = LocalSide() == 1 ? 0 : 1;
        }
        heading = LoadTextEntry("text\\winloss.trc", entry);
    }
}

ScoreScreen::~ScoreScreen() {
    // Drops the pointer to the exit button, a member, before the members are destroyed.
    children.Clear();
    delete memo;
}

void ScoreScreen::DrawScreen() {
    GGraphPrimitive* target = surface;
    target->Lock();
    Draw();
    if (Sprite* sprite = (hover ? exitLitSprite : exitSprite).GetSprite(0)) {
        sprite->Draw();
    }
    target->Unlock();
    target->SetColorRgb(220, 220, 220);
    if (hover) {
        target->DrawText(BarFont(kFontArialFace, 0, 1), kExitButtonRect.left,
                         kExitButtonRect.bottom, hint.Text(), 0);
    }
    // A mission result shows heading, points and memo; practice shows the memo alone; a two-player
    // game shows the heading alone.
    if (variant == kMissionResult || variant == kTwoPlayer) {
        target->DrawText(BarFont(kFontCourierNew, 4, 0), 320, 50, heading.Text(), 2);
    }
    if (variant == kMissionResult) {
        target->DrawText(BarFont(kFontCourierNew, 2, 0), 320, 80, scoreLine.Text(), 2);
    }
    if (variant != kTwoPlayer) {
        memo->Draw();
    }
}

int ScoreScreen::KeyUp(Control*, u32 wParam, i32, u32) {
    if (!scoreScreen) {
        return 0;
    }
    if (wParam == VK_ESCAPE) {
        // The pop uncovers the next runner and done ends this one's loop; the one without the
        // other would not leave the screen properly.
        PopScreen();
        scoreScreen->done = 1;
    } else if (wParam == VK_SNAPSHOT) {
        TakeScreenshot(scoreScreen->surface);
    }
    return 0;
}

// Counterpart of ExitMouseMove: a move that reaches the form and not the button puts the highlight
// and the hint out.
int ScoreScreen::FormMouseMove(Control*, u32, i32, u32) {
    if (scoreScreen) {
        scoreScreen->hover = 0;
    }
    return 0;
}

int ScoreScreen::ExitMouseMove(Control*, u32, i32, u32) {
    if (scoreScreen) {
        scoreScreen->hover = 1;
    }
    return 0;
}

int ScoreScreen::ExitButtonUp(Control*, u32, i32, u32) {
    if (scoreScreen) {
        PopScreen();
        scoreScreen->done = 1;
    }
    return 0;
}

void RunScoreScreen() {
    WriteLogLine("eventlog.txt", "RunScoreScreen");
    EnterTrueColour();
    // The kind is used up here: 2 or 3 goes back to 1, so a later run shows the campaign result
    // unless the kind is set again, as the training screen does with 2.
    if (missionKind == 2) {
        scoreScreen = new ScoreScreen(ScoreScreen::kPractice);
        missionKind = 1;
    } else if (missionKind == 3) {
        scoreScreen = new ScoreScreen(ScoreScreen::kTwoPlayer);
        missionKind = 1;
    } else {
        scoreScreen = new ScoreScreen();
    }
    ScoreScreen* screen = scoreScreen;
    screen->Activate();
    ShowDefaultPointerOn(screen->surface);
    while (!screen->done) {
        if (mainSystem.active && screen->surface->width > 0) {
            screen->DrawScreen();
            FlipWithPointer(screen->surface);
        }
        mainSystem.DoEvent();
    }
    screen->Deactivate();
    // Cleared while the form still exists, so no pointer to it or its button stays behind after
    // the delete.
    inputState.activeControl = nullptr;
    delete screen;
    scoreScreen = nullptr;
}
