// The GDI text layer on FreeType, drawn into device contexts over the test's own memory.
#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <string>
#include <vector>

namespace {

// A device context over a w x h picture of the given depth, with guard bytes all around so that
// a write outside the picture is seen.
struct Canvas {
    static constexpr int kGuard = 64;
    static constexpr BYTE kGuardByte = 0xA5;
    std::vector<BYTE> memory;
    HDC__ dc{HDC__::Memory};
    std::vector<PALETTEENTRY> palette;

    Canvas(int w, int h, int bits, DWORD r = 0, DWORD g = 0, DWORD b = 0) {
        int pitch = w * bits / 8;
        memory.assign(static_cast<size_t>(pitch) * h + 2 * kGuard, kGuardByte);
        std::memset(memory.data() + kGuard, 0, static_cast<size_t>(pitch) * h);
        dc.target.bits = memory.data() + kGuard;
        dc.target.width = w;
        dc.target.height = h;
        dc.target.pitch = pitch;
        dc.target.bitsPerPixel = bits;
        dc.target.redMask = r;
        dc.target.greenMask = g;
        dc.target.blueMask = b;
    }
    int Bytes() const { return dc.target.bitsPerPixel / 8; }
    const BYTE* At(int x, int y) const {
        return dc.target.bits + static_cast<ptrdiff_t>(y) * dc.target.pitch + x * Bytes();
    }
    bool Inked(int x, int y) const {
        for (int i = 0; i < Bytes(); ++i)
            if (At(x, y)[i] != 0)
                return true;
        return false;
    }
    bool GuardsIntact() const {
        size_t inner = static_cast<size_t>(dc.target.pitch) * dc.target.height;
        for (int i = 0; i < kGuard; ++i)
            if (memory[i] != kGuardByte || memory[kGuard + inner + i] != kGuardByte)
                return false;
        return true;
    }
    int InkCount() const {
        int n = 0;
        for (int y = 0; y < dc.target.height; ++y)
            for (int x = 0; x < dc.target.width; ++x)
                n += Inked(x, y);
        return n;
    }
};

HFONT MakeFont(const char* face, int height, int weight = 0, bool italic = false,
               bool underline = false, bool strikeOut = false) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

SIZE Extent(HDC dc, const char* text) {
    SIZE s{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &s));
    return s;
}

void Draw(HDC dc, int x, int y, const char* text) {
    EXPECT_TRUE(TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text))));
}

// The design metrics of a face file, read here independently of the layer.
struct FaceMetrics {
    int unitsPerEm = 0, winAscent = 0, winDescent = 0;
    bool ok = false;
};

FaceMetrics ReadFace(const char* file) {
    FaceMetrics m;
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0)
        return m;
    for (const char* dir :
         {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/"}) {
        FT_Face face;
        if (FT_New_Face(lib, (std::string(dir) + file).c_str(), 0, &face) != 0)
            continue;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        m.unitsPerEm = face->units_per_EM;
        m.winAscent = os2->usWinAscent;
        m.winDescent = os2->usWinDescent;
        m.ok = true;
        FT_Done_Face(face);
        break;
    }
    FT_Done_FreeType(lib);
    return m;
}

int Round(double v) {
    return static_cast<int>(v + 0.5);
}

TEST(GdiText, HeightsOfTheFontTableSizesAreTheFacesWindowsAscentPlusDescent) {
    struct Family {
        const char* face;
        const char* file;
    } families[] = {{"Courier New", "LiberationMono-Regular.ttf"},
                    {"Times New Roman", "LiberationSerif-Regular.ttf"},
                    {"Arial", "LiberationSans-Regular.ttf"},
                    {"Stensil", "LiberationSansNarrow-Bold.ttf"}};
    Canvas canvas(8, 8, 24);
    for (const Family& family : families) {
        FaceMetrics m = ReadFace(family.file);
        ASSERT_TRUE(m.ok) << family.file;
        int previous = 0;
        for (int height : {-10, -11, -15, -22, -30}) {
            SCOPED_TRACE(std::string(family.face) + " " + std::to_string(height));
            HFONT font = MakeFont(family.face, height);
            SelectObject(&canvas.dc, font);
            TEXTMETRICA tm{};
            ASSERT_TRUE(GetTextMetricsA(&canvas.dc, &tm));
            int em = -height;
            EXPECT_EQ(tm.tmAscent, Round(1.0 * m.winAscent * em / m.unitsPerEm));
            EXPECT_EQ(tm.tmDescent, Round(1.0 * m.winDescent * em / m.unitsPerEm));
            EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
            EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - em);
            EXPECT_EQ(Extent(&canvas.dc, "Wg").cy, tm.tmHeight);
            EXPECT_EQ(Extent(&canvas.dc, "").cx, 0);
            EXPECT_GT(tm.tmHeight, previous);
            previous = tm.tmHeight;
        }
    }
}

TEST(GdiText, PositiveHeightIsTheCellHeight) {
    Canvas canvas(8, 8, 24);
    for (int cell : {12, 20, 33}) {
        SelectObject(&canvas.dc, MakeFont("Arial", cell));
        TEXTMETRICA tm{};
        GetTextMetricsA(&canvas.dc, &tm);
        EXPECT_NEAR(tm.tmHeight, cell, 1) << cell;
    }
}

TEST(GdiText, WidthIsTheSumOfTheAdvancesWithoutKerning) {
    Canvas canvas(8, 8, 24);
    SelectObject(&canvas.dc, MakeFont("Times New Roman", -22));
    // Pairs that a kerning table would pull together.
    for (const char* pair : {"AV", "To", "Wa", "LT"}) {
        char first[2] = {pair[0], 0}, second[2] = {pair[1], 0};
        EXPECT_EQ(Extent(&canvas.dc, pair).cx,
                  Extent(&canvas.dc, first).cx + Extent(&canvas.dc, second).cx)
            << pair;
    }
    // A length shorter than the text measures only its start.
    SIZE part{};
    GetTextExtentPoint32A(&canvas.dc, "AVXYZ", 2, &part);
    EXPECT_EQ(part.cx, Extent(&canvas.dc, "AV").cx);
}

TEST(GdiText, DrawnTextAdvancesByTheMeasuredWidth) {
    // Drawing a text in one call and in two pieces, the second at the first's measured width,
    // gives the same pixels; the underline, drawn under the whole text, spans exactly the width.
    Canvas whole(200, 40, 24), pieces(200, 40, 24);
    HFONT font = MakeFont("Arial", -15, 0, false, true);
    for (Canvas* c : {&whole, &pieces}) {
        SelectObject(&c->dc, font);
        SetBkMode(&c->dc, TRANSPARENT);
        SetTextColor(&c->dc, RGB(255, 255, 255));
    }
    Draw(&whole.dc, 10, 5, "Hello, world");
    int first = Extent(&pieces.dc, "Hello,").cx;
    Draw(&pieces.dc, 10, 5, "Hello,");
    Draw(&pieces.dc, 10 + first, 5, " world");
    TEXTMETRICA tm{};
    GetTextMetricsA(&whole.dc, &tm);
    // The underline rows of the pieces overlap exactly where the whole line's is, so compare the
    // glyph area above the underline.
    int width = Extent(&whole.dc, "Hello, world").cx;
    for (int y = 0; y < 5 + tm.tmAscent; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(whole.Inked(x, y), pieces.Inked(x, y)) << x << "," << y;
    // Find the underline: the row below the baseline with the most ink.
    int bestRow = -1, bestCount = 0;
    for (int y = 5 + tm.tmAscent; y < 5 + tm.tmHeight; ++y) {
        int n = 0;
        for (int x = 0; x < 200; ++x)
            n += whole.Inked(x, y);
        if (n > bestCount) {
            bestCount = n;
            bestRow = y;
        }
    }
    ASSERT_GE(bestRow, 0);
    int left = -1, right = -1;
    for (int x = 0; x < 200; ++x)
        if (whole.Inked(x, bestRow)) {
            if (left < 0)
                left = x;
            right = x;
        }
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right - left + 1, width);
    EXPECT_EQ(bestCount, width);
}

TEST(GdiText, TextColourAtEachDepth) {
    struct Case {
        int bits;
        DWORD r, g, b;
        std::vector<BYTE> expected; // the bytes of one inked pixel
    } cases[] = {
        {24, 0, 0, 0, {0x30, 0x60, 0xC0}},          // blue, green, red
        {16, 0xF800, 0x07E0, 0x001F, {0x06, 0xC3}}, // 5-6-5
        {16, 0x7C00, 0x03E0, 0x001F, {0x86, 0x61}}, // 5-5-5
        {16, 0xF800, 0x07C0, 0x003F, {0x0C, 0xC3}}, // 5-5-6
        {8, 0, 0, 0, {7}},                          // nearest entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, red mask " + std::to_string(c.r));
        Canvas canvas(120, 30, c.bits, c.r, c.g, c.b);
        if (c.bits == 8) {
            // A palette where entry 7 is close to the colour and entry 200 is further away.
            canvas.palette.assign(256, PALETTEENTRY{0, 0, 0, 0});
            canvas.palette[7] = PALETTEENTRY{0xC8, 0x58, 0x38, 0};
            canvas.palette[200] = PALETTEENTRY{0xC0, 0x00, 0x00, 0};
            canvas.dc.target.palette = canvas.palette.data();
        }
        SelectObject(&canvas.dc, MakeFont("Courier New", -22, FW_BOLD));
        SetBkMode(&canvas.dc, TRANSPARENT);
        SetTextColor(&canvas.dc, RGB(0xC0, 0x60, 0x30));
        Draw(&canvas.dc, 2, 2, "Mm");
        int inked = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x)
                if (canvas.Inked(x, y)) {
                    ++inked;
                    ASSERT_EQ(std::vector<BYTE>(canvas.At(x, y), canvas.At(x, y) + canvas.Bytes()),
                              c.expected);
                }
        EXPECT_GT(inked, 20);
    }
}

TEST(GdiText, EightBitWithoutAPaletteMatchesTheGreyRamp) {
    Canvas canvas(60, 30, 8);
    SelectObject(&canvas.dc, MakeFont("Arial", -15, FW_BOLD));
    SetTextColor(&canvas.dc, RGB(90, 100, 110));
    SetBkMode(&canvas.dc, TRANSPARENT);
    Draw(&canvas.dc, 0, 0, "H");
    ASSERT_GT(canvas.InkCount(), 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (canvas.Inked(x, y)) {
                ASSERT_EQ(*canvas.At(x, y), 100);
            }
}

TEST(GdiText, TextIsClippedAtEveryEdgeOfItsTarget) {
    // The same text drawn on a large target and, shifted over each edge, on a small one: the
    // small one shows exactly the overlapping part and nothing is written outside it.
    HFONT font = MakeFont("Times New Roman", -30, FW_BOLD, true);
    const char* text = "Wgjq";
    Canvas big(200, 100, 24);
    SelectObject(&big.dc, font);
    SetTextColor(&big.dc, RGB(255, 255, 255));
    SetBkMode(&big.dc, TRANSPARENT);
    Draw(&big.dc, 50, 30, text);
    ASSERT_TRUE(big.GuardsIntact());
    const int w = 40, h = 20;
    for (int depth : {8, 16, 24}) {
        for (POINT at : {POINT{-60, -35}, POINT{-70, 0}, POINT{-60, -50}, POINT{5, -40},
                         POINT{-80, -40}, POINT{-1000, 5}, POINT{1000, 5}, POINT{5, 1000}}) {
            SCOPED_TRACE(std::to_string(depth) + " at " + std::to_string(at.x) + "," +
                         std::to_string(at.y));
            Canvas small(w, h, depth);
            SelectObject(&small.dc, font);
            SetTextColor(&small.dc, RGB(255, 255, 255));
            SetBkMode(&small.dc, TRANSPARENT);
            Draw(&small.dc, 50 + at.x, 30 + at.y, text);
            EXPECT_TRUE(small.GuardsIntact());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int bx = x - at.x, by = y - at.y;
                    bool expected = bx >= 0 && by >= 0 && bx < 200 && by < 100 && big.Inked(bx, by);
                    ASSERT_EQ(small.Inked(x, y), expected) << x << "," << y;
                }
        }
    }
}

TEST(GdiText, BackgroundModes) {
    Canvas canvas(100, 30, 24);
    SelectObject(&canvas.dc, MakeFont("Arial", -15));
    SetTextColor(&canvas.dc, RGB(255, 0, 0));
    SetBkColor(&canvas.dc, RGB(0, 0, 255));
    SIZE s = Extent(&canvas.dc, "ab");
    // A new DC paints its background; transparent text leaves it as it was.
    Draw(&canvas.dc, 3, 2, "ab");
    EXPECT_EQ(canvas.InkCount(), s.cx * s.cy);
    EXPECT_EQ(canvas.At(3, 2)[0], 255);
    EXPECT_EQ(SetBkMode(&canvas.dc, TRANSPARENT), OPAQUE);
    Canvas clear(100, 30, 24);
    clear.dc.font = canvas.dc.font;
    SetBkMode(&clear.dc, TRANSPARENT);
    Draw(&clear.dc, 3, 2, "ab");
    EXPECT_LT(clear.InkCount(), s.cx * s.cy / 2);
}

TEST(GdiText, StylesUseTheirOwnFacesAndLines) {
    Canvas canvas(8, 8, 24);
    auto width = [&](HFONT font) {
        SelectObject(&canvas.dc, font);
        return Extent(&canvas.dc, "Hello there").cx;
    };
    int regular = width(MakeFont("Arial", -22));
    EXPECT_GT(width(MakeFont("Arial", -22, FW_BOLD)), regular);
    EXPECT_NE(width(MakeFont("Times New Roman", -22)), regular);
    // Courier is fixed pitch: every character advances alike.
    SelectObject(&canvas.dc, MakeFont("Courier New", -22));
    EXPECT_EQ(Extent(&canvas.dc, "iiii").cx, Extent(&canvas.dc, "MMMM").cx);
    // The stencil face is narrow and bold.
    int stencil = width(MakeFont("Stensil", -22));
    EXPECT_LT(stencil, width(MakeFont("Arial", -22, FW_BOLD)));
    TEXTMETRICA tm{};
    GetTextMetricsA(&canvas.dc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);

    // Strike-out adds a line through the letters' middle, underline one below the baseline.
    HFONT plain = MakeFont("Arial", -22), struck = MakeFont("Arial", -22, 0, false, false, true);
    HFONT under = MakeFont("Arial", -22, 0, false, true);
    auto rowsWithFullLine = [&](HFONT font) {
        Canvas c(100, 40, 24);
        SelectObject(&c.dc, font);
        SetBkMode(&c.dc, TRANSPARENT);
        SetTextColor(&c.dc, RGB(255, 255, 255));
        Draw(&c.dc, 0, 0, "nn nn");
        int w = Extent(&c.dc, "nn nn").cx;
        std::vector<int> rows;
        for (int y = 0; y < 40; ++y) {
            int n = 0;
            for (int x = 0; x < w; ++x)
                n += c.Inked(x, y);
            if (n == w)
                rows.push_back(y);
        }
        return rows;
    };
    SelectObject(&canvas.dc, plain);
    GetTextMetricsA(&canvas.dc, &tm);
    EXPECT_TRUE(rowsWithFullLine(plain).empty());
    auto strikeRows = rowsWithFullLine(struck);
    ASSERT_FALSE(strikeRows.empty());
    EXPECT_LT(strikeRows.back(), tm.tmAscent);
    EXPECT_GT(strikeRows.front(), tm.tmAscent / 3);
    auto underRows = rowsWithFullLine(under);
    ASSERT_FALSE(underRows.empty());
    EXPECT_GE(underRows.front(), tm.tmAscent);
    EXPECT_LT(underRows.back(), tm.tmHeight);
}

TEST(GdiText, TheSerifEKeepsTheSerifsOfItsArms) {
    // Drawn one bit a pixel, a serif E is told from an I by the serifs at the ends of its top and
    // bottom arms, turned towards the middle: ink just below the top row's last inked pixel and
    // just above the bottom row's. The info bar's names and figures are the bold at 11 pixels.
    for (int weight : {0, FW_BOLD}) {
        for (int height : {-11, -15, -22}) {
            SCOPED_TRACE(std::to_string(weight) + " " + std::to_string(height));
            Canvas c(40, 40, 24);
            SelectObject(&c.dc, MakeFont("Times New Roman", height, weight));
            SetBkMode(&c.dc, TRANSPARENT);
            SetTextColor(&c.dc, RGB(255, 255, 255));
            Draw(&c.dc, 5, 5, "E");
            auto lastInked = [&](int y) {
                int last = -1;
                for (int x = 0; x < 40; ++x)
                    if (c.Inked(x, y))
                        last = x;
                return last;
            };
            int top = -1, bottom = -1;
            for (int y = 0; y < 40; ++y)
                if (lastInked(y) >= 0) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
            ASSERT_GT(bottom, top + 4);
            EXPECT_TRUE(c.Inked(lastInked(top), top + 1));
            EXPECT_TRUE(c.Inked(lastInked(bottom), bottom - 1));
        }
    }
}

TEST(GdiText, CodePage1252) {
    // Bytes 0x80..0x9F are not Latin-1 control codes in 1252: each has its own glyph.
    Canvas canvas(40, 40, 24);
    SelectObject(&canvas.dc, MakeFont("Arial", -22));
    SetBkMode(&canvas.dc, TRANSPARENT);
    SetTextColor(&canvas.dc, RGB(255, 255, 255));
    auto pixels = [&](const char* text) {
        std::memset(canvas.dc.target.bits, 0, 40 * 40 * 3);
        Draw(&canvas.dc, 2, 2, text);
        return std::vector<BYTE>(canvas.dc.target.bits, canvas.dc.target.bits + 40 * 40 * 3);
    };
    auto notdef = pixels("\x81"); // unassigned in 1252
    for (const char* c : {"\x80", "\x8C", "\x99", "\x9F", "\xE9"}) {
        auto p = pixels(c);
        EXPECT_NE(p, notdef) << static_cast<int>(static_cast<unsigned char>(c[0]));
        EXPECT_GT(canvas.InkCount(), 10);
    }
    // The euro sign, the 1252 quotes and the dashes are different glyphs.
    EXPECT_NE(pixels("\x80"), pixels("\x93"));
    EXPECT_NE(pixels("\x96"), pixels("\x97"));
    EXPECT_EQ(Extent(&canvas.dc, "\x97").cx, Extent(&canvas.dc, "\x97").cx);
    EXPECT_GT(Extent(&canvas.dc, "\x97").cx, Extent(&canvas.dc, "\x96").cx);
}

TEST(GdiText, JustificationWidensTheBreaks) {
    Canvas canvas(200, 30, 24);
    SelectObject(&canvas.dc, MakeFont("Arial", -15));
    int plain = Extent(&canvas.dc, "a b c").cx;
    SetTextJustification(&canvas.dc, 7, 2);
    EXPECT_EQ(Extent(&canvas.dc, "a b c").cx, plain + 7);
    SetTextJustification(&canvas.dc, 0, 0);
    EXPECT_EQ(Extent(&canvas.dc, "a b c").cx, plain);
}

TEST(GdiText, OriginsSavedStatesAndDeviceToLogical) {
    Canvas a(100, 40, 24), b(100, 40, 24);
    HFONT font = MakeFont("Arial", -15);
    for (Canvas* c : {&a, &b}) {
        SelectObject(&c->dc, font);
        SetBkMode(&c->dc, TRANSPARENT);
        SetTextColor(&c->dc, RGB(255, 255, 255));
    }
    Draw(&a.dc, 20, 10, "Xy");
    int level = SaveDC(&b.dc);
    EXPECT_EQ(level, 1);
    SetViewportOrgEx(&b.dc, 30, 12, nullptr);
    SetWindowOrgEx(&b.dc, 10, 2, nullptr);
    SetTextColor(&b.dc, RGB(1, 2, 3));
    POINT p{30, 12};
    DPtoLP(&b.dc, &p, 1);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 2);
    EXPECT_TRUE(RestoreDC(&b.dc, -1));
    EXPECT_FALSE(RestoreDC(&b.dc, -1));
    EXPECT_EQ(b.dc.textColor, RGB(255, 255, 255));
    SetViewportOrgEx(&b.dc, 30, 12, nullptr);
    SetWindowOrgEx(&b.dc, 10, 2, nullptr);
    Draw(&b.dc, 0, 0, "Xy");
    EXPECT_EQ(a.memory, b.memory);
    SetViewportOrgEx(&b.dc, 0, 0, nullptr);
    SetWindowOrgEx(&b.dc, 0, 0, nullptr);
    p = POINT{7, 9};
    DPtoLP(&b.dc, &p, 1);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 9);
}

TEST(GdiText, DcsWithoutPixelsOrFontsMeasureAndDrawSafely) {
    // A window DC has no pixels: it measures, and drawing is a harmless no-op.
    HDC__ window(HDC__::Window);
    SelectObject(&window, MakeFont("Arial", -15));
    SIZE s = Extent(&window, "abc");
    EXPECT_GT(s.cx, 0);
    EXPECT_TRUE(TextOutA(&window, 0, 0, "abc", 3));
    // With no font selected the system font is used.
    Canvas canvas(100, 30, 24);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(&canvas.dc, &tm));
    EXPECT_NEAR(tm.tmHeight, 16, 1);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    // The system font is the stock one.
    TEXTMETRICA stock{};
    SelectObject(&canvas.dc, GetStockObject(SYSTEM_FONT));
    ASSERT_TRUE(GetTextMetricsA(&canvas.dc, &stock));
    EXPECT_EQ(stock.tmHeight, tm.tmHeight);
    // Bad arguments are refused.
    EXPECT_FALSE(GetTextExtentPoint32A(&canvas.dc, nullptr, 3, &s));
    EXPECT_FALSE(TextOutA(&canvas.dc, 0, 0, "abc", -1));
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "abc", 3));
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
    // A face name without its terminator is read only within its field.
    LOGFONTA lf{};
    lf.lfHeight = -15;
    std::memset(lf.lfFaceName, 'x', LF_FACESIZE);
    HFONT unterminated = CreateFontIndirectA(&lf);
    ASSERT_NE(unterminated, nullptr);
    SelectObject(&canvas.dc, unterminated);
    EXPECT_GT(Extent(&canvas.dc, "abc").cx, 0);
}

} // namespace
