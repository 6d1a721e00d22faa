// The saved maps: the stand-in maps landed, saved, read and saved again; what a save keeps and
// drops; hostile files refused; and the company's soldiers across a change of map.
#include "campaign/saves/transition_map.h"
#include "model/objects/scenery.h"
#include "model/objects/smoke.h"
#include "model/objects/traps.h"
#include "model_scenario/scenario_fixture.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

class SavedMap : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        currentMission = new Mission(0);
        currentMission->chosenCount = 0;
        for (i8& entry : currentMission->chosen) {
            // An entry of -1 is a place without a man; Stick overwrites the first ones with slot
            // numbers.
            entry = -1;
        }
        for (BagSlot& bag : currentMission->bags) {
            bag.bagStatus = 2;
        }
        // Column 2 and row 3 give index 2 + 3 * 6 = 20, so these tests save to m20.tsm.
        saveGame->mapGrid.SetCurrent(2, 3);
    }
    // Fills the first places of the mission and asks for a landing, which the next scenario file
    // carries out. It has to be called before each such load.
    void Stick(int men) {
        for (int slot = 0; slot < men; ++slot) {
            currentMission->chosen[slot] = static_cast<i8>(slot);
            SoldierSlot& s = currentMission->slots[slot];
            s.slotStatus = kPlaceChosen;
            s.kit.Clear();
            // Weapon and clips share one number, so each man can load what he carries. Six men get
            // 5, 6, 7, 5, 6, 7.
            s.kit.AddWeapon(5 + slot % 3, 1);
            s.kit.AddClips(5 + slot % 3, 2);
            s.kit.AddEquipment(slot % 22, 1);
            s.drop = DropOutcome();
            s.drop.outcome = 2;
        }
        currentMission->chosenCount = static_cast<u8>(men);
        saveGame->landingPending = 1;
    }
    // Follows the current grid position, so it must be called before a test moves to another map.
    static std::vector<u8> SavedBytes() {
        const std::string text = TempDir::Read("save/m" + Index() + ".tsm");
        return std::vector<u8>(text.begin(), text.end());
    }
    static std::string Index() {
        char n[8];
        std::snprintf(n, sizeof(n), "%02d", CurrentMapIndex());
        return n;
    }
    // Saves the map in play with the whole game and reads it back as a new Scenario.
    static std::vector<u8> SaveAndReload() {
        EXPECT_EQ(SaveTransitionMap(true), 0);
        std::vector<u8> bytes = SavedBytes();
        delete currentScenario;
        currentScenario = nullptr;
        // The men are in the saved file now. A landing still pending would ask for the company a
        // second time.
        saveGame->landingPending = 0;
        new Scenario();
        return bytes;
    }
};

TEST_F(SavedMap, StandInMapsSurviveASaveAndALoad) {
    const char* maps[] = {"scn\\train00.scn", "scn\\train01.scn", "scn\\train02.scn",
                          "scn\\train03.scn", "scn\\scn045.scn",  "scn\\scn097.scn",
                          "scn\\scn193.scn"};
    for (const char* name : maps) {
        Stick(6);
        Draws::Seed(9);
        new Scenario(name);
        ASSERT_TRUE(currentScenario->IsLoaded()) << name;
        EXPECT_EQ(currentScenario->usObjectsList.Count(), 6u) << name;
        const std::vector<u8> first = SaveAndReload();
        ASSERT_TRUE(currentScenario->IsLoaded()) << name;
        EXPECT_EQ(currentScenario->usObjectsList.Count(), 6u) << name;
        // The first load renumbers the company; from then on a save gives the same bytes.
        const std::vector<u8> second = SaveAndReload();
        ASSERT_TRUE(currentScenario->IsLoaded()) << name;
        const std::vector<u8> third = SaveAndReload();
        // Only the lengths are compared for the first save, because its ids differ from the later
        // ones.
        EXPECT_EQ(first.size(), second.size()) << name;
        size_t differ = 0;
        // Finds the first differing byte for the message below. Both lengths bound the loop, so
        // files of unequal size are not read past their end.
        while (differ < second.size() && differ < third.size() && second[differ] == third[differ]) {
            ++differ;
        }
        EXPECT_TRUE(second == third)
            << name << ": first difference at byte " << differ << " of " << second.size();
        EXPECT_EQ(Limbo.Count(), 0u) << name;
        // Everybody still holds his rifle with its clip.
        for (Object* o : currentScenario->usObjectsList) {
            Soldier* man = static_cast<Soldier*>(o);
            ASSERT_NE(man->weaponInHand, nullptr) << name;
            EXPECT_TRUE(man->Holds(man->weaponInHand));
            ProjectileWeapon* rifle = static_cast<ProjectileWeapon*>(man->weaponInHand);
            ASSERT_NE(rifle->clip, nullptr) << name;
            // The link has to hold in both directions, and the table must lead from the clip's id
            // to this very object and not to a second copy of it.
            EXPECT_EQ(rifle->clip->GetContainer(), rifle);
            EXPECT_EQ(currentScenario->GetObject(rifle->clip->GetId()), rifle->clip);
        }
        delete currentScenario;
        currentScenario = nullptr;
    }
}

TEST_F(SavedMap, HeaderAndNameComeFirst) {
    Write("hdr.scn", OpenMap());
    new Scenario("hdr.scn");
    currentScenario->exitDirection = 2;
    EXPECT_EQ(SaveTransitionMap(false), 0);
    const std::vector<u8> bytes = SavedBytes();
    // 346 is 63 bytes of header, 256 of name and 27 of objectives; the tile block follows.
    ASSERT_GT(bytes.size(), 346u);
    EXPECT_EQ(LoadU32(&bytes[0]), 0x00010100u);
    EXPECT_EQ(bytes[12], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[32])), "Save from transition.");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[63])), "hdr.scn");
    EXPECT_EQ(TransitionMapExists(), 0);
    // The question goes by the current position. Nothing was saved for (0, 0), so the answer
    // changes from 0 to -1.
    saveGame->mapGrid.SetCurrent(0, 0);
    EXPECT_EQ(TransitionMapExists(), -1);
}

TEST_F(SavedMap, AnotherVersionIsReadWithOneLogLine) {
    Stick(1);
    Write("version.scn", OpenMap());
    new Scenario("version.scn");
    ASSERT_EQ(SaveTransitionMap(false), 0);
    delete currentScenario;
    std::vector<u8> bytes = SavedBytes();
    // Only the version changes. A different one is reported and read all the same, and the log
    // prints both numbers in hexadecimal without leading zeros.
    StoreU32(&bytes[0], 0x00010000);
    TempDir::Write("save/m" + Index() + ".tsm", testutil::AsString(bytes));
    new Scenario();
    EXPECT_TRUE(currentScenario->IsLoaded());
    EXPECT_NE(TempDir::Read("loadlog.txt")
                  .find("Attempted to load save file version 10000 in game version 10100"),
              std::string::npos);
}

TEST_F(SavedMap, LeavingDropsSmokeAWholeSaveKeepsItTrapsAreNeverSaved) {
    auto file = OpenMap();
    file.records = {Rec(1020, 4, 4)};
    Write("smoke.scn", file);
    new Scenario("smoke.scn");
    Scenario* s = currentScenario;
    ASSERT_TRUE(s->GetObject(0)->IsTrapMarker());
    for (int i = 0; i < 2; ++i) {
        Smoke* smoke = new Smoke();
        ASSERT_TRUE(s->Enter(smoke, s->NextFreeObjectId(0)));
        // The smokes stand at columns 6 and 11. Each is entered under an id first and then put by
        // hand into the two lists that the saves are checked against.
        smoke->PlaceOnCells(s->tileMap->GetCell(6 + i * 5, 5));
        s->smokeSet.Add(smoke);
        s->activeObjectsList.Add(smoke);
    }
    auto countType = [](const std::vector<u8>& bytes, u8 type) {
        // Objects follow the header, name, objectives and tile block of a 20 x 11 map.
        size_t at = 63 + 256 + 27 + 68 + 3 * 220 * 2;
        ByteReader in(bytes);
        // 63 + 256 + 27 + 68 + 1320 = byte 1734, where the first type byte stands.
        in.Seek(at);
        int n = 0;
        const u32 count = LoadU32(&bytes[8]);
        for (u32 i = 0; i < count; ++i) {
            const u8 t = in.U8();
            n += t == type;
            // Records carry no length, so the next one can be found only while each is a smoke.
            // Another type ends the walk with a failure, which would also catch a trap that got
            // into the file.
            if (t != ObjectType::kSmoke) {
                ADD_FAILURE() << "unexpected type " << int(t);
                return n;
            }
            in.Skip(Smoke::kRecordSize);
        }
        return n;
    };
    // The whole save has to come first, as the second one removes the smokes from the map in play
    // as well as from the file.
    EXPECT_EQ(SaveTransitionMap(true), 0);
    EXPECT_EQ(countType(SavedBytes(), ObjectType::kSmoke), 2);
    EXPECT_EQ(s->smokeSet.Count(), 2u);
    EXPECT_EQ(SaveTransitionMap(false), 0);
    EXPECT_EQ(LoadU32(&SavedBytes()[8]), 0u);
    EXPECT_TRUE(s->smokeSet.IsEmpty());
    EXPECT_EQ(s->activeObjectsList.Count(), 0u);
    delete currentScenario;
    new Scenario();
    EXPECT_EQ(CountObjects(*currentScenario), 0);
}

TEST_F(SavedMap, HostileFilesAreRefusedCleanly) {
    Stick(2);
    Write("hostile.scn", OpenMap());
    Draws::Seed(4);
    new Scenario("hostile.scn");
    ASSERT_EQ(SaveTransitionMap(false), 0);
    const std::vector<u8> good = SavedBytes();
    delete currentScenario;
    currentScenario = nullptr;
    // Byte 1734 again, as this map has the same size. The first object starts here with its type
    // byte, followed by its id in two bytes.
    const size_t objects = 63 + 256 + 27 + 68 + 3 * 220 * 2;
    ASSERT_GT(good.size(), objects + 20);
    // The first object is the first soldier (id 0).
    struct Case {
        const char* name;
        std::vector<u8> bytes;
    };
    std::vector<Case> cases;
    // Each case is a fresh copy of the good file with one change, so the faults do not add up.
    auto with = [&](const char* name, auto change) {
        std::vector<u8> b = good;
        change(b);
        cases.push_back({name, b});
    };
    // The table has 10000 entries with ids from 0 to 9999. This count is one too many, and the id
    // 10000 further down is the first one past the end.
    with("count above the table", [](std::vector<u8>& b) { StoreU32(&b[8], 10001); });
    // The count promises one object more than the file holds, so the reader runs out of data after
    // the last good one.
    with("count past the records", [](std::vector<u8>& b) { StoreU32(&b[8], LoadU32(&b[8]) + 1); });
    // Covers the whole name field, bytes 63 to 318, so no zero byte ends it.
    with("name without its end", [](std::vector<u8>& b) { std::memset(&b[63], 'a', 256); });
    with("objective off the map", [](std::vector<u8>& b) {
        // The objectives start at 63 + 256 = 319. Their first position becomes 40 on a map only 20
        // cells wide.
        b[319] = 5;
        StoreU32(&b[320], 40);
    });
    with("type without a loader", [&](std::vector<u8>& b) { b[objects] = 8; });
    with("type out of the table", [&](std::vector<u8>& b) { b[objects] = 99; });
    with("id past the table", [&](std::vector<u8>& b) { StoreU16(&b[objects + 1], 10000); });
    with("map size of a tile block",
         [&](std::vector<u8>& b) { StoreU32(&b[63 + 256 + 27 + 32], 101); });
    with("a soldier that carries himself", [&](std::vector<u8>& b) {
        // The carrier's id is set to 0, the soldier's own, a loop that would have no end for code
        // following carriers outwards.
        StoreU16(&b[objects + 3], 0);
        b[objects + 5] = 0xFF;
    });
    // The cuts fall in the header, in the name, five bytes before the objects, inside the first
    // object and one byte before the end.
    for (size_t cut :
         {size_t(10), size_t(63 + 100), size_t(objects - 5), objects + 10, good.size() - 1}) {
        cases.push_back({"cut", std::vector<u8>(good.begin(), good.begin() + cut)});
    }
    // Every object twice: the second of each reuses an id.
    {
        std::vector<u8> b = good;
        const u32 count = LoadU32(&b[8]);
        ASSERT_GT(count, 1u);
        // The objects run to the end of the file, so appending that stretch repeats each of them.
        // The doubled count makes the loader read the copies too.
        b.insert(b.end(), good.begin() + objects, good.end());
        StoreU32(&b[8], 2 * count);
        cases.push_back({"reused id", b});
    }
    for (const Case& c : cases) {
        TempDir::Write("save/m" + Index() + ".tsm", testutil::AsString(c.bytes));
        // Objects made before the fault was found must be gone again, from the table as well as
        // from Limbo.
        const u32 limboBefore = Limbo.Count();
        Scenario* s = new Scenario();
        EXPECT_FALSE(s->IsLoaded()) << c.name;
        EXPECT_EQ(CountObjects(*s), 0) << c.name;
        EXPECT_EQ(s->usAI, nullptr) << c.name;
        EXPECT_EQ(Limbo.Count(), limboBefore) << c.name;
        delete s;
        currentScenario = nullptr;
    }
}

TEST_F(SavedMap, TheCompanyCrossesToANewMapAndBack) {
    Stick(3);
    Write("west.scn", OpenMap(100, 88));
    Write("east.scn", OpenMap(100, 88));
    Draws::Seed(6);
    new Scenario("west.scn");
    ASSERT_EQ(currentScenario->usObjectsList.Count(), 3u);
    // Leaving east: the men go to Limbo with the next map's index, the map is saved.
    const std::vector<Object*> men = SnapshotList(currentScenario->usObjectsList);
    for (Object* o : men) {
        Soldier* man = static_cast<Soldier*>(o);
        // Index 20 + 1 = 21 is the map at (3, 3), the one entered below. Limbo gives up only men
        // whose map is the current one.
        man->mapId = static_cast<u16>(CurrentMapIndex() + 1);
        man->SetTileX(0);
        currentScenario->MoveSoldierToLimbo(man);
    }
    EXPECT_EQ(Limbo.Count(), 3u);
    EXPECT_TRUE(currentScenario->usObjectsList.IsEmpty());
    EXPECT_EQ(SaveTransitionMap(false), 0);
    delete currentScenario;
    // On the next map (a scenario file) they come back with the lowest free ids.
    saveGame->mapGrid.SetCurrent(3, 3);
    // Without a pending landing the three men can only come out of Limbo.
    saveGame->landingPending = 0;
    new Scenario("east.scn");
    EXPECT_EQ(Limbo.Count(), 0u);
    EXPECT_EQ(currentScenario->usObjectsList.Count(), 3u);
    EXPECT_NE(currentScenario->GetObject(0), nullptr);
    for (Object* o : currentScenario->usObjectsList) {
        EXPECT_EQ(o->GetTileX(), 0);
        Soldier* man = static_cast<Soldier*>(o);
        ASSERT_NE(man->weaponInHand, nullptr);
        // The weapons come across with their owners and get a place in the new map's table.
        EXPECT_EQ(currentScenario->GetObject(man->weaponInHand->GetId()), man->weaponInHand);
    }
    // Back west: they leave again and the saved map is read; they come back onto it.
    for (Object* o : SnapshotList(currentScenario->usObjectsList)) {
        static_cast<Soldier*>(o)->mapId = static_cast<u16>(2 + 3 * 6);
        currentScenario->MoveSoldierToLimbo(static_cast<LivingObject*>(o));
    }
    // The east map is dropped without a save; the men live on because Limbo holds them.
    delete currentScenario;
    saveGame->mapGrid.SetCurrent(2, 3);
    new Scenario();
    ASSERT_TRUE(currentScenario->IsLoaded());
    EXPECT_EQ(Limbo.Count(), 0u);
    // The west map was saved after they had left, so its file has no men. Three here means that
    // nobody was lost or doubled.
    EXPECT_EQ(currentScenario->usObjectsList.Count(), 3u);
}

TEST_F(SavedMap, SightsSurviveTheSaveAndTheLoad) {
    Stick(2);
    auto file = OpenMap(100, 88);
    file.records = {Rec(64, 50, 40)};
    Write("sights.scn", file);
    Draws::Seed(12);
    new Scenario("sights.scn");
    Scenario* s = currentScenario;
    LivingObject* german = static_cast<LivingObject*>(s->germanObjectsList.GetHead());
    LivingObject* man = static_cast<LivingObject*>(s->usObjectsList.GetHead());
    ASSERT_NE(german, nullptr);
    ASSERT_NE(man, nullptr);
    man->spottedSet.Add(german);
    german->spottedSet.Add(man);
    s->germanAI->spotted.Add(man);
    ASSERT_EQ(SaveTransitionMap(true), 0);
    // The game goes on after a whole save, so the live sets must still hold the same objects.
    EXPECT_TRUE(man->spottedSet.Contains(german));
    EXPECT_TRUE(german->spottedSet.Contains(man));
    EXPECT_TRUE(s->germanAI->spotted.Contains(man));
    delete currentScenario;
    saveGame->landingPending = 0;
    new Scenario();
    s = currentScenario;
    // The earlier pointers died with the deleted scenario and have to be fetched again.
    german = static_cast<LivingObject*>(s->germanObjectsList.GetHead());
    ASSERT_NE(german, nullptr);
    ASSERT_EQ(german->spottedSet.Count(), 1u);
    LivingObject* seen = static_cast<LivingObject*>(german->spottedSet[0]);
    // The set must hold the loaded soldier himself, so he is checked against both the company's
    // list and the table.
    EXPECT_TRUE(s->usObjectsList.Contains(seen));
    EXPECT_EQ(s->GetObject(seen->GetId()), seen);
    bool manSeesGerman = false;
    for (Object* o : s->usObjectsList) {
        manSeesGerman = manSeesGerman || static_cast<LivingObject*>(o)->spottedSet.Contains(german);
    }
    EXPECT_TRUE(manSeesGerman);
}

TEST_F(SavedMap, AWholeSaveKeepsMenOfOtherMapsInLimbo) {
    Stick(2);
    Write("here.scn", OpenMap(100, 88));
    Draws::Seed(8);
    new Scenario("here.scn");
    Soldier* away = static_cast<Soldier*>(currentScenario->usObjectsList.GetHead());
    // Map 9 is not the map in play, which has index 20, so he belongs in Limbo both before and
    // after the save.
    away->mapId = 9;
    currentScenario->MoveSoldierToLimbo(away);
    ASSERT_EQ(Limbo.Count(), 1u);
    EXPECT_EQ(SaveTransitionMap(true), 0);
    // The save brought him out and put him back.
    EXPECT_EQ(Limbo.Count(), 1u);
    EXPECT_EQ(currentScenario->usObjectsList.Count(), 1u);
    delete currentScenario;
    // Empties Limbo, so the man found there after the load must have come from the file.
    DeleteLimboMembers();
    // The file holds both men; reading it leaves the man of map 9 in Limbo.
    new Scenario();
    EXPECT_EQ(currentScenario->usObjectsList.Count(), 1u);
    ASSERT_EQ(Limbo.Count(), 1u);
    EXPECT_EQ(static_cast<LivingObject*>(Limbo.GetHead())->mapId, 9);
    EXPECT_NE(TempDir::Read("loadlog.txt").find("  Skipping soldier mapID==9"), std::string::npos);
}

} // namespace
} // namespace scenariotest
