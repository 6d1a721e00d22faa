/*
 * Plays video clips and the dedication as modal screens that take themselves off the screen stack.
 * Each clip function hands a MovieSpec to PlayMovie, which alternates frames and events until the
 * clip's end, a key or a click sets movieStop. The dedication is a form with its own loop, ended
 * by its handlers through done. The movie flags are global and carry over from clip to clip unless
 * the spec resets them.
 */
#include "campaign/frontend/movies.h"

#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/app/video.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/util/input_state.h"
#include "engine/util/log.h"
#include "platform/dws.h"
#include "tactical/info_bar_common.h"

u8 movieStop = 0;
u8 moviePaused = 0;
DigSound movieSound;
Dedication* dedicationScreen = nullptr;

namespace {

// Shared by the button's region, both of its sprites and the hint, which is placed at the lower
// left corner.
constexpr RECT kExit = {545, 423, 635, 468};

enum class MovieClear { None, OneBuffer, BothBuffers };

struct MovieSpec {
    const char* clip;
    i32 x;
    i32 y;
    MovieClear clear;
    // When false, a movieStop still at 1 from an earlier clip ends the loop before the first
    // frame.
    bool resetFlags;
    bool discardSound;
};

// Flips between passes so that the next pass reaches the other buffer, but not after the last:
// with 2 the order is clear, flip, clear.
void ClearBuffers16(i32 buffers) {
    screen16.SetColor(0, 0, 0);
    screen16.SetClearColor(0, 0, 0);
    for (i32 page = 0; page < buffers; ++page) {
        screen16.Lock();
        screen16.Clear();
        screen16.Unlock();
        if (page + 1 < buffers) {
            screen16.Flip();
        }
    }
}

int MovieButtonUp(u32, i32) {
    movieStop = 1;
    return 0;
}

void PlayMovie(const MovieSpec& spec) {
    WriteLogLine("eventlog.txt", spec.clip);
    Video* video = new Video(0, 0);
    if (spec.resetFlags) {
        movieStop = 0;
        moviePaused = 0;
    }
    eventHandlers.Clear();
    controlList.Clear();
    eventHandlers.SetHandler(WM_KEYUP, MovieKeyHandler);
    eventHandlers.SetHandler(WM_LBUTTONUP, MovieButtonUp);
    // The 16-bit mode has to be set before screen16 is cleared and handed to the video.
    SetDisplayMode16();
    if (spec.clear == MovieClear::BothBuffers) {
        ClearBuffers16(2);
    } else if (spec.clear == MovieClear::OneBuffer) {
        ClearBuffers16(1);
    }
    video->Set16Bit(&screen16);
    video->SetPosition(spec.x, spec.y);
    // Any result but 0 is a failure. The pop is needed here too, or the stack would still hold
    // this clip as its next screen.
    if (video->Open(InfoBarPath(spec.clip, kPathMovies)) != 0) {
        // The clip does not open: the screen goes, and its player with it.
        PopScreen();
        delete video;
        eventHandlers.Clear();
        return;
    }
    while (!movieStop) {
        // A frame is shown only when Wait gives 0, and a 2 from ShowFrame ends the clip. DoEvent
        // stays outside this test, since a paused movie needs it to receive the key that resumes
        // or stops it.
        if (!moviePaused && video->Wait() == 0 && mainSystem.active) {
            if (video->ShowFrame() == 2) {
                movieStop = 1;
            }
        }
        mainSystem.DoEvent();
    }
    if (spec.discardSound) {
        dws_DDiscard(&movieSound.playRecord);
    }
    video->Close();
    PopScreen();
    delete video;
    eventHandlers.Clear();
}

int DedicationKeyUp(Control* control, u32 wParam, i32, u32) {
    auto* screen = static_cast<Dedication*>(control);
    if (ScreenshotKey(wParam, screen->surface)) {
        return 0;
    }
    if (wParam == VK_ESCAPE) {
        // Run does not pop the screen, so each way out must do both: pop and set done.
        // ExitButtonUp does the same.
        PopScreen();
        screen->done = 1;
    }
    return 0;
}

// The form's own handler undoes what ExitMouseMove set once the pointer is off the button.
int DedicationMouseMove(Control*, u32, i32, u32) {
    if (dedicationScreen) {
        dedicationScreen->hover = 0;
    }
    return 0;
}

int ExitMouseMove(Control*, u32, i32, u32) {
    if (dedicationScreen) {
        dedicationScreen->hover = 1;
    }
    return 0;
}

int ExitButtonUp(Control*, u32, i32, u32) {
    if (dedicationScreen) {
        PopScreen();
        dedicationScreen->done = 1;
    }
    return 0;
}

} // namespace

int MovieKeyHandler(u32 wParam, i32) {
    if (wParam == VK_PAUSE) {
        moviePaused = moviePaused ? 0 : 1;
    } else if (wParam == VK_ESCAPE || wParam == VK_SPACE) {
        movieStop = 1;
    } else if (wParam == VK_SNAPSHOT) {
        // Movies play on screen16 whatever mode the menus use. This key leaves a pause in force.
        TakeScreenshot(&screen16);
    } else {
        moviePaused = 0;
    }
    return 0;
}

void PlayIntroMovie() {
    PlayMovie({"Zan-Open.smk", 0, 60, MovieClear::BothBuffers, true, false});
}

void PlayCreditsMovie() {
    PlayMovie({"credits.smk", 0, 0, MovieClear::None, true, true});
}

void PlayLogoMovie() {
    PlayMovie({"Tov-Brenlo.smk", 0, 0, MovieClear::OneBuffer, false, false});
}

Dedication::Dedication() {
    // Chosen once and given to the form, the button, the sprites and the memo, so RunDedication
    // sets the display mode before it constructs the form.
    GGraphPrimitive* target = no24BitMode ? &screen16 : &screen24;
    SetSurface(target);
    SetRect(0, 0, 639, 479);
    SetImageRect(0, 0, 639, 479);
    SetViewOrigin(0, 0);
    SetHandler(WM_KEYUP, DedicationKeyUp);
    SetHandler(WM_MOUSEMOVE, DedicationMouseMove);
    LoadBackground(InfoBarPath("dedication.gef", kPathStills));
    exitButton.SetSurface(target);
    exitButton.SetRect(kExit);
    exitButton.SetHandler(WM_MOUSEMOVE, ExitMouseMove);
    exitButton.SetHandler(WM_LBUTTONUP, ExitButtonUp);
    AddControl(&exitButton);
    // The plain and the lit image share one position; Run draws one or the other by hover.
    exitSprite.LoadOne(InfoBarPath("comp.gpk", kPathStills), 5);
    exitLitSprite.LoadOne(InfoBarPath("comp.gpk", kPathStills), 6);
    for (GSpriteComponents* set : {&exitSprite, &exitLitSprite}) {
        set->SetSurface(target);
        if (Sprite* sprite = set->GetSprite(0)) {
            sprite->SetX(kExit.left);
            sprite->SetY(kExit.top);
        }
    }
    hint = LoadTextEntry("text\\hint.trc", 7);
    memo = new GMemo();
    memo->SetSurface(target);
    memo->SetFont(BarFont(kFontCourierNew, 2, 0));
    memo->SetOption(1);
    memo->SetRect(100, 100, 540, 380);
    // Only a result above 0 counts as opened; otherwise the memo is emptied, and it is paginated
    // either way.
    if (textFile.Open("text\\dedication.trc") > 0) {
        memo->SetTextFromResource(textFile, 0);
    } else {
        memo->ClearText();
    }
    textFile.Close();
    memo->Paginate();
    memo->currentPage = 0;
}

Dedication::~Dedication() {
    // The exit button is a member and is destroyed before the base destructor runs, so the child
    // list must not still point to it. The memo was never added as a child and is deleted
    // separately.
    children.Clear();
    delete memo;
}

void Dedication::Run() {
    Activate();
    GGraphPrimitive* target = surface;
    ShowDefaultPointerOn(target);
    while (!done) {
        if (mainSystem.active && target->width > 0) {
            target->Lock();
            Draw();
            GSpriteComponents& exit = hover ? exitLitSprite : exitSprite;
            if (Sprite* sprite = exit.GetSprite(0)) {
                sprite->Draw();
            }
            target->Unlock();
            target->SetColorRgb(220, 220, 220);
            if (hover) {
                target->DrawText(BarFont(kFontArialFace, 0, 1), kExit.left, kExit.bottom,
                                 hint.Text(), 0);
            }
            memo->Draw();
            FlipWithPointer(target);
        }
        mainSystem.DoEvent();
    }
    Deactivate();
    // RunDedication deletes the form next, so no pointer to it or its button may stay behind as
    // the active control.
    inputState.activeControl = nullptr;
}

void RunDedication() {
    WriteLogLine("eventlog.txt", "RunDedication");
    if (no24BitMode) {
        SetDisplayMode16();
    } else {
        SetDisplayMode24();
    }
    controlList.Clear();
    eventHandlers.Clear();
    // The pointer is null until the constructor has returned and again after the delete, which is
    // why the mouse handlers test it.
    dedicationScreen = new Dedication();
    dedicationScreen->Run();
    delete dedicationScreen;
    dedicationScreen = nullptr;
}
