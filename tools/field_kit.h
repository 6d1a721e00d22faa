// Drawing helpers shared by the steps that paint the tactical screen's plates as 1944 field kit:
// the palette ramps picked by shade (clamped to the ramp) and the recessed window of a plate.
#pragma once

#include "tools/image_writers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

} // namespace databuild::fieldkit
