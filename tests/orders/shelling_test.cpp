// Random shelling on a full-size map: impact cells from given draws, the crater on even ground
// and none on mixed ground, the view centred on each impact, and the class lists and crater sets
// matching the tile set.
#include "orders_fixture.h"

#include "tools/tile_catalogue.h"

using namespace orderstest;

namespace {

// Arms a bombardment with a type and a count, fires it one call at a time with scripted random
// draws, and checks the count left, the view and the tiles drawn. Draws must be scripted before
// the call that uses them, because the recorded requests show which ranges were asked for. Other
// tests compare tile classification and the crater tables with the tile catalogue. The larger map
// here holds the full range of impact cells, while a second fixture keeps the default map.
class ShellingTest : public OrdersTest {
protected:
    i32 Width() const override { return 100; }
    i32 Height() const override { return 88; }
    // The base set-up has to come first, since it creates the world. The viewport of 640 by 352
    // pixels is 20 by 11 cells of 32.
    void SetUp() override {
        OrdersTest::SetUp();
        scenario->tileRenderer.mapPixelWidth = Width() * 32;
        scenario->tileRenderer.mapPixelHeight = Height() * 32;
        scenario->tileRenderer.ResizeViewport(0, 0, 640, 352);
    }

    // Sets the cell and its eight neighbours, so a different centre tile has to be written after
    // this call.
    void Ground(i32 cx, i32 cy, u16 tile) {
        for (i32 y = cy - 1; y <= cy + 1; ++y) {
            for (i32 x = cx - 1; x <= cx + 1; ++x) {
                At(x, y)->tileType = tile;
            }
        }
    }
    // Reads the renderer's layer 0 and not the cell's tileType, because a crater alters just the
    // former.
    u16 Drawn(i32 x, i32 y) const { return scenario->tileRenderer.GetTile(x, y, 0); }
};

class SmallMapShelling : public OrdersTest {};

TEST_F(ShellingTest, EachRoundDropsOneShellUntilNoneIsLeft) {
    SetBombardment(36, 2);
    // The draws are offsets from column 10 and row 8, so 35 and 30 land on (45, 38). Ranges 81 and
    // 71 give columns 10 to 90 and rows 8 to 78.
    Draws().values = {35, 30};
    BombardOnce();
    EXPECT_EQ(BombardmentImpactsLeft(), 1);
    ASSERT_GE(Draws().asked.size(), 2u);
    EXPECT_EQ(Draws().asked[0], 81u);
    EXPECT_EQ(Draws().asked[1], 71u);
    // the view is centred on the impact at (45, 38)
    EXPECT_EQ(world->viewX, (45 - 10) * 32);
    EXPECT_EQ(world->viewY, (38 - 6) * 32);
    BombardOnce();
    EXPECT_EQ(BombardmentImpactsLeft(), 0);
    // A fresh script empties the record of requests, so the next call proves that a spent
    // bombardment draws nothing.
    Draws() = Script{};
    BombardOnce();
    EXPECT_TRUE(Draws().asked.empty());
    EXPECT_EQ(BombardmentImpactsLeft(), 0);
    // a new shelling replaces what is left of the old
    SetBombardment(37, 4);
    SetBombardment(36, 3);
    EXPECT_EQ(BombardmentType(), 36);
    EXPECT_EQ(BombardmentImpactsLeft(), 3);
}

TEST_F(ShellingTest, EvenGroundGetsANineTileCraterAndMixedGroundNone) {
    const i32 cx = 10 + 20, cy = 8 + 30;
    Ground(cx, cy, 3); // meadow: class 2
    const u16* set = CraterSet(2);
    ASSERT_NE(set, nullptr);
    SetBombardment(37, 1);
    // x, y, then the impact cell's design and one per neighbour by direction
    Draws().values = {20, 30, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    BombardOnce();
    // A set holds two designs of nine tiles, with the centre after the eight directions. Design 1
    // of the centre is therefore 8 + 9 = 17.
    EXPECT_EQ(Drawn(cx, cy), set[17]);
    for (i32 d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        const i32 x = cx + kDirectionDx[d];
        const i32 y = cy + kDirectionDy[d];
        EXPECT_EQ(Drawn(x, y), d % 2 == 0 ? set[d] : set[d + 9]);
        EXPECT_EQ(At(x, y)->tileType, 3); // only the drawing changes
    }
    EXPECT_EQ(At(cx, cy)->tileType, 3);

    const i32 mx = 50, my = 50;
    Ground(mx, my, 3);
    At(mx + 1, my + 1)->tileType = 690; // farmyard earth in one corner
    const u16 before = Drawn(mx, my);
    SetBombardment(36, 1);
    // 10 + 40 and 8 + 42 give the impact cell (50, 50).
    Draws() = Script{{40, 42}, {}};
    BombardOnce();
    EXPECT_EQ(Drawn(mx, my), before);
    EXPECT_EQ(Drawn(mx - 1, my), Drawn(mx - 1, my - 1));
    EXPECT_EQ(BombardmentImpactsLeft(), 0);
}

TEST_F(ShellingTest, GroundClassesAndVariants) {
    struct Case {
        u16 impact;
        u16 neighbours;
        i32 groundClass;
        i32 variant;
    };
    // Classes and variants differ: 320 and 326 are both class 3 but take variants 5 and 4. In the
    // last row the centre has class 2, yet neighbours of another class leave it without a variant.
    const std::vector<Case> cases = {
        {742, 1950, 0, 0},  {690, 694, 1, 1},   {1, 7, 2, 2},   {320, 334, 3, 5}, {326, 335, 3, 4},
        {327, 320, -1, -1}, {345, 345, -1, -1}, {0, 0, -1, -1}, {1, 690, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impact);
        Ground(40, 40, c.neighbours);
        At(40, 40)->tileType = c.impact;
        EXPECT_EQ(ClassifyTile(At(40, 40)), c.groundClass);
        EXPECT_EQ(ChooseCraterVariant(At(40, 40), ClassifyTile(At(40, 40))), c.variant);
    }
    EXPECT_EQ(CraterSet(3), nullptr);
    EXPECT_EQ(CraterSet(-1), nullptr);
}

TEST_F(ShellingTest, TheListsAreTheTileSetsGrounds) {
    const std::vector<std::vector<u16>> classes = {
        {tiles::kGroundClass0.begin(), tiles::kGroundClass0.end()},
        {tiles::kGroundClass1.begin(), tiles::kGroundClass1.end()},
        {tiles::kGroundClass2.begin(), tiles::kGroundClass2.end()},
        {tiles::kGroundClass3.begin(), tiles::kGroundClass3.end()}};
    for (i32 c = 0; c < 4; ++c) {
        // Asserted first, because the next line reads this many entries through a bare pointer.
        ASSERT_EQ(static_cast<i32>(classes[c].size()), kGroundClassSizes[c]);
        EXPECT_EQ(std::vector<u16>(GroundClassTiles(c), GroundClassTiles(c) + kGroundClassSizes[c]),
                  classes[c]);
    }
    for (i32 variant : {0, 1, 2, 4, 5}) {
        for (i32 e = 0; e < kCraterSetSize; ++e) {
            EXPECT_EQ(CraterSet(variant)[e],
                      tiles::CraterTile(tiles::CraterSetOfVariant(variant), e));
        }
    }
}

TEST_F(SmallMapShelling, AnImpactOffASmallerMapFallsWithoutEffect) {
    SetBombardment(36, 2);
    // The impact would be at (80, 68). The round is spent, but the view stays put and no crater
    // designs are drawn.
    Draws().values = {70, 60};
    BombardOnce();
    EXPECT_EQ(BombardmentImpactsLeft(), 1);
    EXPECT_EQ(world->viewX, 0);
    EXPECT_EQ(Draws().asked, (std::vector<u32>{81, 71}));
}

} // namespace
