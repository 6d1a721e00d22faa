// The display, its flip chains and the depth setters, in process: draw, flip and look at the
// presented picture.
#include "display_fixture.h"

#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "platform/ddraw.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using displaytest::DisplayTest;

using rungame::ReadTextFile;

// Clears the surface in one colour, draws a rectangle in another and flips.
void DrawFrame(GGraphPrimitive& s, u8 clearIndex, u8 penIndex) {
    s.Lock();
    s.SetClearIndex(clearIndex);
    s.SetColorIndex(penIndex);
    s.SetClearColor(0, 0, 255);
    s.SetColor(255, 255, 0);
    s.Clear();
    s.FillRect(RECT{100, 50, 199, 149});
    s.Unlock();
    s.Flip();
}

TEST_F(DisplayTest, EachSetterShowsItsScreenOnly) {
    struct Case {
        void (*setter)();
        GGraphPrimitive* screen;
        int depth;
    };
    const Case cases[] = {{SetDisplayMode24, &screen24, 24},
                          {SetDisplayMode16, &screen16, 16},
                          {SetDisplayMode8, &screen8, 8}};
    for (const Case& c : cases) {
        c.setter();
        EXPECT_EQ(displayDepth, c.depth);
        EXPECT_EQ(changingDisplayMode, 0);
        EXPECT_EQ(display.bitsPerPixel, c.depth);
        for (GGraphPrimitive* s : {&screen8, &screen16, &screen24}) {
            if (s == c.screen) {
                EXPECT_EQ(s->width, 640);
                EXPECT_EQ(s->height, 480);
                EXPECT_EQ(s->BytesPerPixel(), c.depth / 8);
                EXPECT_NE(s->putPixelFn, nullptr);
            } else {
                EXPECT_EQ(s->width, 0) << c.depth;
                EXPECT_EQ(s->height, 0);
                EXPECT_EQ(s->putPixelFn, nullptr);
            }
        }
        if (c.depth == 8) {
            // Palette entries 3 and 4 as colours.
            ColorTriple colours[256];
            colours[3] = ColorTriple(0, 0, 255);
            colours[4] = ColorTriple(255, 255, 0);
            c.screen->SetPalette(colours);
        }
        DrawFrame(*c.screen, 3, 4);
        const platform::Picture& p = platform::LastPicture();
        ASSERT_EQ(p.width, 640);
        ASSERT_EQ(p.height, 480);
        int r, g, b;
        PresentedRgb(10, 10, &r, &g, &b);
        EXPECT_EQ(r, 0) << c.depth;
        EXPECT_EQ(g, 0);
        EXPECT_EQ(b, c.depth == 16 ? 255 : 255);
        PresentedRgb(150, 100, &r, &g, &b);
        EXPECT_EQ(r, 255) << c.depth;
        EXPECT_EQ(g, 255);
        EXPECT_EQ(b, 0);
        PresentedRgb(200, 100, &r, &g, &b); // just right of the rectangle
        EXPECT_EQ(r, 0) << c.depth;
    }
}

TEST_F(DisplayTest, SettingTheSameDepthAgainDoesNothing) {
    SetDisplayMode24();
    GSISurface* before = &screen24.surface;
    IDirectDrawSurface* primary = screen24.surface.primary;
    screen24.Lock();
    screen24.SetColor(9, 9, 9);
    screen24.PutPixel(0, 0);
    screen24.Unlock();
    SetDisplayMode24();
    EXPECT_EQ(&screen24.surface, before);
    EXPECT_EQ(screen24.surface.primary, primary);
    screen24.Lock();
    EXPECT_EQ(screen24.pixels[0], 9); // the back buffer was not rebuilt
    screen24.Unlock();
}

TEST_F(DisplayTest, No24BitModeFallsBackTo16) {
    setenv("ZAN_NO24", "1", 1);
    SetDisplayMode24();
    EXPECT_EQ(no24BitMode, 1);
    EXPECT_EQ(displayDepth, 16);
    EXPECT_EQ(changingDisplayMode, 0);
    EXPECT_EQ(screen24.width, 0);
    EXPECT_EQ(screen16.width, 640);
    EXPECT_EQ(screen16.BytesPerPixel(), 2);
    // The flag stays for the rest of the run, even when 16 bits are set in between.
    SetDisplayMode8();
    SetDisplayMode24();
    EXPECT_EQ(displayDepth, 16);
    EXPECT_EQ(no24BitMode, 1);
}

TEST_F(DisplayTest, RefusedTrueColourChainAlsoFallsBackTo16) {
    // The mode is granted, but another primary surface keeps the chain from being made.
    ASSERT_EQ(display.SetDisplayMode(24, 640, 480), 0);
    GGraphPrimitive front;
    ASSERT_TRUE(front.CreatePrimary(&display));
    SetDisplayMode24();
    EXPECT_EQ(no24BitMode, 1);
    EXPECT_EQ(displayDepth, 16);
    EXPECT_EQ(display.bitsPerPixel, 16);
    EXPECT_EQ(changingDisplayMode, 0);
    EXPECT_EQ(screen24.width, 0);
    EXPECT_EQ(screen16.width, 0); // the 16-bit chain is refused too; the screen draws nothing
    // Once the primary is gone, the 16-bit screen is built by the next switch.
    front.Release();
    ReleaseDisplayMode16();
    SetDisplayMode16();
    EXPECT_EQ(screen16.width, 640);
}

TEST_F(DisplayTest, EachSixteenBitLayoutShowsTheRightColours) {
    for (int code = 0; code < 4; ++code) {
        setenv("ZAN_PIXEL16", std::to_string(code).c_str(), 1);
        ReleaseDisplayMode16();
        SetDisplayMode16();
        ASSERT_EQ(display.PixelFormatCode, static_cast<u32>(code));
        screen16.Lock();
        const u8 colours[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        for (int i = 0; i < 4; ++i) {
            screen16.SetColor(colours[i][0], colours[i][1], colours[i][2]);
            screen16.PutPixel(i, 0);
        }
        screen16.Unlock();
        screen16.Flip();
        for (int i = 0; i < 4; ++i) {
            int r, g, b;
            PresentedRgb(i, 0, &r, &g, &b);
            EXPECT_EQ(r, colours[i][0]) << "code " << code << " colour " << i;
            EXPECT_EQ(g, colours[i][1]) << "code " << code << " colour " << i;
            EXPECT_EQ(b, colours[i][2]) << "code " << code << " colour " << i;
        }
    }
}

TEST_F(DisplayTest, PaletteLevelsSurviveTheRebuildOfScreen8) {
    // Start-up sets the levels before there is any surface.
    displaytest::ResetDisplayState();
    screen8.SetBrightness(150);
    screen8.SetContrast(100);
    screen8.SetGamma(100);
    ASSERT_EQ(display.Init(&mainWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), 0);
    ColorTriple colours[256];
    colours[5] = ColorTriple(10, 20, 30);
    SetDisplayMode8();
    screen8.SetPalette(colours);
    SetDisplayMode24(); // screen8 is released
    SetDisplayMode8();  // and rebuilt
    EXPECT_EQ(screen8.surface.palette.brightnessLevel, 150);
    EXPECT_EQ(screen8.surface.palette.base[5].green, 20);
    DrawFrame(screen8, 5, 5);
    int r, g, b;
    PresentedRgb(0, 0, &r, &g, &b);
    EXPECT_EQ(r, 60);
    EXPECT_EQ(g, 70);
    EXPECT_EQ(b, 80);
}

// What the 8-bit screen's back buffer shows now through the palette, converted whole.
std::vector<uint8_t> WholeConversion() {
    screen8.Lock();
    std::vector<uint8_t> out(640 * 480 * 3);
    platform::ConvertToBgr(screen8.pixels, 640, 640, 480, 8, screen8.surface.palette.entries, 0, 0,
                           0, out.data());
    screen8.Unlock();
    return out;
}

TEST_F(DisplayTest, TheShownPictureIsTheWholeConversionWhateverRowsAFlipConverts) {
    SetDisplayMode8();
    ColorTriple colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] =
            ColorTriple(static_cast<u8>(i), static_cast<u8>(255 - i), static_cast<u8>(i / 2));
    }
    screen8.SetPalette(colours);
    auto draw = [](int top, int bottom, u8 index) {
        screen8.Lock();
        for (int y = top; y < bottom; ++y) {
            std::memset(screen8.pixels + static_cast<size_t>(y) * 640, index + y % 7, 640);
        }
        screen8.Unlock();
    };
    const auto shown = [] { return platform::LastPicture().bgr; };
    draw(0, 480, 10);
    screen8.Flip();
    EXPECT_EQ(shown(), WholeConversion());
    // A strip changed; then two flips with nothing read between them.
    draw(200, 240, 40);
    screen8.Flip();
    EXPECT_EQ(shown(), WholeConversion());
    draw(0, 3, 90);
    screen8.Flip();
    draw(477, 480, 120);
    screen8.Flip();
    EXPECT_EQ(shown(), WholeConversion());
    // A palette change alone changes every row.
    colours[10] = ColorTriple(1, 2, 3);
    screen8.SetPalette(colours);
    screen8.Flip();
    EXPECT_EQ(shown(), WholeConversion());
    // Another picture shown in between leaves nothing of the last conversion to build on.
    std::vector<uint8_t> black(640 * 480 * 3, 0);
    platform::PresentPicture(black.data(), 640, 480);
    screen8.Flip();
    EXPECT_EQ(shown(), WholeConversion());
    // A lost chain restored shows its cleared picture; a read after the flip, the new one.
    draw(100, 101, 200);
    screen8.Flip();
    const std::vector<uint8_t> before = WholeConversion();
    SetDisplayMode24();
    EXPECT_EQ(shown(), before);
}

TEST_F(DisplayTest, TheTrueColourShownPictureIsTheWholeConversionWhateverRowsAFlipConverts) {
    // Each 16-bit layout and 24 bits: a few rows changed between flips, read or not in between,
    // give the very bytes of converting the whole back buffer.
    struct Case {
        int depth;
        int layout; // ZAN_PIXEL16
    };
    const Case cases[] = {{16, 0}, {16, 1}, {16, 2}, {16, 3}, {24, 0}};
    for (const Case& c : cases) {
        setenv("ZAN_PIXEL16", std::to_string(c.layout).c_str(), 1);
        ReleaseDisplayMode16();
        ReleaseDisplayMode24();
        if (c.depth == 16) {
            SetDisplayMode16();
        } else {
            SetDisplayMode24();
        }
        GGraphPrimitive& screen = c.depth == 16 ? screen16 : screen24;
        ASSERT_EQ(screen.BytesPerPixel(), c.depth / 8);
        const size_t pitch = 640 * static_cast<size_t>(c.depth / 8);
        // Every byte value turns up in each row, and no two rows of a strip are alike.
        auto draw = [&](int top, int bottom, int seed) {
            screen.Lock();
            for (int y = top; y < bottom; ++y) {
                u8* row = screen.pixels + static_cast<size_t>(y) * pitch;
                for (size_t i = 0; i < pitch; ++i) {
                    row[i] = static_cast<u8>(i * 37 + static_cast<size_t>(y) * 11 + seed);
                }
            }
            screen.Unlock();
        };
        auto whole = [&] {
            DWORD red = 0, green = 0, blue = 0;
            platform::Pixel16Masks(c.layout, &red, &green, &blue);
            std::vector<uint8_t> out(640 * 480 * 3);
            screen.Lock();
            platform::ConvertToBgr(screen.pixels, static_cast<int>(pitch), 640, 480, c.depth,
                                   nullptr, red, green, blue, out.data());
            screen.Unlock();
            return out;
        };
        const auto shown = [] { return platform::LastPicture().bgr; };
        const std::string where =
            std::to_string(c.depth) + " bits, layout " + std::to_string(c.layout);
        draw(0, 480, 0);
        screen.Flip();
        EXPECT_EQ(shown(), whole()) << where;
        draw(200, 240, 1);
        screen.Flip();
        EXPECT_EQ(shown(), whole()) << where << ": a strip";
        draw(0, 3, 2);
        screen.Flip();
        draw(477, 480, 3);
        screen.Flip();
        EXPECT_EQ(shown(), whole()) << where << ": two flips, nothing read between them";
        // One pixel's second byte: the row counts as changed whatever byte of it changed.
        screen.Lock();
        screen.pixels[300 * pitch + pitch - 1] ^= 0x80;
        screen.Unlock();
        screen.Flip();
        EXPECT_EQ(shown(), whole()) << where << ": the last byte of a row";
        std::vector<uint8_t> black(640 * 480 * 3, 0);
        platform::PresentPicture(black.data(), 640, 480);
        screen.Flip();
        EXPECT_EQ(shown(), whole()) << where << ": after another picture";
    }
}

TEST_F(DisplayTest, BackBufferKeepsItsPictureAcrossFlips) {
    SetDisplayMode24();
    screen24.Lock();
    screen24.SetColor(1, 2, 3);
    screen24.PutPixel(5, 5);
    screen24.Unlock();
    screen24.Flip();
    screen24.Lock();
    screen24.SetColor(4, 5, 6);
    screen24.PutPixel(6, 5);
    screen24.Unlock();
    screen24.Flip();
    int r, g, b;
    PresentedRgb(5, 5, &r, &g, &b);
    EXPECT_EQ(r, 1);
    PresentedRgb(6, 5, &r, &g, &b);
    EXPECT_EQ(r, 4);
}

TEST_F(DisplayTest, FlipOfALostChainGivesUpAndRecoversWithItsMode) {
    SetDisplayMode8();
    // Someone changes the mode behind the screen's back: its surfaces are lost.
    ASSERT_EQ(display.ddraw->SetDisplayMode(640, 480, 16), DD_OK);
    EXPECT_NE(screen8.surface.Flip(), 0); // returns instead of trying for ever
    screen8.Lock();
    EXPECT_EQ(screen8.pixels, nullptr); // nothing to draw on meanwhile
    screen8.FillRect(RECT{0, 0, 639, 479});
    screen8.Unlock();
    // Back in its own mode the flip restores the surfaces and succeeds.
    ASSERT_EQ(display.ddraw->SetDisplayMode(640, 480, 8), DD_OK);
    EXPECT_EQ(screen8.surface.Flip(), 0);
    screen8.Lock();
    EXPECT_NE(screen8.pixels, nullptr);
    screen8.Unlock();
}

TEST_F(DisplayTest, FlipChainFailureCodes) {
    // A second primary surface.
    SetDisplayMode16();
    GSISurface second;
    EXPECT_EQ(second.CreateFlipChain(&display), 12);
    EXPECT_EQ(second.primary, nullptr);
    // Without a DirectDraw object.
    GSI none;
    EXPECT_EQ(second.CreateFlipChain(&none), 4);
    EXPECT_EQ(second.CreatePrimary(&none), 4);
    // Without exclusive mode (normal cooperation on a display object).
    displaytest::ResetDisplayState();
    IDirectDraw* dd = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    GSI normal;
    normal.ddraw = dd;
    EXPECT_EQ(second.CreateFlipChain(&normal), 11);
    normal.Release();
    // Without any cooperative level.
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    GSI unset;
    unset.ddraw = dd;
    EXPECT_EQ(second.CreateFlipChain(&unset), 8);
    unset.Release();
    EXPECT_EQ(platform::LiveDirectDrawObjects(), baseline);
}

TEST_F(DisplayTest, SetDisplayModeResults) {
    EXPECT_EQ(display.SetDisplayMode(24, 640, 480), 0);
    EXPECT_EQ(display.SetDisplayMode(16, 800, 600), 0); // the demo runner's mode
    EXPECT_EQ(display.width, 800);
    EXPECT_EQ(display.bytesPerPixel, 2);
    EXPECT_EQ(display.SetDisplayMode(32, 640, 480), 3);
    EXPECT_EQ(display.SetDisplayMode(8, 320, 200), 3);
    EXPECT_EQ(display.width, 800); // a refused mode stores nothing
    EXPECT_EQ(display.SetDisplayMode(0, 0, 0), 0);
    display.Release();
    EXPECT_EQ(display.SetDisplayMode(8, 640, 480), 3);
    EXPECT_EQ(display.Init(&mainWindow, DDSCL_NORMAL), 0);
    EXPECT_EQ(display.ddraw, nullptr);
    EXPECT_EQ(display.SetDisplayMode(8, 640, 480), 3);
}

TEST_F(DisplayTest, EightHundredBySixHundredSixteenBitsPresents) {
    ASSERT_EQ(display.SetDisplayMode(16, 800, 600), 0);
    ASSERT_TRUE(screen16.CreateFlipChain(&display));
    EXPECT_EQ(screen16.width, 800);
    EXPECT_EQ(screen16.height, 600);
    screen16.Lock();
    screen16.SetColor(0, 255, 0);
    screen16.PutPixel(799, 599);
    screen16.Unlock();
    screen16.Flip();
    const platform::Picture& p = platform::LastPicture();
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 600);
    int r, g, b;
    PresentedRgb(799, 599, &r, &g, &b);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(r, 0);
}

TEST_F(DisplayTest, FocusLossReleasesEverythingAndRegainRebuilds) {
    SetDisplayMode8();
    EXPECT_GT(platform::LiveDirectDrawObjects(), baseline);
    savedDisplayDepth = displayDepth;
    ReleaseDisplayForFocusLoss();
    EXPECT_EQ(platform::LiveDirectDrawObjects(), baseline);
    EXPECT_EQ(display.ddraw, nullptr);
    EXPECT_EQ(display.cooperativeSet, 0u);
    EXPECT_EQ(screen8.width, 0);
    EXPECT_EQ(displayDepth, 8); // kept for the regain
    ASSERT_EQ(display.Init(&mainWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), 0);
    displayDepth = 0;
    SetDisplayModeForDepth(savedDisplayDepth);
    EXPECT_EQ(displayDepth, 8);
    EXPECT_EQ(screen8.width, 640);
    DrawFrame(screen8, 1, 2);
    int r, g, b;
    PresentedRgb(150, 100, &r, &g, &b);
    EXPECT_EQ(r, 2); // the grey ramp of the palette
}

TEST_F(DisplayTest, WindowProcedureFocusMessagesDriveTheDisplay) {
    mainSystem.active = 1;
    SetDisplayMode24();
    MainWndProc(mainWindow.GetHandle(), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(mainSystem.active, 0);
    EXPECT_EQ(display.ddraw, nullptr);
    EXPECT_EQ(screen24.width, 0);
    MainWndProc(mainWindow.GetHandle(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(mainSystem.active, 1);
    EXPECT_NE(display.ddraw, nullptr);
    EXPECT_EQ(displayDepth, 24);
    EXPECT_EQ(screen24.width, 640);
    // A focus message during a switch is ignored.
    changingDisplayMode = 1;
    MainWndProc(mainWindow.GetHandle(), WM_KILLFOCUS, 0, 0);
    EXPECT_NE(display.ddraw, nullptr);
    changingDisplayMode = 0;
}

TEST_F(DisplayTest, ADepthAskedForWhileInactiveIsTheOneTheRegainSetsUp) {
    // A screen at 16 bits loses the focus; the next screen (pushed by a peer, say) asks for 8
    // bits before the player comes back, and makes its 8-bit pictures at once.
    mainSystem.active = 1;
    SetDisplayMode16();
    MainWndProc(mainWindow.GetHandle(), WM_KILLFOCUS, 0, 0);
    SetDisplayMode8();
    EXPECT_EQ(mainSystem.active, 0);
    EXPECT_EQ(display.bytesPerPixel, 1);
    GGraphPrimitive bar;
    ASSERT_TRUE(bar.CreateDib(&display, 64, 16));
    EXPECT_EQ(bar.surface.bytesPerPixel, 1);
    MainWndProc(mainWindow.GetHandle(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(mainSystem.active, 1);
    EXPECT_EQ(displayDepth, 8);
    EXPECT_EQ(screen8.width, 640);
    EXPECT_EQ(screen16.width, 0);
    DrawFrame(screen8, 1, 2);
    int r, g, b;
    PresentedRgb(150, 100, &r, &g, &b);
    EXPECT_EQ(r, 2);
    // Back in focus, the setters switch as always.
    SetDisplayMode16();
    EXPECT_EQ(screen16.width, 640);
    EXPECT_EQ(screen8.width, 0);
}

TEST_F(DisplayTest, SurfaceReleasedAfterTheDisplayWentReleasesNoDirectDrawSurface) {
    SetDisplayMode16();
    // The display is given up while the screen still holds its chain.
    display.RestoreDisplayMode();
    display.Release();
    const int alive = platform::LiveDirectDrawObjects();
    screen16.Release(); // only forgets the chain
    EXPECT_EQ(platform::LiveDirectDrawObjects(), alive);
    EXPECT_EQ(screen16.surface.primary, nullptr);
    EXPECT_EQ(screen16.width, 0);
}

TEST_F(DisplayTest, ReleaseDisplayModeRemembersTheDepth) {
    SetDisplayMode24();
    ReleaseDisplayMode24();
    EXPECT_EQ(displayDepth, 0);
    EXPECT_EQ(savedDisplayDepth, 24);
    EXPECT_EQ(screen24.width, 0);
    SetDisplayMode24(); // switches again
    EXPECT_EQ(screen24.width, 640);
}

TEST_F(DisplayTest, FlipChainLogsItsPitch) {
    SetDisplayMode24();
    EXPECT_NE(ReadTextFile("graphicslog.txt").find("Pitch is being returned by Lock() as 1920."),
              std::string::npos);
}

TEST_F(DisplayTest, LockBackWithoutBackBufferLogsAndLeavesNoPixels) {
    GSISurface s;
    s.LockBack();
    EXPECT_EQ(s.pixels, nullptr);
    EXPECT_NE(ReadTextFile("errorlog.txt").find("Failed to lock backbuffer."), std::string::npos);
}

TEST_F(DisplayTest, ScreenDcDrawsIntoTheSurfaceAtItsDepth) {
    SetDisplayMode16();
    HDC dc = nullptr;
    ASSERT_EQ(screen16.surface.back->GetDC(&dc), DD_OK);
    screen16.Lock();
    EXPECT_EQ(dc->target.bits, screen16.pixels);
    screen16.Unlock();
    EXPECT_EQ(dc->target.bitsPerPixel, 16);
    EXPECT_EQ(dc->target.redMask, 0xF800u);
    EXPECT_EQ(dc->target.greenMask, 0x07E0u);
    EXPECT_EQ(dc->target.pitch, 1280);
    EXPECT_EQ(screen16.surface.back->ReleaseDC(dc), DD_OK);

    SetDisplayMode8();
    ASSERT_EQ(screen8.surface.back->GetDC(&dc), DD_OK);
    ColorTriple colours[256];
    colours[7] = ColorTriple(1, 2, 3);
    screen8.SetPalette(colours);
    ASSERT_NE(dc->target.palette, nullptr);
    EXPECT_EQ(dc->target.palette[7].peRed, 1); // follows the palette's current entries
    EXPECT_EQ(screen8.surface.back->ReleaseDC(dc), DD_OK);
}

TEST_F(DisplayTest, ScreenshotThroughThePrimitiveTableAtEveryDepth) {
    struct Case {
        void (*setter)();
        GGraphPrimitive* screen;
    };
    const Case cases[] = {
        {SetDisplayMode8, &screen8}, {SetDisplayMode16, &screen16}, {SetDisplayMode24, &screen24}};
    for (const Case& c : cases) {
        c.setter();
        ColorTriple colours[256];
        colours[6] = ColorTriple(255, 0, 255);
        c.screen->SetPalette(colours);
        c.screen->Lock();
        c.screen->SetColorIndex(6);
        c.screen->SetColor(255, 0, 255);
        c.screen->PutPixel(3, 2);
        c.screen->Unlock();
        c.screen->SaveBmp("shot.bmp");
        const std::string bmp = ReadTextFile("shot.bmp");
        ASSERT_EQ(bmp.size(), 54u + 640 * 480 * 3) << c.screen->BytesPerPixel();
        // Rows bottom-up: row 2 from the top is row 477 of the file.
        const size_t at = 54 + (static_cast<size_t>(477) * 640 + 3) * 3;
        EXPECT_EQ(static_cast<u8>(bmp[at]), 255) << c.screen->BytesPerPixel();
        EXPECT_EQ(static_cast<u8>(bmp[at + 1]), 0) << c.screen->BytesPerPixel();
        EXPECT_EQ(static_cast<u8>(bmp[at + 2]), 255) << c.screen->BytesPerPixel();
    }
}

TEST_F(DisplayTest, LonePrimarySurfaceShowsWhatIsDrawnWhenUnlocked) {
    ASSERT_EQ(display.SetDisplayMode(24, 640, 480), 0);
    GGraphPrimitive front;
    ASSERT_TRUE(front.CreatePrimary(&display));
    EXPECT_EQ(front.surface.kind, GSISurface::KindPrimary);
    EXPECT_EQ(front.width, 640);
    front.Lock();
    front.SetColor(0, 200, 0);
    front.PutPixel(20, 30);
    front.Unlock();
    int r, g, b;
    PresentedRgb(20, 30, &r, &g, &b);
    EXPECT_EQ(g, 200);
    // The one primary surface is taken, so no screen can build its chain meanwhile.
    EXPECT_FALSE(screen24.CreateFlipChain(&display));
}

} // namespace
