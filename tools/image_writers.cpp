/*
 * Builds the 256-colour palette, draws shapes on 8-bit index canvases and turns them into the
 * bytes of image sequences, BMP stills and PCX pictures. The palette is made in two passes, first
 * the shades and then the tactical screen's entries laid over them; PictureIndex compares the two
 * to find a replacement for each shade that was overwritten. Shapes are drawn with palette indexes
 * through Put, which drops whatever falls outside the canvas. Only BuildGef swaps indexes through
 * PictureIndex; ToBgr and BuildPcx take them as drawn. The encoders return byte vectors and leave
 * writing them out to the caller.
 */
#include "tools/image_writers.h"
#include "base/bytes.h"

#include "tools/databuild.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace databuild {

namespace {

// Rounds before clamping, so 254.6 becomes 255 and a value outside 0..255 lands on the nearer end
// instead of wrapping in the cast.
uint8_t Clamp255(double v) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255));
}

// count shades from dark to light between two colours.
void Ramp(std::array<Rgb, 256>& p, int first, int count, Rgb dark, Rgb light) {
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 makes the last entry exactly the light colour; a ramp of one would
        // divide by zero, so it takes the dark colour. For the 32 greys from 0 to 255, entry 1 is
        // 255 / 31 = 8.2, stored as 8.
        const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        p[first + i] = Rgb{Clamp255(dark.r + (light.r - dark.r) * t),
                           Clamp255(dark.g + (light.g - dark.g) * t),
                           Clamp255(dark.b + (light.b - dark.b) * t)};
    }
}

// The palette's shades before the tactical screen takes its interface entries.
std::array<Rgb, 256> MakeShades() {
    // The named colours fill entries 0 to 15 and the ramps fill 16 to 255 without a gap or
    // overlap. A ramp made longer would overwrite the start of the next one, or run past the array
    // in the case of the greys.
    std::array<Rgb, 256> p{};
    // Interface colours.
    p[pal::kTransparent] = Rgb{0, 0, 0};
    p[pal::kBlack] = Rgb{8, 8, 8};
    p[pal::kWhite] = Rgb{255, 255, 255};
    p[pal::kLightGrey] = Rgb{192, 192, 192};
    p[pal::kMidGrey] = Rgb{128, 128, 128};
    p[pal::kDarkGrey] = Rgb{64, 64, 64};
    p[pal::kRed] = Rgb{224, 32, 32};
    p[pal::kDarkRed] = Rgb{128, 16, 16};
    p[pal::kYellow] = Rgb{255, 224, 48};
    p[pal::kOrange] = Rgb{240, 144, 32};
    p[pal::kGreen] = Rgb{64, 208, 64};
    p[pal::kDarkGreen] = Rgb{24, 96, 24};
    p[pal::kBlue] = Rgb{48, 96, 224};
    p[pal::kLightBlue] = Rgb{128, 176, 240};
    p[pal::kBrown] = Rgb{120, 80, 40};
    p[pal::kSand] = Rgb{208, 184, 128};
    // Countryside.
    Ramp(p, pal::kGreens, 32, Rgb{12, 28, 8}, Rgb{150, 200, 96});
    Ramp(p, pal::kBrowns, 32, Rgb{28, 18, 8}, Rgb{200, 160, 110});
    Ramp(p, pal::kStones, 32, Rgb{30, 28, 26}, Rgb{220, 214, 200});
    Ramp(p, pal::kSkins, 16, Rgb{90, 56, 36}, Rgb{250, 210, 180});
    Ramp(p, pal::kOlive, 16, Rgb{34, 36, 18}, Rgb{150, 150, 96});
    Ramp(p, pal::kFieldGrey, 16, Rgb{36, 42, 38}, Rgb{150, 160, 150});
    Ramp(p, pal::kBlues, 32, Rgb{10, 24, 56}, Rgb{190, 220, 250});
    Ramp(p, pal::kStraw, 16, Rgb{110, 90, 30}, Rgb{250, 230, 150});
    Ramp(p, pal::kBricks, 16, Rgb{60, 10, 8}, Rgb{220, 110, 80});
    Ramp(p, pal::kGreys, 32, Rgb{0, 0, 0}, Rgb{255, 255, 255});
    return p;
}

// Index 1 counts as an interface entry although its colour is the same in both passes, so
// PictureIndex needs its separate test for equal colours.
bool IsInterfaceEntry(int index) {
    for (const InterfaceColour& c : kTacticalInterfaceColours) {
        if (c.index == index) {
            return true;
        }
    }
    return false;
}

std::array<Rgb, 256> MakePalette() {
    std::array<Rgb, 256> p = MakeShades();
    // The tactical screen's own colours (mini-map, gauges, sides, the current unit, its pen):
    // pictures are drawn with the palette the game loads, these entries included.
    for (const InterfaceColour& c : kTacticalInterfaceColours) {
        // This has to come after the ramps, because most of these entries lie inside them: 16, for
        // instance, is also the darkest green.
        p[c.index] = c.rgb;
    }
    return p;
}

void PutU8(std::vector<uint8_t>& out, uint8_t v) {
    out.push_back(v);
}

// The cast keeps the bit pattern, so a negative value is stored in two's complement.
void PutI16(std::vector<uint8_t>& out, int16_t v) {
    AppendU16(out, static_cast<uint16_t>(v));
}

} // namespace

// Built on the first call and then shared. The reference stays the same for the whole run, and
// BuildGef relies on that when it compares palette addresses.
const std::array<Rgb, 256>& GamePalette() {
    static const std::array<Rgb, 256> palette = MakePalette();
    return palette;
}

// The table is worked out once, on the first call. Its results are never changed by a second pass,
// since each is either an entry left alone or one outside the interface set.
uint8_t PictureIndex(uint8_t index) {
    static const std::array<uint8_t, 256> table = [] {
        const std::array<Rgb, 256> shades = MakeShades();
        const std::array<Rgb, 256>& game = GamePalette();
        std::array<uint8_t, 256> t{};
        for (int i = 0; i < 256; ++i) {
            t[i] = static_cast<uint8_t>(i);
            const Rgb want = shades[i];
            const Rgb have = game[i];
            // Index 0 must stay 0 to remain transparent, and entries whose colour did not change
            // need no replacement.
            if (i == 0 || !IsInterfaceEntry(i) ||
                (want.r == have.r && want.g == have.g && want.b == have.b)) {
                continue;
            }
            // The nearest shade the game palette still holds.
            long best = -1;
            // Starting at 1 keeps a dark shade from turning into the transparent index.
            for (int j = 1; j < 256; ++j) {
                if (IsInterfaceEntry(j)) {
                    continue;
                }
                const long dr = game[j].r - want.r, dg = game[j].g - want.g,
                           db = game[j].b - want.b;
                const long d = dr * dr + dg * dg + db * db;
                // The strict comparison gives ties to the lowest index. Shade 16 (12, 28, 8) goes
                // to 17 (16, 34, 11) at distance 16 + 36 + 9 = 61; shade 255, pure white, goes to
                // index 2 at distance 0.
                if (best < 0 || d < best) {
                    best = d;
                    t[i] = static_cast<uint8_t>(j);
                }
            }
        }
        return t;
    }();
    return table[index];
}

Canvas8::Canvas8(int w, int h, uint8_t fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

// Outside the canvas this reads 0, the same value as a transparent pixel.
uint8_t Canvas8::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    return pixels[static_cast<size_t>(y) * width + x];
}

void Canvas8::Put(int x, int y, uint8_t index) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    pixels[static_cast<size_t>(y) * width + x] = index;
}

// Both far edges are included, so left == right fills one column; a right below left, or a bottom
// above top, fills nothing.
void Canvas8::FillRect(int left, int top, int right, int bottom, uint8_t index) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            Put(x, y, index);
        }
    }
}

void Canvas8::Rect(int left, int top, int right, int bottom, uint8_t index) {
    Line(left, top, right, top, index);
    Line(left, bottom, right, bottom, index);
    Line(left, top, left, bottom, index);
    Line(right, top, right, bottom, index);
}

// Takes one step per pixel along the longer axis, so the line has no gaps and both ends are drawn.
void Canvas8::Line(int x0, int y0, int x1, int y1, uint8_t index, int thickness) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // The division truncates towards zero, so an even thickness leans right and down: 3 covers
    // -1..1, while 2 covers 0..1.
    const int lo = -(thickness - 1) / 2;
    const int hi = lo + thickness - 1;
    for (int i = 0; i <= steps; ++i) {
        // When both ends are the same point steps is 0; the guard avoids 0 / 0 and one dot is
        // drawn.
        const double t = steps ? static_cast<double>(i) / steps : 0.0;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        for (int dy = lo; dy <= hi; ++dy) {
            for (int dx = lo; dx <= hi; ++dx) {
                Put(x + dx, y + dy, index);
            }
        }
    }
}

void Canvas8::Circle(int cx, int cy, int r, uint8_t index, int thickness) {
    const double outer = r + 0.5;
    // Thickness grows inwards from the rim. With r = 5 and thickness 1 the ring takes distances
    // above 4.5 up to 5.5.
    const double inner = r + 0.5 - thickness;
    for (int y = cy - r - 1; y <= cy + r + 1; ++y) {
        for (int x = cx - r - 1; x <= cx + r + 1; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d <= outer && d > inner) {
                Put(x, y, index);
            }
        }
    }
}

void Canvas8::FillCircle(int cx, int cy, int r, uint8_t index) {
    for (int y = cy - r; y <= cy + r; ++y) {
        for (int x = cx - r; x <= cx + r; ++x) {
            // The extra half pixel rounds out small discs: r = 1 gives a full 3 x 3 block (the
            // corner distance is 1.41), and r = 2 gives 5 x 5 without its corners.
            if (std::hypot(x - cx, y - cy) <= r + 0.5) {
                Put(x, y, index);
            }
        }
    }
}

void Canvas8::FillPolygon(const std::vector<std::pair<int, int>>& points, uint8_t index) {
    if (points.size() < 3) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        // Corners are whole numbers and samples lie on halves, so a sample row never passes
        // through a corner. The square (0,0), (4,0), (4,4), (0,4) therefore fills pixels 0 to 3,
        // unlike the inclusive FillRect.
        const double py = y + 0.5;
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5;
            bool inside = false;
            // Starting j at the last point closes the polygon, so callers need not repeat the
            // first one.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const double xi = points[i].first, yi = points[i].second;
                const double xj = points[j].first, yj = points[j].second;
                // The first test skips horizontal edges, which also keeps yj - yi from being zero
                // in the division. Each edge crossed to the right of the sample flips inside.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) {
                    inside = !inside;
                }
            }
            if (inside) {
                Put(x, y, index);
            }
        }
    }
}

void Canvas8::Outline(uint8_t index) {
    // Neighbours are tested on a copy; reading the live pixels would let fresh outline count as
    // drawn and spread across the canvas.
    const std::vector<uint8_t> before = pixels;
    auto drawn = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               before[static_cast<size_t>(y) * width + x] != 0;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (drawn(x, y)) {
                continue;
            }
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy) {
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    touches = (dx || dy) && drawn(x + dx, y + dy);
                }
            }
            if (touches) {
                Put(x, y, index);
            }
        }
    }
}

std::vector<uint8_t> EncodeGefFrame(const Canvas8& frame) {
    std::vector<uint8_t> out;
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* row = &frame.pixels[static_cast<size_t>(y) * frame.width];
        int x = 0;
        std::vector<uint8_t> literal;
        auto flush = [&] {
            // An empty literal must not be written, because its count of 0 would read as the start
            // of a fill run.
            if (!literal.empty()) {
                out.push_back(static_cast<uint8_t>(literal.size()));
                out.insert(out.end(), literal.begin(), literal.end());
                literal.clear();
            }
        };
        while (x < frame.width) {
            int same = 1;
            // A count is one byte, so long repeats are split: 600 equal pixels become fills of
            // 255, 255 and 90.
            while (x + same < frame.width && same < 255 && row[x + same] == row[x]) {
                ++same;
            }
            // Transparent pixels are always a fill run; other colours when the repeat pays.
            if (row[x] == 0 || same >= 4) {
                flush();
                out.push_back(0);
                out.push_back(static_cast<uint8_t>(same));
                out.push_back(row[x]);
                x += same;
                continue;
            }
            literal.push_back(row[x]);
            ++x;
            if (literal.size() == 255) {
                flush();
            }
        }
        // Writes what is left of this row, so that no run carries over into the next.
        flush();
    }
    return out;
}

std::vector<uint8_t> BuildGef(const std::vector<Canvas8>& frames, int32_t x, int32_t y,
                              const std::array<Rgb, 256>& palette) {
    // The first frame sets the size for all. With no frames the size is 0 x 0 and only the header
    // and palette are written.
    const int width = frames.empty() ? 0 : frames[0].width;
    const int height = frames.empty() ? 0 : frames[0].height;
    std::vector<std::vector<uint8_t>> encoded;
    for (const Canvas8& frame : frames) {
        if (frame.width != width || frame.height != height) {
            Fail("BuildGef: frames of different sizes");
        }
        // The test is on the address, not the colours: an equal copy of the game palette is
        // encoded without the swap.
        if (&palette == &GamePalette()) {
            // A picture of the game: no pixel takes an interface entry.
            Canvas8 shaded = frame;
            for (uint8_t& pixel : shaded.pixels) {
                pixel = PictureIndex(pixel);
            }
            encoded.push_back(EncodeGefFrame(shaded));
        } else {
            encoded.push_back(EncodeGefFrame(frame));
        }
    }
    std::vector<uint8_t> out;
    AppendU32(out, static_cast<uint32_t>(frames.size()));
    AppendU32(out, static_cast<uint32_t>(x));
    AppendU32(out, static_cast<uint32_t>(y));
    AppendU32(out, static_cast<uint32_t>(width));
    AppendU32(out, static_cast<uint32_t>(height));
    uint32_t offset = 0;
    for (const auto& frame : encoded) {
        // Each offset is the sum of the encoded sizes before it, so the frames must be encoded
        // first and appended in this same order. Frames of 100 and 40 bytes get offsets 0 and 100.
        AppendU32(out, offset);
        offset += static_cast<uint32_t>(frame.size());
    }
    for (const auto& frame : encoded) {
        out.insert(out.end(), frame.begin(), frame.end());
    }
    for (const Rgb& c : palette) {
        PutU8(out, c.b);
        PutU8(out, c.g);
        PutU8(out, c.r);
    }
    return out;
}

std::vector<uint8_t> BuildBmp24(int width, int height, const std::vector<uint8_t>& bgrTopDown) {
    const uint32_t imageBytes = static_cast<uint32_t>(width) * height * 3;
    // The row copies below index straight into the input and depend on this size being exact.
    if (bgrTopDown.size() != imageBytes) {
        Fail("BuildBmp24: pixel count does not match the size");
    }
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    AppendU32(out, imageBytes + 54);
    AppendU16(out, 0);
    AppendU16(out, 0);
    // Pixels start at byte 54, after the 14-byte file header and the 40-byte info header whose
    // size comes next.
    AppendU32(out, 54);
    AppendU32(out, 40);
    AppendU32(out, static_cast<uint32_t>(width));
    AppendU32(out, static_cast<uint32_t>(height));
    AppendU16(out, 1);
    AppendU16(out, 24);
    AppendU32(out, 0);
    AppendU32(out, imageBytes);
    AppendU32(out, static_cast<uint32_t>(0));
    AppendU32(out, static_cast<uint32_t>(0));
    AppendU32(out, 0);
    AppendU32(out, 0);
    // A positive height in the header means bottom-up rows, so the top-down input is copied from
    // its last row.
    for (int y = height - 1; y >= 0; --y) {
        const auto row = bgrTopDown.begin() + static_cast<ptrdiff_t>(y) * width * 3;
        out.insert(out.end(), row, row + width * 3);
    }
    return out;
}

std::vector<uint8_t> ToBgr(const Canvas8& canvas, const std::array<Rgb, 256>& palette) {
    std::vector<uint8_t> out;
    out.reserve(canvas.pixels.size() * 3);
    for (uint8_t index : canvas.pixels) {
        out.push_back(palette[index].b);
        out.push_back(palette[index].g);
        out.push_back(palette[index].r);
    }
    return out;
}

std::vector<uint8_t> BuildPcx(const Canvas8& canvas, const std::array<Rgb, 256>& palette) {
    // A picture 5 wide is stored in lines of 6, the last byte being 0.
    const int bytesPerLine = canvas.width + (canvas.width & 1); // PCX lines have even length
    std::vector<uint8_t> out;
    PutU8(out, 10); // manufacturer
    PutU8(out, 5);  // version
    PutU8(out, 1);  // run-length encoding
    PutU8(out, 8);  // bits per pixel
    PutI16(out, 0);
    PutI16(out, 0);
    // The header holds the last column and row, not the size, hence the - 1.
    PutI16(out, static_cast<int16_t>(canvas.width - 1));
    PutI16(out, static_cast<int16_t>(canvas.height - 1));
    PutI16(out, 72);
    PutI16(out, 72);
    out.insert(out.end(), 48, 0); // 16-colour palette, unused
    PutU8(out, 0);
    PutU8(out, 1); // planes
    PutI16(out, static_cast<int16_t>(bytesPerLine));
    PutI16(out, 1); // colour palette
    // Pads the header with zeros to the fixed 128 bytes, after which the pixel data starts.
    out.resize(128, 0);
    for (int y = 0; y < canvas.height; ++y) {
        std::vector<uint8_t> line(bytesPerLine, 0);
        for (int x = 0; x < canvas.width; ++x) {
            line[x] = canvas.Get(x, y);
        }
        int x = 0;
        while (x < bytesPerLine) {
            int same = 1;
            // The count has only the six low bits of its byte, so a run stops at 63. It also stops
            // at the line's end.
            while (x + same < bytesPerLine && same < 63 && line[x + same] == line[x]) {
                ++same;
            }
            // A byte with both top bits set would be read as a count, so even a single one needs a
            // count before it: 200 is written as 0xC1, 0xC8, while a single 5 stays one byte.
            if (same > 1 || (line[x] & 0xC0) == 0xC0) {
                PutU8(out, static_cast<uint8_t>(0xC0 | same));
            }
            PutU8(out, line[x]);
            x += same;
        }
    }
    // Readers find the palette from the end of the file, so this marker and the 768 bytes after it
    // must come last.
    PutU8(out, 0x0C);
    for (const Rgb& c : palette) {
        PutU8(out, c.b);
        PutU8(out, c.g);
        PutU8(out, c.r);
    }
    return out;
}

} // namespace databuild
