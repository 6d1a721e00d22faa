/*
 * Checks a scenario file's bytes in one forward pass, loads files into memory under a size limit,
 * and moves placement records and the saved-game header between bytes and structs. The check
 * follows the order in which the blocks lie and notes their offsets as it passes them. Loading
 * looks only at size and read errors, so the content has to be checked separately. Read and Write
 * of a struct must keep the same field order and widths, since nothing in the bytes names a field.
 */
#include "model/scenario/scenario_file.h"

#include "base/bytes.h"
#include "platform/win32.h"

#include <cstring>

bool CheckScenarioFile(const std::vector<u8>& bytes, ScenarioFileLayout* layout,
                       std::string* reason) {
    ByteReader reader(bytes);
    ScenarioFileLayout found;
    found.header.unused1 = reader.U32();
    found.header.unused2 = reader.U32();
    found.header.ambushFlag = reader.U32();
    found.header.ambushDelay = reader.U32();
    found.columns = reader.U32();
    found.rows = reader.U32();
    // Four header words and the two sizes make 24 bytes; these 8 bring the position to 32, where
    // the tile layers begin.
    reader.Skip(8);
    if (reader.Failed()) {
        *reason = "file ends inside its headers";
        return false;
    }
    if (found.columns < 1 || found.columns > static_cast<u32>(kMapColumns) || found.rows < 1 ||
        found.rows > static_cast<u32>(kMapRows)) {
        *reason = "map size " + std::to_string(found.columns) + " x " + std::to_string(found.rows) +
                  " outside 1..100 x 1..88";
        return false;
    }
    // Both sizes are bounded by now, so the product is at most 100 x 88 = 8800. The layers follow
    // one another: at that size, index 8800 is the first tile of layer 1.
    const u32 cells = found.columns * found.rows;
    for (u32 i = 0; i < 2 * cells; ++i) {
        const u16 tile = reader.U16();
        if (reader.Failed()) {
            *reason = "file ends inside the tile layers";
            return false;
        }
        if (tile >= kTileTypeCount) {
            *reason = "tile type " + std::to_string(tile) + " of layer " +
                      std::to_string(i / cells) + " is 5120 or more";
            return false;
        }
    }
    found.patchOffset = static_cast<u32>(reader.Position());
    const u8* patches = reader.Take(kTilePatchBlockSize);
    if (!patches) {
        *reason = "file ends inside the tile patches";
        return false;
    }
    // A group count above 50, like an entry count above 100 below, is cut for this check alone;
    // the bytes keep the stored number.
    u32 groups = LoadU32(patches);
    if (groups > kTilePatchGroups) {
        groups = kTilePatchGroups;
    }
    for (u32 g = 0; g < groups; ++g) {
        const u8* group = patches + 4 + g * kTilePatchGroupSize;
        u32 count = LoadU32(group);
        if (count > kTilePatchEntries) {
            count = kTilePatchEntries;
        }
        for (u32 e = 0; e < count; ++e) {
            // Entries start after 8 bytes of the group and are 12 bytes apart, with the tile type
            // at byte 8: entry 2 is read at 8 + 24 + 8 = 40.
            const u16 tile = LoadU16(group + 8 + e * 12 + 8);
            if (tile >= kTileTypeCount) {
                *reason =
                    "tile patch " + std::to_string(g) + " sets tile type " + std::to_string(tile);
                return false;
            }
        }
    }
    found.recordCountOffset = static_cast<u32>(reader.Position());
    found.recordCount = reader.U32();
    if (reader.Failed()) {
        *reason = "file ends before its record count";
        return false;
    }
    // Dividing the bytes left avoids multiplying the count, which could wrap for a huge value.
    // Bytes after the last record are accepted.
    if (found.recordCount > reader.Remaining() / PlacementRecord::kSize) {
        *reason = std::to_string(found.recordCount) + " records run past the end of the file";
        return false;
    }
    *layout = found;
    return true;
}

bool ReadWholeFile(FILE* file, u32 limit, std::vector<u8>* out) {
    out->clear();
    if (!file) {
        return false;
    }
    u8 chunk[65536];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof(chunk), file);
        if (got > 0) {
            // Tested before the append, so out does not grow past limit; exactly limit bytes still
            // pass.
            if (out->size() + got > limit) {
                out->clear();
                return false;
            }
            out->insert(out->end(), chunk, chunk + got);
        }
        // A short read is the end or an error, which ferror tells apart below. A file of 65536
        // bytes takes a second pass that gets 0.
        if (got < sizeof(chunk)) {
            break;
        }
    }
    if (std::ferror(file)) {
        out->clear();
        return false;
    }
    return true;
}

bool ReadWholeFile(const char* path, u32 limit, std::vector<u8>* out) {
    FILE* file = path ? crt::fopen(path, "rb") : nullptr;
    if (!file) {
        out->clear();
        return false;
    }
    // The other overload leaves the file open for its caller, so it is closed here whatever the
    // result.
    const bool ok = ReadWholeFile(file, limit, out);
    std::fclose(file);
    return ok;
}

// The comparison respects case and needs no separator before the name: "oldmap_01.dat" ends with
// "map_01.dat".
bool PathEndsWith(const char* path, const char* name) {
    const size_t length = std::strlen(path);
    if (length < 10) {
        return false;
    }
    return std::strncmp(path + length - 10, name, 10) == 0;
}

// ---- records --------------------------------------------------------------------------------

bool PlacementRecord::Read(ByteReader& reader) {
    code = reader.I32();
    x = reader.I32();
    y = reader.I32();
    unused1 = reader.I32();
    unused2 = reader.I32();
    tileType = reader.I32();
    chance = reader.I32();
    // The fields have been overwritten even when the bytes ran out, so they count only if this is
    // true.
    return reader.Ok();
}

void PlacementRecord::Write(ByteWriter& writer) const {
    writer.I32(code);
    writer.I32(x);
    writer.I32(y);
    writer.I32(unused1);
    writer.I32(unused2);
    writer.I32(tileType);
    writer.I32(chance);
}

bool SaveGameHeader::Read(ByteReader& reader) {
    version = reader.U32();
    six = reader.U32();
    objectCount = reader.U32();
    exitDirection = reader.U8();
    // Fills up the one-byte exitDirection so that ambush lies at offset 16. Write puts zeros here,
    // so skipped bytes do not survive a read and write.
    reader.Skip(3);
    ambush = reader.U32();
    ambushDelay = reader.U32();
    missionStartMinutes = reader.U32();
    reader.Skip(4);
    reader.Bytes(description, sizeof(description));
    return reader.Ok();
}

void SaveGameHeader::Write(ByteWriter& writer) const {
    writer.U32(version);
    writer.U32(six);
    writer.U32(objectCount);
    writer.U8(exitDirection);
    writer.Zeros(3);
    writer.U32(ambush);
    writer.U32(ambushDelay);
    writer.U32(missionStartMinutes);
    writer.Zeros(4);
    writer.Bytes(description, sizeof(description));
}
