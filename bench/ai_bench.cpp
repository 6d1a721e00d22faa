// The computer opponent as shares of the 18 ms frame, on a full 100 x 88 map of open ground with
// a few walls, the German side of 60 riflemen and a stick of 12 Americans that the side has
// spotted: one German's whole turn of think calls, its worst single call, and the whole side's
// turn, on ground of the stand-in grass's cost and on ground of no cost, the worst case; the
// side's turn also in copies of the map's cells, timed in the same run. The
// relay's spacing is left out; orders are applied at once by a quick stand-in that pays their
// points, moves the unit and sets its posture, so each call sees the last one's effect.
#include "engine/app/main_system.h"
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

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr double kFrameNs = 18e6;

u64 ordersApplied = 0;
i32 lastX = 0;
i32 lastY = 0;
i32 lastPosture = 0;

// Pays the order's points and plays its effect on the unit at once.
void ApplyAtOnce(NetMessage* message) {
    ++ordersApplied;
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
    benchmap::OpenCountry country;
    std::vector<Soldier*> germans;
};

// The ground's foot and vehicle cost: 0 is the worst case, where the best-cell search reaches
// and scores every cell of the map; the stand-in data set's grass costs 50.
AiMap BuildMap(i32 groundCost) {
    AiMap map;
    map.country = benchmap::NewOpenCountry();
    Scenario* s = map.country.scenario;
    s->tileMap->attributes[0].footCost = static_cast<u8>(groundCost);
    s->tileMap->attributes[0].vehicleCost = static_cast<u8>(groundCost);
    map.germans = benchmap::PlaceGermanSide(s, 1, 5);
    for (Soldier* german : map.germans) {
        german->thinkRoutine = &AI::ThinkInfantry;
    }
    for (i32 i = 0; i < 12; ++i) {
        Soldier* american = new Soldier();
        benchmap::Place(s, american, 20 + (i % 4) * 2, 40 + (i / 4) * 2, true);
        s->germanAI->spotted.Add(american);
    }
    gameEvents.SetSendCallback(nullptr);
    gameEvents.SetApplyCallback(ApplyAtOnce);
    return map;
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
    lastX = unit->GetTileX();
    lastY = unit->GetTileY();
    lastPosture = unit->GetPosture();
    unit->MoveToContainer(start);
    unit->SetTileX(x);
    unit->SetTileY(y);
    return total;
}

void BM_GermanUnitTurn(benchmark::State& state) {
    AiMap map = BuildMap(static_cast<i32>(state.range(0)));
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
    benchmap::TearDown(map.country);
}
BENCHMARK(BM_GermanUnitTurn)
    ->ArgName("ground_cost")
    ->Arg(0)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

void BM_GermanSideTurn(benchmark::State& state) {
    AiMap map = BuildMap(static_cast<i32>(state.range(0)));
    double total = 0;
    double rounds = 0;
    double worst = 0;
    // What the side did, so that runs of two builds can be held against each other: the orders
    // sent and where each unit's think calls left it and how it stood.
    u64 orders = 0;
    u64 outcome = 0;
    for (auto _ : state) {
        for (Soldier* unit : map.germans) {
            const u64 before = ordersApplied;
            total += RunTurn(unit, &worst);
            orders += ordersApplied - before;
            outcome = outcome * 31 + static_cast<u64>(lastX * 100 + lastY) * 3 + lastPosture;
        }
        ++rounds;
    }
    state.counters["side_share_of_18ms_frame"] = total / rounds / kFrameNs;
    // The yardstick, measured in the same run: a copy of the map's cells.
    const size_t cellBytes = sizeof(Cell) *
                             static_cast<size_t>(map.country.scenario->tileMap->GetWidth()) *
                             static_cast<size_t>(map.country.scenario->tileMap->GetHeight());
    std::vector<u8> from(cellBytes, 1);
    std::vector<u8> to(cellBytes, 0);
    double copyNs = 1e300;
    for (int i = 0; i < 200; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), cellBytes);
        benchmark::DoNotOptimize(to.data());
        copyNs = std::min(
            copyNs, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
                        .count());
    }
    state.counters["memcpy_of_the_cells_us"] = copyNs / 1e3;
    state.counters["side_in_memcpys_of_the_cells"] = total / rounds / copyNs;
    state.counters["orders"] = static_cast<double>(orders);
    state.counters["outcome_mod_1e6"] = static_cast<double>(outcome % 1000000);
    benchmap::TearDown(map.country);
}
BENCHMARK(BM_GermanSideTurn)
    ->ArgName("ground_cost")
    ->Arg(0)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
