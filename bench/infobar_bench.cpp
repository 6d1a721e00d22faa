// The info bar's main view on open country with a rifleman whose turn it is: one frame of the bar
// (the copy of its composed picture and the view's texts, as the tactical frame draws them) and
// one refresh of the view (plate, portrait, soldier file, gauges, weapon and exposure pictures,
// lamps). Reported as shares of the 18 ms frame.
#include "bench/bench_map.h"
#include "engine/display/graph_primitive.h"
#include "model/objects/items.h"
#include "model/objects/soldier.h"
#include "model/scenario/scenario.h"
#include "tactical/info_bar.h"
#include "tactical/world.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A rifleman of character 4 (soldier file 5) with a loaded rifle in hand and two clips more.
Soldier* Rifleman(Scenario* s) {
    Soldier* man = new Soldier();
    benchmap::Place(s, man, 20, 20, true);
    man->characterNumber = 4;
    auto* rifle = new ProjectileWeapon(7);
    benchmap::Enter(s, rifle);
    rifle->MoveToContainer(man);
    auto* loaded = new AmmunitionClip(7);
    benchmap::Enter(s, loaded);
    rifle->LoadClip(loaded);
    for (int i = 0; i < 2; ++i) {
        auto* clip = new AmmunitionClip(7);
        benchmap::Enter(s, clip);
        clip->MoveToContainer(man);
    }
    man->SetWeaponInHand(rifle);
    return man;
}

template <class Body> void Measure(benchmark::State& state, Body body) {
    benchmap::OpenCountry country = benchmap::NewOpenCountry();
    Soldier* man = Rifleman(country.scenario);
    currentPlayer = man;
    infoBar->SetObject(man);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body();
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["share_of_18ms_frame"] = ns / 18e6;
    state.counters["bar_drawn"] = infoBar->barSurface && infoBar->barSurface->pixels ? 1 : 0;
    benchmap::TearDown(country);
}

void BM_InfoBarFrame(benchmark::State& state) {
    Measure(state, [] {
        screen8.Lock();
        infoBar->Draw();
        screen8.Unlock();
        infoBar->DrawViewText();
        benchmark::ClobberMemory();
    });
}

void BM_InfoBarMainRefresh(benchmark::State& state) {
    Measure(state, [] {
        infoBar->RefreshView();
        benchmark::ClobberMemory();
    });
}

BENCHMARK(BM_InfoBarFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InfoBarMainRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
