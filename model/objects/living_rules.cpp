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

const LivingRules kStandIns = {StandInSoldierUpdate,      StandInSoldierExecute,
                               Combat::ChanceToHit,       Combat::ResolveSmallArmsShot,
                               Combat::ExplodeWeaponType, SetBombardment,
                               GroupLeave};

} // namespace

LivingRules livingRules = kStandIns;

void ResetLivingRules() {
    livingRules = kStandIns;
}
