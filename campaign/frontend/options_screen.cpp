/*
 * Runs the modal options screen: a form lays out knobs and stars, and RunOptionsScreen alternates
 * drawing and event handling until done is set. A press goes through Grab, which swaps the form's
 * mouse-move handler to Drag; the release goes to ApplySlider, which turns the knob's position
 * into a setting, stores it in gameOptions and puts Hover back. The handlers are static and reach
 * the form through optionsScreen, so they do nothing while it is null. Settings change in memory
 * at each release and are saved once, after the loop.
 */
#include "campaign/frontend/options_screen.h"

#include "campaign/frontend/screen_common.h"
#include "campaign/frontend/screens.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/util/input_state.h"
#include "engine/util/log.h"
#include "tactical/info_bar_common.h"
#include "engine/app/screenshot.h"

#include <algorithm>

OptionsScreen* optionsScreen = nullptr;

namespace {

// The six slider tracks, then the three difficulty groups.
constexpr RECT kRegions[9] = {
    {35, 138, 288, 181},  {35, 234, 288, 277},  {35, 330, 288, 373},
    {353, 138, 606, 181}, {353, 234, 606, 277}, {353, 330, 606, 373},
    {144, 430, 176, 462}, {288, 430, 352, 462}, {432, 430, 530, 462},
};
// The places must agree with kStarsOf and the last three entries of kRegions: stars 1 and 2, at
// 288 and 320, lie in the second group's region of 288 to 352.
constexpr i32 kStarX[OptionsScreen::kStars] = {144, 288, 320, 432, 464, 498};
constexpr i32 kStarY = 430;
// The stars of each difficulty: first and one past the last.
constexpr i32 kStarsOf[4] = {0, 1, 3, 6};
constexpr POINT kLabelAt[8] = {{320, 54},  {161, 114}, {161, 210}, {161, 306},
                               {479, 114}, {479, 210}, {479, 306}, {320, 412}};

// Keeps the knob on its track: value 96 stands 144 pixels from the left edge, and a track 253
// pixels wide leaves a knob of 108 a travel of 145.
i32 ClampedValue(i32 v) {
    return std::clamp(v, 0, 96);
}

// Sign-extends the word, so 0xFFFF reads as -1 and not 65535; Drag then holds the knob at the left
// end instead of throwing it to the right.
i32 LParamX(i32 lParam) {
    return static_cast<i32>(static_cast<i16>(LOWORD(lParam)));
}
i32 LParamY(i32 lParam) {
    return static_cast<i32>(static_cast<i16>(HIWORD(lParam)));
}

} // namespace

i32 SliderValueOfSetting(i32 setting) {
    // In 64 bits: the setting comes from "game.ini" and may be anything.
    return static_cast<i32>((static_cast<i64>(setting) - 100) / 2 + 50);
}

// Gives even settings only, so an odd one does not survive the round trip: 53 becomes value 27,
// which comes back as 54. An untouched slider keeps its odd setting, because only ApplySlider
// writes back.
i32 SettingOfSliderValue(i32 value) {
    return (value - 50) * 2 + 100;
}

// The case order follows the first six entries of kRegions. The result points into gameOptions
// itself, and is null without options or for an index outside 0 to 5, so callers test it.
i32* SliderSetting(i32 slider) {
    if (!gameOptions) {
        return nullptr;
    }
    switch (slider) {
    case 0:
        return &gameOptions->brightnessAdjustment;
    case 1:
        return &gameOptions->contrastAdjustment;
    case 2:
        return &gameOptions->gammaAdjustment;
    case 3:
        return &gameOptions->soundFXVolume;
    case 4:
        return &gameOptions->musicVolume;
    case 5:
        return &gameOptions->voiceVolume;
    default:
        return nullptr;
    }
}

OptionsScreen::OptionsScreen() {
    GGraphPrimitive* target = TrueColourSurface();
    SetSurface(target);
    SetRect(0, 0, 639, 479);
    SetImageRect(0, 0, 639, 479);
    SetViewOrigin(0, 0);
    SetHandler(WM_KEYUP, KeyUp);
    SetHandler(WM_MOUSEMOVE, Hover);
    SetHandler(WM_LBUTTONDOWN, Grab);
    SetHandler(WM_LBUTTONUP, ApplySlider);
    LoadBackground(InfoBarPath("options.gef", kPathStills));
    // The tracks and the star groups are only hit-tested by the form's own handlers: as
    // children they would take the form's mouse messages.
    for (i32 i = 0; i < kSliders + kDifficulties; ++i) {
        regions[i].SetSurface(target);
        regions[i].SetRect(kRegions[i]);
    }
    exitButton.SetSurface(target);
    exitButton.SetRect(kExitButtonRect);
    exitButton.SetHandler(WM_MOUSEMOVE, Hover);
    exitButton.SetHandler(WM_LBUTTONUP, ExitButtonUp);
    AddControl(&exitButton);
    // The knob is a picture of the stills; the stars an animation.
    knobImage.Load(InfoBarPath("slide.gef", kPathStills));
    starImage.Load(InfoBarPath("star.gef", kPathAnim));
    for (i32 i = 0; i < kSliders; ++i) {
        const i32* setting = SliderSetting(i);
        // A setting off the scale stands at the track's end until the knob is moved.
        values[i] = static_cast<i16>(ClampedValue(setting ? SliderValueOfSetting(*setting) : 50));
        knobs[i].SetImage(&knobImage);
        knobs[i].SetSurface(target);
        // Two slider values take three pixels: value 50 puts the knob 75 pixels from the track's
        // left edge. ApplySlider reverses this with * 2 / 3, so the two formulas must change
        // together.
        knobs[i].SetX(kRegions[i].left + values[i] * 3 / 2);
        knobs[i].SetY(kRegions[i].top);
    }
    for (i32 i = 0; i < kStars; ++i) {
        stars[i].SetImage(&starImage);
        stars[i].SetSurface(target);
        if (starImage.GetFrameCount() > 0) {
            stars[i].Init(starImage.GetFrameCount(), 1);
        }
        stars[i].SetDelay(3);
        stars[i].ResetDelay();
        stars[i].SetX(kStarX[i]);
        stars[i].SetY(kStarY);
    }
    comp.Load(InfoBarPath("comp.gpk", kPathStills));
    comp.SetSurface(target);
    // Both pictures of the button share one place; DrawScreen picks one of them by hover.
    for (i32 entry : {5, 6}) {
        if (Sprite* sprite = comp.GetSprite(entry)) {
            sprite->SetX(kExitButtonRect.left);
            sprite->SetY(kExitButtonRect.top);
        }
    }
    LoadTextEntries("text\\options.trc", labels, 8, 0);
}

OptionsScreen::~OptionsScreen() {
    // The form's child is a member, destroyed before the base class is, so the list is emptied
    // while the button still exists.
    children.Clear();
}

void OptionsScreen::UpdateHover(i32 x, i32 y) {
    // Tests the point itself, which lets the form and the exit button share one move handler.
    hover = exitButton.PointIn(x, y) ? 1 : 0;
}

void OptionsScreen::DrawScreen() {
    GGraphPrimitive* target = surface;
    target->Lock();
    Draw();
    for (Sprite& knob : knobs) {
        knob.Draw();
    }
    // Without options the middle group, stars 1 and 2, is the one that moves.
    const i32 difficulty = gameOptions ? gameOptions->difficulty : 1;
    for (i32 i = 0; i < kStars; ++i) {
        // The range test keeps the index inside kStarsOf: a difficulty outside 0 to 2 leaves all
        // the stars still, though they are drawn.
        if (difficulty >= 0 && difficulty <= 2 && i >= kStarsOf[difficulty] &&
            i < kStarsOf[difficulty + 1] && stars[i].GetFramesPerSequence() > 0) {
            stars[i].Animate(true);
        }
        stars[i].Draw();
    }
    if (Sprite* sprite = comp.GetSprite(hover ? 6 : 5)) {
        sprite->Draw();
    }
    target->Unlock();
    target->SetColorRgb(255, 255, 255);
    for (i32 i = 0; i < 8; ++i) {
        // Label 0, at the top, is the largest, label 7 above the stars comes next, and the six
        // slider labels are the smallest.
        const i32 size = i == 0 ? 4 : i == 7 ? 3 : 2;
        target->DrawText(BarFont(kFontTimes, size, 0), kLabelAt[i].x, kLabelAt[i].y,
                         labels[i].Text(), 2);
    }
}

int OptionsScreen::KeyUp(Control*, u32 wParam, i32, u32) {
    if (!optionsScreen) {
        return 0;
    }
    if (wParam == VK_ESCAPE) {
        // Both steps are needed: PopScreen takes the runner off the stack, and done ends the loop.
        // The form is deleted only after that loop, so it is still valid here.
        PopScreen();
        optionsScreen->done = 1;
    } else if (wParam == VK_SNAPSHOT) {
        TakeScreenshot(optionsScreen->surface);
    }
    return 0;
}

int OptionsScreen::Hover(Control*, u32, i32 lParam, u32) {
    if (optionsScreen) {
        optionsScreen->UpdateHover(LParamX(lParam), LParamY(lParam));
    }
    return 0;
}

int OptionsScreen::Grab(Control*, u32 wParam, i32 lParam, u32 data) {
    OptionsScreen* s = optionsScreen;
    if (!s) {
        return 0;
    }
    for (i32 i = 0; i < kSliders; ++i) {
        if (s->regions[i].PointIn(LParamX(lParam), LParamY(lParam))) {
            s->dragged = static_cast<i8>(i);
            // From here until the release, moves over the form go to Drag and no longer update
            // hover.
            s->SetHandler(WM_MOUSEMOVE, Drag);
            // Called at once so that a plain click on the track, with no move after it, also
            // brings the knob to the pointer.
            Drag(s, wParam, lParam, data);
            break;
        }
    }
    return 0;
}

int OptionsScreen::Drag(Control*, u32, i32 lParam, u32) {
    OptionsScreen* s = optionsScreen;
    if (!s || s->dragged < 0 || s->dragged >= kSliders) {
        return 0;
    }
    const RECT& track = kRegions[s->dragged];
    // The pointer is held half a knob inside each end. On a left-hand track, 35 to 288, x stays
    // within 89 to 234, so the knob's left edge stays within 35 to 180.
    const i32 x = std::clamp(LParamX(lParam), static_cast<i32>(track.left) + kKnobHalf,
                             static_cast<i32>(track.right) - kKnobHalf);
    s->knobs[s->dragged].SetX(x - kKnobHalf);
    return 0;
}

int OptionsScreen::ApplySlider(Control*, u32, i32 lParam, u32) {
    OptionsScreen* s = optionsScreen;
    if (!s) {
        return 0;
    }
    // With no slider held, the release counts as a click on the stars; a slider released over a
    // star group therefore leaves the difficulty alone.
    if (s->dragged < 0 || s->dragged >= kSliders) {
        for (i32 d = 0; d < kDifficulties; ++d) {
            if (s->regions[kSliders + d].PointIn(LParamX(lParam), LParamY(lParam)) && gameOptions) {
                gameOptions->difficulty = static_cast<i8>(d);
            }
        }
    } else {
        const i32 i = s->dragged;
        // Example on a left-hand track: a pointer at 100 puts the knob at 46, 11 pixels along,
        // which gives value 7 and setting 14. The far end, 145 pixels, gives 96 and setting 192.
        const i32 v = (s->knobs[i].GetX() - static_cast<i32>(kRegions[i].left)) * 2 / 3;
        s->values[i] = static_cast<i16>(v);
        const i32 setting = SettingOfSliderValue(v);
        if (i32* target = SliderSetting(i)) {
            *target = setting;
        }
        // The three picture settings also go to screen8 at once; the volumes are only stored here.
        if (i == 0) {
            screen8.SetBrightness(setting);
        } else if (i == 1) {
            screen8.SetContrast(setting);
        } else if (i == 2) {
            screen8.SetGamma(setting);
        }
        s->dragged = -1;
    }
    s->SetHandler(WM_MOUSEMOVE, Hover);
    return 0;
}

int OptionsScreen::ExitButtonUp(Control*, u32, i32, u32) {
    if (optionsScreen) {
        PopScreen();
        optionsScreen->done = 1;
    }
    return 0;
}

void RunOptionsScreen() {
    WriteLogLine("eventlog.txt", "RunOptionsScreen");
    EnterTrueColour();
    // Built after EnterTrueColour because the constructor picks its surface by the mode, and every
    // picture and control is tied to that surface.
    optionsScreen = new OptionsScreen();
    OptionsScreen* screen = optionsScreen;
    screen->Activate();
    ShowDefaultPointerOn(screen->surface);
    // Sets the highlight from the present pointer position, so the first frame is right before any
    // mouse move arrives.
    screen->UpdateHover(inputState.mouseX, inputState.mouseY);
    while (!screen->done) {
        if (mainSystem.active && screen->surface->width > 0) {
            screen->DrawScreen();
            FlipWithPointer(screen->surface);
        }
        // Runs even when nothing is drawn, so an inactive program still handles its events and can
        // leave the loop.
        mainSystem.DoEvent();
    }
    screen->Deactivate();
    // Cleared before the delete so that it cannot go on pointing at the form or its button.
    inputState.activeControl = nullptr;
    if (gameOptions) {
        gameOptions->Save();
    }
    delete screen;
    optionsScreen = nullptr;
}
