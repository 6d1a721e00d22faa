// A practice mission played to its end: every German falls to the typed code, the next turn
// change finds the German side empty and training goes on to the score screen, the base and the
// main menu. A German the stick's kit cannot harm (a tank) would keep the mission open for ever.
#include "run_game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PracticeEnd, TheFirstPracticeMissionEndsWhenNoGermanIsLeft) {
    std::string script = rungame::StartPracticeMission();
    // Lower case: the typed code takes every key's release, and Shift's would break it.
    script += "type plumtartgoblin\nwait 3000\n";
    for (int turn = 0; turn < 4; ++turn) {
        script += "key SPACE tap\nwait 600\n";
    }
    script += "wait 1000\n";
    rungame::RunResult run = rungame::RunGame(script, {}, 120);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string log = run.ReadText("eventlog.txt");
    const size_t started = log.find("Practice mission started from the main menu.");
    ASSERT_NE(started, std::string::npos) << log;
    const size_t score = log.find("RunScoreScreen", started);
    ASSERT_NE(score, std::string::npos) << "the practice mission did not end";
    const size_t base = log.find("RunBase", score);
    EXPECT_NE(base, std::string::npos);
    EXPECT_NE(log.find("RunMainMenu", base), std::string::npos);
}

} // namespace
