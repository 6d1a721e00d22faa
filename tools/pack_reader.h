// The entries of a pack an earlier step of this build wrote, for the steps that redraw or extend
// some of them.
#pragma once

#include "tools/databuild.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// The little-endian 32-bit number at `at` of a file this build wrote (the caller keeps `at + 4`
// within it).
inline uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The entries in their order; none, with the build failed, when the pack is missing or broken.
inline std::vector<std::vector<uint8_t>> ReadPack(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    std::vector<std::vector<uint8_t>> entries;
    if (bytes.size() < 8) {
        Fail("no pack to read: " + path);
        return entries;
    }
    const uint32_t count = ReadU32(bytes, 0);
    const size_t data = 4 + 4 * (static_cast<size_t>(count) + 1);
    if (data > bytes.size()) {
        Fail("a broken pack: " + path);
        return entries;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const size_t from = data + ReadU32(bytes, 4 + 4 * i);
        const size_t to = data + ReadU32(bytes, 8 + 4 * i);
        if (to < from || to > bytes.size()) {
            Fail("a broken pack: " + path);
            return {};
        }
        entries.emplace_back(bytes.begin() + static_cast<long>(from),
                             bytes.begin() + static_cast<long>(to));
    }
    return entries;
}

} // namespace databuild
