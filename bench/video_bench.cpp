// Decoding one 640×420 frame of a clip and converting it to a 16-bit buffer, against the clip's
// frame interval. "budget" is the share of the interval one frame takes (below 1 keeps up).
#include "platform/smack.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace {

void BM_DecodeFrameTo16Bit(benchmark::State& state) {
    setenv("ZAN_VIDEO", "headless", 1);
    if (chdir(ZAN_DATA_DIR) != 0) {
        state.SkipWithError("no data set");
        return;
    }
    Smack* smack = SmackOpen("movies\\demo.smk", 0, -1);
    if (!smack) {
        state.SkipWithError(SmackLastError());
        return;
    }
    std::vector<uint16_t> buffer(static_cast<size_t>(smack->Width) * smack->Height);
    SmackToBuffer(smack, 0, 0, smack->Width * 2, smack->Height, buffer.data(), SmackBuffer565);
    for (auto _ : state) {
        SmackNextFrame(smack);
        SmackDoFrame(smack);
        benchmark::DoNotOptimize(buffer.data());
    }
    const double interval = smack->MSPerFrame / 1000.0;
    state.counters["budget"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * interval,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(smack->Width) + "x" + std::to_string(smack->Height));
    SmackClose(smack);
}
BENCHMARK(BM_DecodeFrameTo16Bit)->Unit(benchmark::kMillisecond);

} // namespace
