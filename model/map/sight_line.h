// The answer of a line of sight between two cells: the percentage of the target cell that can be
// seen and the line's flags (bits 0-1 the cover level, 3 = blocked; 4 a height or indoor
// boundary that blocks; 8 close cover near the target; 16 tall cover the target hides in).
#pragma once

#include "engine/util/types.h"

struct SightLine {
    u8 visibility = 100;
    u8 flags = 0;

    u8 Cover() const { return flags & 3; }
    bool Blocked() const { return (flags & 4) != 0 || Cover() == 3; }
};
