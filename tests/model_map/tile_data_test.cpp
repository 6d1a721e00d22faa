// The stand-in tile set as the data builder wrote it: the picture and the terrain records, read
// through the game's own readers, and the catalogue's promises about the tables' pairs.
#include "map_fixture.h"

#include "engine/display/graph_primitive.h"
#include "model/map/tile_tables.h"
#include "test_helpers.h"
#include "tools/image_writers.h"
#include "tools/tile_catalogue.h"

#include <filesystem>
#include <set>
#include <string>

namespace {

// Gives the path of the built file itself, for reading its raw bytes directly; the game's loaders
// get the copy that Stage makes.
std::string DataFile(const std::string& name) {
    return std::string(ZAN_DATA_DIR) + "/tiles/" + name;
}

// The game opens its files inside the working directory: the built file copied into the scratch
// one, under the name the game gives it.
std::string Stage(const std::string& name) {
    // The paths here are relative, so the caller needs its TempDir in place first, or the copy
    // lands in whatever directory the tests run from.
    std::filesystem::create_directories("tiles");
    std::filesystem::copy_file(DataFile(name), "tiles/" + name,
                               std::filesystem::copy_options::overwrite_existing);
    // The copy is made with a forward slash but handed back with a backslash, so a load succeeds
    // only if the game's reader resolves both spellings to the same file.
    return "tiles\\" + name;
}

// Palette entries that no tile may draw with. The range near the top has a gap: 253 and 255 are
// reserved, 254 is not.
bool ReservedEntry(int i) {
    return i == 1 || i == 16 || i == 199 || i == 211 || i == 214 || i == 215 || i == 218 ||
           i == 221 || (i >= 248 && i <= 253) || i == 255;
}

} // namespace

TEST(TileData, TheAttributeFileHoldsTheCatalogue) {
    TempDir dir;
    const std::string bytes = TempDir::Read(DataFile("Zan.atr"));
    // Six bytes for each of 5120 types, 30720 in all; a file of another length stops the test
    // before the loader sees it.
    ASSERT_EQ(bytes.size(), 5120u * 6u);
    TileMap map(1, 1, 5120);
    ASSERT_TRUE(map.LoadTileTable(Stage("Zan.atr").c_str()));
    for (u16 t = 0; t < 5120; ++t) {
        // The catalogue is the expected side and the loaded table the actual one. ASSERT ends the
        // test at the first type that differs, so a shifted record does not report thousands of
        // failures.
        const tiles::Attributes a = tiles::AttributesOf(t);
        const TileAttributes& b = map.GetAttributes(t);
        ASSERT_EQ(b.terrainClass, a.terrainClass) << t;
        ASSERT_EQ(b.visibility, a.visibility) << t;
        ASSERT_EQ(b.sightFlags, a.sightFlags) << t;
        ASSERT_EQ(b.moveFlags, a.moveFlags) << t;
        ASSERT_EQ(b.footCost, a.footCost) << t;
        ASSERT_EQ(b.vehicleCost, a.vehicleCost) << t;
    }
    // Plain grass first; roads cheaper on foot; water closed to every move.
    EXPECT_EQ(map.GetAttributes(0).footCost, 50);
    EXPECT_EQ(map.GetAttributes(0).moveFlags, 22);
    EXPECT_LT(map.GetAttributes(tiles::kRoadDirt).footCost, 50);
    EXPECT_EQ(map.GetAttributes(tiles::kWater).moveFlags, 0);
    EXPECT_EQ(map.GetAttributes(tiles::kMarsh).moveFlags, kMoveWalk);
    // The sight bits are masked one at a time, so other bits may be set as well: 4 is raised
    // ground, 16 tall cover and 8 close cover.
    EXPECT_EQ(map.GetAttributes(tiles::kEmbankment).sightFlags & 4, 4);
    EXPECT_EQ(map.GetAttributes(tiles::kTallGrass).sightFlags & 16, 16);
    EXPECT_EQ(map.GetAttributes(tiles::kOrchard).sightFlags & 8, 8);
}

TEST(TileData, TheTablesPairIntactAndBroken) {
    for (const TilePair& p : kChangeTable) {
        const tiles::Attributes from = tiles::AttributesOf(p.from);
        const tiles::Attributes to = tiles::AttributesOf(p.to);
        EXPECT_GT(from.terrainClass >> 4, 0) << p.from; // a blast can flatten it
        EXPECT_EQ(to.terrainClass >> 4, 0) << p.to;
        EXPECT_EQ(to.moveFlags, tiles::kMoveAll) << p.to;
        EXPECT_TRUE((from.moveFlags & kMoveDrive) != 0) << p.from; // a tank crushes it
        // The low two bits are compared as a number from 0 to 3: cover may drop or stay when the
        // tile is flattened, but not grow. Going from 3 to 0 passes, 1 to 2 fails.
        EXPECT_LE(to.sightFlags & 3, from.sightFlags & 3) << p.from;
    }
    for (int i = 0; i < kDamageTableSize; ++i) {
        const TilePair& p = kDamageTable[i];
        // The lookup answers one index per tile type. If entries 4 and 9 had the same source and
        // the lookup gave 4, entry 9 would be skipped here.
        if (FindTilePair(kDamageTable, kDamageTableSize, p.from) != i) {
            continue; // never applies
        }
        const tiles::Spec from = tiles::Describe(p.from);
        const tiles::Spec to = tiles::Describe(p.to);
        EXPECT_NE(from.kind, to.kind) << p.from << " -> " << p.to;
        // An intact wall has to stop all movement and give the full cover value of 3, so that
        // wrecking it changes both the paths and the lines of sight.
        if (from.kind == tiles::Kind::Wall) {
            EXPECT_EQ(tiles::AttributesOf(p.from).moveFlags, 0) << p.from;
            EXPECT_EQ(tiles::AttributesOf(p.from).sightFlags & 3, 3) << p.from;
        }
    }
    for (u16 r : kRubbleTypes) {
        EXPECT_EQ(tiles::Describe(r).kind, tiles::Kind::Rubble);
    }
    for (u16 r : kRubbleReplacements) {
        EXPECT_EQ(tiles::AttributesOf(r).moveFlags, tiles::kMoveAll) << r;
    }
    // The shelling's ground classes are open ground, one kind per class.
    auto oneKind = [](auto list) {
        // The set folds repeats together, so a size of 1 means a uniform list; an empty list gives
        // 0 and fails the callers' check too.
        std::set<int> kinds;
        for (u16 t : list) {
            EXPECT_TRUE(tiles::IsOpenGround(t)) << t;
            kinds.insert(static_cast<int>(tiles::Describe(t).kind));
        }
        return kinds.size();
    };
    EXPECT_EQ(oneKind(tiles::kGroundClass0), 1u);
    EXPECT_EQ(oneKind(tiles::kGroundClass1), 1u);
    EXPECT_EQ(oneKind(tiles::kGroundClass2), 1u);
    EXPECT_EQ(oneKind(tiles::kGroundClass3), 1u);
    for (int s = 0; s < tiles::kCraterSetCount; ++s) {
        for (int e = 0; e < tiles::kCraterSetSize; ++e) {
            EXPECT_EQ(tiles::Describe(tiles::CraterTile(s, e)).kind, tiles::Kind::Crater);
        }
    }
    // The names the map writer builds with exist.
    EXPECT_NE(tiles::BarrierTile(tiles::Kind::Hedgerow, tiles::kShapeNS), 0);
    EXPECT_NE(tiles::BarrierTile(tiles::Kind::Gate, tiles::kShapeEW), 0);
    // Goes round through the catalogue: the tile built for a material and kind must be described
    // as that same kind, for every pairing.
    for (int m = 0; m < tiles::kMaterialCount; ++m) {
        for (tiles::Kind k : {tiles::Kind::Wall, tiles::Kind::Floor, tiles::Kind::Doorway}) {
            const u16 t = tiles::BuildingTile(static_cast<tiles::Material>(m), k);
            EXPECT_EQ(tiles::Describe(t).kind, k) << m;
        }
    }
    EXPECT_EQ(tiles::Describe(tiles::RoofTile(tiles::kRoofThatch, 2)).kind, tiles::Kind::Roof);
}

TEST(TileData, ThePictureDrawsEveryTypeInThePalette) {
    TempDir dir;
    TileRenderer tiles;
    // The picture has to exist before the load, which fills it and does not create it.
    ASSERT_TRUE(tiles.CreateTilePicture(kTilePictureWidth, kTilePictureHeight));
    ASSERT_EQ(tiles.LoadTilePicture(Stage("Zan.til").c_str()), 0);
    const GGraphPrimitive* picture = TileRenderer::GetTilePicture();
    // With one byte per pixel, a pixel's value is its palette index, and the pointer sums below
    // can count in pixels.
    ASSERT_EQ(picture->BytesPerPixel(), 1);
    // Gathers the entries used across all tiles, while the array inside the loop starts afresh for
    // each tile.
    bool used[256] = {};
    for (u32 t = 0; t < 5120; ++t) {
        bool seen[256] = {};
        int shades = 0;
        for (i32 y = 0; y < 32; ++y) {
            // Tiles lie 32 to a row, each 32 pixels square. Tile 33 is in row 1, column 1, so its
            // top left pixel is 32 lines down and 32 pixels across.
            const u8* row = picture->pixels + ((t / 32) * 32 + y) * picture->width + (t % 32) * 32;
            for (i32 x = 0; x < 32; ++x) {
                // Counts a colour on its first appearance in the tile, so this must run before the
                // next line marks it as seen.
                shades += !seen[row[x]];
                seen[row[x]] = used[row[x]] = true;
            }
        }
        ASSERT_GT(shades, 1) << "tile " << t << " is one flat colour";
        // Entry 0 stands for a pixel nothing was drawn on, so a single one fails the tile.
        ASSERT_FALSE(seen[0]) << "tile " << t << " has undrawn pixels";
    }
    for (int i = 0; i < 256; ++i) {
        EXPECT_FALSE(used[i] && ReservedEntry(i)) << i;
    }
    // Intact and broken look different.
    auto differs = [&](u16 a, u16 b) {
        // Counts the positions, out of 1024, where the two tiles hold different palette entries;
        // each comparison adds 0 or 1.
        int n = 0;
        for (i32 y = 0; y < 32; ++y) {
            for (i32 x = 0; x < 32; ++x) {
                n += picture->pixels[((a / 32) * 32 + y) * picture->width + (a % 32) * 32 + x] !=
                     picture->pixels[((b / 32) * 32 + y) * picture->width + (b % 32) * 32 + x];
            }
        }
        return n;
    };
    // More than 100 differing pixels, about a tenth of the tile, are required, so a few stray dots
    // do not pass as a flattened look.
    for (const TilePair& p : kChangeTable) {
        EXPECT_GT(differs(p.from, p.to), 100) << p.from;
    }
}

TEST(TileData, TheTilePictureIsRefusedWhenMissingOrOfAnotherSize) {
    TempDir dir;
    TileRenderer tiles;
    EXPECT_EQ(tiles.LoadTilePicture("tiles\\Zan.til"), -1); // no picture to load into
    ASSERT_TRUE(tiles.CreateTilePicture(kTilePictureWidth, kTilePictureHeight));
    EXPECT_EQ(tiles.LoadTilePicture("missing.til"), -1);
    // A well-formed image of 32 by 32, so its size is what the loader has to refuse.
    TempDir::Write("small.til",
                   testutil::AsString(databuild::BuildPcx(databuild::Canvas8(32, 32, 7))));
    EXPECT_EQ(tiles.LoadTilePicture("small.til"), -1);
    // At 300 bytes this is longer than the 128-byte PCX header, so the refusal has to come from
    // the contents and not from a file too short to hold one.
    TempDir::Write("junk.til", std::string(300, 'x'));
    EXPECT_EQ(tiles.LoadTilePicture("junk.til"), -1);
    // The picture stays untouched by a refusal.
    EXPECT_EQ(TileRenderer::GetTilePicture()->pixels[0], 0);
}
