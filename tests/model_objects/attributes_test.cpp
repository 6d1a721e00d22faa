// The ratings record: its initialisation from the soldier file with the difficulty bonus, and the
// values derived from it.
#include "base/bytes.h"
#include "engine/app/options.h"
#include "model/objects/attributes.h"
#include "model/objects/soldier_record.h"

#include <gtest/gtest.h>

namespace {

// Builds a soldier record byte by byte. The nation, skills and special flags are the same in every
// record, so a test varies the ratings, morale and class code alone.
SoldierRecord Record(u32 r1, u32 r2, u32 r3, u32 r4, u32 r5, u32 morale, i32 classCode) {
    SoldierRecord record;
    const u32 ratings[5] = {r1, r2, r3, r4, r5};
    for (int i = 0; i < 5; ++i) {
        // The five ratings are consecutive 32-bit values, so the third one (i = 2) starts 8 bytes
        // after kRating1.
        StoreU32(&record.bytes[SoldierRecord::kRating1 + 4 * i], ratings[i]);
    }
    StoreU32(&record.bytes[SoldierRecord::kMorale], morale);
    // The cast keeps the bit pattern: a class code of -1 is stored as 0xFFFFFFFF and must read
    // back as negative.
    StoreU32(&record.bytes[SoldierRecord::kClassCode], static_cast<u32>(classCode));
    record.bytes[SoldierRecord::kNation] = 1;
    // 0x28 sets bits 3 and 5. The first test expects these to answer for the explosives and
    // bazooka skills and not for the machine gun skill.
    record.bytes[SoldierRecord::kSkills] = 0x28;
    record.bytes[SoldierRecord::kSpecialFlags] = 6;
    return record;
}

// Runs with the options object the attributes read the difficulty from.
class WithDifficulty : public testing::Test {
protected:
    // The global pointer is aimed at the fixture's own options. The old pointer has to come back
    // in TearDown, because these options die with the fixture.
    void SetUp() override {
        saved = gameOptions;
        gameOptions = &options;
    }
    void TearDown() override { gameOptions = saved; }
    void SetDifficulty(i8 d) { options.difficulty = d; }

    GameOptions options;
    GameOptions* saved = nullptr;
};

// Fills the fields directly, past the clamping of InitFromSoldierRecord, so a test can use ratings
// such as 300 that no record could produce. Action points and stress are left alone.
Attributes Rated(u16 r1, u16 r2, u16 r3, u16 r4, u16 r5, i16 morale) {
    Attributes a;
    a.rating1 = r1;
    a.rating2 = r2;
    a.rating3 = r3;
    a.rating4 = r4;
    a.rating5 = r5;
    a.morale = morale;
    return a;
}

} // namespace

TEST_F(WithDifficulty, ActionPointsFromTheRatings) {
    // The middle setting adds no bonus, so the ratings reach the action point formula as they
    // stand in the record.
    SetDifficulty(1);
    Attributes a;
    // The lowest ratings add nothing to the base: (2 x 1 + 1 + 1 / 2) / 16 = 0, which leaves 1400.
    a.InitFromSoldierRecord(Record(1, 1, 1, 1, 1, 50, 0));
    EXPECT_EQ(a.actionPoints, 1400);
    EXPECT_EQ(a.maxActionPoints, 1400);
    // Every rating is at its ceiling here: (2 x 20 + 20 + 40 / 2) / 16 = 5, and each unit is worth
    // 100 points, so 1400 + 500 = 1900.
    a.InitFromSoldierRecord(Record(40, 20, 20, 20, 20, 50, 0));
    EXPECT_EQ(a.actionPoints, 1900);
    // (2 x 10 + 7 + 15 / 2) / 16 = 34 / 16 = 2 with both divisions truncating.
    a.InitFromSoldierRecord(Record(15, 5, 7, 10, 5, 50, 0));
    EXPECT_EQ(a.actionPoints, 1600);
    EXPECT_EQ(a.nation, 1);
    EXPECT_EQ(a.skills, 0x28);
    EXPECT_TRUE(a.HasExplosivesSkill());
    EXPECT_TRUE(a.HasBazookaSkill());
    EXPECT_FALSE(a.HasMachineGunSkill());
    EXPECT_EQ(a.specialFlags, 6);
    EXPECT_EQ(a.shaken, 0);
}

// One number feeds all five ratings, which shows their different ceilings: 40 for rating 1, 20 for
// ratings 2 and 5. The bonus is applied before the clamp, so 18 + 4 = 22 stands in rating 1 but is
// cut to 20 in rating 2.
TEST_F(WithDifficulty, EnemiesTakeTheBonusAndEveryValueIsClamped) {
    struct Case {
        i8 difficulty;
        i32 classCode;
        u32 rating;
        u32 morale;
        u16 rating1;
        u16 rating2;
        i16 moraleAfter;
    } cases[] = {
        {0, 7, 3, 3, 1, 1, 1},          // 3 - 4 = -1, clamped up
        {0, 6, 3, 3, 3, 3, 3},          // no bonus below class 7
        {2, 9, 18, 98, 22, 20, 100},    // + 4, rating 2 clamped to 20, morale to 100
        {1, 7, 50, 0, 40, 20, 1},       // the middle setting: clamps only
        {2, -1, 3, 3, 3, 3, 3},         // a negative class gets nothing
        {0, 7, 0xFFFF0002, 2, 1, 1, 1}, // only the low 16 bits count
    };
    for (const Case& c : cases) {
        SetDifficulty(c.difficulty);
        Attributes a;
        a.InitFromSoldierRecord(
            Record(c.rating, c.rating, c.rating, c.rating, c.rating, c.morale, c.classCode));
        EXPECT_EQ(a.rating1, c.rating1) << int(c.difficulty) << "/" << c.classCode;
        EXPECT_EQ(a.rating2, c.rating2) << int(c.difficulty) << "/" << c.classCode;
        // Rating 5 has the same limits as rating 2, so the table needs no column for it.
        EXPECT_EQ(a.rating5, c.rating2);
        EXPECT_EQ(a.morale, c.moraleAfter) << int(c.difficulty) << "/" << c.classCode;
    }
}

// The four fields set first hold values that differ from a fresh start. Of these SetDefaults
// clears only shaken; morale, class and stress must survive it.
TEST(Attributes, DefaultsLeaveMoraleClassAndStress) {
    Attributes a;
    a.morale = 55;
    a.classCode = 9;
    a.stress = 4;
    a.shaken = 1;
    a.SetDefaults();
    EXPECT_EQ(a.nation, 1);
    EXPECT_EQ(a.rating1, 20);
    EXPECT_EQ(a.rating4, 10);
    EXPECT_EQ(a.actionPoints, 1800);
    EXPECT_EQ(a.maxActionPoints, 1800);
    EXPECT_EQ(a.shaken, 0);
    EXPECT_EQ(a.morale, 55);
    EXPECT_EQ(a.classCode, 9);
    EXPECT_EQ(a.stress, 4);
}

TEST(Attributes, SpendingNeverLeavesANegativeBalance) {
    Attributes a;
    a.actionPoints = 500;
    a.SpendAp(200);
    EXPECT_EQ(a.actionPoints, 300);
    // Asks for far more than the 300 points left. The balance must stop at 0 and not wrap round to
    // a large or negative number.
    a.SpendAp(60000);
    EXPECT_EQ(a.actionPoints, 0);
}

// After stress has risen, the first DecayStress only remembers the new level and returns false.
// Later calls take one point off each and return true. AddStress returns the resulting shaken
// state.
TEST(Attributes, StressShakesAndDecays) {
    Attributes a;
    EXPECT_TRUE(a.DecayStress()); // no stress at all
    EXPECT_EQ(a.AddStress(12), 1);
    EXPECT_FALSE(a.DecayStress()); // remembers 12
    // Eleven calls bring 12 down to 1, and the unit stays shaken all the way. Only the next call,
    // which reaches 0, clears the flag.
    for (i16 expected = 11; expected > 0; --expected) {
        EXPECT_TRUE(a.DecayStress());
        EXPECT_EQ(a.stress, expected);
        EXPECT_EQ(a.shaken, 1);
    }
    EXPECT_TRUE(a.DecayStress());
    EXPECT_EQ(a.stress, 0);
    EXPECT_EQ(a.shaken, 0);
    // A negative amount is sign-extended.
    a.AddStress(5);
    EXPECT_EQ(a.AddStress(static_cast<i8>(-8)), 0);
    EXPECT_EQ(a.stress, -3);
}

// The same ratings are read calm and then shaken. The stress factor acts as a percentage once the
// unit is shaken: at 50 it halves the turn order and throwing values from 50 to 25.
TEST(Attributes, TurnOrderShootingAndThrowing) {
    Attributes a = Rated(20, 10, 10, 10, 10, 50);
    EXPECT_EQ(a.GetTurnOrderRating(), 50);
    EXPECT_EQ(a.GetStressFactor(), 50); // (20 + 10 + 20 + 50) / 2
    EXPECT_EQ(a.GetShootingSkill(), 133);
    EXPECT_EQ(a.GetThrowingSkill(), 50);
    a.shaken = 1;
    EXPECT_EQ(a.GetTurnOrderRating(), 25);
    // (50 x 50) / 16 = 156, / 100 = 1, x 100 + 100 = 200, / 3 = 66.
    EXPECT_EQ(a.GetShootingSkill(), 66);
    EXPECT_EQ(a.GetThrowingSkill(), 25);

    // The shaken product wraps as a 16-bit value before the division.
    Attributes big = Rated(40, 20, 20, 20, 20, 100);
    big.shaken = 1;
    // s = 100, factor (40 + 20 + 40 + 100) / 2 = 100: 10000 fits.
    EXPECT_EQ(big.GetTurnOrderRating(), 100);
    // Ratings this high are needed to push the product past 32767. The wrapped result is negative,
    // and the test pins that down.
    Attributes odd = Rated(300, 300, 1, 300, 300, 100);
    odd.shaken = 1;
    // s = 1200, factor 650: 780000 as i16 is -6432, / 100 = -64.
    EXPECT_EQ(odd.GetTurnOrderRating(), -64);

    // The throwing factor is the single-precision 0.01 x stress factor: 33 x 0.33 = 10.89.
    Attributes thrower = Rated(11, 10, 11, 11, 10, 25);
    thrower.shaken = 1;
    EXPECT_EQ(thrower.GetStressFactor(), 33);
    EXPECT_EQ(thrower.GetThrowingSkill(), 14); // 44 x 0.33 = 14.52
}
