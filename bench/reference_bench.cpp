// The yardstick the other figures are read against on the machine of the run: a memcpy of the
// 300 KB 8-bit picture, of its 900 KB blue-green-red conversion and of the 5 MB tile picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void BM_MemcpyReference(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_MemcpyReference)
    ->ArgName("bytes")
    ->Arg(640 * 480)
    ->Arg(640 * 480 * 3)
    ->Arg(1024 * 5120)
    ->Unit(benchmark::kMicrosecond);

} // namespace
