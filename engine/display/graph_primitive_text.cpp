// Text drawing on a drawing surface: aligned, clipped at a right edge, and word-wrapped in a box.
// GDI text goes through the surface's device context, so the surface must be unlocked.
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"

#include <cstring>
#include <string>

namespace {

SIZE Measure(GGraphPrimitive* surface, const GFont* font, const char* text, int length) {
    SIZE size{0, 0};
    surface->surface.GetTextExtent(&font->gdiFont, text, length, &size);
    return size;
}

bool IsBitmap(const GFont* font) {
    return font && font->kind == GFont::Bitmap && font->glyphs.GetData() &&
           font->glyphs.GetWidth() > 0;
}

} // namespace

void GGraphPrimitive::DrawText(const GFont* font, int x, int y, const char* text, int align) {
    if (!font || !text)
        return;
    if (IsGdiFont(font)) {
        // Only an aligned text needs its size.
        if (align == 1 || align == 2) {
            SIZE size = Measure(this, font, text, static_cast<int>(std::strlen(text)));
            if (align == 1) {
                x -= size.cx;
            } else {
                x -= size.cx / 2;
                y -= size.cy / 2;
            }
        }
        surface.TextOut(&font->gdiFont, x, y, text, pen.red, pen.green, pen.blue);
        return;
    }
    if (!IsBitmap(font))
        return;
    // A bitmap font: glyphs side by side, each advancing by the glyph width less 3; drawn on
    // 24-bit surfaces, which hold the glyphs' own colours.
    int advance = static_cast<int>(font->glyphs.GetWidth()) - 3;
    int length = static_cast<int>(std::strlen(text));
    if (align == 1) {
        x -= length * advance;
    } else if (align == 2) {
        x -= length * advance / 2;
        y -= static_cast<int>(font->glyphs.GetHeight()) / 2;
    }
    for (int i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 32)
            continue;
        DrawGlyph24(font, x, y, c);
        x += advance;
    }
}

void GGraphPrimitive::DrawTextClipped(const GFont* font, int x, int maxX, int y, const char* text) {
    if (!IsGdiFont(font) || !text)
        return;
    std::string copy = text;
    while (!copy.empty() &&
           x + Measure(this, font, copy.c_str(), static_cast<int>(copy.size())).cx > maxX)
        copy.pop_back();
    DrawText(font, x, y, copy.c_str(), 0);
}

void GGraphPrimitive::DrawTextBox(const GFont* font, const RECT& rect, const char* text,
                                  int align) {
    DrawTextWrapped(font, rect, text, align);
}

void GGraphPrimitive::DrawTextWrapped(const GFont* font, const RECT& rect, const char* text,
                                      int align) {
    if (!IsGdiFont(font) || !text)
        return;
    // An empty line is as high as "W". A font that measures no height would place every line at
    // the top: nothing is shown.
    const SIZE emptyLine = Measure(this, font, "W", 1);
    if (emptyLine.cy <= 0)
        return;
    const int boxWidth = rect.right - rect.left;
    static WrappedLine line; // the word wrap is not re-entered
    const char* pos = text;
    int y = rect.top;
    while (*pos != 0 && *pos != '\f' && y <= rect.bottom) {
        WrapLine(font, pos, boxWidth, &line);
        pos = line.next;
        int x = rect.left;
        if (align == 1)
            x = rect.left + boxWidth - line.width;
        else if (align == 2)
            x = rect.left + (boxWidth - line.width) / 2;
        if (line.length > 0) {
            DrawText(font, x, y, line.text, 0);
            y += line.size.cy;
        } else {
            y += emptyLine.cy;
        }
    }
}

int GGraphPrimitive::DrawGlyph24(const GFont* font, int x, int y, int character) {
    if (!IsBitmap(font) || character < 32 || surface.bytesPerPixel != 3 || !pixels)
        return 0;
    const Gef& gef = font->glyphs;
    u32 frame = static_cast<u32>(character - 32);
    if (frame >= gef.GetFrameCount())
        return 0;
    const u8* palette = gef.GetPalette();
    if (!palette)
        return 0;
    const int w = static_cast<int>(gef.GetWidth());
    const int h = static_cast<int>(gef.GetHeight());
    const u8* run = gef.GetFrameData() + gef.GetFrameOffsets()[frame];
    const u8* end = run + gef.GetFrameSize(frame);
    // Pixels are written clipped to the surface, as their palette triples.
    auto put = [this](int px, int py, const u8* triple) {
        if (px < 0 || py < 0 || px >= width || py >= height)
            return;
        u8* p = pixels + (static_cast<ptrdiff_t>(py) * width + px) * 3;
        p[0] = triple[0];
        p[1] = triple[1];
        p[2] = triple[2];
    };
    // Decoded run by run; a run that would leave the frame's bytes or its row ends the glyph.
    for (int row = 0; row < h; ++row) {
        int col = 0;
        while (col < w) {
            if (run >= end)
                return h;
            u8 n = *run++;
            if (n != 0) {
                if (end - run < n || col + n > w)
                    return h;
                for (int i = 0; i < n; ++i, ++col)
                    put(x + col, y + row, palette + 3 * run[i]);
                run += n;
            } else {
                if (end - run < 2)
                    return h;
                u8 count = run[0], value = run[1];
                run += 2;
                if (count == 0 || col + count > w)
                    return h;
                if (value != 0)
                    for (int i = 0; i < count; ++i)
                        put(x + col + i, y + row, palette + 3 * value);
                col += count;
            }
        }
    }
    return h;
}
