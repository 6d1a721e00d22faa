// Single-line text entry without a control: it takes over the WM_CHAR slot of eventHandlers and
// edits a caller's character buffer, keeping an underscore as the cursor after the text. The
// owner draws the buffer each frame and learns of Enter (13) and Escape (27), which end the
// entry, through its callback, which sees every character after the buffer has been edited.
//
// The buffer must hold capacity + 1 bytes: at most capacity - 1 characters, the cursor and the
// terminator. A text already in the buffer that is longer is cut to capacity - 1 characters.
#pragma once

#include "engine/ui/event_handlers.h"
#include "engine/util/types.h"

typedef void (*TextEntryCallback)(u32 ch, i32 lParam);

struct TextEntryState {
    char* buffer = nullptr;
    i32 capacity = 0;
    i32 length = 0; // characters typed; the cursor sits at buffer[length]
    EventHandler previousCharHandler = nullptr;
    TextEntryCallback callback = nullptr;
    u8 running = 0; // 1 between BeginTextEntry and its end
};

extern TextEntryState textEntry;

// Starts editing buffer; nothing happens for a null buffer or a capacity below 1.
void BeginTextEntry(char* buffer, int capacity, TextEntryCallback callback);
// Gives the WM_CHAR slot back to the handler it had before the entry began.
void EndTextEntry();
// The installed WM_CHAR handler: Enter and Escape remove the cursor and end the entry (result:
// the character); every other character goes to TextEntryKey (result 0).
int TextEntryCharHandler(u32 ch, i32 lParam);
// Edits the buffer with one character: Backspace removes the last one, 32..127 are appended
// while fewer than capacity - 1 are typed, anything else is ignored.
void TextEntryKey(u32 ch);
