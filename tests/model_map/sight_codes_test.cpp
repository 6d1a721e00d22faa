// The line of sight walks the map's compact cell codes; these tests change cells every way the
// game does (a door opened, a tile crushed or demolished into rubble, the tile type written
// directly, smoke laid and blown away, roofs put on and taken off, the cells made anew) and
// check every line of the map against a plain walk over the cells' own answers.
#include "map_fixture.h"

#include "../test_helpers.h"

#include "model/map/tile_tables.h"
#include "model/scenario/campaign.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace maptest;

namespace {

// The line of sight by the book, read through each cell's own queries (day only).
SightLine PlainLoS(Cell* viewer, Cell* target) {
    SightLine result;
    if (viewer == target) {
        return result;
    }
    TileMap* map = viewer->GetMap();
    result.visibility = static_cast<u8>(std::clamp(target->Visibility(), 0, 255));
    const u8 t = target->Attributes().sightFlags;
    const u8 raised = t & 4;
    const i32 dx = viewer->tileX - target->tileX;
    const i32 dy = viewer->tileY - target->tileY;
    const bool yMajor = std::abs(dy) > std::abs(dx);
    i32 x = target->tileX;
    i32 y = target->tileY;
    i32& major = yMajor ? y : x;
    i32& minor = yMajor ? x : y;
    const i32 majorStep = yMajor ? (dy > 0 ? 1 : -1) : (dx > 0 ? 1 : -1);
    const i32 minorStep = yMajor ? (dx > 0) - (dx < 0) : (dy > 0) - (dy < 0);
    const i32 length = yMajor ? std::abs(dy) : std::abs(dx);
    const i32 rise = 2 * (yMajor ? std::abs(dx) : std::abs(dy));
    const i32 viewerMajor = yMajor ? viewer->tileY : viewer->tileX;
    i32 error = 0;
    auto step = [&] {
        major += majorStep;
        error += rise;
        if (error > length) {
            minor += minorStep;
            error -= 2 * length;
        }
    };
    step();
    u8 flags = 0;
    if (major != viewerMajor) {
        Cell* first = map->GetCell(x, y);
        const u8 f = first->Attributes().sightFlags;
        flags = f & 8;
        if ((f & 4) == raised) {
            flags |= f & 3;
            if (first->HasSmoke()) {
                flags |= 3;
            }
        }
        bool previous = first->IsIndoors();
        i32 changes = previous ? -1 : 0;
        while (major != viewerMajor) {
            Cell* c = map->GetCell(x, y);
            if (c->tileType >= map->GetTileTypeCount()) {
                break; // logged, and the line ends there
            }
            const u8 cf = c->Attributes().sightFlags;
            flags |= cf & 4;
            if ((cf & 4) == raised && ((cf & 3) == 3 || c->HasSmoke())) {
                flags |= 3;
            }
            if ((t & 16) && !(cf & 16)) {
                flags |= 16;
            }
            const bool inside = c->IsIndoors();
            if (inside != previous) {
                previous = inside;
                if (++changes > 1) {
                    flags |= 4;
                    break;
                }
            }
            step();
        }
    }
    if ((viewer->Attributes().sightFlags & 4) && (t & 4)) {
        flags &= static_cast<u8>(~4);
    }
    if (t & 8) {
        flags &= static_cast<u8>(~8);
    }
    result.flags = flags;
    return result;
}

// A map of the full tile-type range: open ground everywhere in the table but for the types the
// changes below use, and the few the terrain is drawn from.
constexpr u16 kField = 0;
constexpr u16 kBrick = 1;  // cover 3
constexpr u16 kKnoll = 2;  // raised
constexpr u16 kCorn = 3;   // tall cover 16 with cover 1
constexpr u16 kTrees = 4;  // close cover 8
constexpr u16 kBushes = 5; // cover 2
constexpr u16 kDoorShut = 6;
constexpr u16 kDoorOpen = 7;
constexpr u16 kCrushable = 2268; // a fence: the change table flattens it to 2980
constexpr u16 kRuinable = 1985;  // a wall: the damage table wrecks it to 3061
constexpr u16 kRubble = 3995;    // a heap that clears into one of nine looks

class SightMap {
public:
    SightMap(i32 w, i32 h) : map(w, h, static_cast<i16>(kTileTypeLimit)) {
        tiles.SetViewport(0, 0, 640, 352);
        tiles.AllocateLayers(w, h);
        tiles.SetMapSize(w, h);
        std::vector<u8> table(kTileTypeLimit * 6, 0);
        for (u32 i = 0; i < kTileTypeLimit; ++i) {
            table[i * 6 + 1] = 100;
            table[i * 6 + 3] = 22;
        }
        auto sight = [&](u16 type, u8 flags, u8 visibility = 100) {
            table[type * 6 + 1] = visibility;
            table[type * 6 + 2] = flags;
        };
        sight(kBrick, 3);
        sight(kKnoll, 4);
        sight(kCorn, 16 | 1, 60);
        sight(kTrees, 8, 80);
        sight(kBushes, 2, 70);
        sight(kDoorShut, 3);
        sight(kCrushable, 3);
        sight(kRuinable, 3);
        sight(kDamageTable[0].to, 4); // the wrecked wall leaves a raised heap
        sight(kRubble, 3);
        EXPECT_TRUE(map.LoadTileTable(table.data(), table.size()));
        u32 seed = 1944;
        const u16 terrain[] = {kField, kField, kField,  kField, kBrick, kKnoll,
                               kCorn,  kTrees, kBushes, kField, kCorn,  kField};
        for (i32 y = 0; y < h; ++y) {
            for (i32 x = 0; x < w; ++x) {
                seed = seed * 1103515245u + 12345u;
                tiles.SetTile(x, y, 0, terrain[(seed >> 16) % 12]);
            }
        }
        map.InitCells(tiles.layers[0]);
        map.SetRenderer(&tiles);
    }
    ~SightMap() {
        for (Prop* p : props) {
            p->MoveToContainer(nullptr);
            delete p;
        }
    }
    Cell* At(i32 x, i32 y) { return map.GetCell(x, y); }
    Prop* AddProp(i32 x, i32 y) {
        Prop* p = new Prop();
        p->SetTileX(static_cast<i8>(x));
        p->SetTileY(static_cast<i8>(y));
        p->MoveToContainer(At(x, y));
        props.push_back(p);
        return p;
    }
    void SetRoof(i32 x, i32 y, u16 roof) {
        tiles.SetTile(x, y, 1, roof);
        tiles.SetTile(x, y, 2, roof ? 1 : 0);
    }

    // Every code against its cell, then every line of the map against the plain walk.
    void ExpectInStep(const char* after) {
        const u16* codes = map.SightCodes();
        bool allValid = true;
        for (i32 y = 0; y < map.GetHeight(); ++y) {
            for (i32 x = 0; x < map.GetWidth(); ++x) {
                const Cell* c = At(x, y);
                allValid = allValid && c->tileType < map.GetTileTypeCount();
                const u16 want = static_cast<u16>(std::min<u16>(c->tileType, 0x7FFF) |
                                                  (c->contents.IsEmpty() ? 0 : 0x8000));
                ASSERT_EQ(codes[y * map.GetWidth() + x], want) << after << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(map.SightCodesAllValid(), allValid) << after;
        i32 differing = 0;
        i32 blocked = 0;
        const i32 n = map.GetWidth() * map.GetHeight();
        for (i32 a = 0; a < n; ++a) {
            for (i32 b = 0; b < n; ++b) {
                Cell* viewer = &map.cells[a];
                Cell* target = &map.cells[b];
                const SightLine got = viewer->LoS(target);
                const SightLine want = PlainLoS(viewer, target);
                blocked += got.Blocked();
                // The walk that may stop at the block answers the same but for the flags of a
                // blocked line beyond value 8.
                const SightLine shortened = viewer->LoSUntilBlocked(target);
                const u8 shown = got.Blocked() ? 8 : 0xFF;
                if (shortened.Blocked() != got.Blocked() ||
                    shortened.visibility != got.visibility ||
                    (shortened.flags & shown) != (got.flags & shown)) {
                    ++differing;
                    ADD_FAILURE() << after << ": the shortened walk from (" << int(viewer->tileX)
                                  << "," << int(viewer->tileY) << ") to (" << int(target->tileX)
                                  << "," << int(target->tileY) << ") answers "
                                  << int(shortened.flags) << " for " << int(got.flags);
                }
                if (got.flags != want.flags || got.visibility != want.visibility) {
                    if (++differing <= 5) {
                        ADD_FAILURE()
                            << after << ": (" << int(viewer->tileX) << "," << int(viewer->tileY)
                            << ") to (" << int(target->tileX) << "," << int(target->tileY)
                            << ") flags " << int(got.flags) << " want " << int(want.flags);
                    }
                }
            }
        }
        EXPECT_EQ(differing, 0) << after;
        // The terrain leaves both blocked and open lines to compare.
        EXPECT_GT(blocked, n);
        EXPECT_LT(blocked, n * n - n);
    }

    TileRenderer tiles;
    TileMap map;
    std::vector<Prop*> props;
};

class SightCodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saveGame = &campaign;
        campaign.clock.hours = 12;
    }
    void TearDown() override { saveGame = nullptr; }
    Campaign campaign;
};

} // namespace

TEST_F(SightCodesTest, EveryChangeOfACellKeepsTheLinesInStep) {
    TempDir dir; // for the log lines of the bad tile type
    SightMap m(14, 11);
    m.ExpectInStep("the start");

    // A door opened and shut again, as the door command sets the tile.
    m.At(7, 6)->SetTileType(kDoorShut);
    m.ExpectInStep("a door shut");
    m.At(7, 6)->SetTileType(kDoorOpen);
    m.ExpectInStep("the door opened");

    // A fence crushed by a vehicle, a wall demolished, a rubble heap cleared (a random look).
    m.At(5, 3)->SetTileType(kCrushable);
    m.At(10, 9)->SetTileType(kRuinable);
    m.At(3, 10)->SetTileType(kRubble);
    m.ExpectInStep("a fence, a wall and a heap put down");
    m.At(5, 3)->ChangeTile();
    EXPECT_EQ(m.At(5, 3)->tileType, 2980);
    m.At(10, 9)->DamageTile();
    EXPECT_EQ(m.At(10, 9)->tileType, kDamageTable[0].to);
    m.At(3, 10)->DamageTile();
    EXPECT_NE(m.At(3, 10)->tileType, kRubble);
    m.ExpectInStep("the fence crushed, the wall wrecked, the heap cleared");
    m.map.DamageAllTiles();
    m.ExpectInStep("every tile damaged");

    // The tile type written directly.
    m.At(8, 2)->tileType = kBrick;
    m.At(8, 3)->tileType = kKnoll;
    m.ExpectInStep("tile types written directly");

    // Smoke laid, a second object in the same cell, smoke that comes and goes in place, and
    // smoke blown away.
    Prop* smoke = m.AddProp(6, 6);
    smoke->smoke = true;
    Prop* crate = m.AddProp(9, 4);
    m.ExpectInStep("smoke laid");
    Prop* more = m.AddProp(6, 6);
    crate->smoke = true;
    m.ExpectInStep("a crate that smokes");
    smoke->MoveToContainer(m.At(12, 8));
    m.ExpectInStep("the smoke drifted");
    more->MoveToContainer(nullptr);
    smoke->MoveToContainer(nullptr);
    crate->smoke = false;
    m.ExpectInStep("the smoke gone");

    // Roofs on a house, then one taken off.
    for (i32 y = 2; y < 6; ++y) {
        for (i32 x = 10; x < 14; ++x) {
            m.SetRoof(x, y, 9);
        }
    }
    m.SetRoof(2, 7, 9);
    m.ExpectInStep("a house roofed");
    m.SetRoof(11, 3, 0);
    m.ExpectInStep("a roof off");

    // A tile type outside the table, then mended.
    m.At(4, 7)->tileType = 6000;
    m.ExpectInStep("a tile type outside the table");
    m.At(4, 7)->SetTileType(kField);
    m.ExpectInStep("the tile type mended");

    // The cells made anew from the ground layer (as a loaded map does).
    m.tiles.SetTile(4, 4, 0, kBrick);
    m.map.InitCells(m.tiles.layers[0]);
    m.ExpectInStep("the cells made anew");
}

TEST_F(SightCodesTest, ATileTypeOutsideTheTableStopsTheLineWithItsLogLine) {
    TempDir dir;
    SmallMap m(12, 3);
    m.SetGround(3, 1, kWall);
    m.At(6, 1)->tileType = 40000; // beyond the table and the codes' own range
    m.SetGround(9, 1, kHedge);
    // From the target at (10, 1): the first cell's cover counts, the line stops at the bad tile
    // before the wall.
    EXPECT_EQ(m.At(0, 1)->LoS(m.At(10, 1)).flags, 2);
    EXPECT_NE(TempDir::Read("errorlog.txt").find("  LoS : current->type > nrTiles"),
              std::string::npos);
    EXPECT_EQ(m.map.SightCodes()[1 * 12 + 6], 0x7FFF);
    // The walk that may stop at a block walks on to the bad tile all the same, for its log line.
    std::remove("errorlog.txt");
    m.SetGround(9, 1, kOpen);
    m.SetGround(8, 1, kWall);
    const SightLine s = m.At(0, 1)->LoSUntilBlocked(m.At(10, 1));
    EXPECT_TRUE(s.Blocked());
    EXPECT_NE(TempDir::Read("errorlog.txt").find("  LoS : current->type > nrTiles"),
              std::string::npos);
    // Once the type is mended the walk may stop at the wall.
    m.SetGround(6, 1, kOpen);
    std::remove("errorlog.txt");
    EXPECT_TRUE(m.At(0, 1)->LoSUntilBlocked(m.At(10, 1)).Blocked());
    EXPECT_EQ(TempDir::Read("errorlog.txt"), "");
}

TEST_F(SightCodesTest, TheSightGenerationMovesWithGroundSmokeAndRoofsOnly) {
    SmallMap m(12, 10);
    u64 generation = m.map.SightGeneration();
    u64 roofs = m.tiles.RoofGeneration();
    const auto moved = [&] {
        const bool changed = m.map.SightGeneration() != generation;
        generation = m.map.SightGeneration();
        return changed;
    };
    // A soldier or a crate coming and going leaves every line as it was.
    Prop* crate = m.AddProp(4, 4);
    EXPECT_FALSE(moved());
    crate->MoveToContainer(m.At(5, 4));
    EXPECT_FALSE(moved());
    // Smoke laid, drifted and blown away, and a change of ground, each change it.
    Prop* smoke = new Prop();
    smoke->smoke = true;
    smoke->MoveToContainer(m.At(6, 6));
    EXPECT_TRUE(moved());
    smoke->MoveToContainer(m.At(7, 6));
    EXPECT_TRUE(moved());
    smoke->MoveToContainer(nullptr);
    EXPECT_TRUE(moved());
    delete smoke;
    m.SetGround(3, 3, kWall);
    EXPECT_TRUE(moved());
    m.SetGround(3, 3, kWall);
    EXPECT_FALSE(moved());
    // A roof put on changes the roofs' number; another map never shares a number.
    EXPECT_EQ(m.tiles.RoofGeneration(), roofs);
    m.SetRoof(2, 2, 9);
    EXPECT_NE(m.tiles.RoofGeneration(), roofs);
    SmallMap other(12, 10);
    EXPECT_NE(other.map.SightGeneration(), m.map.SightGeneration());
}
