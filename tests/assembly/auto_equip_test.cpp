// The auto-equip's passes on a stick and a stock set up for each case: the views that gate them,
// the clips that go with a weapon, the room rule, the counters, a second press, empty positions,
// the rations of the standard issue and the explosives' cursor.
#include "assembly_fixture.h"

#include "campaign/base/armory_rules.h"
#include "model/objects/items.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using assemblytest::Operation;

constexpr u32 kBazooka = 1u << 3;
constexpr u32 kMachineGun = 1u << 4;
constexpr u32 kExplosives = 1u << 5;

struct Press {
    SoldierSummary summaries[kStickSize];
    void Run(Operation& op, i32 view) { assembly::AutoEquipPasses(*op.mission, view, summaries); }
};

// A stock with some of everything.
void FillStock(Inventory& stock) {
    for (i32 e = 0; e < kEquipmentKinds; ++e) {
        stock.AddEquipment(e, 40);
    }
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        stock.AddWeapon(k, 6);
        stock.AddClips(k, 60);
    }
}

// What left the stock: equipment kinds and weapon kinds with anything moved.
std::set<i32> MovedWeaponKinds(const Inventory& before, const Inventory& after) {
    std::set<i32> kinds;
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        if (before.weaponCount[k] != after.weaponCount[k] ||
            before.clipCount[k] != after.clipCount[k]) {
            kinds.insert(k);
        }
    }
    return kinds;
}

bool EquipmentMoved(const Inventory& before, const Inventory& after) {
    for (i32 e = 0; e < kEquipmentKinds; ++e) {
        if (before.equipmentCount[e] != after.equipmentCount[e]) {
            return true;
        }
    }
    return false;
}

TEST(AutoEquip, TheViewChoosesThePasses) {
    struct Case {
        i32 view;
        bool equipment;
        std::set<i32> weapons;
    };
    const std::vector<Case> cases = {
        {0, false, {}},       {1, false, {}},
        {3, true, {}},        {4, false, {13, 18, 19, 20, 21, 22}},
        {7, false, {25, 26}}, // bag 0 fills with kind 25 first
        {5, false, {9, 10}},  {6, false, {5}},
        {8, false, {29}},     {9, false, {30, 31, 33, 34, 35}},
    };
    for (const Case& c : cases) {
        Operation op = Operation::FullStick();
        FillStock(op.stock());
        Press press;
        for (i32 p = 0; p < kStickSize; ++p) {
            press.summaries[p].skillFlags = kBazooka | kMachineGun | kExplosives;
        }
        const Inventory before = op.stock();
        press.Run(op, c.view);
        EXPECT_EQ(EquipmentMoved(before, op.stock()), c.equipment) << "view " << c.view;
        // Only the view's own kinds move (as far as room allows), and some of them do.
        const std::set<i32> moved = MovedWeaponKinds(before, op.stock());
        for (i32 k : moved) {
            EXPECT_TRUE(c.weapons.count(k)) << "view " << c.view << " moved kind " << k;
        }
        EXPECT_EQ(moved.empty(), c.weapons.empty()) << "view " << c.view;
    }
}

TEST(AutoEquip, ClipsGoWithEachWeaponAsTheStockAllows) {
    // 20 weapons of kind 5 and 30 clips: one clip each in the first sweep.
    Operation op = Operation::FullStick();
    op.stock().AddWeapon(5, 20);
    op.stock().AddClips(5, 30);
    Press press;
    press.Run(op, 6);
    for (i32 p = 0; p < kStickSize; ++p) {
        EXPECT_EQ(op.kit(p).weaponCount[5], 1) << p;
        EXPECT_EQ(op.kit(p).clipCount[5], 1) << p;
        EXPECT_EQ(assemblySideArms[p], 1) << p;
    }
    EXPECT_EQ(op.stock().weaponCount[5], 2);
    EXPECT_EQ(op.stock().clipCount[5], 12);
    // No weapons of a kind: the table's figure; clips short of one each: none.
    Inventory stock;
    stock.AddClips(9, 7);
    EXPECT_EQ(assembly::ClipsWithWeapon(stock, 9), ClipsPerWeapon[9]);
    stock.AddWeapon(9, 8);
    EXPECT_EQ(assembly::ClipsWithWeapon(stock, 9), 0);
    stock.SetClipCount(9, -3);
    EXPECT_EQ(assembly::ClipsWithWeapon(stock, 9), 0);
}

TEST(AutoEquip, RoomIsTestedBeforeEachUnit) {
    Operation op({0, 1, 2});
    op.stock().AddWeapon(9, 3);
    op.stock().AddClips(9, 15);
    op.kit(0).weightInUse = 56; // below his 57: he takes the weapon and goes past
    op.kit(1).weightInUse = 57; // full: his weapon and its clips go into bag 0
    Press press;
    press.Run(op, 5);
    const i32 w = WeaponUnitWeights[9];
    EXPECT_EQ(op.kit(0).weaponCount[9], 1);
    EXPECT_EQ(op.kit(0).weightInUse, 56 + w); // then no room for his clips
    EXPECT_EQ(op.kit(0).clipCount[9], 0);
    EXPECT_EQ(op.kit(1).weaponCount[9], 0);
    EXPECT_EQ(op.bag(0).weaponCount[9], 1);
    EXPECT_EQ(op.bag(0).clipCount[9], 10); // his clips and the first man's overflow
    EXPECT_EQ(op.kit(2).clipCount[9], 5);
    EXPECT_EQ(assemblyMainWeapons[0], 1);
    EXPECT_EQ(assemblyMainWeapons[1], 1);
}

// The road's completed stick had a man with a carbine and no clips: the carbine took him to his
// capacity and bag 0 was full, so its clips stayed in the stock for a hand move.
TEST(AutoEquip, ClipsStayInTheStockWhenTheManAndBagZeroAreFull) {
    Operation op({18, 19});
    op.stock().AddWeapon(19, 2);
    op.stock().AddClips(19, 16);
    const i32 w = WeaponUnitWeights[19];
    op.kit(1).weightInUse = 57 - w; // the carbine brings him to 57
    op.bag(0).weightInUse = op.bag(0).capacity;
    Press press;
    press.Run(op, 4);
    EXPECT_EQ(op.kit(1).weaponCount[19], 1);
    EXPECT_EQ(op.kit(1).clipCount[19], 0);
    EXPECT_EQ(op.bag(0).clipCount[19], 0);
    EXPECT_EQ(op.kit(0).weaponCount[19], 1);
    EXPECT_EQ(op.kit(0).clipCount[19], ClipsPerWeapon[19]);
    EXPECT_EQ(op.stock().weaponCount[19], 0);
    EXPECT_EQ(op.stock().clipCount[19], 16 - ClipsPerWeapon[19]);
}

TEST(AutoEquip, CountersKeepMenFromASecondWeapon) {
    Operation op = Operation::FullStick();
    FillStock(op.stock());
    Press press;
    assemblyMainWeapons[5] = -1; // handed back a weapon he had not drawn here
    press.Run(op, 2);
    auto mainWeapons = [&](i32 p) {
        i32 n = 0;
        for (i32 k = 9; k <= 29; ++k) {
            n += op.kit(p).weaponCount[k];
        }
        return n;
    };
    const Inventory firstKit = op.kit(0);
    std::vector<i32> firstLoads;
    for (i32 p = 0; p < kStickSize; ++p) {
        EXPECT_LE(mainWeapons(p), 1) << p;
        firstLoads.push_back(op.kit(p).weightInUse);
    }
    EXPECT_EQ(mainWeapons(5), 0);
    EXPECT_EQ(op.kit(5).weaponCount[5], 1); // a side arm all the same
    const i32 bagWeightBefore = op.bag(0).weightInUse + op.bag(1).weightInUse;
    // A second press: no second main weapon or side arm, but more equipment.
    const Inventory stockBefore = op.stock();
    press.Run(op, 2);
    for (i32 p = 0; p < kStickSize; ++p) {
        EXPECT_LE(mainWeapons(p), 1) << p;
        EXPECT_LE(op.kit(p).weaponCount[5], 1) << p;
    }
    EXPECT_GT(op.kit(0).equipmentCount[1], firstKit.equipmentCount[1]);
    EXPECT_TRUE(EquipmentMoved(stockBefore, op.stock()));
    EXPECT_GE(op.bag(0).weightInUse + op.bag(1).weightInUse, bagWeightBefore);
}

TEST(AutoEquip, EmptyPositionsReceiveNothing) {
    Operation op({0, 18, 19});
    op.mission->chosen[1] = -1; // a gap in the stick
    FillStock(op.stock());
    Press press;
    press.Run(op, 2);
    EXPECT_EQ(assemblyMainWeapons[1], 0);
    EXPECT_EQ(assemblySideArms[1], 0);
    EXPECT_EQ(op.mission->slots[18].kit.weightInUse, 0);
    EXPECT_GT(op.kit(0).weightInUse, 0);
    EXPECT_GT(op.kit(2).weightInUse, 0);
    for (i32 p = 3; p < kStickSize; ++p) {
        EXPECT_EQ(assemblyMainWeapons[p], 0) << p;
    }
}

TEST(AutoEquip, TheStandardRationsGoSixAManAndTheRestIntoTheBags) {
    Operation op = Operation::FullStick();
    op.stock().AddEquipment(9, 144);
    Press press;
    press.Run(op, 3);
    for (i32 p = 0; p < kStickSize; ++p) {
        EXPECT_EQ(op.kit(p).equipmentCount[9], 6) << p;
    }
    // Bag 1 until it is full, then bag 0 from the step after.
    EXPECT_EQ(op.bag(1).equipmentCount[9] + op.bag(0).equipmentCount[9], 36);
    EXPECT_GE(op.bag(1).weightInUse, op.bag(1).capacity);
    EXPECT_EQ(op.stock().equipmentCount[9], 0);
    // The map only to officers.
    Operation maps = Operation::FullStick();
    maps.stock().AddEquipment(kMapKind, 10);
    press.Run(maps, 3);
    for (i32 p = 0; p < kStickSize; ++p) {
        EXPECT_EQ(maps.kit(p).equipmentCount[kMapKind], p < 3 ? 1 : 0) << p;
    }
}

TEST(AutoEquip, TheExplosivesCursorRunsOnFromEntryToEntry) {
    Operation op = Operation::FullStick();
    op.stock().AddWeapon(30, 27); // entry 0 covers the stick, entry 1 the first nine again
    op.stock().AddWeapon(31, 4);  // enlisted men only, from where the cursor stands
    op.stock().AddWeapon(34, 1);
    Press press;
    press.summaries[13].skillFlags = kExplosives;
    press.Run(op, 9);
    for (i32 p = 0; p < kStickSize; ++p) {
        EXPECT_EQ(op.kit(p).weaponCount[30], p < 9 ? 2 : 1) << p;
    }
    // The cursor stood at 9 after kind 30: four enlisted men from there.
    for (i32 p = 0; p < kStickSize; ++p) {
        EXPECT_EQ(op.kit(p).weaponCount[31], p >= 9 && p < 13 ? 1 : 0) << p;
    }
    EXPECT_EQ(op.kit(13).weaponCount[34], 1);
    EXPECT_EQ(op.stock().weaponCount[34], 0);
}

TEST(AutoEquip, SkilledMenGetTheHeavyWeaponsInTheBag) {
    Operation op = Operation::FullStick();
    op.stock().AddWeapon(25, 1);
    op.stock().AddWeapon(26, 1);
    op.stock().AddClips(25, 3);
    op.stock().AddWeapon(29, 1);
    op.stock().AddClips(29, 2);
    Press press;
    press.summaries[4].skillFlags = kMachineGun;
    press.summaries[7].skillFlags = kMachineGun;
    press.summaries[9].skillFlags = kBazooka;
    press.Run(op, 2);
    EXPECT_EQ(op.bag(0).weaponCount[25], 1);
    EXPECT_EQ(op.bag(0).weaponCount[26], 1);
    EXPECT_EQ(op.bag(0).weaponCount[29], 1);
    EXPECT_EQ(op.bag(0).clipCount[25], 3);
    EXPECT_EQ(op.bag(0).clipCount[29], 2);
    EXPECT_EQ(assemblyMainWeapons[4], 1);
    EXPECT_EQ(assemblyMainWeapons[7], 1);
    EXPECT_EQ(assemblyMainWeapons[9], 1);
    EXPECT_EQ(op.kit(4).weightInUse, 0);
}

} // namespace
