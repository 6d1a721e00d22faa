// The base's quick save and load given up: F2, then F3, each closed with Esc on the load/save
// screen without a slot chosen. The base comes back as it was and still answers its keys; no slot
// is written.
#include "road.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string kScript = std::string("wait 300\n") + road::kOnNewCampaign + R"(key RETURN tap
wait 300
move 320 100
wait 100
snap base.bmp
key F2 tap
wait 300
snap saving.bmp
key ESCAPE tap
wait 300
snap saved.bmp
key F3 tap
wait 300
key ESCAPE tap
wait 300
snap loaded.bmp
key HOME tap
wait 100
snap home.bmp
key ESCAPE tap
wait 300
key ESCAPE tap
wait 300
)";

int Differing(const rungame::Bmp& a, const rungame::Bmp& b) {
    int n = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            n += a.Pixel(x, y) == b.Pixel(x, y) ? 0 : 1;
        }
    }
    return n;
}

TEST(BaseQuickSave, GivenUpTheBaseGoesOnAsItWasAndNoSlotIsWritten) {
    const rungame::RunResult run = rungame::RunGame(kScript, {}, 120);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const rungame::Bmp base = run.ReadBmp("base.bmp");
    const rungame::Bmp saving = run.ReadBmp("saving.bmp");
    const rungame::Bmp saved = run.ReadBmp("saved.bmp");
    const rungame::Bmp loaded = run.ReadBmp("loaded.bmp");
    const rungame::Bmp home = run.ReadBmp("home.bmp");
    ASSERT_TRUE(base.ok && saving.ok && saved.ok && loaded.ok && home.ok);
    // The load/save screen covers the base while it is open.
    EXPECT_GT(Differing(base, saving), 640 * 480 / 4);
    // Given up, the base is back as it was, and Home still moves its view.
    EXPECT_EQ(Differing(base, saved), 0);
    EXPECT_EQ(Differing(base, loaded), 0);
    EXPECT_GT(Differing(base, home), 640 * 480 / 4);
    // Nothing saved: no slot of the base's quick save holds a file.
    int files = 0;
    const std::filesystem::path slots = std::filesystem::path(run.dir) / "save" / "game";
    if (std::filesystem::exists(slots)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(slots)) {
            files += entry.is_regular_file() ? 1 : 0;
        }
    }
    EXPECT_EQ(files, 0);
    // Esc leaves the base for the menu, and the menu's Esc quits.
    const std::string events = run.ReadText("eventlog.txt");
    const size_t base2 = events.find("RunBase");
    ASSERT_NE(base2, std::string::npos);
    EXPECT_NE(events.find("RunMainMenu", base2), std::string::npos);
}

} // namespace
