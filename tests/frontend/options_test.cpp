// The options screen in the started game, headless: the value mapping at its edges, the knobs
// from the settings (an odd one, one off the scale), the grab that moves the knob at once, the
// drag's clamp, the release that sets the setting (and the 8-bit screen's levels), the difficulty
// stars, a release outside everything, and the runner that writes "game.ini" once at its end.
#include "campaign/frontend/options_screen.h"
#include "campaign/frontend/screens.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/graph_primitive.h"
#include "platform/backend.h"

#include "frontend_fixture.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using frontendtest::Send;
using frontendtest::Stack;

TEST(OptionsMapping, SettingAndSliderValue) {
    struct Case {
        i32 setting, value;
    };
    // Truncated towards zero: 99 and 101 both give 50, -3 gives -1 (off the scale).
    for (const Case c :
         {Case{100, 50}, Case{0, 0}, Case{192, 96}, Case{101, 50}, Case{99, 50}, Case{-3, -1},
          Case{250, 125}, Case{2, 1}, Case{INT32_MIN, -1073741824}, Case{INT32_MAX, 1073741823}}) {
        EXPECT_EQ(SliderValueOfSetting(c.setting), c.value) << c.setting;
    }
    EXPECT_EQ(SettingOfSliderValue(0), 0);
    EXPECT_EQ(SettingOfSliderValue(50), 100);
    EXPECT_EQ(SettingOfSliderValue(96), 192);
}

class OptionsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = *gameOptions;
        ClearScreenStack();
    }
    void TearDown() override {
        delete optionsScreen;
        optionsScreen = nullptr;
        *gameOptions = saved;
        ClearScreenStack();
    }
    OptionsScreen* Open() {
        optionsScreen = new OptionsScreen();
        return optionsScreen;
    }
    GameOptions saved;
};

TEST_F(OptionsScreenTest, KnobsStandByTheSettings) {
    gameOptions->brightnessAdjustment = 100;
    gameOptions->contrastAdjustment = 0;
    gameOptions->gammaAdjustment = 192;
    gameOptions->soundFXVolume = 101;
    gameOptions->musicVolume = 250; // off the scale: the track's end
    gameOptions->voiceVolume = -40;
    gameOptions->gammaAdjustment = INT32_MIN; // from a damaged "game.ini"
    OptionsScreen* s = Open();
    EXPECT_EQ(s->knobs[2].GetX(), 35);
    gameOptions->gammaAdjustment = 192;
    delete optionsScreen;
    s = Open();
    EXPECT_EQ(s->knobs[0].GetX(), 35 + 75);
    EXPECT_EQ(s->knobs[0].GetY(), 138);
    EXPECT_EQ(s->knobs[1].GetX(), 35);
    EXPECT_EQ(s->knobs[2].GetX(), 35 + 144);
    EXPECT_EQ(s->knobs[3].GetX(), 353 + 75);
    EXPECT_EQ(s->knobs[4].GetX(), 353 + 144);
    EXPECT_EQ(s->knobs[5].GetX(), 353);
    EXPECT_EQ(s->knobs[5].GetY(), 330);
    EXPECT_EQ(s->knobs[0].GetWidth(), 108);
    // Unmoved, the settings stay as they were.
    Send(s, WM_LBUTTONUP, 300, 100);
    EXPECT_EQ(gameOptions->musicVolume, 250);
    EXPECT_EQ(gameOptions->voiceVolume, -40);
}

TEST_F(OptionsScreenTest, GrabDragAndReleaseSetTheSetting) {
    gameOptions->soundFXVolume = 101;
    gameOptions->brightnessAdjustment = 100;
    OptionsScreen* s = Open();
    // The grab moves the knob at once, held at its middle, clamped inside the track.
    Send(s, WM_LBUTTONDOWN, 400, 150);
    EXPECT_EQ(s->dragged, 3);
    EXPECT_EQ(s->knobs[3].GetX(), 353);
    Send(s, WM_MOUSEMOVE, 639, 150);
    EXPECT_EQ(s->knobs[3].GetX(), 606 - 54 - 54);
    Send(s, WM_MOUSEMOVE, 500, 10); // anywhere on the screen while dragging
    EXPECT_EQ(s->knobs[3].GetX(), 500 - 54);
    Send(s, WM_LBUTTONUP, 500, 10);
    EXPECT_EQ(s->dragged, -1);
    EXPECT_EQ(s->values[3], (500 - 54 - 353) * 2 / 3);
    EXPECT_EQ(gameOptions->soundFXVolume, ((500 - 54 - 353) * 2 / 3 - 50) * 2 + 100);
    // Fully right and fully left.
    Send(s, WM_LBUTTONDOWN, 600, 150);
    Send(s, WM_LBUTTONUP, 600, 150);
    EXPECT_EQ(gameOptions->soundFXVolume, 192);
    Send(s, WM_LBUTTONDOWN, 360, 150);
    Send(s, WM_LBUTTONUP, 360, 150);
    EXPECT_EQ(gameOptions->soundFXVolume, 0);
    // After the release the pointer hovers again.
    Send(s, WM_MOUSEMOVE, 560, 440);
    EXPECT_EQ(s->hover, 1);
    EXPECT_EQ(s->knobs[3].GetX(), 353);
    Send(s, WM_MOUSEMOVE, 300, 300);
    EXPECT_EQ(s->hover, 0);
    // An odd setting becomes even once its knob has moved, here back onto its own place.
    gameOptions->musicVolume = 101;
    delete optionsScreen;
    s = Open();
    Send(s, WM_LBUTTONDOWN, 353 + 75 + 54, 250);
    Send(s, WM_LBUTTONUP, 353 + 75 + 54, 250);
    EXPECT_EQ(gameOptions->musicVolume, 100);
}

TEST_F(OptionsScreenTest, PictureSlidersSetTheEightBitScreensLevelsAtRelease) {
    OptionsScreen* s = Open();
    struct Case {
        i32 slider, y;
        const i32* level;
        i32* setting;
    };
    const GSIPalette& palette = screen8.surface.palette;
    const Case cases[] = {{0, 150, &palette.brightnessLevel, &gameOptions->brightnessAdjustment},
                          {1, 250, &palette.contrastLevel, &gameOptions->contrastAdjustment},
                          {2, 350, &palette.gammaLevel, &gameOptions->gammaAdjustment}};
    for (const Case& c : cases) {
        Send(s, WM_LBUTTONDOWN, 120, c.y);
        EXPECT_EQ(s->dragged, c.slider);
        EXPECT_NE(*c.level, 40) << c.slider;
        Send(s, WM_LBUTTONUP, 120, c.y);
        // knob 66: v = (66 - 35) * 2 / 3 = 20, setting 40
        EXPECT_EQ(*c.setting, 40) << c.slider;
        EXPECT_EQ(*c.level, 40) << c.slider;
    }
}

TEST_F(OptionsScreenTest, DifficultyByItsStarsAndNothingElsewhere) {
    gameOptions->difficulty = 1;
    OptionsScreen* s = Open();
    const GameOptions before = *gameOptions;
    for (const POINT p : {POINT{300, 300}, POINT{200, 440}, POINT{531, 440}, POINT{20, 20}}) {
        Send(s, WM_LBUTTONUP, p.x, p.y);
    }
    EXPECT_EQ(gameOptions->difficulty, 1);
    EXPECT_EQ(gameOptions->soundFXVolume, before.soundFXVolume);
    EXPECT_EQ(gameOptions->brightnessAdjustment, before.brightnessAdjustment);
    struct Case {
        POINT at;
        i8 difficulty;
    };
    for (const Case c : {Case{{530, 462}, 2}, Case{{144, 430}, 0}, Case{{352, 440}, 1},
                         Case{{440, 450}, 2}, Case{{176, 440}, 0}}) {
        Send(s, WM_LBUTTONUP, c.at.x, c.at.y);
        EXPECT_EQ(gameOptions->difficulty, c.difficulty) << c.at.x;
    }
}

TEST_F(OptionsScreenTest, TheRunnerPopsOnEscapeAndWritesGameIniOnce) {
    gameOptions->difficulty = 0;
    PushScreen(RunBase);
    PushScreen(RunOptionsScreen);
    // The difficulty-2 stars, then Escape; only the current difficulty's stars move.
    ASSERT_EQ(platform::SetScript("wait 50\nclick 440 440\nwait 50\nsnap a.bmp\nwait 200\n"
                                  "snap b.bmp\nkey ESCAPE tap\n"),
              0);
    RunOptionsScreen();
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunBase});
    EXPECT_EQ(optionsScreen, nullptr);
    const std::string ini = rungame::ReadTextFile("game.ini");
    EXPECT_NE(ini.find("Difficulty=2"), std::string::npos);
    rungame::Bmp a = rungame::ReadBmpFile("a.bmp");
    rungame::Bmp b = rungame::ReadBmpFile("b.bmp");
    ASSERT_TRUE(a.ok && b.ok);
    auto changed = [&](i32 left, i32 right) {
        int n = 0;
        for (int y = 430; y < 462; ++y) {
            for (int x = left; x < right; ++x) {
                n += !(a.Pixel(x, y) == b.Pixel(x, y));
            }
        }
        return n;
    };
    EXPECT_EQ(changed(144, 176), 0);
    EXPECT_EQ(changed(288, 352), 0);
    EXPECT_GT(changed(432, 530), 0);
}

} // namespace
