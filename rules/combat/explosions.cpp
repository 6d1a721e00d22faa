// Grenades and other explosions: the reach of a throw, where the grenade lands, the blast on the
// ground, on vehicles and on every living object in reach; and hand-to-hand blows.
#include "engine/app/main_system.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/sight_line.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/scenario.h"
#include "rules/combat/combat.h"
#include "rules/combat/combat_internal.h"

#include <cstdio>
#include <memory>
#include <vector>

using namespace CombatDetail;

namespace {

// The pause of a vehicle that a grenade destroys, and of a hand-to-hand victim.
constexpr u8 kGrenadeVehicleWait = 43;
constexpr u8 kBlowWait = 27;
// A vehicle is reached when the cell south-east of its own is this close to the centre.
constexpr i32 kVehicleReach = 142;
// The ground window: five cells west and north of the centre, four east and south.
constexpr i32 kWindowBefore = 5;
// The loops in DamageGround include both ends, so the window is 5 + 1 + 4 = 10 cells on a side and
// at most 100 cells are tested.
constexpr i32 kWindowAfter = 4;
// Partial cover on the line cuts fragments and blast to this percentage.
constexpr i64 kPartialCover = 36;
// The wound mark of a blast: location 1 (or 25).
constexpr u8 kBlastLocation = 1;

// Either bit is enough, and both together still count once. ApplyBlastWound asks this twice, for
// the chance of a fragment and for the blast damage, and ChanceToHit tests the same two bits for
// its own partial cover.
bool PartialCover(u8 lineFlags) {
    return (lineFlags & (8 | 16)) != 0;
}

// A percentage for the blast damage only; fragments ignore posture. A blast of 50 leaves 50 * 32 /
// 100 = 16 for a prone victim. The default branch takes standing and every other posture value at
// full damage.
i64 PostureFactor(const LivingObject* victim) {
    switch (victim->GetPosture()) {
    case 1:
        return 32; // prone
    case 0:
        return 47; // crouching
    default:
        return 100;
    }
}

// Gives null for no unit, an empty hand or a held object of another kind, so callers need a single
// test. The pointer is to the object in the hand itself, which stays there.
ExplosiveWeapon* HeldExplosive(const LivingObject* unit) {
    Object* held = unit ? unit->weaponInHand : nullptr;
    return held && held->IsExplosiveWeapon() ? static_cast<ExplosiveWeapon*>(held) : nullptr;
}

// The damaged ground of the window around the centre.
void DamageGround(Scenario* scenario, Cell* centre, const ExplosiveWeapon* explosive) {
    TileMap* map = scenario->tileMap;
    if (!map) {
        return;
    }
    const i32 cx = centre->GetTileX();
    const i32 cy = centre->GetTileY();
    const i32 full = explosive->GetPenetration();
    for (i32 x = cx - kWindowBefore; x <= cx + kWindowAfter; ++x) {
        for (i32 y = cy - kWindowBefore; y <= cy + kWindowAfter; ++y) {
            Cell* cell = map->GetCell(x, y);
            if (!cell) {
                continue;
            }
            i32 penetration = full;
            // Away from the centre the penetration falls with distance, where 100 units make one
            // cell: with 40 at the centre, a cell at distance 100 gets 40 * 25 / 100 = 10 and one
            // at 500 gets 2. The centre takes the full value and stays out of the division, where
            // a distance of zero could not be used.
            if (cell != centre) {
                penetration = full * 25 / centre->Distance(cell);
            }
            TileAttributes info{};
            cell->GetTileInfo(&info);
            // The armour of the ground is what lies above the low four bits: a class of 0x35 gives
            // 3. Armour 0 makes PenetrationTest fail at once, as does a penetration that the
            // division has rounded down to 0, and neither uses up a random number.
            const i8 armour = static_cast<i8>(info.terrainClass >> 4);
            if (Combat::PenetrationTest(static_cast<i16>(penetration), armour)) {
                // The cell is only put on the scenario's list; nothing here alters the cell
                // itself.
                scenario->blastCells.Push(cell);
            }
        }
    }
}

// Whether a blast reaches a vehicle: by the cell south-east of its own, with its own facing.
bool BlastDestroysVehicle(Scenario* scenario, Vehicle* vehicle, Cell* centre,
                          const ExplosiveWeapon* explosive) {
    Cell* own = CellOf(vehicle);
    if (!own || !scenario->tileMap) {
        return false;
    }
    const i32 type = VehicleRow(vehicle);
    // The same result as VehicleSide with a fixed attack direction of 4, so the armour side
    // depends on the facing alone and not on where the blast lies. Facing 0 gives side 0, facing 3
    // gives 13 % 8 = 5, facing 7 gives 1.
    const i32 side = (16 - (vehicle->groupFacing[0] & 7)) % 8;
    const i8 armour = static_cast<i8>(VehicleArmour[type][side]);
    Cell* southEast = scenario->tileMap->FindDest(own, 3);
    // The order of the tests matters: a missing cell must stop before Distance, and the random
    // draw of PenetrationTest is made only for a vehicle in reach. The penetration is the full
    // one, not lessened by distance as it is for the ground.
    return southEast && southEast->Distance(centre) < kVehicleReach &&
           Combat::PenetrationTest(static_cast<i16>(explosive->GetPenetration()), armour);
}

// The explosion of an explosive at the centre: the thrower is none for shells and traps.
void Explode(Cell* centre, ExplosiveWeapon* explosive, Soldier* thrower, u8 delay) {
    Scenario* scenario = currentScenario;
    if (!scenario || !centre) {
        return;
    }
    // This flag decides more than the log line: the pauses, the sight and morale checks and the
    // credit to a soldier happen only for a thrown grenade. It also guarantees that thrower can be
    // dereferenced in the grenade branches below.
    const bool grenade = thrower != nullptr;
    DamageGround(scenario, centre, explosive);

    // The pointers are copied first, so the loop runs over a fixed set whatever the commands and
    // morale checks inside it do to the scenario's own list.
    std::vector<LivingObject*> living;
    for (u32 i = 0; i < scenario->livingObjectsList.Count(); ++i) {
        living.push_back(scenario->livingObjectsList[i]);
    }
    for (LivingObject* object : living) {
        Cell* cell = CellOf(object);
        if (!cell) {
            continue;
        }
        // A vehicle is either destroyed or untouched. It never reaches the wound rule below, and
        // it is tested before any line of sight is asked for.
        if (object->IsVehicle()) {
            Vehicle* vehicle = static_cast<Vehicle*>(object);
            if (BlastDestroysVehicle(scenario, vehicle, centre, explosive)) {
                // The pause has to be sent before the destruction, since both are queued commands
                // for the same vehicle.
                if (grenade) {
                    SendWait(vehicle, kGrenadeVehicleWait);
                }
                SendLevel(vehicle, static_cast<i32>(CommandType::VehicleDestroyed),
                          DirectionBetween(centre, cell));
            }
            continue;
        }
        // Whole cells, rounded down: a distance of 199 counts as 1, and anything under 100 as 0.
        const i32 cells = cell->Distance(centre) / 100;
        // A victim who cannot see the centre is spared entirely. The line is then taken again from
        // the centre towards the victim, and the flags of that second line decide the partial
        // cover.
        if (!object->HasLineOfSightToCell(centre, nullptr)) {
            continue;
        }
        const SightLine line = centre->LoS(cell);
        // The distance is capped before the cast, because 256 would wrap to 0 and count as a blast
        // at the victim's feet.
        const u8 distance = static_cast<u8>(cells > 255 ? 255 : cells);
        // The damage commands are sent inside this call. What comes back is just the casualty
        // level, which is sent at the end of the loop body once pauses, morale and score are dealt
        // with.
        const i32 level = Combat::ApplyBlastWound(explosive, distance, object, line.flags);
        if (level == CasualtyLevel::kNone) {
            continue;
        }
        if (grenade) {
            char text[96];
            std::snprintf(text, sizeof text, "Grenade Blast affects a living target at range %d",
                          cells);
            WriteLogLine("eventlog.txt", text);
            // A thrower caught in his own blast gets no pause and no check of who sees him, but
            // the wound, the morale checks and the casualty level apply to him as to others.
            if (object != thrower) {
                SendWait(object, delay);
                if (object->IsUS()) {
                    object->CheckSeenBy(scenario->germanObjectsList, 0, 1, 0);
                } else if (object->IsGerman()) {
                    object->CheckSeenBy(scenario->usObjectsList, 0, 1, 0);
                }
            }
            // The victim's own failure spreads first. If he is also put out of action, the block
            // below spreads a second time, so one victim can cause both rounds of checks.
            if (!object->MoraleCheck(0)) {
                MoraleCheckOwnSide(object, 1, 0);
                MoraleCheckOtherSide(object, 1, 1);
            }
            if (level == CasualtyLevel::kBlastIncap || level == CasualtyLevel::kBlastKilled) {
                MoraleCheckOwnSide(object, 1, 0);
                MoraleCheckOtherSide(object, 1, 1);
                // Credit needs a victim of another nation who is not neutral. The score below has
                // no such condition, so a grenade that fells one of the thrower's own side still
                // changes it.
                if (!object->IsNeutral() &&
                    thrower->attributes.nation != object->attributes.nation) {
                    CreditSoldier(thrower, false);
                }
                ScoreCasualty(object, false);
            }
        } else {
            ScoreCasualty(object, false);
        }
        // Sent last, so that in the victim's queue it follows the pause. The direction runs from
        // the centre outwards to the victim.
        SendLevel(object, level, DirectionBetween(centre, cell));
    }
}

} // namespace

namespace Combat {

// The range in whole cells, with 0 for a refused throw. A target less than one full cell away also
// gives 0, so the two cases look alike to the caller.
i16 GrenadeRangeOf(Cell* target, LivingObject* thrower, ExplosiveWeapon* grenade) {
    Cell* own = CellOf(thrower);
    if (!target || !own) {
        return 0;
    }
    const i32 cells = own->Distance(target) / 100;
    if (!grenade) {
        return 0;
    }
    // Flag 4 of the line forbids the throw only when at least one end is indoors; between two
    // outdoor cells it is not even looked up.
    if ((own->IsIndoors() || target->IsIndoors()) && (own->LoS(target).flags & 4)) {
        return 0;
    }
    // A target at exactly the throw range is still allowed, and the rounding down helps the
    // thrower: with a range of 5, a distance of 599 passes.
    if (cells > grenade->GetThrowRange()) {
        return 0;
    }
    return static_cast<i16>(cells);
}

i16 GrenadeRange(Cell* target, LivingObject* thrower) {
    return GrenadeRangeOf(target, thrower, HeldExplosive(thrower));
}

// Answers the cell where the grenade comes down, or null without an aimed cell, a thrower or an
// explosive in his hand. It only picks the cell; the explosion is the work of GrenadeBlast.
Cell* GrenadeDeviation(Cell* aimed, Soldier* thrower) {
    if (!aimed || !thrower) {
        return nullptr;
    }
    i64 skill = thrower->attributes.GetThrowingSkill();
    // The reductions multiply and each rounds down. A skill of 75 falls to 37 without a line of
    // sight, and then to 37 * 80 / 100 = 29 with a grenade of another nation.
    if (!thrower->HasLineOfSightToCell(aimed, nullptr)) {
        skill = skill * 50 / 100;
    }
    const ExplosiveWeapon* grenade = HeldExplosive(thrower);
    if (!grenade) {
        return nullptr;
    }
    if (grenade->GetNation() != thrower->attributes.nation) {
        skill = skill * 80 / 100;
    }
    const i64 r = mainSystem.Random(100);
    if (r <= skill) {
        return aimed;
    }
    // The worse the roll, the farther the grenade strays, and a miss moves it by at least one
    // cell. With skill 29 and a roll of 50 it goes 21 / 6 + 1 = 4 cells, all in the one direction
    // drawn next.
    const i64 steps = (r - skill) / 6 + 1;
    const i32 direction = static_cast<i32>(mainSystem.Random(8));
    // Without a scenario map the cell's own map serves. If that is missing too, the loop does not
    // run and the aimed cell is returned.
    TileMap* map =
        currentScenario && currentScenario->tileMap ? currentScenario->tileMap : aimed->GetMap();
    Cell* cell = aimed;
    for (i64 step = 0; step < steps && map; ++step) {
        cell = map->FindDest(cell, direction);
        if (!cell) {
            return aimed; // the walk would leave the map
        }
    }
    return cell;
}

// The grenade must still be in the thrower's hand at this moment, because its values are read from
// there. It is not taken out of the hand here.
void GrenadeBlast(Cell* centre, Soldier* thrower, u8 delay) {
    if (!thrower) {
        WriteLogLine("errorlog.txt", "Tried to get grenade from null firer");
        return;
    }
    ExplosiveWeapon* grenade = HeldExplosive(thrower);
    if (!grenade) {
        WriteLogLine("errorlog.txt", "Tried to explode Null Grenade");
        return;
    }
    Explode(centre, grenade, thrower, delay);
}

void ExplodeWeaponType(Cell* centre, u8 explosiveType) {
    // The explosive exists only for this call, and Explode borrows it by raw pointer. With no
    // thrower the delay of 0 is never read.
    auto explosive = std::make_unique<ExplosiveWeapon>(explosiveType);
    Explode(centre, explosive.get(), nullptr, 0);
}

i32 ApplyBlastWound(ExplosiveWeapon* explosive, u8 distance, LivingObject* victim, u8 lineFlags) {
    // A victim already out of action is passed over, so he is neither wounded nor counted as a
    // casualty again by a later blast.
    if (!explosive || !victim || victim->IsOutOfAction()) {
        return CasualtyLevel::kNone;
    }
    i32 level = CasualtyLevel::kNone;
    i32 total = 0;
    const i32 protection = Protection(victim);

    // Fragment and blast are two separate wounds: each has its own damage, loses the protection
    // for itself and sends its own command. A victim may suffer both, one or neither.
    i64 chance = explosive->GetFragmentChance(distance);
    if (PartialCover(lineFlags)) {
        chance = chance * kPartialCover / 100;
    }
    // Partial cover turns a chance of 50 into 50 * 36 / 100 = 18, and then draws 0 to 17 hit. A
    // chance of 0 can never hit.
    if (static_cast<i64>(mainSystem.Random(100)) < chance) {
        level = CasualtyLevel::kWounded;
        const i32 damageClass = explosive->GetFragmentDamageClass(distance);
        const u8 location = DrawHitLocation(100);
        i32 damage = DrawWoundDamage(location, damageClass) - protection;
        // However strong the protection, a hit costs at least 2.
        damage = damage < 2 ? 2 : damage;
        total += damage;
        const i8 threshold = HitLocationThresholds[location];
        // A negative threshold means that the place hit has no limit of its own, and then just the
        // general limit for a heavy wound counts.
        if (damage >= kHeavyWound || (threshold >= 0 && damage >= threshold)) {
            level = CasualtyLevel::kBlastIncap;
        }
        SendTakeDamage(victim, DrawWoundMark(location), damage);
    }

    // Two numbers packed in one: the least damage in the low 16 bits, the most in the high 16. A
    // value of 0x00140005 means 5 to 20. A most of 0 means no blast at this distance, and no
    // number is drawn.
    const u32 blast = static_cast<u32>(explosive->GetBlastDamage(distance));
    const i32 least = static_cast<i32>(blast & 0xFFFF);
    const i32 most = static_cast<i32>(blast >> 16);
    i64 damage = 0;
    if (most != 0) {
        damage = least == kKillingWound
                     ? kKillingWound
                     : least + static_cast<i64>(mainSystem.Random(
                                   static_cast<u32>(most - least + 1 > 0 ? most - least + 1 : 0)));
    }
    if (damage != 0) {
        level = Raise(level, CasualtyLevel::kWounded);
        // Posture, cover and protection are applied in this order, each step rounding down. A
        // blast of 50 on a crouching victim becomes 23, behind partial cover 8, and with a
        // protection of 5 it ends at 3.
        damage = damage * PostureFactor(victim) / 100;
        if (PartialCover(lineFlags)) {
            damage = damage * kPartialCover / 100;
        }
        damage -= protection;
        damage = damage < 2 ? 2 : damage;
        SendTakeDamage(victim, DrawWoundMark(kBlastLocation), static_cast<i32>(damage));
    }

    // Only a victim that a fragment or the blast reached is judged by his health.
    if (level != CasualtyLevel::kNone) {
        // This is the damage of the blast alone. The fragment's damage was a variable of the inner
        // block and had its own heavy-wound test there; the two meet only in the total below.
        if (damage >= kHeavyWound) {
            level = Raise(level, CasualtyLevel::kBlastIncap);
        }
        total += static_cast<i32>(damage);
        const i32 lost = HealthLost(victim) + total;
        if (lost >= kOutOfActionLoss) {
            level = Raise(level, CasualtyLevel::kBlastIncap);
        }
        if (lost >= kKillingWound) {
            level = Raise(level, CasualtyLevel::kBlastKilled);
        }
    }
    return level;
}

// The ratings weigh little, since their sum is divided by 16 before it is tripled: all zero gives
// 14 * 3 = 42, and all three at 8 give (28 / 16 + 14) * 3 = 45. The roll is out of 100, so a
// result of 100 or more cannot miss.
i32 HandToHandChance(const Soldier* attacker) {
    const Attributes& a = attacker->attributes;
    const i32 chance = ((2 * a.rating4 + a.rating3 + a.rating1 / 2) / 16 + 14) * 3;
    return chance < 1 ? 1 : (chance > 199 ? 199 : chance);
}

void HandToHand(LivingObject* defender, Soldier* attacker) {
    if (!defender || !attacker) {
        WriteLogLine("errorlog.txt", "Hand-to-hand fight without a defender or an attacker.");
        return;
    }
    if (static_cast<i32>(mainSystem.Random(100)) >= HandToHandChance(attacker)) {
        return; // missed: nothing is sent
    }
    const u8 location = DrawHitLocation(100);
    i32 damageClass = 0;
    if (attacker->CarriesEquipment(1)) {
        WriteLogLine("eventlog.txt", "  Fighting:  attacker has a knife!");
        damageClass = 6;
    }
    const i32 damage = DrawWoundDamage(location, damageClass);
    SendTakeDamage(defender, DrawWoundMark(location), damage);

    i32 reduced = damage - Protection(defender);
    reduced = reduced < 2 ? 2 : reduced;
    // Each blow that lands causes these checks in mode 0. A defender put out of action causes a
    // second pair in mode 1 further down.
    MoraleCheckOwnSide(defender, 0, 0);
    MoraleCheckOtherSide(defender, 0, 1);
    const i32 lost = HealthLost(defender) + reduced;
    // The mildest outcome of a blow that lands: the level is never kNone here, so a level command
    // always follows.
    i32 level = CasualtyLevel::kFaceAttacker;
    if (reduced >= kHeavyWound || lost >= kOutOfActionLoss) {
        level = CasualtyLevel::kShotIncap;
    }
    // Tested after the incapacity and overwriting it, so the graver result stands when both limits
    // are passed.
    if (lost >= kKillingWound) {
        level = CasualtyLevel::kShotKilled;
    }
    if (level == CasualtyLevel::kShotIncap || level == CasualtyLevel::kShotKilled) {
        if (!defender->IsNeutral()) {
            CreditSoldier(attacker, false);
        }
        ScoreCasualty(defender, false);
        MoraleCheckOwnSide(defender, 1, 0);
        MoraleCheckOtherSide(defender, 1, 1);
    }
    // The pause goes into the queue ahead of the level, so the defender reacts after it.
    SendWait(defender, kBlowWait);
    SendLevel(defender, level, DirectionBetween(CellOf(attacker), CellOf(defender)));
}

} // namespace Combat
