// The display interface against a DirectDraw card that behaves in ways the software layer never
// does: refusals of every kind, a chain without its back buffer, a lock that reports no pitch.
#include "engine/display/gsi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Stands in for both the primary and the back buffer, with fields that a test sets before the
// chain is created. It lives on the stack inside Card and never deletes itself, so its counters
// can still be read after the code under test has released it.
struct FakeSurface final : IDirectDrawSurface {
    // Counts Release calls upwards and is not a live reference count: 0 means never released, 1
    // means released exactly once.
    int releases = 0;
    HRESULT attachedResult = DD_OK;
    IDirectDrawSurface* attached = nullptr;
    // Bytes per row as reported by GetSurfaceDesc and Lock. The default 0 is the case of a card
    // that gives no pitch.
    LONG pitch = 0;
    DWORD height = 480;
    DWORD bits = 16;
    DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::vector<u8> memory = std::vector<u8>(640 * 480 * 2);

    HRESULT GetAttachedSurface(DDSCAPS*, IDirectDrawSurface** out) override {
        *out = attachedResult == DD_OK ? attached : nullptr;
        return attachedResult;
    }
    HRESULT Lock(RECT*, DDSURFACEDESC* desc, DWORD, HANDLE) override {
        // Filling the description here keeps a lock and a plain query in agreement on pitch,
        // height and masks.
        GetSurfaceDesc(desc);
        desc->lpSurface = memory.data();
        return DD_OK;
    }
    HRESULT Unlock(LPVOID) override { return DD_OK; }
    HRESULT Flip(IDirectDrawSurface*, DWORD) override { return DD_OK; }
    HRESULT Restore() override { return DD_OK; }
    HRESULT IsLost() override { return DD_OK; }
    HRESULT GetPixelFormat(DDPIXELFORMAT* out) override {
        out->dwRGBBitCount = bits;
        out->dwRBitMask = masks[0];
        out->dwGBitMask = masks[1];
        out->dwBBitMask = masks[2];
        return DD_OK;
    }
    HRESULT GetSurfaceDesc(DDSURFACEDESC* out) override {
        out->dwHeight = height;
        out->dwWidth = 640;
        out->lPitch = pitch;
        GetPixelFormat(&out->ddpfPixelFormat);
        return DD_OK;
    }
    HRESULT SetPalette(IDirectDrawPalette*) override { return DD_OK; }
    HRESULT GetDC(HDC*) override { return DDERR_CANTCREATEDC; }
    HRESULT ReleaseDC(HDC) override { return DD_OK; }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return static_cast<ULONG>(++releases); }
};

struct FakeCard final : IDirectDraw {
    HRESULT createResult = DD_OK;
    FakeSurface* primary = nullptr;

    HRESULT SetCooperativeLevel(HWND, DWORD) override { return DD_OK; }
    HRESULT SetDisplayMode(DWORD, DWORD, DWORD) override { return DD_OK; }
    HRESULT RestoreDisplayMode() override { return DD_OK; }
    // Hands out the same stack-owned primary each time, or null together with the refusal set in
    // createResult.
    HRESULT CreateSurface(DDSURFACEDESC*, IDirectDrawSurface** out, void*) override {
        *out = createResult == DD_OK ? primary : nullptr;
        return createResult;
    }
    HRESULT CreatePalette(DWORD, const PALETTEENTRY*, IDirectDrawPalette** out, void*) override {
        *out = nullptr;
        return DDERR_GENERIC;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
};

// A display on the fake card in 640x480 at 16 bits.
struct Card {
    // The fakes are declared before gsi, so they are destroyed after it.
    FakeCard card;
    FakeSurface front;
    FakeSurface back;
    GSI gsi;
    Card() {
        card.primary = &front;
        front.attached = &back;
        // The fields are filled in directly instead of through an initialisation call, so each
        // test starts from a known mode.
        gsi.ddraw = &card;
        gsi.cooperativeSet = 1;
        gsi.width = 640;
        gsi.height = 480;
        gsi.bytesPerPixel = 2;
        gsi.bitsPerPixel = 16;
    }
    // Runs before the members are destroyed, so gsi no longer points at the fake card when its own
    // destruction begins.
    ~Card() { gsi.ddraw = nullptr; }
};

// The refusal comes from CreateSurface, before any surface exists, so both pointers must stay
// null. Two different results share code 13.
TEST(Card, EachRefusalOfTheChainHasItsCode) {
    const struct {
        HRESULT result;
        int code;
    } cases[] = {
        {DDERR_NOCOOPERATIVELEVELSET, 8},
        {DDERR_INVALIDPARAMS, 5},
        {DDERR_INVALIDCAPS, 9},
        {DDERR_INVALIDOBJECT, 4},
        {DDERR_INVALIDPIXELFORMAT, 10},
        {DDERR_NOEXCLUSIVEMODE, 11},
        {DDERR_OUTOFVIDEOMEMORY, 6},
        {DDERR_NODIRECTDRAWHW, 7},
        {DDERR_PRIMARYSURFACEALREADYEXISTS, 12},
        {DDERR_GENERIC, 13},
        {DDERR_INVALIDMODE, 13},
    };
    for (const auto& c : cases) {
        Card card;
        card.card.createResult = c.result;
        GSISurface s;
        EXPECT_EQ(s.CreateFlipChain(&card.gsi), c.code) << c.result;
        EXPECT_EQ(s.primary, nullptr);
        EXPECT_EQ(s.lock, nullptr);
    }
}

TEST(Card, ChainWithoutItsBackBufferIsGivenBack) {
    Card card;
    // Creation succeeds and only the back buffer lookup fails, so the primary is already held and
    // must be released once.
    card.front.attachedResult = DDERR_NOTFOUND;
    GSISurface s;
    EXPECT_EQ(s.CreateFlipChain(&card.gsi), 5);
    EXPECT_EQ(s.primary, nullptr);
    EXPECT_EQ(card.front.releases, 1);
}

// With a pitch of 0, dividing by 2 bytes per pixel would give a width of 0; 640 is expected
// instead.
TEST(Card, LockWithoutPitchGivesTheDisplayWidth) {
    Card card;
    GSISurface s;
    ASSERT_EQ(s.CreateFlipChain(&card.gsi), 0);
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(s.bytesPerPixel, 2);
    EXPECT_EQ(s.kind, GSISurface::KindFlipChain);
}

TEST(Card, WidePitchBecomesTheRowWidth) {
    Card card;
    // Only the back buffer gets a pitch, so the width must come from there: 2048 bytes / 2 bytes
    // per pixel = 1024 pixels.
    card.back.pitch = 2048;
    GSISurface s;
    ASSERT_EQ(s.CreateFlipChain(&card.gsi), 0);
    EXPECT_EQ(s.width, 1024);
}

TEST(Card, PixelFormatCodeFromThePrimarysMasks) {
    const struct {
        DWORD red, green, blue;
        u32 previous, code;
    } cases[] = {
        {0x7C00, 0x03E0, 0x001F, 0, 1}, {0xF800, 0x07C0, 0x003F, 0, 2},
        {0xFC00, 0x03E0, 0x001F, 0, 3}, {0xF800, 0x07E0, 0x001F, 3, 0},
        {0x0F00, 0x00F0, 0x000F, 2, 2}, // no layout of the table: the previous code stays
    };
    for (const auto& c : cases) {
        Card card;
        // Starting the 0xF800, 0x07E0, 0x001F row at 3 proves that code 0 is really written and
        // not just left over.
        card.gsi.PixelFormatCode = c.previous;
        // The back buffer keeps its default masks, so a code read from it would not follow the
        // table.
        card.front.masks[0] = c.red;
        card.front.masks[1] = c.green;
        card.front.masks[2] = c.blue;
        GSISurface s;
        ASSERT_EQ(s.CreateFlipChain(&card.gsi), 0);
        EXPECT_EQ(card.gsi.PixelFormatCode, c.code) << std::hex << c.red;
    }
}

TEST(Card, ChainIsReleasedOnlyWhileTheCooperativeLevelIsSet) {
    for (u32 cooperative : {1u, 0u}) {
        Card card;
        GSISurface s;
        ASSERT_EQ(s.CreateFlipChain(&card.gsi), 0);
        // Changed only after the chain exists, so both passes build the same chain and differ only
        // in Destroy. The pointers are cleared either way.
        card.gsi.cooperativeSet = cooperative;
        s.Destroy();
        EXPECT_EQ(card.front.releases, cooperative == 1 ? 1 : 0);
        EXPECT_EQ(card.back.releases, 0); // the back buffer goes with its primary
        EXPECT_EQ(s.primary, nullptr);
        EXPECT_EQ(s.back, nullptr);
    }
}

} // namespace
