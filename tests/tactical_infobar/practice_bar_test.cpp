// The bar in the practice mission as a new player uses it: the real program, headless, driven by
// a script through the tabs, the book, the map key and the end-turn lamp.
#include "run_game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kScript = R"(wait 300
key RETURN tap
wait 2000
move 300 400
wait 100
click 300 400
wait 300
snap weapons.bmp
click 530 465
wait 1500
snap book.bmp
click 520 400
wait 1000
click 600 464
wait 400
click 470 450
wait 300
move 45 380
wait 200
snap squad.bmp
click 600 464
wait 300
key F5 tap
wait 1000
snap key.bmp
key ESCAPE tap
wait 1000
snap back.bmp
click 497 400
wait 500
key F12 tap
wait 1500
key ESCAPE tap
wait 500
)";

int Differing(const rungame::Bmp& a, const rungame::Bmp& b, int top, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < 640; ++x) {
            n += !(a.Pixel(x, y) == b.Pixel(x, y));
        }
    }
    return n;
}

TEST(PracticeBar, TheViewsTheBookAndTheMapKeyOpenAndReturn) {
    rungame::RunResult run = rungame::RunGame(kScript);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const rungame::Bmp weapons = run.ReadBmp("weapons.bmp");
    const rungame::Bmp book = run.ReadBmp("book.bmp");
    const rungame::Bmp squad = run.ReadBmp("squad.bmp");
    const rungame::Bmp key = run.ReadBmp("key.bmp");
    const rungame::Bmp back = run.ReadBmp("back.bmp");
    ASSERT_TRUE(weapons.ok && book.ok && squad.ok && key.ok && back.ok);
    // The weapons and squad plates differ from each other; the book and the key fill the screen.
    EXPECT_GT(Differing(weapons, squad, 352, 479), 5000);
    EXPECT_GT(Differing(book, back, 0, 351), 20000);
    EXPECT_GT(Differing(key, back, 0, 351), 20000);
    // Two runs snap the same pictures.
    rungame::RunResult again = rungame::RunGame(kScript);
    const rungame::Bmp squad2 = again.ReadBmp("squad.bmp");
    EXPECT_EQ(Differing(squad, squad2, 0, 479), 0);
}

} // namespace
