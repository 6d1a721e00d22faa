/*
 * Stores parts of the current Mission in small files of a fixed size per kind, and whole base
 * games in the game slots. For the parts, a slot chosen on the load/save screen goes to
 * SaveScreenFile or LoadScreenFile, which use Build and Apply to turn the Mission into bytes and
 * back. The blocks carry no tags or lengths, so Build and Apply must keep the same order. Apply
 * works on a copy and replaces the Mission only after its checks. The base functions skip these
 * formats and move save.ini and mission.tsg between slot and working set.
 */
#include "campaign/saves/screen_saves.h"

#include "base/bytes.h"
#include "campaign/saves/load_save_screen.h"
#include "campaign/saves/saved_games.h"
#include "campaign/saves/slot_writer.h"
#include "engine/util/log.h"
#include "model/scenario/mission.h"
#include "model/scenario/save_file.h"
#include "model/scenario/scenario.h"
#include "platform/win32.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

void Log(const std::string& line) {
    WriteLogLine("savelog.txt", line.c_str());
}

// The whole chosen array is written whatever chosenCount says, then the count, then the soldier
// slots. The block therefore does not vary in length with the number chosen, which the exact size
// test in Apply depends on.
void WriteStick(ByteWriter& out, const Mission& mission) {
    for (i8 place : mission.chosen) {
        out.I8(place);
    }
    out.U8(mission.chosenCount);
    for (const SoldierSlot& slot : mission.slots) {
        slot.Write(out);
    }
}

// Mirrors WriteStick field by field. The values are taken as they come; Apply checks their ranges
// once everything has been read.
void ReadStick(ByteReader& in, Mission* mission) {
    for (i8& place : mission->chosen) {
        place = in.I8();
    }
    mission->chosenCount = in.U8();
    for (SoldierSlot& slot : mission->slots) {
        slot.Read(in);
    }
}

// No count is written in front, so the reader has to use the same n.
void WriteCounts(ByteWriter& out, const i32* counts, i32 n) {
    for (i32 i = 0; i < n; ++i) {
        out.I32(counts[i]);
    }
}

// Counts read raw into an inventory, its weight left as it was.
void ReadEquipment(ByteReader& in, Inventory* inventory) {
    for (i32 kind = 0; kind < kEquipmentKinds; ++kind) {
        inventory->SetEquipmentCount(kind, in.I32());
    }
}

void ReadWeapons(ByteReader& in, Inventory* inventory) {
    for (i32 kind = 0; kind < kWeaponKinds; ++kind) {
        inventory->SetWeaponCount(kind, in.I32());
    }
}

// Clips are counted by weapon kind, so this block has as many entries as the one for weapons.
void ReadClips(ByteReader& in, Inventory* inventory) {
    for (i32 kind = 0; kind < kWeaponKinds; ++kind) {
        inventory->SetClipCount(kind, in.I32());
    }
}

// What a load does to the Mission before the blocks come in.
void Prepare(ScreenSaveKind kind, Mission* mission) {
    switch (kind) {
    case ScreenSaveKind::kBarracks:
        // Every man's kit goes back to the stock; the slots read next bring their own kits.
        for (SoldierSlot& slot : mission->slots) {
            Inventory& kit = slot.kit;
            for (i32 k = 0; k < kWeaponKinds; ++k) {
                const i32 weapons = kit.weaponCount[k];
                // The stock is credited only when the removal returned 0, so an item that could
                // not be taken from a man is not counted a second time. Two weapons of a kind in
                // the kit thus become two more in the stock. Clips and equipment follow the same
                // pattern.
                if (weapons > 0 && kit.RemoveWeapon(k, weapons) == 0) {
                    mission->companyStock.AddWeapon(k, weapons);
                }
                const i32 clips = kit.clipCount[k];
                if (clips > 0 && kit.RemoveClips(k, clips) == 0) {
                    mission->companyStock.AddClips(k, clips);
                }
            }
            for (i32 k = 0; k < kEquipmentKinds; ++k) {
                const i32 items = kit.equipmentCount[k];
                if (items > 0 && kit.RemoveEquipment(k, items) == 0) {
                    mission->companyStock.AddEquipment(k, items);
                }
            }
        }
        mission->chosenCount = 0;
        break;
    // The men's equipment is zeroed and not handed back, because the file replaces the counts of
    // both supply and stock and would overwrite anything added. Weapons and clips in the kits
    // stay.
    case ScreenSaveKind::kQuartermaster:
        for (SoldierSlot& slot : mission->slots) {
            for (i32 k = 0; k < kEquipmentKinds; ++k) {
                slot.kit.SetEquipmentCount(k, 0);
            }
        }
        break;
    // The same for weapons and clips, whose supply and stock counts also come from the file; the
    // men keep their other equipment.
    case ScreenSaveKind::kArmory:
        for (SoldierSlot& slot : mission->slots) {
            for (i32 k = 0; k < kWeaponKinds; ++k) {
                slot.kit.SetWeaponCount(k, 0);
                slot.kit.SetClipCount(k, 0);
            }
        }
        break;
    // Nothing to clear: the blocks for these kinds bring the soldier slots, both bags, the stock
    // and the supply themselves.
    case ScreenSaveKind::kAssemblyArea:
    case ScreenSaveKind::kAirfield:
        break;
    }
}

const char* KindName(ScreenSaveKind kind) {
    switch (kind) {
    case ScreenSaveKind::kBarracks:
        return "barracks";
    case ScreenSaveKind::kQuartermaster:
        return "quartermaster";
    case ScreenSaveKind::kArmory:
        return "armory";
    case ScreenSaveKind::kAssemblyArea:
        return "assembly area";
    case ScreenSaveKind::kAirfield:
        return "airfield";
    }
    return "";
}

// An enum can carry any number cast to it, so the range is tested. 0 is left out because that
// folder number belongs to whole games.
bool IsKind(ScreenSaveKind kind) {
    const i32 k = static_cast<i32>(kind);
    return k >= 1 && k <= 5;
}

// Kind 3 and slot 5 give save\armory\5.sav, the same name from which the load/save screen reads
// the slot's label.
std::string ScreenSavePath(ScreenSaveKind kind, i32 slot) {
    return std::string(LoadSaveFolder(static_cast<i32>(kind))) + std::to_string(slot) + ".sav";
}

} // namespace

// The assembly area and the airfield share one layout and one size, so only the folder tells their
// files apart. A value that is no kind gives 0.
u32 ScreenSaveFile::SizeOf(ScreenSaveKind kind) {
    switch (kind) {
    case ScreenSaveKind::kBarracks:
        return kBarracksSize;
    case ScreenSaveKind::kQuartermaster:
        return kQuartermasterSize;
    case ScreenSaveKind::kArmory:
        return kArmorySize;
    case ScreenSaveKind::kAssemblyArea:
    case ScreenSaveKind::kAirfield:
        return kAssemblySize;
    }
    return 0;
}

std::vector<u8> ScreenSaveFile::Build(ScreenSaveKind kind, const SaveGameHeader& header,
                                      const Mission& mission) {
    std::vector<u8> bytes;
    ByteWriter out(bytes);
    // The header comes first in every kind, which lets the load/save screen read a label without
    // knowing the blocks behind it.
    header.Write(out);
    switch (kind) {
    case ScreenSaveKind::kBarracks:
        WriteStick(out, mission);
        break;
    case ScreenSaveKind::kQuartermaster:
        // The supply before the stock.
        WriteCounts(out, mission.missionSupply.equipmentCount, kEquipmentKinds);
        WriteCounts(out, mission.companyStock.equipmentCount, kEquipmentKinds);
        break;
    // Four blocks in a fixed order: supply weapons, supply clips, stock weapons, stock clips.
    // Exchanging two of them would keep the size the same, so the size test would not notice it.
    case ScreenSaveKind::kArmory:
        WriteCounts(out, mission.missionSupply.weaponCount, kWeaponKinds);
        WriteCounts(out, mission.missionSupply.clipCount, kWeaponKinds);
        WriteCounts(out, mission.companyStock.weaponCount, kWeaponKinds);
        WriteCounts(out, mission.companyStock.clipCount, kWeaponKinds);
        break;
    case ScreenSaveKind::kAssemblyArea:
    case ScreenSaveKind::kAirfield:
        WriteStick(out, mission);
        mission.bags[0].Write(out);
        mission.bags[1].Write(out);
        // The stock before the supply.
        mission.companyStock.Write(out);
        mission.missionSupply.Write(out);
        break;
    }
    return bytes;
}

// Returns true only when the Mission has been replaced; on false it is exactly as before.
bool ScreenSaveFile::Apply(ScreenSaveKind kind, const std::vector<u8>& bytes, Mission* mission) {
    if (!mission || !IsKind(kind)) {
        return false;
    }
    // The size must match to the byte, so longer files are refused as well as shorter ones.
    // Testing it first also means the header below is read from a buffer of the expected length.
    if (bytes.size() != SizeOf(kind)) {
        Log(std::string("  The ") + KindName(kind) + " save is refused: not " +
            std::to_string(SizeOf(kind)) + " bytes.");
        return false;
    }
    ByteReader in(bytes);
    SaveGameHeader header;
    header.Read(in);
    if (header.version != kScreenSaveVersion) {
        Log(std::string("  The ") + KindName(kind) + " save is refused: another version.");
        return false;
    }
    // The copy supplies whatever the file does not hold: a quartermaster save, for example, leaves
    // the chosen men as they are now.
    auto scratch = std::make_unique<Mission>(*mission);
    Prepare(kind, scratch.get());
    switch (kind) {
    case ScreenSaveKind::kBarracks:
        ReadStick(in, scratch.get());
        break;
    case ScreenSaveKind::kQuartermaster:
        ReadEquipment(in, &scratch->missionSupply);
        ReadEquipment(in, &scratch->companyStock);
        break;
    case ScreenSaveKind::kArmory:
        ReadWeapons(in, &scratch->missionSupply);
        ReadClips(in, &scratch->missionSupply);
        ReadWeapons(in, &scratch->companyStock);
        ReadClips(in, &scratch->companyStock);
        break;
    case ScreenSaveKind::kAssemblyArea:
    case ScreenSaveKind::kAirfield:
        ReadStick(in, scratch.get());
        scratch->bags[0].Read(in);
        scratch->bags[1].Read(in);
        scratch->companyStock.Read(in);
        scratch->missionSupply.Read(in);
        break;
    }
    // CheckRanges is asked only if the reader did not run out of bytes, since half-filled fields
    // would say nothing useful. It returns a text naming the fault, and an empty text means the
    // values are accepted.
    const char* fault = in.Failed() ? "short blocks" : scratch->CheckRanges();
    if (fault[0] != '\0') {
        Log(std::string("  The ") + KindName(kind) + " save is refused: " + fault + ".");
        return false;
    }
    *mission = *scratch;
    return true;
}

i32 SaveScreenFile(ScreenSaveKind kind, i32 slot, const char* label) {
    // The tests come before the path is built, because LoadSaveFolder would turn an unknown kind
    // into the game folder.
    if (!currentMission || !IsKind(kind) || slot < 0 || slot >= kLoadSaveSlots) {
        return -1;
    }
    SaveGameHeader header;
    header.version = kScreenSaveVersion;
    header.six = 0;
    std::strncpy(header.description, label ? label : "", kLabelMost);
    const std::string path = ScreenSavePath(kind, slot);
    // The bytes are built completely in memory before the file is written.
    if (SaveWholeFile(path.c_str(), ScreenSaveFile::Build(kind, header, *currentMission)) != 0) {
        Log("  " + path + " could not be written.");
        return -1;
    }
    return 0;
}

i32 LoadScreenFile(ScreenSaveKind kind, i32 slot) {
    if (!currentMission || !IsKind(kind) || slot < 0 || slot >= kLoadSaveSlots) {
        return -1;
    }
    const std::string path = ScreenSavePath(kind, slot);
    std::vector<u8> bytes;
    // The limit is the kind's exact size. A larger file already fails here, while a shorter one
    // loads and is then refused by Apply.
    const LoadFileResult result = LoadWholeFile(path.c_str(), ScreenSaveFile::SizeOf(kind), &bytes);
    // Choosing a slot that has no file is an ordinary event, so it returns -1 without a line in
    // the log.
    if (result == LoadFileResult::kNotOpened) {
        return -1;
    }
    if (result != LoadFileResult::kLoaded) {
        Log("  " + path + " is refused: too large or unreadable.");
        return -1;
    }
    return ScreenSaveFile::Apply(kind, bytes, currentMission) ? 0 : -1;
}

namespace {

// Runs the load/save screen in the mode; the slot and its label, or -1.
i32 ChooseSlot(i32 mode, String* label) {
    auto screen = std::make_unique<LoadSaveScr>(mode);
    screen->saveFlag = static_cast<u8>(mode % 2);
    const i32 slot = screen->Run();
    // Accept has put the typed label into the header. It is fetched here because the screen is
    // destroyed when this function returns.
    if (slot >= 0 && label) {
        *label = screen->header.description;
    }
    return slot;
}

i32 SaveThroughScreen(ScreenSaveKind kind) {
    String label;
    // Twice the kind plus 1 is its saving mode, so kind 2 gives 5; loading uses 4.
    const i32 slot = ChooseSlot(static_cast<i32>(kind) * 2 + 1, &label);
    return slot < 0 ? -1 : SaveScreenFile(kind, slot, label.Text());
}

i32 LoadThroughScreen(ScreenSaveKind kind) {
    const i32 slot = ChooseSlot(static_cast<i32>(kind) * 2, nullptr);
    return slot < 0 ? -1 : LoadScreenFile(kind, slot);
}

} // namespace

// This and the wrappers below return 0 when done and -1 otherwise. A caller cannot tell a
// cancelled screen from a refused or failed file by the result; a refusal can be found in the log.
i32 LoadBarracksRoster() {
    return LoadThroughScreen(ScreenSaveKind::kBarracks);
}
i32 SaveBarracksRoster() {
    return SaveThroughScreen(ScreenSaveKind::kBarracks);
}
i32 LoadQuartermasterStock() {
    return LoadThroughScreen(ScreenSaveKind::kQuartermaster);
}
i32 SaveQuartermasterStock() {
    return SaveThroughScreen(ScreenSaveKind::kQuartermaster);
}
i32 LoadArmoryStock() {
    return LoadThroughScreen(ScreenSaveKind::kArmory);
}
i32 SaveArmoryStock() {
    return SaveThroughScreen(ScreenSaveKind::kArmory);
}
i32 LoadAssemblyArea() {
    return LoadThroughScreen(ScreenSaveKind::kAssemblyArea);
}
i32 SaveAssemblyArea() {
    return SaveThroughScreen(ScreenSaveKind::kAssemblyArea);
}
i32 LoadAirfield() {
    return LoadThroughScreen(ScreenSaveKind::kAirfield);
}
i32 SaveAirfield() {
    return SaveThroughScreen(ScreenSaveKind::kAirfield);
}

i32 SaveGameFromBaseToSlot(i32 slot, const char* label) {
    if (!currentMission || slot < 0 || slot >= kGameSlots) {
        return -1;
    }
    char description[kLabelMost + 1] = {};
    std::strncpy(description, label ? label : "", kLabelMost);
    // The tests stop at the first failure, so the Mission is saved only after both keys are
    // written. Only working files have been touched at this point, and the slot still holds its
    // old game.
    if (!WritePrivateProfileStringA("SaveGame", "Section", "0", kWorkingIni) ||
        !WritePrivateProfileStringA("SaveGame", "Description", description, kWorkingIni) ||
        currentMission->Save() != 0) {
        Log("  The base could not be saved.");
        return -1;
    }
    // The slot keeps its other files; "save.ini" and the Mission are the working ones.
    std::vector<SlotFile> files;
    // WriteSlot gets one list from two sources: first the slot's other files, passed on unchanged,
    // then the two fresh ones from the working set. The two filters are exact opposites, so a name
    // cannot come from both.
    for (SlotFile& file : ReadSlotFiles(slot)) {
        if (file.name != "save.ini" && file.name != "mission.tsg") {
            files.push_back(std::move(file));
        }
    }
    for (SlotFile& file : ReadWorkingFiles()) {
        if (file.name == "save.ini" || file.name == "mission.tsg") {
            files.push_back(std::move(file));
        }
    }
    if (WriteSlot(slot, files) != 0) {
        Log("  The slot could not be written; it keeps the game it held.");
        return -1;
    }
    return 0;
}

i32 LoadGameFromBaseSlot(i32 slot) {
    if (slot < 0 || slot >= kGameSlots) {
        return -1;
    }
    const std::string ini = SlotPath(slot, "save.ini");
    const std::string missionPath = SlotPath(slot, "mission.tsg");
    std::vector<u8> iniBytes;
    // The bytes are kept, not just checked, because they become the working save.ini further down.
    if (LoadWholeFile(ini.c_str(), 64u * 1024u, &iniBytes) != LoadFileResult::kLoaded) {
        WriteLogLine("loadlog.txt", "  The base load is refused: no save.ini.");
        return -1;
    }
    // With -1 as the default, a missing Section is refused just like the 1 of a campaign mission.
    if (GetPrivateProfileIntA("SaveGame", "Section", -1, ini.c_str()) != 0) {
        WriteLogLine("loadlog.txt", "  The base load is refused: not a game saved at the base.");
        return -1;
    }
    std::vector<u8> missionBytes;
    auto mission = std::make_unique<Mission>(0);
    // The file is read twice for two purposes: the raw bytes are copied to the working set, and
    // Load proves that they make a Mission and fills the object used afterwards.
    if (LoadWholeFile(missionPath.c_str(), Mission::kSize, &missionBytes) !=
            LoadFileResult::kLoaded ||
        mission->Load(missionPath.c_str()) != 0) {
        WriteLogLine("loadlog.txt", "  The base load is refused: its mission.tsg does not read.");
        return -1;
    }
    // Up to here the slot was only read; from here on the working set changes. The working maps
    // are removed, and none are brought in from the slot.
    for (const std::string& name : SavedGameFileNames()) {
        if (name.size() == 7 && name[0] == 'm') {
            const std::string path = "save\\" + name;
            if (GetFileAttributesA(path.c_str()) == FILE_ATTRIBUTE_NORMAL &&
                !DeleteFileA(path.c_str())) {
                WriteLogLine("loadlog.txt", ("Delete of " + name + " file failed").c_str());
                return -1;
            }
        }
    }
    // save.ini is written only if the Mission's file succeeded, so it never announces a base game
    // whose Mission was not written.
    if (SaveWholeFile(Mission::kFileName, missionBytes) != 0 ||
        SaveWholeFile("save\\save.ini", iniBytes) != 0) {
        WriteLogLine("loadlog.txt", "  The base load could not write the working set.");
        return -1;
    }
    // Swapped last, so that a failed delete or write above leaves the player with the Mission
    // already in memory. The global owns the new object from here.
    delete currentMission;
    currentMission = mission.release();
    return 0;
}

i32 SaveGameFromBase() {
    // Before ChooseSlot, because the screen reads the slot labels as soon as it is made.
    RecoverSlots();
    String label;
    // Mode 1 is the game kind for saving, so the labels offered are those of whole games.
    const i32 slot = ChooseSlot(1, &label);
    return slot < 0 ? -1 : SaveGameFromBaseToSlot(slot, label.Text());
}

i32 LoadGameFromBase() {
    RecoverSlots();
    // No label is asked for: a load takes its description from the slot's own save.ini, which is
    // copied whole.
    const i32 slot = ChooseSlot(0, nullptr);
    return slot < 0 ? -1 : LoadGameFromBaseSlot(slot);
}
