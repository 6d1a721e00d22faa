// The display interface over the DirectDraw and GDI layer: the display object, surfaces of the
// three kinds, palettes with their levels, and 16-bit colour packing.
#include "engine/display/gsi.h"

#include "engine/display/gwindow.h"
#include "engine/util/log.h"

#include <cstdio>
#include <cstring>

namespace {

// The 16-bit layouts: red, green and blue masks by code.
constexpr u32 kLayouts[4][3] = {
    {0xF800, 0x07E0, 0x001F},
    {0x7C00, 0x03E0, 0x001F},
    {0xF800, 0x07C0, 0x003F},
    {0xFC00, 0x03E0, 0x001F},
};

// Tries of a flip that keeps finding its surfaces lost before the frame is given up.
constexpr int kFlipTries = 3;

// Forces v into 0..high: -20 becomes 0, and 275 with a high of 255 becomes 255. The lower bound is
// fixed at 0, so high has to be 0 or more.
int ClampLevel(int v, int high) {
    return v < 0 ? 0 : (v > high ? high : v);
}

// The code of a failed flip chain creation.
int FlipChainError(HRESULT hr) {
    // The result 13 covers every failure not listed, and also a success that made no surface.
    // CreateFlipChain itself returns 4 for a missing display and 5 for a chain without a back
    // buffer, so those two codes have more than one cause.
    if (hr == DDERR_NOCOOPERATIVELEVELSET) {
        return 8;
    }
    if (hr == DDERR_INVALIDPARAMS) {
        return 5;
    }
    if (hr == DDERR_INVALIDCAPS) {
        return 9;
    }
    if (hr == DDERR_INVALIDOBJECT) {
        return 4;
    }
    if (hr == DDERR_INVALIDPIXELFORMAT) {
        return 10;
    }
    if (hr == DDERR_NOEXCLUSIVEMODE) {
        return 11;
    }
    if (hr == DDERR_OUTOFVIDEOMEMORY) {
        return 6;
    }
    if (hr == DDERR_NODIRECTDRAWHW) {
        return 7;
    }
    if (hr == DDERR_PRIMARYSURFACEALREADYEXISTS) {
        return 12;
    }
    return 13;
}

DDSURFACEDESC EmptyDesc() {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    // DirectDraw checks dwSize and refuses a description whose size is not set, so descriptions
    // start from here rather than from a bare zeroed structure.
    desc.dwSize = sizeof(desc);
    return desc;
}

// Size and depth of a surface as DirectDraw made it (0 when it cannot say).
bool DescribeSurface(IDirectDrawSurface* s, DDSURFACEDESC* desc) {
    *desc = EmptyDesc();
    return s->GetSurfaceDesc(desc) == DD_OK;
}

// The display's 16-bit layout code from the primary surface's masks (kept when none matches).
void ReadPixelFormatCode(IDirectDrawSurface* primary, GSI* d) {
    DDPIXELFORMAT format;
    std::memset(&format, 0, sizeof(format));
    format.dwSize = sizeof(format);
    format.dwFlags = DDPF_RGB;
    if (primary->GetPixelFormat(&format) == DD_OK) {
        // The code is stored on the display, not on the surface, so a DIB section made later and
        // every PackRgb16 call through that display follow it. It therefore has to be read before
        // colours are packed or a 16-bit section is created.
        d->PixelFormatCode = PixelFormatCodeFromMasks(format.dwRBitMask, format.dwGBitMask,
                                                      format.dwBBitMask, d->PixelFormatCode);
    }
}

} // namespace

// ---- 16-bit packing -----------------------------------------------------------------------------

u16 PackRgb16Code(u32 code, u8 r, u8 g, u8 b) {
    // Each channel loses its low bits and is shifted to its place. For r 255, g 128, b 64, code 0
    // gives 0xF800 + 0x0400 + 0x08 = 0xFC08, while code 1 gives 0x7C00 + 0x0200 + 0x08 = 0x7E08.
    // An unknown code packs as code 0, in step with MasksOfPixelFormatCode.
    switch (code) {
    case 1:
        return static_cast<u16>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    case 2:
        return static_cast<u16>((r >> 3) << 11 | (g >> 3) << 6 | (b >> 2));
    case 3:
        return static_cast<u16>((r >> 2) << 10 | (g >> 3) << 5 | (b >> 3));
    default:
        return static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
}

u32 PixelFormatCodeFromMasks(u32 redMask, u32 greenMask, u32 blueMask, u32 previous) {
    for (u32 code = 0; code < 4; ++code) {
        // All three masks must agree, since layouts share some of them: codes 0 and 2 have the
        // same red mask, and codes 1 and 3 the same green and blue.
        if (kLayouts[code][0] == redMask && kLayouts[code][1] == greenMask &&
            kLayouts[code][2] == blueMask) {
            return code;
        }
    }
    return previous;
}

void MasksOfPixelFormatCode(u32 code, u32* red, u32* green, u32* blue) {
    // The table has four rows, so a larger code would read past its end.
    if (code > 3) {
        code = 0;
    }
    *red = kLayouts[code][0];
    *green = kLayouts[code][1];
    *blue = kLayouts[code][2];
}

u16 PackRgb16(const GSISurface* surface, u8 r, u8 g, u8 b) {
    // Both pointers are tested, so colours can be packed before the surface has been created on a
    // display.
    const u32 code =
        surface != nullptr && surface->display != nullptr ? surface->display->PixelFormatCode : 0;
    return PackRgb16Code(code, r, g, b);
}

// ---- GSI ----------------------------------------------------------------------------------------

GSI::GSI()
    : ddraw(nullptr), window(nullptr), width(0), height(0), bytesPerPixel(0), cooperativeSet(0),
      cooperativeMode(0), bitsPerPixel(0), PixelFormatCode(0) {}

GSI::~GSI() {
    if (ddraw != nullptr) {
        ddraw->Release();
        ddraw = nullptr;
    }
    cooperativeSet = 0;
}

int GSI::Init(GWindow* w, int mode) {
    // The mode is stored before anything can fail, so it holds the last requested mode and not
    // necessarily one that was set.
    cooperativeMode = mode;
    if (ddraw != nullptr) {
        // A second start without a release in between: the old object goes first.
        Release();
    }
    // Without a DirectDraw object, CreatePrimary and CreateFlipChain return 4 and SetDisplayMode
    // returns 3. The window is not stored on this path.
    if (mode == DDSCL_NORMAL) {
        ddraw = nullptr;
        return 0;
    }
    IDirectDraw* made = nullptr;
    if (DirectDrawCreate(nullptr, &made, nullptr) != DD_OK || made == nullptr) {
        return 1;
    }
    ddraw = made;
    window = w;
    if (ddraw->SetCooperativeLevel(w != nullptr ? w->GetHandle() : nullptr,
                                   static_cast<DWORD>(mode)) != DD_OK) {
        // The DirectDraw object and the window are kept here while cooperativeSet stays 0, so
        // SetExclusive can still try to set the level later.
        return 2;
    }
    cooperativeSet = 1;
    return 0;
}

void GSI::Release() {
    // Surfaces and device palettes have to be destroyed before this. They release their DirectDraw
    // objects only while ddraw is held and cooperativeSet is 1; otherwise they just drop their
    // pointers.
    if (ddraw != nullptr) {
        ddraw->Release();
        ddraw = nullptr;
        window = nullptr;
        cooperativeSet = 0;
    }
}

void GSI::RestoreDisplayMode() {
    if (cooperativeSet && ddraw != nullptr) {
        ddraw->RestoreDisplayMode();
        // The object stays held and only the flag is cleared, which is what lets a later
        // SetExclusive do its work.
        cooperativeSet = 0;
    }
}

void GSI::SetExclusive() {
    if (!cooperativeSet && ddraw != nullptr) {
        HWND handle = window != nullptr ? window->GetHandle() : nullptr;
        // This sets the cooperative level only. The resolution and depth are not set again, so a
        // full-screen mode needs its own SetDisplayMode call afterwards.
        if (ddraw->SetCooperativeLevel(handle, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) == DD_OK) {
            cooperativeSet = 1;
        }
    }
}

int GSI::SetDisplayMode(int bits, int w, int h) {
    if (ddraw == nullptr) {
        return 3;
    }
    // Restoring the desktop mode leaves width, height and the depth fields at the last mode that
    // was set.
    if (bits == 0) {
        ddraw->RestoreDisplayMode();
        return 0;
    }
    // Negative values are refused before the casts to DWORD, which would turn them into huge ones.
    if (w <= 0 || h <= 0 || bits < 0) {
        return 3;
    }
    if (ddraw->SetDisplayMode(static_cast<DWORD>(w), static_cast<DWORD>(h),
                              static_cast<DWORD>(bits)) != DD_OK) {
        return 3;
    }
    // The fields change only once the mode is accepted, so after a refusal they still describe the
    // previous one. A depth of 16 gives bytesPerPixel 2, which CreateDib and CreateFlipChain read.
    width = w;
    height = h;
    bitsPerPixel = static_cast<u8>(bits);
    bytesPerPixel = bits / 8;
    return 0;
}

// ---- GSIPalette ---------------------------------------------------------------------------------

GSIPalette::GSIPalette()
    : ddPalette(nullptr), display(nullptr), surface(nullptr), gammaLevel(100), brightnessLevel(100),
      contrastLevel(100) {
    // Until colours are set the palette is a grey ramp, and levels of 100 leave it unchanged.
    for (int i = 0; i < 256; ++i) {
        const u8 v = static_cast<u8>(i);
        entries[i] = PALETTEENTRY{v, v, v, 1};
        base[i] = ColorTriple(v, v, v);
        adjusted[i] = base[i];
    }
}

int GSIPalette::Create(GSISurface* s) {
    surface = s;
    display = s != nullptr ? s->display : nullptr;
    ForgetDevice();
    if (display == nullptr || display->ddraw == nullptr || s->primary == nullptr) {
        return 1;
    }
    IDirectDrawPalette* made = nullptr;
    // The entries go in as they stand, with any levels already applied, so a palette set up before
    // the surface existed shows correctly once attached.
    if (display->ddraw->CreatePalette(DDPCAPS_8BIT, entries, &made, nullptr) != DD_OK ||
        made == nullptr) {
        return 1;
    }
    ddPalette = made;
    // A display that is not palette-based simply ignores the palette.
    s->primary->SetPalette(ddPalette);
    return 0;
}

void GSIPalette::ForgetDevice() {
    // The device palette is only given back while its DirectDraw object is still held; after
    // that it went with the object.
    if (ddPalette != nullptr && display != nullptr && display->ddraw != nullptr &&
        display->cooperativeSet) {
        ddPalette->Release();
    }
    ddPalette = nullptr;
}

void GSIPalette::SetAllBgr(const ColorTriple* triples) {
    SetRangeBgr(triples, 0, 256);
}

void GSIPalette::SetRangeBgr(const ColorTriple* triples, int first, int last) {
    if (triples == nullptr) {
        return;
    }
    // The range is half-open and cut to 0..256; an empty one changes no colour but still runs
    // Apply.
    first = first < 0 ? 0 : first;
    last = last > 256 ? 256 : last;
    for (int i = first; i < last; ++i) {
        // The array is indexed by entry number, not from the start of the range: first 10 and last
        // 20 read triples[10] to triples[19]. Apply then derives adjusted and entries again from
        // base.
        base[i] = triples[i];
        adjusted[i] = triples[i];
        entries[i] = PALETTEENTRY{triples[i].red, triples[i].green, triples[i].blue, 1};
    }
    Apply();
}

void GSIPalette::SetAllRgb(const u8* rgb) {
    SetRangeRgb(rgb, 0, 256);
}

void GSIPalette::SetRangeRgb(const u8* rgb, int first, int last) {
    if (rgb == nullptr) {
        return;
    }
    first = first < 0 ? 0 : first;
    last = last > 256 ? 256 : last;
    // Here the bytes are consecutive from the first entry set: first 10 and last 20 read rgb[0] to
    // rgb[29]. SetRangeBgr indexes its array differently, so the two take different pointers for
    // the same range.
    for (int i = first; i < last; ++i, rgb += 3) {
        const ColorTriple c(rgb[0], rgb[1], rgb[2]);
        base[i] = c;
        adjusted[i] = c;
        entries[i] = PALETTEENTRY{c.red, c.green, c.blue, 1};
    }
    Apply();
}

void GSIPalette::Apply() {
    // Gamma scales, brightness shifts by its distance from 100, and contrast stretches around 128.
    // With levels 150, 120 and 50, a value of 100 becomes 150, then 170, then 42 * 0.5 + 128 =
    // 149. The clamp comes last because the steps can leave 0..255, and the cast to u8 would wrap.
    auto level = [this](u8 c) {
        int v = c * gammaLevel / 100;
        v = v + brightnessLevel - 100;
        int out = static_cast<int>((v - 128) * contrastLevel * 0.01 + 128.0);
        return static_cast<u8>(ClampLevel(out, 255));
    };
    for (int i = 0; i < 256; ++i) {
        // The source is base and never the previous result, so repeated level changes do not add
        // up rounding losses.
        const ColorTriple c(level(base[i].red), level(base[i].green), level(base[i].blue));
        adjusted[i] = c;
        entries[i] = PALETTEENTRY{c.red, c.green, c.blue, 1};
    }
    if (ddPalette != nullptr) {
        ddPalette->SetEntries(0, 0, 256, entries);
    }
}

void GSIPalette::ResetLevels() {
    // The entries and the device palette keep the old levels until the next Apply.
    for (int i = 0; i < 256; ++i) {
        adjusted[i] = base[i];
    }
    gammaLevel = brightnessLevel = contrastLevel = 100;
}

void GSIPalette::AddLevel1(int delta) {
    // The upper limit is wider than in SetLevel1: a gamma of 300 can be reached by adding, while
    // SetLevel1(300) stores 200.
    gammaLevel = ClampLevel(gammaLevel + delta, 500);
    Apply();
}

void GSIPalette::AddLevel2(int delta) {
    brightnessLevel = ClampLevel(brightnessLevel + delta, 200);
    Apply();
}

void GSIPalette::AddLevel3(int delta) {
    contrastLevel = ClampLevel(contrastLevel + delta, 200);
    Apply();
}

void GSIPalette::SetLevel1(int v) {
    gammaLevel = ClampLevel(v, 200);
    Apply();
}

void GSIPalette::SetLevel2(int v) {
    brightnessLevel = ClampLevel(v, 200);
    Apply();
}

void GSIPalette::SetLevel3(int v) {
    contrastLevel = ClampLevel(v, 200);
    Apply();
}

// ---- GSISurface ---------------------------------------------------------------------------------

GSISurface::GSISurface()
    : locked(0), lock(nullptr), unlock(nullptr), display(nullptr), width(0), height(0),
      bytesPerPixel(0), kind(KindPrimary), dibBitmap(nullptr), oldBitmap(nullptr), dc(nullptr),
      primary(nullptr), back(nullptr), pixels(nullptr) {}

GSISurface::~GSISurface() {
    Destroy();
}

void GSISurface::Destroy() {
    // The device palette goes first, while the display's DirectDraw object can still be checked.
    palette.ForgetDevice();
    // A DIB surface has no primary, so it takes the other branch. There the old bitmap is selected
    // back first, because GDI does not delete a bitmap that is still selected into a device
    // context.
    if (primary != nullptr && display != nullptr && display->cooperativeSet &&
        display->ddraw != nullptr) {
        if (dc != nullptr && back != nullptr) {
            back->ReleaseDC(dc);
        }
        primary->Release();
    } else if (dc != nullptr && dibBitmap != nullptr) {
        SelectObject(dc, oldBitmap);
        DeleteObject(dibBitmap);
        DeleteDC(dc);
    }
    // The display pointer and kind are not reset, so PackColor goes on using the layout of the
    // last display.
    dc = nullptr;
    dibBitmap = nullptr;
    oldBitmap = nullptr;
    pixels = nullptr;
    primary = nullptr;
    back = nullptr;
    lock = nullptr;
    unlock = nullptr;
    locked = 0;
    width = 0;
    height = 0;
    bytesPerPixel = 0;
}

int GSISurface::CreatePrimary(GSI* d) {
    // Whatever the surface held is let go before the new display is checked, so a failed creation
    // leaves it empty rather than in its earlier state.
    Destroy();
    if (d == nullptr || d->ddraw == nullptr) {
        return 4;
    }
    DDSURFACEDESC desc = EmptyDesc();
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* made = nullptr;
    if (d->ddraw->CreateSurface(&desc, &made, nullptr) != DD_OK || made == nullptr) {
        return 4;
    }
    DDSURFACEDESC info;
    if (!DescribeSurface(made, &info)) {
        made->Release();
        return 4;
    }
    primary = made;
    display = d;
    bytesPerPixel = static_cast<i32>(info.ddpfPixelFormat.dwRGBBitCount / 8);
    // The width is the row stride in pixels, which can exceed the visible width: a pitch of 2048
    // at 2 bytes gives 1024 even in an 800-pixel mode.
    width = bytesPerPixel > 0 ? info.lPitch / bytesPerPixel : 0;
    height = static_cast<i32>(info.dwHeight);
    kind = KindPrimary;
    lock = &GSISurface::LockFront;
    unlock = &GSISurface::UnlockFront;
    ReadPixelFormatCode(primary, d);
    return 0;
}

int GSISurface::CreateFlipChain(GSI* d) {
    Destroy();
    if (d == nullptr || d->ddraw == nullptr) {
        return 4;
    }
    DDSURFACEDESC desc = EmptyDesc();
    desc.dwFlags = DDSD_CAPS | DDSD_PITCH | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    desc.lPitch = d->width;
    IDirectDrawSurface* made = nullptr;
    const HRESULT hr = d->ddraw->CreateSurface(&desc, &made, nullptr);
    if (hr != DD_OK || made == nullptr) {
        return FlipChainError(hr);
    }
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    IDirectDrawSurface* attached = nullptr;
    if (made->GetAttachedSurface(&caps, &attached) != DD_OK || attached == nullptr) {
        // Without its back buffer the chain is of no use; it is given back.
        made->Release();
        return 5;
    }
    primary = made;
    back = attached;
    display = d;

    DDSURFACEDESC lockedDesc = EmptyDesc();
    i32 pitch = 0;
    // The back buffer is locked once just to learn its pitch, and unlocked at once so that it can
    // be drawn on and flipped.
    if (back->Lock(nullptr, &lockedDesc, DDLOCK_WAIT, nullptr) == DD_OK) {
        pitch = lockedDesc.lPitch;
        back->Unlock(nullptr);
    }
    char line[64];
    std::snprintf(line, sizeof(line), "Pitch is being returned by Lock() as %d.", pitch);
    WriteLogLine("graphicslog.txt", line, 0);

    DDSURFACEDESC info;
    DescribeSurface(back, &info);
    bytesPerPixel = static_cast<i32>(info.ddpfPixelFormat.dwRGBBitCount / 8);
    // When the surface does not report a depth, the one stored by SetDisplayMode is used, so the
    // mode should be set before the chain is made.
    if (bytesPerPixel <= 0) {
        bytesPerPixel = d->bytesPerPixel;
    }
    width = pitch != 0 && bytesPerPixel > 0 ? pitch / bytesPerPixel : d->width;
    height = static_cast<i32>(info.dwHeight);
    kind = KindFlipChain;
    lock = &GSISurface::LockBack;
    unlock = &GSISurface::UnlockBack;

    ReadPixelFormatCode(primary, d);
    return 0;
}

int GSISurface::CreateDib(GSI* d, const SIZE& size) {
    Destroy();
    // Depths of 8, 16 and 24 bits are accepted; a 32-bit display is refused with 4.
    if (d == nullptr || d->bytesPerPixel < 1 || d->bytesPerPixel > 3 || size.cx <= 0 ||
        size.cy <= 0) {
        return 4;
    }
    const i32 bytes = d->bytesPerPixel;
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = size.cx;
    // A negative height makes the section top-down, so pixels points at the top row as it does for
    // a locked DirectDraw surface.
    h.biHeight = -size.cy;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bytes * 8);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(size.cx) * static_cast<DWORD>(size.cy) * bytes;
    h.biClrUsed = 256;
    h.biClrImportant = 256;
    if (bytes == 1) {
        for (int i = 0; i < 256; ++i) {
            const BYTE v = static_cast<BYTE>(i);
            info.bmiColors[i] = RGBQUAD{v, v, v, 1};
        }
    } else if (bytes == 2) {
        // The section's 16-bit layout is the display's, so that GDI text drawn on it packs its
        // colours the way the game's own pixels are packed.
        h.biCompression = BI_BITFIELDS;
        u32 masks[3];
        MasksOfPixelFormatCode(d->PixelFormatCode, &masks[0], &masks[1], &masks[2]);
        std::memcpy(info.bmiColors, masks, sizeof(masks));
    }
    HDC windowDC = d->window != nullptr ? d->window->GetDC() : nullptr;
    // Without a window the null context gives a memory context compatible with the screen.
    HDC memory = CreateCompatibleDC(windowDC);
    if (memory == nullptr) {
        return 4;
    }
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(memory, &info, DIB_PAL_COLORS, &bits, nullptr, 0);
    if (section == nullptr || bits == nullptr) {
        DeleteDC(memory);
        return 4;
    }
    dc = memory;
    dibBitmap = section;
    // The bitmap selected before is kept because Destroy has to put it back before deleting the
    // section.
    oldBitmap = SelectObject(dc, dibBitmap);
    // The address stays valid for the life of the section, so lock and unlock remain null for this
    // kind; callers must test them before calling.
    pixels = static_cast<u8*>(bits);
    width = size.cx;
    height = size.cy;
    bytesPerPixel = bytes;
    kind = KindDib;
    display = d;
    return 0;
}

void GSISurface::LockFront() {
    // Clearing the pointer first means a failed lock leaves null instead of an old address, so
    // callers can test pixels after locking.
    pixels = nullptr;
    if (primary == nullptr) {
        return;
    }
    DDSURFACEDESC desc = EmptyDesc();
    if (primary->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK) {
        pixels = static_cast<u8*>(desc.lpSurface);
    }
}

void GSISurface::LockBack() {
    pixels = nullptr;
    if (back == nullptr) {
        WriteLogLine("errorlog.txt", "Failed to lock backbuffer.", 0);
        return;
    }
    DDSURFACEDESC desc = EmptyDesc();
    if (back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK || desc.lpSurface == nullptr) {
        WriteLogLine("errorlog.txt", "Failed to lock backbuffer.", 0);
        return;
    }
    pixels = static_cast<u8*>(desc.lpSurface);
}

void GSISurface::UnlockFront() {
    if (primary != nullptr) {
        primary->Unlock(nullptr);
    }
}

void GSISurface::UnlockBack() {
    if (back != nullptr) {
        // The pointer in pixels is not cleared, but the address is no longer valid; the next
        // drawing needs a new lock.
        back->Unlock(nullptr);
    }
}

int GSISurface::Flip() {
    if (primary == nullptr) {
        return 1;
    }
    for (int attempt = 0; attempt < kFlipTries; ++attempt) {
        const HRESULT hr = primary->Flip(nullptr, DDFLIP_WAIT);
        if (hr == DD_OK) {
            return 0;
        }
        // Only a lost surface is worth another try; any other failure ends the call at once.
        if (hr != DDERR_SURFACELOST) {
            return 1;
        }
        // Restoring brings back the surface memory but not its contents, so the frame shown after
        // a retry may need to be drawn again. The back buffer is restored only after the primary
        // has come back.
        if (primary->Restore() == DD_OK && back != nullptr) {
            back->Restore();
        }
    }
    return 1;
}

void GSISurface::AttachPalette() {
    // A DIB surface has no primary and is left alone. The result of Create is dropped, so a
    // refused palette shows only as a null ddPalette.
    if (primary != nullptr) {
        palette.Create(this);
    }
}

u16 GSISurface::PackColor(const ColorTriple* color) const {
    if (color == nullptr) {
        return 0;
    }
    return PackRgb16(this, color->red, color->green, color->blue);
}
