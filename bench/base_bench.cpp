// One frame of the base, headless: the edge scroll, the view of the panorama, the hovered
// building's label, the pointer and the flip, at 24 and at 16 bits, beside a memcpy of the
// frame's bytes. Reported as a multiple of the memcpy and as a share of the 16.7 ms frame. The
// third argument scrolls the view every frame (every row changes) and reads the picture after
// every flip, as a snap does and as a window converts each flip.
#include "campaign/base/base.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/form.h"
#include "model/scenario/mission.h"
#include "platform/backend.h"
#include "tactical/info_bar_common.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

double MemcpyNs(size_t bytes) {
    std::vector<u8> from(bytes, 1), to(bytes);
    const int rounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        from[static_cast<size_t>(i) % bytes] = static_cast<u8>(i);
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
               .count() /
           rounds;
}

void BaseFrame(benchmark::State& state) {
    benchmap::StartGameOnce();
    const u8 keep = no24BitMode;
    no24BitMode = state.range(0) == 16 ? 1 : 0;
    EnterTrueColour();
    if (!currentMission) {
        currentMission = new Mission(0);
    }
    Base::ResetScroll();
    Base::Build();
    ShowDefaultPointerOn(baseForm->surface);
    // The pointer over the headquarters, its label shown; no scroll.
    mainSystem.mouseX = 320;
    mainSystem.mouseY = 200;
    baseHovered = state.range(1) ? 5 : -1;
    baseHeldArrow = 0;
    const bool scrolled = state.range(2) != 0;
    const size_t bytes = 640 * 480 * static_cast<size_t>(baseForm->surface->BytesPerPixel());
    size_t checksum = 0;
    i32 frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (scrolled) {
            baseForm->SetViewOrigin(++frame % 2 == 0 ? 100 : 104, 0);
        }
        Base::DrawFrame();
        if (scrolled) {
            checksum += platform::LastPicture().bgr[240 * 640 * 3 + 960];
        }
    }
    benchmark::DoNotOptimize(checksum);
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["times_memcpy"] = ns / MemcpyNs(bytes);
    state.counters["share_of_16.7ms_frame"] = ns / 16.7e6;
    Base::Teardown();
    no24BitMode = keep;
}

BENCHMARK(BaseFrame)
    ->Args({24, 1, 0})
    ->Args({16, 1, 0})
    ->Args({16, 0, 0})
    ->Args({16, 1, 1})
    ->Args({24, 1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
