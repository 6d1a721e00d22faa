// Decoding one 640x420 frame of a clip and converting it to a 16-bit buffer, against the clip's
// frame interval: "budget" is the share of the interval one frame takes (below 1 keeps up),
// "frames_per_interval" how many frames fit into one interval. Two clips: the stand-in demo clip
// (mostly solid blocks) and a clip of noise, where every block is a full block.
#include "platform/smack.h"
#include "tools/smacker_writer.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A clip of pseudo-random pixels in a directory of its own; returns that directory.
std::string WriteNoiseClip() {
    const std::string dir = benchmap::OwnTempDir("zan-video-bench");
    std::filesystem::create_directories(dir + "/movies");
    smk::Clip clip;
    clip.width = 640;
    clip.height = 420;
    clip.msPerFrame = 80;
    uint32_t seed = 12345;
    for (int f = 0; f < 8; ++f) {
        smk::Frame frame;
        frame.pixels.resize(static_cast<size_t>(clip.width) * clip.height);
        for (uint8_t& p : frame.pixels) {
            seed = seed * 1103515245u + 12345u;
            p = static_cast<uint8_t>(seed >> 24);
        }
        frame.palette.resize(768);
        for (int i = 0; i < 768; ++i) {
            frame.palette[i] = static_cast<uint8_t>((i * 7) % 64);
        }
        clip.frames.push_back(frame);
    }
    std::vector<uint8_t> bytes = smk::EncodeSmacker(clip);
    std::ofstream out(dir + "/movies/noise.smk", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return dir;
}

void DecodeFrames(benchmark::State& state, const std::string& dir, const char* clip) {
    setenv("ZAN_VIDEO", "headless", 1);
    if (chdir(dir.c_str()) != 0) {
        state.SkipWithError("no clip directory");
        return;
    }
    Smack* smack = SmackOpen(clip, 0, -1);
    if (!smack) {
        state.SkipWithError(SmackLastError());
        return;
    }
    std::vector<uint16_t> buffer(static_cast<size_t>(smack->Width) * smack->Height);
    SmackToBuffer(smack, 0, 0, smack->Width * 2, smack->Height, buffer.data(), SmackBuffer565);
    for (auto _ : state) {
        if (smack->FrameNum + 1 >= smack->Frames) {
            // Starting the clip again reopens it; that is not a frame's work.
            state.PauseTiming();
            SmackNextFrame(smack);
            state.ResumeTiming();
        } else {
            SmackNextFrame(smack);
        }
        SmackDoFrame(smack);
        benchmark::DoNotOptimize(buffer.data());
    }
    const double interval = smack->MSPerFrame / 1000.0;
    const double budget = static_cast<double>(state.iterations()) * interval;
    state.counters["budget"] =
        benchmark::Counter(budget, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frames_per_interval"] = benchmark::Counter(budget, benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(smack->Width) + "x" + std::to_string(smack->Height) + ", " +
                   std::to_string(smack->MSPerFrame) + " ms per frame");
    SmackClose(smack);
}

void BM_DecodeDemoFrameTo16Bit(benchmark::State& state) {
    DecodeFrames(state, ZAN_DATA_DIR, "movies\\demo.smk");
}
BENCHMARK(BM_DecodeDemoFrameTo16Bit)->Unit(benchmark::kMillisecond);

void BM_DecodeNoiseFrameTo16Bit(benchmark::State& state) {
    static const std::string dir = WriteNoiseClip();
    DecodeFrames(state, dir, "movies\\noise.smk");
}
BENCHMARK(BM_DecodeNoiseFrameTo16Bit)->Unit(benchmark::kMillisecond);

} // namespace
