#include "campaign/saves/saved_games.h"

#include "base/bytes.h"
#include "campaign/saves/load_save_screen.h"
#include "campaign/saves/slot_writer.h"
#include "campaign/saves/transition_map.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/diary_page.h"
#include "model/scenario/mission.h"
#include "model/scenario/save_file.h"
#include "model/scenario/scenario.h"
#include "platform/win32.h"
#include "tactical/world.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr u32 kScenarioNameSize = 256;
// The read limit for the maps, whose size no class fixes: 67,108,864 bytes.
constexpr size_t kMaxMapSize = 64u * 1024u * 1024u;

void SaveLog(const char* line) {
    WriteLogLine("savelog.txt", line);
}

void LoadLog(const std::string& line) {
    WriteLogLine("loadlog.txt", line.c_str());
}

// The result points into the given list, so it is valid only while that list is alive and
// unchanged. Null means the name is not there.
const SlotFile* Find(const std::vector<SlotFile>& files, const char* name) {
    for (const SlotFile& file : files) {
        if (file.name == name) {
            return &file;
        }
    }
    return nullptr;
}

std::string WorkingPath(const std::string& name) {
    return "save\\" + name;
}

bool WorkingFileExists(const std::string& name) {
    return GetFileAttributesA(WorkingPath(name).c_str()) == FILE_ATTRIBUTE_NORMAL;
}

// The saved game's campaign branch runs only while a campaign mission's map is in play: at the
// menu or the base the Campaign in memory is a practice mission's or an older one.
bool CampaignMissionInPlay() {
    return saveGame && currentScenario && world && world->mode == WorldMode::kCampaign;
}

// The first n whole records of a diary store.
std::vector<u8> FirstPages(const std::vector<u8>& store, u32 n) {
    // The division drops a part record at the end, and a large n keeps what exists: 5 records and
    // a fragment with n = 8 give 5 records, with n = 3 they give 3.
    const size_t whole = store.size() / DiaryPageRecord::kSize;
    const size_t keep = std::min<size_t>(whole, n) * DiaryPageRecord::kSize;
    return std::vector<u8>(store.begin(), store.begin() + static_cast<std::ptrdiff_t>(keep));
}

// The working diary := bytes; none when empty. True when done.
bool WriteWorkingDiary(const std::vector<u8>& bytes) {
    if (bytes.empty()) {
        if (WorkingFileExists("pages.sav") && !DeleteFileA(kDiaryStore)) {
            SaveLog("Delete of pages.sav file failed.");
            return false;
        }
        return true;
    }
    return SaveWholeFile(kDiaryStore, bytes) == 0;
}

// The working diary cut to the Campaign's n pages, and the slot's diary: those pages and the
// page in progress.
bool SaveCampaignDiary(std::vector<u8>* slotDiary) {
    std::vector<u8> store;
    const LoadFileResult read =
        LoadWholeFile(kDiaryStore, DiaryPageRecord::kSize * DiaryPageRecord::kMostPages, &store);
    // A diary that cannot be opened counts as having no pages yet. Other failures stop the save
    // before anything is cut.
    if (read != LoadFileResult::kLoaded && read != LoadFileResult::kNotOpened) {
        // The working diary is not cut on the strength of a read that failed.
        return false;
    }
    const std::vector<u8> kept = FirstPages(store, saveGame->diaryPageCount);
    *slotDiary = kept;
    ByteWriter out(*slotDiary);
    // The page in progress goes right behind the finished ones. With 3 finished pages, numbered
    // 0..2, it becomes page 3, which is where LoadGameFromSlot looks for it.
    out.Seek(slotDiary->size());
    currentDiaryPage.Save(out);
    // The file is left alone when nothing was cut and its presence agrees with the result: pages
    // kept and the file there, or no pages and no file.
    if (kept.size() == store.size() && (kept.empty() == !WorkingFileExists("pages.sav"))) {
        return true;
    }
    return WriteWorkingDiary(kept);
}

bool WriteIni(const char* key, const char* value, const char* path = kWorkingIni) {
    return WritePrivateProfileStringA("SaveGame", key, value, path) != FALSE;
}

} // namespace

bool SavedMapBytesReadable(const std::vector<u8>& bytes) {
    if (bytes.size() < SaveGameHeader::kSize + kScenarioNameSize) {
        return false;
    }
    ByteReader in(bytes);
    SaveGameHeader header;
    // Another version is read (and logged) by the map's loader; a description or a scenario
    // name without its end is not.
    if (!header.Read(in) || !std::memchr(header.description, 0, sizeof(header.description))) {
        return false;
    }
    // Reading the header has moved the reader on, so these are the 256 bytes of the scenario name.
    // A zero anywhere among them is enough; the map data behind them is not examined here.
    const u8* name = in.Take(kScenarioNameSize);
    return name && std::memchr(name, 0, kScenarioNameSize);
}

std::vector<SlotFile> ReadWorkingFiles() {
    std::vector<SlotFile> files;
    for (const std::string& name : SavedGameFileNames()) {
        // The working diary lacks the page in progress, so it must not go into a slot as it is.
        // SaveWorkingSet adds its own longer version instead.
        if (name == "pages.sav") {
            continue;
        }
        SlotFile file{name, {}};
        // Files with a fixed layout may be no larger than their class says, save.ini may have
        // 65,536 bytes, and the remaining names are maps.
        const size_t limit = name == "save.ini"       ? 64u * 1024u
                             : name == "campaign.sav" ? Campaign::kSize
                             : name == "mission.tsg"  ? Mission::kSize
                                                      : kMaxMapSize;
        if (LoadWholeFile(WorkingPath(name).c_str(), limit, &file.bytes) ==
            LoadFileResult::kLoaded) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

i32 SaveGameToSlot(i32 slot, const char* label) {
    return SaveWorkingSet(slot, label, CampaignMissionInPlay());
}

i32 SaveWorkingSet(i32 slot, const char* label, bool campaignBranch) {
    // The campaign branch uses saveGame without further tests, so a missing Campaign is turned
    // away here.
    if (slot < 0 || slot >= kGameSlots || (campaignBranch && !saveGame)) {
        return -1;
    }
    // A zeroed buffer of 30 takes at most 29 characters, which keeps the text closed even when the
    // label is longer. A null label is taken as an empty one.
    char description[kLabelMost + 1] = {};
    std::strncpy(description, label ? label : "", kLabelMost);

    std::vector<u8> slotDiary;
    if (campaignBranch) {
        // Cleared before Save so that the write works from the cleared value; the running campaign
        // keeps it cleared too.
        saveGame->landingPending = 0;
        if (saveGame->Save() != 0) {
            SaveLog("Could not open campaign save file for writing.");
            return -1;
        }
        if (!WriteIni("Section", "1")) {
            SaveLog("  save.ini could not be written.");
            return -1;
        }
        if (SaveTransitionMap(true) != 0) {
            SaveLog("  The map could not be saved.");
            return -1;
        }
        if (!SaveCampaignDiary(&slotDiary)) {
            SaveLog("  The diary could not be written.");
            return -1;
        }
    } else {
        // Without a Mission in memory this step is passed over, and a mission.tsg already in the
        // working set goes into the slot as it stands.
        if (currentMission && currentMission->Save() != 0) {
            SaveLog("  The mission could not be saved.");
            return -1;
        }
        if (!WriteIni("Section", "0")) {
            SaveLog("  save.ini could not be written.");
            return -1;
        }
    }
    if (!WriteIni("Description", description)) {
        SaveLog("  save.ini could not be written.");
        return -1;
    }

    // Read back only after all the writes above; any earlier and the slot would receive the
    // previous state of the working files.
    std::vector<SlotFile> files = ReadWorkingFiles();
    // A base save puts no diary in the list.
    if (campaignBranch) {
        files.push_back(SlotFile{"pages.sav", slotDiary});
    }
    if (WriteSlot(slot, files) != 0) {
        SaveLog("  The slot could not be written; it keeps the game it held.");
        return -1;
    }
    SaveLog("Leaving SaveGame.");
    return 0;
}

i32 SaveGame() {
    SaveLog("Entering SaveGame.");
    // Must come before the screen is made, because its constructor reads the labels out of the
    // slots.
    RecoverSlots();
    auto screen = std::make_unique<LoadSaveScr>(1);
    screen->saveFlag = 1;
    const i32 slot = screen->Run();
    // The label is taken now because the boxes are destroyed with the screen on the next line.
    const String label = slot >= 0 ? screen->slots[slot].text : String("");
    screen.reset();
    if (slot < 0) {
        return -1;
    }
    return SaveGameToSlot(slot, label.Text());
}

namespace {

// A refusal: logged, nothing changed.
i32 Refuse(i32 slot, const char* why) {
    char line[160];
    std::snprintf(line, sizeof(line), "  Slot %d refused: %s.", slot, why);
    LoadLog(line);
    return -1;
}

// A failure while the working set is replaced: logged; the game in memory stays.
i32 Fail(i32 slot, const char* what) {
    char line[160];
    std::snprintf(line, sizeof(line), "  Slot %d: %s could not be written.", slot, what);
    LoadLog(line);
    return -1;
}

} // namespace

i32 LoadGameFromSlot(i32 slot) {
    if (slot < 0 || slot >= kGameSlots) {
        return -1;
    }
    const std::vector<SlotFile> files = ReadSlotFiles(slot);
    const std::string iniPath = SlotPath(slot, "save.ini");
    if (!Find(files, "save.ini")) {
        return Refuse(slot, "no save.ini");
    }
    // The default of -1 sends a missing Section to the refusal below, together with values other
    // than 0 and 1.
    const i32 section =
        static_cast<i32>(GetPrivateProfileIntA("SaveGame", "Section", -1, iniPath.c_str()));
    // The buffer is much larger than the limit so that an overlong text shows its length instead
    // of being cut to fit: 30 characters pass, 31 are refused.
    char description[256] = {};
    GetPrivateProfileStringA("SaveGame", "Description", "", description, sizeof(description),
                             iniPath.c_str());
    if (std::strlen(description) > 30) {
        return Refuse(slot, "description longer than 30 characters");
    }
    if (section != 0 && section != 1) {
        return Refuse(slot, "Section neither 0 nor 1");
    }
    for (const SlotFile& file : files) {
        // Maps are told by their names: m03.tsm has 7 characters and starts with m, while
        // mission.tsg has 11.
        if (file.name.size() == 7 && file.name[0] == 'm' && !SavedMapBytesReadable(file.bytes)) {
            return Refuse(slot, ("saved map " + file.name + " unreadable").c_str());
        }
    }

    // The new objects are held here until the end. A refusal on the way frees them and leaves
    // currentMission and saveGame as they were.
    std::unique_ptr<Mission> mission;
    std::unique_ptr<Campaign> campaign;
    std::vector<u8> workingDiary;
    DiaryPage pageInProgress;
    if (section == 0) {
        if (!Find(files, "mission.tsg")) {
            return Refuse(slot, "no mission.tsg");
        }
        mission = std::make_unique<Mission>(0);
        if (mission->Load(SlotPath(slot, "mission.tsg").c_str()) != 0) {
            return Refuse(slot, "mission.tsg unreadable");
        }
    } else {
        if (!Find(files, "campaign.sav")) {
            return Refuse(slot, "no campaign.sav");
        }
        campaign = std::make_unique<Campaign>();
        if (campaign->Load(SlotPath(slot, "campaign.sav").c_str()) != 0 ||
            !campaign->mapGrid.HasValidPosition()) {
            return Refuse(slot, "campaign.sav unreadable");
        }
        // The campaign resumes on the map at its grid position, so that map must be in the slot:
        // position 7 needs m07.tsm.
        char mapName[16];
        std::snprintf(mapName, sizeof(mapName), "m%02d.tsm",
                      static_cast<u16>(campaign->mapGrid.CurrentIndex()));
        if (!Find(files, mapName)) {
            return Refuse(slot, "no map at the campaign's position");
        }
        std::vector<DiaryPage> pages;
        // A slot without a diary is accepted and simply has no pages; one that is present but does
        // not parse is refused.
        if (const SlotFile* diary = Find(files, "pages.sav")) {
            if (!ReadDiaryStore(diary->bytes, &pages)) {
                return Refuse(slot, "pages.sav unreadable");
            }
        }
        const u32 n = campaign->diaryPageCount;
        // Page n, counted from 0, is the one in progress, because a save writes the n finished
        // pages before it.
        if (n < pages.size()) {
            pageInProgress = pages[n];
        } else {
            LoadLog("  The page in progress is missing; it starts empty.");
        }
        // Only the finished pages go to the working diary. The page in progress is kept in memory,
        // and the next save appends it again.
        if (const SlotFile* diary = Find(files, "pages.sav")) {
            workingDiary = FirstPages(diary->bytes, n);
        }
    }

    // The slot is good: the working set becomes the slot's, "save.ini" last.
    ClearLimbo();
    for (const SlotFile& file : files) {
        if (file.name.size() == 7 && file.name[0] == 'm' &&
            SaveWholeFile(WorkingPath(file.name).c_str(), file.bytes) != 0) {
            return Fail(slot, file.name.c_str());
        }
    }
    // Maps left from the previous game would mix with the new one, so those the slot does not have
    // are deleted.
    for (const std::string& name : SavedGameFileNames()) {
        if (name.size() == 7 && name[0] == 'm' && !Find(files, name.c_str()) &&
            WorkingFileExists(name) && !DeleteFileA(WorkingPath(name).c_str())) {
            WriteLogLine("loadlog.txt", ("Delete of " + name + " file failed").c_str());
            return -1;
        }
    }
    if (const SlotFile* file = Find(files, "campaign.sav")) {
        if (SaveWholeFile(Campaign::kFileName, file->bytes) != 0) {
            return Fail(slot, "campaign.sav");
        }
    }
    if (const SlotFile* file = Find(files, "mission.tsg")) {
        if (SaveWholeFile(Mission::kFileName, file->bytes) != 0) {
            return Fail(slot, "mission.tsg");
        }
    } else if (WorkingFileExists("mission.tsg") && !DeleteFileA(Mission::kFileName)) {
        LoadLog("Delete of mission.tsg file failed.");
        return -1;
    }
    // For a base game workingDiary was never filled, and passing an empty diary on would ask for
    // pages.sav to be deleted.
    if (section == 1 && !WriteWorkingDiary(workingDiary)) {
        return Fail(slot, "pages.sav");
    }
    // Find cannot return null here, since a slot without save.ini was refused at the start.
    if (SaveWholeFile(WorkingPath("save.ini").c_str(), Find(files, "save.ini")->bytes) != 0) {
        return Fail(slot, "save.ini");
    }

    // Memory changes only once the files are written, so a failed write leaves the old objects in
    // use. The globals own their objects: the old one is deleted before the new one is released
    // into its place.
    if (section == 0) {
        delete currentMission;
        currentMission = mission.release();
        LoadLog("Leaving LoadGame, return code 0.");
        return 0;
    }
    delete saveGame;
    saveGame = campaign.release();
    // The diary page belongs to the campaign just installed, so both are replaced together.
    currentDiaryPage = pageInProgress;
    LoadLog("Leaving LoadGame, return code 1 - into combat.");
    return 1;
}

i32 LoadGame() {
    LoadLog("Entering LoadGame.");
    // Mode 0 is the game kind for loading. As with saving, the slots are put in order before their
    // labels are read.
    RecoverSlots();
    auto screen = std::make_unique<LoadSaveScr>(0);
    screen->saveFlag = 0;
    const i32 slot = screen->Run();
    screen.reset();
    if (slot < 0) {
        return -1;
    }
    return LoadGameFromSlot(slot);
}
