#include "campaign/frontend/main_menu.h"

#include "engine/util/log.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"

namespace {

bool menuDone = false;
GGraphPrimitive* menuScreen = nullptr;

int MainMenuKeyUp(u32 wParam, i32) {
    if (wParam == VK_ESCAPE) {
        PopScreen();
        menuDone = true;
    } else if (wParam == VK_SNAPSHOT && menuScreen) {
        // Print Screen: the screen as "scr<n>.bmp", as on every screen.
        menuScreen->SaveBmp(mainSystem.GetScreenshotName().Text());
        mainSystem.screenshotCounter += 1;
    }
    return 0;
}

} // namespace

// The main menu until the real one exists: a cleared true-colour screen with the pointer, until
// the key-up of Escape, which quits; Print Screen writes a screenshot.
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
