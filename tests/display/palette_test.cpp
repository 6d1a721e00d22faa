// The palette levels and the 16-bit colour packing.
#include "engine/display/gsi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The level formula on one channel value, computed independently in exact integer arithmetic
// (truncating toward zero), then clamped.
int Expected(int c, int gamma, int brightness, int contrast) {
    // Gamma scales first and brightness shifts the result, so the order matters. With levels
    // 73/117/61, c = 255 gives 18615 / 100 = 186, then 186 + 117 - 100 = 203.
    const int v = c * gamma / 100 + brightness - 100;
    // (v - 128) x contrast / 100 + 128 in hundredths, truncated toward zero.
    const int total = (v - 128) * contrast + 12800;
    // One division at the very end decides the rounding. For v = 127 and contrast 33 the total is
    // 12767, giving 127; dividing the contrast term alone would truncate -33 / 100 to 0 and give
    // 128. Continuing the 73/117/61 example, 203 gives 17375 and so 173.
    const int out = total >= 0 ? total / 100 : -((-total) / 100);
    return std::clamp(out, 0, 255);
}

// A palette holds three tables: the base colours, the level-adjusted colours and the entries in
// PALETTEENTRY form. All three must be filled on construction, before any setter or Apply runs.
TEST(Palette, StartsAsGreyRampAtLevel100) {
    GSIPalette p;
    EXPECT_EQ(p.gammaLevel, 100);
    EXPECT_EQ(p.brightnessLevel, 100);
    EXPECT_EQ(p.contrastLevel, 100);
    // On a grey ramp the channels are equal, so a different channel is sampled in each table.
    for (int i : {0, 1, 127, 200, 255}) {
        EXPECT_EQ(p.base[i].red, i);
        EXPECT_EQ(p.adjusted[i].blue, i);
        EXPECT_EQ(p.entries[i].peGreen, i);
        EXPECT_EQ(p.entries[i].peFlags, 1);
    }
}

// At 100/100/100 the formula reduces to (c - 128) + 128, so nothing may be lost to rounding.
TEST(Palette, LevelsOf100AreTheIdentity) {
    GSIPalette p;
    ColorTriple colours[256];
    for (int i = 0; i < 256; ++i) {
        // The channels run differently, so a swapped pair shows up; i * 7 wraps at 256, for
        // example i = 37 gives 3.
        colours[i] =
            ColorTriple(static_cast<u8>(i), static_cast<u8>(255 - i), static_cast<u8>(i * 7));
    }
    // No Apply follows: setting the colours must itself refresh both adjusted and entries.
    p.SetAllBgr(colours);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(p.adjusted[i].red, colours[i].red) << i;
        EXPECT_EQ(p.adjusted[i].green, colours[i].green) << i;
        EXPECT_EQ(p.adjusted[i].blue, colours[i].blue) << i;
        EXPECT_EQ(p.entries[i].peRed, colours[i].red) << i;
    }
}

TEST(Palette, FormulaOverEveryChannelValue) {
    struct Levels {
        int gamma, brightness, contrast;
    };
    // Identity, each level alone at its ends and between, and mixtures; gamma 0 maps everything
    // to (brightness - 228) x contrast / 100 + 128.
    const Levels cases[] = {{100, 100, 100}, {0, 100, 100},   {200, 100, 100}, {50, 100, 100},
                            {100, 0, 100},   {100, 200, 100}, {100, 100, 0},   {100, 100, 200},
                            {100, 100, 33},  {130, 80, 150},  {0, 200, 200},   {73, 117, 61}};
    for (const Levels& l : cases) {
        GSIPalette p;
        p.gammaLevel = l.gamma;
        p.brightnessLevel = l.brightness;
        p.contrastLevel = l.contrast;
        // The levels were written straight to the fields, which computes nothing, so Apply has to
        // be called here, unlike after SetLevel1 to SetLevel3.
        p.Apply();
        for (int c = 0; c < 256; ++c) {
            // The base is still the grey ramp, so entry c carries channel value c and one pass
            // covers the whole input range.
            ASSERT_EQ(p.adjusted[c].red, Expected(c, l.gamma, l.brightness, l.contrast))
                << "c " << c << " levels " << l.gamma << "/" << l.brightness << "/" << l.contrast;
            ASSERT_EQ(p.entries[c].peBlue, p.adjusted[c].blue);
        }
    }
    GSIPalette p;
    // Gamma 0 removes the input: v is 150 - 100 = 50 for every entry, and (50 - 128) x 50 / 100 +
    // 128 = 89.
    p.gammaLevel = 0;
    p.brightnessLevel = 150;
    p.contrastLevel = 50;
    p.Apply();
    EXPECT_EQ(p.adjusted[255].green, (150 - 228) * 50 / 100 + 128); // 89 for every entry
    EXPECT_EQ(p.adjusted[0].green, 89);
}

TEST(Palette, LevelClamps) {
    GSIPalette p;
    p.AddLevel1(1000);
    EXPECT_EQ(p.gammaLevel, 500); // adding may reach 500...
    p.SetLevel1(450);
    EXPECT_EQ(p.gammaLevel, 200); // ...setting never more than 200
    p.AddLevel1(-1000);
    EXPECT_EQ(p.gammaLevel, 0);
    p.SetLevel2(-5);
    EXPECT_EQ(p.brightnessLevel, 0);
    // Unlike the first level, the second is held to 200 when adding too.
    p.AddLevel2(350);
    EXPECT_EQ(p.brightnessLevel, 200);
    p.SetLevel3(201);
    EXPECT_EQ(p.contrastLevel, 200);
    p.AddLevel3(-250);
    EXPECT_EQ(p.contrastLevel, 0);
    // Setting a level applies it at once.
    p.SetLevel3(100);
    // The steps above left gamma and contrast at 0, so both go back to 100 before brightness is
    // tested alone: 10 + 50 = 60, while 250 + 50 = 300 is clamped to 255.
    p.SetLevel1(100);
    p.SetLevel2(150);
    EXPECT_EQ(p.adjusted[10].red, 60);
    EXPECT_EQ(p.adjusted[250].red, 255);
}

TEST(Palette, RangesTouchOnlyTheirEntries) {
    GSIPalette p;
    ColorTriple source[256];
    for (int i = 0; i < 256; ++i) {
        source[i] = ColorTriple(200, 100, 50);
    }
    // The end is exclusive: entries 10 and 11 change, while 9 and 12 keep their ramp values.
    p.SetRangeBgr(source, 10, 12);
    EXPECT_EQ(p.base[9].red, 9);
    EXPECT_EQ(p.base[10].red, 200);
    EXPECT_EQ(p.base[11].blue, 50);
    EXPECT_EQ(p.base[12].red, 12);

    // A byte stream of red, green, blue triples: the first triple goes to entry `first`.
    const u8 rgb[] = {1, 2, 3, 4, 5, 6};
    p.SetRangeRgb(rgb, 100, 102);
    EXPECT_EQ(p.base[100].red, 1);
    EXPECT_EQ(p.base[100].green, 2);
    EXPECT_EQ(p.base[100].blue, 3);
    EXPECT_EQ(p.entries[101].peRed, 4);
    EXPECT_EQ(p.entries[101].peBlue, 6);
    EXPECT_EQ(p.base[102].red, 102);

    // Out-of-range bounds are cut to the table.
    p.SetRangeBgr(source, -5, 400);
    EXPECT_EQ(p.base[0].red, 200);
    // The upper bound is cut to 256, not 255, so the last entry is still written.
    EXPECT_EQ(p.base[255].red, 200);
}

TEST(Palette, ResetLevelsRestoresBaseWithoutApplying) {
    GSIPalette p;
    p.SetLevel2(180);
    // Brightness 180 lifts black by 180 - 100 = 80.
    EXPECT_EQ(p.adjusted[0].red, 80);
    p.ResetLevels();
    EXPECT_EQ(p.brightnessLevel, 100);
    // The adjusted table is already back to the base, while the entries keep the old result.
    EXPECT_EQ(p.adjusted[0].red, 0);
    EXPECT_EQ(p.entries[0].peRed, 80); // not applied
}

TEST(Pack16, EachLayoutCode) {
    struct Case {
        u32 code;
        u8 r, g, b;
        u16 packed;
    };
    // Each channel keeps only its top bits. For code 0, 0x84 >> 3 = 16, 0x86 >> 2 = 33 and 0x88 >>
    // 3 = 17. The spare bit goes to green in code 0, blue in code 2 and red in code 3, so 7,7,7 in
    // code 3 leaves just 7 >> 2 = 1 in red, at bit 10: 0x0400.
    const Case cases[] = {
        {0, 255, 0, 0, 0xF800},
        {0, 0, 255, 0, 0x07E0},
        {0, 0, 0, 255, 0x001F},
        {0, 255, 255, 255, 0xFFFF},
        {0, 0x84, 0x86, 0x88, (0x84 >> 3) << 11 | (0x86 >> 2) << 5 | 0x11},
        {1, 255, 0, 0, 0x7C00},
        {1, 0, 255, 0, 0x03E0},
        {1, 0, 0, 255, 0x001F},
        {1, 255, 255, 255, 0x7FFF},
        {2, 255, 0, 0, 0xF800},
        {2, 0, 255, 0, 0x07C0},
        {2, 0, 0, 255, 0x003F},
        {3, 255, 0, 0, 0xFC00},
        {3, 0, 255, 0, 0x03E0},
        {3, 0, 0, 255, 0x001F},
        {3, 7, 7, 7, 0x0400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackRgb16Code(c.code, c.r, c.g, c.b), c.packed)
            << "code " << c.code << " rgb " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        u32 red, green, blue;
        MasksOfPixelFormatCode(c.code, &red, &green, &blue);
        // The masks must lead back to the code they came from. The fallback 99 is none of the
        // tested codes, so masks that match no layout cannot pass by accident.
        EXPECT_EQ(PixelFormatCodeFromMasks(red, green, blue, 99), c.code);
    }
}

// The last argument is returned when the three masks together match no layout; a different one is
// used each time to show that it is passed through.
TEST(Pack16, UnknownMasksKeepThePreviousCode) {
    EXPECT_EQ(PixelFormatCodeFromMasks(0xFF0000, 0xFF00, 0xFF, 2), 2u);
    EXPECT_EQ(PixelFormatCodeFromMasks(0, 0, 0, 3), 3u);
    EXPECT_EQ(PixelFormatCodeFromMasks(0x001F, 0x07E0, 0xF800, 1), 1u); // blue and red swapped
}

TEST(Pack16, SurfacePacksByItsDisplaysCode) {
    GSI d;
    GSISurface s;
    EXPECT_EQ(PackRgb16(&s, 255, 0, 0), 0xF800); // no display: layout 0
    s.display = &d;
    // The code is changed after the surface was linked, so packing has to read it from the display
    // at the time of the call.
    d.PixelFormatCode = 1;
    const ColorTriple red(255, 0, 0);
    EXPECT_EQ(s.PackColor(&red), 0x7C00);
    s.display = nullptr;
}

} // namespace
