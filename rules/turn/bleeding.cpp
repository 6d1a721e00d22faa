// Bleeding at the start of a wounded soldier's turn and between two maps, and the action points
// a soldier loses at the start of his turn for the weight he carries.
#include "engine/app/main_system.h"
#include "engine/util/log.h"
#include "model/objects/living_object.h"
#include "model/objects/send_command.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario_host.h"
#include "net/relay/net_link.h"
#include "rules/turn/turn_rules.h"

#include <cstdio>

namespace {

// The bands of health lost, and per band the bar a roll of 0..199 must beat and the damage.
constexpr i32 kBands = 9;
// Each limit belongs to its own band: a loss of 30 is band 1, a loss of 31 is band 2.
constexpr i32 kBandLimit[kBands] = {10, 30, 70, 150, 300, 450, 600, 800, 1001};
// A bar of 200 cannot be beaten, so band 0 never bleeds. In band 4 (151 to 300 lost) the rolls 120
// to 199 beat 119, which is 80 chances in 200 of losing 8.
constexpr i32 kFreshBar[kBands] = {200, 179, 164, 144, 119, 89, 89, 59, 34};
constexpr i32 kFreshDamage[kBands] = {0, 1, 2, 4, 8, 12, 16, 24, 32};
constexpr i32 kOldBar[kBands] = {200, 200, 189, 179, 164, 144, 119, 89, 89};
constexpr i32 kOldDamage[kBands] = {0, 0, 1, 2, 4, 8, 12, 16, 24};
// Same bars as for old wounds, but from band 4 on a beaten bar takes 1000, enough to empty any
// health up to that.
constexpr i32 kBetweenMapsBar[kBands] = {200, 200, 189, 179, 164, 144, 119, 89, 89};
constexpr i32 kBetweenMapsDamage[kBands] = {0, 0, 4, 16, 1000, 1000, 1000, 1000, 1000};
// The body location of a loss that makes no wound mark.
constexpr u8 kNoWoundLocation = 48;
constexpr i32 kIncapacitatingLoss = 250;
// The command a soldier dies of his wounds by.
constexpr i32 kDiesOfWounds = 41;

i32 Band(i32 lost) {
    for (i32 i = 0; i < kBands; ++i) {
        if (kBandLimit[i] >= lost) {
            return i;
        }
    }
    // A loss above 1001 meets no limit and counts as the worst band.
    return kBands - 1;
}

i32 Health(const LivingObject* unit) {
    return static_cast<i16>(unit->damage->health);
}

i32 Lost(const LivingObject* unit) {
    return static_cast<i16>(unit->damage->maxHealth) - Health(unit);
}

// Only TakeDamage carries the damage, split over two bytes: 300 would travel as 44 in y and 1 in
// facing. Other types ignore it.
void Post(LivingObject* unit, i32 type, u8 queued, i32 damage = 0) {
    Command command;
    command.type = type;
    command.queued = queued;
    if (type == static_cast<i32>(CommandType::TakeDamage)) {
        command.x = kNoWoundLocation;
        command.y = static_cast<u8>(damage & 0xFF);
        command.facing = static_cast<u8>((damage >> 8) & 0xFF);
    }
    SendCommandForObject(&command, unit);
}

} // namespace

void ApplyBleeding(LivingObject* unit) {
    if (!unit || !unit->damage) {
        return;
    }
    // The unit's own machine rolls and posts; the peer runs what it posts.
    if (IsTwoPlayerGame() && !Host().IsLocalPlayersTurn()) {
        return;
    }
    // The roll comes before the look at the wounds, so an unwounded soldier uses up a random
    // number too.
    const i32 roll = static_cast<i32>(mainSystem.Random(200));
    const i32 lost = Lost(unit);
    const i32* bar = nullptr;
    const i32* damage = nullptr;
    if (unit->HasFreshWound()) {
        bar = kFreshBar;
        damage = kFreshDamage;
    } else if (unit->HasOldWound()) {
        bar = kOldBar;
        damage = kOldDamage;
    } else {
        return;
    }
    const i32 band = Band(lost);
    const i32 bleed = roll > bar[band] ? damage[band] : 0;
    if (bleed != 0) {
        Post(unit, static_cast<i32>(CommandType::TakeDamage), 0, bleed);
    }
    // A soldier still in action can at most be incapacitated here; dying of wounds is kept for one
    // who is already out of action.
    if (!unit->IsOutOfAction()) {
        if (Lost(unit) > kIncapacitatingLoss) {
            Post(unit, static_cast<i32>(CommandType::Incapacitated), 1);
        }
        return;
    }
    if (Health(unit) - bleed < 1) {
        WriteLogLine("eventlog.txt", "\tSoldier bleeding to death.");
        Post(unit, kDiesOfWounds, 1);
    }
}

// Posts no commands, unlike ApplyBleeding: health and status are written straight into the unit,
// and the fate goes to the saved game if there is one.
void BleedBetweenMaps(LivingObject* unit) {
    if (!unit) {
        return;
    }
    const i32 roll = static_cast<i32>(mainSystem.Random(200));
    if (!unit->damage || (!unit->HasFreshWound() && !unit->HasOldWound())) {
        return;
    }
    const i32 maximum = static_cast<i16>(unit->damage->maxHealth);
    const i32 health = Health(unit);
    const i32 band = Band(maximum - health);
    const i32 bleed = roll > kBetweenMapsBar[band] ? kBetweenMapsDamage[band] : 0;
    // Held at 0 because the field is stored unsigned. With 700 of 900 left the loss is 200, band
    // 4; a roll of 170 beats 164, 1000 comes off and the soldier is left with 0.
    const i32 left = health - bleed < 0 ? 0 : health - bleed;
    unit->damage->health = static_cast<u16>(left);
    if (bleed != 0) {
        char line[96];
        std::snprintf(line, sizeof line, " ## Soldier %d took bleeding damage during transition.",
                      unit->GetCharacterNumber());
        WriteLogLine("loadlog.txt", line);
    }
    // This counts the whole loss, not just the new bleeding: a soldier who comes in 260 down is
    // put out of action even when the roll spares him.
    if (maximum - left <= kIncapacitatingLoss) {
        return;
    }
    unit->status |= LivingStatus::kOutOfAction;
    u32 fate = 0;
    if (left < 1) {
        unit->status |= LivingStatus::kDead;
        fate = 1;
    } else {
        fate = mainSystem.Random(10) < 2 ? 3 : 2;
    }
    if (saveGame) {
        saveGame->SetSoldierStatus(unit->GetCharacterNumber(), fate);
    }
}

void ApplyLoadPenalty(LivingObject* unit) {
    if (!unit) {
        return;
    }
    // Penalty units cost 100 points each. Two weapons of 8 and 6 give 3 + 1 for the excess over 5
    // apiece, and 4 more for their sum of 14 over 10: 8 units, 800 points.
    i16 weapons = 0;
    i16 penalty = 0;
    i16 total = 0;
    for (Object* item : unit->contents) {
        if (!item) {
            continue;
        }
        const i8 weight = static_cast<i8>(item->GetWeight());
        total = static_cast<i16>(total + weight);
        if (item->IsProjectileWeapon()) {
            weapons = static_cast<i16>(weapons + weight);
            if (weight > 5) {
                penalty = static_cast<i16>(penalty + weight - 5);
            }
        }
    }
    if (weapons > 10) {
        penalty = static_cast<i16>(penalty + weapons - 10);
    }
    // A total over 63 replaces the weapon penalty instead of adding to it: 70 carried gives 7,
    // whatever the weapons gave.
    if (total > 63) {
        penalty = static_cast<i16>(total - 63);
    }
    if (penalty == 0) {
        return;
    }
    const i32 points = unit->attributes.actionPoints - 100 * penalty;
    // An overloaded soldier whose points would go negative is left with 100.
    if (points < 0) {
        unit->attributes.actionPoints = 100;
    } else if (points > unit->attributes.maxActionPoints) {
        unit->attributes.actionPoints = unit->attributes.maxActionPoints;
    } else {
        unit->attributes.actionPoints = static_cast<i16>(points);
    }
}
