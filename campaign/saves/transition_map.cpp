/*
 * Writes the current campaign map to its own file and records its position in the working
 * "save.ini", and can tell whether such a file exists. The path comes from the campaign's map
 * index in both cases, so saving and testing agree as long as the grid position has not moved
 * between them.
 */
#include "campaign/saves/transition_map.h"

#include "base/bytes.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/limbo.h"
#include "model/scenario/save_file.h"
#include "model/scenario/scenario.h"
#include "platform/win32.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

i32 SaveTransitionMap(bool includeLimbo) {
    WriteLogLine("savelog.txt", includeLimbo ? "Entering SaveTransitionMap, includeLimbo=true."
                                             : "Entering SaveTransitionMap, includeLimbo=false.");
    Scenario* scenario = currentScenario;
    if (!scenario || !scenario->IsLoaded() || !saveGame || !saveGame->mapGrid.HasValidPosition()) {
        WriteLogLine("savelog.txt", "  No map or campaign to save.");
        return -1;
    }
    const std::string path = SavedMapPath(CurrentMapIndex());

    // The whole file is put together in memory and handed over in one call, so nothing touches the
    // disk until the Scenario has been written out.
    std::vector<u8> bytes;
    ByteWriter writer(bytes);
    SaveGameHeader header;
    header.objectCount = 0;
    header.exitDirection = static_cast<u8>(scenario->exitDirection);
    header.ambush = scenario->ambushMission ? 1 : 0;
    header.ambushDelay = scenario->ambushDelay;
    header.missionStartMinutes = static_cast<u32>(DDayTimeToMinutes(scenario->missionStart));
    std::strncpy(header.description,
                 includeLimbo ? "Map saved by save game." : "Save from transition.",
                 sizeof(header.description) - 1);
    WriteLogLine("eventlog.txt", "  Writing SaveGameHeader...");
    header.Write(writer);
    char line[300];
    std::snprintf(line, sizeof(line), "  Writing scenarioFile = %s", scenario->scenarioFile);
    WriteLogLine("eventlog.txt", line);
    writer.Text(scenario->scenarioFile, sizeof(scenario->scenarioFile));
    scenario->SaveToFile(writer, includeLimbo);

    // The map goes before "save.ini", so a failed map write leaves the recorded section and
    // position alone.
    if (SaveWholeFile(path.c_str(), bytes) != 0) {
        WriteLogLine("savelog.txt", "  Saved map could not be written.");
        return -1;
    }
    char column[16];
    char row[16];
    std::snprintf(column, sizeof(column), "%d", saveGame->mapGrid.MapX);
    std::snprintf(row, sizeof(row), "%d", saveGame->mapGrid.MapY);
    // The leading ".\" ties the file to the current directory; a bare name would go to the Windows
    // directory. The first failing key skips the rest, and by then the map file has already been
    // written.
    if (!WritePrivateProfileStringA("SaveGame", "Section", "1", ".\\save\\save.ini") ||
        !WritePrivateProfileStringA("SaveGame", "MapX", column, ".\\save\\save.ini") ||
        !WritePrivateProfileStringA("SaveGame", "MapY", row, ".\\save\\save.ini")) {
        WriteLogLine("savelog.txt", "  save.ini could not be written.");
        return -1;
    }
    WriteLogLine("savelog.txt", "Leaving SaveTransitionMap");
    return 0;
}

// Existence is tested by opening the file for reading, so a map that cannot be opened counts as
// absent. The result is no truth value: 0 means found.
i32 TransitionMapExists() {
    if (!saveGame || !saveGame->mapGrid.HasValidPosition()) {
        return -1;
    }
    const std::string path = SavedMapPath(CurrentMapIndex());
    FILE* file = crt::fopen(path.c_str(), "rb");
    if (!file) {
        return -1;
    }
    std::fclose(file);
    return 0;
}

void ClearLimbo() {
    DeleteLimboMembers();
}
