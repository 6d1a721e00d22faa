// The chance to hit: the range bands, the base table, the factors in their order, the visibility
// tests, the skill steps, the answers of no shot; and the hit location draw.
#include "combat_fixture.h"

#include <sstream>

using namespace combattest;

namespace {

// The base chance table as the rules give it, row by row (profiles 1 to 11).
const char* const kHitChanceRows = R"(
155 115 87 69 51 41 35 29 23 9 6 3 2 1 1 1 1 1 1 1
165 177 155 135 115 101 88 74 61 23 17 11 7 3 3 3 2 1 1 1
199 185 167 148 129 115 101 87 73 29 21 13 9 5 4 3 2 1 1 1
199 189 173 154 135 121 107 93 79 31 22 13 9 5 4 3 2 1 1 1
199 197 177 160 143 129 115 101 87 35 25 15 10 5 4 3 2 1 1 1
199 199 191 179 167 155 142 128 115 51 37 23 16 9 7 5 3 1 1 1
199 199 195 186 177 167 154 142 129 61 45 29 20 11 9 7 5 3 2 1
199 199 197 189 181 173 160 148 135 67 49 31 21 11 9 7 5 3 2 1
199 199 199 192 185 177 166 154 143 73 54 35 24 13 11 9 6 3 2 1
199 199 199 196 191 185 175 165 155 87 64 41 28 15 13 11 7 3 2 1
199 199 199 199 199 195 189 183 177 115 88 61 42 23 19 15 10 5 4 3
)";

// The stream is read by position, since extraction skips line breaks: the text must give its
// numbers profile by profile and band by band, and one missing number shifts all that follow. The
// message adds one to p because profiles count from 1 and table rows from 0.
TEST(HitChanceTables, MatchTheRules) {
    std::istringstream rows(kHitChanceRows);
    for (i32 p = 0; p < kAccuracyProfiles; ++p) {
        for (i32 b = 0; b < kRangeBands; ++b) {
            i32 v = 0;
            rows >> v;
            EXPECT_EQ(HitChanceTable[p][b], v) << "profile " << p + 1 << " band " << b;
        }
    }
    // The factors are hundredths: 99 multiplies the chance by 0.99. The last one, 34, also serves
    // heavier losses.
    const i16 wounds[] = {99, 97, 94, 90, 85, 79, 72, 64, 55, 45, 34};
    for (i32 i = 0; i < kWoundAccuracySteps; ++i) {
        EXPECT_EQ(WoundAccuracyFactors[i], wounds[i]);
    }
}

TEST(HitChanceTables, RangeBandsTruncateTowardZero) {
    // Many cases come in pairs around an edge. Some edges keep the round number in the lower band,
    // as 200 in band 0 and 201 in band 1. Others lie at the half, as 349 in band 1 and 350 in band
    // 2. Beyond 30000 the last band holds, so a very long distance can't index past the row.
    const struct {
        i32 distance, band;
    } cases[] = {{0, 0},      {100, 0},    {141, 0},    {200, 0},    {201, 1},    {349, 1},
                 {350, 2},    {449, 2},    {450, 3},    {1000, 8},   {1001, 9},   {2049, 9},
                 {2050, 10},  {3049, 10},  {3050, 11},  {4000, 11},  {4001, 12},  {5549, 12},
                 {5550, 13},  {8549, 14},  {8550, 15},  {10000, 15}, {10001, 16}, {15049, 16},
                 {15050, 17}, {20049, 17}, {20050, 18}, {25049, 18}, {25050, 19}, {30000, 19},
                 {30001, 19}, {100000, 19}};
    for (const auto& c : cases) {
        EXPECT_EQ(Combat::RangeBand(c.distance), c.band) << "distance " << c.distance;
    }
}

// Shooter and target stand in neighbouring cells, which is range band 0, so each test can change
// one condition and compare the result with the open shot.
class ChanceTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        shooter = AddSoldier(5, 10, true);
        GiveGun(shooter, 5); // nation 0, accuracy profile 4
        target = AddSoldier(6, 10, false);
    }
    double Chance(u8 aimed = 1, u8* cover = nullptr) {
        return Combat::ChanceToHit(aimed, static_cast<i16>(target->GetId()), shooter, cover);
    }
    Soldier* shooter = nullptr;
    Soldier* target = nullptr;
};

TEST_F(ChanceTest, AnAimedAndASnapShotAtTheNextCell) {
    ASSERT_EQ(shooter->attributes.GetShootingSkill(), 100);
    // 199 (profile 4, band 0) x 0.70 for a standing shooter x a skill of 100 in 100 = 139.3. The
    // snap shot below keeps 0.32 of that, 44.576.
    EXPECT_DOUBLE_EQ(Chance(1), 139.3);
    EXPECT_DOUBLE_EQ(Chance(0), 44.576);
    EXPECT_TRUE(Script::asked.empty()); // the rule draws nothing
}

TEST_F(ChanceTest, TheFactorsOfShooterAndTarget) {
    // Later results are compared as ratios to this standing, unhurt, open shot, which keeps the
    // base chance and the skill out of the expected numbers.
    const double open = Chance();
    struct Case {
        const char* what;
        u8 shooterPosture, targetPosture, hidden;
        i32 lost;
        double factor;
    };
    // Posture 0 is crouching, 1 prone and 2 standing. The shooter's own posture factor takes the
    // place of the standing 0.70, hence 85.0 / 70, while the target's factors multiply the open
    // chance directly.
    const Case cases[] = {
        {"shooter crouching", 0, 2, 0, 0, 85.0 / 70},
        {"shooter prone", 1, 2, 0, 0, 100.0 / 70},
        {"target crouching", 2, 0, 0, 0, 0.47},
        {"target prone", 2, 1, 0, 0, 0.32},
        {"hidden prone target", 2, 1, 1, 0, 0.32 * 0.75},
        {"1 health lost", 2, 2, 0, 1, 0.99},
        {"10 lost", 2, 2, 0, 10, 0.99},
        {"11 lost", 2, 2, 0, 11, 0.97},
        {"109 lost", 2, 2, 0, 109, 0.45},
        {"110 lost", 2, 2, 0, 110, 0.34},
        {"900 lost", 2, 2, 0, 900, 0.34},
    };
    for (const Case& c : cases) {
        shooter->posture = c.shooterPosture;
        target->posture = c.targetPosture;
        target->flags = c.hidden;
        // Losses of 1 to 10 share the first wound factor and 11 takes the second. A loss of 109
        // still has 0.45, and from 110 on the last factor, 0.34, holds.
        shooter->damage->health = static_cast<u16>(1000 - c.lost);
        EXPECT_NEAR(Chance(), open * c.factor, 1e-9) << c.what;
    }
    // Health above the maximum counts as nothing lost.
    shooter->posture = 2;
    target->posture = 2;
    target->flags = 0;
    // The loss would be 1000 - 1200 = -200, which must not turn into a negative step in the wound
    // factors.
    shooter->damage->health = 1200;
    EXPECT_DOUBLE_EQ(Chance(), open);
}

TEST_F(ChanceTest, ACowIsThreeTimesAsEasyAndANonSoldierShooterStands) {
    const double standingSoldier = Chance();
    Cow* cow = AddCow(5, 11);
    const Cell* cowCell = CellOf(cow);
    // The diagonal neighbour has to share band 0 with the soldier target, or the factor of three
    // would be mixed with another base chance.
    ASSERT_EQ(Combat::RangeBand(At(5, 10)->Distance(cowCell)), 0);
    EXPECT_NEAR(Combat::ChanceToHit(1, static_cast<i16>(cow->GetId()), shooter, nullptr),
                standingSoldier * 3, 1e-9);
    cow->flags = kHiddenFlag; // hiding is for soldiers
    EXPECT_NEAR(Combat::ChanceToHit(1, static_cast<i16>(cow->GetId()), shooter, nullptr),
                standingSoldier * 3, 1e-9);
    // The tank's machine gun: a vehicle shooter counts as standing.
    Vehicle* tank = AddVehicle(15, 15, 2, 0);
    ProjectileWeapon* mg = Enter(new ProjectileWeapon(24)); // nation 1, profile 7
    tank->weaponInHand = mg;
    tank->attributes.nation = 1;
    // The expected value below has no skill factor, so these ratings must give a skill of 100. The
    // matching nation above keeps the foreign-weapon reduction out as well.
    tank->attributes.rating1 = 5;
    tank->attributes.rating4 = 10;
    Soldier* near = AddSoldier(17, 17, true); // next to the tank's eyes
    const double c = Combat::ChanceToHit(1, static_cast<i16>(near->GetId()), tank, nullptr);
    // The range counts from the tank's own cell. Row 6 of the table is profile 7.
    const i32 band = Combat::RangeBand(At(15, 15)->Distance(At(17, 17)));
    EXPECT_NEAR(c, HitChanceTable[6][band] * 0.70, 1e-9);
}

TEST_F(ChanceTest, VisibilityCoverAndPartialCover) {
    const double open = Chance();
    // The value 7 is neither answer the call can write here, so it shows whether cover was set or
    // left alone.
    u8 cover = 7;
    // The line's visibility is the target cell's.
    SetGround(6, 10, kHaze);
    EXPECT_NEAR(Chance(1, &cover), open * 0.5, 1e-9);
    EXPECT_EQ(cover, 0);
    SetGround(6, 10, kOpen);
    // Partial cover next to the target: x 0.36 and the upper body only.
    target->MoveToContainer(nullptr);
    // The target moves one cell further, which leaves (6, 10) between the two as the cell that can
    // hold partial cover.
    PutOn(target, 7, 10);
    SetGround(6, 10, kBrush);
    const double beyond = Chance(1, &cover);
    SetGround(6, 10, kOpen);
    const double clear = Chance(1, &cover);
    EXPECT_EQ(cover, 0);
    cover = 7;
    SetGround(6, 10, kBrush);
    // Both shots are at the same distance, so the brush alone accounts for the ratio.
    EXPECT_NEAR(beyond, clear * 0.36, 1e-9);
    Chance(1, &cover);
    EXPECT_EQ(cover, 1);
}

TEST_F(ChanceTest, CoverLevelsHideLowPosturesOnly) {
    target->MoveToContainer(nullptr);
    PutOn(target, 7, 10);
    struct Case {
        u16 tile;
        u8 posture;
        bool shot;
    };
    // Low cover hides a prone target. High cover hides a crouching one too, and a standing target
    // can be shot at over either.
    const Case cases[] = {{kLowCover, 1, false},  {kLowCover, 0, true},   {kLowCover, 2, true},
                          {kHighCover, 1, false}, {kHighCover, 0, false}, {kHighCover, 2, true}};
    for (const Case& c : cases) {
        SetGround(6, 10, c.tile);
        target->posture = c.posture;
        u8 cover = 7;
        const double chance = Chance(1, &cover);
        if (c.shot) {
            EXPECT_GT(chance, 0.0) << "tile " << c.tile << " posture " << int(c.posture);
            EXPECT_EQ(cover, 0);
        } else {
            // The answer -1.0 means no shot at all, which differs from a very small chance. In
            // that case the cover value is not written.
            EXPECT_EQ(chance, -1.0) << "tile " << c.tile << " posture " << int(c.posture);
            EXPECT_EQ(cover, 7); // untouched
        }
    }
    // The same cover does not hide a cow.
    SetGround(6, 10, kHighCover);
    // The cow stands a knight's move from the shooter, so both cells between them get high cover,
    // whichever one the line of sight crosses.
    Cow* cow = AddCow(7, 11);
    SetGround(6, 11, kHighCover);
    EXPECT_GT(Combat::ChanceToHit(1, static_cast<i16>(cow->GetId()), shooter, nullptr), 0.0);
}

TEST_F(ChanceTest, NoShotWithoutSightTargetOrFirearm) {
    SetGround(6, 10, kOpen);
    target->MoveToContainer(nullptr);
    PutOn(target, 8, 10);
    SetGround(7, 10, kWall);
    u8 cover = 7;
    EXPECT_EQ(Chance(1, &cover), -1.0);
    EXPECT_EQ(cover, 7);
    // With the wall gone the target is in sight again, so the -1.0 of the later weapon checks
    // comes from what the shooter holds.
    SetGround(7, 10, kOpen);
    // Ids out of the table or of an empty entry.
    for (i16 id : {i16{-5}, i16{0}, i16{9999}, i16{10000}, i16{32000}}) {
        EXPECT_EQ(Combat::ChanceToHit(1, id, shooter, &cover), -1.0) << id;
    }
    EXPECT_EQ(cover, 7);
    // A grenade or nothing in hand.
    GiveExplosive(shooter, 30);
    EXPECT_EQ(Chance(1, &cover), -1.0);
    shooter->SetWeaponInHand(nullptr);
    EXPECT_EQ(Chance(1, &cover), -1.0);
    EXPECT_EQ(cover, 7);
}

TEST_F(ChanceTest, SkillStepsForSpecialistsAndForeignWeapons) {
    // The highest reachable shooting skill: ratings 40 and 20 give 233.
    shooter->attributes.rating1 = 40;
    shooter->attributes.rating4 = 20;
    ASSERT_EQ(shooter->attributes.GetShootingSkill(), 233);
    ProjectileWeapon* mg = GiveGun(shooter, 23); // machine gun, nation 1, profile 7
    const double base = 199 * 0.70;              // band 0 of profile 7, standing
    struct Case {
        u8 skills;
        u8 nation;
        i32 skill;
    };
    // The steps work in whole numbers and drop the rest: 233 x 120 / 100 = 279.6 becomes 279, and
    // 279 x 80 / 100 = 223.2 becomes 223.
    const Case cases[] = {
        {0x00, 1, 233}, // no specialist, own nation
        {0x10, 1, 279}, // machine-gun skill: 233 x 120 / 100
        {0x10, 0, 223}, // and a foreign weapon: 279 x 80 / 100
        {0x08, 1, 233}, // a bazooka skill does not help with a machine gun
        {0x00, 0, 186}, // foreign only
    };
    for (const Case& c : cases) {
        shooter->attributes.skills = c.skills;
        shooter->attributes.nation = c.nation;
        EXPECT_NEAR(Chance(), base * c.skill * 0.01, 1e-9) << int(c.skills) << " " << int(c.nation);
    }
    // A bazooka with the bazooka skill.
    mg->MoveToContainer(nullptr);
    GiveGun(shooter, 27); // nation 1, profile 8
    shooter->attributes.skills = 0x08;
    shooter->attributes.nation = 1;
    // Profile 8 also has 199 in band 0, so the bazooka specialist ends at the same chance as the
    // machine-gun specialist above.
    EXPECT_NEAR(Chance(), 199 * 0.70 * 279 * 0.01, 1e-9);
}

TEST_F(CombatTest, HitLocationsForEveryDraw) {
    // These are running sums: the location is the first one whose sum is above the draw. A draw of
    // 49 passes 43 at location 17 and stops at 57, location 18.
    const i32 sums[kHitLocations] = {1,  3,  4,  6,  9,  11, 12, 13, 14, 15, 16, 17,
                                     18, 21, 25, 26, 31, 43, 57, 61, 78, 83, 98, 100};
    // Bound 100 covers the whole body. Bound 50 draws 0 to 49, so nothing past location 18 can
    // come up.
    for (const i16 n : {i16{100}, i16{50}}) {
        for (u32 r = 0; r < static_cast<u32>(n); ++r) {
            Draws({r});
            i32 expected = 23;
            for (i32 l = 0; l < kHitLocations; ++l) {
                if (sums[l] > static_cast<i32>(r)) {
                    expected = l;
                    break;
                }
            }
            EXPECT_EQ(Combat::DrawHitLocation(n), expected) << "r " << r;
            // Exactly one draw, with the bound that was passed in, may be used for a location.
            EXPECT_EQ(Script::asked, std::vector<u32>{static_cast<u32>(n)});
        }
    }
    Draws({49});
    EXPECT_EQ(Combat::DrawHitLocation(50), 18);
    Draws({0});
    EXPECT_EQ(Combat::DrawHitLocation(100), 0);
    Draws({98});
    EXPECT_EQ(Combat::DrawHitLocation(100), 23);
}

} // namespace
