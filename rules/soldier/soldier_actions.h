// The soldier's side of every order: the table that maps a command type to its handler, the
// tables the action states move the sprite by, and the pieces the handlers and states share.
// The handlers and states themselves are members of Soldier (model/objects/soldier.h).
#pragma once

#include "engine/util/types.h"
#include "model/objects/command.h"
#include "model/objects/soldier.h"

class Cell;

using SoldierHandler = void (Soldier::*)(const u8* params);

// One handler per command type 0..53; null for the types no soldier carries out.
extern const SoldierHandler SoldierCommandTable[kCommandTypeCount];

struct StepOffset {
    i8 dx;
    i8 dy;
};
// Pixels a step moves per frame step, by facing 0..7 (north clockwise; y grows southward).
extern const StepOffset StepOffsetsWalk[8];
extern const StepOffset StepOffsetsRun[8];

// Tells the first wrap of a walking step's animation from the second; one for all soldiers.
extern u8 halfStepToggle;

// The walk-set footstep pair (frames 3 and 7) of a terrain class: {first, second}.
void FootstepPair(u8 terrainClass, u8* first, u8* second);

// The nine parameter bytes of a command, in record order.
struct CommandParams {
    u8 bytes[Command::kParamSize] = {};
    explicit CommandParams(const Command& command) { command.GetParams(bytes); }
};

namespace soldieractions {
// The weapon-status icon of the World (-1 none, 0 empty, 1 jammed, 2 broken); nothing without a
// running tactical screen.
void SetWeaponStatusIcon(i32 icon);
void SetMoraleIcon(i32 icon);
// The weapon-status icon tells about the weapon of the local player's current unit: true when
// the soldier is that unit (a shot or mishap of anyone else leaves the icon alone).
bool ShowsOwnWeaponIcon(const Soldier* soldier);
// True in a two-player game.
bool TwoPlayer();
// The side of the local player's record in a two-player game (0 American, 1 German).
i32 LocalSide();
// The neighbouring cell of the soldier's cell in a direction; null off the map.
Cell* NeighbourOf(const Soldier* soldier, i32 direction);
// Moves the sprite by an offset, drawn in the row of its new tile; with clamp a coordinate
// that would become negative becomes 0.
void MoveSprite(Soldier* s, i32 dx, i32 dy, bool clamp);
} // namespace soldieractions
