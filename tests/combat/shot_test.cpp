// Shot resolution with recorded posts and scripted draws: rounds, burst accuracy, the ways to
// each casualty level, the order of the posts, credit and points, the view, the alarm around
// the target; the anti-tank round and the armour rule.
#include "combat_fixture.h"

#include <sstream>

using namespace combattest;

namespace {

// The weapon table as the combat rules read it: nation, load time (range), minimum and maximum
// burst, accuracy profile, damage class, penetration, jam value, preference, burst accuracy.
const char* const kWeaponRows = R"(
2 24 1 2 4 0 7 1 2 99
1 8 2 3 4 2 13 5 2 95
1 8 2 3 4 0 6 3 2 96
1 8 2 3 3 0 7 3 2 96
1 8 2 3 4 2 13 3 2 95
0 8 2 3 4 1 11 3 2 93
0 28 1 1 2 1 9 2 2 99
1 18 5 7 7 3 16 6 3 96
1 16 4 6 7 3 16 6 3 96
0 16 6 8 7 1 12 6 3 94
0 16 4 6 6 1 12 6 3 96
2 16 1 1 9 8 145 2 5 95
1 16 1 1 9 9 155 2 5 95
0 32 1 1 11 10 205 2 5 93
1 16 4 6 8 7 77 3 7 97
1 16 2 3 9 10 175 3 7 95
1 16 6 8 9 9 165 6 7 94
1 16 2 3 9 9 155 3 7 96
0 16 2 3 10 6 54 3 7 96
0 16 2 3 9 6 54 3 7 95
0 16 8 10 10 6 54 6 8 95
0 14 2 3 9 10 190 3 7 98
0 16 4 6 7 9 170 6 8 97
1 24 6 9 7 9 165 6 10 96
1 24 9 12 7 9 165 6 10 95
0 24 4 6 5 10 190 6 10 97
0 24 4 6 6 10 190 6 10 98
1 20 1 1 8 0 9200 2 1 100
1 0 1 1 6 0 17000 2 1 100
0 20 1 1 7 0 14000 2 1 100
)";

// The wound table, one line per location: 13 classes, "kill" for {1001, 0}.
const char* const kWoundRows = R"(
11-30 21-50 31-70 51-83 71-96 97-123 124-150 151-253 254-356 305-408 357-460 461-563 564-667
151-291 221-362 292-433 363-504 434-574 575-716 717-858 859-1000 kill kill kill kill kill
151-320 236-405 321-490 406-575 491-660 661-830 831-1000 kill kill kill kill kill kill
71-150 111-203 151-256 204-309 257-362 363-468 469-575 576-681 682-787 735-840 788-893 894-1000 kill
1-3 2-5 4-7 6-9 8-10 11-14 15-18 19-22 23-26 25-28 27-30 31-50 51-70
1-10 6-20 11-30 21-80 71-90 91-110 111-130 131-150 151-233 192-275 234-316 317-399 400-483
1-5 3-8 6-10 8-15 11-20 21-30 31-70 71-84 85-98 92-106 99-113 114-127 128-142
1-10 6-20 11-30 21-50 31-70 71-80 81-90 91-100 101-111 106-116 112-121 122-132 133-142
1-5 3-8 6-10 8-15 11-20 21-30 31-50 51-70 71-78 75-82 79-86 87-94 95-102
1-10 6-20 11-30 21-50 31-70 71-75 76-81 82-86 87-92 90-95 93-97 98-103 104-110
1-5 1-5 1-5 3-8 6-10 11-17 18-23 24-26 25-27 26-27 26-28 27-29 28-30
0-0 0-0 0-0 0-0 0-0 0-0 0-0 0-0 0-0 0-0 0-0 0-0 0-0
1-5 3-8 6-10 8-12 11-14 15-18 19-22 23-26 27-30 29-40 31-50 51-70 71-95
71-97 84-111 98-124 111-137 125-150 151-239 240-329 330-419 420-508 464-553 509-598 599-688 689-788
71-110 91-130 111-150 131-211 151-271 272-392 393-514 515-635 636-757 697-818 758-878 879-1000 kill
151-362 257-469 363-575 469-681 576-787 788-1000 kill kill kill kill kill kill kill
71-150 111-203 151-256 204-309 257-362 363-468 469-574 575-681 682-787 735-840 788-893 894-1000 kill
71-110 91-130 111-150 131-170 150-191 192-233 234-274 275-316 317-357 337-378 358-399 400-440 441-482
11-30 21-50 31-70 51-80 71-90 91-110 111-130 131-150 151-242 197-288 243-334 335-426 427-519
1-5 3-8 6-10 8-12 11-14 15-18 19-22 23-26 27-30 29-40 31-50 51-70 71-95
1-10 6-20 11-30 21-80 71-90 91-110 111-130 131-150 151-187 169-206 188-224 225-261 262-298
1-10 6-20 11-30 21-80 71-90 91-110 111-130 131-150 151-196 174-219 197-242 243-288 289-335
1-10 6-20 11-30 21-40 31-50 51-70 71-82 83-94 95-106 101-112 107-118 119-130 131-142
1-5 3-8 6-10 8-15 11-20 21-30 31-70 71-82 83-95 89-102 96-108 109-121 122-134
)";

// Each row gives ten numbers in a fixed order, and the row number is the weapon type that the shot
// tests pass to GiveGun.
TEST(ShotTables, WeaponColumnsMatchTheCombatRules) {
    std::istringstream rows(kWeaponRows);
    for (i32 t = 0; t < kFirearmTypes; ++t) {
        i32 v[10] = {};
        for (i32& x : v) {
            rows >> x;
        }
        const WeaponRecord& r = kWeaponRecords[t];
        // The fields are listed in the column order of the text, not in that of the record. A swap
        // here would compare unrelated values.
        const i32 got[10] = {r.nation,          r.loadTime,    r.minBurst,    r.maxBurst,
                             r.accuracyProfile, r.damageClass, r.penetration, r.breakChance,
                             r.preference,      r.accuracy};
        for (i32 k = 0; k < 10; ++k) {
            EXPECT_EQ(got[k], v[k]) << "weapon type " << t << " column " << k;
        }
    }
}

TEST(ShotTables, WoundsByLocationAndClass) {
    std::istringstream rows(kWoundRows);
    // A wound that reaches its location's threshold puts the target out of action by itself. The
    // value -1 means the location has no threshold: a wound of 20 does this at location 5 but not
    // at location 4.
    const i32 thresholds[kHitLocations] = {-1, -1, -1, -1, -1, 20, 25, 5,  25,  5,  8,  -1,
                                           -1, -1, -1, -1, -1, -1, -1, -1, 120, 20, 20, 15};
    for (i32 l = 0; l < kHitLocations; ++l) {
        EXPECT_EQ(HitLocationThresholds[l], thresholds[l]) << "location " << l;
        for (i32 c = 0; c < kDamageClasses; ++c) {
            std::string cell;
            rows >> cell;
            // These defaults are the killing entry: its minimum is above its maximum, so it can't
            // be mistaken for a range to draw from.
            i32 lo = 1001, hi = 0;
            if (cell != "kill") {
                // The text before the dash is the minimum and the text after it the maximum, so
                // "11-30" gives 11 and 30.
                lo = std::stoi(cell.substr(0, cell.find('-')));
                hi = std::stoi(cell.substr(cell.find('-') + 1));
            }
            EXPECT_EQ(WoundDamageTable[l][c].min, lo) << "location " << l << " class " << c;
            EXPECT_EQ(WoundDamageTable[l][c].max, hi) << "location " << l << " class " << c;
        }
    }
}

TEST(ShotTables, ArmourAndPenetration) {
    // A value belongs to the last class whose limit lies strictly below it. Penetration 10 is
    // therefore class 0, 11 is class 1 and 205, between 150 and 210, is class 4. Armour is classed
    // by the same limits.
    const i16 limits[] = {0, 10, 30, 60, 150, 210, 4500, 9000, 14000, 17000};
    // Rows are penetration classes, columns armour classes, and the entries chances in 100. Row 1,
    // column 1 is the 5 in 100 of a rifle against a tank.
    const u8 chances[10][6] = {{10, 0, 0, 0, 0, 0},          {65, 5, 0, 0, 0, 0},
                               {80, 15, 0, 0, 0, 0},         {95, 65, 5, 5, 0, 0},
                               {100, 95, 15, 15, 0, 0},      {100, 100, 75, 65, 5, 0},
                               {100, 100, 95, 95, 15, 5},    {100, 100, 100, 95, 65, 15},
                               {100, 100, 100, 100, 95, 65}, {100, 100, 100, 100, 100, 95}};
    for (i32 p = 0; p < kPenetrationClasses; ++p) {
        EXPECT_EQ(PenetrationThresholds[p], limits[p]);
        for (i32 a = 0; a < kArmourClasses; ++a) {
            EXPECT_EQ(PenetrationChance[p][a], chances[p][a]) << p << " " << a;
        }
    }
    // Side 4, the rear, is one point thinner. All these values lie above 10 and not above 30, so
    // they fall in armour class 1 and the side struck doesn't change the chance.
    const u8 armour[3][8] = {{13, 13, 13, 13, 12, 13, 13, 13},
                             {14, 14, 14, 14, 13, 14, 14, 14},
                             {14, 14, 14, 14, 13, 14, 14, 14}};
    for (i32 t = 0; t < kVehicleTypes; ++t) {
        for (i32 s = 0; s < 8; ++s) {
            EXPECT_EQ(VehicleArmour[t][s], armour[t][s]);
        }
    }
    // By the limits above, 17000 is class 8 and 19000 class 9. Both have 100 in 100 against armour
    // class 1.
    EXPECT_EQ(VehicleGunPenetration[0], 17000);
    EXPECT_EQ(VehicleGunPenetration[1], 19000);
    EXPECT_EQ(VehicleGunPenetration[2], 19000);
}

// The target stands three cells east of the shooter, so levels carry direction 2. The set-up gives
// no gun: each test chooses type and load, because these decide which draws are asked for.
class ShotTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        shooter = AddSoldier(5, 10, true, 2, 3);
        target = AddSoldier(8, 10, false);
    }
    // The chance goes straight to the resolver, so range, posture and skill have no part in these
    // tests.
    i16 Fire(double chance, u8 upperBodyOnly = 0) {
        return Combat::ResolveSmallArmsShot(chance, static_cast<i16>(target->GetId()), shooter,
                                            upperBodyOnly);
    }
    // The target's posts up to its alarm: the wounds, then the wait and level when there is one.
    std::vector<Posted> Resolution() const {
        std::vector<Posted> out;
        for (const Posted& p : PostsFor(target)) {
            out.push_back(p);
            // The list ends at the first level command, because the alarm posts waits to the same
            // target afterwards. The test relies on the level commands lying next to each other in
            // the enumeration. Without a level the list runs to the end and can include the
            // alarm's posts.
            if (p.type >= CommandType::FaceAttacker && p.type <= CommandType::ShotKilled) {
                break;
            }
        }
        return out;
    }
    i32 Level() const {
        for (const Posted& p : Resolution()) {
            if (p.type >= CommandType::FaceAttacker && p.type <= CommandType::ShotKilled) {
                return static_cast<i32>(p.type);
            }
        }
        // No level was posted, which is a normal outcome when the rounds miss or the clip is
        // empty.
        return -1;
    }
    Soldier* shooter = nullptr;
    Soldier* target = nullptr;
};

TEST_F(ShotTest, RoundsComeFromTheBurstBoundedByTheClip) {
    struct Case {
        i32 type;
        u16 loaded;
        u32 roundsDraw;
        i16 rounds;
        u32 firstAsked;
    };
    // The load lowers both bounds of the burst. Type 7 fires 5 to 7, so three choices. With six
    // loaded 5 to 6 remain, two choices, and with two loaded both bounds are 2 and nothing is
    // drawn.
    const Case cases[] = {
        {7, 30, 1, 6, 3},   // 5..7: 5 + Random(3)
        {7, 6, 0, 5, 2},    // 5..6 with six loaded
        {7, 2, 0, 2, 200},  // both bounds lowered to two: no draw
        {6, 30, 0, 1, 200}, // 1..1
        {24, 30, 3, 12, 4}, // 9..12
    };
    for (const Case& c : cases) {
        GiveGun(shooter, c.type, c.loaded);
        // The default answer of 199 is a miss even for the highest chance, because a roll must be
        // below the chance to hit.
        Draws({}, 199); // every round misses
        // A first request of 200 is already the hit roll. A scripted burst value would then be
        // used up as that roll and could turn the miss into a hit.
        if (c.firstAsked != 200) {
            Script::values.push_back(c.roundsDraw);
        }
        EXPECT_EQ(Fire(100), c.rounds) << "type " << c.type;
        ASSERT_FALSE(Script::asked.empty());
        EXPECT_EQ(Script::asked[0], c.firstAsked) << "type " << c.type;
        EXPECT_EQ(Find(target, CommandType::TakeDamage), nullptr);
        EXPECT_EQ(Level(), -1);
    }
}

TEST_F(ShotTest, AnEmptyClipFiresNothingButStillAlarms) {
    GiveGun(shooter, 7, 0);
    // A loss of 300 is enough to put a target out when a round is fired, even one that misses.
    // With no round that judgement must not happen.
    target->damage->health = 700; // already lost 300
    Draws({}, 0);
    EXPECT_EQ(Fire(150), 0);
    EXPECT_EQ(Level(), -1); // no level, whatever the target has lost
    EXPECT_EQ(Find(target, CommandType::TakeDamage), nullptr);
    const Posted* wait = Find(target, CommandType::Wait);
    ASSERT_NE(wait, nullptr); // the alarm in the target's cell
    EXPECT_EQ(wait->command.waitTicks, 27);
    // The alarm may draw numbers of its own, so the test looks for the hit roll's bound of 200 and
    // doesn't expect an empty record.
    for (u32 n : Script::asked) {
        EXPECT_NE(n, 200u); // no round was judged
    }
}

TEST_F(ShotTest, TheChanceIsClampedOnceAndScaledAfterEveryRound) {
    // One loaded round serves all five cases, since resolving a shot doesn't take it out of the
    // clip.
    GiveGun(shooter, 6, 1);
    struct Case {
        double chance;
        u32 roll;
        bool hits;
    };
    // The chance is held between 1 and 199. At 250 a roll of 198 hits and 199 misses; at -3 or 0 a
    // roll of 0 still hits.
    for (const Case& c : {Case{250, 198, true}, Case{250, 199, false}, Case{-3, 0, true},
                          Case{-3, 1, false}, Case{0, 0, true}}) {
        // Health is restored so that a loss from the case before doesn't count in this one.
        target->damage->health = 1000;
        Draws({c.roll, 20, 0, 0});
        Fire(c.chance);
        EXPECT_EQ(Find(target, CommandType::TakeDamage) != nullptr, c.hits)
            << c.chance << " " << c.roll;
    }
    // Burst accuracy 95: the rounds are judged at 100, 95 and 90.25.
    GiveGun(shooter, 1, 30); // 2..3 rounds, class 2
    target->damage->health = 1000;
    // The first draw makes 2 + 1 = 3 rounds. A roll of 99 against 100 hits, 95 against 95 misses
    // and 90 against 90.25 hits. Each hit then draws location, wound and mark; 40 is location 17.
    Draws({1, 99, 40, 0, 0, 95, 90, 40, 0, 0});
    EXPECT_EQ(Fire(100), 3);
    // A miss asks for its 200 alone, so two of these stand side by side. The 40 is the number of
    // values in 111 to 150, the class 2 wound at location 17.
    const std::vector<u32> asked = {2, 200, 100, 40, 2, 200, 200, 100, 40, 2};
    EXPECT_EQ(Asked(asked.size()), asked);
    i32 wounds = 0;
    for (const Posted& p : PostsFor(target)) {
        wounds += p.type == CommandType::TakeDamage;
    }
    EXPECT_EQ(wounds, 2);
}

TEST_F(ShotTest, EachWayToALevel) {
    struct Case {
        const char* what;
        i32 type;
        u8 r3, r5;
        u16 health;
        std::vector<u32> draws;
        i32 damage; // sent, 0 none
        CommandType level;
        std::vector<u32> asked;
    };
    // The wound sent is the drawn value less both ratings, but not below 2. In the third case
    // class 2 at location 5 gives 11 + 14 = 25, and 25 - 2 - 3 = 20. In the first, 2 - 1 - 1 is
    // raised to 2. A killing entry skips the draw for the size, so its list of requests is one
    // shorter.
    const Case cases[] = {
        {"light wound: face the attacker",
         5,
         1,
         1,
         1000,
         {0, 6, 0, 1},
         2,
         CommandType::FaceAttacker,
         {200, 100, 4, 2}},
        {"location 11 draws its 0-0 entry and ends at 2",
         13,
         1,
         1,
         1000,
         {0, 16, 0, 0},
         2,
         CommandType::FaceAttacker,
         {200, 100, 1, 2}},
        {"20 at location 5 reaches its threshold",
         1,
         2,
         3,
         1000,
         {0, 9, 14, 0},
         20,
         CommandType::ShotIncap,
         {200, 100, 20, 2}},
        {"20 at location 4 has no threshold",
         12,
         2,
         3,
         1000,
         {0, 6, 0, 0},
         20,
         CommandType::FaceAttacker,
         {200, 100, 4, 2}},
        {"a heavy wound",
         12,
         1,
         1,
         1000,
         {0, 43, 0, 0},
         195,
         CommandType::ShotIncap,
         {200, 100, 92, 2}},
        {"a killing entry", 11, 1, 1, 1000, {0, 1, 0}, 999, CommandType::ShotKilled, {200, 100, 2}},
        {"250 lost before a miss", 6, 1, 1, 750, {199}, 0, CommandType::ShotIncap, {200}},
        {"249 lost before a miss", 6, 1, 1, 751, {199}, 0, CommandType::None, {200}},
    };
    for (const Case& c : cases) {
        // With one round loaded every type fires once and draws no burst, so the script can begin
        // with the hit roll.
        GiveGun(shooter, c.type, 1);
        target->attributes.rating3 = c.r3;
        target->attributes.rating5 = c.r5;
        target->damage->health = c.health;
        Draws(std::initializer_list<u32>{}, 0);
        // Draws takes a literal list, so it first sets the default of 0 and the case's values are
        // put in afterwards. Draws past the end of the script, such as those of the alarm, get the
        // default.
        Script::values.assign(c.draws.begin(), c.draws.end());
        EXPECT_EQ(Fire(150), 1) << c.what;
        // The comparison covers the leading requests alone, because the alarm can ask for more
        // once the shot is resolved.
        EXPECT_EQ(Asked(c.asked.size()), c.asked) << c.what;
        const std::vector<Posted> posts = Resolution();
        size_t next = 0;
        if (c.damage != 0) {
            ASSERT_GT(posts.size(), next) << c.what;
            EXPECT_EQ(posts[next].type, CommandType::TakeDamage) << c.what;
            EXPECT_EQ(posts[next].Amount(), c.damage) << c.what;
            // The wound is not queued, while the wait and the level after it are: the damage
            // counts at once and the reaction comes after the 27 ticks.
            EXPECT_EQ(posts[next].command.IsQueued(), 0) << c.what;
            ++next;
        }
        if (c.level == CommandType::None) {
            EXPECT_EQ(Level(), -1) << c.what;
            // Without a level the list has no fixed end, so its length is not checked for these
            // cases.
            continue;
        }
        // With a level the list must hold the wound, if there is one, then the wait and the level,
        // and nothing else.
        ASSERT_EQ(posts.size(), next + 2) << c.what;
        EXPECT_EQ(posts[next].type, CommandType::Wait) << c.what;
        EXPECT_EQ(posts[next].command.waitTicks, 27) << c.what;
        EXPECT_EQ(posts[next].command.IsQueued(), 1) << c.what;
        EXPECT_EQ(posts[next + 1].type, c.level) << c.what;
        EXPECT_EQ(posts[next + 1].command.GetDirection(), 2) << c.what; // east, at the target
        EXPECT_EQ(posts[next + 1].command.IsQueued(), 1) << c.what;
    }
}

TEST_F(ShotTest, TheWoundMarkAndTheUpperBody) {
    GiveGun(shooter, 5, 1);
    Draws({0, 6, 0, 1});
    Fire(150);
    ASSERT_NE(Find(target, CommandType::TakeDamage), nullptr);
    // The last draw picks one of two sets of marks. Location 4 with a draw of 1 gives 4 + 24 = 28,
    // and with 0 it would stay 4.
    EXPECT_EQ(Find(target, CommandType::TakeDamage)->command.x, 4 + 24);
    EXPECT_EQ(target->damage->woundMarks[28], 1);
    target->damage->health = 1000;
    GiveGun(shooter, 5, 1);
    // With the upper body alone the location is drawn below 50. The highest draw, 49, gives
    // location 18, and the final 0 leaves the mark at 18.
    Draws({0, 49, 0, 0});
    Fire(150, 1);
    EXPECT_EQ(Asked(2), (std::vector<u32>{200, 50}));
    EXPECT_EQ(Find(target, CommandType::TakeDamage)->command.x, 18);
}

TEST_F(ShotTest, ARunningTotalOfThirtyTakesCover) {
    GiveGun(shooter, 1, 2); // two rounds, class 2: location 18 gives 31..70
    // Each group of four is hit roll, location, wound and mark. Two loaded rounds fix the burst at
    // two, so no draw for the number of rounds comes first.
    Draws({0, 43, 0, 0, 0, 43, 0, 0});
    EXPECT_EQ(Fire(150), 2);
    EXPECT_EQ(Level(), static_cast<i32>(CommandType::TakeCover));
    // One such round alone only faces the attacker.
    target->damage->health = 1000;
    // The same wound starts at 31 before the target's ratings are taken off. One round stays under
    // 30, while the two above reach it together.
    GiveGun(shooter, 1, 1);
    Draws({0, 43, 0, 0});
    Fire(150);
    EXPECT_EQ(Level(), static_cast<i32>(CommandType::FaceAttacker));
}

TEST_F(ShotTest, CreditAndPointsOfACasualty) {
    Soldier* american = AddSoldier(8, 14, true, 2, 4);
    Soldier* german = AddSoldier(4, 14, false);
    Cow* cow = AddCow(12, 10);
    struct Case {
        const char* what;
        Soldier* by;
        LivingObject* at;
        u8 reveal;
        i32 experience;
        // Records are stored by character number less one, so number 3 is at index 2. Kills are
        // recorded there for an American's success alone; a German gains experience but no record.
        i32 kills; // the record of the shooter's number 3
        i32 points;
    };
    // An American lost costs ten points whoever fired and whether or not reveal-all is on.
    // Reveal-all takes away just the two points for a German, not the experience or the kill.
    // Shooting one's own side earns no experience.
    const Case cases[] = {
        {"an American puts a German out", shooter, target, 0, 3, 1, 2},
        {"with reveal-all on", shooter, target, 1, 3, 1, 0},
        {"a German puts an American out", german, american, 0, 3, 0, -10},
        {"with reveal-all on", german, american, 1, 3, 0, -10},
        {"an American puts an American out", shooter, american, 0, 0, 0, -10},
        {"a cow earns nothing", shooter, cow, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        revealAll = c.reveal;
        c.by->experience = 0;
        // A fresh record for each case keeps kills and personal score from adding up across the
        // table. The number must be set again, since the new record has lost it.
        saveGame->soldiers[2] = CampaignSoldierRecord{};
        saveGame->soldiers[2].characterNumber = 3;
        saveGame->score.points = 100;
        // The smallest wound sent is 2, so any hit is enough. The same soldiers serve in several
        // cases, which is why health is set each time.
        c.at->damage->health = 1; // one more wound kills
        GiveGun(c.by, 5, 1);
        Draws({0, 6, 0, 0});
        Combat::ResolveSmallArmsShot(150, static_cast<i16>(c.at->GetId()), c.by, 0);
        ASSERT_NE(Find(c.at, CommandType::ShotKilled), nullptr) << c.what;
        EXPECT_EQ(c.by->experience, c.experience) << c.what;
        EXPECT_EQ(saveGame->soldiers[2].kills, c.kills) << c.what;
        EXPECT_EQ(saveGame->soldiers[2].personalScore, 3 * c.kills) << c.what;
        // The score is read as signed, so that the ten points taken off compare as a plain
        // difference from 100.
        EXPECT_EQ(static_cast<i16>(saveGame->score.points), 100 + c.points) << c.what;
    }
}

TEST_F(ShotTest, TheViewFollowsAShotAtAUnitTheLocalPlayerIsNotMoving) {
    Soldier* american = AddSoldier(20, 12, true, 2, 4);
    Soldier* german = AddSoldier(5, 12, false);
    GiveGun(german, 5, 30);
    // All rounds miss, so a scroll here comes from the shot itself and not from a casualty.
    auto fire = [&](LivingObject* at) {
        host.scrolls.clear();
        Draws({}, 199);
        Combat::ResolveSmallArmsShot(50, static_cast<i16>(at->GetId()), german, 0);
        return host.scrolls;
    };
    using Scrolls = std::vector<std::pair<i32, i32>>;
    // The view moves to the target's cell less (10, 6): (20, 12) gives (10, 6), and (5, 10) gives
    // (-5, 4). The result can be negative, as it isn't held to the map here.
    EXPECT_EQ(fire(american), (Scrolls{{10, 6}}));
    currentPlayer = american;
    // The view stays where it is when the target is the unit the player is moving.
    EXPECT_EQ(fire(american), Scrolls{});
    currentPlayer = german;
    EXPECT_EQ(fire(shooter), (Scrolls{{-5, 4}}));
    EXPECT_EQ(fire(target), Scrolls{}); // not the player's
    host.twoPlayer = true;
    host.localTurn = false;
    // In a two-player game the turn decides: on the other side's turn even a shot at a German
    // moves the view, and on the local turn it stays still.
    EXPECT_EQ(fire(target), (Scrolls{{-2, 4}}));
    host.localTurn = true;
    EXPECT_EQ(fire(american), Scrolls{});
}

TEST_F(ShotTest, TheAlarmReachesTheCellAndItsNeighboursOnly) {
    Soldier* here = target;
    Soldier* north = AddSoldier(8, 9, true);
    Soldier* corner = AddSoldier(9, 11, false);
    Soldier* current = AddSoldier(7, 11, false);
    Soldier* down = AddSoldier(7, 10, true);
    // Both this soldier and the current player stand in neighbouring cells, so it is their state,
    // not the distance, that spares them.
    down->status |= LivingStatus::kOutOfAction;
    Soldier* far = AddSoldier(10, 10, false);
    Cow* cow = AddCow(9, 9);
    currentPlayer = current;
    Draws({}, 0);
    Combat::AlertNeighbours(At(8, 10), 3);
    // The 27 ticks mark a wait as the alarm's, so a wait posted for another reason isn't counted.
    auto alarmed = [&](const Object* o) {
        const Posted* wait = Find(o, CommandType::Wait);
        return wait && wait->command.waitTicks == 27;
    };
    EXPECT_TRUE(alarmed(here));
    EXPECT_TRUE(alarmed(north));
    EXPECT_TRUE(alarmed(corner));
    EXPECT_FALSE(alarmed(current));
    EXPECT_FALSE(alarmed(down));
    EXPECT_FALSE(alarmed(far));
    EXPECT_FALSE(alarmed(cow));
    // The cell first, then the neighbours from north clockwise.
    std::vector<u16> order;
    for (const Posted& p : Posts()) {
        if (p.type == CommandType::Wait) {
            order.push_back(p.objectId);
        }
    }
    // Comparing the whole list also proves that each alarmed soldier gets a single wait and that
    // nobody else gets one.
    EXPECT_EQ(order, (std::vector<u16>{here->GetId(), north->GetId(), corner->GetId()}));
    // The stress is the number of rounds.
    const Posted* stress = Find(north, CommandType::AttributeChange);
    ASSERT_NE(stress, nullptr);
    EXPECT_EQ(stress->command.x, 3);
    // A corner of the map has neighbours off it.
    Soldier* edge = AddSoldier(0, 0, true);
    Draws({}, 0);
    // At (0, 0) several neighbours lie outside the map. They must be skipped, while the soldier in
    // the cell itself is still alarmed.
    Combat::AlertNeighbours(At(0, 0), 1);
    EXPECT_TRUE(alarmed(edge));
}

TEST_F(ShotTest, EveryResolutionWritesOneLine) {
    GiveGun(shooter, 5, 1);
    Draws({0, 6, 0, 0});
    Fire(150);
    const std::string log = TempDir::Read("eventlog.txt");
    char line[128];
    std::snprintf(line, sizeof line,
                  "  Small arms shot: shooter %u, target %u, rounds 1, hits 1, level 33",
                  shooter->GetId(), target->GetId());
    // The ids are filled in at run time, and the log is searched for the line, so other entries
    // may stand around it.
    EXPECT_NE(log.find(line), std::string::npos) << log;
}

TEST_F(CombatTest, PenetrationByClass) {
    struct Case {
        i32 penetration, armour;
        u32 roll;
        bool pierces;
        bool draws;
    };
    // The roll must be below the chance: 94 pierces at 95 in 100 and 95 does not. A chance of 0
    // still uses up a draw. Zero or negative penetration or armour ends the test before the draw,
    // which keeps such values out of the class search.
    const Case cases[] = {
        {17000, 13, 99, true, true},                           // class 8 against class 1: always
        {205, 13, 94, true, true},                             // class 4 against class 1: 95 in 100
        {205, 13, 95, false, true},   {16, 13, 4, true, true}, // a rifle: 5 in 100, the table holds
        {16, 13, 5, false, true},     {7, 13, 0, false, true}, // class 0 against class 1: never
        {10, 5, 9, true, true},       // at a limit the lower class: 0 against 0, 10 in 100
        {11, 11, 4, true, true},      // just above: class 1 against class 1
        {31, 13, 14, true, true},     // class 2: 15 in 100
        {4600, 14, 99, true, true},   // class 6: always
        {17001, 127, 94, true, true}, // class 9 against class 3
        {0, 13, 0, false, false},     {13, 0, 0, false, false},
        {-4, 13, 0, false, false},    {13, -1, 0, false, false},
    };
    for (const Case& c : cases) {
        Draws({c.roll});
        EXPECT_EQ(
            Combat::PenetrationTest(static_cast<i16>(c.penetration), static_cast<i8>(c.armour)),
            c.pierces)
            << c.penetration << " against " << c.armour << " roll " << c.roll;
        EXPECT_EQ(Script::asked.size(), c.draws ? 1u : 0u) << c.penetration;
    }
}

// Sides count in eighths from the front, 0, to the rear, 4. The expected values agree with
// (direction - facing + 4) & 7: direction 2 against facing 0 gives 6.
TEST_F(CombatTest, TheSideAVehicleIsStruckOn) {
    // A round travelling the way the hull faces strikes the rear.
    for (u8 f = 0; f < 8; ++f) {
        EXPECT_EQ(Combat::VehicleSide(f, f), 4);
        EXPECT_EQ(Combat::VehicleSide(static_cast<u8>((f + 4) & 7), f), 0); // head on
    }
    EXPECT_EQ(Combat::VehicleSide(2, 0), 6); // from the west at a tank facing north
    EXPECT_EQ(Combat::VehicleSide(6, 0), 2);
    // A facing of 15 counts as 7, so (0 - 7 + 4) & 7 = 5. Without the mask a large facing could
    // lead outside the eight sides.
    EXPECT_EQ(Combat::VehicleSide(0, 15), 5); // facing & 7
}

// The gunner has character number 3 and the two others 5 and 6, so their records are at indexes 2,
// 4 and 5. These three make up the company that shares the reward.
class AntiTankTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        gunner = AddSoldier(5, 10, true, 2, 3);
        for (i32 i = 0; i < 2; ++i) {
            others[i] = AddSoldier(3, 3 + i, true, 2, 5 + i);
        }
        tank = AddVehicle(10, 10, 2, 6);
    }
    // The last argument is the direction in which the round travels, here east. The return value
    // is the number of rounds, which is 1 even when nothing is struck.
    i16 Fire(double chance) {
        return Combat::ResolveAntiVehicleShot(chance, static_cast<i16>(tank->GetId()), gunner, 2);
    }
    Soldier* gunner = nullptr;
    Soldier* others[2] = {};
    Vehicle* tank = nullptr;
};

TEST_F(AntiTankTest, TheImpactPlaysHitOrMiss) {
    GiveGun(gunner, 27);
    Draws({199});
    EXPECT_EQ(Fire(50), 1);
    // A miss still shows its impact, after a wait that costs no action points. The single request
    // for 200 below proves that armour isn't tested after a miss.
    EXPECT_EQ(TypesFor(tank),
              (std::vector<CommandType>{CommandType::Wait, CommandType::EffectAnimation}));
    EXPECT_EQ(PostsFor(tank)[0].command.waitTicks, 120);
    EXPECT_EQ(PostsFor(tank)[0].command.GetApCost(), 0);
    EXPECT_EQ(Script::asked, std::vector<u32>{200});
}

TEST_F(AntiTankTest, ADestroyedGermanTankCreditsTheGunnerAndSharesAmongTheCompany) {
    GiveGun(gunner, 27); // penetration 9200
    saveGame->score.points = 10;
    // The roll of 0 hits. Penetration 9200 is class 7, with 100 in 100 against armour class 1, so
    // even 99 pierces. The default of 0 answers the morale rolls that follow.
    Draws({0, 99}, 0);
    Fire(50);
    const std::vector<CommandType> types = TypesFor(tank);
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.back(), CommandType::VehicleDestroyed);
    EXPECT_EQ(PostsFor(tank).back().command.GetDirection(), 2);
    EXPECT_EQ(Asked(2), (std::vector<u32>{200, 100}));
    EXPECT_EQ(saveGame->score.points, 12);
    // 3 for the kill and 18 / 3 for every American.
    EXPECT_EQ(gunner->experience, 3 + 6);
    EXPECT_EQ(others[0]->experience, 6);
    EXPECT_EQ(others[1]->experience, 6);
    // A destroyed vehicle is counted apart from soldiers put out, so the ordinary kill count stays
    // at zero.
    EXPECT_EQ(saveGame->soldiers[2].vehicleKills, 1);
    EXPECT_EQ(saveGame->soldiers[2].kills, 0);
    EXPECT_EQ(saveGame->soldiers[2].personalScore, 3 + 6);
    // The share goes into the personal score as well as into experience, also for soldiers who
    // didn't fire.
    EXPECT_EQ(saveGame->soldiers[4].personalScore, 6);
}

TEST_F(AntiTankTest, ARifleRarelyPiercesAndATankGunAlways) {
    GiveGun(gunner, 5); // penetration 11: class 1 against armour class 1
    // The first number hits and the second is the armour roll: 5 isn't below the chance of 5 in
    // 100, while the 4 in the next script is.
    Draws({0, 5});
    Fire(199);
    EXPECT_EQ(Find(tank, CommandType::VehicleDestroyed), nullptr);
    Draws({0, 4});
    Fire(199);
    EXPECT_NE(Find(tank, CommandType::VehicleDestroyed), nullptr);
    // A tank's main gun has its type's penetration, whatever it holds.
    Vehicle* other = AddVehicle(20, 10, 1, 0);
    // An empty hand would give no penetration if the weapon were read. The main gun of type 1 has
    // 19000, so the roll of 99 still pierces.
    other->weaponInHand = nullptr;
    Draws({0, 99});
    Combat::ResolveAntiVehicleShot(199, static_cast<i16>(tank->GetId()), other, 6);
    EXPECT_NE(Find(tank, CommandType::VehicleDestroyed), nullptr);
    EXPECT_EQ(gunner->experience, 3 + 6); // the first kill only: a tank earns nothing
}

TEST_F(AntiTankTest, NoVehicleNoRound) {
    Draws({});
    // A soldier's id is valid but names no vehicle, and 12345 names no unit. Both report one
    // round, yet post nothing and so reach no reward or morale step.
    EXPECT_EQ(Combat::ResolveAntiVehicleShot(100, static_cast<i16>(gunner->GetId()), gunner, 2), 1);
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(Combat::ResolveAntiVehicleShot(100, 12345, gunner, 2), 1);
    EXPECT_TRUE(Posts().empty());
}

} // namespace

namespace {

TEST_F(AntiTankTest, TheShareSkipsNonSoldiersAndAnEmptyList) {
    GiveGun(gunner, 27);
    Cow* cow = AddCow(20, 20);
    scenario->usObjectsList.Append(cow); // a member that is no soldier
    Draws({0, 99}, 0);
    Fire(50);
    // The cow counts in the divisor though it gets nothing: four members make 18 / 4 = 4 after
    // dropping the rest, and the gunner adds 3 for the kill.
    EXPECT_EQ(gunner->experience, 3 + 18 / 4);
    EXPECT_EQ(others[0]->experience, 18 / 4);
    // Nobody left in the list: the kill alone.
    for (Object* o : SnapshotList(scenario->usObjectsList)) {
        scenario->usObjectsList.Detach(o);
    }
    gunner->experience = 0;
    Vehicle* second = AddVehicle(14, 14, 1, 0);
    Draws({0, 99}, 0);
    Combat::ResolveAntiVehicleShot(50, static_cast<i16>(second->GetId()), gunner, 2);
    EXPECT_NE(Find(second, CommandType::VehicleDestroyed), nullptr);
    // An empty list must skip the share, since dividing 18 by its length would divide by zero.
    EXPECT_EQ(gunner->experience, 3);
}

TEST_F(AntiTankTest, ABadVehicleTypeReadsTheNearestTableRow) {
    // Types run from 0 to 2, so 9 reads row 2 and the -3 below reads row 0. A facing of 200 is cut
    // to its low three bits, 0. The lookups thus stay inside the tables.
    tank->vehicleType = 9;
    tank->groupFacing[0] = 200;
    GiveGun(gunner, 29); // penetration 14000: class 8 against class 1
    Draws({0, 99}, 0);
    Fire(50);
    EXPECT_NE(Find(tank, CommandType::VehicleDestroyed), nullptr);
    Vehicle* shooter = AddVehicle(20, 20, -3, 0);
    Draws({0, 99}, 0);
    Combat::ResolveAntiVehicleShot(50, static_cast<i16>(tank->GetId()), shooter, 2);
    EXPECT_EQ(Asked(2), (std::vector<u32>{200, 100}));
    EXPECT_NE(Find(tank, CommandType::VehicleDestroyed), nullptr);
}

TEST_F(AntiTankTest, ADestroyedTankShakesThoseWhoSeeIt) {
    GiveGun(gunner, 27);
    Soldier* crew = AddSoldier(12, 12, false); // the tank's own side
    // The hit and armour rolls are scripted, so the default reaches just the morale rolls. It can
    // make them all pass here, and all fail in the second half, without changing the tank's fate.
    Draws({0, 99}, 0);                         // every morale roll passes
    Fire(50);
    ASSERT_NE(Find(tank, CommandType::VehicleDestroyed), nullptr);
    EXPECT_NE(Find(gunner, CommandType::Morale), nullptr); // good news for the other side
    EXPECT_EQ(Find(crew, CommandType::Morale), nullptr);   // a passed bad check costs nothing
    // A failed check of the tank's own side: the loss is posted.
    Vehicle* second = AddVehicle(16, 12, 1, 0);
    Draws({0, 99}, 99);
    Combat::ResolveAntiVehicleShot(50, static_cast<i16>(second->GetId()), gunner, 2);
    // The same soldier now fails his check and gets the post he was spared before, so the
    // difference lies in the roll.
    EXPECT_NE(Find(crew, CommandType::Morale), nullptr);
}

TEST_F(ShotTest, ATanksMachineGunFiresThroughTheSameResolver) {
    Vehicle* tank = AddVehicle(12, 12, 2, 0);
    ProjectileWeapon* mg = GiveGun(tank, 24, 50); // 9..12 rounds, weapon class 4
    ASSERT_EQ(tank->weaponInHand, mg);
    // The burst is 9 + 1 = 10, within the load of 50. Each location draw of 0 gives location 0,
    // whose class 9 entry starts at 305, so a few rounds already add up to a kill.
    Draws({1}, 0); // ten rounds, every one a hit
    const i16 rounds =
        Combat::ResolveSmallArmsShot(150, static_cast<i16>(target->GetId()), tank, 0);
    EXPECT_EQ(rounds, 10);
    EXPECT_NE(Find(target, CommandType::TakeDamage), nullptr);
    EXPECT_NE(Find(target, CommandType::ShotKilled), nullptr);
}

} // namespace

namespace {

TEST_F(ShotTest, SmallArmsAtAVehicleAreJudgedAsAtAnyTarget) {
    Vehicle* tank = AddVehicle(12, 12, 2, 0);
    GiveGun(shooter, 12, 1); // one round of class 9
    saveGame->score.points = 100;
    // A draw of 40 is location 17, whose class 9 entry starts at 337. The zeros are the hit roll,
    // the lowest wound and the mark.
    Draws({0, 40, 0, 0}, 0); // location 17: 337 less the tank's protection of 20
    Combat::ResolveSmallArmsShot(150, static_cast<i16>(tank->GetId()), shooter, 0);
    EXPECT_EQ(Find(tank, CommandType::TakeDamage)->Amount(), 317);
    EXPECT_EQ(Lost(tank), 0);                               // the wound does nothing
    // The level is judged by the damage sent, not by the health the tank loses. The casualty
    // therefore brings the shooter 3 experience and the side 2 points, as a German soldier would.
    EXPECT_NE(Find(tank, CommandType::ShotIncap), nullptr); // but 317 >= 250
    EXPECT_EQ(shooter->experience, 3);
    EXPECT_EQ(saveGame->score.points, 102);
}

} // namespace
