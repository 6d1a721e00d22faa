// The landing of the stick on the first map of a mission: by drop outcome, with parachutes,
// injuries and the supply bags, in a campaign and in training.
#include "model/objects/scenery.h"
#include "scenario_fixture.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

class Landing : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        currentMission = new Mission(0);
        currentMission->chosenCount = 0;
        for (i8& entry : currentMission->chosen) {
            entry = -1;
        }
        for (BagSlot& bag : currentMission->bags) {
            bag.bagStatus = 2;
        }
        saveGame->landingPending = 1;
        saveGame->missionNumber = 0;
        saveGame->clock = DDayTime{};
    }
    // Soldier slot n in stick place n, with a rifle of type 5 and two clips.
    void AddMan(int slot, int outcome) {
        const int place = currentMission->chosenCount++;
        currentMission->chosen[place] = static_cast<i8>(slot);
        SoldierSlot& s = currentMission->slots[slot];
        s.slotStatus = kPlaceChosen;
        s.kit.Clear();
        s.kit.AddWeapon(5, 1);
        s.kit.AddClips(5, 2);
        s.kit.AddEquipment(0, 1);
        s.drop = DropOutcome();
        s.drop.outcome = outcome;
    }
    Scenario* Land(u32 seed = 5) {
        auto file = OpenMap(100, 88);
        // A roofed house in the north-west corner.
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                file.roof[y * 100 + x] = tiles::RoofTile(0, 0);
            }
        }
        Write("land.scn", file);
        Draws::Seed(seed);
        return new Scenario("land.scn");
    }
    static std::vector<Soldier*> Men(const Scenario& s) {
        std::vector<Soldier*> men;
        for (Object* o : s.objectTable) {
            if (o && o->IsSoldier()) {
                men.push_back(static_cast<Soldier*>(o));
            }
        }
        return men;
    }
};

TEST_F(Landing, EachManComesDownWithHisKitAndParachute) {
    AddMan(0, 2);
    AddMan(1, 1); // his parachute failed: nobody is made for him
    AddMan(2, 2);
    Scenario* s = Land();
    ASSERT_TRUE(s->IsLoaded());
    const auto men = Men(*s);
    ASSERT_EQ(men.size(), 2u);
    EXPECT_EQ(saveGame->landingPending, 0);
    for (Soldier* man : men) {
        EXPECT_TRUE(s->usObjectsList.Contains(man));
        EXPECT_TRUE(s->livingObjectsList.Contains(man));
        EXPECT_TRUE(man->IsPlayerControlled());
        EXPECT_EQ(man->ai, s->usAI);
        EXPECT_EQ(man->posture, 1);
        EXPECT_TRUE(man->status & LivingStatus::kHarness);
        EXPECT_EQ(s->tileRenderer.GetTile(man->GetTileX(), man->GetTileY(), 1), 0);
        ASSERT_NE(man->weaponInHand, nullptr);
        ProjectileWeapon* rifle = static_cast<ProjectileWeapon*>(man->weaponInHand);
        EXPECT_EQ(rifle->type, 5);
        ASSERT_NE(rifle->clip, nullptr);
        EXPECT_TRUE(man->Holds(rifle->clip));
        EXPECT_EQ(saveGame->FindSoldierRecord(man->characterNumber) == nullptr ||
                      saveGame->FindSoldierRecord(man->characterNumber)->fate ==
                          SoldierFate::kLanded,
                  true);
    }
    // The men's ids run on without a gap: man 0, his parachute, his two clips, rifle, kit;
    // then man 2.
    EXPECT_EQ(men[0]->GetId(), 0);
    EXPECT_TRUE(s->GetObject(1)->IsStaticObject());
    EXPECT_EQ(static_cast<StaticObject*>(s->GetObject(1))->staticType, 15);
    EXPECT_EQ(men[1]->GetId(), 6);
    EXPECT_EQ(men[0]->characterNumber, 0);
    EXPECT_EQ(men[1]->characterNumber, 2);
    delete s;
}

TEST_F(Landing, CampaignDropMovesTheClockTrainingDoesNot) {
    AddMan(0, 2);
    missionKind = 2;
    delete Land();
    EXPECT_EQ(saveGame->clock, DDayTime{});
    saveGame->landingPending = 1;
    missionKind = 1;
    delete Land();
    const OperationStartTime start = StartTimeOfOperation(0);
    EXPECT_EQ(saveGame->clock.hours, start.hour);
    EXPECT_EQ(saveGame->clock.minutes, start.minute);
    missionKind = 1;
}

TEST_F(Landing, TrainingLandsEveryManPlainly) {
    missionKind = 2;
    AddMan(0, 3);
    AddMan(1, 10);
    AddMan(2, 9);
    Scenario* s = Land();
    const auto men = Men(*s);
    ASSERT_EQ(men.size(), 3u);
    EXPECT_EQ(Limbo.Count(), 0u);
    for (Soldier* man : men) {
        EXPECT_EQ(man->damage->health, 1000);
        EXPECT_TRUE(s->usObjectsList.Contains(man));
    }
    EXPECT_EQ(currentMission->slots[2].drop.ownRounds, 0);
    EXPECT_EQ(currentMission->slots[0].drop.bodyLocation, -1);
    delete s;
    missionKind = 1;
}

TEST_F(Landing, FirstManDownHasNoComradeToFireOrBeHit) {
    AddMan(0, 7);
    AddMan(1, 7);
    Scenario* s = Land();
    const auto men = Men(*s);
    ASSERT_EQ(men.size(), 2u);
    EXPECT_EQ(currentMission->slots[0].drop.ownRounds, 0);
    ProjectileWeapon* first = static_cast<ProjectileWeapon*>(men[0]->weaponInHand);
    EXPECT_EQ(first->RoundsLoaded(), ClipRecordOf(5).capacity);
    // The second man fires his own rifle: the rounds leave the clip in his hand.
    const i32 fired = currentMission->slots[1].drop.ownRounds;
    ProjectileWeapon* second = static_cast<ProjectileWeapon*>(men[1]->weaponInHand);
    EXPECT_GT(fired, 0);
    EXPECT_EQ(second->RoundsLoaded(), ClipRecordOf(5).capacity - fired);
    delete s;
}

TEST_F(Landing, ManOnAnotherMapWaitsInLimbo) {
    AddMan(0, 10);
    AddMan(1, 2);
    Scenario* s = Land();
    const auto men = Men(*s);
    ASSERT_EQ(men.size(), 1u);
    ASSERT_EQ(Limbo.Count(), 1u);
    Soldier* away = static_cast<Soldier*>(Limbo.GetHead());
    EXPECT_NE(away->mapId, CurrentMapIndex());
    EXPECT_LT(away->mapId, 42);
    // He and his kit have left the table; the man on the map took the next ids after them.
    for (Object* o : s->objectTable) {
        EXPECT_NE(o, away);
    }
    EXPECT_FALSE(s->livingObjectsList.Contains(away));
    EXPECT_FALSE(s->usObjectsList.Contains(away));
    EXPECT_EQ(s->NextFreeObjectId(0), 0);
    delete s;
}

TEST_F(Landing, SupplyBagsComeDownWithTheirContents) {
    AddMan(0, 2);
    currentMission->bags[1].bagStatus = kBagLandsWithStick;
    currentMission->bags[1].contents.Clear();
    currentMission->bags[1].contents.AddWeapon(31, 2);
    currentMission->bags[1].contents.AddClips(5, 3);
    currentMission->bags[1].contents.AddClips(31, 1); // no clips for explosives: an id only
    currentMission->bags[1].contents.AddEquipment(9, 4);
    Scenario* s = Land();
    EquipmentBag* bag = nullptr;
    for (Object* o : s->objectTable) {
        if (o && o->IsEquipmentBag()) {
            bag = static_cast<EquipmentBag*>(o);
        }
    }
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->bagLook, 1);
    EXPECT_TRUE(s->tmapObjectsList.Contains(bag));
    EXPECT_TRUE(s->hiddenObjectsList.Contains(bag));
    EXPECT_FALSE(bag->IsVisible());
    EXPECT_EQ(bag->contents.Count(), 2u + 3u + 4u);
    // Type 5's three clips, type 31's two explosives, its clip's unused id, then the items.
    const int b = bag->GetId();
    EXPECT_TRUE(s->GetObject(b + 1)->IsAmmunitionClip());
    EXPECT_TRUE(s->GetObject(b + 4)->IsExplosiveWeapon());
    EXPECT_EQ(s->GetObject(b + 6), nullptr);
    EXPECT_TRUE(s->GetObject(b + 7)->IsEquipmentItem());
    delete s;
}

TEST_F(Landing, HeavyLandingDamageTakesTheManOutOfPlay) {
    AddMan(0, 2);
    Scenario* s = Land();
    Soldier* man = Men(*s)[0];
    s->KillOnLanding(man, 149);
    EXPECT_TRUE(s->livingObjectsList.Contains(man));
    EXPECT_TRUE(s->usObjectsList.Contains(man));
    EXPECT_TRUE(host.casualties.empty());
    s->KillOnLanding(man, 150);
    EXPECT_FALSE(s->livingObjectsList.Contains(man));
    EXPECT_FALSE(s->usObjectsList.Contains(man));
    EXPECT_TRUE(s->tmapObjectsList.Contains(man));
    EXPECT_EQ(man->GetTileZ(), 0);
    EXPECT_TRUE(man->IsOutOfAction());
    EXPECT_FALSE(man->status & LivingStatus::kDead);
    ASSERT_EQ(host.casualties.size(), 1u);
    EXPECT_FALSE(host.casualties[0].empty());
    delete s;
}

TEST_F(Landing, ParachutesAreRefusedOffTheMapAndIndoors) {
    AddMan(0, 2);
    Scenario* s = Land();
    // Facing east, the chute goes west first: the block's corner is x - 3, y - 1.
    EXPECT_TRUE(s->CanPlaceParachute(50, 50, 6));
    EXPECT_FALSE(s->CanPlaceParachute(1, 50, 6));  // off the west edge
    EXPECT_FALSE(s->CanPlaceParachute(50, 86, 4)); // off the south edge
    EXPECT_FALSE(s->CanPlaceParachute(8, 3, 6));   // the block touches the roof at x 5
    EXPECT_TRUE(s->CanPlaceParachute(9, 3, 6));    // its corner is x 6: clear of it
    EXPECT_NE(TempDir::Read("eventlog.txt").find("[indoors]"), std::string::npos);
    delete s;
}

TEST_F(Landing, InjuriesFollowTheDrawnLocationAndColumn) {
    AddMan(0, 3);
    Scenario* s = Land(21);
    Soldier* man = Men(*s)[0];
    const DropOutcome& drop = currentMission->slots[0].drop;
    ASSERT_GE(drop.bodyLocation, 0);
    ASSERT_LT(drop.bodyLocation, 48);
    ASSERT_GE(drop.damageColumn, 0);
    ASSERT_LT(drop.damageColumn, 4);
    EXPECT_LT(man->damage->health, 1000);
    EXPECT_EQ(man->damage->woundMarks[drop.bodyLocation], 1);
    delete s;
}

TEST_F(Landing, EmptyRecordListStillLandsTheStick) {
    AddMan(0, 2);
    auto file = OpenMap(100, 88);
    Write("empty.scn", file);
    Scenario s("empty.scn");
    EXPECT_EQ(Men(s).size(), 1u);
}

} // namespace
} // namespace scenariotest
