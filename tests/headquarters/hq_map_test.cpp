// The headquarters map: the composed picture against the thumbnail and marker packs whatever the
// grid's offsets, the place labels, the label clamp, the scroll limits, and the one stack entry
// its exits remove.
#include "campaign/base/hq_map.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "engine/util/input_state.h"
#include "frontend/frontend_fixture.h"
#include "model/scenario/campaign.h"
#include "model/scenario/map_grid.h"
#include "model/scenario/mission.h"
#include "platform/backend.h"
#include "tactical_infobar/started_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontendtest::Stack;
using infobartest::Colour;
using infobartest::DecodeEntry;
using infobartest::PackPicture;

// Tests the map screen at two levels. Most tests call HQMap::Build and read the pixels of
// hqMapPicture directly, or call the label clamp and the edge scroll on their own; the last one
// runs the whole screen with scripted input and looks at the screen stack afterwards. All of them
// work on the globals currentMission, saveGame and hqMapPicture, so a mission must be set before
// Build, and the fixture clears up after each test. Below is only a recognisable entry to lie
// under the map on the stack.
void Below() {}

// The picture is three bytes a pixel, blue first, with no padding between rows. Nothing checks x
// and y, so callers must stay inside the picture and have called Build.
Colour PictureAt(i32 x, i32 y) {
    const u8* p = hqMapPicture->pixels + (static_cast<size_t>(y) * hqMapPicture->width + x) * 3;
    return Colour{p[2], p[1], p[0]};
}

class HQMapTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too. A test may already have called Cleanup itself, so a second
    // call has to be harmless.
    void TearDown() override {
        HQMap::Cleanup();
        delete currentMission;
        currentMission = nullptr;
        delete saveGame;
        saveGame = nullptr;
        ClearScreenStack();
    }
};

TEST_F(HQMapTest, EachPlaceShowsItsThumbnailOfTheMiddleWindow) {
    for (u32 mission : {0u, 1u, 7u}) {
        delete currentMission;
        currentMission = new Mission(mission);
        currentMission->mapColumnOffset = 2; // the map shows the middle window all the same
        currentMission->mapRowOffset = 0;
        HQMap::Build();
        ASSERT_EQ(hqMapPicture->BytesPerPixel(), 3);
        for (i32 row = 0; row < kGridRows; ++row) {
            for (i32 column = 0; column < kGridColumns; ++column) {
                // The + 1 on both indices picks the middle window. Following the offsets set above
                // would read row + 0 and column + 2 instead, so a map that used them would show
                // other tiles.
                const i32 n = MissionMapTable[mission][row + 1][column + 1];
                const PackPicture tile = DecodeEntry("stills/tmaps.gpk", n);
                ASSERT_TRUE(tile.ok) << n;
                int differ = 0;
                // The part no label or marker covers.
                for (int y = 8; y < 36; ++y) {
                    for (int x = 0; x < 40; ++x) {
                        if (tile.Drawn(x, y)) {
                            // Places lie 100 apart across and 88 down from (20, 20): row 1, column
                            // 2 starts at (220, 108).
                            differ += !(PictureAt(20 + 100 * column + x, 20 + 88 * row + y) ==
                                        tile.OwnColour(x, y));
                        }
                    }
                }
                EXPECT_EQ(differ, 0) << "mission " << mission << " place " << row << "," << column;
            }
        }
        HQMap::Cleanup();
    }
}

TEST_F(HQMapTest, PlaceNamesMarkersAndTheirLabels) {
    // Operation 1: both markers on position 20 (row 3, column 2); operation 0's place 175
    // (row 3, column 1) reads "Chef du Pont", its neighbour 200 has no name.
    currentMission = new Mission(0);
    saveGame = new Campaign();
    saveGame->missionNumber = 1; // the Campaign's operation wins over the Mission's
    HQMap::Build();
    EXPECT_EQ(HQMap::ShownOperation(), 1);
    const PackPicture chute = DecodeEntry("stills/hqmap.gpk", 0);
    const PackPicture flag = DecodeEntry("stills/hqmap.gpk", 1);
    ASSERT_TRUE(chute.ok && flag.ok);
    // Counts the drawn pixels that differ with the marker's corner at (left, top); 0 is an exact
    // match.
    auto matches = [](const PackPicture& p, i32 left, i32 top) {
        int differ = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (p.Drawn(x, y)) {
                    differ += !(PictureAt(left + x, top + y) == p.OwnColour(x, y));
                }
            }
        }
        return differ;
    };
    // Place (3, 2) starts at (220, 284), so the parachute stands 50 to the right of its corner and
    // the flag 45 lower still.
    EXPECT_EQ(matches(chute, 270, 284), 0);
    EXPECT_EQ(matches(flag, 270, 329), 0);
    auto yellow = [](i32 l, i32 t, i32 r, i32 b) {
        int n = 0;
        for (int y = t; y <= b; ++y) {
            for (int x = l; x <= r; ++x) {
                n += PictureAt(x, y) == Colour{255, 255, 0};
            }
        }
        return n;
    };
    // The strip starts 5 below the parachute's foot and is centred on x 290. A few yellow pixels
    // prove there is a label without fixing its letters.
    EXPECT_GT(yellow(240, 284 + chute.height + 5, 340, 284 + chute.height + 20), 5);
    HQMap::Cleanup();
    delete saveGame;
    saveGame = nullptr;
    // With no Campaign the map falls back to the Mission's operation 0, whose place names are
    // looked for next.
    HQMap::Build();
    auto grey = [](i32 l, i32 t, i32 r, i32 b) {
        int n = 0;
        for (int y = t; y <= b; ++y) {
            for (int x = l; x <= r; ++x) {
                n += PictureAt(x, y) == Colour{220, 220, 220};
            }
        }
        return n;
    };
    EXPECT_GT(grey(120, 360, 219, 371), 5); // "Chef du Pont" under place (3, 1)
    EXPECT_EQ(grey(220, 360, 319, 371), 0); // no name under place (3, 2)
}

TEST_F(HQMapTest, ALabelIsHeldWithinTheScreen) {
    struct Case {
        i32 centre, width, left;
    };
    // Centred first, then clamped to 640: 620 - 50 = 570 is held at 540, and 30 - 50 = -20 at 0. A
    // label wider than the screen starts at 0.
    for (const Case c : {Case{570, 100, 520}, Case{620, 100, 540}, Case{30, 100, 0},
                         Case{320, 700, 0}, Case{320, 100, 270}}) {
        EXPECT_EQ(HQMapLabelLeft(c.centre, c.width), c.left) << c.centre << " " << c.width;
    }
}

TEST_F(HQMapTest, TheViewScrollsWithinItsLimits) {
    currentMission = new Mission(0);
    HQMap::Build();
    // The pointer position is shared by all screens, so it is put back at the end.
    const i32 y = inputState.mouseY;
    inputState.mouseY = 479;
    for (int i = 0; i < 40; ++i) {
        HQMap::EdgeScroll();
    }
    EXPECT_EQ(hqMapScrollY, kHQMapMaxScroll);
    inputState.mouseY = 240;
    HQMap::EdgeScroll();
    EXPECT_EQ(hqMapScrollY, kHQMapMaxScroll);
    inputState.mouseY = 10;
    HQMap::EdgeScroll();
    EXPECT_EQ(hqMapScrollY, kHQMapMaxScroll - 8);
    // Forty steps of 8 are 320 pixels, more than is left, so the view must stop at 0 and not run
    // past it.
    for (int i = 0; i < 40; ++i) {
        HQMap::EdgeScroll();
    }
    EXPECT_EQ(hqMapScrollY, 0);
    inputState.mouseY = y;
}

TEST_F(HQMapTest, EscOrTheExitRemovesExactlyOneEntry) {
    currentMission = new Mission(0);
    for (const char* leave : {"key ESCAPE tap\n", "click 590 440\n"}) {
        ClearScreenStack();
        PushScreen(Below);
        PushScreen(RunHQMap);
        // The pointer rests on the bottom edge first, so each exit is tried on a view that has had
        // time to scroll.
        ASSERT_EQ(platform::SetScript(std::string("wait 100\nmove 320 479\nwait 500\n") + leave),
                  0);
        RunHQMap();
        // Two removals would leave the stack empty, and none would leave RunHQMap on top.
        EXPECT_EQ(Stack(), std::vector<ScreenRunner>{Below}) << leave;
        EXPECT_EQ(hqMapForm, nullptr);
    }
}

} // namespace
