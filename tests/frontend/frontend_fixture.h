// What the front-end screen tests share: the game started headless once per test program in a
// scratch directory that links the built data set (its own "save\" folder and "game.ini", which
// the screens write), messages handed to a screen as the window procedure hands them on, and a
// scripted random source. The directory stays when ZAN_KEEP_TEST_DIRS is set.
#pragma once

#include "campaign/base/base.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/util/input_state.h"
#include "game/game_main.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace frontendtest {

class StartedGame : public ::testing::Environment {
public:
    void SetUp() override {
        namespace fs = std::filesystem;
        home = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "zan-frontend-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        dir = mkdtemp(buffer.data());
        fs::current_path(dir);
        for (const auto& entry : fs::directory_iterator(ZAN_DATA_DIR)) {
            const std::string name = entry.path().filename().string();
            std::error_code ignored;
            if (name == "save") {
                fs::create_directory("save", ignored);
            } else if (name == "game.ini") {
                fs::copy_file(entry.path(), name, ignored);
            } else {
                fs::create_symlink(entry.path(), name, ignored);
            }
        }
        setenv("ZAN_VIDEO", "headless", 1);
        mainSystem.Init();
        mainSystem.active = 1;
        eventHandlers.Clear();
        CreateMainWindow();
        InitGame();
        LoadGameResources();
        ClearScreenStack();
    }
    void TearDown() override {
        ShutdownSystems();
        FreeGame();
        std::filesystem::current_path(home);
        if (!std::getenv("ZAN_KEEP_TEST_DIRS")) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
    std::filesystem::path home;
    std::filesystem::path dir;
};

// A message to a screen at a pointer position, as the window procedure hands it on.
inline void Send(Control* form, u32 msg, i32 x, i32 y, WPARAM wParam = 0) {
    inputState.mouseX = x;
    inputState.mouseY = y;
    form->HandleMessage(msg, wParam, MAKELPARAM(x, y));
}

inline std::vector<ScreenRunner> Stack() {
    return std::vector<ScreenRunner>(screenStack, screenStack + screenStackDepth);
}

// The numbers MainSystem::Random answers, in order (0 once they run out), and the n asked.
struct ScriptedRandom {
    static inline std::deque<u32> answers;
    static inline std::vector<u32> asked;
    static u32 Next(u32 n) {
        asked.push_back(n);
        if (answers.empty()) {
            return 0;
        }
        const u32 v = answers.front();
        answers.pop_front();
        return v;
    }
    ScriptedRandom(std::deque<u32> values) {
        answers = std::move(values);
        asked.clear();
        randomSource = Next;
    }
    ~ScriptedRandom() { randomSource = nullptr; }
};

} // namespace frontendtest
