// The rules under the assembly area's buttons, free of the screen: which inventory a stick
// position is, what an item weighs for a hand move, one unit moved, the weapon counters, and the
// auto-equip's passes.
#pragma once

#include "campaign/base/assembly.h"

namespace assembly {

// Stick position p's kit, or null when the position is empty or out of range.
Inventory* StickKit(Mission& mission, i32 p);
bool IsItem(const ListBoxType& item);
// The weight a hand move tests: the equipment's, or the weapon's (also when clips move).
i32 TransferWeight(const ListBoxType& item);
// One unit from one inventory to the other: equipment, or a weapon kind's weapon (weapons) or
// clip. The add runs only when the remove succeeded; true when the unit moved.
bool MoveUnit(Inventory& from, Inventory& to, const ListBoxType& item, bool weapons);
// The counters of position p for a weapon of the kind that arrived (+1) or left (-1) by hand.
void CountWeapon(i32 p, i32 kind, i32 delta);
// Equipment count above 0; a weapon kind: weapons or clips not both 0.
bool HoldsItem(const Inventory& held, const ListBoxType& item);
// Equipment count above 0; a weapon kind: weapons above 0 (weapons) or clips above 0.
bool HoldsInMode(const Inventory& held, const ListBoxType& item, bool weapons);

// The clips that go with one weapon of the kind, from the stock as it stands.
i32 ClipsWithWeapon(const Inventory& stock, i32 kind);
// The auto-equip's passes for the view (2 all, 3..9 their own, 0 and 1 none), reading the men's
// skills from the summaries of the stick positions.
void AutoEquipPasses(Mission& mission, i32 view, const SoldierSummary summaries[kStickSize]);

} // namespace assembly
