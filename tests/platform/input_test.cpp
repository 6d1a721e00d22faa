// Keyboard, character, mouse, focus and close messages as the queue delivers them, driven by the
// headless script.
#include "platform/internal.h"
#include "platform_test.h"

#include <thread>
#include <utility>

using platform_test::RunScript;

namespace {

// Feeds keys, text, mouse moves, clicks, focus changes and closes into the platform layer and
// checks the window messages that come out. Input goes in as script text, played by RunScript or
// by a polling loop, or straight through the detail event calls and PostMessageA. PeekMessageA
// hands the messages over, and TranslateMessage adds the characters. The tests share one window,
// one queue and one virtual clock, so each resets the input, itself or through RunScript, before
// it feeds any.
struct Expected {
    UINT message;
    WPARAM wParam;
    uint32_t lParam;
};

// A failed size check leaves only this helper, before any index could run past the end; the
// calling test goes on. lParam is cut to 32 bits so that 0xC01E0001 compares equal whether or not
// LPARAM is wider and sign-extended.
void ExpectMessages(const std::vector<MSG>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].message, want[i].message);
        EXPECT_EQ(got[i].wParam, want[i].wParam);
        EXPECT_EQ(static_cast<uint32_t>(got[i].lParam), want[i].lParam);
    }
}

std::vector<MSG> Only(const std::vector<MSG>& all, UINT message) {
    std::vector<MSG> out;
    for (const MSG& m : all) {
        if (m.message == message) {
            out.push_back(m);
        }
    }
    return out;
}

TEST(KeyMessages, TapGivesDownThenCharThenUpWithWindowsLParams) {
    // The low word is the repeat count 1, and the next byte the scan code, 0x1E for A. The release
    // adds bits 30 (was down) and 31 (going up), which make 0xC0 in the top byte. The character
    // carries the lParam of the key-down it was made from.
    ExpectMessages(
        RunScript("key A tap\n"),
        {{WM_KEYDOWN, 'A', 0x001E0001}, {WM_CHAR, 'a', 0x001E0001}, {WM_KEYUP, 'A', 0xC01E0001}});
}

TEST(KeyMessages, RepeatSetsPreviousStateAndExtendedKeysCarryTheirBit) {
    // The second down comes without an up between, so bit 30 is set and its top byte is 0x40. Its
    // character repeats too.
    ExpectMessages(RunScript("key ESCAPE down\nkey ESCAPE down\nkey ESCAPE up\n"),
                   {{WM_KEYDOWN, VK_ESCAPE, 0x00010001},
                    {WM_CHAR, 27, 0x00010001},
                    {WM_KEYDOWN, VK_ESCAPE, 0x40010001},
                    {WM_CHAR, 27, 0x40010001},
                    {WM_KEYUP, VK_ESCAPE, 0xC0010001}});
    // Bit 24 marks an extended key: 0x4B with it is the left arrow, 0x014B0001. Both Ctrl keys
    // arrive as VK_CONTROL with scan code 0x1D, and only that bit tells the right one from the
    // left.
    ExpectMessages(RunScript("key LEFT tap\nkey RCONTROL tap\nkey CONTROL tap\n"),
                   {{WM_KEYDOWN, VK_LEFT, 0x014B0001},
                    {WM_KEYUP, VK_LEFT, 0xC14B0001},
                    {WM_KEYDOWN, VK_CONTROL, 0x011D0001},
                    {WM_KEYUP, VK_CONTROL, 0xC11D0001},
                    {WM_KEYDOWN, VK_CONTROL, 0x001D0001},
                    {WM_KEYUP, VK_CONTROL, 0xC01D0001}});
}

// Windows itself reports Alt and F10 as WM_SYSKEYDOWN; here the program gets WM_KEYDOWN and
// WM_KEYUP for them. None of the four keys makes a character, and only Print Screen has the
// extended bit.
TEST(KeyMessages, AltF10PauseAndPrintScreenArriveAsPlainKeys) {
    ExpectMessages(RunScript("key MENU tap\nkey F10 tap\nkey PAUSE tap\nkey SNAPSHOT tap\n"),
                   {{WM_KEYDOWN, VK_MENU, 0x00380001},
                    {WM_KEYUP, VK_MENU, 0xC0380001},
                    {WM_KEYDOWN, VK_F10, 0x00440001},
                    {WM_KEYUP, VK_F10, 0xC0440001},
                    {WM_KEYDOWN, VK_PAUSE, 0x00450001},
                    {WM_KEYUP, VK_PAUSE, 0xC0450001},
                    {WM_KEYDOWN, VK_SNAPSHOT, 0x01370001},
                    {WM_KEYUP, VK_SNAPSHOT, 0xC1370001}});
}

TEST(KeyMessages, CharacterIsTakenBeforeMessagesAlreadyWaiting) {
    // Down and up are both queued before the program takes the down: the character made from
    // the down still comes between them.
    platform_test::TestWindow();
    platform::ResetInput();
    platform::detail::KeyEvent('Q', true);
    platform::detail::KeyEvent('Q', false);
    std::vector<UINT> order;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        // This has to run before the next PeekMessageA: the character is made here, and a later
        // call would find the key-up already taken.
        TranslateMessage(&m);
        order.push_back(m.message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST(CharMessages, AreCodePage1252FromKeysAndModifiers) {
    // Ctrl turns a letter into its place in the alphabet, so A gives 1 and Z gives 26. Caps Lock
    // and Shift cancel out for a letter, while "type" gives its text as written even with Caps
    // Lock on. With Alt held, or for keys such as F1, no character comes at all.
    const std::pair<const char*, std::vector<WPARAM>> cases[] = {
        {"type aZ7!@?\n", {'a', 'Z', '7', '!', '@', '?'}},
        {"key SHIFT down\nkey 2 tap\nkey OEM_1 tap\nkey SHIFT up\n", {'@', ':'}},
        {"key CONTROL down\nkey A tap\nkey Z tap\nkey CONTROL up\n", {1, 26}},
        {"key BACK tap\nkey TAB tap\nkey RETURN tap\nkey ESCAPE tap\nkey SPACE tap\n",
         {8, 9, 13, 27, ' '}},
        {"key CAPITAL tap\nkey A tap\nkey CAPITAL tap\nkey A tap\n", {'A', 'a'}},
        {"key CAPITAL tap\ntype aB\nkey SHIFT down\nkey A tap\n", {'a', 'B', 'a'}},
        {"key MENU down\nkey A tap\nkey MENU up\n", {}},
        {"key F1 tap\nkey LEFT tap\n", {}},
    };
    for (const auto& [script, chars] : cases) {
        SCOPED_TRACE(script);
        std::vector<WPARAM> got;
        // Only returns a vector of its own, so the loop does not depend on the list from
        // RunScript, which is gone once Only has copied from it.
        for (const MSG& m : Only(RunScript(script), WM_CHAR)) {
            got.push_back(m.wParam);
        }
        EXPECT_EQ(got, chars);
    }
}

TEST(CharMessages, CharactersNoKeyMakesArriveAlone) {
    // "é" and "€" in UTF-8; no key of the layout makes them.
    std::vector<MSG> got = RunScript("type x\xC3\xA9\xE2\x82\xAC\n");
    // Three messages for x, which has a key, and one for each of the other two characters.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>('x'));
    EXPECT_EQ(got[2].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(got[3].message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(got[3].wParam, 0xE9u);
    EXPECT_EQ(got[4].message, static_cast<UINT>(WM_CHAR));
    // Code page 1252 has the euro sign at 0x80, so the value is neither its Unicode number 0x20AC
    // nor a byte of its UTF-8 form.
    EXPECT_EQ(got[4].wParam, 0x80u);
}

TEST(MouseMessages, ClicksCarryClientCoordinatesAndButtonFlags) {
    // y is in the high word and x in the low: 200 is 0xC8 and 100 is 0x64. A click first moves the
    // pointer there, and its button-up has no flag because the button is no longer held. The last
    // move is clamped to the 640 x 480 picture, so (-5, 9999) becomes (0, 479), or 0x01DF0000.
    ExpectMessages(RunScript("click 100 200\nrclick 639 0\nmove -5 9999\n"),
                   {{WM_MOUSEMOVE, 0, 0x00C80064},
                    {WM_LBUTTONDOWN, MK_LBUTTON, 0x00C80064},
                    {WM_LBUTTONUP, 0, 0x00C80064},
                    {WM_MOUSEMOVE, 0, 0x0000027F},
                    {WM_RBUTTONDOWN, MK_RBUTTON, 0x0000027F},
                    {WM_RBUTTONUP, 0, 0x0000027F},
                    {WM_MOUSEMOVE, 0, 0x01DF0000}});
}

TEST(MouseMessages, NewMoveReplacesOneStillWaiting) {
    platform_test::TestWindow();
    platform::ResetInput();
    platform::detail::MouseMove(10, 10);
    PostMessageA(platform_test::TestWindow(), WM_USER + 1, 7, 0); // not input: moves still merge
    platform::detail::MouseMove(20, 30);
    platform::detail::MouseButton(0, true);
    platform::detail::MouseMove(40, 50); // after a click: a move of its own
    platform::detail::MouseMove(41, 51);
    std::vector<std::pair<UINT, LPARAM>> got;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        got.emplace_back(m.message, m.lParam);
    }
    // The merged move keeps the queue place of the first one, ahead of the posted message, but has
    // the newer position (20, 30). The click takes that position as well.
    std::vector<std::pair<UINT, LPARAM>> want = {{WM_MOUSEMOVE, MAKELPARAM(20, 30)},
                                                 {WM_USER + 1, 0},
                                                 {WM_LBUTTONDOWN, MAKELPARAM(20, 30)},
                                                 {WM_MOUSEMOVE, MAKELPARAM(41, 51)}};
    EXPECT_EQ(got, want);
}

TEST(WindowMessages, ShowingTheWindowFocusesItOnceAndScriptFocusPostsChanges) {
    HWND hwnd = platform_test::TestWindow();
    auto& sent = platform_test::SentToWindow();
    sent.clear();
    ShowWindow(hwnd, SW_SHOW);
    ShowWindow(hwnd, SW_SHOW);
    // Focus from ShowWindow goes straight to the window procedure, so it is seen here without any
    // dispatch. The window is shared by the whole process, so the count relies on no earlier test
    // having shown it.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, static_cast<UINT>(WM_SETFOCUS));
    // Focus is already in: "focus in" changes nothing; out and in again post one message each.
    std::vector<MSG> got = RunScript("focus in\nfocus out\nfocus out\nfocus in\n");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(got[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(got[0].hwnd, hwnd);
}

TEST(WindowMessages, DispatchCallsTheProcedureAndPostingIsThreadSafe) {
    HWND hwnd = platform_test::TestWindow();
    platform::ResetInput();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, since the loop changes it while the threads run. It travels in
        // wParam and the running number in lParam.
        threads.emplace_back([hwnd, t] {
            for (int i = 0; i < 250; ++i) {
                PostMessageA(hwnd, WM_USER + 5, static_cast<WPARAM>(t), i);
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    auto& sent = platform_test::SentToWindow();
    sent.clear();
    MSG m;
    while (PeekMessageA(&m, hwnd, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&m);
    }
    ASSERT_EQ(sent.size(), 1000u);
    // Starting at -1 makes 0 the first number expected from each thread. Threads may interleave
    // freely; only the order within one is checked.
    int last[4] = {-1, -1, -1, -1};
    for (const MSG& s : sent) {
        EXPECT_EQ(s.message, static_cast<UINT>(WM_USER + 5));
        EXPECT_EQ(s.lParam, last[s.wParam] + 1); // each thread's messages stay in order
        last[s.wParam] = static_cast<int>(s.lParam);
    }
}

TEST(Close, ScriptCloseAndScriptEndCallTheHookOrPostClose) {
    platform_test::TestWindow();
    platform::ResetInput();
    platform::SetScript("close\nwait 5\n");
    int posted = 0;
    MSG m;
    // An empty poll moves the virtual clock on by 1 ms, so 100 polls are more than enough to pass
    // the 5 ms wait and reach the end of the script.
    for (int i = 0; i < 100; ++i) {
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_CLOSE) {
            ++posted;
        }
    }
    EXPECT_EQ(posted, 2); // the command and the end of the script

    int hooked = 0;
    // With a hook set, the end of the script calls it and no WM_CLOSE is posted.
    platform::SetCloseHook([&hooked] { ++hooked; });
    platform::SetScript("key A tap\n");
    int closes = 0;
    for (int i = 0; i < 100; ++i) {
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_CLOSE) {
            ++closes;
        }
    }
    // The hook refers to a local variable, so it must be gone before the test returns.
    platform::SetCloseHook(nullptr);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(closes, 0);
}

TEST(Script, WaitDelaysTheNextCommandInVirtualTime) {
    platform_test::TestWindow();
    platform::ResetInput();
    platform::SetScript("wait 250\nkey A down\nwait 40\nkey A up\n");
    uint32_t start = platform::NowMs();
    std::vector<uint32_t> times;
    MSG m;
    // The script needs 290 ms and an empty poll passes 1 ms, so 1000 polls leave room.
    // TranslateMessage is not called, which leaves just the down and the up to record.
    for (int i = 0; i < 1000; ++i) {
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_CLOSE) {
            times.push_back(m.time - start);
        }
    }
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0], 250u);
    EXPECT_EQ(times[1], 290u); // the second wait starts as soon as the key went down
}

TEST(Script, LinesThatAreNotCommandsAreReportedAndSkipped) {
    platform_test::TestWindow();
    platform::ResetInput();
    // SetScript returns the number of lines it rejects: the unknown key, the negative wait, the
    // move without y, the unknown command and the unknown key action. The comment and the blank
    // line do not count.
    EXPECT_EQ(platform::SetScript("# a comment\n\nkey NOSUCHKEY tap\nwait -3\nmove 1\njump\n"
                                  "key A sideways\nkey 0x41 tap\n"),
              5);
    std::vector<MSG> got;
    MSG m;
    for (int i = 0; i < 100; ++i) {
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_CLOSE) {
            got.push_back(m);
        }
    }
    // The one good line gives a down and an up; 0x41 names the key by its code, which is that of
    // A.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>('A'));
}

} // namespace
