// DigSound and SoundSystem: the play record a sample carries, its three ways of taking bytes and
// releasing them, and the sound system's slots, start and shut-down.
#include "engine/app/sound.h"
#include "sound/sound_fixture.h"
#include "test_helpers.h"

using namespace sound_test;

namespace {

// Fixture with the library running and a two-entry pack open: entry 0 is the shot, a constant 7000
// for 100 ms, and entry 1 the step, a constant -3000 for 20 ms. Because the signals are constant,
// one mixed frame is enough to tell which sample is sounding, and two at once show up as their
// sum.
class Samples : public SoundLibrary {
protected:
    void SetUp() override {
        SoundLibrary::SetUp();
        shot = MakeWave({.left = 7000});
        // 441 frames at the default 22050 Hz last 20 ms. The notification test relies on this
        // length.
        step = MakeWave({.frames = 441, .left = -3000});
        TempDir::Write("sounds.gpk", testutil::BuildPack({shot, step}));
        TempDir::Write("shot.wav", testutil::AsString(shot));
        ASSERT_EQ(pack.Open("sounds.gpk"), 2);
    }
    // The pack is closed while the library still runs; a test may have closed it already, as the
    // copied-entry test does.
    void TearDown() override {
        pack.Close();
        SoundLibrary::TearDown();
    }
    // Declared before the pack, so it is destroyed after it.
    TempDir dir;
    GPK pack;
    std::vector<uint8_t> shot, step;
};

TEST(DigSoundRecord, ConstructorSetsThePlayDefaults) {
    struct Case {
        u8 notify;
        u32 flags;
        u32 message;
    };
    // Asking for notification adds bit 0x00800000 to the flags and sets the message to 0x401,
    // which is WM_USER + 1, the one TakeEndMessages takes from the queue.
    for (const Case& c : {Case{0, 0xE6000000u, 0}, Case{1, 0xE6800000u, 0x401}}) {
        SCOPED_TRACE(int(c.notify));
        DigSound s(c.notify);
        EXPECT_EQ(s.playRecord.flags, c.flags);
        EXPECT_EQ(s.playRecord.message, c.message);
        EXPECT_EQ(s.playRecord.count, 1);
        EXPECT_EQ(s.playRecord.priority, 0x1000);
        EXPECT_EQ(s.playRecord.lvol, 100);
        EXPECT_EQ(s.playRecord.rvol, 100);
        EXPECT_EQ(s.playRecord.snd, nullptr);
        EXPECT_EQ(s.playRecord.hwndmsg, nullptr);
        EXPECT_EQ(s.playRecord.soundNum, 0);
        EXPECT_EQ(s.data, nullptr);
        EXPECT_EQ(s.size, 0u);
        EXPECT_EQ(s.mappedOrBorrowed, 0);
    }
    // Array elements are default-constructed, and must come out as with notify 0.
    DigSound array[3];
    EXPECT_EQ(array[2].playRecord.flags, 0xE6000000u);
}

TEST_F(Samples, BorrowedEntryPointsIntoThePackAndFreeLeavesThePackAlone) {
    const u8* entry = nullptr;
    const u32 size = pack.GetEntry(&entry, 1);
    DigSound s;
    // A last argument of 0 borrows the pack's bytes, while 1 makes a copy the sample owns.
    ASSERT_EQ(s.LoadFromPack(pack, 1, 0), 0);
    EXPECT_EQ(s.data, entry);
    EXPECT_EQ(s.size, size);
    EXPECT_EQ(s.mappedOrBorrowed, 1);
    EXPECT_EQ(s.playRecord.snd, entry);
    EXPECT_EQ(s.playRecord.length, size);
    ASSERT_EQ(dws_DPlay(&s.playRecord), 1u);
    // Element 0 is the left side of the first mixed frame. At volume 100 the mono sample arrives
    // there unscaled.
    EXPECT_EQ(Mix(1)[0], -3000);
    // Ends this play before the second one below; if both sounded, the mix would give -6000
    // instead of -3000.
    dws_DDiscard(&s.playRecord);

    s.Free();
    EXPECT_EQ(s.data, nullptr);
    EXPECT_EQ(s.mappedOrBorrowed, 0);
    ASSERT_TRUE(pack.IsOpen());
    const u8* again = nullptr;
    ASSERT_EQ(pack.GetEntry(&again, 1), size);
    EXPECT_EQ(std::vector<uint8_t>(again, again + size), step);
    // The released slot's record still points into the open pack, so it plays again (the
    // tactical screen's next mission plays its slots without loading them).
    EXPECT_EQ(s.playRecord.snd, entry);
    ASSERT_EQ(dws_DPlay(&s.playRecord), 1u);
    EXPECT_EQ(Mix(1)[0], -3000);
}

TEST_F(Samples, ReleasedOwnBytesAreNeverPlayedAgain) {
    DigSound copied, read;
    // One sample owns a copy of a pack entry, the other the bytes of a file. Free clears the
    // record's pointer for both, unlike for a borrowed entry, so a later play is refused with 0
    // rather than reading released memory.
    ASSERT_EQ(copied.LoadFromPack(pack, 0, 1), 0);
    ASSERT_EQ(read.LoadFile("shot.wav"), 0);
    copied.Free();
    read.Free();
    EXPECT_EQ(copied.playRecord.snd, nullptr);
    EXPECT_EQ(read.playRecord.snd, nullptr);
    EXPECT_EQ(dws_DPlay(&copied.playRecord), 0u);
    EXPECT_EQ(dws_DPlay(&read.playRecord), 0u);
    EXPECT_EQ(dws_test::PlayingCount(), 0);
}

TEST_F(Samples, CopiedEntryOutlivesThePack) {
    DigSound s;
    ASSERT_EQ(s.LoadFromPack(pack, 0, 1), 0);
    const u8* entry = nullptr;
    pack.GetEntry(&entry, 0);
    EXPECT_NE(s.data, entry);
    EXPECT_EQ(s.mappedOrBorrowed, 0);
    // Closed before the play, so the sound can come only from the sample's own copy.
    pack.Close();
    ASSERT_EQ(dws_DPlay(&s.playRecord), 1u);
    EXPECT_EQ(Mix(1)[0], 7000);
}

TEST_F(Samples, EntryBeyondThePackGivesAnEmptySampleThatDoesNotPlay) {
    DigSound s;
    // Index 2 is the first one past the two entries. The load still returns 0 for such an index,
    // so a caller has to look at the data pointer or at the result of the play to notice the empty
    // sample.
    for (int index : {2, 1000, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(s.LoadFromPack(pack, index, 0), 0);
        EXPECT_EQ(s.data, nullptr);
        EXPECT_EQ(s.size, 0u);
        EXPECT_EQ(dws_DPlay(&s.playRecord), 0u);
    }
    EXPECT_EQ(dws_test::PlayingCount(), 0);
}

TEST_F(Samples, FileAndMappedLoadsPlayAndMissingFilesFail) {
    DigSound read, mapped;
    ASSERT_EQ(read.LoadFile("shot.wav"), 0);
    EXPECT_EQ(read.size, shot.size());
    EXPECT_EQ(read.mappedOrBorrowed, 0);
    ASSERT_EQ(mapped.LoadMapped("shot.wav"), 0);
    EXPECT_EQ(mapped.size, shot.size());
    EXPECT_EQ(mapped.mappedOrBorrowed, 1);
    EXPECT_NE(mapped.fileHandle, nullptr);
    EXPECT_NE(mapped.mappingHandle, nullptr);
    ASSERT_EQ(dws_DPlay(&read.playRecord), 1u);
    ASSERT_EQ(dws_DPlay(&mapped.playRecord), 1u);
    // Both plays sound together and the mixer adds them: 7000 + 7000 = 14000.
    EXPECT_EQ(Mix(1)[0], 14000);

    // Loading again without Free releases what was held before.
    ASSERT_EQ(mapped.LoadMapped("shot.wav"), 0);
    // The reload may also change the kind of source, here from file bytes to a copied pack entry.
    ASSERT_EQ(read.LoadFromPack(pack, 1, 1), 0);
    mapped.Free();
    EXPECT_EQ(mapped.fileHandle, nullptr);
    EXPECT_EQ(mapped.mappingHandle, nullptr);
    EXPECT_EQ(mapped.data, nullptr);

    DigSound missing;
    EXPECT_EQ(missing.LoadFile("nothing.wav"), -1);
    EXPECT_EQ(missing.LoadMapped("nothing.wav"), -1);
    EXPECT_EQ(missing.data, nullptr);
}

TEST_F(Samples, ASampleReleasedWhilePlayingKeepsSoundingSafely) {
    // The library keeps its own converted copy, so the bytes may go while the play runs.
    auto* s = new DigSound;
    ASSERT_EQ(s->LoadFromPack(pack, 0, 1), 0);
    ASSERT_EQ(dws_DPlay(&s->playRecord), 1u);
    // Read before the delete, since the record goes away with the sample.
    const uint16_t num = s->playRecord.soundNum;
    delete s;
    // Index 18 is the left side of the tenth frame (2 * 9), so the play is checked beyond its
    // first frame.
    EXPECT_EQ(Mix(10)[18], 7000);
    EXPECT_TRUE(dws_test::IsPlaying(num));
}

TEST_F(Samples, NotifyingSampleReportsItsEndToTheMainWindow) {
    DigSound s(1);
    ASSERT_EQ(s.LoadFromPack(pack, 1, 0), 0); // 20 ms
    ASSERT_EQ(dws_DPlay(&s.playRecord), 1u);
    // At 10 ms the 20 ms step is still playing and no message may be waiting. The next 20 ms bring
    // the clock to 30 ms, past its end, and exactly one message must then carry the play's number.
    platform::AdvanceClock(10);
    EXPECT_EQ(TakeEndMessages(), 0);
    platform::AdvanceClock(20);
    WPARAM num = 0;
    EXPECT_EQ(TakeEndMessages(&num), 1);
    EXPECT_EQ(num, s.playRecord.soundNum);
}

// ---- SoundSystem -------------------------------------------------------------------------------

class SoundSystemTest : public Samples {
protected:
    void SetUp() override {
        Samples::SetUp();
        // Stops the library the base fixture started, so that a running library in these tests is
        // the work of the SoundSystem constructor.
        dws_Kill();
    }
};

TEST_F(SoundSystemTest, StartsTheLibraryAndShutsItDown) {
    // On the heap, so the test can destroy it midway and look at the library afterwards. The
    // sample loaded below is still playing at that moment, and the shut-down must end it too.
    auto* system = new SoundSystem(64, 16);
    EXPECT_TRUE(dws_test::Running());
    EXPECT_EQ(system->count, 0);
    EXPECT_EQ(system->settings.flags, 0u);
    EXPECT_EQ(system->settings.bits, 16);
    EXPECT_EQ(system->settings.voices, 64);
    EXPECT_EQ(system->settings.bufferMs, 16);
    EXPECT_NE(system->detectResults.flags & dws_detect_DIGITAL, 0u);
    DigSound* s = system->LoadSoundFromPack(pack, 0, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(dws_DPlay(&s->playRecord), 1u);
    delete system;
    EXPECT_FALSE(dws_test::Running());
    EXPECT_EQ(dws_test::PlayingCount(), 0);
}

TEST_F(SoundSystemTest, LoadsFillSlotsInOrderAndFailuresAreNotCounted) {
    SoundSystem system(64, 16);
    // A failed load returns null and leaves the count at 0, so the next successful load takes slot
    // 0.
    EXPECT_EQ(system.LoadSound("nothing.wav"), nullptr);
    EXPECT_EQ(system.LoadSoundMapped("nothing.wav"), nullptr);
    EXPECT_EQ(system.count, 0);
    DigSound* a = system.LoadSound("shot.wav");
    DigSound* b = system.LoadSoundMapped("shot.wav");
    EXPECT_EQ(system.LoadSound("nothing.wav"), nullptr);
    DigSound* c = system.LoadSoundFromPack(pack, 1, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a->slot, 0);
    EXPECT_EQ(b->slot, 1);
    EXPECT_EQ(c->slot, 2); // the failed load's slot was reused
    EXPECT_EQ(system.sounds[2], c);
    EXPECT_EQ(system.count, 3);
    EXPECT_EQ(system.sounds[3], nullptr);

    // At most 64 samples are held; a load beyond them is refused.
    while (system.count < SoundSystem::kMaxSounds) {
        // Runs from 3 held samples up to 64, that is 61 more loads. Borrowed entries will do, as
        // each load takes a slot of its own even for the same pack entry.
        ASSERT_NE(system.LoadSoundFromPack(pack, 0, 0), nullptr);
    }
    EXPECT_EQ(system.LoadSoundFromPack(pack, 0, 0), nullptr);
    EXPECT_EQ(system.count, 64);
}

TEST_F(SoundSystemTest, ClearSoundsStopsEverythingAndEmptiesTheSlots) {
    SoundSystem system(64, 16);
    DigSound* held = system.LoadSoundFromPack(pack, 0, 0);
    ASSERT_NE(held, nullptr);
    DigSound own; // a sample of a screen's own, not held by the system
    ASSERT_EQ(own.LoadFromPack(pack, 1, 0), 0);
    own.playRecord.count = 0;
    ASSERT_EQ(dws_DPlay(&held->playRecord), 1u);
    ASSERT_EQ(dws_DPlay(&own.playRecord), 1u);
    // Stops the sample outside the slots as well as the held one. No frames are mixed between the
    // plays and this call, so neither has run out by itself.
    system.ClearSounds();
    EXPECT_EQ(system.count, 0);
    EXPECT_EQ(system.sounds[0], nullptr);
    EXPECT_EQ(dws_test::PlayingCount(), 0);
    // Loading works again after clearing, and counting restarts from zero.
    EXPECT_NE(system.LoadSoundFromPack(pack, 0, 0), nullptr);
    EXPECT_EQ(system.count, 1);
}

} // namespace
