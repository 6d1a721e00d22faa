// Start-up brings the sound system up after the two sound packs, and shut-down takes it down
// before closing them; a sample borrowed from a pack plays in between, as the tactical screen
// plays its effects.
#include "test_helpers.h"
#include "game/game_main.h"
#include "engine/app/screen_stack.h"
#include "engine/app/sound.h"
#include "sound/sound_fixture.h"

#include <filesystem>

namespace {

TEST(SoundStartup, SoundSystemAndPacksLiveFromStartUpToShutDown) {
    TempDir dir;
    const std::filesystem::path data(ZAN_DATA_DIR);
    std::filesystem::copy_file(data / "game.ini", "game.ini");
    std::filesystem::create_directory("snd");
    std::filesystem::copy_file(data / "snd" / "footstep.gpk", "snd/footstep.gpk");
    std::filesystem::copy_file(data / "snd" / "arms.gpk", "snd/arms.gpk");

    InitGame();
    LoadGameResources();
    ASSERT_NE(soundSystem, nullptr);
    EXPECT_TRUE(dws_test::Running());
    EXPECT_EQ(soundSystem->count, 0);
    EXPECT_EQ(footstepSounds.GetCount(), 20u);
    EXPECT_GE(armsSounds.GetCount(), 44u);

    // A blast as the tactical screen plays it: borrowed from the pack, at the effects volume.
    DigSound blast;
    ASSERT_EQ(blast.LoadFromPack(armsSounds, 31, 0), 0);
    blast.playRecord.lvol = blast.playRecord.rvol = 80;
    ASSERT_EQ(dws_DPlay(&blast.playRecord), 1u);
    EXPECT_TRUE(dws_test::IsPlaying(blast.playRecord.soundNum));
    dws_DDiscard(&blast.playRecord);
    blast.Free();

    ShutdownSystems();
    EXPECT_EQ(soundSystem, nullptr);
    EXPECT_FALSE(dws_test::Running());
    EXPECT_FALSE(footstepSounds.IsOpen());
    EXPECT_FALSE(armsSounds.IsOpen());
    FreeGame();
    ClearScreenStack();
    dws_layer::SetLogHook(nullptr);
}

} // namespace
