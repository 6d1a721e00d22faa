// The computer opponent's actions and cell scorers: the weapon it readies, its posture costs, the
// target choice, the move planned in thought, the grenade on a group, the scores of cover, of the
// objective and of the border, the cow's wandering and the posture draw.
#include "ai_fixture.h"

using namespace aitest;

namespace {
constexpr i32 kGermanRifle = 1;
} // namespace

TEST_F(AiTest, ReadyBestWeaponPrefersWhatCanFireNow) {
    Soldier* g = German(5, 5);
    ApplyOrders() = false;
    currentPlayer = g;
    // Preference 5, loaded (10), against preference 7, empty with a clip carried (7).
    ProjectileWeapon* loaded = GiveGun(g, 12, 1);
    ProjectileWeapon* empty = GiveGun(g, 14, 0);
    AmmunitionClip* clip = Enter(new AmmunitionClip(14));
    clip->SetRounds(4);
    clip->MoveToContainer(g);
    EXPECT_TRUE(Germans().ReadyBestWeapon());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].command.GetTargetId(), loaded->GetId());

    // Broken, and empty without clips: neither counts.
    loaded->Break();
    clip->MoveToContainer(nullptr);
    Sent().clear();
    EXPECT_FALSE(Germans().ReadyBestWeapon());
    EXPECT_TRUE(Sent().empty());
    (void)empty;
}

TEST_F(AiTest, PostureChangesCostByFromAndTo) {
    Soldier* g = German(5, 5);
    ApplyOrders() = false;
    currentPlayer = g;
    struct Case {
        u8 from, to;
        i32 type;
        u16 cost;
    } cases[] = {
        {2, 0, static_cast<i32>(CommandType::Crouch), 100},
        {1, 0, static_cast<i32>(CommandType::Crouch), 100},
        {0, 1, static_cast<i32>(CommandType::Prone), 100},
        {0, 2, static_cast<i32>(CommandType::Stand), 100},
        {2, 1, static_cast<i32>(CommandType::Prone), 200},
        {1, 2, static_cast<i32>(CommandType::Stand), 200},
    };
    for (const Case& c : cases) {
        g->posture = c.from;
        Sent().clear();
        Germans().ChangePosture(c.to);
        ASSERT_EQ(SentTypes(), std::vector<i32>{c.type});
        EXPECT_EQ(Sent()[0].command.apCost, c.cost);
    }
    g->posture = 1;
    Sent().clear();
    Germans().ChangePosture(1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AiTest, BestTargetSkipsSurrenderedAndVehiclesAndWritesNothingThen) {
    Soldier* g = German(5, 5);
    GiveGun(g, kGermanRifle, 5);
    Soldier* us = American(8, 5);
    us->status |= LivingStatus::kSurrendered;
    Spots(g, us);
    i16 id = 77;
    u8 cover = 9;
    EXPECT_EQ(Germans().BestTargetChance(g, &id, &cover), 0.0);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(cover, 9);

    us->status = 0;
    const double best = Germans().BestTargetChance(g, &id, &cover);
    EXPECT_GT(best, 0.0);
    EXPECT_EQ(id, us->GetId());
    EXPECT_EQ(Germans().BestTankTarget(g, &id, nullptr), 0.0);
}

TEST_F(AiTest, MoveIsPlannedInThoughtAndStopsWhereThePointsEnd) {
    Soldier* g = German(5, 5, 1000, 0);
    ApplyOrders() = false;
    currentPlayer = g;
    Germans().MoveTo(At(9, 5), 100);
    std::vector<i32> types = SentTypes();
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[0], static_cast<i32>(CommandType::Stand));
    EXPECT_EQ(Sent()[0].command.apCost, 100);
    EXPECT_EQ(Sent().back().command.x, 9);
    EXPECT_EQ(CellOf(g), At(5, 5));

    // Points for one step only: that step alone is posted.
    scenario->tileMap->ResetPathData();
    GenStack<PathInfo>* path = scenario->tileMap->FindAIPath(g, At(9, 5));
    ASSERT_FALSE(path->IsEmpty());
    const i32 first = path->Pop().cost;
    delete path;
    g->attributes.actionPoints = static_cast<i16>(first);
    Sent().clear();
    Germans().MoveTo(At(9, 5), 0);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].command.x, 6);
    EXPECT_EQ(Sent()[0].command.apCost, first);
    EXPECT_EQ(CellOf(g), At(5, 5));
}

TEST_F(AiTest, GrenadeGoesToAGroupOnlyWhenTwoAreSpotted) {
    Soldier* g = German(5, 5, 1200);
    GiveGun(g, kGermanRifle, 5);
    ExplosiveWeapon* grenade = Enter(new ExplosiveWeapon(32));
    grenade->MoveToContainer(g);
    Soldier* a = American(11, 5);
    ApplyOrders() = false;
    currentPlayer = g;
    Spots(g, a);
    EXPECT_FALSE(Germans().TryGrenadeAttack(g));
    EXPECT_TRUE(Sent().empty());

    Soldier* b = American(11, 6);
    Spots(g, b);
    g->attributes.actionPoints = 1199;
    EXPECT_FALSE(Germans().TryGrenadeAttack(g));
    // The grenade is readied at once (the order is applied), so the throw can deviate from it.
    ApplyOrders() = true;
    g->attributes.actionPoints = 1200;
    ASSERT_TRUE(Germans().TryGrenadeAttack(g));
    EXPECT_EQ(g->weaponInHand, grenade);
    const std::vector<SentOrder> ready = SentOf(CommandType::ReadyWeapon);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].command.GetTargetId(), grenade->GetId());
    EXPECT_EQ(ready[0].command.queued, 0);
    const std::vector<SentOrder> thrown = SentOf(CommandType::ThrowGrenade);
    const std::vector<SentOrder> blast = SentOf(CommandType::EffectAnimation);
    ASSERT_EQ(thrown.size(), 1u);
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_EQ(thrown[0].command.apCost, 600);
    EXPECT_EQ(blast[0].command.x, thrown[0].command.x);
    EXPECT_EQ(blast[0].command.y, thrown[0].command.y);
}

TEST_F(AiTest, ScoreLocationWeighsCoverAndTheObjective) {
    Soldier* g = German(5, 5);
    currentPlayer = g;
    AI& side = Germans();
    Cell* open = At(10, 10);
    const i32 base = side.ScoreLocation(g, open, 0);
    EXPECT_EQ(base, 2); // nobody spotted: -2 x (0 - 1)

    // Weight 10 at 2000 (twenty cells east) pulls 20; weight 200 reads -56 and pushes 3.
    side.SetPoint(30, 10, 10);
    EXPECT_EQ(side.ScoreLocation(g, open, 0), base - 20);
    side.SetPoint(30, 10, 200);
    EXPECT_EQ(side.ScoreLocation(g, open, 0), base + 3);
    // An objective exists: the cost counts half.
    EXPECT_EQ(side.ScoreLocation(g, open, 200), base + 3 - 2);
    // An objective off the map is measured from its coordinates.
    side.SetPoint(10, 30, 10);
    EXPECT_EQ(side.ScoreLocation(g, open, 0), base - 20);
    side.SetPoint(0, 0, 0);
    EXPECT_EQ(side.ScoreLocation(g, open, 200), base - 4);

    // Each spotted enemy that sees the cell costs 2.
    Soldier* us = American(10, 14);
    side.spotted.Add(us);
    EXPECT_EQ(side.ScoreLocation(g, open, 0), base - 2);
}

TEST_F(AiTest, FleeScoresTheBorderHighestAndHoldNeedsSomeoneSpotted) {
    Soldier* g = German(5, 5);
    currentPlayer = g;
    AI& side = Germans();
    const i32 w = Width();
    const i32 h = Height();
    for (Cell* border : {At(0, 7), At(w - 1, 7), At(7, 0), At(7, h - 1)}) {
        EXPECT_EQ(side.ScoreFleeLocation(g, border, 0), 500000000);
    }
    EXPECT_LT(side.ScoreFleeLocation(g, At(7, 7), 0), 500000000);
    // Nothing spotted: every hold score lies at or below the search's floor.
    EXPECT_LE(side.ScoreHoldLocation(g, At(7, 7), 0), -500000000);
    Soldier* us = American(10, 7);
    side.spotted.Add(us);
    EXPECT_EQ(side.ScoreHoldLocation(g, At(7, 7), 100), -2 - 300);
}

TEST_F(AiTest, CowWandersOnlyWhereItCanRun) {
    Soldier* g = German(5, 5);
    currentPlayer = g;
    Wall(6, 6);
    Script({123});
    EXPECT_EQ(Germans().ScoreGrazeLocation(g, At(6, 6), 0), -1);
    EXPECT_TRUE(Draws().asked.empty());
    EXPECT_EQ(Germans().ScoreGrazeLocation(g, At(7, 7), 0), 123);
    EXPECT_EQ(Draws().asked, std::vector<u32>{200});
}

TEST_F(AiTest, PostureDrawInFullViewOfThreeEnemies) {
    Soldier* g = German(10, 10, 1000, 0);
    currentPlayer = g;
    for (i32 x : {13, 14, 15}) {
        Germans().spotted.Add(American(x, 10));
    }
    // Standing 10, crouching 20 + 15 + 20, prone 40 + 30.
    struct Case {
        u32 draw;
        u8 posture;
    } cases[] = {{0, 2}, {9, 2}, {10, 0}, {64, 0}, {65, 1}, {134, 1}};
    for (const Case& c : cases) {
        Script({c.draw});
        EXPECT_EQ(Germans().ChoosePosture(&AI::ScoreLocation), c.posture) << c.draw;
        EXPECT_EQ(Draws().asked.back(), 135u);
    }
}
