/*
 * Replaces a file by writing a sibling with ".new" added and renaming it over the target, and
 * reads a file back in chunks under a size limit. Failed saves are logged and their ".new" file is
 * removed.
 */
#include "model/scenario/save_file.h"

#include "engine/util/log.h"
#include "platform/win32.h"

#include <cstdio>
#include <string>

namespace {

void LogSaveFailure(const char* what, const std::string& path) {
    const std::string line = std::string(what) + " " + path;
    WriteLogLine("savelog.txt", line.c_str(), 0);
}

} // namespace

int SaveWholeFile(const char* path, const void* data, size_t size) {
    if (path == nullptr || path[0] == '\0') {
        return -1;
    }
    const std::string target = path;
    const std::string fresh = target + ".new";
    FILE* file = crt::fopen(fresh.c_str(), "wb");
    if (file == nullptr) {
        LogSaveFailure("Could not open for writing:", fresh);
        return -1;
    }
    // An empty record skips fwrite, because data() of an empty vector may be null.
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // The call stands left of && so that it runs even after a failed write; the same order below
    // makes sure the file is closed before it is removed.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        LogSaveFailure("Could not write:", fresh);
        crt::remove(fresh.c_str());
        return -1;
    }
    if (!MoveFileExA(fresh.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        LogSaveFailure("Could not replace:", target);
        crt::remove(fresh.c_str());
        return -1;
    }
    return 0;
}

int SaveWholeFile(const char* path, const std::vector<u8>& bytes) {
    return SaveWholeFile(path, bytes.data(), bytes.size());
}

LoadFileResult LoadWholeFile(const char* path, size_t limit, std::vector<u8>* out) {
    out->clear();
    FILE* file = path != nullptr ? crt::fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        return LoadFileResult::kNotOpened;
    }
    LoadFileResult result = LoadFileResult::kLoaded;
    u8 chunk[4096];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof(chunk), file);
        // Tested before appending, so out never grows past the limit. With a limit of 4096, a file
        // of 4096 bytes loads, while one of 4097 fails on the second chunk.
        if (out->size() + got > limit) {
            result = LoadFileResult::kTooLarge;
            break;
        }
        out->insert(out->end(), chunk, chunk + got);
        // A short read means either the end of the file or an error, and only ferror tells them
        // apart.
        if (got < sizeof(chunk)) {
            if (std::ferror(file)) {
                result = LoadFileResult::kReadFailed;
            }
            break;
        }
    }
    std::fclose(file);
    if (result != LoadFileResult::kLoaded) {
        out->clear();
    }
    return result;
}
