// Whole-file reads and writes of the game's records. A save goes to "NAME.new" first, every
// write and the close are checked, and only a complete file is renamed over NAME, so a failed
// save leaves the previous file as it was.
#pragma once

#include "engine/util/types.h"

#include <cstddef>
#include <vector>

// 0, or -1 (logged to "savelog.txt") when any step fails; the old file then stays.
int SaveWholeFile(const char* path, const void* data, size_t size);
int SaveWholeFile(const char* path, const std::vector<u8>& bytes);

enum class LoadFileResult {
    kLoaded,
    kNotOpened, // missing or unreadable
    kTooLarge,  // more than the limit
    kReadFailed,
};

// Reads the whole file into out when it holds at most limit bytes; out is empty otherwise.
LoadFileResult LoadWholeFile(const char* path, size_t limit, std::vector<u8>* out);
