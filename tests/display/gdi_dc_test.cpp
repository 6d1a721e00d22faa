// GDI memory DCs and DIB sections, and the conversion of presented pictures.
#include "platform/ddraw.h"
#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Describes a top-down section with one plane. Zeroing the whole structure leaves the colour table
// empty, so a caller that needs masks or palette colours fills bmiColors afterwards.
BITMAPINFO Info(int width, int height, int bits, DWORD compression = BI_RGB) {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory. These sections need that:
    // RefusedSections expects the same header with a positive height to be turned down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = compression;
    return info;
}

TEST(GdiDc, DibRowsAreExactlyWidthTimesBytesPerPixel) {
    // A width of 3 gives rows of 3, 6 and 9 bytes, none a multiple of four, so rounding rows up to
    // four bytes would show as a pitch of 4, 8 or 12.
    for (int bits : {8, 16, 24}) {
        BITMAPINFO info = Info(3, 5, bits);
        void* pixels = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_PAL_COLORS, &pixels, nullptr, 0);
        ASSERT_NE(bitmap, nullptr) << bits;
        ASSERT_NE(pixels, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, bitmap);
        ASSERT_NE(previous, nullptr);
        EXPECT_EQ(dc->target.bits, pixels);
        EXPECT_EQ(dc->target.pitch, 3 * bits / 8) << "no padding at " << bits;
        EXPECT_EQ(dc->target.width, 3);
        EXPECT_EQ(dc->target.height, 5);
        EXPECT_EQ(dc->target.bitsPerPixel, bits);
        std::memset(pixels, 0xAB, 3 * 5 * bits / 8); // the whole section is writable
        // Putting the old object back returns the bitmap and empties the target. It has to come
        // before DeleteObject, which refuses a bitmap that is still selected.
        EXPECT_EQ(SelectObject(dc, previous), bitmap);
        EXPECT_EQ(dc->target.bits, nullptr);
        EXPECT_TRUE(DeleteObject(bitmap));
        EXPECT_TRUE(DeleteDC(dc));
    }
}

TEST(GdiDc, SixteenBitMasksAndEightBitColoursReachTheTarget) {
    BITMAPINFO info = Info(2, 2, 16, BI_BITFIELDS);
    const DWORD masks[3] = {0xFC00, 0x03E0, 0x001F};
    // With BI_BITFIELDS the first three colour table entries hold the red, green and blue masks.
    // This 6-5-5 set differs from the 5-5-5 default, so ignored masks would be noticed.
    std::memcpy(info.bmiColors, masks, sizeof(masks));
    HBITMAP b16 = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    BITMAPINFO plain = Info(2, 2, 16);
    HBITMAP b555 = CreateDIBSection(nullptr, &plain, DIB_RGB_COLORS, nullptr, nullptr, 0);
    BITMAPINFO indexed = Info(2, 2, 8);
    // RGBQUAD lists blue first, so this is red 10, green 20, blue 30. The target's palette has to
    // hold it by channel, not as a plain byte copy, and the entries count as colours even under
    // DIB_PAL_COLORS.
    indexed.bmiColors[9] = RGBQUAD{30, 20, 10, 0};
    HBITMAP b8 = CreateDIBSection(nullptr, &indexed, DIB_PAL_COLORS, nullptr, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ original = SelectObject(dc, b16);
    EXPECT_EQ(dc->target.redMask, 0xFC00u);
    EXPECT_EQ(dc->target.blueMask, 0x001Fu);
    SelectObject(dc, b555);
    EXPECT_EQ(dc->target.redMask, 0x7C00u); // plain 16-bit sections are 5-5-5
    SelectObject(dc, b8);
    ASSERT_NE(dc->target.palette, nullptr);
    EXPECT_EQ(dc->target.palette[9].peRed, 10);
    EXPECT_EQ(dc->target.palette[9].peBlue, 30);
    // Each selection above freed the bitmap before it; this one frees b8, so that all three can be
    // deleted.
    SelectObject(dc, original);
    for (HBITMAP b : {b16, b555, b8}) {
        EXPECT_TRUE(DeleteObject(b));
    }
    DeleteDC(dc);
}

TEST(GdiDc, ABitmapLivesInOneDcAndIsNotDeletedWhileSelected) {
    BITMAPINFO info = Info(4, 4, 24);
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    ASSERT_NE(SelectObject(first, bitmap), nullptr);
    // A refused selection returns null, and the bitmap stays with the first DC.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(first)); // lets the bitmap go
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_FALSE(DeleteDC(nullptr));
}

TEST(GdiDc, RefusedSections) {
    struct Case {
        const char* name;
        BITMAPINFO info;
    };
    // Each entry breaks one condition. The huge one would need 100000 * 100000 * 3 =
    // 30,000,000,000 bytes, more than a 32-bit size can hold.
    std::vector<Case> cases = {
        {"32 bits", Info(4, 4, 32)},      {"zero width", Info(0, 4, 24)},
        {"zero height", Info(4, 0, 24)},  {"bit fields at 24 bits", Info(4, 4, 24, BI_BITFIELDS)},
        {"compressed", Info(4, 4, 8, 1)}, {"huge", Info(100000, 100000, 24)}};
    Case bottomUp{"bottom-up", Info(4, 4, 24)};
    bottomUp.info.bmiHeader.biHeight = 4;
    cases.push_back(bottomUp);
    for (Case& c : cases) {
        // Starts as a non-null marker, so the null check below proves that a refused call clears
        // the caller's pointer.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, &c.info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr)
            << c.name;
        EXPECT_EQ(bits, nullptr) << c.name;
    }
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(Conversion, SixteenBitChannelsWidenToEightBits) {
    // Per layout: a pixel with every channel at its maximum, one with only the top bit of each
    // channel, and the expected blue, green, red of the second.
    struct Case {
        int code;
        uint16_t half;
        uint8_t b, g, r;
    };
    // The wide channel moves with the layout and is the one that widens to 0x82. In layout 2,
    // 0x8420 splits into red 10000, green 10000, blue 100000; in layout 3, 0x8210 splits into red
    // 100000, green 10000, blue 10000.
    const Case cases[] = {
        {0, 0x8410, 0x84, 0x82, 0x84}, // 5-6-5: 5-bit 10000 -> 10000100, 6-bit 100000 -> 10000010
        {1, 0x4210, 0x84, 0x84, 0x84},
        {2, 0x8420, 0x82, 0x84, 0x84},
        {3, 0x8210, 0x84, 0x84, 0x82},
    };
    for (const Case& c : cases) {
        DWORD red, green, blue;
        platform::Pixel16Masks(c.code, &red, &green, &blue);
        // All mask bits together set each channel to its maximum, which must widen to exactly 255.
        // A plain shift of five bits would stop at 248.
        const uint16_t full = static_cast<uint16_t>(red | green | blue);
        // Rows of 2 pixels in a pitch of 6 bytes (one unused pixel of padding per row).
        uint8_t pixels[12] = {};
        std::memcpy(pixels, &full, 2);
        std::memcpy(pixels + 2, &c.half, 2);
        // Row 1 starts at byte 6, so byte 8 is its second pixel and its first stays black.
        // Stepping by width instead of pitch would start the row at byte 4 and swap the two.
        std::memcpy(pixels + 8, &c.half, 2);
        uint8_t out[12];
        std::memset(out, 0x55, sizeof(out));
        platform::ConvertToBgr(pixels, 6, 2, 2, 16, nullptr, red, green, blue, out);
        const uint8_t expected[12] = {255, 255, 255, c.b, c.g, c.r, 0, 0, 0, c.b, c.g, c.r};
        EXPECT_EQ(std::memcmp(out, expected, sizeof(out)), 0) << "code " << c.code;
    }
}

TEST(Conversion, SixteenBitRowsOfAnyWidthConvertAsTheirPixelsOneByOne) {
    // Rows are converted several pixels at a time in stretches; widths around those groupings
    // must give each pixel's own three bytes and write nothing past the row.
    DWORD red, green, blue;
    platform::Pixel16Masks(0, &red, &green, &blue);
    for (int width : {1, 3, 4, 5, 7, 255, 256, 257, 259, 640}) {
        // One pixel more than the row needs, filled with the same pattern, so a conversion that
        // runs on has data to write.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * 2 + 2);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(i * 101 + 7);
        }
        // The extra last byte is a guard: it must still be 0x55 after the conversion.
        std::vector<uint8_t> row(static_cast<size_t>(width) * 3 + 1, 0x55);
        platform::ConvertToBgr(pixels.data(), width * 2, width, 1, 16, nullptr, red, green, blue,
                               row.data());
        std::vector<uint8_t> single(static_cast<size_t>(width) * 3 + 1, 0x55);
        for (int x = 0; x < width; ++x) {
            // Converting one pixel per call leaves nothing to group, which makes the result a
            // reference for the grouped row.
            platform::ConvertToBgr(pixels.data() + 2 * x, 2, 1, 1, 16, nullptr, red, green, blue,
                                   single.data() + 3 * x);
        }
        EXPECT_EQ(row, single) << "width " << width;
        EXPECT_EQ(row.back(), 0x55) << "width " << width;
    }
}

TEST(Conversion, EightBitThroughThePaletteOrAGreyRamp) {
    const uint8_t pixels[4] = {0, 200, 7, 255}; // 2x2, pitch 2
    PALETTEENTRY palette[256] = {};
    palette[7] = PALETTEENTRY{1, 2, 3, 0};
    palette[200] = PALETTEENTRY{9, 8, 7, 0};
    uint8_t out[12];
    platform::ConvertToBgr(pixels, 2, 2, 2, 8, palette, 0, 0, 0, out);
    // Output is blue, green, red while PALETTEENTRY starts with red, so index 200 with {9, 8, 7}
    // comes out as 7, 8, 9. Indices 0 and 255 have zeroed entries and give black.
    const uint8_t withPalette[12] = {0, 0, 0, 7, 8, 9, 3, 2, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(out, withPalette, 12), 0);
    // Without a palette the index itself becomes all three channels, so 200 gives 200, 200, 200.
    // The masks play no part at 8 bits and are passed as zero.
    platform::ConvertToBgr(pixels, 2, 2, 2, 8, nullptr, 0, 0, 0, out);
    const uint8_t grey[12] = {0, 0, 0, 200, 200, 200, 7, 7, 7, 255, 255, 255};
    EXPECT_EQ(std::memcmp(out, grey, 12), 0);
}

} // namespace
