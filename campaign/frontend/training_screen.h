// The training selection: the practice scenarios installed, the picture and description of the
// highlighted one, and the start of a practice mission with the eighteen men chosen at the base.
#pragma once

#include "engine/app/sound.h"
#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/list_box.h"
#include "engine/ui/memo.h"
#include "engine/ui/regions.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"

class Campaign;

class TrainingScreen : public GForm {
public:
    // At most this many scenarios are listed: the first ones found.
    static constexpr i32 kMaxScenarios = 20;

    TrainingScreen();
    ~TrainingScreen() override;

    // The picture and description of list line index (nothing outside the list).
    void ShowScenario(i32 index);
    // The start button's release: the practice mission of the selected line.
    static int OnStart(Control* control, u32 wParam, i32 lParam, u32 data);
    // The loop, until Esc or the exit or a start.
    void Run();

    u8 done = 0;
    u8 hover = 0; // 0 none, 1 over the start button, 2 over the exit button
    i32* numbers = nullptr;
    i32 count = 0;
    GSpriteComponents startLit;
    GSpriteComponents startDisabled;
    GSpriteComponents exitLit;
    GSpriteComponents picture;
    GListBox list;
    GMemo memo;
    RectRegion startButton;
    RectRegion exitButton;
    RectRegion leftRegion; // takes the clicks on the still's left side and does nothing
    String hints[2];       // start, exit
};

extern TrainingScreen* trainingScreen;
// The screen's sound, never loaded.
extern DigSound trainingSound;

void RunTrainingScreen();
// The clock of a practice mission from the first line of "train%02d.tim" for mission number m:
// a decimal number of minutes, 0..184319; anything else (or no file) leaves the clock, logged
// when the file is there but its line is not such a number.
void SetTrainingClock(Campaign* campaign, i32 m);
