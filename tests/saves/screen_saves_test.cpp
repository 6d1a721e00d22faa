// The screen saves and the base's quick save and load without their screen: the four file
// layouts byte by byte, round trips, the preparations of a load, refusals that leave the Mission
// as it was, every failed file change, and what the base's F2 and F3 touch.
#include "base/bytes.h"
#include "campaign/saves/load_save_screen.h"
#include "campaign/saves/saved_games.h"
#include "campaign/saves/screen_saves.h"
#include "campaign/saves/slot_writer.h"
#include "model/scenario/limbo.h"
#include "model_scenario/scenario_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace scenariotest {
namespace {

namespace fs = std::filesystem;

// Serialises the Mission through its own Write, so two states compare in one step. A field that
// Write leaves out can't show up as a difference here.
std::string MissionBytes(const Mission& mission) {
    ByteWriter out;
    mission.Write(out);
    return testutil::AsString(out.Buffer());
}

// The cast makes a stored count compare as signed. There is no bounds check: four bytes must exist
// from `at`, which the callers get from the size assertion at the top of the layout test.
i32 I32At(const std::vector<u8>& bytes, size_t at) {
    return static_cast<i32>(LoadU32(&bytes[at]));
}

// Each test starts from the same hand-filled Mission, whose counts differ from table to table, so
// two tables written in the wrong order show up as wrong numbers.
class ScreenSaves : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        for (const char* folder :
             {"save/barracks", "save/qm", "save/armory", "save/assembly", "save/airfield"}) {
            fs::create_directories(folder);
        }
        for (int slot = 0; slot < kGameSlots; ++slot) {
            fs::create_directories("save/game/save" + std::to_string(slot));
        }
        currentMission = new Mission(0);
        Mission& m = *currentMission;
        m.chosen[0] = 4;
        m.chosen[1] = 47;
        m.chosenCount = 2;
        m.slots[0].slotStatus = kPlaceChosen;
        m.slots[0].kit.AddWeapon(5, 1);
        m.slots[0].kit.AddClips(5, 3);
        m.slots[0].kit.AddEquipment(2, 1);
        // 47 is the last slot: the barracks file holds (20290 - 82) / 421 = 48 of them. A wrong
        // record size anywhere before it would shift this seat away from its expected offset.
        m.slots[47].seat = 7;
        m.slots[47].unused[3] = 0x5A;
        m.bags[1].bagStatus = 2;
        m.bags[1].contents.AddEquipment(1, 4);
        m.missionSupply.SetEquipmentCount(0, 11);
        m.missionSupply.SetWeaponCount(0, 12);
        m.missionSupply.SetClipCount(0, 13);
        m.companyStock.SetEquipmentCount(0, 21);
        m.companyStock.SetWeaponCount(0, 22);
        m.companyStock.SetClipCount(0, 23);
        // Weight and capacity are set directly and after the counts, so the values looked for in
        // the file are exactly 777 and 888, unrelated to what the stock holds.
        m.companyStock.weightInUse = 777;
        m.companyStock.capacity = 888;
    }
    void TearDown() override {
        // The failure setting belongs to the platform layer, not to the fixture. A test that stops
        // early on an ASSERT would otherwise leave file changes failing for whatever runs next.
        platform::SetFileChangeFailure(0, false);
        ScenarioTest::TearDown();
    }
    // Builds the file image in memory from the current Mission without touching the disk, so
    // layouts can be checked, and damaged copies made, independently of SaveScreenFile.
    static std::vector<u8> Built(ScreenSaveKind kind) {
        SaveGameHeader header;
        header.version = kScreenSaveVersion;
        header.six = 0;
        std::strncpy(header.description, "Label", sizeof(header.description) - 1);
        return ScreenSaveFile::Build(kind, header, *currentMission);
    }
};

TEST_F(ScreenSaves, FileLayoutsAreByteForByte) {
    for (ScreenSaveKind kind :
         {ScreenSaveKind::kBarracks, ScreenSaveKind::kQuartermaster, ScreenSaveKind::kArmory,
          ScreenSaveKind::kAssemblyArea, ScreenSaveKind::kAirfield}) {
        const std::vector<u8> b = Built(kind);
        // An ASSERT because the fixed offsets below index straight into the buffer, and a shorter
        // one would be read past its end.
        ASSERT_EQ(b.size(), ScreenSaveFile::SizeOf(kind));
        EXPECT_EQ(LoadU32(&b[0]), 4096u);
        for (size_t i = 4; i < 32; ++i) {
            ASSERT_EQ(b[i], 0) << "reserved byte " << i;
        }
        // The label starts at 32 and the body at 63, which leaves 31 bytes including the
        // terminating zero this conversion stops at.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[32])), "Label");
    }
    EXPECT_EQ(ScreenSaveFile::SizeOf(ScreenSaveKind::kBarracks), 20290u);
    EXPECT_EQ(ScreenSaveFile::SizeOf(ScreenSaveKind::kQuartermaster), 239u);
    EXPECT_EQ(ScreenSaveFile::SizeOf(ScreenSaveKind::kArmory), 639u);
    EXPECT_EQ(ScreenSaveFile::SizeOf(ScreenSaveKind::kAirfield), 21876u);

    const std::vector<u8> barracks = Built(ScreenSaveKind::kBarracks);
    // The stick takes 18 one-byte slot numbers, 63 to 80, then its count at 81. The slots follow
    // from 82, 421 bytes each: status at 0, seat at 4, the unused bytes at 8 and the kit at 16.
    EXPECT_EQ(barracks[63], 4);
    EXPECT_EQ(barracks[64], 47);
    EXPECT_EQ(barracks[81], 2);
    EXPECT_EQ(I32At(barracks, 82), kPlaceChosen);
    EXPECT_EQ(I32At(barracks, 82 + 47 * 421 + 4), 7); // the seat
    EXPECT_EQ(barracks[82 + 47 * 421 + 8 + 3], 0x5A); // an unused byte kept
    EXPECT_EQ(I32At(barracks, 82 + 16 + 5 * 4), 1);   // slot 0's weapon 5

    // The quartermaster and the armory: the supply before the stock.
    const std::vector<u8> qm = Built(ScreenSaveKind::kQuartermaster);
    // 22 equipment counts of four bytes make 88, so the stock begins at 63 + 88 = 151 and the file
    // ends at 239.
    EXPECT_EQ(I32At(qm, 63), 11);
    EXPECT_EQ(I32At(qm, 151), 21);
    const std::vector<u8> armory = Built(ScreenSaveKind::kArmory);
    // Weapons and clips have 36 counts each, 144 bytes a table: 63, 207, 351 and 495, ending at
    // 639.
    EXPECT_EQ(I32At(armory, 63), 12);
    EXPECT_EQ(I32At(armory, 207), 13);
    EXPECT_EQ(I32At(armory, 351), 22);
    EXPECT_EQ(I32At(armory, 495), 23);

    // The assembly area and the airfield: the bags, then the stock before the supply, each with
    // its weight and capacity.
    const std::vector<u8> assembly = Built(ScreenSaveKind::kAssemblyArea);
    // Both kinds give identical bytes, so the offsets checked on one hold for the other too.
    EXPECT_EQ(assembly, Built(ScreenSaveKind::kAirfield));
    // The bags start where a barracks file would end, at 20290, and take 409 bytes each, so bag 1
    // is at 20699. Inside it 36 weapons and 36 clips come before the equipment, hence 72 * 4. The
    // weight is at 376, the capacity at 380 and the status at 384.
    EXPECT_EQ(I32At(assembly, 20699 + 72 * 4 + 1 * 4), 4); // bag 1's equipment 1
    EXPECT_EQ(I32At(assembly, 20699 + 384), 2);            // bag 1's status
    EXPECT_EQ(I32At(assembly, 21108 + 72 * 4), 21);
    EXPECT_EQ(I32At(assembly, 21108 + 376), 777);
    EXPECT_EQ(I32At(assembly, 21108 + 380), 888);
    // A stock or supply block is 384 bytes with no status behind it: 21108 + 384 = 21492, and
    // another 384 gives the full 21876.
    EXPECT_EQ(I32At(assembly, 21492 + 72 * 4), 11);
}

TEST_F(ScreenSaves, RoundTripsAndTheLoadsPreparations) {
    const std::string saved = MissionBytes(*currentMission);
    for (ScreenSaveKind kind : {ScreenSaveKind::kAssemblyArea, ScreenSaveKind::kAirfield}) {
        ASSERT_EQ(SaveScreenFile(kind, 4, "Whole stick"), 0);
        // One value is spoiled in each of the stick, the bags and the stock, so a load that
        // skipped one of these parts could not match the saved bytes.
        currentMission->chosenCount = 0;
        currentMission->bags[1].bagStatus = 0;
        currentMission->companyStock.capacity = 1;
        ASSERT_EQ(LoadScreenFile(kind, 4), 0);
        EXPECT_EQ(MissionBytes(*currentMission), saved);
    }

    // Barracks: the kits go back to the stock and the loaded slots bring their own, so the
    // items are in both places afterwards.
    ASSERT_EQ(SaveScreenFile(ScreenSaveKind::kBarracks, 2, "Roster"), 0);
    // Taken before the load because a barracks file carries no stock: whatever changes in it comes
    // from the kits handed back, here one weapon 5 and three clips.
    const i32 stockWeapons = currentMission->companyStock.weaponCount[5];
    const i32 stockWeight = currentMission->companyStock.weightInUse;
    ASSERT_EQ(LoadScreenFile(ScreenSaveKind::kBarracks, 2), 0);
    EXPECT_EQ(currentMission->companyStock.weaponCount[5], stockWeapons + 1);
    EXPECT_EQ(currentMission->companyStock.clipCount[5], 3);
    EXPECT_GT(currentMission->companyStock.weightInUse, stockWeight);
    EXPECT_EQ(currentMission->slots[0].kit.weaponCount[5], 1);
    EXPECT_EQ(currentMission->chosenCount, 2);

    // Quartermaster: every man's equipment 0, weights untouched; the counts set raw.
    ASSERT_EQ(SaveScreenFile(ScreenSaveKind::kQuartermaster, 1, "Stores"), 0);
    // The weights are read before the 99 goes in and compared after the load. The kit keeps its
    // old weight although its equipment is gone, so from here on weight and contents no longer
    // agree.
    const i32 kitWeight = currentMission->slots[0].kit.weightInUse;
    const i32 supplyWeight = currentMission->missionSupply.weightInUse;
    currentMission->missionSupply.SetEquipmentCount(0, 99);
    ASSERT_EQ(LoadScreenFile(ScreenSaveKind::kQuartermaster, 1), 0);
    EXPECT_EQ(currentMission->slots[0].kit.equipmentCount[2], 0);
    EXPECT_EQ(currentMission->slots[0].kit.weightInUse, kitWeight);
    EXPECT_EQ(currentMission->slots[0].kit.weaponCount[5], 1);
    EXPECT_EQ(currentMission->missionSupply.equipmentCount[0], 11);
    EXPECT_EQ(currentMission->missionSupply.weightInUse, supplyWeight);

    // Armory: every man's weapons and clips 0, weights untouched.
    ASSERT_EQ(SaveScreenFile(ScreenSaveKind::kArmory, 1, "Guns"), 0);
    // This step relies on the quartermaster load having left weapon 5 in the kit; otherwise the
    // zeros below would prove nothing.
    ASSERT_EQ(LoadScreenFile(ScreenSaveKind::kArmory, 1), 0);
    EXPECT_EQ(currentMission->slots[0].kit.weaponCount[5], 0);
    EXPECT_EQ(currentMission->slots[0].kit.clipCount[5], 0);
    EXPECT_EQ(currentMission->slots[0].kit.weightInUse, kitWeight);
    EXPECT_EQ(currentMission->missionSupply.weaponCount[0], 12);
}

TEST_F(ScreenSaves, RefusedFilesLeaveTheMissionAsItWas) {
    const std::vector<u8> good = Built(ScreenSaveKind::kAssemblyArea);
    struct Case {
        const char* what;
        std::vector<u8> bytes;
    };
    std::vector<u8> versioned = good;
    // Stored low byte first, 4096 is 00 10 00 00. Changing the second byte to 0x11 makes it 4352,
    // while the size and everything else stay valid.
    versioned[1] = 0x11;
    std::vector<u8> negative = good;
    StoreU32(&negative[21108], 0xFFFFFFFFu); // a stock count below zero
    std::vector<u8> badStick = good;
    // The stick has room for 18 slot numbers, so a count of 30 would reach into the slots behind
    // it.
    badStick[81] = 30; // chosen count
    const Case cases[] = {
        {"one byte short", std::vector<u8>(good.begin(), good.end() - 1)},
        {"another version", versioned},
        {"a negative count", negative},
        {"a chosen count of 30", badStick},
    };
    for (const Case& c : cases) {
        TempDir::Write("save/assembly/6.sav", testutil::AsString(c.bytes));
        // Taken anew for each case, so a change is blamed on the file that caused it.
        const std::string before = MissionBytes(*currentMission);
        EXPECT_EQ(LoadScreenFile(ScreenSaveKind::kAssemblyArea, 6), -1) << c.what;
        EXPECT_EQ(MissionBytes(*currentMission), before) << c.what;
    }
    EXPECT_EQ(LoadScreenFile(ScreenSaveKind::kAssemblyArea, 12), -1) << "no file";
    EXPECT_NE(TempDir::Read("savelog.txt").find("refused"), std::string::npos);
}

TEST_F(ScreenSaves, EveryFailedStepKeepsThePreviousFile) {
    for (ScreenSaveKind kind :
         {ScreenSaveKind::kBarracks, ScreenSaveKind::kQuartermaster, ScreenSaveKind::kArmory,
          ScreenSaveKind::kAssemblyArea, ScreenSaveKind::kAirfield}) {
        const std::string path = std::string(LoadSaveFolder(static_cast<i32>(kind))) + "3.sav";
        // The path is kept for messages, while the copy with forward slashes is the one used to
        // write and read the file.
        std::string file = path;
        std::replace(file.begin(), file.end(), '\\', '/');
        TempDir::Write(file, "previous");
        platform::SetFileChangeFailure(0, false);
        ASSERT_EQ(SaveScreenFile(kind, 3, "x"), 0);
        // The clean save counts how many file changes this kind makes, so the loops below cover
        // each of them even if the number of steps changes later.
        const int steps = platform::FileChangesSoFar();
        // Failing one step alone lets the clean-up after it succeed; failing from that step on
        // makes the clean-up fail as well. The old file must survive both.
        for (bool fromThenOn : {false, true}) {
            for (int k = 1; k <= steps; ++k) {
                TempDir::Write(file, "previous");
                platform::SetFileChangeFailure(k, fromThenOn);
                EXPECT_EQ(SaveScreenFile(kind, 3, "x"), -1) << path << " step " << k;
                // Lifted before the file is read back and before the next round writes "previous"
                // again.
                platform::SetFileChangeFailure(0, false);
                EXPECT_EQ(TempDir::Read(file), "previous") << path << " step " << k;
            }
        }
    }
}

TEST_F(ScreenSaves, TheBasesQuickSaveAndLoadTouchOnlyTheirFiles) {
    // The slot held a campaign game: its maps, campaign and diary stay; the label is the one
    // typed.
    TempDir::Write("save/game/save7/save.ini", "[SaveGame]\r\nSection=1\r\nDescription=Old\r\n");
    TempDir::Write("save/game/save7/m03.tsm", "slot map");
    TempDir::Write("save/game/save7/pages.sav", std::string(3094, '\0'));
    TempDir::Write("save/game/save7/campaign.sav", "slot campaign");
    ASSERT_EQ(SaveGameFromBaseToSlot(7, "Typed at the base"), 0);
    EXPECT_EQ(TempDir::Read("save/game/save7/m03.tsm"), "slot map");
    EXPECT_EQ(TempDir::Read("save/game/save7/campaign.sav"), "slot campaign");
    EXPECT_EQ(TempDir::Read("save/game/save7/pages.sav").size(), 3094u);
    // The save leaves the same Mission in the working set and in the slot.
    EXPECT_EQ(TempDir::Read("save/game/save7/mission.tsg"), TempDir::Read("save/mission.tsg"));
    char label[40] = {};
    GetPrivateProfileStringA("SaveGame", "Description", "", label, sizeof(label),
                             "save\\game\\save7\\save.ini");
    EXPECT_STREQ(label, "Typed at the base");

    // F3: the working maps go; the campaign file, the diary and Limbo stay.
    TempDir::Write("save/m05.tsm", "working map");
    TempDir::Write("save/campaign.sav", "working campaign");
    TempDir::Write("save/pages.sav", "working diary");
    // Limbo needs a man in it, or a load that emptied it would go unnoticed.
    Limbo.Append(new Soldier());
    Mission* before = currentMission;
    ASSERT_EQ(LoadGameFromBaseSlot(7), 0);
    // A successful load puts another Mission object in place, so a pointer kept from before no
    // longer names the current one. The refusals below must keep the same object.
    EXPECT_NE(currentMission, before);
    EXPECT_FALSE(fs::exists("save/m05.tsm"));
    EXPECT_EQ(TempDir::Read("save/campaign.sav"), "working campaign");
    EXPECT_EQ(TempDir::Read("save/pages.sav"), "working diary");
    EXPECT_EQ(Limbo.Count(), 1u);

    // A slot saved during a campaign, or with a Mission that does not read, deletes nothing.
    TempDir::Write("save/game/save8/save.ini", "[SaveGame]\r\nSection=1\r\n");
    // The Mission in slot 8 is a good one, so Section=1 alone has to cause the refusal. Slot 9 is
    // the reverse: an acceptable section with a Mission too short to read. Slot 10 is given no
    // files by this test.
    TempDir::Write("save/game/save8/mission.tsg", TempDir::Read("save/mission.tsg"));
    TempDir::Write("save/game/save9/save.ini", "[SaveGame]\r\nSection=0\r\n");
    TempDir::Write("save/game/save9/mission.tsg", "short");
    // Written again because the successful load deleted it. It is not renewed between the three
    // refusals, so once one deletes it, the later ones report it as well.
    TempDir::Write("save/m05.tsm", "working map");
    for (int slot : {8, 9, 10}) {
        Mission* kept = currentMission;
        EXPECT_EQ(LoadGameFromBaseSlot(slot), -1) << slot;
        EXPECT_EQ(currentMission, kept);
        EXPECT_TRUE(fs::exists("save/m05.tsm")) << slot;
    }
}

} // namespace
} // namespace scenariotest
