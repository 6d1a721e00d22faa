// The saved-map loaders: each class read back into its lists and looks; and the records of the
// markers and letters.
#include "campaign/saves/transition_map.h"
#include "model/objects/markers.h"
#include "model/objects/scenery.h"
#include "model/objects/vehicle.h"
#include "model_scenario/scenario_fixture.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

// The three records go back to back through one writer and come out of one reader in the same
// order. Nothing between them says which type follows, so the loads must keep the order of the
// saves.
TEST(MarkerRecords, TriggerRecordThenTheirNumber) {
    MissionMarker mission(7);
    mission.SetId(12);
    mission.SetCountdown(-1);
    SpecialEventMarker event(25);
    LettersOrders letter(9);
    std::vector<u8> bytes;
    ByteWriter out(bytes);
    ASSERT_TRUE(mission.Save(out));
    ASSERT_EQ(bytes.size(), MissionMarker::kRecordSize);
    EXPECT_EQ(MissionMarker::kRecordSize, 24u);
    EXPECT_EQ(LoadU16(&bytes[0]), 12);
    // Fixes the field places inside the 24-byte record: the id in the first two bytes, the
    // countdown at 16, the marker's own number at 20. A countdown of -1 is stored in two's
    // complement, hence all bits set.
    EXPECT_EQ(LoadU32(&bytes[16]), 0xFFFFFFFFu);
    EXPECT_EQ(LoadU32(&bytes[20]), 7u);
    ASSERT_TRUE(event.Save(out));
    ASSERT_TRUE(letter.Save(out));
    EXPECT_EQ(bytes.size(), 24u + 24u + 20u);
    ByteReader in(bytes);
    MissionMarker m;
    SpecialEventMarker e;
    LettersOrders l;
    ASSERT_TRUE(m.Load(in));
    ASSERT_TRUE(e.Load(in));
    ASSERT_TRUE(l.Load(in));
    EXPECT_EQ(m.act, 7);
    EXPECT_EQ(m.GetId(), 12);
    EXPECT_EQ(e.eventNumber, 25);
    EXPECT_EQ(l.letterNumber, 9);
    // One byte less than a mission record: Load has to answer false when the data runs out in its
    // last field.
    ByteReader shortIn(bytes.data(), 23);
    EXPECT_FALSE(m.Load(shortIn));
}

class Loaders : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        // A save and a later Scenario without a file name both go by the current grid position, so
        // it is fixed before either happens.
        saveGame->mapGrid.SetCurrent(1, 1);
    }
    // Walks the object table in id order and gives the first match, or nullptr. The cast is
    // unchecked, so pick has to accept only objects that really are a T. Empty table entries are
    // skipped before pick sees them.
    template <class T> static T* First(const Scenario& s, bool (*pick)(Object*)) {
        for (Object* o : s.objectTable) {
            if (o && pick(o)) {
                return static_cast<T*>(o);
            }
        }
        return nullptr;
    }
};

TEST_F(Loaders, EachClassIsFiledAsItWasSaved) {
    auto file = OpenMap(30, 20);
    // The order counts: the first record becomes object 0, which the test looks up by that id
    // before the save and again after the load.
    file.records = {Rec(64, 3, 3),    Rec(70, 6, 3),   Rec(201, 10, 10),
                    Rec(202, 20, 10), Rec(623, 3, 15), Rec(1210, 25, 3),
                    Rec(1600, 2, 2),  Rec(1005, 4, 4), Rec(1020, 5, 5)};
    Write("loaders.scn", file);
    Draws::Seed(2);
    new Scenario("loaders.scn");
    Scenario* s = currentScenario;
    // A German surrenders, another dies.
    Soldier* surrendered = static_cast<Soldier*>(s->GetObject(0));
    ASSERT_TRUE(surrendered && surrendered->IsSoldier());
    // Only the status bit changes here. The man stays in the German list until the map is read
    // back, which is why the search below has to pass over him.
    surrendered->status |= LivingStatus::kSurrendered;
    Soldier* dead = nullptr;
    for (Object* o : s->germanObjectsList) {
        if (o != surrendered && o->IsSoldier()) {
            dead = static_cast<Soldier*>(o);
        }
    }
    ASSERT_NE(dead, nullptr);
    dead->status |= LivingStatus::kOutOfAction | LivingStatus::kDead;
    // Two parachutes: one on the ground laid towards the south-west, one in a tree.
    for (i8 variant : {i8(5), i8(-1)}) {
        // The id is asked for afresh on each pass, because the parachute made before has taken the
        // previous free one. The columns come to 12 + 5 = 17 and 12 - 1 = 11.
        i32 id = s->NextFreeObjectId(0);
        s->CreateStaticObject(id, 12 + variant, 15, 15);
        static_cast<StaticObject*>(s->GetObject(id))->variant = variant;
    }
    // The save reads the scenario in play, so it has to come before the delete.
    ASSERT_EQ(SaveTransitionMap(false), 0);
    delete currentScenario;
    new Scenario();
    s = currentScenario;
    ASSERT_TRUE(s->IsLoaded());

    Soldier* back = static_cast<Soldier*>(s->GetObject(0)); // the surrendered German
    ASSERT_TRUE(back && back->IsSoldier());
    EXPECT_TRUE(s->tmapObjectsList.Contains(back));
    EXPECT_FALSE(s->germanObjectsList.Contains(back));
    EXPECT_TRUE(s->livingObjectsList.Contains(back));
    Soldier* corpse = First<Soldier>(*s, [](Object* o) {
        return o->IsSoldier() && (static_cast<Soldier*>(o)->status & LivingStatus::kDead) != 0;
    });
    ASSERT_NE(corpse, nullptr);
    EXPECT_FALSE(s->livingObjectsList.Contains(corpse));
    EXPECT_TRUE(s->tmapObjectsList.Contains(corpse));
    EXPECT_TRUE(s->spriteRenderer.IsPlaced(corpse));
    // Vehicles: type 1 one group, type 2 two; both German with the tank routine.
    int vehicles = 0;
    for (Object* o : s->objectTable) {
        if (!o || !o->IsVehicle()) {
            continue;
        }
        Vehicle* v = static_cast<Vehicle*>(o);
        ++vehicles;
        EXPECT_EQ(v->groupCount, v->vehicleType == 1 ? 1 : 2);
        EXPECT_TRUE(s->germanObjectsList.Contains(v));
        EXPECT_EQ(v->thinkRoutine, &AI::ThinkTank);
        EXPECT_EQ(v->ai, s->germanAI);
    }
    EXPECT_EQ(vehicles, 2);
    // The bag of an odd row shows the second picture.
    EquipmentBag* bag = First<EquipmentBag>(*s, [](Object* o) { return o->IsEquipmentBag(); });
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->bagLook, 1);
    EXPECT_EQ(bag->groups[0].animation.image, &s->bagFrames[1]);
    EXPECT_TRUE(s->tmapObjectsList.Contains(bag));
    EXPECT_GT(bag->contents.Count(), 0u);
    // Statics: type 12 is drawn but not listed; the parachutes show their chute pictures.
    int debris = 0;
    int chutes = 0;
    for (Object* o : s->objectTable) {
        if (!o || !o->IsStaticObject()) {
            continue;
        }
        StaticObject* st = static_cast<StaticObject*>(o);
        if (st->staticType == 12) {
            ++debris;
            EXPECT_FALSE(s->staticObjectsList.Contains(st));
            EXPECT_TRUE(s->spriteRenderer.IsPlaced(st));
        } else if (st->staticType == 15) {
            ++chutes;
            // Variant 5 gives 5 / 2 = 2, the third picture. Variant -1 needs its own branch to
            // picture 4, since -1 / 2 is 0 in integers and would show the first one.
            EXPECT_EQ(st->groups[0].animation.image,
                      &s->chuteFrames[st->variant == -1 ? 4 : st->variant / 2]);
        }
    }
    EXPECT_EQ(debris, 1);
    EXPECT_EQ(chutes, 2);
    // Markers come back into the trigger list; traps are not saved.
    EXPECT_EQ(s->triggerList.Count(), 2u);
    EXPECT_EQ(First<Object>(*s, [](Object* o) { return o->IsTrapMarker(); }), nullptr);
}

} // namespace
} // namespace scenariotest
