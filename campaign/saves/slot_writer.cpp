/*
 * Reads, replaces and repairs the folders that hold whole saved games. WriteSlot builds a complete
 * folder beside the live one and swaps the two by renaming, so the folder names alone tell how far
 * an interrupted write got. RecoverSlots goes by those names to restore or tidy each slot. Neither
 * WriteSlot nor ReadSlotFiles calls it, so it has to run before them.
 */
#include "campaign/saves/slot_writer.h"

#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/diary_page.h"
#include "model/scenario/mission.h"
#include "model/scenario/save_file.h"
#include "platform/win32.h"

#include <cstdio>

namespace {

constexpr size_t kMaxIniSize = 64u * 1024u;
constexpr size_t kMaxMapSize = 64u * 1024u * 1024u;

void Log(const std::string& line) {
    WriteLogLine("savelog.txt", line.c_str());
}

bool IsFolder(const std::string& path) {
    return GetFileAttributesA(path.c_str()) == FILE_ATTRIBUTE_DIRECTORY;
}

bool IsFile(const std::string& path) {
    return GetFileAttributesA(path.c_str()) == FILE_ATTRIBUTE_NORMAL;
}

// Gives the most bytes ReadSlotFiles accepts for a name. Any name without a branch here gets the
// map limit, 64 * 1024 * 1024 = 67,108,864 bytes, so a new kind of file needs its own branch to be
// held to less.
size_t SizeLimit(const std::string& name) {
    if (name == "save.ini") {
        return kMaxIniSize;
    }
    if (name == "campaign.sav") {
        return Campaign::kSize;
    }
    if (name == "mission.tsg") {
        return Mission::kSize;
    }
    if (name == "pages.sav") {
        return DiaryPageRecord::kSize * DiaryPageRecord::kMostPages;
    }
    return kMaxMapSize;
}

// The delete line of a saved game's file ("Delete of m03.tsm file failed" for a map).
std::string DeleteFailedLine(const std::string& name) {
    // The length is tested first because compare throws when its start lies past the end of the
    // string. In "m03.tsm" the extension starts at index 3 and is 4 long, hence 7.
    if (name.size() == 7 && name[0] == 'm' && name.compare(3, 4, ".tsm") == 0) {
        return "Delete of " + name + " file failed";
    }
    return "Delete of " + name + " file failed.";
}

// Removes a folder and its files; each file whose delete failed is logged. True when it is gone.
bool RemoveFolder(const std::string& folder) {
    DWORD failed = 0;
    bool ok = DeleteFolderFilesA(folder.c_str(), &failed) != FALSE;
    if (!ok && failed != 0) {
        // Name the saved game's files that are still there.
        for (const std::string& name : SavedGameFileNames()) {
            if (IsFile(folder + "\\" + name)) {
                Log(DeleteFailedLine(name));
            }
        }
        Log("Delete of the files of " + folder + " failed.");
    }
    // RemoveDirectoryA takes only an empty folder, so it is tried only once the files are gone.
    if (ok && !RemoveDirectoryA(folder.c_str())) {
        Log("Delete of folder " + folder + " failed.");
        ok = false;
    }
    return ok;
}

// Writes one file of the new slot and flushes it.
bool WriteFlushed(const std::string& path, const std::vector<u8>& bytes) {
    FILE* file = crt::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    // An empty file skips fwrite, since data() may be null then. In the next two lines the call
    // stands left of && so that the flush and the close run even after a failed write; otherwise
    // the handle would leak.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok && FlushPathA(path.c_str());
}

// A ".new" folder is dropped even if it was complete. After a cut between the two renames of
// WriteSlot, "save3.old" and "save3.new" exist without "save3": the new one is removed and the old
// one goes back, so the player keeps the previous save.
void RecoverSlot(i32 slot) {
    const std::string folder = SlotFolder(slot);
    const std::string fresh = folder + ".new";
    const std::string old = folder + ".old";
    if (IsFolder(fresh)) {
        Log("  Recovery: removing the unfinished " + fresh + ".");
        RemoveFolder(fresh);
    }
    if (IsFolder(old)) {
        if (IsFolder(folder)) {
            Log("  Recovery: removing the replaced " + old + ".");
            RemoveFolder(old);
        } else {
            Log("  Recovery: putting back " + old + ".");
            if (!MoveDirectoryA(old.c_str(), folder.c_str())) {
                Log("  Recovery: " + old + " could not be put back.");
            }
        }
    }
}

} // namespace

const std::vector<std::string>& SavedGameFileNames() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // It holds 4 fixed names and 42 maps, 46 in all.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list = {"save.ini", "campaign.sav", "mission.tsg", "pages.sav"};
        for (i32 i = 0; i < 42; ++i) {
            char name[16];
            std::snprintf(name, sizeof(name), "m%02d.tsm", i);
            list.push_back(name);
        }
        return list;
    }();
    return names;
}

std::string SlotFolder(i32 slot) {
    return std::string(kGameSlotFolder) + "save" + std::to_string(slot);
}

std::string SlotPath(i32 slot, const char* name) {
    return SlotFolder(slot) + "\\" + name;
}

void RecoverSlots() {
    for (i32 slot = 0; slot < kGameSlots; ++slot) {
        RecoverSlot(slot);
    }
}

std::vector<SlotFile> ReadSlotFiles(i32 slot) {
    std::vector<SlotFile> files;
    for (const std::string& name : SavedGameFileNames()) {
        const std::string path = SlotPath(slot, name.c_str());
        SlotFile file{name, {}};
        const LoadFileResult result = LoadWholeFile(path.c_str(), SizeLimit(name), &file.bytes);
        if (result == LoadFileResult::kLoaded) {
            files.push_back(std::move(file));
        } else if (result != LoadFileResult::kNotOpened) {
            Log("  " + path + " is too large or unreadable.");
        }
    }
    return files;
}

i32 WriteSlot(i32 slot, const std::vector<SlotFile>& files) {
    if (slot < 0 || slot >= kGameSlots) {
        return -1;
    }
    const std::string folder = SlotFolder(slot);
    const std::string fresh = folder + ".new";
    const std::string old = folder + ".old";
    // Leftovers of an earlier attempt must go first, or their files would mix with the new ones. A
    // leftover ".old" is not cleared here; that is RecoverSlots' work.
    if (IsFolder(fresh) && !RemoveFolder(fresh)) {
        Log("  The slot could not be written: " + fresh + " is in the way.");
        return -1;
    }
    if (!CreateDirectoryA(fresh.c_str(), nullptr)) {
        Log("  The slot could not be written: " + fresh + " could not be made.");
        return -1;
    }
    for (const SlotFile& file : files) {
        if (!WriteFlushed(fresh + "\\" + file.name, file.bytes)) {
            Log("  The slot could not be written: " + file.name + " failed.");
            RemoveFolder(fresh);
            return -1;
        }
    }
    FlushPathA(fresh.c_str());
    // Remembered before the renames, because afterwards the folder's presence no longer tells
    // whether there was a previous slot to put back or remove.
    const bool hadSlot = IsFolder(folder);
    if (hadSlot && !MoveDirectoryA(folder.c_str(), old.c_str())) {
        Log("  The slot could not be written: " + folder + " could not be set aside.");
        RemoveFolder(fresh);
        return -1;
    }
    if (!MoveDirectoryA(fresh.c_str(), folder.c_str())) {
        Log("  The slot could not be written: " + fresh + " could not take its place.");
        // If even the way back fails, the previous slot survives as ".old" alone, the state
        // RecoverSlot turns back into the slot.
        if (hadSlot && !MoveDirectoryA(old.c_str(), folder.c_str())) {
            Log("  " + old + " is put back at the next slot access.");
        }
        RemoveFolder(fresh);
        return -1;
    }
    FlushPathA(kGameSlotFolder);
    // The new slot is already in place, so a failure here does not change the result.
    if (hadSlot && !RemoveFolder(old)) {
        Log("  " + old + " is removed at the next slot access.");
    }
    return 0;
}
