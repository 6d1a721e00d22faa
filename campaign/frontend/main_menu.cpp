#include "campaign/frontend/main_menu.h"

#include "engine/app/log.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"

namespace {

bool menuDone = false;

int MainMenuKeyUp(u32 wParam, i32) {
    if (wParam == VK_ESCAPE) {
        PopScreen();
        menuDone = true;
    }
    return 0;
}

} // namespace

// The main menu until the real one exists: it waits for the key-up of Escape, which quits.
void RunMainMenu() {
    WriteLogLine("eventlog.txt", "RunMainMenu", 0);
    // display: switch to the true-colour mode, clear the screen and draw the cursor
    eventHandlers.SetHandler(WM_KEYUP, MainMenuKeyUp);
    menuDone = false;
    while (!menuDone) {
        mainSystem.DoEvent();
        Sleep(1);
    }
    eventHandlers.RemoveHandler(WM_KEYUP);
    WriteLogLine("eventlog.txt", "RunMainMenu finished", 0);
}
