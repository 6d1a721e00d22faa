#include "tools/databuild.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace databuild {

namespace {
std::map<std::string, StepFunction>& Steps() {
    static std::map<std::string, StepFunction> steps;
    return steps;
}
} // namespace

StepRegistrar::StepRegistrar(const char* name, StepFunction function) {
    Steps()[name] = function;
}

std::string Context::Out(const std::string& windowsName) const {
    std::string name = windowsName;
    std::replace(name.begin(), name.end(), '\\', '/');
    std::filesystem::path path = std::filesystem::path(outDir) / name;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    return path.string();
}

std::string Context::Source(const std::string& name) const {
    return (std::filesystem::path(sourceDir) / name).string();
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "zan_databuild: %s\n", message.c_str());
    std::exit(1);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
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
        Fail("cannot read " + path);
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void MakeDirectory(const std::string& path) {
    std::filesystem::create_directories(path);
}

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void PutI32(std::vector<uint8_t>& out, int32_t value) {
    PutU32(out, static_cast<uint32_t>(value));
}

std::vector<uint8_t> BuildPack(const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(entries.size()));
    uint32_t offset = 0;
    PutU32(out, 0);
    for (const auto& entry : entries) {
        offset += static_cast<uint32_t>(entry.size());
        PutU32(out, offset);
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

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zan_databuild SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    databuild::Context context{argv[1], argv[2]};
    databuild::MakeDirectory(context.outDir);
    for (const auto& [name, function] : databuild::Steps()) {
        function(context);
    }
    return 0;
}
