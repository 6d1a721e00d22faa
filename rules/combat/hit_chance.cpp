// The chance that one shot hits, and where a wound lands.
#include "engine/app/main_system.h"
#include "model/map/cell.h"
#include "model/map/sight_line.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/scenario/scenario.h"
#include "rules/combat/combat.h"
#include "rules/combat/combat_internal.h"

#include <cstdint>

namespace {

// The fixed factors of the chance rule, in percent.
constexpr i32 kSnapShotFactor = 32;
// Posture works in opposite ways at the two ends of the shot: lying down gives the shooter his
// full 100 instead of 70, but leaves 32 of 100 for a target.
constexpr i32 kShooterStanding = 70;
constexpr i32 kShooterCrouching = 85;
constexpr i32 kShooterProne = 100;
constexpr i32 kTargetProne = 32;
constexpr i32 kTargetCrouching = 47;
constexpr i32 kTargetStanding = 100;
constexpr i32 kHiddenFactor = 75;
// The one target factor above 100: it triples the chance.
constexpr i32 kCowFactor = 300;
constexpr i32 kPartialCoverFactor = 36;
constexpr i64 kSpecialistFactor = 120;
constexpr i64 kForeignWeaponFactor = 80;

// Postures as GetPosture answers them.
using Posture::kCrouching;
using Posture::kProne;

// One factor of the rule: two double products, x F then x 0.01.
void ApplyFactor(double& c, i32 percent) {
    // The two products stay apart because a single product with percent / 100 could round
    // differently in the last bits of the double.
    c = c * percent;
    c = c * 0.01;
}

i32 ShooterPostureFactor(const LivingObject* shooter) {
    switch (shooter->GetPosture()) {
    case kCrouching:
        return kShooterCrouching;
    case kProne:
        return kShooterProne;
    default:
        return kShooterStanding;
    }
}

i32 TargetPostureFactor(const LivingObject* target) {
    switch (target->GetPosture()) {
    case kCrouching:
        return kTargetCrouching;
    case kProne:
        return kTargetProne;
    default:
        return kTargetStanding;
    }
}

} // namespace

namespace Combat {

// The limits are written for the doubled distance, so 400 stands for a distance of 200. The pieces
// join without gaps: band 0, then 1 to 8, 9 to 11, 12 to 15, 16 to 19, and the last band for
// everything farther. A distance of 500 gives d = 1000 and (10 - 5) / 2 + 1 = 3.
i32 RangeBand(i32 distance) {
    const i32 d = 2 * distance;
    if (d <= 400) {
        return 0;
    }
    // Integer division truncates toward zero: d just above 400 gives (-1) / 2 + 1 = 1.
    if (d <= 2000) {
        return (d / 100 - 5) / 2 + 1;
    }
    if (d <= 8000) {
        return (d / 100 - 21) / 20 + 9;
    }
    if (d <= 20000) {
        return (d / 100 - 81) / 30 + 12;
    }
    if (d <= 60000) {
        return (d / 100 - 201) / 100 + 16;
    }
    return kRangeBands - 1;
}

// A result of -1.0 means that the shot is impossible, and coverOut is then left unwritten. Callers
// must test for it before resolving a shot, because the clamp there would lift -1.0 to a small
// real chance. Other results are not limited to 100; the shots are rolled against 200.
double ChanceToHit(u8 aimed, i16 targetId, LivingObject* shooter, u8* coverOut) {
    Scenario* scenario = currentScenario;
    if (!scenario || !shooter) {
        return -1.0;
    }
    Object* target = scenario->GetObject(targetId);
    if (!target || !shooter->weaponInHand || !shooter->weaponInHand->IsProjectileWeapon()) {
        return -1.0;
    }
    const ProjectileWeapon* weapon = static_cast<const ProjectileWeapon*>(shooter->weaponInHand);
    Cell* from = CellOf(shooter);
    Cell* to = CellOf(target);
    if (!from || !to) {
        return -1.0;
    }
    const i32 distance = from->Distance(to);

    SightLine line;
    if (!shooter->HasLineOfSightToCell(to, &line)) {
        return -1.0;
    }
    const bool targetIsSoldier = target->IsSoldier();
    const LivingObject* living =
        target->IsLivingObject() ? static_cast<const LivingObject*>(target) : nullptr;
    // Cover can hide a soldier completely: cover 1 hides him when prone, cover 2 when prone or
    // crouching. Other targets skip this test, and the posture factor further down as well.
    if (targetIsSoldier) {
        const u8 posture = living->GetPosture();
        const u8 cover = line.Cover();
        if (cover == 1 && posture == kProne) {
            return -1.0;
        }
        if (cover == 2 && (posture == kProne || posture == kCrouching)) {
            return -1.0;
        }
    }

    i32 profile = weapon->GetAccuracyProfile();
    // Profiles count from 1 and the table rows from 0, so the value is clamped before 1 is taken
    // off.
    profile = profile < 1 ? 1 : (profile > kAccuracyProfiles ? kAccuracyProfiles : profile);
    double c = static_cast<double>(HitChanceTable[profile - 1][RangeBand(distance)]);

    if (aimed == 0) {
        ApplyFactor(c, kSnapShotFactor);
    }
    ApplyFactor(c, ShooterPostureFactor(shooter));
    const i32 lost = CombatDetail::HealthLost(shooter);
    // An unhurt shooter has no factor at all, while the loss of a single point already applies
    // step 0. Each further 11 points move one step on, so a loss of 35 uses step 3, and 110 or
    // more uses the last.
    if (lost != 0) {
        const i32 step = lost < 110 ? lost / 11 : kWoundAccuracySteps - 1;
        ApplyFactor(c, WoundAccuracyFactors[step]);
    }
    if (targetIsSoldier) {
        ApplyFactor(c, TargetPostureFactor(living));
        if (living->flags & kHiddenFlag) {
            ApplyFactor(c, kHiddenFactor);
        }
    }
    if (target->IsCow()) {
        ApplyFactor(c, kCowFactor);
    }
    // The visibility of the line is itself a percentage, applied to every kind of target.
    ApplyFactor(c, line.visibility);
    const bool partialCover = (line.flags & (8 | 16)) != 0;
    if (partialCover) {
        ApplyFactor(c, kPartialCoverFactor);
    }
    if (coverOut) {
        *coverOut = partialCover ? 1 : 0;
    }

    // The skill is reckoned in integers and rounds down at each step, while the chance stays a
    // double. A skill of 70 becomes 84 for a specialist and then 67 with a foreign weapon; a
    // chance of 60 ends as 60 * 67 * 0.01 = 40.2.
    i64 skill = shooter->attributes.GetShootingSkill();
    const i32 type = weapon->type;
    if ((type >= 23 && type <= 26 && shooter->attributes.HasMachineGunSkill()) ||
        (type >= 27 && type <= 29 && shooter->attributes.HasBazookaSkill())) {
        skill = skill * kSpecialistFactor / 100;
    }
    if (weapon->GetNation() != shooter->attributes.nation) {
        skill = skill * kForeignWeaponFactor / 100;
    }
    return c * static_cast<double>(skill) * 0.01;
}

// Adds up the weights until the sum passes the draw: with weights of 10 and 15 in front, a draw of
// 12 passes 10 and stops at location 1. A smaller n confines the draw to the first locations of
// the table, which is how a shot at the upper body alone is made.
u8 DrawHitLocation(i16 n) {
    const i32 r = static_cast<i32>(mainSystem.Random(n > 0 ? static_cast<u32>(n) : 0));
    i32 sum = 0;
    for (i32 location = 0; location < kHitLocations; ++location) {
        sum += HitLocationWeights[location];
        if (sum > r) {
            return static_cast<u8>(location);
        }
    }
    // Reached only if the weights together do not exceed the draw; the last location then takes
    // the hit.
    return kHitLocations - 1;
}

} // namespace Combat
