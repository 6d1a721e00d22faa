// Shared set-up of the display tests: the main window (made once per process), a fresh working
// directory for the log files, and a clean display state before and after each test.
#pragma once

#include "test_helpers.h"
#include "engine/display/gwindow.h"
#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "platform/backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace displaytest {

LRESULT CALLBACK TestWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

inline void EnsureMainWindow() {
    if (mainWindow.GetHandle() != nullptr) {
        return;
    }
    mainWindow.RegisterClass(0, TestWndProc, 0, 0, nullptr, nullptr, nullptr,
                             static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr,
                             "Zan: Orlavet");
    mainWindow.CreateEx(WS_EX_APPWINDOW, "Zan: Orlavet", "Zan: Orlavet", WS_POPUP, 0, 0, 640, 480,
                        nullptr, nullptr, nullptr, nullptr);
    mainSystem.window = &mainWindow;
}

inline LRESULT CALLBACK TestWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Everything the display tests touch, back to the start-up state.
inline void ResetDisplayState() {
    screen8.Release();
    screen16.Release();
    screen24.Release();
    // The palettes outlive their surfaces; each test starts from the grey ramp.
    for (GGraphPrimitive* s : {&screen8, &screen16, &screen24}) {
        s->surface.palette = GSIPalette();
    }
    display.Release();
    display.width = display.height = display.bytesPerPixel = 0;
    display.bitsPerPixel = 0;
    display.PixelFormatCode = 0;
    displayDepth = 0;
    savedDisplayDepth = 0;
    displayReleasedForFocus = false;
    changingDisplayMode = 0;
    no24BitMode = 0;
    unsetenv("ZAN_NO24");
    unsetenv("ZAN_PIXEL16");
}

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureMainWindow();
        ResetDisplayState();
        // Objects left orphaned on purpose by earlier tests stay alive for the whole run.
        baseline = platform::LiveDirectDrawObjects();
        ASSERT_EQ(display.Init(&mainWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), 0);
    }
    void TearDown() override { ResetDisplayState(); }

    // The presented picture's pixel as (red, green, blue).
    static void PresentedRgb(int x, int y, int* r, int* g, int* b) {
        const platform::Picture& p = platform::LastPicture();
        const size_t i = (static_cast<size_t>(y) * p.width + x) * 3;
        *b = p.bgr[i];
        *g = p.bgr[i + 1];
        *r = p.bgr[i + 2];
    }

    TempDir dir;
    int baseline = 0;
};

} // namespace displaytest
