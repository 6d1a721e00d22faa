// The Mission: a new operation's roster, grid and supply drawn in order, the inventories'
// arithmetic, and the mission file saved and read back, with hostile files refused.
#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "model/scenario/mission.h"
#include "platform/win32.h"

#include "test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixes the generator's sequence for the current second, so no re-seed interrupts it.
void SeedRandom(unsigned seed) {
    randomSeedSecond = static_cast<i32>(crt::time(nullptr));
    crt::srand(seed);
}

std::vector<u8> Bytes(const Mission& mission) {
    ByteWriter out;
    mission.Write(out);
    return out.Buffer();
}

// ---- the new operation ------------------------------------------------------------------------

// The constructor's draws replayed from the generator: roster, offsets, weapons, equipment.
struct ExpectedMission {
    i32 status[kRosterPlaces];
    u32 columnOffset;
    u32 rowOffset;
    i32 weapons[kWeaponKinds];
    i32 equipment[kEquipmentKinds];
};

ExpectedMission Replay(unsigned seed, u32 operation) {
    // The operation indexes WeaponSupply unchecked, so it must have a row there. The order of the
    // steps below has to match the constructor's: each draw moves the generator, and one added,
    // dropped or swapped shifts everything after it.
    SeedRandom(seed);
    auto draw = [](i32 n) { return crt::rand() % n; };
    ExpectedMission e{};
    for (i32& s : e.status) {
        // The zero from e{} would mean filled, so every place is emptied to -1 first; otherwise
        // the loops below would find no free place and never end.
        s = -1;
    }
    const i32 officers = 11 + draw(3);
    for (i32 filled = 0; filled < officers;) {
        // The first two officers land in places 0 to 2, the next two in 3 to 5 and the rest in 6
        // to 17. A draw that hits a taken place is spent but fills nothing, so the number of draws
        // depends on the seed. At most 13 - 4 = 9 officers share the last 12 places, so a free one
        // remains.
        const i32 place = filled < 2 ? draw(3) : filled < 4 ? 3 + draw(3) : 6 + draw(12);
        if (e.status[place] == -1) {
            e.status[place] = 0;
            ++filled;
        }
    }
    const i32 enlisted = 23 + draw(3);
    for (i32 filled = 0; filled < enlisted;) {
        // 23 to 25 men go into the 30 places 18 to 47, again drawing anew when a place is taken.
        const i32 place = 18 + draw(30);
        if (e.status[place] == -1) {
            e.status[place] = 0;
            ++filled;
        }
    }
    e.columnOffset = static_cast<u32>(draw(3));
    e.rowOffset = static_cast<u32>(draw(3));
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        const SupplyRange r = WeaponSupply[operation][k];
        // Both ends of the range count, hence the + 1: a range of 12 to 18 becomes 12 + draw(7). A
        // kind whose least equals its most still spends a draw, as draw(1) is 0 but moves the
        // generator.
        e.weapons[k] = r.least + draw(r.most - r.least + 1);
    }
    for (i32 k = 0; k < kEquipmentKinds; ++k) {
        const SupplyRange r = EquipmentSupply[k];
        e.equipment[k] = r.least + draw(r.most - r.least + 1);
    }
    return e;
}

TEST(NewMission, DrawsInOrderAndEveryKindDraws) {
    for (unsigned seed : {1u, 7u, 1234u}) {
        for (u32 operation : {0u, 4u, 8u}) {
            const ExpectedMission e = Replay(seed, operation);
            // The next number marks where the replay left the generator, so nothing may draw
            // between Replay and this line. A constructor that drew once more or once less would
            // be out of step and almost surely give another number.
            const int after = crt::rand();
            SeedRandom(seed);
            const Mission mission(operation);
            EXPECT_EQ(crt::rand(), after) << "the constructor takes exactly its draws";
            for (i32 p = 0; p < kRosterPlaces; ++p) {
                EXPECT_EQ(mission.slots[p].slotStatus, e.status[p]) << p;
                EXPECT_EQ(mission.slots[p].seat, -1);
            }
            EXPECT_EQ(mission.mapColumnOffset, e.columnOffset);
            EXPECT_EQ(mission.mapRowOffset, e.rowOffset);
            for (i32 k = 0; k < kWeaponKinds; ++k) {
                EXPECT_EQ(mission.missionSupply.weaponCount[k], e.weapons[k]) << k;
            }
            for (i32 k = 0; k < kEquipmentKinds; ++k) {
                EXPECT_EQ(mission.missionSupply.equipmentCount[k], e.equipment[k]) << k;
            }
            // The grid is a window of 7 rows and 6 columns on a larger table. With offsets up to 2
            // it reads as far as row 8 and column 7.
            for (i32 row = 0; row < kGridRows; ++row) {
                for (i32 column = 0; column < kGridColumns; ++column) {
                    EXPECT_EQ(
                        mission.mapGrid.GetCell(column, row),
                        MissionMapTable[operation][e.rowOffset + row][e.columnOffset + column]);
                }
            }
        }
    }
}

TEST(NewMission, RosterFillsTheRightBunks) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        const Mission mission(0);
        auto count = [&](i32 from, i32 to) {
            i32 n = 0;
            for (i32 p = from; p <= to; ++p) {
                n += mission.slots[p].slotStatus == 0;
                EXPECT_TRUE(mission.slots[p].slotStatus == 0 || mission.slots[p].slotStatus == -1);
            }
            return n;
        };
        EXPECT_EQ(count(0, 2), 2);
        EXPECT_EQ(count(3, 5), 2);
        const i32 officers = count(0, 17);
        EXPECT_GE(officers, 11);
        EXPECT_LE(officers, 13);
        const i32 enlisted = count(18, 47);
        EXPECT_GE(enlisted, 23);
        EXPECT_LE(enlisted, 25);
    }
}

TEST(NewMission, UnsetFieldsAndCapacities) {
    SeedRandom(3);
    const Mission mission(2);
    EXPECT_EQ(mission.missionNumber, 2u);
    EXPECT_EQ(mission.chosenCount, 0);
    for (i8 place : mission.chosen) {
        EXPECT_EQ(place, -1);
    }
    EXPECT_EQ(mission.mapGrid.MapX, 0);
    EXPECT_EQ(mission.mapGrid.MapY, 0);
    for (const SoldierSlot& slot : mission.slots) {
        EXPECT_EQ(slot.kit.capacity, kSoldierCapacity);
        EXPECT_EQ(slot.kit.weightInUse, 0);
        EXPECT_EQ(slot.drop.outcome, 2);
    }
    for (const BagSlot& bag : mission.bags) {
        EXPECT_EQ(bag.contents.capacity, kBagCapacity);
        EXPECT_EQ(bag.bagStatus, 0);
    }
    EXPECT_EQ(mission.companyStock.capacity, kStockCapacity);
    EXPECT_EQ(mission.companyStock.weightInUse, 0);
    EXPECT_EQ(mission.missionSupply.capacity, kStockCapacity);
}

TEST(NewMission, AnOperationWithoutATableGetsAnEmptyGridAndSupply) {
    // Operation 9 has no tables, so the replay runs on operation 0. That works because a kind
    // takes one draw whatever its range, which leaves the generator at the same point.
    const ExpectedMission e = Replay(21, 0);
    const int after = crt::rand();
    SeedRandom(21);
    const Mission mission(9);
    EXPECT_EQ(crt::rand(), after); // the same draws as a known operation
    for (u16 number : mission.mapGrid.mapNumbers) {
        EXPECT_EQ(number, 0);
    }
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        EXPECT_EQ(mission.missionSupply.weaponCount[k], 0);
        EXPECT_EQ(mission.missionSupply.clipCount[k], 0);
    }
    // Equipment ranges do not depend on the operation, so this part of the supply is filled even
    // here. The match also shows that the weapon draws are still spent; if they were skipped,
    // equipment would take earlier numbers.
    EXPECT_EQ(mission.missionSupply.equipmentCount[9], e.equipment[9]);
}

TEST(NewMission, GridWindowsAtTheOffsetCorners) {
    bool sawTopLeft = false;
    bool sawBottomRight = false;
    // The constructor draws the offsets itself, so seeds are tried until both corners among the
    // nine pairs have come up. The flags checked after the loop keep the test from passing without
    // having compared anything.
    for (unsigned seed = 1; seed < 400 && !(sawTopLeft && sawBottomRight); ++seed) {
        SeedRandom(seed);
        const Mission mission(0);
        std::vector<u16> firstRow;
        for (i32 column = 0; column < kGridColumns; ++column) {
            firstRow.push_back(mission.mapGrid.GetCell(column, 0));
        }
        if (mission.mapColumnOffset == 0 && mission.mapRowOffset == 0) {
            sawTopLeft = true;
            EXPECT_EQ(firstRow, (std::vector<u16>{97, 98, 17, 6, 211, 66}));
            // Cell (5, 6) is the window's far corner: row 6, column 5 of the table at offsets 0
            // and 0, and row 8, column 7 at offsets 2 and 2.
            EXPECT_EQ(mission.mapGrid.GetCell(5, 6), 233);
        }
        if (mission.mapColumnOffset == 2 && mission.mapRowOffset == 2) {
            sawBottomRight = true;
            EXPECT_EQ(firstRow, (std::vector<u16>{190, 12, 4, 79, 3, 13}));
            EXPECT_EQ(mission.mapGrid.GetCell(5, 6), 86);
        }
    }
    EXPECT_TRUE(sawTopLeft);
    EXPECT_TRUE(sawBottomRight);
}

TEST(NewMission, OperationZeroSupply) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        const Mission mission(0);
        const Inventory& supply = mission.missionSupply;
        EXPECT_GE(supply.weaponCount[5], 12);
        EXPECT_LE(supply.weaponCount[5], 18);
        EXPECT_EQ(supply.clipCount[5], 100);
        EXPECT_GE(supply.equipmentCount[9], 162);
        EXPECT_LE(supply.equipmentCount[9], 324);
        i32 clipWeight = 0;
        for (i32 k = 0; k < kWeaponKinds; ++k) {
            if (k >= kFirearmKinds || supply.weaponCount[k] == 0) {
                EXPECT_EQ(supply.clipCount[k], 0) << k;
            }
            clipWeight += supply.clipCount[k] * ClipUnitWeights[k];
        }
        // clips only for the company's own firearms: kind 1 (nation 1) never, 9 (nation 0) when
        // stocked
        EXPECT_EQ(supply.clipCount[1], 0);
        EXPECT_EQ(supply.clipCount[9], supply.weaponCount[9] > 0 ? 100 : 0);
        // only the clips were added; the counts were set without weight
        EXPECT_EQ(supply.weightInUse, clipWeight);
    }
}

// ---- inventory --------------------------------------------------------------------------------

TEST(InventoryCounts, AddRemoveSetAndCapacity) {
    Inventory kit;
    kit.capacity = kSoldierCapacity;
    EXPECT_EQ(kit.AddWeapon(23, 2), 0);   // 8 each
    EXPECT_EQ(kit.AddClips(25, 3), 0);    // 5 each
    EXPECT_EQ(kit.AddClips(33, 4), 0);    // explosive kinds weigh 1 a clip
    EXPECT_EQ(kit.AddEquipment(7, 1), 0); // 4
    EXPECT_EQ(kit.weightInUse, 16 + 15 + 4 + 4);

    // Asking for more than is held is refused whole: the two weapons stay and the weight is
    // unchanged.
    EXPECT_EQ(kit.RemoveWeapon(23, 3), -1);
    EXPECT_EQ(kit.weaponCount[23], 2);
    EXPECT_EQ(kit.weightInUse, 39);
    EXPECT_EQ(kit.RemoveWeapon(23, 2), 0);
    EXPECT_EQ(kit.weaponCount[23], 0);
    EXPECT_EQ(kit.weightInUse, 23);
    EXPECT_EQ(kit.RemoveEquipment(7, 2), -1);
    EXPECT_EQ(kit.RemoveClips(25, 3), 0);
    EXPECT_EQ(kit.weightInUse, 8);

    // The Set calls store a count without touching the weight, which stays at 8: four clips of 1
    // and one item of 4.
    EXPECT_EQ(kit.SetWeaponCount(16, 5), 0);
    EXPECT_EQ(kit.SetClipCount(16, 5), 0);
    EXPECT_EQ(kit.SetEquipmentCount(9, 5), 0);
    EXPECT_EQ(kit.weightInUse, 8);

    // 8 + 49 = 57 fits, one more unit does not
    EXPECT_FALSE(kit.WouldExceed(kItemEquipment, 2, 49));
    EXPECT_TRUE(kit.WouldExceed(kItemEquipment, 2, 50));
    EXPECT_FALSE(kit.WouldExceed(kItemWeapon, 23, 6));    // 56
    EXPECT_FALSE(kit.WouldExceed(kItemEquipment, 7, 12)); // 48 more: 56
    EXPECT_TRUE(kit.WouldExceed(kItemEquipment, 7, 13));  // 60
    EXPECT_TRUE(kit.WouldExceed(kItemWeapon, 23, 7));     // 64
    // An unknown item type or kind answers false even for 1000 units, so false alone does not mean
    // that the item can be added; AddWeapon itself turns kind 36 down with -1.
    EXPECT_FALSE(kit.WouldExceed(3, 0, 1000));
    EXPECT_FALSE(kit.WouldExceed(kItemWeapon, 36, 1000));

    kit.Clear();
    EXPECT_EQ(kit.weightInUse, 0);
    EXPECT_EQ(kit.weaponCount[16], 0);
    EXPECT_EQ(kit.capacity, kSoldierCapacity);
}

TEST(InventoryCounts, UnitWeightsFollowTheItemRecords) {
    for (i32 k = 0; k < kFirearmKinds; ++k) {
        EXPECT_EQ(WeaponUnitWeights[k], kWeaponRecords[k].weight) << k;
        EXPECT_EQ(ClipUnitWeights[k], kClipRecords[k].weight) << k;
    }
    for (i32 k = kFirearmKinds; k < kWeaponKinds; ++k) {
        // Explosives continue the firearms' numbering but have a record table of their own, so the
        // index is shifted down by kFirstExplosiveType. Their clips have a fixed weight of 1.
        EXPECT_EQ(WeaponUnitWeights[k], kExplosiveRecords[k - kFirstExplosiveType].weight) << k;
        EXPECT_EQ(ClipUnitWeights[k], 1) << k;
    }
    for (i32 k = 0; k < kEquipmentKinds; ++k) {
        EXPECT_EQ(EquipmentUnitWeights[k], kEquipmentRecords[k].weight) << k;
    }
}

TEST(InventoryCounts, KindsOutOfRangeAnswerMinusOne) {
    Inventory kit;
    // Weapon and clip kinds run 0 to 35 and equipment kinds 0 to 21, so 36 and 22 are the first
    // past the end. The Remove calls with a count of 0 show that a bad kind is rejected even when
    // nothing would be taken.
    const std::vector<std::function<int()>> calls = {
        [&] { return kit.AddWeapon(-1, 1); },       [&] { return kit.AddWeapon(36, 1); },
        [&] { return kit.AddClips(36, 1); },        [&] { return kit.AddEquipment(22, 1); },
        [&] { return kit.RemoveWeapon(36, 0); },    [&] { return kit.RemoveClips(-5, 0); },
        [&] { return kit.RemoveEquipment(22, 0); }, [&] { return kit.SetWeaponCount(36, 1); },
        [&] { return kit.SetClipCount(-1, 1); },    [&] { return kit.SetEquipmentCount(22, 1); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i](), -1) << i;
    }
    EXPECT_EQ(kit.weightInUse, 0);
}

TEST(MapGridCells, CurrentMapAndPositions) {
    MapGrid grid;
    for (i32 i = 0; i < kGridCells; ++i) {
        // Each cell holds its own index, so a number read back names its cell: column 5, row 6 is
        // 6 x 6 + 5 = 41.
        grid.mapNumbers[i] = static_cast<u16>(i);
    }
    grid.SetCurrent(5, 6);
    EXPECT_EQ(grid.CurrentMap(), 41);
    EXPECT_EQ(grid.CurrentIndex(), 41);
    grid.SetCell(2, 3, 777);
    EXPECT_EQ(grid.GetCell(2, 3), 777);
    EXPECT_EQ(grid.mapNumbers[3 * 6 + 2], 777);
    // off the grid: nothing stored, nothing read past the record
    grid.SetCell(6, 0, 1);
    grid.SetCell(0, 7, 1);
    EXPECT_EQ(grid.GetCell(-1, 0), 0);
    grid.SetCurrent(6, 0);
    // A position off the grid gives map 0, neither the 41 of the earlier position nor the 6 that
    // index 6 holds.
    EXPECT_EQ(grid.CurrentMap(), 0);
    EXPECT_EQ(grid.mapNumbers[6], 6);
}

// ---- the mission file -------------------------------------------------------------------------

class MissionFile : public ::testing::Test {
protected:
    void SetUp() override {
        CreateDirectoryA("save", nullptr);
        SeedRandom(11);
        saved = std::make_unique<Mission>(1);
        saved->chosenCount = 18;
        for (i32 i = 0; i < 18; ++i) {
            // The stick takes places 47 down to 30, and each slot gets its stick index as its
            // seat, so list and seats agree. Eighteen entries and seat 17 are also the largest
            // values the loader accepts.
            saved->chosen[i] = static_cast<i8>(47 - i);
            saved->slots[47 - i].slotStatus = 1;
            saved->slots[47 - i].seat = i;
        }
        saved->slots[30].kit.AddWeapon(5, 1);
        saved->slots[30].drop = {6, 2, 3, 4, 29, 0};
        saved->bags[1].contents.AddClips(5, 20);
        saved->bags[1].bagStatus = 3;
        saved->mapGrid.SetCurrent(3, 4);
        ASSERT_EQ(saved->Save(), 0);
        bytes = TempDir::Read("save/mission.tsg");
    }

    // Writes the saved record changed by edit to the mission file.
    void WriteEdited(const std::function<void(std::string&)>& edit) {
        // Editing a copy leaves bytes valid, so the faults of one case never carry over into the
        // next.
        std::string changed = bytes;
        edit(changed);
        TempDir::Write("save/mission.tsg", changed);
    }

    TempDir dir;
    std::unique_ptr<Mission> saved;
    std::string bytes;
};

TEST_F(MissionFile, SavedAndReadBackWhole) {
    // The size is a head of 25 bytes, 48 slots of 421, two bags of 409, two inventories of 384,
    // the grid's 92 and two offsets of 4.
    ASSERT_EQ(bytes.size(), 21919u);
    EXPECT_EQ(bytes, testutil::AsString(Bytes(*saved)));
    EXPECT_FALSE(std::filesystem::exists("save/mission.tsg.new"));
    SeedRandom(99);
    // A different seed and operation make this record unlike the saved one, so a match below has
    // to come from the file.
    Mission loaded(0);
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_EQ(Bytes(loaded), Bytes(*saved));
    // saved again: the same bytes
    ASSERT_EQ(loaded.Save(), 0);
    EXPECT_EQ(TempDir::Read("save/mission.tsg"), bytes);
}

TEST_F(MissionFile, MissingFileAnswersMinusOne) {
    std::filesystem::remove("save/mission.tsg");
    SeedRandom(5);
    Mission mine(6);
    const std::vector<u8> before = Bytes(mine);
    EXPECT_EQ(mine.Load(), -1);
    EXPECT_EQ(Bytes(mine), before);
}

TEST_F(MissionFile, HostileFilesAreRefusedAndTheRecordKept) {
    auto putI32 = [](size_t offset, i32 value) {
        return [offset, value](std::string& b) {
            StoreU32(reinterpret_cast<u8*>(&b[offset]), static_cast<u32>(value));
        };
    };
    auto putByte = [](size_t offset, u8 value) {
        return [offset, value](std::string& b) { b[offset] = static_cast<char>(value); };
    };
    // Slot 5 starts at 2130. A slot's kit is at +16, with weapon counts at +0, clip counts at +144
    // and equipment counts at +288. A bag opens with its contents, so bag0 + 409 + 288 + 4 x 21 is
    // the last equipment kind of the second bag.
    const size_t slot5 = 25 + 5 * 421;
    const size_t bag0 = 20233;
    struct Case {
        const char* name;
        std::function<void(std::string&)> edit;
    };
    // The bad stick place 48 goes into entry 17, which is checked because the saved count is 18.
    // The negative counts hit first, middle and last kinds in kit, bag, stock and supply, so each
    // of these inventories has to be checked over its whole length.
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"one byte short", [](std::string& b) { b.pop_back(); }},
        {"one byte long", [](std::string& b) { b.push_back('\0'); }},
        {"twice the size", [](std::string& b) { b += b; }},
        {"operation 9", putI32(0, 9)},
        {"operation -1", putI32(0, -1)},
        {"chosen count 19", putByte(24, 19)},
        {"stick place 48", putByte(6 + 17, 48)},
        {"stick place -2", putByte(6, 0xFE)},
        {"slot status 2", putI32(slot5, 2)},
        {"slot status -2", putI32(slot5, -2)},
        {"seat 18", putI32(slot5 + 4, 18)},
        {"seat -2", putI32(slot5 + 4, -2)},
        {"negative kit weapon count", putI32(slot5 + 16 + 4 * 3, -1)},
        {"negative kit clip count", putI32(slot5 + 16 + 144 + 4 * 35, -1)},
        {"negative bag equipment count", putI32(bag0 + 409 + 288 + 4 * 21, -7)},
        {"negative stock count", putI32(21051, -1)},
        {"negative supply count", putI32(21435 + 288, -1)},
        {"map column 6", putI32(21819 + 84, 6)},
        {"map row 7", putI32(21819 + 88, 7)},
        {"map row -1", putI32(21819 + 88, -1)},
        {"column offset 3", putI32(21911, 3)},
        {"row offset 3", putI32(21915, 3)},
    };
    for (const Case& c : cases) {
        WriteEdited(c.edit);
        SeedRandom(5);
        Mission mine(6);
        const std::vector<u8> before = Bytes(mine);
        EXPECT_EQ(mine.Load(), -1) << c.name;
        EXPECT_EQ(Bytes(mine), before) << c.name;
    }
    EXPECT_NE(TempDir::Read("loadlog.txt").find("Mission file save\\mission.tsg refused"),
              std::string::npos);
}

TEST_F(MissionFile, StaleStickEntriesBeyondTheCountAreAccepted) {
    // Stick entries are checked only up to chosenCount: with a count of 2, entry 10 may hold 127
    // although places end at 47, and it is kept as read. Code that walks chosen must therefore
    // stop at chosenCount. The slots still hold 18 seats, so the count is not compared with them
    // either.
    WriteEdited([](std::string& b) {
        b[24] = 2;
        b[6 + 10] = static_cast<char>(0x7F);
    });
    SeedRandom(5);
    Mission mine(6);
    EXPECT_EQ(mine.Load(), 0);
    EXPECT_EQ(mine.chosenCount, 2);
    EXPECT_EQ(mine.chosen[10], 0x7F);
}

} // namespace
