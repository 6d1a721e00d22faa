// Stand-in: the headquarters until its room, list and briefing are built. Entering it changes
// nothing; the operation choice has nothing to reset.
#include "campaign/base/base.h"
#include "campaign/base/base_rooms.h"
#include "engine/app/screen_stack.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"

void ResetMissionChoice() {}

void DeleteMissionAndCampaign() {
    delete currentMission;
    currentMission = nullptr;
    delete saveGame;
    saveGame = nullptr;
}

void RunHeadquarters() {
    WriteLogLine("eventlog.txt", "Stand-in headquarters: nothing to draw yet.");
    PopScreen();
}
