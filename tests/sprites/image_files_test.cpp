/*
 * Checks how a drawing surface saves itself as a BMP and how it loads BMP, one-frame sprite and
 * PCX pictures. Files are built byte by byte by the helpers here or by the fixture, written to a
 * temporary directory and loaded, and the surface memory is compared with the expected pixels.
 * Most loading tests fill the surface with a known byte first, so that untouched pixels can be
 * told from written ones. Pictures refused before drawing leave the surface as it was, while PCX
 * data that runs out early leaves the pixels decoded so far.
 */
#include "engine/display/gsi.h"
#include "base/bytes.h"
#include "sprites/sprite_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace spritetest;

namespace {

// Copies the bytes out because header fields such as the one at offset 2 are not aligned. The
// value is read in the machine's byte order, and at + 4 must not pass the end of b, which is why
// callers assert the size first.
uint32_t U32(const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

uint16_t U16(const std::string& b, size_t at) {
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// A 24-bit BMP with the game's layout (offset 54, no row padding); rows given top-down.
std::string Bmp24(int w, int h, const std::vector<uint8_t>& bgrTopDown, uint16_t bits = 24,
                  uint32_t compression = 0) {
    // The bits and compression arguments change only their header fields; the pixel data stays
    // that of a 24-bit picture, so a refusal can be traced to the one field. Only the low byte of
    // bits is written.
    std::vector<uint8_t> out = {'B', 'M'};
    AppendU32(out, 54 + w * h * 3);
    AppendU32(out, 0);
    AppendU32(out, 54);
    AppendU32(out, 40);
    AppendU32(out, static_cast<uint32_t>(w));
    AppendU32(out, static_cast<uint32_t>(h));
    out.push_back(1);
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(bits));
    out.push_back(0);
    AppendU32(out, compression);
    AppendU32(out, w * h * 3);
    // Four zero fields fill bytes 38 to 53, which brings the header to the 54 bytes given as the
    // pixel offset.
    for (int i = 0; i < 4; ++i) {
        AppendU32(out, 0);
    }
    // Rows go out from the last to the first, since a BMP with a positive height starts with its
    // bottom row.
    for (int y = h - 1; y >= 0; --y) {
        out.insert(out.end(), bgrTopDown.begin() + y * w * 3, bgrTopDown.begin() + (y + 1) * w * 3);
    }
    return AsString(out);
}

// Neighbouring bytes differ, and a value comes back only after 256 bytes, so in these small
// pictures a swapped row or channel shows up as a mismatch.
std::vector<uint8_t> Ramp(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) {
        v[i] = static_cast<uint8_t>(i * 5 + 1);
    }
    return v;
}

TEST(Screenshot, TwentyFourBitLayoutIsBottomUpWithoutPadding) {
    TempDir dir;
    // Three pixels make a 9-byte row, not a multiple of 4, so row padding would show: the file
    // would have 78 bytes instead of 72.
    MemorySurface s(3, 2, 3);
    s.memory = Ramp(18);
    // Assigning the vector can replace its buffer, so both pixel pointers must be set again before
    // the surface is used.
    s.g.pixels = s.g.surface.pixels = s.memory.data();
    s.g.SaveBmp24("shot.bmp");
    const std::string b = TempDir::Read("shot.bmp");
    ASSERT_EQ(b.size(), 54u + 18u);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(U32(b, 2), 72u);
    EXPECT_EQ(U32(b, 6), 0u);
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), 3u);
    EXPECT_EQ(U32(b, 22), 2u);
    EXPECT_EQ(U16(b, 26), 1u);
    EXPECT_EQ(U16(b, 28), 24u);
    EXPECT_EQ(U32(b, 30), 0u);
    EXPECT_EQ(U32(b, 34), 18u);
    for (size_t at = 38; at < 54; at += 4) {
        EXPECT_EQ(U32(b, at), 0u);
    }
    // The bottom row first, nine bytes a row.
    EXPECT_EQ(b.substr(54, 9),
              AsString(std::vector<uint8_t>(s.memory.begin() + 9, s.memory.end())));
    EXPECT_EQ(b.substr(63, 9),
              AsString(std::vector<uint8_t>(s.memory.begin(), s.memory.begin() + 9)));
    EXPECT_EQ(s.g.locked, 0); // locked for the write and unlocked again
}

TEST(Screenshot, EightBitShowsThePalettesBaseColoursWhateverTheLevels) {
    TempDir dir;
    MemorySurface s(4, 1, 1);
    s.memory = {0, 1, 128, 255};
    s.g.pixels = s.g.surface.pixels = s.memory.data();
    const std::vector<uint8_t> palette = TestPalette();
    s.g.SetPalette(reinterpret_cast<const ColorTriple*>(palette.data()));
    // Changed levels must not reach the file: the expected colours are the bytes given to
    // SetPalette.
    s.g.SetBrightness(160);
    s.g.SetContrast(50);
    s.g.SaveBmp8("shot.bmp");
    const std::string b = TempDir::Read("shot.bmp");
    ASSERT_EQ(b.size(), 54u + 12u);
    // An 8-bit surface is saved as 24-bit pixels, 12 bytes for four. Index 128, for example, must
    // give palette bytes 384 to 386 in the same order.
    for (int i = 0; i < 4; ++i) {
        const int index = s.memory[i];
        EXPECT_EQ(static_cast<uint8_t>(b[54 + 3 * i]), palette[3 * index]);
        EXPECT_EQ(static_cast<uint8_t>(b[55 + 3 * i]), palette[3 * index + 1]);
        EXPECT_EQ(static_cast<uint8_t>(b[56 + 3 * i]), palette[3 * index + 2]);
    }
}

TEST(Screenshot, SixteenBitWidensEachLayoutsChannels) {
    TempDir dir;
    // The cases show where each code keeps its channels: 5-6-5 bits for 0, 5-5-5 for 1, a six-bit
    // blue for 2 and a six-bit red for 3. Widening must reach the full range, so 31 becomes 255.
    // In the mixed pixel, red 25 becomes 206, green 25 becomes 101 and blue 6 becomes 49, where
    // plain shifts would give 200, 100 and 48.
    struct Case {
        uint32_t code;
        uint16_t pixel;
        uint8_t r, g, b;
    } cases[] = {
        {0, 0xFFFF, 255, 255, 255}, {0, 0x0000, 0, 0, 0},
        {0, 0xF800, 255, 0, 0},     {0, (25 << 11) | (25 << 5) | 6, 206, 101, 49},
        {1, 0x7C00, 255, 0, 0},     {1, 0x03E0, 0, 255, 0},
        {2, 0x003F, 0, 0, 255},     {3, 0xFC00, 255, 0, 0},
    };
    for (const Case& c : cases) {
        GSI gsi;
        gsi.PixelFormatCode = c.code;
        MemorySurface s(1, 1, 2);
        s.g.surface.display = &gsi;
        std::memcpy(s.memory.data(), &c.pixel, 2);
        s.g.SaveBmp16("shot.bmp");
        const std::string b = TempDir::Read("shot.bmp");
        ASSERT_EQ(b.size(), 57u);
        // The file stores blue, green, red, so red is the last of the three bytes after the
        // header.
        EXPECT_EQ(static_cast<uint8_t>(b[56]), c.r) << "code " << c.code;
        EXPECT_EQ(static_cast<uint8_t>(b[55]), c.g) << "code " << c.code;
        EXPECT_EQ(static_cast<uint8_t>(b[54]), c.b) << "code " << c.code;
        // The surface only borrows gsi, so the pointer is cleared before either of them is
        // destroyed.
        s.g.surface.display = nullptr;
    }
}

TEST(BmpStill, LoadsBottomUpRowsAtTwentyFourAndSixteenBits) {
    TempDir dir;
    const std::vector<uint8_t> pixels = Ramp(4 * 3 * 3);
    TempDir::Write("still.bmp", Bmp24(4, 3, pixels));
    MemorySurface s24(4, 3, 3, 0);
    s24.g.LoadBmp24("still.bmp");
    // The file is bottom-up and surface memory top-down, so equality with the top-down source
    // shows that the rows were turned over.
    EXPECT_EQ(s24.memory, pixels);

    MemorySurface s16(4, 3, 2, 0);
    s16.g.LoadBmp24To16("still.bmp");
    // With no display attached the 5-6-5 layout is expected. Pixel 0 has blue 1, green 6 and red
    // 11, which reduce to 0, 1 and 1 and pack to 0x0820.
    for (int i = 0; i < 12; ++i) {
        const uint8_t b = pixels[3 * i], g = pixels[3 * i + 1], r = pixels[3 * i + 2];
        const uint16_t expected =
            static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        uint16_t got;
        std::memcpy(&got, &s16.memory[2 * i], 2);
        EXPECT_EQ(got, expected) << "pixel " << i;
    }
    // Every layout of the display.
    for (uint32_t code = 1; code < 4; ++code) {
        GSI gsi;
        gsi.PixelFormatCode = code;
        MemorySurface other(4, 3, 2, 0);
        other.g.surface.display = &gsi;
        other.g.LoadBmp24To16("still.bmp");
        for (int i = 0; i < 12; ++i) {
            uint16_t got;
            std::memcpy(&got, &other.memory[2 * i], 2);
            EXPECT_EQ(got, PackRgb16Code(code, pixels[3 * i + 2], pixels[3 * i + 1], pixels[3 * i]))
                << "code " << code << " pixel " << i;
        }
        other.g.surface.display = nullptr;
    }

    // A smaller picture fills the surface's top-left corner.
    MemorySurface big(6, 5, 3, 0);
    big.g.LoadBmp24("still.bmp");
    // A surface row takes 18 bytes, so row 2 starts at byte 36 and its first 12 bytes hold the
    // picture's last row. Row 3 must still be 0.
    EXPECT_EQ(std::vector<uint8_t>(big.memory.begin() + 18 * 2, big.memory.begin() + 18 * 2 + 12),
              std::vector<uint8_t>(pixels.begin() + 24, pixels.end()));
    EXPECT_EQ(big.memory[18 * 3], 0);
}

TEST(BmpStill, RefusesPicturesThatDoNotFitAndLeavesTheSurface) {
    TempDir dir;
    const std::vector<uint8_t> pixels = Ramp(4 * 3 * 3);
    const std::string good = Bmp24(4, 3, pixels);
    std::string negativeHeight = good;
    const int32_t minusThree = -3;
    // Offset 22 is the height field; a negative height marks a top-down BMP.
    std::memcpy(&negativeHeight[22], &minusThree, 4);
    struct Case {
        const char* name;
        std::string bytes;
        int surfaceWidth, surfaceHeight, bytesPerPixel;
    } cases[] = {
        {"8-bit picture", Bmp24(4, 3, pixels, 8), 4, 3, 3},
        {"compressed", Bmp24(4, 3, pixels, 24, 1), 4, 3, 3},
        {"wider than the surface", good, 3, 3, 3},
        {"higher than the surface", good, 4, 2, 3},
        {"cut short", good.substr(0, good.size() - 1), 4, 3, 3},
        {"not a BMP", "PK" + good.substr(2), 4, 3, 3},
        {"header only", good.substr(0, 30), 4, 3, 3},
        {"top-down", negativeHeight, 4, 3, 3},
        {"8-bit surface", good, 4, 3, 1},
    };
    for (const Case& c : cases) {
        TempDir::Write("bad.bmp", c.bytes);
        MemorySurface s(c.surfaceWidth, c.surfaceHeight, c.bytesPerPixel, 0x55);
        const std::vector<uint8_t> before = s.memory;
        s.g.LoadBmp24("bad.bmp");
        EXPECT_EQ(s.memory, before) << c.name;
        // The last case is refused for the depth of its surface alone, so it has no 16-bit
        // counterpart; the picture itself would fit there.
        if (c.bytesPerPixel == 3) {
            MemorySurface s16(c.surfaceWidth, c.surfaceHeight, 2, 0x55);
            const std::vector<uint8_t> before16 = s16.memory;
            s16.g.LoadBmp24To16("bad.bmp");
            EXPECT_EQ(s16.memory, before16) << c.name;
        }
    }
    EXPECT_NE(ErrorLog().find("Refused image bad.bmp"), std::string::npos);
    MemorySurface s(4, 3, 3);
    s.g.LoadBmp24("none.bmp");
    EXPECT_NE(ErrorLog().find("Could not open file: none.bmp."), std::string::npos);
}

// A one-frame image whose second row is a fill run of index 0.
std::string OneFrame() {
    // Row 0 is a literal run of three indexes, 0, 7 and 9; row 1 is a fill of three zeros.
    return AsString(BuildGef(3, 2, {{3, 0, 7, 9, 0, 3, 0}}));
}

TEST(OneFrameImage, WritesEveryRunIndexZeroIncluded) {
    TempDir dir;
    TempDir::Write("one.gef", OneFrame());
    // The surface is larger than the 3x2 image, so 0xEE must survive in the last two columns and
    // the last row. Index 0 is written like any other here, not treated as transparent.
    MemorySurface s8(5, 3, 1, 0xEE);
    s8.g.LoadGef8("one.gef");
    EXPECT_EQ(s8.memory, (std::vector<uint8_t>{0, 7, 9, 0xEE, 0xEE, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE,
                                               0xEE, 0xEE, 0xEE}));
    const std::vector<uint8_t> palette = TestPalette();
    EXPECT_EQ(s8.g.surface.palette.base[9].red, palette[3 * 9 + 2]); // the image's palette

    MemorySurface s24(3, 2, 3, 0xEE);
    s24.g.LoadGef24("one.gef");
    for (int i = 0; i < 6; ++i) {
        // The list is the image's two rows end to end; each index is looked up in the palette the
        // file carries.
        const int index = std::vector<int>{0, 7, 9, 0, 0, 0}[i];
        EXPECT_EQ(s24.memory[3 * i], palette[3 * index]) << i;
        EXPECT_EQ(s24.memory[3 * i + 2], palette[3 * index + 2]) << i;
    }
}

TEST(OneFrameImage, RefusesImagesLargerThanTheSurfaceOrBroken) {
    TempDir dir;
    TempDir::Write("one.gef", OneFrame());
    // The header, one offset and 7 bytes of frame take 31 bytes, so 40 bytes leave only 9 of the
    // palette.
    TempDir::Write("broken.gef", OneFrame().substr(0, 40));
    for (const char* name : {"one.gef", "broken.gef", "missing.gef"}) {
        MemorySurface small(2, 2, 1, 0x55);
        small.g.LoadGef8(name);
        EXPECT_EQ(small.memory, std::vector<uint8_t>(4, 0x55)) << name;
        MemorySurface small24(2, 2, 3, 0x55);
        small24.g.LoadGef24(name);
        EXPECT_EQ(small24.memory, std::vector<uint8_t>(12, 0x55)) << name;
    }
    // The 3x2 image fits this surface, so only the 3 bytes a pixel can be the reason for refusing
    // it.
    MemorySurface wrongDepth(3, 2, 3, 0x55);
    wrongDepth.g.LoadGef8("one.gef");
    EXPECT_EQ(wrongDepth.memory, std::vector<uint8_t>(18, 0x55));
}

// A PCX picture of rows x bytesPerLine with the given run-length data and the test palette.
std::string Pcx(int16_t rows, int16_t bytesPerLine, const std::vector<uint8_t>& data) {
    // The 128-byte header starts as zeros and the right edge is never set, so a loader has to take
    // the width from the bytes per line at offset 66. The height comes from the last row number at
    // offset 10. A 0x0C marker and the palette close the file.
    std::vector<uint8_t> out(128, 0);
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    const int16_t ymax = static_cast<int16_t>(rows - 1);
    std::memcpy(&out[10], &ymax, 2);
    std::memcpy(&out[66], &bytesPerLine, 2);
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(0x0C);
    const std::vector<uint8_t> palette = TestPalette();
    out.insert(out.end(), palette.begin(), palette.end());
    return AsString(out);
}

TEST(Pcx, DecodesRunsAndCarriesALongRunOverTheRowsEnd) {
    TempDir dir;
    // Row 0: six copies of 5 in a 4-byte line; row 1: four literals (0xC1 0xC8 writes one 0xC8).
    TempDir::Write("tiles.pcx", Pcx(2, 4, {0xC6, 5, 1, 2, 0xC1, 0xC8, 4}));
    MemorySurface s(8, 3, 1, 0xEE);
    // A byte with both top bits set is a count in its low six bits, so 0xC6 repeats the next byte
    // six times. The two copies beyond the 4-byte line stay on the same surface row, in columns 4
    // and 5, and the next line starts at column 0 of row 1.
    s.g.LoadPcx("tiles.pcx");
    EXPECT_EQ(s.memory, (std::vector<uint8_t>{5,    5,    5,    5,    5,    5,    0xEE, 0xEE,
                                              1,    2,    0xC8, 4,    0xEE, 0xEE, 0xEE, 0xEE,
                                              0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    const std::vector<uint8_t> palette = TestPalette();
    // The palette bytes are taken as blue, green, red.
    EXPECT_EQ(s.g.surface.palette.base[3].blue, palette[9]);
    EXPECT_EQ(s.g.surface.palette.base[3].red, palette[11]);

    // The carry on the surface's last row stops at its last pixel.
    TempDir::Write("edge.pcx", Pcx(1, 4, {0xC9, 6}));
    MemorySurface one(4, 1, 1, 0xEE);
    // 0xC9 asks for nine copies, but the surface has room for four.
    one.g.LoadPcx("edge.pcx");
    EXPECT_EQ(one.memory, std::vector<uint8_t>(4, 6));
}

TEST(Pcx, RefusesPicturesLargerThanTheSurfaceAndStopsWhereTheDataEnds) {
    TempDir dir;
    // The run data is complete in the first two files: 9 bytes for a line wider than the 8-pixel
    // surface, and 8 bytes for 4 rows on a surface of 3. The third is shorter than a PCX header.
    TempDir::Write("wide.pcx", Pcx(1, 9, {0xC9, 1}));
    TempDir::Write("high.pcx", Pcx(4, 2, {0xC8, 1}));
    TempDir::Write("short.pcx", "tiny");
    for (const char* name : {"wide.pcx", "high.pcx", "short.pcx"}) {
        MemorySurface s(8, 3, 1, 0xEE);
        s.g.LoadPcx(name);
        EXPECT_EQ(s.memory, std::vector<uint8_t>(24, 0xEE)) << name;
    }
    // Two lines of 4 need 8 bytes, but the run and the literal give only 5. The marker is taken as
    // the sixth, and the last two pixels keep their fill.
    TempDir::Write("cut.pcx", Pcx(2, 4, {0xC4, 3, 7}));
    MemorySurface s(4, 2, 1, 0xEE);
    s.g.LoadPcx("cut.pcx");
    // The palette's marker byte is the last byte the reader can take as data.
    EXPECT_EQ(s.memory, (std::vector<uint8_t>{3, 3, 3, 3, 7, 0x0C, 0xEE, 0xEE}));
    EXPECT_NE(ErrorLog().find("Refused image cut.pcx: the pixel data ends early."),
              std::string::npos);
}

} // namespace
