// The screen saves of the base's preparation screens and the base's quick save and load. A
// screen save is one file, "save\<kind>\<slot>.sav": a 63-byte header (u32 version 4096, 28
// zero bytes, the 31-byte label) and the kind's blocks of the current Mission:
//   barracks        63 chosen stick[18], 81 chosen count, 82 SoldierSlot[48]        (20,290)
//   quartermaster   63 equipment counts[22] of the mission supply, 151 of the stock (239)
//   armory          63 weapon counts[36] of the supply, 207 its clip counts, 351 the stock's
//                   weapon counts, 495 its clip counts                              (639)
//   assembly area,  63 chosen stick[18], 81 chosen count, 82 SoldierSlot[48],
//   airfield        20290 BagSlot 0, 20699 BagSlot 1, 21108 the stock's Inventory,
//                   21492 the supply's Inventory                                    (21,876)
// Every function runs the load/save screen for its slot and answers 0, or -1 when the choice is
// cancelled or the file is refused or cannot be written (logged; the Mission then unchanged).
#pragma once

#include "engine/util/types.h"

#include <vector>

class Mission;
struct SaveGameHeader;

enum class ScreenSaveKind : i32 {
    kBarracks = 1,
    kQuartermaster = 2,
    kArmory = 3,
    kAssemblyArea = 4,
    kAirfield = 5,
};

struct ScreenSaveFile {
    static constexpr u32 kBarracksSize = 20290;
    static constexpr u32 kQuartermasterSize = 239;
    static constexpr u32 kArmorySize = 639;
    static constexpr u32 kAssemblySize = 21876;

    static u32 SizeOf(ScreenSaveKind kind);
    // The header, then the kind's blocks of the Mission.
    static std::vector<u8> Build(ScreenSaveKind kind, const SaveGameHeader& header,
                                 const Mission& mission);
    // Reads a whole file into the Mission: refused (false, the Mission unchanged) for a wrong
    // size or version or a block out of range; else the kind's preparation, then the blocks.
    static bool Apply(ScreenSaveKind kind, const std::vector<u8>& bytes, Mission* mission);
};

// The same without the screen, for a slot and a label.
i32 SaveScreenFile(ScreenSaveKind kind, i32 slot, const char* label);
i32 LoadScreenFile(ScreenSaveKind kind, i32 slot);

i32 LoadBarracksRoster();
i32 SaveBarracksRoster();
i32 LoadQuartermasterStock();
i32 SaveQuartermasterStock();
i32 LoadArmoryStock();
i32 SaveArmoryStock();
i32 LoadAssemblyArea();
i32 SaveAssemblyArea();
i32 LoadAirfield();
i32 SaveAirfield();

// The base's F2: the Mission and "save.ini" (Section 0, the typed label) into a whole-game slot,
// whose other files stay. F3: only a slot saved at the base whose Mission reads; the working
// maps go, the slot's "save.ini" and Mission come in; Limbo, the campaign and the diary stay.
i32 SaveGameFromBase();
i32 LoadGameFromBase();
i32 SaveGameFromBaseToSlot(i32 slot, const char* label);
i32 LoadGameFromBaseSlot(i32 slot);
