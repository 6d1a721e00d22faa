// The display interface: the one DirectDraw display (GSI), the drawable surfaces (GSISurface: a
// primary surface, a primary with one back buffer, or a GDI DIB section), their 256-entry palettes
// with gamma, brightness and contrast levels (GSIPalette), and the 16-bit colour packing.
#pragma once

#include "engine/util/types.h"
#include "platform/ddraw.h"
#include "platform/gdi.h"
#include "platform/win32.h"

class GWindow;
class GSI;
class GSISurface;
class GSIFont;

// Three bytes in memory order blue, green, red.
struct ColorTriple {
    u8 blue;
    u8 green;
    u8 red;
    ColorTriple() : blue(0), green(0), red(0) {}
    ColorTriple(u8 r, u8 g, u8 b) : blue(b), green(g), red(r) {}
};
static_assert(sizeof(ColorTriple) == 3, "ColorTriple is three bytes");

// ---- 16-bit pixel layouts -------------------------------------------------------------------
// Code 0: 5-6-5, 1: 5-5-5, 2: 5-5-6 (6-bit blue), 3: 6-5-5 (6-bit red).
u16 PackRgb16Code(u32 code, u8 r, u8 g, u8 b);
// The code whose red, green and blue masks these are; previous when no layout matches.
u32 PixelFormatCodeFromMasks(u32 redMask, u32 greenMask, u32 blueMask, u32 previous);
// The masks of a code (code 0 for an unknown one).
void MasksOfPixelFormatCode(u32 code, u32* red, u32* green, u32* blue);
// Packs by the code of the surface's display (code 0 when the surface has no display).
u16 PackRgb16(const GSISurface* surface, u8 r, u8 g, u8 b);

// ---- GSI --------------------------------------------------------------------------------------
class GSI {
public:
    GSI();
    ~GSI();
    GSI(const GSI&) = delete;
    GSI& operator=(const GSI&) = delete;

    // 0 success, 1 DirectDrawCreate failed, 2 SetCooperativeLevel failed. Mode 8 (normal) makes
    // no DirectDraw object.
    int Init(GWindow* window, int mode);
    void Release();
    // Back to the desktop mode when the cooperative level is set; clears it.
    void RestoreDisplayMode();
    // Exclusive full-screen (17) again on the stored window when it is not set.
    void SetExclusive();
    // 0 or 3 (no DirectDraw, or the mode was refused); depth 0 restores the desktop mode.
    int SetDisplayMode(int bitsPerPixel, int width, int height);

    // ---- fonts (GSIFont, CreateFont and GetTextExtent are declared here by the text code)
    // A GDI font of the face, width and height in tenths of a point (width 0: GDI's choice),
    // attributes bit 0 bold, 1 italic, 2 underline, 3 strike-out; at 88.9 pixels per inch unless
    // deviceResolution. Always 0.
    int CreateFont(GSIFont* out, const char* face, int width, int height, u32 attributes,
                   bool deviceResolution);
    // The size of the first length characters of text in the font, on the window's DC (0 x 0
    // without a font).
    void GetTextExtent(const GSIFont* font, const char* text, int length, SIZE* out);

    IDirectDraw* ddraw;
    GWindow* window;
    i32 width;
    i32 height;
    i32 bytesPerPixel;
    u32 cooperativeSet;
    i32 cooperativeMode;
    u8 bitsPerPixel;
    u32 PixelFormatCode;
};

// The one display of the program (defined with the screens of graph_primitive.cpp, so that at
// exit it goes before them).
extern GSI display;

// ---- GSIPalette -------------------------------------------------------------------------------
class GSIPalette {
public:
    GSIPalette();

    // 0, or 1 when DirectDraw refuses the palette: a device palette with the current entries,
    // attached to the surface's primary surface.
    int Create(GSISurface* surface);
    // Forgets the device palette (it goes with the DirectDraw object); the tables stay.
    void ForgetDevice();

    void SetAllBgr(const ColorTriple* triples);                        // 256 triples
    void SetRangeBgr(const ColorTriple* triples, int first, int last); // entries first..last-1
    void SetAllRgb(const u8* rgb);                                     // 768 bytes r, g, b
    void SetRangeRgb(const u8* rgb, int first, int last);              // consecutive triples
    // adjusted and entries from base through the three levels; the device palette is updated.
    void Apply();
    // adjusted = base, all levels 100 (no Apply).
    void ResetLevels();
    void AddLevel1(int delta); // gamma, clamped to 0..500
    void AddLevel2(int delta); // brightness, clamped to 0..200
    void AddLevel3(int delta); // contrast, clamped to 0..200
    void SetLevel1(int v);     // each clamped to 0..200
    void SetLevel2(int v);
    void SetLevel3(int v);

    IDirectDrawPalette* ddPalette;
    GSI* display;
    GSISurface* surface;
    i32 gammaLevel;
    i32 brightnessLevel;
    i32 contrastLevel;
    PALETTEENTRY entries[256];
    ColorTriple base[256];
    ColorTriple adjusted[256];
};

// ---- GSISurface -------------------------------------------------------------------------------
class GSISurface {
public:
    enum Kind { KindPrimary = 0, KindDib = 1, KindFlipChain = 2 };

    GSISurface();
    ~GSISurface();
    GSISurface(const GSISurface&) = delete;
    GSISurface& operator=(const GSISurface&) = delete;

    // Each returns 0 or an error code (4..13).
    int CreatePrimary(GSI* display);
    int CreateFlipChain(GSI* display);
    int CreateDib(GSI* display, const SIZE& size);
    // Empties the surface as the destructor does; it can be created again. The palette keeps its
    // levels and colours, only the device palette is let go.
    void Destroy();

    void LockFront();
    void LockBack();
    void UnlockFront();
    void UnlockBack();
    // 0 on success; gives up after a few lost-surface rounds or any other failure.
    int Flip();
    void AttachPalette();
    u16 PackColor(const ColorTriple* color) const;

    // ---- text (TextOut and GetTextExtent are declared here by the text code)
    // The text in the font at (x, y) (top-left of its cell), transparent, in RGB(red, green,
    // blue); the surface must be unlocked.
    void TextOut(const GSIFont* font, int x, int y, const char* text, u8 red, u8 green, u8 blue);
    // The same measurement as GSI::GetTextExtent, on the display window's DC.
    void GetTextExtent(const GSIFont* font, const char* text, int length, SIZE* out);

    u8 locked;
    void (GSISurface::*lock)();
    void (GSISurface::*unlock)();
    GSI* display;
    i32 width;
    i32 height;
    i32 bytesPerPixel;
    i32 kind;
    GSIPalette palette;
    HBITMAP dibBitmap;
    HGDIOBJ oldBitmap;
    HDC dc;
    IDirectDrawSurface* primary;
    IDirectDrawSurface* back;
    u8* pixels;
};

// ---- fonts (the GSIFont class is declared here by the text code)
class GSIFont {
public:
    GSIFont() = default;
    ~GSIFont();
    GSIFont(const GSIFont&) = delete;
    GSIFont& operator=(const GSIFont&) = delete;
    // Deletes the GDI font when there is one.
    void Release();

    GSI* display = nullptr;
    i32 width = 0;  // tenths of a point
    i32 height = 0; // tenths of a point
    u32 attributes = 0;
    HFONT font = nullptr;
};
