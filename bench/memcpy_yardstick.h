// The yardstick the benchmarks report their figures against: a plain memcpy of the same bytes,
// measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace benchmap {

// Nanoseconds per memcpy of `bytes`, over 200 ms of copies.
inline double MemcpyNanoseconds(size_t bytes) {
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    int rounds = 0;
    const auto start = std::chrono::steady_clock::now();
    auto now = start;
    do {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        ++rounds;
        now = std::chrono::steady_clock::now();
    } while (now - start < std::chrono::milliseconds(200));
    return std::chrono::duration<double, std::nano>(now - start).count() / rounds;
}

} // namespace benchmap
