// A German's move planned in thought under the eyes of a soldier who may fire: where the walk
// stops, the reaction shot resolved at once, and the draws in the order the rules ask them.
#include "ai_fixture.h"

#include "engine/util/direction.h"

using namespace aitest;

namespace {

constexpr i32 kGermanRifle = 1;
constexpr i32 kAmericanRifle = 5; // bursts of 2 or 3

// Every order the unit was sent, in order.
std::vector<SentOrder> OrdersOf(const LivingObject* unit) {
    std::vector<SentOrder> own;
    for (const SentOrder& o : Sent()) {
        if (o.objectId == unit->GetId()) {
            own.push_back(o);
        }
    }
    return own;
}

i32 CountOf(const std::vector<SentOrder>& orders, CommandType type) {
    i32 n = 0;
    for (const SentOrder& o : orders) {
        n += o.type == static_cast<i32>(type);
    }
    return n;
}

class ReactionTest : public AiTest {
protected:
    // The German walks east along row 10 from (2, 10) towards (8, 10).
    void SetUp() override {
        AiTest::SetUp();
        walker = NewWalker();
    }
    Soldier* NewWalker() {
        Soldier* s = German(2, 10);
        GiveGun(s, kGermanRifle, 5);
        return s;
    }
    // Takes a soldier off the map and out of its side.
    void Remove(Soldier* s) {
        scenario->usObjectsList.Detach(s);
        scenario->germanObjectsList.Detach(s);
        scenario->frenchObjectsList.Detach(s);
        s->MoveToContainer(nullptr);
    }
    // A watcher two rows south of the walk: too far to be sure of seeing the German, so every
    // cell he sees the German in costs one spotting roll of 62.
    Soldier* Watcher(bool thirdSide, i32 x = 6, i32 y = 12) {
        Soldier* s = American(x, y);
        GiveGun(s, kAmericanRifle, 8);
        if (thirdSide) {
            scenario->usObjectsList.Detach(s);
            scenario->frenchObjectsList.Append(s);
            s->attributes.nation = 2;
            s->ai = scenario->thirdAI;
            s->playerControlled = 0;
        }
        return s;
    }
    void Walk() {
        currentPlayer = walker;
        Sent().clear();
        Germans().MoveTo(At(8, 10), 0);
    }
    std::vector<u8> StepsX() const {
        std::vector<u8> xs;
        for (const SentOrder& o : Sent()) {
            if (o.objectId == walker->GetId() && (o.type == static_cast<i32>(CommandType::Walk) ||
                                                  o.type == static_cast<i32>(CommandType::Run))) {
                xs.push_back(o.command.x);
            }
        }
        return xs;
    }
    Soldier* walker = nullptr;
};

// The watcher's reaction roll against his turn-order rating (40): at 40 he fires and the walk
// ends in the cell he fired at; at 41 he holds his fire, and in every later cell he sees the
// German in he rolls again (he has spotted him), without a new spotting roll.
TEST_F(ReactionTest, WalkStopsInTheCellTheWatcherFiresAt) {
    struct Case {
        bool thirdSide;
        std::vector<u32> script;
        std::vector<u8> steps;
        u8 waitTicks; // 0: no shot
        std::vector<u32> asked;
    } cases[] = {
        // Missed, missed, seen; the reaction roll; no jam; a burst of 2; the first round hits.
        // Asked: the spotting rolls in the first three cells, the reaction roll, the jam test,
        // the burst and its first round.
        {false, {61, 61, 0, 40, 199, 0, 0}, {3, 4, 5}, 3 * 16, {62, 62, 62, 100, 200, 2, 200}},
        // Held fire in each of the three cells he sees the German in; the German's points
        // (1000) end the walk after five steps of 200.
        {false, {61, 61, 0, 41, 41, 41}, {3, 4, 5, 6, 7}, 0, {62, 62, 62, 100, 100, 100}},
        // The third side's watcher is asked with one step's delay and no haste.
        {true, {61, 61, 0, 40, 199, 0, 0}, {3, 4, 5}, 32, {62, 62, 62, 100, 200, 2, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.thirdSide ? "third side " : "American ") +
                     std::to_string(c.script[3]));
        Soldier* watcher = Watcher(c.thirdSide);
        Draws().values.assign(c.script.begin(), c.script.end());
        Draws().asked.clear();
        Walk();
        EXPECT_EQ(StepsX(), c.steps);
        ASSERT_GE(Draws().asked.size(), c.asked.size());
        EXPECT_EQ(std::vector<u32>(Draws().asked.begin(),
                                   Draws().asked.begin() + static_cast<long>(c.asked.size())),
                  c.asked);
        const std::vector<SentOrder> own = OrdersOf(watcher);
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(own[0].type, static_cast<i32>(CommandType::Spot));
        EXPECT_EQ(own[0].command.GetTargetId(), walker->GetId());
        if (c.waitTicks == 0) {
            EXPECT_EQ(CountOf(own, CommandType::SnapShot), 0);
            EXPECT_EQ(CountOf(OrdersOf(walker), CommandType::TakeDamage), 0);
        } else {
            // The pause until the German is in the cell, then the snap shot at that cell; the
            // hit was resolved at once, before the shot plays.
            ASSERT_GE(own.size(), 2u);
            EXPECT_EQ(own[1].type, static_cast<i32>(CommandType::Wait));
            EXPECT_EQ(own[1].command.waitTicks, c.waitTicks);
            EXPECT_EQ(own[1].command.queued, 1);
            const SentOrder* shot = nullptr;
            for (const SentOrder& o : own) {
                if (o.type == static_cast<i32>(CommandType::SnapShot)) {
                    shot = &o;
                }
            }
            ASSERT_NE(shot, nullptr);
            EXPECT_EQ(shot->command.x, 5);
            EXPECT_EQ(shot->command.y, 10);
            EXPECT_EQ(shot->command.facing, Direction8(6, 12, 5, 10));
            EXPECT_EQ(shot->command.apCost, 200);
            EXPECT_EQ(shot->command.rounds, 2);
            EXPECT_EQ(CountOf(OrdersOf(walker), CommandType::TakeDamage), 1);
            EXPECT_TRUE(walker->IsDamaged());
        }
        // Planned in thought: the German is back where he started, and the steps posted wait in
        // his queue to play, ahead of whatever the shot did to him.
        EXPECT_EQ(CellOf(walker), At(2, 10));
        EXPECT_EQ(CellOf(watcher), At(6, 12));
        std::vector<u8> queued; // the cells of the moves at the head of the queue
        Command next;
        bool moves = true;
        while (walker->commandQueue.Take(&next)) {
            const bool move = next.type == static_cast<i32>(CommandType::Walk) ||
                              next.type == static_cast<i32>(CommandType::Run);
            EXPECT_FALSE(move && !moves) << "a move behind another order";
            moves = moves && move;
            if (move) {
                queued.push_back(next.x);
            }
        }
        EXPECT_EQ(queued, c.steps);

        // The next case starts from a fresh German and nobody watching.
        Remove(watcher);
        Remove(walker);
        walker = NewWalker();
    }
}

// When the third side's watcher fires, the Americans are not asked about that cell: the walk
// has already stopped.
TEST_F(ReactionTest, AmericansAreAskedOnlyWhenTheThirdSideHeldItsFire) {
    Soldier* french = Watcher(true);
    Soldier* us = Watcher(false, 6, 8); // two rows north, as far from the walk
    // Each cell: the third side's roll, then the American's. Both see the German in the third.
    Script({61, 61, 61, 61, 0, 40, 199, 0, 0});
    Walk();
    EXPECT_EQ(StepsX(), (std::vector<u8>{3, 4, 5}));
    const std::vector<u32> asked(Draws().asked.begin(), Draws().asked.begin() + 9);
    EXPECT_EQ(asked, (std::vector<u32>{62, 62, 62, 62, 62, 100, 200, 2, 200}));
    EXPECT_EQ(CountOf(OrdersOf(french), CommandType::SnapShot), 1);
    EXPECT_EQ(CountOf(OrdersOf(us), CommandType::Spot), 0);
    EXPECT_EQ(CountOf(OrdersOf(us), CommandType::SnapShot), 0);
}

// A panicking man of the player is stopped the same way by a German's fire, the German asked
// with one step's delay and no haste.
TEST_F(ReactionTest, GermanFireStopsAFleeingAmerican) {
    Remove(walker);
    Soldier* runner = American(2, 10);
    runner->thinkRoutine = &AI::ThinkFlee;
    Soldier* german = German(6, 12);
    GiveGun(german, kGermanRifle, 5);
    // Missed, missed, seen; the reaction roll; no jam; the shortest burst; the first round.
    Script({61, 61, 0, 40, 199, 0, 0});
    currentPlayer = runner;
    Sent().clear();
    scenario->usAI->MoveTo(At(8, 10), 0);
    std::vector<u8> steps;
    for (const SentOrder& o : OrdersOf(runner)) {
        if (o.type == static_cast<i32>(CommandType::Walk) ||
            o.type == static_cast<i32>(CommandType::Run)) {
            steps.push_back(o.command.x);
        }
    }
    EXPECT_EQ(steps, (std::vector<u8>{3, 4, 5}));
    ASSERT_GE(Draws().asked.size(), 7u);
    EXPECT_EQ(std::vector<u32>(Draws().asked.begin(), Draws().asked.begin() + 7),
              (std::vector<u32>{62, 62, 62, 100, 200, 2, 200}));
    const std::vector<SentOrder> own = OrdersOf(german);
    ASSERT_GE(own.size(), 2u);
    EXPECT_EQ(own[0].type, static_cast<i32>(CommandType::Spot));
    EXPECT_EQ(own[1].type, static_cast<i32>(CommandType::Wait));
    EXPECT_EQ(own[1].command.waitTicks, 32);
    EXPECT_EQ(CountOf(own, CommandType::SnapShot), 1);
    EXPECT_EQ(CountOf(OrdersOf(runner), CommandType::TakeDamage), 1);
    EXPECT_EQ(CellOf(runner), At(2, 10));
}

} // namespace
