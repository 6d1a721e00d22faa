// The latrine: one full-screen still of the base, left with Esc for a fresh base screen. No
// screen opens it yet.
#pragma once

#include "engine/display/graph_primitive.h"
#include "engine/util/types.h"

// The still, built for each visit and released when it ends.
extern GraphRegion24* latrineImage;
extern i32 latrineDone;

void RunLatrine();

namespace Latrine {
// WM_CHAR: Esc (27) leaves for the base; other characters do nothing.
int OnKey(u32 wParam, i32 lParam);
} // namespace Latrine
