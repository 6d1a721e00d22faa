// A pack: a read-only file of numbered entries, mapped into memory as a whole. Sprite packs,
// sound packs, the cursor shapes and the text resources (".trc") share this layout:
//   u32 count N, u32 offset[0..N] relative to the data area, then the entries back to back.
// Entry i runs from data + offset[i] to data + offset[i + 1].
#pragma once

#include "engine/util/types.h"
#include "platform/win32.h"

class GPK {
public:
    GPK() = default;
    ~GPK();
    GPK(const GPK&) = delete;
    GPK& operator=(const GPK&) = delete;

    // Opens and maps the pack; the entry count, or -1 when the file cannot be opened or mapped
    // or its offset table does not describe the file (nothing is kept open then).
    i32 Open(const char* path);
    // Unmaps and closes; safe on a closed pack.
    void Close();
    // For index < count: *out := the entry's first byte and the result is its size. For any
    // other index the result is 0 and *out is left unchanged.
    u32 GetEntry(const u8** out, u32 index) const;
    u32 GetCount() const { return count; }
    bool IsOpen() const { return view != nullptr; }

    u32 count = 0;
    const u8* view = nullptr;
    const u8* offsets = nullptr; // u32 little-endian offset table at view + 4
    const u8* data = nullptr;
    HANDLE file = nullptr;
    HANDLE mapping = nullptr;
    u32 fileSize = 0;
};

// The text resources of the running game (opened by the screens that read them).
extern GPK textFile;
