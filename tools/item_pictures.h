// The item pictures of "weapons.gpk" and "clips.gpk" as canvases, for steps that draw the items
// into their own pictures (the armory's racks).
#pragma once

#include "tools/image_writers.h"

namespace databuild {

// Weapon type t (0..37) as "weapons.gpk" holds it: 180 x 70, drawn within its first 174 columns.
Canvas8 WeaponItemPicture(int type);
// Clip picture entry e (0..24) as "clips.gpk" holds it: 40 x 57.
Canvas8 ClipItemPicture(int entry);

} // namespace databuild
