// The real program, run headless twice with the same script, does exactly the same: same
// pictures, same log, same exit.
#include "platform_test.h"
#include "run_game.h"

namespace {

TEST(HeadlessRun, SameScriptGivesTheSameRun) {
    const std::string script = "wait 300\nsnap first.bmp\nmove 320 240\nwait 100\n"
                               "click 10 10\nrclick 630 470\ntype zan\nwait 500\n"
                               "snap second.bmp\n";
    auto one = rungame::RunGame(script);
    auto two = rungame::RunGame(script);
    ASSERT_FALSE(one.timedOut);
    ASSERT_FALSE(two.timedOut);
    EXPECT_EQ(one.exitCode, 0) << one.ReadText("zan-stderr.txt");
    EXPECT_EQ(two.exitCode, 0);
    for (const char* shot : {"first.bmp", "second.bmp"}) {
        SCOPED_TRACE(shot);
        rungame::Bmp bmp = one.ReadBmp(shot);
        ASSERT_TRUE(bmp.ok);
        EXPECT_EQ(bmp.width, 640);
        EXPECT_EQ(bmp.height, 480);
        EXPECT_EQ(one.ReadText(shot), two.ReadText(shot));
    }
    EXPECT_EQ(one.ReadText("uberlog.txt"), two.ReadText("uberlog.txt"));
}

} // namespace
