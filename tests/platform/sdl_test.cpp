// The SDL2 backend's events as window messages and its letterboxed picture, on SDL's display-less
// "dummy" driver, in a process of its own (the rest of the tests run headless).
#include "platform_test.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace {

// Pushes SDL events by hand and checks the window messages the SDL backend makes of them, then
// reads the renderer back to check the enlarged picture. The test at the end sets the environment
// and runs RunSdlEvents in a child process, where the steps share one window and go in a fixed
// order. Pump empties the queue after each step, so every check sees only the messages of its own
// events. Check prints what failed and returns the result, which ends up in the child's exit code.
struct Seen {
    UINT message;
    WPARAM wParam;
    uint32_t lParam;
};

std::vector<Seen> Pump() {
    std::vector<Seen> seen;
    MSG m;
    // An empty queue ends the inner loop, so polling is repeated to pick up what arrives a little
    // later. Characters queued by TranslateMessage are taken by the same loop.
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            seen.push_back(Seen{m.message, m.wParam, static_cast<uint32_t>(m.lParam)});
        }
    }
    return seen;
}

bool Check(bool ok, const char* what) {
    if (!ok) {
        // This runs in the child process, where stderr tells which check failed; the exit code
        // says only that one did.
        std::fprintf(stderr, "failed: %s\n", what);
    }
    return ok;
}

SDL_Window* TheWindow() {
    // SDL numbers its windows from 1. The layer's window is found by trying the low numbers, and
    // null means there is none among them.
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) {
            return w;
        }
    }
    return nullptr;
}

// A window of 1300 x 1000 shows the picture twice as large at (10, 20), each pixel as two by two
// alike, black around it; the pointer is read back through the same place.
bool CheckLetterbox() {
    SDL_Window* window = TheWindow();
    if (!Check(window != nullptr, "the window exists")) {
        return false;
    }
    SDL_SetWindowSize(window, 1300, 1000);
    // Lets the layer take in the new size, and removes any message that came of it, before the
    // picture is drawn.
    Pump();
    std::vector<uint8_t> bgr(640 * 480 * 3);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            uint8_t* p = &bgr[(static_cast<size_t>(y) * 640 + x) * 3];
            // The colours change from pixel to pixel, and the casts wrap them at 256, so a picture
            // shifted by one pixel would not match.
            p[0] = static_cast<uint8_t>(x * 7 + y); // blue
            p[1] = static_cast<uint8_t>(y * 3);     // green
            p[2] = 200;                             // red
        }
    }
    // The comparison uses this copy, so it holds whatever the call below does with the buffer it
    // is given.
    const std::vector<uint8_t> shown = bgr;
    platform::PresentPicture(bgr, 640, 480);
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    std::vector<uint8_t> screen(1300 * 1000 * 3);
    // The null test comes first, so the read is not tried without a renderer. The row length 1300
    // * 3 matches the tightly packed buffer that at() indexes.
    bool ok =
        Check(renderer != nullptr && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_BGR24,
                                                          screen.data(), 1300 * 3) == 0,
              "the screen reads back");
    auto at = [&](int x, int y) { return &screen[(static_cast<size_t>(y) * 1300 + x) * 3]; };
    auto same = [](const uint8_t* a, const uint8_t* b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    };
    const uint8_t black[3] = {0, 0, 0};
    if (ok) {
        // The picture covers x 10 to 1289 and y 20 to 979, so these are the bar pixels right next
        // to its four edges.
        ok &= Check(same(at(9, 500), black) && same(at(1290, 500), black) &&
                        same(at(600, 19), black) && same(at(600, 980), black),
                    "black bars around the picture");
        bool alike = true;
        // The corners and a few points between stand for the whole picture. Picture pixel (639,
        // 479) must fill the screen from (1288, 978) to (1289, 979).
        for (int y : {0, 1, 239, 479}) {
            for (int x : {0, 1, 320, 639}) {
                const uint8_t* want = &shown[(static_cast<size_t>(y) * 640 + x) * 3];
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        alike &= same(at(10 + 2 * x + dx, 20 + 2 * y + dy), want);
                    }
                }
            }
        }
        ok &= Check(alike, "each picture pixel shown as two by two alike");
    }
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    // The second of the two screen pixels is used on purpose: (211 - 10) / 2 must round down to
    // 100, and (121 - 20) / 2 to 50.
    e.motion.x = 10 + 2 * 100 + 1;
    e.motion.y = 20 + 2 * 50 + 1;
    SDL_PushEvent(&e);
    std::vector<Seen> moves = Pump();
    ok &= Check(moves.size() == 1 && moves[0].message == WM_MOUSEMOVE &&
                    moves[0].lParam == static_cast<uint32_t>(MAKELPARAM(100, 50)),
                "pointer read through the enlarged picture");
    // This point lies in the left bar and below the picture, so x is clamped up to 0 and y down to
    // 479.
    e.motion.x = 5;
    e.motion.y = 999;
    SDL_PushEvent(&e);
    moves = Pump();
    ok &= Check(moves.size() == 1 && moves[0].lParam == static_cast<uint32_t>(MAKELPARAM(0, 479)),
                "pointer in the bars clamped to the picture's edge");
    return ok;
}

int RunSdlEvents() {
    if (!Check(!platform::IsHeadless(), "SDL backend chosen")) {
        return 1;
    }
    HWND hwnd = platform_test::TestWindow();
    ShowWindow(hwnd, SW_SHOW);
    // Takes away what showing the window brought, so that the counts below are exact.
    Pump();
    bool ok = true;

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Only the key symbol is set, so the scan code 0x1E expected below does not come from the
    // event's own scan code field.
    e.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RCTRL;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    // The a was already made from its key, so it must not come a second time. The other two
    // characters have had no key-down and come from this text.
    std::snprintf(e.text.text, sizeof e.text.text, "a\xC3\xA9@");
    SDL_PushEvent(&e);
    std::vector<Seen> keys = Pump();
    // Down, character and up for A, one down for the right Ctrl, and the two characters that come
    // alone.
    ok &= Check(keys.size() == 6, "six key messages");
    // The count was only recorded, not enforced, so this keeps the indexing in range when it is
    // wrong.
    if (keys.size() == 6) {
        ok &= Check(keys[0].message == WM_KEYDOWN && keys[0].wParam == 'A' &&
                        keys[0].lParam == 0x001E0001,
                    "A down");
        ok &= Check(keys[1].message == WM_CHAR && keys[1].wParam == 'a', "a char");
        ok &= Check(keys[2].message == WM_KEYUP && keys[2].lParam == 0xC01E0001, "A up");
        ok &= Check(keys[3].message == WM_KEYDOWN && keys[3].wParam == VK_CONTROL &&
                        keys[3].lParam == 0x011D0001,
                    "right Ctrl down, extended");
        ok &= Check(keys[4].message == WM_CHAR && keys[4].wParam == 0xE9, "e acute alone");
        // As another layout types it (AltGr+Q): no key of ours makes it, so it comes alone.
        ok &= Check(keys[5].message == WM_CHAR && keys[5].wParam == '@', "at sign alone");
    }

    // Mouse: coordinates come back in the picture, clamped to it.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100000;
    e.motion.y = -50;
    SDL_PushEvent(&e);
    std::vector<Seen> moves = Pump();
    ok &= Check(moves.size() == 1 && moves[0].message == WM_MOUSEMOVE &&
                    moves[0].lParam == static_cast<uint32_t>(MAKELPARAM(639, 0)),
                "move clamped to the picture");

    // The pointer leaving the window rests at the middle of the picture, not at the edge it
    // crossed last.
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_LEAVE;
    SDL_PushEvent(&e);
    moves = Pump();
    ok &= Check(moves.size() == 1 && moves[0].message == WM_MOUSEMOVE &&
                    moves[0].lParam == static_cast<uint32_t>(MAKELPARAM(320, 240)),
                "a pointer that left the window rests at the middle");

    // This leaves the window at 1300 x 1000. The events after it carry no position, so the new
    // size does not matter to them.
    ok &= CheckLetterbox();

    // Focus changes post their messages; the window's close button posts WM_CLOSE (no hook).
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    std::vector<Seen> window = Pump();
    // The three events were pushed before any poll, so this also checks that their order is kept.
    ok &= Check(window.size() == 3 && window[0].message == WM_KILLFOCUS &&
                    window[1].message == WM_SETFOCUS && window[2].message == WM_CLOSE,
                "focus out, in, close");
    platform::Shutdown();
    return ok ? 0 : 1;
}

TEST(SdlBackend, EventsBecomeWindowsMessages) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Copied into a string, because the pointer from getenv may no longer be good after the setenv
    // below.
    std::string video = std::getenv("ZAN_VIDEO") != nullptr ? std::getenv("ZAN_VIDEO") : "";
    // The child starts the program again with this environment. The shared header sets headless
    // only where the variable is not set yet, so "sdl" stays in force there.
    setenv("ZAN_VIDEO", "sdl", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ZAN_WINDOWED", "1", 1);
    EXPECT_EXIT(std::exit(RunSdlEvents()), testing::ExitedWithCode(0), "");
    // Puts the earlier choice back for any test that runs later in this process.
    setenv("ZAN_VIDEO", video.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("ZAN_WINDOWED");
}

} // namespace
