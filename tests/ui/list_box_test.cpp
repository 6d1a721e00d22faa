// Clip boards and list boxes: line order, selection by click and by removal, scrolling, and the
// layout computed from the measured height of the font.
#include "engine/ui/list_box.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const GClipBoard& list) {
    std::vector<std::string> out;
    for (i32 i = 0; i < list.count; ++i) {
        out.push_back(list.GetLine(i)->Text());
    }
    return out;
}

std::vector<i32> selected;
void OnSelect(GClipBoard*, i32 line) {
    selected.push_back(line);
}

LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override { selected.clear(); }
};

TEST_F(ListBoxTest, NewestLineIsOnTopAndTheFirstLineIsSelected) {
    GClipBoard list;
    EXPECT_EQ(list.selection, -1);
    list.AddLine("a");
    EXPECT_EQ(list.selection, 0);
    list.AddLine("b");
    list.AddLine(String("c"));
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(list.selection, 0);
    list.Select(2);
    EXPECT_EQ(list.selection, 2);
    list.Select(3); // no such line
    EXPECT_EQ(list.selection, 2);
    list.Select(-1);
    EXPECT_EQ(list.selection, -1);
    list.Clear();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.selection, -1);
}

TEST_F(ListBoxTest, RemovingLinesKeepsTheSelectionOnItsText) {
    struct Case {
        int select;
        int remove;
        int selection;
        std::vector<std::string> left;
    } cases[] = {
        {2, 0, 1, {"d", "c", "b", "a"}},      // above the selection: same text stays selected
        {1, 3, 1, {"e", "d", "c", "a"}},      // below: unchanged
        {4, 4, 3, {"e", "d", "c", "b"}},      // the selected last line: the new last line
        {2, 2, 2, {"e", "d", "b", "a"}},      // the selected line in the middle: the next one
        {1, 5, 1, {"e", "d", "c", "b", "a"}}, // out of range: ignored
        {1, -1, 1, {"e", "d", "c", "b", "a"}},
    };
    for (const Case& c : cases) {
        GClipBoard list;
        for (const char* t : {"a", "b", "c", "d", "e"}) {
            list.AddLine(t);
        }
        list.Select(c.select);
        list.RemoveLine(c.remove);
        EXPECT_EQ(list.selection, c.selection) << c.select << " " << c.remove;
        EXPECT_EQ(Lines(list), c.left) << c.select << " " << c.remove;
    }
    GClipBoard one;
    one.AddLine("only");
    one.RemoveLine(0);
    EXPECT_EQ(one.selection, -1);
    EXPECT_EQ(one.count, 0);
}

TEST_F(ListBoxTest, ClickSelectsTheLineUnderThePointer) {
    GClipBoard list;
    list.SetFont(TestFont());
    const i32 h = list.LineHeight();
    ASSERT_GT(h, 0);
    list.SetRect(100, 50, 300, 50 + 10 * h);
    list.onSelect = OnSelect;
    EXPECT_EQ(list.HandleMessage(WM_LBUTTONUP, 0, At(150, 60)), 0);
    EXPECT_EQ(list.selection, -1); // an empty list keeps -1
    for (const char* t : {"a", "b", "c"}) {
        list.AddLine(t);
    }
    list.HandleMessage(WM_LBUTTONUP, 0, At(150, 50 + 2 * h + h / 2));
    EXPECT_EQ(list.selection, 2);
    list.HandleMessage(WM_RBUTTONUP, 0, At(150, 50 + h));
    EXPECT_EQ(list.selection, 1);
    EXPECT_EQ(selected, (std::vector<i32>{2, 1}));
    // Below the last line: the last line, without a call.
    list.HandleMessage(WM_LBUTTONUP, 0, At(150, 50 + 7 * h));
    EXPECT_EQ(list.selection, 2);
    EXPECT_EQ(selected.size(), 2u);
    // Other buttons and points outside change nothing.
    list.HandleMessage(WM_LBUTTONDOWN, 0, At(150, 50));
    EXPECT_EQ(list.HandleMessage(WM_LBUTTONUP, 0, At(301, 50)), -1);
    EXPECT_EQ(list.selection, 2);
    list.Disable();
    list.HandleMessage(WM_LBUTTONUP, 0, At(150, 50));
    EXPECT_EQ(list.selection, 2);
}

TEST_F(ListBoxTest, ScrollingStaysWithinTheLines) {
    GListBox list;
    list.SetFont(TestFont());
    const i32 h = list.LineHeight();
    ASSERT_GT(h, 0);
    // Six and a half lines high: six full lines are visible.
    list.SetRect(0, 0, 200, 6 * h + h / 2);
    EXPECT_EQ(list.VisibleLines(), 6);
    for (int i = 0; i < 10; ++i) {
        list.AddLine(String(std::to_string(i).c_str()));
    }
    for (int i = 0; i < 20; ++i) {
        list.ScrollDown();
    }
    EXPECT_EQ(list.topLine, 4);
    list.PageUp();
    EXPECT_EQ(list.topLine, 0);
    list.PageDown();
    EXPECT_EQ(list.topLine, 4);
    list.ScrollUp();
    EXPECT_EQ(list.topLine, 3);
    list.SetTopLine(100);
    EXPECT_EQ(list.topLine, 9);
    list.SetTopLine(-3);
    EXPECT_EQ(list.topLine, 0);

    // A list shorter than the box never scrolls below its first line.
    GListBox shortList;
    shortList.SetFont(TestFont());
    shortList.SetRect(0, 0, 200, 6 * h + h / 2);
    shortList.AddLine("x");
    shortList.PageDown();
    shortList.ScrollDown();
    EXPECT_EQ(shortList.topLine, 0);
    shortList.Clear();
    shortList.SetTopLine(5);
    EXPECT_EQ(shortList.topLine, 0);
}

TEST_F(ListBoxTest, ClicksCountRowsFromTheTopLineAndScrollPanelsScroll) {
    GListBox list;
    list.SetFont(TestFont());
    const i32 h = list.LineHeight();
    list.SetRect(0, 0, 200, 4 * h);
    list.scrollUp.SetRect(210, 0, 230, 20);
    list.scrollDown.SetRect(210, 4 * h - 20, 230, 4 * h);
    for (int i = 0; i < 10; ++i) {
        list.AddLine(String(std::to_string(i).c_str()));
    }
    // A release on the scroll-down panel moves the lines by one; the list answers -1.
    EXPECT_EQ(list.HandleMessage(WM_LBUTTONUP, 0, At(220, 4 * h - 5)), -1);
    EXPECT_EQ(list.HandleMessage(WM_LBUTTONUP, 0, At(220, 4 * h - 5)), -1);
    EXPECT_EQ(list.topLine, 2);
    list.HandleMessage(WM_LBUTTONDOWN, 0, At(220, 5)); // only releases scroll
    EXPECT_EQ(list.topLine, 2);
    list.HandleMessage(WM_LBUTTONUP, 0, At(220, 5));
    EXPECT_EQ(list.topLine, 1);
    list.HandleMessage(WM_LBUTTONUP, 0, At(20, h + 1));
    EXPECT_EQ(list.selection, 2); // second shown row, counted from top line 1
    EXPECT_EQ(std::string(list.GetLine(list.selection)->Text()), "7");
    list.Clear();
    EXPECT_EQ(list.topLine, 0);
}

TEST_F(ListBoxTest, WithoutAFontNothingIsHitOrScrolledOffTheTop) {
    GListBox list;
    list.SetRect(0, 0, 100, 100);
    list.AddLine("a");
    list.AddLine("b");
    EXPECT_EQ(list.LineHeight(), 0);
    EXPECT_EQ(list.VisibleLines(), 0);
    list.HandleMessage(WM_LBUTTONUP, 0, At(5, 50)); // no division by a zero height
    EXPECT_EQ(list.selection, 0);
    list.PageUp();
    EXPECT_EQ(list.topLine, 0);
}

} // namespace
