// What the network screens' pixel checks share.
#pragma once

#include "run_game.h"

#include <vector>

// The stencil ink on a 91 x 46 key at (left, top): the pixels of its face, inside the frame, much
// darker than the brass.
inline std::vector<bool> KeyInk(const rungame::Bmp& bmp, int left, int top) {
    std::vector<bool> ink;
    for (int y = top + 4; y <= top + 41; ++y) {
        for (int x = left + 4; x <= left + 86; ++x) {
            ink.push_back(bmp.Pixel(x, y).r < 100);
        }
    }
    return ink;
}
