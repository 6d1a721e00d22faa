/*
 * Keeps the process-wide window, input and display-mode state and moves Windows messages through
 * it. DoEvent takes a message from the queue and dispatches it, which brings in MainWndProc; that
 * updates mainSystem, deals with socket, close and focus-loss messages itself and hands the rest
 * to Route for the controls and handlers. Wait keeps this pump running during a delay. Losing the
 * focus saves displayDepth and releases the display; regaining it rebuilds the display at the
 * saved depth.
 */
#include "engine/app/main_system.h"

#include "engine/app/display_modes.h"
#include "engine/display/gwindow.h"
#include "engine/util/log.h"
#include "engine/display/gsi.h"
#include "engine/ui/control.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

MainSystem mainSystem;
InputState& inputState = mainSystem;

void (*socketEventHandler)(u32 socket, i32 lParam) = nullptr;
void (*closeGameHandler)() = nullptr;

i32 displayDepth = 0;
i32 savedDisplayDepth = 0;
u8 changingDisplayMode = 0;
u8 no24BitMode = 0;
i32 randomSeedSecond = 0;

// ---- MainSystem -------------------------------------------------------------------------------

void MainSystem::Init() {
    HWND desktop = GetDesktopWindow();
    HDC dc = ::GetDC(desktop);
    horizontalResolution = GetDeviceCaps(dc, HORZRES);
    verticalResolution = GetDeviceCaps(dc, VERTRES);
    bitsPerPixel = GetDeviceCaps(dc, BITSPIXEL);
    planes = GetDeviceCaps(dc, PLANES);
    numColors = GetDeviceCaps(dc, NUMCOLORS);
    refreshRate = GetDeviceCaps(dc, VREFRESH);
    ReleaseDC(desktop, dc);
}

int MainSystem::DoEvent() {
    MSG msg;
    // Without a window the filter is null, and PeekMessageA then takes messages of any window of
    // this thread.
    HWND hwnd = window ? window->GetHandle() : nullptr;
    if (PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            WriteLogLine("errorlog.txt", "Got WM_QUIT message in DoEvent.", 0);
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 1;
}

void MainSystem::Wait(u32 ms) {
    // The unsigned difference stays right when timeGetTime wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 0x20, or 32 ms.
    const DWORD start = timeGetTime();
    do {
        DoEvent();
    } while (static_cast<DWORD>(timeGetTime() - start) < ms);
}

RandomSource randomSource = nullptr;

u32 MainSystem::Random(u32 n) {
    if (randomSource) {
        const u32 value = randomSource(n);
        // The modulo keeps a scripted source in range too: 17 with n 5 gives 2.
        return n == 0 ? 0 : value % n;
    }
    if (n == 0) {
        return 0;
    }
    const i32 now = static_cast<i32>(crt::time(nullptr));
    // Seeding on every call would restart the sequence and give the same number throughout a
    // second; seeding once lets rand move on within it.
    if (now != randomSeedSecond) {
        crt::srand(static_cast<unsigned>(now));
    }
    randomSeedSecond = now;
    return static_cast<u32>(crt::rand()) % n;
}

u32 MainSystem::FileSize(const char* path) {
    FILE* file = path ? crt::fopen(path, "rb") : nullptr;
    if (!file) {
        return 0;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    // ftell gives -1 on failure, which must not become a huge unsigned size.
    return size < 0 ? 0 : static_cast<u32>(size);
}

String& MainSystem::GetScreenshotName() {
    // The counter starts at 0 on every run: it moves past the names of files that exist, so that
    // the screenshots of earlier runs are kept.
    for (;;) {
        screenshotName = "scr";
        String number;
        number = screenshotCounter;
        screenshotName += number;
        screenshotName += ".bmp";
        FILE* existing = crt::fopen(screenshotName.Text(), "rb");
        if (!existing) {
            break;
        }
        std::fclose(existing);
        // The largest counter ends the search even though its name is taken, because one more step
        // would overflow the signed integer.
        if (screenshotCounter == INT32_MAX) {
            break;
        }
        ++screenshotCounter;
    }
    return screenshotName;
}

void MainSystem::SetCommandLine(const char* text) {
    std::memset(commandLine, 0, sizeof commandLine);
    if (text) {
        // Cut to the field; the last byte stays the terminator.
        std::strncpy(commandLine, text, sizeof commandLine - 1);
    }
}

// ---- EventHandlerTable ------------------------------------------------------------------------

// ---- the window procedure ---------------------------------------------------------------------

namespace {

// Returns 0 for a message that was taken. While a control is active it alone gets the messages,
// and the handler table and control list see none; a non-zero result from it, or -1 from the list,
// passes the message to DefWindowProcA.
LRESULT Route(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (mainSystem.activeControl) {
        if (mainSystem.activeControl->HandleMessage(msg, wParam, lParam) == 0) {
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    eventHandlers.Dispatch(msg, static_cast<u32>(wParam), static_cast<i32>(lParam));
    if (controlList.Dispatch(msg, wParam, lParam) == -1) {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    return 0;
}

void SetModifier(WPARAM key, u8 value) {
    switch (key) {
    case VK_SHIFT:
        mainSystem.shiftDown = value;
        break;
    case VK_CONTROL:
        mainSystem.ctrlDown = value;
        break;
    case VK_MENU:
        mainSystem.altDown = value;
        break;
    default:
        break;
    }
}

} // namespace

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_KEYDOWN:
        SetModifier(wParam, 1);
        break;
    case WM_KEYUP:
        SetModifier(wParam, 0);
        break;
    case WM_MOUSEMOVE:
        mainSystem.mouseX = LOWORD(lParam);
        mainSystem.mouseY = HIWORD(lParam);
        break;
    case WM_SOCKET_EVENT:
        if (socketEventHandler) {
            socketEventHandler(static_cast<u32>(wParam), static_cast<i32>(lParam));
        }
        return 0;
    case WM_KILLFOCUS:
        // A mode change can itself move the focus; acting on that here would release the display
        // in the middle of the change.
        if (changingDisplayMode) {
            WriteLogLine("errorlog.txt",
                         "Caught WM_KILLFOCUS while changing display modes - ignoring.", 0);
            return 0;
        }
        WriteLogLine("errorlog.txt", "Caught WM_KILLFOCUS - deactivating system.", 0);
        // Saved before the release, so the depth to return to is kept whatever the release does to
        // displayDepth.
        savedDisplayDepth = displayDepth;
        mainSystem.active = 0;
        ReleaseDisplayForFocusLoss();
        return 0;
    case WM_SETFOCUS:
        if (changingDisplayMode) {
            WriteLogLine("errorlog.txt",
                         "Caught WM_SETFOCUS while changing display modes - ignoring.", 0);
            return 0;
        }
        if (mainSystem.active == 1) {
            WriteLogLine("errorlog.txt", "Caught WM_SETFOCUS while system was active - ignoring.",
                         0);
            return 0;
        }
        WriteLogLine("errorlog.txt", "Caught WM_SETFOCUS while system was inactive - restoring.",
                     0);
        display.Init(&mainWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        // After the new display.Init the old depth no longer holds; 0 marks that no mode is set
        // until the next call sets one.
        displayDepth = 0;
        SetDisplayModeForDepth(savedDisplayDepth);
        // Set only once the display is back. The break, unlike the returns above, lets Route pass
        // this message on to the controls.
        mainSystem.active = 1;
        break;
    case WM_CLOSE:
        // The close button when no close hook ran: the normal shut-down.
        if (closeGameHandler) {
            closeGameHandler();
        }
        // Returning 0 keeps DefWindowProcA from destroying the window, so closing is left to the
        // handler.
        return 0;
    default:
        break;
    }
    return Route(hwnd, msg, wParam, lParam);
}
