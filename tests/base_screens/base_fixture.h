// What the base screens' in-process cases share: the game brought up headless in a scratch
// directory (the front end's fixture), a fresh Mission, and the pointer and button messages
// offered to the control list as the window procedure offers them.
#pragma once

#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/display/graph_primitive.h"
#include "engine/ui/control.h"
#include "engine/util/input_state.h"
#include "menu/check.h"
#include "menu/menu_fixture.h"
#include "model/scenario/mission.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace basetest {

inline void NewMission() {
    delete currentMission;
    currentMission = new Mission(0);
}

// The pointer moved to (x, y) on the screen, as the window procedure hands it on.
inline void MoveTo(i32 x, i32 y) {
    inputState.mouseX = x;
    inputState.mouseY = y;
    controlList.Dispatch(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

inline void ClickAt(i32 x, i32 y) {
    MoveTo(x, y);
    controlList.Dispatch(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    controlList.Dispatch(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

inline void KeyUp(u32 key) {
    controlList.Dispatch(WM_KEYUP, key, 0);
}

inline void KeyDown(u32 key) {
    controlList.Dispatch(WM_KEYDOWN, key, 0);
}

inline std::vector<ScreenRunner> Stack() {
    return std::vector<ScreenRunner>(screenStack, screenStack + screenStackDepth);
}

inline bool PenIs(const GGraphPrimitive& surface, u8 r, u8 g, u8 b) {
    return surface.pen.red == r && surface.pen.green == g && surface.pen.blue == b;
}

} // namespace basetest

namespace basetest {
// Runs a case in the child: the game started in a scratch directory whose "data" folder the case
// may change, with a new Mission; the exit code says whether every check held.
inline void RunCase(void (*body)()) {
    TempDir dir;
    frontendtest::StartGame({"data"});
    NewMission();
    body();
    std::exit(frontendtest::ok ? 0 : 1);
}
} // namespace basetest

// A case in a child process of its own: CASE(Suite, Name) { ...checks... }
#define CASE(suite, name)                                                                          \
    void suite##name##Body();                                                                      \
    TEST(suite, name) {                                                                            \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                            \
        EXPECT_EXIT(basetest::RunCase(suite##name##Body), ::testing::ExitedWithCode(0), "");       \
    }                                                                                              \
    void suite##name##Body()
