/*
 * Loads the soldier record whole or leaves it all zero, so the getters never see half a file;
 * ReadFile hands over what it got and Read judges the length.
 */
#include "model/objects/soldier_record.h"

#include "platform/win32.h"

#include <cstdio>
#include <vector>

bool SoldierRecord::Read(ByteReader& reader) {
    if (!reader.Bytes(bytes.data(), kSize)) {
        bytes.fill(0);
        return false;
    }
    return true;
}

std::string SoldierRecord::TextAt(u32 offset, u32 size) const {
    if (offset >= kSize) {
        return std::string();
    }
    // The test above keeps this subtraction from wrapping; 16 bytes asked for at 27320 become 8.
    if (size > kSize - offset) {
        size = kSize - offset;
    }
    ByteReader reader(&bytes[offset], size);
    return reader.Text(size);
}

bool SoldierRecord::ReadFile(const char* path) {
    std::FILE* file = path ? crt::fopen(path, "rb") : nullptr;
    if (!file) {
        bytes.fill(0);
        return false;
    }
    std::vector<u8> data(kSize);
    const size_t got = std::fread(data.data(), 1, kSize, file);
    std::fclose(file);
    ByteReader reader(data.data(), got);
    return Read(reader);
}
