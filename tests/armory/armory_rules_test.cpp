// The armory's stock moves: the standard loadout's counts and clips with a full supply and with
// kinds missing, draw-all, the single moves, and the desk's list that the moves rebuild.
#include "campaign/base/armory.h"
#include "campaign/base/armory_rules.h"
#include "campaign/saves/screen_saves.h"
#include "engine/ui/list_box.h"
#include "engine/ui/regions.h"
#include "model/objects/items.h"
#include "model/scenario/mission.h"

#include "test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct Operation {
    Operation() : mission(0) {
        mission.missionSupply.Clear();
        mission.companyStock.Clear();
        currentMission = &mission;
    }
    ~Operation() { currentMission = nullptr; }
    void Supply(i32 kind, i32 weapons, i32 clips) {
        Inventory& s = mission.missionSupply;
        s.SetWeaponCount(kind, 0);
        s.SetClipCount(kind, 0);
        s.AddWeapon(kind, weapons);
        s.AddClips(kind, clips);
    }
    // At least 18 weapons and 100 clips of every kind; 36 of kind 30.
    void FullSupply() {
        for (i32 k = 0; k < kWeaponKinds; ++k) {
            Supply(k, k == 30 ? 40 : 18, 100);
        }
    }
    const Inventory& stock() const { return mission.companyStock; }
    Mission mission;
};

// What the stock holds: kind -> {weapons, clips}.
std::map<i32, std::pair<i32, i32>> Held(const Inventory& inv) {
    std::map<i32, std::pair<i32, i32>> held;
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        if (inv.weaponCount[k] || inv.clipCount[k]) {
            held[k] = {inv.weaponCount[k], inv.clipCount[k]};
        }
    }
    return held;
}

i32 LongArms(const Inventory& inv) {
    i32 n = 0;
    for (i32 k = 9; k <= 29; ++k) {
        n += inv.weaponCount[k];
    }
    return n;
}

i32 Weight(const Inventory& inv) {
    i32 w = 0;
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        w += inv.weaponCount[k] * WeaponUnitWeights[k] + inv.clipCount[k] * ClipUnitWeights[k];
    }
    return w;
}

TEST(ArmoryRules, StandardLoadoutFromAFullSupply) {
    Operation op;
    op.FullSupply();
    ArmoryStandardLoadout();
    const std::map<i32, std::pair<i32, i32>> expected = {
        {5, {18, 54}},  {9, {2, 10}},   {10, {1, 8}},   {13, {1, 20}},  {18, {1, 8}},
        {19, {9, 72}},  {20, {2, 8}},   {21, {1, 20}},  {22, {1, 12}},  {25, {1, 3}},
        {29, {1, 2}},   {30, {36, 36}}, {31, {18, 18}}, {32, {18, 18}}, {33, {18, 18}},
        {34, {18, 18}}, {35, {18, 18}}};
    EXPECT_EQ(Held(op.stock()), expected);
    EXPECT_EQ(LongArms(op.stock()), kArmoryLongArmTarget);
    // What was issued left the supply, and both weights follow the counts.
    EXPECT_EQ(op.mission.missionSupply.weaponCount[5], 0);
    EXPECT_EQ(op.mission.missionSupply.clipCount[5], 46);
    EXPECT_EQ(op.stock().weightInUse, Weight(op.stock()));
    EXPECT_EQ(op.mission.missionSupply.weightInUse, Weight(op.mission.missionSupply));
}

TEST(ArmoryRules, MissingKindsAreMadeUp) {
    struct Case {
        const char* name;
        std::vector<std::pair<i32, i32>> supplyWeapons; // kind, weapons (100 clips each)
        std::map<i32, std::pair<i32, i32>> expectedSome;
        i32 longArms;
    };
    const std::vector<Case> cases = {
        // No kind 25: the kind-26 machine gun is issued instead.
        {"no 25", {{25, 0}}, {{26, {1, 3}}}, 20},
        // No kind 19: eleven from the first pass, nine more of kind 18.
        {"no 19", {{19, 0}}, {{18, {10, 80}}, {20, {2, 8}}}, 20},
        // No kind 19 and only four of kind 18: kind 20 and then 21 make up the rest.
        {"no 19, four of 18",
         {{19, 0}, {18, 4}, {20, 5}},
         {{18, {4, 32}}, {20, {5, 20}}, {21, {4, 80}}},
         20},
        // Not enough anywhere: the total falls short.
        {"short", {{19, 0}, {18, 1}, {20, 2}, {21, 1}, {22, 1}}, {{18, {1, 8}}}, 11},
    };
    for (const Case& c : cases) {
        Operation op;
        op.FullSupply();
        for (auto [kind, weapons] : c.supplyWeapons) {
            op.Supply(kind, weapons, 100);
        }
        ArmoryStandardLoadout();
        const auto held = Held(op.stock());
        for (const auto& [kind, counts] : c.expectedSome) {
            ASSERT_TRUE(held.count(kind)) << c.name << " kind " << kind;
            EXPECT_EQ(held.at(kind), counts) << c.name << " kind " << kind;
        }
        EXPECT_EQ(LongArms(op.stock()), c.longArms) << c.name;
        if (std::string(c.name) != "no 25") {
            EXPECT_EQ(op.stock().weaponCount[26], 0) << c.name;
        }
    }
}

TEST(ArmoryRules, TheLoadoutDependsOnlyOnWhatBothHold) {
    Operation once;
    once.FullSupply();
    ArmoryStandardLoadout();

    Operation twice;
    twice.FullSupply();
    ArmoryStandardLoadout();
    ArmoryStandardLoadout();
    EXPECT_EQ(Held(twice.stock()), Held(once.stock()));

    Operation drawn;
    drawn.FullSupply();
    ArmoryDrawAll();
    EXPECT_EQ(Held(drawn.mission.missionSupply).size(), 0u);
    EXPECT_EQ(drawn.stock().weaponCount[30], 40);
    ArmoryStandardLoadout();
    EXPECT_EQ(Held(drawn.stock()), Held(once.stock()));
    EXPECT_EQ(drawn.stock().weightInUse, once.stock().weightInUse);
}

TEST(ArmoryRules, ClipsNeverExceedTheSupply) {
    Operation op;
    op.Supply(5, 18, 10); // fewer clips than 18 x 3
    op.Supply(9, 2, 0);   // weapons without clips
    op.Supply(30, 36, 5); // explosives take one "clip" each, when there are any
    op.Supply(31, 18, 0);
    ArmoryStandardLoadout();
    EXPECT_EQ(op.stock().weaponCount[5], 18);
    EXPECT_EQ(op.stock().clipCount[5], 10);
    EXPECT_EQ(op.stock().weaponCount[9], 2);
    EXPECT_EQ(op.stock().clipCount[9], 0);
    EXPECT_EQ(op.stock().clipCount[30], 5);
    EXPECT_EQ(op.stock().clipCount[31], 0);
    EXPECT_EQ(op.mission.missionSupply.clipCount[5], 0);
}

TEST(ArmoryRules, SingleMovesNeedSomethingToMove) {
    Operation op;
    op.Supply(13, 1, 2);
    ArmoryTakeOne(13, false);
    ArmoryTakeOne(13, false); // the supply is out
    ArmoryTakeOne(13, true);
    EXPECT_EQ(op.stock().weaponCount[13], 1);
    EXPECT_EQ(op.stock().clipCount[13], 1);
    EXPECT_EQ(op.mission.missionSupply.weaponCount[13], 0);
    EXPECT_EQ(op.mission.missionSupply.clipCount[13], 1);
    ArmoryReturnOne(13, true);
    ArmoryReturnOne(13, true); // the stock is out
    ArmoryReturnOne(20, false);
    EXPECT_EQ(op.stock().clipCount[13], 0);
    EXPECT_EQ(op.mission.missionSupply.clipCount[13], 2);
    EXPECT_EQ(op.mission.missionSupply.weaponCount[20], 0);
    EXPECT_EQ(op.stock().weightInUse, Weight(op.stock()));
}

std::vector<std::string> Lines(const GClipBoard* column) {
    std::vector<std::string> lines;
    for (i32 i = 0; i < column->count; ++i) {
        lines.emplace_back(column->GetLine(i)->Text());
    }
    return lines;
}

// The desk's columns as the desk builds them, without the rest of the desk.
struct DeskColumns {
    DeskColumns() {
        for (i32 k = 0; k < kWeaponKinds; ++k) {
            armoryWeaponNames[k] = ("kind" + std::to_string(k)).c_str();
        }
        armoryIssuedNames = &names;
        armoryIssuedCounts = &counts;
        armoryIssuedClips = &clips;
    }
    ~DeskColumns() { armoryIssuedNames = armoryIssuedCounts = armoryIssuedClips = nullptr; }
    GClipBoard names, counts, clips;
};

TEST(ArmoryDesk, TheListShowsTheCompanysOwnKindsLowestAtTheBottom) {
    Operation op;
    op.Supply(0, 3, 9);   // a foreign pistol: drawn, never listed
    op.Supply(5, 5, 150); // counts padded to four, clips to three
    op.Supply(9, 50, 10);
    op.Supply(19, 150, 0);
    op.Supply(30, 12, 0); // an explosive: "N/A"
    op.Supply(26, 0, 40); // clips without weapons: not listed
    // Without a desk the rules run and refresh nothing.
    ArmoryDrawAll();
    EXPECT_EQ(op.stock().weaponCount[0], 3);

    DeskColumns desk;
    ArmoryDeskListIssued();
    EXPECT_EQ(Lines(&desk.names), (std::vector<std::string>{"kind30", "kind19", "kind9", "kind5"}));
    EXPECT_EQ(Lines(&desk.counts), (std::vector<std::string>{"  12", " 150", "  50", "   5"}));
    EXPECT_EQ(Lines(&desk.clips), (std::vector<std::string>{"N/A", "  0", " 10", "150"}));

    // The single moves leave the list as it was; the loadout rebuilds it.
    ArmoryReturnOne(5, false);
    EXPECT_EQ(Lines(&desk.counts).back(), "   5");
    ArmoryStandardLoadout();
    EXPECT_EQ(Lines(&desk.names), (std::vector<std::string>{"kind30", "kind19", "kind9", "kind5"}));
    EXPECT_EQ(Lines(&desk.counts), (std::vector<std::string>{"  12", "  18", "   2", "   5"}));
}

TEST(ArmoryDesk, TheNationTableIsTheRecords) {
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        const i32 nation =
            k < kFirearmKinds ? WeaponRecordOf(k).nation : ExplosiveRecordOf(k).nation;
        EXPECT_EQ(armoryKindNation[k], nation) << k;
    }
    // The racks are exactly the kinds of code 0, and each has a rectangle of its own.
    std::vector<i32> zero;
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        const RECT& r = armoryRackRects[k];
        const bool hasRack = r.right >= r.left;
        EXPECT_EQ(hasRack, armoryKindNation[k] == 0) << k;
        if (armoryKindNation[k] == 0) {
            zero.push_back(k);
        }
    }
    EXPECT_EQ(zero, std::vector<i32>(armoryRackKinds, armoryRackKinds + kArmoryRackCount));
    // A kind without a rack holds no point, not even the corner (0, 0).
    RectRegion empty;
    empty.SetRect(armoryRackRects[0]);
    EXPECT_FALSE(empty.PointIn(0, 0));
    EXPECT_FALSE(empty.PointIn(-1, -1));
}

} // namespace

namespace {

TEST(ArmorySaves, AnIssueSavedAndLoadedOnceTheBarracksHasCountedTheStick) {
    TempDir dir;
    std::filesystem::create_directories("save/armory");
    Operation op;
    // The barracks' state: eighteen chosen, the stick's entries not yet filled.
    op.mission.chosenCount = kStickSize;
    for (i8& entry : op.mission.chosen) {
        entry = -1;
    }
    op.Supply(13, 4, 30);
    op.Supply(5, 18, 60);
    ArmoryStandardLoadout();
    op.mission.slots[0].kit.AddWeapon(9, 1);
    ASSERT_EQ(SaveScreenFile(ScreenSaveKind::kArmory, 2, "Issue two"), 0);
    const std::string file = TempDir::Read("save/armory/2.sav");
    ASSERT_EQ(file.size(), ScreenSaveFile::kArmorySize);
    auto at = [&](size_t offset) {
        return static_cast<i32>(LoadU32(reinterpret_cast<const u8*>(file.data() + offset)));
    };
    // The supply's counts come before the stock's.
    EXPECT_EQ(at(63 + 4 * 13), 3);   // supply weapons
    EXPECT_EQ(at(207 + 4 * 13), 10); // supply clips
    EXPECT_EQ(at(351 + 4 * 13), 1);  // stock weapons
    EXPECT_EQ(at(495 + 4 * 13), 20); // stock clips
    ArmoryDrawAll();
    ASSERT_EQ(LoadScreenFile(ScreenSaveKind::kArmory, 2), 0);
    EXPECT_EQ(op.stock().weaponCount[13], 1);
    EXPECT_EQ(op.mission.missionSupply.weaponCount[13], 3);
    EXPECT_EQ(op.stock().weaponCount[5], 18);
    // A load takes the men's weapons away.
    EXPECT_EQ(op.mission.slots[0].kit.weaponCount[9], 0);
}

} // namespace
