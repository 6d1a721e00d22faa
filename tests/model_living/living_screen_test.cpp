// The living objects drawn as the tactical screen draws them, through the screen stack: the
// engine comes up as start-up brings it up, a runner switches to the 8-bit mode with "pal.act"
// and draws a meadow with paratroopers, German riflemen and NCOs in every posture, a tank and a
// live and a dead cow from the stand-in packs; a scripted key turns every soldier about. The
// snapped pictures must show each figure's still frame where it stands.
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
#include "model/objects/cow.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/scenario.h"
#include "platform/backend.h"
#include "run_game.h"
#include "test_helpers.h"
#include "tools/tile_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int headlessChosen = setenv("ZAN_VIDEO", "headless", 1);

constexpr i32 kColumns = 24;
constexpr i32 kRows = 16;

struct Field {
    Scenario* scenario = nullptr;
    std::vector<Soldier*> soldiers;
    Vehicle* tank = nullptr;
    Cow* cow = nullptr;
    Cow* carcass = nullptr;
    bool done = false;
    i32 passes = 0;
};
Field* field = nullptr;

void Look(SpriteObject* object, GPK* pack, i32 groups) {
    object->groupCount = groups;
    for (i32 g = 0; g < groups; ++g) {
        object->groups[g].pack = pack;
        object->groups[g].animation.SetSurface(&screen8);
        object->groups[g].animation.SetClipRect(0, 0, 639, 351);
    }
}

void Place(Field& f, LivingObject* o, i32 x, i32 y) {
    const i16 id = f.scenario->NextFreeObjectId(0);
    o->SetId(static_cast<u16>(id));
    f.scenario->objectTable[id] = o;
    f.scenario->PlaceObject(o, x, y, 1);
}

// Three models by three postures by four facings (the other four after the key), every other
// cell of the first eight rows; the tank and the cows below them.
void BuildField(Field& f) {
    f.scenario = new Scenario("no-such-map.scn");
    currentScenario = f.scenario;
    TileRenderer& tiles = f.scenario->tileRenderer;
    tiles.SetViewport(0, 0, 640, 352);
    tiles.SetScroll(0, 0);
    tiles.SetDrawTarget(&screen8);
    ASSERT_TRUE(tiles.CreateTilePicture(kTilePictureWidth, kTilePictureHeight));
    ASSERT_EQ(tiles.LoadTilePicture("tiles\\Zan.til"), 0);
    tiles.AllocateLayers(kColumns, kRows);
    tiles.SetMapSize(kColumns, kRows);
    tiles.mapPixelWidth = kColumns * 32;
    tiles.mapPixelHeight = kRows * 32;
    tiles.ResizeViewport(0, 0, 640, 352);
    for (i32 y = 0; y < kRows; ++y) {
        for (i32 x = 0; x < kColumns; ++x) {
            tiles.SetTile(
                x, y, 0,
                static_cast<u16>(tiles::kMeadowFirst + (x * 7 + y * 3) % tiles::kMeadowCount));
        }
    }
    f.scenario->tileMap = new TileMap(kColumns, kRows, static_cast<i16>(kTileTypeLimit));
    ASSERT_TRUE(f.scenario->tileMap->LoadTileTable("tiles\\Zan.atr"));
    f.scenario->tileMap->InitCells(tiles.layers[0]);
    f.scenario->spriteRenderer.SetViewSize(20, 11);
    f.scenario->spriteRenderer.SetView(0, 0);
    ASSERT_GE(f.scenario->soldierPack.Open("anim\\soldiers.gpk"), 0);
    ASSERT_GE(f.scenario->vehiclePack.Open("anim\\vehicles.gpk"), 0);
    ASSERT_GE(f.scenario->cowPack.Open("anim\\cows.gpk"), 0);

    int n = 0;
    for (u8 model = 0; model < 3; ++model) {
        for (u8 posture = 0; posture < 3; ++posture) {
            for (u8 facing = 0; facing < 4; ++facing, ++n) {
                auto* s = new Soldier();
                s->model = model;
                s->posture = posture;
                s->facing = facing;
                s->weaponClass = static_cast<u8>(n % 6);
                Look(s, &f.scenario->soldierPack, 1);
                Place(f, s, 1 + 2 * (n % 10), 1 + 2 * (n / 10));
                s->groups[0].frameSet = &f.scenario->soldierFrames;
                s->SetupSprite();
                f.soldiers.push_back(s);
            }
        }
    }
    f.tank = new Vehicle(2, 3, 3);
    Look(f.tank, &f.scenario->vehiclePack, 2);
    f.tank->groupFacing[0] = 2;
    f.tank->groupFacing[1] = 3;
    Place(f, f.tank, 14, 8);
    f.tank->SetupSprite();
    Look(f.tank, &f.scenario->vehiclePack, 2); // the set-up asks the host for the surface
    f.cow = new Cow(Cow::kLivingCow, 1, 1);
    f.carcass = new Cow(Cow::kDeadCow, 1, 1);
    for (Cow* c : {f.cow, f.carcass}) {
        Look(c, &f.scenario->cowPack, 1);
        c->facing = c == f.cow ? 6 : 1;
    }
    Place(f, f.cow, 3, 9);
    Place(f, f.carcass, 7, 9);
    f.cow->SetupSprite();
    f.carcass->SetupSprite();
}

void FreeField(Field& f) {
    currentScenario = nullptr;
    delete f.scenario; // deletes every object of the table
    f.scenario = nullptr;
}

int FieldKey(u32 wParam, i32) {
    if (wParam != VK_SPACE) {
        return 1;
    }
    for (Soldier* s : field->soldiers) {
        s->facing = static_cast<u8>((s->facing + 4) & 7);
        s->SetupSprite();
    }
    return 0;
}

void RunField() {
    SetDisplayMode8();
    const std::string palette = TempDir::Read("pal.act");
    ASSERT_EQ(palette.size(), 768u);
    screen8.SetPaletteRgb(reinterpret_cast<const u8*>(palette.data()));
    screen8.ApplyPalette();
    BuildField(*field);
    eventHandlers.SetHandler(WM_KEYDOWN, FieldKey);
    while (!field->done) {
        mainSystem.DoEvent();
        if (!mainSystem.active) {
            continue;
        }
        screen8.Lock();
        field->scenario->tileRenderer.Render();
        field->scenario->spriteRenderer.Draw();
        screen8.Unlock();
        screen8.Flip();
        ++field->passes;
    }
    eventHandlers.RemoveHandler(WM_KEYDOWN);
}

using enginescreen::Entry;

// How many opaque pixels of a one-frame still, drawn with its top-left at (left, top), the
// snap shows in the frame's own colours within the map panel; *opaque counts them.
int StillMatches(const rungame::Bmp& shot, const Gef& still, i32 left, i32 top, int* opaque) {
    const u8* p = still.GetFrameData() + still.GetFrameOffsets()[0];
    const u8* end = still.GetFrameData() + still.size;
    const i32 w = static_cast<i32>(still.GetWidth());
    const i32 h = static_cast<i32>(still.GetHeight());
    int matches = 0;
    *opaque = 0;
    auto check = [&](i32 x, i32 y, u8 index) {
        const i32 sx = left + x, sy = top + y;
        if (index == 0 || sx < 0 || sy < 0 || sx >= 640 || sy >= 352) {
            return; // transparent, or outside the map panel
        }
        ++*opaque;
        matches += shot.Pixel(sx, sy) == Entry(index);
    };
    for (i32 y = 0; y < h; ++y) {
        i32 x = 0;
        while (x < w && p < end) {
            const u8 n = *p++;
            if (n == 0) {
                const u8 count = p[0];
                const u8 value = p[1];
                p += 2;
                for (i32 i = 0; i < count; ++i) {
                    check(x + i, y, value);
                }
                x += count;
            } else {
                for (i32 i = 0; i < n; ++i) {
                    check(x + i, y, p[i]);
                }
                p += n;
                x += n;
            }
        }
    }
    return matches;
}

// The still a soldier must show: the first frame of 21, 17 or 14 in his facing's sequence.
void ExpectedStillFrame(Soldier* s, Gef* out) {
    const i16 id = s->posture == 2 ? 21 : s->posture == 1 ? 17 : 14;
    Gef entry;
    EXPECT_EQ(
        entry.LoadFromPack(field->scenario->soldierPack, static_cast<u32>(s->AnimationEntry(id))),
        0);
    out->GetSingleFrame(entry, s->facing * (entry.GetFrameCount() / 8));
}

void ExpectSoldiersShown(const rungame::Bmp& shot) {
    for (Soldier* s : field->soldiers) {
        SCOPED_TRACE(testing::Message() << "model " << int(s->model) << " posture "
                                        << int(s->posture) << " facing " << int(s->facing));
        Gef expected;
        ExpectedStillFrame(s, &expected);
        int opaque = 0;
        const int matches =
            StillMatches(shot, expected, s->GetPixelX() - 8, s->GetPixelY() - 8, &opaque);
        EXPECT_GT(opaque, 60);
        EXPECT_EQ(matches, opaque);
    }
}

} // namespace

TEST(LivingScreenEndToEnd, SoldiersTanksAndCowsShowTheirStills) {
    ASSERT_EQ(headlessChosen, 0);
    namespace fs = std::filesystem;
    const fs::path home = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("zan-living-e2e-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* part : {"anim", "tiles"}) {
        fs::create_directory_symlink(fs::path(ZAN_DATA_DIR) / part, dir / part);
    }
    fs::copy_file(fs::path(ZAN_DATA_DIR) / "pal.act", dir / "pal.act");
    ASSERT_EQ(chdir(dir.c_str()), 0);

    Field f;
    field = &f;
    const std::string script = "wait 100\n"
                               "snap front.bmp\n"
                               "key SPACE tap\n"
                               "wait 100\n"
                               "snap back.bmp\n"
                               "close\n";
    ASSERT_EQ(platform::SetScript(script), 0);
    platform::SetCloseHook([] {
        PopScreen();
        field->done = true;
    });
    ASSERT_EQ(enginescreen::BringUpEngine(), 0);
    ClearScreenStack();
    PushScreen(RunField);
    RunScreens();
    ASSERT_NE(f.scenario, nullptr);
    EXPECT_GT(f.passes, 3);

    rungame::Bmp front = rungame::ReadBmpFile((dir / "front.bmp").string());
    ASSERT_TRUE(front.ok);
    ASSERT_EQ(front.width, 640);
    // The soldiers now face 4..7: the first snap showed them facing 0..3.
    for (Soldier* s : f.soldiers) {
        s->facing = static_cast<u8>((s->facing + 4) & 7);
    }
    ExpectSoldiersShown(front);
    for (Soldier* s : f.soldiers) {
        s->facing = static_cast<u8>((s->facing + 4) & 7);
    }
    rungame::Bmp back = rungame::ReadBmpFile((dir / "back.bmp").string());
    ASSERT_TRUE(back.ok);
    ExpectSoldiersShown(back);

    // The tank: hull facing east, turret south-east, both from their first frames.
    for (i32 g = 0; g < 2; ++g) {
        Gef entry, still;
        ASSERT_EQ(entry.LoadFromPack(f.scenario->vehiclePack, static_cast<u32>(2 * 8 + g * 4)), 0);
        still.GetSingleFrame(entry, f.tank->groupFacing[g] * (entry.GetFrameCount() / 8));
        int opaque = 0;
        const int matches = StillMatches(front, still, 14 * 32, 8 * 32, &opaque);
        EXPECT_GT(opaque, 500);
        // The turret covers part of the hull; what is left of the hull must still show.
        EXPECT_GT(matches, g == 0 ? opaque / 2 : opaque - 1);
    }
    // The cows: the living one standing, the dead one as a carcass.
    struct CowCase {
        Cow* cow;
        u32 entry;
        bool last;
    };
    for (const CowCase& c : {CowCase{f.cow, 0, false}, CowCase{f.carcass, 3, true}}) {
        Gef entry, still;
        ASSERT_EQ(entry.LoadFromPack(f.scenario->cowPack, c.entry), 0);
        const u32 n = entry.GetFrameCount() / 8;
        still.GetSingleFrame(entry, c.cow->facing * n + (c.last ? n - 1 : 0));
        int opaque = 0;
        const int matches =
            StillMatches(front, still, c.cow->GetPixelX() - 16, c.cow->GetPixelY() - 8, &opaque);
        EXPECT_GT(opaque, 200);
        EXPECT_EQ(matches, opaque);
    }

    FreeField(f);
    screen8.Release();
    display.Release();
    ASSERT_EQ(chdir(home.c_str()), 0);
    if (!getenv("ZAN_KEEP_SNAPS")) {
        fs::remove_all(dir);
    }
}
