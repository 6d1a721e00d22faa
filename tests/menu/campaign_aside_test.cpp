// A two-player game's own Mission and Campaign records beside the campaign that was in play.
#include "campaign/frontend/campaign_aside.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"

#include <gtest/gtest.h>

TEST(CampaignAside, TwoPlayerGamesLeaveTheCampaignInPlayForTheMenu) {
    Mission* campaignMission = new Mission(3);
    Campaign* campaign = new Campaign();
    currentMission = campaignMission;
    saveGame = campaign;
    missionKind = 1;

    // The first start keeps the campaign aside; each game makes its own records.
    SetCampaignAsideForTwoPlayerGame();
    EXPECT_EQ(currentMission, nullptr);
    EXPECT_EQ(saveGame, nullptr);
    currentMission = new Mission(0);
    saveGame = new Campaign();
    missionKind = 3;
    // A second game from the same room deletes the first game's (the sanitizers see any leak).
    SetCampaignAsideForTwoPlayerGame();
    EXPECT_EQ(currentMission, nullptr);
    currentMission = new Mission(0);
    saveGame = new Campaign();

    PutCampaignBack();
    EXPECT_EQ(currentMission, campaignMission);
    EXPECT_EQ(saveGame, campaign);
    EXPECT_EQ(missionKind, 1);
    // Only once: a menu built again changes nothing.
    PutCampaignBack();
    EXPECT_EQ(currentMission, campaignMission);

    // Set aside again, the same campaign comes back over a game of its own.
    SetCampaignAsideForTwoPlayerGame();
    EXPECT_EQ(currentMission, nullptr);
    currentMission = new Mission(0);
    PutCampaignBack();
    EXPECT_EQ(currentMission, campaignMission);
    delete currentMission;
    delete saveGame;
    currentMission = nullptr;
    saveGame = nullptr;
}
