// The data builder's picture writers against the game's readers: what the builder writes, the
// game reads back pixel for pixel.
#include "engine/display/sprite.h"
#include "sprites/sprite_fixture.h"
#include "tools/databuild.h"
#include "tools/image_writers.h"

#include <gtest/gtest.h>

namespace {
// The writers report a fault as a test failure here instead of ending the process.
void FailTest(const std::string& message) {
    ADD_FAILURE() << message;
}
const bool failHandlerSet = (databuild::SetFailHandler(FailTest), true);
} // namespace

namespace {

using databuild::Canvas8;

// Wide rows (runs longer than 255 must be split), transparent areas, single pixels, and indexes
// with both top bits set (PCX must write those as runs).
Canvas8 TestCanvas(int w, int h) {
    Canvas8 c(w, h, 0);
    c.FillRect(0, 0, w - 1, 0, 17);
    for (int x = 0; x < w; ++x) {
        c.Put(x, 1, static_cast<uint8_t>(x % 7 ? x * 13 : 0));
    }
    c.FillCircle(w / 2, h / 2, h / 3, 0xC5);
    c.Line(0, h - 1, w - 1, h - 2, 0xFF, 2);
    return c;
}

void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    TempDir::Write(name, std::string(bytes.begin(), bytes.end()));
}

TEST(ImageWriters, SequencesDrawBackWithIndexZeroTransparent) {
    TempDir dir;
    const Canvas8 a = TestCanvas(300, 9), b = TestCanvas(300, 9);
    WriteBytes("w.gef", databuild::BuildGef({a, b}, 3, -4));
    Gef gef;
    ASSERT_EQ(gef.Load("w.gef"), 0);
    EXPECT_EQ(gef.GetFrameCount(), 2u);
    EXPECT_EQ(gef.GetX(), 3);
    EXPECT_EQ(gef.GetY(), -4);
    spritetest::MemorySurface surface(300, 9, 1, 0xAA);
    Sprite sprite(&gef, nullptr);
    sprite.SetSurface(&surface.g);
    sprite.SetX(0);
    sprite.SetY(0);
    sprite.SetFrame(1);
    sprite.Draw();
    for (size_t i = 0; i < b.pixels.size(); ++i) {
        // Written with the game palette, the tactical screen's entries become other shades.
        const uint8_t written = databuild::PictureIndex(b.pixels[i]);
        ASSERT_EQ(surface.memory[i], b.pixels[i] ? written : 0xAA) << "pixel " << i;
    }
    const auto& palette = databuild::GamePalette();
    EXPECT_EQ(gef.GetPalette()[3 * 6], palette[6].b);
    EXPECT_EQ(gef.GetPalette()[3 * 6 + 2], palette[6].r);
}

TEST(ImageWriters, BmpStillsLoadBackExactly) {
    TempDir dir;
    const Canvas8 c = TestCanvas(64, 20);
    const std::vector<uint8_t> bgr = databuild::ToBgr(c);
    WriteBytes("w.bmp", databuild::BuildBmp24(64, 20, bgr));
    spritetest::MemorySurface surface(64, 20, 3, 0);
    surface.g.LoadBmp24("w.bmp");
    EXPECT_EQ(surface.memory, bgr);
}

TEST(ImageWriters, PcxPicturesLoadBackWithTheirPalette) {
    TempDir dir;
    const Canvas8 c = TestCanvas(31, 12); // odd: each line is padded to 32 bytes
    WriteBytes("w.pcx", databuild::BuildPcx(c));
    spritetest::MemorySurface surface(32, 12, 1, 0xAA);
    surface.g.LoadPcx("w.pcx");
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 31; ++x) {
            ASSERT_EQ(surface.memory[y * 32 + x], c.Get(x, y)) << x << "," << y;
        }
    }
    const auto& palette = databuild::GamePalette();
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(surface.g.surface.palette.base[i].red, palette[i].r) << i;
        ASSERT_EQ(surface.g.surface.palette.base[i].blue, palette[i].b) << i;
    }
}

} // namespace
