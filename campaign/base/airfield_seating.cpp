/*
 * Keeps two records of the seating in step: the seat field in each man's slot, and airfieldSeats,
 * which leads from a seat back to a stick entry. Entries reach their men through the mission's
 * chosen array, so AirfieldRebuildStick has to fill that array and the table before the other
 * calls can work. Seating and unseating then write both records, and AirfieldLaunch compares them
 * before it touches the screen stack.
 */
#include "campaign/base/airfield_seating.h"

#include "campaign/base/airfield_screen.h"
#include "campaign/base/base.h"
#include "campaign/base/base_rooms.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/util/log.h"

#include <string>

i8 airfieldSeats[kStickSize] = {-1, -1, -1, -1, -1, -1, -1, -1, -1,
                                -1, -1, -1, -1, -1, -1, -1, -1, -1};
i32 airfieldCurrent = 0;

namespace {

bool IsSeat(i32 seat) {
    return seat >= 0 && seat < kStickSize;
}

// The slot of stick entry n's man, or null for an empty entry (or no Mission).
SoldierSlot* StickSlot(i32 n) {
    Mission* mission = currentMission;
    if (!mission || n < 0 || n >= kStickSize) {
        return nullptr;
    }
    const i8 place = mission->chosen[n];
    if (place < 0 || place >= kRosterPlaces) {
        return nullptr;
    }
    return &mission->slots[place];
}

} // namespace

void AirfieldRebuildStick() {
    Mission* mission = currentMission;
    // Both arrays are emptied first, so with twelve men chosen, entries 12 to 17 stay -1 and
    // StickSlot returns null for them.
    for (i32 n = 0; n < kStickSize; ++n) {
        airfieldSeats[n] = -1;
        if (mission) {
            mission->chosen[n] = -1;
        }
    }
    if (!mission) {
        return;
    }
    i32 n = 0;
    for (i32 i = 0; i < kRosterPlaces && n < kStickSize; ++i) {
        SoldierSlot& slot = mission->slots[i];
        if (slot.slotStatus != kPlaceChosen) {
            continue;
        }
        mission->chosen[n] = static_cast<i8>(i);
        const i32 seat = slot.seat;
        // Slot order settles a clash: if entries 2 and 5 both name seat 7, entry 2 keeps it and
        // entry 5 loses his.
        if (IsSeat(seat) && airfieldSeats[seat] == -1) {
            airfieldSeats[seat] = static_cast<i8>(n);
        } else if (seat != -1) {
            // No such seat, or one an earlier man holds: this man has none, so the table and the
            // fields agree.
            WriteLogLine("errorlog.txt", ("Airfield: place " + std::to_string(i) + " had seat " +
                                          std::to_string(seat) + ", taken as no seat.")
                                             .c_str());
            slot.seat = -1;
        }
        ++n;
    }
}

void AirfieldSelectSlot(i32 n) {
    if (n >= 0 && n < kStickSize) {
        airfieldCurrent = n;
    }
}

void AirfieldSeatSoldier(i32 seat) {
    if (!IsSeat(seat)) {
        return;
    }
    SoldierSlot* current = StickSlot(airfieldCurrent);
    if (airfieldSeats[seat] == -1 && current) {
        // His old seat must be freed before the field is overwritten, as the field tells which one
        // it was: moving from 3 to 7 clears table entry 3 first.
        if (IsSeat(current->seat)) {
            airfieldSeats[current->seat] = -1;
        }
        current->seat = seat;
        airfieldSeats[seat] = static_cast<i8>(airfieldCurrent);
    }
    for (i32 step = 0; step < kStickSize; ++step) {
        airfieldCurrent = (airfieldCurrent + 1) % kStickSize;
        const SoldierSlot* next = StickSlot(airfieldCurrent);
        if (next && next->seat == -1) {
            break;
        }
    }
}

void AirfieldUnseat(i32 seat) {
    if (!IsSeat(seat)) {
        return;
    }
    // A free seat holds -1, for which StickSlot returns null, so no man's field is touched.
    SoldierSlot* holder = StickSlot(airfieldSeats[seat]);
    if (holder) {
        holder->seat = -1;
    }
    airfieldSeats[seat] = -1;
}

void AirfieldAutoSeat() {
    Mission* mission = currentMission;
    if (!mission) {
        return;
    }
    // Checked for the whole stick before anyone is seated, which also lets the next loop
    // dereference StickSlot without a test.
    for (i32 n = 0; n < kStickSize; ++n) {
        if (!StickSlot(n)) {
            return;
        }
    }
    for (i32 n = 0; n < kStickSize; ++n) {
        SoldierSlot& slot = *StickSlot(n);
        if (IsSeat(slot.seat)) {
            continue;
        }
        bool anyFree = false;
        for (i8 holder : airfieldSeats) {
            anyFree = anyFree || holder == -1;
        }
        if (!anyFree) {
            // A table out of step with the seat fields: drawing could never end.
            return;
        }
        i32 seat = 0;
        // Draws again until a free seat comes up; this can end only because a free one was found
        // above.
        do {
            seat = static_cast<i32>(mainSystem.Random(kStickSize));
        } while (!IsSeat(seat) || airfieldSeats[seat] != -1);
        slot.seat = seat;
        airfieldSeats[seat] = static_cast<i8>(n);
    }
}

i32 AirfieldLaunch() {
    for (i32 n = 0; n < kStickSize; ++n) {
        const SoldierSlot* slot = StickSlot(n);
        if (!slot || !IsSeat(slot->seat) || airfieldSeats[slot->seat] != n) {
            return 0;
        }
    }
    for (i8 holder : airfieldSeats) {
        if (holder == -1) {
            return 0;
        }
    }
    airfieldDone = 1;
    // The pops must come before the push, or the first of them would take the flight off again.
    PopScreen();
    PopScreen();
    PopScreen();
    Base::Leave();
    PushScreen(RunInflight);
    return 0;
}
