// The options and score screens in the real program, headless, as a new player meets them: the
// practice mission started from the menu, F1 opens the options, the mouse sets the effects
// volume to its top and the hardest difficulty, Escape returns; F12 ends the practice and the
// score screen shows its debriefing until Escape. Two runs give the same pictures and files.
#include "road.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kScript = std::string(road::kToPractice) + R"(key F1 tap
wait 500
click 600 160
wait 100
click 440 440
wait 100
snap options1.bmp
wait 200
snap options2.bmp
key ESCAPE tap
wait 800
key F12 tap
wait 1500
snap score.bmp
key ESCAPE tap
wait 800
key ESCAPE tap
wait 500
key ESCAPE tap
wait 500
)";

int Changed(const rungame::Bmp& a, const rungame::Bmp& b, int left, int top, int right,
            int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            n += !(a.Pixel(x, y) == b.Pixel(x, y));
        }
    }
    return n;
}

int Bright(const rungame::Bmp& a, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const rungame::Rgb p = a.Pixel(x, y);
            n += p.r > 180 && p.g > 180 && p.b > 180;
        }
    }
    return n;
}

struct Runs {
    rungame::RunResult first;
    rungame::RunResult second;
};

Runs& Played() {
    static Runs* runs = [] {
        Runs* r = new Runs;
        r->first = rungame::RunGame(kScript, {}, 120);
        r->second = rungame::RunGame(kScript, {}, 120);
        return r;
    }();
    return *runs;
}

TEST(FrontEndScreensRun, OptionsByMouseReachGameIniAndKeepTheRest) {
    const rungame::RunResult& run = Played().first;
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string ini = run.ReadText("game.ini");
    for (const char* line : {"soundFXVolume=192", "musicVolume=80", "voiceVolume=80",
                             "ContrastAdjustment=100", "BrightnessAdjustment=100",
                             "GammaAdjustment=100", "Difficulty=2", "[Install]", "InstallType=2"}) {
        EXPECT_NE(ini.find(line), std::string::npos) << line;
    }
    // The effects knob stands at the right end of its track: its white mark at x 550..553.
    rungame::Bmp a = run.ReadBmp("options1.bmp");
    rungame::Bmp b = run.ReadBmp("options2.bmp");
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(Bright(a, 550, 145, 553, 175), 4 * 31);
    EXPECT_EQ(Bright(a, 353 + 75 + 52, 145, 353 + 75 + 55, 175), 0);
    // Only the hardest difficulty's stars twinkle now.
    EXPECT_GT(Changed(a, b, 432, 430, 530, 461), 0);
    EXPECT_EQ(Changed(a, b, 144, 430, 352, 461), 0);
    const std::string log = run.ReadText("eventlog.txt");
    const size_t options = log.find("RunOptionsScreen");
    const size_t score = log.find("RunScoreScreen");
    // The road passes the base on its way in: the base that counts comes after the score.
    const size_t base = score == std::string::npos ? score : log.find("RunBase", score);
    ASSERT_NE(options, std::string::npos);
    ASSERT_NE(score, std::string::npos);
    ASSERT_NE(base, std::string::npos);
    EXPECT_LT(options, score);
    EXPECT_LT(score, base);
}

TEST(FrontEndScreensRun, PracticeScoreShowsTheDebriefingWithoutAHeading) {
    const rungame::RunResult& run = Played().first;
    ASSERT_FALSE(run.timedOut);
    rungame::Bmp shot = run.ReadBmp("score.bmp");
    ASSERT_TRUE(shot.ok);
    rungame::Bmp still = rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/score.gef");
    ASSERT_TRUE(still.ok);
    // No heading or score line on the practice's debriefing; the memo's text in its box.
    EXPECT_EQ(Changed(shot, still, 120, 40, 520, 95), 0);
    EXPECT_GT(Bright(shot, 100, 120, 540, 200), 200);
    EXPECT_EQ(Bright(still, 100, 120, 540, 200), 0);
}

TEST(FrontEndScreensRun, TwoRunsRepeat) {
    Runs& runs = Played();
    ASSERT_FALSE(runs.first.timedOut);
    ASSERT_FALSE(runs.second.timedOut);
    for (const char* snap : {"options1.bmp", "options2.bmp", "score.bmp"}) {
        EXPECT_EQ(runs.first.ReadText(snap), runs.second.ReadText(snap)) << snap;
    }
    EXPECT_EQ(runs.first.ReadText("game.ini"), runs.second.ReadText("game.ini"));
    EXPECT_EQ(runs.first.ReadText("eventlog.txt"), runs.second.ReadText("eventlog.txt"));
}

} // namespace
