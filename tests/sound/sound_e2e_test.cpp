// The game starts its sound system with the two sound packs and shuts it down again; damaged or
// missing packs cost the sounds, never the run.
#include "run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

const char* kScript = "wait 300\nclose\n";

TEST(SoundE2e, GameRunsAndQuitsWithTheSoundPacks) {
    rungame::RunResult run = rungame::RunGame(kScript);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.ReadText("errorlog.txt").find("Sound:"), std::string::npos);
}

TEST(SoundE2e, DamagedOrMissingPacksDoNotStopTheGame) {
    const std::string dir = rungame::MakeRunDirectory();
    {
        std::ofstream arms(dir + "/snd/arms.gpk", std::ios::binary | std::ios::trunc);
        // Two entries whose offsets run past the end of the file.
        const char bytes[] = {2, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0x7F, 0x7F, 0, 0, 'x'};
        arms.write(bytes, sizeof(bytes));
    }
    std::filesystem::remove(dir + "/snd/footstep.gpk");
    rungame::RunResult run = rungame::RunGameIn(dir, kScript);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    const std::string errors = run.ReadText("errorlog.txt");
    EXPECT_NE(errors.find("footstep.gpk"), std::string::npos);
    EXPECT_NE(errors.find("arms.gpk"), std::string::npos);
}

} // namespace
