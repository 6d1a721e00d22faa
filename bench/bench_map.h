// What the benchmarks that run the game's own objects share: the game started once, headless, on
// the data set, and the open country they play on (100 x 88 cells of open ground with forty wall
// cells, a campaign running, the three side records).
#pragma once

#include "engine/util/types.h"

class Object;
class Scenario;
class Soldier;
class World;

namespace benchmap {

// Brings the engine up as start-up does (window, options, display, fonts, pointer), once.
void StartGameOnce();

struct OpenCountry {
    World* world = nullptr; // a campaign World that owns the Scenario
    Scenario* scenario = nullptr;
};
OpenCountry NewOpenCountry();
// Deletes the World with its Scenario and the Campaign; no unit has the turn any more.
void TearDown(OpenCountry& country);

// Gives o the next free id of the Scenario's table.
void Enter(Scenario* s, Object* o);
// A soldier of 1200 points on his cell, in his side's list and with its record, the Americans
// played by the player.
void Place(Scenario* s, Soldier* man, i32 x, i32 y, bool american);

} // namespace benchmap
