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

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr double kFrameNs = 18e6;

u64 ordersPosted = 0;
void CountOrder(NetMessage*) {
    ++ordersPosted;
}

struct OrdersMap {
    World* world = nullptr;
    Scenario* scenario = nullptr;
    Soldier* walker = nullptr;
};

OrdersMap BuildMap() {
    const benchmap::OpenCountry country = benchmap::NewOpenCountry();
    OrdersMap map;
    map.world = country.world;
    map.scenario = country.scenario;
    Scenario* s = map.scenario;
    for (i32 i = 0; i < 60; ++i) {
        Soldier* german = new Soldier();
        benchmap::Place(s, german, 60 + (i % 10) * 3, 10 + (i / 10) * 11, false);
        auto* gun = new ProjectileWeapon(5);
        benchmap::Enter(s, gun);
        gun->MoveToContainer(german);
        german->SetWeaponInHand(gun);
    }
    map.walker = new Soldier();
    benchmap::Place(s, map.walker, 5, 44, true);
    gameEvents.SetSendCallback(nullptr);
    gameEvents.SetApplyCallback(CountOrder);
    return map;
}

void TearDownMap(OrdersMap& map) {
    benchmap::OpenCountry country{map.world, map.scenario};
    benchmap::TearDown(country);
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
