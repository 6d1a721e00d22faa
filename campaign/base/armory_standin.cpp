// Stand-in: the armory until its room, detail and desk are built. Entering it changes nothing.
#include "campaign/base/base.h"
#include "campaign/base/base_rooms.h"
#include "engine/app/screen_stack.h"
#include "engine/util/log.h"

void ResetArmoryState() {}

void RunArmory() {
    WriteLogLine("eventlog.txt", "Stand-in armory: nothing to draw yet.");
    PopScreen();
}
