// What the pieces of the platform layer share among themselves and nobody else includes: the
// window record, the input path into the queue, the keyboard tables and the backends' entry points.
#pragma once

#include "platform/backend.h"
#include "platform/win32.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct HWND__ {
    std::string className;
    std::string title;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
    bool destroyed = false;
    bool desktop = false;
    bool activatedOnce = false;
};

namespace platform::detail {

// ---- the file-change hook -----------------------------------------------------------------------
// Counts a change of the mapped path when it lies under "save/": false when the hook makes this
// change fail (the caller then changes nothing and reports a failure). At the change that
// ZAN_FAIL_FILE_OP names the program ends here.
bool AllowFileChange(const std::string& mappedPath);

// ---- windows ------------------------------------------------------------------------------------
// The first window the program created (null before), the one that gets all input.
HWND MainWindow();
bool IsLiveWindow(HWND hwnd);

// ---- input into the queue ---------------------------------------------------------------------
// A key goes down (again, for auto-repeat) or up. extended marks the right-hand Ctrl and Alt and
// the keypad's Enter; the other extended keys are known from their virtual-key code.
void KeyEvent(int vk, bool down, bool extended = false);
// A character that no key of the layout makes: WM_CHAR alone.
void CharEvent(uint8_t ch);
// The pointer in picture coordinates (clamped to the picture).
void MouseMove(int x, int y);
// The pointer over a new window: one WM_MOUSEMOVE at where it stands, as Windows sends it.
void PointerOverNewWindow();
// button 0 left, 1 right.
void MouseButton(int button, bool down);
// The window gains or loses the keyboard: posts WM_SETFOCUS or WM_KILLFOCUS on a change only.
void FocusEvent(bool gained);
// The window has the focus without a message (ShowWindow sends its own WM_SETFOCUS).
void MarkFocused();
void SetCapsLock(bool on);
bool CapsLockOn();
// The character a key going down now will be translated into (-1 for none).
int CharForKeyNow(int vk);
// Whether input made by the backend (keys, characters, mouse) still waits in the queue.
bool InputPending();
// The pointer position last reported, in picture coordinates.
POINT MousePosition();

// ---- keyboard tables ----------------------------------------------------------------------------
// Set-1 scan code of a virtual key (0 when the key has none) and whether it is an extended key.
int ScanCode(int vk);
bool IsExtendedKey(int vk);
// The character TranslateMessage makes for a key with the given modifiers, or -1.
int CharForKey(int vk, bool shift, bool ctrl, bool alt, bool caps);
// The key (and whether Shift is needed) that types a character on a US layout; false for none.
bool KeyForChar(uint8_t ch, int* vk, bool* shift);
// A virtual key from its name ("ESCAPE", "VK_F1", "A", "27", "0x1B"); -1 when unknown.
int VirtualKeyFromName(const std::string& name);
// Names compared and folded as Windows does for file, section, key and class names: ASCII
// letters of either case are the same.
bool EqualNoCase(std::string_view a, std::string_view b);
std::string ToLower(std::string text);
// UTF-8 to code page 1252; bytes that are not valid UTF-8 are taken as 1252 already, characters
// that 1252 lacks are dropped.
std::string Utf8To1252(const std::string& text);

// ---- the clock and the shown picture -----------------------------------------------------------
// The clock in milliseconds without wrapping, the first 60 Hz refresh later than now, and a wait
// until a time (nothing when it has passed).
uint64_t ClockMs();
uint64_t NextRefreshMs();
void WaitUntilMs(uint64_t when);

// For a producer that keeps the shown picture up to date in place (the display's flip converts
// only the rows that changed). ShownPicture is the picture as last presented, without bringing
// its bytes up to date (its size is always right). ShownSerial names the last presentation: a
// producer that finds the serial of its own presentation there knows the bytes are still those
// it left. PresentInPlace presents ShownPicture as width x height (its bytes resized when the size
// differs) and returns the new serial; a source given with it is called to bring the bytes up to
// date before anything reads them (LastPicture), and is dropped by the next presentation or by
// SettlePicture, which calls it first.
Picture& ShownPicture();
uint64_t ShownSerial();
uint64_t PresentInPlace(int width, int height, std::function<void(Picture&)> source);
void SettlePicture();

// ---- backends -----------------------------------------------------------------------------------
// Where the picture goes in an output of outputWidth x outputHeight pixels: scaled by the largest
// whole factor that fits, centred between black bars; an output smaller than the picture gets it
// shrunk to fit with its aspect kept. Empty when the output or the picture is.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
PictureRect FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);
// The size a new window is made at. Full screen it is the desktop's own size: with no window
// manager nothing resizes the window afterwards, and a window left at the picture's size would
// show only the corner of a picture fitted to the desktop. In a window it is the largest whole
// multiple of the picture that leaves a margin on the usable desktop.
struct WindowSize {
    int width = 0;
    int height = 0;
};
WindowSize InitialWindowSize(bool fullScreen, int desktopWidth, int desktopHeight, int usableWidth,
                             int usableHeight, int pictureWidth, int pictureHeight);
// A point of the output in picture coordinates (not clamped to the picture).
POINT PicturePoint(const PictureRect& rect, int pictureWidth, int pictureHeight, int x, int y);

// SDL2: start video (false when there is no display), the window, presentation and events.
bool SdlStart();
void SdlCreateWindow(const char* title, int width, int height);
void SdlShowWindow(bool show);
void SdlPresent(const Picture& picture);
void SdlPump();
void SdlShowCursor(bool show);
void SdlDesktopSize(int* width, int* height, int* refresh);
void SdlStop();

// Looks at the sockets and posts the notifications they call for (the window backend, on
// every pump pass).
void PollSockets();

// Headless: runs the script's due commands; ClearScript leaves the run without a script.
void ScriptPump();
void ClearScript();

} // namespace platform::detail
