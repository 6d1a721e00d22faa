// The video library layer against the data builder's clips and crafted damaged ones.
#include "platform/dws.h"
#include "platform/smack.h"
#include "video_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace videotest;

namespace {

class SmackLayer : public ::testing::Test {
protected:
    void SetUp() override { EnterClipDirectory(); }
};

// The stand-in clips exercise every kind of block, so that decoding them covers each path.
TEST_F(SmackLayer, StandInClipsUseEveryBlockKind) {
    smk::BlockCounts counts;
    std::vector<uint8_t> bytes = smk::EncodeSmacker(movies::MakeClip(Spec("demo.smk")), &counts);
    EXPECT_GT(counts.mono, 100u);
    EXPECT_GT(counts.full, 100u);
    EXPECT_GT(counts.skip, 100u);
    EXPECT_GT(counts.fill, 100u);
    EXPECT_EQ(bytes, ReadBytes("movies/demo.smk")) << "the data set holds this clip";
}

// Pixels of noise, partly changing between frames: every block a full or unchanged one.
TEST_F(SmackLayer, NoiseClipDecodesExactly) {
    smk::Clip clip = SmallClip(4, 64, 32);
    uint32_t seed = 7;
    for (size_t f = 0; f < clip.frames.size(); ++f) {
        std::vector<uint8_t>& px = clip.frames[f].pixels;
        for (size_t i = 0; i < px.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            // Frames after the first change only their left half.
            if (f == 0 || i % 64 < 32) {
                px[i] = static_cast<uint8_t>(seed >> 24);
            } else {
                px[i] = clip.frames[f - 1].pixels[i];
            }
        }
    }
    smk::BlockCounts counts;
    std::string path = WriteClip("noise.smk", smk::EncodeSmacker(clip, &counts));
    EXPECT_EQ(counts.mono + counts.fill, 0u);
    EXPECT_GT(counts.skip, 0u);
    Smack* smack = SmackOpen(path.c_str(), 0, -1);
    ASSERT_NE(smack, nullptr) << SmackLastError();
    std::vector<uint8_t> buffer(64 * 32);
    SmackToBuffer(smack, 0, 0, 64, 32, buffer.data(), SmackBuffer8);
    for (size_t f = 0; f < clip.frames.size(); ++f) {
        SmackDoFrame(smack);
        ASSERT_EQ(buffer, clip.frames[f].pixels) << "frame " << f;
        SmackNextFrame(smack);
    }
    SmackClose(smack);
}

// Every frame of a clip, decoded into an 8-bit buffer, equals the generator's indexes, with the
// generator's palette expanded to 8 bits; the palette flag is up exactly where it changed.
TEST_F(SmackLayer, EightBitFramesEqualWhatWasEncoded) {
    for (const char* name : {"demo.smk", "demo2.smk", "Zan-Open.smk"}) {
        SCOPED_TRACE(name);
        const movies::ClipSpec& spec = Spec(name);
        Smack* smack = SmackOpen((std::string("movies\\") + name).c_str(), SmackTrackAll, -1);
        ASSERT_NE(smack, nullptr) << SmackLastError();
        EXPECT_EQ(smack->Width, static_cast<uint32_t>(spec.width));
        EXPECT_EQ(smack->Height, static_cast<uint32_t>(spec.height));
        EXPECT_EQ(smack->Frames, static_cast<uint32_t>(spec.frames));
        EXPECT_EQ(smack->MSPerFrame, static_cast<uint32_t>(spec.msPerFrame));
        std::vector<uint8_t> buffer(static_cast<size_t>(spec.width) * spec.height);
        SmackToBuffer(smack, 0, 0, spec.width, spec.height, buffer.data(), SmackBuffer8);
        for (int f = 0; f < spec.frames; ++f) {
            ASSERT_EQ(smack->FrameNum, static_cast<uint32_t>(f));
            EXPECT_EQ(smack->NewPalette, (f == 0 || f == spec.frames / 2) ? 1u : 0u) << f;
            std::vector<uint8_t> palette = movies::ClipPalette(spec, f);
            for (int i = 0; i < 768; ++i) {
                ASSERT_EQ(smack->Palette[i], smk::Expand6(palette[i])) << "frame " << f;
            }
            SmackDoFrame(smack);
            ASSERT_EQ(buffer, movies::ClipPixels(spec, f)) << "frame " << f;
            SmackNextFrame(smack);
        }
        EXPECT_EQ(smack->FrameNum, 0u) << "after the last frame the clip starts again";
        SmackClose(smack);
    }
}

// The 16-bit layouts pack the palette colour of each pixel as the display does, at the offset
// and pitch given, on frames before and after the palette change.
TEST_F(SmackLayer, SixteenBitLayoutsPackTheFrameColours) {
    const Layout layouts[] = {
        {SmackBuffer565, 0}, {SmackBuffer555, 1}, {SmackBuffer556, 2}, {SmackBuffer655, 3}};
    const movies::ClipSpec& spec = Spec("demo.smk");
    const int left = 8, top = 60, pitchPixels = spec.width + 24, rows = spec.height + top + 4;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.code);
        Smack* smack = SmackOpen("movies\\demo.smk", SmackTrackAll, -1);
        ASSERT_NE(smack, nullptr);
        std::vector<uint16_t> buffer(static_cast<size_t>(pitchPixels) * rows, 0xBEEF);
        SmackToBuffer(smack, left, top, pitchPixels * 2, rows, buffer.data(), layout.flags);
        for (int f = 0; f < spec.frames; ++f) {
            if (f == 1 || f == spec.frames / 2 || f == spec.frames - 1) {
                SmackDoFrame(smack);
                std::vector<uint8_t> px = movies::ClipPixels(spec, f);
                std::vector<uint8_t> pal = movies::ClipPalette(spec, f);
                for (int y = 0; y < spec.height; ++y) {
                    for (int x = 0; x < spec.width; ++x) {
                        int i = px[static_cast<size_t>(y) * spec.width + x];
                        uint16_t want =
                            PackByCode(layout.code, smk::Expand6(pal[i * 3]),
                                       smk::Expand6(pal[i * 3 + 1]), smk::Expand6(pal[i * 3 + 2]));
                        ASSERT_EQ(buffer[static_cast<size_t>(y + top) * pitchPixels + x + left],
                                  want)
                            << "frame " << f << " at " << x << "," << y;
                    }
                }
            }
            SmackNextFrame(smack);
        }
        // Nothing outside the clip's rectangle was touched.
        EXPECT_EQ(buffer[0], 0xBEEF);
        EXPECT_EQ(buffer[static_cast<size_t>(top) * pitchPixels + left - 1], 0xBEEF);
        EXPECT_EQ(buffer[static_cast<size_t>(top) * pitchPixels + left + spec.width], 0xBEEF);
        EXPECT_EQ(buffer.back(), 0xBEEF);
        SmackClose(smack);
    }
}

// A frame is due at the clip's rate after the first one was shown; the wait does not depend on
// how often it is asked.
TEST_F(SmackLayer, WaitFollowsTheFrameRateOnTheClock) {
    Smack* smack = SmackOpen("movies\\demo.smk", SmackTrackAll, -1);
    ASSERT_NE(smack, nullptr);
    EXPECT_EQ(SmackWait(smack), 0u) << "the first frame is due at once";
    SmackDoFrame(smack);
    SmackNextFrame(smack);
    EXPECT_EQ(SmackWait(smack), 1u);
    platform::AdvanceClock(smack->MSPerFrame - 1);
    EXPECT_EQ(SmackWait(smack), 1u);
    platform::AdvanceClock(1);
    EXPECT_EQ(SmackWait(smack), 0u);
    // Frames keep to the clip's schedule: a frame shown late does not push the next one back.
    platform::AdvanceClock(smack->MSPerFrame / 2);
    SmackDoFrame(smack);
    SmackNextFrame(smack);
    EXPECT_EQ(SmackWait(smack), 1u);
    platform::AdvanceClock(smack->MSPerFrame / 2);
    EXPECT_EQ(SmackWait(smack), 0u);
    SmackClose(smack);
}

// The sound track is decoded whole into a sample equal to what was encoded; it starts through the
// sound library with the first frame, once, and stops when the clip closes. Only the tracks the
// open asks for are decoded.
TEST_F(SmackLayer, SoundTrackPlaysThroughTheSoundLibrary) {
    dws_DETECTRESULTS detect;
    ASSERT_EQ(dws_DetectHardWare(&detect), 1u);
    dws_IDEAL ideal{};
    ideal.bits = 16;
    ideal.voices = 16;
    ideal.bufferMs = 50;
    ASSERT_EQ(dws_Init(&detect, &ideal), 1u);
    EXPECT_EQ(SmackSoundUseDW(22050, 16, 1), 1);

    const movies::ClipSpec& spec = Spec("demo.smk");
    Smack* smack = SmackOpen("movies\\demo.smk", SmackTrackAll, -1);
    ASSERT_NE(smack, nullptr);
    size_t size = 0;
    const uint8_t* wave = smack_test::TrackWave(smack, 0, &size);
    ASSERT_NE(wave, nullptr);
    dws_layer::WaveInfo info;
    const char* error = nullptr;
    ASSERT_TRUE(dws_layer::ParseWave(wave, size, &info, &error)) << error;
    EXPECT_EQ(info.rate, movies::kSampleRate);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.bits, 16);
    const std::vector<int16_t> want = movies::ClipSamples(spec);
    ASSERT_EQ(info.dataBytes, want.size() * 2);
    for (size_t i = 0; i < want.size(); ++i) {
        const int16_t got = static_cast<int16_t>(info.data[i * 2] | info.data[i * 2 + 1] << 8);
        ASSERT_EQ(got, want[i]) << "sample " << i;
    }
    EXPECT_EQ(smack_test::TrackWave(smack, 1, &size), nullptr);

    EXPECT_EQ(smack_test::TrackPlayNumber(smack, 0), 0) << "silent before the first frame";
    const int before = dws_test::PlayingCount();
    SmackDoFrame(smack);
    const uint16_t play = smack_test::TrackPlayNumber(smack, 0);
    ASSERT_NE(play, 0);
    EXPECT_TRUE(dws_test::IsPlaying(play));
    SmackNextFrame(smack);
    SmackDoFrame(smack);
    EXPECT_EQ(smack_test::TrackPlayNumber(smack, 0), play) << "not started again";
    EXPECT_EQ(dws_test::PlayingCount(), before + 1);
    SmackClose(smack);
    EXPECT_FALSE(dws_test::IsPlaying(play));

    smack = SmackOpen("movies\\demo.smk", 0, -1);
    ASSERT_NE(smack, nullptr);
    EXPECT_EQ(smack_test::TrackWave(smack, 0, &size), nullptr) << "no track asked for";
    SmackClose(smack);
    dws_Kill();
}

// An 8-bit stereo track comes out as a 16-bit stereo sample of the same values.
TEST_F(SmackLayer, EightBitStereoTrackIsWidened) {
    ASSERT_EQ(SmackSoundUseDW(22050, 16, 1), 1);
    smk::Clip clip = SmallClip(5);
    clip.stereo = true;
    clip.eightBit = true;
    clip.samples.resize(5 * 2 * 600);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] = static_cast<int16_t>((i % 2 ? -1 : 1) * static_cast<int>(i % 97) * 300);
    }
    std::string path = WriteClip("stereo8.smk", smk::EncodeSmacker(clip));
    Smack* smack = SmackOpen(path.c_str(), SmackTrackAll, -1);
    ASSERT_NE(smack, nullptr) << SmackLastError();
    size_t size = 0;
    const uint8_t* wave = smack_test::TrackWave(smack, 0, &size);
    ASSERT_NE(wave, nullptr);
    dws_layer::WaveInfo info;
    const char* error = nullptr;
    ASSERT_TRUE(dws_layer::ParseWave(wave, size, &info, &error)) << error;
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.bits, 16);
    ASSERT_EQ(info.dataBytes, clip.samples.size() * 2);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        const int16_t got = static_cast<int16_t>(info.data[i * 2] | info.data[i * 2 + 1] << 8);
        ASSERT_EQ(got, static_cast<int16_t>(clip.samples[i] & 0xFF00)) << "sample " << i;
    }
    SmackClose(smack);
}

// A destination smaller than the clip gets only what fits; nothing is written past it.
TEST_F(SmackLayer, SmallDestinationIsNeverOverrun) {
    struct Case {
        uint32_t left, top, pitchPixels, rows;
    } cases[] = {{0, 0, 20, 10}, {30, 0, 40, 16}, {0, 12, 32, 16}, {40, 0, 32, 16}, {0, 0, 0, 0}};
    WriteClip("small.smk", smk::EncodeSmacker(SmallClip(3)));
    for (const Case& c : cases) {
        for (uint32_t layout : {SmackBuffer8, SmackBuffer565}) {
            const uint32_t bpp = layout == SmackBuffer8 ? 1 : 2;
            Smack* smack = SmackOpen("movies\\small.smk", 0, -1);
            ASSERT_NE(smack, nullptr) << SmackLastError();
            const size_t bytes = static_cast<size_t>(c.pitchPixels) * bpp * c.rows;
            std::vector<uint8_t> buffer(bytes + 64, 0xA5);
            SmackToBuffer(smack, c.left, c.top, c.pitchPixels * bpp, c.rows, buffer.data(), layout);
            SmackDoFrame(smack);
            for (size_t i = bytes; i < buffer.size(); ++i) {
                ASSERT_EQ(buffer[i], 0xA5) << "byte " << i << " past the buffer";
            }
            if (layout == SmackBuffer8 && c.left < c.pitchPixels && c.top < c.rows) {
                EXPECT_EQ(buffer[c.top * c.pitchPixels + c.left], 10) << "the clip's first pixel";
            }
            SmackClose(smack);
        }
    }
}

// Files that are missing, foreign or cut short are refused with a reason.
TEST_F(SmackLayer, BadFilesAreRefused) {
    std::vector<uint8_t> good = ReadBytes("movies/demo.smk");
    ASSERT_GT(good.size(), 2000u);
    std::vector<uint8_t> zeroFrames = good;
    std::memset(&zeroFrames[12], 0, 4);
    std::vector<uint8_t> hugeFrames = good;
    hugeFrames[15] = 0x40;
    std::vector<uint8_t> hugePicture = good;
    hugePicture[7] = 0x7F;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty.smk", {}},
        {"text.smk", std::vector<uint8_t>(200, 'x')},
        {"header.smk", std::vector<uint8_t>(good.begin(), good.begin() + 60)},
        {"tables.smk", std::vector<uint8_t>(good.begin(), good.begin() + 150)},
        {"half.smk", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"lastbyte.smk", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"zeroframes.smk", zeroFrames},
        {"hugeframes.smk", hugeFrames},
        {"hugepicture.smk", hugePicture},
    };
    EXPECT_EQ(SmackOpen("movies\\missing.smk", 0, -1), nullptr);
    EXPECT_STRNE(SmackLastError(), "");
    EXPECT_EQ(SmackOpen(nullptr, 0, -1), nullptr);
    EXPECT_EQ(SmackOpen("movies", 0, -1), nullptr) << "a folder";
    EXPECT_EQ(SmackOpen("C:\\movies\\demo.smk", 0, -1), nullptr) << "outside the game";
    for (const auto& c : cases) {
        std::string path = WriteClip(c.name, c.bytes);
        EXPECT_EQ(SmackOpen(path.c_str(), SmackTrackAll, -1), nullptr) << c.name;
        EXPECT_STRNE(SmackLastError(), "") << c.name;
    }
}

// Damaged bytes in the trees or the frames: the open may fail, but a clip that opens plays to
// its end without writing outside its buffer.
TEST_F(SmackLayer, DamagedClipsNeverWriteOutsideTheirBuffer) {
    std::vector<uint8_t> good = smk::EncodeSmacker(SmallClip(6, 64, 32));
    const size_t treeStart = 104 + 6 * 5;
    int opened = 0;
    for (size_t at = treeStart; at < good.size(); at += good.size() / 97) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x5A;
        bad[(at * 31) % (good.size() - treeStart) + treeStart] ^= 0xFF;
        std::string path = WriteClip("damaged.smk", bad);
        Smack* smack = SmackOpen(path.c_str(), SmackTrackAll, -1);
        if (!smack) {
            continue;
        }
        ++opened;
        std::vector<uint8_t> buffer(64 * 32 * 2 + 32, 0x3C);
        SmackToBuffer(smack, 0, 0, 128, 32, buffer.data(), SmackBuffer565);
        for (int f = 0; f < 8; ++f) {
            SmackDoFrame(smack);
            SmackNextFrame(smack);
        }
        for (size_t i = 64 * 32 * 2; i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], 0x3C) << "damage at " << at;
        }
        SmackClose(smack);
    }
    EXPECT_GT(opened, 10) << "most damage in the frames still opens";
}

// A clip whose file is replaced by one with damaged trees while it plays: starting again after
// the last frame fails to open the decoder, and the last picture stays without a crash.
TEST_F(SmackLayer, ClipDamagedWhilePlayingKeepsItsLastPicture) {
    const std::vector<uint8_t> good = smk::EncodeSmacker(SmallClip(2));
    const size_t treeStart = 104 + 2 * 5;
    std::vector<uint8_t> damaged;
    for (size_t at = treeStart; at < treeStart + 64 && damaged.empty(); ++at) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0xFF;
        WriteClip("probe.smk", bad);
        Smack* probe = SmackOpen("movies\\probe.smk", 0, -1);
        if (probe == nullptr && std::strstr(SmackLastError(), "decoder") != nullptr) {
            damaged = bad;
        }
        SmackClose(probe);
    }
    ASSERT_FALSE(damaged.empty()) << "no tree damage that only the decoder refuses";

    const std::string path = WriteClip("replaced.smk", good);
    Smack* smack = SmackOpen(path.c_str(), 0, -1);
    ASSERT_NE(smack, nullptr) << SmackLastError();
    std::vector<uint8_t> buffer(32 * 16, 0);
    SmackToBuffer(smack, 0, 0, 32, 16, buffer.data(), SmackBuffer8);
    SmackNextFrame(smack);
    SmackDoFrame(smack);
    EXPECT_EQ(buffer[0], 11) << "the second frame's colour";
    WriteClip("replaced.smk", damaged);
    for (int i = 0; i < 3; ++i) {
        SmackNextFrame(smack);
        SmackDoFrame(smack);
        SmackWait(smack);
    }
    EXPECT_EQ(buffer[0], 11);
    SmackClose(smack);
}

} // namespace
