// Helpers for the sound tests: WAVE images built in memory, play records, a started library on
// the headless clock, and a log hook that collects refusals.
#pragma once

#include "platform/backend.h"
#include "base/bytes.h"
#include "platform/dws.h"
#include "platform/platform_test.h"
#include "platform/win32.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sound_test {

struct WaveShape {
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    int frames = 2205; // 100 ms at 22050 Hz
    int left = 8000;   // the constant value of every sample, as 16-bit
    int right = 8000;  // the second channel's (stereo only)
    int formatTag = 1;
};

// A RIFF WAVE image holding a constant signal.
inline std::vector<uint8_t> MakeWave(const WaveShape& w) {
    std::vector<uint8_t> data;
    for (int f = 0; f < w.frames; ++f) {
        for (int c = 0; c < w.channels; ++c) {
            int v = c == 0 ? w.left : w.right;
            if (w.bits == 8) {
                data.push_back(static_cast<uint8_t>((v >> 8) + 128));
            } else {
                AppendU16(data, static_cast<uint16_t>(static_cast<int16_t>(v)));
            }
        }
    }
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    AppendU32(out, static_cast<uint32_t>(36 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendU32(out, 16);
    AppendU16(out, static_cast<uint32_t>(w.formatTag));
    AppendU16(out, static_cast<uint32_t>(w.channels));
    AppendU32(out, static_cast<uint32_t>(w.rate));
    AppendU32(out, static_cast<uint32_t>(w.rate * w.channels * w.bits / 8));
    AppendU16(out, static_cast<uint32_t>(w.channels * w.bits / 8));
    AppendU16(out, static_cast<uint32_t>(w.bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    AppendU32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A play record as the game's samples carry it: sample, count, priority and both volumes given.
inline dws_DPLAY Record(const std::vector<uint8_t>& wave, uint16_t count = 1,
                        uint16_t volume = 100) {
    dws_DPLAY p;
    std::memset(&p, 0, sizeof(p));
    p.flags = 0xE6000000u;
    p.snd = wave.data();
    p.length = static_cast<uint32_t>(wave.size());
    p.count = count;
    p.priority = 4096;
    p.lvol = volume;
    p.rvol = volume;
    return p;
}

inline std::vector<std::string>& LoggedLines() {
    static std::vector<std::string> lines;
    return lines;
}
inline void CollectLine(const char* line) {
    LoggedLines().push_back(line);
}

// Removes and counts the sample-end messages waiting in the queue; the last wParam in *soundNum.
inline int TakeEndMessages(WPARAM* soundNum = nullptr) {
    int n = 0;
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE)) {
        ++n;
        if (soundNum != nullptr) {
            *soundNum = m.wParam;
        }
    }
    return n;
}

// The library started on the headless clock, stopped again after each test.
class SoundLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        platform_test::TestWindow();
        StartLibrary(64);
    }
    void TearDown() override {
        dws_Kill();
        dws_layer::SetLogHook(nullptr);
        TakeEndMessages();
    }
    void StartLibrary(int voices) {
        dws_Kill();
        dws_DETECTRESULTS detect;
        ASSERT_EQ(dws_DetectHardWare(&detect), 1u);
        dws_IDEAL ideal;
        std::memset(&ideal, 0, sizeof(ideal));
        ideal.bits = 16;
        ideal.voices = voices;
        ideal.bufferMs = 16;
        ASSERT_EQ(dws_Init(&detect, &ideal), 1u);
        ASSERT_TRUE(dws_test::Running());
        ASSERT_FALSE(dws_test::OnDevice());
        LoggedLines().clear();
        dws_layer::SetLogHook(CollectLine);
        TakeEndMessages();
    }
    // Frames of output that ms milliseconds take.
    static int Frames(int ms) { return dws_test::OutputRate() * ms / 1000; }
    // Mixes frames and returns them (interleaved stereo).
    static std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        EXPECT_EQ(dws_test::MixFrames(out.data(), frames), frames);
        return out;
    }
};

} // namespace sound_test
