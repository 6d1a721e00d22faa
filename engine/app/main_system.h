// The application object (message pump, active flag, modifier keys, mouse position, active
// control, random numbers, screenshot names), the table of per-message handlers, the window
// procedure and the display-mode state.
#pragma once

#include "engine/app/display_modes.h" // the mode setters come with this header
#include "engine/util/gstring.h"
#include "engine/ui/event_handlers.h"
#include "engine/util/input_state.h"
#include "engine/util/types.h"
#include "platform/win32.h"

class GWindow;
class Control;

constexpr u32 kCommandLineSize = 1096;

class MainSystem : public InputState {
public:
    MainSystem() = default;
    // Reads the desktop's device capabilities.
    void Init();
    // Takes and dispatches at most one message of the main window; always 1.
    int DoEvent();
    // Pumps messages (at least one pass) until ms milliseconds have passed.
    void Wait(u32 ms);
    // A number from 0 to n - 1 (0 when n is 0); the generator is re-seeded with the calendar
    // time at the first call in each new second.
    u32 Random(u32 n);
    // Size of a file in bytes, 0 when it cannot be opened.
    u32 FileSize(const char* path);
    // "scr" + screenshotCounter + ".bmp", the counter first moved past names whose files exist;
    // the caller increments the counter after writing.
    String& GetScreenshotName();
    // Copies the command line into its field, cut to the field's size.
    void SetCommandLine(const char* text);

    GWindow* window = nullptr;
    i32 horizontalResolution = 0;
    i32 verticalResolution = 0;
    i32 bitsPerPixel = 0;
    i32 planes = 0;
    i32 numColors = 0;
    i32 refreshRate = 0;
    u8 active = 0;
    HINSTANCE instance = nullptr;
    HINSTANCE previousInstance = nullptr;
    char commandLine[kCommandLineSize] = {};
    // mouseX, mouseY, shiftDown, ctrlDown, altDown and activeControl come from InputState.
    i32 screenshotCounter = 0;
    String screenshotName;
};

extern MainSystem mainSystem;

// Display-mode state: the current depth (0 none, 8, 16, 24), the depth to rebuild when the focus
// returns, 1 while a mode change or the shut-down is under way, and set once 24-bit has failed.
extern i32 displayDepth;
extern i32 savedDisplayDepth;
extern u8 changingDisplayMode;
extern u8 no24BitMode;

// The calendar second of the previous MainSystem::Random call.
extern i32 randomSeedSecond;

// A scripted source behind MainSystem::Random, for tests: while one is set, Random asks it for
// every number (with the n asked) instead of the runtime generator. None in the game.
using RandomSource = u32 (*)(u32 n);
extern RandomSource randomSource;

// The window socket notification handed to the network object.
constexpr UINT WM_SOCKET_EVENT = WM_USER + 5;

// Set by the composition root at start-up: the network object's handler of socket notifications,
// and the shut-down that the close button runs. The window procedure calls them when set.
extern void (*socketEventHandler)(u32 socket, i32 lParam);
extern void (*closeGameHandler)();

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
