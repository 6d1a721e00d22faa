// What the window procedure keeps of the keyboard and the pointer, and the control that takes the
// messages first. The application object (MainSystem) holds these fields; the drawing and control
// code below it reads and writes them through inputState.
#pragma once

#include "engine/util/types.h"

class Control;

struct InputState {
    i32 mouseX = 0;
    i32 mouseY = 0;
    u8 shiftDown = 0;
    u8 ctrlDown = 0;
    u8 altDown = 0;
    Control* activeControl = nullptr;
};

// The application object's input fields (mainSystem's, once it exists).
extern InputState& inputState;
