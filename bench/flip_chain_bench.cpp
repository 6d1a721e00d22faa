// The whole flip of the 8-bit screen as the tactical screen makes it, headless: a frame that
// changes a strip of 40 rows (the pointer and an effect), a frame that changes nothing and one
// that changes every row; with nothing reading the picture and with a snap reading it after
// every flip. Against a memcpy of the 300 KB 8-bit picture measured in the same run.
#include "engine/app/display_modes.h"
#include "engine/display/graph_primitive.h"
#include "platform/backend.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kPictureBytes = 640 * 480;

double MemcpyNanoseconds() {
    std::vector<uint8_t> from(kPictureBytes, 7), to(kPictureBytes);
    int rounds = 0;
    const auto start = std::chrono::steady_clock::now();
    auto now = start;
    do {
        std::memcpy(to.data(), from.data(), kPictureBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        ++rounds;
        now = std::chrono::steady_clock::now();
    } while (now - start < std::chrono::milliseconds(200));
    return std::chrono::duration<double, std::nano>(now - start).count() / rounds;
}

void ChainFlip(benchmark::State& state, int changedRows, bool read) {
    benchmap::StartGameOnce();
    SetDisplayMode8();
    screen8.Lock();
    if (screen8.pixels == nullptr) {
        screen8.Unlock();
        state.SkipWithError("no 8-bit screen");
        return;
    }
    for (i32 y = 0; y < 480; ++y) {
        std::memset(screen8.pixels + static_cast<size_t>(y) * 640, y & 0xFF, 640);
    }
    screen8.Unlock();
    screen8.Flip();
    const double memcpyNs = MemcpyNanoseconds();
    u8 shade = 0;
    size_t checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        screen8.Lock();
        ++shade;
        for (i32 y = 200; y < 200 + changedRows && y < 480; ++y) {
            std::memset(screen8.pixels + static_cast<size_t>(y) * 640 + 300, shade, 32);
        }
        for (i32 y = 0; y < changedRows - 40 && y < 480; ++y) {
            screen8.pixels[static_cast<size_t>(y) * 640] = shade;
        }
        screen8.Unlock();
        screen8.Flip();
        if (read) {
            checksum += platform::LastPicture().bgr[200 * 640 * 3 + 900];
        }
    }
    benchmark::DoNotOptimize(checksum);
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["share_of_18ms_frame"] = ns / 18e6;
    state.counters["memcpy_300KB_ns"] = memcpyNs;
    state.counters["flips_per_memcpy"] = ns / memcpyNs;
}

void BM_FlipChain8Strip(benchmark::State& state) {
    ChainFlip(state, 40, false);
}
void BM_FlipChain8StripSnapped(benchmark::State& state) {
    ChainFlip(state, 40, true);
}
void BM_FlipChain8Unchanged(benchmark::State& state) {
    ChainFlip(state, 0, false);
}
void BM_FlipChain8AllRowsSnapped(benchmark::State& state) {
    ChainFlip(state, 480, true);
}

BENCHMARK(BM_FlipChain8Strip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipChain8StripSnapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipChain8Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipChain8AllRowsSnapped)->Unit(benchmark::kMicrosecond);

} // namespace
