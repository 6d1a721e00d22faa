// Screens follow one another through a stack of runner functions: RunScreens calls the runner
// on top until the stack is empty; handlers that end a screen pop it and push the next ones.
#pragma once

#include "engine/util/types.h"

typedef void (*ScreenRunner)();

constexpr i32 kScreenStackSize = 100;

extern ScreenRunner screenStack[kScreenStackSize]; // bottom first
extern i32 screenStackDepth;

void ClearScreenStack();
// Ignored (and logged) when the stack is full.
void PushScreen(ScreenRunner runner);
// Does nothing on an empty stack.
void PopScreen();
// Calls the top runner while the stack is not empty.
void RunScreens();
