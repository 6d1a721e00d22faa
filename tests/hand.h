// A player's hand on the main window for in-process tests: mouse and key messages posted to the
// window, as the platform layer posts them, for the screens' own loops to read.
//
//   testhand::Hand hand;
//   hand.Click(100, 354);
//   hand.Type("Chalk");
//   hand.Key(VK_RETURN);
//   hand.Snap();
#pragma once

#include "engine/app/main_system.h"
#include "engine/display/gwindow.h"
#include "platform/win32.h"

#include <string>

namespace testhand {

struct Hand {
    // Where the pointer was last moved to.
    i32 x = 320;
    i32 y = 240;

    void Post(u32 msg, WPARAM wParam, LPARAM lParam) const {
        PostMessageA(mainSystem.window->GetHandle(), msg, wParam, lParam);
    }
    void Move(i32 toX, i32 toY) {
        x = toX;
        y = toY;
        Post(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    void Click(i32 toX, i32 toY) {
        Move(toX, toY);
        Post(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
        Post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void Click(POINT p) { Click(p.x, p.y); }
    void RightClick(i32 toX, i32 toY) {
        Move(toX, toY);
        Post(WM_RBUTTONDOWN, 0, MAKELPARAM(x, y));
        Post(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void Key(u32 vk) const { Post(WM_KEYUP, vk, 0); }
    void Type(const std::string& text) const {
        for (char c : text) {
            Post(WM_CHAR, static_cast<u8>(c), 0);
        }
    }
    // Print Screen once two more frames have been drawn with what came before.
    void Snap() {
        Move(x, y);
        Move(x, y);
        Post(WM_KEYUP, VK_SNAPSHOT, 0);
    }
    static POINT Centre(const RECT& r) {
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

} // namespace testhand
