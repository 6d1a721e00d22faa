// One frame of the soldiers' updates as a share of the 18 ms frame, on a full 100 x 88 map of
// open ground with a few walls and the whole German side (60 men with rifles) watching: every
// soldier of the map is in the active set, each walking, turning or waiting, so every update runs
// an action state or takes its next order. Orders are applied at once; the relay's spacing is left
// out.
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/ui/event_handlers.h"
#include "game/game_main.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "net/relay/game_events.h"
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
void CountOrder(NetMessage* message) {
    ++ordersPosted;
    ApplyNetMessage(message);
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

struct SoldiersMap {
    World* world = nullptr;
    Scenario* scenario = nullptr;
    Soldier* walker = nullptr;
};

SoldiersMap BuildMap() {
    StartGameOnce();
    SoldiersMap map;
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

void TearDownMap(SoldiersMap& map) {
    currentPlayer = nullptr;
    delete map.world; // with the Scenario
    world = nullptr;
    delete saveGame;
    saveGame = nullptr;
    gameEvents.SetApplyCallback(nullptr);
}

// Keeps a soldier busy: two steps east and two back, a look around, then a short wait.
void GiveWork(Soldier* man) {
    static const u8 kDirections[] = {2, 2, 6, 6};
    for (u8 d : kDirections) {
        Command walk;
        walk.SetType(CommandType::Walk);
        walk.SetDirection(d);
        man->commandQueue.Push(walk);
    }
    Command look;
    look.SetType(CommandType::LookAround);
    man->commandQueue.Push(look);
    Command wait;
    wait.SetType(CommandType::Wait);
    wait.waitTicks = 5;
    man->commandQueue.Push(wait);
}

void BM_OneFrameOfSoldierUpdates(benchmark::State& state) {
    SoldiersMap map = BuildMap();
    Scenario* s = map.scenario;
    std::vector<Soldier*> men;
    for (LivingObject* l : s->livingObjectsList) {
        if (l->IsSoldier()) {
            auto* man = static_cast<Soldier*>(l);
            man->groupCount = 1;
            man->groups[0].pack = &s->soldierPack;
            man->groups[0].animation.SetDelay(3);
            men.push_back(man);
            s->activeObjectsList.Add(man);
        }
    }
    s->soldierPack.Open("anim\\soldiers.gpk");
    double total = 0;
    double animating = 0;
    for (auto _ : state) {
        for (Soldier* man : men) {
            if (!man->actionState && man->commandQueue.IsEmpty()) {
                GiveWork(man);
            }
        }
        const auto start = std::chrono::steady_clock::now();
        for (SpriteObject* o : s->activeObjectsList) {
            o->Update();
        }
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                     .count();
        for (Soldier* man : men) {
            animating += man->HasFrameSet() ? 1 : 0;
        }
        while (!s->finishedObjects.IsEmpty()) {
            s->finishedObjects.Pop();
        }
    }
    state.counters["active_objects"] = static_cast<double>(men.size());
    state.counters["animating_per_frame"] = animating / static_cast<double>(state.iterations());
    state.counters["share_of_18ms_frame"] =
        total / static_cast<double>(state.iterations()) / kFrameNs;
    TearDownMap(map);
}
BENCHMARK(BM_OneFrameOfSoldierUpdates)->Unit(benchmark::kMicrosecond);

} // namespace
