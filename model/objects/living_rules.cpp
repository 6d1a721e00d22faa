#include "model/objects/living_rules.h"

#include "model/objects/soldier.h"
#include "model/scenario/scenario_host.h"

namespace {

// Stand-in until the soldier actions are built: the update takes the oldest queued order and
// executes it; the think routine runs on the unit's own turn.
void StandInSoldierUpdate(Soldier* soldier) {
    if (soldier->actionState) {
        (soldier->*(soldier->actionState))();
        return;
    }
    Command next;
    if (soldier->commandQueue.Take(&next)) {
        soldier->attributes.SpendAp(next.GetApCost());
        soldier->ExecuteCommand(&next);
        return;
    }
    if (soldier == currentPlayer && soldier->ai && soldier->thinkRoutine) {
        if (Host().IsTwoPlayerGame() && !Host().IsLocalPlayersTurn()) {
            return;
        }
        Host().SetMouseModeBusy();
        (soldier->ai->*(soldier->thinkRoutine))();
    }
}

// Stand-in until the soldier's command handlers are built: the orders the living objects send
// each other keep their bookkeeping (spotted sets, morale, posture, pins); no shot is fired and
// no animation plays.
void StandInSoldierExecute(Soldier* soldier, Command* command) {
    soldier->ApplyBasicCommand(command);
}

// Stand-ins until the combat rules are built: no sight, no shot, no blast.
long double StandInChanceToHit(i32, u16, LivingObject*, u8* out) {
    if (out) {
        *out = 0;
    }
    return -1.0L;
}
i16 StandInResolveSmallArmsShot(double, u16, LivingObject*, u8) {
    return 0;
}
void StandInExplodeWeaponType(Cell*, i32) {}
void StandInSetBombardment(i32, i32) {}
void StandInGroupLeave(i32) {}

const LivingRules kStandIns = {StandInSoldierUpdate,     StandInSoldierExecute,
                               StandInChanceToHit,       StandInResolveSmallArmsShot,
                               StandInExplodeWeaponType, StandInSetBombardment,
                               StandInGroupLeave};

} // namespace

LivingRules livingRules = kStandIns;

void ResetLivingRules() {
    livingRules = kStandIns;
}

namespace Combat {
long double ChanceToHit(i32 mode, u16 targetId, LivingObject* shooter, u8* out) {
    return livingRules.chanceToHit(mode, targetId, shooter, out);
}
i16 ResolveSmallArmsShot(double chance, u16 targetId, LivingObject* shooter, u8 from) {
    return livingRules.resolveSmallArmsShot(chance, targetId, shooter, from);
}
void ExplodeWeaponType(Cell* cell, i32 explosiveType) {
    livingRules.explodeWeaponType(cell, explosiveType);
}
} // namespace Combat

void SetBombardment(i32 explosiveType, i32 impacts) {
    livingRules.setBombardment(explosiveType, impacts);
}
void GroupLeave(i32 direction) {
    livingRules.groupLeave(direction);
}
