// The command menu's enabled words for units in one table of states.
#include "orders_fixture.h"

#include <set>

using namespace orderstest;

namespace {

class AvailabilityTest : public OrdersTest {
protected:
    std::set<i32> Enabled() {
        UpdateCommandAvailability();
        std::set<i32> on;
        for (i32 t = 0; t < kMenuCommandCount; ++t) {
            if (CommandMenuTable[t].enabled) {
                on.insert(t);
            }
        }
        return on;
    }
};

TEST_F(AvailabilityTest, UnitStatesAgainstTheEnabledWords) {
    struct Case {
        const char* name;
        i16 ap;
        u8 posture;
        i32 weapon; // -1 none, 0..29 a loaded firearm, 30.. an explosive
        bool harness;
        i32 carried; // type of a carried-over command, -1 none
        bool germans;
        std::set<i32> expected;
    };
    // A snap shot costs 200: at 150 points it is not offered (the steps decide, not the summary).
    const std::vector<Case> cases = {
        {"standing 150, rifle", 150, 2, 5, false, -1, true, {0, 1, 2, 7, 9}},
        {"standing 250, rifle", 250, 2, 5, false, -1, true, {0, 1, 2, 7, 8, 9, 13}},
        {"no points", 0, 2, 5, false, -1, true, {0, 1, 2}},
        {"harnessed 150, rifle", 150, 2, 5, true, -1, true, {9, 21}},
        {"harnessed 250, rifle", 250, 2, 5, true, -1, true, {9, 13, 21}},
        {"harnessed 50, grenade", 50, 2, 31, true, -1, true, {14, 21}},
        {"prone 1000, grenade",
         1000,
         1,
         31,
         false,
         -1,
         true,
         {0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 15, 18}},
        {"standing 1000, rifle, walk carried",
         1000,
         2,
         5,
         false,
         0,
         true,
         {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 18}},
        {"crouching 1000, aimed shot carried, no Germans",
         1000,
         0,
         5,
         false,
         12,
         false,
         {0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 13, 15, 17, 18, 23}},
        {"crouching 250, machine gun class 4", 250, 0, 23, false, -1, true, {0, 1, 2, 6, 8, 9, 13}},
        {"standing 1000, machine gun class 4",
         1000,
         2,
         23,
         false,
         -1,
         true,
         {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 15, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Soldier* unit = AddSoldier(2, 2, true, c.ap, c.posture);
        Soldier* german = c.germans ? AddSoldier(20, 18, false) : nullptr;
        if (c.weapon >= 30) {
            ExplosiveWeapon* e = Enter(new ExplosiveWeapon(c.weapon));
            e->MoveToContainer(unit);
            unit->SetWeaponInHand(e);
        } else if (c.weapon >= 0) {
            GiveGun(unit, c.weapon, 10);
        }
        if (c.harness) {
            unit->status |= LivingStatus::kHarness;
        }
        if (c.carried >= 0) {
            Command* k = new Command();
            k->type = c.carried;
            unit->SetCarryOverCommand(k);
        }
        currentPlayer = unit;
        EXPECT_EQ(Enabled(), c.expected);
        scenario->usObjectsList.Detach(unit);
        if (german) {
            scenario->germanObjectsList.Detach(german);
        }
        unit->MoveToContainer(nullptr);
    }
}

TEST_F(AvailabilityTest, WeaponStatesAndKits) {
    Soldier* unit = AddSoldier(2, 2, true, 1000, 2);
    AddSoldier(20, 18, false);
    currentPlayer = unit;
    ProjectileWeapon* gun = GiveGun(unit, 5, 0);
    // empty: no clip of its type carried, then one
    EXPECT_EQ(Enabled().count(19), 0u);
    EXPECT_EQ(Enabled().count(13), 0u);
    Enter(new AmmunitionClip(6))->MoveToContainer(unit);
    EXPECT_EQ(Enabled().count(19), 0u);
    Enter(new AmmunitionClip(5))->MoveToContainer(unit);
    EXPECT_EQ(Enabled().count(19), 1u);
    // jammed: unjam only
    gun->Jam();
    std::set<i32> on = Enabled();
    EXPECT_EQ(on.count(19) + on.count(12) + on.count(13), 0u);
    EXPECT_EQ(on.count(20), 1u);
    // a medical kit offers first aid; a carried-over first aid takes it away again
    EXPECT_EQ(on.count(16), 0u);
    GiveItem(unit, 0);
    EXPECT_EQ(Enabled().count(16), 1u);
    Command* aid = new Command();
    aid->type = 16;
    unit->SetCarryOverCommand(aid);
    EXPECT_EQ(Enabled().count(16), 0u);
}

TEST_F(AvailabilityTest, ExitMapAndRestFollowTheGameAndTheEdge) {
    // a 24 x 20 map stands in for the edge: row 0 with a map to the north
    Soldier* unit = AddSoldier(5, 0, true, 1000, 2);
    currentPlayer = unit;
    saveGame->mapGrid.SetCurrent(2, 3);
    const bool onEdge = unit->GetMapExitDirection() != 0;
    std::set<i32> on = Enabled();
    EXPECT_EQ(on.count(22), onEdge ? 1u : 0u);
    EXPECT_EQ(on.count(17), 1u); // no German left
    EXPECT_EQ(on.count(23), 1u);
    scenario->exitDirection = 2;
    EXPECT_EQ(Enabled().count(22), 0u);
    scenario->exitDirection = 0;
    twoPlayer = true;
    on = Enabled();
    EXPECT_EQ(on.count(22) + on.count(17), 0u); // neither leaving nor resting in two-player play
    twoPlayer = false;
    world->mode = WorldMode::kTraining;
    on = Enabled();
    EXPECT_EQ(on.count(22) + on.count(17), 0u);
    EXPECT_EQ(on.count(23), 1u);
}

} // namespace
