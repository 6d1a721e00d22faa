/*
 * Maps a pack file read-only and hands out its entries as pointers into the view, without copying.
 * Open checks the offset table once, so GetEntry needs to test just the index. Those pointers last
 * until Close, which also runs at the start of Open and in the destructor.
 */
#include "engine/display/gpk.h"

#include "engine/util/gstring.h"
#include "engine/util/log.h"
#include "base/bytes.h"

#include <cstring>
#include <string>

GPK textFile;

namespace {

bool IsHandle(HANDLE h) {
    // CreateFileA reports failure as INVALID_HANDLE_VALUE and CreateFileMappingA as null, so both
    // are tested.
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

void LogBadPack(const char* path, const char* reason) {
    std::string line = "Bad pack file: ";
    line += path;
    line += " (";
    line += reason;
    line += ").";
    WriteLogLine("errorlog.txt", line.c_str(), 0);
}

} // namespace

GPK::~GPK() {
    Close();
}

i32 GPK::Open(const char* path) {
    // The previous pack is gone even if the new one fails to open.
    Close();
    if (!path) {
        path = "";
    }
    // Share mode 0 keeps others from opening the file while the pack holds it.
    file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (!IsHandle(file)) {
        file = nullptr;
        std::string line = "Could not open file: ";
        line += path;
        line += ".";
        WriteLogLine("errorlog.txt", line.c_str(), 0);
        return -1;
    }

    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    // The header alone needs the count and one offset.
    if (high != 0 || size == 0xFFFFFFFFu || size < 8) {
        LogBadPack(path, "shorter than its offset table");
        Close();
        return -1;
    }
    mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!IsHandle(mapping)) {
        mapping = nullptr;
        Close();
        return -1;
    }
    view = static_cast<const u8*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    if (!view) {
        Close();
        return -1;
    }

    // The pack comes from outside: the offset table must lie in the file, the offsets must not
    // decrease and the last one must end inside the file.
    const u32 n = LoadU32(view);
    // The count and n + 1 offsets take 4 + 4(n + 1) bytes, so 3 entries give 20. The 64-bit sum
    // cannot wrap for a huge n.
    const u64 tableEnd = 8 + 4 * static_cast<u64>(n);
    if (tableEnd > size) {
        LogBadPack(path, "shorter than its offset table");
        Close();
        return -1;
    }
    const u64 dataSize = size - tableEnd;
    u32 previous = 0;
    // Runs to n inclusive, because the extra offset marks the end of the last entry.
    for (u32 i = 0; i <= n; ++i) {
        const u32 offset = LoadU32(view + 4 + 4 * static_cast<u64>(i));
        if (offset < previous) {
            LogBadPack(path, "offsets decrease");
            Close();
            return -1;
        }
        previous = offset;
    }
    // The offsets are known not to decrease, so testing the last one covers the others.
    if (previous > dataSize) {
        LogBadPack(path, "entries run past the end of the file");
        Close();
        return -1;
    }

    count = n;
    fileSize = size;
    offsets = view + 4;
    data = view + tableEnd;
    return static_cast<i32>(count);
}

// Each handle is tested separately, so this also cleans up after an Open that stopped halfway, and
// repeated calls do no harm.
void GPK::Close() {
    if (view) {
        UnmapViewOfFile(view);
    }
    if (IsHandle(mapping)) {
        CloseHandle(mapping);
    }
    if (IsHandle(file)) {
        CloseHandle(file);
    }
    count = 0;
    view = nullptr;
    offsets = nullptr;
    data = nullptr;
    file = nullptr;
    mapping = nullptr;
    fileSize = 0;
}

u32 GPK::GetEntry(const u8** out, u32 index) const {
    if (!view || index >= count) {
        // *out is left untouched here, so callers set it to null first to recognise a missing
        // entry.
        return 0;
    }
    const u32 start = LoadU32(offsets + 4 * static_cast<u64>(index));
    // An entry ends where the next begins: offsets 0, 100, 250 give entry 1 a length of 150.
    const u32 end = LoadU32(offsets + 4 * (static_cast<u64>(index) + 1));
    if (out) {
        *out = data + start;
    }
    return end - start;
}

void String::LoadResource(GPK& pack, int index) {
    const u8* entry = nullptr;
    // A negative or missing index leaves entry null and size 0 for Assign.
    const u32 size = index < 0 ? 0 : pack.GetEntry(&entry, static_cast<u32>(index));
    Assign(reinterpret_cast<const char*>(entry), size);
}
