// Shared helpers of the sprite tests: image sequences built from pixel pictures, surfaces over
// plain memory, a reference renderer, and the log of the current working directory.
#pragma once

#include "engine/display/gef.h"
#include "base/bytes.h"
#include "engine/display/graph_primitive.h"
#include "test_helpers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spritetest {

// A picture of width x height: -1 is transparent, 0..255 a palette index (0 is drawn).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;
    Picture(int w, int h, int fill = -1) : width(w), height(h), pixels(w * h, fill) {}
    int& At(int x, int y) { return pixels[y * width + x]; }
    int At(int x, int y) const { return pixels[y * width + x]; }
};

// A picture with every kind of run: transparent spans, literal runs holding index 0, and fill
// runs, different on every row.
inline Picture Patterned(int w, int h, int seed = 0) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int k = (x + 3 * y + seed) % 11;
            if (k < 3) {
                p.At(x, y) = -1;
            } else if (k < 7) {
                p.At(x, y) = 200 + (y % 5); // a fill run
            } else {
                p.At(x, y) = (x * 7 + y * 13 + seed) % 256; // literals, index 0 among them
            }
        }
    }
    return p;
}

using testutil::AsString;
using testutil::BuildPack;

// One run-length frame; runs never cross a row's end. Written apart from the data builder's
// encoder on purpose: it also writes literal runs holding index 0 (the builder never does), and
// the readers are checked against a writer of their own.
inline std::vector<uint8_t> EncodeFrame(const Picture& p) {
    std::vector<uint8_t> out;
    for (int y = 0; y < p.height; ++y) {
        int x = 0;
        std::vector<uint8_t> literal;
        auto flush = [&] {
            if (!literal.empty()) {
                out.push_back(static_cast<uint8_t>(literal.size()));
                out.insert(out.end(), literal.begin(), literal.end());
                literal.clear();
            }
        };
        while (x < p.width) {
            const int v = p.At(x, y);
            int same = 1;
            while (x + same < p.width && same < 255 && p.At(x + same, y) == v) {
                ++same;
            }
            if (v < 0 || (v > 0 && same >= 3)) {
                flush();
                out.push_back(0);
                out.push_back(static_cast<uint8_t>(same));
                out.push_back(static_cast<uint8_t>(v < 0 ? 0 : v));
                x += same;
                continue;
            }
            literal.push_back(static_cast<uint8_t>(v));
            ++x;
            if (literal.size() == 255) {
                flush();
            }
        }
        flush();
    }
    return out;
}

// The test palette: distinct blue, green, red bytes for every index.
inline std::vector<uint8_t> TestPalette() {
    std::vector<uint8_t> bgr;
    for (int i = 0; i < 256; ++i) {
        bgr.push_back(static_cast<uint8_t>(i));
        bgr.push_back(static_cast<uint8_t>(255 - i));
        bgr.push_back(static_cast<uint8_t>((i * 7 + 3) % 256));
    }
    return bgr;
}

// A whole image sequence from encoded frames.
inline std::vector<uint8_t> BuildGef(int w, int h, const std::vector<std::vector<uint8_t>>& frames,
                                     int32_t x = 0, int32_t y = 0) {
    std::vector<uint8_t> out;
    AppendU32(out, static_cast<uint32_t>(frames.size()));
    AppendU32(out, static_cast<uint32_t>(x));
    AppendU32(out, static_cast<uint32_t>(y));
    AppendU32(out, static_cast<uint32_t>(w));
    AppendU32(out, static_cast<uint32_t>(h));
    uint32_t offset = 0;
    for (const auto& f : frames) {
        AppendU32(out, offset);
        offset += static_cast<uint32_t>(f.size());
    }
    for (const auto& f : frames) {
        out.insert(out.end(), f.begin(), f.end());
    }
    const std::vector<uint8_t> palette = TestPalette();
    out.insert(out.end(), palette.begin(), palette.end());
    return out;
}

inline std::vector<uint8_t> BuildGef(const std::vector<Picture>& pictures) {
    std::vector<std::vector<uint8_t>> frames;
    for (const Picture& p : pictures) {
        frames.push_back(EncodeFrame(p));
    }
    return BuildGef(pictures[0].width, pictures[0].height, frames);
}

// A drawing surface over plain memory, at 1, 2 or 3 bytes per pixel.
class MemorySurface {
public:
    MemorySurface(int w, int h, int bytes, uint8_t fill = 0xEE)
        : memory(static_cast<size_t>(w) * h * bytes, fill) {
        g.pixels = memory.data();
        g.surface.pixels = memory.data();
        g.width = w;
        g.height = h;
        g.surface.width = w;
        g.surface.height = h;
        g.surface.bytesPerPixel = bytes;
        g.surface.kind = GSISurface::KindDib;
    }
    ~MemorySurface() {
        g.pixels = nullptr;
        g.surface.pixels = nullptr;
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    std::vector<uint8_t> memory;
    GGraphPrimitive g;
};

// The 16-bit colour of a test palette index (layout 5-6-5).
inline uint16_t Pack565(int index) {
    const std::vector<uint8_t> p = TestPalette();
    const int b = p[3 * index], gr = p[3 * index + 1], r = p[3 * index + 2];
    return static_cast<uint16_t>(((r >> 3) << 11) | ((gr >> 2) << 5) | (b >> 3));
}

// What a sprite draw of the picture at (x, y) within clip (inclusive, already inside the
// surface) must leave in memory.
inline std::vector<uint8_t> Expected(std::vector<uint8_t> memory, int surfaceWidth, int bytes,
                                     const Picture& p, int x, int y, int left, int top, int right,
                                     int bottom) {
    const std::vector<uint8_t> palette = TestPalette();
    for (int py = 0; py < p.height; ++py) {
        for (int px = 0; px < p.width; ++px) {
            const int v = p.At(px, py);
            const int sx = x + px, sy = y + py;
            if (v < 0 || sx < left || sx > right || sy < top || sy > bottom) {
                continue;
            }
            uint8_t* d = &memory[(static_cast<size_t>(sy) * surfaceWidth + sx) * bytes];
            if (bytes == 1) {
                d[0] = static_cast<uint8_t>(v);
            } else if (bytes == 2) {
                const uint16_t c = Pack565(v);
                d[0] = static_cast<uint8_t>(c);
                d[1] = static_cast<uint8_t>(c >> 8);
            } else {
                d[0] = palette[3 * v];
                d[1] = palette[3 * v + 1];
                d[2] = palette[3 * v + 2];
            }
        }
    }
    return memory;
}

inline std::string ErrorLog() {
    return TempDir::Read("errorlog.txt");
}

} // namespace spritetest
