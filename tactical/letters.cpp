/*
 * Shows one letter as a modal screen: a still background, a page of text and an OK button.
 * RunLetter builds it with ShowLetter, alternates drawing and event handling until letterDone is
 * set, then takes it down with CloseLetter. The handlers are plain functions, so they reach the
 * loop through letterDone and letterOkHover. The form must exist before the loop starts, because
 * the drawing surface is taken from it.
 */
#include "tactical/letters.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screenshot.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/form.h"
#include "engine/ui/memo.h"
#include "engine/ui/regions.h"
#include "model/objects/markers.h"
#include "model/scenario/scenario.h"
#include "tactical/info_bar_common.h"

GForm* letterForm = nullptr;
GMemo* letterMemo = nullptr;
RectRegion* letterOkButton = nullptr;
GSpriteComponents* letterSprites = nullptr;
String letterHint;
u8 letterOkHover = 0;
u8 letterDone = 0;

namespace {

// Serves as the click region and as the position of both button sprites. The hint in RunLetter
// uses the literals 548 and 469, the left edge and one pixel below the bottom, so move them
// together.
constexpr RECT kLetterOk = {548, 423, 632, 468};

int LettersKeyUp(Control*, u32 wParam, i32, u32) {
    if (wParam == VK_ESCAPE) {
        letterDone = 1;
    } else {
        ScreenshotKey(wParam, letterForm ? letterForm->surface : nullptr);
    }
    return 0;
}

// Attached to the form, while LetterHoverOn sits on the button region; whichever receives the
// mouse move decides the hover state.
int LetterHoverOff(Control*, u32, i32, u32) {
    letterOkHover = 0;
    return 0;
}

int LetterHoverOn(Control*, u32, i32, u32) {
    letterOkHover = 1;
    return 0;
}

int LetterOk(Control*, u32, i32, u32) {
    letterDone = 1;
    return 0;
}

// A missing sprite set or frame draws nothing, so the letter can still be read and closed.
void DrawLetterSprite(i32 index) {
    if (Sprite* sprite = letterSprites ? letterSprites->GetSprite(index) : nullptr) {
        sprite->Draw();
    }
}

} // namespace

void ShowLetter(i32 number) {
    GGraphPrimitive* target = EnterTrueColour();
    controlList.Clear();
    eventHandlers.Clear();
    letterForm = new GForm();
    letterForm->SetSurface(target);
    if (mouseCursor) {
        mouseCursor->SetShapeAndSurface(6, target);
    }
    letterForm->SetRect(0, 0, 639, 479);
    letterForm->SetImageRect(0, 0, 639, 479);
    letterForm->SetViewOrigin(0, 0);
    letterForm->LoadBackground(InfoBarPath("letter.gef", kPathStills));
    letterForm->SetHandler(WM_KEYUP, LettersKeyUp);
    letterForm->SetHandler(WM_MOUSEMOVE, LetterHoverOff);
    letterForm->Register();

    letterOkButton = new RectRegion();
    letterOkButton->SetSurface(target);
    letterOkButton->SetRect(kLetterOk);
    letterOkButton->SetHandler(WM_LBUTTONUP, LetterOk);
    letterOkButton->SetHandler(WM_MOUSEMOVE, LetterHoverOn);
    letterForm->AddControl(letterOkButton);

    letterSprites = new GSpriteComponents();
    letterSprites->Load(InfoBarPath("comp.gpk", kPathStills));
    letterSprites->SetSurface(target);
    // Frames 5 and 6 share one position because the lit frame is drawn over the normal one while
    // the pointer hovers.
    for (i32 index : {5, 6}) {
        if (Sprite* sprite = letterSprites->GetSprite(index)) {
            sprite->SetX(kLetterOk.left);
            sprite->SetY(kLetterOk.top);
        }
    }
    letterHint = LoadTextEntry("text\\hint.trc", 7);

    letterMemo = new GMemo();
    letterMemo->SetFont(BarFont(kFontCourierNew, 1, 0));
    letterMemo->SetOption(1);
    letterMemo->SetSurface(target);
    letterMemo->SetRect(170, 90, 470, 430);
    // A number outside the ten letters shows an empty page.
    if (number >= 0 && number <= 9 && textFile.Open("text\\LetrOrdr.trc") > 0) {
        // Entries 0 to 9 hold the readable pages and 10 to 19 their counterparts: letter 3 loads
        // entry 3 if a soldier with flag 4 is found, otherwise entry 13. Without a scenario the
        // counterpart is used.
        const bool readable = currentScenario && currentScenario->FindUsSoldierWithFlag(4);
        letterMemo->SetTextFromResource(textFile, readable ? number : number + 10);
    } else {
        letterMemo->ClearText();
    }
    letterMemo->Paginate();
    letterMemo->currentPage = 0;
    textFile.Close();
}

void CloseLetter() {
    // Both lists are emptied before the deletes, so neither is left pointing at a deleted control.
    controlList.Clear();
    if (letterForm) {
        letterForm->children.Clear();
    }
    delete letterForm;
    delete letterMemo;
    delete letterOkButton;
    delete letterSprites;
    letterForm = nullptr;
    letterMemo = nullptr;
    letterOkButton = nullptr;
    letterSprites = nullptr;
    letterHint = "";
}

void RunLetter(LettersOrders* letter) {
    // A null letter becomes -1, which fails the range test in ShowLetter and gives an empty page.
    ShowLetter(letter ? letter->letterNumber : -1);
    letterOkHover = 0;
    letterDone = 0;
    GGraphPrimitive* target = letterForm->surface;
    while (!letterDone) {
        // Drawing pauses while the program is inactive, but events are still handled, or it could
        // neither wake up nor close the letter.
        if (mainSystem.active) {
            target->Lock();
            letterForm->Draw();
            DrawLetterSprite(5);
            if (letterOkHover) {
                DrawLetterSprite(6);
            }
            target->Unlock();
            target->SetColorRgb(0, 0, 0);
            letterMemo->Draw();
            if (letterOkHover) {
                target->SetColorRgb(220, 220, 220);
                target->DrawText(BarFont(kFontArialFace, 0, 0), 548, 469, letterHint.Text(), 0);
            }
            FlipWithPointer(target);
        }
        mainSystem.DoEvent();
    }
    CloseLetter();
    eventHandlers.Clear();
}

void RunLetterObject(Object* letter) {
    // The type test is what makes the cast below valid.
    if (letter && letter->IsLetter()) {
        RunLetter(static_cast<LettersOrders*>(letter));
    }
}
