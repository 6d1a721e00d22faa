// The combat rules: the chance that a shot hits, where a wound lands and what it does, how a
// burst or an anti-tank round plays out, armour and penetration, grenades and other explosions,
// and the blows of hand-to-hand fighting. Free functions without state; every effect reaches its
// object as a Command through the order relay, and every draw goes through MainSystem::Random.
// The entries the map model calls are declared in its rules table (model/objects/living_rules.h);
// this header gathers them with the rest.
#pragma once

#include "engine/util/types.h"
#include "model/objects/living_rules.h"   // ChanceToHit, ResolveSmallArmsShot, ExplodeWeaponType
#include "model/scenario/combat_tables.h" // DrawHitLocation and the wound tables

class Cell;
class ExplosiveWeapon;
class LivingObject;
class ProjectileWeapon;
class Soldier;

// Base chance by accuracy profile 1..11 (row profile - 1) and range band 0..19.
constexpr i32 kAccuracyProfiles = 11;
constexpr i32 kRangeBands = 20;
extern const i32 HitChanceTable[kAccuracyProfiles][kRangeBands];
// The shooter's accuracy by health lost: lost / 11 below 110, the last entry from 110 upwards.
constexpr i32 kWoundAccuracySteps = 11;
extern const i16 WoundAccuracyFactors[kWoundAccuracySteps];

// Penetration and armour classes: a value falls into the highest class whose limit is below it
// (armour only into the first six).
constexpr i32 kPenetrationClasses = 10;
constexpr i32 kArmourClasses = 6;
extern const i16 PenetrationThresholds[kPenetrationClasses];
extern const u8 PenetrationChance[kPenetrationClasses][kArmourClasses];
// By vehicle type 0..2 and side 0..7 (0 the front, 4 the rear).
constexpr i32 kVehicleTypes = 3;
extern const u8 VehicleArmour[kVehicleTypes][8];
// The penetration of a vehicle's main gun, by vehicle type.
extern const i16 VehicleGunPenetration[kVehicleTypes];

// The casualty levels: the command a target carries out after a shot, a blast or a blow.
namespace CasualtyLevel {
constexpr i32 kNone = -1;
constexpr i32 kFaceAttacker = 33;
constexpr i32 kTakeCover = 34;
constexpr i32 kShotIncap = 35;
constexpr i32 kShotKilled = 36;
constexpr i32 kWounded = 37;
constexpr i32 kBlastIncap = 38;
constexpr i32 kBlastKilled = 39;
} // namespace CasualtyLevel

namespace Combat {

// The throwing distance in cells to the target, 0 when the thrower cannot reach it.
i16 GrenadeRange(Cell* target, LivingObject* thrower);
// Whether a penetration gets through an armour value (false when either is 0 or less).
bool PenetrationTest(i16 penetration, i8 armour);

// The firearm in the unit's hand; null without a unit, with an empty hand or anything else in it.
ProjectileWeapon* FirearmInHand(const LivingObject* unit);

// ---- chance to hit and hit location
// The range band of a cell distance (100 a straight step, 141 a diagonal one); 19 beyond the
// last band.
i32 RangeBand(i32 distance);

// ---- shot resolution
// One round of an anti-tank weapon or a tank's main gun at a vehicle; answers 1.
i16 ResolveAntiVehicleShot(double chance, i16 targetId, LivingObject* shooter, u8 attackDirection);
// The side of a vehicle a round strikes: 0 the front, 4 the rear, from the direction the round
// travels and the hull's facing.
i32 VehicleSide(u8 attackDirection, u8 hullFacing);
// Every soldier in the cell or next to it, except the unit whose turn it is and those out of
// action, is alarmed by the rounds that landed there.
void AlertNeighbours(Cell* cell, u8 rounds);
// The protection of a target: its third and fifth ratings.
i32 Protection(const LivingObject* target);
// A wound of a location and damage class: 1001 for a killing entry, else a draw over the range.
i32 DrawWoundDamage(i32 location, i32 damageClass);

// ---- grenades, explosions and hand-to-hand
// The distance in cells to the target when the given grenade can be thrown there, else 0.
i16 GrenadeRangeOf(Cell* target, LivingObject* thrower, ExplosiveWeapon* grenade);
// Where a grenade thrown at the aimed cell lands; null when the thrower holds no explosive.
Cell* GrenadeDeviation(Cell* aimed, Soldier* thrower);
// The explosion of the thrower's grenade at the centre; every victim but the thrower waits
// delay frames before it reacts.
void GrenadeBlast(Cell* centre, Soldier* thrower, u8 delay);
// Fragments and blast of an explosive on one victim at a distance in cells; the casualty level
// (-1 none, 37 wounded, 38 put out of action, 39 killed).
i32 ApplyBlastWound(ExplosiveWeapon* explosive, u8 distance, LivingObject* victim, u8 lineFlags);
// The attacker's chance of a hand-to-hand blow, in percent.
i32 HandToHandChance(const Soldier* attacker);
// One hand-to-hand blow of the attacker at the defender.
void HandToHand(LivingObject* defender, Soldier* attacker);

} // namespace Combat
