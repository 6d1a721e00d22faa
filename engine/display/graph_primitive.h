// The drawing surface: every drawing target of the program (the three full-screen surfaces and
// the off-screen work areas). It wraps one GSISurface, keeps the address, size and colours used by
// drawing, and selects at creation one set of primitives for the surface's bytes per pixel.
//
// Every drawing operation clips to the surface, and a surface without pixels or primitives draws
// nothing.
#pragma once

#include "engine/display/gsi.h"
#include "engine/util/types.h"
#include "platform/win32.h"

class GFont;
class String;

class GGraphPrimitive {
public:
    GGraphPrimitive();
    ~GGraphPrimitive();
    GGraphPrimitive(const GGraphPrimitive&) = delete;
    GGraphPrimitive& operator=(const GGraphPrimitive&) = delete;

    // ---- creation (true on success)
    bool CreateFlipChain(GSI* display);
    bool CreatePrimary(GSI* display);
    bool CreateDib(GSI* display, int width, int height);
    // Releases the surface; the object can be created again.
    void Release();
    // Sets the eight primitives for the surface's bytes per pixel (1, 2 or 3).
    void SelectPrimitives();

    // ---- frame and locking
    void Lock();
    void Unlock();
    void LockFront();
    void LockBack();
    void UnlockFront();
    void UnlockBack();
    void Flip();

    // ---- the primitive table (each does nothing while its primitive is unset)
    void PutPixel(int x, int y);
    void HLine(int x0, int x1, int y); // x0..x1 inclusive; nothing when x1 < x0
    void VLine(int y0, int y1, int x); // y0..y1 inclusive; nothing when y1 < y0
    void SaveBmp(const char* path);    // screenshot: a 24-bit BMP of the whole surface
    void Clear();
    void SetClearColor(u8 r, u8 g, u8 b);
    void SetColor(u8 r, u8 g, u8 b);
    void LoadImage(const char* path); // one-frame image sequence into the surface

    // The primitives by depth.
    void PutPixel8(int x, int y);
    void PutPixel16(int x, int y);
    void PutPixel24(int x, int y);
    void HLine8(int x0, int x1, int y);
    void HLine16(int x0, int x1, int y);
    void HLine24(int x0, int x1, int y);
    void VLine8(int y0, int y1, int x);
    void VLine16(int y0, int y1, int x);
    void VLine24(int y0, int y1, int x);
    void Clear8();
    void Clear16();
    void Clear24();
    void SetClearColorRgb(u8 r, u8 g, u8 b);
    void SetClearColorRgb16(u8 r, u8 g, u8 b);
    void SetColorRgb(u8 r, u8 g, u8 b);
    void SetColorRgb16(u8 r, u8 g, u8 b);

    // Palette indexes of the 8-bit primitives.
    void SetColorIndex(u8 index);
    void SetClearIndex(u8 index);

    // ---- shapes (in the pen colour; rectangles are inclusive)
    void Line(int x0, int y0, int x1, int y1);
    void Rectangle(const RECT& rect);
    void FillRect(const RECT& rect);
    void Circle(int cx, int cy, int r);
    void FillCircle(int cx, int cy, int r);

    // ---- copies (same bytes per pixel; clipped to both surfaces)
    void BlitTo(GGraphPrimitive* destination, int dx, int dy, int w, int h, int sx, int sy);
    void CopyTo(GGraphPrimitive* destination);

    // ---- palette (the surface's GSIPalette)
    void SetPalette(const ColorTriple* triples);
    void SetPaletteRange(const ColorTriple* triples, int first, int last);
    void SetPaletteRgb(const u8* rgb768);
    void SetPaletteRangeRgb(const u8* rgb, int first, int last);
    void ApplyPalette();
    void SetGamma(int level);
    void SetBrightness(int level);
    void SetContrast(int level);
    void AddGamma(int delta);
    void AddBrightness(int delta);
    void AddContrast(int delta);

    // ---- image files (implemented with the image readers and writers)
    void LoadGef8(const char* path);
    void LoadGef24(const char* path);
    // True when the whole picture was read (a refusal is logged and gives false).
    bool LoadPcx(const char* path);
    void LoadBmp24(const char* path);
    void LoadBmp24To16(const char* path);
    void SaveBmp8(const char* path);
    void SaveBmp16(const char* path);
    void SaveBmp24(const char* path);

    // ---- text drawing
    // The text in the font and the pen colour; align 0 top-left at (x, y), 1 right end at x,
    // 2 centred on (x, y).
    void DrawText(const GFont* font, int x, int y, const char* text, int align);
    // The text, losing characters from its end until it ends at or before maxX (GDI fonts).
    void DrawTextClipped(const GFont* font, int x, int maxX, int y, const char* text);
    // Word-wrapped text in rect (GDI fonts); align 0 left, 1 right, 2 centred.
    void DrawTextBox(const GFont* font, const RECT& rect, const char* text, int align);
    void DrawTextWrapped(const GFont* font, const RECT& rect, const char* text, int align);
    // One glyph of a bitmap font on a 24-bit surface; returns the glyph height (0: nothing).
    int DrawGlyph24(const GFont* font, int x, int y, int character);

    i32 BytesPerPixel() const { return surface.bytesPerPixel; }

    GSISurface surface;
    u8* pixels;
    i32 width;
    i32 height;
    ColorTriple pen;
    ColorTriple clear;
    u8 penIndex;
    u8 clearIndex;
    u16 packedPen;
    u16 packedClear;
    u8 locked;

    // The primitive table, in this order.
    void (GGraphPrimitive::*putPixelFn)(int x, int y);
    void (GGraphPrimitive::*hLineFn)(int x0, int x1, int y);
    void (GGraphPrimitive::*vLineFn)(int y0, int y1, int x);
    void (GGraphPrimitive::*saveBmpFn)(const char* path);
    void (GGraphPrimitive::*clearFn)();
    void (GGraphPrimitive::*setClearColorFn)(u8 r, u8 g, u8 b);
    void (GGraphPrimitive::*setColorFn)(u8 r, u8 g, u8 b);
    void (GGraphPrimitive::*loadImageFn)(const char* path);
};

// Packs by the code of the surface's display.
inline u16 PackRgb16(const GGraphPrimitive* surface, u8 r, u8 g, u8 b) {
    return PackRgb16(&surface->surface, r, g, b);
}

// Off-screen work areas by their declared use; they behave exactly as GGraphPrimitive.
class GraphRegion : public GGraphPrimitive {};
class GraphRegion16 : public GGraphPrimitive {};
class GraphRegion24 : public GGraphPrimitive {};

// The three full-screen surfaces; only the one of the current depth holds surfaces.
extern GGraphPrimitive screen8;
extern GGraphPrimitive screen16;
extern GGraphPrimitive screen24;
