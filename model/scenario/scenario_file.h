// The layout of a scenario file around the map block: where the map header, the two tile layers,
// the tile patches and the placement records lie, checked before anything is built from it.
#pragma once

#include "engine/util/types.h"
#include "model/map/tile_renderer.h"
#include "model/scenario/scenario.h"

#include <string>
#include <vector>

constexpr u32 kMapLayersOffset = 32;
constexpr u32 kTilePatchGroups = 50;
constexpr u32 kTilePatchEntries = 100;
constexpr u32 kTilePatchGroupSize = 1208;
// No scenario file is larger: a full map, its patches and 10,000 records.
constexpr u32 kMaxScenarioFileSize = 32 + 4 * kMapColumns * kMapRows + kTilePatchBlockSize + 4 +
                                     PlacementRecord::kSize * kObjectTableSize;

struct ScenarioFileLayout {
    ScenarioHeader header;
    u32 columns = 0;
    u32 rows = 0;
    u32 patchOffset = 0;       // the TilePatchBlock
    u32 recordCountOffset = 0; // the u32 record count
    u32 recordCount = 0;
};

// Checks a whole scenario file: the map is 1..100 x 1..88 cells, every tile type of both layers
// and of the used patch entries is below 5120, and the records end within the file. On failure
// *reason names the fault.
bool CheckScenarioFile(const std::vector<u8>& bytes, ScenarioFileLayout* layout,
                       std::string* reason);

// Reads a whole file of at most limit bytes; false when it cannot be opened, is larger or a read
// fails.
bool ReadWholeFile(FILE* file, u32 limit, std::vector<u8>* out);
bool ReadWholeFile(const char* path, u32 limit, std::vector<u8>* out);

// True when the last ten characters of path are exactly name (a shorter path never matches).
bool PathEndsWith(const char* path, const char* name);
