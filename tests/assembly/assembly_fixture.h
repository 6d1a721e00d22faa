// What the assembly area's tests share: the game started once for the process in a scratch
// directory (the data set linked, a save tree of its own), and an operation whose stick is
// chosen place by place with empty kits, bags and stock.
#pragma once

#include "campaign/base/assembly.h"
#include "campaign/base/assembly_rules.h"
#include "model/scenario/mission.h"
#include "tactical/info_bar_common.h"
#include "tactical_infobar/started_game.h"
#include "test_helpers.h"

#include <filesystem>
#include <initializer_list>
#include <string>

namespace assemblytest {

// The logs written in the scratch directory itself, never through a link into the data set.
inline void KeepLogsHere() {
    for (const char* log :
         {"eventlog.txt", "errorlog.txt", "loadlog.txt", "savelog.txt", "netlog.txt", "dumplog.txt",
          "exchlog.txt", "graphicslog.txt", "mission.log", "uberlog.txt"}) {
        TempDir::Write(log, "");
    }
}

inline void StartOnce() {
    static TempDir* dir = nullptr;
    if (dir) {
        return;
    }
    dir = new TempDir();
    KeepLogsHere();
    infobartest::StartGame();
    EnterTrueColour(); // the base's screen, which the assembly area draws on
    namespace fs = std::filesystem;
    fs::remove("save");
    for (const char* folder : {"save/game", "save/barracks", "save/qm", "save/armory",
                               "save/assembly", "save/airfield"}) {
        fs::create_directories(folder);
    }
}

// Places `chosen` make the stick (in that order of slots); every kit, bag and the stock empty.
struct Operation {
    explicit Operation(std::initializer_list<i32> chosen) : mission((StartOnce(), new Mission(0))) {
        for (SoldierSlot& slot : mission->slots) {
            slot.slotStatus = kPlaceEmpty;
            slot.kit.Clear();
        }
        for (BagSlot& bag : mission->bags) {
            bag.contents.Clear();
        }
        mission->companyStock.Clear();
        mission->missionSupply.Clear();
        mission->chosenCount = 0;
        for (i8& entry : mission->chosen) {
            entry = -1;
        }
        for (i32 place : chosen) {
            mission->slots[place].slotStatus = kPlaceChosen;
            mission->chosen[mission->chosenCount++] = static_cast<i8>(place);
        }
        currentMission = mission;
        ResetAssemblyAreaState();
    }
    // A full stick: three officers (places 0..2) and fifteen men (18..32).
    static Operation FullStick() {
        return Operation({0, 1, 2, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
    }
    Operation(Operation&& other) noexcept : mission(other.mission) { other.mission = nullptr; }
    ~Operation() {
        if (currentMission == mission) {
            currentMission = nullptr;
        }
        delete mission;
    }
    Inventory& stock() { return mission->companyStock; }
    Inventory& kit(i32 p) { return *assembly::StickKit(*mission, p); }
    Inventory& bag(i32 b) { return mission->bags[b].contents; }
    Mission* mission;
};

} // namespace assemblytest
