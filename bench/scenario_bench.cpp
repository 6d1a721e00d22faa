// Building a map and saving it. The largest stand-in scenario (most placement records) is built
// whole from its file and, separately, its placement records alone on a map already read; the
// landed map is saved with the whole game (SaveTransitionMap(true)) and read back from its saved
// map, as it is and filled to 9,000 objects. Each reports milliseconds per run and, in its label,
// the share of a second and of the 18 ms frame the tactical screen draws in.
#include "base/bytes.h"
#include "campaign/saves/transition_map.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "model/map/tile_map.h"
#include "model/objects/living_object.h"
#include "model/scenario/campaign.h"
#include "model/scenario/limbo.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/save_file.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_file.h"
#include "platform/win32.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A working directory over the built data set, with the game's options, paths, a campaign and
// a stick of eighteen men.
bool EnterScenarioBenchDir() {
    // Set only once the whole set-up has succeeded, so the benchmarks that call this in one
    // process share a single directory and a single set of globals, and later calls return at
    // once.
    static bool entered = false;
    if (entered) {
        return true;
    }
    const fs::path dir = benchmap::OwnTempDir("zan-scenario-bench");
    fs::create_directories(dir / "save");
    const fs::path data = ZAN_DATA_DIR;
    for (const char* folder : {"anim", "tiles", "data", "scn", "text"}) {
        // The data folders are linked rather than copied, while save is a real folder of the
        // scratch directory, so files written there stay out of the data set.
        fs::create_directory_symlink(data / folder, dir / folder);
    }
    fs::copy_file(data / "game.ini", dir / "game.ini");
    if (chdir(dir.c_str()) != 0) {
        return false;
    }
    gameOptions = new GameOptions();
    gamePath = new GamePath();
    saveGame = new Campaign();
    saveGame->mapGrid.SetCurrent(2, 3);
    missionKind = 1;
    entered = true;
    return true;
}

// Puts the mission and the landing flag back to the same state before each build, so that every
// run starts from equal input. It needs saveGame, which EnterScenarioBenchDir creates.
void PrepareStick() {
    delete currentMission;
    currentMission = new Mission(0);
    currentMission->chosenCount = kStickSize;
    for (int slot = 0; slot < kStickSize; ++slot) {
        currentMission->chosen[slot] = static_cast<i8>(slot);
        SoldierSlot& s = currentMission->slots[slot];
        s.kit.Clear();
        // Weapon and clips take the same index, which cycles through 5 to 9: slot 7 gets weapon 7
        // and three clips of 7.
        s.kit.AddWeapon(5 + slot % 5, 1);
        s.kit.AddClips(5 + slot % 5, 3);
        s.kit.AddWeapon(31, 2);
        s.kit.AddEquipment(slot % 22, 1);
        s.drop = DropOutcome();
        // Outcomes cycle through 2, 3 and 4 by slot, so the stick has a fixed mix instead of a
        // random one.
        s.drop.outcome = 2 + slot % 3;
    }
    for (BagSlot& bag : currentMission->bags) {
        bag.bagStatus = kBagLandsWithStick;
        bag.contents.Clear();
        bag.contents.AddClips(5, 10);
        bag.contents.AddEquipment(9, 10);
    }
    saveGame->landingPending = 1;
    saveGame->clock = DDayTime{};
}

// May be called with no map present, since deleting a null scenario does nothing. The current
// player is reset too, so it cannot go on pointing into a map that is gone.
void ClearMap() {
    delete currentScenario;
    currentScenario = nullptr;
    DeleteLimboMembers();
    currentPlayer = nullptr;
}

// The stand-in scenario with the most placement records.
const std::string& LargestScenario() {
    // The result is kept after the first successful search. The paths tried are relative, so
    // EnterScenarioBenchDir must have run before this is called.
    static std::string largest;
    if (!largest.empty()) {
        return largest;
    }
    u32 most = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ZAN_DATA_DIR) / "scn")) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // this a prefix test.
        if (name.rfind("netscn", 0) == 0) {
            continue; // two-player maps are not single-play maps
        }
        std::vector<u8> bytes;
        ScenarioFileLayout layout;
        std::string reason;
        const std::string path = "scn\\" + name;
        // The order of the conditions matters: the layout is read only after the check has
        // accepted the file. The strict comparison keeps the first of several files with equal
        // counts, and a scenario without records is never chosen.
        if (ReadWholeFile(path.c_str(), kMaxScenarioFileSize, &bytes) &&
            CheckScenarioFile(bytes, &layout, &reason) && layout.recordCount > most) {
            most = layout.recordCount;
            largest = path;
        }
    }
    return largest;
}

// Takes the mean seconds of one run: 0.009 gives 9.000 ms, 0.0090 of a second and 0.500 of a
// frame.
void Label(benchmark::State& state, double seconds, const std::string& what) {
    const double ms = seconds * 1000.0;
    char text[160];
    std::snprintf(text, sizeof(text), "%s: %.3f ms, %.4f of a second, %.3f of an 18 ms frame",
                  what.c_str(), ms, seconds, ms / 18.0);
    state.SetLabel(text);
}

void BM_ScenarioWhole(benchmark::State& state) {
    if (!EnterScenarioBenchDir()) {
        state.SkipWithError("no working directory");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearMap();
        PrepareStick();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // The pointer is not kept here, because the new map is reached through currentScenario and
        // ClearMap deletes it from there.
        new Scenario(LargestScenario().c_str());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(currentScenario);
    }
    Label(state, total / static_cast<double>(state.iterations()), LargestScenario() + " built");
    ClearMap();
}
BENCHMARK(BM_ScenarioWhole)->Unit(benchmark::kMillisecond);

void BM_ScenarioPlacementOnly(benchmark::State& state) {
    if (!EnterScenarioBenchDir()) {
        state.SkipWithError("no working directory");
        return;
    }
    std::vector<u8> bytes;
    ScenarioFileLayout layout;
    std::string reason;
    ReadWholeFile(LargestScenario().c_str(), kMaxScenarioFileSize, &bytes);
    if (!CheckScenarioFile(bytes, &layout, &reason)) {
        state.SkipWithError("largest scenario refused");
        return;
    }
    // The same map without its records, to build the map part outside the timing.
    std::vector<u8> mapOnly(bytes.begin(), bytes.begin() + layout.recordCountOffset + 4);
    // The copy ends with the four-byte record count, and this zeroes it. With the count at offset
    // 1000 the copy has 1004 bytes, and bytes 1000 to 1003 become 0.
    StoreU32(&mapOnly[layout.recordCountOffset], 0);
    SaveWholeFile("maponly.scn", mapOnly);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearMap();
        // Must come before the map is built, and PrepareStick must follow the build, because it
        // sets the flag to 1 again for the timed placement.
        saveGame->landingPending = 0;
        new Scenario("maponly.scn");
        PrepareStick();
        ByteReader reader(bytes);
        // The reader runs over the full file, not the shortened copy, and starts at the real
        // record count. A new one is needed for each run because reading moves it on.
        reader.Seek(layout.recordCountOffset);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        currentScenario->LoadObjectsFromScenarioFile(reader);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Label(state, total / static_cast<double>(state.iterations()),
          std::to_string(layout.recordCount) + " records placed and the stick landed");
    ClearMap();
}
BENCHMARK(BM_ScenarioPlacementOnly)->Unit(benchmark::kMillisecond);

// The landed largest map, filled with equipment items on its cells up to a number of objects.
void LandedMap(i32 objects) {
    ClearMap();
    PrepareStick();
    new Scenario(LargestScenario().c_str());
    Scenario* s = currentScenario;
    i32 filled = 0;
    for (Object* o : s->objectTable) {
        filled += o != nullptr;
    }
    // The argument is a total to reach, not a number to add, so 0 leaves the map as landed.
    for (i32 n = 0; filled < objects; ++n) {
        i32 id = s->NextFreeObjectId(0);
        // A negative id means that no free one is left, so the map may end up with fewer objects
        // than asked for.
        if (id < 0) {
            break;
        }
        // Cells are filled row by row and start over after 8,800 items: n = 250 gives column 50,
        // row 2 and item 8, and n = 8800 is back at column 0, row 0.
        s->CreateEquipmentItem(id, n % 100, (n / 100) % 88, 0, static_cast<i16>(n % 22));
        ++filled;
    }
}

void BM_SaveTransitionMapWhole(benchmark::State& state) {
    if (!EnterScenarioBenchDir()) {
        state.SkipWithError("no working directory");
        return;
    }
    // Built once, outside the loop, so every iteration saves the same map.
    LandedMap(static_cast<i32>(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SaveTransitionMap(true);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The text names 9,000 for any argument other than 0, so it has to change along with the
    // registered arguments.
    const std::string what = state.range(0) ? "saved with 9,000 objects" : "saved as landed";
    Label(state, total / static_cast<double>(state.iterations()), what);
    ClearMap();
}
BENCHMARK(BM_SaveTransitionMapWhole)->Arg(0)->Arg(9000)->Unit(benchmark::kMillisecond);

void BM_SavedMapConstructor(benchmark::State& state) {
    if (!EnterScenarioBenchDir()) {
        state.SkipWithError("no working directory");
        return;
    }
    LandedMap(static_cast<i32>(state.range(0)));
    // The saved map is written once and then read by every iteration, so this has to come before
    // the map in memory is cleared.
    SaveTransitionMap(true);
    ClearMap();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Deleting the map of the previous iteration is kept out of both timings, which leaves
        // only the constructor that reads the saved map.
        ClearMap();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        new Scenario();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const std::string what = state.range(0) ? "read with 9,000 objects" : "read as landed";
    Label(state, total / static_cast<double>(state.iterations()), what);
    ClearMap();
}
BENCHMARK(BM_SavedMapConstructor)->Arg(0)->Arg(9000)->Unit(benchmark::kMillisecond);

} // namespace
