/*
 * Parks the campaign's global pointers and mission kind in file-local variables and later restores
 * them. The held flag, not the pointers, tells whether something is parked, since both may be
 * null.
 */
#include "campaign/frontend/campaign_aside.h"

#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"

namespace {

bool held = false;
Mission* heldMission = nullptr;
Campaign* heldCampaign = nullptr;
i32 heldKind = 1;

} // namespace

void SetCampaignAsideForTwoPlayerGame() {
    if (!held) {
        held = true;
        heldMission = currentMission;
        heldCampaign = saveGame;
        heldKind = missionKind;
    } else {
        // Parking again would lose the campaign's pointers.
        delete currentMission;
        delete saveGame;
    }
    currentMission = nullptr;
    saveGame = nullptr;
}

void PutCampaignBack() {
    if (!held) {
        return;
    }
    delete currentMission;
    delete saveGame;
    currentMission = heldMission;
    saveGame = heldCampaign;
    missionKind = heldKind;
    heldMission = nullptr;
    heldCampaign = nullptr;
    held = false;
}
