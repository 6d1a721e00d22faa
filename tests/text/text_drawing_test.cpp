// Fonts and the text drawing of the drawing surfaces: the font table, aligned, clipped and
// word-wrapped text, and bitmap-font glyphs. Expected positions come from measured widths.
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Width(const GFont& font, const char* text, int length = -1) {
    SIZE s{0, 0};
    display.GetTextExtent(&font.gdiFont, text,
                          length < 0 ? static_cast<int>(std::strlen(text)) : length, &s);
    return s.cx;
}

int Height(const GFont& font) {
    SIZE s{0, 0};
    display.GetTextExtent(&font.gdiFont, "W", 1, &s);
    return s.cy;
}

TEXTMETRICA Metrics(const GFont& font) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font.gdiFont.font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteDC(dc);
    return tm;
}

// An off-screen surface of the given bytes per pixel, cleared to black, white pen.
struct Surface {
    GGraphPrimitive g;
    explicit Surface(int w = 640, int h = 480, int bytes = 3) {
        display.bytesPerPixel = bytes;
        display.bitsPerPixel = static_cast<u8>(bytes * 8);
        EXPECT_TRUE(g.CreateDib(&display, w, h));
        std::memset(g.pixels, 0, static_cast<size_t>(w) * h * bytes);
        g.SetColor(255, 255, 255);
    }
    std::vector<u8> Pixels() const {
        return std::vector<u8>(g.pixels, g.pixels + static_cast<size_t>(g.width) * g.height *
                                                        g.BytesPerPixel());
    }
    int InkCount() const {
        int n = 0;
        for (u8 b : Pixels())
            n += b != 0;
        return n;
    }
};

struct FontTable : testing::Test {
    void SetUp() override { CreateFonts(); }
    void TearDown() override { ReleaseFonts(); }
};

TEST_F(FontTable, SizesGiveTheLogicalHeightsAtTheFixedResolution) {
    // Tenths of a point at 88.9 pixels per inch: 80 -> 10 pixels per em, and so on.
    const int ems[kFontSizes] = {10, 11, 15, 22, 30};
    const u32 flags[kFontStyles] = {0, 1, 2, 4, 8};
    for (int family = 0; family < kFontFamilies; ++family)
        for (int size = 0; size < kFontSizes; ++size)
            for (int style = 0; style < kFontStyles; ++style) {
                SCOPED_TRACE(std::to_string(family) + "/" + std::to_string(size) + "/" +
                             std::to_string(style));
                const GFont& font = fonts[family][size][style];
                ASSERT_EQ(font.kind, GFont::Gdi);
                ASSERT_NE(font.gdiFont.font, nullptr);
                EXPECT_EQ(font.gdiFont.attributes, flags[style]);
                TEXTMETRICA tm = Metrics(font);
                EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, ems[size]);
                EXPECT_EQ(Height(font), tm.tmHeight);
                EXPECT_EQ(tm.tmItalic != 0, style == 2);
                EXPECT_EQ(tm.tmUnderlined != 0, style == 3);
                EXPECT_EQ(tm.tmStruckOut != 0, style == 4);
            }
    const GFont& stencil = fonts[3][4][1];
    EXPECT_EQ(stencil.gdiFont.height, 240);
    EXPECT_EQ(stencil.gdiFont.attributes, 1u);
    EXPECT_EQ(Metrics(stencil).tmWeight, FW_BOLD);
    // Families are distinct faces.
    EXPECT_NE(Width(fonts[0][2][0], "Wide iii"), Width(fonts[1][2][0], "Wide iii"));
    EXPECT_NE(Width(fonts[1][2][0], "Wide iii"), Width(fonts[2][2][0], "Wide iii"));
}

TEST_F(FontTable, ReleaseLeavesNoFontBehind) {
    ReleaseFonts();
    for (auto& family : fonts)
        for (auto& size : family)
            for (GFont& font : size)
                ASSERT_EQ(font.gdiFont.font, nullptr);
    // A released font measures nothing and draws nothing.
    Surface s(100, 40);
    s.g.DrawText(&fonts[2][2][0], 0, 0, "Gone", 0);
    EXPECT_EQ(s.InkCount(), 0);
    EXPECT_EQ(Width(fonts[2][2][0], "Gone"), 0);
}

TEST(GFontTest, AWidthScalesTheCharacters) {
    GFont natural, wide, narrow;
    natural.CreateGdiFont(&display, "Arial", 0, 120, 0);
    wide.CreateGdiFont(&display, "Arial", 240, 120, 0);
    narrow.CreateGdiFont(&display, "Arial", 60, 120, 0);
    EXPECT_GT(Width(wide, "Hello there"), Width(natural, "Hello there") * 3 / 2);
    EXPECT_LT(Width(narrow, "Hello there"), Width(natural, "Hello there") * 3 / 4);
    EXPECT_EQ(Height(wide), Height(natural));
    // At the device's resolution (96 pixels per inch) 9 points are 12 pixels per em.
    GFont device;
    display.CreateFont(&device.gdiFont, "Arial", 0, 90, 0, true);
    TEXTMETRICA tm = Metrics(device);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
    // Made again, the font replaces the one it had.
    natural.CreateGdiFont(&display, "Arial", 0, 240, 1);
    EXPECT_EQ(Metrics(natural).tmWeight, FW_BOLD);
}

// ---- word wrap -----------------------------------------------------------------------------
struct Wrap : testing::Test {
    GFont font;
    void SetUp() override { font.CreateGdiFont(&display, "Times New Roman", 0, 120, 0); }
    // Every line of text for a box of the given width, as WrapLine breaks it.
    std::vector<std::string> Lines(const char* text, int boxWidth) {
        std::vector<std::string> lines;
        WrappedLine line;
        const char* pos = text;
        while (*pos != 0 && *pos != '\f') {
            WrapLine(&font, pos, boxWidth, &line);
            EXPECT_TRUE(line.next > pos || *line.next == 0) << "no progress at " << pos;
            if (line.next == pos)
                break;
            lines.push_back(line.text);
            pos = line.next;
            if (lines.size() > 10000)
                break;
        }
        return lines;
    }
};

using LineList = std::vector<std::string>;

TEST_F(Wrap, LinesBreakBetweenWordsMeasuredWithoutTheirLastCharacter) {
    // Wide enough for "AB C" minus one pixel: the line as measured ("AB C") does not fit.
    int w = Width(font, "AB C") - 1;
    ASSERT_GE(w, Width(font, "AB"));
    EXPECT_EQ(Lines("AB CD", w), (LineList{"AB", "CD"}));
    // Exactly the measured width fits, though "D" then reaches past the edge.
    EXPECT_EQ(Lines("AB CD", Width(font, "AB C")), (LineList{"AB CD"}));
    // The remembered width is the line's without its last character.
    WrappedLine line;
    WrapLine(&font, "AB CD", w, &line);
    EXPECT_EQ(line.width, Width(font, "A"));
    EXPECT_EQ(line.size.cy, Height(font));
}

TEST_F(Wrap, BreaksTabsAndSpaces) {
    const int wide = 10000;
    struct Case {
        const char* text;
        LineList lines;
    } cases[] = {
        {"one\r\ntwo", {"one", "two"}},
        {"one\ntwo", {"one", "two"}},
        {"one\rtwo", {"one", "two"}}, // a lone carriage return loses no character
        {"one\n\ntwo", {"one", "", "two"}},
        {"one\ftwo", {"one"}},
        {"   lead   trail", {"lead   trail"}},
        {"a\tb", {"a     b"}},
        {"\tb", {"     b"}},
        {"", {}},
        {"end\r", {"end"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, wide), c.lines) << c.text;
}

TEST_F(Wrap, AWordWiderThanTheBoxIsCutOnALineOfItsOwn) {
    const char* word = "Unbreakablewordhere";
    int w = Width(font, "Unbreak");
    LineList lines = Lines("to Unbreakablewordhere now", w);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "to");
    EXPECT_EQ(lines[2], "now");
    // The cut keeps the longest start of the word that fits as lines are measured.
    const std::string& cut = lines[1];
    ASSERT_GT(cut.size(), 1u);
    EXPECT_EQ(std::string(word).substr(0, cut.size()), cut);
    EXPECT_LE(Width(font, cut.c_str(), static_cast<int>(cut.size()) - 1), w);
    EXPECT_GT(Width(font, cut.c_str(), static_cast<int>(cut.size())), w);
    // Even boxes too narrow for any character end: every word gives one line.
    EXPECT_EQ(Lines("ab cd\nef", 0).size(), 3u);
    EXPECT_EQ(Lines("ab cd\nef", -50).size(), 3u);
    // A tab that cannot fit is cut too.
    EXPECT_EQ(Lines("\t", Width(font, "  ")).size(), 1u);
}

TEST_F(Wrap, LinesHoldAtMostTheBufferLessItsTerminator) {
    std::string text(3000, 'i');
    size_t total = 0;
    for (const std::string& line : Lines(text.c_str(), 1 << 30)) {
        EXPECT_LE(line.size(), static_cast<size_t>(kWrapLineSize - 1));
        total += line.size();
    }
    EXPECT_EQ(total, text.size());
    // A full line keeps its measured width, so that it can be aligned.
    WrappedLine full;
    WrapLine(&font, text.c_str(), 1 << 30, &full);
    ASSERT_EQ(full.length, kWrapLineSize - 1);
    EXPECT_EQ(full.width, Width(font, text.c_str(), kWrapLineSize - 2));
}

// ---- drawing ---------------------------------------------------------------------------------
struct Drawing : testing::Test {
    GFont font;
    void SetUp() override { font.CreateGdiFont(&display, "Arial", 0, 120, 0); }
};

TEST_F(Drawing, AlignmentsPlaceTheMeasuredText) {
    const char* text = "Centre me";
    int w = Width(font, text), h = Height(font);
    struct Case {
        int align, x, y;
        int expectX, expectY;
    } cases[] = {
        {0, 100, 50, 100, 50},
        {1, 300, 50, 300 - w, 50},
        {2, 300, 200, 300 - w / 2, 200 - h / 2},
        {7, 20, 30, 20, 30},
    };
    for (const Case& c : cases) {
        Surface drawn, expected;
        drawn.g.DrawText(&font, c.x, c.y, text, c.align);
        expected.g.DrawText(&font, c.expectX, c.expectY, text, 0);
        EXPECT_GT(drawn.InkCount(), 0);
        EXPECT_EQ(drawn.Pixels(), expected.Pixels()) << "align " << c.align;
    }
}

TEST_F(Drawing, WrappedLinesAreAlignedInTheirBox) {
    // Right alignment in {10, 360, 629, 479} ends the line as measured at 629; centring puts it
    // in the middle of 10..629.
    const RECT box{10, 360, 629, 479};
    const char* text = "Short line";
    int measured = Width(font, text, static_cast<int>(std::strlen(text)) - 1);
    struct Case {
        int align, x;
    } cases[] = {{0, 10}, {1, 629 - measured}, {2, 10 + (619 - measured) / 2}};
    for (const Case& c : cases) {
        Surface drawn, expected;
        drawn.g.DrawTextBox(&font, box, text, c.align);
        expected.g.DrawText(&font, c.x, 360, text, 0);
        EXPECT_EQ(drawn.Pixels(), expected.Pixels()) << "align " << c.align;
    }
}

TEST_F(Drawing, WrappedLinesStepByTheirMeasuredHeight) {
    int h = Height(font);
    Surface drawn, expected;
    // "A" alone is not measured and adds no height: "BC" is drawn at the same y; the space at
    // the start of the third line is dropped.
    int w = Width(font, "BC D") - 1;
    drawn.g.DrawTextBox(&font, RECT{5, 7, 5 + w, 400}, "A\nBC DE\fnot drawn", 0);
    expected.g.DrawText(&font, 5, 7, "A", 0);
    expected.g.DrawText(&font, 5, 7, "BC", 0);
    expected.g.DrawText(&font, 5, 7 + h, "DE", 0);
    EXPECT_EQ(drawn.Pixels(), expected.Pixels());
    // Lines stop once y is past the bottom; the line that starts at the bottom is drawn.
    Surface three, two;
    three.g.DrawTextBox(&font, RECT{0, 0, 600, 2 * h}, "one\ntwo\nthree\nfour", 0);
    two.g.DrawTextBox(&font, RECT{0, 0, 600, 2 * h}, "one\ntwo\nthree", 0);
    EXPECT_EQ(three.Pixels(), two.Pixels());
    Surface blank;
    blank.g.DrawTextBox(&font, RECT{0, 0, 600, 2 * h}, "\n\nthree", 0);
    EXPECT_GT(blank.InkCount(), 0);
}

TEST_F(Drawing, ClippedTextLosesCharactersFromItsEnd) {
    // A six-letter word with maxX just below the end of its first five letters draws four.
    int x = 40;
    int maxX = x + Width(font, "Abcde") - 1;
    Surface drawn, expected;
    drawn.g.DrawTextClipped(&font, x, maxX, 10, "Abcdef");
    expected.g.DrawText(&font, x, 10, "Abcd", 0);
    EXPECT_EQ(drawn.Pixels(), expected.Pixels());
    Surface none;
    none.g.DrawTextClipped(&font, x, x - 1, 10, "Abcdef");
    EXPECT_EQ(none.InkCount(), 0);
}

TEST_F(Drawing, FontsWithoutAFaceOrHeightShowNothing) {
    GFont unmade; // a GDI font that was never created: no height
    unmade.kind = GFont::Gdi;
    GFont none; // neither kind
    Surface s;
    for (const GFont* f : {static_cast<const GFont*>(&unmade), static_cast<const GFont*>(&none),
                           static_cast<const GFont*>(nullptr)}) {
        s.g.DrawTextBox(f, RECT{0, 0, 600, 400}, "Some words\nand more", 0);
        s.g.DrawText(f, 10, 10, "Text", 2);
        s.g.DrawTextClipped(f, 10, 600, 10, "Text");
    }
    s.g.DrawText(&font, 10, 10, nullptr, 0);
    s.g.DrawTextBox(&font, RECT{0, 0, 600, 400}, nullptr, 0);
    EXPECT_EQ(s.InkCount(), 0);
}

TEST_F(Drawing, PenColourAtEachDepth) {
    struct Case {
        int bytes;
        std::vector<u8> pixel;
    } cases[] = {
        {3, {0x30, 0x60, 0xC0}}, // blue, green, red
        {2, {0x06, 0xC3}},       // packed 5-6-5
        {1, {0x70}},             // the nearest grey of the section's ramp: (0xC0+0x60+0x30)/3
    };
    for (const Case& c : cases) {
        display.PixelFormatCode = 0;
        Surface s(80, 30, c.bytes);
        s.g.SetColor(0xC0, 0x60, 0x30);
        s.g.DrawText(&font, -3, -4, "Mw", 0);
        int inked = 0;
        for (int i = 0; i < 80 * 30; ++i) {
            const u8* p = s.g.pixels + i * c.bytes;
            bool any = false;
            for (int b = 0; b < c.bytes; ++b)
                any |= p[b] != 0;
            if (!any)
                continue;
            ++inked;
            ASSERT_EQ(std::vector<u8>(p, p + c.bytes), c.pixel) << c.bytes << " bytes";
        }
        EXPECT_GT(inked, 10);
    }
}

// ---- bitmap fonts ------------------------------------------------------------------------------
// A two-glyph font (space and "!"), 5 x 2 pixels each, written to the working directory.
std::string WriteGlyphFile() {
    std::vector<u8> bytes;
    auto u32le = [&](u32 v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<u8>(v >> (8 * i)));
    };
    u32le(2);
    u32le(0);
    u32le(0);
    u32le(5);
    u32le(2);
    u32le(0);
    u32le(6);
    const u8 frames[] = {0, 5, 0, 0, 5, 0,                       // space: transparent
                         2, 1, 2, 0, 3, 3, 0, 2, 0, 3, 1, 1, 1}; // "!"
    bytes.insert(bytes.end(), std::begin(frames), std::end(frames));
    std::vector<u8> palette(768, 0);
    const u8 colours[4][3] = {{0, 0, 0}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    for (int i = 0; i < 4; ++i)
        std::memcpy(&palette[3 * i], colours[i], 3);
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    const std::string name = "d1_test_glyphs.gef";
    FILE* f = std::fopen(name.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return name;
}

TEST(BitmapFont, GlyphsAreDecodedClippedWithTransparentFills) {
    std::string path = WriteGlyphFile();
    GFont font;
    ASSERT_EQ(font.LoadBitmapFont(path.c_str()), 0);
    std::remove(path.c_str());
    EXPECT_EQ(font.kind, GFont::Bitmap);
    Surface s(8, 4);
    std::memset(s.g.pixels, 0xEE, 8 * 4 * 3);
    EXPECT_EQ(s.g.DrawGlyph24(&font, 1, 1, '!'), 2);
    auto at = [&](int x, int y) {
        const u8* p = s.g.pixels + (y * 8 + x) * 3;
        return std::vector<u8>(p, p + 3);
    };
    const std::vector<u8> untouched{0xEE, 0xEE, 0xEE}, c1{10, 20, 30}, c2{40, 50, 60},
        c3{70, 80, 90};
    EXPECT_EQ(at(1, 1), c1);
    EXPECT_EQ(at(2, 1), c2);
    EXPECT_EQ(at(3, 1), c3);
    EXPECT_EQ(at(5, 1), c3);
    EXPECT_EQ(at(1, 2), untouched); // transparent fill
    EXPECT_EQ(at(3, 2), c1);
    EXPECT_EQ(at(6, 1), untouched);
    // Characters without a glyph and below 32 draw nothing.
    EXPECT_EQ(s.g.DrawGlyph24(&font, 0, 0, 'A'), 0);
    EXPECT_EQ(s.g.DrawGlyph24(&font, 0, 0, 10), 0);
    // Clipped at the edges: the glyph's second column lands on (0, 0).
    std::memset(s.g.pixels, 0xEE, 8 * 4 * 3);
    s.g.DrawGlyph24(&font, -1, 0, '!');
    s.g.DrawGlyph24(&font, 6, 3, '!');
    EXPECT_EQ(at(0, 0), c2);
    EXPECT_EQ(at(6, 3), c1);
    EXPECT_EQ(at(7, 3), c2);
    // Text advances by the glyph width less 3; right alignment ends at x.
    std::memset(s.g.pixels, 0xEE, 8 * 4 * 3);
    s.g.DrawText(&font, 6, 0, "!!", 1);
    EXPECT_EQ(at(2, 0), c1);
    EXPECT_EQ(at(4, 0), c1);
    // Nothing on other depths, and nothing from the clipped and wrapped forms.
    Surface eight(8, 4, 1);
    eight.g.DrawText(&font, 0, 0, "!", 0);
    eight.g.DrawTextBox(&font, RECT{0, 0, 8, 4}, "!", 0);
    eight.g.DrawTextClipped(&font, 0, 8, 0, "!");
    EXPECT_EQ(eight.InkCount(), 0);
}

} // namespace
