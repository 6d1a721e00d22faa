// The sound library: plays start at once and mix, repeat counts and volumes take effect, plays
// end on the clock and notify once, discard and stop-all stop, samples of every PCM layout are
// converted, and anything that is not a valid WAVE is refused without being read past its end.
#include "sound/sound_fixture.h"

#include <algorithm>
#include <cstdlib>

using namespace sound_test;

namespace {

class DwsPlay : public SoundLibrary {};

TEST_F(DwsPlay, StartsAtOnceAndEndsOnTheClock) {
    std::vector<uint8_t> wave = MakeWave({}); // 100 ms
    dws_DPLAY p = Record(wave);
    ASSERT_EQ(dws_DPlay(&p), 1u);
    EXPECT_NE(p.soundNum, 0);
    EXPECT_TRUE(dws_test::IsPlaying(p.soundNum));
    EXPECT_EQ(dws_test::PlayingCount(), 1);

    platform::AdvanceClock(95);
    EXPECT_TRUE(dws_test::IsPlaying(p.soundNum));
    platform::AdvanceClock(10);
    EXPECT_FALSE(dws_test::IsPlaying(p.soundNum));
    EXPECT_EQ(dws_test::PlayingCount(), 0);
}

TEST_F(DwsPlay, FirstMixedFrameCarriesTheSampleAndPlaysSum) {
    std::vector<uint8_t> a = MakeWave({.left = 8000});
    std::vector<uint8_t> b = MakeWave({.left = 3000});
    dws_DPLAY pa = Record(a);
    dws_DPLAY pb = Record(b);
    ASSERT_EQ(dws_DPlay(&pa), 1u);
    ASSERT_EQ(dws_DPlay(&pb), 1u);
    EXPECT_NE(pa.soundNum, pb.soundNum);
    std::vector<int16_t> out = Mix(4);
    EXPECT_EQ(out[0], 11000);
    EXPECT_EQ(out[1], 11000);

    // Loud plays saturate instead of wrapping round.
    dws_DClear();
    std::vector<uint8_t> loud = MakeWave({.left = 30000});
    dws_DPLAY l1 = Record(loud);
    dws_DPLAY l2 = Record(loud);
    dws_DPlay(&l1);
    dws_DPlay(&l2);
    EXPECT_EQ(Mix(1)[0], 32767);
}

TEST_F(DwsPlay, RepeatCountSetsHowLongAPlayLasts) {
    struct Case {
        uint16_t count;
        int stillAtMs; // playing at this time
        int endedByMs; // ended by this time (0: never ends by itself)
    };
    const Case cases[] = {{1, 95, 105}, {3, 295, 305}, {0, 10000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<uint8_t> wave = MakeWave({});
        dws_DPLAY p = Record(wave, c.count);
        ASSERT_EQ(dws_DPlay(&p), 1u);
        platform::AdvanceClock(static_cast<uint32_t>(c.stillAtMs));
        EXPECT_TRUE(dws_test::IsPlaying(p.soundNum));
        if (c.endedByMs != 0) {
            platform::AdvanceClock(static_cast<uint32_t>(c.endedByMs - c.stillAtMs));
            EXPECT_FALSE(dws_test::IsPlaying(p.soundNum));
        }
        dws_DClear();
    }
}

TEST_F(DwsPlay, NotifyPostsOneMessageToTheWindowAtTheEnd) {
    std::vector<uint8_t> wave = MakeWave({});
    dws_DPLAY p = Record(wave, 2);
    p.flags |= dws_dplay_HWNDMSG;
    p.message = WM_USER + 1;
    p.hwndmsg = platform_test::TestWindow();
    ASSERT_EQ(dws_DPlay(&p), 1u);

    platform::AdvanceClock(150); // the first of two rounds is over
    EXPECT_EQ(TakeEndMessages(), 0);
    platform::AdvanceClock(60);
    WPARAM num = 0;
    EXPECT_EQ(TakeEndMessages(&num), 1);
    EXPECT_EQ(num, p.soundNum);
    platform::AdvanceClock(500);
    EXPECT_EQ(TakeEndMessages(), 0);

    // Without the flag nothing is posted; a discarded play posts nothing either.
    dws_DPLAY quiet = Record(wave);
    quiet.message = WM_USER + 1;
    quiet.hwndmsg = platform_test::TestWindow();
    dws_DPlay(&quiet);
    dws_DPLAY stopped = Record(wave);
    stopped.flags |= dws_dplay_HWNDMSG;
    stopped.message = WM_USER + 1;
    dws_DPlay(&stopped);
    dws_DDiscard(&stopped);
    platform::AdvanceClock(300);
    EXPECT_EQ(TakeEndMessages(), 0);
}

TEST_F(DwsPlay, DiscardStopsOnePlayAndClearStopsAll) {
    std::vector<uint8_t> wave = MakeWave({});
    dws_DPLAY a = Record(wave, 0);
    dws_DPLAY b = Record(wave, 0);
    dws_DPLAY c = Record(wave, 0);
    ASSERT_EQ(dws_DPlay(&a), 1u);
    ASSERT_EQ(dws_DPlay(&b), 1u);
    ASSERT_EQ(dws_DPlay(&c), 1u);

    dws_DDiscard(&a); // by its record
    EXPECT_FALSE(dws_test::IsPlaying(a.soundNum));
    EXPECT_TRUE(dws_test::IsPlaying(b.soundNum));
    dws_DDiscard(b.soundNum); // by its number
    EXPECT_FALSE(dws_test::IsPlaying(b.soundNum));
    EXPECT_TRUE(dws_test::IsPlaying(c.soundNum));
    EXPECT_EQ(Mix(1)[0], 8000);

    // A record played twice: discarding it stops both of its plays.
    dws_DPlay(&a);
    dws_DPlay(&a);
    EXPECT_EQ(dws_test::PlayingCount(), 3);
    dws_DDiscard(&a);
    EXPECT_EQ(dws_test::PlayingCount(), 1);

    dws_DPlay(&a);
    dws_DClear();
    EXPECT_EQ(dws_test::PlayingCount(), 0);
    EXPECT_EQ(Mix(1)[0], 0);
    // Discarding what has already stopped is harmless.
    EXPECT_EQ(dws_DDiscard(&a), 1u);
    EXPECT_EQ(dws_DDiscard(static_cast<uint16_t>(0)), 1u);
}

TEST_F(DwsPlay, VolumeWordsScaleEachSide) {
    struct Case {
        uint16_t lvol, rvol;
        int left, right;
    };
    const Case cases[] = {
        {0, 0, 0, 0},       {100, 100, 8000, 8000},   {50, 150, 4000, 12000},
        {192, 0, 15360, 0}, {1000, 100, 15360, 8000}, // above the top level: the top level
    };
    std::vector<uint8_t> wave = MakeWave({});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lvol << "/" << c.rvol);
        dws_DPLAY p = Record(wave);
        p.lvol = c.lvol;
        p.rvol = c.rvol;
        ASSERT_EQ(dws_DPlay(&p), 1u);
        std::vector<int16_t> out = Mix(2);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
        dws_DClear();
    }
    // Fields whose flag is missing take the defaults: once, full level.
    dws_DPLAY bare;
    std::memset(&bare, 0, sizeof(bare));
    bare.flags = dws_dplay_SND;
    bare.snd = wave.data();
    bare.length = static_cast<uint32_t>(wave.size());
    ASSERT_EQ(dws_DPlay(&bare), 1u);
    EXPECT_EQ(Mix(1)[0], 8000);
    platform::AdvanceClock(110);
    EXPECT_EQ(dws_test::PlayingCount(), 0);
}

TEST_F(DwsPlay, EveryPcmLayoutIsConvertedToTheOutput) {
    struct Case {
        WaveShape shape;
        int left, right; // first output frame
    };
    const Case cases[] = {
        {{.rate = 22050, .channels = 1, .bits = 8, .frames = 2205, .left = 16384}, 16384, 16384},
        {{.rate = 22050, .channels = 2, .bits = 16, .frames = 2205, .left = 1000, .right = -2000},
         1000,
         -2000},
        {{.rate = 11025, .channels = 1, .bits = 16, .frames = 1103, .left = -5000}, -5000, -5000},
        {{.rate = 44100, .channels = 2, .bits = 8, .frames = 4410, .left = -8192, .right = 8192},
         -8192,
         8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.rate << " Hz " << c.shape.channels << " ch "
                                        << c.shape.bits << " bits");
        std::vector<uint8_t> wave = MakeWave(c.shape);
        dws_DPLAY p = Record(wave);
        ASSERT_EQ(dws_DPlay(&p), 1u);
        std::vector<int16_t> out = Mix(1);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
        // Every one lasts 100 ms, whatever its rate.
        platform::AdvanceClock(95);
        EXPECT_TRUE(dws_test::IsPlaying(p.soundNum));
        platform::AdvanceClock(10);
        EXPECT_FALSE(dws_test::IsPlaying(p.soundNum));
        dws_DClear();
    }
}

TEST_F(DwsPlay, ABusyMixerGivesTheVoiceOfTheLowestPriority) {
    StartLibrary(2);
    std::vector<uint8_t> wave = MakeWave({});
    dws_DPLAY a = Record(wave, 0);
    dws_DPLAY b = Record(wave, 0);
    dws_DPLAY c = Record(wave, 0);
    ASSERT_EQ(dws_DPlay(&a), 1u);
    ASSERT_EQ(dws_DPlay(&b), 1u);
    ASSERT_EQ(dws_DPlay(&c), 1u); // equal priority: the oldest makes way
    EXPECT_FALSE(dws_test::IsPlaying(a.soundNum));
    EXPECT_TRUE(dws_test::IsPlaying(b.soundNum));
    EXPECT_TRUE(dws_test::IsPlaying(c.soundNum));
    dws_DPLAY low = Record(wave);
    low.priority = 100;
    EXPECT_EQ(dws_DPlay(&low), 0u);
    EXPECT_EQ(dws_test::PlayingCount(), 2);
}

TEST_F(DwsPlay, NothingPlaysBeforeInitOrAfterKill) {
    dws_Kill();
    EXPECT_FALSE(dws_test::Running());
    std::vector<uint8_t> wave = MakeWave({});
    dws_DPLAY p = Record(wave);
    EXPECT_EQ(dws_DPlay(&p), 0u);
    EXPECT_EQ(dws_test::PlayingCount(), 0);
    // The record's bytes are not even looked at: after shut-down they may belong to a closed
    // pack (here they are not a WAVE, which would be logged if they were read).
    const uint8_t stale[16] = {};
    p.snd = stale;
    p.length = sizeof(stale);
    LoggedLines().clear();
    EXPECT_EQ(dws_DPlay(&p), 0u);
    EXPECT_TRUE(LoggedLines().empty());
    EXPECT_EQ(dws_Kill(), 1u); // a second shut-down is harmless
    EXPECT_EQ(dws_DClear(), 1u);
}

// ---- bad samples ---------------------------------------------------------------------------

std::vector<uint8_t> Patched(std::vector<uint8_t> wave, size_t at, std::vector<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), wave.begin() + static_cast<std::ptrdiff_t>(at));
    return wave;
}

TEST_F(DwsPlay, SamplesThatAreNotValidWavesAreRefusedAndLogged) {
    const std::vector<uint8_t> good = MakeWave({.frames = 100});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated(good.begin(), good.end() - 10);
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    const std::vector<Case> cases = {
        {"empty", {}},
        {"noise", std::vector<uint8_t>(300, 0x5A)},
        {"not RIFF", Patched(good, 0, {'R', 'I', 'F', 'X'})},
        {"not WAVE", Patched(good, 8, {'A', 'V', 'I', ' '})},
        {"float samples", Patched(good, 20, {3, 0})},
        {"three channels", Patched(good, 22, {3, 0})},
        {"24 bits", Patched(good, 34, {24, 0})},
        {"rate 0", Patched(good, 24, {0, 0, 0, 0})},
        {"block size wrong", Patched(good, 32, {5, 0})},
        {"format chunk too short", Patched(good, 16, {8, 0, 0, 0})},
        {"chunk size past the end", Patched(good, 16, {0xF0, 0xFF, 0xFF, 0xFF})},
        {"data truncated", truncated},
        {"no data chunk", noData},
        {"data before any format", Patched(good, 12, {'j', 'u', 'n', 'k'})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedLines().clear();
        // An exact-size copy, so that a read past the end is caught by the sanitizer.
        std::vector<uint8_t> bytes = c.bytes;
        dws_DPLAY p = Record(bytes);
        if (bytes.empty()) {
            p.snd = reinterpret_cast<const uint8_t*>("");
        }
        EXPECT_EQ(dws_DPlay(&p), 0u);
        EXPECT_EQ(dws_test::PlayingCount(), 0);
        ASSERT_EQ(LoggedLines().size(), 1u);
        EXPECT_NE(LoggedLines()[0].find("Sound: refused"), std::string::npos);
    }
    // The record's length bounds what is read: a good sample with a short length is refused.
    dws_DPLAY shortRecord = Record(good);
    shortRecord.length = 40;
    EXPECT_EQ(dws_DPlay(&shortRecord), 0u);
}

TEST_F(DwsPlay, ChunksBeforeTheFormatAndOddChunkPaddingAreSkipped) {
    std::vector<uint8_t> good = MakeWave({});
    // RIFF header, then a 3-byte "LIST" chunk padded to 4, then the rest as it was.
    std::vector<uint8_t> wave(good.begin(), good.begin() + 12);
    wave.insert(wave.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    wave.insert(wave.end(), good.begin() + 12, good.end());
    dws_layer::WaveInfo info;
    const char* error = nullptr;
    ASSERT_TRUE(dws_layer::ParseWave(wave.data(), wave.size(), &info, &error)) << error;
    EXPECT_EQ(info.rate, 22050);
    EXPECT_EQ(info.dataBytes, 2205u * 2);
    dws_DPLAY p = Record(wave);
    EXPECT_EQ(dws_DPlay(&p), 1u);
    // A data chunk with a trailing half frame plays its whole frames.
    std::vector<uint8_t> odd = MakeWave({.channels = 2, .frames = 10});
    odd[40] += 1; // data size 41: ten frames and one stray byte
    odd.push_back(0);
    ASSERT_TRUE(dws_layer::ParseWave(odd.data(), odd.size(), &info, &error)) << error;
    EXPECT_EQ(info.dataBytes, 40u);
}

} // namespace
