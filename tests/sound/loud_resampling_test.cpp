// Loud samples at a rate the output rate is no multiple of: the conversion interpolates between
// full-scale neighbours without overflowing, for a WAVE sample and for a clip's sound track.
#include "platform/smack.h"
#include "sound/sound_fixture.h"
#include "tools/smacker_writer.h"

#include <cmath>

using namespace sound_test;

namespace {

const int kSourceRate = 8000;

// A full-scale square wave of period 8 frames (1 kHz at 8 kHz), interleaved; the second channel
// of a stereo one runs in opposite phase.
std::vector<int16_t> SquareWave(int frames, int channels) {
    std::vector<int16_t> samples;
    for (int f = 0; f < frames; ++f) {
        const bool high = f % 8 >= 4;
        for (int c = 0; c < channels; ++c) {
            samples.push_back((high != (c == 1)) ? int16_t{32767} : int16_t{-32768});
        }
    }
    return samples;
}

// Every mixed frame lies within two steps of the straight line between the two source frames
// around its moment, and the wave keeps its full swing.
void ExpectInterpolated(const std::vector<int16_t>& source, int channels,
                        const std::vector<int16_t>& mixed, int outRate) {
    const size_t sourceFrames = source.size() / static_cast<size_t>(channels);
    const size_t frames = mixed.size() / 2;
    int lowest = 0;
    int highest = 0;
    int checked = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * kSourceRate / outRate;
        const size_t a = static_cast<size_t>(at);
        if (a + 1 >= sourceFrames) {
            break;
        }
        const double t = at - static_cast<double>(a);
        for (int side = 0; side < 2; ++side) {
            const int c = channels == 2 ? side : 0;
            const double sa = source[a * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            const double sb =
                source[(a + 1) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            const int got = mixed[2 * i + static_cast<size_t>(side)];
            ASSERT_NEAR(got, sa + (sb - sa) * t, 2.0) << "frame " << i << " side " << side;
            lowest = std::min(lowest, got);
            highest = std::max(highest, got);
        }
        ++checked;
    }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(lowest, -32768);
    EXPECT_EQ(highest, 32767);
}

class LoudResampling : public SoundLibrary {};

TEST_F(LoudResampling, FullScaleSquareWaveSampleInterpolatesWithoutOverflow) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels == 1 ? "mono" : "stereo");
        const std::vector<int16_t> source = SquareWave(kSourceRate / 2, channels); // 500 ms
        const std::vector<uint8_t> wave =
            dws_layer::MakeWave(source.data(), source.size(), kSourceRate, channels);
        dws_DPLAY p = Record(wave);
        ASSERT_EQ(dws_DPlay(&p), 1u);
        ExpectInterpolated(source, channels, Mix(Frames(400)), dws_test::OutputRate());
        EXPECT_TRUE(LoggedLines().empty());
        dws_DClear();
    }
}

TEST_F(LoudResampling, FullScaleSquareWaveClipTrackInterpolatesWithoutOverflow) {
    TempDir dir;
    smk::Clip clip;
    clip.width = 16;
    clip.height = 16;
    clip.msPerFrame = 100;
    for (int f = 0; f < 5; ++f) {
        smk::Frame frame;
        frame.pixels.assign(16 * 16, static_cast<uint8_t>(f));
        frame.palette.assign(768, 0);
        clip.frames.push_back(frame);
    }
    clip.sampleRate = kSourceRate;
    clip.samples = SquareWave(kSourceRate / 2, 1); // as long as the five frames
    const std::vector<uint8_t> bytes = smk::EncodeSmacker(clip);
    TempDir::Write("square.smk", std::string(bytes.begin(), bytes.end()));

    ASSERT_EQ(SmackSoundUseDW(22050, 16, 1), 1);
    Smack* smack = SmackOpen("square.smk", SmackTrackAll, -1);
    ASSERT_NE(smack, nullptr) << SmackLastError();
    size_t size = 0;
    ASSERT_NE(smack_test::TrackWave(smack, 0, &size), nullptr);
    SmackDoFrame(smack); // starts the track, converted to the output rate
    const uint16_t play = smack_test::TrackPlayNumber(smack, 0);
    ASSERT_NE(play, 0);
    EXPECT_TRUE(dws_test::IsPlaying(play));
    ExpectInterpolated(clip.samples, 1, Mix(Frames(400)), dws_test::OutputRate());
    SmackClose(smack);
    EXPECT_TRUE(LoggedLines().empty());
}

} // namespace
