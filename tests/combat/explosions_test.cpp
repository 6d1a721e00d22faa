// Grenades and explosions on a fixture map: reach, deviation, the ground window, the wounds of
// a blast by distance, posture, partial cover and sight, vehicles by the south-east rule, what
// a shell or trap does differently; and hand-to-hand blows.
#include "combat_fixture.h"

using namespace combattest;

namespace {

// Holds each type from 30 to 37 to a row of expected figures, then walks the distance from 0 to 12
// so that both sides of every band edge are checked, including the step from 10 to 11 where the
// blast ends.
TEST(ExplosiveTables, FiguresMatchTheCombatRules) {
    struct Row {
        i32 type, nation, weight, range, penetration, fragNear, fragFar, classNear, classFar;
        // Both limits are the last distance still inside the band. For type 30 the near figures
        // hold at 0 only, the far ones at 1 to 3, and from 4 on both chance and class must be 0.
        i32 nearUpTo, farUpTo;
        i32 blast[4][2]; // at 0, 1-2, 3-4, 5-10; {1001, 1001} a kill, {0, 0} none
        i32 preference;
    };
    // The four blast pairs are shared by all types through one set of distance bands, while the
    // fragment bands differ by row: types 36 and 37 keep their near figures up to 2 cells and
    // their far ones up to 8.
    const Row rows[] = {
        {30, 0, 1, 15, 17, 51, 1, 7, 2, 0, 3, {{434, 530}, {85, 103}, {2, 18}, {0, 1}}, 1},
        {31, 0, 1, 20, 19, 0, 0, 0, 0, 0, 3, {{865, 1001}, {140, 173}, {16, 30}, {0, 15}}, 1},
        {32, 1, 2, 22, 31, 51, 1, 8, 2, 0, 3, {{567, 693}, {113, 139}, {14, 25}, {0, 13}}, 1},
        {33, 0, 3, 15, 4600, 0, 0, 0, 0, 0, 3, {{865, 1001}, {434, 864}, {85, 103}, {2, 18}}, 0},
        {34,
         0,
         5,
         0,
         17000,
         0,
         0,
         0,
         0,
         0,
         3,
         {{1001, 1001}, {693, 1000}, {113, 139}, {14, 25}},
         0},
        {35, 0, 1, 20, 0, 0, 0, 0, 0, 0, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0},
        {36,
         0,
         0,
         0,
         17000,
         100,
         50,
         12,
         8,
         2,
         8,
         {{1001, 1001}, {693, 1000}, {113, 139}, {14, 25}},
         6},
        {37,
         0,
         0,
         0,
         4600,
         100,
         50,
         10,
         5,
         2,
         8,
         {{1001, 1001}, {434, 864}, {85, 103}, {2, 18}},
         6},
    };
    for (const Row& r : rows) {
        ExplosiveWeapon e(r.type);
        EXPECT_EQ(e.GetNation(), r.nation) << r.type;
        EXPECT_EQ(ExplosiveWeapon::GetWeightOfType(r.type), r.weight) << r.type;
        EXPECT_EQ(e.GetThrowRange(), r.range) << r.type;
        EXPECT_EQ(e.GetPenetration(), r.penetration) << r.type;
        EXPECT_EQ(e.GetPreference(), r.preference) << r.type;
        for (u8 d = 0; d <= 12; ++d) {
            const bool nearBand = d <= r.nearUpTo;
            // The near band is taken out first because both limits are upper ones only; without
            // that, distance 0 would fall in both bands.
            const bool farBand = !nearBand && d <= r.farUpTo;
            EXPECT_EQ(e.GetFragmentChance(d), nearBand ? r.fragNear : (farBand ? r.fragFar : 0))
                << r.type << " at " << int(d);
            EXPECT_EQ(e.GetFragmentDamageClass(d),
                      nearBand ? r.classNear : (farBand ? r.classFar : 0))
                << r.type << " at " << int(d);
            // Picks the column of the row's blast pairs. Distances 11 and 12 also come out as band
            // 3, so the limit of 10 has to be applied separately below.
            const i32 band = d == 0 ? 0 : (d <= 2 ? 1 : (d <= 4 ? 2 : 3));
            // One number carries the whole range: the least damage in the low 16 bits, the
            // greatest in the high 16. For type 30 at the centre that is 434 low and 530 high. The
            // unsigned cast keeps the shift from copying a sign bit.
            const u32 blast = static_cast<u32>(e.GetBlastDamage(d));
            const i32 lo = d > 10 ? 0 : r.blast[band][0];
            const i32 hi = d > 10 ? 0 : r.blast[band][1];
            EXPECT_EQ(static_cast<i32>(blast & 0xFFFF), lo) << r.type << " at " << int(d);
            EXPECT_EQ(static_cast<i32>(blast >> 16), hi) << r.type << " at " << int(d);
        }
    }
}

// Gives every test a standing American at (5, 10) with a type 30 grenade in hand. The tests swap
// the weapon as they go, so the grenade pointer must be kept on the one he holds now.
class GrenadeTest : public CombatTest {
protected:
    // The base set-up must run first, since adding a soldier needs the scenario, its object table
    // and the tile map.
    void SetUp() override {
        CombatTest::SetUp();
        thrower = AddSoldier(5, 10, true, 2, 3);
        grenade = GiveExplosive(thrower, 30); // range 15, nation 0
    }
    Soldier* thrower = nullptr;
    ExplosiveWeapon* grenade = nullptr;
};

// The distance is the straight line cut to whole cells, and 0 stands both for the thrower's own
// cell and for one out of reach.
TEST_F(GrenadeTest, RangeInWholeCells) {
    struct Case {
        i32 x, y;
        i16 cells;
    };
    // From (5, 10), the cell (15, 20) is 10 across and 10 down, 14.14 and so 14. (16, 22) is 11
    // and 12, about 16.3, which is past the range of 15 and gives 0, as does (21, 10) at 16.
    for (const Case& c : {Case{5, 10, 0}, Case{6, 10, 1}, Case{20, 10, 15}, Case{21, 10, 0},
                          Case{15, 20, 14}, Case{6, 11, 1}, Case{16, 22, 0}}) {
        EXPECT_EQ(Combat::GrenadeRange(At(c.x, c.y), thrower), c.cells) << c.x << "," << c.y;
    }
    // The given grenade rather than the one in hand.
    ExplosiveWeapon far(32); // range 22
    // Sixteen cells is too far for the type 30 in hand but within the 22 of the grenade passed in,
    // so the result shows which of the two was used.
    EXPECT_EQ(Combat::GrenadeRangeOf(At(21, 10), thrower, &far), 16);
    EXPECT_EQ(Combat::GrenadeRangeOf(At(21, 10), thrower, nullptr), 0);
    // No explosive in hand.
    GiveGun(thrower, 5);
    // Giving the gun also puts it in hand, so the grenade he still carries no longer counts; the
    // variant that is handed an explosive does not look at the hand.
    EXPECT_EQ(Combat::GrenadeRange(At(10, 10), thrower), 0);
    EXPECT_EQ(Combat::GrenadeRangeOf(At(10, 10), thrower, &far), 5);
    EXPECT_EQ(Combat::GrenadeRange(nullptr, thrower), 0);
}

// A height boundary stops a throw only when one end of it is indoors. The test tries the boundary
// with both ends outdoors, then with the target indoors, then with the thrower indoors.
TEST_F(GrenadeTest, IndoorsABoundaryOnTheLineStopsTheThrow) {
    SetGround(8, 10, kRaised);                               // a height boundary on the line
    EXPECT_EQ(Combat::GrenadeRange(At(10, 10), thrower), 5); // both outdoors
    SetIndoors(10, 10);
    EXPECT_EQ(Combat::GrenadeRange(At(10, 10), thrower), 0);
    SetGround(8, 10, kOpen);
    EXPECT_EQ(Combat::GrenadeRange(At(10, 10), thrower), 5); // indoors, no boundary
    // The thrower indoors instead.
    scenario->tileRenderer.SetTile(10, 10, 1, 0);
    // The target was set back to outdoors just before, so only the thrower's own cell can now make
    // the boundary count.
    SetIndoors(5, 10);
    SetGround(8, 10, kRaised);
    EXPECT_EQ(Combat::GrenadeRange(At(10, 10), thrower), 0);
}

// A first roll of 100 is compared with the skill, and a roll equal to it still lands on the aim. A
// miss draws one of 8 directions, 0 north, 2 east, 4 south and 6 west, and the distance grows with
// the size of the miss.
TEST_F(GrenadeTest, DeviationBySkillSightNationAndDraws) {
    // Throwing skill 2 x 15 + 10 + 10 = 50.
    thrower->attributes.rating4 = 15;
    thrower->attributes.rating3 = 10;
    thrower->attributes.rating1 = 10;
    ASSERT_EQ(thrower->attributes.GetThrowingSkill(), 50);
    Cell* aimed = At(12, 10);
    struct Case {
        const char* what;
        i32 grenadeType;
        bool wall;
        std::vector<u32> draws;
        i32 x, y;
    };
    // The distances fit 1 + miss / 6 in whole numbers: misses of 1 and 5 go one cell, 6 and 11 go
    // two. The wall halves the skill of 50 to 25, and the foreign grenade makes it 50 x 80 / 100 =
    // 40.
    const Case cases[] = {
        {"a roll at the skill lands on the aim", 30, false, {50}, 12, 10},
        {"a miss by 1 goes one cell", 30, false, {51, 2}, 13, 10},
        {"a miss by 5 goes one cell", 30, false, {55, 4}, 12, 11},
        {"a miss by 6 goes two", 30, false, {56, 4}, 12, 12},
        {"a miss by 11 goes two", 30, false, {61, 6}, 10, 10},
        {"out of sight the skill is halved", 30, true, {25}, 12, 10},
        {"out of sight 26 misses", 30, true, {26, 2}, 13, 10},
        {"a foreign grenade: 80 in 100", 32, false, {40}, 12, 10},
        {"a foreign grenade: 41 misses", 32, false, {41, 2}, 13, 10},
    };
    for (const Case& c : cases) {
        // The old grenade is taken from the thrower before the next is given, so that he holds
        // just the type this case is about.
        grenade->MoveToContainer(nullptr);
        grenade = GiveExplosive(thrower, c.grenadeType);
        // The cell lies on row 10 between thrower and aim, and it is set in every case so that a
        // wall from one case does not carry over to the next.
        SetGround(9, 10, c.wall ? kWall : kOpen);
        Draws({});
        // Draws takes a braced list only, so it is called empty to clear the record and the case's
        // numbers are put in straight afterwards.
        Script::values.assign(c.draws.begin(), c.draws.end());
        EXPECT_EQ(Combat::GrenadeDeviation(aimed, thrower), At(c.x, c.y)) << c.what;
        std::vector<u32> asked = {100};
        // A case with a second number is a miss, and only a miss may ask for a direction.
        if (c.draws.size() > 1) {
            asked.push_back(8);
        }
        EXPECT_EQ(Script::asked, asked) << c.what;
    }
    // A walk that would leave the map lands on the aimed cell.
    grenade->MoveToContainer(nullptr);
    grenade = GiveExplosive(thrower, 30);
    // The skill is still 50, so 99 misses by 49 and goes 1 + 49 / 6 = 9 cells. North from row 3
    // that would be row -6; south it is row 12, inside the 24 rows.
    Draws({99, 0}); // nine cells north of row 3
    EXPECT_EQ(Combat::GrenadeDeviation(At(12, 3), thrower), At(12, 3));
    Draws({99, 4}); // nine cells south: still on the map
    EXPECT_EQ(Combat::GrenadeDeviation(At(12, 3), thrower), At(12, 12));
    // Out of sight with a foreign grenade: 50 x 50 / 100, then x 80 / 100 = 20.
    grenade->MoveToContainer(nullptr);
    grenade = GiveExplosive(thrower, 32);
    SetGround(9, 10, kWall);
    Draws({20});
    EXPECT_EQ(Combat::GrenadeDeviation(aimed, thrower), aimed);
    Draws({21, 2});
    EXPECT_EQ(Combat::GrenadeDeviation(aimed, thrower), At(13, 10));
    // Skill 100 in sight never misses.
    SetGround(9, 10, kOpen);
    grenade->MoveToContainer(nullptr);
    grenade = GiveExplosive(thrower, 30);
    // 2 x 20 + 20 + 40 makes a skill of 100, and 99 is the highest number a roll of 100 can give,
    // so no direction is drawn.
    thrower->attributes.rating4 = 20;
    thrower->attributes.rating3 = 20;
    thrower->attributes.rating1 = 40;
    Draws({99});
    EXPECT_EQ(Combat::GrenadeDeviation(aimed, thrower), aimed);
    // No explosive: no throw and no draw.
    GiveGun(thrower, 5);
    Draws({});
    EXPECT_EQ(Combat::GrenadeDeviation(aimed, thrower), nullptr);
    EXPECT_TRUE(Script::asked.empty());
}

// Calls the wound rule directly on one standing German, with distance and cover flags passed as
// arguments, so no map or line of sight takes part. His ratings give a protection of 2.
class BlastWoundTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        victim = AddSoldier(10, 10, false);
    }
    struct Result {
        i32 level;
        std::vector<std::pair<u8, i32>> wounds; // mark, damage sent
    };
    // Runs one blast with its own explosive and script and collects the wounds in the order they
    // were posted. Each must be a damage order that is not queued.
    Result Blast(i32 type, u8 distance, u8 flags, std::initializer_list<u32> draws) {
        ExplosiveWeapon e(type);
        Draws(draws);
        Result r;
        r.level = Combat::ApplyBlastWound(&e, distance, victim, flags);
        for (const Posted& p : Posts()) {
            EXPECT_EQ(p.type, CommandType::TakeDamage);
            EXPECT_EQ(p.command.IsQueued(), 0);
            r.wounds.push_back({p.command.x, p.Amount()});
        }
        // The fixture lowers health as soon as a wound is posted, and earlier losses affect the
        // level, so health is put back for the next call. Posture is not reset; a test that
        // changes it must restore it.
        victim->damage->health = 1000;
        return r;
    }
    using Wounds = std::vector<std::pair<u8, i32>>;
    Soldier* victim = nullptr;
};

// The draws come in a fixed order: fragment roll, then for a hit its own draws, then the blast
// damage and a coin that picks mark 1 or 25. The levels seen are -1 for nobody struck, 37, the
// heavier 38, and 39 for killed.
TEST_F(BlastWoundTest, ByDistanceAndPosture) {
    // At the centre of a type 30: 434..530 before protection (2).
    Result r = Blast(30, 0, 0, {51, 0, 0});
    // A roll of 51 against a chance of 51 is no fragment. The next draw is out of 97 because 434
    // to 530 holds 97 values; 0 gives 434, less 2 is 432.
    EXPECT_EQ(Script::asked, (std::vector<u32>{100, 97, 2}));
    EXPECT_EQ(r.wounds, (Wounds{{1, 432}}));
    EXPECT_EQ(r.level, 38);
    victim->posture = 0; // crouching: 47 percent
    // Posture comes before protection, in whole numbers: 434 x 47 / 100 = 203, less 2 is 201.
    EXPECT_EQ(Blast(30, 0, 0, {51, 0, 1}).wounds, (Wounds{{25, 201}}));
    victim->posture = 1; // prone: 32 percent
    // The top draw of 96 gives 530; 530 x 32 / 100 = 169, less 2 is 167.
    EXPECT_EQ(Blast(30, 0, 0, {51, 96, 0}).wounds, (Wounds{{1, 167}}));
    victim->posture = 2;
    // Three cells: fragments at 1 percent of class 2, blast 2..18.
    r = Blast(30, 3, 0, {1, 0, 0});
    EXPECT_EQ(Script::asked, (std::vector<u32>{100, 17, 2}));
    // The blast drew its least, 2, and the protection of 2 would leave nothing, yet 2 is sent: a
    // blast that does any damage is raised to at least 2.
    EXPECT_EQ(r.wounds, (Wounds{{1, 2}}));
    EXPECT_EQ(r.level, 37);
    // A roll of 0 beats the chance of 1, so the fragment makes its three draws and posts its wound
    // first; the blast then follows with a wound of its own.
    r = Blast(30, 3, 0, {0, 40, 0, 0, 0, 1});
    EXPECT_EQ(Script::asked, (std::vector<u32>{100, 100, 40, 2, 17, 2}));
    EXPECT_EQ(r.wounds, (Wounds{{17, 109}, {25, 2}}));
    EXPECT_EQ(r.level, 37);
    // Four cells: no fragments (the roll is still made), blast 2..18.
    r = Blast(30, 4, 0, {0, 16, 0});
    EXPECT_EQ(r.wounds, (Wounds{{1, 16}}));
    // Five to ten: 0..1; a 0 sends nothing and strikes nobody.
    r = Blast(30, 5, 0, {0, 0});
    EXPECT_EQ(Script::asked, (std::vector<u32>{100, 2}));
    EXPECT_TRUE(r.wounds.empty());
    EXPECT_EQ(r.level, -1);
    // A draw of 1 is enough to strike: 1 less the protection is raised to 2. A draw of 0, as in
    // the case before, is no hit and is not raised.
    r = Blast(30, 10, 0, {0, 1, 0});
    EXPECT_EQ(r.wounds, (Wounds{{1, 2}}));
    // Eleven: nothing left but the fragment roll.
    r = Blast(30, 11, 0, {0});
    EXPECT_EQ(Script::asked, std::vector<u32>{100});
    EXPECT_EQ(r.level, -1);
}

TEST_F(BlastWoundTest, PartialCoverCutsFragmentsAndBlast) {
    // Either flag alone must give the same cut, so the whole check is run once for each.
    for (u8 flags : {u8{8}, u8{16}}) {
        // Fragments 51 x 36 / 100 = 18.
        Result r = Blast(30, 0, flags, {18, 0, 0});
        EXPECT_EQ(r.wounds, (Wounds{{1, 434 * 36 / 100 - 2}})); // 154
        EXPECT_EQ(r.level, 38);
        // 17 is under the reduced chance of 18, so a fragment wound comes before the blast wound;
        // the four numbers after the roll and one coin serve both.
        r = Blast(30, 0, flags, {17, 0, 0, 0, 0, 0});
        EXPECT_EQ(r.wounds.size(), 2u);
    }
}

TEST_F(BlastWoundTest, TheHeavyWoundTestUsesTheDamageSent) {
    // Prone at the centre: 434 drawn, 138 after the posture, 98 after a protection of 40.
    victim->attributes.rating3 = 20;
    victim->attributes.rating5 = 20;
    victim->posture = 1;
    const Result r = Blast(30, 0, 0, {51, 0, 0});
    EXPECT_EQ(r.wounds, (Wounds{{1, 98}}));
    EXPECT_EQ(r.level, 37);
}

// Health lost earlier counts towards the level only when this blast sends damage. Otherwise a man
// already at 700 would be reported as struck by an explosion that never touched him.
TEST_F(BlastWoundTest, HealthLostJudgesOnlyAVictimTheBlastReached) {
    victim->damage->health = 700;
    ExplosiveWeapon shell(30);
    Draws({0});
    EXPECT_EQ(Combat::ApplyBlastWound(&shell, 11, victim, 0), -1); // too far
    ExplosiveWeapon smoke(35);
    Draws({0});
    EXPECT_EQ(Combat::ApplyBlastWound(&smoke, 0, victim, 0), -1); // a smoke grenade
    EXPECT_TRUE(Posts().empty());
    // Reached by a scratch: 300 lost before makes it 38.
    Draws({0, 1, 0});
    // At 4 cells the fragment chance is 0, so the roll of 0 fails. The blast is 2 + 1 = 3, less 2
    // is 1, raised to 2, which takes health from 700 to 698.
    EXPECT_EQ(Combat::ApplyBlastWound(&shell, 4, victim, 0), 38);
    // 1001 lost: killed.
    victim->damage->health = 1;
    Draws({0, 1, 0});
    EXPECT_EQ(Combat::ApplyBlastWound(&shell, 4, victim, 0), 39);
    // Out of action: nothing, not even a roll.
    victim->status |= LivingStatus::kOutOfAction;
    // The numbers are offered so that an empty record of rolls proves the early return, and not
    // merely an empty script.
    Draws({0, 0, 0});
    EXPECT_EQ(Combat::ApplyBlastWound(&shell, 0, victim, 0), -1);
    EXPECT_TRUE(Script::asked.empty());
    EXPECT_TRUE(Posts().empty());
}

// Ground is tested in a window of 10 by 10 cells that reaches 5 cells up and left of the centre
// but only 4 down and right. There are no soldiers on this map, so every roll recorded comes from
// the ground.
TEST_F(CombatTest, TheGroundWindow) {
    for (i32 x = 0; x < kWidth; ++x) {
        for (i32 y = 0; y < kHeight; ++y) {
            SetGround(x, y, kArmoured);
        }
    }
    // Popping the cells also empties the scenario's list, so each explosion is counted on its own.
    auto blasted = [&]() {
        std::vector<Cell*> cells;
        while (!scenario->blastCells.IsEmpty()) {
            cells.push_back(scenario->blastCells.Pop());
        }
        return cells;
    };
    // Penetration 17000 gets through armour 1 everywhere in the window.
    Draws({}, 99);
    Combat::ExplodeWeaponType(At(10, 10), 34);
    std::vector<Cell*> cells = blasted();
    EXPECT_EQ(cells.size(), 100u);
    for (Cell* c : cells) {
        EXPECT_TRUE(c->GetTileX() >= 5 && c->GetTileX() <= 14) << int(c->GetTileX());
        EXPECT_TRUE(c->GetTileY() >= 5 && c->GetTileY() <= 14) << int(c->GetTileY());
    }
    // Near the corner only the cells on the map.
    Draws({}, 99);
    Combat::ExplodeWeaponType(At(2, 2), 34);
    // The window around (2, 2) runs from -3 to 6 each way; 0 to 6 is on the map, 7 x 7 = 49 cells.
    EXPECT_EQ(blasted().size(), 49u);
    // Full penetration at the centre only: 17 (65 in 100) there, 17 x 25 / 100 = 4 (10 in
    // 100) next to it.
    Draws({}, 64);
    Combat::ExplodeWeaponType(At(10, 10), 30);
    cells = blasted();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], At(10, 10));
    // Unbreakable ground: never damaged, never a roll.
    SetGround(10, 10, kOpen);
    for (i32 x = 5; x <= 14; ++x) {
        for (i32 y = 5; y <= 14; ++y) {
            SetGround(x, y, kOpen);
        }
    }
    Draws({}, 0);
    Combat::ExplodeWeaponType(At(10, 10), 34);
    EXPECT_TRUE(blasted().empty());
    EXPECT_TRUE(Script::asked.empty());
}

// Sets one person or vehicle for each rule of reach around a blast at (10, 10), and the tests
// compare the orders each of them is sent.
class BlastMapTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The scripted numbers go to the thrower first and the German second, the order in which
        // they are added here. Adding someone before them may hand the draws to the wrong man.
        thrower = AddSoldier(4, 10, true, 2, 3);
        GiveExplosive(thrower, 30);
        german = AddSoldier(10, 10, false); // at the centre
        // Four cells away, where a type 30 blast does at least 2, so only the wall between him and
        // the centre can spare him.
        hidden = AddSoldier(10, 14, false); // behind a wall
        SetGround(10, 12, kWall);
        american = AddSoldier(12, 10, true, 2, 5); // two cells away
        reached = AddVehicle(8, 8, 2, 0);          // its south-east cell is next to the centre
        tooFar = AddVehicle(7, 7, 2, 0);           // its south-east cell is two away
        // On the last column and row, so the rule that looks one cell south-east has to cope with
        // a cell off the map.
        corner = AddVehicle(kWidth - 1, kHeight - 1, 2, 0); // no cell south-east
        SetGround(kWidth - 1, kHeight - 1, kOpen);
        // Starting at 100 lets both gains and losses show in the total.
        saveGame->score.points = 100;
    }
    // The thrower's fragment roll and blast (0..1 at six cells: 0), the German's no fragment,
    // 434 and a coin; every later roll 0.
    void ScriptTheBlast() { Draws({0, 0, 51, 0, 0}, 0); }
    // The result orders are tested as a range, so this depends on FaceAttacker to BlastKilled
    // standing together in the enumeration with no unrelated order between them.
    static bool Struck(const Object* o) {
        for (const Posted& p : PostsFor(o)) {
            if (p.type == CommandType::TakeDamage ||
                (p.type >= CommandType::FaceAttacker && p.type <= CommandType::BlastKilled)) {
                return true;
            }
        }
        return false;
    }
    // Keeps the posting order but drops every order that is not an effect of the blast, so the
    // tests do not depend on what else is sent to the same object.
    static std::vector<CommandType> Effects(const Object* o) {
        std::vector<CommandType> out;
        for (const Posted& p : PostsFor(o)) {
            if (p.type == CommandType::TakeDamage || p.type == CommandType::Wait ||
                p.type == CommandType::VehicleDestroyed ||
                (p.type >= CommandType::FaceAttacker && p.type <= CommandType::BlastKilled)) {
                out.push_back(p.type);
            }
        }
        return out;
    }
    Soldier* thrower = nullptr;
    Soldier* german = nullptr;
    Soldier* hidden = nullptr;
    Soldier* american = nullptr;
    Vehicle* reached = nullptr;
    Vehicle* tooFar = nullptr;
    Vehicle* corner = nullptr;
};

// The last argument, 43, comes back as the ticks of the Wait order, which must stand after the
// wounds and before the fall.
TEST_F(BlastMapTest, AGrenadeStrikesBySightAndDistance) {
    ScriptTheBlast();
    Combat::GrenadeBlast(At(10, 10), thrower, 43);
    EXPECT_FALSE(Struck(thrower));
    EXPECT_EQ(Effects(german), (std::vector<CommandType>{CommandType::TakeDamage, CommandType::Wait,
                                                         CommandType::BlastIncap}));
    // 434 from the script less the protection of 2.
    EXPECT_EQ(Find(german, CommandType::TakeDamage)->Amount(), 432);
    EXPECT_EQ(Find(german, CommandType::Wait)->command.waitTicks, 43);
    EXPECT_EQ(Find(german, CommandType::BlastIncap)->command.GetDirection(), 6);
    EXPECT_FALSE(Struck(hidden));
    // Two cells: a fragment (1 in 100) and 85 of blast, wounded.
    EXPECT_EQ(Effects(american),
              (std::vector<CommandType>{CommandType::TakeDamage, CommandType::TakeDamage,
                                        CommandType::Wait, CommandType::Wounded}));
    EXPECT_EQ(Find(american, CommandType::Wounded)->command.GetDirection(), 2);
    // Vehicles by the cell south-east of them: the first is destroyed (5 in 100 at 17).
    EXPECT_EQ(Effects(reached),
              (std::vector<CommandType>{CommandType::Wait, CommandType::VehicleDestroyed}));
    EXPECT_TRUE(Effects(tooFar).empty());
    EXPECT_TRUE(Effects(corner).empty());
    // The thrower is credited with the German and the German scores.
    EXPECT_EQ(thrower->experience, 3);
    // Index 2 is the thrower, as the fixture numbers the campaign soldiers from 1 and he is number
    // 3.
    EXPECT_EQ(saveGame->soldiers[2].kills, 1);
    // Two points for the German only; the American's wound costs nothing when a grenade causes it,
    // unlike the shell further down.
    EXPECT_EQ(saveGame->score.points, 102);
    const std::string log = TempDir::Read("eventlog.txt");
    EXPECT_NE(log.find("Grenade Blast affects a living target at range 0"), std::string::npos);
    EXPECT_NE(log.find("Grenade Blast affects a living target at range 2"), std::string::npos);
    // The thrower is six cells away and drew a blast of 0, and a target that is not struck is not
    // logged.
    EXPECT_EQ(log.find("range 6"), std::string::npos);
}

// Here the thrower is at the centre, so the first three numbers are his: no fragment, 434 and a
// coin. He gets no Wait order although 68 ticks were passed.
TEST_F(BlastMapTest, TheThrowerIsStruckWithoutAPause) {
    // The grenade falls at the thrower's feet.
    Draws({51, 0, 0}, 0);
    Combat::GrenadeBlast(At(4, 10), thrower, 68);
    EXPECT_EQ(Effects(thrower),
              (std::vector<CommandType>{CommandType::TakeDamage, CommandType::BlastIncap}));
    EXPECT_EQ(thrower->experience, 0); // his own side: no credit
    // Putting an American out of action costs 10 points, even when it is the thrower himself.
    EXPECT_EQ(saveGame->score.points, 90);
}

// The same blast without a thrower: the wounds and falls match the grenade's, but no Wait is sent,
// nobody gains experience or a kill, and nothing is logged as a grenade blast.
TEST_F(BlastMapTest, AShellOrTrapPausesNobodyAndScoresEveryLevel) {
    ScriptTheBlast();
    Combat::ExplodeWeaponType(At(10, 10), 30);
    EXPECT_EQ(Effects(german),
              (std::vector<CommandType>{CommandType::TakeDamage, CommandType::BlastIncap}));
    EXPECT_EQ(Effects(american),
              (std::vector<CommandType>{CommandType::TakeDamage, CommandType::TakeDamage,
                                        CommandType::Wounded}));
    EXPECT_EQ(Effects(reached), std::vector<CommandType>{CommandType::VehicleDestroyed});
    EXPECT_EQ(thrower->experience, 0);
    EXPECT_EQ(saveGame->soldiers[2].kills, 0);
    EXPECT_EQ(saveGame->score.points, 100 + 2 - 10); // the wounded American counts too
    EXPECT_EQ(TempDir::Read("eventlog.txt").find("Grenade Blast"), std::string::npos);
}

// Covers a null thrower, an empty hand and a hand holding a gun. Each must stop before the first
// roll and leave a line in the error log.
TEST_F(BlastMapTest, NoThrowerOrNoGrenadeChangesNothing) {
    Draws({}, 0);
    Combat::GrenadeBlast(At(10, 10), nullptr, 43);
    thrower->SetWeaponInHand(nullptr);
    Combat::GrenadeBlast(At(10, 10), thrower, 43);
    GiveGun(thrower, 5);
    Combat::GrenadeBlast(At(10, 10), thrower, 43);
    EXPECT_TRUE(Posts().empty());
    EXPECT_TRUE(Script::asked.empty());
    const std::string log = TempDir::Read("errorlog.txt");
    EXPECT_NE(log.find("Tried to get grenade from null firer"), std::string::npos);
    const size_t first = log.find("Tried to explode Null Grenade");
    ASSERT_NE(first, std::string::npos);
    // Searching on from just past the first match proves that the message was written at least
    // twice.
    EXPECT_NE(log.find("Tried to explode Null Grenade", first + 1), std::string::npos);
}

class FightTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        attacker = AddSoldier(5, 10, true, 2, 3);
        defender = AddSoldier(6, 10, false);
        saveGame->score.points = 100;
    }
    Soldier* attacker = nullptr;
    Soldier* defender = nullptr;
};

// The divisions drop their remainders: 20 + 1 + 2 = 23, 23 / 16 = 1, and 15 x 3 = 45. With all
// three ratings at 1 the sum is 3 and adds nothing, leaving 14 x 3 = 42; at 40, 20 and 20 it is 80
// / 16 = 5, so 19 x 3 = 57.
TEST_F(FightTest, TheChanceFromTheRatings) {
    // ((2 x 10 + 1 + 5 / 2) / 16 + 14) x 3
    EXPECT_EQ(Combat::HandToHandChance(attacker), 45);
    attacker->attributes.rating1 = attacker->attributes.rating3 = attacker->attributes.rating4 = 1;
    EXPECT_EQ(Combat::HandToHandChance(attacker), 42);
    attacker->attributes.rating1 = 40;
    attacker->attributes.rating3 = 20;
    attacker->attributes.rating4 = 20;
    EXPECT_EQ(Combat::HandToHandChance(attacker), 57);
}

TEST_F(FightTest, AMissSendsNothing) {
    // The chance is 45 and the roll must be below it, so 45 is the lowest miss and the 44 in the
    // next test the highest hit.
    Draws({45});
    Combat::HandToHand(defender, attacker);
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(Script::asked, std::vector<u32>{100});
}

TEST_F(FightTest, AHitSendsTheWholeBlowAndIsJudgedByTheReducedOne) {
    // In order: the hit, the entry in the blow table, the damage out of 3 and the coin. A damage
    // draw of 0 is a blow of 1, sent without taking off the protection.
    Draws({44, 6, 0, 1});
    Combat::HandToHand(defender, attacker);
    EXPECT_EQ(Asked(4), (std::vector<u32>{100, 100, 3, 2}));
    EXPECT_EQ(TypesFor(defender).front(), CommandType::TakeDamage);
    EXPECT_EQ(Find(defender, CommandType::TakeDamage)->Amount(), 1); // not raised to 2
    EXPECT_EQ(Find(defender, CommandType::TakeDamage)->command.x, 28);
    const std::vector<CommandType> types = TypesFor(defender);
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[types.size() - 2], CommandType::Wait);
    EXPECT_EQ(types.back(), CommandType::FaceAttacker);
    EXPECT_EQ(PostsFor(defender).back().command.GetDirection(), 2);
    // 244 lost, a blow of 3 against a protection of 5: 247 + 2 stays below 250.
    defender->damage->health = 756;
    defender->attributes.rating3 = 2;
    defender->attributes.rating5 = 3;
    Draws({44, 6, 2, 0});
    Combat::HandToHand(defender, attacker);
    EXPECT_EQ(Find(defender, CommandType::TakeDamage)->Amount(), 3);
    EXPECT_EQ(TypesFor(defender).back(), CommandType::FaceAttacker);
    EXPECT_EQ(attacker->experience, 0);
}

TEST_F(FightTest, AKnifeCanKill) {
    // The knife is only carried, not put in hand, and that is enough for the fight to use it.
    GiveItem(attacker, 1);
    Draws({0, 25, 0});
    Combat::HandToHand(defender, attacker);
    EXPECT_EQ(Asked(3), (std::vector<u32>{100, 100, 2})); // a killing entry draws no damage
    // A killing entry sends 1001, one more than full health, so no protection or earlier state
    // matters to the outcome.
    EXPECT_EQ(Find(defender, CommandType::TakeDamage)->Amount(), 1001);
    EXPECT_EQ(TypesFor(defender).back(), CommandType::ShotKilled);
    EXPECT_EQ(attacker->experience, 3);
    EXPECT_EQ(saveGame->soldiers[2].kills, 1);
    EXPECT_EQ(saveGame->score.points, 102);
    EXPECT_NE(TempDir::Read("eventlog.txt").find("  Fighting:  attacker has a knife!"),
              std::string::npos);
}

} // namespace
