// The aircraft's eighteen seats: which stick entry sits in each, rebuilt from the men's seat
// fields; seating by hand and at random, and the launch of a fully seated stick.
#pragma once

#include "engine/util/types.h"
#include "model/scenario/mission.h"

// The stick index (0..17) of the man in each seat, -1 for a free seat. Invariant: seat s holds n
// exactly when stick entry n's man has seat field s.
extern i8 airfieldSeats[kStickSize];
// The stick index of the man being seated; 0 at each opening of the airfield.
extern i32 airfieldCurrent;

// The stick and the seat table from the soldier slots: the chosen places in slot order, at most
// eighteen; a seat field outside 0..17, or a seat an earlier man of the stick already holds,
// counts as no seat (written back as -1 and logged). The chosen count is not changed. Nothing
// without a Mission.
void AirfieldRebuildStick();
// The man being seated becomes stick entry n (ignored outside 0..17).
void AirfieldSelectSlot(i32 n);
// Seats the current man in the seat when it is free and he is there (leaving his old seat), then,
// whether or not anyone was seated, moves on to the next man of the stick without a seat: at most
// eighteen steps, so with nobody left the current man stays who he was.
void AirfieldSeatSoldier(i32 seat);
// Frees the seat; a free seat stays free.
void AirfieldUnseat(i32 seat);
// Gives every unseated man of a full stick a random free seat, in stick order; nothing unless all
// eighteen entries hold men.
void AirfieldAutoSeat();
// With eighteen men all seated: the airfield done, the airfield and the two screens beneath it
// (the base and the main menu) popped, the base left, and the drop flight pushed. Otherwise
// nothing. Always 0.
i32 AirfieldLaunch();
