/*
 * Two full-screen messages, the end of the primary mission and the map key, are built and run by
 * the same two templates and differ in background and texts. Each runner puts its screen into a
 * global pointer, runs it until OK or Escape sets done, then deletes it. The handlers are static
 * and reach the screen through that pointer, doing nothing when it is null.
 */
#include "tactical/end_primary.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screenshot.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/util/input_state.h"
#include "tactical/info_bar.h"
#include "tactical/info_bar_common.h"

EndPrimary* endPrimaryScreen = nullptr;
MapKey* mapKeyScreen = nullptr;
// Called once per pass of either screen's loop, also while the program is inactive; null skips it.
void (*messageScreenPass)() = nullptr;

namespace {

constexpr RECT kOkRect = {545, 423, 635, 468};
// Three columns by four rows, in the order of the labels: label 4 goes to the middle of the second
// row at (278, 209).
constexpr POINT kKeyPoints[12] = {{104, 101}, {278, 101}, {449, 101}, {104, 209},
                                  {278, 209}, {449, 209}, {104, 316}, {278, 316},
                                  {449, 316}, {104, 427}, {278, 427}, {449, 427}};

// The build both message screens share.
template <class Screen> void BuildMessageForm(Screen* screen, const char* background) {
    // The 16-bit screen when 24-bit mode is ruled out, otherwise the 24-bit one; form, button and
    // sprites all draw to it.
    GGraphPrimitive* target = no24BitMode ? &screen16 : &screen24;
    screen->SetSurface(target);
    screen->SetRect(0, 0, 639, 479);
    screen->SetImageRect(0, 0, 639, 479);
    screen->SetViewOrigin(0, 0);
    screen->LoadBackground(InfoBarPath(background, kPathStills));
    screen->SetHandler(WM_KEYUP, Screen::KeyUp);
    screen->SetHandler(WM_MOUSEMOVE, Screen::FormMouseMove);
    screen->okButton.SetSurface(target);
    screen->okButton.SetRect(kOkRect);
    screen->okButton.SetHandler(WM_MOUSEMOVE, Screen::OkMouseMove);
    screen->okButton.SetHandler(WM_LBUTTONUP, Screen::OkButtonUp);
    screen->AddControl(&screen->okButton);
    const char* comp = InfoBarPath("comp.gpk", kPathStills);
    // Each set loads a single picture, plain here and lit below, which then sits at index 0 of its
    // own set.
    screen->okSprite.LoadOne(comp, 5);
    screen->okSprite.SetSurface(target);
    screen->okLitSprite.LoadOne(InfoBarPath("comp.gpk", kPathStills), 6);
    screen->okLitSprite.SetSurface(target);
    for (GSpriteComponents* set : {&screen->okSprite, &screen->okLitSprite}) {
        if (Sprite* sprite = set->GetSprite(0)) {
            sprite->SetX(kOkRect.left);
            sprite->SetY(kOkRect.top);
        }
    }
    screen->hint = LoadTextEntry("text\\hint.trc", 7);
}

template <class Screen, class DrawText> void RunMessageForm(Screen* screen, DrawText drawText) {
    screen->Activate();
    GGraphPrimitive* target = screen->surface;
    if (mouseCursor) {
        mouseCursor->SetShapeAndSurface(6, target);
        mouseCursor->Enable();
    }
    while (!screen->done) {
        if (mainSystem.active) {
            target->Lock();
            screen->Draw();
            GSpriteComponents& ok = screen->okHover ? screen->okLitSprite : screen->okSprite;
            if (Sprite* sprite = ok.GetSprite(0)) {
                sprite->Draw();
            }
            target->Unlock();
            target->SetColorRgb(220, 220, 220);
            if (screen->okHover) {
                target->DrawText(BarFont(kFontArialFace, 0, 1), kOkRect.left, kOkRect.bottom,
                                 screen->hint.Text(), 0);
            }
            drawText();
            FlipWithPointer(target);
        }
        if (messageScreenPass) {
            messageScreenPass();
        }
        mainSystem.DoEvent();
    }
    screen->Deactivate();
    // The active control may still be this screen's OK button, which is destroyed with the screen
    // right after Run.
    inputState.activeControl = nullptr;
}

} // namespace

// ---- end of the primary mission

EndPrimary::EndPrimary(bool timeRanOut) {
    BuildMessageForm(this, "EndPrimary.gef");
    text = new GLabel();
    text->SetSurface(surface);
    text->SetFont(BarFont(kFontCourierNew, 2, 0));
    text->SetOption(1);
    text->alignment = 2;
    text->SetRect(10, 360, 629, 479);
    // The two endings differ only in this text.
    text->SetText(LoadTextEntry(timeRanOut ? "text\\TimeEnd.trc" : "text\\EndPrimary.trc", 0));
}

EndPrimary::~EndPrimary() {
    // okButton is a member, not a separate allocation: the list lets go of it before it is
    // destroyed with the screen.
    children.Clear();
    delete text;
}

void EndPrimary::Run() {
    RunMessageForm(this, [this] { text->Draw(); });
}

int EndPrimary::KeyUp(Control*, u32 wParam, i32, u32) {
    // A key taken as a screenshot ends here; otherwise Escape does what the OK button does.
    if (endPrimaryScreen && ScreenshotKey(wParam, endPrimaryScreen->surface)) {
        return 0;
    }
    if (endPrimaryScreen && wParam == VK_ESCAPE) {
        endPrimaryScreen->done = 1;
    }
    return 0;
}

int EndPrimary::OkButtonUp(Control*, u32, i32, u32) {
    if (endPrimaryScreen) {
        endPrimaryScreen->done = 1;
    }
    return 0;
}

int EndPrimary::FormMouseMove(Control*, u32, i32, u32) {
    if (endPrimaryScreen) {
        // Puts out the light that OkMouseMove sets; RunMessageForm picks the sprite and shows the
        // hint by this flag.
        endPrimaryScreen->okHover = 0;
    }
    return 0;
}

int EndPrimary::OkMouseMove(Control*, u32, i32, u32) {
    if (endPrimaryScreen) {
        endPrimaryScreen->okHover = 1;
    }
    return 0;
}

void RunEndPrimary(bool timeRanOut) {
    // True colour is entered before the screen is built on its surface. The global is set before
    // Run, since the handlers would otherwise ignore every event and nothing would set done.
    EnterTrueColour();
    endPrimaryScreen = new EndPrimary(timeRanOut);
    endPrimaryScreen->Run();
    delete endPrimaryScreen;
    endPrimaryScreen = nullptr;
}

// ---- the map key

MapKey::MapKey() {
    BuildMessageForm(this, "mapkey.gef");
    LoadTextEntries("text\\tilekey.trc", labels, 12, 0);
}

MapKey::~MapKey() {
    children.Clear();
}

void MapKey::Run() {
    // Runs on each drawn pass after the unlock, on top of the finished form.
    RunMessageForm(this, [this] {
        for (i32 i = 0; i < 12; ++i) {
            surface->DrawText(BarFont(kFontCourierNew, 1, 0), kKeyPoints[i].x, kKeyPoints[i].y,
                              labels[i].Text(), 2);
        }
    });
}

int MapKey::KeyUp(Control*, u32 wParam, i32, u32) {
    if (mapKeyScreen && ScreenshotKey(wParam, mapKeyScreen->surface)) {
        return 0;
    }
    if (mapKeyScreen && wParam == VK_ESCAPE) {
        mapKeyScreen->done = 1;
    }
    return 0;
}

int MapKey::OkButtonUp(Control*, u32, i32, u32) {
    if (mapKeyScreen) {
        mapKeyScreen->done = 1;
    }
    return 0;
}

int MapKey::FormMouseMove(Control*, u32, i32, u32) {
    if (mapKeyScreen) {
        mapKeyScreen->okHover = 0;
    }
    return 0;
}

int MapKey::OkMouseMove(Control*, u32, i32, u32) {
    if (mapKeyScreen) {
        mapKeyScreen->okHover = 1;
    }
    return 0;
}

// Keeps the order of RunEndPrimary, for the same reasons.
void RunMapKey() {
    EnterTrueColour();
    mapKeyScreen = new MapKey();
    mapKeyScreen->Run();
    delete mapKeyScreen;
    mapKeyScreen = nullptr;
}
