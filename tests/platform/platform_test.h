// Helpers shared by the platform layer's tests: the one window, a run of a script through the
// real queue, and a scratch working directory.
#pragma once

#include "platform/backend.h"
#include "platform/win32.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform_test {

// The layer's tests run headless whoever starts them.
inline const bool kHeadless = (setenv("ZAN_VIDEO", "headless", 0), true);

// Messages the window procedure received straight from the layer (not through the queue).
inline std::vector<MSG>& SentToWindow() {
    static std::vector<MSG> sent;
    return sent;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    SentToWindow().push_back(m);
    return 0;
}

// The program's window, made once per process.
inline HWND TestWindow() {
    static HWND hwnd = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "Zan test";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "Zan test", "Zan test", WS_POPUP, 0, 0, 640, 480, nullptr,
                               nullptr, nullptr, nullptr);
    }();
    return hwnd;
}

// Runs a script through PeekMessageA and TranslateMessage as the game's pump does, and returns
// every message taken until the close that ends the script (which is not included).
inline std::vector<MSG> RunScript(const std::string& script, int maxPolls = 20000) {
    TestWindow();
    platform::ResetInput();
    EXPECT_EQ(platform::SetScript(script), 0);
    std::vector<MSG> got;
    for (int i = 0; i < maxPolls; ++i) {
        MSG m;
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_CLOSE) {
                return got;
            }
            TranslateMessage(&m);
            got.push_back(m);
        }
    }
    ADD_FAILURE() << "the script never ended";
    return got;
}

// A fresh, empty working directory for the test's life.
using ScratchDir = TempDir;

} // namespace platform_test
