// The sound mixer: mixing 16 looping samples for one second of output at the device rate
// (44100 frames), against the real-time budget of one second: "budget" is the share of that second
// the mix takes (below 1 keeps up). Also the cost of starting one shot-length sample, which is
// converted to the output format when it starts.
#include "platform/backend.h"
#include "platform/dws.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const bool kHeadless = (setenv("ZAN_VIDEO", "headless", 0), true);

// A 16-bit mono WAVE of frames samples at rate, a sawtooth of the given period.
std::vector<uint8_t> Wave(int rate, int frames, int period) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<size_t>(i)] = static_cast<int16_t>((i % period) * 4000 / period - 2000);
    }
    return dws_layer::MakeWave(samples.data(), samples.size(), rate, 1);
}

dws_DPLAY Record(const std::vector<uint8_t>& wave, uint16_t count) {
    dws_DPLAY p;
    std::memset(&p, 0, sizeof(p));
    p.flags = 0xE6000000u;
    p.snd = wave.data();
    p.length = static_cast<uint32_t>(wave.size());
    p.count = count;
    p.priority = 4096;
    p.lvol = 100;
    p.rvol = 100;
    return p;
}

void Start() {
    (void)kHeadless;
    dws_DETECTRESULTS detect;
    dws_DetectHardWare(&detect);
    dws_IDEAL ideal;
    std::memset(&ideal, 0, sizeof(ideal));
    ideal.bits = 16;
    ideal.voices = 64;
    ideal.bufferMs = 16;
    dws_Init(&detect, &ideal);
}

void BM_Mix16SamplesOneSecond(benchmark::State& state) {
    Start();
    std::vector<std::vector<uint8_t>> waves;
    std::vector<dws_DPLAY> records(16);
    for (int i = 0; i < 16; ++i) {
        waves.push_back(Wave(22050, 11025 + 500 * i, 50 + 7 * i));
    }
    for (int i = 0; i < 16; ++i) {
        records[static_cast<size_t>(i)] = Record(waves[static_cast<size_t>(i)], 0);
        dws_DPlay(&records[static_cast<size_t>(i)]);
    }
    const int frames = 44100;
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    for (auto _ : state) {
        dws_test::MixFrames(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    // One iteration is one second of output.
    state.counters["budget"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    dws_Kill();
}
BENCHMARK(BM_Mix16SamplesOneSecond)->Unit(benchmark::kMillisecond);

void BM_StartShotSample(benchmark::State& state) {
    Start();
    const std::vector<uint8_t> wave = Wave(22050, 8820, 90); // 0.4 s
    dws_DPLAY p = Record(wave, 1);
    for (auto _ : state) {
        dws_DPlay(&p);
        dws_DDiscard(&p);
    }
    dws_Kill();
}
BENCHMARK(BM_StartShotSample)->Unit(benchmark::kMicrosecond);

} // namespace
