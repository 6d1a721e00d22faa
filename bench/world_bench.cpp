// One whole frame of the tactical screen on the first practice map, headless: tiles, objects,
// reach marks, eight effects, the bar, the mini-map, the icons, the pointer and the flip, with the
// command menu closed and open. Reported as a share of the 18 ms frame, against a memcpy of the
// 300 KB picture measured in the same run.
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gwindow.h"
#include "model/map/tile_map.h"
#include "model/objects/living_object.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/scenario.h"
#include "tactical/turn.h"
#include "tactical/world.h"

#include "bench/bench_map.h"
#include "bench/memcpy_yardstick.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kPictureBytes = 640 * 480;

double MemcpyNanoseconds() {
    return benchmap::MemcpyNanoseconds(kPictureBytes);
}

// The practice mission as the main menu starts it.
World* StartPracticeMap() {
    delete currentMission;
    currentMission = new Mission(0);
    for (i32 j = 0; j < kStickSize; ++j) {
        currentMission->chosen[j] = static_cast<i8>(j);
        currentMission->slots[j].slotStatus = kPlaceChosen;
        currentMission->slots[j].kit.AddWeapon(5, 1);
        currentMission->slots[j].kit.AddClips(5, 4);
    }
    currentMission->chosenCount = kStickSize;
    delete saveGame;
    saveGame = new Campaign();
    saveGame->mapGrid = currentMission->mapGrid;
    missionKind = 2;
    scenarioNumber = 0;
    auto* w = new World(WorldMode::kTraining);
    w->SetupScenario();
    return w;
}

// Keeps eight blasts running.
void KeepEffects(World* w) {
    while (w->effects.Count() < 8 && w->fxFrames[0].GetFrameCount() > 0) {
        auto* blast = new FixedAnimation();
        blast->SetWorld(w);
        blast->SetImage(&w->fxFrames[0]);
        blast->SetSurface(&screen8);
        blast->SetClip(&w->mapPanelRect);
        blast->Init(w->fxFrames[0].GetFrameCount(), 1);
        blast->SetDelay(1);
        blast->SetMapPosition(w->viewX + 64 * static_cast<i32>(w->effects.Count()), w->viewY + 100);
        w->AddEffect(blast);
    }
}

void Frame(benchmark::State& state, bool menuOpen) {
    benchmap::StartGameOnce();
    World* w = StartPracticeMap();
    if (currentPlayer && currentScenario && currentScenario->tileMap) {
        currentScenario->tileMap->ResetPathData();
        currentScenario->tileMap->MarkReachableCells(&w->reachMarks, currentPlayer, 0,
                                                     currentPlayer->attributes.actionPoints);
        w->ScrollTo(currentPlayer->GetTileX() - 10, currentPlayer->GetTileY() - 6);
    }
    if (menuOpen) {
        OpenCommandMenu(&World::CommandMenuClosedThunk);
        w->commandMenuOpen = 1;
    }
    mainSystem.mouseX = 320;
    mainSystem.mouseY = 200;
    const double memcpyNs = MemcpyNanoseconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        KeepEffects(w);
        turnEnded = 0;
        w->RunFrame();
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["share_of_18ms_frame"] = ns / 18e6;
    state.counters["memcpy_300KB_ns"] = memcpyNs;
    state.counters["frames_per_memcpy"] = ns / memcpyNs;
    // What the frame drew: effects running, reach marks, a screen with pixels.
    state.counters["effects"] = static_cast<double>(w->effects.Count());
    state.counters["reach_marks"] = static_cast<double>(w->reachMarks.Count());
    state.counters["screen_drawn"] = screen8.pixels != nullptr ? 1 : 0;
    if (menuOpen) {
        w->commandMenuOpen = 0;
        FreeCommandMenuImages();
    }
    currentPlayer = nullptr;
    delete w;
    world = nullptr;
}

void BM_WorldFrame(benchmark::State& state) {
    Frame(state, false);
}
void BM_WorldFrameMenuOpen(benchmark::State& state) {
    Frame(state, true);
}

BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldFrameMenuOpen)->Unit(benchmark::kMicrosecond);

} // namespace
