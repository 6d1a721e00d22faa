// The headquarters map headless: the build (the 640 x 715 picture composed from its still, the 42
// thumbnails loaded one at a time, the place names, the two markers and their labels, the exit
// button) against the 150 ms start-up goal, and one frame (the view copied from the picture, the
// exit button, the pointer and the flip) against a memcpy of a 640 x 480 x 3 picture.
#include "campaign/base/hq_map.h"
#include "engine/display/graph_primitive.h"
#include "model/scenario/mission.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

void HQMapBuild(benchmark::State& state) {
    benchmap::StartGameOnce();
    delete currentMission;
    currentMission = new Mission(0);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        HQMap::Build();
        state.PauseTiming();
        HQMap::Cleanup();
        state.ResumeTiming();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        static_cast<double>(state.iterations());
    state.counters["share_of_150ms_goal"] = ms / 150.0;
}

void HQMapFrame(benchmark::State& state) {
    benchmap::StartGameOnce();
    delete currentMission;
    currentMission = new Mission(0);
    HQMap::Build();
    for (auto _ : state) {
        HQMap::Draw();
    }
    HQMap::Cleanup();
}

void PictureMemcpy(benchmark::State& state) {
    std::vector<unsigned char> from(640 * 480 * 3, 7);
    std::vector<unsigned char> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(HQMapBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(HQMapFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PictureMemcpy)->Unit(benchmark::kMicrosecond);

} // namespace
