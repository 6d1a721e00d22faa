// The real program headless: in a practice mission reached from the main menu, F2 and F3 open no
// load/save screen and change no saved game, even with a power cut set at the first change under
// "save\"; two runs of the script give the same pictures and logs.
#include "road.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string kScript = std::string(road::kToPractice) + R"(move 320 200
wait 300
snap before.bmp
key F2 tap
wait 300
snap afterF2.bmp
key F3 tap
wait 300
snap afterF3.bmp
)";

// Every path under "save/" of a run, with the files' sizes.
std::string SaveTree(const std::string& dir) {
    std::string tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir + "/save")) {
        tree += entry.path().lexically_relative(dir).generic_string();
        tree += entry.is_directory() ? "/\n" : " " + std::to_string(entry.file_size()) + "\n";
    }
    return tree;
}

TEST(PracticeSaveKeys, F2AndF3InPracticeChangeNoSavedGame) {
    rungame::RunResult first = rungame::RunGame(kScript, {{"ZAN_FAIL_FILE_OP", "1"}});
    ASSERT_FALSE(first.timedOut);
    EXPECT_EQ(first.exitCode, 0) << "no change under save\\ was made, so no cut";
    rungame::RunResult second = rungame::RunGame(kScript, {{"ZAN_FAIL_FILE_OP", "1"}});
    ASSERT_EQ(second.exitCode, 0);

    const rungame::Bmp before = first.ReadBmp("before.bmp");
    ASSERT_TRUE(before.ok);
    for (const char* shot : {"afterF2.bmp", "afterF3.bmp"}) {
        const rungame::Bmp after = first.ReadBmp(shot);
        ASSERT_TRUE(after.ok) << shot;
        EXPECT_EQ(after.bgr, before.bgr) << shot << ": the tactical screen stays";
        EXPECT_EQ(second.ReadBmp(shot).bgr, after.bgr) << shot << ": the same in both runs";
    }
    EXPECT_EQ(first.ReadText("savelog.txt").find("Entering SaveGame."), std::string::npos);
    EXPECT_EQ(first.ReadText("loadlog.txt").find("Entering LoadGame."), std::string::npos);
    EXPECT_EQ(SaveTree(first.dir), SaveTree(ZAN_DATA_DIR));
    EXPECT_EQ(first.ReadText("loadlog.txt"), second.ReadText("loadlog.txt"));
}

} // namespace
