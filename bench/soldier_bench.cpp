// One frame of the soldiers' updates as a share of the 18 ms frame, on a full 100 x 88 map of
// open ground with a few walls and the whole German side (60 men with rifles) watching: every
// soldier of the map is in the active set, each walking, turning or waiting, so every update runs
// an action state or takes its next order. Orders are applied at once; the relay's spacing is left
// out.
#include "engine/app/main_system.h"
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

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kFrameNs = 18e6;

u64 ordersPosted = 0;
void CountOrder(NetMessage* message) {
    ++ordersPosted;
    ApplyNetMessage(message);
}

struct SoldiersMap {
    benchmap::OpenCountry country;
    Soldier* walker = nullptr;
};

SoldiersMap BuildMap() {
    SoldiersMap map;
    map.country = benchmap::NewOpenCountry();
    benchmap::PlaceGermanSide(map.country.scenario, 5, 0);
    map.walker = new Soldier();
    benchmap::Place(map.country.scenario, map.walker, 5, 44, true);
    gameEvents.SetSendCallback(nullptr);
    gameEvents.SetApplyCallback(CountOrder);
    return map;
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
    Scenario* s = map.country.scenario;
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
    benchmap::TearDown(map.country);
}
BENCHMARK(BM_OneFrameOfSoldierUpdates)->Unit(benchmark::kMicrosecond);

} // namespace
