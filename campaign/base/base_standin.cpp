// Stand-in: the base screen and its rooms until the base is built. The plate names its keys and
// shows how many men are chosen; B chooses a stick as the barracks would, T opens the training
// selection, F2 and F3 are the base's quick save and load, Esc leaves the base. The rooms' resets
// have nothing to reset yet.
#include "campaign/base/base.h"

#include "campaign/frontend/training_screen.h"
#include "campaign/saves/screen_saves.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "tactical/info_bar_common.h"

#include <string>

i32 baseScrollOrigin[2] = {640, 0};

namespace {

u8 baseDone = 0;
GGraphPrimitive* baseScreen = nullptr;

int BaseKeyUp(u32 wParam, i32);

// The plate's key handler alone in the table, and the pointer on its surface.
void InstallBaseHandlers(GGraphPrimitive* screen) {
    controlList.Clear();
    eventHandlers.Clear();
    eventHandlers.SetHandler(WM_KEYUP, BaseKeyUp);
    ShowDefaultPointerOn(screen);
}

int BaseKeyUp(u32 wParam, i32) {
    if (ScreenshotKey(wParam, baseScreen)) {
        return 0;
    }
    if (wParam == VK_F2 || wParam == VK_F3) {
        // The quick save and load run the load/save screen, which empties the handler table.
        if (wParam == VK_F2) {
            SaveGameFromBase();
        } else {
            LoadGameFromBase();
        }
        if (baseScreen) {
            InstallBaseHandlers(baseScreen);
        }
    } else if (wParam == VK_ESCAPE) {
        PopScreen();
        Base::Leave();
        baseDone = 1;
    } else if (wParam == 'B') {
        ChooseStandInStick();
    } else if (wParam == 'T') {
        PushScreen(RunTrainingScreen);
        baseDone = 1;
    }
    return 0;
}

void DrawPlate(GGraphPrimitive* screen) {
    screen->Lock();
    screen->SetClearColor(58, 62, 40);
    screen->Clear();
    // A darker board behind the texts, framed in straw.
    screen->SetColorRgb(36, 40, 26);
    for (int y = 120; y <= 360; ++y) {
        screen->HLine(120, 519, y);
    }
    screen->SetColorRgb(196, 176, 110);
    screen->HLine(118, 521, 118);
    screen->HLine(118, 521, 362);
    screen->VLine(118, 362, 118);
    screen->VLine(118, 362, 521);
    screen->Unlock();
    GFont* title = BarFont(kFontTimes, 3, 1);
    GFont* body = BarFont(kFontTimes, 2, 0);
    screen->SetColorRgb(240, 224, 160);
    screen->DrawText(title, 320, 160, "BASE", 2);
    screen->SetColorRgb(220, 220, 220);
    screen->DrawText(body, 320, 212, "B: barracks (choose the stick)", 2);
    screen->DrawText(body, 320, 242, "T: training", 2);
    screen->DrawText(body, 320, 272, "F2: save, F3: load", 2);
    screen->DrawText(body, 320, 302, "Esc: main menu", 2);
    const int chosen = currentMission ? currentMission->chosenCount : 0;
    screen->SetColorRgb(255, 255, 0);
    screen->DrawText(body, 320, 335, ("Chosen: " + std::to_string(chosen) + " of 18").c_str(), 2);
}

} // namespace

namespace Base {

void Enter() {}

// Stand-in: the base plays no sound yet, so there is nothing to stop.
void Leave() {}

void ResetScroll() {
    baseScrollOrigin[0] = 640;
    baseScrollOrigin[1] = 0;
}

} // namespace Base

// Stand-ins: the rooms keep no remembered state yet.
namespace Barracks {
void ResetGlobals() {}
} // namespace Barracks
namespace Quartermaster {
void ResetView() {}
} // namespace Quartermaster

void ChooseStandInStick() {
    Mission* mission = currentMission;
    if (!mission) {
        return;
    }
    for (i32 i = 0; i < kRosterPlaces && mission->chosenCount < kStickSize; ++i) {
        SoldierSlot& slot = mission->slots[i];
        if (slot.slotStatus != kPlaceAvailable) {
            continue;
        }
        slot.slotStatus = kPlaceChosen;
        slot.kit.AddWeapon(5, 1);
        slot.kit.AddClips(5, 4);
        slot.kit.AddWeapon(30, 2);
        slot.kit.AddEquipment(0, 1);
        slot.kit.AddEquipment(9, 2);
        mission->chosen[mission->chosenCount] = static_cast<i8>(i);
        mission->chosenCount += 1;
    }
    WriteLogLine(
        "eventlog.txt",
        ("Stand-in barracks: " + std::to_string(mission->chosenCount) + " men chosen.").c_str());
}

// Stand-in: the base plate until the base screen is built.
void RunBase() {
    WriteLogLine("eventlog.txt", "RunBase");
    GGraphPrimitive* screen = EnterTrueColour();
    baseScreen = screen;
    InstallBaseHandlers(screen);
    baseDone = 0;
    while (!baseDone) {
        if (mainSystem.active && screen->width > 0) {
            DrawPlate(screen);
            FlipWithPointer(screen);
        }
        mainSystem.DoEvent();
    }
    eventHandlers.Clear();
    baseScreen = nullptr;
}
