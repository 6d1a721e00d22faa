// The think routines of the computer opponent: infantry, tanks, fleeing units, holding soldiers
// and grazing cows. Each call looks at currentPlayer, decides on one step, posts it and returns;
// the unit thinks again once the posted orders have played out, until a routine ends its turn.
#include "engine/app/main_system.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/traps.h"
#include "model/scenario/ai.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "net/relay/net_link.h"
#include "rules/ai/ai_internal.h"
#include "rules/combat/combat.h"

using namespace ai;

namespace {

// TankStep uses this floor as well, so a tank with fewer points ends its turn before it looks for
// a target or drives.
constexpr i32 kInfantryFloor = 600; // the aimed-shot cost
constexpr i32 kHoldFloor = 200;     // the snap-shot cost
constexpr i32 kGrazeFloor = 100;
// Turns the hit chance from BestTargetChance into that of a hurried shot: 50 becomes 16. TankStep
// scales its machine gun fire by it too.
constexpr double kSnapFactor = 0.32;

// In a two-player game a unit thinks only on the machine that owns it; the other machine
// follows the relayed orders.
bool ThinksHere(const LivingObject* unit) {
    return UnitOwnedHere(unit);
}

// What tells one think call from the next: when none of it changed, the call posted nothing
// and the unit would think again at once.
struct Progress {
    // The unit's own values alone would not do: an order may be posted before it costs points or
    // reaches the queue, so the global post and end-turn counts are compared as well.
    u32 posts;
    i16 points;
    u32 queued;
    Command* carried;
    ThinkRoutine routine;
    u32 ends;
    bool ended;

    static Progress Of(const LivingObject* unit) {
        return {PostCount(),
                unit->attributes.actionPoints,
                unit->commandQueue.Count(),
                unit->GetCarryOverCommand(),
                unit->thinkRoutine,
                EndTurnCount(),
                Host().TurnEnded()};
    }
    // Every field has to match. A single difference, such as a new think routine set by Panic,
    // counts as progress and keeps the turn going.
    bool SameAs(const Progress& o) const {
        return posts == o.posts && points == o.points && queued == o.queued &&
               carried == o.carried && routine == o.routine && ends == o.ends && ended == o.ended;
    }
};

// Runs one step of a routine for currentPlayer; a step that did nothing ends the turn, so that
// no unit thinks every frame for ever.
void Think(AI* side, void (*step)(AI& side, LivingObject& unit)) {
    // The unit comes from currentPlayer and not from the side object. With no unit, or one owned
    // by the other machine, the call leaves without ending the turn, because that is for the owner
    // to decide.
    LivingObject* unit = currentPlayer;
    if (!unit || !ThinksHere(unit)) {
        return;
    }
    // Taken before the step, since the step may change points, queue, carried order or routine
    // directly.
    const Progress before = Progress::Of(unit);
    {
        // Lives for the step alone; the inner braces destroy it before progress is compared.
        const ThinkCallSight sight;
        step(*side, *unit);
    }
    // The pointer test comes first: if the step already passed the turn to another unit, ending
    // the turn here would hit that unit instead.
    if (currentPlayer == unit && Progress::Of(unit).SameAs(before)) {
        Log("eventlog.txt", "AI: unit %d had nothing to do; its turn ends", unit->GetId());
        EndTurn(true);
    }
}

// Swaps only the routine and posts nothing. Think sees the changed routine as progress, so the
// unit keeps its turn and can flee with the points it has left.
void Panic(LivingObject& unit) {
    unit.thinkRoutine = &AI::ThinkFlee;
}

// Runs the carried-over order's continue handler; true when there was one to run. An order of a
// type without a handler (only a saved map can bring one) is dropped.
bool ContinueCarriedOver(LivingObject& unit) {
    Command* carried = unit.GetCarryOverCommand();
    if (!carried) {
        return false;
    }
    const i32 type = carried->type;
    if (!Host().HasContinueHandler(type)) {
        Log("errorlog.txt", "AI: dropped a carried-over command of type %d without a continuation",
            type);
        // Cleared so that the same order is not found again at the next think. The false result
        // lets InfantryStep go on to its weapon checks within this same call.
        unit.SetCarryOverCommand(nullptr);
        return false;
    }
    Log("eventlog.txt", "AI: Performing carryover command");
    Host().RunContinueHandler(type);
    return true;
}

// Readies the best weapon for a unit whose weapon cannot serve; none left: it panics.
void ReadyOrPanic(AI& side, LivingObject& unit, const char* panicLine) {
    if (!side.ReadyBestWeapon()) {
        Panic(unit);
        if (panicLine) {
            Log("eventlog.txt", "%s", panicLine);
        }
    }
}

// A weapon without a usable clip: load one carried for it, else ready another, else panic.
void ReloadOrSwitch(AI& side, LivingObject& unit, ProjectileWeapon& weapon, const char* panicLine,
                    const char* switchedLine) {
    // Clips are counted by the type of the weapon in hand, so clips for other weapons do not count
    // here; those weapons are left to ReadyBestWeapon.
    if (unit.CountClips(static_cast<u8>(weapon.type)) == 0) {
        if (!side.ReadyBestWeapon()) {
            Log("eventlog.txt", "%s", panicLine);
            Panic(unit);
        } else {
            Log("eventlog.txt", "%s", switchedLine);
        }
        return;
    }
    Log("eventlog.txt", "AI: Loading Weapon");
    side.LoadWeapon();
}

// InfantryStep sends such a unit into a crouch instead of firing. The next think finds the posture
// changed, and the shot can go ahead.
bool StandingMachineGunner(const LivingObject& unit) {
    return unit.GetWeaponClass() == 4 && unit.GetPosture() == kStanding;
}

// A snap shot at the best target in view, when there is any chance to hit; true when posted.
bool SnapAtBestTarget(AI& side, LivingObject& unit) {
    i16 targetId = -1;
    u8 upperBodyOnly = 0;
    const double best = side.BestTargetChance(&unit, &targetId, &upperBodyOnly);
    // Leaves before targetId is used, as it may still be -1. Written as a negated test, it also
    // turns away a chance that is not a number.
    if (!(best > 0)) {
        return false;
    }
    side.SnapShot(LivingById(targetId), best * kSnapFactor, upperBodyOnly);
    return true;
}

// A ladder of checks in which the first that applies takes the call. The order matters: the weapon
// must exist before its jam is read, and its clip before its rounds, and only an armed unit goes
// on to look, shoot or move.
void InfantryStep(AI& side, LivingObject& unit) {
    // Returns without posting anything, so Think finds no progress and ends the turn.
    if (unit.IsOutOfAction()) {
        Log("errorlog.txt", "Dead/Incap German got into it's AI routine somehow!");
        return;
    }
    const i32 points = unit.attributes.actionPoints;
    // Stands ahead of the carried-over order, so a unit this short of points leaves that order
    // waiting.
    if (points < kInfantryFloor) {
        EndTurn(true);
        Log("eventlog.txt", "AI: Less than 6 AP left. Saving them...");
        return;
    }
    if (ContinueCarriedOver(unit)) {
        return;
    }
    ProjectileWeapon* weapon = Combat::FirearmInHand(&unit);
    if (!weapon) {
        Log("eventlog.txt", "AI: No current weapon, trying to ready one...");
        ReadyOrPanic(side, unit, "AI: Panicking b/c we have no valid weapon");
        return;
    }
    if (weapon->IsJammed()) {
        Log("eventlog.txt", "AI Weapon is jammed. Unjamming...");
        // A higher load time makes the work cheaper: 20 costs 1600 points, 30 costs 600, and from
        // 36 upwards the cost is held at 0.
        i32 cost = 3600 - 100 * weapon->GetLoadTime();
        cost = cost < 0 ? 0 : cost;
        if (cost < points) {
            Post(CommandType::UnjamWeapon, cost);
        } else {
            // Too dear for this turn: with 800 points and a cost of 1600, the end of turn uses up
            // the 800 and an order for the other 800 is carried over. A cost equal to the points
            // also lands here and carries over an order costing 0.
            Post(CommandType::EndTurn, points);
            Command* carried = new Command(MakeOrder(CommandType::UnjamWeapon, cost - points));
            unit.SetCarryOverCommand(carried);
        }
        return;
    }
    if (weapon->IsBroken()) {
        Log("eventlog.txt", "AI: Current Weapon is broken, trying to ready another...");
        ReadyOrPanic(side, unit, "AI: Panicking b/c we have no valid weapon");
        return;
    }
    if (!weapon->clip) {
        Log("eventlog.txt", "AI: No clip in the current weapon, trying to find one...");
        ReloadOrSwitch(side, unit, *weapon,
                       "AI: No more clips for current weapon, no other weapon avail, Panicking...",
                       "AI: No more clips for current weapon, but readied another weapon.");
        return;
    }
    if (weapon->clip->GetRounds() == 0) {
        Log("eventlog.txt", "AI: Current Weapon has no more ammo, looking for a clip...");
        ReloadOrSwitch(side, unit, *weapon,
                       "AI: No more clips for current weapon, no other weapon avail. Panicking...",
                       "AI: No more clips for current weapon, but readied a new weapon");
        return;
    }
    // Once the flag is set, a unit that still sees nobody falls through to the choice of a better
    // cell instead of looking again.
    if (!side.lookedAround && unit.spottedSet.IsEmpty()) {
        Log("eventlog.txt", "AI: Looking around once");
        side.LookAround();
        side.lookedAround = 1;
        return;
    }
    if (!unit.spottedSet.IsEmpty()) {
        Log("eventlog.txt", "AI: Checking for possibility of grenade attack...");
        if (side.TryGrenadeAttack(&unit)) {
            return;
        }
        i16 targetId = -1;
        u8 upperBodyOnly = 0;
        const double best = side.BestTargetChance(&unit, &targetId, &upperBodyOnly);
        // Exactly 20 is not enough. Poorer chances wait until moving and changing posture have
        // been considered, and then get a snap shot below.
        if (best > 20.0) {
            if (StandingMachineGunner(unit)) {
                side.ChangePosture(kCrouching);
            } else {
                Log("eventlog.txt", "AI is making an Aimed Shot.");
                side.AimedShot(LivingById(targetId), best, upperBodyOnly);
            }
            return;
        }
    }
    // Points held back from the move: the search gets only the rest, and MoveTo is told the same
    // reserve. With 1000 points and a reserve of 200, cells are judged on 800.
    const i16 reserve = PostureReserve(&unit);
    Log("eventlog.txt", "AI looking for better location, if any");
    Cell* cell = BestCell(side, &AI::ScoreLocation, points - reserve, false);
    if (cell && cell != CellOf(&unit)) {
        Log("eventlog.txt", "AI is moving to a better location.");
        side.MoveTo(cell, reserve);
        return;
    }
    // The flag is set together with the posture change, so later thinks skip this choice.
    // Otherwise it could keep undoing the crouch ordered for a machine gunner below.
    if (!side.turnFlag) {
        const u8 posture = side.ChoosePosture(&AI::ScoreLocation);
        if (posture != unit.GetPosture()) {
            side.ChangePosture(posture);
            side.turnFlag = 1;
            return;
        }
    }
    // Reached with an enemy in view when no grenade was thrown, the aimed chance was 20 or less
    // and the unit stays put. Any chance above 0 is now enough to fire.
    if (!unit.spottedSet.IsEmpty()) {
        if (StandingMachineGunner(unit)) {
            side.ChangePosture(kCrouching);
            return;
        }
        if (SnapAtBestTarget(side, unit)) {
            return;
        }
    }
    EndTurn(false);
}

void TankStep(AI& side, LivingObject& unit) {
    // The cell serves only the log line here; a null one is reported and the step goes on.
    if (Cell* cell = CellOf(&unit)) {
        Log("eventlog.txt", "TANK: located (%d,%d), env(%d,%d)", unit.GetTileX(), unit.GetTileY(),
            cell->GetTileX(), cell->GetTileY());
    } else {
        Log("errorlog.txt", "TANK: ENVIRONMENT = NULL");
    }
    const i32 points = unit.attributes.actionPoints;
    if (points < kInfantryFloor) {
        EndTurn(true);
        return;
    }
    if (!side.lookedAround && unit.spottedSet.IsEmpty()) {
        side.LookAround();
        side.lookedAround = 1;
        return;
    }
    if (!unit.spottedSet.IsEmpty()) {
        Log("eventlog.txt", "TANK: Trying to figure out who to shoot...");
        i16 targetId = -1;
        u8 upperBodyOnly = 0;
        double best = side.BestTankTarget(&unit, &targetId, &upperBodyOnly);
        // The draw sets the bar: a draw of 5 means best must exceed 15. Here turnFlag marks the
        // main gun as fired, unlike in InfantryStep. It is tested last, so a number is drawn even
        // when the gun has been used.
        if (20 - static_cast<i32>(mainSystem.Random(20)) < best && !side.turnFlag) {
            side.TankMainGun(LivingById(targetId), best);
            side.turnFlag = 1;
            return;
        }
        // Reset so that the main gun's target is not carried into the search for the machine gun.
        targetId = -1;
        best = side.BestTargetChance(&unit, &targetId, &upperBodyOnly);
        // The bar is compared with the full chance, but the burst is fired with the scaled one: a
        // 25 that passes the test is fired as 8.
        if (20 - static_cast<i32>(mainSystem.Random(20)) < best) {
            side.TankMachineGun(LivingById(targetId), best * kSnapFactor, upperBodyOnly);
            return;
        }
    }
    // A tank has no posture to pay for, so the whole of its points goes into the search.
    Cell* cell = BestCell(side, &AI::ScoreLocation, points, true);
    if (!cell || cell == CellOf(&unit)) {
        EndTurn(false);
        return;
    }
    side.DriveTo(cell);
}

void FleeStep(AI& side, LivingObject& unit) {
    const i32 points = unit.attributes.actionPoints;
    // Movement is all this step does, so a unit without points or with the harness bit set has
    // nothing left to try.
    if (points < 1 || (unit.status & LivingStatus::kHarness)) {
        EndTurn(false);
        return;
    }
    const i16 reserve = PostureReserve(&unit);
    Cell* cell = BestCell(side, &AI::ScoreFleeLocation, points - reserve, false);
    if (!cell || cell == CellOf(&unit)) {
        EndTurn(false);
        return;
    }
    side.MoveTo(cell, reserve);
}

void HoldStep(AI& side, LivingObject& unit) {
    const i32 points = unit.attributes.actionPoints;
    if (points < kHoldFloor || (unit.status & LivingStatus::kHarness)) {
        EndTurn(true);
        return;
    }
    ProjectileWeapon* weapon = Combat::FirearmInHand(&unit);
    if (!weapon) {
        // The null line only keeps the log silent; the unit still panics when no weapon can be
        // readied.
        ReadyOrPanic(side, unit, nullptr);
        return;
    }
    if (!weapon->clip || weapon->clip->GetRounds() == 0) {
        if (unit.CountClips(static_cast<u8>(weapon->type)) == 0) {
            ReadyOrPanic(side, unit, nullptr);
        } else {
            side.LoadWeapon();
        }
        return;
    }
    if (!unit.spottedSet.IsEmpty()) {
        i16 targetId = -1;
        u8 upperBodyOnly = 0;
        const double snap = side.BestTargetChance(&unit, &targetId, &upperBodyOnly) * kSnapFactor;
        // A holding unit fires early only at a good chance: 70 scales to 22.4, which beats a draw
        // of 2 (22) but not 3 (23). A scaled chance of 20 or less never passes.
        if (static_cast<i32>(mainSystem.Random(50)) + 20 < snap) {
            side.SnapShot(LivingById(targetId), snap, upperBodyOnly);
            return;
        }
    }
    const i16 reserve = PostureReserve(&unit);
    Cell* cell = BestCell(side, &AI::ScoreHoldLocation, points - reserve, false);
    if (!cell) {
        EndTurn(false);
        return;
    }
    if (cell != CellOf(&unit)) {
        side.MoveTo(cell, reserve);
        return;
    }
    // From here on the unit is already in its best holding cell.
    if (unit.spottedSet.IsEmpty()) {
        if (!side.lookedAround) {
            side.LookAround();
            side.lookedAround = 1;
        } else {
            Post(CommandType::StartThink, 0, 0);
        }
        return;
    }
    // The draw above only decided whether to fire before considering a move. Now that the unit
    // stays, any chance above 0 will do.
    if (SnapAtBestTarget(side, unit)) {
        return;
    }
    EndTurn(false);
}

void GrazeStep(AI& side, LivingObject& unit) {
    const i32 points = unit.attributes.actionPoints;
    if (points < kGrazeFloor) {
        EndTurn(false);
        return;
    }
    // The points are tested first, so a unit that cannot pay makes no draw here and goes straight
    // to the next one.
    if (points >= kGrazeCost && mainSystem.Random(10) < 7) {
        Post(static_cast<CommandType>(18), kGrazeCost);
        return;
    }
    if (mainSystem.Random(10) < 3) {
        Post(CommandType::LookAround, kLookCost);
        return;
    }
    Cell* cell = BestCell(side, &AI::ScoreGrazeLocation, points, false);
    if (cell && cell != CellOf(&unit)) {
        side.MoveTo(cell, 0);
        // The move is already posted at this point. A trap marker in the destination sets the trap
        // flag and leaves the turn open; without one, the turn is ended right after the move.
        if (cell->FindTrapMarker()) {
            SetTrapTriggered(1);
            return;
        }
    }
    EndTurn(false);
}

} // namespace

// The public routines differ only in the step they hand over. Think supplies the unit from
// currentPlayer, and this object serves as the side.
void AI::ThinkInfantry() {
    Think(this, InfantryStep);
}

void AI::ThinkTank() {
    Think(this, TankStep);
}

// The routine that Panic installs in a unit left without a usable weapon.
void AI::ThinkFlee() {
    Think(this, FleeStep);
}

void AI::ThinkHold() {
    Think(this, HoldStep);
}

void AI::ThinkGraze() {
    Think(this, GrazeStep);
}
