// Drawing primitives, shapes and copies on off-screen surfaces at each depth, with clipping.
#include "engine/display/graph_primitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace {

// A set ignores drawing order and repeated pixels, so shapes are compared only by which pixels
// they cover.
typedef std::set<std::pair<int, int>> Points;

// An off-screen surface of a given depth on a display that has only that depth (no DirectDraw).
struct Work {
    // Declared before the surface so that it is destroyed after it, because the surface is created
    // with a pointer to this display.
    GSI gsi;
    GGraphPrimitive g;
    // The depth must be on the display before CreateDib, which fails without one, and the colours
    // come after it because an uncreated surface ignores SetColor. The pen is nonzero at each
    // depth: index 7, 0x08A3 in 5-6-5, or the three bytes themselves. The background is 0, which
    // is what lets Drawn tell the two apart.
    Work(int bytes, int w, int h, u32 code = 0) {
        gsi.bytesPerPixel = bytes;
        gsi.PixelFormatCode = code;
        EXPECT_TRUE(g.CreateDib(&gsi, w, h));
        g.SetColorIndex(7);
        g.SetColor(10, 20, 30);
        g.SetClearIndex(0);
        g.SetClearColor(0, 0, 0);
        g.Clear();
    }
    // The pixel's bytes as one number (0 is the cleared background).
    u32 At(int x, int y) const {
        const int bytes = g.BytesPerPixel();
        // Rows follow each other without padding, so a pixel's offset is its running number times
        // the bytes per pixel.
        const u8* p = g.pixels + (static_cast<size_t>(y) * g.width + x) * bytes;
        u32 v = 0;
        for (int i = 0; i < bytes; ++i) {
            // The lowest address gives the lowest byte. A 24-bit pixel is stored blue first, so
            // colour (1, 2, 3) reads as 0x010203.
            v |= static_cast<u32>(p[i]) << (8 * i);
        }
        return v;
    }
    // Collects each pixel that differs from 0. A shape drawn in a colour whose value is 0 would
    // therefore not be seen.
    Points Drawn() const {
        Points out;
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                if (At(x, y) != 0) {
                    out.insert({x, y});
                }
            }
        }
        return out;
    }
};

// Bytes per pixel, not bits.
const int kDepths[] = {1, 2, 3};

TEST(Primitives, PenValueAtEachDepth) {
    Work w8(1, 4, 4);
    // The pen index 7 set by the Work constructor is what 8-bit drawing uses.
    w8.g.SetColor(255, 0, 0); // ignored by 8-bit drawing
    w8.g.PutPixel(1, 1);
    EXPECT_EQ(w8.At(1, 1), 7u);

    Work w16(2, 4, 4, 1);
    w16.g.SetColor(255, 0, 0);
    w16.g.PutPixel(1, 1);
    EXPECT_EQ(w16.At(1, 1), 0x7C00u); // packed by the display's layout (5-5-5)

    Work w24(3, 4, 4);
    w24.g.SetColor(1, 2, 3);
    w24.g.PutPixel(1, 1);
    // Pixel (1, 1) on a surface four wide is number 5, so its bytes start at 15.
    EXPECT_EQ(w24.g.pixels[(1 * 4 + 1) * 3 + 0], 3); // blue, green, red in memory
    EXPECT_EQ(w24.g.pixels[(1 * 4 + 1) * 3 + 2], 1);
}

TEST(Primitives, SmallShapes) {
    struct Case {
        const char* name;
        std::function<void(GGraphPrimitive&)> draw;
        Points expected;
    };
    // Both ends of every shape are drawn, including a RECT's right and bottom, which GDI would
    // leave out; equal corners therefore give one pixel, and reversed spans give none. Lines step
    // along the longer axis and round the other: from (0, 0) to (5, 2), y is 0, 0.4, 0.8, 1.2,
    // 1.6, 2 and becomes 0, 0, 1, 1, 2, 2.
    const Case cases[] = {
        {"one-pixel FillRect",
         [](GGraphPrimitive& g) {
             g.FillRect(RECT{10, 10, 10, 10});
         },
         {{10, 10}}},
        {"one-pixel Rectangle",
         [](GGraphPrimitive& g) {
             g.Rectangle(RECT{10, 10, 10, 10});
         },
         {{10, 10}}},
        {"reversed HLine", [](GGraphPrimitive& g) { g.HLine(5, 3, 2); }, {}},
        {"reversed VLine", [](GGraphPrimitive& g) { g.VLine(5, 3, 2); }, {}},
        {"HLine inclusive", [](GGraphPrimitive& g) { g.HLine(3, 5, 2); }, {{3, 2}, {4, 2}, {5, 2}}},
        {"VLine inclusive", [](GGraphPrimitive& g) { g.VLine(3, 4, 2); }, {{2, 3}, {2, 4}}},
        {"point Line", [](GGraphPrimitive& g) { g.Line(4, 4, 4, 4); }, {{4, 4}}},
        {"shallow Line",
         [](GGraphPrimitive& g) { g.Line(0, 0, 5, 2); },
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {"steep Line backwards",
         [](GGraphPrimitive& g) { g.Line(2, 0, 0, 3); },
         {{2, 0}, {1, 1}, {1, 2}, {0, 3}}},
        {"Rectangle outline",
         [](GGraphPrimitive& g) {
             // Only the border is drawn, so the middle pixel (2, 2) stays background.
             g.Rectangle(RECT{1, 1, 3, 3});
         },
         {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
        {"Circle radius 0", [](GGraphPrimitive& g) { g.Circle(6, 6, 0); }, {{6, 6}}},
        {"Circle radius 2",
         [](GGraphPrimitive& g) { g.Circle(10, 10, 2); },
         {{10, 12},
          {10, 8},
          {12, 10},
          {8, 10},
          {11, 12},
          {9, 12},
          {11, 8},
          {9, 8},
          {12, 11},
          {8, 11},
          {12, 9},
          {8, 9}}},
        {"FillCircle radius 2",
         [](GGraphPrimitive& g) { g.FillCircle(10, 10, 2); },
         {{9, 8},  {10, 8},  {11, 8},  {8, 9},   {9, 9},   {10, 9},  {11, 9},
          {12, 9}, {8, 10},  {9, 10},  {10, 10}, {11, 10}, {12, 10}, {8, 11},
          {9, 11}, {10, 11}, {11, 11}, {12, 11}, {9, 12},  {10, 12}, {11, 12}}},
    };
    for (int bytes : kDepths) {
        for (const Case& c : cases) {
            // A fresh surface for each case, so that nothing from the case before is counted.
            Work w(bytes, 20, 20);
            c.draw(w.g);
            EXPECT_EQ(w.Drawn(), c.expected) << c.name << " at " << bytes * 8 << " bits";
        }
    }
}

TEST(Primitives, CirclesAreRoundSymmetricAndFilledRowByRow) {
    // (Radius 1 is the exception: the recurrence makes no step, so the fill is the middle row.)
    const int c = 35;
    // The largest circle spans 5 to 65 on the 71-pixel surface, so clipping plays no part here.
    for (int r = 2; r <= 30; ++r) {
        Work outline(3, 71, 71);
        outline.g.Circle(c, c, r);
        Work filled(3, 71, 71);
        filled.g.FillCircle(c, c, r);
        const Points ring = outline.Drawn();
        std::map<int, std::pair<int, int>> rows; // row -> leftmost, rightmost outline x
        for (const auto& [x, y] : ring) {
            const double distance = std::hypot(x - c, y - c);
            // Each outline pixel must lie less than one pixel from the ideal circle.
            EXPECT_LT(std::fabs(distance - r), 1.0) << "r " << r << " at " << x << "," << y;
            // The same under the eight reflections of the circle.
            EXPECT_TRUE(ring.count({2 * c - x, y}) && ring.count({x, 2 * c - y}) &&
                        ring.count({c + (y - c), c + (x - c)}))
                << "r " << r << " at " << x << "," << y;
            auto it = rows.find(y);
            if (it == rows.end()) {
                rows[y] = {x, x};
            } else {
                // Near the top and bottom a row holds a whole run of outline pixels, so only its
                // two extremes are kept.
                it->second = {std::min(it->second.first, x), std::max(it->second.second, x)};
            }
        }
        // The filled circle covers, on each row of the outline, exactly its span.
        Points expected;
        for (const auto& [y, span] : rows) {
            for (int x = span.first; x <= span.second; ++x) {
                expected.insert({x, y});
            }
        }
        // Comparing the full sets also catches filled pixels on rows the outline does not reach.
        EXPECT_EQ(filled.Drawn(), expected) << "r " << r;
    }
}

TEST(Primitives, ClippedShapesMatchTheUnclippedOnesAtEveryEdge) {
    // Each shape drawn on a 16x12 surface at positions crossing each edge must show exactly the
    // part of the same shape drawn whole on a large surface, shifted.
    const std::function<void(GGraphPrimitive&, int, int)> shapes[] = {
        [](GGraphPrimitive& g, int x, int y) { g.Line(x - 9, y - 4, x + 7, y + 6); },
        [](GGraphPrimitive& g, int x, int y) { g.Line(x + 3, y - 9, x - 2, y + 8); },
        [](GGraphPrimitive& g, int x, int y) { g.Circle(x, y, 6); },
        [](GGraphPrimitive& g, int x, int y) { g.FillCircle(x, y, 5); },
        [](GGraphPrimitive& g, int x, int y) {
            g.Rectangle(RECT{x - 4, y - 3, x + 5, y + 4});
        },
        [](GGraphPrimitive& g, int x, int y) {
            g.FillRect(RECT{x - 4, y - 3, x + 5, y + 4});
        },
        [](GGraphPrimitive& g, int x, int y) { g.HLine(x - 30, x + 30, y); },
        [](GGraphPrimitive& g, int x, int y) { g.VLine(y - 30, y + 30, x); },
    };
    // The centres lie inside, on the border and beyond each side: x = -3 and 18 are off the left
    // and right of a surface 16 wide, y = -4 and 15 above and below one 12 high.
    const std::pair<int, int> centres[] = {{0, 6},  {-3, 5}, {15, 6}, {18, 2}, {8, 0},
                                           {8, -4}, {7, 11}, {9, 15}, {0, 0},  {15, 11}};
    // Large enough to keep every shape whole on the 100x100 surface. The longest reach is 30, so x
    // runs from -3 + 40 - 30 = 7 to 18 + 40 + 30 = 88 and y from 6 to 85.
    const int offset = 40;
    for (int bytes : kDepths) {
        for (size_t s = 0; s < std::size(shapes); ++s) {
            for (auto [cx, cy] : centres) {
                Work small(bytes, 16, 12);
                Work large(bytes, 100, 100);
                shapes[s](small.g, cx, cy);
                shapes[s](large.g, cx + offset, cy + offset);
                Points expected;
                for (auto [x, y] : large.Drawn()) {
                    const int sx = x - offset, sy = y - offset;
                    // Shifts the reference back and keeps what falls within 16x12. Clipping may
                    // cut pixels off but must not move the remaining ones, as restarting a line at
                    // the edge could.
                    if (sx >= 0 && sy >= 0 && sx < 16 && sy < 12) {
                        expected.insert({sx, sy});
                    }
                }
                EXPECT_EQ(small.Drawn(), expected)
                    << "shape " << s << " at " << cx << "," << cy << ", " << bytes * 8 << " bits";
            }
        }
    }
}

TEST(Primitives, ClearFillsEveryPixel) {
    for (int bytes : kDepths) {
        // The odd width makes 21-byte rows at 24 bits, so a fill that advanced in whole words
        // would leave or overrun pixels at the row ends.
        Work w(bytes, 7, 5, 0);
        w.g.SetClearIndex(9);
        w.g.SetClearColor(255, 255, 255);
        w.g.Clear();
        // At 8 bits the clear index counts and the clear colour is ignored; at the other depths
        // white sets every bit, since layout 0 uses all sixteen.
        const u32 expected = bytes == 1 ? 9u : (bytes == 2 ? 0xFFFFu : 0xFFFFFFu);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                ASSERT_EQ(w.At(x, y), expected) << x << "," << y << " at " << bytes * 8;
            }
        }
    }
}

TEST(Primitives, SurfaceWithoutPixelsDrawsNothing) {
    GGraphPrimitive g; // never created: no pixels, no primitives
    g.SetColor(1, 2, 3);
    g.Clear();
    g.PutPixel(0, 0);
    g.Line(0, 0, 10, 10);
    g.FillRect(RECT{0, 0, 10, 10});
    g.FillCircle(5, 5, 5);
    // With no pixels, saving and loading only have to return; no file is expected to exist.
    g.SaveBmp("never.bmp");
    g.LoadImage("never.gef");
    Work w(3, 4, 4);
    // Copies are tried with the empty surface as source and then as destination, because either
    // end can lack pixels.
    g.BlitTo(&w.g, 0, 0, 4, 4, 0, 0);
    w.g.BlitTo(&g, 0, 0, 4, 4, 0, 0);
    g.CopyTo(&w.g);
    EXPECT_TRUE(w.Drawn().empty());
    // SetColor works through a primitive chosen when the surface is created, so without one even
    // the stored pen stays at its initial value.
    EXPECT_EQ(g.pen.red, 0); // no SetColor primitive either
}

TEST(Primitives, ReleaseEmptiesAndAllowsRecreation) {
    Work w(2, 8, 8);
    w.g.Release();
    EXPECT_EQ(w.g.width, 0);
    EXPECT_EQ(w.g.height, 0);
    EXPECT_EQ(w.g.pixels, nullptr);
    // The primitives go together with the pixels; one left behind would write through a null
    // pointer.
    EXPECT_EQ(w.g.putPixelFn, nullptr);
    EXPECT_EQ(w.g.setColorFn, nullptr);
    w.g.PutPixel(1, 1); // nothing to draw on
    // The new size differs from the old one and the depth comes from the display again.
    ASSERT_TRUE(w.g.CreateDib(&w.gsi, 3, 2));
    EXPECT_EQ(w.g.BytesPerPixel(), 2);
    w.g.SetColor(255, 255, 255);
    w.g.PutPixel(2, 1);
    // The last pixel of the 3x2 surface is read with the new width, so a stale width of 8 would
    // look in the wrong place.
    EXPECT_EQ(w.At(2, 1), 0xFFFFu);
}

TEST(Primitives, DibCreationFailures) {
    GSI none; // no depth yet
    GGraphPrimitive g;
    EXPECT_FALSE(g.CreateDib(&none, 10, 10));
    GSI d;
    // From here the depth is valid, so each call below fails for one reason only: zero width,
    // negative height, no display.
    d.bytesPerPixel = 3;
    EXPECT_FALSE(g.CreateDib(&d, 0, 10));
    EXPECT_FALSE(g.CreateDib(&d, 10, -1));
    EXPECT_FALSE(g.CreateDib(nullptr, 10, 10));
    // A failed creation must leave the surface in the state where drawing does nothing.
    EXPECT_EQ(g.putPixelFn, nullptr);
}

// A 6x4 source whose pixel (x, y) holds 1 + x + 10y.
void FillPattern(Work& w) {
    for (int y = 0; y < w.g.height; ++y) {
        for (int x = 0; x < w.g.width; ++x) {
            // Values start at 1 so that no source pixel looks like background, and x stays below
            // 10 so that no two are equal. The largest is 1 + 5 + 30 = 36, well within a byte.
            // This sets the index only, so it suits 8-bit surfaces.
            w.g.SetColorIndex(static_cast<u8>(1 + x + 10 * y));
            w.g.PutPixel(x, y);
        }
    }
}

TEST(Copies, BlitToCopiesAndClipsToBothSurfaces) {
    struct Case {
        int dx, dy, w, h, sx, sy;
    };
    const Case cases[] = {
        {1, 1, 3, 2, 2, 1},   // inside
        {-2, 0, 6, 4, 0, 0},  // past the destination's left edge
        {6, 5, 6, 4, 0, 0},   // past its right and bottom edges
        {0, -3, 6, 4, 0, 0},  // past its top
        {0, 0, 6, 4, -2, -1}, // source rectangle starting outside the source
        {2, 2, 50, 50, 3, 2}, // larger than the source
        {9, 9, 4, 4, 0, 0},   // entirely outside
    };
    for (const Case& c : cases) {
        Work src(1, 6, 4);
        FillPattern(src);
        Work dst(1, 8, 7);
        // The destination is larger than the source and starts cleared, so pixels written outside
        // the clipped rectangle show up as nonzero.
        src.g.BlitTo(&dst.g, c.dx, c.dy, c.w, c.h, c.sx, c.sy);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Works backwards from a destination pixel to the source pixel it should show.
                // With the destination at x = -2, column 0 shows source column 2. With the source
                // starting at (-2, -1), source pixel (0, 0) lands on (2, 1) and the cells before
                // it stay 0: clipping one side must move the other by the same amount.
                const int sx = x - c.dx + c.sx, sy = y - c.dy + c.sy;
                const bool inside = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h &&
                                    sx >= 0 && sy >= 0 && sx < 6 && sy < 4;
                const u32 expected = inside ? static_cast<u32>(1 + sx + 10 * sy) : 0u;
                ASSERT_EQ(dst.At(x, y), expected)
                    << "case " << c.dx << "," << c.dy << " at " << x << "," << y;
            }
        }
    }
}

TEST(Copies, DifferentDepthsAreNotMixed) {
    Work src(3, 4, 4);
    // The inclusive rectangle covers the whole 4x4 source, so any copying at all would leave a
    // trace.
    src.g.FillRect(RECT{0, 0, 3, 3});
    Work dst(1, 4, 4);
    src.g.BlitTo(&dst.g, 0, 0, 4, 4, 0, 0);
    src.g.CopyTo(&dst.g);
    // Both kinds of copy must refuse when the bytes per pixel differ, rather than spread 24-bit
    // data over 8-bit pixels.
    EXPECT_TRUE(dst.Drawn().empty());
}

TEST(Copies, CopyToCopiesTheBytesThatFit) {
    Work src(2, 8, 8);
    src.g.FillRect(RECT{0, 0, 7, 7});
    Work same(2, 8, 8);
    src.g.CopyTo(&same.g);
    EXPECT_EQ(same.Drawn().size(), 64u);
    // The target holds 4 x 4 x 2 = 32 bytes of the source's 128, so the copy has to stop at the
    // smaller size. The source is one colour, so this counts the pixels written and says nothing
    // about how rows line up between different widths.
    Work smaller(2, 4, 4); // only its own 4x4 pixels are written
    src.g.CopyTo(&smaller.g);
    EXPECT_EQ(smaller.Drawn().size(), 16u);
}

} // namespace
