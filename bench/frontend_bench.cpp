// One frame of the main menu, headless: the still, the two stars beside the highlight, the nine
// labels, the disclaimer, the version, the pointer and the flip. Reported as a share of the
// 16.7 ms frame.
#include "campaign/frontend/main_menu.h"
#include "engine/app/main_system.h"
#include "tactical/info_bar_common.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void MainMenuFrame(benchmark::State& state) {
    benchmap::StartGameOnce();
    EnterTrueColour();
    MainMenu::Build();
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
    MainMenu::Free();
}

BENCHMARK(MainMenuFrame)->Unit(benchmark::kMillisecond);

} // namespace
