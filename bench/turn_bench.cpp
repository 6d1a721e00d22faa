// The turn change on a full map, as shares of the 18 ms frame: 18 Americans, 60 Germans, 4 tanks
// and 6 cows on a 100 x 88 map of open ground with a few walls, each soldier holding what he has
// spotted of the other side, so the spotted lists and the visibility have work to do. NextTurn
// hands the turn on through a whole round (its queue refilled between rounds outside the timing);
// the end of a round is timed alone. Orders the turn change sends are counted, not applied.
#include "engine/app/main_system.h"
#include "game/game_main.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/cow.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "net/relay/game_events.h"
#include "tactical/round.h"
#include "tactical/turn.h"
#include "tactical/world.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using benchmap::kColumns;
using benchmap::kRows;
constexpr double kFrameNs = 18e6;

u64 ordersSent = 0;
void CountOrder(NetMessage*) {
    ++ordersSent;
}

struct FullMap {
    benchmap::OpenCountry country;
    std::vector<Soldier*> americans;
    std::vector<Soldier*> germans;
};

// Draws random cells, with the column from x0 up to but not including x1, until one is empty and
// of tile type 0, so it never returns null. A range without such a cell would keep it looping. The
// Americans' 40 columns hold 3520 cells against at most 120 walls and 18 men, so few draws are
// needed.
Cell* FreeCell(Scenario* s, benchmap::Seeded& random, i32 x0, i32 x1) {
    for (;;) {
        Cell* cell = s->tileMap->GetCell(x0 + random.Next(x1 - x0), random.Next(kRows));
        if (cell->contents.IsEmpty() && cell->tileType == 0) {
            return cell;
        }
    }
}

// Enters a new object by id in objectTable, by tile position, in its cell and in
// livingObjectsList. The table entry is filled before the next call asks for a free id, and
// FreeCell passes over the cell once the object is among its contents.
template <class T> T* Place(Scenario* s, T* object, Cell* cell) {
    const i16 id = s->NextFreeObjectId(0);
    object->SetId(static_cast<u16>(id));
    s->objectTable[id] = object;
    object->SetTileX(static_cast<i8>(cell->GetTileX()));
    object->SetTileY(static_cast<i8>(cell->GetTileY()));
    object->SetTileZ(1);
    object->MoveToContainer(cell);
    s->livingObjectsList.Add(object);
    return object;
}

// The fixed seed gives both benchmarks, and repeated runs, the same map. Walls come first because
// FreeCell looks at the tile type; a wall laid later could land under a unit.
FullMap BuildFullMap() {
    FullMap map;
    map.country = benchmap::NewOpenGround();
    Scenario* s = map.country.scenario;
    benchmap::Seeded random(1944);
    for (i32 i = 0; i < 120; ++i) {
        s->tileMap->GetCell(random.Next(kColumns), random.Next(kRows))->SetTileType(1);
    }
    // Americans stand in columns 0 to 39 and Germans from 40 on, so the two sides start apart.
    auto soldier = [&](bool american) {
        Soldier* man = Place(s, new Soldier(),
                             FreeCell(s, random, american ? 0 : 40, american ? 40 : kColumns));
        man->model = american ? 0 : 1;
        man->attributes.SetDefaults();
        man->attributes.nation = american ? 0 : 1;
        man->attributes.rating1 = static_cast<u16>(5 + random.Next(40));
        man->attributes.maxActionPoints = 1200;
        (american ? s->usObjectsList : s->germanObjectsList).Append(man);
        man->ai = american ? s->usAI : s->germanAI;
        man->playerControlled = american ? 1 : 0;
        (american ? map.americans : map.germans).push_back(man);
    };
    for (i32 i = 0; i < 18; ++i) {
        soldier(true);
    }
    for (i32 i = 0; i < 60; ++i) {
        soldier(false);
    }
    for (i32 i = 0; i < 4; ++i) {
        Vehicle* tank = Place(s, new Vehicle(), FreeCell(s, random, 60, kColumns - 3));
        tank->attributes.SetDefaults();
        s->germanObjectsList.Append(tank);
        tank->ai = s->germanAI;
    }
    for (i32 i = 0; i < 6; ++i) {
        Cow* cow = Place(s, new Cow(Cow::kLivingCow, 2, 1), FreeCell(s, random, 30, 70));
        cow->attributes.SetDefaults();
        cow->ai = s->thirdAI;
    }
    // The 60 here and the 18 below are the sizes of the vectors filled above; a larger number
    // could index past their end. Draws can repeat, so ten is the most different Germans an
    // American gets.
    for (Soldier* american : map.americans) {
        for (i32 k = 0; k < 10; ++k) {
            american->spottedSet.Add(map.germans[static_cast<size_t>(random.Next(60))]);
        }
    }
    for (Soldier* german : map.germans) {
        for (i32 k = 0; k < 5; ++k) {
            german->spottedSet.Add(map.americans[static_cast<size_t>(random.Next(18))]);
        }
    }
    gameEvents.SetSendCallback(nullptr);
    gameEvents.SetApplyCallback(CountOrder);
    return map;
}

void BM_NextTurnFullQueue(benchmark::State& state) {
    FullMap map = BuildFullMap();
    RebuildTurnOrder();
    const auto start = std::chrono::steady_clock::now();
    double paused = 0;
    for (auto _ : state) {
        // PauseTiming stops the library's timer but not the clock started above, so the time spent
        // in this block is collected in paused and taken off at the end.
        if (map.country.scenario->turnQueue.IsEmpty()) {
            const auto p = std::chrono::steady_clock::now();
            state.PauseTiming();
            RebuildTurnOrder();
            state.ResumeTiming();
            paused += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - p)
                          .count();
        }
        NextTurn();
        benchmark::DoNotOptimize(currentPlayer);
    }
    // Mean time of one NextTurn without the refills. A mean of 90000 ns, for example, gives a
    // share of 0.005.
    const double ns =
        (std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
             .count() -
         paused) /
        static_cast<double>(state.iterations());
    state.counters["share_of_18ms_frame"] = ns / kFrameNs;
    state.counters["units"] = static_cast<double>(map.country.scenario->livingObjectsList.Count());
    benchmap::TearDown(map.country);
}

void BM_EndOfRound(benchmark::State& state) {
    FullMap map = BuildFullMap();
    double total = 0;
    for (auto _ : state) {
        // Only the call itself is added to total, so the flush below needs no correction like the
        // one in BM_NextTurnFullQueue.
        const auto t = std::chrono::steady_clock::now();
        EndOfRound();
        total +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t).count();
        state.PauseTiming();
        // Entries left by one pass would otherwise still be queued at the start of the next.
        map.country.scenario->turnQueue.Flush();
        state.ResumeTiming();
    }
    state.counters["share_of_18ms_frame"] =
        total / static_cast<double>(state.iterations()) / kFrameNs;
    benchmap::TearDown(map.country);
}

BENCHMARK(BM_NextTurnFullQueue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndOfRound)->Unit(benchmark::kMicrosecond);

} // namespace
