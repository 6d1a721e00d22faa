// The one message queue: posting (from any thread), peeking, key translation and dispatch, and
// the input the backends feed into it.
#include "platform/internal.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace platform {

namespace {

struct Entry {
    MSG msg;
    bool input; // made by the backend from the keyboard or mouse
};

std::mutex queueMutex;
std::deque<Entry> queue;

// Key state as the input arrives (for the previous-state bit) and as the program has taken it
// from the queue (for translation into characters), as Windows keeps both.
struct KeyState {
    bool down[256] = {};
    bool caps = false;
};
KeyState arrivedKeys;
KeyState takenKeys;

// Every key up; Caps Lock stays as it was.
void ReleaseKeys(KeyState& keys) {
    const bool caps = keys.caps;
    keys = KeyState{};
    keys.caps = caps;
}

// The pointer, read by posting threads too. It starts at the middle of the 640 x 480 picture, away
// from the edges that scroll a map.
constexpr int32_t kPointerStartX = 320;
constexpr int32_t kPointerStartY = 240;
std::atomic<int32_t> mouseX{kPointerStartX};
std::atomic<int32_t> mouseY{kPointerStartY};
POINT CurrentMousePos() {
    return POINT{mouseX.load(), mouseY.load()};
}
bool leftDown = false;
bool rightDown = false;
bool focused = false;

std::function<void()> closeHook;

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = NowMs();
    msg.pt = CurrentMousePos();
    return msg;
}

void Enqueue(const MSG& msg, bool input) {
    std::lock_guard<std::mutex> lock(queueMutex);
    if (input && msg.message == WM_MOUSEMOVE) {
        // A move replaces one still waiting, unless other input came after it.
        for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
            if (!it->input) {
                continue;
            }
            if (it->msg.message == WM_MOUSEMOVE) {
                it->msg = msg;
                return;
            }
            break;
        }
    }
    queue.push_back(Entry{msg, input});
}

WPARAM MouseKeyFlags() {
    WPARAM flags = 0;
    if (leftDown) {
        flags |= MK_LBUTTON;
    }
    if (rightDown) {
        flags |= MK_RBUTTON;
    }
    if (arrivedKeys.down[VK_SHIFT]) {
        flags |= MK_SHIFT;
    }
    if (arrivedKeys.down[VK_CONTROL]) {
        flags |= MK_CONTROL;
    }
    return flags;
}

bool Matches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (hwnd != nullptr && msg.hwnd != nullptr && msg.hwnd != hwnd) {
        return false;
    }
    if (msg.message == WM_QUIT || (filterMin == 0 && filterMax == 0)) {
        return true;
    }
    return msg.message >= filterMin && msg.message <= filterMax;
}

// The program takes a key message: the key state it translates with follows.
void TakeKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) {
        return;
    }
    int vk = static_cast<int>(msg.wParam & 0xFF);
    bool down = msg.message == WM_KEYDOWN;
    bool wasDown = (msg.lParam >> 30) & 1;
    if (down && !wasDown && vk == VK_CAPITAL) {
        takenKeys.caps = !takenKeys.caps;
    }
    takenKeys.down[vk] = down;
}

} // namespace

// ---- the backend's input ----------------------------------------------------------------------

namespace detail {

void KeyEvent(int vk, bool down, bool extended) {
    if (vk <= 0 || vk > 255) {
        return;
    }
    bool wasDown = arrivedKeys.down[vk];
    arrivedKeys.down[vk] = down;
    if (down && !wasDown && vk == VK_CAPITAL) {
        arrivedKeys.caps = !arrivedKeys.caps;
    }
    uint32_t lParam = 1u;
    lParam |= static_cast<uint32_t>(ScanCode(vk) & 0xFF) << 16;
    if (extended || IsExtendedKey(vk)) {
        lParam |= 1u << 24;
    }
    // Previous state: set for an auto-repeat and for every release.
    if (wasDown || !down) {
        lParam |= 1u << 30;
    }
    if (!down) {
        lParam |= 1u << 31;
    }
    Enqueue(MakeMsg(MainWindow(), down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk),
                    static_cast<LPARAM>(lParam)),
            true);
}

void CharEvent(uint8_t ch) {
    Enqueue(MakeMsg(MainWindow(), WM_CHAR, ch, 1), true);
}

void PointerOverNewWindow() {
    Enqueue(MakeMsg(MainWindow(), WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(mouseX, mouseY)), true);
}

void MouseMove(int x, int y) {
    const Picture& picture = ShownPicture();
    mouseX = std::clamp(x, 0, picture.width - 1);
    mouseY = std::clamp(y, 0, picture.height - 1);
    Enqueue(MakeMsg(MainWindow(), WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(mouseX, mouseY)), true);
}

void MouseButton(int button, bool down) {
    UINT message;
    if (button == 0) {
        leftDown = down;
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    } else {
        rightDown = down;
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    }
    Enqueue(MakeMsg(MainWindow(), message, MouseKeyFlags(), MAKELPARAM(mouseX, mouseY)), true);
}

void FocusEvent(bool gained) {
    if (gained == focused) {
        return;
    }
    focused = gained;
    if (!gained) {
        // Keys released while another window has the keyboard never reach us: forget them, so
        // no modifier stays held when the focus comes back.
        ReleaseKeys(arrivedKeys);
        ReleaseKeys(takenKeys);
        leftDown = rightDown = false;
    }
    Enqueue(MakeMsg(MainWindow(), gained ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0), false);
}

void MarkFocused() {
    focused = true;
}

void SetCapsLock(bool on) {
    arrivedKeys.caps = on;
    takenKeys.caps = on;
}

bool CapsLockOn() {
    return arrivedKeys.caps;
}

int CharForKeyNow(int vk) {
    return CharForKey(vk, arrivedKeys.down[VK_SHIFT], arrivedKeys.down[VK_CONTROL],
                      arrivedKeys.down[VK_MENU], arrivedKeys.caps);
}

bool InputPending() {
    std::lock_guard<std::mutex> lock(queueMutex);
    return std::any_of(queue.begin(), queue.end(), [](const Entry& e) { return e.input; });
}

POINT MousePosition() {
    return CurrentMousePos();
}

} // namespace detail

void PumpBackend() {
    if (IsHeadless()) {
        detail::ScriptPump();
    } else {
        detail::SdlPump();
        detail::PollSockets();
    }
}

void SetCloseHook(std::function<void()> hook) {
    closeHook = std::move(hook);
}

void RequestClose() {
    if (closeHook) {
        closeHook();
        return;
    }
    HWND main = detail::MainWindow();
    if (main != nullptr) {
        PostMessageA(main, WM_CLOSE, 0, 0);
    }
}

void ResetInput() {
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        queue.clear();
    }
    arrivedKeys = KeyState{};
    takenKeys = KeyState{};
    mouseX = kPointerStartX;
    mouseY = kPointerStartY;
    leftDown = rightDown = false;
    detail::ClearScript();
}

} // namespace platform

using namespace platform;

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    PumpBackend();
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (!Matches(it->msg, hwnd, filterMin, filterMax)) {
                continue;
            }
            if (msg != nullptr) {
                *msg = it->msg;
            }
            if (removeMsg & PM_REMOVE) {
                TakeKey(it->msg);
                queue.erase(it);
            }
            return TRUE;
        }
    }
    // An empty poll lets a millisecond pass: virtual time in headless mode, and a real loop that
    // polls an empty queue gives the processor away meanwhile.
    AdvanceClock(1);
    return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr) {
        return FALSE;
    }
    if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) {
        return TRUE;
    }
    if (msg->message != WM_KEYDOWN) {
        return FALSE;
    }
    int vk = static_cast<int>(msg->wParam & 0xFF);
    int ch = detail::CharForKey(vk, takenKeys.down[VK_SHIFT], takenKeys.down[VK_CONTROL],
                                takenKeys.down[VK_MENU], takenKeys.caps);
    if (ch >= 0) {
        // The character is the next message the program takes, as on Windows.
        MSG charMsg = *msg;
        charMsg.message = WM_CHAR;
        charMsg.wParam = static_cast<WPARAM>(ch);
        std::lock_guard<std::mutex> lock(queueMutex);
        queue.push_front(Entry{charMsg, true});
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == nullptr || !detail::IsLiveWindow(msg->hwnd)) {
        return 0;
    }
    WNDPROC proc = msg->hwnd->proc;
    if (proc == nullptr) {
        return 0;
    }
    return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr && !detail::IsLiveWindow(hwnd)) {
        return FALSE;
    }
    Enqueue(MakeMsg(hwnd, message, wParam, lParam), false);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Enqueue(MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0), false);
}
