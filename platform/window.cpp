// Window classes, the program's window, device contexts of windows, device capabilities, the
// system pointer's show counter, icons, cursors and stock objects.
#include "platform/gdi.h"
#include "platform/internal.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Keeps the records behind window, class, cursor and stock object handles, and passes to SDL only
// what the main window and the pointer need. A class must be registered before CreateWindowExA can
// find its procedure. The first window created becomes the main one; later windows exist only as
// records. Calls that take a window check it with IsLiveWindow before reading its fields, so a
// stale handle gives FALSE or null instead of a bad read. Headless runs take the same paths
// without the SDL calls.
struct HICON__ {
    uintptr_t id;
};

namespace platform {

namespace {

// Null becomes an empty name, which RegisterClassA refuses, so CreateWindowExA with a null class
// name finds nothing and returns before it copies the name.
std::string Lower(const char* text) {
    return detail::ToLower(text != nullptr ? text : "");
}

std::map<std::string, WNDCLASSA> classes; // by lower-case name
// Windows are made on the main thread; other threads only ask whether one is alive (posting).
std::mutex windowMutex;
// Entries are never removed: a destroyed window keeps its record, so its old handle can still be
// compared and its address is not reused. The mutex guards this list and the destroyed flags.
std::vector<std::unique_ptr<HWND__>> windows;
HWND mainWindow = nullptr;

// Lives outside the list, so IsLiveWindow tests for it first. The desktop flag makes ShowWindow,
// DestroyWindow and MoveWindow refuse it.
HWND__ desktopWindow = [] {
    HWND__ w;
    w.desktop = true;
    w.visible = true;
    return w;
}();

int cursorCounter = 0;

std::mutex stockMutex;
std::map<int, HGDIOBJ> stockObjects;

} // namespace

namespace detail {

HWND MainWindow() {
    return mainWindow;
}

// Compares addresses and reads a record only after a match, so an unknown or null pointer is never
// followed.
bool IsLiveWindow(HWND hwnd) {
    if (hwnd == &desktopWindow) {
        return true;
    }
    std::lock_guard<std::mutex> lock(windowMutex);
    for (auto& w : windows) {
        if (w.get() == hwnd) {
            return !w->destroyed;
        }
    }
    return false;
}

} // namespace detail

// Replaces whatever GetStockObject has cached under this index. A handle fetched earlier still
// points to the former object; a null font leaves the entry as it was.
void SetStockFont(int index, HGDIOBJ font) {
    if (font == nullptr) {
        return;
    }
    font->stock = true;
    std::lock_guard<std::mutex> lock(stockMutex);
    stockObjects[index] = font;
}

} // namespace platform

using namespace platform;

WORD RegisterClassA(const WNDCLASSA* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) {
        return 0;
    }
    std::string name = Lower(wc->lpszClassName);
    if (name.empty() || classes.count(name) != 0) {
        return 0;
    }
    classes[name] = *wc;
    // The class is already in the map when its size is read, so the first one gets 0xC001 and 0
    // remains free to mean failure.
    return static_cast<WORD>(0xC000 + classes.size());
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    auto found = classes.find(Lower(className));
    if (found == classes.end()) {
        return nullptr;
    }
    auto w = std::make_unique<HWND__>();
    w->className = className;
    w->title = windowName != nullptr ? windowName : "";
    w->proc = found->second.lpfnWndProc;
    w->style = style;
    w->exStyle = exStyle;
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
    w->visible = (style & WS_VISIBLE) != 0;
    // Taken before the move empties w. The handle stays valid when the vector grows, because only
    // the owning pointers move.
    HWND hwnd = w.get();
    {
        std::lock_guard<std::mutex> lock(windowMutex);
        windows.push_back(std::move(w));
    }
    // Stays set after the main window is destroyed, so no later window takes its place.
    if (mainWindow == nullptr) {
        mainWindow = hwnd;
        if (!IsHeadless()) {
            detail::SdlCreateWindow(hwnd->title.c_str(), width, height);
            if (hwnd->visible) {
                detail::SdlShowWindow(true);
            }
        } else {
            detail::PointerOverNewWindow();
        }
    }
    return hwnd;
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    if (!detail::IsLiveWindow(hwnd) || hwnd->desktop) {
        return FALSE;
    }
    // The result is the earlier visibility, not success: showing a hidden window returns FALSE.
    BOOL wasVisible = hwnd->visible ? TRUE : FALSE;
    bool show = cmdShow != SW_HIDE;
    hwnd->visible = show;
    if (hwnd == mainWindow && !IsHeadless()) {
        detail::SdlShowWindow(show);
    }
    bool activates = cmdShow == SW_SHOWNORMAL || cmdShow == SW_SHOW ||
                     cmdShow == SW_SHOWMAXIMIZED || cmdShow == SW_RESTORE ||
                     cmdShow == SW_SHOWDEFAULT || cmdShow == SW_SHOWMINIMIZED;
    // Happens once in a window's life. Codes such as SW_SHOWNA show the window without using up
    // this first activation.
    if (hwnd == mainWindow && activates && !hwnd->activatedOnce) {
        // Becoming active gives the window the keyboard: Windows sends WM_SETFOCUS at once.
        hwnd->activatedOnce = true;
        detail::MarkFocused();
        if (hwnd->proc != nullptr) {
            hwnd->proc(hwnd, WM_SETFOCUS, 0, 0);
        }
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) {
    return detail::IsLiveWindow(hwnd) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!detail::IsLiveWindow(hwnd) || hwnd->desktop) {
        return FALSE;
    }
    // The procedure runs while the window still counts as live, so its own calls with this handle
    // work. The mutex is not held here, because those calls may lock it through IsLiveWindow.
    if (hwnd->proc != nullptr) {
        hwnd->proc(hwnd, WM_DESTROY, 0, 0);
    }
    {
        std::lock_guard<std::mutex> lock(windowMutex);
        hwnd->destroyed = true;
    }
    hwnd->visible = false;
    if (hwnd == mainWindow && !IsHeadless()) {
        detail::SdlShowWindow(false);
    }
    return TRUE;
}

// Changes the record alone; SDL is not told and no message is sent.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    if (!detail::IsLiveWindow(hwnd) || hwnd->desktop) {
        return FALSE;
    }
    hwnd->x = x;
    hwnd->y = y;
    hwnd->width = width;
    hwnd->height = height;
    return TRUE;
}

BOOL SetForegroundWindow(HWND hwnd) {
    return detail::IsLiveWindow(hwnd) ? TRUE : FALSE;
}

HDC GetWindowDC(HWND hwnd) {
    if (hwnd != nullptr && !detail::IsLiveWindow(hwnd)) {
        return nullptr;
    }
    // Each call allocates a new context that the caller owns until ReleaseDC. A null window is
    // accepted.
    return new HDC__(HDC__::Window);
}

HDC GetDC(HWND hwnd) {
    return GetWindowDC(hwnd);
}

int ReleaseDC(HWND, HDC dc) {
    // Contexts of another kind are refused and not deleted; they belong to whoever made them.
    if (dc == nullptr || dc->kind != HDC__::Window) {
        return 0;
    }
    delete dc;
    return 1;
}

HWND GetDesktopWindow() {
    return &desktopWindow;
}

int GetDeviceCaps(HDC dc, int index) {
    if (dc == nullptr) {
        return 0;
    }
    // Headless, the desktop is a 640x480 true-colour screen at 60 Hz.
    int width = 640, height = 480, bits = 32, refresh = 60;
    if (dc->kind == HDC__::Window) {
        if (!IsHeadless()) {
            detail::SdlDesktopSize(&width, &height, &refresh);
        }
    } else if (dc->target.bitsPerPixel != 0) {
        width = dc->target.width;
        height = dc->target.height;
        bits = dc->target.bitsPerPixel;
    }
    switch (index) {
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case BITSPIXEL:
        return bits;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // An 8-bit target gives 256 and a 32-bit one gives -1, as Windows does for deeper colour.
        return bits <= 8 ? 256 : -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case VREFRESH:
        return refresh;
    default:
        return 0;
    }
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_CLOSE) {
        // Calls the window's procedure again, with WM_DESTROY, before this returns.
        DestroyWindow(hwnd);
    }
    return 0;
}

int ShowCursor(BOOL show) {
    // Calls nest: from 0, two hides give -2, and two shows are needed before the pointer reappears
    // at 0.
    cursorCounter += show ? 1 : -1;
    if (!IsHeadless()) {
        detail::SdlShowCursor(cursorCounter >= 0);
    }
    return cursorCounter;
}

namespace {

// The system's icons and cursors by number; named resources do not exist (the program has none).
HICON SystemImage(LPCSTR name, uintptr_t kind) {
    static std::map<uintptr_t, std::unique_ptr<HICON__>> images;
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    // A numbered resource is passed as a small integer in the pointer; anything above 0xFFFF is a
    // real string address.
    if (id == 0 || id > 0xFFFF) {
        return nullptr;
    }
    // The kind sits above the 16-bit number, so icon 32512 (key 0x17F00) and cursor 32512 (key
    // 0x27F00) stay distinct. Repeated loads return the same handle, owned by the map.
    auto& slot = images[kind << 16 | id];
    if (!slot) {
        slot = std::make_unique<HICON__>(HICON__{id});
    }
    return slot.get();
}

} // namespace

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    return SystemImage(name, 1);
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    return SystemImage(name, 2);
}

HGDIOBJ GetStockObject(int object) {
    static HGDIOBJ__ whiteBrush(HGDIOBJ__::Brush);
    static HGDIOBJ__ blackBrush(HGDIOBJ__::Brush);
    static HGDIOBJ__ nullBrush(HGDIOBJ__::Brush);
    // A placeholder until the fonts layer installs the real font with SetStockFont.
    static HGDIOBJ__ guiFont(HGDIOBJ__::Font);
    // Held until return, so StockSystemFont must not call GetStockObject or SetStockFont on this
    // thread.
    std::lock_guard<std::mutex> lock(stockMutex);
    auto found = stockObjects.find(object);
    if (found != stockObjects.end()) {
        return found->second;
    }
    HGDIOBJ made = nullptr;
    switch (object) {
    case WHITE_BRUSH:
        made = &whiteBrush;
        break;
    case BLACK_BRUSH:
        made = &blackBrush;
        break;
    case NULL_BRUSH:
        made = &nullBrush;
        break;
    case SYSTEM_FONT:
        made = platform::StockSystemFont();
        break;
    case DEFAULT_GUI_FONT:
        made = &guiFont;
        break;
    default:
        return nullptr;
    }
    // A failed font is not cached, so the next request tries again.
    if (made == nullptr) {
        return nullptr;
    }
    made->stock = true;
    stockObjects[object] = made;
    return made;
}
