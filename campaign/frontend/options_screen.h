// The options screen: six sliders (brightness, contrast, gamma, effects, music and voice volume)
// and three groups of stars for the difficulty. A setting changes when its knob is released or
// its stars are clicked; "game.ini" is written when the screen is left.
#pragma once

#include "engine/display/animation.h"
#include "engine/display/gef.h"
#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/regions.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"

class OptionsScreen : public GForm {
public:
    static constexpr i32 kSliders = 6;
    static constexpr i32 kStars = 6;
    static constexpr i32 kDifficulties = 3;
    // Half the knob's width: the pointer holds the knob at its middle.
    static constexpr i32 kKnobHalf = 54;

    OptionsScreen();
    ~OptionsScreen() override;

    // The form, the knobs, the stars (those of the current difficulty move on), the exit button,
    // then the labels.
    void DrawScreen();

    static int KeyUp(Control* control, u32 wParam, i32 lParam, u32 data);
    static int Hover(Control* control, u32 wParam, i32 lParam, u32 data);
    static int Grab(Control* control, u32 wParam, i32 lParam, u32 data);
    static int Drag(Control* control, u32 wParam, i32 lParam, u32 data);
    static int ApplySlider(Control* control, u32 wParam, i32 lParam, u32 data);
    static int ExitButtonUp(Control* control, u32 wParam, i32 lParam, u32 data);

    // hover := whether the point lies on the exit button.
    void UpdateHover(i32 x, i32 y);

    u8 done = 0;
    u8 hover = 0; // 1 while the pointer is over the exit button
    i8 dragged = -1;
    Gef knobImage;
    Gef starImage;
    GSpriteComponents comp; // entry 5 the exit button, 6 lit
    Sprite knobs[kSliders];
    Animation stars[kStars];
    RectRegion regions[kSliders + kDifficulties]; // the tracks, then the difficulty groups
    RectRegion exitButton;
    String labels[8];
    i16 values[kSliders] = {};
};

// Slider value 0..96 of a setting 0..192 (100 the middle), truncated towards zero; outside that
// range it runs past the ends.
i32 SliderValueOfSetting(i32 setting);
i32 SettingOfSliderValue(i32 value);
// The setting of slider i 0..5 in gameOptions.
i32* SliderSetting(i32 slider);

// The screen being run (null otherwise).
extern OptionsScreen* optionsScreen;
