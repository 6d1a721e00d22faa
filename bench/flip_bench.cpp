// The flip's conversion of a full 640x480 picture into blue-green-red bytes at each depth, against
// a memcpy of the same number of output bytes measured in the same run.
#include "bench/memcpy_yardstick.h"
#include "platform/ddraw.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Three output bytes per pixel whatever the source depth, 921600 in all, so the three depths are
// measured against the same memcpy.
constexpr size_t kOutBytes = static_cast<size_t>(kWidth) * kHeight * 3;

// Output bytes per second of a plain memcpy of kOutBytes.
double MemcpyRate() {
    return static_cast<double>(kOutBytes) / (benchmap::MemcpyNanoseconds(kOutBytes) * 1e-9);
}

void Flip(benchmark::State& state, int bitsPerPixel) {
    const int bytes = bitsPerPixel / 8;
    // Rows lie end to end with no padding, so the pitch handed to the conversion is kWidth *
    // bytes: 640, 1280 or 1920.
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * bytes);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // i * 131 alone repeats every 256 bytes once cut to a byte; adding i >> 9 shifts the
        // pattern by one every 512 bytes.
        pixels[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    }
    PALETTEENTRY palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                                  static_cast<BYTE>(i * 3), 1};
    }
    DWORD red = 0, green = 0, blue = 0;
    platform::Pixel16Masks(0, &red, &green, &blue);
    std::vector<uint8_t> out(kOutBytes);
    // Taken before the clock starts, so the yardstick's own run does not count in the conversion's
    // seconds.
    const double memcpyRate = MemcpyRate();

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        platform::ConvertToBgr(pixels.data(), kWidth * bytes, kWidth, kHeight, bitsPerPixel,
                               palette, red, green, blue, out.data());
        // Makes the output count as used, so the compiler cannot drop the conversion's writes.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Counts bytes written, not read, to match MemcpyRate: a label of 0.50x means the conversion
    // takes twice as long as the memcpy.
    const double rate = state.iterations() * static_cast<double>(kOutBytes) / seconds;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kOutBytes));
    char label[64];
    std::snprintf(label, sizeof(label), "%.2fx memcpy", rate / memcpyRate);
    state.SetLabel(label);
}

void BM_Flip8(benchmark::State& state) {
    Flip(state, 8);
}
void BM_Flip16(benchmark::State& state) {
    Flip(state, 16);
}
void BM_Flip24(benchmark::State& state) {
    Flip(state, 24);
}

BENCHMARK(BM_Flip8);
BENCHMARK(BM_Flip16);
BENCHMARK(BM_Flip24);

} // namespace
