// The sprite blitters and the still loader against memcpy. A 64x64 run-length frame with
// transparent margins and gaps, literal runs and fill runs (like a figure on the map) is blitted
// wholly inside the surface and across the corner of a clip rectangle, at 8, 16 and 24 bits;
// a 640x480 24-bit BMP still is loaded into a 24-bit and a 16-bit surface. Each reports bytes per
// second of output (the frame's area, or its visible part, times the bytes per pixel) and, in
// its label, how many times a memcpy of the same number of bytes, timed in the same run, the
// operation takes.
#include "engine/display/gef.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/sprite.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Files are opened relative to the working directory, so the benchmarks work in one of their own.
bool EnterBenchDir() {
    const std::string dir = benchmap::OwnTempDir("zan-sprite-bench");
    return chdir(dir.c_str()) == 0;
}

// The figure: an ellipse of body colours with a few flat patches, transparent around it.
std::vector<uint8_t> FigureGef() {
    const int w = 64, h = 64;
    std::vector<uint8_t> frame;
    for (int y = 0; y < h; ++y) {
        std::vector<int> row(w, -1);
        for (int x = 0; x < w; ++x) {
            const double dx = (x - 31.5) / 22.0, dy = (y - 31.5) / 30.0;
            if (dx * dx + dy * dy <= 1.0 && (x + y) % 17 != 0) {
                row[x] = (y / 8) % 2 ? 130 + (x * 3 + y) % 11 : 40 + (y % 3);
            }
        }
        int x = 0;
        while (x < w) {
            int same = 1;
            while (x + same < w && row[x + same] == row[x]) {
                ++same;
            }
            if (row[x] < 0 || same >= 3) {
                frame.push_back(0);
                frame.push_back(static_cast<uint8_t>(same));
                frame.push_back(static_cast<uint8_t>(row[x] < 0 ? 0 : row[x]));
                x += same;
                continue;
            }
            int n = 0;
            while (
                x + n < w && n < 255 && row[x + n] >= 0 &&
                !(x + n + 2 < w && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2])) {
                ++n;
            }
            frame.push_back(static_cast<uint8_t>(n));
            for (int i = 0; i < n; ++i) {
                frame.push_back(static_cast<uint8_t>(row[x + i]));
            }
            x += n;
        }
    }
    std::vector<uint8_t> out;
    for (uint32_t v : {1u, 0u, 0u, 64u, 64u, 0u}) {
        Put32(out, v);
    }
    out.insert(out.end(), frame.begin(), frame.end());
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<uint8_t>(i));
        out.push_back(static_cast<uint8_t>(255 - i));
        out.push_back(static_cast<uint8_t>(i * 3));
    }
    return out;
}

// A drawing surface over plain memory.
struct MemorySurface {
    MemorySurface(int w, int h, int bytes) : memory(static_cast<size_t>(w) * h * bytes, 0x11) {
        g.pixels = g.surface.pixels = memory.data();
        g.width = g.surface.width = w;
        g.height = g.surface.height = h;
        g.surface.bytesPerPixel = bytes;
        g.surface.kind = GSISurface::KindDib;
    }
    ~MemorySurface() { g.pixels = g.surface.pixels = nullptr; }
    std::vector<uint8_t> memory;
    GGraphPrimitive g;
};

// Nanoseconds per memcpy of bytes (the best of a few rounds).
double MemcpyNanoseconds(size_t bytes) {
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
    const int rounds =
        static_cast<int>(std::max<size_t>(64, (64u << 20) / std::max<size_t>(bytes, 1)));
    double best = 1e30;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count() /
            rounds;
        best = std::min(best, ns);
    }
    return best;
}

// Runs op in the benchmark loop and reports bytes per second and the memcpy ratio.
template <class Op> void Measure(benchmark::State& state, size_t outputBytes, Op op) {
    const double memcpyNs = MemcpyNanoseconds(outputBytes);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        op();
        benchmark::ClobberMemory();
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        std::max<double>(1, static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(outputBytes));
    char label[64];
    std::snprintf(label, sizeof label, "%.2fx memcpy of %zu bytes", ns / memcpyNs, outputBytes);
    state.SetLabel(label);
}

void BM_SpriteBlit(benchmark::State& state) {
    const int bytes = static_cast<int>(state.range(0));
    const bool clipped = state.range(1) != 0;
    if (!EnterBenchDir()) {
        state.SkipWithError("no bench directory");
        return;
    }
    const std::string path = "figure.gef";
    {
        const std::vector<uint8_t> gefBytes = FigureGef();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(gefBytes.data()),
                   static_cast<std::streamsize>(gefBytes.size()));
    }
    Gef gef;
    if (gef.Load(path.c_str()) != 0) {
        state.SkipWithError("the figure was refused");
        return;
    }
    MemorySurface surface(640, 480, bytes);
    Sprite sprite;
    sprite.SetImage(&gef);
    sprite.SetSurface(&surface.g);
    // Clipped: across the bottom-right corner of the tactical map view, 40 x 32 pixels shown.
    static const RECT view{0, 0, 639, 351};
    sprite.SetClip(&view);
    sprite.SetX(clipped ? 600 : 300);
    sprite.SetY(clipped ? 320 : 200);
    const size_t visible = clipped ? 40 * 32 : 64 * 64;
    Measure(state, visible * bytes, [&] { sprite.Draw(); });
}
BENCHMARK(BM_SpriteBlit)
    ->ArgNames({"bytes", "clipped"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({3, 0})
    ->Args({3, 1});

void BM_LoadStill(benchmark::State& state) {
    const int bytes = static_cast<int>(state.range(0));
    if (!EnterBenchDir()) {
        state.SkipWithError("no bench directory");
        return;
    }
    const std::string path = "still.bmp";
    {
        std::vector<uint8_t> file = {'B', 'M'};
        const uint32_t image = 640 * 480 * 3;
        for (uint32_t v : {image + 54, 0u, 54u, 40u, 640u, 480u}) {
            Put32(file, v);
        }
        file.push_back(1);
        file.push_back(0);
        file.push_back(24);
        file.push_back(0);
        for (uint32_t v : {0u, image, 0u, 0u, 0u, 0u}) {
            Put32(file, v);
        }
        for (uint32_t i = 0; i < image; ++i) {
            file.push_back(static_cast<uint8_t>(i * 31 + (i >> 11)));
        }
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
    }
    MemorySurface surface(640, 480, bytes);
    Measure(state, static_cast<size_t>(640) * 480 * bytes, [&] {
        if (bytes == 3) {
            surface.g.LoadBmp24(path.c_str());
        } else {
            surface.g.LoadBmp24To16(path.c_str());
        }
    });
    if (surface.memory[0] == 0x11 && surface.memory[1] == 0x11) {
        state.SkipWithError("the still was not loaded");
    }
}
BENCHMARK(BM_LoadStill)->ArgName("bytes")->Arg(3)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
