// The per-side record of the computer opponent: three per Scenario (American side, German side,
// third side). The map model keeps pointers to these records and to their think routines, so the
// record is declared here; the routines' real bodies belong to the computer opponent.
#pragma once

#include "engine/util/containers.h"
#include "engine/util/types.h"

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

    // The think routines, called on the unit's side record for currentPlayer while it is idle.
    // Stand-ins until the computer opponent is built: each only ends the unit's turn.
    void ThinkInfantry();
    void ThinkFlee();
    void ThinkHold();
    void ThinkTank();
    void ThinkGraze();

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
