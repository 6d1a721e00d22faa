// Fonts of the drawing surfaces: a GDI font (all the program makes) or a bitmap font of glyph
// pictures; the shared font table and the word wrap that text boxes and memos share.
#pragma once

#include "engine/display/gef.h"
#include "engine/display/gsi.h"
#include "engine/util/types.h"

class GFont {
public:
    enum Kind : u8 { None = 0, Bitmap = 1, Gdi = 2 };

    GFont() = default;
    GFont(const GFont&) = delete;
    GFont& operator=(const GFont&) = delete;

    // A GDI font of the face; width and height in tenths of a point (width 0: GDI's choice);
    // attributes bit 0 bold, 1 italic, 2 underline, 3 strike-out.
    void CreateGdiFont(GSI* display, const char* face, int width, int height, u32 attributes);
    // A bitmap font: frame i of the picture is the glyph of character 32 + i. 0 or -1.
    int LoadBitmapFont(const char* path);
    // Releases the GDI font and frees the glyphs; the font can be made again.
    void Release();

    u8 kind = None;
    GSIFont gdiFont;
    Gef glyphs;
};

// True for a font that draws through GDI (the only kind the boxed text routines draw).
inline bool IsGdiFont(const GFont* font) {
    return font && font->kind == GFont::Gdi;
}

// The font table: [family][size index][style index]. Families: 0 "Courier New", 1 "Times New
// Roman", 2 "Arial", 3 "Stensil"; sizes 0..4 are 8, 9, 12, 18 and 24 points; styles 0..4 are
// plain, bold, italic, underlined and struck out.
constexpr int kFontFamilies = 4;
constexpr int kFontSizes = 5;
constexpr int kFontStyles = 5;
extern GFont fonts[kFontFamilies][kFontSizes][kFontStyles];
extern const char* const kFontFaces[kFontFamilies];

// Makes the hundred fonts of the table (start-up).
void CreateFonts();
// The twenty fonts of one size, height in tenths of a point.
void CreateFontsOfSize(int sizeIndex, int height);
// Releases every font of the table and the font faces (shut-down).
void ReleaseFonts();

// ---- word wrap ---------------------------------------------------------------------------------
// The capacity of a wrapped line, its terminator included.
constexpr int kWrapLineSize = 1024;

struct WrappedLine {
    char text[kWrapLineSize]; // the line as drawn (a tab became five spaces)
    int length = 0;
    int width = 0;    // the line's width as measured without its last character
    SIZE size{0, 0};  // the last measurement taken (0 x 0 when nothing was measured)
    const char* next; // where the following line starts
};

// Builds the line of text that starts at `text` (leading spaces are skipped) for a box
// `boxWidth` pixels wide, measuring with the font's GDI face. Units (a word with the space before
// it, or a tab) are added while the line, measured without its last character, fits; a line
// break ends the line and is consumed. A first unit that is too wide on its own is cut to what
// fits and the rest of it is skipped, so every call moves on unless the text is at its end.
void WrapLine(const GFont* font, const char* text, int boxWidth, WrappedLine* out);
