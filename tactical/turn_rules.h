// What the turn flow, the command menu and the markers call of the soldier actions, the combat
// rules and the shelling. Those belong to the layer above; it defines what is declared here.
#pragma once

#include "engine/util/types.h"

class Cell;
class LivingObject;

// The command menu's 24 commands: the start handler a target command runs when its cell is
// clicked, and the continue handler of a carried-over command at the start of the unit's turn.
// Null where a type has none.
using CommandHandler = void (*)();
constexpr i32 kMenuCommandCount = 24;
extern CommandHandler CommandStartTable[kMenuCommandCount];
extern CommandHandler CommandContinueTable[kMenuCommandCount];

// Rewrites the enabled words of CommandMenuTable for currentPlayer.
void UpdateCommandAvailability();
// The bleeding of a wounded soldier at the start of his turn.
void ApplyBleeding(LivingObject* unit);
// The action points a soldier loses at the start of his turn for what he carries.
void ApplyLoadPenalty(LivingObject* unit);
// One shell of a running bombardment, once per round.
void BombardOnce();
// A new mission or a loaded game starts without shelling.
void ResetBombardment();
// The company's leave that a cell event asked for during the frame's update pass; the World's
// loop runs it once the pass is over.
void RunPendingGroupLeave();

namespace Combat {
// The throwing distance in cells to the target, 0 when the thrower cannot reach it.
i16 GrenadeRange(Cell* target, LivingObject* thrower);
// Whether a penetration gets through an armour value (false when either is 0 or less).
bool PenetrationTest(i16 penetration, i8 armour);
} // namespace Combat
