// GDI fonts and text on FreeType: CreateFontIndirectA, the text metrics and extents, TextOutA, and
// the device-context state calls that text drawing uses (saved states, origins, colours, modes).
//
// The Windows families map to metric-compatible faces: "Courier New" to Liberation Mono, "Times
// New Roman" to Liberation Serif, "Arial" to Liberation Sans, and "Stensil" (a bold stencil face)
// to Liberation Sans Narrow Bold. Glyphs are rendered without anti-aliasing, so that 8-bit targets
// get exact palette colours; text is code page 1252.
#include "platform/gdi.h"
#include "platform/internal.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// ---- code page 1252 -----------------------------------------------------------------------------
// 0x80..0x9F are the only bytes where 1252 differs from Latin-1; the five unassigned bytes keep
// their own value, as Windows' conversion does.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CodePoint1252(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F)
        return kCp1252High[c - 0x80];
    return c;
}

// ---- faces --------------------------------------------------------------------------------------
// One loaded font file, shared by every font made from it. Faces are loaded on first use and
// released by ReleaseFontFaces at shut-down.
struct FaceFile {
    std::string fileName;
    FT_Face face = nullptr;
    bool tried = false;
    // Design metrics, in font units.
    int unitsPerEm = 2048;
    int winAscent = 0;
    int winDescent = 0;
    int avgCharWidth = 0;
    int lineGap = 0;
    int strikeoutPosition = 0;
    int strikeoutSize = 0;
    int underlinePosition = 0;
    int underlineThickness = 0;
    int maxAdvance = 0;
    bool fixedPitch = false;
};

FT_Library library = nullptr;
bool libraryTried = false;

enum Family { Mono, Serif, Sans, Narrow, FamilyCount };
enum Style { Regular, Bold, Italic, BoldItalic, StyleCount };

const char* const kFileNames[FamilyCount][StyleCount] = {
    {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
     "LiberationMono-BoldItalic.ttf"},
    {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
     "LiberationSerif-BoldItalic.ttf"},
    {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
     "LiberationSans-BoldItalic.ttf"},
    // The stencil face is bold in every style.
    {"LiberationSansNarrow-Bold.ttf", "LiberationSansNarrow-Bold.ttf",
     "LiberationSansNarrow-BoldItalic.ttf", "LiberationSansNarrow-BoldItalic.ttf"},
};

const char* const kFontDirectories[] = {"/usr/share/fonts/truetype/liberation2/",
                                        "/usr/share/fonts/truetype/liberation/"};

// Files taken from the older directory first. The 2.x serif bold's own hinting, rendered one bit a
// pixel, draws the E at 10 and 11 pixels (the tactical info bar's names and figures) without the
// serifs at the ends of its arms, so that "Enemy" reads "Inemy"; the 1.x file has the same metrics
// and the same hinted advances and draws the E with them.
const char* const kOlderFileFirst[] = {"LiberationSerif-Bold.ttf"};

bool OlderFileFirst(const char* fileName) {
    for (const char* name : kOlderFileFirst)
        if (std::strcmp(name, fileName) == 0)
            return true;
    return false;
}

// Faces by file name (two styles of the stencil face share a file).
std::vector<std::unique_ptr<FaceFile>>* faceFiles = nullptr;

FaceFile* LoadFace(const char* fileName) {
    if (!faceFiles)
        faceFiles = new std::vector<std::unique_ptr<FaceFile>>();
    for (auto& f : *faceFiles)
        if (f->fileName == fileName)
            return f->face ? f.get() : nullptr;
    faceFiles->push_back(std::make_unique<FaceFile>());
    FaceFile* file = faceFiles->back().get();
    file->fileName = fileName;
    if (!libraryTried) {
        libraryTried = true;
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            std::fprintf(stderr, "gdi: FreeType could not be started\n");
        }
    }
    if (!library)
        return nullptr;
    constexpr int kDirectories = static_cast<int>(std::size(kFontDirectories));
    const bool olderFirst = OlderFileFirst(fileName);
    for (int i = 0; i < kDirectories; ++i) {
        const char* dir = kFontDirectories[olderFirst ? kDirectories - 1 - i : i];
        std::string path = std::string(dir) + fileName;
        if (FT_New_Face(library, path.c_str(), 0, &file->face) == 0)
            break;
        file->face = nullptr;
    }
    if (!file->face) {
        std::fprintf(stderr, "gdi: font file %s not found\n", fileName);
        return nullptr;
    }
    FT_Face face = file->face;
    file->unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
    file->underlinePosition = face->underline_position;
    file->underlineThickness = face->underline_thickness;
    file->maxAdvance = face->max_advance_width;
    file->fixedPitch = FT_IS_FIXED_WIDTH(face);
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        file->winAscent = os2->usWinAscent;
        file->winDescent = os2->usWinDescent;
        file->avgCharWidth = os2->xAvgCharWidth;
        file->strikeoutPosition = os2->yStrikeoutPosition;
        file->strikeoutSize = os2->yStrikeoutSize;
    } else {
        file->winAscent = face->ascender;
        file->winDescent = -face->descender;
        file->avgCharWidth = face->max_advance_width / 2;
        file->strikeoutPosition = file->unitsPerEm / 4;
        file->strikeoutSize = file->underlineThickness;
    }
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        int hheaHeight = hhea->Ascender - hhea->Descender + hhea->Line_Gap;
        file->lineGap = std::max(0, hheaHeight - (file->winAscent + file->winDescent));
    }
    return file;
}

Family FamilyOfFace(const char* name) {
    using platform::detail::EqualNoCase;
    if (EqualNoCase(name, "Courier New") || EqualNoCase(name, "Courier"))
        return Mono;
    if (EqualNoCase(name, "Times New Roman") || EqualNoCase(name, "Times"))
        return Serif;
    if (EqualNoCase(name, "Stensil"))
        return Narrow;
    // "Arial", "System" and any face that is not installed.
    return Sans;
}

int Scale(int units, int pixels, int unitsPerEm) {
    return static_cast<int>(std::lround(static_cast<double>(units) * pixels / unitsPerEm));
}

// ---- fonts --------------------------------------------------------------------------------------
struct Glyph {
    bool loaded = false;
    int width = 0, height = 0; // the mask's size
    int left = 0, top = 0;     // from the pen position on the baseline; top is upwards
    int advance = 0;
    std::vector<BYTE> mask; // width x height, 1 where the glyph is inked
};

struct GdiFont : HGDIOBJ__ {
    GdiFont() : HGDIOBJ__(Font) {}
    ~GdiFont() override;
    LOGFONTA logFont{};
    FaceFile* file = nullptr; // null: the face could not be loaded, the font measures 0
    int emPixels = 0;         // vertical pixels per em
    int emPixelsX = 0;        // horizontal pixels per em (differs when a width was asked)
    TEXTMETRICA metrics{};
    int underlineOffset = 0, underlineSize = 0; // below the baseline
    int strikeoutOffset = 0, strikeoutSize = 0; // above the baseline
    std::array<Glyph, 256> glyphs;
};

// Every live font this file made: a DC's font slot is only trusted when it is one of these, so a
// deleted or foreign object falls back to the system font rather than being read.
std::unordered_set<const HGDIOBJ__*>* liveFonts = nullptr;

// The font whose size was last set on its (shared) FT_Face.
const GdiFont* sizedFont = nullptr;

GdiFont::~GdiFont() {
    if (liveFonts)
        liveFonts->erase(this);
    // A font made later at the same address must set its own size.
    if (sizedFont == this)
        sizedFont = nullptr;
}

bool SetFaceSize(const GdiFont* font) {
    if (!font->file || font->emPixels <= 0)
        return false;
    if (sizedFont == font)
        return true;
    if (FT_Set_Pixel_Sizes(font->file->face, font->emPixelsX, font->emPixels) != 0)
        return false;
    sizedFont = font;
    return true;
}

void FillMetrics(GdiFont* font, Family family) {
    TEXTMETRICA& tm = font->metrics;
    tm = TEXTMETRICA{};
    const LOGFONTA& lf = font->logFont;
    tm.tmWeight = lf.lfWeight >= 600 || family == Narrow ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 30;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = 31;
    tm.tmBreakChar = 32;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmCharSet = ANSI_CHARSET;
    FaceFile* f = font->file;
    if (!f)
        return;
    // Pitch and family: bit 0 set means variable pitch; TrueType outline font.
    int familyBits = family == Mono ? 0x30 : family == Serif ? 0x10 : 0x20;
    tm.tmPitchAndFamily = static_cast<BYTE>((f->fixedPitch ? 0 : 1) | 0x02 | 0x04 | familyBits);
    int em = font->emPixels;
    tm.tmAscent = Scale(f->winAscent, em, f->unitsPerEm);
    tm.tmDescent = Scale(f->winDescent, em, f->unitsPerEm);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, static_cast<int>(tm.tmHeight) - em);
    tm.tmExternalLeading = Scale(f->lineGap, em, f->unitsPerEm);
    tm.tmAveCharWidth = Scale(f->avgCharWidth, font->emPixelsX, f->unitsPerEm);
    tm.tmMaxCharWidth = Scale(f->maxAdvance, font->emPixelsX, f->unitsPerEm);
    font->underlineOffset = std::max(1, Scale(-f->underlinePosition, em, f->unitsPerEm));
    font->underlineSize = std::max(1, Scale(f->underlineThickness, em, f->unitsPerEm));
    font->strikeoutOffset = std::max(1, Scale(f->strikeoutPosition, em, f->unitsPerEm));
    font->strikeoutSize = std::max(1, Scale(f->strikeoutSize, em, f->unitsPerEm));
}

const Glyph& GetGlyph(GdiFont* font, unsigned char c) {
    Glyph& g = font->glyphs[c];
    if (g.loaded)
        return g;
    g.loaded = true;
    if (!SetFaceSize(font))
        return g;
    FT_Face face = font->file->face;
    FT_UInt index = FT_Get_Char_Index(face, CodePoint1252(c));
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return g;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return g;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.mask.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (int row = 0; row < g.height; ++row) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        for (int col = 0; col < g.width; ++col) {
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[col >> 3] >> (7 - (col & 7))) & 1
                                                          : src[col] >= 128;
            g.mask[static_cast<size_t>(row) * g.width + col] = on ? 1 : 0;
        }
    }
    return g;
}

// The system font: a bold sans face with a 16-pixel character cell.
GdiFont* systemFont = nullptr;

GdiFont* MakeFont(const LOGFONTA& lf);

GdiFont* SystemFont() {
    if (!systemFont) {
        LOGFONTA lf{};
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "System");
        systemFont = MakeFont(lf);
        systemFont->stock = true;
    }
    return systemFont;
}

GdiFont* MakeFont(const LOGFONTA& lf) {
    auto* font = new GdiFont();
    font->logFont = lf;
    // The face name may come without its terminator: keep it bounded.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    Family family = FamilyOfFace(font->logFont.lfFaceName);
    int style = (lf.lfWeight >= 600 ? Bold : Regular) | (lf.lfItalic ? Italic : Regular);
    font->file = LoadFace(kFileNames[family][style]);
    if (font->file) {
        FaceFile* f = font->file;
        int cell = f->winAscent + f->winDescent;
        if (lf.lfHeight < 0)
            font->emPixels = -lf.lfHeight;
        else if (lf.lfHeight > 0)
            font->emPixels = std::max(1, Scale(lf.lfHeight, f->unitsPerEm, cell > 0 ? cell : 1));
        else
            font->emPixels = std::max(1, Scale(16, f->unitsPerEm, cell > 0 ? cell : 1));
        // A cell that no face could fill is refused by measuring nothing.
        if (font->emPixels > 2000)
            font->emPixels = 0;
        font->emPixelsX = font->emPixels;
        if (lf.lfWidth != 0 && font->emPixels > 0 && f->avgCharWidth > 0) {
            int natural = Scale(f->avgCharWidth, font->emPixels, f->unitsPerEm);
            if (natural > 0)
                font->emPixelsX = std::clamp(
                    static_cast<int>(std::lround(static_cast<double>(font->emPixels) *
                                                 std::abs(static_cast<int>(lf.lfWidth)) / natural)),
                    1, 2000);
        }
        if (font->emPixels == 0)
            font->file = nullptr;
    }
    FillMetrics(font, family);
    if (!liveFonts)
        liveFonts = new std::unordered_set<const HGDIOBJ__*>();
    liveFonts->insert(font);
    return font;
}

// The font a DC draws with: its selected font when that is a live font of ours, else the system
// font.
GdiFont* FontOf(HDC dc) {
    if (dc && dc->font && liveFonts && liveFonts->count(dc->font))
        return static_cast<GdiFont*>(dc->font);
    return SystemFont();
}

// ---- measuring ----------------------------------------------------------------------------------
// The extra pixels a DC's justification gives to the n-th break character of a text.
int JustifyExtra(HDC dc, int breakIndex) {
    if (dc->justifyBreaks <= 0 || breakIndex >= dc->justifyBreaks)
        return 0;
    int share = dc->justifyExtra / dc->justifyBreaks;
    int rest = dc->justifyExtra % dc->justifyBreaks;
    return share + (breakIndex < rest ? 1 : 0);
}

int TextWidth(HDC dc, GdiFont* font, const unsigned char* text, int length) {
    int width = 0;
    int breaks = 0;
    for (int i = 0; i < length; ++i) {
        width += GetGlyph(font, text[i]).advance;
        if (text[i] == font->metrics.tmBreakChar)
            width += JustifyExtra(dc, breaks++);
    }
    return width;
}

// ---- drawing ------------------------------------------------------------------------------------
// A colour as the target stores it.
struct Ink {
    int bytes = 0;
    BYTE b[3] = {0, 0, 0};
};

// The top bits of an 8-bit channel, placed in the mask's bits.
DWORD PackChannel(BYTE value, DWORD mask) {
    int bits = std::popcount(mask);
    if (bits == 0)
        return 0;
    DWORD v = bits >= 8 ? value : static_cast<DWORD>(value) >> (8 - bits);
    return (v << std::countr_zero(mask)) & mask;
}

BYTE NearestEntry(const PALETTEENTRY* palette, COLORREF color) {
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        int pr = palette ? palette[i].peRed : i;
        int pg = palette ? palette[i].peGreen : i;
        int pb = palette ? palette[i].peBlue : i;
        long d = static_cast<long>(pr - r) * (pr - r) + static_cast<long>(pg - g) * (pg - g) +
                 static_cast<long>(pb - b) * (pb - b);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<BYTE>(best);
}

Ink InkFor(const GdiTarget& t, COLORREF color) {
    Ink ink;
    if ((color >> 24) == 1) {
        // A palette index: that entry at 8 bits, its colour at the other depths.
        BYTE index = static_cast<BYTE>(color & 0xFF);
        if (t.bitsPerPixel == 8) {
            ink.bytes = 1;
            ink.b[0] = index;
            return ink;
        }
        color = t.palette
                    ? RGB(t.palette[index].peRed, t.palette[index].peGreen, t.palette[index].peBlue)
                    : RGB(index, index, index);
    }
    color &= 0xFFFFFF;
    switch (t.bitsPerPixel) {
    case 8:
        ink.bytes = 1;
        ink.b[0] = NearestEntry(t.palette, color);
        break;
    case 16: {
        DWORD r = t.redMask, g = t.greenMask, b = t.blueMask;
        if (!r && !g && !b) {
            r = 0xF800;
            g = 0x07E0;
            b = 0x001F;
        }
        DWORD v = PackChannel(GetRValue(color), r) | PackChannel(GetGValue(color), g) |
                  PackChannel(GetBValue(color), b);
        ink.bytes = 2;
        ink.b[0] = static_cast<BYTE>(v & 0xFF);
        ink.b[1] = static_cast<BYTE>(v >> 8);
        break;
    }
    case 24:
        ink.bytes = 3;
        ink.b[0] = GetBValue(color);
        ink.b[1] = GetGValue(color);
        ink.b[2] = GetRValue(color);
        break;
    default:
        break;
    }
    return ink;
}

bool Drawable(const GdiTarget& t) {
    return t.bits && t.width > 0 && t.height > 0 &&
           (t.bitsPerPixel == 8 || t.bitsPerPixel == 16 || t.bitsPerPixel == 24) &&
           t.pitch >= t.width * (t.bitsPerPixel / 8);
}

void Plot(const GdiTarget& t, const Ink& ink, int x, int y) {
    if (x < 0 || y < 0 || x >= t.width || y >= t.height)
        return;
    BYTE* p = t.bits + static_cast<ptrdiff_t>(y) * t.pitch + static_cast<ptrdiff_t>(x) * ink.bytes;
    for (int i = 0; i < ink.bytes; ++i)
        p[i] = ink.b[i];
}

void FillBox(const GdiTarget& t, const Ink& ink, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, t.width);
    y1 = std::min(y1, t.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Plot(t, ink, x, y);
}

void DrawGlyph(const GdiTarget& t, const Ink& ink, const Glyph& g, int penX, int baseline) {
    int ox = penX + g.left;
    int oy = baseline - g.top;
    // Skip glyphs wholly outside the target before touching their pixels.
    if (ox >= t.width || oy >= t.height || ox + g.width <= 0 || oy + g.height <= 0)
        return;
    for (int row = 0; row < g.height; ++row) {
        int y = oy + row;
        if (y < 0 || y >= t.height)
            continue;
        const BYTE* m = g.mask.data() + static_cast<size_t>(row) * g.width;
        for (int col = 0; col < g.width; ++col)
            if (m[col])
                Plot(t, ink, ox + col, y);
    }
}

POINT ToDevice(HDC dc, int x, int y) {
    return POINT{x - dc->windowOrg.x + dc->viewportOrg.x, y - dc->windowOrg.y + dc->viewportOrg.y};
}

} // namespace

// ---- fonts --------------------------------------------------------------------------------------
HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font)
        return nullptr;
    return MakeFont(*font);
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    if (!dc || !metrics)
        return FALSE;
    *metrics = FontOf(dc)->metrics;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
    if (!dc || !size || length < 0 || (length > 0 && !text))
        return FALSE;
    GdiFont* font = FontOf(dc);
    size->cx = TextWidth(dc, font, reinterpret_cast<const unsigned char*>(text), length);
    size->cy = font->metrics.tmHeight;
    return TRUE;
}

BOOL SetTextJustification(HDC dc, int extra, int breaks) {
    if (!dc)
        return FALSE;
    dc->justifyExtra = breaks > 0 ? extra : 0;
    dc->justifyBreaks = breaks > 0 ? breaks : 0;
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    if (!dc || length < 0 || (length > 0 && !text))
        return FALSE;
    const GdiTarget& t = dc->target;
    if (length == 0 || !Drawable(t))
        return TRUE;
    GdiFont* font = FontOf(dc);
    const auto* chars = reinterpret_cast<const unsigned char*>(text);
    POINT origin = ToDevice(dc, x, y);
    int width = TextWidth(dc, font, chars, length);
    const TEXTMETRICA& tm = font->metrics;
    if (dc->bkMode == OPAQUE)
        FillBox(t, InkFor(t, dc->bkColor), origin.x, origin.y, origin.x + width,
                origin.y + tm.tmHeight);
    Ink ink = InkFor(t, dc->textColor);
    int baseline = origin.y + tm.tmAscent;
    int pen = origin.x;
    int breaks = 0;
    for (int i = 0; i < length && pen < t.width; ++i) {
        const Glyph& g = GetGlyph(font, chars[i]);
        DrawGlyph(t, ink, g, pen, baseline);
        pen += g.advance;
        if (chars[i] == tm.tmBreakChar)
            pen += JustifyExtra(dc, breaks++);
    }
    if (font->file && tm.tmUnderlined) {
        int top = baseline + font->underlineOffset - font->underlineSize / 2;
        FillBox(t, ink, origin.x, top, origin.x + width, top + font->underlineSize);
    }
    if (font->file && tm.tmStruckOut) {
        int top = baseline - font->strikeoutOffset - font->strikeoutSize / 2;
        FillBox(t, ink, origin.x, top, origin.x + width, top + font->strikeoutSize);
    }
    return TRUE;
}

// ---- device-context state -----------------------------------------------------------------------
int SetBkMode(HDC dc, int mode) {
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

namespace {
// Sets one of a DC's two colours (an RGB value or a palette index), handing back the one it
// replaces.
COLORREF SetColour(HDC dc, COLORREF HDC__::*slot, COLORREF color) {
    if (!dc)
        return 0xFFFFFFFF;
    COLORREF previous = dc->*slot;
    dc->*slot = color & 0x01FFFFFF;
    return previous;
}

// Sets one of a DC's two origins, handing back the one it replaces.
BOOL SetOrigin(HDC dc, POINT HDC__::*origin, int x, int y, POINT* previous) {
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->*origin;
    dc->*origin = POINT{x, y};
    return TRUE;
}
} // namespace

COLORREF SetBkColor(HDC dc, COLORREF color) {
    return SetColour(dc, &HDC__::bkColor, color);
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    return SetColour(dc, &HDC__::textColor, color);
}

int SaveDC(HDC dc) {
    if (!dc)
        return 0;
    dc->saved.push_back(HDC__::Saved{dc->bitmap, dc->font, dc->textColor, dc->bkColor, dc->bkMode,
                                     dc->viewportOrg, dc->windowOrg});
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
    if (!dc)
        return FALSE;
    int count = static_cast<int>(dc->saved.size());
    // A negative level counts back from the latest saved state.
    int level = saved < 0 ? count + saved + 1 : saved;
    if (level < 1 || level > count)
        return FALSE;
    HDC__::Saved state = dc->saved[static_cast<size_t>(level - 1)];
    dc->saved.resize(static_cast<size_t>(level - 1));
    // A memory DC's pixels follow its bitmap, so a different bitmap goes back through SelectObject.
    if (state.bitmap && state.bitmap != dc->bitmap)
        SelectObject(dc, state.bitmap);
    dc->font = state.font;
    dc->textColor = state.textColor;
    dc->bkColor = state.bkColor;
    dc->bkMode = state.bkMode;
    dc->viewportOrg = state.viewportOrg;
    dc->windowOrg = state.windowOrg;
    return TRUE;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
    return SetOrigin(dc, &HDC__::viewportOrg, x, y, previous);
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
    return SetOrigin(dc, &HDC__::windowOrg, x, y, previous);
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
    if (!dc || count < 0 || (count > 0 && !points))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        points[i].x = points[i].x - dc->viewportOrg.x + dc->windowOrg.x;
        points[i].y = points[i].y - dc->viewportOrg.y + dc->windowOrg.y;
    }
    return TRUE;
}

namespace platform {
// The system font object that GetStockObject(SYSTEM_FONT) hands out.
HGDIOBJ StockSystemFont() {
    return SystemFont();
}

// Frees the faces and the FreeType library; fonts still alive measure and draw nothing afterwards.
void ReleaseFontFaces() {
    sizedFont = nullptr;
    if (liveFonts)
        for (const HGDIOBJ__* object : *liveFonts) {
            auto* font = const_cast<GdiFont*>(static_cast<const GdiFont*>(object));
            font->file = nullptr;
            font->emPixels = 0;
            for (Glyph& g : font->glyphs)
                g = Glyph{};
        }
    if (faceFiles) {
        for (auto& f : *faceFiles)
            if (f->face)
                FT_Done_Face(f->face);
        delete faceFiles;
        faceFiles = nullptr;
    }
    if (library)
        FT_Done_FreeType(library);
    library = nullptr;
    libraryTried = false;
}
} // namespace platform
