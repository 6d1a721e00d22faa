// One frame of the main menu, headless: the still, the two stars beside the highlight, the nine
// labels, the disclaimer, the version, the pointer and the flip. Reported as a share of the
// 16.7 ms frame and against a memcpy of the frame's bytes (the true-colour screen's width times
// height times bytes per pixel) measured in the same run.
#include "campaign/frontend/main_menu.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "campaign/frontend/screen_common.h"
#include "tactical/info_bar_common.h"

#include "bench/bench_map.h"
#include "bench/memcpy_yardstick.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using benchmap::MemcpyNanoseconds;

void MainMenuFrame(benchmark::State& state) {
    benchmap::StartGameOnce();
    EnterTrueColour();
    MainMenu::Build();
    GGraphPrimitive* screen = TrueColourSurface();
    const size_t frameBytes = static_cast<size_t>(screen->width) *
                              static_cast<size_t>(screen->height) *
                              static_cast<size_t>(screen->BytesPerPixel());
    const double memcpyNs = MemcpyNanoseconds(frameBytes > 0 ? frameBytes : 640 * 480 * 3);
    mainMenuSelection = 0;
    disclaimerFrames = 0;
    mainSystem.mouseX = 320;
    mainSystem.mouseY = 200;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The disclaimer is drawn in every measured frame.
        disclaimerFrames = 0;
        MainMenu::DrawFrame();
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["share_of_16.7ms_frame"] = ns / 16.7e6;
    state.counters["frame_bytes"] = static_cast<double>(frameBytes);
    state.counters["memcpy_us"] = memcpyNs / 1e3;
    state.counters["x_memcpy"] = ns / memcpyNs;
    MainMenu::Free();
}

BENCHMARK(MainMenuFrame)->Unit(benchmark::kMillisecond);

} // namespace
