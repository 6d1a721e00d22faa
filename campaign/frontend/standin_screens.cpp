// Stand-ins for the front-end screens the tactical screen hands over to, until they are built:
// the score, base and award screens leave the stack as the real ones do, the options screen
// pops the runner pushed for it.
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

// Stand-in: the base has no buildings yet.
void RunBase() {
    WriteLogLine("eventlog.txt", "RunBase");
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
