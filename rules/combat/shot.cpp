// Shot resolution: the bursts of small arms, the rounds of anti-tank weapons and main guns, the
// armour rule, and the alarm of the soldiers around the point of impact.
#include "engine/app/main_system.h"
#include "engine/util/direction.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/sprite_renderer.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "rules/combat/combat.h"
#include "rules/combat/combat_internal.h"

#include <cstdio>
#include <vector>

namespace {

// The rolls run from 0 to 199. The least chance therefore still hits on a 0, and the greatest
// still misses on a 199, so no shot is certain either way.
constexpr double kLeastChance = 1.0;
constexpr double kGreatestChance = 199.0;
// The pause before a casualty command, and before a vehicle's impact.
constexpr u8 kCasualtyWait = 27;
constexpr u8 kImpactWait = 120;
constexpr i32 kTakeCoverTotal = 30;
// The experience shared among the American list when a German vehicle is destroyed.
constexpr i32 kVehicleShare = 18;
// The tactical screen's message timer (and shake) on a hit on a vehicle.
constexpr i32 kVehicleHitTimer = 200;

double ClampChance(double chance) {
    return chance < kLeastChance ? kLeastChance
                                 : (chance > kGreatestChance ? kGreatestChance : chance);
}

// The view follows a shot at a unit the local player is not moving.
void ScrollToTarget(const LivingObject* target, const Cell* cell) {
    if (!cell) {
        return;
    }
    ScenarioHost& host = Host();
    // With two players the view moves during the other side's turn. With one player it moves only
    // if the target is a player-controlled unit other than the current one.
    const bool follow = host.IsTwoPlayerGame()
                            ? !host.IsLocalPlayersTurn()
                            : target->IsPlayerControlled() && target != currentPlayer;
    if (follow) {
        host.ScrollTo(cell->GetTileX() - 10, cell->GetTileY() - 6);
    }
}

void LogShot(const char* kind, const LivingObject* shooter, i32 targetId, i32 rounds, i32 hits,
             i32 level) {
    char line[160];
    std::snprintf(line, sizeof line, "  %s: shooter %u, target %d, rounds %d, hits %d, level %d",
                  kind, shooter->GetId(), targetId, rounds, hits, level);
    WriteLogLine("eventlog.txt", line);
}

void LogRefused(const char* text, i32 targetId) {
    char line[160];
    std::snprintf(line, sizeof line, "%s (target %d).", text, targetId);
    WriteLogLine("errorlog.txt", line);
}

} // namespace

namespace CombatDetail {

// Keeps the index inside the vehicle tables: a type below the range reads the first row and one
// above it the last.
i32 VehicleRow(const Vehicle* vehicle) {
    const i32 type = vehicle->vehicleType;
    return type < 0 ? 0 : (type >= kVehicleTypes ? kVehicleTypes - 1 : type);
}

// Used in pairs with SendLevel. Both commands are queued, so the pause must be sent first to come
// before the result.
void SendWait(Object* target, u8 delay) {
    Command c;
    c.SetType(CommandType::Wait);
    c.SetApCost(0);
    c.waitTicks = delay;
    c.SetQueued(1);
    SendCommandForObject(&c, target);
}

void SendTakeDamage(Object* target, u8 woundMark, i32 damage) {
    // The damage travels as 16 bits in two byte fields, the low byte in y and the high byte in
    // facing: 300 is 0x012C, so y is 44 and facing 1. Unlike the other commands sent here, this
    // one is marked as not queued.
    const u16 raw = static_cast<u16>(static_cast<i16>(damage));
    Command c;
    c.SetType(CommandType::TakeDamage);
    c.SetApCost(0);
    c.x = woundMark;
    c.y = static_cast<u8>(raw & 0xFF);
    c.facing = static_cast<u8>(raw >> 8);
    c.SetQueued(0);
    SendCommandForObject(&c, target);
}

void SendLevel(Object* target, i32 level, u8 direction) {
    Command c;
    // The level is used directly as the command type, so casualty levels share their numbers with
    // CommandType. The callers here leave out kNone.
    c.type = level;
    c.SetApCost(0);
    c.SetDirection(direction);
    c.SetQueued(1);
    SendCommandForObject(&c, target);
}

void SendQueued(Object* target, CommandType type) {
    Command c;
    c.SetType(type);
    c.SetApCost(0);
    c.SetQueued(1);
    SendCommandForObject(&c, target);
}

// A unit without a damage record counts as unhurt, and health above the maximum gives 0 rather
// than a negative loss.
i32 HealthLost(const LivingObject* unit) {
    if (!unit || !unit->damage) {
        return 0;
    }
    const i32 lost = static_cast<i32>(unit->damage->maxHealth) - unit->damage->health;
    return lost > 0 ? lost : 0;
}

u8 DrawWoundMark(u8 location) {
    // Each location has two marks, 24 apart, chosen at even odds: location 1 gives 1 or 25.
    return static_cast<u8>(location + (mainSystem.Random(2) != 0 ? 24 : 0));
}

void CreditSoldier(LivingObject* unit, bool vehicle) {
    if (!unit || !unit->IsSoldier()) {
        return;
    }
    Soldier* soldier = static_cast<Soldier*>(unit);
    // The experience is granted with or without a saved game; the kill count and the score exist
    // only in the saved game. The vehicle flag just chooses which of the two counts rises, the 3
    // points being the same.
    soldier->experience += 3;
    if (saveGame) {
        const i32 number = soldier->GetCharacterNumber();
        if (vehicle) {
            saveGame->AddSoldierVehicleKills(number, 1);
        } else {
            saveGame->AddSoldierKills(number, 1);
        }
        saveGame->AddSoldierScore(number, 3);
    }
}

void ScoreCasualty(const LivingObject* casualty, bool respectRevealAll) {
    if (!saveGame || !casualty) {
        return;
    }
    // A German casualty adds 2 points and an American one takes 10; others change nothing. When
    // the caller asks for it, revealAll withholds the gain but never the loss.
    if (casualty->IsGerman()) {
        if (!(respectRevealAll && revealAll)) {
            saveGame->score.points = static_cast<u16>(saveGame->score.points + 2);
        }
    } else if (casualty->IsUS()) {
        saveGame->score.points = static_cast<u16>(saveGame->score.points - 10);
    }
}

// The spreading checks of a unit that is not a soldier (a tank): every soldier of the list in
// action (in mode 1 only those the unit can see) takes a morale check; each who fails spreads
// his failure through his own side and the other.
static void SpreadFromUnit(LivingObject* unit, bool ownSide, i32 mode, u8 good) {
    Scenario* s = currentScenario;
    if (!s || unit->IsNeutral()) {
        return; // a unit of neither side has no side to shake
    }
    // The side is read from the list that holds the unit, and IsGerman is asked only when there is
    // no such list.
    GPDoubleLinkedList<Object>* own = unit->OwnSideList();
    const bool german = own ? own == &s->germanObjectsList : unit->IsGerman();
    // Equal flags pick the German list: the own side of a German unit, or the other side of an
    // American one. The two mixed cases pick the American list.
    GPDoubleLinkedList<Object>& list = ownSide == german ? s->germanObjectsList : s->usObjectsList;
    std::vector<Soldier*> failed;
    for (Object* o : SnapshotList(list)) {
        // The loop runs over a copy, and a check made earlier in it may have changed the real
        // list, so each soldier must still be on that list to be tested.
        if (!o->IsSoldier() || o->IsOutOfAction() || !list.Contains(o)) {
            continue;
        }
        Soldier* member = static_cast<Soldier*>(o);
        if (mode == 1 && !unit->HasLineOfSightTo(member, nullptr)) {
            continue;
        }
        if (!member->MoraleCheck(good)) {
            failed.push_back(member);
        }
    }
    // The failures spread only after everyone has been checked, so the spreading from one soldier
    // cannot affect the first check of another.
    for (Soldier* member : failed) {
        member->MoraleCheckOwnSide(1, 0);
        member->MoraleCheckOtherSide(1, 1);
    }
}

void MoraleCheckOwnSide(LivingObject* unit, i32 mode, u8 good) {
    if (!unit) {
        return;
    }
    if (unit->IsSoldier()) {
        static_cast<Soldier*>(unit)->MoraleCheckOwnSide(mode, good);
    } else {
        SpreadFromUnit(unit, true, mode, good);
    }
}

void MoraleCheckOtherSide(LivingObject* unit, i32 mode, u8 good) {
    if (!unit) {
        return;
    }
    if (unit->IsSoldier()) {
        static_cast<Soldier*>(unit)->MoraleCheckOtherSide(mode, good);
    } else {
        SpreadFromUnit(unit, false, mode, good);
    }
}

u8 DirectionBetween(const Cell* from, const Cell* to) {
    if (!from || !to) {
        // Without both cells the answer is 0, which is also a real direction.
        return 0;
    }
    return Direction8(from->GetTileX(), from->GetTileY(), to->GetTileX(), to->GetTileY());
}

} // namespace CombatDetail

using namespace CombatDetail;

namespace Combat {

ProjectileWeapon* FirearmInHand(const LivingObject* unit) {
    Object* held = unit ? unit->weaponInHand : nullptr;
    return held && held->IsProjectileWeapon() ? static_cast<ProjectileWeapon*>(held) : nullptr;
}

// The callers take this off the drawn damage and then hold the result at 2 or more.
i32 Protection(const LivingObject* target) {
    return target ? target->attributes.rating3 + target->attributes.rating5 : 0;
}

i32 DrawWoundDamage(i32 location, i32 damageClass) {
    location = location < 0 ? 0 : (location >= kHitLocations ? kHitLocations - 1 : location);
    damageClass =
        damageClass < 0 ? 0 : (damageClass >= kDamageClasses ? kDamageClasses - 1 : damageClass);
    const WoundRange range = WoundDamageTable[location][damageClass];
    // A killing entry is returned as it stands, without a random draw.
    if (range.min == kKillingWound) {
        return kKillingWound;
    }
    // A 0-0 entry still draws (one value).
    const i32 span = range.max - range.min + 1;
    // Both ends can occur: a range of 3 to 8 has a span of 6, and 3 plus a draw of 0 to 5 covers
    // it.
    return range.min + static_cast<i32>(mainSystem.Random(span > 0 ? static_cast<u32>(span) : 0));
}

// Returns the number of rounds fired, 0 for a refused shot. The rounds are not taken from the
// weapon here, which is only read; the return value tells the caller how many were used.
i16 ResolveSmallArmsShot(double chance, i16 targetId, LivingObject* shooter, u8 upperBodyOnly) {
    Scenario* scenario = currentScenario;
    Object* object = scenario ? scenario->GetObject(targetId) : nullptr;
    if (!shooter || !object || !object->IsLivingObject()) {
        LogRefused("Small arms shot at no living target", targetId);
        return 0;
    }
    LivingObject* target = static_cast<LivingObject*>(object);
    Object* held = shooter->weaponInHand;
    if (!held || !held->IsProjectileWeapon()) {
        LogRefused("Small arms shot without a firearm in hand", targetId);
        return 0;
    }
    const ProjectileWeapon* weapon = static_cast<const ProjectileWeapon*>(held);
    Cell* targetCell = CellOf(target);
    const u8 direction = DirectionBetween(CellOf(shooter), targetCell);
    i32 level = CasualtyLevel::kNone;
    i32 total = 0;
    i32 hits = 0;

    i32 least = weapon->GetMinBurst();
    i32 most = weapon->GetMaxBurst();
    const i32 loaded = weapon->RoundsLoaded();
    // The rounds loaded cap both ends of the burst. A weapon of 3 to 8 with 5 loaded fires 3 to 5;
    // with 2 loaded both ends become 2, and the burst is fixed without a draw.
    least = loaded < least ? loaded : least;
    most = loaded < most ? loaded : most;
    i32 rounds = most;
    if (least != most) {
        rounds = least + static_cast<i32>(mainSystem.Random(static_cast<u32>(most - least + 1)));
    }

    // Clamped once, before the burst; the decay at the end of each round may later carry the
    // chance below the least value.
    chance = ClampChance(chance);
    const i32 protection = Protection(target);
    for (i32 round = 0; round < rounds; ++round) {
        // Against a roll of 200 a chance of 50 hits once in four.
        if (static_cast<double>(mainSystem.Random(200)) < chance) {
            ++hits;
            const u8 location = DrawHitLocation(upperBodyOnly ? 50 : 100);
            i32 damage = DrawWoundDamage(location, weapon->GetDamageClass());
            damage -= protection;
            damage = damage < 2 ? 2 : damage;
            total += damage;
            level = Raise(level, CasualtyLevel::kFaceAttacker);
            if (damage >= kHeavyWound) {
                level = Raise(level, CasualtyLevel::kShotIncap);
            }
            const i8 threshold = HitLocationThresholds[location];
            if (threshold >= 0 && damage >= threshold) {
                level = Raise(level, CasualtyLevel::kShotIncap);
            }
            SendTakeDamage(target, DrawWoundMark(location), damage);
        }
        // The health lost as the wound left it, with the burst's total on top.
        const i32 lost = HealthLost(target) + total;
        // Taking cover depends on the damage of the whole burst, not of one wound, and is passed
        // over once the target is already out of action.
        if (level < CasualtyLevel::kShotIncap && total >= kTakeCoverTotal) {
            level = Raise(level, CasualtyLevel::kTakeCover);
        }
        if (lost >= kOutOfActionLoss) {
            level = Raise(level, CasualtyLevel::kShotIncap);
        }
        if (lost >= kKillingWound) {
            level = Raise(level, CasualtyLevel::kShotKilled);
        }
        // Applied after each round, hit or miss: with an accuracy of 80 a chance of 50 goes to 40
        // and then 32.
        chance = chance * weapon->GetAccuracy() * 0.01;
    }

    ScrollToTarget(target, targetCell);

    if (level != CasualtyLevel::kNone) {
        if (level == CasualtyLevel::kShotIncap || level == CasualtyLevel::kShotKilled) {
            // A unit of neither side (a cow) earns nobody credit.
            if (shooter->IsSoldier() && !target->IsNeutral() &&
                shooter->attributes.nation != target->attributes.nation) {
                CreditSoldier(shooter, false);
            }
            // Scored whoever fired, unlike the credit above. The flag lets revealAll withhold the
            // points for a German.
            ScoreCasualty(target, true);
        }
        SendWait(target, kCasualtyWait);
        SendLevel(target, level, direction);
    }

    // The soldiers around the target are alarmed by the number of rounds, even when the whole
    // burst missed.
    AlertNeighbours(targetCell, static_cast<u8>(rounds));

    if (shooter->IsSoldier() && shooter->GetWeaponClass() == 4) {
        // For a shooter with weapon class 4 the good flag favours his own side and not the other,
        // the reverse of the checks around a wounded target below.
        MoraleCheckOwnSide(shooter, 1, 1);
        MoraleCheckOtherSide(shooter, 1, 0);
    }
    // A target that is hit and falls causes both pairs of checks, mode 0 for the hit and mode 1
    // for the loss.
    if (hits > 0) {
        MoraleCheckOwnSide(target, 0, 0);
        MoraleCheckOtherSide(target, 0, 1);
    }
    if (level == CasualtyLevel::kShotIncap || level == CasualtyLevel::kShotKilled) {
        MoraleCheckOwnSide(target, 1, 0);
        MoraleCheckOtherSide(target, 1, 1);
    }
    LogShot("Small arms shot", shooter, targetId, rounds, hits, level);
    return static_cast<i16>(rounds);
}

// Always one round, so the answer is 1 in every case, a refused shot included.
i16 ResolveAntiVehicleShot(double chance, i16 targetId, LivingObject* shooter, u8 attackDirection) {
    Scenario* scenario = currentScenario;
    Object* target = scenario ? scenario->GetObject(targetId) : nullptr;
    if (!shooter || !target || !target->IsVehicle()) {
        LogRefused("Anti-vehicle shot at no vehicle", targetId);
        return 1;
    }
    Vehicle* vehicle = static_cast<Vehicle*>(target);
    chance = ClampChance(chance);
    // Queued before the roll, so the pause and the effect appear for a miss too.
    SendWait(vehicle, kImpactWait);
    SendQueued(vehicle, CommandType::EffectAnimation);

    i32 hit = 0;
    i32 penetrated = 0;
    if (static_cast<double>(mainSystem.Random(200)) < chance) {
        hit = 1;
        // Stays 0 for a soldier without a firearm in hand or a shooter of another kind, and
        // PenetrationTest then fails.
        i32 penetration = 0;
        if (shooter->IsSoldier()) {
            if (ProjectileWeapon* held = FirearmInHand(shooter)) {
                penetration = held->GetPenetration();
            }
        } else if (shooter->IsVehicle()) {
            penetration = VehicleGunPenetration[VehicleRow(static_cast<Vehicle*>(shooter))];
        }
        const i32 type = VehicleRow(vehicle);
        const i32 side = VehicleSide(attackDirection, vehicle->groupFacing[0]);
        const i8 armour = static_cast<i8>(VehicleArmour[type][side]);
        if (PenetrationTest(static_cast<i16>(penetration), armour)) {
            penetrated = 1;
            MoraleCheckOwnSide(vehicle, 1, 0);
            MoraleCheckOtherSide(vehicle, 1, 1);
            if (vehicle->IsGerman()) {
                ScoreCasualty(vehicle, false);
                if (shooter->IsSoldier()) {
                    CreditSoldier(shooter, true);
                    // The division counts every object on the list, though only soldiers are paid,
                    // and it rounds down: 5 members get 3 each, and more than 18 get nothing. A
                    // shooter who is on the list has this on top of his credit.
                    const i32 members = static_cast<i32>(scenario->usObjectsList.Count());
                    const i32 share = members > 0 ? kVehicleShare / members : 0;
                    for (Object* o : SnapshotList(scenario->usObjectsList)) {
                        if (members == 0 || !o->IsSoldier()) {
                            continue;
                        }
                        Soldier* member = static_cast<Soldier*>(o);
                        member->experience += share;
                        if (saveGame) {
                            saveGame->AddSoldierScore(member->GetCharacterNumber(), share);
                        }
                    }
                }
            } else if (vehicle->IsUS()) {
                ScoreCasualty(vehicle, false);
            }
            SendLevel(vehicle, static_cast<i32>(CommandType::VehicleDestroyed), attackDirection);
        }
        // Any hit shakes the screen, whether or not it went through the armour.
        Host().ShakeAfterVehicleHit(kVehicleHitTimer);
    }
    LogShot("Anti-vehicle shot", shooter, targetId, 1, hit, penetrated ? 1 : 0);
    return 1;
}

i32 VehicleSide(u8 attackDirection, u8 hullFacing) {
    // The side is counted relative to the hull: an attack direction opposite to the facing gives
    // 0, the same direction gives 4. Direction 2 against facing 5 gives (2 + 12 - 5) % 8 = 1.
    const i32 side = (static_cast<i32>(attackDirection) + 12 - (hullFacing & 7)) % 8;
    return side < 0 ? side + 8 : side;
}

bool PenetrationTest(i16 penetration, i8 armour) {
    // Unarmoured targets fail as well, so an armour of 0 means that nothing is there to be
    // pierced, not that every shot goes through.
    if (penetration <= 0 || armour <= 0) {
        return false;
    }
    // Penetration and armour are sorted into classes by the same thresholds, searched from the top
    // down. A value equal to a threshold belongs to the class below it, and class 0 takes whatever
    // is left. The two classes then pick the percentage to roll against.
    i32 p = kPenetrationClasses - 1;
    while (p > 0 && penetration <= PenetrationThresholds[p]) {
        --p;
    }
    i32 a = kArmourClasses - 1;
    while (a > 0 && armour <= PenetrationThresholds[a]) {
        --a;
    }
    return static_cast<i32>(mainSystem.Random(100)) < PenetrationChance[p][a];
}

void AlertNeighbours(Cell* cell, u8 rounds) {
    if (!cell) {
        return;
    }
    // Everyone in the cell and its eight neighbours is collected before anyone is alerted, so a
    // soldier who changes cell on being alerted is neither missed nor alerted twice. Directions
    // that leave the map are skipped, and without a map only the cell itself counts.
    std::vector<Object*> around = SnapshotList(cell->contents);
    TileMap* map =
        currentScenario && currentScenario->tileMap ? currentScenario->tileMap : cell->GetMap();
    for (i32 direction = 0; direction < 8 && map; ++direction) {
        if (Cell* next = map->FindDest(cell, direction)) {
            for (Object* o : SnapshotList(next->contents)) {
                around.push_back(o);
            }
        }
    }
    for (Object* o : around) {
        // The current player's unit and those out of action do not react.
        if (!o->IsSoldier() || o == currentPlayer || o->IsOutOfAction()) {
            continue;
        }
        static_cast<Soldier*>(o)->Alert(rounds);
    }
}

} // namespace Combat
