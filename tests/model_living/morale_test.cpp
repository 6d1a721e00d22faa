// Morale: the effective morale of the player's men, every path of the morale check, the
// surrender sum, the alert, and spreading failures that end.
#include "living_fixture.h"

#include <map>

using namespace livingtest;

namespace {

class MoraleTest : public LivingWorld {
protected:
    // A seed whose first draws of Random(100) fall in the given ranges (inclusive).
    static u32 SeedForRolls(std::vector<std::pair<u32, u32>> ranges) {
        for (u32 seed = 1;; ++seed) {
            Draws d(seed);
            bool ok = true;
            for (const auto& r : ranges) {
                const u32 v = d.Next(100);
                ok = ok && v >= r.first && v <= r.second;
            }
            if (ok) {
                return seed;
            }
        }
    }
    // Ratings summing to t = 40 (rating1 20, rating2 10, rating5 10).
    Soldier* Man(i32 x, i32 y, GPDoubleLinkedList<Object>* side, u8 model = 0) {
        Soldier* s = AddSoldier(x, y, model, side);
        s->attributes.morale = 50;
        return s;
    }
};

TEST_F(MoraleTest, PlayerMoraleLosesMissingEquipmentAndHunger) {
    saveGame = new Campaign();
    saveGame->clock = DDayTime{0, 0, 17, 0};
    Soldier* s = Man(4, 4, &scenario->usObjectsList);
    s->playerControlled = 1;
    s->lastRation = DDayTime{0, 0, 0, 0}; // 17 hours: two whole 8-hour spans
    EXPECT_EQ(s->GetMorale(), 0);         // 50 - 46 - 20, floored
    for (i16 kind : {3, 4, 7, 8, 9, 11, 17, 18, 20}) {
        GiveItem(s, kind);
    }
    EXPECT_EQ(s->GetMorale(), 50 - 6 - 20);
    GiveItem(s, 10); // rations in the pack: 4 a span
    EXPECT_EQ(s->GetMorale(), 50 - 8);
    host.twoPlayer = true;
    EXPECT_EQ(s->GetMorale(), 50);
    host.twoPlayer = false;
    s->playerControlled = 0;
    EXPECT_EQ(s->GetMorale(), 50);
}

TEST_F(MoraleTest, CheckPaths) {
    struct Case {
        const char* name;
        u8 good;
        std::vector<std::pair<u32, u32>> rolls;
        bool seesEnemy;
        bool holds;
        CommandType sent; // None: nothing but the loss
        int draws;
    };
    const Case cases[] = {
        {"good passed: a queued gain", 1, {{0, 39}}, false, true, CommandType::Morale, 1},
        {"good failed: nothing", 1, {{40, 99}}, false, true, CommandType::None, 1},
        {"bad passed: nothing", 0, {{0, 39}}, false, true, CommandType::None, 1},
        // failed: morale 50 - 11 = 39; holds when the roll < 54
        {"bad failed, then holds after all",
         0,
         {{40, 99}, {0, 53}},
         false,
         true,
         CommandType::None,
         2},
        // rating5 / 2 = 5
        {"bad failed, hold", 0, {{40, 99}, {54, 99}, {0, 4}}, false, false, CommandType::Hold, 3},
        {"bad failed, sees no one, flees",
         0,
         {{40, 99}, {54, 99}, {5, 99}},
         false,
         false,
         CommandType::Flee,
         3},
        {"bad failed, sees an enemy, surrenders",
         0,
         {{40, 99}, {54, 99}, {5, 99}, {0, 38}},
         true,
         false,
         CommandType::Surrender,
         4},
        {"bad failed, sees an enemy, flees",
         0,
         {{40, 99}, {54, 99}, {5, 99}, {39, 99}},
         true,
         false,
         CommandType::Flee,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().clear();
        Soldier* s = Man(4, 4, &scenario->germanObjectsList, 1);
        if (c.seesEnemy) {
            s->spottedSet.Add(s); // anyone will do: the set is not empty
        }
        const u32 seed = SeedForRolls(c.rolls);
        Draws::Seed(seed);
        EXPECT_EQ(s->MoraleCheck(c.good), c.holds);
        EXPECT_EQ(Draws::Consumed(seed), c.draws);
        const bool failedBad = !c.good && c.rolls[0].first >= 40;
        EXPECT_EQ(s->attributes.morale, failedBad ? 39 : 50); // the loss applies at once
        if (c.sent == CommandType::Morale) {
            const SentOrder* gain = FindSent(CommandType::Morale);
            ASSERT_NE(gain, nullptr);
            EXPECT_EQ(gain->command.IsQueued(), 1);
            EXPECT_EQ(static_cast<i16>(gain->command.GetTargetId()), 10);
        } else if (c.sent != CommandType::None) {
            EXPECT_EQ(CountSent(c.sent), 1);
            EXPECT_EQ(FindSent(c.sent)->command.IsQueued(), 1);
        } else {
            EXPECT_EQ(CountSent(CommandType::Hold) + CountSent(CommandType::Flee) +
                          CountSent(CommandType::Surrender),
                      0);
        }
        s->MoveToContainer(nullptr);
        scenario->germanObjectsList.Detach(s);
    }
}

TEST_F(MoraleTest, SurrenderSumCountsHimselfAndComradesWithinFiveSteps) {
    // His effective morale after the loss is 39; a comrade within reach adds his.
    Soldier* s = Man(4, 4, &scenario->germanObjectsList, 1);
    s->spottedSet.Add(s);
    Soldier* close = Man(7, 4, &scenario->germanObjectsList, 1); // 300 away
    close->attributes.morale = 45;                               // 39 + 45 = 84 < 85
    Soldier* far = Man(9, 4, &scenario->germanObjectsList, 1);   // 500 away: not counted
    far->attributes.morale = 100;
    const u32 seed = SeedForRolls({{40, 99}, {54, 99}, {5, 99}, {0, 38}});
    Draws::Seed(seed);
    EXPECT_FALSE(s->MoraleCheck(0));
    EXPECT_EQ(CountSent(CommandType::Surrender), 1);
    Sent().clear();
    s->attributes.morale = 50;
    close->attributes.morale = 46; // 85: no surrender
    Draws::Seed(seed);
    EXPECT_FALSE(s->MoraleCheck(0));
    EXPECT_EQ(CountSent(CommandType::Surrender), 0);
    EXPECT_EQ(CountSent(CommandType::Flee), 1);
}

TEST_F(MoraleTest, AlertOutOfActionChangesNothingAndShakenMenArePinned) {
    Soldier* down = Man(4, 4, &scenario->usObjectsList);
    down->status = LivingStatus::kOutOfAction;
    Draws::Seed(5);
    down->Alert(5);
    EXPECT_EQ(Draws::Consumed(5), 0);
    EXPECT_TRUE(Sent().empty());

    Soldier* s = Man(6, 6, &scenario->usObjectsList);
    s->attributes.stress = 8;
    // Check passed (39 < 40), then morale 50 < 60: pinned.
    const u32 seed = SeedForRolls({{0, 39}, {51, 99}});
    Draws::Seed(seed);
    s->Alert(4);
    EXPECT_EQ(s->attributes.stress, 12);
    EXPECT_EQ(s->attributes.shaken, 1);
    ASSERT_EQ(CountSent(CommandType::Wait), 1);
    EXPECT_EQ(FindSent(CommandType::Wait)->command.waitTicks, 27);
    EXPECT_EQ(CountSent(CommandType::Pinned), 1);
    Sent().clear();
    s->status = LivingStatus::kPinned; // already pinned: no second pin
    Draws::Seed(seed);
    s->Alert(1);
    EXPECT_EQ(CountSent(CommandType::Pinned), 0);
}

TEST_F(MoraleTest, AChainOfSoldiersWhoAllSeeEachOtherEnds) {
    std::vector<Soldier*> men;
    for (i32 i = 0; i < 6; ++i) {
        Soldier* s = Man(3 + i, 6, &scenario->germanObjectsList, 1);
        s->attributes.morale = 1;
        s->attributes.rating1 = s->attributes.rating2 = s->attributes.rating5 = 1; // always fail
        men.push_back(s);
    }
    for (i32 i = 0; i < 4; ++i) {
        Man(3 + i, 9, &scenario->usObjectsList);
    }
    Draws::Seed(1);
    men[0]->MoraleCheckOwnSide(1, 0);
    // Each comrade was checked at most once in the chain, the first man not at all.
    std::map<u16, int> losses;
    for (const SentOrder& o : Sent()) {
        if (o.type == static_cast<i32>(CommandType::Morale) && !o.command.IsQueued()) {
            ++losses[o.objectId];
        }
    }
    EXPECT_EQ(losses.count(men[0]->GetId()), 0u);
    EXPECT_GE(losses.size(), 4u); // nearly every check of such men fails
    for (const auto& entry : losses) {
        EXPECT_EQ(entry.second, 1) << "soldier " << entry.first;
    }
}

} // namespace
