// One machine-gun burst as a share of the 18 ms frame: a German machine gunner judges his chance
// at an American eight cells away and resolves the burst (rounds, hits, wounds, level, the alarm
// around the target and the morale checks of both sides), with a dozen men of each side on a
// 40 x 30 field. The orders it sends are counted, not applied, and the target is healed after
// every burst, so every pass sees the same field.
#include "engine/app/main_system.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/soldier.h"
#include "model/scenario/scenario.h"
#include "net/relay/game_events.h"
#include "rules/combat/combat.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr i32 kColumns = 40;
constexpr i32 kRows = 30;
constexpr double kFrameSeconds = 0.018;

u64 postsSent = 0;
void CountPost(NetMessage*) {
    ++postsSent;
}

struct Field {
    Field() {
        scenario = benchmap::NewScenarioOffTheGame("zan-combat-bench", kColumns, kRows);
        std::vector<u8> table(2 * 6, 0);
        const u8 open[6] = {0, 100, 0, 22, 50, 50};
        const u8 hedge[6] = {0, 80, 8, 22, 70, 150};
        std::memcpy(&table[0], open, 6);
        std::memcpy(&table[6], hedge, 6);
        scenario->tileMap = new TileMap(kColumns, kRows, 2);
        scenario->tileMap->LoadTileTable(table.data(), table.size());
        scenario->tileMap->InitCells(scenario->tileRenderer.layers[0]);
        scenario->tileMap->SetRenderer(&scenario->tileRenderer);
        for (i32 x = 0; x < kColumns; x += 5) {
            scenario->tileMap->GetCell(x, 15)->SetTileType(1);
        }
        currentScenario = scenario.get();
        gameEvents.SetApplyCallback(&CountPost);
        gameEvents.SetSendCallback(nullptr);
        for (i32 i = 0; i < 12; ++i) {
            Soldier* g = AddSoldier(8 + 2 * i, 8 + (i % 3), false);
            Soldier* a = AddSoldier(8 + 2 * i, 16 + (i % 3), true);
            if (i == 0) {
                gunner = g;
                target = a;
            }
        }
        ProjectileWeapon* mg = new ProjectileWeapon(23); // 6..9 rounds
        AmmunitionClip* clip = new AmmunitionClip(23);
        clip->SetRounds(250);
        Enter(mg);
        Enter(clip);
        mg->MoveToContainer(gunner);
        mg->LoadClip(clip);
        gunner->SetWeaponInHand(mg);
        gunner->attributes.skills = 0x10;
    }
    void Enter(Object* o) {
        const i16 id = scenario->NextFreeObjectId(1);
        o->SetId(static_cast<u16>(id));
        scenario->objectTable[id] = o;
    }
    Soldier* AddSoldier(i32 x, i32 y, bool american) {
        Soldier* s = new Soldier();
        Enter(s);
        s->model = american ? 0 : 1;
        s->attributes.SetDefaults();
        s->attributes.nation = american ? 0 : 1;
        s->attributes.morale = 60;
        s->playerControlled = american ? 1 : 0;
        s->SetTileX(static_cast<i8>(x));
        s->SetTileY(static_cast<i8>(y));
        s->MoveToContainer(scenario->tileMap->GetCell(x, y));
        (american ? scenario->usObjectsList : scenario->germanObjectsList).Append(s);
        s->ai = american ? scenario->usAI : scenario->germanAI;
        scenario->livingObjectsList.Add(s);
        return s;
    }
    void Heal() {
        target->damage->health = target->damage->maxHealth;
        std::memset(target->damage->woundMarks, 0, sizeof target->damage->woundMarks);
    }

    std::unique_ptr<Scenario> scenario;
    Soldier* gunner = nullptr;
    Soldier* target = nullptr;
};

Field& TheField() {
    static Field field;
    return field;
}

void BM_MachineGunBurst(benchmark::State& state) {
    // The campaign clock is this benchmark's own (sight depends on the hour).
    benchmap::OwnCampaignClock noon(12);
    Field& f = TheField();
    mainSystem.Random(1);
    const i16 targetId = static_cast<i16>(f.target->GetId());
    u64 rounds = 0;
    for (auto _ : state) {
        u8 cover = 0;
        const double chance = Combat::ChanceToHit(1, targetId, f.gunner, &cover);
        rounds += static_cast<u64>(Combat::ResolveSmallArmsShot(chance, targetId, f.gunner, cover));
        f.Heal();
    }
    benchmark::DoNotOptimize(rounds);
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rounds_per_burst"] =
        static_cast<double>(rounds) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MachineGunBurst)->Unit(benchmark::kMicrosecond);

} // namespace
