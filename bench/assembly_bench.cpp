// The assembly area, headless: one frame with the eighteen portraits and a man's pane (cached,
// and rebuilt each frame as when the selection changes), and one auto-equip press on a full
// stock. Reported as a share of the 16.7 ms frame.
#include "campaign/base/armory_rules.h"
#include "campaign/base/assembly.h"
#include "campaign/base/assembly_rules.h"
#include "engine/display/graph_primitive.h"
#include "tactical/info_bar_common.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A stick of eighteen (three officers, fifteen men) and the standard loadout drawn from a full
// supply, with the quartermaster's standard issue.
Mission* FullOperation() {
    auto* mission = new Mission(0);
    // Kits, bags and both stocks are emptied first, so nothing the constructor put there can
    // change the amounts measured.
    for (SoldierSlot& slot : mission->slots) {
        slot.slotStatus = kPlaceEmpty;
        slot.kit.Clear();
    }
    for (BagSlot& bag : mission->bags) {
        bag.contents.Clear();
    }
    mission->companyStock.Clear();
    mission->missionSupply.Clear();
    // Position p in the stick maps to slot places[p]: the officers take slots 0 to 2 and the men
    // 18 to 32, so position 4 is slot 19.
    const i32 places[kStickSize] = {0,  1,  2,  18, 19, 20, 21, 22, 23,
                                    24, 25, 26, 27, 28, 29, 30, 31, 32};
    mission->chosenCount = kStickSize;
    for (i32 p = 0; p < kStickSize; ++p) {
        mission->slots[places[p]].slotStatus = kPlaceChosen;
        mission->chosen[p] = static_cast<i8>(places[p]);
    }
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        mission->missionSupply.AddWeapon(k, 18);
        mission->missionSupply.AddClips(k, 100);
    }
    // ArmoryDrawAll takes no argument, so the mission must be current, and its supply filled,
    // before the draw.
    currentMission = mission;
    ArmoryDrawAll();
    // One of each kind per man, but eight per man of kind 9 (144 / 18).
    for (i32 e = 0; e < kEquipmentKinds; ++e) {
        mission->companyStock.AddEquipment(e, e == 9 ? 144 : 18);
    }
    return mission;
}

// The clock is read in here, so anything done between the loop and this call counts as frame time.
// An average of 1.67 ms gives 0.1.
double Share(std::chrono::steady_clock::time_point start, benchmark::IterationCount n) {
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(n);
    return ns / 16.7e6;
}

void AssemblyFrame(benchmark::State& state) {
    benchmap::StartGameOnce();
    GGraphPrimitive* target = EnterTrueColour();
    Mission* mission = FullOperation();
    auto* screen = new AssArea();
    assemblyArea = screen;
    AssArea::OnSelectSoldier(&screen->portraitRegions[4], 0, 0, 0);
    const bool rebuild = state.range(0) != 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (rebuild) {
            // No man has position -1, so Draw finds the pane out of date and builds it again;
            // otherwise the frames reuse the cached one.
            screen->pane.position = -1;
        }
        target->Lock();
        screen->Draw();
        target->Unlock();
        AssArea::DrawTexts(screen);
    }
    state.counters["share_of_16.7ms_frame"] = Share(start, state.iterations());
    delete screen;
    assemblyArea = nullptr;
    currentMission = nullptr;
    delete mission;
}

void AutoEquipPress(benchmark::State& state) {
    benchmap::StartGameOnce();
    SoldierSummary summaries[kStickSize];
    // Positions 0, 4, 8, 12 and 16 get the flags, five men of the eighteen; the rest keep the
    // default summary.
    for (i32 p = 0; p < kStickSize; p += 4) {
        summaries[p].skillFlags = 0x38;
    }
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        // A press hands out stock, so each one needs a fresh mission; building and deleting it
        // stays out of the measured time.
        Mission* mission = FullOperation();
        ResetAssemblyAreaState();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        assembly::AutoEquipPasses(*mission, 2, summaries);
        spent += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        currentMission = nullptr;
        delete mission;
        state.ResumeTiming();
    }
    const double ns = std::chrono::duration<double, std::nano>(spent).count() /
                      static_cast<double>(state.iterations());
    state.counters["share_of_16.7ms_frame"] = ns / 16.7e6;
}

// Argument 0 draws the cached pane, 1 rebuilds it in each frame.
BENCHMARK(AssemblyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoEquipPress)->Unit(benchmark::kMicrosecond);

} // namespace
