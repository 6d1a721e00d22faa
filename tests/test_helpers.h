// Helpers the test programs of several areas share: a scratch working directory, little-endian
// byte writers, and the pack file format built from its entries.
#pragma once

#include <cstdint>
#include "base/bytes.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// A fresh working directory for one test: created and entered in the constructor, left and
// removed in the destructor.
class TempDir {
public:
    TempDir() {
        previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "zan-test-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        path = mkdtemp(buffer.data());
        std::filesystem::current_path(path);
    }
    ~TempDir() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    static void Write(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string Read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path path;
    std::filesystem::path previous;
};

namespace testutil {

inline std::string AsString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A pack of entries: u32 count, u32 offset[count + 1] from the data area, the entries.
inline std::string BuildPack(const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> out;
    AppendU32(out, static_cast<uint32_t>(entries.size()));
    uint32_t offset = 0;
    for (const auto& e : entries) {
        AppendU32(out, offset);
        offset += static_cast<uint32_t>(e.size());
    }
    AppendU32(out, offset);
    for (const auto& e : entries) {
        out.insert(out.end(), e.begin(), e.end());
    }
    return AsString(out);
}

} // namespace testutil
