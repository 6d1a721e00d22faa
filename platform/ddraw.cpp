// DirectDraw in software: the display object pretends a display mode, surfaces are plain memory of
// that mode's size and depth, and a flip converts the front picture to blue-green-red bytes for
// the backend. Surfaces and palettes belong to the display object that made them.
#include "platform/ddraw.h"

#include "platform/internal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Programs reach this code through DirectDrawCreate, whose display object makes at most one
// primary surface at a time, with or without a back buffer, plus palettes. A lone primary converts
// and hands over its whole picture at the last unlock or at a DC release. A flip chain copies the
// changed back-buffer rows to the front, marks them stale and registers a callback that converts
// the stale rows when the picture is wanted. Because that conversion may still be pending, code
// about to change, clear or free the front's memory calls SettleShown first. A mode change marks
// surfaces lost until Restore, while destroying the display turns whatever is still held into
// orphans that free themselves on their last release.
int liveObjects = 0;

struct Display;
struct Surface;

// 16-bit layouts by code: red, green, blue masks.
constexpr DWORD kMasks16[4][3] = {
    {0xF800, 0x07E0, 0x001F},
    {0x7C00, 0x03E0, 0x001F},
    {0xF800, 0x07C0, 0x003F},
    {0xFC00, 0x03E0, 0x001F},
};

// Accepts exactly one digit from 0 to 3: "2" gives 2, while "12" fails the text[1] test, prints
// the warning and gives 0. Unset and empty both mean layout 0 without a warning. MakeMode calls
// this each time it builds a 16-bit mode, so the warning can repeat.
int Pixel16CodeFromEnvironment() {
    const char* text = std::getenv("ZAN_PIXEL16");
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    if (text[1] == '\0' && text[0] >= '0' && text[0] <= '3') {
        return text[0] - '0';
    }
    std::fprintf(stderr, "ZAN_PIXEL16=%s is not a layout code 0..3; using 0 (5-6-5)\n", text);
    return 0;
}

bool No24BitModes() {
    const char* text = std::getenv("ZAN_NO24");
    return text != nullptr && std::strcmp(text, "1") == 0;
}

// The defaults double as the desktop mode: Display starts with them, and RestoreDisplayMode goes
// back to a default Mode. Equality includes the masks, so two 16-bit modes of the same size but
// different layouts count as different and cost the program its surfaces.
struct Mode {
    int width = 640;
    int height = 480;
    int bitsPerPixel = 24;
    DWORD masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    bool operator==(const Mode& o) const {
        return width == o.width && height == o.height && bitsPerPixel == o.bitsPerPixel &&
               masks[0] == o.masks[0] && masks[1] == o.masks[1] && masks[2] == o.masks[2];
    }
};

Mode MakeMode(int width, int height, int bitsPerPixel) {
    Mode mode;
    mode.width = width;
    mode.height = height;
    mode.bitsPerPixel = bitsPerPixel;
    // An 8-bit pixel is a palette index, so its masks are zero. A 24-bit mode falls through both
    // branches and keeps the default masks.
    if (bitsPerPixel == 8) {
        mode.masks[0] = mode.masks[1] = mode.masks[2] = 0;
    } else if (bitsPerPixel == 16) {
        platform::Pixel16Masks(Pixel16CodeFromEnvironment(), &mode.masks[0], &mode.masks[1],
                               &mode.masks[2]);
    }
    return mode;
}

// ---- palette ----------------------------------------------------------------------------------
struct Palette final : IDirectDrawPalette {
    Display* owner = nullptr;
    ULONG refs = 1;
    PALETTEENTRY entries[256] = {};

    Palette() { ++liveObjects; }
    ~Palette() override { --liveObjects; }

    HRESULT SetEntries(DWORD, DWORD start, DWORD count, const PALETTEENTRY* in) override {
        // Testing start first keeps the unsigned 256 - start from wrapping. With start 250, a
        // count of 6 fits and 7 is refused; start 256 with count 0 passes and copies nothing.
        if (in == nullptr || start > 256 || count > 256 - start) {
            return DDERR_INVALIDPARAMS;
        }
        std::memcpy(entries + start, in, count * sizeof(PALETTEENTRY));
        return DD_OK;
    }
    HRESULT GetEntries(DWORD, DWORD start, DWORD count, PALETTEENTRY* out) override {
        if (out == nullptr || start > 256 || count > 256 - start) {
            return DDERR_INVALIDPARAMS;
        }
        std::memcpy(out, entries + start, count * sizeof(PALETTEENTRY));
        return DD_OK;
    }
    // References come from the program and from a surface the palette is set on, so a palette the
    // program has released lives on while a surface uses it.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override;
};

// ---- surface ----------------------------------------------------------------------------------
struct Surface final : IDirectDrawSurface {
    Display* owner = nullptr;
    ULONG refs = 1;
    Mode mode;
    // Bytes from one row to the next, without padding: 640 pixels at 16 bits give 640 * 2 = 1280.
    int pitch = 0;
    std::vector<uint8_t> memory;
    bool lost = false;
    // Locks nest: each successful Lock adds one, and a lone primary is shown only when the count
    // is back to 0.
    int locks = 0;
    bool isPrimary = false;
    Surface* back = nullptr;  // the attached back buffer (owned by the primary)
    Surface* front = nullptr; // for a back buffer: its primary
    Palette* palette = nullptr;
    HDC dc = nullptr;
    // What a flip chain's primary last presented: the serial of that presentation, the rows of
    // its memory changed since they were last converted, and the palette of the last flip.
    uint64_t shownSerial = 0;
    std::vector<uint8_t> staleRows;
    // Overrides staleRows and makes the next conversion redo every row. It starts true because
    // nothing has been converted yet.
    bool allStale = true;
    // The flip pair (flipHasColors, flipColors) holds the palette as it was at the last flip; the
    // converted pair holds the one the shown bytes were made with. ConvertStale compares them to
    // find out whether unchanged pixels now have other colours.
    bool flipHasColors = false;
    bool convertedHasColors = false;
    std::array<PALETTEENTRY, 256> flipColors{};
    std::array<PALETTEENTRY, 256> convertedColors{};

    explicit Surface(const Mode& m) : mode(m) {
        ++liveObjects;
        pitch = mode.width * (mode.bitsPerPixel / 8);
        memory.assign(static_cast<size_t>(pitch) * mode.height, 0);
    }
    ~Surface() override {
        // The callback registered by PresentFlip captures this surface, so a pending conversion
        // has to run while the surface and its memory still exist.
        SettleShown();
        delete dc;
        if (palette != nullptr) {
            palette->Release();
        }
        --liveObjects;
    }

    // Whether the surface can be drawn on now.
    HRESULT Usable() const {
        // An orphan has no owner and is lost for good; a surface lost to a mode change still has
        // its owner and can come back through Restore.
        if (owner == nullptr || lost) {
            return DDERR_SURFACELOST;
        }
        return DD_OK;
    }
    const PALETTEENTRY* Colors() const {
        // A back buffer has no palette of its own, since SetPalette refuses it, so it borrows its
        // primary's. The result is null when none is set, which ConvertToBgr turns into a grey
        // ramp.
        const Surface* root = front != nullptr ? front : this;
        return root->palette != nullptr ? root->palette->entries : nullptr;
    }
    void FillDesc(DDSURFACEDESC* desc) const {
        desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
        desc->dwWidth = static_cast<DWORD>(mode.width);
        desc->dwHeight = static_cast<DWORD>(mode.height);
        desc->lPitch = pitch;
        desc->dwBackBufferCount = back != nullptr ? 1 : 0;
        desc->ddsCaps.dwCaps = isPrimary ? DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER : 0;
        if (back != nullptr) {
            desc->ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        }
        if (front != nullptr) {
            // Assigns instead of adding: a back buffer reports only these three caps.
            desc->ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        }
        FillFormat(&desc->ddpfPixelFormat);
    }
    void FillFormat(DDPIXELFORMAT* format) const {
        format->dwSize = sizeof(DDPIXELFORMAT);
        format->dwFlags = DDPF_RGB | (mode.bitsPerPixel == 8 ? DDPF_PALETTEINDEXED8 : 0);
        format->dwFourCC = 0;
        format->dwRGBBitCount = static_cast<DWORD>(mode.bitsPerPixel);
        format->dwRBitMask = mode.masks[0];
        format->dwGBitMask = mode.masks[1];
        format->dwBBitMask = mode.masks[2];
        format->dwRGBAlphaBitMask = 0;
    }
    // Shows the surface's picture on the backend (after the next refresh).
    void Present();
    // A flip: copies the back buffer's changed rows to the front and presents the front, whose
    // changed rows are converted into the shown picture when it is read (at once with a window).
    void PresentFlip();
    void ConvertStale(platform::Picture& picture);
    // Brings the shown picture up to date before the front's memory changes otherwise.
    void SettleShown() {
        // Serial 0 means this surface has not flipped yet. If the serials differ, another picture
        // has been shown since and this surface's pixels are no longer on display, so there is
        // nothing to settle.
        if (shownSerial != 0 && shownSerial == platform::detail::ShownSerial()) {
            platform::detail::SettlePicture();
        }
    }

    HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** out) override {
        if (caps == nullptr || out == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        *out = nullptr;
        if (owner == nullptr) {
            return DDERR_SURFACELOST;
        }
        if ((caps->dwCaps & DDSCAPS_BACKBUFFER) == 0 || back == nullptr) {
            return DDERR_NOTFOUND;
        }
        // The caller gets a reference of its own to release, on top of the one the primary keeps.
        back->AddRef();
        *out = back;
        return DD_OK;
    }
    HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD, HANDLE) override {
        // Only whole-surface locks are supported, so any rectangle is refused. The caller must
        // also fill in dwSize before the call.
        if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC) || rect != nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        if (HRESULT r = Usable(); r != DD_OK) {
            return r;
        }
        // From here on the caller can write through the raw pointer unseen, so a pending
        // conversion has to read the old rows now.
        SettleShown();
        FillDesc(desc);
        desc->dwFlags |= DDSD_LPSURFACE;
        desc->lpSurface = memory.data();
        ++locks;
        return DD_OK;
    }
    HRESULT Unlock(LPVOID) override {
        if (locks == 0) {
            return DDERR_NOTLOCKED;
        }
        // The count drops before the lost check, so a lock taken before a mode change can still be
        // undone, though the call then reports the loss and shows nothing.
        --locks;
        if (HRESULT r = Usable(); r != DD_OK) {
            return r;
        }
        // A primary surface alone shows what was drawn on it when it is unlocked.
        if (locks == 0 && isPrimary && back == nullptr) {
            Present();
        }
        return DD_OK;
    }
    HRESULT Flip(IDirectDrawSurface* target, DWORD) override {
        if (owner == nullptr) {
            return DDERR_SURFACELOST;
        }
        // Only the primary of a chain can flip, and with one back buffer the target is either null
        // or that buffer.
        if (!isPrimary || back == nullptr || (target != nullptr && target != back)) {
            return DDERR_NOTFLIPPABLE;
        }
        // Both halves must be usable, and Restore revives one surface at a time, so after a mode
        // change the back buffer needs its own Restore before flips work again.
        if (lost || back->lost) {
            return DDERR_SURFACELOST;
        }
        PresentFlip();
        return DD_OK;
    }
    HRESULT Restore() override;
    HRESULT IsLost() override { return Usable(); }
    HRESULT GetPixelFormat(DDPIXELFORMAT* out) override {
        if (out == nullptr || out->dwSize != sizeof(DDPIXELFORMAT)) {
            return DDERR_INVALIDPARAMS;
        }
        if (owner == nullptr) {
            return DDERR_SURFACELOST;
        }
        FillFormat(out);
        return DD_OK;
    }
    HRESULT GetSurfaceDesc(DDSURFACEDESC* out) override {
        if (out == nullptr || out->dwSize != sizeof(DDSURFACEDESC)) {
            return DDERR_INVALIDPARAMS;
        }
        FillDesc(out);
        return DD_OK;
    }
    HRESULT SetPalette(IDirectDrawPalette* in) override {
        if (owner == nullptr) {
            return DDERR_SURFACELOST;
        }
        if (!isPrimary) {
            return DDERR_INVALIDCAPS;
        }
        auto* p = static_cast<Palette*>(in);
        // A palette belongs to one display object; one from another display, or an orphaned one,
        // is refused. Null is allowed and detaches the current palette.
        if (p != nullptr && p->owner != owner) {
            return DDERR_INVALIDOBJECT;
        }
        // The new reference is taken before the old one is dropped. Setting the palette that is
        // already attached would otherwise free it if the surface held its last reference.
        if (p != nullptr) {
            p->AddRef();
        }
        if (palette != nullptr) {
            palette->Release();
        }
        palette = p;
        return DD_OK;
    }
    HRESULT GetDC(HDC* out) override {
        if (out == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        *out = nullptr;
        if (HRESULT r = Usable(); r != DD_OK) {
            return r;
        }
        // One DC at a time: a second GetDC fails until ReleaseDC has been given the first one
        // back.
        if (dc != nullptr) {
            return DDERR_SURFACEBUSY;
        }
        SettleShown();
        dc = new HDC__(HDC__::Surface);
        GdiTarget& t = dc->target;
        // The DC draws straight into the surface's memory, without a copy. The vector keeps its
        // size until Orphan empties it, and Orphan deletes the DC as well.
        t.bits = memory.data();
        t.width = mode.width;
        t.height = mode.height;
        t.pitch = pitch;
        t.bitsPerPixel = mode.bitsPerPixel;
        t.redMask = mode.masks[0];
        t.greenMask = mode.masks[1];
        t.blueMask = mode.masks[2];
        t.palette = Colors();
        *out = dc;
        return DD_OK;
    }
    HRESULT ReleaseDC(HDC in) override {
        if (in == nullptr || in != dc) {
            return DDERR_INVALIDPARAMS;
        }
        delete dc;
        dc = nullptr;
        // Text drawn straight on a lone primary surface is shown like an unlock shows pixels.
        if (isPrimary && back == nullptr && locks == 0 && Usable() == DD_OK) {
            Present();
        }
        return DD_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override;
};

// Objects whose display object went away while the program still held them: they keep no
// memory, answer that they are lost, and are freed by their own last release.
std::vector<IDirectDrawSurface*>& OrphanSurfaces() {
    // Allocated once and never destroyed, so a surface released during static destruction at exit
    // still finds a valid list.
    static auto* list = new std::vector<IDirectDrawSurface*>;
    return *list;
}
std::vector<IDirectDrawPalette*>& OrphanPalettes() {
    static auto* list = new std::vector<IDirectDrawPalette*>;
    return *list;
}

// ---- display object -----------------------------------------------------------------------------
struct Display final : IDirectDraw {
    ULONG refs = 1;
    HWND window = nullptr;
    // The flags of the last accepted SetCooperativeLevel; 0 means none was accepted yet, and
    // surfaces and palettes cannot be made until then.
    DWORD cooperative = 0;
    Mode mode;                      // the pretended display mode (the desktop's at first)
    std::vector<Surface*> surfaces; // primaries (each owns its back buffer)
    std::vector<Palette*> palettes;
    std::vector<uint8_t> picture; // the buffer the front picture is converted into

    Display() { ++liveObjects; }
    // Reference counts are left alone: each object is only cut off from the display here, and its
    // own last Release, which then looks in the orphan lists, frees it.
    ~Display() override {
        // Whatever the program still holds is orphaned; everything else is freed.
        for (Surface* s : surfaces) {
            Orphan(s);
            if (s->back != nullptr) {
                Orphan(s->back);
            }
        }
        for (Palette* p : palettes) {
            p->owner = nullptr;
            OrphanPalettes().push_back(p);
        }
        --liveObjects;
    }
    static void Orphan(Surface* s) {
        // Has to come before the memory is emptied: ConvertStale returns without converting once
        // the memory size no longer matches the mode.
        s->SettleShown();
        s->owner = nullptr;
        s->lost = true;
        std::vector<uint8_t>().swap(s->memory);
        delete s->dc;
        s->dc = nullptr;
        // A back buffer stays off the list because its primary, which is on it, still owns and
        // deletes it.
        if (s->front == nullptr) {
            OrphanSurfaces().push_back(s);
        }
    }
    bool Exclusive() const { return (cooperative & DDSCL_EXCLUSIVE) != 0; }
    void LoseSurfaces() {
        for (Surface* s : surfaces) {
            s->lost = true;
            if (s->back != nullptr) {
                s->back->lost = true;
            }
        }
    }
    // Asking for the mode already in force changes nothing and loses no surface. Otherwise
    // surfaces keep their memory and their old mode, which Restore compares with the new one.
    void ChangeMode(const Mode& next) {
        if (!(next == mode)) {
            LoseSurfaces();
            mode = next;
        }
    }

    HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override {
        const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
        const bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
        const bool normal = (flags & DDSCL_NORMAL) != 0;
        // Leaves two valid forms: exclusive together with full screen, or normal alone. Exclusive
        // without full screen, normal with exclusive, and neither of them are refused.
        if (exclusive != fullScreen || (normal && exclusive) || (!normal && !exclusive)) {
            return DDERR_INVALIDPARAMS;
        }
        // Exclusive mode needs a live window; normal mode accepts a null one.
        if (exclusive && (hwnd == nullptr || !platform::detail::IsLiveWindow(hwnd))) {
            return DDERR_INVALIDPARAMS;
        }
        window = hwnd;
        cooperative = flags;
        return DD_OK;
    }
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override {
        if (!Exclusive()) {
            return DDERR_NOEXCLUSIVEMODE;
        }
        const bool size = (width == 640 && height == 480) || (width == 800 && height == 600);
        const bool depth = bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24;
        if (!size || !depth || (bitsPerPixel == 24 && No24BitModes())) {
            return DDERR_INVALIDMODE;
        }
        // The cast arguments are already limited to the sizes and depths checked above, so
        // MakeMode does no checking itself.
        ChangeMode(MakeMode(static_cast<int>(width), static_cast<int>(height),
                            static_cast<int>(bitsPerPixel)));
        return DD_OK;
    }
    HRESULT RestoreDisplayMode() override {
        ChangeMode(Mode());
        return DD_OK;
    }
    HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void*) override {
        if (out == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        *out = nullptr;
        if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC) ||
            (desc->dwFlags & DDSD_CAPS) == 0) {
            return DDERR_INVALIDPARAMS;
        }
        const DWORD caps = desc->ddsCaps.dwCaps;
        // Off-screen surfaces are not offered, and a back buffer comes only as part of a flip
        // chain, not by itself.
        if ((caps & DDSCAPS_PRIMARYSURFACE) == 0 || (caps & DDSCAPS_BACKBUFFER) != 0) {
            return DDERR_INVALIDCAPS;
        }
        if (cooperative == 0) {
            return DDERR_NOCOOPERATIVELEVELSET;
        }
        const bool flip = (caps & DDSCAPS_FLIP) != 0;
        if (flip) {
            // A flip chain must be requested as complex, with exactly one back buffer, and only in
            // exclusive mode.
            if ((caps & DDSCAPS_COMPLEX) == 0) {
                return DDERR_INVALIDCAPS;
            }
            if ((desc->dwFlags & DDSD_BACKBUFFERCOUNT) == 0 || desc->dwBackBufferCount != 1) {
                return DDERR_INVALIDPARAMS;
            }
            if (!Exclusive()) {
                return DDERR_NOEXCLUSIVEMODE;
            }
        }
        // A lost primary still counts as existing. After a mode change the program has to release
        // it before creating one of the new size.
        if (!surfaces.empty()) {
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        }
        // The surface copies the mode in force now. It starts with one reference, the caller's,
        // and holds none on the display.
        auto* primary = new Surface(mode);
        primary->owner = this;
        primary->isPrimary = true;
        if (flip) {
            primary->back = new Surface(mode);
            // The back buffer is linked both ways but not listed in surfaces: the display's loops
            // and the primary's Release reach it through back.
            primary->back->owner = this;
            primary->back->front = primary;
        }
        surfaces.push_back(primary);
        *out = primary;
        return DD_OK;
    }
    HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** out,
                          void*) override {
        if (out == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        *out = nullptr;
        if ((flags & DDPCAPS_8BIT) == 0 || entries == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        if (cooperative == 0) {
            return DDERR_NOCOOPERATIVELEVELSET;
        }
        auto* palette = new Palette;
        palette->owner = this;
        // Copies all 256 entries, so the caller's array must be full length. Later changes to that
        // array have no effect; SetEntries is the way in.
        std::memcpy(palette->entries, entries, sizeof(palette->entries));
        palettes.push_back(palette);
        *out = palette;
        return DD_OK;
    }
    ULONG AddRef() override { return ++refs; }
    // The display's lifetime depends on its own count alone: it can go while surfaces and palettes
    // are still held, and the destructor then orphans them.
    ULONG Release() override {
        const ULONG left = --refs;
        if (left == 0) {
            delete this;
        }
        return left;
    }
};

ULONG Palette::Release() {
    const ULONG left = --refs;
    if (left == 0) {
        // The pointer must leave the list it is on before the object is deleted, or a later walk
        // of that list would touch freed memory. The owner tells which list that is.
        if (owner != nullptr) {
            auto& list = owner->palettes;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        } else {
            auto& list = OrphanPalettes();
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        delete this;
    }
    return left;
}

ULONG Surface::Release() {
    // The count stops at 1, so no number of releases by the program can free a buffer the primary
    // still points to. With refs 2 after GetAttachedSurface, one release gives 1 and further ones
    // stay at 1.
    if (front != nullptr) {
        // A back buffer goes with its primary.
        return refs > 1 ? --refs : 1;
    }
    const ULONG left = --refs;
    if (left == 0) {
        if (owner != nullptr) {
            auto& list = owner->surfaces;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        } else {
            auto& list = OrphanSurfaces();
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        // For a primary without a chain back is null, and deleting null does nothing.
        delete back;
        delete this;
    }
    return left;
}

HRESULT Surface::Restore() {
    if (owner == nullptr) {
        return DDERR_SURFACELOST;
    }
    if (!lost) {
        return DD_OK;
    }
    // Memory and pitch were sized for the surface's own mode, so it can return only when the
    // display is in that same mode again. A surface made at 640x480 stays lost while the display
    // is at 800x600.
    if (!(owner->mode == mode)) {
        return DDERR_WRONGMODE;
    }
    // A pending conversion has to read the old picture before it is cleared. The program must
    // redraw afterwards, as the contents come back as zeros.
    SettleShown();
    std::fill(memory.begin(), memory.end(), 0);
    lost = false;
    return DD_OK;
}

void Surface::Present() {
    // The converted picture is handed over, not copied; the buffer given back in exchange is
    // the one the next flip converts into.
    std::vector<uint8_t>& out = owner->picture;
    out.resize(static_cast<size_t>(mode.width) * mode.height * 3);
    platform::ConvertToBgr(memory.data(), pitch, mode.width, mode.height, mode.bitsPerPixel,
                           Colors(), mode.masks[0], mode.masks[1], mode.masks[2], out.data());
    platform::PresentPicture(out, mode.width, mode.height);
}

void Surface::PresentFlip() {
    // The back buffer keeps its picture: the front receives a copy of the rows that differ.
    const size_t rowBytes = static_cast<size_t>(pitch);
    // Has effect only on the first flip, when the new entries start as stale. The flags then build
    // up over flips until a conversion clears them, so a flip that was never converted loses no
    // rows.
    staleRows.resize(static_cast<size_t>(mode.height), 1);
    for (int y = 0; y < mode.height; ++y) {
        uint8_t* to = memory.data() + static_cast<size_t>(y) * rowBytes;
        const uint8_t* from = back->memory.data() + static_cast<size_t>(y) * rowBytes;
        if (std::memcmp(to, from, rowBytes) != 0) {
            std::memcpy(to, from, rowBytes);
            staleRows[static_cast<size_t>(y)] = 1;
        }
    }
    const PALETTEENTRY* colors = Colors();
    flipHasColors = colors != nullptr;
    if (colors != nullptr) {
        // A copy, because the conversion may run later: a palette changed after this flip must not
        // recolour the picture already flipped.
        std::copy(colors, colors + 256, flipColors.begin());
    }
    // Another picture shown since our last one left the shown bytes no longer ours.
    if (shownSerial == 0 || shownSerial != platform::detail::ShownSerial()) {
        allStale = true;
    }
    // The callback may run during this call or later, so it reads the front's memory, not the back
    // buffer the program goes on drawing on.
    shownSerial = platform::detail::PresentInPlace(
        mode.width, mode.height, [this](platform::Picture& picture) { ConvertStale(picture); });
}

void Surface::ConvertStale(platform::Picture& picture) {
    const size_t outRow = static_cast<size_t>(mode.width) * 3;
    // Leaves without clearing any stale flag when the picture or the memory does not fit the mode,
    // for example after Orphan has emptied the memory, so no row is marked converted that was not.
    if (picture.width != mode.width || picture.height != mode.height ||
        picture.bgr.size() != outRow * static_cast<size_t>(mode.height) ||
        memory.size() != static_cast<size_t>(pitch) * static_cast<size_t>(mode.height)) {
        return;
    }
    // In an 8-bit mode the pixels can stay the same while their colours change, as in a palette
    // fade. Row comparison cannot see that, so a different palette makes every row stale.
    if (flipHasColors != convertedHasColors ||
        (flipHasColors &&
         std::memcmp(flipColors.data(), convertedColors.data(), sizeof(PALETTEENTRY) * 256) != 0)) {
        allStale = true;
    }
    const PALETTEENTRY* colors = flipHasColors ? flipColors.data() : nullptr;
    int y = 0;
    while (y < mode.height) {
        if (!allStale && staleRows[static_cast<size_t>(y)] == 0) {
            ++y;
            continue;
        }
        // Neighbouring stale rows are converted in one call: with rows 3, 4 and 5 stale, y is 3,
        // end stops at 6 and the call covers 3 rows.
        int end = y + 1;
        while (end < mode.height && (allStale || staleRows[static_cast<size_t>(end)] != 0)) {
            ++end;
        }
        platform::ConvertToBgr(memory.data() + static_cast<size_t>(y) * pitch, pitch, mode.width,
                               end - y, mode.bitsPerPixel, colors, mode.masks[0], mode.masks[1],
                               mode.masks[2], picture.bgr.data() + static_cast<size_t>(y) * outRow);
        y = end;
    }
    // Only now do the shown bytes match the front, so the flags are cleared and the palette used
    // is remembered for the next comparison.
    std::fill(staleRows.begin(), staleRows.end(), 0);
    allStale = false;
    convertedHasColors = flipHasColors;
    convertedColors = flipColors;
}

// ---- conversion ---------------------------------------------------------------------------------
// A channel of a 16-bit pixel widened to 8 bits by repeating its top bits.
uint8_t Widen(uint32_t pixel, DWORD mask) {
    const int bits = std::popcount(mask);
    if (bits == 0) {
        return 0;
    }
    uint32_t v = (pixel & mask) >> std::countr_zero(mask);
    uint32_t out = 0;
    int filled = 0;
    // Places copies of the channel one after another until 8 bits are filled. Five bits of value
    // 16 give 16 << 3 = 128, then the shift is 8 - 5 - 5 = -2 and adds 16 >> 2 = 4, so 132. Full
    // 31 becomes 248 | 7 = 255, so white stays white.
    while (filled < 8) {
        const int shift = 8 - filled - bits;
        out |= shift >= 0 ? v << shift : v >> -shift;
        filled += bits;
    }
    return static_cast<uint8_t>(out & 0xFF);
}

// Blue, green and red of every 16-bit pixel as the low three bytes of a word, built from the
// words of its low byte and of its high byte: widening shifts each bit on its own, so the two
// halves combine with OR.
struct Table16 {
    // None of the layouts in kMasks16 has these masks, so the first request for any of them fills
    // the table.
    DWORD masks[3] = {1, 1, 1};
    uint32_t pixel[65536];
};

// One table serves all callers and is refilled whenever the masks change, so a returned reference
// holds the requested layout only until a call with other masks. Alternating between layouts would
// rebuild it each time.
const Table16& TableFor16(DWORD red, DWORD green, DWORD blue) {
    static Table16 table;
    if (table.masks[0] != red || table.masks[1] != green || table.masks[2] != blue) {
        // Widen runs for 2 * 256 half pixels instead of 65536 whole ones. In 5-6-5, pixel 0xF800
        // joins half 0x00, which gives 0, with half 0xF8, which gives 0xFF0000, pure red.
        uint32_t halves[2][256];
        for (uint32_t v = 0; v < 256; ++v) {
            for (int half = 0; half < 2; ++half) {
                const uint32_t pixel = half == 0 ? v : v << 8;
                halves[half][v] = Widen(pixel, blue) | Widen(pixel, green) << 8 |
                                  static_cast<uint32_t>(Widen(pixel, red)) << 16;
            }
        }
        for (uint32_t v = 0; v < 65536; ++v) {
            table.pixel[v] = halves[0][v & 0xFF] | halves[1][v >> 8];
        }
        table.masks[0] = red;
        table.masks[1] = green;
        table.masks[2] = blue;
    }
    return table;
}

// Writes one pixel's three bytes as a four-byte store; the fourth byte lands on the next pixel,
// which is written afterwards.
inline void Put4(uint8_t* o, uint32_t bgr) {
    std::memcpy(o, &bgr, 4);
}

inline void Put3(uint8_t* o, uint32_t bgr) {
    o[0] = static_cast<uint8_t>(bgr);
    o[1] = static_cast<uint8_t>(bgr >> 8);
    o[2] = static_cast<uint8_t>(bgr >> 16);
}

// One row of 16-bit pixels: four pixels' twelve bytes make three words (a little-endian word
// holds its bytes low first, as the row does), gathered for a stretch of the row and stored with
// one copy.
void Row16(const uint32_t* table, const uint8_t* in, int width, uint8_t* out) {
    static_assert(std::endian::native == std::endian::little);
    constexpr int kQuads = 64;
    // Room for 64 groups of four pixels, three words each. A 640-pixel row goes out in stretches
    // of 256, 256 and 128 pixels and leaves nothing for the loop at the end.
    uint32_t words[kQuads * 3];
    int x = 0;
    while (width - x >= 4) {
        const int quads = std::min(kQuads, (width - x) / 4);
        const uint8_t* p = in + static_cast<size_t>(x) * 2;
        uint32_t* w = words;
        for (int q = 0; q < quads; ++q, p += 8, w += 3) {
            const uint32_t a = table[p[0] | p[1] << 8];
            const uint32_t b = table[p[2] | p[3] << 8];
            const uint32_t c = table[p[4] | p[5] << 8];
            const uint32_t d = table[p[6] | p[7] << 8];
            // The top byte of each table entry is zero, so entries can be shifted together with
            // OR. The first word is all of a plus b's blue, the second b's green and red plus c's
            // blue and green, the third c's red plus all of d.
            w[0] = a | b << 24;
            w[1] = b >> 8 | c << 16;
            w[2] = c >> 16 | d << 8;
        }
        std::memcpy(out + static_cast<size_t>(x) * 3, words, static_cast<size_t>(quads) * 12);
        x += quads * 4;
    }
    // The last one to three pixels of a width not divisible by four are written byte by byte, so
    // nothing lands past the row's end.
    for (; x < width; ++x) {
        Put3(out + static_cast<size_t>(x) * 3, table[in[2 * x] | in[2 * x + 1] << 8]);
    }
}

} // namespace

HRESULT DirectDrawCreate(GUID* device, IDirectDraw** out, void*) {
    if (out == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *out = nullptr;
    if (device != nullptr) {
        // Only the default device exists.
        return DDERR_NODIRECTDRAWHW;
    }
    *out = new Display;
    return DD_OK;
}

namespace platform {

// The output is packed top-down rows of width * 3 bytes, and out must hold height of them. The
// input pitch may be larger than a row; the bytes past the width are skipped. Null pointers and
// empty sizes leave out untouched.
void ConvertToBgr(const uint8_t* pixels, int pitch, int width, int height, int bitsPerPixel,
                  const PALETTEENTRY* palette, DWORD redMask, DWORD greenMask, DWORD blueMask,
                  uint8_t* out) {
    if (pixels == nullptr || out == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const size_t rowOut = static_cast<size_t>(width) * 3;
    if (bitsPerPixel == 24) {
        for (int y = 0; y < height; ++y) {
            // 24-bit pixels are copied as they are: the default masks put blue in the lowest byte,
            // which is already the output order.
            std::memcpy(out + y * rowOut, pixels + static_cast<size_t>(y) * pitch, rowOut);
        }
    } else if (bitsPerPixel == 16) {
        const Table16& table = TableFor16(redMask, greenMask, blueMask);
        for (int y = 0; y < height; ++y) {
            Row16(table.pixel, pixels + static_cast<size_t>(y) * pitch, width, out + y * rowOut);
        }
    } else if (bitsPerPixel == 8) {
        // The colours are put in output order once per call, so each pixel costs one lookup.
        // Without a palette, index i becomes a grey of that level: 128 gives 0x808080.
        uint32_t lut[256];
        for (int i = 0; i < 256; ++i) {
            lut[i] = palette != nullptr ? palette[i].peBlue | palette[i].peGreen << 8 |
                                              static_cast<uint32_t>(palette[i].peRed) << 16
                                        : static_cast<uint32_t>(i) * 0x010101u;
        }
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
            uint8_t* o = out + y * rowOut;
            int x = 0;
            // Stops one pixel short so that the last one goes through Put3; a four-byte store
            // there would write one byte past the end of the buffer on the last row. At width 1
            // the loop does not run at all.
            for (; x < width - 1; ++x, o += 3) {
                Put4(o, lut[row[x]]);
            }
            Put3(o, lut[row[x]]);
        }
    } else {
        // Any other depth gives a black picture, so the caller does not show whatever the buffer
        // held before.
        std::memset(out, 0, rowOut * height);
    }
}

void Pixel16Masks(int code, DWORD* red, DWORD* green, DWORD* blue) {
    if (code < 0 || code > 3) {
        code = 0;
    }
    *red = kMasks16[code][0];
    *green = kMasks16[code][1];
    *blue = kMasks16[code][2];
}

// Counts displays, surfaces and palettes, orphans included. A display with a flip chain and one
// palette makes 4, because the back buffer counts as a surface of its own.
int LiveDirectDrawObjects() {
    return liveObjects;
}

} // namespace platform
