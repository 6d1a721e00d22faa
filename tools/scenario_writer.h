// Writes scenario files ("scn\*.scn"): the header, the map block with its two tile layers and
// tile patches, and the placement records. Shared by the map builder, the tests and the
// benchmarks.
#pragma once

#include <cstdint>
#include <vector>

namespace scenario_writer {

struct Record {
    int32_t code = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t unused1 = 0;
    int32_t unused2 = 0;
    int32_t tileType = 0;
    int32_t chance = 100;
};

struct PatchEntry {
    int32_t x = 0;
    int32_t y = 0;
    uint16_t tile = 0;
};

struct PatchGroup {
    uint32_t chance = 100;
    std::vector<PatchEntry> entries; // at most 100
};

struct ScenarioFile {
    uint32_t ambushFlag = 0;
    uint32_t ambushDelay = 0;
    uint32_t columns = 100;
    uint32_t rows = 88;
    std::vector<uint16_t> ground;    // columns x rows, row after row; empty: all 0
    std::vector<uint16_t> roof;      // the same; empty: no roofs
    std::vector<PatchGroup> patches; // at most 50
    std::vector<Record> records;

    uint16_t Ground(int x, int y) const;
};

constexpr uint32_t kPatchBlockSize = 60404;

std::vector<uint8_t> Build(const ScenarioFile& file);

} // namespace scenario_writer
