// Stand-in: the assembly field until its screen and the auto-equip are built. Entering it hands
// each chosen man with nothing on him the practice kit (a BAR, four clips, two hand grenades, a
// medical kit and two crickets) and leaves.
#include "campaign/base/base.h"
#include "campaign/base/base_rooms.h"
#include "engine/app/screen_stack.h"
#include "engine/util/log.h"
#include "model/scenario/mission.h"

void ResetAssemblyAreaState() {}

void RunAssemblyArea() {
    WriteLogLine("eventlog.txt", "Stand-in assembly field: the practice kit handed out.");
    if (Mission* mission = currentMission) {
        for (SoldierSlot& slot : mission->slots) {
            if (slot.slotStatus != kPlaceChosen || slot.kit.weightInUse != 0) {
                continue;
            }
            slot.kit.AddWeapon(5, 1);
            slot.kit.AddClips(5, 4);
            slot.kit.AddWeapon(30, 2);
            slot.kit.AddEquipment(0, 1);
            slot.kit.AddEquipment(9, 2);
        }
    }
    PopScreen();
}
