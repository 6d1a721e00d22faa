// The aircraft's eighteen seats: which stick entry sits in each, rebuilt from the men's seat
// fields, and the random seating of a full stick.
#pragma once

#include "engine/util/types.h"
#include "model/scenario/mission.h"

// The stick index (0..17) of the man in each seat, -1 for a free seat.
extern i8 airfieldSeats[kStickSize];

// The stick and the seat table from the soldier slots: the chosen places in slot order, at most
// eighteen; a seat field outside 0..17, or a seat an earlier man of the stick already holds,
// counts as no seat. The chosen count is not changed. Nothing without a Mission.
void AirfieldRebuildStick();
// Gives every unseated man of a full stick a random free seat, in stick order; nothing unless all
// eighteen entries hold men.
void AirfieldAutoSeat();
