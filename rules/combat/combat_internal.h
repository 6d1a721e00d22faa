// What the shot, blast and hand-to-hand resolvers share: the orders they send their targets,
// the health lost they judge by, the credit and points of a casualty, and the spreading morale
// checks.
#pragma once

#include "engine/util/types.h"
#include "model/objects/command.h"

class Cell;
class LivingObject;
class Object;
class Vehicle;

namespace CombatDetail {

// A single wound this heavy, or this much health lost, puts the victim out of action.
constexpr i32 kHeavyWound = 150;
constexpr i32 kOutOfActionLoss = 250;

// The casualty level raised to at least another (the higher command wins).
constexpr i32 Raise(i32 level, i32 to) {
    return to > level ? to : level;
}

// A Wait of delay frames, queued, costing nothing.
void SendWait(Object* target, u8 delay);
// A wound taking effect at once: the wound mark in byte 0, the damage in bytes 1-2.
void SendTakeDamage(Object* target, u8 woundMark, i32 damage);
// A casualty level or other hit command with its direction, queued.
void SendLevel(Object* target, i32 level, u8 direction);
// A queued command costing nothing, without parameters.
void SendQueued(Object* target, CommandType type);

// Maximum minus current health, never below 0 (0 without a damage record).
i32 HealthLost(const LivingObject* unit);
// The wound mark of a location: the location, or the location + 24 on a coin flip.
u8 DrawWoundMark(u8 location);

// The shooter, thrower or fighter who put an enemy out of action: 3 experience, and 1 kill (or
// 1 vehicle) and 3 score points in the campaign's soldier records. Soldiers only.
void CreditSoldier(LivingObject* unit, bool vehicle);
// The mission's points for a casualty: +2 for a German (none while revealAll is set and
// respectRevealAll), -10 for an American.
void ScoreCasualty(const LivingObject* casualty, bool respectRevealAll);
// Soldier::MoraleCheckOwnSide and Soldier::MoraleCheckOtherSide of any living object.
void MoraleCheckOwnSide(LivingObject* unit, i32 mode, u8 good);
void MoraleCheckOtherSide(LivingObject* unit, i32 mode, u8 good);

// The row of a vehicle's type in the armour and gun tables: a type outside them counts as the
// nearest one.
i32 VehicleRow(const Vehicle* vehicle);

// The direction from one object's cell to another's; 0 when either is off the map.
u8 DirectionBetween(const Cell* from, const Cell* to);

} // namespace CombatDetail
