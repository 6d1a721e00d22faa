// GDI as the game uses it: device contexts over pixel memory (DIB sections, locked DirectDraw
// surfaces, the window), bitmaps, fonts and text. A device context draws into whatever pixel
// memory it targets, at 8, 16 or 24 bits per pixel.
#pragma once

#include "platform/win32.h"

#include <vector>

// ---- DirectDraw-style palette entry (shared by GDI 8-bit targets and DirectDraw palettes) ----
#ifndef ZAN_PALETTEENTRY_DEFINED
#define ZAN_PALETTEENTRY_DEFINED
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
#endif

// ---- GDI objects ------------------------------------------------------------------------------
// Every HGDIOBJ points to one of these. The concrete kinds live in the files that make them.
struct HGDIOBJ__ {
    enum Kind { Bitmap, Font, Brush, Pen };
    explicit HGDIOBJ__(Kind k) : kind(k) {}
    virtual ~HGDIOBJ__() = default;
    Kind kind;
    bool stock = false; // stock objects are never deleted
};

// A DIB section: pixel memory of exactly width x bytes per pixel per row, top-down.
struct GdiBitmap : HGDIOBJ__ {
    GdiBitmap() : HGDIOBJ__(Bitmap) {}
    ~GdiBitmap() override;
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int bitsPerPixel = 0;
    bool ownsBits = false;
    // 16-bit layout (5-5-5 unless the bitmap was made with BI_BITFIELDS masks).
    DWORD redMask = 0;
    DWORD greenMask = 0;
    DWORD blueMask = 0;
    // The memory DC that holds the bitmap selected (a bitmap is in one DC at most).
    HDC selectedInto = nullptr;
    // For 8-bit bitmaps: the colour table given at creation.
    std::vector<PALETTEENTRY> colors;
};

// The pixel target of a device context, wherever its memory comes from.
struct GdiTarget {
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int bitsPerPixel = 0; // 8, 16 or 24 (0: nothing to draw on)
    // 16-bit layout: the channel masks.
    DWORD redMask = 0;
    DWORD greenMask = 0;
    DWORD blueMask = 0;
    // 8-bit targets: the 256 colours text colours are matched against (may be null).
    const PALETTEENTRY* palette = nullptr;
};

#define TRANSPARENT 1
#define OPAQUE 2

struct HDC__ {
    enum Kind { Window, Memory, Surface };
    explicit HDC__(Kind k) : kind(k) {}
    Kind kind;
    GdiTarget target;
    HGDIOBJ bitmap = nullptr; // the selected bitmap of a memory DC
    HGDIOBJ font = nullptr;   // the selected font (null: the system font)
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    int justifyExtra = 0;
    int justifyBreaks = 0;
    struct Saved {
        HGDIOBJ bitmap, font;
        COLORREF textColor, bkColor;
        int bkMode;
        POINT viewportOrg, windowOrg;
    };
    std::vector<Saved> saved;
};

// ---- DIB sections and memory DCs ----------------------------------------------------------------
#define BI_RGB 0
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};

// A memory DC starts with a stock bitmap without pixels selected. A DIB section of 8, 16 or 24
// bits has rows of exactly width x bytes per pixel; BI_BITFIELDS takes the 16-bit masks from the
// first three colour entries read as DWORDs. An 8-bit section keeps the colour table (with
// DIB_PAL_COLORS the table is still read as RGBQUADs). Selecting a bitmap that another DC holds
// fails, and so does deleting a bitmap that is selected.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

// ---- fonts and text ---------------------------------------------------------------------------
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define LF_FACESIZE 32
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// A text colour that names an entry of an 8-bit target's palette instead of a colour.
#define PALETTEINDEX(i) (static_cast<COLORREF>(0x01000000 | static_cast<WORD>(i)))

HFONT CreateFontIndirectA(const LOGFONTA* font);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL SetTextJustification(HDC dc, int extra, int breaks);
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL DPtoLP(HDC dc, POINT* points, int count);

namespace platform {
// The real system font that GetStockObject(SYSTEM_FONT) hands out (made on first use).
HGDIOBJ StockSystemFont();
// Frees the font faces at shut-down; fonts still alive then measure and draw nothing.
void ReleaseFontFaces();
} // namespace platform
