// What the living objects call of the combat rules, the shelling and the group leave. Every
// entry starts as the rule itself (declared below, defined with the rules of the simulation); a
// test may put its own in an entry's place and ResetLivingRules puts the rules back.
#pragma once

#include "engine/util/types.h"

class Cell;
class Command;
class LivingObject;
class Soldier;

struct LivingRules {
    // The chance that shooter hits targetId from his cell (aimed 0 a snap shot); -1 without
    // sight. coverOut receives the byte ResolveSmallArmsShot takes next.
    double (*chanceToHit)(u8 aimed, i16 targetId, LivingObject* shooter, u8* coverOut);
    // Resolves a snap shot or burst at once; the rounds fired (0 or less: no shot).
    i16 (*resolveSmallArmsShot)(double chance, i16 targetId, LivingObject* shooter,
                                u8 upperBodyOnly);
    // An explosion of an explosive type at a cell.
    void (*explodeWeaponType)(Cell* cell, u8 explosiveType);
    // The coming rounds' random shelling.
    void (*setBombardment)(i32 explosiveType, i32 impacts);
    // The whole company leaves by an edge (1 north, 2 east, 3 south, 4 west).
    void (*groupLeave)(i32 direction);
};

// The installed entries.
extern LivingRules livingRules;
// Puts every entry back to its rule.
void ResetLivingRules();

// The combat rules' entries the living objects call (through the table above).
namespace Combat {
double ChanceToHit(u8 aimed, i16 targetId, LivingObject* shooter, u8* coverOut);
i16 ResolveSmallArmsShot(double chance, i16 targetId, LivingObject* shooter, u8 upperBodyOnly);
void ExplodeWeaponType(Cell* cell, u8 explosiveType);
} // namespace Combat
// The shelling and the group leave, defined with the rules (the table's entries).
void SetBombardment(i32 explosiveType, i32 impacts);
void GroupLeave(i32 direction);
