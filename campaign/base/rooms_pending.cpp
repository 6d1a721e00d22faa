// Stand-in: the barracks and the quartermaster until their rooms are built. Each pops itself.
#include "campaign/base/barracks.h"
#include "campaign/base/base.h"
#include "campaign/base/quartermaster.h"
#include "engine/app/screen_stack.h"
#include "engine/util/log.h"
#include "model/scenario/mission.h"

#include <string>

i32 barracksMode = 0;

void BarracksRoom::SetMode(i32 mode) {
    barracksMode = mode;
}

void Barracks::ResetGlobals() {}
void Quartermaster::ResetView() {}

void RunBarracksRoom() {
    WriteLogLine("eventlog.txt", "Stand-in barracks: nothing to draw yet.");
    PopScreen();
}

void RunQuartermaster() {
    WriteLogLine("eventlog.txt", "Stand-in quartermaster: nothing to draw yet.");
    PopScreen();
}

// Fills the stick from the lowest roster place upwards, stopping when chosenCount reaches
// kStickSize or the places run out. Men already counted in chosenCount keep their seats, and a
// place with any status but kPlaceAvailable is passed over. Without a mission it does nothing.
void ChooseStandInStick() {
    Mission* mission = currentMission;
    if (!mission) {
        return;
    }
    for (i32 i = 0; i < kRosterPlaces && mission->chosenCount < kStickSize; ++i) {
        SoldierSlot& slot = mission->slots[i];
        if (slot.slotStatus != kPlaceAvailable) {
            continue;
        }
        slot.slotStatus = kPlaceChosen;
        // Every man gets the same kit, added on top of what his slot already holds and not drawn
        // from companyStock here.
        slot.kit.AddWeapon(5, 1);
        slot.kit.AddClips(5, 4);
        slot.kit.AddWeapon(30, 2);
        slot.kit.AddEquipment(0, 1);
        slot.kit.AddEquipment(9, 2);
        // The old count is the next free index, so the place is stored before the count grows.
        mission->chosen[mission->chosenCount] = static_cast<i8>(i);
        mission->chosenCount += 1;
    }
    WriteLogLine(
        "eventlog.txt",
        ("Stand-in barracks: " + std::to_string(mission->chosenCount) + " men chosen.").c_str());
}
