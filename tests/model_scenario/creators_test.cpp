// The creators' particulars: a scenario bag's contents, the extra clips of map 193, bushes of
// either kind, the corpse of a practice map.
#include "model/objects/markers.h"
#include "model/objects/scenery.h"
#include "scenario_fixture.h"
#include "tools/soldier_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace scenariotest {
namespace {

// Checks what map records turn into once a Scenario is built from them. Three tests write a small
// map, construct the Scenario and look objects up by id; this works because ids run on from 0 in
// record order, a holder first and the things made for it right after. The two practice-map tests
// load a real map and walk objectTable, skipping empty entries, so they rest on counts rather than
// on fixed ids.
class Creators : public ScenarioTest {};

TEST_F(Creators, ABagOfRowTwoHoldsItsWeaponsAndItems) {
    auto file = OpenMap();
    file.records = {Rec(624, 5, 5)};
    Write("bag.scn", file);
    Scenario s("bag.scn");
    ASSERT_TRUE(s.GetObject(0)->IsEquipmentBag());
    EquipmentBag* bag = static_cast<EquipmentBag*>(s.GetObject(0));
    EXPECT_EQ(bag->bagLook, 0);
    int weapons = 0;
    int items = 0;
    // The bag took id 0, so its contents are ids 1 to 29. The two counts below add up to that, 17
    // + 12 = 29, and the null at id 30 shows nothing more was made.
    for (int id = 1; id <= 29; ++id) {
        Object* o = s.GetObject(id);
        ASSERT_NE(o, nullptr) << id;
        EXPECT_EQ(o->GetContainer(), bag);
        weapons += o->IsWeapon();
        items += o->IsEquipmentItem();
    }
    EXPECT_EQ(weapons, 17);
    EXPECT_EQ(items, 12);
    EXPECT_EQ(s.GetObject(30), nullptr);
    EXPECT_TRUE(s.tmapObjectsList.Contains(bag));
}

TEST_F(Creators, Map193LaysTwoSpareClipsBesideItsBazooka) {
    auto file = OpenMap();
    file.records = {Rec(429, 5, 5), Rec(428, 7, 7)};
    // The file name matters: it carries the map number the spare clips are tied to. Record 429
    // yields ids 0 to 3 (weapon, its clip, two clips on the cell), so record 428 starts at id 4.
    Write("scn193.scn", file);
    Scenario s("scn193.scn");
    Cell* cell = s.tileMap->GetCell(5, 5);
    EXPECT_TRUE(s.GetObject(0)->IsProjectileWeapon());
    EXPECT_EQ(s.GetObject(1)->GetContainer(), s.GetObject(0));
    EXPECT_EQ(s.GetObject(2)->GetContainer(), cell);
    EXPECT_EQ(s.GetObject(3)->GetContainer(), cell);
    EXPECT_TRUE(s.GetObject(3)->IsAmmunitionClip());
    // Type 28 gets its loaded clip only.
    EXPECT_TRUE(s.GetObject(4)->IsProjectileWeapon());
    EXPECT_TRUE(s.GetObject(5)->IsAmmunitionClip());
    EXPECT_EQ(s.GetObject(6), nullptr);
}

TEST_F(Creators, BushesOfKindFiveBecomeThreeOrFour) {
    auto file = OpenMap();
    for (int i = 0; i < 5; ++i) {
        file.records.push_back(Rec(805, 2 + 3 * i, 3, 0));
    }
    Write("bushes.scn", file);
    Scenario s("bushes.scn");
    for (int id = 0; id < 5; ++id) {
        ASSERT_TRUE(s.GetObject(id)->IsBush());
        const i16 kind = static_cast<BushSprite*>(s.GetObject(id))->foliageVariant;
        EXPECT_TRUE(kind == 3 || kind == 4) << kind;
        // A bush stands one tile west of its record's x: for i = 3 the record is at 11 and the
        // bush at 10.
        EXPECT_EQ(s.GetObject(id)->GetTileX(), 1 + 3 * id);
    }
}

TEST_F(Creators, ThePracticeFarmHasADeadGerman) {
    Scenario s("scn\\train00.scn");
    ASSERT_TRUE(s.IsLoaded());
    int corpses = 0;
    int germans = 0;
    for (Object* o : s.objectTable) {
        if (!o || !o->IsSoldier()) {
            continue;
        }
        Soldier* man = static_cast<Soldier*>(o);
        // Tested before IsGerman so that the corpse stays out of the count of living Germans.
        if (man->status & LivingStatus::kDead) {
            ++corpses;
            EXPECT_EQ(man->characterNumber, soldiers::PlacementCode(soldiers::kGermanCorpseFile));
            EXPECT_TRUE(s.tmapObjectsList.Contains(man));
            EXPECT_FALSE(s.livingObjectsList.Contains(man));
            EXPECT_EQ(man->GetTileZ(), 0);
        } else if (man->IsGerman()) {
            ++germans;
        }
    }
    EXPECT_EQ(corpses, 1);
    EXPECT_GE(germans, 6);
    EXPECT_LE(germans, 12);
}

// Some German NCOs and officers carry letters and orders: on the first practice map the dead
// Leutnant at the farm and the sentry, whom Read orders can search once he is down.
TEST_F(Creators, ThePracticeFarmsDeadOfficerAndItsSentryCarryLetters) {
    Scenario s("scn\\train00.scn");
    ASSERT_TRUE(s.IsLoaded());
    std::vector<i32> letters;
    for (Object* o : s.objectTable) {
        if (!o || !o->IsSoldier() || !static_cast<Soldier*>(o)->IsGerman()) {
            continue;
        }
        // The dead and the living are both searched here, as the status is not tested.
        for (Object* carried : static_cast<Soldier*>(o)->contents) {
            if (carried && carried->IsLetter()) {
                const i32 number = static_cast<LettersOrders*>(carried)->letterNumber;
                EXPECT_GE(number, 0);
                EXPECT_LE(number, 7) << "letters 8 and 9 belong to the campaign's acts";
                letters.push_back(number);
            }
        }
    }
    EXPECT_EQ(letters.size(), 2u);
}

} // namespace
} // namespace scenariotest
