// The armory's stock moves between the operation's supply and the company stock: draw everything,
// the standard loadout, one weapon or clip at a time. They touch nothing but the two inventories
// of the current Mission and, when the desk is up, its issued list.
#pragma once

#include "engine/util/types.h"
#include "model/scenario/inventory.h"

// Clips that go with one weapon of each kind (read by the standard loadout for kinds 0..29 and by
// the assembly area's auto-equip for all 36).
extern const i8 ClipsPerWeapon[kWeaponKinds];
// The weapons of each kind the standard loadout's first pass asks for; -1: all the supply holds.
extern const i32 ArmoryStandardCounts[kWeaponKinds];
// Weapons of kinds 9..29 the standard loadout aims for, topped up from these kinds in turn.
constexpr i32 kArmoryLongArmTarget = 20;
extern const i32 ArmoryTopUpKinds[5];

// Every weapon and clip of the supply into the stock (per kind, clips first); the desk's list
// rebuilt. 0.
i32 ArmoryDrawAll();
// The whole stock back to the supply, then the standard loadout issued; the desk's list rebuilt
// after the return and at the end. 0.
i32 ArmoryStandardLoadout();
// One weapon (clips false) or clip of the kind from the supply to the stock; nothing when the
// supply holds none.
void ArmoryTakeOne(i32 kind, bool clips);
// The same from the stock back to the supply.
void ArmoryReturnOne(i32 kind, bool clips);
