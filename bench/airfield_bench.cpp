// The airfield headless: one refresh (the stick rebuilt, eighteen soldier files read, eighteen
// portraits loaded and the 640 x 480 picture composed with every seat taken and the overlay) and
// one frame (the composed picture copied, the current man's outline, the buttons, the seat
// numbers, the figures, the kit list, the pointer and the flip). Reported as a share of the
// 16.7 ms frame.
#include "campaign/base/airfield_screen.h"
#include "campaign/base/airfield_seating.h"
#include "campaign/base/base.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "engine/display/mouse_cursor.h"
#include "model/scenario/mission.h"
#include "tactical/info_bar_common.h"

#include "bench/bench_map.h"
#include "tests/airfield/airfield_setup.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The screen built as its runner builds it, with a seated stick of eighteen.
void OpenAirfield() {
    benchmap::StartGameOnce();
    EnterTrueColour();
    delete currentMission;
    currentMission = new Mission(0);
    ChoosePracticeStick();
    AirfieldRebuildStick();
    for (i32 n = 0; n < kStickSize; ++n) {
        currentMission->slots[currentMission->chosen[n]].seat = n;
    }
    BuildAirfieldAsRunner(1);
}

void Report(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["share_of_16.7ms_frame"] = ns / 16.7e6;
}

void AirfieldRefresh(benchmark::State& state) {
    OpenAirfield();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        AirfieldRefreshPortraits();
    }
    Report(state, start);
    DestroyAirfieldForm();
}

void AirfieldFrame(benchmark::State& state) {
    OpenAirfield();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        airfieldSurface->Lock();
        DrawAirfield();
        airfieldSurface->Unlock();
        DrawAirfieldTexts();
        FlipWithPointer(airfieldSurface);
    }
    Report(state, start);
    DestroyAirfieldForm();
}

BENCHMARK(AirfieldRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(AirfieldFrame)->Unit(benchmark::kMillisecond);

} // namespace
