// Stand-in: the drop flight until its dice, clips and summary are built. It logs one line, pops
// itself and brings back the main menu, so the Mission stays and Continue returns to the base.
#include "campaign/base/base_rooms.h"
#include "campaign/frontend/main_menu.h"
#include "engine/app/screen_stack.h"
#include "engine/util/log.h"

void RunInflight() {
    WriteLogLine("eventlog.txt", "Stand-in drop flight: the flight is not built yet.");
    PopScreen();
    PushScreen(RunMainMenu);
}
