// GDI fonts of the display: creation at a fixed resolution, measuring, and text output on a
// surface's device context.
#include "engine/display/gwindow.h"
#include "engine/display/gsi.h"
#include "platform/ddraw.h"
#include "platform/gdi.h"

#include <cstdlib>
#include <cstring>

namespace {

// The device context fonts are made and measured on: the main window's kept DC, or, before there
// is a window, a memory DC of our own (a DC only needs a font to measure).
HDC MeasuringDC(const GSI* display) {
    if (display && display->window && display->window->GetDC())
        return display->window->GetDC();
    static HDC spare = nullptr;
    if (!spare)
        spare = CreateCompatibleDC(nullptr);
    return spare;
}

HGDIOBJ SystemFont() {
    return GetStockObject(SYSTEM_FONT);
}

void Measure(HDC dc, const GSIFont* font, const char* text, int length, SIZE* out) {
    if (!out)
        return;
    *out = SIZE{0, 0};
    // No font, no text: nothing to measure.
    if (!dc || !font || !font->font || !text || length <= 0)
        return;
    SelectObject(dc, font->font);
    SetTextJustification(dc, 0, 0);
    GetTextExtentPoint32A(dc, text, length, out);
    SelectObject(dc, SystemFont());
}

int NearestBaseEntry(const GSIPalette& palette, u8 red, u8 green, u8 blue) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const ColorTriple& c = palette.base[i];
        long dr = c.red - red, dg = c.green - green, db = c.blue - blue;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

GSIFont::~GSIFont() {
    Release();
}

void GSIFont::Release() {
    if (font)
        DeleteObject(font);
    font = nullptr;
}

int GSI::CreateFont(GSIFont* out, const char* face, int fontWidth, int fontHeight, u32 attributes,
                    bool deviceResolution) {
    if (!out)
        return 0;
    HDC dc = MeasuringDC(this);
    out->Release();
    out->display = this;
    out->width = fontWidth;
    out->height = fontHeight;
    out->attributes = attributes;
    int saved = SaveDC(dc);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    double dpiX = 88.9, dpiY = 88.9;
    if (deviceResolution) {
        dpiX = GetDeviceCaps(dc, LOGPIXELSX);
        dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    }
    POINT size{static_cast<LONG>(fontWidth * dpiX / 72), static_cast<LONG>(fontHeight * dpiY / 72)};
    DPtoLP(dc, &size, 1);
    LOGFONTA lf{};
    lf.lfHeight = -static_cast<LONG>(std::abs(size.y) * 0.1 + 0.5);
    lf.lfWeight = (attributes & 1) ? 700 : 0;
    lf.lfItalic = (attributes & 2) ? 1 : 0;
    lf.lfUnderline = (attributes & 4) ? 1 : 0;
    lf.lfStrikeOut = (attributes & 8) ? 1 : 0;
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    out->font = CreateFontIndirectA(&lf);
    // A width is matched through the face's average character width; a zero height has no
    // proportion to keep, so it leaves the width to GDI.
    if (fontWidth != 0 && size.y != 0 && out->font) {
        HGDIOBJ previous = SelectObject(dc, out->font);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, previous ? previous : SystemFont());
        DeleteObject(out->font);
        lf.lfWidth = static_cast<LONG>(
            static_cast<double>(tm.tmAveCharWidth) * std::abs(size.x) / std::abs(size.y) + 0.5);
        out->font = CreateFontIndirectA(&lf);
    }
    if (saved)
        RestoreDC(dc, saved);
    return 0;
}

void GSI::GetTextExtent(const GSIFont* font, const char* text, int length, SIZE* out) {
    Measure(MeasuringDC(this), font, text, length, out);
}

void GSISurface::GetTextExtent(const GSIFont* font, const char* text, int length, SIZE* out) {
    Measure(MeasuringDC(display), font, text, length, out);
}

void GSISurface::TextOut(const GSIFont* font, int x, int y, const char* text, u8 red, u8 green,
                         u8 blue) {
    if (!font || !font->font || !text)
        return;
    if (back) {
        HDC backDC = nullptr;
        if (back->GetDC(&backDC) != 0 || !backDC)
            return;
        dc = backDC;
    }
    if (dc) {
        SetBkMode(dc, TRANSPARENT);
        // An 8-bit surface shows the entry of its palette nearest to the colour, among the
        // colours the program set (not the ones that gamma, brightness and contrast made).
        SetTextColor(dc, bytesPerPixel == 1
                             ? PALETTEINDEX(NearestBaseEntry(palette, red, green, blue))
                             : RGB(red, green, blue));
        SelectObject(dc, font->font);
        TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
        SelectObject(dc, SystemFont());
    }
    if (back) {
        back->ReleaseDC(dc);
        dc = nullptr;
    }
}
