// GFont, the font table and the word wrap.
#include "engine/display/gfont.h"

#include "platform/gdi.h"

GFont fonts[kFontFamilies][kFontSizes][kFontStyles];
const char* const kFontFaces[kFontFamilies] = {"Courier New", "Times New Roman", "Arial",
                                               "Stensil"};

void GFont::CreateGdiFont(GSI* target, const char* face, int width, int height, u32 attributes) {
    kind = Gdi;
    if (target)
        target->CreateFont(&gdiFont, face, width, height, attributes, false);
}

int GFont::LoadBitmapFont(const char* path) {
    kind = Bitmap;
    return glyphs.Load(path);
}

void GFont::Release() {
    gdiFont.Release();
    glyphs.Free();
}

void CreateFontsOfSize(int sizeIndex, int height) {
    if (sizeIndex < 0 || sizeIndex >= kFontSizes)
        return;
    static const u32 kStyleFlags[kFontStyles] = {0, 1, 2, 4, 8};
    for (int family = 0; family < kFontFamilies; ++family)
        for (int style = 0; style < kFontStyles; ++style)
            fonts[family][sizeIndex][style].CreateGdiFont(&display, kFontFaces[family], 0, height,
                                                          kStyleFlags[style]);
}

void CreateFonts() {
    static const int kHeights[kFontSizes] = {80, 90, 120, 180, 240};
    for (int size = 0; size < kFontSizes; ++size)
        CreateFontsOfSize(size, kHeights[size]);
}

void ReleaseFonts() {
    for (auto& family : fonts)
        for (auto& size : family)
            for (GFont& font : size)
                font.Release();
    platform::ReleaseFontFaces();
}

// ---- word wrap ---------------------------------------------------------------------------------
namespace {

bool EndsLine(char c) {
    return c == 0 || c == '\n' || c == '\f' || c == '\r';
}

// The line measured without its last character; nothing is measured for one character or none.
SIZE MeasureLine(const GFont* font, const char* line, int length) {
    SIZE size{0, 0};
    if (length - 1 > 0)
        font->gdiFont.display->GetTextExtent(&font->gdiFont, line, length - 1, &size);
    return size;
}

} // namespace

void WrapLine(const GFont* font, const char* text, int boxWidth, WrappedLine* out) {
    out->length = 0;
    out->width = 0;
    out->size = SIZE{0, 0};
    out->text[0] = 0;
    out->next = text;
    if (!text || !font || !font->gdiFont.display)
        return;
    const char* pos = text;
    while (*pos == ' ')
        ++pos;
    char* line = out->text;
    constexpr int kCapacity = kWrapLineSize - 1;
    int length = 0;
    SIZE size{0, 0};
    const char* unitStart = pos;
    int unitLength = 0; // the line's length before the last unit
    bool full = false;
    while (!EndsLine(*pos)) {
        unitStart = pos;
        unitLength = length;
        if (*pos == '\t') {
            for (int i = 0; i < 5 && length < kCapacity; ++i)
                line[length++] = ' ';
            ++pos;
        } else {
            // A word, with the space before it when there is one.
            line[length++] = *pos++;
            while (*pos != ' ' && *pos != '\t' && !EndsLine(*pos) && length < kCapacity)
                line[length++] = *pos++;
        }
        full = length >= kCapacity;
        size = MeasureLine(font, line, length);
        if (size.cx > boxWidth)
            break;
        out->width = size.cx;
        if (full)
            break;
    }
    bool tooWide = size.cx > boxWidth;
    if (tooWide && unitLength > 0) {
        // The last unit starts the next line.
        pos = unitStart;
        length = unitLength;
    } else {
        if (tooWide) {
            // A unit too wide for a line of its own: it keeps what fits and the rest of it is
            // skipped.
            while (length > 0) {
                --length;
                size = MeasureLine(font, line, length);
                if (size.cx <= boxWidth)
                    break;
            }
            out->width = size.cx <= boxWidth ? size.cx : 0;
        }
        // The line ended at a line break: consume it (carriage return and line feed as one).
        if (*pos == '\r') {
            ++pos;
            if (*pos == '\n')
                ++pos;
        } else if (*pos == '\n') {
            ++pos;
        }
    }
    line[length] = 0;
    out->length = length;
    out->size = size;
    out->next = pos;
}
