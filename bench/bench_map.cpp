/*
 * Sets up the game state that benchmarks run on: a headless game started once per process,
 * hand-made maps, and soldiers placed on them. NewOpenGround and NewOpenCountry start the game and
 * replace the global campaign, and TearDown undoes their work; NewScenarioOffTheGame makes a bare
 * scenario without starting the game. Both routes change the process's working directory to a
 * temporary folder that is removed at exit. Objects get their id through Enter before they are put
 * into a cell, a soldier or a gun.
 */
#include "bench/bench_map.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/ui/event_handlers.h"
#include "game/game_main.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "net/relay/game_events.h"
#include "tactical/world.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace benchmap {

namespace {

// The game's own working folder: the data set's read-only folders linked, everything the game
// may write (settings, saves, logs) copied or made here, so a run never writes into the data set
// the tests link to.
const std::string& GameDir() {
    // The static initialiser runs on the first call only, so the folder is filled once and later
    // calls return the same path.
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        const std::string own = OwnTempDir("zan-bench-game");
        const fs::path data = ZAN_DATA_DIR;
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            // The save folder is a directory too, but it is copied, since a link would send the
            // game's writes back into the data set.
            const bool readOnly = entry.is_directory() && name != "save";
            // The suffix is seven characters long, so a name must have something before it to be
            // skipped: ailog.txt is left out, a plain log.txt is copied.
            const bool log = name.size() > 7 && name.ends_with("log.txt");
            if (log) {
                continue;
            }
            if (readOnly) {
                fs::create_directory_symlink(entry.path(), fs::path(own) / name);
            } else {
                fs::copy(entry.path(), fs::path(own) / name, fs::copy_options::recursive);
            }
        }
        return own;
    }();
    return dir;
}

} // namespace

void StartGameOnce() {
    // Other benchmarks work in directories of their own; the game works in its own copy.
    std::filesystem::current_path(GameDir());
    // Its own mark: the scenario benchmark makes a GamePath of its own without starting the game.
    static bool started = false;
    // The directory change above is repeated on each call, because another benchmark may have
    // moved away; the start-up below runs once.
    if (started) {
        return;
    }
    started = true;
    // Set before Init and the window, and with overwrite on, so a value already in the environment
    // cannot open a real display.
    setenv("ZAN_VIDEO", "headless", 1);
    mainSystem.Init();
    mainSystem.active = 1;
    eventHandlers.Clear();
    CreateMainWindow();
    InitGame();
    LoadGameResources();
    ClearScreenStack();
}

OpenCountry NewOpenGround() {
    StartGameOnce();
    OpenCountry country;
    // TearDown later frees the World and the Scenario together, by deleting the World.
    country.world = new World(WorldMode::kCampaign);
    delete saveGame;
    saveGame = new Campaign();
    Scenario* s = new Scenario("no-such-map.scn");
    country.scenario = s;
    s->usAI = new AI();
    s->germanAI = new AI();
    s->thirdAI = new AI();
    // The layers must exist before InitCells below, which is given the first of them.
    s->tileRenderer.AllocateLayers(kColumns, kRows);
    s->tileRenderer.SetMapSize(kColumns, kRows);
    s->tileRenderer.SetViewport(0, 0, 640, 352);
    s->tileMap = new TileMap(kColumns, kRows, 2);
    std::vector<u8> table(2 * 6, 0);
    table[1] = table[7] = 100;
    table[3] = 22;
    table[6] = 3, table[8] = 3;
    s->tileMap->LoadTileTable(table.data(), table.size());
    s->tileMap->InitCells(s->tileRenderer.layers[0]);
    s->tileMap->SetRenderer(&s->tileRenderer);
    return country;
}

OpenCountry NewOpenCountry() {
    OpenCountry country = NewOpenGround();
    Scenario* s = country.scenario;
    for (i32 i = 0; i < 40; ++i) {
        // One wall in each column from 30 to 69, in rows 20 to 69, so no cell is used twice. For i
        // = 8, 56 % 50 is 6 and the wall stands at 38, 26.
        s->tileMap->GetCell(30 + i, 20 + (i * 7) % 50)->SetTileType(1);
    }
    return country;
}

void TearDown(OpenCountry& country) {
    // Cleared first, as the current unit belongs to the scenario about to be deleted.
    currentPlayer = nullptr;
    delete country.world; // with the Scenario
    country.world = nullptr;
    country.scenario = nullptr;
    world = nullptr;
    delete saveGame;
    saveGame = nullptr;
    gameEvents.SetApplyCallback(nullptr);
}

namespace {

std::map<std::string, std::string>& OwnDirs() {
    // Allocated and never freed, so the map still exists when RemoveOwnDirs runs at exit, whatever
    // the order of static destruction.
    static auto* dirs = new std::map<std::string, std::string>;
    return *dirs;
}

void RemoveOwnDirs() {
    // With an error code remove_all reports a failure instead of throwing, so one stubborn folder
    // does not stop the others from being removed.
    std::error_code ignored;
    for (const auto& [name, dir] : OwnDirs()) {
        std::filesystem::remove_all(dir, ignored);
    }
}

} // namespace

std::string OwnTempDir(const char* dirName) {
    auto& dirs = OwnDirs();
    // Callers that give the same name share one folder for the whole run.
    if (auto found = dirs.find(dirName); found != dirs.end()) {
        return found->second;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(dirName) + "-XXXXXX")).string();
    // mkdtemp creates the folder and writes its real name over the X's in pattern, which is the
    // path from here on.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    // Only the first folder registers the clean-up, so this test has to come before the insertion.
    if (dirs.empty()) {
        std::atexit(RemoveOwnDirs);
    }
    dirs[dirName] = pattern;
    return pattern;
}

OwnCampaignClock::OwnCampaignClock(i32 hours) : earlier(saveGame), own(new Campaign()) {
    own->clock = DDayTime{};
    own->clock.hours = static_cast<i8>(hours);
    saveGame = own;
}

OwnCampaignClock::~OwnCampaignClock() {
    // The earlier campaign comes back only if this one is still current. Nested clocks must end
    // innermost first, as each remembers the campaign it replaced.
    if (saveGame == own) {
        saveGame = earlier;
    }
    delete own;
}

std::unique_ptr<Scenario> NewScenarioOffTheGame(const char* dirName, i32 columns, i32 rows) {
    // Overwrite is off here, so a video setting already in the environment is kept.
    setenv("ZAN_VIDEO", "headless", 0);
    const std::string dir = OwnTempDir(dirName);
    if (chdir(dir.c_str()) != 0) {
        std::abort();
    }
    // No tileMap is set here; the caller has to provide one before using Place, which looks up its
    // cell there.
    auto scenario = std::make_unique<Scenario>("no-such-map.scn");
    scenario->usAI = new AI();
    scenario->germanAI = new AI();
    scenario->thirdAI = new AI();
    scenario->tileRenderer.SetViewport(0, 0, 640, 352);
    scenario->tileRenderer.AllocateLayers(columns, rows);
    scenario->tileRenderer.SetMapSize(columns, rows);
    return scenario;
}

void Enter(Scenario* s, Object* o) {
    const i16 id = s->NextFreeObjectId(0);
    o->SetId(static_cast<u16>(id));
    // Filling the table entry at once takes the id, so the next object entered gets another.
    s->objectTable[id] = o;
}

void Place(Scenario* s, Soldier* man, i32 x, i32 y, bool american) {
    Enter(s, man);
    man->SetTileX(static_cast<i8>(x));
    man->SetTileY(static_cast<i8>(y));
    man->SetTileZ(1);
    man->MoveToContainer(s->tileMap->GetCell(x, y));
    s->livingObjectsList.Add(man);
    man->model = american ? 0 : 1;
    // The defaults come first, or they would overwrite the values set below.
    man->attributes.SetDefaults();
    man->attributes.nation = american ? 0 : 1;
    man->attributes.rating1 = man->attributes.rating2 = 20;
    man->attributes.maxActionPoints = 1200;
    man->attributes.actionPoints = 1200;
    (american ? s->usObjectsList : s->germanObjectsList).Append(man);
    man->ai = american ? s->usAI : s->germanAI;
    man->playerControlled = american ? 1 : 0;
}

std::vector<Soldier*> PlaceGermanSide(Scenario* s, i32 weaponType, i32 rounds) {
    std::vector<Soldier*> germans;
    for (i32 i = 0; i < 60; ++i) {
        Soldier* german = new Soldier();
        // Six rows of ten, 3 columns and 11 rows apart: man 23 stands at 69, 32 and the last, 59,
        // at 87, 65.
        Place(s, german, 60 + (i % 10) * 3, 10 + (i / 10) * 11, false);
        auto* gun = new ProjectileWeapon(weaponType);
        Enter(s, gun);
        AmmunitionClip* clip = nullptr;
        // With rounds at zero or below the gun is left without a clip.
        if (rounds > 0) {
            clip = new AmmunitionClip(weaponType);
            Enter(s, clip);
            clip->SetRounds(static_cast<u16>(rounds));
        }
        gun->MoveToContainer(german);
        if (clip) {
            gun->LoadClip(clip);
        }
        german->SetWeaponInHand(gun);
        germans.push_back(german);
    }
    return germans;
}

} // namespace benchmap
