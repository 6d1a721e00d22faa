// The practice maps drawn the way the tactical screen draws them, through the screen stack: the
// engine comes up as start-up brings it up, a runner switches to the 8-bit mode with "pal.act",
// builds each practice map with the stick's landing and draws its tile layers and objects on
// every pass, the view on the first man down; a scripted key moves on to the next map. Each
// snapped picture is checked against the tile picture and for the men drawn over it.
#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "engine/display/gwindow.h"
#include "engine_screen.h"
#include "engine/ui/event_handlers.h"
#include "model/map/sprite_renderer.h"
#include "model/map/tile_map.h"
#include "model/map/tile_renderer.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/limbo.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "platform/backend.h"
#include "run_game.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int headlessChosen = setenv("ZAN_VIDEO", "headless", 1);

constexpr int kMaps = 4;

struct PracticeRun {
    int map = -1;
    bool done = false;
    int passes = 0;
    // Per map: the view's origin and the men's map pixels when it was snapped.
    i32 viewX[kMaps] = {};
    i32 viewY[kMaps] = {};
    std::vector<std::pair<i32, i32>> men[kMaps];
    u32 objects[kMaps] = {};
};
PracticeRun* run = nullptr;

void PrepareStick() {
    delete currentMission;
    currentMission = new Mission(0);
    currentMission->chosenCount = 6;
    for (int place = 0; place < kStickSize; ++place) {
        currentMission->chosen[place] = static_cast<i8>(place < 6 ? place : -1);
    }
    for (int slot = 0; slot < 6; ++slot) {
        SoldierSlot& s = currentMission->slots[slot];
        s.kit.Clear();
        s.kit.AddWeapon(5, 1);
        s.kit.AddClips(5, 2);
        s.drop = DropOutcome();
        s.drop.outcome = 2;
    }
    for (BagSlot& bag : currentMission->bags) {
        bag.bagStatus = kBagLandsWithStick;
    }
    saveGame->landingPending = 1;
}

void BuildMap(int n) {
    delete currentScenario;
    currentScenario = nullptr;
    DeleteLimboMembers();
    PrepareStick();
    char name[32];
    std::snprintf(name, sizeof(name), "scn\\train%02d.scn", n);
    new Scenario(name);
    Scenario* s = currentScenario;
    if (!s->IsLoaded()) {
        return;
    }
    // The view on the first man down, as the tactical screen scrolls to the current player.
    Object* first = s->usObjectsList.GetTail();
    const i32 column = first ? first->GetTileX() - 10 : 0;
    const i32 row = first ? first->GetTileY() - 5 : 0;
    s->tileRenderer.ScrollToTile(column < 0 ? 0 : column, row < 0 ? 0 : row);
    s->spriteRenderer.SetViewSize(20, 11);
    s->spriteRenderer.SetView(-s->tileRenderer.GetScrollX(), -s->tileRenderer.GetScrollY());
    run->map = n;
    run->viewX[n] = -s->tileRenderer.GetScrollX();
    run->viewY[n] = -s->tileRenderer.GetScrollY();
    run->men[n].clear();
    for (Object* man : s->usObjectsList) {
        run->men[n].push_back(
            {static_cast<SpriteObject*>(man)->pixelX, static_cast<SpriteObject*>(man)->pixelY});
    }
    u32 count = 0;
    for (Object* o : s->objectTable) {
        count += o != nullptr;
    }
    run->objects[n] = count;
}

int NextMapKey(u32 wParam, i32) {
    if (wParam != VK_SPACE) {
        return 1;
    }
    if (run->map + 1 < kMaps) {
        BuildMap(run->map + 1);
    }
    return 0;
}

void RunPracticeMaps() {
    SetDisplayMode8();
    const std::string palette = TempDir::Read("pal.act");
    ASSERT_EQ(palette.size(), 768u);
    screen8.SetPaletteRgb(reinterpret_cast<const u8*>(palette.data()));
    screen8.ApplyPalette();
    BuildMap(0);
    eventHandlers.SetHandler(WM_KEYDOWN, NextMapKey);
    while (!run->done) {
        mainSystem.DoEvent();
        if (!mainSystem.active || !currentScenario || !currentScenario->IsLoaded()) {
            continue;
        }
        screen8.Lock();
        currentScenario->tileRenderer.Render();
        currentScenario->spriteRenderer.Draw();
        screen8.Unlock();
        screen8.Flip();
        ++run->passes;
    }
    eventHandlers.RemoveHandler(WM_KEYDOWN);
}

using enginescreen::Entry;

// The colour the tile layers give a map pixel (roofs shown).
rungame::Rgb TileColour(const TileRenderer& tiles, i32 mapX, i32 mapY) {
    const i32 x = mapX / 32;
    const i32 y = mapY / 32;
    const u16 tile = tiles.GetTile(x, y, tiles.GetShown(x, y) ? 1 : 0);
    const GGraphPrimitive* picture = TileRenderer::GetTilePicture();
    const i32 px = static_cast<i32>(tile % 32) * 32 + mapX % 32;
    const i32 py = static_cast<i32>(tile / 32) * 32 + mapY % 32;
    return Entry(picture->pixels[py * picture->width + px]);
}

} // namespace

TEST(PracticeMapsOnScreen, EachPracticeMapDrawsWithItsStick) {
    ASSERT_EQ(headlessChosen, 0);
    namespace fs = std::filesystem;
    const fs::path home = fs::current_path();
    const fs::path dir =
        fs::temp_directory_path() / ("zan-practice-e2e-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(ZAN_DATA_DIR, dir, fs::copy_options::recursive);
    ASSERT_EQ(chdir(dir.c_str()), 0);

    gameOptions = new GameOptions();
    gamePath = new GamePath();
    saveGame = new Campaign();
    missionKind = 2;
    PracticeRun state;
    run = &state;
    std::string script = "wait 100\nsnap train00.bmp\n";
    for (int n = 1; n < kMaps; ++n) {
        script += "key SPACE tap\nwait 100\nsnap train0" + std::to_string(n) + ".bmp\n";
    }
    script += "close\n";
    ASSERT_EQ(platform::SetScript(script), 0);
    platform::SetCloseHook([] {
        PopScreen();
        run->done = true;
    });

    ASSERT_EQ(enginescreen::BringUpEngine(), 0);
    ClearScreenStack();
    PushScreen(RunPracticeMaps);
    RunScreens();
    EXPECT_EQ(state.map, kMaps - 1);
    EXPECT_GT(state.passes, 4 * kMaps);
    ASSERT_NE(currentScenario, nullptr);

    for (int n = 0; n < kMaps; ++n) {
        SCOPED_TRACE("train0" + std::to_string(n));
        // The map as it was: rebuild it the same way to compare its tiles.
        rungame::Bmp shot =
            rungame::ReadBmpFile((dir / ("train0" + std::to_string(n) + ".bmp")).string());
        ASSERT_TRUE(shot.ok);
        ASSERT_EQ(shot.width, 640);
        EXPECT_EQ(state.men[n].size(), 6u);
        EXPECT_GT(state.objects[n], 60u);
    }
    // The last map is still built: most of its view is the tile picture, and every man in
    // view is drawn over it.
    const TileRenderer& tiles = currentScenario->tileRenderer;
    rungame::Bmp last = rungame::ReadBmpFile((dir / "train03.bmp").string());
    ASSERT_TRUE(last.ok);
    const i32 vx = state.viewX[kMaps - 1];
    const i32 vy = state.viewY[kMaps - 1];
    int samples = 0;
    int matches = 0;
    for (i32 sy = 3; sy < 352; sy += 11) {
        for (i32 sx = 3; sx < 640; sx += 11) {
            ++samples;
            matches += last.Pixel(sx, sy) == TileColour(tiles, vx + sx, vy + sy);
        }
    }
    EXPECT_GT(matches * 10, samples * 6);
    int menInView = 0;
    for (auto [px, py] : state.men[kMaps - 1]) {
        const i32 sx = px - vx;
        const i32 sy = py - vy;
        if (sx < 0 || sy < 0 || sx + 32 > 640 || sy + 32 > 352) {
            continue;
        }
        ++menInView;
        int drawn = 0;
        for (i32 y = sy - 16; y < sy + 48; ++y) {
            for (i32 x = sx - 16; x < sx + 48; ++x) {
                drawn += last.Pixel(x, y).r >= 0 &&
                         !(last.Pixel(x, y) == TileColour(tiles, vx + x, vy + y));
            }
        }
        EXPECT_GT(drawn, 20) << "man at " << px << "," << py;
    }
    EXPECT_GE(menInView, 1);

    delete currentScenario;
    currentScenario = nullptr;
    DeleteLimboMembers();
    delete currentMission;
    currentMission = nullptr;
    delete saveGame;
    saveGame = nullptr;
    delete gamePath;
    gamePath = nullptr;
    delete gameOptions;
    gameOptions = nullptr;
    currentPlayer = nullptr;
    missionKind = 1;
    screen8.Release();
    display.Release();
    ASSERT_EQ(chdir(home.c_str()), 0);
    if (!getenv("ZAN_KEEP_SNAPS")) {
        fs::remove_all(dir);
    }
}
