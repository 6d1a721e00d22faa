// The bar in the practice mission as a new player uses it: the real program, headless, driven by
// a script through the tabs, the book, the map key and the end-turn lamp.
#include "road.h"
#include "run_game.h"
#include "started_game.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using infobartest::PackPicture;

const std::string kScript = std::string(road::kToPractice) + R"(move 300 400
wait 100
snap main.bmp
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
move 300 300
wait 300
snap ended.bmp
)" + road::kLeave;

int Differing(const rungame::Bmp& a, const rungame::Bmp& b, int top, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < 640; ++x) {
            n += !(a.Pixel(x, y) == b.Pixel(x, y));
        }
    }
    return n;
}

// One run of the script for the whole suite.
class PracticeBar : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run = new rungame::RunResult(rungame::RunGame(kScript)); }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    static rungame::RunResult* run;
};
rungame::RunResult* PracticeBar::run = nullptr;

// The book's way out and its pages' buttons show at rest, with the pointer away from them:
// Previous, Next, Equipment and Exit each draw light marks or words on their plate.
TEST_F(PracticeBar, TheBooksButtonsShowAtRest) {
    const rungame::Bmp book = run->ReadBmp("book.bmp");
    ASSERT_TRUE(book.ok);
    const struct {
        int left, top, right, bottom;
    } spots[] = {
        {73, 394, 116, 419}, {117, 394, 160, 419}, {208, 384, 290, 429}, {477, 384, 567, 429}};
    for (const auto& r : spots) {
        int light = 0;
        for (int y = r.top; y <= r.bottom; ++y) {
            for (int x = r.left; x <= r.right; ++x) {
                const rungame::Rgb p = book.Pixel(x, y);
                light += p.r + p.g + p.b > 450;
            }
        }
        EXPECT_GT(light, 40) << "the button at " << r.left << "," << r.top << " is not drawn";
    }
}

TEST_F(PracticeBar, TheViewsTheBookAndTheMapKeyOpenAndReturn) {
    ASSERT_FALSE(run->timedOut);
    EXPECT_EQ(run->exitCode, 0);
    const rungame::Bmp weapons = run->ReadBmp("weapons.bmp");
    const rungame::Bmp book = run->ReadBmp("book.bmp");
    const rungame::Bmp squad = run->ReadBmp("squad.bmp");
    const rungame::Bmp key = run->ReadBmp("key.bmp");
    const rungame::Bmp back = run->ReadBmp("back.bmp");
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

// The data set's packs, opened from a scratch directory that links its folders, and its palette.
class DataSet {
public:
    DataSet() {
        infobartest::LinkDataSet();
        act = rungame::ReadTextFile(std::string(ZAN_DATA_DIR) + "/pal.act");
    }
    rungame::Rgb Colour(uint8_t i) const {
        return rungame::Rgb{static_cast<uint8_t>(act[i * 3u]),
                            static_cast<uint8_t>(act[i * 3u + 1]),
                            static_cast<uint8_t>(act[i * 3u + 2])};
    }
    // The palette index of colours whose colour the pixel shows, or -1.
    int StateColour(const rungame::Rgb& pixel, const std::set<int>& colours) const {
        for (int c : colours) {
            if (pixel == Colour(static_cast<uint8_t>(c))) {
                return c;
            }
        }
        return -1;
    }
    // The share of the picture's drawn pixels that the 8-bit screen shows at (x0, y0), leaving
    // out the screen points skip names; 0 when fewer than 20 are left.
    template <class Skip>
    double Shown(const rungame::Bmp& shot, const PackPicture& p, int x0, int y0, Skip skip) const {
        int drawn = 0, same = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (!p.Drawn(x, y) || skip(x0 + x, y0 + y)) {
                    continue;
                }
                ++drawn;
                same += shot.Pixel(x0 + x, y0 + y) == Colour(p.Index(x, y));
            }
        }
        return drawn >= 20 ? static_cast<double>(same) / drawn : 0.0;
    }
    double Shown(const rungame::Bmp& shot, const PackPicture& p, int x0, int y0) const {
        return Shown(shot, p, x0, y0, [](int, int) { return false; });
    }
    // The characters whose face (entry 3c + face of "portraits.gpk") the screen shows whole at
    // (x0, y0).
    template <class Skip>
    std::vector<int> Faces(const rungame::Bmp& shot, int face, int x0, int y0, Skip skip) {
        std::vector<PackPicture>& pictures = faces[face];
        if (pictures.empty()) {
            for (int c = 0; c < kCharacters; ++c) {
                pictures.push_back(infobartest::DecodeEntry("stills/portraits.gpk", 3 * c + face));
            }
        }
        std::vector<int> found;
        for (int c = 0; c < kCharacters; ++c) {
            if (pictures[static_cast<size_t>(c)].ok &&
                Shown(shot, pictures[static_cast<size_t>(c)], x0, y0, skip) == 1.0) {
                found.push_back(c);
            }
        }
        return found;
    }

    static constexpr int kCharacters = 158;
    TempDir dir;
    std::string act;
    std::map<int, std::vector<PackPicture>> faces;
};

// A square of 41 pixels around the pointer, where the pointer may cover a picture.
auto AwayFrom(int px, int py) {
    return [px, py](int x, int y) {
        return x >= px - 20 && x <= px + 20 && y >= py - 20 && y <= py + 20;
    };
}

TEST_F(PracticeBar, TheMainViewAndTheSquadShowThePacksPictures) {
    ASSERT_FALSE(run->timedOut);
    const rungame::Bmp main = run->ReadBmp("main.bmp");
    const rungame::Bmp squad = run->ReadBmp("squad.bmp");
    const rungame::Bmp ended = run->ReadBmp("ended.bmp");
    ASSERT_TRUE(main.ok && squad.ok && ended.ok);
    DataSet data;
    ASSERT_EQ(data.act.size(), 768u);
    const PackPicture continueLamp = infobartest::DecodeEntry("stills/infobar.gpk", 3);
    const PackPicture endTurnLamp = infobartest::DecodeEntry("stills/infobar.gpk", 4);
    ASSERT_TRUE(continueLamp.ok && endTurnLamp.ok);

    // The soldier whose turn it is: one face of the pack, whole, in the portrait spot; the lamp
    // of the end of the turn lit, the one of a carried-over move dark.
    const std::vector<int> current = data.Faces(main, 1, 123, 359, AwayFrom(300, 400));
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(data.Shown(main, endTurnLamp, 487, 393), 1.0);
    EXPECT_LT(data.Shown(main, continueLamp, 487, 365), 0.5);
    const PackPicture plate = infobartest::DecodeEntry("stills/infobar.gpk", 0);
    const int lampRight = 487 + continueLamp.width - 1, lampBottom = 365 + continueLamp.height - 1;
    EXPECT_EQ(data.Shown(main, plate, 0, 352,
                         [&](int x, int y) {
                             return x < 487 || x > lampRight || y < 365 || y > lampBottom;
                         }),
              1.0);
    // After the end-turn lamp the next man has the turn and the lamp lights for him.
    const std::vector<int> next = data.Faces(ended, 1, 123, 359, AwayFrom(300, 300));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NE(next[0], current[0]);
    EXPECT_EQ(data.Shown(ended, endTurnLamp, 487, 393), 1.0);

    // The squad: the first slots each framed in one state colour around one slot face, the man
    // of the first turn among them; the slots after the last member are empty.
    const std::set<int> stateColours = {250, 215, 249, 253, 1, 251, 252};
    auto pointer = AwayFrom(45, 380);
    std::set<int> members;
    int filled = 0;
    for (int k = 0; k < 18; ++k) {
        SCOPED_TRACE(k);
        const int left = k < 12 ? 20 + 50 * k : k < 15 ? 60 + 50 * (k - 12) : 420 + 50 * (k - 15);
        const int top = k < 12 ? 357 : 412;
        std::set<int> outline;
        auto frame = [&](int x, int y) {
            if (!pointer(x, y)) {
                outline.insert(data.StateColour(squad.Pixel(x, y), stateColours));
            }
        };
        for (int i = 0; i <= 40; ++i) {
            frame(left + i, top);
            frame(left + i, top + 50);
        }
        for (int j = 0; j <= 50; ++j) {
            frame(left, top + j);
            frame(left + 40, top + j);
        }
        const bool framed = outline.size() == 1 && *outline.begin() >= 0;
        if (!framed) {
            EXPECT_EQ(filled, k) << "a member after an empty slot";
            continue;
        }
        ++filled;
        // The face inside the frame (the frame's top row and left column cover its edges).
        const std::vector<int> face = data.Faces(squad, 2, left, top, [&](int x, int y) {
            return x == left || y == top || pointer(x, y);
        });
        ASSERT_EQ(face.size(), 1u);
        members.insert(face[0]);
    }
    EXPECT_GT(filled, 0);
    EXPECT_EQ(static_cast<int>(members.size()), filled);
    EXPECT_EQ(members.count(current[0]), 1u);
}

} // namespace
