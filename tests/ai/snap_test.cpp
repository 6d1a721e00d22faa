// The infantry routine's last shot: a German who stays where he is, has changed posture this turn
// and has nobody worth an aimed shot in view fires a snap shot at 0.32 times his best chance.
#include "ai_fixture.h"

#include <cmath>

using namespace aitest;

namespace {

constexpr i32 kGermanRifle = 1;

class SnapTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        german = German(2, 10);
        GiveGun(german, kGermanRifle, 5);
        // Far across open ground: in sight, but too far for an aimed shot.
        american = American(23, 10);
        Spots(german, american);
        // The look around and the posture change of this turn are behind him.
        Germans().lookedAround = 1;
        Germans().turnFlag = 1;
        ApplyOrders() = false;
    }
    i32 HitsOnTheAmerican() const {
        i32 n = 0;
        for (const SentOrder& o : Sent()) {
            n += o.objectId == american->GetId() &&
                 o.type == static_cast<i32>(CommandType::TakeDamage);
        }
        return n;
    }
    Soldier* german = nullptr;
    Soldier* american = nullptr;
};

// The round hits when its draw of 200 falls under 0.32 x the chance: the last draw under it hits,
// the first at or above it misses although it lies well under the unscaled chance.
TEST_F(SnapTest, SnapShotHitsUnderAThirdOfTheChance) {
    currentPlayer = german;
    const double best = Germans().BestTargetChance(german, nullptr, nullptr);
    ASSERT_GT(best, 0.0);
    ASSERT_LE(best, 20.0); // no aimed shot
    const double snap = best * 0.32;
    ASSERT_GT(snap, 1.0); // above the resolver's floor
    const u32 first = static_cast<u32>(std::ceil(snap));
    ASSERT_NE(static_cast<double>(first), snap);
    ASSERT_LT(static_cast<double>(first), best);
    struct Case {
        u32 draw;
        i32 hits;
    } cases[] = {{first - 1, 1}, {first, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        turnEnded = 0;
        // No jam, the shortest burst (2), the first round; the draws after answer their highest,
        // so the second round misses.
        Script({199, 0, c.draw});
        ThinkOnce(german);
        ASSERT_GE(Draws().asked.size(), 3u);
        EXPECT_EQ(std::vector<u32>(Draws().asked.begin(), Draws().asked.begin() + 3),
                  (std::vector<u32>{200, 2, 200}));
        EXPECT_EQ(HitsOnTheAmerican(), c.hits);
        EXPECT_TRUE(SentOf(CommandType::AimedShot).empty());
        const std::vector<SentOrder> shots = SentOf(CommandType::SnapShot);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].objectId, german->GetId());
        EXPECT_EQ(shots[0].command.x, 23);
        EXPECT_EQ(shots[0].command.y, 10);
        EXPECT_EQ(shots[0].command.facing, 2); // east
        EXPECT_EQ(shots[0].command.apCost, 200);
        EXPECT_EQ(shots[0].command.rounds, 2);
        EXPECT_EQ(turnEnded, 0);
    }
}

// With the spotted American out of his line of sight the best chance is 0: no snap shot, and the
// turn ends.
TEST_F(SnapTest, NoSnapShotWithoutAChance) {
    for (i32 y = 0; y < Height(); ++y) {
        Wall(12, y);
    }
    currentPlayer = german;
    ASSERT_EQ(Germans().BestTargetChance(german, nullptr, nullptr), 0.0);
    ThinkOnce(german);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Draws().asked.empty());
    EXPECT_EQ(turnEnded, 1);
}

} // namespace
