// What the armory's issue desk and weapon detail screen share: their hot spots, hovered by the
// pointer, the form over the darkened room that comes after them, the button sets "comp.gpk" and
// "armcomp.gpk", the keys that leave either screen, and the freeing of all of it.
#pragma once

#include "engine/ui/control.h"
#include "engine/util/types.h"
#include "platform/win32.h"

class GForm;
class GGraphPrimitive;

// The global control list emptied, then `count` hot spots on `target` at `rects`, kept in
// `armoryHotSpots`; the pointer over one makes its index the hovered button.
void AddArmoryHotSpots(GGraphPrimitive* target, const RECT* rects, i32 count);
// The screen's form over "armoryd.gef" at the room's view origin, registered: `keys` on key-up,
// the pointer over no hot spot hovers nothing.
GForm* NewArmoryDarkForm(GGraphPrimitive* target, ControlHandler keys);
// `armoryComp` and `armoryArmcomp` loaded, drawn on `target`.
void LoadArmoryButtonSets(GGraphPrimitive* target);
// The form, the two button sets and the first `count` hot spots deleted, all left empty.
void FreeArmoryDarkForm(i32 count);
// For a key-up handler: Print Screen takes a screenshot, Esc leaves the screen; true for either.
bool ArmoryLeaveKey(u32 key);
