#include "campaign/base/airfield_seating.h"

#include "engine/app/main_system.h"

i8 airfieldSeats[kStickSize] = {-1, -1, -1, -1, -1, -1, -1, -1, -1,
                                -1, -1, -1, -1, -1, -1, -1, -1, -1};

void AirfieldRebuildStick() {
    Mission* mission = currentMission;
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
        if (seat >= 0 && seat < kStickSize) {
            if (airfieldSeats[seat] == -1) {
                airfieldSeats[seat] = static_cast<i8>(n);
            } else {
                // Held by an earlier man: this one has none, so the table and the fields agree.
                slot.seat = -1;
            }
        } else {
            slot.seat = -1;
        }
        ++n;
    }
}

void AirfieldAutoSeat() {
    Mission* mission = currentMission;
    if (!mission) {
        return;
    }
    for (i32 n = 0; n < kStickSize; ++n) {
        const i8 place = mission->chosen[n];
        if (place < 0 || place >= kRosterPlaces) {
            return;
        }
    }
    for (i32 n = 0; n < kStickSize; ++n) {
        SoldierSlot& slot = mission->slots[mission->chosen[n]];
        if (slot.seat >= 0 && slot.seat < kStickSize) {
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
        do {
            seat = static_cast<i32>(mainSystem.Random(kStickSize));
        } while (airfieldSeats[seat] != -1);
        slot.seat = seat;
        airfieldSeats[seat] = static_cast<i8>(n);
    }
}
