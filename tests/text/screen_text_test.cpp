// Text on the screens' flip chains: drawn on the back buffer between unlock and flip, and shown
// in the right colour once flipped.
#include "engine/app/display_modes.h"
#include "engine/display/gwindow.h"
#include "engine/app/main_system.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "platform/backend.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

struct ScreenText : testing::Test {
    GFont font;
    void SetUp() override {
        setenv("ZAN_VIDEO", "headless", 0);
        if (!mainWindow.GetHandle()) {
            mainWindow.RegisterClass(0, WndProc, 0, 0, nullptr, nullptr, nullptr,
                                     static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr,
                                     "Zan: Orlavet");
            mainWindow.CreateEx(WS_EX_APPWINDOW, "Zan: Orlavet", "Zan: Orlavet", WS_POPUP, 0, 0,
                                640, 480, nullptr, nullptr, nullptr, nullptr);
            mainSystem.window = &mainWindow;
        }
        ASSERT_EQ(display.Init(&mainWindow, 0x11), 0);
        font.CreateGdiFont(&display, "Courier New", 0, 240, 1);
    }
    void TearDown() override {
        screen8.Release();
        screen24.Release();
        display.Release();
    }

    // Clears the screen, draws the text unlocked, flips; the colour of the shown picture's
    // pixels that differ from the background at (0, 0) (as 0xRRGGBB) and their count, -1 when
    // they are not all alike.
    static int DrawAndCount(GGraphPrimitive& screen, const GFont& f, u32* colour) {
        screen.SetClearColor(0, 0, 0);
        screen.SetClearIndex(0);
        screen.Lock();
        screen.Clear();
        screen.Unlock();
        screen.DrawText(&f, 620, 470, "Clipped text", 0);
        screen.DrawText(&f, 40, 40, "Mw", 0);
        screen.Flip();
        const platform::Picture& p = platform::LastPicture();
        auto at = [&p](size_t i) {
            return (u32{p.bgr[i + 2]} << 16) | (u32{p.bgr[i + 1]} << 8) | p.bgr[i];
        };
        const u32 background = at(0);
        int inked = 0;
        *colour = 0;
        for (size_t i = 0; i + 2 < p.bgr.size(); i += 3) {
            u32 c = at(i);
            if (c == background)
                continue;
            if (inked++ == 0)
                *colour = c;
            else if (c != *colour)
                return -1;
        }
        return inked;
    }
};

TEST_F(ScreenText, TrueColourScreenShowsThePenColour) {
    SetDisplayMode24();
    ASSERT_EQ(display.bitsPerPixel, 24);
    screen24.SetColor(0xC0, 0x60, 0x30);
    u32 colour = 0;
    EXPECT_GT(DrawAndCount(screen24, font, &colour), 20);
    EXPECT_EQ(colour, 0xC06030u);
}

TEST_F(ScreenText, PaletteScreenShowsTheNearestOfTheProgramsColours) {
    SetDisplayMode8();
    ASSERT_EQ(display.bitsPerPixel, 8);
    // Entry 7 is the pen colour itself; entry 8 is darker, and only after brightness +50 does
    // its shown colour come close to the pen. The text takes entry 7, shown brightened.
    ColorTriple colours[256];
    colours[7] = ColorTriple(0xC0, 0x60, 0x30);
    colours[8] = ColorTriple(0x8E, 0x2E, 0x00);
    screen8.SetPalette(colours);
    screen8.SetBrightness(150);
    screen8.SetColor(0xC0, 0x60, 0x30);
    const ColorTriple& shown = screen8.surface.palette.adjusted[7];
    u32 colour = 0;
    EXPECT_GT(DrawAndCount(screen8, font, &colour), 20);
    EXPECT_EQ(colour, (u32{shown.red} << 16) | (u32{shown.green} << 8) | shown.blue);
    EXPECT_NE(colour, 0xC06030u);
}

} // namespace
