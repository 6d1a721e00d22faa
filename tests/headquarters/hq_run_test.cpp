// The real program played headless as a new player goes: New campaign, the base's headquarters
// building, the map table (scrolled to its foot), the briefing folder, back to the base, the
// stand-in barracks' stick, the airfield's random seating and launch, the first clip skipped with
// Space, the summary, and the landing. The snaps are checked against the data set's stills and
// packs, the campaign record the mission saves against the summary, and two runs are the same.
#include "base/bytes.h"
#include "model/scenario/campaign.h"
#include "model/scenario/map_grid.h"
#include "road.h"
#include "run_game.h"
#include "tactical_infobar/started_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kScript = R"(wait 300
move 320 188
wait 50
key RETURN tap
wait 500
click 320 215
wait 300
snap room.bmp
click 250 200
wait 300
move 320 479
wait 1500
snap map.bmp
key ESCAPE tap
wait 300
click 300 410
wait 300
key LEFT tap
key LEFT tap
wait 100
snap folder.bmp
key ESCAPE tap
wait 300
click 590 440
wait 300
)" + std::string(road::kCompleteTheStick) +
                            road::kKitTheStick + R"(wait 300
click 80 370
wait 500
click 390 440
wait 300
click 487 440
wait 800
key SPACE tap
wait 2500
snap summary.bmp
key ESCAPE tap
wait 4000
snap landing.bmp
key ESCAPE tap
wait 1000
)";

using Runs = std::pair<rungame::RunResult, rungame::RunResult>;
Runs* runs = nullptr;

class HQRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs = new Runs(rungame::RunGame(kScript, {}, 120), rungame::RunGame(kScript, {}, 120));
    }
    static void TearDownTestSuite() {
        delete runs;
        runs = nullptr;
    }
    const rungame::RunResult& Run() const { return runs->first; }
};

rungame::Bmp Still(const std::string& name) {
    return rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/" + name);
}

bool Same(const rungame::Bmp& a, const rungame::Bmp& b, int l, int t, int r, int bottom) {
    for (int y = t; y <= bottom; ++y) {
        for (int x = l; x <= r; ++x) {
            if (!(a.Pixel(x, y) == b.Pixel(x, y))) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(HQRun, TheRoomTheMapAndTheFolderShowTheirPictures) {
    ASSERT_EQ(Run().exitCode, 0) << Run().ReadText("zan-stderr.txt");
    const rungame::Bmp room = Run().ReadBmp("room.bmp");
    ASSERT_TRUE(room.ok);
    EXPECT_TRUE(Same(room, Still("headq.gef"), 20, 40, 150, 210));
    // The map at its foot (view 234): operation 0's place (row 4, column 3) is map 212.
    const rungame::Bmp map = Run().ReadBmp("map.bmp");
    ASSERT_TRUE(map.ok);
    const infobartest::PackPicture tile =
        infobartest::DecodeEntry("stills/tmaps.gpk", MissionMapTable[0][5][4]);
    ASSERT_TRUE(tile.ok);
    int differ = 0;
    for (int y = 8; y < 36; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (tile.Drawn(x, y)) {
                const infobartest::Colour c = tile.OwnColour(x, y);
                differ +=
                    !(map.Pixel(320 + x, 20 + 88 * 4 - 234 + y) == rungame::Rgb{c.r, c.g, c.b});
            }
        }
    }
    EXPECT_EQ(differ, 0);
    // Two turns forward from the first page of the company's two-page briefing: the standing
    // orders' first page, on the second folder.
    const rungame::Bmp folder = Run().ReadBmp("folder.bmp");
    ASSERT_TRUE(folder.ok);
    EXPECT_TRUE(Same(folder, Still("hqfold01.gef"), 560, 180, 590, 220));
    EXPECT_FALSE(Same(folder, Still("hqfold00.gef"), 560, 180, 590, 220));
}

TEST_F(HQRun, TheSummaryAgreesWithTheRecordsAndTheLandedMenAreOnTheMap) {
    ASSERT_EQ(Run().exitCode, 0);
    const std::string bytes = Run().ReadText("save/campaign.sav");
    ASSERT_EQ(bytes.size(), Campaign::kSize);
    Campaign campaign;
    ByteReader in(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
    ASSERT_TRUE(campaign.Read(in));
    const rungame::Bmp summary = Run().ReadBmp("summary.bmp");
    ASSERT_TRUE(summary.ok);
    const int left[3] = {10, 220, 430};
    const int right[3] = {59, 269, 480};
    const int top[6] = {72, 130, 188, 246, 304, 362};
    int landed = 0;
    for (int i = 0; i < 18; ++i) {
        const CampaignSoldierRecord& record = campaign.soldiers[i];
        const int x0 = right[i / 6] + 2;
        const int x1 = i / 6 < 2 ? left[i / 6 + 1] - 6 : 636;
        auto has = [&](rungame::Rgb colour) {
            for (int y = top[i % 6] + 25; y < top[i % 6] + 52; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    if (summary.Pixel(x, y) == colour) {
                        return true;
                    }
                }
            }
            return false;
        };
        const rungame::Rgb red{255, 20, 20}, brown{193, 129, 20}, purple{121, 0, 163};
        switch (record.landingResult) {
        case 2: // on another map
            EXPECT_TRUE(has(brown)) << i;
            break;
        case 3: // the parachute failed
            EXPECT_TRUE(has(red)) << i;
            break;
        case 0: // lost, or never jumped
            EXPECT_TRUE(has(purple) || has(red)) << i;
            break;
        default:
            EXPECT_FALSE(has(purple) || has(red) || has(brown)) << i;
        }
        // Every man of outcome 2 and above was made on the landing map (or sent off it).
        const bool made = record.landingResult == 1 || record.landingResult == 2;
        EXPECT_EQ(record.fate == SoldierFate::kLanded, made) << i;
        landed += made;
    }
    EXPECT_GT(landed, 0);
    EXPECT_NE(Run().ReadText("eventlog.txt").find("RunInflight"), std::string::npos);
}

TEST_F(HQRun, TwoRunsAreTheSame) {
    for (const char* snap : {"room.bmp", "map.bmp", "folder.bmp", "summary.bmp", "landing.bmp"}) {
        const std::string a = runs->first.ReadText(snap);
        EXPECT_FALSE(a.empty()) << snap;
        EXPECT_EQ(a, runs->second.ReadText(snap)) << snap;
    }
    EXPECT_EQ(runs->first.ReadText("save/campaign.sav"),
              runs->second.ReadText("save/campaign.sav"));
}

} // namespace
