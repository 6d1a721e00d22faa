// The backend choice and the one clock behind GetTickCount, timeGetTime, Sleep and crt::time.
#include "platform/internal.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

namespace {

// 2000-06-06 06:00:00 UTC, the calendar time of virtual millisecond 0.
constexpr int64_t kHeadlessEpochSeconds = 960271200;

std::once_flag backendOnce;
Backend backend = Backend::Headless;
bool noDisplay = false;

std::atomic<uint64_t> virtualMs{0};

// The program as the working directory reaches it ("../zan" under ./run), so that the advice
// can be typed where the player is.
std::string ProgramFromHere() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "./zan";
    }
    std::filesystem::path relative = exe.lexically_relative(std::filesystem::current_path(error));
    if (error || relative.empty()) {
        return exe.string();
    }
    const std::string text = relative.string();
    return text.find('/') == std::string::npos ? "./" + text : text;
}

std::chrono::steady_clock::time_point RealStart() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

std::mutex listenerMutex;
std::map<int, std::function<void(uint32_t)>> listeners;
int nextListenerId = 1;

void NotifyListeners(uint32_t now) {
    std::vector<std::function<void(uint32_t)>> copy;
    {
        std::lock_guard<std::mutex> lock(listenerMutex);
        for (auto& entry : listeners) {
            copy.push_back(entry.second);
        }
    }
    for (auto& listener : copy) {
        listener(now);
    }
}

uint64_t NowMs64() {
    if (IsHeadless()) {
        return virtualMs.load();
    }
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - RealStart())
                                     .count());
}

} // namespace

Backend CurrentBackend() {
    std::call_once(backendOnce, [] {
        const char* video = std::getenv("ZAN_VIDEO");
        if (video != nullptr && std::strcmp(video, "headless") == 0) {
            backend = Backend::Headless;
        } else if (detail::SdlStart()) {
            backend = Backend::Sdl;
        } else {
            noDisplay = true;
        }
        RealStart();
    });
    if (noDisplay) {
        // Running on unseen would only burn the processor: say what to do instead and stop.
        // The choice falls at the layer's first use, before the program has a window or a
        // device; the log files are closed after every line.
        std::fprintf(stderr,
                     "No display was found. To run without one, set ZAN_VIDEO=headless "
                     "(for example: ZAN_VIDEO=headless ZAN_SCRIPT=script.txt %s).\n",
                     ProgramFromHere().c_str());
        std::fflush(nullptr);
        std::_Exit(1);
    }
    return backend;
}

bool IsHeadless() {
    return CurrentBackend() == Backend::Headless;
}

uint32_t NowMs() {
    return static_cast<uint32_t>(NowMs64());
}

int64_t CalendarSeconds() {
    if (IsHeadless()) {
        return kHeadlessEpochSeconds + static_cast<int64_t>(virtualMs.load() / 1000);
    }
    return static_cast<int64_t>(std::time(nullptr));
}

void AdvanceClock(uint32_t ms) {
    if (IsHeadless()) {
        if (ms == 0) {
            return;
        }
        uint64_t now = virtualMs.fetch_add(ms) + ms;
        NotifyListeners(static_cast<uint32_t>(now));
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void WaitForRefresh() {
    detail::WaitUntilMs(detail::NextRefreshMs());
}

namespace detail {

uint64_t ClockMs() {
    return NowMs64();
}

uint64_t NextRefreshMs() {
    // Refreshes fall on the whole milliseconds ceil(k * 1000 / 60); the first k past now gives
    // k * 1000 / 60 > now, so its refresh is always later than now.
    const uint64_t now = NowMs64();
    const uint64_t k = now * 60 / 1000 + 1;
    return (k * 1000 + 59) / 60;
}

void WaitUntilMs(uint64_t when) {
    const uint64_t now = NowMs64();
    if (when <= now) {
        return;
    }
    if (IsHeadless()) {
        AdvanceClock(static_cast<uint32_t>(when - now));
        return;
    }
    std::this_thread::sleep_until(RealStart() + std::chrono::milliseconds(when));
}

} // namespace detail

int AddClockListener(std::function<void(uint32_t nowMs)> listener) {
    std::lock_guard<std::mutex> lock(listenerMutex);
    int id = nextListenerId++;
    listeners[id] = std::move(listener);
    return id;
}

void RemoveClockListener(int id) {
    std::lock_guard<std::mutex> lock(listenerMutex);
    listeners.erase(id);
}

} // namespace platform

DWORD GetTickCount() {
    return platform::NowMs();
}

DWORD timeGetTime() {
    return platform::NowMs();
}

void Sleep(DWORD ms) {
    platform::AdvanceClock(ms);
}
