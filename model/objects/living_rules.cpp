/*
 * Holds the live rule table and the constant copy, in LivingRules' member order, that refills it.
 */
#include "model/objects/living_rules.h"

namespace {

const LivingRules kRules = {Combat::ChanceToHit, Combat::ResolveSmallArmsShot,
                            Combat::ExplodeWeaponType, SetBombardment, GroupLeave};

} // namespace

LivingRules livingRules = kRules;

void ResetLivingRules() {
    livingRules = kRules;
}
