// Little-endian reads from the bytes of a file or pack entry.
#pragma once

#include "engine/util/types.h"

inline u16 ReadU16(const u8* p) {
    return static_cast<u16>(p[0] | (p[1] << 8));
}

inline u32 ReadU32(const u8* p) {
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}
