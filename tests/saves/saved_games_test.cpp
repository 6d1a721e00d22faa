// The saved games without their screen: slots written whole or not at all (every file change
// failed in turn, once and from then on), the recovery after a cut, both branches of a save and
// their loads, and the slots a load refuses without changing anything.
#include "campaign/saves/saved_games.h"
#include "campaign/saves/screen_saves.h"
#include "campaign/saves/slot_writer.h"
#include "campaign/saves/transition_map.h"
#include "model/scenario/diary_page.h"
#include "model_scenario/scenario_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace scenariotest {
namespace {

namespace fs = std::filesystem;
// Maps a path or a bare file name to the file's bytes, so two states of the disk can be compared
// as plain values.
typedef std::map<std::string, std::string> Files;

// Every file and folder under "save/", with the files' bytes.
Files Snapshot() {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator("save")) {
        const std::string path = entry.path().generic_string();
        // A folder gets a marker text in place of bytes, so an empty folder that appears or
        // vanishes also counts as a difference, and the folder can be made again later.
        files[path] = entry.is_directory() ? std::string("<folder>") : TempDir::Read(path);
    }
    return files;
}

// The files of one slot folder, by name.
Files SlotFiles(int slot) {
    Files files;
    const fs::path folder = "save/game/save" + std::to_string(slot);
    // The iterator throws on a missing folder. A slot that does not exist therefore reads as an
    // empty set, the same as a slot folder with nothing in it.
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Keyed by file name without the folder, which lets the contents of a slot be compared
        // with a set taken earlier or put back under another path.
        files[entry.path().filename().string()] = TempDir::Read(entry.path().string());
    }
    return files;
}

// The names whose bytes differ between two sets of files ("" when none).
std::string Diff(const Files& a, const Files& b) {
    std::string names;
    for (const auto& [name, bytes] : a) {
        if (!b.count(name) || b.at(name) != bytes) {
            names += name + " ";
        }
    }
    // The first loop has reported changed files and those missing from b. This one adds only what
    // b has on top, so no name is listed twice.
    for (const auto& [name, bytes] : b) {
        if (!a.count(name)) {
            names += name + " ";
        }
    }
    return names;
}

// Reads the slot's label through the profile call. A missing file, section or key gives the
// default, an empty string, so this alone does not tell an absent slot from an unlabelled one.
std::string Ini(int slot) {
    char value[64] = {};
    const std::string path = "save\\game\\save" + std::to_string(slot) + "\\save.ini";
    GetPrivateProfileStringA("SaveGame", "Description", "", value, sizeof(value), path.c_str());
    return value;
}

// Looks for the two side folders that a slot switch works with, saveN.new and saveN.old. One that
// outlives RecoverSlots means an interrupted save was not put in order.
bool StrayFolders() {
    for (const auto& entry : fs::directory_iterator("save/game")) {
        const std::string name = entry.path().filename().string();
        if (name.find(".new") != std::string::npos || name.find(".old") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Gives the page as its stored record of 3094 bytes. The tests build diary files from it and use
// it to compare two pages field for field.
std::string PageBytes(const DiaryPage& page) {
    std::vector<u8> bytes;
    ByteWriter out(bytes);
    page.Save(out);
    return testutil::AsString(bytes);
}

class SavedGames : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        for (int slot = 0; slot < kGameSlots; ++slot) {
            fs::create_directories("save/game/save" + std::to_string(slot));
        }
        currentMission = new Mission(0);
        currentDiaryPage = DiaryPage();
        saveGame->mapGrid.SetCurrent(2, 3);
    }
    void TearDown() override {
        // The failure hook is global and an assertion can end a test while it is armed. It is
        // switched off first, so that neither the clean-up nor the next test runs into it.
        platform::SetFileChangeFailure(0, false);
        ScenarioTest::TearDown();
    }
    // A campaign on the map in play at (2, 3), n pages in the working diary and a page in
    // progress.
    void CampaignInPlay(int pages) {
        Write("open.scn", OpenMap());
        new Scenario("open.scn");
        ASSERT_TRUE(currentScenario->IsLoaded());
        saveGame->diaryPageCount = static_cast<u8>(pages);
        std::string store;
        for (int i = 0; i < pages; ++i) {
            DiaryPage page;
            page.kind = 14;
            // The line number makes the pages differ, so a lost or swapped record shows up in the
            // bytes.
            page.line = static_cast<u32>(i);
            store += PageBytes(page);
        }
        // With no pages the working diary is a missing file and not an empty one. The tests later
        // check for exactly that with pages > 0.
        if (pages > 0) {
            TempDir::Write("save/pages.sav", store);
        }
        currentDiaryPage = DiaryPage();
        currentDiaryPage.AppendLine(0, "Pvt. Charlie");
    }
    static std::string Log(const char* name) { return TempDir::Read(name); }
};

// The table spells out the rule of recovery: a slot folder that exists wins over both side
// folders, without it the .old is put back, and a .new is dropped in all cases, even when it is
// the only one left.
TEST_F(SavedGames, RecoveryLeavesEachSlotThePreviousOrTheNewGame) {
    struct Case {
        const char* what;
        bool slot, old, fresh;
        const char* expected; // the save.ini the slot holds afterwards ("" none)
    } cases[] = {
        {"a lone .new: the slot never existed", false, false, true, ""},
        {"a lone .old: put back", false, true, false, "old"},
        {"slot and .old: the old goes", true, true, false, "slot"},
        {"slot and .new: the new goes", true, false, true, "slot"},
        {"all three", true, true, true, "slot"},
        {".old and .new: the old comes back", false, true, true, "old"},
    };
    for (const Case& c : cases) {
        // SetUp made an empty save4, which would count as an existing slot, and the case before
        // may have left a filled one.
        fs::remove_all("save/game/save4");
        // Both files carry the name of the folder they started in, so a slot mixed from two
        // folders would not pass the checks below.
        auto make = [](const std::string& folder, const std::string& text) {
            fs::create_directories(folder);
            TempDir::Write(folder + "/save.ini", text);
            TempDir::Write(folder + "/m01.tsm", text + " map");
        };
        if (c.slot) {
            make("save/game/save4", "slot");
        }
        if (c.old) {
            make("save/game/save4.old", "old");
        }
        if (c.fresh) {
            make("save/game/save4.new", "new");
        }
        RecoverSlots();
        EXPECT_FALSE(StrayFolders()) << c.what;
        const Files files = SlotFiles(4);
        if (c.expected[0] == '\0') {
            EXPECT_TRUE(files.empty()) << c.what;
        } else {
            // Stops here when a file is missing, since at() would throw on the absent name.
            ASSERT_EQ(files.size(), 2u) << c.what;
            EXPECT_EQ(files.at("save.ini"), c.expected) << c.what;
            EXPECT_EQ(files.at("m01.tsm"), std::string(c.expected) + " map") << c.what;
        }
    }
}

// Runs the save with the hook at every step k, once and from k on: each run either leaves the
// previous slot byte for byte and answers -1 with a log line, or (a failed clean-up after the
// switch) holds the new game; the next access leaves no stray folder.
void EverySaveStepFailsInTurn(const std::function<void()>& prepare,
                              const std::function<i32()>& save) {
    // Taken once, before anything is saved. Each later run starts from these files, but objects in
    // memory are not reset, so save has to give the same bytes when it is called again.
    const Files start = Snapshot();
    prepare();
    // Zero disarms the hook and starts its count anew. The number read after the save is then the
    // save's own file changes, and step k below means the k-th of them.
    platform::SetFileChangeFailure(0, false);
    ASSERT_EQ(save(), 0);
    const int steps = platform::FileChangesSoFar();
    const Files saved = SlotFiles(3);
    // With too few counted changes the loops below would hardly test anything and still pass.
    ASSERT_GT(steps, 3);
    // The first round fails step k alone, so the save's own clean-up can still work. The second
    // fails everything from k on, so the clean-up fails too and the order has to come from the
    // next RecoverSlots.
    for (bool fromThenOn : {false, true}) {
        int failures = 0;
        for (int k = 1; k <= steps; ++k) {
            // Back to the start: the working set and the slot as they were.
            fs::remove_all("save");
            // Folders first, in a pass of their own: the empty slot folders have to come back as
            // well, and each file needs its folder before it is written.
            for (const auto& [path, bytes] : start) {
                if (bytes == "<folder>") {
                    fs::create_directories(path);
                }
            }
            for (const auto& [path, bytes] : start) {
                if (bytes != "<folder>") {
                    TempDir::Write(path, bytes);
                }
            }
            const Files previous = SlotFiles(3);
            prepare();
            // An old log would satisfy the search below; removing it ties the message to this run.
            fs::remove("savelog.txt");
            platform::SetFileChangeFailure(k, fromThenOn);
            const i32 result = save();
            platform::SetFileChangeFailure(0, false);
            if (result == -1) {
                ++failures;
                // The missing first letter lets the search match both "Could not" and "could not".
                EXPECT_NE(TempDir::Read("savelog.txt").find("ould not"), std::string::npos)
                    << "step " << k;
            } else {
                EXPECT_EQ(result, 0);
                // Checked before the recovery: an answer of 0 means the slot folder itself already
                // holds the whole new game, even if the replaced one still lies beside it.
                EXPECT_EQ(Diff(SlotFiles(3), saved), "")
                    << "step " << k << " from then on " << fromThenOn;
            }
            // The next access puts the slot in order: the previous game after a failure.
            RecoverSlots();
            EXPECT_FALSE(StrayFolders()) << "step " << k << " from then on " << fromThenOn;
            // The answer of the save decides which game must be there. A save that says -1 and yet
            // leaves the new game fails here just as a damaged slot does.
            EXPECT_EQ(Diff(SlotFiles(3), result == -1 ? previous : saved), "")
                << "step " << k << " from then on " << fromThenOn;
        }
        // Only the removal of the replaced slot comes after the switch.
        EXPECT_GE(failures, steps - 8) << "from then on " << fromThenOn;
    }
}

TEST_F(SavedGames, EveryFailedStepOfABaseSaveLeavesThePreviousSlot) {
    // The slot held a campaign game before.
    TempDir::Write("save/game/save3/save.ini", "[SaveGame]\r\nSection=1\r\nDescription=Old\r\n");
    // Exactly one diary record of zero bytes. A base save writes neither this file nor m07.tsm, so
    // either one found beside new files would betray a slot that was overwritten in place.
    TempDir::Write("save/game/save3/pages.sav", std::string(3094, '\0'));
    TempDir::Write("save/game/save3/m07.tsm", "old map");
    TempDir::Write("save/m02.tsm", "working map");
    EverySaveStepFailsInTurn([] {}, [] { return SaveWorkingSet(3, "At the base", false); });
}

TEST_F(SavedGames, EveryFailedStepOfACampaignSaveLeavesThePreviousSlot) {
    TempDir::Write("save/game/save3/save.ini", "[SaveGame]\r\nSection=0\r\nDescription=Base\r\n");
    TempDir::Write("save/game/save3/mission.tsg", "old mission");
    // Runs before the driver takes its snapshot, so the two stored pages belong to the state that
    // each run starts from.
    CampaignInPlay(2);
    EverySaveStepFailsInTurn([] {}, [] { return SaveWorkingSet(3, "Into the hedgerows", true); });
}

TEST_F(SavedGames, EveryFailedStepOfTheBasesQuickSaveLeavesThePreviousSlot) {
    TempDir::Write("save/game/save3/save.ini", "[SaveGame]\r\nSection=1\r\nDescription=Old\r\n");
    TempDir::Write("save/game/save3/m07.tsm", "kept map");
    // The same driver for the quick save, which takes no flag for the branch. The slot's map from
    // before must survive each failure.
    EverySaveStepFailsInTurn([] {}, [] { return SaveGameFromBaseToSlot(3, "Quick"); });
}

TEST_F(SavedGames, EveryFailedStepOfTheDiaryStoreKeepsItsPages) {
    DiaryPage page;
    page.kind = 14;
    TempDir::Write("save/pages.sav", PageBytes(page) + PageBytes(page));
    const std::string before = TempDir::Read("save/pages.sav");
    platform::SetFileChangeFailure(0, false);
    // The counting run really stores a page and so changes the file, which is why each pass below
    // writes the two original records back first.
    DiaryPage::Build(&currentDiaryPage);
    const int steps = platform::FileChangesSoFar();
    ASSERT_GT(steps, 0);
    for (bool fromThenOn : {false, true}) {
        for (int k = 1; k <= steps; ++k) {
            TempDir::Write("save/pages.sav", before);
            currentDiaryPage.AppendLine(0, "Pvt. Easy");
            platform::SetFileChangeFailure(k, fromThenOn);
            DiaryPage::Build(&currentDiaryPage);
            platform::SetFileChangeFailure(0, false);
            // The stored pages must be whole after a failure at any step, including one in the
            // middle of replacing the file.
            EXPECT_EQ(TempDir::Read("save/pages.sav"), before) << "step " << k;
            EXPECT_NE(TempDir::Read("loadlog.txt").find("could not be stored"), std::string::npos);
        }
    }
}

// The program stopped dead at each change of a save in turn (ZAN_FAIL_FILE_OP, as a power cut):
// the next access finds the previous game or the new one whole, and it loads.
TEST_F(SavedGames, APowerCutAtAnyChangeLeavesALoadableSlot) {
    TempDir::Write("save/game/save3/save.ini", "[SaveGame]\r\nSection=0\r\nDescription=Old\r\n");
    // A real mission file and not a dummy text, because the previous slot has to load as well when
    // the cut comes before the switch.
    ASSERT_EQ(currentMission->Save("save\\game\\save3\\mission.tsg"), 0);
    const Files previous = SlotFiles(3);
    platform::SetFileChangeFailure(0, false);
    // Counts the changes on slot 4, so slot 3 still holds the previous game when the cuts begin.
    ASSERT_EQ(SaveWorkingSet(4, "Probe", false), 0);
    const int steps = platform::FileChangesSoFar();
    // The fast style forks the test as it stands, so the child has the mission and the slots made
    // above. The other style would start the program again.
    GTEST_FLAG_SET(death_test_style, "fast");
    int cutBeforeTheSwitch = 0;
    for (int k = 1; k <= steps; ++k) {
        const std::string cut = std::to_string(k);
        // The block runs in a child process. Its environment variable ends with it, but its file
        // changes stay on disk for the checks below. Exit code 3 shows that the cut struck; a save
        // that gets through leaves with 0 and fails the test.
        EXPECT_EXIT(
            {
                setenv("ZAN_FAIL_FILE_OP", cut.c_str(), 1);
                platform::SetFileChangeFailure(0, false);
                SaveWorkingSet(3, "New", false);
                std::exit(0);
            },
            ::testing::ExitedWithCode(3), "ZAN_FAIL_FILE_OP")
            << "change " << k;
        RecoverSlots();
        EXPECT_FALSE(StrayFolders()) << "change " << k;
        // The bytes decide which game is there. Label and load are then checked against that
        // answer, so a mixed slot cannot pass as either.
        const bool old = Diff(SlotFiles(3), previous).empty();
        cutBeforeTheSwitch += old;
        EXPECT_EQ(Ini(3), old ? "Old" : "New") << "change " << k;
        // Both games are base games with Section 0, so a load answers 0 whichever of them
        // survived.
        EXPECT_EQ(LoadGameFromSlot(3), 0) << "change " << k;
        // Back to the previous slot for the next cut.
        fs::remove_all("save/game/save3");
        fs::create_directories("save/game/save3");
        for (const auto& [name, bytes] : previous) {
            TempDir::Write("save/game/save3/" + name, bytes);
        }
    }
    // At most eight of the cuts may leave the new game. If more did, the switch would come earlier
    // than the save promises.
    EXPECT_GE(cutBeforeTheSwitch, steps - 8);
}

TEST_F(SavedGames, ABaseSaveCopiesTheWorkingSetExactlyAndLoadsBackAtTheBase) {
    TempDir::Write("save/game/save5/pages.sav", std::string(3094, '\0'));
    TempDir::Write("save/game/save5/m09.tsm", "stale");
    currentMission->companyStock.AddWeapon(4, 3);
    ASSERT_EQ(SaveWorkingSet(5, "A base game with a label much longer than thirty", false), 0);
    Files slot = SlotFiles(5);
    // Pages and maps left from the slot's earlier game must not show through, and a base save adds
    // no campaign file.
    EXPECT_EQ(slot.count("pages.sav"), 0u);
    EXPECT_EQ(slot.count("m09.tsm"), 0u);
    EXPECT_EQ(slot.count("campaign.sav"), 0u);
    EXPECT_EQ(slot.at("mission.tsg"), TempDir::Read("save/mission.tsg"));
    EXPECT_EQ(slot.at("save.ini"), TempDir::Read("save/save.ini"));
    char label[64] = {};
    GetPrivateProfileStringA("SaveGame", "Description", "", label, sizeof(label),
                             "save\\game\\save5\\save.ini");
    // The label comes back as its first 29 characters; the rest is dropped.
    EXPECT_STREQ(label, "A base game with a label much");
    EXPECT_EQ(GetPrivateProfileIntA("SaveGame", "Section", -1, "save\\game\\save5\\save.ini"), 0u);

    // A working map the slot does not have goes; the Mission comes back; the Campaign stays.
    TempDir::Write("save/m04.tsm", "working map");
    Campaign* campaign = saveGame;
    Mission* before = currentMission;
    // The stock in memory is now 3 + 1 = 4, so the 3 found after the load can only come from the
    // slot.
    currentMission->companyStock.AddWeapon(4, 1);
    EXPECT_EQ(LoadGameFromSlot(5), 0);
    EXPECT_FALSE(fs::exists("save/m04.tsm"));
    EXPECT_EQ(saveGame, campaign);
    // The old pointer is only compared, not followed, as the load has replaced the object behind
    // it.
    EXPECT_NE(currentMission, before);
    EXPECT_EQ(currentMission->companyStock.weaponCount[4], 3);
    EXPECT_NE(Log("loadlog.txt").find("Leaving LoadGame, return code 0."), std::string::npos);
}

TEST_F(SavedGames, ACampaignSaveKeepsThePageInProgressAndItsLoadRestoresIt) {
    // Without stored pages the slot's diary holds just the page in progress. With two it holds
    // three records, and the load has to split the last one off again.
    for (int pages : {0, 2}) {
        CampaignInPlay(pages);
        saveGame->landingPending = 1;
        ASSERT_EQ(SaveWorkingSet(6, "Hedgerows", true), 0) << pages;
        EXPECT_EQ(saveGame->landingPending, 0);
        const Files slot = SlotFiles(6);
        ASSERT_EQ(slot.count("pages.sav"), 1u);
        // 3094 x 1 = 3094 bytes without stored pages, 3094 x 3 = 9282 with two. The page in
        // progress is the last record, and only the slot gets it; the working file keeps its
        // length.
        EXPECT_EQ(slot.at("pages.sav").size(), 3094u * (pages + 1)) << pages;
        EXPECT_EQ(slot.at("pages.sav").substr(3094u * pages), PageBytes(currentDiaryPage));
        EXPECT_EQ(fs::exists("save/pages.sav"), pages > 0);
        if (pages > 0) {
            EXPECT_EQ(TempDir::Read("save/pages.sav").size(), 3094u * pages);
        }
        // The map of the position carries the save's description and the campaign its file.
        const std::string map = slot.at("m20.tsm");
        // The description starts at byte 32 of the header and ends at its zero byte, so the rest
        // of the map does not enter the comparison.
        EXPECT_EQ(std::string(map.c_str() + 32), "Map saved by save game.");
        EXPECT_EQ(slot.at("campaign.sav"), TempDir::Read("save/campaign.sav"));
        EXPECT_EQ(GetPrivateProfileIntA("SaveGame", "Section", -1, "save\\game\\save6\\save.ini"),
                  1u);

        delete currentScenario;
        currentScenario = nullptr;
        const DiaryPage saved = currentDiaryPage;
        // Blanked before the load, so an equal page afterwards proves that it was read from the
        // slot.
        currentDiaryPage = DiaryPage();
        Mission* mission = currentMission;
        Campaign* before = saveGame;
        // A campaign load answers 1 and works the other way round from a base load: the Campaign
        // is replaced and the Mission stays.
        EXPECT_EQ(LoadGameFromSlot(6), 1) << pages;
        EXPECT_NE(saveGame, before);
        EXPECT_EQ(currentMission, mission);
        EXPECT_EQ(saveGame->diaryPageCount, pages);
        EXPECT_EQ(PageBytes(currentDiaryPage), PageBytes(saved));
        EXPECT_EQ(fs::exists("save/pages.sav"), pages > 0);
        EXPECT_NE(Log("loadlog.txt").find("Leaving LoadGame, return code 1 - into combat."),
                  std::string::npos);
    }
}

TEST_F(SavedGames, AWorkingDiaryThatDoesNotReadIsNotCut) {
    CampaignInPlay(1);
    // 129 whole records, 399126 bytes. The length is a multiple of the record, so a check for a
    // partial record alone would let it through.
    const std::string tooLarge(3094u * 129u, '\0');
    TempDir::Write("save/pages.sav", tooLarge);
    EXPECT_EQ(SaveWorkingSet(6, "Hedgerows", true), -1);
    // A failed read must not be taken for an empty diary, or the save would cut the player's pages
    // down.
    EXPECT_EQ(TempDir::Read("save/pages.sav"), tooLarge);
    EXPECT_TRUE(SlotFiles(6).empty());
}

// A load has to check the whole slot before it touches the working set, Limbo or the game in
// memory. Each case spoils one thing in a good slot and then compares all of these with their
// state before.
TEST_F(SavedGames, HostileSlotsAreRefusedChangingNothing) {
    // A good campaign slot to spoil one way at a time.
    CampaignInPlay(1);
    ASSERT_EQ(SaveWorkingSet(2, "Good", true), 0);
    delete currentScenario;
    currentScenario = nullptr;
    const Files good = SlotFiles(2);
    // The first of the slot's two records, used as a valid building block for the diary cases.
    const std::string record = good.at("pages.sav").substr(0, 3094);

    struct Case {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"no save.ini", [] { fs::remove("save/game/save2/save.ini"); }},
        {"Section 2",
         [] { TempDir::Write("save/game/save2/save.ini", "[SaveGame]\r\nSection=2\r\n"); }},
        {"no Section", [] { TempDir::Write("save/game/save2/save.ini", "[SaveGame]\r\n"); }},
        {"a description of 40",
         [] {
             // Section stays valid here, so the overlong description is the only thing wrong.
             TempDir::Write("save/game/save2/save.ini", "[SaveGame]\r\nSection=1\r\nDescription=" +
                                                            std::string(40, 'x') + "\r\n");
         }},
        {"short campaign.sav",
         [&] {
             TempDir::Write("save/game/save2/campaign.sav", good.at("campaign.sav").substr(1));
         }},
        {"off-grid campaign.sav",
         [&] {
             std::string bytes = good.at("campaign.sav");
             // Map indexes count x + 6 * y, so columns run from 0 to 5 and 9 lies outside.
             bytes[98] = 9; // MapX
             TempDir::Write("save/game/save2/campaign.sav", bytes);
         }},
        {"no campaign.sav", [] { fs::remove("save/game/save2/campaign.sav"); }},
        {"pages.sav of a partial record",
         [&] { TempDir::Write("save/game/save2/pages.sav", record + record.substr(0, 100)); }},
        {"pages.sav with kind 40",
         [&] {
             std::string bytes = record + record;
             // The fault sits in the second record, behind a good one, so checking only the start
             // of the file is not enough.
             bytes[3094 + 8] = 40;
             TempDir::Write("save/game/save2/pages.sav", bytes);
         }},
        {"pages.sav with act 30",
         [&] {
             std::string bytes = record;
             bytes[18] = 30;
             TempDir::Write("save/game/save2/pages.sav", bytes);
         }},
        {"pages.sav with an unterminated block",
         [&] {
             std::string bytes = record;
             // Fills 1024 bytes, from 1046 to 2069, leaving no zero byte to end the text.
             std::fill(bytes.begin() + 1046, bytes.begin() + 2070, 'y');
             TempDir::Write("save/game/save2/pages.sav", bytes);
         }},
        {"Section 1 without its map", [] { fs::remove("save/game/save2/m20.tsm"); }},
        {"a map of a bad header",
         [&] {
             std::string bytes = good.at("m20.tsm");
             // Fills all 31 bytes of the header's description, up to the map's name at 63, so it
             // has no end.
             std::fill(bytes.begin() + 32, bytes.begin() + 63, 'z');
             TempDir::Write("save/game/save2/m20.tsm", bytes);
         }},
        {"a short map", [] { TempDir::Write("save/game/save2/m03.tsm", "tiny"); }},
        {"Section 0 without mission.tsg",
         [] {
             // Turns the slot into a base game, whose load needs mission.tsg. Removing a file that
             // is not there is no error, so the next line holds in either case.
             TempDir::Write("save/game/save2/save.ini", "[SaveGame]\r\nSection=0\r\n");
             fs::remove("save/game/save2/mission.tsg");
         }},
        {"Section 0 with a short mission.tsg",
         [] {
             TempDir::Write("save/game/save2/save.ini", "[SaveGame]\r\nSection=0\r\n");
             TempDir::Write("save/game/save2/mission.tsg", "short");
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all("save/game/save2");
        fs::create_directories("save/game/save2");
        for (const auto& [name, bytes] : good) {
            TempDir::Write("save/game/save2/" + name, bytes);
        }
        c.spoil();
        // Something in Limbo that a load would clear.
        Soldier* man = new Soldier();
        Limbo.Append(man);
        TempDir::Write("save/m30.tsm", "a working map");
        // Taken after the spoiling, so the damaged slot is part of what has to stay as it is.
        const Files before = Snapshot();
        Campaign* campaign = saveGame;
        Mission* mission = currentMission;
        fs::remove("loadlog.txt");
        EXPECT_EQ(LoadGameFromSlot(2), -1) << c.what;
        EXPECT_EQ(Diff(Snapshot(), before), "") << c.what;
        EXPECT_EQ(Limbo.Count(), 1u) << c.what;
        EXPECT_EQ(saveGame, campaign) << c.what;
        EXPECT_EQ(currentMission, mission) << c.what;
        EXPECT_NE(Log("loadlog.txt").find("refused"), std::string::npos) << c.what;
        // Frees the man, or the count of 1 would no longer hold in the next case.
        DeleteLimboMembers();
    }
    // The unspoilt slot loads.
    fs::remove_all("save/game/save2");
    fs::create_directories("save/game/save2");
    for (const auto& [name, bytes] : good) {
        TempDir::Write("save/game/save2/" + name, bytes);
    }
    // Shows that the refusals came from the damage and not from the slot itself. This load does
    // clear the working map that the cases left behind.
    EXPECT_EQ(LoadGameFromSlot(2), 1);
    EXPECT_FALSE(fs::exists("save/m30.tsm"));
}

} // namespace
} // namespace scenariotest
