// The colour-depth switches: each releases the surfaces of all three screens, sets the display
// mode and builds the flip chain of the new depth. changingDisplayMode brackets every switch, so
// that the focus messages a switch causes are ignored by the window procedure.
#include "engine/app/display_modes.h"

#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gwindow.h"

bool displayReleasedForFocus = false;

namespace {

// While the window is inactive the display is released. A screen that starts then (a peer's
// start pushes the mission while the player looks at another window) still needs a display of
// its depth: its own pictures and text sections take the display's depth when they are made. The
// display is made again for it, as the focus's return would, and the return then rebuilds the
// depth asked for last.
void RemakeDisplayIfReleased(int depth) {
    if (!displayReleasedForFocus) {
        return;
    }
    savedDisplayDepth = depth;
    if (display.ddraw == nullptr) {
        changingDisplayMode = 1;
        display.Init(&mainWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        changingDisplayMode = 0;
        displayDepth = 0;
    }
}

} // namespace

void SetDisplayMode8() {
    RemakeDisplayIfReleased(8);
    if (displayDepth == 8) {
        return;
    }
    changingDisplayMode = 1;
    screen24.Release();
    screen16.Release();
    screen8.Release();
    display.SetDisplayMode(8, 640, 480);
    screen8.CreateFlipChain(&display);
    displayDepth = 8;
    changingDisplayMode = 0;
}

void SetDisplayMode16() {
    RemakeDisplayIfReleased(16);
    if (displayDepth == 16) {
        return;
    }
    changingDisplayMode = 1;
    screen24.Release();
    screen8.Release();
    screen16.Release();
    display.SetDisplayMode(16, 640, 480);
    screen16.CreateFlipChain(&display);
    displayDepth = 16;
    changingDisplayMode = 0;
}

void SetDisplayMode24() {
    RemakeDisplayIfReleased(24);
    if (displayDepth == 24) {
        return;
    }
    changingDisplayMode = 1;
    displayDepth = 24;
    screen24.Release();
    screen16.Release();
    screen8.Release();
    // A refused mode or surface falls back to 16 bits for the rest of the run; the depth recorded
    // above makes the 16-bit setter switch.
    if (display.SetDisplayMode(24, 640, 480) != 0 || !screen24.CreateFlipChain(&display)) {
        no24BitMode = 1;
        SetDisplayMode16();
        return;
    }
    changingDisplayMode = 0;
}

void ReleaseDisplayMode8() {
    screen8.Release();
    savedDisplayDepth = 8;
    displayDepth = 0;
}

void ReleaseDisplayMode16() {
    screen16.Release();
    savedDisplayDepth = 16;
    displayDepth = 0;
}

void ReleaseDisplayMode24() {
    screen24.Release();
    savedDisplayDepth = 24;
    displayDepth = 0;
}

void ReleaseDisplayForFocusLoss() {
    displayReleasedForFocus = true;
    screen16.Release();
    screen24.Release();
    screen8.Release();
    display.RestoreDisplayMode();
    display.Release();
}

void SetDisplayModeForDepth(int depth) {
    displayReleasedForFocus = false;
    switch (depth) {
    case 8:
        SetDisplayMode8();
        break;
    case 16:
        SetDisplayMode16();
        break;
    case 24:
        SetDisplayMode24();
        break;
    default:
        break;
    }
}
