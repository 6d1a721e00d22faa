// What the pieces of the platform layer share below the Win32 names: the backend (an SDL2 window
// or headless), the one clock, the presented picture, the path mapping and the close hook.
// Game code does not include this file; tests may.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class Backend { Sdl, Headless };

// Chooses the backend from ZAN_VIDEO ("headless" or anything else for SDL2) on first use.
Backend CurrentBackend();
bool IsHeadless();

// ---- the clock --------------------------------------------------------------------------------
// Milliseconds since the layer started. In headless mode the clock is virtual: it starts at 0 ms
// on the calendar date 2000-06-06 06:00:00 UTC and advances only when the program waits
// (Sleep, AdvanceClock, WaitForRefresh) or polls an empty queue (1 ms per empty poll).
uint32_t NowMs();
// The calendar time in seconds that crt::time reports (fixed start date in headless mode).
int64_t CalendarSeconds();
// Lets time pass: sleeps in SDL mode, advances the virtual clock in headless mode (so in headless
// mode only the program's own thread may call it, or Sleep, for a run to stay repeatable).
void AdvanceClock(uint32_t ms);
// Called with the new time whenever the virtual clock advances (the headless mixer runs on it).
// Returns an id for RemoveClockListener.
int AddClockListener(std::function<void(uint32_t nowMs)> listener);
void RemoveClockListener(int id);

// ---- presentation -----------------------------------------------------------------------------
// The picture last shown, 24 bits per pixel, blue-green-red, rows top down without padding.
struct Picture {
    int width = 640;
    int height = 480;
    std::vector<uint8_t> bgr;
};
// Shows a picture: the SDL2 backend scales it into the window keeping the aspect; the headless
// backend keeps it for "snap". Waits for the next refresh of a 60 Hz clock first.
void PresentPicture(const uint8_t* bgr, int width, int height);
// The same for a picture of exactly width x height x 3 bytes, without copying it: the buffers are
// exchanged, and bgr comes back holding the earlier picture's bytes, to be written over.
void PresentPicture(std::vector<uint8_t>& bgr, int width, int height);
// Waits for the next 60 Hz refresh (virtual in headless mode) without presenting.
void WaitForRefresh();
const Picture& LastPicture();
// Writes a picture as a 24-bit uncompressed BMP (bottom-up rows, padded to 4 bytes).
bool WriteBmp24(const std::string& path, const Picture& picture);

// ---- events -----------------------------------------------------------------------------------
// Moves events from the backend (SDL events or the script) into the message queue. Called by
// PeekMessageA; in headless mode an empty queue lets the virtual clock advance.
void PumpBackend();

// The window's close button (or the end of the script). The game installs a hook that shuts it
// down through its normal path; without one the layer posts WM_CLOSE.
void SetCloseHook(std::function<void()> hook);
void RequestClose();

// ---- scripted input (headless) ----------------------------------------------------------------
// One command a line: "wait MS", "key NAME down|up|tap", "type TEXT", "move X Y", "click X Y",
// "rclick X Y", "press X Y" and "release X Y" (the left button held down and let go there),
// "snap FILE", "focus out|in", "sync" (SyncSockets), "stall MS" (MS ms of real
// time with nothing pumped), "close"; blank lines and lines starting with '#' are
// skipped. "wait" delays the next command by MS virtual ms; every other command runs, in order,
// once the input of the commands before it has been taken from the queue. When the script ends
// the window is closed. The script named by ZAN_SCRIPT is read on first use; tests may give one
// directly. Returns the number of lines that could not be understood (each is reported on stderr).
int SetScript(const std::string& text);

// ---- sockets (platform/winsock.h)
// ---------------------------------------------------------------- The script's "sync": waits, the
// virtual clock stopped, until this process's connects have been answered and everything the
// partner process (joined by the socket pair named by ZAN_SYNC_FD) reports having sent has arrived,
// or, without a partner, until the bytes sent between this process's own sockets have; then posts
// the notifications due, accepts first, then connects, reads and closes. A partner that has exited
// counts as closed. After 60 s of real waiting the run fails with a line on standard error.
void SyncSockets();
// How often WSAStartup and WSACleanup have been called, and the sockets open now (tests).
int SocketStartupCalls();
int SocketCleanupCalls();
size_t OpenSocketCount();

// Forgets all queued messages, keys held down, the pointer position and any script (tests).
void ResetInput();

// ---- stock objects ------------------------------------------------------------------------------
// Replaces the object GetStockObject returns for a stock index (the fonts layer puts a real
// system font here). The object is marked as stock.
void SetStockFont(int index, HGDIOBJ font);

// Releases SDL and everything else the layer holds. Called explicitly at shut-down, never from a
// static destructor.
void Shutdown();

// ---- paths ------------------------------------------------------------------------------------
// Maps a Windows path as the game writes it ("save\game\", ".\game.ini", "Text\hint.trc") onto a
// path under the working directory with '/', finding existing files and folders whatever the
// case of their names. A drive-letter or absolute path gives an empty result (and a log line).
std::string MapPath(const char* windowsPath);

} // namespace platform
