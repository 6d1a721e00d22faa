/*
 * Keeps the record of a computer-led side and translates think routines to and from the numbers
 * stored in saved maps.
 */
#include "model/scenario/ai.h"

AI::AI() = default;
AI::~AI() = default;

void AI::SetPoint(i32 x, i32 y, u8 weight) {
    objectiveX = x;
    objectiveY = y;
    objectiveWeight = weight;
}

void AI::ResetTurnFlags() {
    lookedAround = 0;
    turnFlag = 0;
}

namespace {
// A routine's place is its saved number, so reordering the table would change what existing maps
// mean.
const ThinkRoutine kRoutines[6] = {nullptr,        &AI::ThinkInfantry, &AI::ThinkFlee,
                                   &AI::ThinkHold, &AI::ThinkTank,     &AI::ThinkGraze};
}

i32 ThinkRoutineIndex(ThinkRoutine routine) {
    if (!routine) {
        return 0;
    }
    for (i32 i = 1; i < 6; ++i) {
        if (kRoutines[i] == routine) {
            return i;
        }
    }
    return 0;
}

ThinkRoutine ThinkRoutineFromIndex(i32 index) {
    if (index < 1 || index > 5) {
        return nullptr;
    }
    return kRoutines[index];
}
