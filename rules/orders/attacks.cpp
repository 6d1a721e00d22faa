// Snap shots, aimed shots, grenades and hand-to-hand blows: each is decided when it is ordered.
// The combat rules resolve the shot, the throw or the fight at once and post its consequences to
// the targets; the attacker is then sent the Command that plays the attack out.
#include "engine/app/main_system.h"
#include "engine/util/direction.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/living_rules.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "rules/combat/combat.h"
#include "rules/orders/orders.h"
#include "rules/orders/orders_internal.h"
#include "tactical/command_menu.h"
#include "tactical/world.h"

#include <algorithm>

using namespace orders;

namespace {

using Posture::kCrouching;
// Weapon types from here on are anti-vehicle weapons.
constexpr i32 kFirstAntiVehicleType = 27;

// What an attack order works on: the attacker, the clicked cell and the direction to it.
struct Attack {
    Soldier* attacker = nullptr;
    Cell* target = nullptr;
    u8 direction = 0;
};

// The common start: the cancel test, the target cell and the direction. False when the order
// cannot go on (control is given back then).
bool BeginAttack(Attack* attack) {
    if (Cancelled()) {
        return false;
    }
    attack->attacker = CurrentSoldier();
    attack->target = HoveredCell();
    Cell* own = CellOf(attack->attacker);
    if (!attack->attacker || !attack->target || !own) {
        GiveControlBack();
        return false;
    }
    attack->direction = Direction8(own->GetTileX(), own->GetTileY(), attack->target->GetTileX(),
                                   attack->target->GetTileY());
    return true;
}

// The first living object of the cell that is not out of action.
LivingObject* FindShotTarget(Cell* cell) {
    for (Object* object : cell->contents) {
        if (object && object->IsLivingObject() && !object->IsOutOfAction()) {
            return static_cast<LivingObject*>(object);
        }
    }
    return nullptr;
}

// The rounds of a shot nobody resolves: the burst range limited by the rounds loaded.
i16 UnresolvedRounds(ProjectileWeapon* weapon) {
    const i32 loaded = weapon->RoundsLoaded();
    const i32 lo = std::min<i32>(weapon->GetMinBurst(), loaded);
    const i32 hi = std::min<i32>(weapon->GetMaxBurst(), loaded);
    if (lo >= hi) {
        return static_cast<i16>(lo);
    }
    return static_cast<i16>(lo +
                            static_cast<i32>(mainSystem.Random(static_cast<u32>(hi - lo + 1))));
}

// The resolution of a shot at a target that can be hit.
i16 ResolveShot(double chance, LivingObject* target, Soldier* shooter, ProjectileWeapon* weapon,
                u8 fromChance, u8 direction) {
    if (weapon->type < kFirstAntiVehicleType) {
        return Combat::ResolveSmallArmsShot(chance, static_cast<i16>(target->GetId()), shooter,
                                            fromChance);
    }
    if (target->IsVehicle()) {
        return Combat::ResolveAntiVehicleShot(chance, static_cast<i16>(target->GetId()), shooter,
                                              direction);
    }
    // An anti-vehicle round is not wasted on a man.
    return 0;
}

// Enemies that now see the attacker spot him; nobody reacts.
void Announce(Soldier* attacker) {
    attacker->CheckSeenBy(EnemyList(attacker), 0, 1, 0);
}

} // namespace

void ExecuteSnapShot() {
    Attack attack;
    if (!BeginAttack(&attack)) {
        return;
    }
    Soldier* shooter = attack.attacker;
    SetMouseModeBusy();
    RemoveRightClick();
    ProjectileWeapon* weapon = Combat::FirearmInHand(shooter);
    if (!weapon) {
        GiveControlBack();
        return;
    }
    LivingObject* target = FindShotTarget(attack.target);
    if (TestWeaponFailure(shooter, weapon, static_cast<u16>(CommandApCost[13]), true)) {
        shooter->MoraleCheck(0);
        shooter->MoraleCheckOtherSide(1, 1);
        GiveControlBack();
        return;
    }
    u8 fromChance = 0;
    const double chance =
        target ? Combat::ChanceToHit(0, static_cast<i16>(target->GetId()), shooter, &fromChance)
               : -1.0;
    currentCommand.x = static_cast<u8>(attack.target->GetTileX());
    currentCommand.y = static_cast<u8>(attack.target->GetTileY());
    const i16 rounds =
        chance >= 0 ? ResolveShot(chance, target, shooter, weapon, fromChance, attack.direction)
                    : UnresolvedRounds(weapon);
    if (rounds > 0) {
        currentCommand.SetType(CommandType::SnapShot);
        currentCommand.facing = attack.direction;
        currentCommand.apCost = static_cast<u16>(CommandApCost[13]);
        currentCommand.SetExtra(static_cast<u8>(rounds));
        SendCommandForCurrent(&currentCommand);
    }
    if (chance >= 0) {
        GiveControlBack();
    } else {
        Combat::AlertNeighbours(attack.target, static_cast<u8>(rounds));
    }
    Announce(shooter);
}

void ExecuteAimedShot() {
    Attack attack;
    if (!BeginAttack(&attack)) {
        return;
    }
    Soldier* shooter = attack.attacker;
    SetMouseModeBusy();
    RemoveRightClick();
    LivingObject* target = FindShotTarget(attack.target);
    ProjectileWeapon* weapon = Combat::FirearmInHand(shooter);
    if (!weapon) {
        GiveControlBack();
        return;
    }
    u8 fromChance = 0;
    const double chance =
        target ? Combat::ChanceToHit(1, static_cast<i16>(target->GetId()), shooter, &fromChance)
               : -1.0;
    currentCommand.x = static_cast<u8>(attack.target->GetTileX());
    currentCommand.y = static_cast<u8>(attack.target->GetTileY());
    i16 rounds = 0;
    CommandType type = CommandType::AimedShot;
    if (chance >= 0) {
        if (TestWeaponFailure(shooter, weapon, static_cast<u16>(CommandApCost[12]), true)) {
            shooter->MoraleCheck(0);
            shooter->MoraleCheckOtherSide(1, 1);
            GiveControlBack();
            return;
        }
        rounds = ResolveShot(chance, target, shooter, weapon, fromChance, attack.direction);
    } else {
        // Nobody to hit there: fired as a snap shot.
        rounds = UnresolvedRounds(weapon);
        type = CommandType::SnapShot;
    }
    currentCommand.SetType(type);
    currentCommand.facing = attack.direction;
    currentCommand.apCost = static_cast<u16>(CommandApCost[static_cast<i32>(type)]);
    currentCommand.SetExtra(static_cast<u8>(rounds));
    SendCommandForCurrent(&currentCommand);
    if (chance < 0) {
        Combat::AlertNeighbours(attack.target, static_cast<u8>(rounds));
    }
    Announce(shooter);
}

void ExecuteGrenade() {
    Attack attack;
    if (!BeginAttack(&attack)) {
        return;
    }
    Soldier* thrower = attack.attacker;
    SetMouseModeBusy();
    RemoveRightClick();
    Cell* landing = Combat::GrenadeDeviation(attack.target, thrower);
    if (!landing) {
        GiveControlBack();
        return;
    }
    currentCommand.SetType(CommandType::ThrowGrenade);
    currentCommand.x = static_cast<u8>(landing->GetTileX());
    currentCommand.y = static_cast<u8>(landing->GetTileY());
    currentCommand.facing = attack.direction;
    currentCommand.apCost = static_cast<u16>(CommandApCost[14]);
    SendCommandForCurrent(&currentCommand);

    bool ducked = false;
    const i32 skill = thrower->GetRating1() + thrower->GetRating2();
    if (static_cast<i32>(mainSystem.Random(62)) < skill) {
        const i32 duckCost =
            thrower->GetPosture() == kCrouching ? CommandApCost[8] : 2 * CommandApCost[8];
        if (thrower->attributes.actionPoints >= duckCost + CommandApCost[14]) {
            currentCommand.SetType(CommandType::Prone);
            currentCommand.apCost = static_cast<u16>(duckCost);
            currentCommand.queued = 1;
            SendCommandForCurrent(&currentCommand);
            ducked = true;
        }
    }
    currentCommand.SetType(CommandType::EffectAnimation);
    currentCommand.apCost = 0;
    SendCommandForCurrent(&currentCommand);
    Combat::GrenadeBlast(landing, thrower, ducked ? 68 : 43);
    Announce(thrower);
}

void ExecuteHandToHand() {
    Attack attack;
    if (!BeginAttack(&attack)) {
        return;
    }
    Soldier* attacker = attack.attacker;
    SetMouseModeBusy();
    currentCommand.SetType(CommandType::HandToHand);
    currentCommand.x = static_cast<u8>(attack.target->GetTileX());
    currentCommand.y = static_cast<u8>(attack.target->GetTileY());
    currentCommand.facing = attack.direction;
    currentCommand.apCost = static_cast<u16>(CommandApCost[5]);
    SendCommandForCurrent(&currentCommand);
    // A blow at a cell without a soldier resolves no fight.
    if (Soldier* opponent = FirstSoldierIn(attack.target, nullptr, nullptr)) {
        Combat::HandToHand(opponent, attacker);
    }
    Announce(attacker);
}
