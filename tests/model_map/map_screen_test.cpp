// The map drawn the way the tactical screen draws it, through the screen stack: the engine comes
// up as start-up brings it up, a runner switches to the 8-bit mode with "pal.act", builds a
// fixture village into the current scenario's renderers (fields, hedges, a road, water, a roofed
// house, a tree, a bush, a cart, a supply bag, smoke) and draws it on every pass; scripted keys
// scroll the view and open the roofs. The snapped pictures are checked against the tile picture
// and the frames.
#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/display/gef.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "engine/display/gwindow.h"
#include "engine_screen.h"
#include "model/map/sprite_renderer.h"
#include "model/map/tile_map.h"
#include "model/map/tile_renderer.h"
#include "model/objects/items.h"
#include "model/objects/scenery.h"
#include "model/objects/smoke.h"
#include "model/scenario/scenario.h"
#include "platform/backend.h"
#include "run_game.h"
#include "test_helpers.h"
#include "tools/image_writers.h"
#include "tools/tile_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int headlessChosen = setenv("ZAN_VIDEO", "headless", 1);

constexpr i32 kColumns = 40;
constexpr i32 kRows = 30;
// Frame colours of the fixture's sprites.
constexpr u8 kTreeColour = 20;
constexpr u8 kBushColour = 26;
constexpr u8 kCartColour = 60;
constexpr u8 kBagColour = 9;
constexpr u8 kSmokeColour = 230;

struct Village {
    Scenario* scenario = nullptr;
    Gef tree, bush, cart, bag, smoke;
    TreeSprite* treeObject = nullptr;
    BushSprite* bushObject = nullptr;
    StaticObject* cartObject = nullptr;
    EquipmentBag* bagObject = nullptr;
    Smoke* smokeObject = nullptr;
    std::vector<SpriteObject*> objects;
    bool done = false;
    i32 passes = 0;
};
Village* village = nullptr;

// A one-frame image of a filled disc (or the whole frame) of one colour.
void MakeFrame(Gef* gef, const char* name, int size, u8 colour, bool disc) {
    databuild::Canvas8 c(size, size, 0);
    if (disc) {
        c.FillCircle(size / 2, size / 2, size / 2 - 4, colour);
    } else {
        c.FillRect(4, 4, size - 5, size - 5, colour);
    }
    TempDir::Write(name, testutil::AsString(databuild::BuildGef({c})));
    ASSERT_EQ(gef->Load(name), 0);
}

void Look(SpriteObject* object, Gef* frames) {
    object->groupCount = 1;
    object->groups[0].animation.SetImage(frames);
    object->groups[0].animation.SetSurface(&screen8);
}

// The village: meadow, a hedgerow with a gate, a road, a stream, and a house of five by four
// cells under a tiled roof with its door on the south side.
void BuildVillage(Village& v) {
    v.scenario = new Scenario("no-such-map.scn"); // the empty Scenario, filled here
    currentScenario = v.scenario;
    TileRenderer& tiles = v.scenario->tileRenderer;
    tiles.SetViewport(0, 0, 640, 352);
    tiles.SetScroll(0, 0);
    tiles.SetDrawTarget(&screen8);
    tiles.SetScrollSpeed(16);
    ASSERT_TRUE(tiles.CreateTilePicture(kTilePictureWidth, kTilePictureHeight));
    ASSERT_EQ(tiles.LoadTilePicture("tiles\\Zan.til"), 0);
    tiles.AllocateLayers(kColumns, kRows);
    tiles.SetMapSize(kColumns, kRows);
    tiles.mapPixelWidth = kColumns * 32;
    tiles.mapPixelHeight = kRows * 32;
    tiles.ResizeViewport(0, 0, 640, 352);
    using tiles::Kind;
    for (i32 y = 0; y < kRows; ++y) {
        for (i32 x = 0; x < kColumns; ++x) {
            u16 t = static_cast<u16>(tiles::kMeadowFirst + (x * 7 + y * 3) % tiles::kMeadowCount);
            if (y == 9) {
                t = tiles::kRoadDirtEW;
            } else if (y == 10 || y == 11) {
                t = static_cast<u16>(tiles::kWaterFirst + x % 4);
            } else if (y == 2 && x < 14) {
                t = x == 6 ? tiles::BarrierTile(Kind::Gate, tiles::kShapeEW)
                           : tiles::BarrierTile(Kind::Hedgerow, tiles::kShapeEW);
            } else if (y > 11 && y < 15) {
                t = static_cast<u16>(tiles::kWheatFirst + x % 3);
            }
            tiles.SetTile(x, y, 0, t);
        }
    }
    for (i32 y = 4; y <= 7; ++y) {
        for (i32 x = 3; x <= 7; ++x) {
            const bool edge = x == 3 || x == 7 || y == 4 || y == 7;
            const Kind kind = x == 5 && y == 7 ? Kind::Doorway : (edge ? Kind::Wall : Kind::Floor);
            tiles.SetTile(x, y, 0, tiles::BuildingTile(tiles::kHouse, kind, x + y));
            tiles.SetTile(x, y, 1, tiles::RoofTile(tiles::kRoofTiles, y == 5 ? 1 : 0));
            tiles.SetTile(x, y, 2, 1);
        }
    }
    v.scenario->tileMap = new TileMap(kColumns, kRows, static_cast<i16>(kTileTypeLimit));
    ASSERT_TRUE(v.scenario->tileMap->LoadTileTable("tiles\\Zan.atr"));
    v.scenario->tileMap->InitCells(tiles.layers[0]);
    v.scenario->spriteRenderer.SetViewSize(20, 11);
    v.scenario->spriteRenderer.SetView(0, 0);

    MakeFrame(&v.tree, "tree.gef", 96, kTreeColour, true);
    MakeFrame(&v.bush, "bush.gef", 64, kBushColour, true);
    MakeFrame(&v.cart, "cart.gef", 48, kCartColour, false);
    MakeFrame(&v.bag, "bag.gef", 32, kBagColour, false);
    MakeFrame(&v.smoke, "smoke.gef", 32, kSmokeColour, true);
    v.treeObject = new TreeSprite(0);
    v.bushObject = new BushSprite(3);
    v.cartObject = new StaticObject(1);
    v.bagObject = new EquipmentBag(0);
    v.smokeObject = new Smoke();
    Look(v.treeObject, &v.tree);
    Look(v.bushObject, &v.bush);
    Look(v.cartObject, &v.cart);
    Look(v.bagObject, &v.bag);
    for (Gef*& frames : smokeFrames) {
        frames = &v.smoke;
    }
    v.scenario->PlaceObject(v.treeObject, 10, 0, 2);
    v.scenario->PlaceObject(v.bushObject, 14, 4, 0);
    v.scenario->PlaceObject(v.cartObject, 10, 6, 0);
    v.scenario->PlaceObject(v.bagObject, 1, 8, 0);
    v.scenario->PlaceObject(v.smokeObject, 16, 7, 0);
    v.smokeObject->SetupSprite();
    v.objects = {v.treeObject, v.bushObject, v.cartObject, v.bagObject, v.smokeObject};
}

void FreeVillage(Village& v) {
    for (SpriteObject* object : v.objects) {
        v.scenario->spriteRenderer.Remove(object);
        object->MoveToContainer(nullptr);
        delete object;
    }
    for (Gef*& frames : smokeFrames) {
        frames = nullptr;
    }
    currentScenario = nullptr;
    delete v.scenario;
    v.scenario = nullptr;
}

int VillageKey(u32 wParam, i32) {
    TileRenderer& tiles = village->scenario->tileRenderer;
    switch (wParam) {
    case VK_RIGHT:
        tiles.ScrollRight();
        break;
    case VK_DOWN:
        tiles.ScrollDown();
        break;
    case VK_SPACE:
        village->scenario->tileMap->SetAllRoofs(false);
        break;
    default:
        return 1;
    }
    village->scenario->spriteRenderer.SetView(-tiles.GetScrollX(), -tiles.GetScrollY());
    return 0;
}

void RunVillage() {
    SetDisplayMode8();
    const std::string palette = TempDir::Read("pal.act");
    ASSERT_EQ(palette.size(), 768u);
    screen8.SetPaletteRgb(reinterpret_cast<const u8*>(palette.data()));
    screen8.ApplyPalette();
    BuildVillage(*village);
    eventHandlers.SetHandler(WM_KEYDOWN, VillageKey);
    while (!village->done) {
        mainSystem.DoEvent();
        if (!mainSystem.active) {
            continue;
        }
        screen8.Lock();
        village->scenario->tileRenderer.Render();
        village->scenario->spriteRenderer.Draw();
        screen8.Unlock();
        screen8.Flip();
        ++village->passes;
    }
    eventHandlers.RemoveHandler(WM_KEYDOWN);
}

using enginescreen::Entry;
using rungame::CountColour;

// The palette index the tile layers show at a map pixel with the roofs closed or open.
u8 TileIndexAt(const TileRenderer& tiles, i32 mapX, i32 mapY, bool roofs) {
    const i32 x = mapX / 32;
    const i32 y = mapY / 32;
    const u16 tile = tiles.GetTile(x, y, roofs && tiles.GetTile(x, y, 1) != 0 ? 1 : 0);
    const GGraphPrimitive* picture = TileRenderer::GetTilePicture();
    const i32 px = static_cast<i32>(tile % 32) * 32 + mapX % 32;
    const i32 py = static_cast<i32>(tile / 32) * 32 + mapY % 32;
    return picture->pixels[py * picture->width + px];
}

// How many sample points of a map rectangle, seen with the view at (viewX, viewY), match the
// tile picture.
int TileMatches(const rungame::Bmp& shot, const TileRenderer& tiles, bool roofs, i32 viewX,
                i32 viewY, i32 left, i32 top, i32 right, i32 bottom, int* samples) {
    int matches = 0;
    *samples = 0;
    for (i32 my = top; my <= bottom; my += 7) {
        for (i32 mx = left; mx <= right; mx += 7) {
            const i32 sx = mx - viewX;
            const i32 sy = my - viewY;
            if (sx < 0 || sy < 0 || sx >= 640 || sy >= 352) {
                continue;
            }
            ++*samples;
            matches += shot.Pixel(sx, sy) == Entry(TileIndexAt(tiles, mx, my, roofs));
        }
    }
    return matches;
}

} // namespace

TEST(MapScreenEndToEnd, AVillageDrawsScrollsAndOpensItsRoofs) {
    ASSERT_EQ(headlessChosen, 0);
    namespace fs = std::filesystem;
    const fs::path home = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("zan-map-e2e-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(ZAN_DATA_DIR, dir, fs::copy_options::recursive);
    ASSERT_EQ(chdir(dir.c_str()), 0);

    Village v;
    village = &v;
    const std::string script = "wait 100\n"
                               "snap closed.bmp\n"
                               "key RIGHT tap\nkey RIGHT tap\nkey RIGHT tap\nkey RIGHT tap\n"
                               "key DOWN tap\nkey DOWN tap\nkey DOWN tap\n"
                               "wait 100\n"
                               "snap scrolled.bmp\n"
                               "key SPACE tap\n"
                               "wait 100\n"
                               "snap opened.bmp\n"
                               "close\n";
    ASSERT_EQ(platform::SetScript(script), 0);
    platform::SetCloseHook([] {
        PopScreen();
        village->done = true;
    });

    // Start-up as the program brings the engine up, with this runner on the screen stack.
    ASSERT_EQ(enginescreen::BringUpEngine(), 0);
    ClearScreenStack();
    PushScreen(RunVillage);
    RunScreens();
    ASSERT_NE(v.scenario, nullptr);
    EXPECT_GT(v.passes, 3);
    const TileRenderer& tiles = v.scenario->tileRenderer;

    // Closed roofs: the ground and the roofs match the tile picture where no sprite stands.
    rungame::Bmp closed = rungame::ReadBmpFile((dir / "closed.bmp").string());
    ASSERT_TRUE(closed.ok);
    ASSERT_EQ(closed.width, 640);
    int samples = 0;
    EXPECT_EQ(TileMatches(closed, tiles, true, 0, 0, 0, 0, 280, 250, &samples), samples);
    EXPECT_GT(samples, 1000);
    const u16 roof = tiles::RoofTile(tiles::kRoofTiles, 0);
    EXPECT_EQ(closed.Pixel(3 * 32 + 10, 4 * 32 + 10),
              Entry(TileIndexAt(tiles, 3 * 32 + 10, 4 * 32 + 10, true)));
    EXPECT_EQ(tiles.GetTile(3, 4, 1), roof);
    // The sprites in their frame colours: the tree over the hedge, the bush drawn 16 pixels
    // down and right, the cart, the bag, the smoke.
    EXPECT_GT(CountColour(closed, 320, 0, 415, 95, Entry(kTreeColour)), 3000);
    EXPECT_GT(CountColour(closed, 14 * 32 + 16, 4 * 32 + 16, 14 * 32 + 79, 4 * 32 + 79,
                          Entry(kBushColour)),
              1500);
    EXPECT_EQ(CountColour(closed, 14 * 32, 4 * 32, 14 * 32 + 15, 4 * 32 + 10, Entry(kBushColour)),
              0);
    EXPECT_GT(CountColour(closed, 260, 150, 420, 300, Entry(kCartColour)), 800);
    EXPECT_GT(CountColour(closed, 32, 256, 63, 287, Entry(kBagColour)), 400);
    EXPECT_GT(CountColour(closed, 16 * 32, 7 * 32, 16 * 32 + 159, 7 * 32 + 95, Entry(kSmokeColour)),
              200);

    // Scrolled 64 pixels right and 48 down: the same map pixels moved up and left.
    rungame::Bmp scrolled = rungame::ReadBmpFile((dir / "scrolled.bmp").string());
    ASSERT_TRUE(scrolled.ok);
    EXPECT_EQ(tiles.GetScrollX(), -64);
    EXPECT_EQ(tiles.GetScrollY(), -48);
    EXPECT_EQ(TileMatches(scrolled, tiles, true, 64, 48, 64, 48, 280, 399, &samples), samples);
    EXPECT_GT(samples, 800);
    EXPECT_EQ(CountColour(scrolled, 0, 0, 639, 351, Entry(kBagColour)), 0); // left the view
    EXPECT_GT(CountColour(scrolled, 320 - 64, 0, 415 - 64, 95 - 48, Entry(kTreeColour)), 1000);
    // The stream below the road came into view.
    EXPECT_EQ(scrolled.Pixel(100, 11 * 32 - 48 + 5),
              Entry(TileIndexAt(tiles, 164, 11 * 32 + 5, true)));

    // Roofs opened: the house shows its walls, floor and door.
    rungame::Bmp opened = rungame::ReadBmpFile((dir / "opened.bmp").string());
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(tiles.GetShown(5, 5), 0);
    EXPECT_EQ(
        TileMatches(opened, tiles, false, 64, 48, 3 * 32, 4 * 32, 8 * 32 - 1, 8 * 32 - 1, &samples),
        samples);
    int differ = 0;
    for (i32 y = 4 * 32; y < 8 * 32; y += 5) {
        for (i32 x = 3 * 32; x < 8 * 32; x += 5) {
            differ += opened.Pixel(x - 64, y - 48) != scrolled.Pixel(x - 64, y - 48);
        }
    }
    EXPECT_GT(differ, 200);

    FreeVillage(v);
    screen8.Release();
    display.Release();
    ASSERT_EQ(chdir(home.c_str()), 0);
    if (!getenv("ZAN_KEEP_SNAPS")) {
        fs::remove_all(dir);
    }
}
