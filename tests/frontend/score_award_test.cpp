// The score and award screens in the started game, headless: the rating thresholds, the three
// variants and the mission kind they leave, the two-player outcome by side; the award rows
// (fates, promotion, medals, tallies, status lines, bad soldier ids), the paging and the exit in
// both plays, and the runner that ends the operation.
#include "campaign/frontend/award_screen.h"
#include "campaign/frontend/main_menu.h"
#include "campaign/frontend/score_screen.h"
#include "campaign/frontend/screens.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/gef.h"
#include "engine/display/gpk.h"
#include "model/objects/soldier_record.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "net/relay/net_link.h"
#include "platform/backend.h"
#include "tactical/info_bar_common.h"
#include "tactical/net_messages.h"

#include "frontend_fixture.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using frontendtest::ScriptedRandom;
using frontendtest::Send;
using frontendtest::Stack;

std::string Text(const String& s) {
    return s.Text();
}
std::string Entry(const char* pack, i32 index) {
    return LoadTextEntry(pack, index).Text();
}

// ---- the score screen

TEST(ScoreRating, SinglePrecisionRatioAgainstTheThresholds) {
    struct Case {
        i32 score, possible, rating;
    };
    // A score exactly at a threshold counts by its single-precision ratio: 49/50 is just above
    // 0.98, 44/50 just below 0.88.
    const Case cases[] = {{49, 50, 0},  {46, 50, 1},   {44, 50, 3}, {41, 50, 4},
                          {39, 50, 5},  {34, 50, 6},   {33, 50, 7}, {88, 100, 3},
                          {92, 100, 1}, {120, 110, 0}, {0, 110, 7}, {-5, 110, 7},
                          {5, 0, 0},    {0, 0, 7},     {-2, -1, 7}, {0, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreRating(c.score, c.possible), c.rating) << c.score << "/" << c.possible;
    }
}

class ScoreScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        saveGame = new Campaign();
        missionKind = 1;
    }
    void TearDown() override {
        delete saveGame;
        saveGame = nullptr;
        missionKind = 1;
        netGameResult = 0;
        netPlayers[0].side = 0;
        netPlayers[1].side = 1;
        localPlayer = 0;
        ClearScreenStack();
    }
};

TEST_F(ScoreScreenTest, MissionResultShowsTheScoreLineAndTheRatingsTexts) {
    saveGame->score.points = 40;
    saveGame->score.extraPossible = 0;
    const i32 score = saveGame->GetScore();
    ScoreScreen s;
    EXPECT_EQ(s.variant, ScoreScreen::kMissionResult);
    const i32 r = ScoreRating(score, 110);
    EXPECT_EQ(Text(s.scoreLine), Entry("text\\diary.trc", 4) + std::to_string(score) + "/110");
    EXPECT_EQ(Text(s.heading), Entry("text\\score.trc", 2 * r));
    EXPECT_EQ(Text(s.memo->text), Entry("text\\score.trc", 2 * r + 1));
    EXPECT_EQ(s.memo->currentPage, 0);
    // The score is the record's 16-bit sum.
    saveGame->score.points = 0xFFFF;
    ScoreScreen wrapped;
    EXPECT_NE(Text(wrapped.scoreLine).find(std::to_string(saveGame->GetScore()) + "/"),
              std::string::npos);
    EXPECT_LT(saveGame->GetScore(), 0);
}

TEST_F(ScoreScreenTest, VariantsByMissionKindAndTheKindGoesBackToCampaign) {
    struct Case {
        i32 kind;
        i16 variant;
    };
    for (const Case c : {Case{2, ScoreScreen::kPractice}, Case{3, ScoreScreen::kTwoPlayer},
                         Case{1, ScoreScreen::kMissionResult}}) {
        missionKind = c.kind;
        PushScreen(RunMainMenu);
        PushScreen(RunScoreScreen);
        // Escape closes every variant, after the highlight came and went.
        ASSERT_EQ(platform::SetScript("wait 50\nmove 560 440\nwait 50\nsnap lit.bmp\n"
                                      "move 300 300\nwait 50\nsnap unlit.bmp\n"
                                      "key ESCAPE tap\n"),
                  0);
        RunScoreScreen();
        EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunMainMenu}) << c.kind;
        EXPECT_EQ(missionKind, 1) << c.kind;
        EXPECT_EQ(scoreScreen, nullptr);
        ClearScreenStack();
        // The exit button is lit only under the pointer (frame 6 is yellow-marked).
        rungame::Bmp lit = rungame::ReadBmpFile("lit.bmp");
        rungame::Bmp unlit = rungame::ReadBmpFile("unlit.bmp");
        ASSERT_TRUE(lit.ok && unlit.ok);
        int changed = 0;
        for (int y = 423; y < 447; ++y) {
            for (int x = 545; x < 605; ++x) {
                changed += !(lit.Pixel(x, y) == unlit.Pixel(x, y));
            }
        }
        EXPECT_GT(changed, 20) << c.kind;
    }
    // Constructed for a variant, the screen keeps it.
    ScoreScreen practice(ScoreScreen::kPractice);
    EXPECT_EQ(practice.variant, ScoreScreen::kPractice);
}

TEST_F(ScoreScreenTest, PracticeDebriefingByThePrimaryActStatus) {
    for (i8 status : {i8{0}, i8{1}, i8{-1}}) {
        saveGame->primaryActStatus = status;
        ScoreScreen s(ScoreScreen::kPractice);
        EXPECT_EQ(Text(s.memo->text), Entry("text\\EndTraining.trc", status != 0 ? 0 : 1));
    }
}

TEST_F(ScoreScreenTest, TwoPlayerOutcomeByResultAndLocalSide) {
    struct Case {
        u8 result;
        i16 side;
        i32 entry;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 1, 0}, {1, 0, 1}, {2, 0, 2}, {2, 1, 2}};
    for (const Case& c : cases) {
        netGameResult = c.result;
        localPlayer = 1;
        netPlayers[1].side = c.side;
        ScoreScreen s(ScoreScreen::kTwoPlayer);
        EXPECT_EQ(Text(s.heading), Entry("text\\winloss.trc", c.entry))
            << int(c.result) << " " << c.side;
    }
}

// ---- the award screen

// The Campaign of a finished operation: men 0..17 landed with the stick, the files 1..18.
Campaign* FinishedCampaign() {
    Campaign* c = new Campaign();
    for (i32 i = 0; i < 18; ++i) {
        c->soldiers[i].characterNumber = static_cast<i8>(i);
        c->soldiers[i].landingResult = 1;
        c->soldiers[i].fate = SoldierFate::kLanded;
    }
    return c;
}

// The image is entry index of the stills pack.
bool IsEntry(const Gef* image, const char* pack, u32 index) {
    GPK file;
    Gef entry;
    if (!image || file.Open(InfoBarPath(pack, kPathStills)) < 0 ||
        entry.LoadFromPack(file, index) != 0) {
        return false;
    }
    return image->size == entry.size &&
           std::memcmp(image->GetData(), entry.GetData(), entry.size) == 0;
}

SoldierRecord FileOf(i32 c) {
    char name[32];
    std::snprintf(name, sizeof(name), "soldier%02i.dat", c + 1);
    SoldierRecord file;
    EXPECT_TRUE(file.ReadFile(InfoBarPath(name, kPathData)));
    return file;
}

class AwardScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        saveGame = FinishedCampaign();
        ClearScreenStack();
    }
    void TearDown() override {
        delete awardScreen;
        awardScreen = nullptr;
        delete saveGame;
        saveGame = nullptr;
        ClearScreenStack();
        ResetNetLink();
    }
    AwardScreen* Open() {
        awardScreen = new AwardScreen();
        return awardScreen;
    }
};

TEST(AwardPromotion, TheTableReadFromTheLeft) {
    struct Case {
        i32 rank, v, promoted;
    };
    const Case cases[] = {
        {3, 81, 2},
        {3, 80, 3},
        {4, 81, 3},
        {4, 76, 4},
        {5, 76, 4},
        {5, 71, 5},
        {6, 81, 3},
        {6, 71, 5},
        {6, 66, 6},
        {8, 81, 4},
        {8, 76, 5},
        {8, 71, 6},
        {8, 66, 8},
        {9, 81, 5},
        {9, 76, 6},
        {9, 71, 8},
        {9, 66, 9},
        {10, 81, 6},
        {10, 76, 6},
        {10, 71, 8},
        {10, 66, 9},
        {10, 61, 10},
        {10, 60, 10},
        {11, 76, 8},
        {11, 71, 9},
        {11, 66, 10},
        {11, 61, 10},
        {11, 60, 11},
        {11, -50, 11},
        // Rank 7 and the ranks off the table never move; the captain is the top.
        {7, 200, 7},
        {7, 0, 7},
        {2, 200, 2},
        {12, 200, 12},
        {0, 99, 0},
        // v is summed as a whole number: 128 and more still promote.
        {11, 128, 8},
        {11, 300, 8},
        {9, 200, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AwardScreen::Promote(c.rank, c.v), c.promoted) << c.rank << " " << c.v;
    }
}

TEST_F(AwardScreenTest, FatesOfTheMenOutOfActionInDrawOrder) {
    Campaign& c = *saveGame;
    c.soldiers[2].fate = SoldierFate::kOutOfAction;
    c.soldiers[9].fate = SoldierFate::kOutOfAction;
    c.soldiers[9].personalScore = 120;
    c.soldiers[14].fate = SoldierFate::kOutOfAction;
    c.soldiers[14].kills = 7;
    // man 2: landed (1 < 2), no tally (7), +3; man 9: second draw 0 -> left behind, tally
    // (2 < 5): 4 kills, 12 + 24; man 14: killed (5, 5), no tally, 120 -> saturates.
    ScriptedRandom random({1, 7, 3, 5, 0, 2, 4, 24, 5, 5, 9, 20});
    c.soldiers[14].personalScore = 120;
    c.soldiers[9].personalScore = 0;
    Open();
    EXPECT_EQ(ScriptedRandom::asked,
              (std::vector<u32>{10, 10, 25, 10, 10, 10, 5, 25, 10, 10, 10, 25}));
    EXPECT_EQ(c.soldiers[2].fate, SoldierFate::kLanded);
    EXPECT_EQ(c.soldiers[2].personalScore, 3);
    EXPECT_EQ(c.soldiers[9].fate, SoldierFate::kLeftBehind);
    EXPECT_EQ(c.soldiers[9].kills, 4);
    EXPECT_EQ(c.soldiers[9].personalScore, 36);
    EXPECT_EQ(c.soldiers[14].fate, SoldierFate::kKilled);
    EXPECT_EQ(c.soldiers[14].kills, 7);
    EXPECT_EQ(c.soldiers[14].personalScore, 127);
    // The others were not touched.
    EXPECT_EQ(c.soldiers[0].fate, SoldierFate::kLanded);
    EXPECT_EQ(c.soldiers[0].personalScore, 0);
}

TEST_F(AwardScreenTest, RowsNamePromoteAndKeepRanks) {
    Campaign& c = *saveGame;
    // Page 1 holds men 3, 4, 5; page 6 men 15, 16, 17. Men 18 (T/5) and 21 (a private) are put
    // in places 3 and 4 to try the chain's ends; place 5 is killed with a high score.
    c.soldiers[3].characterNumber = 18;
    c.soldiers[3].personalScore = 127;
    c.soldiers[4].characterNumber = 21;
    c.soldiers[4].personalScore = 127;
    c.soldiers[5].characterNumber = 22;
    c.soldiers[5].personalScore = 127;
    c.soldiers[5].fate = SoldierFate::kKilled;
    AwardScreen* s = Open();
    s->NextPage();
    ASSERT_EQ(s->page, 1);
    const SoldierRecord tech = FileOf(18);
    const SoldierRecord pvt = FileOf(21);
    const SoldierRecord killed = FileOf(22);
    EXPECT_EQ(tech.Rank(), 7u);
    EXPECT_EQ(pvt.Rank(), 11u);
    // The technician never moves.
    EXPECT_EQ(s->promoted[0], 0);
    EXPECT_EQ(Text(s->nameLine[0])
                  .rfind(Entry("text\\ranks.trc", 7 + 28) + " " + tech.LastName() + ", " +
                             tech.FirstName(),
                         0),
              0u);
    // The private's v decides his new rank; the killed man keeps his.
    const i32 v = static_cast<i32>(pvt.Rating(1) + pvt.Rating(2) + pvt.Rating(5)) + 4 * 12;
    const i32 newRank = AwardScreen::Promote(11, v);
    ASSERT_NE(newRank, 11) << v;
    EXPECT_EQ(s->promoted[1], 1);
    EXPECT_EQ(Text(s->nameLine[1]).rfind(Entry("text\\ranks.trc", newRank + 28) + " ", 0), 0u);
    ASSERT_NE(s->insignia[1].GetSprite(0), nullptr);
    EXPECT_EQ(s->insignia[1].GetSprite(0)->GetX(), 134);
    EXPECT_EQ(s->insignia[1].GetSprite(0)->GetY(), 166);
    // The chevron stands at the insignia's right edge.
    EXPECT_EQ(s->promotionMark[1].GetX(), 134 + s->insignia[1].GetSprite(0)->GetWidth());
    EXPECT_EQ(s->promotionMark[1].GetY(), 166);
    EXPECT_EQ(s->promoted[2], 0);
    EXPECT_EQ(Text(s->nameLine[2]).rfind(Entry("text\\ranks.trc", killed.Rank() + 28) + " ", 0),
              0u);
    // A middle initial ends the line with its full stop.
    const std::string initial = pvt.MiddleInitial();
    if (!initial.empty()) {
        EXPECT_EQ(Text(s->nameLine[1]).substr(Text(s->nameLine[1]).size() - 3),
                  " " + initial + ".");
    }
    // The insignia is frame rank - 2; portraits are frame 3c of the portraits, at the row's
    // place.
    EXPECT_TRUE(IsEntry(s->insignia[1].GetGef(0), "usranks.gpk", static_cast<u32>(newRank - 2)));
    EXPECT_TRUE(IsEntry(s->insignia[0].GetGef(0), "usranks.gpk", 7 - 2));
    EXPECT_TRUE(IsEntry(s->portrait[2].GetGef(0), "portraits.gpk", 22 * 3));
    ASSERT_NE(s->portrait[2].GetSprite(0), nullptr);
    EXPECT_EQ(s->portrait[2].GetSprite(0)->GetY(), 324);
}

TEST_F(AwardScreenTest, MedalsByScoreAndTheWoundMedalFirst) {
    Campaign& c = *saveGame;
    c.soldiers[0].personalScore = 30; // no medal at 30
    c.soldiers[0].woundedFlag = 1;
    c.soldiers[1].personalScore = 61;
    c.soldiers[2].personalScore = 45;
    c.soldiers[2].woundedFlag = 1;
    AwardScreen* s = Open();
    EXPECT_EQ(s->woundMedal[0].image, s->medals.GetGef(0));
    EXPECT_EQ(s->woundMedal[0].GetX(), 428);
    EXPECT_EQ(s->scoreMedal[0].image, nullptr);
    EXPECT_EQ(s->woundMedal[1].image, nullptr);
    EXPECT_EQ(s->scoreMedal[1].image, s->medals.GetGef(4));
    EXPECT_EQ(s->scoreMedal[1].GetX(), 428);
    EXPECT_EQ(s->scoreMedal[1].GetY(), 165);
    // A wound medal moves the score medal to the second place.
    EXPECT_EQ(s->scoreMedal[2].image, s->medals.GetGef(2));
    EXPECT_EQ(s->scoreMedal[2].GetX(), 358);
    EXPECT_EQ(s->woundMedal[2].GetX(), 428);
    struct Frame {
        i32 score, frame;
    };
    for (const Frame f : {Frame{31, 1}, Frame{41, 2}, Frame{50, 2}, Frame{51, 3}, Frame{60, 3},
                          Frame{127, 4}, Frame{-40, 0}}) {
        c.soldiers[0].personalScore = static_cast<i8>(f.score);
        s->BuildPage();
        EXPECT_EQ(s->scoreMedal[0].image, f.frame ? s->medals.GetGef(f.frame) : nullptr) << f.score;
    }
}

TEST_F(AwardScreenTest, KillTalliesByTensThenSinglesAndVehicles) {
    Campaign& c = *saveGame;
    struct Icon {
        const Gef* image;
        i32 x, y;
        bool operator==(const Icon& o) const { return image == o.image && x == o.x && y == o.y; }
    };
    AwardScreen* s = Open();
    auto icons = [s] {
        std::vector<Icon> out;
        for (const Sprite* i : s->killIcons) {
            out.push_back(Icon{i->image, i->GetX(), i->GetY()});
        }
        return out;
    };
    const Gef* ten = s->kills.GetGef(0);
    const Gef* one = s->kills.GetGef(1);
    const Gef* tank = s->kills.GetGef(4);
    struct Case {
        i8 kills, vehicles;
        std::vector<Icon> expected;
    };
    std::vector<Icon> tenSingles;
    for (i32 i = 0; i < 10; ++i) {
        tenSingles.push_back(Icon{one, 133 + 18 * i, 134});
    }
    const Case cases[] = {
        {0, 0, {}},
        {10, 0, tenSingles},
        {11, 0, {{ten, 133, 129}, {one, 160, 134}}},
        {25,
         0,
         {{ten, 133, 129},
          {ten, 160, 129},
          {one, 187, 134},
          {one, 205, 134},
          {one, 223, 134},
          {one, 241, 134},
          {one, 259, 134}}},
        {1, 2, {{tank, 133, 105}, {tank, 170, 105}, {one, 133, 134}}},
        {-3, -2, {}},
    };
    for (const Case& k : cases) {
        c.soldiers[0].kills = k.kills;
        c.soldiers[0].vehicleKills = k.vehicles;
        s->BuildPage();
        EXPECT_TRUE(icons() == k.expected) << int(k.kills) << " " << int(k.vehicles);
    }
    // Row 2's tallies start from its own places.
    c.soldiers[0].kills = 0;
    c.soldiers[0].vehicleKills = 0;
    c.soldiers[2].kills = 11;
    c.soldiers[2].vehicleKills = 1;
    s->BuildPage();
    EXPECT_TRUE(icons() == (std::vector<Icon>{{tank, 133, 420}, {ten, 133, 444}, {one, 160, 449}}));
}

TEST_F(AwardScreenTest, StatusLinesAndBadRecordsShowNothingWrong) {
    Campaign& c = *saveGame;
    c.soldiers[0].landingResult = 2;
    c.soldiers[0].fate = SoldierFate::kCaptured;
    c.soldiers[1].landingResult = 3; // the drop flight's failed parachute
    c.soldiers[1].fate = 7;
    c.soldiers[2].characterNumber = 60;
    AwardScreen* s = Open();
    const std::string jump = Entry("text\\awards.trc", 0) + ": ";
    const std::string fate = Entry("text\\awards.trc", 1) + ": ";
    EXPECT_EQ(Text(s->statusLine1[0]), jump + Entry("text\\awards.trc", 4));
    EXPECT_EQ(Text(s->statusLine2[0]), fate + Entry("text\\awards.trc", 7));
    EXPECT_EQ(Text(s->statusLine1[1]), jump);
    EXPECT_EQ(Text(s->statusLine2[1]), fate);
    // An id outside 0..47: no portrait, insignia or name, the rest of the row as usual.
    EXPECT_EQ(s->portrait[2].GetSprite(0), nullptr);
    EXPECT_EQ(s->insignia[2].GetSprite(0), nullptr);
    EXPECT_EQ(Text(s->nameLine[2]), "");
    EXPECT_EQ(Text(s->statusLine2[2]), fate + Entry("text\\awards.trc", 9));
    c.soldiers[2].characterNumber = -1;
    s->BuildPage();
    EXPECT_EQ(Text(s->nameLine[2]), "");
}

TEST_F(AwardScreenTest, PagingStopsAtBothEndsAndTheBannerFollows) {
    AwardScreen* s = Open();
    Send(s, WM_LBUTTONUP, 560, 390); // previous on page 0
    EXPECT_EQ(s->page, 0);
    for (i32 i = 0; i < 7; ++i) {
        Send(s, WM_LBUTTONUP, 610, 390);
    }
    EXPECT_EQ(s->page, 5);
    EXPECT_EQ(s->nameLine[2].Length() > 0, true);
    Send(s, WM_LBUTTONUP, 560, 390);
    EXPECT_EQ(s->page, 4);
    // Hover: each button lights its own, the form clears it.
    Send(s, WM_MOUSEMOVE, 560, 390);
    EXPECT_EQ(s->hover, AwardScreen::kHoverPrevious);
    Send(s, WM_MOUSEMOVE, 610, 390);
    EXPECT_EQ(s->hover, AwardScreen::kHoverNext);
    Send(s, WM_MOUSEMOVE, 600, 440);
    EXPECT_EQ(s->hover, AwardScreen::kHoverExit);
    Send(s, WM_MOUSEMOVE, 300, 300);
    EXPECT_EQ(s->hover, AwardScreen::kHoverNone);
}

TEST_F(AwardScreenTest, ExitPushesTheMainMenuOnlyInSinglePlay) {
    AwardScreen* s = Open();
    PushScreen(RunBase);
    PushScreen(RunAwardScreen);
    Send(s, WM_LBUTTONUP, 600, 440);
    EXPECT_EQ(s->done, 1);
    EXPECT_EQ(Stack(), (std::vector<ScreenRunner>{RunBase, RunMainMenu}));
    ClearScreenStack();
    netLink.isStarted = [] { return true; };
    s->done = 0;
    PushScreen(RunBase);
    PushScreen(RunAwardScreen);
    Send(s, WM_KEYUP, 300, 300, VK_ESCAPE);
    EXPECT_EQ(s->done, 1);
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunBase});
}

TEST_F(AwardScreenTest, TwoPlayerSideOneReadsTheGermanTeamsFiles) {
    netLink.isStarted = [] { return true; };
    localPlayer = 0;
    netPlayers[0].side = 1;
    saveGame->soldiers[0].characterNumber = 2; // "netsold27.dat"
    AwardScreen* s = Open();
    char name[32];
    std::snprintf(name, sizeof(name), "netsold%02i.dat", 2 + 25);
    SoldierRecord file;
    ASSERT_TRUE(file.ReadFile(InfoBarPath(name, kPathData)));
    EXPECT_NE(Text(s->nameLine[0]).find(file.LastName()), std::string::npos);
    EXPECT_EQ(Text(s->nameLine[0]).rfind(Entry("text\\ranks.trc", file.Rank() + 55) + " ", 0), 0u);
    // The German ranks are off the insignia's scale: no insignia, no promotion.
    EXPECT_GE(file.Rank(), 12u);
    EXPECT_EQ(s->insignia[0].GetSprite(0), nullptr);
    EXPECT_EQ(s->promoted[0], 0);
    // The portrait is the German team's, frame (c + 24) x 3 of the two-player portraits.
    EXPECT_TRUE(IsEntry(s->portrait[0].GetGef(0), "netportr.gpk", (2 + 24) * 3));
    netPlayers[0].side = 0;
}

TEST_F(AwardScreenTest, TheRunnerEndsTheOperationAndItsFiles) {
    // Page 2: a promoted private with tallies and both medals, a sergeant with a tank, a man
    // lost in the drop and captured.
    Campaign& c = *saveGame;
    c.soldiers[3] = {1, SoldierFate::kLanded, 21, 70, 25, 1, 1};
    c.soldiers[4] = {1, SoldierFate::kLanded, 7, 35, 3, 2, 0};
    c.soldiers[5] = {0, SoldierFate::kCaptured, 30, 0, 0, 0, 1};
    currentMission = new Mission(0);
    ASSERT_EQ(saveGame->Save(), 0);
    ASSERT_EQ(currentMission->Save(), 0);
    ASSERT_TRUE(std::filesystem::exists("save/campaign.sav"));
    ASSERT_TRUE(std::filesystem::exists("save/mission.tsg"));
    PushScreen(RunAwardScreen);
    // Print Screen writes the screen as the next "scr<n>.bmp".
    mainSystem.screenshotCounter = 0;
    ASSERT_EQ(platform::SetScript("wait 50\nclick 610 390\nwait 50\nsnap page1.bmp\n"
                                  "key SNAPSHOT tap\nwait 50\nkey ESCAPE tap\n"),
              0);
    RunAwardScreen();
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunMainMenu});
    EXPECT_EQ(saveGame, nullptr);
    EXPECT_EQ(currentMission, nullptr);
    EXPECT_EQ(awardScreen, nullptr);
    EXPECT_FALSE(std::filesystem::exists("save/campaign.sav"));
    EXPECT_FALSE(std::filesystem::exists("save/mission.tsg"));
    rungame::Bmp shot = rungame::ReadBmpFile("page1.bmp");
    ASSERT_TRUE(shot.ok);
    // The page's banner over its slot and the lit next arrow over the one at rest; the
    // portraits in their frames.
    rungame::Bmp still = rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/awards.gef");
    ASSERT_TRUE(still.ok);
    EXPECT_FALSE(shot.Pixel(510, 16) == still.Pixel(510, 16));
    EXPECT_FALSE(shot.Pixel(595, 385) == still.Pixel(595, 385));
    EXPECT_FALSE(shot.Pixel(60, 60) == still.Pixel(60, 60));
    rungame::Bmp screenshot = rungame::ReadBmpFile("scr0.bmp");
    ASSERT_TRUE(screenshot.ok);
    EXPECT_EQ(screenshot.width, 640);
    EXPECT_EQ(mainSystem.screenshotCounter, 1);
}

} // namespace
