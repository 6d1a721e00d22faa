// The body hit locations and the wound damage they take, shared by the combat rules and the
// landing injuries of a drop.
#pragma once

#include "engine/util/types.h"

// A wound's damage range; the pair {1001, 0} kills.
struct WoundRange {
    i16 min;
    i16 max;
};

constexpr i32 kHitLocations = 24;
constexpr i32 kDamageClasses = 13;
constexpr i16 kKillingWound = 1001;

// Per body location 0..23 (sum 100).
extern const u8 HitLocationWeights[kHitLocations];
// A single wound of at least this much at the location puts the target out of action; -1 none.
extern const i8 HitLocationThresholds[kHitLocations];
// By location and damage class 0..12.
extern const WoundRange WoundDamageTable[kHitLocations][kDamageClasses];

// Defined with the combat rules.
namespace Combat {
// Draws r in 0..n-1 and walks the weights from location 0, answering the first location whose
// running sum exceeds r; 23 when none does.
u8 DrawHitLocation(i16 n);
} // namespace Combat
