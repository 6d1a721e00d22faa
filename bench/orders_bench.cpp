// The orders as shares of the 18 ms frame, on a full 100 x 88 map of open ground with a few walls
// and the whole German side (60 men with rifles) watching the east half: planning a walk to the
// end of a unit's points, and one shell of a bombardment. Orders are counted, not applied, and
// the relay's spacing is left out.
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/ui/event_handlers.h"
#include "game/game_main.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "net/relay/game_events.h"
#include "rules/orders/orders.h"
#include "tactical/command_menu.h"
#include "tactical/world.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr i32 kColumns = 100;
constexpr i32 kRows = 88;
constexpr double kFrameNs = 18e6;

u64 ordersPosted = 0;
void CountOrder(NetMessage*) {
    ++ordersPosted;
}

void StartGameOnce() {
    if (gamePath) {
        return;
    }
    setenv("ZAN_VIDEO", "headless", 1);
    std::filesystem::current_path(ZAN_DATA_DIR);
    mainSystem.Init();
    mainSystem.active = 1;
    eventHandlers.Clear();
    CreateMainWindow();
    InitGame();
    LoadGameResources();
    ClearScreenStack();
}

struct OrdersMap {
    World* world = nullptr;
    Scenario* scenario = nullptr;
    Soldier* walker = nullptr;
};

OrdersMap BuildMap() {
    StartGameOnce();
    OrdersMap map;
    map.world = new World(WorldMode::kCampaign);
    delete saveGame;
    saveGame = new Campaign();
    Scenario* s = new Scenario("no-such-map.scn");
    map.scenario = s;
    s->usAI = new AI();
    s->germanAI = new AI();
    s->thirdAI = new AI();
    s->tileRenderer.AllocateLayers(kColumns, kRows);
    s->tileRenderer.SetMapSize(kColumns, kRows);
    s->tileRenderer.SetViewport(0, 0, 640, 352);
    s->tileMap = new TileMap(kColumns, kRows, 2);
    std::vector<u8> table(2 * 6, 0);
    table[1] = table[7] = 100;
    table[3] = 22;
    table[6] = 3, table[8] = 3;
    s->tileMap->LoadTileTable(table.data(), table.size());
    s->tileMap->InitCells(s->tileRenderer.layers[0]);
    s->tileMap->SetRenderer(&s->tileRenderer);
    for (i32 i = 0; i < 40; ++i) {
        s->tileMap->GetCell(30 + i, 20 + (i * 7) % 50)->SetTileType(1);
    }
    auto place = [&](Soldier* man, i32 x, i32 y, bool american) {
        const i16 id = s->NextFreeObjectId(0);
        man->SetId(static_cast<u16>(id));
        s->objectTable[id] = man;
        man->SetTileX(static_cast<i8>(x));
        man->SetTileY(static_cast<i8>(y));
        man->SetTileZ(1);
        man->MoveToContainer(s->tileMap->GetCell(x, y));
        s->livingObjectsList.Add(man);
        man->model = american ? 0 : 1;
        man->attributes.SetDefaults();
        man->attributes.nation = american ? 0 : 1;
        man->attributes.rating1 = man->attributes.rating2 = 20;
        man->attributes.maxActionPoints = 1200;
        man->attributes.actionPoints = 1200;
        (american ? s->usObjectsList : s->germanObjectsList).Append(man);
        man->ai = american ? s->usAI : s->germanAI;
        man->playerControlled = american ? 1 : 0;
    };
    for (i32 i = 0; i < 60; ++i) {
        Soldier* german = new Soldier();
        place(german, 60 + (i % 10) * 3, 10 + (i / 10) * 11, false);
        auto* gun = new ProjectileWeapon(5);
        const i16 id = s->NextFreeObjectId(0);
        gun->SetId(static_cast<u16>(id));
        s->objectTable[id] = gun;
        gun->MoveToContainer(german);
        german->SetWeaponInHand(gun);
    }
    map.walker = new Soldier();
    place(map.walker, 5, 44, true);
    gameEvents.SetSendCallback(nullptr);
    gameEvents.SetApplyCallback(CountOrder);
    return map;
}

void TearDownMap(OrdersMap& map) {
    currentPlayer = nullptr;
    delete map.world; // with the Scenario
    world = nullptr;
    delete saveGame;
    saveGame = nullptr;
    gameEvents.SetApplyCallback(nullptr);
}

void BM_PlanWalkToTheEndOfThePoints(benchmark::State& state) {
    OrdersMap map = BuildMap();
    currentPlayer = map.walker;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        SelectCommand(0);
        world->hoveredX = 95;
        world->hoveredY = 44;
        ExecuteWalk();
        benchmark::DoNotOptimize(map.walker->GetCarryOverCommand());
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["share_of_18ms_frame"] = ns / kFrameNs;
    TearDownMap(map);
}
BENCHMARK(BM_PlanWalkToTheEndOfThePoints)->Unit(benchmark::kMicrosecond);

void BM_BombardOnce(benchmark::State& state) {
    OrdersMap map = BuildMap();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        SetBombardment(36, 1);
        BombardOnce();
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["share_of_18ms_frame"] = ns / kFrameNs;
    ResetBombardment();
    TearDownMap(map);
}
BENCHMARK(BM_BombardOnce)->Unit(benchmark::kMicrosecond);

} // namespace
