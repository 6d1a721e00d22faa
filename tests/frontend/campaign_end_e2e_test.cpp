// The end of a campaign operation in the real program, headless, from a working set the game's own
// writers made (a campaign under way with its stick of eighteen, no saved map): Continue starts
// the mission; nobody of the company is on the map, so the first turn change loses it; the score
// screen, the six pages of the award screen with three men each, the exit to the main menu, and
// the working campaign and mission gone. Two runs give the same pictures, logs and files.
#include "frontend/campaign_working_set.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rungame::CountColour;

// Continue (the menu's second entry), the Germans' turns on the map with nobody of the company
// on it (the wait leaves them time to finish on the working set's map), the lost mission's score
// screen, Esc to the award screen, its next page five times, the exit to the menu, Esc to quit.
const std::string kScript = R"(wait 300
click 320 214
wait 400
snap mission.bmp
wait 15000
snap score.bmp
key ESCAPE tap
wait 500
snap award0.bmp
click 612 392
wait 200
snap award1.bmp
click 612 392
wait 200
snap award2.bmp
click 612 392
wait 200
snap award3.bmp
click 612 392
wait 200
snap award4.bmp
click 612 392
wait 200
snap award5.bmp
click 612 392
wait 200
snap award5again.bmp
click 590 445
wait 500
snap menu.bmp
key ESCAPE tap
wait 300
)";

const char* const kAwardSnaps[] = {"award0.bmp", "award1.bmp", "award2.bmp",
                                   "award3.bmp", "award4.bmp", "award5.bmp"};

struct Runs {
    rungame::RunResult first;
    rungame::RunResult second;
    bool written = false;
};

Runs& Played() {
    // Kept to the end of the program, which then removes the runs' directories.
    static Runs runs = [] {
        Runs played;
        workingset::WorkingSet set(1);
        played.written = set.written;
        played.first = rungame::RunGameIn(set.RunDirectory(), kScript, {}, 120);
        played.second = rungame::RunGameIn(set.RunDirectory(), kScript, {}, 120);
        return played;
    }();
    return runs;
}

int Differing(const rungame::Bmp& a, const rungame::Bmp& b, int left, int top, int right,
              int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            n += !(a.Pixel(x, y) == b.Pixel(x, y));
        }
    }
    return n;
}

rungame::Bmp Still(const char* name) {
    return rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/" + name);
}

const rungame::Rgb kText{220, 220, 220};
constexpr int kRowTop[3] = {6, 165, 324};

TEST(CampaignEndRun, TheLostMissionGoesThroughTheScoreAndTheAwardsToTheMenu) {
    const Runs& runs = Played();
    ASSERT_TRUE(runs.written);
    const rungame::RunResult& run = runs.first;
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string events = run.ReadText("eventlog.txt");
    const size_t score = events.find("RunScoreScreen");
    const size_t award = events.find("RunAwardScreen");
    ASSERT_NE(score, std::string::npos) << events;
    ASSERT_NE(award, std::string::npos) << events;
    EXPECT_LT(score, award);
    EXPECT_NE(events.find("RunMainMenu", award), std::string::npos);

    // The score screen's heading and score line over the clipboard.
    const rungame::Bmp scoreShot = run.ReadBmp("score.bmp");
    const rungame::Bmp clipboard = Still("score.gef");
    ASSERT_TRUE(scoreShot.ok && clipboard.ok);
    EXPECT_GT(CountColour(scoreShot, 120, 35, 520, 90, kText), 200);
    EXPECT_EQ(CountColour(clipboard, 120, 35, 520, 90, kText), 0);

    // Each page shows its three men: a portrait, an insignia and a name on every row, and other
    // men than the page before.
    const rungame::Bmp citation = Still("awards.gef");
    ASSERT_TRUE(citation.ok);
    rungame::Bmp previous;
    for (const char* name : kAwardSnaps) {
        const rungame::Bmp page = run.ReadBmp(name);
        ASSERT_TRUE(page.ok) << name;
        for (int row = 0; row < 3; ++row) {
            const int top = kRowTop[row];
            EXPECT_GT(Differing(page, citation, 12, top, 120, top + 140), 3000)
                << name << " portrait of row " << row;
            EXPECT_GT(CountColour(page, 160, top, 420, top + 30, kText), 80)
                << name << " name of row " << row;
            EXPECT_GT(CountColour(page, 133, top + 54, 420, top + 100, kText), 150)
                << name << " status lines of row " << row;
            if (previous.ok) {
                EXPECT_GT(Differing(page, previous, 12, top, 120, top + 140), 1000)
                    << name << " shows the same man as the page before on row " << row;
            }
        }
        previous = page;
    }
    // The third page's middle man has a long name and his score medal beside the wound medal:
    // the name stays clear of both.
    const rungame::Bmp third = run.ReadBmp("award2.bmp");
    EXPECT_EQ(CountColour(third, 354, 166, 427, 195, kText), 0);
    EXPECT_GT(CountColour(third, 180, 166, 353, 195, kText), 80);
    // Past the last page the next arrow does nothing.
    EXPECT_EQ(run.ReadText("award5.bmp"), run.ReadText("award5again.bmp"));

    // Back at the main menu, the operation over: no working campaign or mission, Continue grey.
    EXPECT_FALSE(run.Exists("save/campaign.sav"));
    EXPECT_FALSE(run.Exists("save/mission.tsg"));
    const rungame::Bmp menu = run.ReadBmp("menu.bmp");
    ASSERT_TRUE(menu.ok);
    EXPECT_GT(CountColour(menu, 250, 205, 390, 223, rungame::Rgb{128, 128, 128}), 40);
}

TEST(CampaignEndRun, TwoRunsRepeat) {
    const Runs& runs = Played();
    ASSERT_FALSE(runs.first.timedOut);
    ASSERT_FALSE(runs.second.timedOut);
    std::vector<std::string> names = {"score.bmp",    "award5again.bmp", "menu.bmp",
                                      "eventlog.txt", "loadlog.txt",     "savelog.txt",
                                      "save/save.ini"};
    names.insert(names.end(), std::begin(kAwardSnaps), std::end(kAwardSnaps));
    for (const std::string& name : names) {
        EXPECT_EQ(runs.first.ReadText(name), runs.second.ReadText(name)) << name;
    }
    std::vector<std::string> firstFiles, secondFiles;
    for (const auto& entry : fs::directory_iterator(runs.first.Path("save"))) {
        firstFiles.push_back(entry.path().filename().string());
    }
    for (const auto& entry : fs::directory_iterator(runs.second.Path("save"))) {
        secondFiles.push_back(entry.path().filename().string());
    }
    std::sort(firstFiles.begin(), firstFiles.end());
    std::sort(secondFiles.begin(), secondFiles.end());
    EXPECT_EQ(firstFiles, secondFiles);
    for (const std::string& name : firstFiles) {
        if (!fs::is_directory(runs.first.Path("save/" + name))) {
            EXPECT_EQ(runs.first.ReadText("save/" + name), runs.second.ReadText("save/" + name))
                << name;
        }
    }
}

} // namespace
