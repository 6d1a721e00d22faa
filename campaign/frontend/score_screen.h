// The score screen after every mission: the rating of a campaign mission with its points, the
// debriefing of a practice mission, or the outcome of a two-player game. Leaving it pops it, so
// the screen below it on the stack runs next.
#pragma once

#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/memo.h"
#include "engine/ui/regions.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"

class ScoreScreen : public GForm {
public:
    enum Variant : i16 { kMissionResult = 0, kPractice = 1, kTwoPlayer = 2 };

    // The mission result: points scored against the possible, and the rating's texts.
    ScoreScreen();
    // The practice debriefing (1) or the two-player outcome (2).
    explicit ScoreScreen(i16 variant);
    ~ScoreScreen() override;

    // The form, the exit button, then the texts; the caller locks around nothing.
    void DrawScreen();

    static int KeyUp(Control* control, u32 wParam, i32 lParam, u32 data);
    static int FormMouseMove(Control* control, u32 wParam, i32 lParam, u32 data);
    static int ExitMouseMove(Control* control, u32 wParam, i32 lParam, u32 data);
    static int ExitButtonUp(Control* control, u32 wParam, i32 lParam, u32 data);

    u8 done = 0;
    u8 hover = 0; // 1 while the pointer is over the exit button
    i16 variant = kMissionResult;
    GSpriteComponents exitSprite;
    GSpriteComponents exitLitSprite;
    GMemo* memo = nullptr;
    RectRegion exitButton;
    String heading;
    String hint;
    String scoreLine;

private:
    void BuildCommon();
};

// The rating 0 (best) .. 7 of a score against the possible score: the ratio in single precision
// against the thresholds. With nothing possible, 0 for any score above it, else 7.
i32 ScoreRating(i32 score, i32 possible);

// The screen being run (null otherwise).
extern ScoreScreen* scoreScreen;
