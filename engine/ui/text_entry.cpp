/*
 * Edits one caller-owned buffer at a time through the shared textEntry state. Starting saves the
 * current WM_CHAR handler and installs its own; ending puts the saved one back. While an entry
 * runs, the cursor stands at buffer[length] with the terminator right after it.
 */
#include "engine/ui/text_entry.h"

#include "engine/util/log.h"
#include "platform/win32.h"

#include <cstring>

TextEntryState textEntry;

void BeginTextEntry(char* buffer, int capacity, TextEntryCallback callback) {
    if (!buffer || capacity < 1) {
        WriteLogLine("errorlog.txt", "BeginTextEntry: no buffer to edit.");
        return;
    }
    // A restart first takes the cursor out of the text it was editing.
    if (textEntry.running && textEntry.buffer) {
        textEntry.buffer[textEntry.length] = 0;
    }
    // A text that already fills the buffer leaves no room for the cursor: cut it.
    i32 length = static_cast<i32>(strnlen(buffer, static_cast<size_t>(capacity) - 1));
    // With capacity 5 and a text of seven characters, length is 4, the cursor goes to index 4 and
    // the terminator to index 5, the sixth byte.
    buffer[length] = '_';
    buffer[length + 1] = 0;
    textEntry.buffer = buffer;
    textEntry.capacity = capacity;
    textEntry.length = length;
    textEntry.callback = callback;
    // A second start while one runs keeps the handler from before the first.
    if (!textEntry.running) {
        textEntry.previousCharHandler = eventHandlers.handlers[WM_CHAR];
    }
    textEntry.running = 1;
    eventHandlers.SetHandler(WM_CHAR, TextEntryCharHandler);
}

void EndTextEntry() {
    if (!textEntry.running) {
        return;
    }
    textEntry.running = 0;
    eventHandlers.SetHandler(WM_CHAR, textEntry.previousCharHandler);
}

int TextEntryCharHandler(u32 ch, i32 lParam) {
    if (!textEntry.buffer) {
        return 0;
    }
    if (ch == 13 || ch == 27) {
        textEntry.buffer[textEntry.length] = 0;
        EndTextEntry();
        // The entry has already ended and the cursor is gone, so the callback sees the finished
        // text and can begin a new entry.
        if (textEntry.callback) {
            textEntry.callback(ch, lParam);
        }
        return static_cast<int>(ch);
    }
    TextEntryKey(ch);
    if (textEntry.callback) {
        textEntry.callback(ch, lParam);
    }
    return 0;
}

void TextEntryKey(u32 ch) {
    char* buffer = textEntry.buffer;
    if (!buffer) {
        return;
    }
    if (ch == 8) {
        if (textEntry.length == 0) {
            return;
        }
        // The old cursor becomes the terminator and the last character the cursor: "abc_" turns
        // into "ab_".
        buffer[textEntry.length] = 0;
        --textEntry.length;
        buffer[textEntry.length] = '_';
        return;
    }
    if (ch >= 32 && ch <= 127 && textEntry.length < textEntry.capacity - 1) {
        buffer[textEntry.length] = static_cast<char>(ch);
        ++textEntry.length;
        buffer[textEntry.length] = '_';
        buffer[textEntry.length + 1] = 0;
    }
}
