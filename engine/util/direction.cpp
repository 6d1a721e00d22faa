/*
 * Picks a compass code by comparing the two axis distances, and tests for a file by opening and
 * closing it.
 */
#include "engine/util/direction.h"

#include "platform/win32.h"

#include <cstdlib>

u8 Direction8(i32 x0, i32 y0, i32 x1, i32 y1) {
    // Widened before subtracting, so far-apart coordinates cannot overflow here or when doubled
    // below.
    const i64 dx = static_cast<i64>(x1) - x0;
    const i64 dy = static_cast<i64>(y1) - y0;
    const i64 ax = dx < 0 ? -dx : dx;
    const i64 ay = dy < 0 ? -dy : dy;
    // From (0, 0) to (5, 2), 5 >= 4 gives 2; to (3, 2) neither axis dominates, giving 3.
    if (ax >= 2 * ay) {
        return dx <= 0 ? 6 : 2;
    }
    if (ay >= 2 * ax) {
        return dy <= 0 ? 0 : 4;
    }
    if (dx <= 0) {
        return dy <= 0 ? 7 : 5;
    }
    return dy <= 0 ? 1 : 3;
}

int FileExists(const char* path) {
    if (!path) {
        return 0;
    }
    FILE* file = crt::fopen(path, "rb");
    if (!file) {
        return 0;
    }
    std::fclose(file);
    return 1;
}
