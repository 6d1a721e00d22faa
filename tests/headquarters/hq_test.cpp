// The headquarters in-process: the list's exits and keys, the choice of an operation and the
// saved maps it deletes, the room's spots and leave, and the briefing's turns, backgrounds,
// labels and signatures.
#include "campaign/base/base.h"
#include "campaign/base/base_rooms.h"
#include "campaign/base/headquarters.h"
#include "campaign/base/hq_map.h"
#include "engine/app/options.h"
#include "engine/display/gfont.h"
#include "engine/ui/memo.h"
#include "frontend/frontend_fixture.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "platform/backend.h"
#include "run_game.h"
#include "tactical/info_bar_common.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using frontendtest::Stack;
using rungame::CountColour;

// Exercises the headquarters screens in two ways. Some tests call the handlers directly and check
// the static state of Headquarters; the others push screens, queue input with platform::SetScript,
// call the screen's runner and then examine the stack, the mission and the snapped pictures. The
// stack and the script must be ready before the runner is called, since it returns only once the
// script has made it leave. MainMenuStandIn is a bottom entry to recognise on the stack.
void MainMenuStandIn() {}

// The mission, the campaign, the list's choice and the screen stack are globals, so each test
// starts and ends with them cleared; otherwise a mission left behind would open the room where a
// test expects the list.
class HQ : public ::testing::Test {
protected:
    void SetUp() override {
        ClearScreenStack();
        ResetMissionChoice();
    }
    void TearDown() override {
        DeleteMissionAndCampaign();
        ClearScreenStack();
    }
};

// Matched exactly by CountColour: yellow is a lit name in the list, light grey a hover label in
// the room and the folder.
const rungame::Rgb kYellow{255, 255, 0};
const rungame::Rgb kLightGrey{220, 220, 220};

TEST_F(HQ, AChoiceReStacksTheBaseOnceAndShowsTheRoom) {
    struct Case {
        std::vector<ScreenRunner> before;
        std::vector<ScreenRunner> after; // once the room is left with Esc
    };
    // The base is already on the stack in the first case and absent in the second; both must end
    // with exactly one RunBase.
    const Case cases[] = {
        {{MainMenuStandIn, RunBase, RunHeadquarters}, {MainMenuStandIn, RunBase}},
        {{MainMenuStandIn, RunHeadquarters}, {MainMenuStandIn, RunBase}},
    };
    for (const Case& c : cases) {
        DeleteMissionAndCampaign();
        ClearScreenStack();
        for (ScreenRunner r : c.before) {
            PushScreen(r);
        }
        // Two DOWNs from the first name reach operation 2. The second case expects 2 as well, so
        // the list has to start from the first name again.
        ASSERT_EQ(platform::SetScript("wait 100\nkey DOWN tap\nkey DOWN tap\nkey RETURN tap\n"
                                      "wait 100\nmove 250 200\nwait 50\nsnap room.bmp\n"
                                      "key ESCAPE tap\n"),
                  0);
        // One call covers both the list and the room that follows the choice, so the script's last
        // Escape leaves the room.
        RunHeadquarters();
        ASSERT_NE(currentMission, nullptr);
        EXPECT_EQ(currentMission->missionNumber, 2u);
        EXPECT_EQ(Stack(), c.after);
        // The room's label of the hovered map table at its spot's lower left corner.
        const rungame::Bmp room = rungame::ReadBmpFile("room.bmp");
        ASSERT_TRUE(room.ok);
        EXPECT_GT(CountColour(room, 167, 266, 300, 280, kLightGrey), 5);
    }
}

TEST_F(HQ, TheListLeftWithoutAChoicePopsAndTheLeaveButtonDoesNotPopTwice) {
    for (const char* leave : {"key ESCAPE tap\n", "click 590 440\n"}) {
        ClearScreenStack();
        PushScreen(RunBase);
        PushScreen(RunHeadquarters);
        ASSERT_EQ(platform::SetScript(std::string("wait 100\n") + leave), 0);
        RunHeadquarters();
        // Leaving the list must not create a mission.
        EXPECT_EQ(currentMission, nullptr);
        EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunBase}) << leave;
    }
}

TEST_F(HQ, TheRoomsSpotsOpenTheMapAndTheBriefingAndItsLeaveReturnsToTheBase) {
    // With a mission already chosen, RunHeadquarters goes straight to the room and skips the list.
    currentMission = new Mission(0);
    struct Case {
        const char* script;
        std::vector<ScreenRunner> after;
    };
    // A spot pushes its screen and lets the room return, so RunHQMap or RunBriefing is left on top
    // of RunHeadquarters, not yet run. Leaving removes the room's own entry.
    const Case cases[] = {
        {"wait 100\nclick 250 200\n", {RunBase, RunHeadquarters, RunHQMap}},
        {"wait 100\nclick 300 410\n", {RunBase, RunHeadquarters, RunBriefing}},
        // The telephone does nothing: the room is still there for the leave button.
        {"wait 100\nclick 480 250\nwait 100\nclick 590 440\n", {RunBase}},
        {"wait 100\nkey ESCAPE tap\n", {RunBase}},
    };
    for (const Case& c : cases) {
        ClearScreenStack();
        PushScreen(RunBase);
        PushScreen(RunHeadquarters);
        ASSERT_EQ(platform::SetScript(c.script), 0);
        RunHeadquarters();
        EXPECT_EQ(Stack(), c.after) << c.script;
    }
}

TEST_F(HQ, UpAndDownWrapAndTheListHighlightsNothingUntilAsked) {
    Headquarters::selection = 0;
    // UP from the first of nine names wraps to index 8, and DOWN from there back to 0. The
    // highlight moves along, so the old name's flag has to be cleared.
    Headquarters::ListKey(VK_UP, 0);
    EXPECT_EQ(Headquarters::selection, 8);
    EXPECT_EQ(Headquarters::highlight[8], 1);
    Headquarters::ListKey(VK_DOWN, 0);
    EXPECT_EQ(Headquarters::selection, 0);
    EXPECT_EQ(Headquarters::highlight[0], 1);
    EXPECT_EQ(Headquarters::highlight[8], 0);
    // Undoes the highlight set by the direct key calls, which would otherwise show in the first
    // snap.
    ResetMissionChoice();
    // Built: the stars beside name 0, no name yellow; the pointer over name 3 lights it.
    PushScreen(RunHeadquarters);
    ASSERT_EQ(platform::SetScript("wait 100\nsnap list.bmp\nmove 470 185\nwait 50\n"
                                  "snap lit.bmp\nkey ESCAPE tap\n"),
              0);
    RunHeadquarters();
    const rungame::Bmp list = rungame::ReadBmpFile("list.bmp");
    const rungame::Bmp lit = rungame::ReadBmpFile("lit.bmp");
    ASSERT_TRUE(list.ok && lit.ok);
    // The area begins at x 380, to the right of the stars' columns 330 to 376, so the stars cannot
    // be counted as a lit name.
    EXPECT_EQ(CountColour(list, 380, 120, 560, 330, kYellow), 0);
    // The stars beside row 0.
    int star = 0;
    for (int y = 96; y <= 126; ++y) {
        for (int x = 330; x <= 376; ++x) {
            const rungame::Rgb p = list.Pixel(x, y);
            // A range and not one exact colour: strong red, fair green and little blue.
            star += p.r > 200 && p.g > 150 && p.b < 100;
        }
    }
    EXPECT_GT(star, 10);
    EXPECT_GT(CountColour(lit, 400, 178, 540, 193, kYellow), 10);
}

TEST_F(HQ, ChoosingAnOperationDeletesTheFortyTwoSavedMapsAndNothingElse) {
    std::filesystem::create_directories("save");
    // The first and last names to be deleted, the first number past them, and a file of another
    // kind.
    for (const char* name : {"save/m00.tsm", "save/m41.tsm", "save/m42.tsm", "save/mission.tsg"}) {
        // The stream is a temporary and closes at the end of the statement, so no file is still
        // open when ChooseMission deletes it.
        std::ofstream(name) << "x";
    }
    ChooseMission(4);
    EXPECT_EQ(Headquarters::done, 1);
    ASSERT_NE(currentMission, nullptr);
    EXPECT_EQ(currentMission->missionNumber, 4u);
    EXPECT_FALSE(std::filesystem::exists("save/m00.tsm"));
    EXPECT_FALSE(std::filesystem::exists("save/m41.tsm"));
    EXPECT_TRUE(std::filesystem::exists("save/m42.tsm"));
    EXPECT_TRUE(std::filesystem::exists("save/mission.tsg"));
    // Without the files it goes just the same.
    ChooseMission(5);
    EXPECT_EQ(currentMission->missionNumber, 5u);
    // The two files that survive are removed here so that later tests do not find them.
    std::filesystem::remove("save/m42.tsm");
    std::filesystem::remove("save/mission.tsg");
}

TEST_F(HQ, TheBriefingTurnsThroughTheDocumentsAndLoadsABackgroundOnlyWhenItChanges) {
    // Documents of 2, 2 and 3 pages.
    GMemo memos[3];
    const i32 pages[3] = {2, 2, 3};
    for (i32 d = 0; d < 3; ++d) {
        // Turning needs only the page counts, so the memos get no text.
        memos[d].pageCount = pages[d];
        Headquarters::documents[d] = &memos[d];
    }
    Headquarters::briefingDocument = 0;
    Headquarters::briefingPage = 0;
    Headquarters::shownBackground = 0;
    Headquarters::backgroundLoads = 0;
    // The state expected after each turn; loads is a running total, not the loads of that one
    // step.
    struct Step {
        bool forward;
        i32 document, page, background, loads;
    };
    // Turning on from the last page of one document to the first of the next keeps the background:
    // (0, 1) and (1, 0) both use 1, so loads stays at 3. Going on to (1, 1) needs background 2 and
    // makes it 4.
    const Step steps[] = {
        {false, 0, 0, 0, 0}, // nothing before the first page
        {true, 0, 1, 1, 1},  {false, 0, 0, 0, 2}, {true, 0, 1, 1, 3},
        {true, 1, 0, 1, 3}, // the same background: not loaded again
        {false, 0, 1, 1, 3}, {true, 1, 0, 1, 3},  {true, 1, 1, 2, 4},
        {true, 2, 0, 2, 4},  {true, 2, 1, 3, 5},  {true, 2, 2, 3, 5},
        {true, 2, 2, 3, 5}, // the last page stays
        {false, 2, 1, 3, 5}, {false, 2, 0, 2, 6}, {false, 1, 1, 2, 6},
    };
    for (const Step& s : steps) {
        if (s.forward) {
            Headquarters::TurnForward();
        } else {
            Headquarters::TurnBack();
        }
        EXPECT_EQ(Headquarters::briefingDocument, s.document);
        EXPECT_EQ(Headquarters::briefingPage, s.page);
        EXPECT_EQ(Headquarters::shownBackground, s.background);
        EXPECT_EQ(Headquarters::backgroundLoads, s.loads);
    }
    // The memos are locals of this test, so the shared pointers must be cleared before they go out
    // of scope.
    for (GMemo*& memo : Headquarters::documents) {
        memo = nullptr;
    }
}

TEST_F(HQ, TheFolderShowsItsPageLabelsAndTheSignatureOnADocumentsLastPage) {
    currentMission = new Mission(0);
    // The company's briefing as the folder paginates it.
    GMemo company;
    // Font, rectangle and text all decide the page count, so they must match the folder's own;
    // otherwise the script would stop on the wrong page.
    company.SetFont(BarFont(kFontCourierNew, 1, 0));
    company.SetRect(329, 111, 524, 390);
    company.SetText(LoadTextEntry("text\\hq.trc", 0));
    ASSERT_GE(company.pageCount, 2);
    std::string script = "wait 100\nmove 400 300\nwait 50\nsnap first.bmp\n";
    // LEFT turns forward, so pageCount - 1 presses reach the last page: one press for two pages.
    for (i32 p = 1; p < company.pageCount; ++p) {
        script += "key LEFT tap\n";
    }
    // The pointer moves to the left half to bring up that side's label. RIGHT then turns one page
    // back for the third snap.
    script += "move 100 300\nwait 50\nsnap last.bmp\nkey RIGHT tap\nwait 50\nsnap back.bmp\n"
              "key ESCAPE tap\n";
    PushScreen(RunBase);
    PushScreen(RunBriefing);
    ASSERT_EQ(platform::SetScript(script), 0);
    RunBriefing();
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunBase});
    const rungame::Bmp first = rungame::ReadBmpFile("first.bmp");
    const rungame::Bmp last = rungame::ReadBmpFile("last.bmp");
    const rungame::Bmp back = rungame::ReadBmpFile("back.bmp");
    ASSERT_TRUE(first.ok && last.ok && back.ok);
    // "Next page" under the right half; nothing under the left on the first page.
    EXPECT_GT(CountColour(first, 323, 422, 450, 436, kLightGrey), 5);
    EXPECT_EQ(CountColour(first, 36, 416, 200, 430, kLightGrey), 0);
    EXPECT_GT(CountColour(last, 36, 416, 200, 430, kLightGrey), 5);
    // The signature (blue ink) at x 320 on the last page only.
    auto blue = [](const rungame::Bmp& snap) {
        int n = 0;
        for (int y = 100; y < 420; ++y) {
            for (int x = 320; x < 440; ++x) {
                const rungame::Rgb p = snap.Pixel(x, y);
                // Blue must clearly exceed red and green, so light grey (220, 220, 220) and white
                // do not count although their blue is above 150.
                n += p.b > 150 && p.b > p.r + 60 && p.b > p.g + 40;
            }
        }
        return n;
    };
    EXPECT_GT(blue(last), 20);
    EXPECT_EQ(blue(first), 0);
    // The signature must also vanish again when the last page is turned back.
    EXPECT_EQ(blue(back), 0);
}

} // namespace
