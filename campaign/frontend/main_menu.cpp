#include "campaign/frontend/main_menu.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "tactical/world.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool menuDone = false;
GGraphPrimitive* menuScreen = nullptr;

// The practice mission's clock: the minutes on the first line of "data\train00.tim".
void SetPracticeClock(Campaign* campaign) {
    const char* path = gamePath ? gamePath->Get("train00.tim", kPathData).Text() : "train00.tim";
    FILE* file = crt::fopen(path, "r");
    if (!file) {
        return;
    }
    char line[9] = {};
    if (std::fgets(line, sizeof(line), file)) {
        DDayTimeFromMinutes(campaign->clock, std::atoi(line));
    }
    std::fclose(file);
}

// What the training screen's start does for the first practice map, with a stick of the first
// eighteen soldiers, each with a rifle, four clips, the two hand grenades of the standard loadout
// and his basic kit.
void StartPracticeMission() {
    delete currentMission;
    currentMission = nullptr;
    delete saveGame;
    saveGame = nullptr;
    currentMission = new Mission(0);
    for (i32 j = 0; j < kStickSize; ++j) {
        currentMission->chosen[j] = static_cast<i8>(j);
        SoldierSlot& slot = currentMission->slots[j];
        slot.slotStatus = kPlaceChosen;
        slot.kit.AddWeapon(5, 1);
        slot.kit.AddClips(5, 4);
        slot.kit.AddWeapon(30, 2);
        slot.kit.AddEquipment(0, 1);
        slot.kit.AddEquipment(9, 2);
    }
    currentMission->chosenCount = kStickSize;
    missionKind = 2;
    scenarioNumber = 0;
    saveGame = new Campaign();
    saveGame->mapGrid = currentMission->mapGrid;
    saveGame->missionNumber = 0;
    saveGame->primaryMissionAct = 0;
    SetPracticeClock(saveGame);
    WriteLogLine("eventlog.txt", "Practice mission started from the main menu.");
    PopScreen();
    PushScreen(RunTacticalMission);
    menuDone = true;
}

int MainMenuKeyUp(u32 wParam, i32) {
    if (wParam == VK_ESCAPE) {
        PopScreen();
        menuDone = true;
    } else if (wParam == VK_RETURN) {
        StartPracticeMission();
    } else if (wParam == VK_SNAPSHOT && menuScreen) {
        // Print Screen: the screen as "scr<n>.bmp", as on every screen.
        menuScreen->SaveBmp(mainSystem.GetScreenshotName().Text());
        mainSystem.screenshotCounter += 1;
    }
    return 0;
}

} // namespace

// The main menu until the real one exists: a true-colour screen that names its two keys. The
// key-up of Return starts the practice mission on the first practice map, that of Escape quits;
// Print Screen writes a screenshot.
void RunMainMenu() {
    WriteLogLine("eventlog.txt", "RunMainMenu", 0);
    // The options screen may have changed the file since the menu last ran.
    if (gameOptions) {
        gameOptions->Reload();
    }
    // display: the true-colour mode, a cleared screen and the pointer on it each pass
    if (no24BitMode) {
        SetDisplayMode16();
    } else {
        SetDisplayMode24();
    }
    GGraphPrimitive* screen = no24BitMode ? &screen16 : &screen24;
    menuScreen = screen;
    if (mouseCursor) {
        mouseCursor->SetShapeAndSurface(6, screen);
        mouseCursor->Enable();
    }
    eventHandlers.Clear();
    controlList.Clear();
    eventHandlers.SetHandler(WM_KEYUP, MainMenuKeyUp);
    menuDone = false;
    while (!menuDone) {
        mainSystem.DoEvent();
        // A focus regain may have fallen back to 16 bits.
        if (GGraphPrimitive* current = no24BitMode ? &screen16 : &screen24; current != screen) {
            screen = current;
            menuScreen = screen;
            if (mouseCursor) {
                mouseCursor->SetSurface(screen);
            }
        }
        // Without a screen surface (no display) the pass only waits.
        if (mainSystem.active && !menuDone && screen->width > 0) {
            screen->Lock();
            screen->SetClearColor(0, 0, 0);
            screen->Clear();
            screen->Unlock();
            screen->SetColorRgb(220, 220, 160);
            screen->DrawText(&fonts[1][3][1], 320, 200, "Enter: practice mission", 2);
            screen->DrawText(&fonts[1][3][1], 320, 260, "Esc: quit", 2);
            screen->Lock();
            if (mouseCursor) {
                mouseCursor->Draw();
            }
            screen->Unlock();
            screen->Flip();
        } else {
            Sleep(1);
        }
    }
    eventHandlers.RemoveHandler(WM_KEYUP);
    menuScreen = nullptr;
    WriteLogLine("eventlog.txt", "RunMainMenu finished", 0);
}
