// The main menu's Load and the tactical screen's Esc in the real program, headless, as a player
// meets them: Continue into the base of a working set the game's writers made, F2 keeps the base
// in the second holder, Esc back to the menu; Load cancelled three ways (Esc, no, yes with no
// holder chosen) leaves the menu as it was; Load of a campaign saved in a mission goes on in the
// mission (the stick on its map, a man's turn) and takes the menu off the stack; Esc there keeps
// the campaign in the working set and brings the menu back; Load of the base game goes on at the
// base. Two runs leave the same pictures, logs and files.
#include "campaign/saves/transition_map.h"
#include "engine/app/options.h"
#include "frontend/campaign_working_set.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "run_game.h"
#include "tactical/info_bar_common.h"
#include "tactical_infobar/started_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using rungame::CountColour;

// The menu's entries are 27 pixels apart from New campaign at y 188: Continue at 214, Load at
// 242. The load/save screen's first holder is at (100, 170), the second at (100, 216), yes at
// (528, 444), no at (600, 444).
const std::string kScript = R"(wait 300
click 320 214
wait 500
key F2 tap
wait 500
click 100 216
wait 100
type at the base
key RETURN tap
wait 500
key ESCAPE tap
wait 500
move 320 242
wait 100
snap menu.bmp
click 320 242
wait 500
key ESCAPE tap
wait 300
snap escaped.bmp
click 320 242
wait 500
click 600 444
wait 300
move 320 242
wait 100
snap refused.bmp
click 320 242
wait 500
click 528 444
wait 300
move 320 242
wait 100
snap nothing.bmp
click 320 242
wait 500
click 100 170
wait 100
click 528 444
wait 15000
snap mission.bmp
key ESCAPE tap
wait 800
snap back.bmp
click 320 242
wait 500
click 100 216
wait 100
click 528 444
wait 800
snap base.bmp
key ESCAPE tap
wait 500
key ESCAPE tap
wait 300
)";

// A campaign saved in a mission, made by the game's own code in a child process started in a
// copy of the working set: the campaign and the mission read back, the map the campaign stands on
// built by the scenario set-up (the stick of eighteen lands), then saved as the tactical screen
// saves a new map, and the campaign after the landing. The slot's files, or none on a failure.
std::vector<std::pair<std::string, std::string>>
LandedCampaign(const workingset::WorkingSet& campaign) {
    std::string pattern = (fs::temp_directory_path() / "zan-landed-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const fs::path dir = mkdtemp(buffer.data());
    campaign.CopyInto(dir.string());
    const pid_t child = fork();
    if (child == 0) {
        fs::current_path(dir);
        infobartest::StartGame();
        workingset::drawState = 777;
        randomSource = workingset::FixedDraw;
        delete saveGame;
        saveGame = new Campaign();
        currentMission = new Mission(0);
        if (saveGame->Load() != 0 || currentMission->Load() != 0) {
            _exit(2);
        }
        missionKind = 1;
        char name[32];
        std::snprintf(name, sizeof(name), "scn%03i.scn", saveGame->mapGrid.CurrentMap());
        currentScenario = new Scenario(InfoBarPath(name, kPathScn));
        const bool landed = currentScenario->usObjectsList.Count() == kStickSize;
        _exit(landed && SaveTransitionMap(true) == 0 && saveGame->Save() == 0 ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    std::vector<std::pair<std::string, std::string>> files;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        for (const auto& entry : fs::directory_iterator(dir / "save")) {
            const std::string name = entry.path().filename().string();
            if (name == "campaign.sav" || entry.path().extension() == ".tsm") {
                files.emplace_back(name, rungame::ReadTextFile(entry.path().string()));
            }
        }
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return files;
}

void WriteCampaignSlot(const std::vector<std::pair<std::string, std::string>>& files,
                       const std::string& run) {
    const fs::path slot = fs::path(run) / "save/game/save1";
    fs::create_directories(slot);
    for (const auto& [name, bytes] : files) {
        std::ofstream(slot / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::ofstream(slot / "save.ini", std::ios::binary | std::ios::trunc)
        << "[SaveGame]\r\nSection=1\r\nDescription=Behind the hedge\r\n";
}

struct Runs {
    rungame::RunResult first;
    rungame::RunResult second;
    bool written = false;
};

Runs& Played() {
    // Kept to the end of the program, which then removes the runs' directories.
    static Runs runs = [] {
        Runs played;
        workingset::WorkingSet base(0);
        workingset::WorkingSet campaign(1);
        const auto slot = LandedCampaign(campaign);
        played.written = base.written && campaign.written && slot.size() == 2;
        for (rungame::RunResult* run : {&played.first, &played.second}) {
            const std::string dir = base.RunDirectory();
            WriteCampaignSlot(slot, dir);
            *run = rungame::RunGameIn(dir, kScript, {}, 120);
        }
        return played;
    }();
    return runs;
}

// Every occurrence of the line, in order, as offsets into the log.
std::vector<size_t> Occurrences(const std::string& log, const std::string& line) {
    std::vector<size_t> at;
    for (size_t i = log.find(line); i != std::string::npos; i = log.find(line, i + 1)) {
        at.push_back(i);
    }
    return at;
}

// The menu as it stands in a picture with Load highlighted and the pointer on it: everything but
// the two twinkling stars beside Load and the disclaimer, which goes after a while.
std::vector<rungame::Rgb> MenuWithLoadHighlighted(const rungame::Bmp& shot) {
    std::vector<rungame::Rgb> kept;
    for (int y = 0; y < 462; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool star =
                y >= 224 && y <= 262 && ((x >= 250 && x <= 302) || (x >= 338 && x <= 390));
            if (!star) {
                kept.push_back(shot.Pixel(x, y));
            }
        }
    }
    return kept;
}

TEST(MenuLoad, CancelsStayOnTheMenuAndLoadsGoOnInTheMissionOrAtTheBase) {
    const Runs& runs = Played();
    ASSERT_TRUE(runs.written);
    const rungame::RunResult& run = runs.first;
    ASSERT_FALSE(run.timedOut);
    // One Esc at the end quits: the load into the mission took the menu off the stack.
    EXPECT_EQ(run.exitCode, 0);

    const std::string load = run.ReadText("loadlog.txt");
    const std::vector<size_t> entered = Occurrences(load, "Entering LoadGame.");
    const std::vector<size_t> combat =
        Occurrences(load, "Leaving LoadGame, return code 1 - into combat.");
    const std::vector<size_t> base = Occurrences(load, "Leaving LoadGame, return code 0.");
    ASSERT_EQ(entered.size(), 5u) << load;
    ASSERT_EQ(combat.size(), 1u) << load;
    ASSERT_EQ(base.size(), 1u) << load;
    // The three cancels left LoadGame with nothing loaded; then the mission, then the base.
    EXPECT_LT(entered[3], combat[0]);
    EXPECT_LT(combat[0], entered[4]);
    EXPECT_LT(entered[4], base[0]);

    // The cancels leave the menu as it was.
    const rungame::Bmp menu = run.ReadBmp("menu.bmp");
    ASSERT_TRUE(menu.ok);
    for (const char* name : {"escaped.bmp", "refused.bmp", "nothing.bmp"}) {
        const rungame::Bmp shot = run.ReadBmp(name);
        ASSERT_TRUE(shot.ok) << name;
        EXPECT_TRUE(MenuWithLoadHighlighted(shot) == MenuWithLoadHighlighted(menu)) << name;
    }
    // The load into the mission: the map the slot kept with the stick on it, no menu on the
    // screen.
    EXPECT_NE(load.find("Loading game from transition map."), std::string::npos);
    const std::string events = run.ReadText("eventlog.txt");
    const rungame::Bmp mission = run.ReadBmp("mission.bmp");
    ASSERT_TRUE(mission.ok);
    EXPECT_FALSE(MenuWithLoadHighlighted(mission) == MenuWithLoadHighlighted(menu));
    // The six Germans of the map and the eighteen of the stick.
    EXPECT_EQ(Occurrences(load, "Loading Soldier, location").size(), 6u + 18u);

    // Esc in the mission wrote the campaign and brought the menu back, Continue lit (the load of
    // the base game then replaced the working set).
    const size_t combatAt = events.find("Saving Campaign on map");
    ASSERT_NE(combatAt, std::string::npos) << events;
    EXPECT_NE(events.find("RunMainMenu", combatAt), std::string::npos);
    const rungame::Bmp back = run.ReadBmp("back.bmp");
    ASSERT_TRUE(back.ok);
    EXPECT_GT(CountColour(back, 250, 205, 390, 223, rungame::Rgb{220, 220, 220}), 40);
    EXPECT_EQ(CountColour(back, 250, 205, 390, 223, rungame::Rgb{128, 128, 128}), 0);

    // F2 at the base kept it in the second holder; the campaign's holder is as it was.
    const std::string slot2 = run.ReadText("save/game/save2/save.ini");
    EXPECT_NE(slot2.find("Section=0"), std::string::npos) << slot2;
    EXPECT_NE(slot2.find("Description=at the base"), std::string::npos) << slot2;
    EXPECT_NE(run.ReadText("save/game/save1/save.ini").find("Description=Behind the hedge"),
              std::string::npos);
    // The last load made the working set the base game's: Section 0, its Mission, no map.
    EXPECT_NE(run.ReadText("save/save.ini").find("Section=0"), std::string::npos);
    EXPECT_EQ(run.ReadText("save/mission.tsg"), run.ReadText("save/game/save2/mission.tsg"));
    for (const auto& entry : fs::directory_iterator(run.Path("save"))) {
        EXPECT_NE(entry.path().extension(), ".tsm") << entry.path();
    }
}

TEST(MenuLoad, TwoRunsRepeat) {
    const Runs& runs = Played();
    ASSERT_FALSE(runs.first.timedOut);
    ASSERT_FALSE(runs.second.timedOut);
    for (const char* name :
         {"menu.bmp", "escaped.bmp", "refused.bmp", "nothing.bmp", "mission.bmp", "back.bmp",
          "base.bmp", "eventlog.txt", "loadlog.txt", "savelog.txt", "save/save.ini",
          "save/mission.tsg", "save/game/save2/save.ini", "save/game/save2/mission.tsg"}) {
        EXPECT_EQ(runs.first.ReadText(name), runs.second.ReadText(name)) << name;
    }
}

} // namespace
