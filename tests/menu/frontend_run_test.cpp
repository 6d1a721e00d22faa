// The front end as a new player meets it: the real program, headless, driven by scripts. The first
// menu (the highlight and its stars, grey Continue and Save, the disclaimer that later goes), Esc
// to quit; the road to a practice mission and back to a menu with Continue and Save on (Print
// Screen on its screens); Credits:
// the intro, the credits and the dedication in turn, then the menu again. Each script runs twice
// and must leave the same pictures and logs.
#include "road.h"
#include "run_game.h"
#include "tactical_infobar/started_game.h"
#include "tools/movie_clips.h"
#include "tools/smacker_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using rungame::CountColour;

const rungame::Rgb kYellow{255, 255, 0};

// The stars' gold.
bool Gold(const rungame::Rgb& c) {
    return c.r > 200 && c.g > 150 && c.b < 120;
}
const rungame::Rgb kGrey{128, 128, 128};
const rungame::Rgb kLabel{220, 220, 220};

// The middle row of entry i on the menu, as the entry fonts lay them out.
int EntryRow(int i) {
    return 187 + 27 * i;
}

int CountGold(const rungame::Bmp& shot, int left, int top, int right, int bottom) {
    return rungame::CountPixels(shot, left, top, right, bottom, Gold);
}

int CountEntry(const rungame::Bmp& shot, rungame::Rgb colour, int i) {
    return CountColour(shot, 250, EntryRow(i) - 9, 390, EntryRow(i) + 9, colour);
}

size_t Find(const std::string& text, const std::string& line, size_t from = 0) {
    return text.find(line, from);
}

// The lines appear in this order.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = Find(log, line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found + line.size();
    }
}

void ExpectSameRuns(const std::string& script, const std::vector<std::string>& snaps) {
    rungame::RunResult first = rungame::RunGame(script);
    rungame::RunResult second = rungame::RunGame(script);
    for (const std::string& name : snaps) {
        const std::string a = first.ReadText(name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == second.ReadText(name)) << name;
    }
    EXPECT_EQ(first.ReadText("eventlog.txt"), second.ReadText("eventlog.txt"));
}

const std::string kFirstMenu = std::string("wait 300\n") + road::kOnNewCampaign + R"(snap first.bmp
wait 6000
snap later.bmp
key ESCAPE tap
)";

TEST(FrontEndRun, TheFirstMenuAndEscToQuit) {
    rungame::RunResult run = rungame::RunGame(kFirstMenu);
    EXPECT_EQ(run.exitCode, 0);
    const rungame::Bmp first = run.ReadBmp("first.bmp");
    ASSERT_TRUE(first.ok);
    // New campaign highlighted with a star either side; Continue and Save grey, Load lit.
    EXPECT_GT(CountEntry(first, kYellow, 0), 60);
    EXPECT_GT(CountGold(first, 200, EntryRow(0) - 14, 254, EntryRow(0) + 14), 20);
    EXPECT_GT(CountGold(first, 386, EntryRow(0) - 14, 440, EntryRow(0) + 14), 20);
    EXPECT_GT(CountEntry(first, kGrey, 1), 40);
    EXPECT_GT(CountEntry(first, kGrey, 3), 40);
    EXPECT_EQ(CountEntry(first, kLabel, 1), 0);
    EXPECT_GT(CountEntry(first, kLabel, 2), 40);
    // The disclaimer shows at first and is gone three hundred frames later.
    EXPECT_GT(CountColour(first, 100, 464, 540, 479, kGrey), 60);
    const rungame::Bmp later = run.ReadBmp("later.bmp");
    EXPECT_EQ(CountColour(later, 100, 464, 540, 479, kGrey), 0);
    const rungame::Bmp still = rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/main.gef");
    int differing = 0;
    for (int y = 464; y < 480; ++y) {
        for (int x = 100; x <= 540; ++x) {
            differing += !(later.Pixel(x, y) == still.Pixel(x, y));
        }
    }
    EXPECT_EQ(differing, 0);
    const std::string log = run.ReadText("eventlog.txt");
    ExpectInOrder(log, {"RunMainMenu", "RunMainMenu finished", "RunScreens finished"});
    ExpectSameRuns(kFirstMenu, {"first.bmp", "later.bmp"});
}

const std::string kRoad = std::string(road::kToTraining) + R"(snap training.bmp
key SNAPSHOT tap
wait 50
click 480 445
wait 2000
key F12 tap
wait 1500
key ESCAPE tap
wait 500
snap base.bmp
key SNAPSHOT tap
wait 50
key ESCAPE tap
wait 500
snap menu.bmp
key ESCAPE tap
wait 500
)";

TEST(FrontEndRun, TheRoadToAPracticeMissionAndBack) {
    rungame::RunResult run = rungame::RunGame(kRoad, {}, 120);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    // The training selection: the first title selected, its mini-map beside the list.
    const rungame::Bmp training = run.ReadBmp("training.bmp");
    ASSERT_TRUE(training.ok);
    EXPECT_GT(CountColour(training, 332, 119, 500, 135, kYellow), 30);
    // Read from the data set's folder: the game's files are read within the working directory.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(ZAN_DATA_DIR);
    const infobartest::PackPicture mini = infobartest::DecodeEntry("stills/train00.gpk", 0);
    std::filesystem::current_path(here);
    ASSERT_TRUE(mini.ok);
    int same = 0;
    for (int y = 0; y < mini.height; ++y) {
        for (int x = 0; x < mini.width; ++x) {
            const infobartest::Colour c = mini.OwnColour(x, y);
            same += training.Pixel(430 + x, 13 + y) == rungame::Rgb{c.r, c.g, c.b};
        }
    }
    EXPECT_GT(same, mini.width * mini.height * 9 / 10);
    // Back at the base after the score screen, the stick still chosen.
    const rungame::Bmp base = run.ReadBmp("base.bmp");
    // Print Screen wrote what each screen showed.
    for (const auto& [name, shown] :
         {std::pair{"scr0.bmp", &training}, std::pair{"scr1.bmp", &base}}) {
        const rungame::Bmp shot = run.ReadBmp(name);
        ASSERT_TRUE(shot.ok) << name;
        int differing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                differing += !(shot.Pixel(x, y) == shown->Pixel(x, y));
            }
        }
        EXPECT_LT(differing, 640 * 480 / 100) << name;
    }
    // The base shows its panorama where the road left it, at the jump tower's end.
    const rungame::Bmp panorama =
        rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/baseover.gef");
    ASSERT_TRUE(panorama.ok);
    int shown = 0;
    for (int y = 0; y < 480; y += 4) {
        for (int x = 0; x < 640; x += 4) {
            shown += base.Pixel(x, y) == panorama.Pixel(x, y);
        }
    }
    EXPECT_GT(shown, 160 * 120 * 95 / 100);
    // The menu again, with the Mission in memory: Continue and Save are on.
    const rungame::Bmp menu = run.ReadBmp("menu.bmp");
    EXPECT_EQ(CountEntry(menu, kGrey, 1), 0);
    EXPECT_EQ(CountEntry(menu, kGrey, 3), 0);
    EXPECT_GT(CountEntry(menu, kLabel, 1), 40);
    EXPECT_GT(CountEntry(menu, kLabel, 3), 40);
    ExpectInOrder(run.ReadText("eventlog.txt"),
                  {"RunMainMenu", "New campaign", "RunMainMenu finished", "RunBase",
                   "RunRosterScreen", "RunTrainingScreen", "Training started: scenario 0",
                   "RunScoreScreen", "RunBase", "RunMainMenu", "RunMainMenu finished"});
    ExpectSameRuns(kRoad, {"training.bmp", "base.bmp", "menu.bmp"});
}

// The fewest sampled pixels of the shot that differ from any frame of the clip shown at (x, y).
int BestFrameMismatch(const rungame::Bmp& shot, const movies::ClipSpec& spec, int px, int py) {
    int best = 1 << 30;
    for (int f = 0; f < spec.frames; ++f) {
        const std::vector<uint8_t> pixels = movies::ClipPixels(spec, f);
        const std::vector<uint8_t> pal = movies::ClipPalette(spec, f);
        int mismatches = 0;
        for (int y = 0; y < spec.height; y += 7) {
            for (int x = 0; x < spec.width; x += 7) {
                const int i = pixels[static_cast<size_t>(y) * spec.width + x];
                const rungame::Rgb shown = shot.Pixel(px + x, py + y);
                mismatches += std::abs(shown.r - smk::Expand6(pal[i * 3])) > 8 ||
                              std::abs(shown.g - smk::Expand6(pal[i * 3 + 1])) > 8 ||
                              std::abs(shown.b - smk::Expand6(pal[i * 3 + 2])) > 8;
            }
        }
        best = std::min(best, mismatches);
    }
    return best;
}

const movies::ClipSpec& Clip(const std::string& name) {
    for (const movies::ClipSpec& spec : movies::Clips()) {
        if (name == spec.fileName) {
            return spec;
        }
    }
    return movies::Clips().front();
}

const std::string kCredits = std::string("wait 300\n") + road::kOnNewCampaign + R"(key UP tap
wait 50
key UP tap
wait 50
key RETURN tap
wait 600
snap intro.bmp
key ESCAPE tap
wait 400
snap credits.bmp
key SPACE tap
wait 300
move 560 440
wait 100
snap dedication.bmp
key ESCAPE tap
wait 300
snap back.bmp
key ESCAPE tap
wait 300
)";

TEST(FrontEndRun, CreditsPlayTheIntroTheCreditsAndTheDedication) {
    rungame::RunResult run = rungame::RunGame(kCredits);
    EXPECT_EQ(run.exitCode, 0);
    const rungame::Bmp intro = run.ReadBmp("intro.bmp");
    ASSERT_TRUE(intro.ok);
    // The intro at (0, 60) below cleared rows; the credits at (0, 0).
    EXPECT_EQ(CountColour(intro, 0, 0, 639, 59, rungame::Rgb{0, 0, 0}), 640 * 60);
    EXPECT_LT(BestFrameMismatch(intro, Clip("Zan-Open.smk"), 0, 60), 40);
    EXPECT_LT(BestFrameMismatch(run.ReadBmp("credits.bmp"), Clip("credits.smk"), 0, 0), 40);
    // The dedication's text, and the exit's hint under the pointer.
    const rungame::Bmp dedication = run.ReadBmp("dedication.bmp");
    EXPECT_GT(CountColour(dedication, 100, 100, 540, 380, kLabel), 200);
    EXPECT_GT(CountColour(dedication, 545, 468, 639, 479, kLabel), 10);
    // The menu returns with Credits still highlighted.
    EXPECT_GT(CountEntry(run.ReadBmp("back.bmp"), kYellow, 7), 40);
    ExpectInOrder(run.ReadText("eventlog.txt"),
                  {"RunMainMenu", "RunMainMenu finished", "Zan-Open.smk", "credits.smk",
                   "RunDedication", "RunMainMenu", "RunMainMenu finished"});
    ExpectSameRuns(kCredits, {"intro.bmp", "credits.bmp", "dedication.bmp", "back.bmp"});
}

} // namespace
