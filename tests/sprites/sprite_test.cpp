/*
 * Draws run-length pictures onto a small memory surface and compares the whole buffer with a
 * reference renderer, so both wrong pixels and stray writes show. A Picture is encoded to a file
 * in a temporary directory, loaded into a Gef, handed to a Sprite together with a surface, and
 * drawn; Expected then paints the same picture into a copy of the memory taken before the draw.
 * Many checks repeat at 1, 2 and 3 bytes per pixel, which store the index itself, a packed 16-bit
 * value, or three palette bytes. The later tests cover packs of sprites and sprites placed by a
 * map view.
 */
#include "engine/display/map_view.h"
#include "engine/display/sprite.h"
#include "sprites/sprite_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace spritetest;

namespace {

constexpr int kW = 40, kH = 30;

// A loaded image and a sprite on a memory surface.
struct Scene {
    // Writes s.gef into the working directory, so a TempDir has to be alive before a Scene is
    // made. The load is checked with EXPECT_EQ because the fatal ASSERT forms cannot be used in a
    // constructor.
    Scene(const Picture& picture, int bytes) : surface(kW, kH, bytes) {
        TempDir::Write("s.gef", AsString(BuildGef({picture})));
        EXPECT_EQ(gef.Load("s.gef"), 0);
        sprite.SetImage(&gef);
        sprite.SetSurface(&surface.g);
    }
    Gef gef;
    MemorySurface surface;
    // Declared last, so it is destroyed before the image and the surface it was given.
    Sprite sprite;
};

// Every position on and across each edge of the clip rectangle and of the surface, at every
// depth: the draw leaves exactly the opaque pixels inside both.
TEST(SpriteBlit, DrawsExactlyTheOpaquePixelsInsideClipAndSurface) {
    TempDir dir;
    const Picture picture = Patterned(12, 9, 3);
    // The edges are inclusive: columns 5 to 30 and rows 4 to 22. The 12 x 9 picture at (19, 14)
    // ends on 19 + 11 = 30 and 14 + 8 = 22, so one step further right or down would lose pixels.
    const RECT clip{5, 4, 30, 22};
    struct Position {
        int x, y;
    } positions[] = {
        {10, 8},  // wholly inside
        {1, 8},   // across the clip's left edge
        {10, 0},  // across the top edge
        {25, 8},  // across the right edge
        {10, 18}, // across the bottom edge
        {1, 0},   // a corner
        {26, 19}, // the opposite corner
        {-7, -5}, // across the surface's top-left corner (outside the clip)
        {-7, 14}, // left of the clip, partly off the surface
        {31, 8},  // wholly right of the clip
        {10, 23}, // wholly below the clip
        {-12, 8}, // one pixel left of the clip over its whole width... and off the surface
        {19, 14}, // last column on clip.right, last row on clip.bottom
    };
    for (int bytes = 1; bytes <= 3; ++bytes) {
        for (const Position& p : positions) {
            for (bool clipped : {true, false}) {
                // A new surface each time, filled with 0xEE, so that palette index 0, which is
                // drawn, can be told from an untouched byte.
                Scene scene(picture, bytes);
                if (clipped) {
                    scene.sprite.SetClip(&clip);
                }
                scene.sprite.SetX(p.x);
                scene.sprite.SetY(p.y);
                const std::vector<uint8_t> before = scene.surface.memory;
                scene.sprite.Draw();
                const RECT r = clipped ? clip : RECT{0, 0, kW - 1, kH - 1};
                EXPECT_EQ(scene.surface.memory, Expected(before, kW, bytes, picture, p.x, p.y,
                                                         r.left, r.top, r.right, r.bottom))
                    << "bytes " << bytes << " at " << p.x << "," << p.y
                    << (clipped ? " clipped" : " unclipped");
            }
        }
    }
}

TEST(SpriteBlit, EveryBlitterDrawsInTheSurfacesOwnDepth) {
    TempDir dir;
    const Picture picture = Patterned(6, 5);
    for (int bytes = 1; bytes <= 3; ++bytes) {
        // The 24-bit blitter on an 8-bit surface and so on: the surface's depth decides.
        for (void (Sprite::*blit)() :
             {&Sprite::BlitClipped8, &Sprite::BlitClipped16, &Sprite::BlitClipped24,
              &Sprite::BlitDirect8, &Sprite::BlitDirect24}) {
            Scene scene(picture, bytes);
            // Columns 37 to 39 take the picture's first three columns and the other three fall off
            // the right edge. In memory they would land at the start of the next row, so the
            // blitters called Direct have to cut them too.
            scene.sprite.SetX(kW - 3);
            scene.sprite.SetY(2);
            const std::vector<uint8_t> before = scene.surface.memory;
            (scene.sprite.*blit)();
            EXPECT_EQ(scene.surface.memory,
                      Expected(before, kW, bytes, picture, kW - 3, 2, 0, 0, kW - 1, kH - 1))
                << "bytes " << bytes;
        }
    }
}

TEST(SpriteBlit, SixteenBitsPackEachColourByTheDisplaysLayout) {
    TempDir dir;
    Picture picture(4, 1);
    picture.At(0, 0) = 0;
    picture.At(1, 0) = 77;
    picture.At(2, 0) = 200;
    picture.At(3, 0) = 255;
    const std::vector<uint8_t> palette = TestPalette();
    for (uint32_t code = 0; code < 4; ++code) {
        GSI gsi;
        gsi.PixelFormatCode = code;
        Scene scene(picture, 2);
        scene.surface.g.surface.display = &gsi;
        scene.sprite.Draw();
        for (int x = 0; x < 4; ++x) {
            const int v = picture.At(x, 0);
            uint16_t got;
            std::memcpy(&got, &scene.surface.memory[2 * x], 2);
            // The palette is stored blue first and PackRgb16Code takes red first: index 77 is
            // stored as 77, 178, 30 and passed as 30, 178, 77.
            EXPECT_EQ(got,
                      PackRgb16Code(code, palette[3 * v + 2], palette[3 * v + 1], palette[3 * v]))
                << "code " << code << " index " << v;
        }
        scene.surface.g.surface.display = nullptr;
    }
}

// The packed colours are kept between draws: a sprite drawn again after the display's layout
// changed, or after its image was loaded again with other colours, shows the new colours.
TEST(SpriteBlit, RedrawsFollowANewLayoutAndANewImage) {
    TempDir dir;
    Picture picture(3, 1);
    picture.At(0, 0) = 5;
    picture.At(1, 0) = 77;
    picture.At(2, 0) = 255;
    std::vector<uint8_t> recoloured = BuildGef({picture});
    for (size_t i = recoloured.size() - 768; i < recoloured.size(); ++i) {
        // The last 768 bytes are the palette. XOR with a nonzero mask changes every byte of it:
        // index 5 goes from 5, 250, 38 to 95, 160, 124.
        recoloured[i] ^= 0x5A;
    }
    TempDir::Write("recoloured.gef", AsString(recoloured));
    const uint8_t* other = recoloured.data() + recoloured.size() - 768;
    const std::vector<uint8_t> test = TestPalette();

    Scene scene(picture, 2);
    GSI gsi;
    scene.surface.g.surface.display = &gsi;
    // Code 0 comes back after 1, so the kept colours have to be rebuilt on every change of layout,
    // not just on the first.
    for (uint32_t code : {0u, 1u, 0u, 2u}) {
        gsi.PixelFormatCode = code;
        scene.sprite.Draw();
        for (int x = 0; x < 3; ++x) {
            const int v = picture.At(x, 0);
            uint16_t got;
            std::memcpy(&got, &scene.surface.memory[2 * x], 2);
            EXPECT_EQ(got, PackRgb16Code(code, test[3 * v + 2], test[3 * v + 1], test[3 * v]))
                << "code " << code << " index " << v;
        }
    }
    // The same Gef object is loaded again, so its address stays while its palette changes; an
    // image pointer alone would not reveal that the kept colours are stale. The layout remains at
    // code 2, which leaves the palette as the only difference.
    ASSERT_EQ(scene.gef.Load("recoloured.gef"), 0);
    scene.sprite.SetImage(&scene.gef);
    scene.sprite.Draw();
    for (int x = 0; x < 3; ++x) {
        const int v = picture.At(x, 0);
        uint16_t got;
        std::memcpy(&got, &scene.surface.memory[2 * x], 2);
        EXPECT_EQ(got, PackRgb16Code(2, other[3 * v + 2], other[3 * v + 1], other[3 * v]))
            << "reloaded, index " << v;
    }
    scene.surface.g.surface.display = nullptr;

    Scene deep(picture, 3);
    deep.sprite.Draw();
    ASSERT_EQ(deep.gef.Load("recoloured.gef"), 0);
    deep.sprite.SetImage(&deep.gef);
    deep.sprite.Draw();
    for (int x = 0; x < 3; ++x) {
        const int v = picture.At(x, 0);
        EXPECT_EQ(std::memcmp(&deep.surface.memory[3 * x], other + 3 * v, 3), 0)
            << "reloaded at 24 bits, index " << v;
    }
}

TEST(SpriteBlit, DrawsNothingWithoutSomethingToDraw) {
    TempDir dir;
    const Picture picture = Patterned(6, 5);
    for (int bytes = 1; bytes <= 3; ++bytes) {
        Scene frameBeyond(picture, bytes);
        frameBeyond.sprite.SetFrame(1); // the image has one frame
        // Serves the other scenes too: their surfaces have the same size and the same fill.
        const std::vector<uint8_t> before = frameBeyond.surface.memory;
        frameBeyond.sprite.Draw();
        EXPECT_EQ(frameBeyond.surface.memory, before);

        Scene noImage(picture, bytes);
        noImage.sprite.SetImage(nullptr);
        noImage.sprite.Draw();
        EXPECT_EQ(noImage.surface.memory, before);

        Sprite noSurface;
        noSurface.SetImage(&noImage.gef);
        noSurface.Draw(); // no surface at all

        Scene noPixels(picture, bytes);
        // Only g.pixels is cleared and g.surface.pixels still points at the memory, so the one
        // missing pointer has to be enough to stop the draw.
        noPixels.surface.g.pixels = nullptr;
        noPixels.sprite.Draw();
        EXPECT_EQ(noPixels.surface.memory, before);
    }
}

TEST(SpriteBlit, OneFrameCopiesDrawOnlyAtEightBits) {
    TempDir dir;
    const Picture picture = Patterned(6, 5);
    for (int bytes = 1; bytes <= 3; ++bytes) {
        Scene scene(picture, bytes);
        Gef copy;
        copy.GetSingleFrame(scene.gef, 0);
        scene.sprite.SetImage(&copy);
        scene.sprite.SetX(3);
        scene.sprite.SetY(4);
        const std::vector<uint8_t> before = scene.surface.memory;
        scene.sprite.Draw();
        // At 8 bits the stored index is written as it is. The deeper surfaces need a palette to
        // turn it into a colour, and a single-frame copy has none, so nothing is drawn.
        if (bytes == 1) {
            EXPECT_EQ(scene.surface.memory,
                      Expected(before, kW, 1, picture, 3, 4, 0, 0, kW - 1, kH - 1));
        } else {
            EXPECT_EQ(scene.surface.memory, before) << "no palette at " << bytes << " bytes";
        }
    }
}

TEST(Sprite, RightAndBottomAreThoseOfTheLastSetXAndSetY) {
    TempDir dir;
    Scene scene(Patterned(6, 5), 1);
    EXPECT_EQ(scene.sprite.GetWidth(), 6);
    scene.sprite.SetX(10);
    scene.sprite.SetY(20);
    // Right and bottom name the last pixel covered: 10 + 6 - 1 = 15 and 20 + 5 - 1 = 24.
    EXPECT_EQ(scene.sprite.GetRight(), 15);
    EXPECT_EQ(scene.sprite.GetBottom(), 24);
    TempDir::Write("big.gef", AsString(BuildGef({Patterned(9, 9)})));
    Gef big;
    ASSERT_EQ(big.Load("big.gef"), 0);
    // SetImage leaves the stored edges alone: at 9 pixels wide the right edge would be 18, but it
    // stays 15 until SetX is called again.
    scene.sprite.SetImage(&big);
    EXPECT_EQ(scene.sprite.GetRight(), 15);
    EXPECT_EQ(scene.sprite.GetWidth(), 9);
}

TEST(SpriteComponents, LoadsEveryEntryOrOneAndNothingFromAMissingPack) {
    TempDir dir;
    TempDir::Write("p.gpk", BuildPack({BuildGef({Patterned(3, 2)}),
                                       {7, 7},
                                       BuildGef({Patterned(4, 4), Patterned(4, 4, 1)})}));
    GSpriteComponents all;
    all.Load("p.gpk");
    ASSERT_EQ(all.count, 3);
    EXPECT_EQ(all.GetSprite(0)->GetWidth(), 3);
    EXPECT_EQ(all.GetGef(1)->GetData(), nullptr); // the refused entry keeps its place
    EXPECT_EQ(all.GetSprite(2)->GetFrameCount(), 2u);
    EXPECT_EQ(all.GetSprite(3), nullptr);
    EXPECT_EQ(all.GetSprite(-1), nullptr);

    GSpriteComponents one;
    one.LoadOne("p.gpk", 2);
    ASSERT_EQ(one.count, 1);
    EXPECT_EQ(one.GetSprite(0)->GetWidth(), 4);
    // Entry 3 is one past the pack's end. The failed load still drops the sprite held before.
    one.LoadOne("p.gpk", 3);
    EXPECT_EQ(one.count, 0);
    EXPECT_EQ(one.GetSprite(0), nullptr);

    GSpriteComponents none;
    none.Load("missing.gpk");
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.GetSprite(0), nullptr);
    all.Free();
    EXPECT_EQ(all.GetSprite(0), nullptr);
}

// The tactical view for the pinned sprites.
class TestView : public MapView {
public:
    i32 GetViewX() const override { return viewX; }
    i32 GetViewY() const override { return viewY; }
    const RECT* GetMapPanelRect() const override { return &panel; }
    i32 viewX = 0, viewY = 0;
    // Rows 0 to 19 of the surface's 30; the ten below stand for the info bar.
    RECT panel{0, 0, kW - 1, 19};
};

TEST(FixedSprite, PlacedByTheViewAndClippedToTheMapPanel) {
    TempDir dir;
    const Picture picture = Patterned(8, 6, 2);
    TestView view;
    // The view's position is subtracted from the map position: (110, 52) lands on (10, 2). The
    // last case covers (-4, 16) to (3, 21). Its upper left and lower right corners are both
    // outside the panel, so nothing is drawn although columns 0 to 3 overlap it.
    view.viewX = 100;
    view.viewY = 50;
    struct Case {
        int mapX, mapY;
        bool drawn;
    } cases[] = {
        {110, 52, true},  // inside
        {110, 47, true},  // straddles the top edge: drawn from the view's first row
        {110, 66, true},  // straddles the panel's bottom (the info bar below stays untouched)
        {96, 60, true},   // straddles the left edge
        {110, 70, false}, // below the panel
        {80, 52, false},  // left of the view
        {96, 66, false},  // over the panel's bottom-left corner, but neither of its corners in it
    };
    for (int bytes = 1; bytes <= 3; ++bytes) {
        for (const Case& c : cases) {
            MemorySurface surface(kW, kH, bytes);
            TempDir::Write("s.gef", AsString(BuildGef({picture})));
            Gef gef;
            ASSERT_EQ(gef.Load("s.gef"), 0);
            FixedSprite sprite;
            sprite.SetImage(&gef);
            sprite.SetSurface(&surface.g);
            sprite.SetWorld(&view);
            sprite.SetMapPosition(c.mapX, c.mapY);
            const std::vector<uint8_t> before = surface.memory;
            sprite.Draw();
            const int x = c.mapX - view.viewX, y = c.mapY - view.viewY;
            EXPECT_EQ(sprite.GetX(), x);
            EXPECT_EQ(sprite.GetY(), y);
            const std::vector<uint8_t> expected =
                c.drawn ? Expected(before, kW, bytes, picture, x, y, 0, 0, kW - 1, 19) : before;
            EXPECT_EQ(surface.memory, expected) << c.mapX << "," << c.mapY << " bytes " << bytes;
        }
    }
}

TEST(FixedSprite, DrawClippedUsesTheSpritesOwnRectangle) {
    TempDir dir;
    const Picture picture = Patterned(8, 6, 2);
    TestView view;
    MemorySurface surface(kW, kH, 1);
    TempDir::Write("s.gef", AsString(BuildGef({picture})));
    Gef gef;
    ASSERT_EQ(gef.Load("s.gef"), 0);
    FixedSprite sprite;
    sprite.SetImage(&gef);
    sprite.SetSurface(&surface.g);
    sprite.SetClipRect(0, 0, 12, 12);
    sprite.SetWorld(&view);
    sprite.SetMapPosition(8, 4);
    const std::vector<uint8_t> before = surface.memory;
    // The picture covers columns 8 to 15 and rows 4 to 9. The sprite's rectangle ends at column
    // 12, so three columns are cut, where the view's panel would have let them through.
    sprite.DrawClipped();
    EXPECT_EQ(surface.memory, Expected(before, kW, 1, picture, 8, 4, 0, 0, 12, 12));

    // Without a view there is no map origin to place the sprite by, so both draws leave the
    // surface alone.
    FixedSprite noView;
    noView.SetImage(&gef);
    noView.SetSurface(&surface.g);
    const std::vector<uint8_t> after = surface.memory;
    noView.Draw();
    noView.DrawClipped();
    EXPECT_EQ(surface.memory, after);
}

} // namespace
