// Sight on a full map, as shares of the 18 ms frame: on a seeded 100 x 88 countryside of open
// fields, hedges, orchards and walls, every unit looks for the other side (18 Americans over 60
// Germans and tanks, each German over the Americans), and one moving American is tested against
// the 60 watchers. The orders the looks send are counted, not applied, so every pass sees the
// same map. The label of each run gives its share of a frame.
#include "engine/app/main_system.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/scenario.h"
#include "net/relay/game_events.h"
#include "platform/win32.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr i32 kColumns = 100;
constexpr i32 kRows = 88;
constexpr double kFrameSeconds = 0.018;

u64 ordersSent = 0;
void CountOrder(NetMessage*) {
    ++ordersSent;
}

struct Countryside {
    Countryside() {
        scenario = benchmap::NewScenarioOffTheGame("zan-living-bench", kColumns, kRows);
        // Terrain: 0 field, 1 hedge (cover 2), 2 orchard (close cover), 3 wall, 4 tall grass.
        std::vector<u8> table(8 * 6, 0);
        const u8 rows[5][6] = {{0, 100, 0, 22, 50, 50},
                               {2, 60, 2, 22, 70, 150},
                               {4, 80, 8, 22, 55, 60},
                               {3, 100, 3, 0, 0, 0},
                               {1, 70, 17, 22, 60, 60}};
        for (int i = 0; i < 8; ++i) {
            for (int k = 0; k < 6; ++k) {
                table[i * 6 + k] = rows[i < 5 ? i : 0][k];
            }
        }
        scenario->tileMap = new TileMap(kColumns, kRows, 8);
        scenario->tileMap->LoadTileTable(table.data(), table.size());
        benchmap::Seeded rng(1944);
        for (i32 y = 0; y < kRows; ++y) {
            for (i32 x = 0; x < kColumns; ++x) {
                const u32 r = rng.Next(100);
                // Hedgerows along every eleventh row and column, scattered cover elsewhere.
                u16 tile = r < 70 ? 0 : r < 82 ? 4 : r < 94 ? 2 : r < 98 ? 1 : 3;
                if ((y % 11 == 0 || x % 11 == 0) && rng.Next(4) != 0) {
                    tile = 1;
                }
                scenario->tileRenderer.SetTile(x, y, 0, tile);
            }
        }
        scenario->tileMap->InitCells(scenario->tileRenderer.layers[0]);
        scenario->tileMap->SetRenderer(&scenario->tileRenderer);
        for (int i = 0; i < 18; ++i) {
            Soldier* s = Place(new Soldier(), 10 + rng.Next(30), 10 + rng.Next(68));
            s->model = 0;
            s->posture = static_cast<u8>(rng.Next(3));
            s->playerControlled = 1;
            s->ai = scenario->usAI;
            scenario->usObjectsList.Append(s);
            americans.push_back(s);
        }
        for (int i = 0; i < 60; ++i) {
            LivingObject* unit;
            if (i % 10 == 9) {
                auto* v = new Vehicle(2, 3, 3);
                unit = Place(v, 55 + rng.Next(40), 5 + rng.Next(78));
            } else {
                auto* s = new Soldier();
                s->model = 1;
                s->posture = static_cast<u8>(rng.Next(3));
                unit = Place(s, 45 + rng.Next(50), 5 + rng.Next(78));
            }
            unit->ai = scenario->germanAI;
            scenario->germanObjectsList.Append(unit);
            germans.push_back(unit);
        }
        gameEvents.SetApplyCallback(&CountOrder);
        gameEvents.SetSendCallback(nullptr);
    }
    template <class T> T* Place(T* unit, u32 x, u32 y) {
        const i16 id = scenario->NextFreeObjectId(0);
        unit->SetId(static_cast<u16>(id));
        scenario->objectTable[id] = unit;
        unit->attributes.SetDefaults();
        unit->attributes.morale = 60;
        Cell* cell = scenario->tileMap->GetCell(static_cast<i32>(x), static_cast<i32>(y));
        unit->SetTileX(static_cast<i8>(x));
        unit->SetTileY(static_cast<i8>(y));
        unit->MoveToContainer(cell);
        scenario->livingObjectsList.Add(unit);
        return unit;
    }
    void ForgetContacts() {
        for (LivingObject* l : scenario->livingObjectsList) {
            l->spottedSet.Flush();
        }
        scenario->usAI->spotted.Flush();
        scenario->germanAI->spotted.Flush();
    }

    std::unique_ptr<Scenario> scenario;
    std::vector<LivingObject*> americans;
    std::vector<LivingObject*> germans;
};

Countryside& World() {
    static Countryside world;
    return world;
}

void ReportShare(benchmark::State& state) {
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EveryUnitLooksForTheOtherSide(benchmark::State& state) {
    // The campaign clock is this benchmark's own (sight depends on the hour).
    benchmap::OwnCampaignClock noon(12);
    Countryside& w = World();
    mainSystem.Random(1);
    for (auto _ : state) {
        w.ForgetContacts();
        bool any = false;
        for (LivingObject* a : w.americans) {
            any |= a->LookForObjects(w.scenario->germanObjectsList, 0);
        }
        for (LivingObject* g : w.germans) {
            any |= g->LookForObjects(w.scenario->usObjectsList, 0);
        }
        benchmark::DoNotOptimize(any);
    }
    ReportShare(state);
}
BENCHMARK(BM_EveryUnitLooksForTheOtherSide)->Unit(benchmark::kMicrosecond);

void BM_OneMoverAgainstSixtyWatchers(benchmark::State& state) {
    // The campaign clock is this benchmark's own (sight depends on the hour).
    benchmap::OwnCampaignClock noon(12);
    Countryside& w = World();
    LivingObject* mover = w.americans[0];
    for (auto _ : state) {
        w.ForgetContacts();
        benchmark::DoNotOptimize(mover->CheckSeenBy(w.scenario->germanObjectsList, 1, 1, 0));
    }
    ReportShare(state);
}
BENCHMARK(BM_OneMoverAgainstSixtyWatchers)->Unit(benchmark::kMicrosecond);

} // namespace
