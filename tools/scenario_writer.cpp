/*
 * Serialises a ScenarioFile front to back into one byte vector: eight 32-bit header words, the
 * ground and roof layers, a fixed-size patch block, then the counted records. Ground looks up a
 * tile in the same row-after-row order that Build writes.
 */
#include "tools/scenario_writer.h"

#include "base/bytes.h"

namespace scenario_writer {

uint16_t ScenarioFile::Ground(int x, int y) const {
    // The caller keeps x below columns: with 100 columns, (100, 0) gives index 100, the first tile
    // of row 1.
    const size_t i = static_cast<size_t>(y) * columns + static_cast<size_t>(x);
    return i < ground.size() ? ground[i] : 0;
}

std::vector<uint8_t> Build(const ScenarioFile& file) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.U32(0);
    out.U32(0);
    out.U32(file.ambushFlag);
    out.U32(file.ambushDelay);
    out.U32(file.columns);
    out.U32(file.rows);
    out.U32(0);
    out.U32(0);
    const size_t cells = static_cast<size_t>(file.columns) * file.rows;
    // A short or empty layer is padded with 0, since the patch block's position depends on both
    // layers having exactly `cells` entries.
    for (size_t i = 0; i < cells; ++i) {
        out.U16(i < file.ground.size() ? file.ground[i] : 0);
    }
    for (size_t i = 0; i < cells; ++i) {
        out.U16(i < file.roof.size() ? file.roof[i] : 0);
    }
    const size_t patchStart = out.Position();
    out.U32(static_cast<uint32_t>(file.patches.size()));
    for (size_t g = 0; g < 50; ++g) {
        // A group slot is 8 + 100 * 12 = 1208 bytes however few entries it holds, so group 2
        // starts at 4 + 2416 = 2420.
        const size_t groupStart = patchStart + 4 + g * 1208;
        out.Seek(groupStart);
        if (g < file.patches.size()) {
            const PatchGroup& group = file.patches[g];
            out.U32(static_cast<uint32_t>(group.entries.size()));
            out.U32(group.chance);
            for (size_t e = 0; e < group.entries.size() && e < 100; ++e) {
                out.I32(group.entries[e].x);
                out.I32(group.entries[e].y);
                out.U16(group.entries[e].tile);
                out.U16(0);
            }
        }
    }
    // Unused slots still take up space: 4 + 50 * 1208 = 60404.
    out.Seek(patchStart + kPatchBlockSize);
    out.U32(static_cast<uint32_t>(file.records.size()));
    for (const Record& r : file.records) {
        out.I32(r.code);
        out.I32(r.x);
        out.I32(r.y);
        out.I32(r.unused1);
        out.I32(r.unused2);
        out.I32(r.tileType);
        out.I32(r.chance);
    }
    return bytes;
}

} // namespace scenario_writer
