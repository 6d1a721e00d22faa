// The practice mission played as a new player would: the road from the main menu starts it, the
// player only ends his units' turns, and the computer side moves, shoots and ends its own turns;
// two runs repeat.
#include "road.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using rungame::Occurrences;

std::string Script() {
    // Held four seconds on the training screen: the stick the roster completes lands where the
    // Germans find it in range.
    std::string script = road::ToPracticeAfter(4000);
    for (int i = 0; i < 150; ++i) {
        script += "key SPACE tap\nwait 200\n";
    }
    script += "snap later.bmp\n";
    return script;
}

TEST(PracticeAi, ComputerSideActsAndTwoRunsRepeat) {
    const std::string script = Script();
    rungame::RunResult first = rungame::RunGame(script, {}, 120);
    rungame::RunResult second = rungame::RunGame(script, {}, 120);
    ASSERT_FALSE(first.timedOut);
    const std::string log = first.ReadText("eventlog.txt");
    EXPECT_GT(Occurrences(log, "AI: Looking around once"), 0u);
    EXPECT_GT(Occurrences(log, "AI looking for better location, if any"), 0u);
    EXPECT_GT(Occurrences(log, "AI is moving to a better location."), 0u);
    EXPECT_GT(Occurrences(log, "AI is making an Aimed Shot."), 0u);
    EXPECT_TRUE(std::regex_search(log, std::regex("Small arms shot: .* hits [1-9]")));
    EXPECT_EQ(log, second.ReadText("eventlog.txt"));
    EXPECT_EQ(first.ReadText("later.bmp"), second.ReadText("later.bmp"));
    EXPECT_EQ(first.ReadText("errorlog.txt").find("AI routine somehow"), std::string::npos);
}

} // namespace
