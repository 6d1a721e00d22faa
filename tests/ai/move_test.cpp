// The move of a computer unit planned in thought: it runs into every cell whose ground lets a man
// run and walks into the others, the unit itself not counting as an obstacle in its next cell.
#include "ai_fixture.h"

using namespace aitest;

namespace {

constexpr u16 kNoRunning = 2; // walk and drive, no run

TEST_F(AiTest, RunsWhereTheGroundAllowsItAndWalksElsewhere) {
    std::vector<u8> table = TerrainTable();
    table[kNoRunning * 6 + 3] = kMoveWalk | kMoveDrive;
    ASSERT_TRUE(scenario->tileMap->LoadTileTable(table.data(), table.size()));
    // A strip of ground across the map that a man can only walk, at three times the cost.
    for (i32 y = 0; y < Height(); ++y) {
        At(4, y)->SetTileType(kNoRunning);
    }
    Soldier* g = German(2, 10, 1200);
    ApplyOrders() = false;
    currentPlayer = g;
    Germans().MoveTo(At(6, 10), 0);
    const i32 run = static_cast<i32>(CommandType::Run);
    const i32 walk = static_cast<i32>(CommandType::Walk);
    EXPECT_EQ(SentTypes(), (std::vector<i32>{run, walk, run, run}));
    std::vector<u8> xs;
    std::vector<u16> costs;
    for (const SentOrder& o : Sent()) {
        xs.push_back(o.command.x);
        costs.push_back(o.command.apCost);
        EXPECT_EQ(o.command.y, 10);
        EXPECT_EQ(o.command.facing, 2);
    }
    EXPECT_EQ(xs, (std::vector<u8>{3, 4, 5, 6}));
    EXPECT_EQ(costs, (std::vector<u16>{200, 600, 200, 200}));
    EXPECT_EQ(CellOf(g), At(2, 10));
}

} // namespace
