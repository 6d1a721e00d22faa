/*
 * Opens, writes and closes the file for each line, so no handle is held between calls; a file that
 * cannot be opened just loses the line.
 */
#include "engine/util/log.h"

#include "platform/win32.h"

#include <cstdio>

#ifdef ZAN_LOGGING
namespace {

void AppendLine(const char* fileName, const char* text, const char* mode) {
    FILE* file = crt::fopen(fileName, mode);
    if (!file) {
        return;
    }
    std::fputs(text, file);
    std::fputc('\n', file);
    std::fclose(file);
}

} // namespace

void WriteLogLine(const char* fileName, const char* text, int mode) {
    if (!fileName) {
        return;
    }
    if (!text) {
        text = "";
    }
    AppendLine(fileName, text, mode == 1 ? "w" : "a");
    // Appended even in mode 1, so restarting a topic file keeps the combined log.
    AppendLine("uberlog.txt", text, "a");
}
#else
void WriteLogLine(const char*, const char*, int) {}
#endif
