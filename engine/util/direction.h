// Small shared routines: the eight-way direction between two cells and the file-exists test.
#pragma once

#include "engine/util/types.h"

// The direction code from (x0, y0) towards (x1, y1), clockwise from north (y decreasing):
// 0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW. Mostly horizontal when |dx| >= 2|dy|, mostly
// vertical when |dy| >= 2|dx|, else diagonal; equal points give 6.
u8 Direction8(i32 x0, i32 y0, i32 x1, i32 y1);

// 1 when the file can be opened for reading, else 0.
int FileExists(const char* path);
