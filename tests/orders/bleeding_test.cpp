// Bleeding at the start of a turn and between maps, and the carried load, with scripted rolls.
#include "orders_fixture.h"

using namespace orderstest;

namespace {

// Wounded men are built with a chosen loss of health and one wound mark, a roll out of 200 is
// scripted, and the result is read back. ApplyBleeding works by posting commands, so its tests
// read Sent, while ApplyTransitionBleeding posts nothing and its tests read the soldier and his
// record in saveGame. ApplyLoadPenalty is checked by the action points it leaves. Wounded resets
// neither the draws nor the posted commands, so a test that bleeds several men has to renew them
// itself between calls.
class BleedingTest : public OrdersTest {
protected:
    // Health is counted down from 1000, so lost must stay within 0 to 1000 or the cast to u16
    // would wrap. The man also becomes currentPlayer.
    Soldier* Wounded(i32 lost, u8 mark, bool outOfAction = false) {
        Soldier* s = AddSoldier(3, 3, true);
        if (!s->damage) {
            s->damage = std::make_unique<Damage>();
        }
        s->damage->health = static_cast<u16>(1000 - lost);
        s->damage->woundMarks[7] = mark;
        if (outOfAction) {
            s->Incapacitate();
        }
        currentPlayer = s;
        return s;
    }
    i32 Bled() const {
        const std::vector<SentOrder> d = SentOf(CommandType::TakeDamage);
        if (d.empty()) {
            return 0;
        }
        EXPECT_EQ(d[0].command.x, 48);
        EXPECT_EQ(d[0].command.queued, 0);
        // The damage is split over two fields, the low byte in y and the high byte in facing: 300
        // would travel as y 44 and facing 1, and 44 | (1 << 8) gives 300 again. A return of 0
        // means that no damage was posted.
        return d[0].command.y | (d[0].command.facing << 8);
    }
};

TEST_F(BleedingTest, TheRowAndBandDecideWhatARollLetsThrough) {
    struct Case {
        i32 lost;
        u8 mark;
        u32 roll;
        i32 bled;
    };
    // The pairs pin the limits: with mark 1 and 25 lost a roll of 180 bleeds and 179 does not, so
    // the limit itself counts. With mark 2 nothing bleeds up to 30 lost, and bleeding begins at
    // 31. With mark 0 even 199 does nothing.
    const std::vector<Case> cases = {
        {25, 1, 180, 1}, {25, 1, 179, 0},  {10, 2, 199, 0},  {30, 2, 199, 0},  {31, 2, 190, 1},
        {70, 2, 189, 0}, {200, 1, 120, 8}, {900, 1, 35, 32}, {1000, 1, 34, 0}, {25, 0, 199, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lost << " lost, mark " << int(c.mark) << ", roll " << c.roll);
        Soldier* s = Wounded(c.lost, c.mark);
        // Bled reads the first TakeDamage it finds, so one left from the previous case would be
        // taken for this one's.
        Sent().clear();
        Draws() = Script{{c.roll}, {}};
        ApplyBleeding(s);
        // The roll is made in each case, even for the unmarked wound that cannot bleed.
        EXPECT_EQ(Draws().asked, std::vector<u32>{200});
        EXPECT_EQ(Bled(), c.bled);
    }
}

TEST_F(BleedingTest, MoreThan250LostAfterTheBleedingIncapacitates) {
    Soldier* s = Wounded(200, 1);
    Draws().values = {199};
    ApplyBleeding(s);
    // The loss becomes 208, still within 250. The same 8 comes from a roll of 120 in the table
    // above, so the roll decides whether he bleeds, not how much.
    EXPECT_EQ(Bled(), 8);
    EXPECT_TRUE(SentOf(CommandType::Incapacitated).empty());

    s = Wounded(245, 1);
    Sent().clear();
    Draws().values = {199};
    ApplyBleeding(s);
    // From 245 a further 6 is enough to pass 250. The damage goes first, and the incapacitation is
    // queued behind it.
    EXPECT_EQ(SentTypes(), (std::vector<i32>{26, 40}));
    EXPECT_EQ(Sent()[1].command.queued, 1);
}

TEST_F(BleedingTest, AManOutOfActionWhoseBleedingReachesHisLastPointsDiesOfHisWounds) {
    // out of action, 5 points left: his handler drops the TakeDamage, he dies of his wounds
    Soldier* s = Wounded(995, 1, true);
    onOrder = nullptr;
    Draws().values = {199};
    ApplyBleeding(s);
    EXPECT_EQ(SentTypes(), (std::vector<i32>{26, 41}));
    EXPECT_NE(TempDir::Read("eventlog.txt").find("\tSoldier bleeding to death."),
              std::string::npos);
    // 100 points left: he lives on
    s = Wounded(900, 1, true);
    Sent().clear();
    Draws().values = {199};
    ApplyBleeding(s);
    // At 900 lost the bleeding takes 32, as in the table, which leaves 68 of his 100 points. He is
    // already out of action, so no second Incapacitated (40) is posted either.
    EXPECT_EQ(SentTypes(), (std::vector<i32>{26}));
}

TEST_F(BleedingTest, OnlyTheUnitsOwnMachineRollsInATwoPlayerGame) {
    Soldier* s = Wounded(200, 1);
    twoPlayer = true;
    s->attributes.nation = 1; // the peer's side when this machine plays side 0
    ApplyBleeding(s);
    // The test for the side comes before the draw, so this machine does not even use up a random
    // number for the other side's man.
    EXPECT_TRUE(Draws().asked.empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BleedingTest, BetweenMapsOneRollDecidesAndTheFateFollows) {
    // The record and the soldier are tied by this number, which each case gives to its man as
    // well; the fate is looked for in this record.
    saveGame->soldiers[0].characterNumber = 7;
    struct Case {
        i32 lost;
        u32 roll;
        i32 health;
        u8 status;
        u32 fate;
        std::vector<u32> rolls;
    };
    // At 200 lost, 165 kills and 164 leaves him untouched. At 100 lost the worst roll only costs
    // 16 points, 900 - 16 = 884. Beyond 250 he is out of action, and a second draw chooses his
    // fate: 1 gives 3, and 2 gives 2.
    const std::vector<Case> cases = {
        {200, 165, 0, LivingStatus::kOutOfAction | LivingStatus::kDead, 1, {165}},
        {200, 164, 800, 0, 0, {164}},
        {100, 199, 884, 0, 0, {199}},
        {260, 0, 740, LivingStatus::kOutOfAction, 3, {0, 1}},
        {260, 0, 740, LivingStatus::kOutOfAction, 2, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lost);
        Soldier* s = Wounded(c.lost, 2);
        s->characterNumber = 7;
        saveGame->soldiers[0].fate = 0;
        Draws() = Script{{c.rolls.begin(), c.rolls.end()}, {}};
        ApplyTransitionBleeding(s);
        EXPECT_EQ(s->damage->health, c.health);
        EXPECT_EQ(s->status, c.status);
        EXPECT_EQ(saveGame->soldiers[0].fate, c.fate);
        EXPECT_EQ(Draws().asked.size(), c.rolls.size());
        EXPECT_TRUE(Sent().empty());
    }
    // unwounded: the roll is made, nothing else
    Soldier* s = Wounded(0, 0);
    Draws() = Script{};
    ApplyTransitionBleeding(s);
    EXPECT_EQ(Draws().asked, std::vector<u32>{200});
    EXPECT_EQ(s->damage->health, 1000);
}

TEST_F(BleedingTest, TheLoadPenaltyOfWeaponsAndOfTheWholeLoad) {
    // type 9 weighs 4, type 26 weighs 8, type 23 weighs 8; clips and kit make up the rest
    struct Case {
        std::vector<i32> guns;
        i32 extra; // weight of equipment besides
        i16 ap;
        i16 expected;
    };
    const i32 w26 = ProjectileWeapon::GetWeightOfType(26);
    const i32 w23 = ProjectileWeapon::GetWeightOfType(23);
    const i32 w9 = ProjectileWeapon::GetWeightOfType(9);
    // These guards keep the cases meaningful if the weights change: type 26 must be over the 5
    // allowed for one weapon, and type 9 must not be, while three of type 9 together must pass 10.
    ASSERT_GT(w26, 5);
    ASSERT_LE(w9, 5);
    ASSERT_GT(3 * w9, 10);
    const std::vector<Case> cases = {
        {{9}, 0, 1000, 1000},
        {{26}, 0, 1000, static_cast<i16>(1000 - 100 * (w26 - 5))},
        // light guns: only their sum over 10 counts
        {{9, 9, 9}, 0, 1000, static_cast<i16>(1000 - 100 * (3 * w9 - 10))},
        // a penalty beyond the points leaves 100, not 0
        {{26, 23}, 0, 1000, 100},
    };
    // With weights of 8 each this is 100 * (3 + 3 + 6) = 1200, more than the 1000 points he has,
    // so the floor of 100 is really reached.
    ASSERT_GT(100 * ((w26 - 5) + (w23 - 5) + (w26 + w23 - 10)), 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guns.size());
        Soldier* s = AddSoldier(1, 1, true, c.ap);
        for (i32 type : c.guns) {
            Enter(new ProjectileWeapon(type))->MoveToContainer(s);
        }
        ApplyLoadPenalty(s);
        // clips count in the whole load only
        EXPECT_EQ(s->attributes.actionPoints, c.expected);
    }
    // a whole load over 63 replaces the weapon penalties
    Soldier* s = AddSoldier(1, 2, true, 1000);
    Enter(new ProjectileWeapon(26))->MoveToContainer(s);
    i32 total = w26;
    // The loop ends only with a total above 65, so the load is certain to be over the limit of 63.
    while (total <= 70 - 5) {
        EquipmentItem* item = GiveItem(s, 1);
        total += item->GetWeight();
        // An item without weight would never raise the total and the loop would not end, so the
        // test is skipped instead.
        if (item->GetWeight() <= 0) {
            GTEST_SKIP() << "equipment kind 1 weighs nothing";
        }
    }
    ApplyLoadPenalty(s);
    EXPECT_EQ(s->attributes.actionPoints, 1000 - 100 * (total - 63));
}

} // namespace
