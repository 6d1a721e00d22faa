// The jam test every shooter makes before he fires. It needs nothing of the tactical screen: the
// map's reaction fire calls it too.
#include "engine/app/main_system.h"
#include "model/objects/items.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/objects/weapon_failure.h"
#include "model/scenario/scenario_host.h"

bool TestWeaponFailure(LivingObject* shooter, ProjectileWeapon* weapon, u16 cost,
                       bool cleaningKitTerm) {
    if (!shooter || !weapon) {
        return false;
    }
    i32 bound = 2 * weapon->GetBreakChance();
    if (cleaningKitTerm && shooter->IsUS() && shooter->IsSoldier() &&
        !static_cast<Soldier*>(shooter)->HasCleaningKit() && !Host().IsTwoPlayerGame()) {
        bound += 5;
    }
    if (static_cast<i32>(mainSystem.Random(200)) >= bound) {
        return false;
    }
    const bool breaks = static_cast<i32>(mainSystem.Random(200)) < bound;
    Command failure;
    failure.SetType(breaks ? CommandType::WeaponBreaks : CommandType::WeaponJams);
    failure.queued = 0;
    failure.apCost = cost;
    if (!breaks && weapon->RoundsLoaded() > 0) {
        failure.rounds = static_cast<u8>(mainSystem.Random(100));
    }
    SendCommandForObject(&failure, shooter);
    return true;
}
