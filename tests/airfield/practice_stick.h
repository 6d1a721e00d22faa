// The practice stick put straight into the current mission, for the airfield's tests and
// benchmarks that want a full stick without walking the barracks and the armory.
#pragma once

#include "model/scenario/mission.h"

// The first eighteen available men of the roster chosen, each with a pistol, four of its
// magazines, two grenades, a first-aid kit and two rations.
inline void ChoosePracticeStick() {
    Mission* mission = currentMission;
    for (i32 i = 0; i < kRosterPlaces && mission->chosenCount < kStickSize; ++i) {
        SoldierSlot& slot = mission->slots[i];
        if (slot.slotStatus != kPlaceAvailable) {
            continue;
        }
        slot.slotStatus = kPlaceChosen;
        slot.kit.AddWeapon(5, 1);
        slot.kit.AddClips(5, 4);
        slot.kit.AddWeapon(30, 2);
        slot.kit.AddEquipment(0, 1);
        slot.kit.AddEquipment(9, 2);
        mission->chosen[mission->chosenCount] = static_cast<i8>(i);
        mission->chosenCount += 1;
    }
}
