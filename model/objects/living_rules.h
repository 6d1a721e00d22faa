// What the living objects call of the soldier actions, the combat rules and the group moves.
// Those rules sit above the map model, so they reach it through this table, which they fill at
// start-up; until they do, every entry is a stand-in that changes nothing and fires no shot.
#pragma once

#include "engine/util/types.h"

class Cell;
class Command;
class LivingObject;
class Soldier;

struct LivingRules {
    // The soldier's per-frame update and his command handlers.
    void (*soldierUpdate)(Soldier* soldier);
    void (*soldierExecuteCommand)(Soldier* soldier, Command* command);
    // The chance that shooter hits targetId from his cell (mode 0 a snap shot); -1 without
    // sight. out receives the byte ResolveSmallArmsShot takes next.
    long double (*chanceToHit)(i32 mode, u16 targetId, LivingObject* shooter, u8* out);
    // Resolves a snap shot or burst at once; the rounds fired (0 or less: no shot).
    i16 (*resolveSmallArmsShot)(double chance, u16 targetId, LivingObject* shooter, u8 from);
    // An explosion of an explosive type at a cell.
    void (*explodeWeaponType)(Cell* cell, i32 explosiveType);
    // The coming rounds' random shelling.
    void (*setBombardment)(i32 explosiveType, i32 impacts);
    // The whole company leaves by an edge (1 north, 2 east, 3 south, 4 west).
    void (*groupLeave)(i32 direction);
};

// The installed entries; the stand-ins until the rules fill them.
extern LivingRules livingRules;
// Puts every entry back to its stand-in.
void ResetLivingRules();

namespace Combat {
long double ChanceToHit(i32 mode, u16 targetId, LivingObject* shooter, u8* out);
i16 ResolveSmallArmsShot(double chance, u16 targetId, LivingObject* shooter, u8 from);
void ExplodeWeaponType(Cell* cell, i32 explosiveType);
} // namespace Combat
void SetBombardment(i32 explosiveType, i32 impacts);
void GroupLeave(i32 direction);
