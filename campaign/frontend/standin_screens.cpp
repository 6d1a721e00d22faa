// Stand-ins for the front-end screens the tactical screen hands over to, until they are built:
// the base leaves the stack as the real one does, the load/save screen cancels, and the diary
// shows nothing.
#include "campaign/frontend/screens.h"

#include "engine/app/screen_stack.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"

// Stand-in: the base has no buildings yet.
void RunBase() {
    WriteLogLine("eventlog.txt", "RunBase");
    PopScreen();
}

// Stand-in: the diary between two maps is not shown yet.
void RunDiaryScreen() {}

// Stand-in: the load/save screen is cancelled.
i32 SaveGame() {
    return -1;
}

// Stand-in: the load/save screen is cancelled.
i32 LoadGame() {
    return -1;
}

void ResetMissionEvents(Campaign* campaign) {
    if (!campaign) {
        return;
    }
    campaign->events = MissionEvents{};
    campaign->events.orderAct = -1;
    campaign->events.movieAct = -1;
    campaign->events.playerCasualties = 0;
    campaign->events.germanCasualties = 0;
    campaign->events.eventFlags = 0;
}
