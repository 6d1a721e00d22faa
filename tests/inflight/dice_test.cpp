// The drop flight's dice with scripted draws: the landing map (target, miss, outside the grid,
// river retry, hot zone, flight kinds), the stick in seat order, and each man's landing from the
// tables (load, bump, clamp, misdrop window, plane hit, table C to B), with what it writes.
#include "campaign/base/inflight.h"
#include "frontend/frontend_fixture.h"
#include "model/objects/items.h"
#include "model/scenario/campaign.h"
#include "model/scenario/map_grid.h"
#include "model/scenario/mission.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

using frontendtest::ScriptedRandom;

class InflightDice : public ::testing::Test {
protected:
    void SetUp() override {
        mission = new Mission(1);
        mission->mapColumnOffset = 0;
        mission->mapRowOffset = 0;
        for (i32 row = 0; row < kGridRows; ++row) {
            for (i32 column = 0; column < kGridColumns; ++column) {
                mission->mapGrid.SetCell(column, row, MissionMapTable[1][row][column]);
            }
        }
        // Eighteen men in places 0..17, seated in order, with empty kits.
        for (i32 i = 0; i < kStickSize; ++i) {
            mission->slots[i].slotStatus = kPlaceChosen;
            mission->slots[i].seat = i;
            mission->chosen[i] = static_cast<i8>(i);
        }
        mission->chosenCount = kStickSize;
        currentMission = mission;
        saveGame = new Campaign();
        saveGame->mapGrid = mission->mapGrid;
        inflight = InflightState{};
    }
    void TearDown() override {
        delete currentMission;
        currentMission = nullptr;
        delete saveGame;
        saveGame = nullptr;
    }
    Mission* mission = nullptr;
};

TEST_F(InflightDice, TheLandingMapIsTheTargetOrARandomPositionDrawnColumnThenRow) {
    struct Case {
        const char* what;
        u32 operation;
        u32 rowOffset;
        std::deque<u32> draws;
        std::vector<u32> asked;
        i32 kind;
        i32 x;
        i32 y;
    };
    // Operation 1: target (3, 4), accuracy 60; kind 1 drifts 15, kind 2 drifts 5.
    const Case cases[] = {
        {"hit", 1, 0, {50, 10, 74}, {100, 100, 100}, 1, 3, 4},
        {"missed", 1, 0, {50, 10, 75, 5, 2}, {100, 100, 100, 6, 7}, 1, 5, 2},
        {"kind 2 misses at 65", 1, 0, {13, 50, 65, 1, 1}, {100, 100, 100, 6, 7}, 2, 1, 1},
        {"kind 0 has no second draw", 1, 0, {12, 64, 0, 0}, {100, 100, 6, 7}, 0, 0, 0},
        {"kind 1 at 49", 1, 0, {13, 49, 0}, {100, 100, 100}, 1, 3, 4},
        // Operation 0's target row 7 lies outside the grid with offset 0: no roll.
        {"outside", 0, 0, {40, 0, 4, 3}, {100, 100, 6, 7}, 1, 4, 3},
    };
    for (const Case& c : cases) {
        mission->missionNumber = c.operation;
        mission->mapRowOffset = c.rowOffset;
        inflight = InflightState{};
        ScriptedRandom random(c.draws);
        ChooseLandingMap();
        EXPECT_EQ(ScriptedRandom::asked, c.asked) << c.what;
        EXPECT_EQ(inflight.flightKind, c.kind) << c.what;
        EXPECT_EQ(saveGame->mapGrid.MapX, c.x) << c.what;
        EXPECT_EQ(saveGame->mapGrid.MapY, c.y) << c.what;
        EXPECT_EQ(inflight.landingMap, saveGame->mapGrid.CurrentMap()) << c.what;
    }
}

TEST_F(InflightDice, ARiverMapIsDrawnAgainWithItsLogLineAndAHotZoneIsFlagged) {
    mission->missionNumber = 0; // the target lies outside: every try draws a position
    saveGame->mapGrid.SetCell(0, 0, 33);
    saveGame->mapGrid.SetCell(1, 0, 173);
    std::remove("errorlog.txt");
    ScriptedRandom random({40, 0, 0, 0, 1, 0});
    ChooseLandingMap();
    EXPECT_EQ(ScriptedRandom::asked, (std::vector<u32>{100, 100, 6, 7, 6, 7}));
    EXPECT_EQ(saveGame->mapGrid.CurrentMap(), 173);
    EXPECT_EQ(inflight.hotZone, 1);
    const std::string log = rungame::ReadTextFile("errorlog.txt");
    EXPECT_NE(log.find("Tried to land on map 33 (split by river). Retrying..."), std::string::npos);
}

TEST_F(InflightDice, TheRiverRetryEndsOnTheFirstDryPosition) {
    mission->missionNumber = 0;
    for (i32 i = 0; i < 3; ++i) {
        saveGame->mapGrid.mapNumbers[i] = kRiverMaps[i];
    }
    ScriptedRandom random({40, 0}); // then every draw answers 0: position (0, 0), a river
    ChooseLandingMap();
    EXPECT_EQ(saveGame->mapGrid.MapX, 3);
    EXPECT_EQ(saveGame->mapGrid.MapY, 0);
    // Every window of every operation's table has a map that is not split by a river.
    for (u32 op = 0; op < kOperationCount; ++op) {
        for (i32 ro = 0; ro < 3; ++ro) {
            for (i32 co = 0; co < 3; ++co) {
                bool dry = false;
                for (i32 r = 0; r < kGridRows; ++r) {
                    for (i32 c = 0; c < kGridColumns; ++c) {
                        dry = dry || !IsRiverMap(MissionMapTable[op][ro + r][co + c]);
                    }
                }
                EXPECT_TRUE(dry) << op << " " << ro << " " << co;
            }
        }
    }
}

TEST_F(InflightDice, TheStickIsRewrittenInSeatOrderOnlyWhenEverySeatIsOneOfEighteen) {
    for (i32 i = 0; i < kStickSize; ++i) {
        mission->slots[i].seat = kStickSize - 1 - i;
    }
    {
        ScriptedRandom random({50, 10, 0});
        ChooseLandingMap();
    }
    for (i32 i = 0; i < kStickSize; ++i) {
        EXPECT_EQ(mission->chosen[i], kStickSize - 1 - i);
    }
    EXPECT_EQ(mission->chosenCount, kStickSize);
    // A seat taken twice: the order stays.
    mission->slots[mission->chosen[0]].seat = 3;
    std::vector<i8> before(mission->chosen, mission->chosen + kStickSize);
    {
        ScriptedRandom random({50, 10, 0});
        ChooseLandingMap();
    }
    EXPECT_EQ(std::vector<i8>(mission->chosen, mission->chosen + kStickSize), before);
}

// Draws of SimulateJump: two bags, the window's (high, low) pairs, the misdrop row, the first
// misdropped position, the plane-hit position (kind 0), then one roll per man.
std::deque<u32> JumpDraws(std::vector<u32> head, const std::vector<u32>& rolls) {
    std::deque<u32> draws(head.begin(), head.end());
    draws.insert(draws.end(), rolls.begin(), rolls.end());
    return draws;
}

TEST_F(InflightDice, EachManLandsByHisTableRollLoadAndTheMisdropWindow) {
    struct Case {
        const char* what;
        i32 kind;
        u8 hot;
        std::vector<u32> head; // bags, window, row, first misdrop (and plane hit)
        std::vector<u32> rolls;
        i32 weight;           // every man's total weight
        std::vector<i32> out; // the first outcomes expected
    };
    const Case cases[] = {
        // Window 0..17 keeps everyone from the misdrops.
        {"table A bands",
         1,
         0,
         {0, 0, 17, 0, 0, 13},
         {0, 14, 15, 17, 18, 76, 77, 91, 92, 99},
         50,
         {10, 10, 1, 1, 2, 2, 3, 3, 4, 4}},
        {"heavy bump and clamp",
         1,
         0,
         {0, 0, 17, 0, 0, 13},
         {50, 18, 17, 77, 76},
         58,
         {3, 2, 1, 3, 3}},
        {"hot zone: C until contact, then B",
         1,
         1,
         {0, 0, 17, 0, 0, 13},
         {85, 85, 97, 93, 18},
         50,
         {5, 6, 8, 7, 2}},
        // Window 2..5 and the row (4, 14) with the first misdrop at 0: the first two men and
        // the two after the window are lost.
        {"misdrop window",
         1,
         0,
         {0, 0, 5, 2, 0, 0},
         std::vector<u32>(18, 30),
         50,
         {0, 0, 2, 2, 2, 2, 0, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        inflight = InflightState{};
        inflight.flightKind = c.kind;
        inflight.hotZone = c.hot;
        for (i32 i = 0; i < kStickSize; ++i) {
            mission->slots[i].kit.weightInUse = c.weight;
        }
        ScriptedRandom random(JumpDraws(c.head, c.rolls));
        SimulateJump();
        for (size_t i = 0; i < c.out.size(); ++i) {
            const i32 outcome = mission->slots[i].drop.outcome;
            EXPECT_EQ(outcome, c.out[i]) << c.what << " man " << i;
            const OutcomeCodes* row = OutcomeCodesOf(outcome);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(inflight.codes[i].a, row->codes.a) << c.what;
            EXPECT_EQ(inflight.codes[i].b, row->codes.b) << c.what;
            EXPECT_EQ(mission->slots[i].drop.flag, outcome == 8 ? 1 : 0) << c.what;
            EXPECT_EQ(saveGame->soldiers[i].landingResult, row->landingResult) << c.what;
            EXPECT_EQ(saveGame->soldiers[i].characterNumber, static_cast<i8>(i)) << c.what;
        }
    }
}

TEST_F(InflightDice, RecordsBagsAndTheWindowFallback) {
    // Outcome 1 kills (status 1, first word 3); 10 lands elsewhere (first word 2).
    mission->bags[0].contents.weightInUse = mission->bags[0].contents.capacity + 2;
    std::vector<u32> head = {3, 4};
    for (i32 t = 0; t < 100; ++t) { // one hundred pairs with low not below high
        head.push_back(5);
        head.push_back(5);
    }
    head.insert(head.end(), {0, 13});
    ScriptedRandom random(JumpDraws(head, {16, 0}));
    inflight.flightKind = 1;
    SimulateJump();
    EXPECT_EQ(mission->bags[0].bagStatus, 2); // 3 is not below 5 - 2
    EXPECT_EQ(mission->bags[1].bagStatus, kBagLandsWithStick);
    EXPECT_EQ(inflight.windowLow, 6);
    EXPECT_EQ(inflight.windowHigh, 9);
    EXPECT_EQ(ScriptedRandom::asked.size(), 2u + 200u + 2u + 18u);
    EXPECT_EQ(mission->slots[0].drop.outcome, 1);
    EXPECT_EQ(saveGame->soldiers[0].landingResult, 3u);
    EXPECT_EQ(saveGame->soldiers[0].fate, 1u);
    EXPECT_EQ(mission->slots[1].drop.outcome, 10);
    EXPECT_EQ(saveGame->soldiers[1].landingResult, 2u);
    EXPECT_EQ(saveGame->soldiers[1].fate, 0u);
}

TEST_F(InflightDice, AfterFourSafeLandingsPastThePlaneHitPositionNobodyJumps) {
    inflight.flightKind = 0;
    // Window 0..17, row (2, 16), first misdrop 15, plane hit at 2.
    ScriptedRandom random(JumpDraws({0, 0, 17, 0, 0, 15, 2}, std::vector<u32>(18, 30)));
    SimulateJump();
    EXPECT_EQ(ScriptedRandom::asked.size(), 2u + 2u + 3u + 18u);
    for (i32 i = 0; i < kStickSize; ++i) {
        EXPECT_EQ(mission->slots[i].drop.outcome, i < 4 ? 2 : -1) << i;
    }
    EXPECT_EQ(inflight.landedCount, 4);
    EXPECT_EQ(saveGame->soldiers[5].landingResult, 0u);
    EXPECT_EQ(saveGame->soldiers[5].fate, 1u);
    EXPECT_EQ(inflight.codes[5].a, 255);
}

TEST_F(InflightDice, AnEmptyJumpPositionDrawsNothing) {
    mission->chosenCount = 16;
    ScriptedRandom random(JumpDraws({0, 0, 17, 0, 0, 13}, std::vector<u32>(18, 30)));
    inflight.flightKind = 1;
    SimulateJump();
    EXPECT_EQ(ScriptedRandom::asked.size(), 2u + 2u + 2u + 16u);
    EXPECT_EQ(inflight.codes[16].a, -1);
    EXPECT_EQ(inflight.codes[17].b, -1);
}

TEST(InflightTables, TheLoadCountsFirearmsAndAQuietZoneHasNoContact) {
    i32 light = -1;
    i32 heavy = -1;
    for (i32 kind = 0; kind < kFirearmKinds; ++kind) {
        const i32 w = ProjectileWeapon::GetWeightOfType(kind);
        if (w > 0 && w <= 4 && light < 0) {
            light = kind;
        }
        if (w > 4 && heavy < 0) {
            heavy = kind;
        }
    }
    ASSERT_GE(light, 0);
    ASSERT_GE(heavy, 0);
    const i32 wl = ProjectileWeapon::GetWeightOfType(light);
    const i32 wh = ProjectileWeapon::GetWeightOfType(heavy);
    Inventory kit;
    kit.weaponCount[light] = 1;
    EXPECT_EQ(JumpLoadOf(kit).load, wl);
    EXPECT_EQ(JumpLoadOf(kit).heavy, wl > 7 ? (wl - 7) * 2 : 0);
    kit.weaponCount[heavy] = 2;
    kit.weaponCount[30] = 5; // explosives do not count
    kit.clipCount[light] = 9;
    const i32 load = wl + 2 * wh;
    EXPECT_EQ(JumpLoadOf(kit).load, load);
    EXPECT_EQ(JumpLoadOf(kit).heavy, 2 * wh + (load > 7 ? (load - 7) * 2 : 0));
    for (i32 roll = 0; roll < 100; ++roll) {
        const i32 outcome = LandingTableOutcome(kLandingTables[kTableA], roll);
        EXPECT_TRUE(outcome < 5 || outcome > 8) << roll;
    }
}

} // namespace
