// Stand-in: the airfield until its seating screen is built. Entering it changes nothing.
#include "campaign/base/base_rooms.h"
#include "engine/app/screen_stack.h"
#include "engine/util/log.h"

void RunAirfield() {
    WriteLogLine("eventlog.txt", "Stand-in airfield: nothing to draw yet.");
    PopScreen();
}
