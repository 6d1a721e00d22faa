// What the front end's in-process cases share: the game brought up headless in a scratch
// directory whose data folders link the built data set, with the folders a case changes
// ("save", and on request "scn", "data", "movies") made real so that nothing is written into the
// data set itself. Each case runs in a child process of its own and exits 0 when it holds.
#pragma once

#include "engine/app/main_system.h"
#include "engine/ui/event_handlers.h"
#include "game/game_main.h"
#include "test_helpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace frontendtest {

namespace fs = std::filesystem;

// The data set linked entry by entry; the folders named in own become real folders holding links
// to the data set's files, which a case may remove or replace.
inline void LinkDataSet(const std::set<std::string>& own) {
    for (const auto& entry : fs::directory_iterator(ZAN_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        std::error_code ignored;
        if (name == "save") {
            fs::create_directories("save/game", ignored);
            continue;
        }
        if (own.count(name)) {
            fs::create_directory(name, ignored);
            for (const auto& file : fs::directory_iterator(entry.path())) {
                fs::create_symlink(file.path(), fs::path(name) / file.path().filename(), ignored);
            }
            continue;
        }
        fs::create_symlink(entry.path(), name, ignored);
    }
}

// Start-up as WinMain and GameMain do it: the main menu is on the stack.
inline void StartGame(const std::set<std::string>& own = {}) {
    LinkDataSet(own);
    setenv("ZAN_VIDEO", "headless", 1);
    mainSystem.Init();
    mainSystem.active = 1;
    eventHandlers.Clear();
    CreateMainWindow();
    InitGame();
    LoadGameResources();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code ignored;
    fs::remove(path, ignored);
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace frontendtest
