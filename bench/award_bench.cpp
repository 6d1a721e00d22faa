// The award screen's page of three men, each with ten single kill icons (30 in all), a wound
// medal and a score medal, promoted or not by his file: one frame of it (the form, the pictures
// and the texts, as its loop draws them) as a share of the 16.7 ms frame, and one rebuild of the
// page (three soldier files, portraits, insignia, the kill icons) in milliseconds.
#include "bench/bench_map.h"
#include "campaign/frontend/award_screen.h"
#include "engine/display/graph_primitive.h"
#include "model/scenario/campaign.h"
#include "tactical/info_bar_common.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kFrameNs = 1e9 / 60.0;

AwardScreen* OpenAwards() {
    benchmap::StartGameOnce();
    EnterTrueColour();
    delete saveGame;
    saveGame = new Campaign();
    for (i32 i = 0; i < 18; ++i) {
        CampaignSoldierRecord& r = saveGame->soldiers[i];
        r.characterNumber = static_cast<i8>(i + 18);
        r.landingResult = 1;
        r.fate = SoldierFate::kLanded;
        r.kills = 10;
        r.personalScore = 55;
        r.woundedFlag = 1;
    }
    awardScreen = new AwardScreen();
    return awardScreen;
}

void CloseAwards() {
    delete awardScreen;
    awardScreen = nullptr;
    delete saveGame;
    saveGame = nullptr;
}

void BM_AwardFrame(benchmark::State& state) {
    AwardScreen* s = OpenAwards();
    GGraphPrimitive* target = s->surface;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        target->Lock();
        s->DrawPictures();
        target->Unlock();
        s->DrawTexts();
        benchmark::ClobberMemory();
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["share_of_16.7ms_frame"] = ns / kFrameNs;
    state.counters["kill_icons"] = static_cast<double>(s->killIcons.size());
    CloseAwards();
}

void BM_AwardBuildPage(benchmark::State& state) {
    AwardScreen* s = OpenAwards();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s->BuildPage();
        benchmark::ClobberMemory();
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["ms"] = ns / 1e6;
    CloseAwards();
}

BENCHMARK(BM_AwardFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AwardBuildPage)->Unit(benchmark::kMillisecond);

} // namespace
