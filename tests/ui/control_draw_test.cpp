// What the controls draw: the form's view of its picture, the lines a clip board and a list box
// show, and the page a memo shows. Expected pictures are drawn with the plain text operations at
// positions computed from the measured line height.
#include "engine/display/graph_primitive.h"
#include "engine/ui/form.h"
#include "engine/ui/list_box.h"
#include "engine/ui/memo.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Off-screen surfaces at 24 bits; the display's depth is put back afterwards.
class ControlDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBytes = display.bytesPerPixel;
        savedBits = display.bitsPerPixel;
        display.bytesPerPixel = 3;
        display.bitsPerPixel = 24;
        h = UiLineHeight(TestFont());
        ASSERT_GT(h, 0);
    }
    void TearDown() override {
        display.bytesPerPixel = savedBytes;
        display.bitsPerPixel = savedBits;
    }
    static void Blank(GGraphPrimitive& g, int w, int height) {
        ASSERT_TRUE(g.CreateDib(&display, w, height));
        std::memset(g.pixels, 0, static_cast<size_t>(w) * height * 3);
    }
    static std::vector<u8> Pixels(const GGraphPrimitive& g) {
        return std::vector<u8>(g.pixels, g.pixels + static_cast<size_t>(g.width) * g.height * 3);
    }
    i32 savedBytes = 0;
    u8 savedBits = 0;
    i32 h = 0;
};

TEST_F(ControlDrawTest, FormShowsThePictureAtItsViewOrigin) {
    GForm form;
    form.SetRect(10, 5, 73, 36); // a 64 x 32 view
    form.SetImageRect(0, 0, 127, 31);
    ASSERT_NE(form.background, nullptr);
    GGraphPrimitive& picture = *form.background;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 128; ++x) {
            u8* p = picture.pixels + (static_cast<size_t>(y) * 128 + x) * 3;
            p[0] = static_cast<u8>(x);
            p[1] = static_cast<u8>(y + 1);
            p[2] = 7;
        }
    }
    GGraphPrimitive screen;
    Blank(screen, 100, 50);
    form.SetSurface(&screen);
    form.ScrollView(100, 0); // stops where the view's last column is the picture's last
    ASSERT_EQ(form.viewOrigin.x, 64);
    form.Draw();
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            const u8* p = screen.pixels + (static_cast<size_t>(y) * 100 + x) * 3;
            const bool inView = x >= 10 && x <= 73 && y >= 5 && y <= 36;
            const std::vector<int> expected =
                inView ? std::vector<int>{64 + x - 10, y - 5 + 1, 7} : std::vector<int>{0, 0, 0};
            ASSERT_EQ((std::vector<int>{p[0], p[1], p[2]}), expected) << x << "," << y;
        }
    }
}

TEST_F(ControlDrawTest, ClipBoardShowsFullLinesAndListBoxLetsTheLastOneOverhang) {
    const RECT box{4, 10, 200, 10 + 3 * h};
    const char* shown[] = {"dd", "cc", "bb", "aa"}; // top to bottom after adding aa..dd
    auto fill = [](GClipBoard& list, GGraphPrimitive& screen, const RECT& rect) {
        list.SetRect(rect);
        list.SetFont(TestFont());
        list.SetSurface(&screen);
        list.SetTextColor(0, 200, 0);
        list.SetSelectColor(200, 0, 0);
        for (const char* line : {"aa", "bb", "cc", "dd"}) {
            list.AddLine(line);
        }
        list.Select(1);
    };
    // Rows at top + row * h in the pen colour of their line.
    auto expect = [&](GGraphPrimitive& g, int first, int rows) {
        for (int row = 0; row < rows; ++row) {
            const int line = first + row;
            if (line == 1) {
                g.SetColor(200, 0, 0);
            } else {
                g.SetColor(0, 200, 0);
            }
            g.DrawText(TestFont(), box.left, box.top + row * h, shown[line], 0);
        }
    };
    struct Case {
        bool listBox;
        i32 topLine;
        int rows; // rows drawn
    } cases[] = {
        {false, 0, 2}, // a clip board draws a line only while it ends above the bottom
        {true, 0, 3},  // a list box draws while its top is above the bottom
        {true, 1, 3},
        {true, 2, 2}, // from the top line to the last line
    };
    for (const Case& c : cases) {
        GGraphPrimitive drawn, expected;
        Blank(drawn, 240, 10 + 5 * h);
        Blank(expected, 240, 10 + 5 * h);
        if (c.listBox) {
            GListBox list;
            fill(list, drawn, box);
            list.SetTopLine(c.topLine);
            list.Draw();
        } else {
            GClipBoard list;
            fill(list, drawn, box);
            list.Draw();
        }
        expect(expected, c.topLine, c.rows);
        EXPECT_EQ(Pixels(drawn), Pixels(expected))
            << (c.listBox ? "list box" : "clip board") << " from line " << c.topLine;
    }

    // With the background fill the rectangle is filled first.
    GGraphPrimitive drawn, expected;
    Blank(drawn, 240, 10 + 5 * h);
    Blank(expected, 240, 10 + 5 * h);
    GClipBoard list;
    fill(list, drawn, box);
    list.SetFillColor(0, 0, 90);
    list.fillBackground = 1;
    list.Draw();
    expected.SetColor(0, 0, 90);
    expected.FillRect(box);
    expect(expected, 0, 2);
    EXPECT_EQ(Pixels(drawn), Pixels(expected));
}

TEST_F(ControlDrawTest, MemoDrawsTheCurrentPageFromItsStart) {
    GMemo memo;
    memo.SetRect(0, 0, 300, h + 1); // one line fits; the next closes the page
    memo.SetFont(TestFont());
    memo.SetText("one\ntwo\nthree\nfour");
    ASSERT_EQ(memo.pageCount, 3); // one two | three four | (empty)
    struct Case {
        i32 page;
        std::vector<const char*> lines;
    } cases[] = {
        {0, {"one", "two"}}, {1, {"three", "four"}}, {2, {}}, {3, {}}, // no such page
    };
    for (const Case& c : cases) {
        GGraphPrimitive drawn, expected;
        Blank(drawn, 320, 4 * h);
        Blank(expected, 320, 4 * h);
        drawn.SetColor(255, 255, 255);
        expected.SetColor(255, 255, 255);
        memo.SetSurface(&drawn);
        memo.currentPage = c.page;
        memo.Draw();
        // The drawing stops below the bottom, so the line that closed the page still shows.
        for (size_t i = 0; i < c.lines.size(); ++i) {
            expected.DrawText(TestFont(), 0, static_cast<int>(i) * h, c.lines[i], 0);
        }
        EXPECT_EQ(Pixels(drawn), Pixels(expected)) << "page " << c.page;
    }
}

} // namespace
