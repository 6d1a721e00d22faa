// The placement records of a scenario file: the code table at its boundaries, the chance rule,
// the units-present test, tile types, two-player games and the id counter.
#include "model/objects/markers.h"
#include "model/objects/scenery.h"
#include "scenario_fixture.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

class Placement : public ScenarioTest {
protected:
    // Builds a map with one record at (5, 5) and answers the Scenario.
    Scenario* Place(const scenario_writer::Record& record, u32 seed = 7) {
        auto file = OpenMap();
        file.records.push_back(record);
        Write("place.scn", file);
        Draws::Seed(seed);
        delete currentScenario;
        return new Scenario("place.scn");
    }
};

struct CodeCase {
    int code;
    int chance;
    bool twoPlayer;
    int objects; // table entries made
    int draws;   // numbers drawn, -1 unchecked
};

TEST_F(Placement, CodeTableAtItsBoundaries) {
    const CodeCase cases[] = {
        {400 + 5, 100, false, 2, 1}, // a gun comes loaded
        {431, 100, false, 1, 1},     // an explosive alone
        {435, 100, false, 1, 1},     // the last weapon code
        {436, 100, false, 0, 1},     // past the weapon types: drawn, nothing made
        {599, 100, false, 0, 1},
        {400, 0, false, 0, 1},  // chance 0 never passes
        {400, 0, true, 2, 1},   // ... except in a two-player game
        {400, -1, false, 2, 1}, // a negative chance always passes
        {400, 99, false, 2, 1},
        {600, 100, false, 1, 1},
        {621, 100, false, 1, 1},
        {600, 0, true, 0, 1},     // equipment still needs its draw
        {622, 100, false, 31, 1}, // bag row 0: 10 weapons, 15 clips, 5 items
        {628, 100, false, 1, 1},  // a row past the table: an empty bag
        {799, 100, false, 1, 1},
        {800, 0, false, 2, 0}, // a tree and its shadow, no draw at
                               // chance 0
        {802, 50, true, 2, 1},
        {803, 0, false, 1, 0},   // a bush of kind 3
        {806, 100, false, 0, 1}, // foliage codes past 805 make nothing
        {999, 0, false, 0, 0},
        {1000, 100, false, 1, 1}, // special-event marker 9
        {1019, 100, false, 1, 1}, // event 28
        {1020, 100, false, 1, 1}, // a trap
        {1199, 0, true, 1, 1},
        {1400, 100, false, 0, 1}, // an objective point: no object
        {1599, 100, false, 0, 1},
        {1600, 100, false, 1, 1}, // a mission marker
        {1799, 100, false, 1, 1},
        {1800, 100, false, 0, 0}, // past the table: nothing, no draw
        {-1, 100, false, 0, 0},
        {158, 100, true, 0, 1},   // no cows in a two-player game
        {176, 100, false, 0, 1},  // static type 16: drawn, nothing made
        {1214, 100, false, 0, 1}, // static type 16 by the second range
        {203, 100, false, 0, 1},  // vehicle type 3: drawn, nothing made
    };
    for (const CodeCase& c : cases) {
        host.twoPlayer = c.twoPlayer;
        Scenario* s = Place(Rec(c.code, 5, 5, c.chance));
        ASSERT_TRUE(s->IsLoaded());
        EXPECT_EQ(CountObjects(*s), c.objects) << "code " << c.code << " chance " << c.chance;
        if (c.draws >= 0) {
            EXPECT_EQ(Draws::Consumed(7), c.draws) << "code " << c.code;
        }
        for (int id = 0; id < c.objects; ++id) {
            EXPECT_NE(s->objectTable[id], nullptr) << "code " << c.code << " id " << id;
        }
        delete s;
    }
}

TEST_F(Placement, ChanceIsADrawBelowTheChanceTakenUnsigned) {
    // A draw of 49 passes a chance of 50 and fails a chance of 49.
    const u32 seed = Draws::SeedFor(100, {49});
    Scenario* s = Place(Rec(400, 5, 5, 50), seed);
    EXPECT_EQ(CountObjects(*s), 2);
    delete s;
    s = Place(Rec(400, 5, 5, 49), seed);
    EXPECT_EQ(CountObjects(*s), 0);
    delete s;
}

TEST_F(Placement, OffMapAndWrongTileRecordsSkipWithoutADraw) {
    for (const auto& r :
         {Rec(400, 20, 5), Rec(400, 5, 11), Rec(400, -1, 0), Rec(400, 5, 5, 100, 7)}) {
        Scenario* s = Place(r);
        EXPECT_EQ(CountObjects(*s), 0);
        EXPECT_EQ(Draws::Consumed(7), 0);
        delete s;
    }
}

TEST_F(Placement, ObjectivePointsGoToTheGermanAndThirdSidesLastOneWinning) {
    auto file = OpenMap();
    file.records = {Rec(1400, 3, 4), Rec(1599, 7, 8)};
    Write("points.scn", file);
    Scenario s("points.scn");
    EXPECT_EQ(s.germanAI->objectiveX, 7);
    EXPECT_EQ(s.germanAI->objectiveY, 8);
    EXPECT_EQ(s.germanAI->objectiveWeight, 200);
    EXPECT_EQ(s.thirdAI->objectiveWeight, 200);
    EXPECT_EQ(s.usAI->objectiveWeight, 0);
}

TEST_F(Placement, IdsFollowCreationOrder) {
    auto file = OpenMap();
    file.records = {Rec(405, 2, 2), Rec(1800, 3, 3), Rec(431, 4, 4), Rec(800, 6, 6, 0),
                    Rec(1600, 8, 8)};
    Write("ids.scn", file);
    Scenario s("ids.scn");
    ASSERT_NE(s.GetObject(0), nullptr);
    EXPECT_TRUE(s.GetObject(0)->IsProjectileWeapon());
    EXPECT_TRUE(s.GetObject(1)->IsAmmunitionClip());
    EXPECT_TRUE(s.GetObject(2)->IsExplosiveWeapon());
    EXPECT_TRUE(s.GetObject(3)->IsTree());
    EXPECT_TRUE(s.GetObject(4)->IsTreeShadow());
    EXPECT_TRUE(s.GetObject(5)->IsMissionMarker());
    EXPECT_EQ(s.GetObject(6), nullptr);
    // The tree stands at x - 1, y - 1 on level 2, its shadow one row lower on level 0.
    EXPECT_EQ(s.GetObject(3)->GetTileX(), 5);
    EXPECT_EQ(s.GetObject(3)->GetTileY(), 5);
    EXPECT_EQ(s.GetObject(3)->GetTileZ(), 2);
    EXPECT_EQ(s.GetObject(4)->GetTileY(), 6);
    EXPECT_EQ(s.GetObject(4)->GetTileZ(), 0);
    EXPECT_EQ(s.treeCount, 1);
    EXPECT_EQ(s.treeList.Count(), 1u);
    EXPECT_EQ(s.triggerList.Count(), 1u);
    // The gun lies hidden on its cell with its clip loaded.
    ProjectileWeapon* gun = static_cast<ProjectileWeapon*>(s.GetObject(0));
    EXPECT_EQ(gun->clip, s.GetObject(1));
    EXPECT_EQ(gun->GetContainer(), s.tileMap->GetCell(2, 2));
    EXPECT_TRUE(s.hiddenObjectsList.Contains(gun));
}

TEST_F(Placement, FoliageWhoseFootprintLeavesTheMapIsNotMade) {
    for (const auto& r :
         {Rec(800, 0, 5, 0), Rec(803, 5, 0, 0), Rec(801, 19, 5, 0), Rec(804, 5, 10, 0)}) {
        Scenario* s = Place(r);
        EXPECT_EQ(CountObjects(*s), 0) << r.x << "," << r.y;
        delete s;
    }
}

TEST_F(Placement, UnitsAreAbsentEarlyOnMap199) {
    saveGame->missionNumber = 0;
    saveGame->clock = DDayTime{};
    auto file = OpenMap();
    file.records = {Rec(64, 2, 2),   Rec(158, 3, 3),     Rec(160, 4, 4),   Rec(201, 6, 6),
                    Rec(1000, 8, 8), Rec(1020, 9, 9),    Rec(405, 1, 1),   Rec(600, 1, 2),
                    Rec(622, 1, 3),  Rec(803, 10, 5, 0), Rec(1200, 12, 2), Rec(1450, 2, 2),
                    Rec(1601, 13, 3)};
    Write("xscn199.scn", file);
    Draws::Seed(3);
    Scenario s("xscn199.scn");
    int soldiers = 0, cows = 0, traps = 0, vehicles = 0, statics = 0;
    for (Object* o : s.objectTable) {
        if (!o) {
            continue;
        }
        soldiers += o->IsSoldier();
        cows += o->IsCow();
        traps += o->IsTrapMarker() + o->IsSpecialEventMarker();
        vehicles += o->IsVehicle();
        statics += o->IsStaticObject();
    }
    EXPECT_EQ(soldiers + cows + traps + vehicles, 0);
    EXPECT_EQ(statics, 1); // the one of the second range
    EXPECT_NE(s.GetObject(0), nullptr);
    EXPECT_EQ(s.germanAI->objectiveWeight, 51);
    // Weapon, item, bag (row 0, with 30 contents) drew; the foliage at chance 0 did not.
    EXPECT_TRUE(s.triggerList.Count() == 1);
}

TEST_F(Placement, SoldierFilesMakeGermansWithTheirKit) {
    auto file = OpenMap();
    file.records = {Rec(64, 5, 5)};
    Write("german.scn", file);
    Scenario s("german.scn");
    ASSERT_NE(s.GetObject(0), nullptr);
    ASSERT_TRUE(s.GetObject(0)->IsSoldier());
    Soldier* soldier = static_cast<Soldier*>(s.GetObject(0));
    EXPECT_TRUE(s.germanObjectsList.Contains(soldier));
    EXPECT_TRUE(s.livingObjectsList.Contains(soldier));
    EXPECT_EQ(soldier->ai, s.germanAI);
    EXPECT_EQ(soldier->thinkRoutine, &AI::ThinkInfantry);
    EXPECT_EQ(soldier->characterNumber, 64);
    EXPECT_EQ(soldier->GetTileZ(), 1);
    EXPECT_TRUE(saveGame->events.eventFlags & EventFlag::kGermansOnMap);
    // His carried objects follow his id without a gap, and his best weapon is in hand.
    int carried = 0;
    for (int id = 1; s.GetObject(id); ++id) {
        EXPECT_TRUE(soldier->Holds(s.GetObject(id))) << id;
        ++carried;
    }
    EXPECT_GT(carried, 0);
    if (soldier->weaponInHand) {
        EXPECT_TRUE(soldier->weaponInHand->IsWeapon());
    }
    // The first unit in turn order became the current player.
    EXPECT_EQ(currentPlayer, soldier);
}

TEST_F(Placement, TwoPlayerTeamPositionsTakeThePlayersPicks) {
    host.twoPlayer = true;
    netPlayers[0] = NetPlayer();
    netPlayers[1] = NetPlayer();
    netPlayers[0].side = 1; // the host plays the Germans
    netPlayers[1].side = 0;
    netPlayers[1].picks[0] = 3;  // American position 0: netsold04
    netPlayers[1].picks[1] = -1; // blank
    netPlayers[0].picks[0] = 5;  // German position 0: soldier 29, netsold30
    netPlayers[0].picks[1] = 24; // 48: blank
    localPlayer = 1;
    auto file = OpenMap();
    file.records = {Rec(0, 2, 2, 0), Rec(1, 3, 3), Rec(12, 10, 5), Rec(13, 11, 5)};
    Write("net.scn", file);
    Scenario s("net.scn");
    std::vector<Soldier*> soldiers;
    for (Object* o : s.objectTable) {
        if (o && o->IsSoldier()) {
            soldiers.push_back(static_cast<Soldier*>(o));
        }
    }
    ASSERT_EQ(soldiers.size(), 2u);
    EXPECT_EQ(soldiers[0]->characterNumber, 3);
    EXPECT_TRUE(s.usObjectsList.Contains(soldiers[0]));
    EXPECT_TRUE(soldiers[0]->IsVisible()); // the local side is 0
    EXPECT_EQ(soldiers[1]->characterNumber, 29);
    EXPECT_TRUE(s.germanObjectsList.Contains(soldiers[1]));
    EXPECT_FALSE(soldiers[1]->IsVisible());
    EXPECT_TRUE(soldiers[0]->IsPlayerControlled());
    netPlayers[0] = NetPlayer();
    netPlayers[1] = NetPlayer();
    localPlayer = 0;
}

TEST_F(Placement, AmbushSoldiersComeLaterAtTheLowestFreeIds) {
    auto file = OpenMap();
    file.ambushFlag = 1;
    file.ambushDelay = 30;
    file.records = {Rec(64, 5, 5), Rec(405, 2, 2), Rec(201, 10, 5)};
    Write("ambush.scn", file);
    Draws::Seed(11);
    Scenario s("ambush.scn");
    EXPECT_EQ(s.ambushMission, 1);
    EXPECT_EQ(s.ambushDelay, 30u);
    // At load only the gun (and its clip) is made; the soldier's record still drew.
    EXPECT_EQ(CountObjects(s), 2);
    EXPECT_TRUE(s.GetObject(0)->IsProjectileWeapon());
    FILE* f = crt::fopen("ambush.scn", "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(s.SkipMapLayers(f));
    EXPECT_EQ(std::ftell(f), static_cast<long>(32 + 4 * 220 + 60404));
    s.CreateAmbushSoldiers(f);
    std::fclose(f);
    ASSERT_NE(s.GetObject(2), nullptr);
    EXPECT_TRUE(s.GetObject(2)->IsSoldier());
    bool vehicle = false;
    for (Object* o : s.objectTable) {
        vehicle = vehicle || (o && o->IsVehicle());
    }
    EXPECT_TRUE(vehicle);
}

} // namespace
} // namespace scenariotest
