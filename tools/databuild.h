// The stand-in data builder: each step writes some of the files the game reads, in the formats
// the game expects, from sources under tools/data and from pictures and sounds drawn in code.
// Steps run in the order of their names, so a step may read what an earlier one wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct Context {
    std::string sourceDir; // tools/data
    std::string outDir;    // the data set, the game's working directory

    // Full path of a file of the data set from a Windows-style relative name ("snd\arms.gpk");
    // creates the folders on the way.
    std::string Out(const std::string& windowsName) const;
    std::string Source(const std::string& name) const;
};

typedef void (*StepFunction)(const Context& context);

struct StepRegistrar {
    StepRegistrar(const char* name, StepFunction function);
};

#define ZAN_DATA_STEP(NAME, FUNCTION)                                                              \
    static ::databuild::StepRegistrar zanDataStep_##FUNCTION(NAME, FUNCTION)

// Helpers shared by the steps.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadFile(const std::string& path);
void MakeDirectory(const std::string& path);
// Reports a failure to the handler: by default it prints and exits with 1; tests install one
// that records a test failure instead.
void Fail(const std::string& message);
typedef void (*FailHandler)(const std::string& message);
void SetFailHandler(FailHandler handler); // null restores the default

// A pack: u32 count, u32 offsets[count + 1] relative to the data area, then the entries.
std::vector<uint8_t> BuildPack(const std::vector<std::vector<uint8_t>>& entries);
void WritePack(const std::string& path, const std::vector<std::vector<uint8_t>>& entries);

} // namespace databuild
