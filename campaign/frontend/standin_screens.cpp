// Stand-ins for the front-end screens the tactical screen hands over to, until they are built:
// the score and award screens leave the stack as the real ones do, the options screen
// pops the runner pushed for it, the load/save screen cancels, and the diary shows nothing.
#include "campaign/frontend/screens.h"

#include "engine/app/screen_stack.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "net/relay/net_link.h"

#include "campaign/frontend/main_menu.h"

// Stand-in: the result is not shown yet.
void RunScoreScreen() {
    WriteLogLine("eventlog.txt", "RunScoreScreen");
    PopScreen();
}

// Stand-in: no awards are shown; the operation's records go as at the real screen's end.
void RunAwardScreen() {
    WriteLogLine("eventlog.txt", "RunAwardScreen");
    PopScreen();
    if (!IsTwoPlayerGame()) {
        PushScreen(RunMainMenu);
    }
    delete saveGame;
    saveGame = nullptr;
    delete currentMission;
    currentMission = nullptr;
}

// Stand-in: closes at once, as its OK button would.
void RunOptionsScreen() {
    WriteLogLine("eventlog.txt", "RunOptionsScreen");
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
