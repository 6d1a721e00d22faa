// The computer opponent's actions: the look around, the shots of men and tanks, the moves and
// drives planned in thought, readying and loading weapons, posture, the choice of a target and the
// grenade attack on a group. Each works on currentPlayer and posts its orders through the relay;
// shots and throws are resolved at once by the combat rules before the firing order plays.
#include "engine/app/main_system.h"
#include "engine/util/direction.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/ai.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "rules/ai/ai_internal.h"
#include "rules/combat/combat.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

namespace ai {

namespace {
u32 postCount = 0;
u32 endTurnCount = 0;
// Stands in for a side's list while there is no current scenario, so the list functions can return
// a reference their callers loop over without a null test. All three sides share this one object,
// so nothing may be added to it.
GPDoubleLinkedList<Object> emptyList;
} // namespace

i16 PostureReserve(const LivingObject* unit) {
    switch (unit->GetPosture()) {
    case kCrouching:
        return 100;
    case kProne:
        return 200;
    default:
        return 0;
    }
}

GPDoubleLinkedList<Object>& AmericanList() {
    return currentScenario ? currentScenario->usObjectsList : emptyList;
}
GPDoubleLinkedList<Object>& GermanList() {
    return currentScenario ? currentScenario->germanObjectsList : emptyList;
}
GPDoubleLinkedList<Object>& ThirdSideList() {
    return currentScenario ? currentScenario->frenchObjectsList : emptyList;
}
GPDoubleLinkedList<Object>& OtherSideList(const LivingObject* unit) {
    return unit->IsGerman() ? AmericanList() : GermanList();
}

// A negative cost becomes 0 before the narrowing to 16 bits; without that, -1 would be sent as
// 65535 points.
Command MakeOrder(CommandType type, i32 cost, u8 queued) {
    Command command;
    command.SetType(type);
    command.apCost = static_cast<u16>(cost < 0 ? 0 : cost);
    command.queued = queued;
    return command;
}

// The count does more than keep statistics: the best-cell searches and the spotted list of a think
// call compare PostCount with the value they stored and reuse their answers while it is unchanged.
// An order sent around this function would leave them answering from the situation before it.
void Post(Command& command) {
    ++postCount;
    SendCommandForCurrent(&command);
}

void Post(CommandType type, i32 cost, u8 queued) {
    Command command = MakeOrder(type, cost, queued);
    Post(command);
}

u32 PostCount() {
    return postCount;
}

void GiveControlBack() {
    if (Host().IsLocalPlayersTurn()) {
        Host().SetMouseModeDefault();
        Host().SetRightButtonHandler(true);
    }
}

u32 EndTurnCount() {
    return endTurnCount;
}

// The local-turn question is asked after the turn has been ended, so it is answered from the state
// EndCurrentTurn leaves behind. Swapping the two would test the turn that is just finishing.
void EndTurn(bool restoreRightClick) {
    ++endTurnCount;
    Host().EndCurrentTurn();
    if (Host().IsLocalPlayersTurn()) {
        Host().SetMouseModeDefault();
        if (restoreRightClick) {
            Host().SetRightButtonHandler(true);
        }
    }
}

void Log(const char* topic, const char* format, ...) {
    // vsnprintf stops at the buffer's size and still ends the text with a zero, so a message
    // longer than 255 characters is cut short, not written past the end.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    WriteLogLine(topic, line);
}

LivingObject* LivingById(i32 id) {
    Object* object = currentScenario ? currentScenario->GetObject(id) : nullptr;
    // The type is tested before the static cast, which does no checking of its own; a plain item's
    // id therefore gives null.
    return object && object->IsLivingObject() ? static_cast<LivingObject*>(object) : nullptr;
}

} // namespace ai

using namespace ai;

namespace {

// The direction from the unit's cell to the target's; 0 when either lies in no cell.
u8 DirectionTo(const LivingObject* unit, const Object* target) {
    Cell* from = CellOf(unit);
    Cell* to = CellOf(target);
    if (!from || !to) {
        return 0;
    }
    return Direction8(from->GetTileX(), from->GetTileY(), to->GetTileX(), to->GetTileY());
}

// An order aimed at the target's cell.
Command AimedOrder(CommandType type, i32 cost, const Object* target, u8 direction) {
    Command command = MakeOrder(type, cost);
    // With the target in no cell, x and y keep the values a fresh Command has; the facing is set
    // either way.
    if (Cell* cell = CellOf(target)) {
        command.x = static_cast<u8>(cell->GetTileX());
        command.y = static_cast<u8>(cell->GetTileY());
    }
    command.facing = direction;
    return command;
}

// The unit stands in each planned cell while the sight tests look at it there, and is put back
// on the cell it started from however the planning ends.
class ThoughtMove {
public:
    explicit ThoughtMove(LivingObject* mover) : unit(mover), start(mover->GetContainer()) {}
    ~ThoughtMove() {
        // Covers early exits from the planning loops as well as their normal end. Nothing is moved
        // back if no cell was entered or the unit is already in its starting container, so the
        // real journey is left to the posted orders.
        if (moved && unit->GetContainer() != start) {
            unit->MoveToContainer(start);
        }
    }
    ThoughtMove(const ThoughtMove&) = delete;
    ThoughtMove& operator=(const ThoughtMove&) = delete;

    void Enter(Cell* cell) {
        unit->MoveToContainer(cell);
        moved = true;
    }

private:
    LivingObject* unit;
    Object* start;
    bool moved = false;
};

// A path of the tile map, deleted with its holder.
std::unique_ptr<GenStack<PathInfo>> OwnPath(GenStack<PathInfo>* path) {
    // A search that returns null becomes an empty stack, so the callers' loops simply do not run
    // and need no separate test.
    return std::unique_ptr<GenStack<PathInfo>>(path ? path : new GenStack<PathInfo>());
}

// A small-arms shot of the computer: the jam test, the resolution and the firing order.
void ShootAt(CommandType type, i32 cost, LivingObject* target, double chance, u8 upperBodyOnly) {
    LivingObject* unit = currentPlayer;
    if (!unit || !target) {
        return;
    }
    const u8 direction = DirectionTo(unit, target);
    ProjectileWeapon* weapon = Combat::FirearmInHand(unit);
    // The break chance doubled, read as a signed byte; the cleaning kit plays no part here.
    const i32 bound = weapon ? static_cast<i8>(static_cast<u8>(2 * weapon->GetBreakChance())) : 0;
    if (static_cast<i32>(mainSystem.Random(200)) < bound) {
        // A second roll against the same bound separates a break from a jam: with a bound of 10,
        // about one failure in twenty is a break. Either way the order costs nothing, no shot is
        // resolved, and control is given back without ending the turn.
        const bool breaks = static_cast<i32>(mainSystem.Random(200)) < bound;
        Post(breaks ? CommandType::WeaponBreaks : CommandType::WeaponJams, 0, 0);
        GiveControlBack();
        return;
    }
    // The shot is resolved before its order is built because the order carries the number of
    // rounds. A result below 1 means there is nothing to play, so the turn ends instead, without
    // restoring the right click.
    const i16 rounds = Combat::ResolveSmallArmsShot(chance, static_cast<i16>(target->GetId()), unit,
                                                    upperBodyOnly);
    if (rounds < 1) {
        EndTurn(false);
        return;
    }
    Command shot = AimedOrder(type, cost, target, direction);
    shot.rounds = static_cast<u8>(rounds);
    Post(shot);
    // This check follows the post, so any order it leads to comes after the shot in the relay.
    unit->CheckSeenBy(OtherSideList(unit), 0, 1, 0);
}

} // namespace

void AI::LookAround() {
    LivingObject* unit = currentPlayer;
    if (!unit) {
        return;
    }
    unit->LookForObjects(unit->IsGerman() ? AmericanList() : GermanList(), 1);
    Post(CommandType::LookAround, kLookCost);
}

// Aimed and snap shots share one path and differ here only in order type and cost, 600 against 200
// points. The chance is used as given, so the caller must have worked it out for the same kind of
// shot.
void AI::AimedShot(LivingObject* target, double chance, u8 upperBodyOnly) {
    ShootAt(CommandType::AimedShot, kAimedShotCost, target, chance, upperBodyOnly);
}

void AI::SnapShot(LivingObject* target, double chance, u8 upperBodyOnly) {
    ShootAt(CommandType::SnapShot, kSnapShotCost, target, chance, upperBodyOnly);
}

// Unlike the small-arms path, this has no jam test and does not end the turn when no rounds are
// fired: the turn to face the target and the burst are both posted, if need be with zero rounds.
void AI::TankMachineGun(LivingObject* target, double chance, u8 upperBodyOnly) {
    LivingObject* tank = currentPlayer;
    if (!tank || !target) {
        return;
    }
    const u8 direction = DirectionTo(tank, target);
    const i16 rounds = Combat::ResolveSmallArmsShot(chance, static_cast<i16>(target->GetId()), tank,
                                                    upperBodyOnly);
    Command turn = MakeOrder(static_cast<CommandType>(2), 0);
    turn.facing = direction;
    Post(turn);
    Command burst = AimedOrder(CommandType::SnapShot, kSnapShotCost, target, direction);
    // A negative result is raised to 0 first, since -1 cast to an unsigned byte would become 255
    // rounds.
    burst.rounds = static_cast<u8>(rounds < 0 ? 0 : rounds);
    Post(burst);
    tank->CheckSeenBy(AmericanList(), 0, 1, 0);
}

void AI::TankMainGun(LivingObject* target, double chance) {
    LivingObject* tank = currentPlayer;
    if (!tank || !target) {
        return;
    }
    const u8 direction = DirectionTo(tank, target);
    // The hit is settled before either order is posted, and nothing is read back from it here, so
    // the turn and the shot are posted whether it hits or misses. The turn is free; the firing
    // order carries the whole 600 points.
    Combat::ResolveAntiVehicleShot(chance, static_cast<i16>(target->GetId()), tank, direction);
    Command turn = MakeOrder(static_cast<CommandType>(12), 0);
    turn.facing = direction;
    Post(turn);
    Command fire = AimedOrder(static_cast<CommandType>(14), kAimedShotCost, target, direction);
    Post(fire);
    tank->CheckSeenBy(AmericanList(), 0, 1, 0);
}

// Finds a path, then walks it in thought, posting one order per cell until the path ends, the
// points run out or a sight check reports fire. Whatever is left of the path is then dropped, so
// the unit may stop short of the destination.
void AI::MoveTo(Cell* destination, i16 standUpCost) {
    LivingObject* unit = currentPlayer;
    Cell* cell = CellOf(unit);
    if (!unit || !cell || !destination || !currentScenario || !currentScenario->tileMap) {
        return;
    }
    TileMap* map = currentScenario->tileMap;
    map->ResetPathData();
    std::unique_ptr<GenStack<PathInfo>> path = OwnPath(map->FindAIPath(unit, destination));
    // Standing up is ordered once, before the first step, and not at all when there is no path.
    // Its cost is not added to the running total below, so the caller has to keep those points
    // back when choosing the destination.
    if (standUpCost != 0 && !path->IsEmpty()) {
        Post(CommandType::Stand, standUpCost);
    }
    ThoughtMove thought(unit);
    i32 previous = 0;
    i32 total = 0;
    i16 steps = 0;
    bool fired = false;
    while (!path->IsEmpty() && !fired) {
        const PathInfo step = path->Pop();
        Cell* next = map->FindDest(cell, step.direction);
        // Path costs are cumulative, while an order needs the cost of its own step. Entries of
        // 100, 241 and 341 give steps of 100, 141 and 100.
        const i32 stepCost = step.cost - previous;
        previous = step.cost;
        total += stepCost;
        // Tested before the cell is entered or an order posted, so a step that can't be afforded
        // leaves no trace. The whole running total is compared, because actionPoints is not
        // lowered in this loop.
        if (total > unit->attributes.actionPoints || !next) {
            break;
        }
        // Whether the ground lets him run is asked before he stands in the cell in thought:
        // there he would block it himself.
        const bool run = next->IsPassable(kMoveRun);
        thought.Enter(next);
        Command move = MakeOrder(run ? CommandType::Run : CommandType::Walk, stepCost);
        move.x = static_cast<u8>(next->GetTileX());
        move.y = static_cast<u8>(next->GetTileY());
        move.facing = step.direction;
        Post(move);
        // The next direction on the path is relative to the cell just reached, so this must
        // advance with each step.
        cell = next;
        ++steps;
        // A German is checked against the third side first, and against the Americans only if that
        // brought no fire. A player-controlled unit can be stopped by the Germans. For the rest
        // the result is ignored, so their move runs on.
        if (unit->IsGerman()) {
            fired = unit->CheckSeenBy(ThirdSideList(), 1, 1, 0);
            if (!fired) {
                fired = unit->CheckSeenBy(AmericanList(), 1, steps, 1);
            }
        } else if (unit->IsPlayerControlled()) {
            fired = unit->CheckSeenBy(GermanList(), 1, 1, 0);
        } else {
            unit->CheckSeenBy(AmericanList(), 0, 1, 0);
        }
    }
}

void AI::DriveTo(Cell* destination) {
    LivingObject* vehicle = currentPlayer;
    if (!destination) {
        Log("errorlog.txt", "DRIVE: dest = NULL");
        return;
    }
    Log("eventlog.txt", "Driving to %d,%d", destination->GetTileX(), destination->GetTileY());
    Cell* cell = CellOf(vehicle);
    if (!vehicle || !cell || !currentScenario || !currentScenario->tileMap) {
        return;
    }
    TileMap* map = currentScenario->tileMap;
    map->ResetPathData();
    std::unique_ptr<GenStack<PathInfo>> path =
        OwnPath(map->FindDrivePath(vehicle, destination, kMoveDrive));
    ThoughtMove thought(vehicle);
    i32 previous = 0;
    i32 total = 0;
    // Same cumulative costs and point limit as in MoveTo, but the results of the sight checks are
    // not used, so being seen does not cut the drive short.
    while (!path->IsEmpty()) {
        const PathInfo step = path->Pop();
        Cell* next = map->FindDest(cell, step.direction);
        const i32 stepCost = step.cost - previous;
        previous = step.cost;
        total += stepCost;
        if (total > vehicle->attributes.actionPoints || !next) {
            break;
        }
        thought.Enter(next);
        // Each cell takes two orders, a free one for the facing and then the move. Putting the
        // step's cost on the move alone keeps it from being charged twice.
        Command turn = MakeOrder(static_cast<CommandType>(2), 0);
        turn.facing = step.direction;
        Post(turn);
        Command move = MakeOrder(CommandType::Walk, stepCost);
        move.x = static_cast<u8>(next->GetTileX());
        move.y = static_cast<u8>(next->GetTileY());
        move.facing = step.direction;
        Post(move);
        cell = next;
        vehicle->CheckSeenBy(AmericanList(), 0, 1, 0);
        vehicle->CheckSeenBy(vehicle->IsGerman() ? ThirdSideList() : GermanList(), 0, 1, 0);
    }
}

// Scores each carried firearm and orders the best one readied. False means that no usable weapon
// was found and nothing was posted.
bool AI::ReadyBestWeapon() {
    LivingObject* unit = currentPlayer;
    if (!unit) {
        return false;
    }
    ProjectileWeapon* best = nullptr;
    i32 bestValue = -1;
    for (Object* item : unit->contents) {
        if (!item || !item->IsProjectileWeapon()) {
            continue;
        }
        ProjectileWeapon* weapon = static_cast<ProjectileWeapon*>(item);
        i32 value = weapon->GetPreference();
        // Doubling favours a weapon that can fire now: a preference of 10 counts as 20 and beats a
        // 15 that can't.
        if (weapon->CanFire()) {
            value *= 2;
        }
        if (weapon->IsBroken()) {
            value = -1;
        }
        // A weapon stays in the running if its fitted clip has rounds or the unit carries a clip
        // of its type. Otherwise it gets -1, the same as the starting best, and the strict
        // comparison below can't pick it. On a tie the earlier item wins.
        if ((!weapon->clip || weapon->clip->GetRounds() == 0) &&
            unit->CountClips(static_cast<u8>(weapon->type)) == 0) {
            value = -1;
        }
        if (value > bestValue) {
            best = weapon;
            bestValue = value;
        }
    }
    if (!best) {
        return false;
    }
    Command ready = MakeOrder(CommandType::ReadyWeapon, kReadyCost);
    ready.SetTargetId(best->GetId());
    Post(ready);
    return true;
}

void AI::LoadWeapon() {
    LivingObject* unit = currentPlayer;
    ProjectileWeapon* weapon = Combat::FirearmInHand(unit);
    if (!weapon) {
        return;
    }
    // The first carried clip that matches the weapon's type is taken, and the return stops a
    // second load order. A load time of 3 costs 300 points. With no match nothing is posted.
    for (Object* item : unit->contents) {
        if (item && item->IsAmmunitionClip() &&
            static_cast<AmmunitionClip*>(item)->clipType == weapon->type) {
            Command load = MakeOrder(CommandType::LoadWeapon, 100 * weapon->GetLoadTime());
            load.SetTargetId(item->GetId());
            Post(load);
            return;
        }
    }
}

void AI::ChangePosture(u8 posture) {
    LivingObject* unit = currentPlayer;
    if (!unit || unit->GetPosture() == posture) {
        return;
    }
    // Crouching lies between the other two postures, so a change to or from it is one step of 100
    // points, while standing to prone or back is two steps, 200. These figures agree with
    // PostureReserve.
    const i32 cost = posture == kCrouching || unit->GetPosture() == kCrouching ? 100 : 200;
    const CommandType type = posture == kCrouching ? CommandType::Crouch
                             : posture == kProne   ? CommandType::Prone
                                                   : CommandType::Stand;
    Post(type, cost);
}

namespace {

// The best aimed chance over the spotted objects a filter accepts; only a strictly greater
// chance replaces the best, and the outputs are written only when a target was found.
template <class Accept>
double BestChance(LivingObject* shooter, i16* targetId, u8* upperBodyOnly, Accept accept) {
    if (!shooter) {
        return 0.0;
    }
    // Starting at zero with a strict comparison means a target with no chance at all is not
    // chosen. The caller must therefore see a result above 0 before using the id or cover, which
    // are otherwise left untouched.
    double best = 0.0;
    i16 bestId = -1;
    u8 bestCover = 0;
    for (Object* object : shooter->spottedSet) {
        // The order of these tests matters: the null test guards the calls, and the living test
        // guards the cast handed to the filter.
        if (!object || !object->IsLivingObject() || object->IsOutOfAction() ||
            !accept(static_cast<LivingObject*>(object))) {
            continue;
        }
        u8 cover = 0;
        const double chance =
            Combat::ChanceToHit(1, static_cast<i16>(object->GetId()), shooter, &cover);
        if (chance > best) {
            best = chance;
            bestId = static_cast<i16>(object->GetId());
            bestCover = cover;
        }
    }
    // The id starts at -1 so that 0 still counts as a real object.
    if (bestId >= 0) {
        if (targetId) {
            *targetId = bestId;
        }
        if (upperBodyOnly) {
            *upperBodyOnly = bestCover;
        }
    }
    return best;
}

} // namespace

double AI::BestTargetChance(LivingObject* shooter, i16* targetId, u8* upperBodyOnly) {
    return BestChance(shooter, targetId, upperBodyOnly, [](LivingObject* target) {
        return !target->IsVehicle() && (target->status & LivingStatus::kSurrendered) == 0;
    });
}

double AI::BestTankTarget(LivingObject* shooter, i16* targetId, u8* upperBodyOnly) {
    return BestChance(shooter, targetId, upperBodyOnly,
                      [](LivingObject* target) { return target->IsVehicle(); });
}

bool AI::TryGrenadeAttack(LivingObject* thrower) {
    // Two throw costs make 1200 points, which covers 600 to ready the grenade and 600 to throw it.
    if (!thrower || thrower->attributes.actionPoints < 2 * kThrowCost || !thrower->IsSoldier()) {
        return false;
    }
    Soldier* soldier = static_cast<Soldier*>(thrower);
    ExplosiveWeapon* grenade = nullptr;
    for (Object* item : thrower->contents) {
        if (item && item->IsExplosiveWeapon()) {
            grenade = static_cast<ExplosiveWeapon*>(item);
            break;
        }
    }
    if (!grenade) {
        return false;
    }
    Log("eventlog.txt", "AI has a grenade (object # %d)", grenade->GetId());
    Log("eventlog.txt", "AI has %d soldiers spotted.",
        static_cast<int>(thrower->spottedSet.Count()));
    if (thrower->spottedSet.Count() < 2) {
        return false;
    }
    Cell* own = CellOf(thrower);
    if (!own) {
        return false;
    }
    std::vector<Object*> candidates;
    for (Object* object : thrower->spottedSet) {
        Cell* at = CellOf(object);
        // Straight steps count 100 and diagonal ones 141, so 500 keeps the target at least five
        // cells away in a line, or four diagonally (564), clear of the thrower himself.
        if (object && object->IsSoldier() && at && own->Distance(at) >= 500 &&
            Combat::GrenadeRangeOf(at, thrower, grenade) != 0) {
            candidates.push_back(object);
            Log("eventlog.txt", "AI found a spotted soldier to be in range.");
        }
    }
    Log("eventlog.txt", "AI is looking for a grouping...");
    Object* target = nullptr;
    while (!target && !candidates.empty()) {
        // Candidates are tried from the back, so the soldier found last in the spotted set is
        // tested first, and the first one with company becomes the target.
        Object* candidate = candidates.back();
        candidates.pop_back();
        Cell* at = CellOf(candidate);
        for (Object* other : thrower->spottedSet) {
            Cell* near = CellOf(other);
            // Below 301 means up to three cells in a line (300) or two diagonally (282). The
            // neighbour may be any other spotted object; it need not be a soldier or in throwing
            // range itself.
            if (other != candidate && near && at->Distance(near) < 301) {
                target = candidate;
                break;
            }
        }
    }
    if (!target) {
        return false;
    }
    Log("eventlog.txt", "AI: Found a good grouping to throw a grenade at.");
    const u8 direction = DirectionTo(thrower, target);
    Log("eventlog.txt", "Waiting for Event:ReadyWeapon...");
    // This order is posted unqueued, unlike the throw and the blast effect that follow it.
    Command ready = MakeOrder(CommandType::ReadyWeapon, kReadyCost, 0);
    ready.SetTargetId(grenade->GetId());
    Post(ready);
    Log("eventlog.txt", "Calculating grenade deviation...");
    Cell* landing = Combat::GrenadeDeviation(CellOf(target), soldier);
    // The ready order has already been posted by now, so a false result from here does not mean
    // that nothing was ordered.
    if (!landing) {
        return false;
    }
    Command throwing = MakeOrder(CommandType::ThrowGrenade, kThrowCost);
    throwing.x = static_cast<u8>(landing->GetTileX());
    throwing.y = static_cast<u8>(landing->GetTileY());
    // The thrower faces the cell he aimed at, while the throw and its effect use the cell where
    // the grenade lands after deviation.
    throwing.facing = direction;
    Post(throwing);
    Command blast = MakeOrder(CommandType::EffectAnimation, 0);
    blast.x = throwing.x;
    blast.y = throwing.y;
    Post(blast);
    Log("eventlog.txt", "Waiting for Event:DetonateGrenade...");
    // The damage is worked out on the landing cell after the throw and effect are posted, and the
    // other side's check comes last, so it meets the situation after the blast.
    Combat::GrenadeBlast(landing, soldier, 43);
    thrower->CheckSeenBy(OtherSideList(thrower), 0, 1, 0);
    return true;
}
