/*
 * Runs small screen functions that append their name to ran, which then shows the order of
 * execution. RunScreens calls the top function until the stack is empty, so each screen must pop
 * itself at some point or it would run forever. The stack, ran and baseRuns are global, so the
 * fixture resets them.
 */
#include "engine/app/screen_stack.h"

#include "test_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> ran;

void RunA() {
    ran.push_back("A");
    PopScreen();
}
void RunB() {
    ran.push_back("B");
    PopScreen();
}
void RunC() {
    ran.push_back("C");
    PopScreen();
}
// A screen that opens A, B and C the first time it runs (leaving itself underneath) and quits
// the second time.
int baseRuns = 0;
void RunBase() {
    ran.push_back("base");
    if (++baseRuns == 1) {
        PushScreen(RunA);
        PushScreen(RunB);
        PushScreen(RunC);
    } else {
        PopScreen();
    }
}

class ScreenStack : public ::testing::Test {
protected:
    void SetUp() override {
        ClearScreenStack();
        ran.clear();
        baseRuns = 0;
    }
    void TearDown() override { ClearScreenStack(); }
};

TEST_F(ScreenStack, PushedLastRunsFirstThenTheScreenBelow) {
    PushScreen(RunBase);
    RunScreens();
    // C was pushed last and covers B and A. Once all three have popped themselves, base is on top
    // again.
    EXPECT_EQ(ran, (std::vector<std::string>{"base", "C", "B", "A", "base"}));
    EXPECT_EQ(screenStackDepth, 0);
}

TEST_F(ScreenStack, EmptyStack) {
    RunScreens(); // returns at once
    EXPECT_TRUE(ran.empty());
    PopScreen();
    EXPECT_EQ(screenStackDepth, 0);
}

TEST_F(ScreenStack, FullStackIgnoresAndLogsAPush) {
    TempDir dir;
    for (int i = 0; i < kScreenStackSize; ++i) {
        PushScreen(RunA);
    }
    EXPECT_EQ(screenStackDepth, 100);
    PushScreen(RunB);
    EXPECT_EQ(screenStackDepth, 100);
    // The refused push must not overwrite the last slot.
    EXPECT_EQ(screenStack[99], RunA);
#ifdef ZAN_LOGGING
    EXPECT_NE(TempDir::Read("errorlog.txt").find("screen stack full"), std::string::npos);
#endif
    PopScreen();
    EXPECT_EQ(screenStackDepth, 99);
    // A pop also clears the slot it frees.
    EXPECT_EQ(screenStack[99], nullptr);
    RunScreens();
    EXPECT_EQ(ran.size(), 99u);
}

} // namespace
