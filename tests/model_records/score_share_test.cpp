// Points added to the score are shared out as experience among the soldiers on the map, and the
// bleeding between maps reaches every living member of Limbo.
#include "model/objects/items.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/limbo.h"
#include "model/scenario/scenario.h"

#include "test_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(ScoreShare, PointsDividedByEveryMemberOfTheAmericanList) {
    TempDir dir;
    Scenario scenario("none.scn"); // missing: the empty map, current while it lives
    ASSERT_EQ(currentScenario, &scenario);
    auto first = std::make_unique<Soldier>();
    auto second = std::make_unique<Soldier>();
    auto third = std::make_unique<Soldier>();
    first->experience = 5;
    scenario.usObjectsList.Add(first.get());
    scenario.usObjectsList.Add(second.get());
    scenario.usObjectsList.Add(third.get());

    MissionScore score;
    score.Add(30);
    EXPECT_EQ(score.GetPoints(), 30);
    EXPECT_EQ(first->experience, 15);
    EXPECT_EQ(second->experience, 10);
    EXPECT_EQ(third->experience, 10);

    // a member that is not a soldier counts in the division but gains nothing
    auto other = std::make_unique<LivingObject>();
    scenario.usObjectsList.Add(other.get());
    score.Add(30);
    EXPECT_EQ(score.GetPoints(), 60);
    EXPECT_EQ(second->experience, 17);
    // the amount is taken as unsigned 16-bit
    score.Add(static_cast<u16>(-4));
    EXPECT_EQ(score.GetPoints(), 56);
    EXPECT_EQ(second->experience, 17 + 65532 / 4);
    scenario.usObjectsList.Forget();
}

TEST(ScoreShare, LimboDamageReachesEveryLivingMember) {
    static std::vector<LivingObject*> bled;
    bled.clear();
    transitionBleedingRule = [](LivingObject* object) { bled.push_back(object); };
    auto soldier = std::make_unique<Soldier>();
    auto other = std::make_unique<LivingObject>();
    auto item = std::make_unique<EquipmentItem>(static_cast<i16>(3));
    Limbo.Append(soldier.get());
    Limbo.Append(item.get());
    Limbo.Append(other.get());
    Campaign campaign;
    campaign.ApplyLimboTransitionDamage();
    Limbo.Forget();
    transitionBleedingRule = nullptr;
    ASSERT_EQ(bled.size(), 2u);
    EXPECT_EQ(bled[0], soldier.get());
    EXPECT_EQ(bled[1], other.get());
    // without the rule installed the pass does nothing
    Limbo.Append(soldier.get());
    campaign.ApplyLimboTransitionDamage();
    Limbo.Forget();
    EXPECT_EQ(bled.size(), 2u);
}

} // namespace
