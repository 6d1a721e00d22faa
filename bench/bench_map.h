// What the benchmarks that run the game's own objects share: the game started once, headless, on
// the data set, and the open country they play on (100 x 88 cells of open ground with forty wall
// cells, a campaign running, the three side records).
#pragma once

#include "engine/util/types.h"

#include <memory>
#include <string>
#include <vector>

class Object;
class Scenario;
class Soldier;
class World;
class Campaign;

namespace benchmap {

// Brings the engine up as start-up does (window, options, display, fonts, pointer), once; makes
// the data set's directory current at every call.
void StartGameOnce();

constexpr i32 kColumns = 100;
constexpr i32 kRows = 88;

struct OpenCountry {
    World* world = nullptr; // a campaign World that owns the Scenario
    Scenario* scenario = nullptr;
};
// The game started, a campaign running and the 100 x 88 map of open ground, without walls;
// terrain type 1 is a wall (cover and blocked sight).
OpenCountry NewOpenGround();
// The open ground with its forty wall cells.
OpenCountry NewOpenCountry();
// Deletes the World with its Scenario and the Campaign; no unit has the turn any more.
void TearDown(OpenCountry& country);

// A Scenario without the game started, for the benchmarks that need only a map and its objects:
// the working directory made one of its own (OwnTempDir(dirName)), the three
// side records, and the tile renderer sized to columns x rows with the tactical view.
std::unique_ptr<Scenario> NewScenarioOffTheGame(const char* dirName, i32 columns, i32 rows);

// A fresh folder of the benchmark's own under the temporary folder (dirName and a unique tail),
// so that two runs on one machine never share one; removed when the run ends. The same name
// gives the same folder within a run.
std::string OwnTempDir(const char* dirName);

// For the life of the object the campaign record is one of the benchmark's own, its clock at
// the given hour (sight depends on the hour), whatever an earlier benchmark left; the earlier
// record comes back afterwards.
class OwnCampaignClock {
public:
    explicit OwnCampaignClock(i32 hours = 12);
    ~OwnCampaignClock();
    OwnCampaignClock(const OwnCampaignClock&) = delete;
    OwnCampaignClock& operator=(const OwnCampaignClock&) = delete;

private:
    Campaign* earlier;
    Campaign* own;
};

// Gives o the next free id of the Scenario's table.
void Enter(Scenario* s, Object* o);
// A soldier of 1200 points on his cell, in his side's list and with its record, the Americans
// played by the player.
void Place(Scenario* s, Soldier* man, i32 x, i32 y, bool american);
// The German side watching the east half: sixty men in six rows of ten (x 60..87, y 10..65),
// each with a gun of weaponType in hand, loaded with a clip of the same type holding rounds when
// rounds is above 0.
std::vector<Soldier*> PlaceGermanSide(Scenario* s, i32 weaponType, i32 rounds);

// A tiny fixed generator for the benchmarks' maps and placements.
class Seeded {
public:
    explicit Seeded(u32 seed) : state(seed) {}
    i32 Next(i32 n) {
        state = state * 1103515245u + 12345u;
        return static_cast<i32>((state >> 16) % static_cast<u32>(n));
    }

private:
    u32 state;
};

} // namespace benchmap
