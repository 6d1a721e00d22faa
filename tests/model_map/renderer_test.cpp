/*
 * Feeds hand-built scenario bytes and saved blocks to TileRenderer and checks the layers, scroll
 * limits and pixels that come out, then checks how SpriteRenderer orders and culls objects.
 * MapBlock builds the input for the map tests, and RendererTest loads it into a renderer whose 640
 * by 352 view is 20 by 11 cells of 32 pixels. RenderTest adds a drawing surface and a patterned
 * tile picture, so one pixel shows which tile was drawn there. The sprite tests need no map: Probe
 * objects write their draw calls to a log whose order is compared. Several tests change
 * program-wide state (the scenario host, the random source, revealAll, the level 2 flag), and put
 * it back for the tests that follow.
 */
#include "map_fixture.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "model/map/sprite_renderer.h"
#include "test_helpers.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace maptest;

namespace {

// One group of tile replacements that is applied or skipped as a whole. In single play it is
// applied when a draw from 0 to 99 is below chance, so 0 never applies and 100 always does; a
// two-player game ignores chance. Entries may lie off the map or name a bad tile on purpose.
struct Patch {
    u32 chance;
    std::vector<std::array<i32, 3>> entries; // x, y, tile
};

// A scenario file's start: 16 bytes before the map header, the header, two layers, the patch
// block, then a marker the placement reader would find next.
std::vector<u8> MapBlock(u32 columns, u32 rows, const std::vector<Patch>& patches,
                         u16 (*ground)(i32, i32), u16 (*roof)(i32, i32), u32 groupCount = 99) {
    ByteWriter out;
    out.Zeros(16);
    out.U32(columns);
    out.U32(rows);
    out.U32(0);
    out.U32(0);
    for (u32 y = 0; y < rows; ++y) {
        for (u32 x = 0; x < columns; ++x) {
            out.U16(ground(x, y));
        }
    }
    for (u32 y = 0; y < rows; ++y) {
        for (u32 x = 0; x < columns; ++x) {
            out.U16(roof(x, y));
        }
    }
    // Groups sit at a fixed stride from here, whatever number of entries each holds, so every
    // later offset is counted from this position.
    const size_t start = out.Position();
    // The default 99 stands for the real number of patches; another value is written as it is,
    // which lets a test store a count that disagrees with the groups present.
    out.U32(groupCount == 99 ? static_cast<u32>(patches.size()) : groupCount);
    for (u32 g = 0; g < kPatchGroups; ++g) {
        const size_t at = start + 4 + g * kPatchGroupSize;
        out.Seek(at);
        if (g < patches.size()) {
            out.U32(static_cast<u32>(patches[g].entries.size()));
            out.U32(patches[g].chance);
            for (const auto& e : patches[g].entries) {
                // An entry takes 12 bytes: two signed 32-bit coordinates, the 16-bit tile and 16
                // bits of padding. The signed coordinates let a test place an entry at column -1.
                out.I32(e[0]);
                out.I32(e[1]);
                out.U16(static_cast<u16>(e[2]));
                out.U16(0);
            }
        }
    }
    // Seeking to the fixed end of the block puts the marker at the same distance from the start
    // however few groups were written.
    out.Seek(start + kTilePatchBlockSize);
    out.U32(0xC0FFEE);
    return out.Buffer();
}

// Gives neighbouring cells different tiles that are easy to work out: (2, 2) is 100 + 20 + 2 =
// 122. Values repeat on maps wider than ten columns, where (10, 0) and (0, 1) are both 110. On the
// largest map the top value is 100 + 870 + 99 = 1069, well below the refused 5120.
u16 GroundXY(i32 x, i32 y) {
    return static_cast<u16>(100 + y * 10 + x);
}
// Puts a single roof at (1, 1); 0 in this layer means the cell has no roof.
u16 RoofCorner(i32 x, i32 y) {
    return x == 1 && y == 1 ? 4608 : 0;
}

// Gives each test a fresh renderer with the view already set, because the scroll limits are worked
// out from the view size as well as the map size. The host is a member so that a test can switch
// to a two-player game between two loads.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetScenarioHost(&host);
        tiles.SetViewport(0, 0, 640, 352);
        tiles.SetScroll(0, 0);
    }
    // The host is destroyed with the fixture, so the global pointer to it has to be cleared first.
    void TearDown() override { SetScenarioHost(nullptr); }
    // Runs LoadMap over the bytes and keeps where the reader stopped, even after a refusal, so a
    // test can check that the next reader would start at the marker.
    bool Load(const std::vector<u8>& bytes) {
        ByteReader in(bytes);
        const bool ok = tiles.LoadMap(in);
        position = in.Position();
        return ok;
    }
    TwoPlayerHost host;
    TileRenderer tiles;
    size_t position = 0;
};

} // namespace

// The second and third groups both write cell (1, 0), first 8 and then 5, which shows that groups
// are applied in file order. The entries at (9, 9) and (-1, 2) lie outside the 4 by 3 map and are
// skipped without refusing the block.
TEST_F(RendererTest, LoadMapReadsLayersPatchesAndStopsAfterTheBlock) {
    const std::vector<u8> file = MapBlock(
        4, 3, {{0, {{0, 0, 7}}}, {100, {{1, 0, 8}, {9, 9, 9}, {-1, 2, 9}}}, {100, {{1, 0, 5}}}},
        GroundXY, RoofCorner);
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(tiles.GetColumns(), 4);
    EXPECT_EQ(tiles.GetRows(), 3);
    EXPECT_EQ(tiles.GetTile(2, 2, 0), 122);
    EXPECT_EQ(tiles.GetTile(0, 0, 0), 100); // chance 0 never applies in single play
    EXPECT_EQ(tiles.GetTile(1, 0, 0), 5);   // a later group overwrites an earlier one
    EXPECT_EQ(tiles.GetTile(1, 1, 1), 4608);
    // Loading marks a cell as shown where the roof layer has a tile and leaves 0 elsewhere, so
    // roofs start closed.
    EXPECT_EQ(tiles.GetShown(1, 1), 1);
    EXPECT_EQ(tiles.GetShown(0, 1), 0);
    EXPECT_EQ(LoadU32(&file[position]), 0xC0FFEEu);
    EXPECT_EQ(tiles.GetMinScrollX(), 0); // a map smaller than the view
    EXPECT_EQ(tiles.GetMinScrollY(), 0);
}

namespace {

// The draws the scripted source hands out, and how many were asked for.
std::vector<u32> scriptedDraws;
u32 drawsAsked = 0;
// Stands in for the random source: hands out scriptedDraws in order, then 0 once they run out, and
// checks that each draw is asked for out of 100. A draw of 0 applies any group with a chance above
// 0.
u32 ScriptedDraw(u32 n) {
    const u32 v = drawsAsked < scriptedDraws.size() ? scriptedDraws[drawsAsked] : 0;
    ++drawsAsked;
    EXPECT_EQ(n, 100u);
    return v;
}

} // namespace

TEST_F(RendererTest, OneDrawPerGroupAndTwoPlayerGamesApplyEveryGroup) {
    // Chances 30, 30, 0, 100 against draws 29, 30, 0, 99: the first and the last come up.
    const std::vector<Patch> patches = {
        {30, {{0, 0, 7}}}, {30, {{1, 0, 8}}}, {0, {{2, 0, 9}}}, {100, {{0, 1, 6}}}};
    // Replaces the program-wide random source; the end of the test sets it back to null.
    randomSource = ScriptedDraw;
    scriptedDraws = {29, 30, 0, 99};
    drawsAsked = 0;
    ASSERT_TRUE(Load(MapBlock(3, 3, patches, GroundXY, RoofCorner)));
    // The draw is made even for a group that cannot come up, such as the one with chance 0, so the
    // number of draws does not depend on the chances.
    EXPECT_EQ(drawsAsked, 4u);
    EXPECT_EQ(tiles.GetTile(0, 0, 0), 7);
    EXPECT_EQ(tiles.GetTile(1, 0, 0), GroundXY(1, 0));
    EXPECT_EQ(tiles.GetTile(2, 0, 0), GroundXY(2, 0));
    EXPECT_EQ(tiles.GetTile(0, 1, 0), 6);
    // A two-player game applies every group and still draws once for each.
    host.twoPlayer = true;
    drawsAsked = 0;
    ASSERT_TRUE(Load(MapBlock(3, 3, patches, GroundXY, RoofCorner)));
    EXPECT_EQ(drawsAsked, 4u);
    EXPECT_EQ(tiles.GetTile(1, 0, 0), 8);
    EXPECT_EQ(tiles.GetTile(2, 0, 0), 9);
    // At most 50 groups are read, whatever the count says; the rest of the block is zero.
    host.twoPlayer = false;
    drawsAsked = 0;
    // With the script empty every draw is 0, so the one real group, with chance 100, still
    // applies. The 49 empty groups after it use up a draw each.
    scriptedDraws.clear();
    ASSERT_TRUE(Load(MapBlock(3, 3, {{100, {{2, 2, 3}}}}, GroundXY, RoofCorner, 500)));
    EXPECT_EQ(drawsAsked, 50u);
    EXPECT_EQ(tiles.GetTile(2, 2, 0), 3);
    randomSource = nullptr;
}

TEST_F(RendererTest, RefusedBlocksLeaveNoLayers) {
    struct Case {
        const char* what;
        std::vector<u8> bytes;
    };
    std::vector<Case> cases = {
        {"zero columns", MapBlock(0, 3, {}, GroundXY, RoofCorner)},
        {"too wide", MapBlock(101, 3, {}, GroundXY, RoofCorner)},
        {"too tall", MapBlock(3, 89, {}, GroundXY, RoofCorner)},
        {"tile 5120", MapBlock(
                          3, 3, {}, [](i32, i32) -> u16 { return 5120; }, RoofCorner)},
        {"roof 65535", MapBlock(3, 3, {}, GroundXY, [](i32, i32) -> u16 { return 0xFFFF; })},
    };
    // The group has chance 0 and would never be applied in single play, yet its bad tile refuses
    // the block: tiles are checked apart from the draw.
    cases.push_back(
        {"patch tile 5120", MapBlock(3, 3, {{0, {{1, 1, 5120}}}}, GroundXY, RoofCorner)});
    std::vector<u8> shortBlock = MapBlock(3, 3, {}, GroundXY, RoofCorner);
    // Ten bytes remove the 4-byte marker and the last 6 bytes of the patch block.
    shortBlock.resize(shortBlock.size() - 10);
    cases.push_back({"short patch block", shortBlock});
    std::vector<u8> shortLayers = MapBlock(3, 3, {}, GroundXY, RoofCorner);
    // The first 32 bytes are the lead-in and the header, so 8 bytes remain, four of the nine
    // ground tiles.
    shortLayers.resize(40);
    cases.push_back({"short layers", shortLayers});
    cases.push_back({"no header", std::vector<u8>(20, 0)});
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(c.bytes)) << c.what;
        EXPECT_EQ(tiles.layers[0], nullptr) << c.what;
        EXPECT_EQ(tiles.GetTile(0, 0, 0), 0);
    }
    // A bad tile in a patch entry off the map, or in an entry past the group's count, was
    // never used: the block is taken.
    EXPECT_TRUE(Load(MapBlock(3, 3, {{100, {{7, 1, 5120}}}}, GroundXY, RoofCorner)));
    // The largest map is taken.
    EXPECT_TRUE(Load(MapBlock(100, 88, {}, GroundXY, RoofCorner)));
    // 100 columns of 32 pixels make 3200, so the furthest scroll is 640 - 3200 = -2560; 88 rows
    // make 2816 and give 352 - 2816 = -2464. Scroll values are zero or negative inside the map.
    EXPECT_EQ(tiles.GetMinScrollX(), 640 - 3200);
    EXPECT_EQ(tiles.GetMinScrollY(), 352 - 2816);
}

TEST_F(RendererTest, LoadMapFromAnOpenFileLeavesItAfterTheBlock) {
    TempDir dir;
    const std::vector<u8> bytes = MapBlock(5, 4, {{100, {{0, 0, 9}}}}, GroundXY, RoofCorner);
    TempDir::Write("map.scn", testutil::AsString(bytes));
    FILE* file = std::fopen("map.scn", "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(tiles.LoadMap(file));
    // The FILE overload must leave the file position just before the 4-byte marker, since the
    // caller goes on reading from the same file.
    EXPECT_EQ(std::ftell(file), static_cast<long>(bytes.size() - 4));
    std::fclose(file);
    EXPECT_EQ(tiles.GetTile(0, 0, 0), 9);
    EXPECT_EQ(tiles.GetTile(4, 3, 0), 134);
}

TEST_F(RendererTest, SavedBlockRoundTrip) {
    ASSERT_TRUE(Load(MapBlock(100, 88, {}, GroundXY, RoofCorner)));
    tiles.ScrollToTile(30, 40);
    tiles.SetScrollSpeed(9);
    tiles.SetShown(1, 1, 0);
    ByteWriter out;
    tiles.Save(out);
    // The saved block is 17 values of 32 bits, 68 bytes, followed by three layers of 16-bit cells:
    // ground, roof and shown flags.
    ASSERT_EQ(out.Size(), 68u + 3u * 2u * 100u * 88u);
    EXPECT_EQ(LoadU32(&out.Buffer()[6 * 4]), static_cast<u32>(-960)); // scrollX
    EXPECT_EQ(LoadU32(&out.Buffer()[8 * 4]), 100u);                   // columns
    EXPECT_EQ(LoadU32(&out.Buffer()[16 * 4]), 9u);                    // scroll speed
    TileRenderer back;
    // Only the view is set up beforehand; the map size, scroll and speed must all come from the
    // block.
    back.SetViewport(0, 0, 640, 352);
    ByteReader in(out.Buffer());
    ASSERT_TRUE(back.Load(in));
    EXPECT_EQ(in.Remaining(), 0u);
    for (i32 l = 0; l < 3; ++l) {
        for (i32 y = 0; y < 88; ++y) {
            for (i32 x = 0; x < 100; ++x) {
                ASSERT_EQ(back.GetTile(x, y, l), tiles.GetTile(x, y, l));
            }
        }
    }
    EXPECT_EQ(back.GetScrollX(), tiles.GetScrollX());
    EXPECT_EQ(back.GetScrollY(), tiles.GetScrollY());
    EXPECT_EQ(back.GetFirstColumn(), 30);
    EXPECT_EQ(back.GetFirstRow(), 40);
    EXPECT_EQ(back.GetMinScrollX(), -2560);
    EXPECT_EQ(back.GetScrollSpeed(), 9);
    // Saving the loaded copy must give the same bytes, which also covers header fields not
    // compared one by one.
    ByteWriter again;
    back.Save(again);
    EXPECT_EQ(again.Buffer(), out.Buffer());
}

TEST_F(RendererTest, SavedBlockRefusalsAndRecomputedView) {
    ASSERT_TRUE(Load(MapBlock(30, 20, {}, GroundXY, RoofCorner)));
    ByteWriter out;
    tiles.Save(out);
    std::vector<u8> bytes = out.Buffer();
    // A stored scroll outside the map and a stored speed of 99 come back clamped; the stored
    // view fields give way to the set-up's viewport.
    std::vector<u8> odd = bytes;
    // The map is 30 columns, 960 pixels, so the stored -99999 has to come back as 640 - 960 =
    // -320.
    StoreU32(&odd[6 * 4], static_cast<u32>(-99999));
    StoreU32(&odd[16 * 4], 99);
    StoreU32(&odd[0], 7); // viewColumns as stored
    TileRenderer back;
    back.SetViewport(0, 0, 640, 480);
    ByteReader in(odd);
    ASSERT_TRUE(back.Load(in));
    EXPECT_EQ(back.GetScrollX(), 640 - 960);
    EXPECT_EQ(back.GetViewColumns(), 20);
    EXPECT_EQ(back.GetViewRows(), 15);
    EXPECT_EQ(back.GetMinScrollY(), 480 - 640);
    EXPECT_EQ(back.GetScrollSpeed(), 32);
    struct Case {
        const char* what;
        size_t offset;
        // The layers begin at byte 68 and each takes 2 * 600 bytes for the 30 by 20 cells, so the
        // last three cases hit the first cell of the ground, roof and shown layers in turn.
        u32 value; // 32-bit at offset, or 16-bit when offset >= 68
    } cases[] = {{"no columns", 8 * 4, 0},
                 {"too many rows", 9 * 4, 89},
                 {"tile 5120", 68, 5120},
                 {"roof 6000", 68 + 2 * 600, 6000},
                 {"shown 2", 68 + 4 * 600, 2}};
    for (const Case& c : cases) {
        std::vector<u8> bad = bytes;
        if (c.offset < 68) {
            StoreU32(&bad[c.offset], c.value);
        } else {
            StoreU16(&bad[c.offset], static_cast<u16>(c.value));
        }
        TileRenderer r;
        r.SetViewport(0, 0, 640, 352);
        ByteReader reader(bad);
        EXPECT_FALSE(r.Load(reader)) << c.what;
    }
    // One missing byte cuts the last shown flag in half, and that alone must refuse the block.
    std::vector<u8> cut(bytes.begin(), bytes.end() - 1);
    ByteReader reader(cut);
    TileRenderer r;
    EXPECT_FALSE(r.Load(reader));
}

TEST_F(RendererTest, ScrollingLimitsAndSpeed) {
    ASSERT_TRUE(Load(MapBlock(100, 88, {}, GroundXY, RoofCorner)));
    tiles.ScrollLeft();
    EXPECT_EQ(tiles.GetScrollX(), 0);
    // Eight pixels short of the limit, so the step to the right has to end exactly on -2560, where
    // 2560 / 32 gives first column 80.
    tiles.SetScroll(-2552, 0);
    tiles.ScrollRight();
    EXPECT_EQ(tiles.GetScrollX(), -2560);
    EXPECT_EQ(tiles.GetFirstColumn(), 80);
    // The first column and row are whole tiles, rounded down: 16 / 32 is 0 and 40 / 32 is 1.
    tiles.SetScroll(-16, -40);
    EXPECT_EQ(tiles.GetFirstColumn(), 0);
    EXPECT_EQ(tiles.GetFirstRow(), 1);
    tiles.SetScroll(100, 0); // unclamped
    EXPECT_EQ(tiles.GetScrollX(), 100);
    // Unlike SetScroll, ScrollToTile keeps to the limits: column 99 asks for -3168 and gets -2560,
    // and column -5 asks for +160 and gets 0.
    tiles.ScrollToTile(99, 87);
    EXPECT_EQ(tiles.GetScrollX(), -2560);
    EXPECT_EQ(tiles.GetScrollY(), -2464);
    tiles.ScrollToTile(-5, 3);
    EXPECT_EQ(tiles.GetScrollX(), 0);
    EXPECT_EQ(tiles.GetFirstRow(), 3);
    tiles.ScrollToTile(90, 80);
    tiles.ResizeViewport(0, 0, 640, 480); // more rows in view: the scroll comes back in range
    EXPECT_EQ(tiles.GetMinScrollY(), 480 - 2816);
    EXPECT_EQ(tiles.GetScrollY(), 480 - 2816);
    EXPECT_EQ(tiles.GetFirstRow(), (2816 - 480) / 32);
    tiles.SetScrollSpeed(32);
    tiles.IncreaseScrollSpeed();
    EXPECT_EQ(tiles.GetScrollSpeed(), 32);
    tiles.SetScrollSpeed(1);
    tiles.DecreaseScrollSpeed();
    EXPECT_EQ(tiles.GetScrollSpeed(), 1);
    // Off-map positions are neither read nor written; SetShown needs a tile in its layer.
    tiles.SetTile(-1, 0, 0, 5);
    tiles.SetTile(100, 0, 0, 5);
    tiles.SetTile(0, 0, 3, 5);
    EXPECT_EQ(tiles.GetTile(100, 0, 0), 0);
    // Cell (0, 0) has no roof tile, so its flag stays 0.
    tiles.SetShown(0, 0, 1);
    EXPECT_EQ(tiles.GetShown(0, 0), 0);
}

namespace {

// An 8-bit drawing target and the tile picture filled with a pattern that names the tile and
// the pixel.
class RenderTest : public RendererTest {
protected:
    // The base set-up runs first because it sets the view. The picture holds 32 tiles to a row, so
    // the tile number is rebuilt from the pixel as (y / 32) * 32 + x / 32.
    void SetUp() override {
        RendererTest::SetUp();
        GSI eightBit;
        eightBit.bytesPerPixel = 1;
        ASSERT_TRUE(target.CreateDib(&eightBit, 640, 352));
        ASSERT_TRUE(tiles.CreateTilePicture(kTilePictureWidth, kTilePictureHeight));
        GGraphPrimitive* picture = TileRenderer::GetTilePicture();
        for (i32 y = 0; y < picture->height; ++y) {
            for (i32 x = 0; x < picture->width; ++x) {
                picture->pixels[y * picture->width + x] =
                    PatternAt((y / 32) * 32 + x / 32, x % 32, y % 32);
            }
        }
        tiles.SetDrawTarget(&target);
    }
    // Values run from 1 to 250 and never reach 0, so a drawn pixel cannot be mistaken for the
    // black beyond the map. Tile 100 at (16, 8) gives 700 + 48 + 40 = 788, which is 38 modulo 250,
    // so 39.
    static u8 PatternAt(u32 tile, i32 px, i32 py) {
        return static_cast<u8>(1 + (tile * 7 + px * 3 + py * 5) % 250);
    }
    u8 At(i32 x, i32 y) const { return target.pixels[y * target.width + x]; }
    GGraphPrimitive target;
};

} // namespace

TEST_F(RenderTest, HalfTilesAtTheEdgesAndRoofs) {
    ASSERT_TRUE(Load(MapBlock(100, 88, {}, GroundXY, RoofCorner)));
    tiles.SetScroll(-16, -8);
    tiles.Render();
    // Screen (0, 0) shows map pixel (16, 8): tile (0, 0) at its (16, 8).
    EXPECT_EQ(At(0, 0), PatternAt(GroundXY(0, 0), 16, 8));
    // Screen (15, 23) is map pixel (31, 31), the last of tile (0, 0); one step further on both
    // axes begins tile (1, 1).
    EXPECT_EQ(At(15, 23), PatternAt(GroundXY(0, 0), 31, 31));
    EXPECT_EQ(At(16, 24), PatternAt(4608, 0, 0)); // (1, 1) shows its roof
    // Map pixel (655, 359) falls in column 20 and row 11, so a view scrolled off the grid needs a
    // 21st column and a 12th row.
    EXPECT_EQ(At(639, 351), PatternAt(GroundXY(20, 11), 15, 7));
    tiles.SetShown(1, 1, 0);
    tiles.Render();
    EXPECT_EQ(At(16, 24), PatternAt(GroundXY(1, 1), 0, 0));
    // A viewport narrower than the target: nothing is drawn right of it.
    target.pixels[100] = 0xEE;
    target.pixels[352 * 640 - 1] = 0xEE;
    tiles.SetViewport(0, 0, 100, 352);
    tiles.Render();
    // Map pixel (115, 8) is column 3 at offset 19. The viewport ends inside a tile, so drawing has
    // to stop in the middle of it.
    EXPECT_EQ(At(99, 0), PatternAt(GroundXY(3, 0), 19, 8));
    EXPECT_EQ(target.pixels[100], 0xEE);
}

TEST_F(RenderTest, ASmallMapReadsNothingOffTheMap) {
    ASSERT_TRUE(Load(MapBlock(3, 2, {}, GroundXY, RoofCorner)));
    // Filling the target first proves that the black beyond the map is written by Render and was
    // not there already.
    std::memset(target.pixels, 0xEE, 640 * 352);
    tiles.Render();
    EXPECT_EQ(At(0, 0), PatternAt(GroundXY(0, 0), 0, 0));
    EXPECT_EQ(At(95, 63), PatternAt(GroundXY(2, 1), 31, 31));
    EXPECT_EQ(At(96, 0), 0); // beyond the map: black
    EXPECT_EQ(At(0, 64), 0);
    EXPECT_EQ(At(639, 351), 0);
}

// ---- the sprite renderer

namespace {

// A sprite that logs its name and the screen position it is asked to draw at, so a test can
// compare the order and the offsets together. Put changes only the coordinates; Place has to
// follow before the renderer moves the object to another list.
class Probe : public SpriteObject {
public:
    explicit Probe(std::vector<std::string>* log, std::string n) : out(log), name(std::move(n)) {}
    void Draw(i32 x, i32 y) override {
        out->push_back(name + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    void Put(i32 x, i32 y, i32 z) {
        SetTileX(static_cast<i8>(x));
        SetTileY(static_cast<i8>(y));
        SetTileZ(static_cast<i8>(z));
    }
    std::vector<std::string>* out;
    std::string name;
};

} // namespace

TEST(SpriteRendererTest, DrawsByLevelRowAndListOrder) {
    std::vector<std::string> log;
    SpriteRenderer r;
    r.Init(3, 88);
    r.SetViewSize(20, 11);
    r.SetView(0, 0);
    EXPECT_EQ(r.firstRow, 0);
    // The 11 rows in view plus six below. The extra rows let an object standing just outside still
    // be drawn, as those in row 11 are here.
    EXPECT_EQ(r.endRow, 17);
    Probe a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d"), tree(&log, "tree");
    a.Put(1, 11, 0);
    b.Put(2, 11, 0);
    c.Put(3, 10, 0);
    d.Put(4, 10, 1);
    tree.Put(5, 0, 2);
    for (Probe* p : {&tree, &d, &a, &b, &c}) {
        r.Place(p);
    }
    c.Put(3, 11, 0); // moved down a row: drawn after everything already there
    r.Place(&c);
    r.Draw();
    // Level comes before row: d in row 10 of level 1 is drawn after the level 0 objects in row 11,
    // and the tree in row 0 of level 2 comes last. Within a row the order of placing counts, so c,
    // placed again, follows a and b.
    EXPECT_EQ(log, (std::vector<std::string>{"a@32,352", "b@64,352", "c@96,352", "d@128,320",
                                             "tree@160,0"}));
    // Objects the player has not seen are drawn only while everything is revealed.
    log.clear();
    b.SetVisible(0);
    r.Draw();
    EXPECT_EQ(log.size(), 4u);
    revealAll = 1;
    log.clear();
    r.Draw();
    EXPECT_EQ(log.size(), 5u);
    // revealAll is shared by the whole program, so it is switched off again.
    revealAll = 0;
    // Rows outside the view and six rows around it are not visited.
    r.SetView(0, 2560);
    // 2560 / 32 is row 80, less six is 74. The end would be 80 + 11 + 6 = 97 and is cut to the 88
    // rows of the grid.
    EXPECT_EQ(r.firstRow, 74);
    EXPECT_EQ(r.endRow, 88);
    log.clear();
    r.Draw();
    EXPECT_TRUE(log.empty());
    Probe far(&log, "far");
    far.Put(0, 74, 0);
    r.Place(&far);
    r.Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"far@0,-192"}));
    r.Remove(&far);
    // The second Remove meets an object that is already off its list and has to leave everything
    // as it is.
    r.Remove(&far);
}

TEST(SpriteRendererTest, RefusedPlacesKeepTheOldListAndDestroyedObjectsLeave) {
    std::vector<std::string> log;
    SpriteRenderer r;
    r.Init(3, 88);
    r.SetViewSize(20, 11);
    r.SetView(0, 0);
    Probe a(&log, "a");
    a.Put(1, 2, 0);
    r.Place(&a);
    i32 level = -1, row = -1;
    a.Put(1, 2, 3); // level 3: refused
    // Init(3, 88) gives levels 0 to 2. A refused Place leaves the object on its former list, so
    // its own coordinates and its list can disagree until a valid Place.
    r.Place(&a);
    ASSERT_TRUE(r.IsPlaced(&a, &level, &row));
    EXPECT_EQ(level, 0);
    EXPECT_EQ(row, 2);
    a.Put(1, -1, 0);
    r.Place(&a);
    ASSERT_TRUE(r.IsPlaced(&a, &level, &row));
    EXPECT_EQ(row, 2);
    {
        Probe gone(&log, "gone");
        gone.Put(0, 3, 0);
        r.Place(&gone);
        EXPECT_EQ(r.GetList(0, 3)->Count(), 1u);
    }
    // The destructor took the object off the list; otherwise the renderer would keep a pointer to
    // a dead object.
    EXPECT_EQ(r.GetList(0, 3)->Count(), 0u);
    // The object's row is now -1 while it still hangs in row 2, so removal has to go by the list
    // it is on and not by its coordinates.
    r.Remove(&a);
    EXPECT_FALSE(r.IsPlaced(&a));
    EXPECT_EQ(r.GetList(0, 2)->Count(), 0u);
    // Freeing the grid lets the objects forget it.
    r.Place(&a);
    r.FreeGrid();
    EXPECT_EQ(a.drawList, nullptr);
}

TEST(SpriteRendererTest, TheLevelTwoFlagCarriesToTheNextRenderer) {
    {
        SpriteRenderer first;
        first.Init(3, 88);
        EXPECT_EQ(first.GetLevelShown(2), 1);
        // The flag outlives this renderer: the next one starts with level 2 hidden, while its
        // level 0 is shown.
        first.SetLevelShown(2, 0);
    }
    std::vector<std::string> log;
    SpriteRenderer next;
    next.Init(3, 88);
    next.SetViewSize(20, 11);
    next.SetView(0, 0);
    EXPECT_EQ(next.GetLevelShown(0), 1);
    EXPECT_EQ(next.GetLevelShown(2), 0);
    Probe tree(&log, "tree");
    tree.Put(0, 0, 2);
    next.Place(&tree);
    next.Draw();
    EXPECT_TRUE(log.empty());
    // Besides bringing the tree back, this leaves the carried flag on, as the first check of this
    // test expects to find it.
    next.SetLevelShown(2, 1);
    next.Draw();
    EXPECT_EQ(log.size(), 1u);
    next.Remove(&tree);
}
