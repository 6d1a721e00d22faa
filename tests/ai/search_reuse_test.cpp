// A think call asks the best-cell search the same question more than once (the move, then the
// posture). An answer is given again only where a fresh search could not differ: the same
// budget, or a search that scored every cell it reached within the new budget; a budget that
// cut the first search short, or an order posted since, searches again.
#include "ai_fixture.h"

#include "rules/ai/ai_internal.h"

using namespace aitest;

TEST_F(AiTest, ASearchAskedAgainInOneThinkCallAnswersAsAFreshOne) {
    Soldier* g = German(2, 10);
    currentPlayer = g;
    AI& side = Germans();
    side.SetPoint(22, 10, 5); // far east: each cell nearer scores more than its step costs
    struct Case {
        u8 footCost;
        i32 first;
        i32 second;
        bool differ; // a fresh search answers the two budgets differently
    };
    for (const Case& c :
         {Case{50, 400, 1200, true}, Case{50, 1200, 400, true}, Case{50, 400, 400, false},
          Case{0, 400, 1200, false}, Case{0, 1200, 400, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.footCost) << " " << c.first << " " << c.second);
        scenario->tileMap->attributes[0].footCost = c.footCost;
        Cell* first = ai::BestCell(side, &AI::ScoreLocation, c.first, false);
        Cell* second = ai::BestCell(side, &AI::ScoreLocation, c.second, false);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first != second, c.differ);
        const ai::ThinkCallSight call;
        EXPECT_EQ(ai::BestCell(side, &AI::ScoreLocation, c.first, false), first);
        EXPECT_EQ(ai::BestCell(side, &AI::ScoreLocation, c.second, false), second);
    }
    // An order posted in the call (the man steps east) makes the next answer a fresh search's.
    scenario->tileMap->attributes[0].footCost = 50;
    const ai::ThinkCallSight call;
    Cell* before = ai::BestCell(side, &AI::ScoreLocation, 400, false);
    g->MoveToContainer(At(3, 10));
    g->SetTileX(3);
    ai::Post(CommandType::Crouch, 0);
    Cell* after = ai::BestCell(side, &AI::ScoreLocation, 400, false);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, At(5, 10));
}
