// The computer opponent as shares of the 18 ms frame, on a full 100 x 88 map of open ground with
// a few walls, the German side of 60 riflemen and a stick of 12 Americans that the side has
// spotted: one German's whole turn of think calls, its worst single call, and the whole side's
// turn. The relay's spacing is left out; orders are applied at once by a quick stand-in that
// pays their points, moves the unit and sets its posture, so each call sees the last one's
// effect.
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
#include "tactical/turn.h"
#include "tactical/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr i32 kColumns = 100;
constexpr i32 kRows = 88;
constexpr double kFrameNs = 18e6;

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

// Pays the order's points and plays its effect on the unit at once.
void ApplyAtOnce(NetMessage* message) {
    Command c;
    c.SetFromMessage(*message);
    LivingObject* unit = currentPlayer;
    if (!unit || message->objectId != unit->GetId()) {
        return;
    }
    unit->attributes.actionPoints = static_cast<i16>(unit->attributes.actionPoints - c.apCost);
    switch (c.GetType()) {
    case CommandType::Walk:
    case CommandType::Run:
        unit->MoveToContainer(currentScenario->tileMap->GetCell(c.x, c.y));
        unit->SetTileX(static_cast<i8>(c.x));
        unit->SetTileY(static_cast<i8>(c.y));
        break;
    case CommandType::Crouch:
        unit->SetPosture(0);
        break;
    case CommandType::Prone:
        unit->SetPosture(1);
        break;
    case CommandType::Stand:
        unit->SetPosture(2);
        break;
    case CommandType::EndTurn:
        turnEnded = 1;
        break;
    default:
        break;
    }
}

struct AiMap {
    World* world = nullptr;
    Scenario* scenario = nullptr;
    std::vector<Soldier*> germans;
};

AiMap BuildMap() {
    StartGameOnce();
    AiMap map;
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
    auto enter = [&](Object* o) {
        const i16 id = s->NextFreeObjectId(0);
        o->SetId(static_cast<u16>(id));
        s->objectTable[id] = o;
    };
    auto place = [&](Soldier* man, i32 x, i32 y, bool american) {
        enter(man);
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
        auto* gun = new ProjectileWeapon(1);
        auto* clip = new AmmunitionClip(1);
        enter(gun);
        enter(clip);
        clip->SetRounds(5);
        gun->MoveToContainer(german);
        gun->LoadClip(clip);
        german->SetWeaponInHand(gun);
        german->thinkRoutine = &AI::ThinkInfantry;
        map.germans.push_back(german);
    }
    for (i32 i = 0; i < 12; ++i) {
        Soldier* american = new Soldier();
        place(american, 20 + (i % 4) * 2, 40 + (i / 4) * 2, true);
        s->germanAI->spotted.Add(american);
    }
    gameEvents.SetSendCallback(nullptr);
    gameEvents.SetApplyCallback(ApplyAtOnce);
    return map;
}

void TearDownMap(AiMap& map) {
    currentPlayer = nullptr;
    delete map.world; // with the Scenario
    world = nullptr;
    delete saveGame;
    saveGame = nullptr;
    gameEvents.SetApplyCallback(nullptr);
}

// One unit's turn: think calls until its turn ends (at most 200); the worst call in *worst.
double RunTurn(Soldier* unit, double* worst) {
    Cell* start = CellOf(unit);
    const i8 x = unit->GetTileX();
    const i8 y = unit->GetTileY();
    currentPlayer = unit;
    turnEnded = 0;
    unit->attributes.actionPoints = unit->attributes.maxActionPoints;
    unit->posture = 2;
    unit->ai->ResetTurnFlags();
    double total = 0;
    for (int call = 0; call < 200 && !turnEnded; ++call) {
        const auto t0 = std::chrono::steady_clock::now();
        unit->ai->ThinkInfantry();
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        total += ns;
        *worst = std::max(*worst, ns);
    }
    unit->MoveToContainer(start);
    unit->SetTileX(x);
    unit->SetTileY(y);
    return total;
}

void BM_GermanUnitTurn(benchmark::State& state) {
    AiMap map = BuildMap();
    Soldier* unit = map.germans[0];
    double turns = 0;
    double total = 0;
    double worst = 0;
    for (auto _ : state) {
        total += RunTurn(unit, &worst);
        ++turns;
    }
    state.counters["turn_share_of_18ms_frame"] = total / turns / kFrameNs;
    state.counters["worst_call_share_of_18ms_frame"] = worst / kFrameNs;
    TearDownMap(map);
}
BENCHMARK(BM_GermanUnitTurn)->Unit(benchmark::kMillisecond);

void BM_GermanSideTurn(benchmark::State& state) {
    AiMap map = BuildMap();
    double total = 0;
    double rounds = 0;
    double worst = 0;
    for (auto _ : state) {
        for (Soldier* unit : map.germans) {
            total += RunTurn(unit, &worst);
        }
        ++rounds;
    }
    state.counters["side_share_of_18ms_frame"] = total / rounds / kFrameNs;
    TearDownMap(map);
}
BENCHMARK(BM_GermanSideTurn)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
