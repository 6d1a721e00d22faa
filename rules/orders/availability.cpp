// Which of the command menu's 24 commands the unit whose turn it is may give. The steps run in
// order, a later one overriding an earlier one.
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/soldier.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "rules/orders/orders.h"
#include "tactical/command_menu.h"
#include "tactical/world.h"

namespace {

using Posture::kCrouching;
using Posture::kProne;
using Posture::kStanding;

// The enabled flag lives in the shared CommandMenuTable and stays until the next write, so a
// command no step touches keeps its answer from the previous call.
void Set(i32 type, bool on) {
    CommandMenuTable[type].enabled = on ? 1 : 0;
}

// The clip has to match by type: clipType is compared with the type of the weapon in hand. Null
// entries in the contents are skipped.
bool CarriesClipFor(const LivingObject* unit, i32 weaponType) {
    for (Object* item : unit->contents) {
        if (item && item->IsAmmunitionClip() &&
            static_cast<AmmunitionClip*>(item)->clipType == weaponType) {
            return true;
        }
    }
    return false;
}

bool CarriesMedicalKit(const LivingObject* unit) {
    for (Object* item : unit->contents) {
        if (item && item->IsEquipmentItem() &&
            static_cast<EquipmentItem*>(item)->kind == kMedicalKitKind) {
            return true;
        }
    }
    return false;
}

// Step 1: the weapon in hand (AimedShot 12, SnapShot 13, ThrowGrenade 14, LoadWeapon 19,
// UnjamWeapon 20).
void WeaponState(const LivingObject* unit, u8 posture) {
    Object* held = unit->weaponInHand;
    if (!held) {
        for (i32 t : {12, 13, 14, 19, 20}) {
            Set(t, false);
        }
        return;
    }
    if (held->IsExplosiveWeapon()) {
        for (i32 t : {12, 13, 19, 20}) {
            Set(t, false);
        }
        // Throwing needs a posture other than prone; the points are tested later by the caller.
        Set(14, posture != kProne);
        return;
    }
    Set(14, false);
    if (!held->IsProjectileWeapon()) {
        return;
    }
    const ProjectileWeapon* weapon = static_cast<const ProjectileWeapon*>(held);
    // The rounds give the first answer: a loaded weapon can fire but not be reloaded, an empty one
    // can only be loaded, and only with a matching clip. The tests below may withdraw these
    // answers, so they have to come after it.
    if (weapon->RoundsLoaded() >= 1) {
        Set(12, true);
        Set(13, true);
        Set(19, false);
    } else {
        Set(12, false);
        Set(13, false);
        Set(19, CarriesClipFor(unit, weapon->type));
    }
    if (weapon->IsJammed()) {
        Set(12, false);
        Set(13, false);
        Set(19, false);
        Set(20, true);
    } else {
        Set(20, false);
    }
    if (weapon->IsBroken()) {
        Set(12, false);
        Set(13, false);
        Set(19, false);
    }
    // Posture limits by weapon class: class 4 does not fire standing, class 5 does not fire prone.
    // Loading and unjamming are unaffected.
    const u8 weaponClass = unit->GetWeaponClass();
    if ((weaponClass == 4 && posture == kStanding) || (weaponClass == 5 && posture == kProne)) {
        Set(12, false);
        Set(13, false);
    }
}

} // namespace

// Rewrites the menu flags for currentPlayer; without a unit or a scenario the table is left as it
// was. WeaponState comes first, so that the point tests can withdraw a shot it allowed.
void UpdateCommandAvailability() {
    LivingObject* unit = currentPlayer;
    Scenario* scenario = currentScenario;
    if (!unit || !scenario) {
        return;
    }
    const u8 posture = unit->GetPosture();
    const i32 ap = unit->attributes.actionPoints;
    const Command* carried = unit->GetCarryOverCommand();
    // The carried type is used as an index into the menu table, hence the range test.
    const bool carriedValid = carried && carried->type >= 0 && carried->type < kMenuCommandCount;

    WeaponState(unit, posture);
    Set(17, false);
    // The harness branch's loop skips 23, so this line is what keeps it off there.
    Set(23, false);

    if ((unit->status & LivingStatus::kHarness) == 0) {
        Set(21, false);
        Set(3, posture == kStanding);
        Set(7, posture != kCrouching);
        Set(8, posture != kProne);
        Set(6, posture != kStanding);
        Set(16, CarriesMedicalKit(unit));
        const bool training = world && world->mode == WorldMode::kTraining;
        if (scenario->germanObjectsList.IsEmpty()) {
            Set(23, true);
            Set(17, !training && !IsTwoPlayerGame());
        } else {
            Set(23, false);
            Set(17, false);
        }
        for (i32 t : {9, 10, 18, 5, 11, 15, 4}) {
            Set(t, true);
        }
        // Covers 12 to 14 as well: a loaded weapon still loses its shots when the points do not
        // pay for them. Command 18 lies outside the range and is tested separately below.
        for (i32 t = 3; t <= 15; ++t) {
            if (CommandApCost[t] > ap) {
                Set(t, false);
            }
        }
        // Standing to prone or back passes through crouching and costs 200 points, as in
        // PostureCost. With 150 points a standing man cannot go prone.
        if (posture == kStanding && ap < 200) {
            Set(8, false);
        }
        if (posture == kProne && ap < 200) {
            Set(6, false);
        }
        if (ap < CommandApCost[18]) {
            Set(18, false);
        }
        if (ap < CommandApCost[4]) {
            Set(4, false);
        }
        const i8 exit = unit->GetMapExitDirection();
        // An exitDirection of 0 means that no edge has been chosen yet. After LeaveMap has set it
        // to 2, a unit at exit 2 may leave and one at exit 3 may not.
        Set(22, exit != 0 && !IsTwoPlayerGame() && !training &&
                    (scenario->exitDirection == 0 ||
                     scenario->exitDirection == static_cast<u32>(exit)));
        if (carriedValid) {
            Set(carried->type, false);
        }
        // Set after the carried command is switched off, so a carried walk, run or crawl can still
        // be ordered afresh.
        Set(0, true);
        Set(1, true);
        Set(2, true);
        return;
    }

    // In the harness 12 to 14 keep WeaponState's answer, while loading and unjamming, which it may
    // have allowed, are withdrawn.
    for (i32 t = 0; t < kMenuCommandCount; ++t) {
        if (t <= 11 || (t >= 15 && t <= 22)) {
            Set(t, false);
        }
    }
    Set(9, ap >= CommandApCost[9]);
    Set(21, true);
    if (ap < CommandApCost[12]) {
        Set(12, false);
    }
    if (ap < CommandApCost[13]) {
        Set(13, false);
    }
    if (carriedValid) {
        Set(carried->type, false);
    }
}
