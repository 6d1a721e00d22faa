/*
 * Runs screens from a fixed stack of function pointers. RunScreens calls the top runner again and
 * again until a runner changes the stack, so a screen that never pops itself keeps the loop going.
 */
#include "engine/app/screen_stack.h"

#include "engine/util/log.h"

ScreenRunner screenStack[kScreenStackSize] = {};
i32 screenStackDepth = 0;

void ClearScreenStack() {
    for (ScreenRunner& slot : screenStack) {
        slot = nullptr;
    }
    screenStackDepth = 0;
}

void PushScreen(ScreenRunner runner) {
    if (!runner) {
        WriteLogLine("errorlog.txt", "PushScreen: no runner given - push ignored.", 0);
        return;
    }
    if (screenStackDepth >= kScreenStackSize) {
        WriteLogLine("errorlog.txt", "PushScreen: screen stack full - push ignored.", 0);
        return;
    }
    screenStack[screenStackDepth++] = runner;
}

void PopScreen() {
    if (screenStackDepth <= 0) {
        return;
    }
    --screenStackDepth;
    screenStack[screenStackDepth] = nullptr;
}

void RunScreens() {
    while (screenStackDepth > 0) {
        // The top is looked up on each pass, so a runner's pushes and pops take effect once it
        // returns.
        screenStack[screenStackDepth - 1]();
    }
}
