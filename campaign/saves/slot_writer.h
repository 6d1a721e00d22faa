// The slots of the saved games, "save\game\save%d\" for 0..13, written whole or not at all. A
// slot is written into "save%d.new\" (every file checked and flushed), then "save%d" becomes
// "save%d.old", "save%d.new" becomes "save%d", the folder is flushed and the old slot removed.
// Before any slot is read or written, recovery puts back a slot that a cut left as ".old" alone
// and removes the leftovers, so a slot is always either the previous one or the new one.
#pragma once

#include "engine/util/types.h"

#include <string>
#include <vector>

constexpr i32 kGameSlots = 14;
// The folder of the whole-game slots, with its backslash.
constexpr const char* kGameSlotFolder = "save\\game\\";

struct SlotFile {
    std::string name; // "save.ini", "m03.tsm", ...
    std::vector<u8> bytes;
};

// "save\game\save%d" (no backslash at the end).
std::string SlotFolder(i32 slot);
// "save\game\save%d\NAME".
std::string SlotPath(i32 slot, const char* name);

// Puts every slot in order after a cut: a lone "save%d.old" goes back to "save%d"; a
// "save%d.new" and, beside a "save%d", a "save%d.old" are removed.
void RecoverSlots();

// Makes the slot hold exactly these files. 0, or -1 (logged to "savelog.txt") when a step
// before the switch fails: the previous slot is then as it was. A failed removal of the old
// slot after the switch is logged and left to the next recovery.
i32 WriteSlot(i32 slot, const std::vector<SlotFile>& files);

// The slot's files that are part of a saved game, by name: "save.ini", "campaign.sav",
// "mission.tsg", "pages.sav", "m00.tsm".."m41.tsm"; absent ones are left out. A file larger than
// its kind can be is read as absent and logged.
std::vector<SlotFile> ReadSlotFiles(i32 slot);

// The names a saved game may hold, in the order the slot writer writes them.
const std::vector<std::string>& SavedGameFileNames();
