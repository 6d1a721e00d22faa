// Drawing helpers shared by the steps that paint the game's plates as 1944 field kit: the palette
// ramps picked by shade (clamped to the ramp), the recessed window of a plate, a plate button,
// stencilled capitals and the drawing of one picture onto another.
#pragma once

#include "tools/databuild.h"
#include "tools/image_writers.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// A picture written as a 24-bit still under "stills\".
inline void WriteStill(const Context& context, const std::string& name, const Canvas8& c) {
    WriteFile(context.Out("stills\\" + name), BuildBmp24(c.width, c.height, ToBgr(c)));
}

} // namespace databuild

namespace databuild::fieldkit {

inline uint8_t Olive(int i) {
    return static_cast<uint8_t>(pal::kOlive + std::clamp(i, 0, 15));
}
inline uint8_t Straw(int i) {
    return static_cast<uint8_t>(pal::kStraw + std::clamp(i, 0, 15));
}
inline uint8_t Grey(int i) {
    return static_cast<uint8_t>(pal::kGreys + std::clamp(i, 0, 31));
}
inline uint8_t FieldGrey(int i) {
    return static_cast<uint8_t>(pal::kFieldGrey + std::clamp(i, 0, 15));
}
inline uint8_t Brown(int i) {
    return static_cast<uint8_t>(pal::kBrowns + std::clamp(i, 0, 31));
}
inline uint8_t Green(int i) {
    return static_cast<uint8_t>(pal::kGreens + std::clamp(i, 0, 31));
}
inline uint8_t Skin(int i) {
    return static_cast<uint8_t>(pal::kSkins + std::clamp(i, 0, 15));
}
inline uint8_t Brick(int i) {
    return static_cast<uint8_t>(pal::kBricks + std::clamp(i, 0, 15));
}

// A one-picture image sequence.
inline std::vector<uint8_t> One(const Canvas8& c) {
    return BuildGef({c});
}

// A recessed window of a plate: dark inside, lit from the top left.
inline void Window(Canvas8& c, int left, int top, int right, int bottom) {
    c.FillRect(left, top, right, bottom, Grey(3));
    c.Line(left - 1, top - 1, right + 1, top - 1, Olive(1));
    c.Line(left - 1, top - 1, left - 1, bottom + 1, Olive(1));
    c.Line(left - 1, bottom + 1, right + 1, bottom + 1, Olive(10));
    c.Line(right + 1, top - 1, right + 1, bottom + 1, Olive(10));
}

// A piece drawn onto a larger picture with its top-left corner at (x, y).
inline void Blit(Canvas8& onto, const Canvas8& piece, int x, int y) {
    for (int py = 0; py < piece.height; ++py) {
        for (int px = 0; px < piece.width; ++px) {
            onto.Put(x + px, y + py, piece.Get(px, py));
        }
    }
}

// A plate button of w x h with no caption: the face framed dark, lit along the top and left
// edges and shaded along the bottom and right.
inline Canvas8 ButtonPlate(int w, int h, uint8_t face) {
    Canvas8 c(w, h, face);
    c.Rect(0, 0, w - 1, h - 1, Olive(1));
    c.Line(1, 1, w - 2, 1, Olive(12));
    c.Line(1, 1, 1, h - 2, Olive(12));
    c.Line(1, h - 2, w - 2, h - 2, Olive(2));
    c.Line(w - 2, 1, w - 2, h - 2, Olive(2));
    return c;
}

// Stencilled capitals, 5 x 7 cells per letter: row bits, the leftmost column the highest bit.
inline constexpr uint8_t kStencilLetters[26][7] = {
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}, // B
    {0x0F, 0x10, 0x10, 0x10, 0x10, 0x10, 0x0F}, // C
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}, // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}, // F
    {0x0F, 0x10, 0x10, 0x13, 0x11, 0x11, 0x0F}, // G
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // H
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x1F}, // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}, // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}, // L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, // M
    {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}, // N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // O
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, // P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, // Q
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}, // R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, // S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}, // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, // W
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}, // X
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, // Y
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}, // Z
};

// Width in pixels of a stencilled word at this scale (letters 6 cells apart, spaces as letters).
inline int StencilWidth(const char* text, int scale) {
    int n = 0;
    for (const char* p = text; *p; ++p) {
        ++n;
    }
    return n > 0 ? (n * 6 - 1) * scale : 0;
}

// A word in stencilled capitals (letters A..Z and spaces; others are left blank) with its
// top-left corner at (x, y), each cell scale x scale pixels.
inline void Stencil(Canvas8& c, int x, int y, const char* text, uint8_t ink, int scale = 1) {
    for (const char* p = text; *p; ++p, x += 6 * scale) {
        char ch = *p;
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
        if (ch < 'A' || ch > 'Z') {
            continue;
        }
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if ((kStencilLetters[ch - 'A'][row] >> (4 - col)) & 1) {
                    c.FillRect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                               y + row * scale + scale - 1, ink);
                }
            }
        }
    }
}

// A word centred on (cx, cy).
inline void StencilCentred(Canvas8& c, int cx, int cy, const char* text, uint8_t ink,
                           int scale = 1) {
    Stencil(c, cx - StencilWidth(text, scale) / 2, cy - 7 * scale / 2, text, ink, scale);
}

} // namespace databuild::fieldkit
