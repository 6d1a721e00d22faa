// The base screen: the panorama of the field base at dusk with its ten hot spots, the label of the
// building under the pointer, the edge scroll, and the quick save and load.
#include "campaign/base/base.h"

#include "campaign/base/barracks.h"
#include "campaign/base/base_common.h"
#include "campaign/base/base_rooms.h"
#include "campaign/base/quartermaster.h"
#include "campaign/frontend/training_screen.h"
#include "campaign/saves/screen_saves.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/app/sound.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/form.h"
#include "engine/util/log.h"

// Runs the field base as a scrolling panorama whose hot spots open the other screens. Build
// creates the form and its regions, RunBase draws and pumps events until baseDone is set, and
// Teardown stores the view and frees everything. Handlers note the spot under the pointer and the
// held arrow for the next frame, while a click pushes a screen and ends the loop. The view is kept
// in baseScrollOrigin between visits, at first with the middle third of the picture showing.
i32 baseScrollOrigin[2] = {640, 0};
GForm* baseForm = nullptr;
RectRegion* baseHotSpots[kBaseHotSpots] = {};
String baseLabels[kBaseHotSpots];
i32 baseHovered = -1;
// The spot for which the label's position was last worked out, or -1. DrawLabel compares it with
// baseHovered to place a label once per hover.
i32 baseLastLabel = -1;
// Held in panorama pixels, so the label moves with the picture during a scroll, while baseLabelY
// is a screen coordinate.
i32 baseLabelX = 0;
i32 baseLabelY = 0;
i32 baseHeldArrow = 0;
u8 baseDone = 0;
DigSound baseSound;

const i32 kBaseHotSpotRects[kBaseHotSpots][4] = {
    {0, 320, 161, 417},     // 0 the airfield's edge
    {17, 144, 521, 255},    // 1 the jump tower: training
    {164, 260, 425, 430},   // 2 the Nissen huts: the enlisted men's room
    {429, 215, 615, 360},   // 3 the officers' house
    {616, 202, 853, 316},   // 4 the quartermaster's store
    {855, 150, 1067, 281},  // 5 the headquarters
    {1120, 235, 1569, 350}, // 6 the armory
    {1600, 143, 1919, 250}, // 7 the motor pool (closed)
    {1580, 300, 1919, 420}, // 8 the assembly field
    {780, 360, 1080, 460},  // 9 the main gate: leave
};

namespace {

int FormMouseMove(Control*, u32, i32, u32) {
    baseHovered = -1;
    return 0;
}

int FormKeyUp(Control*, u32 key, i32, u32) {
    return Base::OnKey(key);
}

int FormKeyDown(Control*, u32 key, i32, u32) {
    return Base::OnKeyDown(key);
}

// Returns -1 for an unknown control, which OnHotSpotClick and DrawLabel both treat as no spot.
i32 SpotOf(Control* control) {
    for (i32 i = 0; i < kBaseHotSpots; ++i) {
        if (baseHotSpots[i] == control) {
            return i;
        }
    }
    return -1;
}

int SpotClick(Control* control, u32, i32, u32) {
    Base::OnHotSpotClick(SpotOf(control));
    return 0;
}

int SpotMouseMove(Control* control, u32, i32, u32) {
    baseHovered = SpotOf(control);
    return 0;
}

// An arrow key scrolls the picture under a resting pointer, so the spot that gets the key becomes
// the hovered one without a mouse move.
int SpotKeyDown(Control* control, u32 key, i32, u32) {
    if (key == VK_LEFT || key == VK_RIGHT) {
        baseHovered = SpotOf(control);
    }
    return 0;
}

// The controls back in the list after a screen that emptied it (the load/save screen).
void TakeControlsBack() {
    controlList.Clear();
    eventHandlers.Clear();
    if (baseForm) {
        // Registering the form is enough here, because the hot spots were added to the form and
        // not to the control list.
        baseForm->Register();
        ShowDefaultPointerOn(baseForm->surface);
    }
}

} // namespace

namespace Base {

void Build() {
    controlList.Clear();
    eventHandlers.Clear();
    GGraphPrimitive* surface = BaseScreenSurface();
    baseForm = new GForm();
    baseForm->SetSurface(surface);
    baseForm->SetRect(0, 0, 639, 479);
    baseForm->SetImageRect(0, 0, 1919, 479);
    // Opens at the view Teardown stored, so coming back from a building shows the same stretch of
    // the base.
    baseForm->SetViewOrigin(baseScrollOrigin[0], baseScrollOrigin[1]);
    baseForm->LoadBackground(BaseStill("baseover.gef"));
    baseForm->SetHandler(WM_KEYUP, FormKeyUp);
    baseForm->SetHandler(WM_KEYDOWN, FormKeyDown);
    baseForm->SetHandler(WM_MOUSEMOVE, FormMouseMove);
    baseForm->Register();
    for (i32 i = 0; i < kBaseHotSpots; ++i) {
        RectRegion* spot = new RectRegion();
        baseHotSpots[i] = spot;
        baseForm->AddControl(spot);
        spot->SetSurface(surface);
        spot->SetRect(kBaseHotSpotRects[i][0], kBaseHotSpotRects[i][1], kBaseHotSpotRects[i][2],
                      kBaseHotSpotRects[i][3]);
        spot->SetHandler(WM_LBUTTONUP, SpotClick);
        spot->SetHandler(WM_MOUSEMOVE, SpotMouseMove);
        spot->SetHandler(WM_KEYDOWN, SpotKeyDown);
    }
    if (textFile.Open("text\\base.trc") > 0) {
        for (i32 i = 0; i < kBaseHotSpots; ++i) {
            // The file's entries count from 1: spot 0 takes entry 1 and spot 9 takes entry 10. If
            // the file does not open, the labels keep what they held and the screen still works.
            baseLabels[i].LoadResource(textFile, i + 1);
        }
    } else {
        WriteLogLine("errorlog.txt", "Base: text\\base.trc cannot be opened.");
    }
    textFile.Close();
}

// The view is read before the form is deleted. The regions were allocated one by one in Build and
// are freed here one by one, after the form that refers to them.
void Teardown() {
    if (baseForm) {
        baseScrollOrigin[0] = baseForm->viewOrigin.x;
        baseScrollOrigin[1] = baseForm->viewOrigin.y;
    }
    delete baseForm;
    baseForm = nullptr;
    for (RectRegion*& spot : baseHotSpots) {
        delete spot;
        spot = nullptr;
    }
}

void EdgeScroll() {
    if (baseForm) {
        PanoramaEdgeScroll(*baseForm, baseHeldArrow);
    }
}

void DrawLabel() {
    if (baseHovered < 0 || baseHovered >= kBaseHotSpots || !baseForm) {
        // Forgetting the last label makes the next hover compute a fresh position, even over the
        // same spot.
        baseLastLabel = -1;
        return;
    }
    GGraphPrimitive* surface = baseForm->surface;
    // The motor pool opens nothing and its label says so in grey.
    if (baseHovered == 7) {
        surface->SetColorRgb(128, 128, 128);
    } else {
        surface->SetColorRgb(220, 220, 220);
    }
    GFont* font = PanoramaLabelFont(0);
    const String& label = baseLabels[baseHovered];
    if (baseHovered != baseLastLabel) {
        baseLastLabel = baseHovered;
        const i32 x = kBaseHotSpotRects[baseHovered][0] - baseForm->viewOrigin.x;
        const i32 y = kBaseHotSpotRects[baseHovered][1] - baseForm->viewOrigin.y;
        // Fitted to the screen first, then moved back to panorama pixels. Spot 5 at left 855 with
        // the view at 640 gives x 215; if that fits, 855 is stored, and after a scroll to 700 the
        // label is drawn at 155.
        baseLabelX = KeepLabelOnScreen(x, LabelWidth(font, label.Text())) + baseForm->viewOrigin.x;
        baseLabelY = y;
    }
    surface->DrawText(font, baseLabelX - baseForm->viewOrigin.x, baseLabelY, label.Text(), 0);
}

int OnKeyDown(u32 key) {
    if (key == VK_LEFT || key == VK_RIGHT) {
        baseHeldArrow = static_cast<i32>(key);
    }
    return 0;
}

// Acts on key releases. Letting go of either arrow stops the scroll, and the screenshot key is
// used up before the switch.
int OnKey(u32 key) {
    if (baseForm && ScreenshotKey(key, baseForm->surface)) {
        return 0;
    }
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        baseHeldArrow = 0;
        break;
    case VK_HOME:
        if (baseForm) {
            baseForm->SetViewOrigin(0, 0);
        }
        break;
    case VK_END:
        if (baseForm) {
            baseForm->SetViewOrigin(kPanoramaLastX, 0);
        }
        break;
    case VK_ESCAPE:
        PopScreen();
        // Escape and the main gate pop the base and so release its sound. Opening a building does
        // not call Leave.
        Leave();
        baseDone = 1;
        break;
    case VK_F2:
    case VK_F3:
        // The load/save screen empties the control list: the base takes its form back.
        if (key == VK_F2) {
            SaveGameFromBase();
        } else {
            LoadGameFromBase();
        }
        // The same form stays alive through saving and loading, so the loop goes on without a
        // rebuild and baseDone is not set.
        TakeControlsBack();
        break;
    default:
        break;
    }
    return 0;
}

void OnHotSpotClick(i32 spot) {
    switch (spot) {
    case 0:
        PushScreen(RunAirfield);
        break;
    case 1:
        PushScreen(RunTrainingScreen);
        break;
    case 2:
    case 3:
        // Has to come before the room is built, because it selects both the room and the view it
        // opens with.
        BarracksRoom::SetMode(spot == 2 ? 0 : 1);
        PushScreen(RunBarracksRoom);
        break;
    case 4:
        PushScreen(RunQuartermaster);
        break;
    case 5:
        PushScreen(RunHeadquarters);
        break;
    case 6:
        PushScreen(RunArmory);
        break;
    case 8:
        PushScreen(RunAssemblyArea);
        break;
    case 9:
        PopScreen();
        Leave();
        break;
    default:
        // The motor pool (7) is closed.
        return;
    }
    baseDone = 1;
}

void Enter() {}

void Leave() {
    // The play record is discarded before the sound it belongs to is freed.
    dws_DDiscard(&baseSound.playRecord);
    baseSound.Free();
}

void ResetScroll() {
    baseScrollOrigin[0] = 640;
    baseScrollOrigin[1] = 0;
}

} // namespace Base

void RunBase() {
    WriteLogLine("eventlog.txt", "RunBase");
    Base::Build();
    // The handler that ended the previous visit left this at 1, and the loop would stop at once
    // without the reset.
    baseDone = 0;
    baseHovered = -1;
    GGraphPrimitive* surface = baseForm->surface;
    ShowDefaultPointerOn(surface);
    while (!baseDone) {
        if (mainSystem.active && surface->width > 0) {
            surface->Lock();
            Base::EdgeScroll();
            baseForm->Draw();
            surface->Unlock();
            Base::DrawLabel();
            FlipWithPointer(surface);
        }
        // Outside the drawing test, so events still arrive while the program is inactive.
        mainSystem.DoEvent();
    }
    Base::Teardown();
}
