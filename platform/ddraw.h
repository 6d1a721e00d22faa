// DirectDraw as the game uses it, in software: one display object with a cooperative level and a
// pretended display mode (640x480 or 800x600 at 8, 16 or 24 bits), primary surfaces with one back
// buffer, palettes, locks and GDI device contexts over surface memory. Flipping converts the
// front picture to blue-green-red bytes and hands it to the backend (the SDL2 window, or the
// picture that the headless "snap" writes), paced by a 60 Hz refresh.
//
// Environment: ZAN_PIXEL16 = 0..3 picks the 16-bit layout (0: 5-6-5, 1: 5-5-5, 2: 5-5-6 with
// 6-bit blue, 3: 6-5-5 with 6-bit red); ZAN_NO24=1 makes every 24-bit display mode refused.
#pragma once

#include "platform/gdi.h"
#include "platform/win32.h"

#include <cstdint>

typedef unsigned long ULONG;
struct GUID;

// ---- results ----------------------------------------------------------------------------------
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = -0x7100;
constexpr HRESULT DDERR_INVALIDPARAMS = -0x7101;
constexpr HRESULT DDERR_INVALIDOBJECT = -0x7102;
constexpr HRESULT DDERR_INVALIDCAPS = -0x7103;
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = -0x7104;
constexpr HRESULT DDERR_INVALIDMODE = -0x7105;
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = -0x7106;
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = -0x7107;
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = -0x7108;
constexpr HRESULT DDERR_NODIRECTDRAWHW = -0x7109;
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = -0x710A;
constexpr HRESULT DDERR_SURFACELOST = -0x710B;
constexpr HRESULT DDERR_WRONGMODE = -0x710C;
constexpr HRESULT DDERR_NOTFLIPPABLE = -0x710D;
constexpr HRESULT DDERR_NOTFOUND = -0x710E;
constexpr HRESULT DDERR_NOTLOCKED = -0x710F;
constexpr HRESULT DDERR_NOPALETTEATTACHED = -0x7110;
constexpr HRESULT DDERR_CANTCREATEDC = -0x7111;
constexpr HRESULT DDERR_SURFACEBUSY = -0x7112;

// ---- flags ------------------------------------------------------------------------------------
// Cooperative levels (the game passes 0x11, exclusive and full-screen).
#define DDSCL_FULLSCREEN 0x00000001
#define DDSCL_NORMAL 0x00000008
#define DDSCL_EXCLUSIVE 0x00000010

// Which fields of a DDSURFACEDESC are valid.
#define DDSD_CAPS 0x00000001
#define DDSD_HEIGHT 0x00000002
#define DDSD_WIDTH 0x00000004
#define DDSD_PITCH 0x00000008
#define DDSD_BACKBUFFERCOUNT 0x00000020
#define DDSD_LPSURFACE 0x00000800
#define DDSD_PIXELFORMAT 0x00001000

// Surface capabilities.
#define DDSCAPS_BACKBUFFER 0x00000004
#define DDSCAPS_COMPLEX 0x00000008
#define DDSCAPS_FLIP 0x00000010
#define DDSCAPS_FRONTBUFFER 0x00000020
#define DDSCAPS_PRIMARYSURFACE 0x00000200

#define DDLOCK_WAIT 0x00000001
#define DDFLIP_WAIT 0x00000001

// Palette capabilities.
#define DDPCAPS_8BIT 0x00000004
#define DDPCAPS_ALLOW256 0x00000040

// Pixel format flags.
#define DDPF_PALETTEINDEXED8 0x00000020
#define DDPF_RGB 0x00000040

// ---- descriptions -----------------------------------------------------------------------------
struct DDSCAPS {
    DWORD dwCaps;
};

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    LPVOID lpSurface;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};

// ---- objects ----------------------------------------------------------------------------------
struct IDirectDrawPalette {
    virtual HRESULT SetEntries(DWORD flags, DWORD start, DWORD count,
                               const PALETTEENTRY* entries) = 0;
    virtual HRESULT GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IDirectDrawPalette() = default;
};

struct IDirectDrawSurface {
    // The attached surface with the given caps (the back buffer of a flip chain).
    virtual HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** out) = 0;
    // Fills lpSurface and lPitch (and the size and pixel format) of desc. rect must be null.
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT Unlock(LPVOID memory) = 0;
    // On the primary of a flip chain: the back buffer's picture becomes the front one and is
    // presented (after the next refresh). The back buffer keeps what was drawn on it.
    virtual HRESULT Flip(IDirectDrawSurface* target, DWORD flags) = 0;
    // Brings back the memory of a lost surface (cleared) when the display mode is its own again.
    virtual HRESULT Restore() = 0;
    virtual HRESULT IsLost() = 0;
    virtual HRESULT GetPixelFormat(DDPIXELFORMAT* out) = 0;
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* out) = 0;
    virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
    // A GDI device context drawing into the surface memory at its depth.
    virtual HRESULT GetDC(HDC* out) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    virtual ULONG AddRef() = 0;
    // Releasing a primary surface releases its attached back buffer with it.
    virtual ULONG Release() = 0;

protected:
    virtual ~IDirectDrawSurface() = default;
};

struct IDirectDraw {
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // Any mode change loses the surfaces made before it.
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer) = 0;
    virtual HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries,
                                  IDirectDrawPalette** out, void* outer) = 0;
    virtual ULONG AddRef() = 0;
    // The last release frees the memory of every surface the object made. Surfaces and palettes
    // still held then answer that they are lost and are freed by their own last release.
    virtual ULONG Release() = 0;

protected:
    virtual ~IDirectDraw() = default;
};

HRESULT DirectDrawCreate(GUID* device, IDirectDraw** out, void* outer);

namespace platform {

// Converts a picture of 8, 16 or 24 bits per pixel (rows of pitch bytes) into blue-green-red
// rows without padding: 8-bit through palette (256 entries; a grey ramp when null), 16-bit by the
// channel masks (each channel widened to 8 bits by repeating its top bits), 24-bit copied.
void ConvertToBgr(const uint8_t* pixels, int pitch, int width, int height, int bitsPerPixel,
                  const PALETTEENTRY* palette, DWORD redMask, DWORD greenMask, DWORD blueMask,
                  uint8_t* out);

// The 16-bit channel masks of a layout code 0..3 (another code gives layout 0).
void Pixel16Masks(int code, DWORD* red, DWORD* green, DWORD* blue);

// Number of DirectDraw objects, surfaces and palettes alive (tests check that nothing leaks).
int LiveDirectDrawObjects();

} // namespace platform
