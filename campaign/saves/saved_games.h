// The saved games. The running game works on one set of files, the working set in "save\"
// ("save.ini", "campaign.sav", "mission.tsg", "pages.sav" and the saved maps "m%02d.tsm"); a
// saved game is a copy of that set in one of the fourteen slots "save\game\save%d\".
#pragma once

#include "engine/util/types.h"

#include <string>
#include <vector>

struct SlotFile;

constexpr const char* kWorkingIni = ".\\save\\save.ini";

// Lets the player choose a slot and a label, brings the working set up to date and copies it
// into the slot whole. During a campaign mission (its map in play) the campaign, the map and the
// diary are saved; everywhere else the base's Mission. 0, or -1 when cancelled or when a write
// fails (logged; the slot is then as it was).
i32 SaveGame();
// Lets the player choose a slot, checks it whole and only then makes the working set exactly the
// slot's. 0: the game goes on at the base (a new Mission in memory); 1: in a mission (a new
// Campaign in memory). -1 when cancelled or the slot is refused (logged; nothing changed).
i32 LoadGame();

// The same without the screen, for a chosen slot and label.
i32 SaveGameToSlot(i32 slot, const char* label);
// SaveGameToSlot with its branch given: the campaign's (the map in play, the campaign and the
// diary) or the base's (the Mission).
i32 SaveWorkingSet(i32 slot, const char* label, bool campaignBranch);
i32 LoadGameFromSlot(i32 slot);

// Whether a saved map's bytes start with a header and a scenario name the game can read.
bool SavedMapBytesReadable(const std::vector<u8>& bytes);

// The working set's files of a saved game that exist, by the slot names.
std::vector<SlotFile> ReadWorkingFiles();
