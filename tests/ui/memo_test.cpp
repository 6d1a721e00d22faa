// Pagination of long texts, with the expected pages computed from the measured sizes of the test
// font.
#include "engine/ui/memo.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

i32 Width(const std::string& text) {
    return MeasureUiText(TestFont(), text.c_str(), static_cast<i32>(text.size())).cx;
}

// A memo of the test font over the rectangle.
struct Memo : GMemo {
    Memo(i32 l, i32 t, i32 r, i32 b) {
        SetRect(l, t, r, b);
        SetFont(TestFont());
    }
    std::string Page(i32 n) const { return text.Text() + PageStart(n); }
};

// Lines are placed at y = top, top + h, ... while y < bottom - h; one more line closes the page.
int LinesPerPage(i32 top, i32 bottom, i32 h) {
    int n = 1;
    for (i32 y = top; y < bottom - h; y += h) {
        ++n;
    }
    return n;
}

TEST(MemoTest, PagesFollowTheMeasuredLineHeight) {
    const i32 h = UiLineHeight(TestFont());
    ASSERT_GT(h, 0);
    std::string lf, crlf;
    for (int i = 0; i < 30; ++i) {
        lf += "line" + std::to_string(i) + "\n";
        crlf += "line" + std::to_string(i) + "\r\n";
    }
    Memo memo(0, 20, 400, 120);
    memo.SetText(lf.c_str());
    const int perPage = LinesPerPage(20, 120, h);
    // 30 lines; a page that closes on the last line still opens an empty one after it.
    EXPECT_EQ(memo.pageCount, 30 / perPage + 1);
    ASSERT_GE(memo.pageCount, 2);
    const std::string second = "line" + std::to_string(perPage) + "\n";
    EXPECT_EQ(memo.Page(1).substr(0, second.size()), second);
    EXPECT_EQ(memo.currentPage, 0);

    // Carriage returns before the line feeds give the same pages.
    Memo other(0, 20, 400, 120);
    other.SetText(crlf.c_str());
    EXPECT_EQ(other.pageCount, memo.pageCount);
    // A form feed ends the text.
    other.SetText(("line\f" + lf).c_str());
    EXPECT_EQ(other.pageCount, 1);
}

TEST(MemoTest, WordsThatDoNotFitStartTheNextLine) {
    const i32 h = UiLineHeight(TestFont());
    // Two lines a page. "one two" is measured as "one tw" (drawing leaves out a line's last
    // character); a box narrower than that puts "two" on a line of its own, and "sixteen" then
    // opens the second page, which starts right after the line before it.
    const i32 narrow = Width("one tw") - 1;
    ASSERT_GT(narrow, Width("on"));
    Memo memo(0, 0, narrow, h + 1);
    memo.SetText("one two sixteen");
    EXPECT_EQ(memo.pageCount, 2);
    EXPECT_EQ(memo.Page(1), " sixteen");
    Memo wide(0, 0, Width("one two sixtee"), h + 1);
    wide.SetText("one two sixteen");
    EXPECT_EQ(wide.pageCount, 1);
    // Spaces at the start of a line are dropped; a tab there stays as five spaces wide.
    Memo tabbed(0, 0, Width("     one tw") - 1, h + 1);
    tabbed.SetText("\tone two sixteen");
    EXPECT_EQ(tabbed.Page(1), " sixteen");
    Memo spaced(0, 0, narrow, h + 1);
    spaced.SetText("   one two sixteen");
    EXPECT_EQ(spaced.Page(1), " sixteen");
}

TEST(MemoTest, EmptyTextNoFontAndAnUnbreakableWordEndWithFewPages) {
    Memo empty(0, 0, 300, 100);
    empty.SetText("");
    EXPECT_EQ(empty.pageCount, 1);
    empty.currentPage = 1;
    empty.Draw(); // no such page: draws nothing

    GMemo noFont;
    noFont.SetRect(0, 0, 300, 100);
    noFont.SetText("a b c\nd e f");
    EXPECT_EQ(noFont.pageCount, 1);

    // A word far wider than a one-line box is cut where the box ends and the text goes on
    // after it: the pagination ends.
    const i32 h = UiLineHeight(TestFont());
    Memo narrow(0, 0, Width("mmm"), h + 1);
    narrow.SetText((std::string(200, 'm') + " ab\ncd").c_str());
    EXPECT_EQ(narrow.pageCount, 2);
    EXPECT_EQ(narrow.Page(1), "cd");
    // Changing the text or the font paginates again.
    narrow.SetText("m");
    EXPECT_EQ(narrow.pageCount, 1);
    narrow.SetText("aa bb cc dd ee");
    const i32 before = narrow.pageCount;
    narrow.SetRect(0, 0, 1000, 1000);
    narrow.SetFont(TestFont());
    EXPECT_LT(narrow.pageCount, before);
}

} // namespace
