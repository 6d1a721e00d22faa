// The object table and lists: the turn order at load, smoke, and soldier files from outside.
#include "model/objects/smoke.h"
#include "model/objects/soldier_record.h"
#include "scenario_fixture.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

// Writes small scenario and soldier files to disk, loads them through the real Scenario code, and
// checks where each object ends up: in the object table, the living, active and German lists, the
// turn queue or the smoke set. Three soldiers on an open map serve the turn order and removal
// tests, which compare the game's choice with an independent sort by turn key. The soldier file
// tests build on the same fixture but patch single words of a real soldier record, so that one
// value at a time is out of range. The current player and the saved game are globals shared with
// the loaded scenario, so the order of steps within a test matters.
class Table : public ScenarioTest {
protected:
    // Three German infantrymen.
    Scenario* ThreeGermans() {
        auto file = OpenMap();
        file.records = {Rec(64, 3, 3), Rec(70, 8, 3), Rec(80, 13, 3)};
        Write("three.scn", file);
        // The caller owns the scenario and deletes it at the end of its test.
        return new Scenario("three.scn");
    }
    // Sorts a copy, so the scenario's own list keeps its order. The result runs from the highest
    // key down: units[0] should move first, units[1] next.
    static std::vector<LivingObject*> ByKey(Scenario* s) {
        std::vector<LivingObject*> units(s->livingObjectsList.begin(), s->livingObjectsList.end());
        std::sort(units.begin(), units.end(), [](LivingObject* a, LivingObject* b) {
            return TurnOrderKey()(a) > TurnOrderKey()(b);
        });
        return units;
    }
};

TEST_F(Table, TheHighestTurnKeyBecomesTheCurrentPlayer) {
    Scenario* s = ThreeGermans();
    ASSERT_EQ(s->livingObjectsList.Count(), 3u);
    const auto units = ByKey(s);
    EXPECT_EQ(currentPlayer, units[0]);
    EXPECT_TRUE(s->activeObjectsList.Contains(units[0]));
    // One of the three is already playing, so two wait. Count is checked before Pop, which takes
    // the next unit off the queue.
    EXPECT_EQ(s->turnQueue.Count(), 2u);
    EXPECT_EQ(s->turnQueue.Pop(), units[1]);
    // Not the local player's turn: busy pointer, no right click, no spots offered.
    EXPECT_TRUE(host.Called("busy"));
    EXPECT_TRUE(host.Called("right off"));
    EXPECT_TRUE(host.Called("end-turn off"));
    delete s;
}

TEST_F(Table, ASavedPlayerIsFoundByIdOrTheFirstInOrderTakesOver) {
    Scenario* s = ThreeGermans();
    const auto units = ByKey(s);
    saveGame->savedCurrentPlayerId = static_cast<i16>(units[1]->GetId());
    // Loading has already chosen units[0]. Clearing him and the active list means that the checks
    // below can pass only through RestoreCurrentPlayer.
    currentPlayer = nullptr;
    s->activeObjectsList.Flush();
    s->RestoreCurrentPlayer();
    EXPECT_EQ(currentPlayer, units[1]);
    EXPECT_TRUE(s->activeObjectsList.Contains(units[1]));
    EXPECT_EQ(s->turnQueue.Count(), 1u); // the one before him was popped on the way
    // No unit has id 999, so the search fails: the saved id is reset to -1, the error log gets a
    // line, and the turn goes to units[0] although units[1] was current.
    saveGame->savedCurrentPlayerId = 999;
    s->RestoreCurrentPlayer();
    EXPECT_EQ(saveGame->savedCurrentPlayerId, -1);
    EXPECT_EQ(currentPlayer, units[0]);
    EXPECT_NE(TempDir::Read("errorlog.txt").find("Could not locate saved currentPlayer."),
              std::string::npos);
    // A current player out of action has his turn ended at once.
    host.calls.clear();
    units[0]->Incapacitate();
    s->RestoreCurrentPlayer();
    EXPECT_TRUE(host.Called("end turn"));
    // The rebuilt queue holds the others, the current player is active.
    s->RebuildTurnQueue();
    EXPECT_EQ(s->turnQueue.Count(), 2u);
    delete s;
}

TEST_F(Table, ClearSmokeDeletesEveryCloud) {
    Write("smoke.scn", OpenMap());
    Scenario s("smoke.scn");
    for (int i = 0; i < 2; ++i) {
        Smoke* smoke = new Smoke();
        // Each cloud is entered in all the places that ClearSmoke must empty: the table (ids 10
        // and 11), the cells from x 2 and x 8 in row 4, the smoke set and the active list.
        ASSERT_TRUE(s.Enter(smoke, 10 + i));
        smoke->PlaceOnCells(s.tileMap->GetCell(2 + 6 * i, 4));
        s.smokeSet.Add(smoke);
        s.activeObjectsList.Add(smoke);
    }
    s.ClearSmoke();
    EXPECT_TRUE(s.smokeSet.IsEmpty());
    EXPECT_EQ(s.GetObject(10), nullptr);
    EXPECT_EQ(s.GetObject(11), nullptr);
    // Only the clouds may leave the active list; a current player, if the map gave one, stays on
    // it.
    EXPECT_EQ(s.activeObjectsList.Count(), currentPlayer ? 1u : 0u);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(s.tileMap->GetCell(x, 4)->contents.Count(), 0u) << x;
    }
}

TEST_F(Table, RemoveObjectLeavesTheTableAndTheOtherLists) {
    Scenario* s = ThreeGermans();
    Object* german = s->germanObjectsList.GetHead();
    const u16 id = german->GetId();
    s->RemoveObjectById(static_cast<i16>(id));
    // The id still finds the same soldier. He is taken off the lists and out of his container but
    // not deleted, so the pointer may still be used below.
    EXPECT_EQ(s->GetObject(id), german);
    EXPECT_FALSE(s->germanObjectsList.Contains(german));
    EXPECT_FALSE(s->livingObjectsList.Contains(static_cast<LivingObject*>(german)));
    EXPECT_EQ(german->GetContainer(), nullptr);
    delete s;
}

class SoldierFiles : public Table {
protected:
    // A soldier file: the record of soldier65.dat with its health word set, then the trailer.
    static std::string File(i32 health, u32 count, std::vector<std::pair<i16, i16>> entries) {
        // Cutting at kSize drops the file's own trailer, so the one built here follows the record
        // directly.
        std::string bytes = TempDir::Read(std::string(ZAN_DATA_DIR) + "/data/soldier65.dat")
                                .substr(0, SoldierRecord::kSize);
        // A negative health is stored as its two's complement: -20 becomes 0xFFFFFFEC.
        StoreU32(reinterpret_cast<u8*>(&bytes[SoldierRecord::kHealth]), static_cast<u32>(health));
        std::vector<u8> tail;
        // The count is written as given, not taken from entries, so a test can claim more than the
        // file holds.
        AppendU32(tail, count);
        for (auto [type, category] : entries) {
            AppendU16(tail, static_cast<u16>(type));
            AppendU16(tail, static_cast<u16>(category));
        }
        return bytes + testutil::AsString(tail);
    }
    // Passes id by reference: it goes in as the soldier's number and comes back as the last number
    // used, trailer entries included.
    Soldier* Make(Scenario& s, const std::string& bytes, i32& id) {
        TempDir::Write("man.dat", bytes);
        FILE* f = crt::fopen("man.dat", "rb");
        Soldier* man = s.CreateSoldierFromFile(id, f, 10, 5, 1, 64);
        std::fclose(f);
        return man;
    }
};

TEST_F(SoldierFiles, TrailerIsBoundedByTheFileAndUnknownEntriesUseTheirIdOnly) {
    Write("men.scn", OpenMap());
    Scenario s("men.scn");
    i32 id = 0;
    // The count claims 4 billion entries; three follow: a rifle, an unknown weapon type and an
    // unknown category.
    Soldier* man = Make(s, File(1000, 0xFFFFFFFFu, {{5, 0}, {60, 0}, {3, 7}}), id);
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->GetId(), 0);
    EXPECT_TRUE(s.GetObject(1)->IsProjectileWeapon());
    EXPECT_TRUE(s.GetObject(2)->IsAmmunitionClip());
    EXPECT_EQ(s.GetObject(3), nullptr); // the unknown weapon type's id
    EXPECT_EQ(s.GetObject(4), nullptr); // the unknown category's id
    // The soldier took 0, the rifle 1, its clip 2, and the two unknown entries 3 and 4. Skipped
    // entries still use up a number, which keeps later ids in step.
    EXPECT_EQ(id, 4);
    EXPECT_EQ(man->weaponInHand, s.GetObject(1));
    EXPECT_EQ(man->contents.Count(), 1u);
}

TEST_F(SoldierFiles, HealthIsKeptWithinItsRange) {
    Write("men.scn", OpenMap());
    Scenario s("men.scn");
    i32 id = 0;
    Soldier* strong = Make(s, File(5000, 0, {}), id);
    ASSERT_NE(strong, nullptr);
    EXPECT_EQ(strong->damage->health, 1000);
    EXPECT_TRUE(s.livingObjectsList.Contains(strong));
    // Moves past the first soldier's number, so that the second gets a table entry of his own.
    id = 5;
    Soldier* dead = Make(s, File(-20, 0, {}), id);
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->damage->health, 0);
    EXPECT_FALSE(s.livingObjectsList.Contains(dead));
    EXPECT_TRUE(s.tmapObjectsList.Contains(dead));
    EXPECT_EQ(dead->GetTileZ(), 0);
    EXPECT_TRUE(dead->status & LivingStatus::kDead);
    // A file shorter than its record makes nobody and uses no id.
    id = 9;
    EXPECT_EQ(Make(s, std::string(100, '\0'), id), nullptr);
    EXPECT_EQ(s.GetObject(9), nullptr);
}

TEST_F(SoldierFiles, AProfileOutsideTheCharactersMakesNobody) {
    Write("men.scn", OpenMap());
    Scenario s("men.scn");
    struct Case {
        u32 profile;
        bool made;
    };
    i32 id = 0;
    // 0 and 157 are the ends of the valid range and 158 is the first value beyond it. 0xFFFFFFFF
    // reads as -1 when signed, so a check of the upper end alone would let it through.
    for (const Case& c : {Case{0, true}, Case{157, true}, Case{158, false}, Case{0x7FFFFFFF, false},
                          Case{0xFFFFFFFFu, false}}) {
        SCOPED_TRACE(c.profile);
        std::string bytes = File(1000, 0, {});
        // Everything else in the file stays valid, so a null result can come only from the
        // profile.
        StoreU32(reinterpret_cast<u8*>(&bytes[SoldierRecord::kProfile]), c.profile);
        const i32 first = id;
        Soldier* man = Make(s, bytes, id);
        EXPECT_EQ(man != nullptr, c.made);
        if (man) {
            EXPECT_EQ(man->characterNumber, static_cast<i32>(c.profile));
            // With an empty trailer id still holds this soldier's number, so the test steps past
            // it. A refused profile leaves its number unused.
            ++id;
        } else {
            EXPECT_EQ(s.GetObject(first), nullptr);
        }
    }
    EXPECT_NE(TempDir::Read("errorlog.txt")
                  .find("Soldier file profile 158 is no character: no soldier made."),
              std::string::npos);
}

} // namespace
} // namespace scenariotest
