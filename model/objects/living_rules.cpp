#include "model/objects/living_rules.h"

namespace {

const LivingRules kStandIns = {Combat::ChanceToHit, Combat::ResolveSmallArmsShot,
                               Combat::ExplodeWeaponType, SetBombardment, GroupLeave};

} // namespace

LivingRules livingRules = kStandIns;

void ResetLivingRules() {
    livingRules = kStandIns;
}
