// The orders as shares of the 18 ms frame, on a full 100 x 88 map of open ground with a few walls
// and the whole German side (60 men with rifles) watching the east half: planning a walk to the
// end of a unit's points, and one shell of a bombardment. Orders are counted, not applied, and
// the relay's spacing is left out.
#include "engine/app/main_system.h"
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

namespace {

constexpr double kFrameNs = 18e6;

u64 ordersPosted = 0;
void CountOrder(NetMessage*) {
    ++ordersPosted;
}

struct OrdersMap {
    benchmap::OpenCountry country;
    Soldier* walker = nullptr;
};

OrdersMap BuildMap() {
    OrdersMap map;
    map.country = benchmap::NewOpenCountry();
    benchmap::PlaceGermanSide(map.country.scenario, 5, 0);
    map.walker = new Soldier();
    benchmap::Place(map.country.scenario, map.walker, 5, 44, true);
    gameEvents.SetSendCallback(nullptr);
    gameEvents.SetApplyCallback(CountOrder);
    return map;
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
    benchmap::TearDown(map.country);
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
    benchmap::TearDown(map.country);
}
BENCHMARK(BM_BombardOnce)->Unit(benchmark::kMicrosecond);

} // namespace
