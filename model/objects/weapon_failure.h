// The weapon failure of a shot, the one test every shooter makes before he fires: the player's
// snap and aimed shots and the reaction fire of the map's soldiers. Defined with the turn rules.
#pragma once

#include "engine/util/types.h"

class LivingObject;
class ProjectileWeapon;

// The jam test of a shot by the given weapon: J = 2 x its break chance, plus 5 for an American
// soldier without a cleaning kit in single play when cleaningKitTerm is set. When Random(200) < J
// the weapon fails: a second Random(200) < J breaks it (WeaponBreaks), else it jams (WeaponJams),
// posted to the shooter at once with the given cost. A jam carries in its rounds byte the draw
// that the wasted rounds are taken by, Random(100), drawn here when the clip holds a round (0
// otherwise): the handler takes w = draw x n / 100, plus 1 while w + 1 < n, of the smaller n of
// the largest burst and the rounds loaded. True when the weapon failed and the shot is not fired.
bool TestWeaponFailure(LivingObject* shooter, ProjectileWeapon* weapon, u16 cost,
                       bool cleaningKitTerm);
