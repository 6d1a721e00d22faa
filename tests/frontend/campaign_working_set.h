// A working saved game made by the game's own writers for the real-program runs: "save\save.ini"
// with its Section, "save\mission.tsg" and, for a campaign under way, "save\campaign.sav" (the
// results of a stick of eighteen different men); no saved map. Written once into a scratch
// folder with a fixed random source, so that every run and every test execution gets the same
// bytes, and copied into the runs' data copies.
#pragma once

#include "engine/app/main_system.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "platform/win32.h"
#include "run_game.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace workingset {

namespace fs = std::filesystem;

inline u32 drawState = 0;
inline u32 FixedDraw(u32 n) {
    drawState = drawState * 1103515245u + 12345u;
    return n == 0 ? 0 : (drawState >> 16) % n;
}

class WorkingSet {
public:
    // section 1: a campaign mission under way; 0: the game standing at the base.
    explicit WorkingSet(int section) {
        std::string pattern = (fs::temp_directory_path() / "zan-workset-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        dir = mkdtemp(buffer.data());
        const fs::path home = fs::current_path();
        fs::current_path(dir);
        fs::create_directory("save");
        const RandomSource before = randomSource;
        drawState = 12345;
        randomSource = FixedDraw;

        Mission mission(0);
        Campaign campaign;
        campaign.mapGrid = mission.mapGrid;
        campaign.missionNumber = 0;
        campaign.primaryMissionAct = 0;
        campaign.score.points = 60;
        mission.chosenCount = kStickSize;
        for (i32 i = 0; i < kStickSize; ++i) {
            CampaignSoldierRecord& record = campaign.soldiers[i];
            // Every man a different soldier, so that each award page shows other faces and names.
            record.characterNumber = static_cast<i8>(i * 2);
            record.landingResult = static_cast<u32>(i % 3);
            record.fate = static_cast<u32>(1 + i % 4); // killed .. landed: no fate left to draw
            record.personalScore = static_cast<i8>(20 + i * 3);
            record.kills = static_cast<i8>(i % 7 == 0 ? 11 : i % 4);
            record.vehicleKills = static_cast<i8>(i % 5 == 0 ? 1 : 0);
            record.woundedFlag = static_cast<i8>(i % 3 == 1);
            mission.chosen[i] = static_cast<i8>(i * 2);
        }
        const char* ini = ".\\save\\save.ini";
        written =
            mission.Save() == 0 && campaign.Save() == 0 &&
            WritePrivateProfileStringA("SaveGame", "Section", section == 1 ? "1" : "0", ini) &&
            WritePrivateProfileStringA("SaveGame", "Description",
                                       section == 1 ? "Temp save game" : "At the base", ini);
        randomSource = before;
        fs::current_path(home);
    }
    ~WorkingSet() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    WorkingSet(const WorkingSet&) = delete;
    WorkingSet& operator=(const WorkingSet&) = delete;

    // Copies the working set's files into the folder (relative to a run's directory).
    void CopyInto(const std::string& run, const std::string& folder = "save") const {
        fs::create_directories(fs::path(run) / folder);
        for (const char* name : {"save.ini", "campaign.sav", "mission.tsg"}) {
            if (!fs::exists(dir / "save" / name)) {
                continue;
            }
            fs::copy_file(dir / "save" / name, fs::path(run) / folder / name,
                          fs::copy_options::overwrite_existing);
        }
    }
    // A fresh copy of the data set with the working set in its "save" folder.
    std::string RunDirectory() const {
        const std::string run = rungame::MakeRunDirectory();
        CopyInto(run);
        return run;
    }

    fs::path dir;
    bool written = false;
};

} // namespace workingset
