/*
 * Checks the main system object, the handler table and the window procedure, mostly without a real
 * window. The fixture hands messages straight to MainWndProc and reads the effects from
 * mainSystem, the display variables and the list calls. TableKeyUp and RecordingControl each
 * append a line to calls, so its contents tell who got a message and in which order. All this
 * state is global, so it is reset around each fixture test. Only the pump test posts messages
 * through the real queue.
 */
#include "game/game_main.h"
#include "engine/display/gwindow.h"
#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "engine/ui/control.h"

#include "test_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---- Random -----------------------------------------------------------------------------------

TEST(MainSystemRandom, ZeroAndOne) {
    crt::srand(5);
    const int expected = crt::rand();
    crt::srand(5);
    // A remainder by 0 is undefined, so the limit 0 has to be answered without one.
    EXPECT_EQ(mainSystem.Random(0), 0u);
    EXPECT_EQ(crt::rand(), expected); // the generator was not touched
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(mainSystem.Random(1), 0u);
    }
}

TEST(MainSystemRandom, OneSequencePerSecondReseededInANewSecond) {
    const i32 now = static_cast<i32>(crt::time(nullptr));
    // Same second: the running sequence continues.
    randomSeedSecond = now;
    crt::srand(77);
    std::vector<u32> expected;
    for (int i = 0; i < 3; ++i) {
        expected.push_back(static_cast<u32>(crt::rand()) % 1000);
    }
    crt::srand(77);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mainSystem.Random(1000), expected[i]);
    }
    // A new second: re-seeded with that second first.
    crt::srand(static_cast<unsigned>(now));
    const u32 first = static_cast<u32>(crt::rand()) % 1000;
    const u32 second = static_cast<u32>(crt::rand()) % 1000;
    randomSeedSecond = now - 1;
    // Seed 77 moves the generator away from the expected sequence, so a match with first has to
    // come from the re-seeding.
    crt::srand(77);
    EXPECT_EQ(mainSystem.Random(1000), first);
    EXPECT_EQ(randomSeedSecond, now);
    // Seeding again on every call would return first here a second time.
    EXPECT_EQ(mainSystem.Random(1000), second);
}

// ---- small members ----------------------------------------------------------------------------

TEST(MainSystem, ScreenshotNames) {
    // A local object starts its counter at 0, whatever happened to the global one.
    MainSystem system;
    EXPECT_STREQ(system.GetScreenshotName().Text(), "scr0.bmp");
    system.screenshotCounter = 12;
    EXPECT_STREQ(system.GetScreenshotName().Text(), "scr12.bmp");
    EXPECT_EQ(system.screenshotCounter, 12); // the caller counts
}

TEST(MainSystem, CommandLineIsCutToItsField) {
    MainSystem system;
    // The line must be longer than the field for the cut to show. One byte of the field is kept
    // for the terminator, hence kCommandLineSize - 1 characters.
    const std::string longLine(3000, 'x');
    system.SetCommandLine(longLine.c_str());
    EXPECT_EQ(std::string(system.commandLine), std::string(kCommandLineSize - 1, 'x'));
    system.SetCommandLine("-w");
    EXPECT_STREQ(system.commandLine, "-w");
    system.SetCommandLine(nullptr);
    EXPECT_STREQ(system.commandLine, "");
}

TEST(MainSystem, FileSize) {
    TempDir dir;
    TempDir::Write("five.bin", "12345");
    EXPECT_EQ(mainSystem.FileSize("five.bin"), 5u);
    EXPECT_EQ(mainSystem.FileSize("none.bin"), 0u);
}

// ---- the handler table ------------------------------------------------------------------------

std::vector<std::string> calls;

// Answers 7 because Dispatch gives -1 for a message without a handler, so the result alone tells
// whether this function ran.
int TableKeyUp(u32 wParam, i32 lParam) {
    calls.push_back("table " + std::to_string(wParam) + " " + std::to_string(lParam));
    return 7;
}

TEST(EventHandlerTable, SetDispatchRemoveAndOutOfRange) {
    EventHandlerTable table;
    calls.clear();
    EXPECT_EQ(table.Dispatch(WM_KEYUP, 1, 2), -1);
    table.SetHandler(WM_KEYUP, TableKeyUp);
    EXPECT_EQ(table.Dispatch(WM_KEYUP, 27, 3), 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"table 27 3"}));
    // 2047 is the highest message number the table accepts; 2048 below is the first it ignores.
    // 0xFFFFFFFF would be -1 as a signed index.
    table.SetHandler(2047, TableKeyUp);
    EXPECT_EQ(table.Dispatch(2047, 0, 0), 7);
    for (u32 msg : {2048u, 5000u, 0xFFFFFFFFu}) {
        table.SetHandler(msg, TableKeyUp); // ignored, no write outside the table
        table.RemoveHandler(msg);
        EXPECT_EQ(table.Dispatch(msg, 0, 0), -1);
    }
    table.RemoveHandler(WM_KEYUP);
    EXPECT_EQ(table.Dispatch(WM_KEYUP, 0, 0), -1);
    table.Clear();
    EXPECT_EQ(table.Dispatch(2047, 0, 0), -1);
}

// ---- the window procedure ---------------------------------------------------------------------

class RecordingControl : public Control {
public:
    RecordingControl(const char* n, int r) : name(n), result(r) {}
    // The result steers the walk through the control list: -1 passes the message on to the next
    // control, 0 takes it and ends the walk.
    int HandleMessage(u32 msg, WPARAM wParam, LPARAM) override {
        calls.push_back(name + " " + std::to_string(msg) + " " + std::to_string(wParam));
        return result;
    }
    std::string name;
    int result;
};

class WindowProcedure : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        eventHandlers.Clear();
        controlList.Clear();
        mainSystem.activeControl = nullptr;
        // Focus messages are judged by this flag, and the focus test expects its first WM_SETFOCUS
        // to find an active system.
        mainSystem.active = 1;
        mainSystem.shiftDown = mainSystem.ctrlDown = mainSystem.altDown = 0;
        changingDisplayMode = 0;
        displayDepth = 0;
        savedDisplayDepth = 0;
        displayReleasedForFocus = false;
    }
    // The controls are locals of the test body and are already destroyed here, so their addresses
    // must not stay registered for a later message.
    void TearDown() override {
        eventHandlers.Clear();
        controlList.Clear();
        mainSystem.activeControl = nullptr;
    }
    // Calls the procedure directly, so its effects are complete when Send returns and no queue or
    // window is involved.
    static LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return MainWndProc(nullptr, msg, wParam, lParam);
    }
};

TEST_F(WindowProcedure, ModifierKeysAndMousePosition) {
    struct Case {
        WPARAM key;
        u8* flag;
    };
    const Case cases[] = {{VK_SHIFT, &mainSystem.shiftDown},
                          {VK_CONTROL, &mainSystem.ctrlDown},
                          {VK_MENU, &mainSystem.altDown}};
    for (const Case& c : cases) {
        Send(WM_KEYDOWN, c.key);
        EXPECT_EQ(*c.flag, 1);
        Send(WM_KEYUP, c.key);
        EXPECT_EQ(*c.flag, 0);
    }
    Send(WM_KEYDOWN, 'A');
    EXPECT_EQ(mainSystem.shiftDown + mainSystem.ctrlDown + mainSystem.altDown, 0);

    Send(WM_MOUSEMOVE, 0, MAKELPARAM(639, 479));
    EXPECT_EQ(mainSystem.mouseX, 639);
    EXPECT_EQ(mainSystem.mouseY, 479);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(0xFFFF, 0x8000)); // both words unsigned
    // Read as signed words, the two coordinates would be -1 and -32768.
    EXPECT_EQ(mainSystem.mouseX, 65535);
    EXPECT_EQ(mainSystem.mouseY, 32768);
}

TEST_F(WindowProcedure, WithoutActiveControlTableAndEveryListControlSeeKeys) {
    RecordingControl first("first", -1), second("second", -1);
    controlList.Add(&first);
    controlList.Add(&second);
    eventHandlers.SetHandler(WM_KEYUP, TableKeyUp);
    Send(WM_KEYUP, VK_ESCAPE, 5);
    // 257 is WM_KEYUP and 27 is VK_ESCAPE. The 7 returned by the table's handler does not end the
    // delivery: both controls still get the key.
    EXPECT_EQ(calls, (std::vector<std::string>{"table 27 5", "first 257 27", "second 257 27"}));

    // A control that takes the message stops the list there; the result is then 0.
    calls.clear();
    first.result = 0;
    EXPECT_EQ(Send(WM_KEYUP, VK_RETURN, 0), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"table 13 0", "first 257 13"}));
}

TEST_F(WindowProcedure, ActiveControlTakesEveryMessage) {
    RecordingControl active("active", 0), listed("listed", 0);
    controlList.Add(&listed);
    eventHandlers.SetHandler(WM_KEYUP, TableKeyUp);
    mainSystem.activeControl = &active;
    EXPECT_EQ(Send(WM_KEYUP, 'Q'), 0);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    // The listed control would take messages and the table has a handler for the key, yet neither
    // is asked while a control is active.
    EXPECT_EQ(calls, (std::vector<std::string>{"active 257 81", "active 513 1"}));
}

TEST_F(WindowProcedure, SocketEventsGoToTheNetworkOnly) {
    RecordingControl listed("listed", 0);
    controlList.Add(&listed);
    eventHandlers.SetHandler(WM_SOCKET_EVENT, TableKeyUp);
    TempDir dir;
    EXPECT_EQ(Send(WM_SOCKET_EVENT, 3, 1), 0);
    // Socket events are the exception to the active control's claim on messages: even it must not
    // see them.
    mainSystem.activeControl = &listed;
    EXPECT_EQ(Send(WM_SOCKET_EVENT, 3, 1), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(WindowProcedure, FocusLossAndRegain) {
    TempDir dir;
    eventHandlers.SetHandler(WM_SETFOCUS, TableKeyUp);

    // The first focus after the window appears finds the system active.
    EXPECT_EQ(Send(WM_SETFOCUS), 0);
    EXPECT_TRUE(calls.empty());

    displayDepth = 8;
    // Losing the focus copies the depth 8 to savedDisplayDepth and leaves displayDepth itself as
    // it is.
    EXPECT_EQ(Send(WM_KILLFOCUS), 0);
    EXPECT_EQ(mainSystem.active, 0);
    EXPECT_EQ(savedDisplayDepth, 8);
    EXPECT_EQ(displayDepth, 8);

    // While a mode changes, both are ignored.
    changingDisplayMode = 1;
    Send(WM_SETFOCUS);
    EXPECT_EQ(mainSystem.active, 0);
    // A depth other than 8 is needed here, since saving 8 over 8 would not show whether the
    // message was ignored.
    displayDepth = 24;
    Send(WM_KILLFOCUS);
    EXPECT_EQ(savedDisplayDepth, 8);
    changingDisplayMode = 0;

    // The regain reactivates and then offers the message to the screen's handler.
    Send(WM_SETFOCUS);
    EXPECT_EQ(mainSystem.active, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"table 0 0"}));

#ifdef ZAN_LOGGING
    // The whole file is compared, so each of the five focus messages must write exactly one line,
    // in the order sent.
    EXPECT_EQ(TempDir::Read("errorlog.txt"),
              "Caught WM_SETFOCUS while system was active - ignoring.\n"
              "Caught WM_KILLFOCUS - deactivating system.\n"
              "Caught WM_SETFOCUS while changing display modes - ignoring.\n"
              "Caught WM_KILLFOCUS while changing display modes - ignoring.\n"
              "Caught WM_SETFOCUS while system was inactive - restoring.\n");
#endif
}

TEST_F(WindowProcedure, PumpTakesOneMessageAtATimeAndQuitOnlyLogs) {
    TempDir dir;
    // The window is global and may exist from an earlier test, in which case it is used again.
    if (!mainWindow.GetHandle()) {
        CreateMainWindow();
    }
    ASSERT_NE(mainWindow.GetHandle(), nullptr);
    // Drain what the window's creation queued.
    for (int i = 0; i < 50; ++i) {
        mainSystem.DoEvent();
    }
    calls.clear();
    eventHandlers.SetHandler(WM_KEYUP, TableKeyUp);
    PostMessageA(mainWindow.GetHandle(), WM_KEYUP, 'A', 1);
    PostMessageA(mainWindow.GetHandle(), WM_KEYUP, 'B', 2);
    // Two keys are queued, but one call handles only the first; 'B' stays in the queue for the
    // DoEvent below.
    mainSystem.Wait(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"table 65 1"}));
    EXPECT_EQ(mainSystem.DoEvent(), 1);
    EXPECT_EQ(calls.size(), 2u);

    // WM_QUIT counts as a handled message, so DoEvent returns 1 as for others. Taking it out here
    // also keeps it from reaching a later test that pumps the same thread's queue.
    PostQuitMessage(0);
    EXPECT_EQ(mainSystem.DoEvent(), 1);
#ifdef ZAN_LOGGING
    EXPECT_NE(TempDir::Read("errorlog.txt").find("Got WM_QUIT message in DoEvent.\n"),
              std::string::npos);
#endif
}

} // namespace
