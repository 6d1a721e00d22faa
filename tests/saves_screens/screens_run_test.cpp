// The load/save screen and the diary screen on a started game, headless, each in a process of its
// own: driven by window messages through the message pump as the player's hand would give them.
// The load/save screen: titles by mode, the labels of both slot kinds, a save and its load, Esc
// in each mode, yes with no choice, the label's length and Print Screen while typing. The diary:
// the page laid out from its record, the arrows, the keys that do nothing, and no pages.
#include "campaign/frontend/diary_screen.h"
#include "campaign/saves/load_save_screen.h"
#include "campaign/saves/saved_games.h"
#include "engine/display/gpk.h"
#include "engine/ui/memo.h"
#include "model/scenario/campaign.h"
#include "model/scenario/diary_page.h"
#include "model/scenario/mission.h"
#include "platform/win32.h"
#include "tactical_infobar/started_game.h"
#include "hand.h"
#include "run_game.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> failures;
void Check(bool ok, const std::string& what) {
    if (!ok) {
        failures.push_back(what);
    }
}

int Finish() {
    for (const std::string& failure : failures) {
        std::fprintf(stderr, "failed: %s\n", failure.c_str());
    }
    std::exit(failures.empty() ? 0 : 1);
}

using testhand::Hand;

// A started game in a scratch directory with a save tree of its own and, beside the data set's
// texts, a diary heading pack.
void StartInScratch() {
    infobartest::StartGame();
    fs::remove("save");
    fs::remove("text");
    fs::create_directories("text");
    for (const auto& entry : fs::directory_iterator(fs::path(ZAN_DATA_DIR) / "text")) {
        fs::create_symlink(entry.path(), fs::path("text") / entry.path().filename());
    }
    if (!fs::exists("text/diary.trc")) {
        std::vector<std::vector<uint8_t>> headings;
        for (const char* h : {"Left the map:", "Joined us:", "Casualties:", "Missions", "Score"}) {
            headings.emplace_back(h, h + std::strlen(h));
        }
        TempDir::Write("text/diary.trc", testutil::BuildPack(headings));
    }
    for (const char* folder : {"save/game", "save/barracks", "save/qm", "save/armory",
                               "save/assembly", "save/airfield"}) {
        fs::create_directories(folder);
    }
    for (int slot = 0; slot < 14; ++slot) {
        fs::create_directories("save/game/save" + std::to_string(slot));
    }
}

String PackText(const char* pack, int index) {
    GPK file;
    String text;
    if (file.Open(pack) > 0) {
        text.LoadResource(file, index);
        file.Close();
    }
    return text;
}

std::string Ini(int slot, const char* key) {
    char value[64] = {};
    const std::string path = "save\\game\\save" + std::to_string(slot) + "\\save.ini";
    GetPrivateProfileStringA("SaveGame", key, "", value, sizeof(value), path.c_str());
    return value;
}

constexpr i32 kSlot1X = 100, kSlot1Y = 170; // slot 1, left column
constexpr i32 kSlot3X = 100, kSlot3Y = 262; // slot 3
constexpr i32 kSlot9X = 400, kSlot9Y = 218; // slot 9, right column
constexpr i32 kYesX = 528, kYesY = 444;
constexpr i32 kNoX = 600, kNoY = 444;

void LoadSaveScreenRun() {
    alarm(60);
    TempDir dir;
    StartInScratch();
    currentMission = new Mission(0);

    // Titles by mode; the labels of a game slot from its "save.ini", of a screen save from its
    // header.
    TempDir::Write("save/game/save9/save.ini",
                   "[SaveGame]\r\nSection=0\r\nDescription=Ninth of June\r\n");
    std::string header(63, '\0');
    header.replace(32, 12, "Barracks six");
    TempDir::Write("save/barracks/6.sav", header + std::string(100, '\1'));
    for (int mode = 0; mode < 12; ++mode) {
        LoadSaveScr screen(mode);
        Check(screen.title == PackText("text\\loadsave.trc", mode),
              "the title of mode " + std::to_string(mode));
        if (mode == 0) {
            Check(screen.slots[9].text == "Ninth of June", "a game slot's label");
            Check(screen.slots[6].text.IsEmpty(), "an empty game slot");
        }
        if (mode == 2) {
            Check(screen.slots[6].text == "Barracks six", "a screen save's label");
            Check(screen.slots[9].text.IsEmpty(), "a missing screen save");
        }
    }

    Hand hand;
    // Save mode: choose slot 3, type a label too long for the field, Print Screen, Enter.
    hand.Click(kSlot3X, kSlot3Y);
    hand.Type("Carentan road at dusk, with the lot of them");
    hand.Key(VK_SNAPSHOT);
    hand.Key(VK_RETURN);
    Check(SaveGame() == 0, "the save");
    Check(Ini(3, "Description") == "Carentan road at dusk, with t", "the label cut to 29");
    Check(Ini(3, "Section") == "0", "saved at the base");
    Check(fs::exists("scr0.bmp"), "Print Screen while typing");
    // The shot: the chosen slot framed in yellow, its label typed in light grey, the other
    // labels in yellow.
    const rungame::Bmp shot = rungame::ReadBmpFile("scr0.bmp");
    const rungame::Rgb yellow{255, 255, 0};
    Check(shot.ok && shot.Pixel(200, 251) == yellow && shot.Pixel(200, 277) == yellow &&
              shot.Pixel(28, 264) == yellow,
          "the chosen slot's frame");
    int typed = 0, label = 0;
    for (int y = 258; y < 275; ++y) {
        for (int x = 38; x < 290; ++x) {
            typed += shot.Pixel(x, y) == rungame::Rgb{220, 220, 220};
        }
    }
    for (int y = 214; y < 231; ++y) {
        for (int x = 350; x < 600; ++x) {
            label += shot.Pixel(x, y) == rungame::Rgb{220, 220, 0};
        }
    }
    Check(typed > 40, "the typed label in light grey");
    Check(label > 40, "slot 9's label in yellow");

    // Load mode: choose slot 3, yes: the base.
    hand.Click(kSlot3X, kSlot3Y);
    hand.Click(kYesX, kYesY);
    Mission* before = currentMission;
    Check(LoadGame() == 0, "the load goes on at the base");
    Check(currentMission != before, "a new Mission");

    // Load mode: typing changes only the label shown; Esc after a choice cancels.
    hand.Click(kSlot9X, kSlot9Y);
    hand.Type("zz");
    hand.Key(VK_ESCAPE);
    Check(LoadGame() == -1, "Esc cancels the load");
    // Save mode: Esc only drops the choice; a key with nothing chosen then cancels.
    hand.Click(kSlot1X, kSlot1Y);
    hand.Type("gone");
    hand.Key(VK_ESCAPE);
    hand.Key('A');
    const std::string before1 = TempDir::Read("save/game/save1/save.ini");
    Check(SaveGame() == -1, "the save cancelled");
    Check(TempDir::Read("save/game/save1/save.ini") == before1, "slot 1 untouched");
    // Yes with nothing chosen, and no.
    hand.Click(kYesX, kYesY);
    Check(LoadGame() == -1, "yes with no choice");
    hand.Click(kSlot9X, kSlot9Y);
    hand.Click(kNoX, kNoY);
    Check(SaveGame() == -1, "no");
    Check(Ini(9, "Description") == "Ninth of June", "slot 9 untouched");

    // A screen save's accept: the path and the header.
    {
        LoadSaveScr screen(3);
        screen.saveFlag = 1;
        hand.Click(kSlot9X, kSlot9Y);
        hand.Type("Stick");
        hand.Click(kYesX, kYesY);
        Check(screen.Run() == 9, "slot 9 chosen");
        Check(screen.path == "save\\barracks\\9.sav", "the path");
        Check(screen.header.version == 4096 && screen.header.six == 0 &&
                  std::string(screen.header.description) == "Stick",
              "the header");
    }
    Finish();
}

TEST(LoadSaveScreenRun, SavesLoadsAndCancelsAsTheHandGivesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadSaveScreenRun(), ::testing::ExitedWithCode(0), "");
}

std::string PageRecord(const DiaryPage& page) {
    std::vector<u8> bytes;
    ByteWriter out(bytes);
    page.Save(out);
    return testutil::AsString(bytes);
}

void DiaryScreenRun() {
    alarm(60);
    TempDir dir;
    StartInScratch();
    fs::create_directories("save");
    // Three pages: the first with every text, the second without civilians or casualties and
    // without its first side act, the newest a page of kind 0.
    DiaryPage first;
    first.clock = DDayTime{0, 30, 2, 0};
    first.score = 12;
    first.possible = 110;
    first.kind = 1;
    first.line = 3;
    first.primaryAct = 3;
    first.primaryStatus = 1;
    first.secondaryActs[0] = 13;
    first.secondaryStatus[0] = 0xFF;
    first.secondaryActs[1] = 9;
    first.secondaryStatus[1] = 1;
    first.AppendLine(0, "Pvt. Able");
    first.AppendLine(1, "Sgt. Baker");
    first.AppendLine(2, "Jean Dupont");
    DiaryPage second;
    second.kind = 14;
    second.line = 2;
    second.primaryAct = 0;
    second.secondaryActs[0] = DiaryPage::kNone;
    second.secondaryActs[1] = 10;
    second.secondaryStatus[1] = 1;
    second.AppendLine(0, "Cpl. Dog");
    DiaryPage third;
    third.clock = DDayTime{0, 5, 6, 1};
    third.kind = 0;
    TempDir::Write("save/pages.sav", PageRecord(first) + PageRecord(second) + PageRecord(third));
    saveGame->diaryPageCount = 3;

    const String headings[5] = {PackText("text\\diary.trc", 0), PackText("text\\diary.trc", 1),
                                PackText("text\\diary.trc", 2), PackText("text\\diary.trc", 3),
                                PackText("text\\diary.trc", 4)};
    {
        DiaryScr screen;
        Check(screen.currentPage == 2, "opens on the newest page");
        Check(screen.right->text == "D-Day + 1, 0605", "kind 0: the date alone");
        Check(screen.titleLines[0].IsEmpty() || screen.titleLines[0] == "     ",
              "no primary act on page 2");

        screen.currentPage = 0;
        screen.SetupPage();
        std::string left = std::string(headings[0].Text()) + "\n\tPvt. Able\n" +
                           headings[1].Text() + "\n\tJean Dupont\n" + headings[2].Text() +
                           "\n\tSgt. Baker\n\n" + headings[4].Text() + "\t12/110";
        Check(screen.left->text == left.c_str(),
              "the left page: " + std::string(screen.left->text.Text()));
        const String entry = PackText("text\\MissCom.trc", 3);
        const std::string right = std::string("D-Day, 0230\n\n\t") + entry.Text();
        Check(screen.right->text == right.c_str(), "the right page");
        Check(screen.titleLines[0] ==
                  (std::string("     ") + PackText("text\\MisTitles.trc", 3).Text()).c_str(),
              "the primary title");
        Check(screen.titleLines[1] ==
                  (std::string("     ") + PackText("text\\MisTitles.trc", 13).Text()).c_str(),
              "the first side title");
        Check(screen.checks[0] == 1 && screen.checks[1] == 0 && screen.checks[2] == 1,
              "the checks of the started acts");

        screen.currentPage = 1;
        screen.SetupPage();
        left = std::string(headings[0].Text()) + "\n\tCpl. Dog\n\n" + headings[4].Text() + "\t0/0";
        Check(screen.left->text == left.c_str(), "no civilians or casualties, no headings");
        Check(screen.titleLines[1] ==
                  (std::string("     ") + PackText("text\\MisTitles.trc", 10).Text()).c_str(),
              "a missing side act moves the next up");
        Check(screen.titleLines[2].IsEmpty(), "the third line empty");
    }

    // The arrows and the keys, as the hand gives them.
    Hand hand;
    hand.Click(340, 435); // next on the newest page: nothing
    hand.Click(297, 435); // previous: page 1
    hand.Key(VK_ESCAPE);  // keys do nothing
    hand.Key(VK_RETURN);
    hand.Click(297, 435); // page 0
    hand.Click(297, 435); // previous on the first page: nothing
    hand.Click(340, 435); // page 1
    hand.Move(600, 445);
    hand.Key(VK_SNAPSHOT);
    hand.Click(600, 445); // exit
    {
        DiaryScr screen;
        screen.Run();
        Check(screen.currentPage == 1,
              "the arrows moved to page 1, got " + std::to_string(screen.currentPage));
        Check(screen.done == 1, "the exit ended it");
    }
    Check(fs::exists("scr0.bmp"), "Print Screen on the diary");

    // No pages: both memos empty.
    saveGame->diaryPageCount = 0;
    {
        DiaryScr screen;
        Check(screen.left->text.IsEmpty() && screen.right->text.IsEmpty(), "no pages: empty");
    }
    // An unreadable record: empty pages.
    saveGame->diaryPageCount = 5;
    {
        DiaryScr screen;
        Check(screen.currentPage == 4 && screen.left->text.IsEmpty(), "a missing record: empty");
    }
    Finish();
}

TEST(DiaryScreenRun, LaysOutEachPageAndLeafsThroughThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DiaryScreenRun(), ::testing::ExitedWithCode(0), "");
}

} // namespace
