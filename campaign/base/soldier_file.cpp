/*
 * Turns a roster place into the name of its soldier file, reads that into the caller's record and
 * logs either kind of failure.
 */
#include "campaign/base/soldier_file.h"

#include "engine/app/options.h"
#include "engine/util/log.h"
#include "model/objects/soldier_record.h"
#include "model/scenario/mission.h"

#include <cstdio>

bool ReadPlaceSoldierFile(i32 place, SoldierRecord& record, const char* who) {
    // Cleared before the range check, so a refused place also leaves an empty record.
    record = SoldierRecord();
    char line[128];
    if (place < 0 || place >= kRosterPlaces) {
        std::snprintf(line, sizeof(line), "%s: roster place %d has no soldier file.", who, place);
        WriteLogLine("errorlog.txt", line);
        return false;
    }
    char name[32];
    // Place 0 reads soldier01.dat and place 47 soldier48.dat.
    std::snprintf(name, sizeof(name), "soldier%02i.dat", place + 1);
    const char* path = name;
    if (gamePath) {
        path = gamePath->Get(name, kPathData).Text();
    }
    if (!record.ReadFile(path)) {
        // Cleared again, because a failed read may have filled part of the record.
        record = SoldierRecord();
        std::snprintf(line, sizeof(line), "%s: could not read soldier file %s.", who, name);
        WriteLogLine("errorlog.txt", line);
        return false;
    }
    return true;
}
