// The first practice mission played to its end from the main menu, headless: the stick lands as
// in the fight run, the typed codes clear the harness and put every German out of action, and the
// turn change that follows ends the mission on the score screen. No German may be left that the
// practice kit cannot stop: the practice maps hold no vehicles.
#include "road.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rungame::Occurrences;

std::string Script() {
    return road::ToPracticeAfter(4000) + R"(move 320 200
wait 100
type velvetcup
wait 200
key HOME tap
wait 300
type mapledog
wait 1500
snap down.bmp
key SPACE tap
wait 3000
snap end.bmp
key ESCAPE tap
wait 500
key ESCAPE tap
wait 500
key ESCAPE tap
wait 500
)";
}

const rungame::RunResult& Played() {
    static const rungame::RunResult run = rungame::RunGame(Script(), {}, 120);
    return run;
}

TEST(PracticeEnd, TheMissionEndsOnTheScoreScreenWhenNoGermanIsLeft) {
    const rungame::RunResult& run = Played();
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string eventlog = run.ReadText("eventlog.txt");
    EXPECT_GE(Occurrences(eventlog, "Soldier::CommandShotIncap -- removing from lists"), 9);

    // The turn change finds no German and the training ends on the score screen, without the
    // mission being given up.
    EXPECT_EQ(Occurrences(eventlog, "RunScoreScreen"), 1);
    const rungame::Bmp down = run.ReadBmp("down.bmp");
    const rungame::Bmp end = run.ReadBmp("end.bmp");
    ASSERT_TRUE(down.ok);
    ASSERT_TRUE(end.ok);
    int different = 0;
    for (int y = 0; y < 480; y += 4) {
        for (int x = 0; x < 640; x += 4) {
            different += !(end.Pixel(x, y) == down.Pixel(x, y));
        }
    }
    EXPECT_GT(different, 160 * 120 / 2);
}

} // namespace
