// The writers' shared helpers: files, directories, packs and the failure report.
#include "tools/databuild.h"

#include "base/bytes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace databuild {

namespace {
void PrintAndExit(const std::string& message) {
    std::fprintf(stderr, "zan_databuild: %s\n", message.c_str());
    std::exit(1);
}
// Stays non-null, because SetFailHandler turns null into PrintAndExit; Fail can therefore call it
// unchecked.
FailHandler failHandler = PrintAndExit;
} // namespace

void SetFailHandler(FailHandler handler) {
    failHandler = handler ? handler : PrintAndExit;
}

void Fail(const std::string& message) {
    failHandler(message);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        // If the handler returns, the write below does nothing on the failed stream and the second
        // check reports the path again.
        Fail("cannot write " + path);
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        Fail("cannot write " + path);
    }
}

void WriteText(const std::string& path, const std::string& text) {
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // With a handler that returns, the unopened stream yields no bytes and the caller gets an
        // empty vector.
        Fail("cannot read " + path);
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void MakeDirectory(const std::string& path) {
    // Creates missing parents too, and accepts a directory that already exists.
    std::filesystem::create_directories(path);
}

std::vector<uint8_t> BuildPack(const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> out;
    AppendU32(out, static_cast<uint32_t>(entries.size()));
    // Running end of the data so far. Entries of 3 and 5 bytes give count 2, offsets 0, 3, 8, then
    // 8 bytes of data, so entry i spans offsets[i] to offsets[i + 1]. An empty entry repeats the
    // previous offset, and an empty pack holds just count 0 and offset 0.
    uint32_t offset = 0;
    AppendU32(out, 0);
    for (const auto& entry : entries) {
        offset += static_cast<uint32_t>(entry.size());
        AppendU32(out, offset);
    }
    for (const auto& entry : entries) {
        out.insert(out.end(), entry.begin(), entry.end());
    }
    return out;
}

void WritePack(const std::string& path, const std::vector<std::vector<uint8_t>>& entries) {
    WriteFile(path, BuildPack(entries));
}

} // namespace databuild
