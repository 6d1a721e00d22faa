// A working directory over the built data set (packs, tiles, soldier files, maps), the game's
// options and paths, a campaign, a host that records what the map asks of the tactical screen,
// and the runtime's generator mirrored so a test can say which numbers the draws give.
#pragma once

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/limbo.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "platform/win32.h"
#include "test_helpers.h"
#include "tools/scenario_writer.h"
#include "tools/tile_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace scenariotest {

// What the Scenario asked of the tactical screen, in order.
class RecordingHost : public QuietHost {
public:
    bool IsLocalPlayersTurn() const override { return localTurn; }
    bool IsTwoPlayerGame() const override { return twoPlayer; }
    void SetMouseModeBusy() override { calls.push_back("busy"); }
    void SetMouseModeDefault() override { calls.push_back("default"); }
    void SetRightButtonHandler(bool installed) override {
        calls.push_back(installed ? "right on" : "right off");
    }
    void SetEndTurnOffered(bool offered) override {
        calls.push_back(offered ? "end-turn on" : "end-turn off");
    }
    void SetContinueMoveOffered(bool offered) override {
        calls.push_back(offered ? "continue on" : "continue off");
    }
    void ShowUnitInMainView(LivingObject*) override { calls.push_back("show"); }
    void EndCurrentTurn() override { calls.push_back("end turn"); }
    void AddDiaryCasualty(const char* fullName) override { casualties.push_back(fullName); }
    GGraphPrimitive* GetMapSurface() override { return nullptr; }
    const RECT* GetMapClip() override { return &clip; }

    bool Called(const std::string& what) const {
        for (const std::string& c : calls) {
            if (c == what) {
                return true;
            }
        }
        return false;
    }

    bool localTurn = false;
    bool twoPlayer = false;
    std::vector<std::string> calls;
    std::vector<std::string> casualties;
    RECT clip{0, 0, 639, 351};
};

// The 32-bit runtime's generator.
class Draws {
public:
    // Seeds the game's generator for the current calendar second (no re-seed follows while the
    // headless clock stands still).
    static void Seed(u32 seed) {
        crt::srand(seed);
        randomSeedSecond = static_cast<i32>(crt::time(nullptr));
    }
    explicit Draws(u32 seed) : state(seed) {}
    u32 Next(u32 n) {
        state = state * 214013u + 2531011u;
        return n ? ((state >> 16) & 0x7FFF) % n : 0;
    }
    // A seed whose first draws of Random(n) give the values in order.
    static u32 SeedFor(u32 n, std::initializer_list<u32> values) {
        for (u32 s = 1;; ++s) {
            Draws d(s);
            bool all = true;
            for (u32 v : values) {
                all = all && d.Next(n) == v;
            }
            if (all) {
                return s;
            }
        }
    }
    // How many numbers the game drew since Seed(seed) (up to 4096).
    static int Consumed(u32 seed) {
        const u32 next = static_cast<u32>(crt::rand());
        Draws d(seed);
        for (int k = 0; k < 4096; ++k) {
            d.state = d.state * 214013u + 2531011u;
            if (((d.state >> 16) & 0x7FFF) == next) {
                return k;
            }
        }
        return -1;
    }
    u32 state;
};

// A working directory whose data folders are the built data set's.
class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path data = ZAN_DATA_DIR;
        for (const char* folder : {"anim", "tiles", "data", "scn", "text", "stills", "snd"}) {
            if (fs::exists(data / folder)) {
                fs::create_directory_symlink(data / folder, dir.path / folder);
            }
        }
        fs::copy_file(data / "game.ini", dir.path / "game.ini");
        fs::create_directories(dir.path / "save");
        gameOptions = new GameOptions();
        gamePath = new GamePath();
        saveGame = new Campaign();
        saveGame->landingPending = 0;
        currentMission = nullptr;
        missionKind = 1;
        SetScenarioHost(&host);
        Draws::Seed(1);
    }
    void TearDown() override {
        if (HasFailure()) {
            // What the game logged tells why.
            for (const char* log : {"errorlog.txt", "loadlog.txt"}) {
                const std::string text = TempDir::Read(log);
                std::printf("---- %s\n%s\n", log,
                            text.substr(text.size() > 3000 ? text.size() - 3000 : 0).c_str());
            }
        }
        delete currentScenario;
        currentScenario = nullptr;
        DeleteLimboMembers();
        delete saveGame;
        saveGame = nullptr;
        delete currentMission;
        currentMission = nullptr;
        delete gamePath;
        gamePath = nullptr;
        delete gameOptions;
        gameOptions = nullptr;
        currentPlayer = nullptr;
        SetScenarioHost(nullptr);
    }

    // A map of open grass, columns x rows, with the given records, written to name.
    static scenario_writer::ScenarioFile OpenMap(uint32_t columns = 20, uint32_t rows = 11) {
        scenario_writer::ScenarioFile file;
        file.columns = columns;
        file.rows = rows;
        file.ground.assign(columns * rows, tiles::kGrass);
        file.roof.assign(columns * rows, 0);
        return file;
    }
    static void Write(const std::string& name, const scenario_writer::ScenarioFile& file) {
        TempDir::Write(name, testutil::AsString(scenario_writer::Build(file)));
    }
    static scenario_writer::Record Rec(int code, int x, int y, int chance = 100,
                                       int tile = tiles::kGrass) {
        scenario_writer::Record r;
        r.code = code;
        r.x = x;
        r.y = y;
        r.chance = chance;
        r.tileType = tile;
        return r;
    }
    // Counts the table's objects.
    static int CountObjects(const Scenario& s) {
        int n = 0;
        for (Object* o : s.objectTable) {
            n += o != nullptr;
        }
        return n;
    }

    TempDir dir;
    RecordingHost host;
};

} // namespace scenariotest
