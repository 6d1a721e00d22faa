// The intro, credits and logo clips, each played full-screen in 16-bit mode by one runner that
// pops itself, and the dedication: a still with a paged text and an exit button.
#pragma once

#include "engine/app/sound.h"
#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/memo.h"
#include "engine/ui/regions.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"

extern u8 movieStop;
extern u8 moviePaused;
// The movie screens' sound, never loaded.
extern DigSound movieSound;

void PlayIntroMovie();
void PlayCreditsMovie();
// Pushed by no screen; it leaves the stop and pause flags as they are.
void PlayLogoMovie();
// The movie screens' key-up: Pause toggles the pause, Esc and Space stop, any other key resumes.
int MovieKeyHandler(u32 wParam, i32 lParam);

class Dedication : public GForm {
public:
    Dedication();
    ~Dedication() override;
    void Run();

    u8 done = 0;
    u8 hover = 0; // 1 over the exit button
    GSpriteComponents exitSprite;
    GSpriteComponents exitLitSprite;
    GMemo* memo = nullptr;
    RectRegion exitButton;
    String hint;
};

extern Dedication* dedicationScreen;

void RunDedication();
