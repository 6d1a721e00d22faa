// The orders of the farm's sentry read in play, headless, from the main menu, with the stick's
// own weapons: the stick is chosen and lands as in the fight run (the first man four cells west
// and three south of the sentry); the first man looks around until he sees the sentry, puts him
// out of action with a snap shot of his pistol and walks a cell of plough towards him, as far as
// the points the shot leaves him pay. Space passes the rounds back to him: on his second turn he
// walks up beside the sentry, on his third (Read orders costs more than the points the walk
// leaves him) Read orders on the sentry's cell opens the letter screen, and Esc closes it.
#include "road.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Presses of Space until the round comes back to him, after the first turn and after the second.
constexpr int kRoundPresses = 47;
constexpr int kSecondRoundPresses = 27;

// The view is centred on the first man with Home (his cell at (320, 192) to (351, 223)); the
// command menu opened there has Walk at (338, 210), Snap shot at (371, 274) and Read orders at
// (474, 242). The sentry's cell is first the one at (448, 96) to (479, 127); after the walks it
// is the one at (352, 160) to (383, 191), north-east of him.
std::string Script() {
    std::string s = road::ToPracticeChoosingAfter(4000) + R"(move 320 200
wait 100
type velvetcup
wait 200
key HOME tap
wait 300
snap me.bmp
key F8 tap
wait 1500
key F8 tap
wait 1500
)";
    s += R"(rclick 320 200
wait 300
move 371 274
wait 100
click 371 274
wait 200
move 464 112
wait 200
click 464 112
move 560 300
wait 2500
snap shot.bmp
rclick 320 200
wait 300
move 338 210
wait 100
click 338 210
wait 200
move 368 208
wait 200
click 368 208
wait 3000
)";
    for (int i = 0; i < kRoundPresses; ++i) {
        s += "key SPACE tap\nwait 700\nsnap r" + std::to_string(i) + ".bmp\n";
    }
    // The computer's side plays its units before his turn comes.
    s += R"(wait 7000
key HOME tap
wait 300
rclick 320 200
wait 300
move 338 210
wait 100
click 338 210
wait 200
move 400 144
wait 200
click 400 144
wait 4000
)";
    for (int i = 0; i < kSecondRoundPresses; ++i) {
        s += "key SPACE tap\nwait 700\nsnap s" + std::to_string(i) + ".bmp\n";
    }
    return s + R"(wait 1000
key HOME tap
wait 300
snap near.bmp
rclick 320 200
wait 300
move 474 242
wait 100
click 474 242
wait 200
move 368 176
wait 200
click 368 176
wait 1500
snap letter.bmp
key ESCAPE tap
wait 1000
snap back.bmp
key ESCAPE tap
wait 500
key ESCAPE tap
wait 500
key ESCAPE tap
wait 500
)";
}

TEST(LetterRoad, TheSentrysOrdersAreReadOnTheLetterScreen) {
    const rungame::RunResult run = rungame::RunGame(Script(), {}, 300);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string eventlog = run.ReadText("eventlog.txt");
    // His own pistol put the sentry out of action.
    EXPECT_EQ(eventlog.find("Soldier::CommandShotIncap"),
              eventlog.find("Soldier::CommandShotIncap -- removing from lists"));
    EXPECT_NE(eventlog.find("Soldier::CommandShotIncap"), std::string::npos);

    // The letter screen: the paper over the whole memo, with lines of black type at its top,
    // where the tactical view had the plough field; Esc brings the tactical view back.
    const rungame::Bmp near = run.ReadBmp("near.bmp");
    const rungame::Bmp letter = run.ReadBmp("letter.bmp");
    const rungame::Bmp back = run.ReadBmp("back.bmp");
    ASSERT_TRUE(near.ok);
    ASSERT_TRUE(letter.ok);
    ASSERT_TRUE(back.ok);
    const rungame::Rgb paper = letter.Pixel(300, 400);
    int ink = 0;
    int onPaper = 0;
    for (int y = 90; y < 430; ++y) {
        for (int x = 170; x < 470; ++x) {
            const rungame::Rgb c = letter.Pixel(x, y);
            ink += c.r < 40 && c.g < 40 && c.b < 40;
            onPaper += c == paper;
        }
    }
    EXPECT_GT(ink, 300);
    EXPECT_GT(onPaper, 300 * 340 * 8 / 10);
    EXPECT_FALSE(paper == near.Pixel(300, 400));
    int same = 0;
    for (int y = 0; y < 352; y += 4) {
        for (int x = 0; x < 640; x += 4) {
            same += back.Pixel(x, y) == near.Pixel(x, y);
        }
    }
    EXPECT_GT(same, 160 * 88 * 9 / 10);
}

} // namespace
