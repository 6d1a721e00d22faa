// The per-side record of the computer opponent: three per Scenario (American side, German side,
// third side). The map model keeps pointers to these records and to their think routines, so the
// record is declared here; the record's own upkeep is defined with it, the routines, actions and
// scorers with the computer opponent's rules.
#pragma once

#include "engine/util/containers.h"
#include "engine/util/types.h"

class Cell;
class LivingObject;
class Object;

class AI {
public:
    AI();
    ~AI();
    AI(const AI&) = delete;
    AI& operator=(const AI&) = delete;

    // The side's objective point and its weight (0 none; 1..200, larger pulls less).
    void SetPoint(i32 x, i32 y, u8 weight);
    // Clears the two per-turn bytes; called at the start of every unit's turn.
    void ResetTurnFlags();

    // The think routines, called on the unit's side record for currentPlayer while it is idle:
    // each decides on one step, posts it through the order relay and returns.
    void ThinkInfantry();
    void ThinkFlee();
    void ThinkHold();
    void ThinkTank();
    void ThinkGraze();

    // ---- the actions the routines use, for currentPlayer
    void LookAround();
    void AimedShot(LivingObject* target, double chance, u8 upperBodyOnly);
    void SnapShot(LivingObject* target, double chance, u8 upperBodyOnly);
    void TankMachineGun(LivingObject* target, double chance, u8 upperBodyOnly);
    void TankMainGun(LivingObject* target, double chance);
    void MoveTo(Cell* destination, i16 standUpCost);
    void DriveTo(Cell* destination);
    bool ReadyBestWeapon();
    void LoadWeapon();
    // 0 crouching, 1 prone, 2 standing.
    void ChangePosture(u8 posture);
    // The best aimed chance over the shooter's spotted men (0 when none); the target's id and
    // its cover byte are written only when one was found.
    double BestTargetChance(LivingObject* shooter, i16* targetId, u8* upperBodyOnly);
    // The same over the spotted vehicles.
    double BestTankTarget(LivingObject* shooter, i16* targetId, u8* upperBodyOnly);
    bool TryGrenadeAttack(LivingObject* thrower);

    // ---- the cell scorers of the best-cell searches, and the posture of a unit that stays
    i32 ScoreLocation(LivingObject* mover, Cell* cell, i32 cost);
    i32 ScoreHoldLocation(LivingObject* mover, Cell* cell, i32 cost);
    i32 ScoreFleeLocation(LivingObject* mover, Cell* cell, i32 cost);
    i32 ScoreGrazeLocation(LivingObject* mover, Cell* cell, i32 cost);
    u8 ChoosePosture(i32 (AI::*scorer)(LivingObject* mover, Cell* cell, i32 cost));

    u8 lookedAround = 0; // 1 once this turn's look around is made
    u8 turnFlag = 0;     // 1 once posture changed or the main gun fired this turn
    i32 objectiveX = 0;
    i32 objectiveY = 0;
    u8 objectiveWeight = 0;
    GOSet<Object*> spotted{29}; // everything the side's units currently see
};

// A think routine as a living object keeps it; null for none.
using ThinkRoutine = void (AI::*)();

// Saved maps keep the routine as an index: 0 none, 1 infantry, 2 flee, 3 hold, 4 tank, 5 graze.
i32 ThinkRoutineIndex(ThinkRoutine routine);
// The routine of a saved index; null for 0 and for any index outside 1..5.
ThinkRoutine ThinkRoutineFromIndex(i32 index);
