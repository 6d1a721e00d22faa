// The whole flip of the screen as the game makes it, headless, at 8 bits (the tactical screen) and
// at 16 bits (the base screens): a frame that changes a strip of 40 rows (the pointer and an
// effect), a frame that changes nothing and one that changes every row; with nothing reading the
// picture and with a snap reading it after every flip (what a window converts on every flip).
// Against a memcpy of the frame's bytes (640 x 480 x bytes per pixel) measured in the same run.
#include "engine/app/display_modes.h"
#include "engine/display/graph_primitive.h"
#include "platform/backend.h"

#include "bench/bench_map.h"
#include "bench/memcpy_yardstick.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using benchmap::MemcpyNanoseconds;

void ChainFlip(benchmark::State& state, int depth, int changedRows, bool read) {
    benchmap::StartGameOnce();
    if (depth == 16) {
        SetDisplayMode16();
    } else {
        SetDisplayMode8();
    }
    GGraphPrimitive& screen = depth == 16 ? screen16 : screen8;
    const size_t pitch = 640 * static_cast<size_t>(depth / 8);
    screen.Lock();
    if (screen.pixels == nullptr || screen.BytesPerPixel() != depth / 8) {
        screen.Unlock();
        state.SkipWithError("no screen at this depth");
        return;
    }
    for (i32 y = 0; y < 480; ++y) {
        for (size_t i = 0; i < pitch; ++i) {
            screen.pixels[static_cast<size_t>(y) * pitch + i] = static_cast<u8>(i * 37 + y * 11);
        }
    }
    screen.Unlock();
    screen.Flip();
    const double memcpyNs = MemcpyNanoseconds(pitch * 480);
    u8 shade = 0;
    size_t checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        screen.Lock();
        ++shade;
        for (i32 y = 200; y < 200 + changedRows && y < 480; ++y) {
            std::memset(screen.pixels + static_cast<size_t>(y) * pitch + 300, shade, 32);
        }
        for (i32 y = 0; y < changedRows - 40 && y < 480; ++y) {
            screen.pixels[static_cast<size_t>(y) * pitch] = shade;
        }
        screen.Unlock();
        screen.Flip();
        if (read) {
            checksum += platform::LastPicture().bgr[200 * 640 * 3 + 900];
        }
    }
    benchmark::DoNotOptimize(checksum);
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["share_of_18ms_frame"] = ns / 18e6;
    state.counters["memcpy_frame_ns"] = memcpyNs;
    state.counters["flips_per_memcpy"] = ns / memcpyNs;
}

void BM_FlipChain8Strip(benchmark::State& state) {
    ChainFlip(state, 8, 40, false);
}
void BM_FlipChain8StripSnapped(benchmark::State& state) {
    ChainFlip(state, 8, 40, true);
}
void BM_FlipChain8Unchanged(benchmark::State& state) {
    ChainFlip(state, 8, 0, false);
}
void BM_FlipChain8AllRowsSnapped(benchmark::State& state) {
    ChainFlip(state, 8, 480, true);
}
void BM_FlipChain16Strip(benchmark::State& state) {
    ChainFlip(state, 16, 40, false);
}
void BM_FlipChain16StripSnapped(benchmark::State& state) {
    ChainFlip(state, 16, 40, true);
}
void BM_FlipChain16Unchanged(benchmark::State& state) {
    ChainFlip(state, 16, 0, false);
}
void BM_FlipChain16AllRowsSnapped(benchmark::State& state) {
    ChainFlip(state, 16, 480, true);
}

BENCHMARK(BM_FlipChain8Strip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipChain8StripSnapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipChain8Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipChain8AllRowsSnapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipChain16Strip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipChain16StripSnapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipChain16Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipChain16AllRowsSnapped)->Unit(benchmark::kMicrosecond);

} // namespace
