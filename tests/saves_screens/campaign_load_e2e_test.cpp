// The main menu's Load in the real program, headless, as a player meets it: Continue into the
// base of a working set the game's writers made, F2 keeps the base in the second holder, Esc back
// to the menu; Load cancelled three ways (Esc, no, yes with no holder chosen) leaves the menu as
// it was; Load of a campaign saved in a mission goes on in the mission (nobody of the company is
// left on its map: the Germans' turns, the lost mission's score and award screens, then the
// menu); Load of the base game goes on at the base. Two runs leave the same pictures, logs and
// files.
#include "frontend/campaign_working_set.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
wait 300
snap mission.bmp
wait 15000
key ESCAPE tap
wait 500
click 590 445
wait 500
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

// A campaign saved in a mission: the working set of an operation under way and the map its
// mission saved when it started (a first run of the game makes it: Continue, the map built).
void WriteCampaignSlot(const workingset::WorkingSet& campaign, const std::string& run) {
    campaign.CopyInto(run, "save/game/save1");
    rungame::RunResult first = rungame::RunGameIn(campaign.RunDirectory(), R"(wait 300
click 320 214
wait 1000
)");
    for (const auto& entry : fs::directory_iterator(first.Path("save"))) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 7 && name[0] == 'm' && entry.path().extension() == ".tsm") {
            fs::copy_file(entry.path(), fs::path(run) / "save/game/save1" / name,
                          fs::copy_options::overwrite_existing);
        }
    }
    std::ofstream(fs::path(run) / "save/game/save1/save.ini", std::ios::binary | std::ios::trunc)
        << "[SaveGame]\r\nSection=1\r\nDescription=Behind the hedge\r\n";
}

struct Runs {
    rungame::RunResult first;
    rungame::RunResult second;
    bool written = false;
};

Runs& Played() {
    static Runs* runs = [] {
        Runs* r = new Runs;
        workingset::WorkingSet base(0);
        workingset::WorkingSet campaign(1);
        r->written = base.written && campaign.written;
        for (rungame::RunResult* run : {&r->first, &r->second}) {
            const std::string dir = base.RunDirectory();
            WriteCampaignSlot(campaign, dir);
            *run = rungame::RunGameIn(dir, kScript, {}, 120);
        }
        return r;
    }();
    return *runs;
}

// Every occurrence of the line, in order, as offsets into the log.
std::vector<size_t> Occurrences(const std::string& log, const std::string& line) {
    std::vector<size_t> at;
    for (size_t i = log.find(line); i != std::string::npos; i = log.find(line, i + 1)) {
        at.push_back(i);
    }
    return at;
}

int Count(const rungame::Bmp& shot, rungame::Rgb colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            n += shot.Pixel(x, y) == colour;
        }
    }
    return n;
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
    // The load into the mission: the map the slot kept, no menu on the screen.
    EXPECT_NE(load.find("Loading game from transition map."), std::string::npos);
    const std::string events = run.ReadText("eventlog.txt");
    const rungame::Bmp mission = run.ReadBmp("mission.bmp");
    ASSERT_TRUE(mission.ok);
    EXPECT_FALSE(MenuWithLoadHighlighted(mission) == MenuWithLoadHighlighted(menu));

    // The mission lost, the award screen's exit brought the menu back with the operation over:
    // Continue grey.
    const size_t award = events.find("RunAwardScreen");
    ASSERT_NE(award, std::string::npos);
    EXPECT_NE(events.find("RunMainMenu", award), std::string::npos);
    const rungame::Bmp back = run.ReadBmp("back.bmp");
    ASSERT_TRUE(back.ok);
    EXPECT_GT(Count(back, rungame::Rgb{128, 128, 128}, 250, 205, 390, 223), 40);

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
