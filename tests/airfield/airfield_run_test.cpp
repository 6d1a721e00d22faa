// The airfield in the real program, headless, as a new player reaches it: a new campaign, the
// stick chosen at the base, Home, the airfield's edge pointed at and clicked; a man seated by
// hand and freed, everyone at random, the seating saved to a slot, two men freed and the slot
// loaded back; left for the base, whose quick save and Esc then behave as the base's own; the
// campaign continued, the airfield opened again and the launch. The files left and the pictures
// are checked, and a second run must give the same pictures.
#include "campaign/base/airfield_screen.h"
#include "model/scenario/mission.h"
#include "road.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using rungame::Bmp;
using rungame::CountPixels;
using rungame::Rgb;

std::string Click(POINT p) {
    return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 60\n";
}
std::string RightClick(POINT p) {
    return "rclick " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 60\n";
}
POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
POINT Seat(int s) {
    return Centre(kAirfieldSeatTable[s].click);
}

const std::string kScript =
    std::string("wait 300\n") + road::kOnNewCampaign + "key RETURN tap\nwait 300\n" +
    // The stick chosen and kitted, then the panorama's left end and the airfield's edge.
    road::kCompleteTheStick + road::kKitTheStick +
    "wait 200\nmove 80 370\nwait 100\nsnap label.bmp\n" + Click({80, 370}) +
    "wait 300\nmove 600 180\nwait 60\nsnap open.bmp\n" +
    // Man 0 into seat 3, then freed.
    Click(Centre(AirfieldSlotRect(0))) + Click(Seat(3)) +
    "move 600 180\nwait 60\nsnap seat3.bmp\n" + RightClick(Seat(3)) +
    // Everyone at random.
    Click(Centre(kAirfieldAutoSeatRect)) + "move 480 440\nwait 60\nsnap auto.bmp\n" +
    // Saved to slot 5.
    Click(Centre(kAirfieldSaveRect)) + "wait 200\n" + Click({100, 354}) +
    "type Chalk\nkey RETURN tap\nwait 300\n" +
    // Two freed, slot 5 loaded back.
    RightClick(Seat(0)) + RightClick(Seat(17)) + "move 600 180\nwait 60\nsnap two.bmp\n" +
    Click(Centre(kAirfieldLoadRect)) + "wait 200\n" + Click({100, 354}) + Click({528, 444}) +
    "wait 300\nmove 600 180\nwait 60\nsnap loaded.bmp\n" +
    // Left: the base. Its quick save into slot 2, then Esc: the main menu.
    Click(Centre(kAirfieldLeaveRect)) + "wait 300\nkey F2 tap\nwait 300\n" + Click({100, 262}) +
    "type Seated\nkey RETURN tap\nwait 300\nkey ESCAPE tap\nwait 300\nsnap menu.bmp\n" +
    // Continue: the base, the airfield, the launch.
    road::kOnNewCampaign + "key DOWN tap\nwait 60\nkey RETURN tap\nwait 300\n" +
    "key HOME tap\nwait 200\n" + Click({80, 370}) + "wait 300\n" +
    Click(Centre(kAirfieldLaunchRect)) + "wait 500\nsnap after.bmp\n";

int Red(const Bmp& shot, int s) {
    const POINT p = kAirfieldSeatTable[s].number;
    return CountPixels(shot, p.x - 12, p.y - 11, p.x + 12, p.y + 11,
                       [](const Rgb& c) { return c.r == 220 && c.g == 0 && c.b == 0; });
}
int Yellow(const Bmp& shot, int n) {
    const RECT r = AirfieldSlotRect(n);
    return CountPixels(shot, r.left + 22, r.top + 31, r.left + 40, r.top + 50,
                       [](const Rgb& c) { return c.r == 255 && c.g == 255 && c.b == 0; });
}
int Lamp(const Bmp& shot, bool green) {
    return CountPixels(shot, 459, 437, 467, 445, [green](const Rgb& c) {
        return green ? (c.g > 150 && c.r < 110 && c.b < 110) : (c.r > 150 && c.g < 90 && c.b < 90);
    });
}

TEST(AirfieldRun, FromTheBaseThroughSeatingSaveLoadAndLeavingToTheLaunch) {
    const rungame::RunResult run = rungame::RunGame(kScript);
    ASSERT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");
    const std::string events = run.ReadText("eventlog.txt");
    // Opened twice from the base; the launch ends in the drop flight.
    size_t opened = 0;
    for (size_t at = events.find("RunAirfield"); at != std::string::npos;
         at = events.find("RunAirfield", at + 1)) {
        ++opened;
    }
    EXPECT_EQ(opened, 2u);
    // Left to the base, whose Esc then pops the base alone: the main menu, whose Continue brings
    // the base back.
    size_t at = 0;
    for (const char* step : {"RunAirfield", "RunBase", "RunMainMenu", "RunBase", "RunAirfield"}) {
        at = events.find(step, at);
        ASSERT_NE(at, std::string::npos) << step;
        at += 1;
    }
    // The launch hands the stick to the drop flight.
    EXPECT_NE(events.find("RunInflight", at), std::string::npos);

    const Bmp label = run.ReadBmp("label.bmp");
    const Bmp open = run.ReadBmp("open.bmp");
    const Bmp seat3 = run.ReadBmp("seat3.bmp");
    const Bmp automatic = run.ReadBmp("auto.bmp");
    const Bmp two = run.ReadBmp("two.bmp");
    const Bmp loaded = run.ReadBmp("loaded.bmp");
    ASSERT_TRUE(label.ok && open.ok && seat3.ok && automatic.ok && two.ok && loaded.ok);
    // The airfield's still behind the stick: its board differs from the base's panorama.
    int changed = 0;
    for (int y = 120; y < 210; y += 3) {
        for (int x = 170; x < 630; x += 3) {
            changed += label.Pixel(x, y) == open.Pixel(x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(changed, 2000);
    for (int s = 0; s < 18; ++s) {
        EXPECT_EQ(Red(open, s), 0) << s;
    }
    EXPECT_GT(Lamp(open, false), 20);
    // A free seat shows the still's empty seat; a taken one the seated man over it.
    const Bmp still = run.ReadBmp("stills/airfield.gef");
    ASSERT_TRUE(still.ok);
    const RECT seat5 = kAirfieldSeatTable[5].click;
    const auto differ = [&](const Bmp& shot) {
        int n = 0;
        for (int y = seat5.top; y <= seat5.bottom; ++y) {
            for (int x = seat5.left; x <= seat5.right; ++x) {
                n += shot.Pixel(x, y) == still.Pixel(x, y) ? 0 : 1;
            }
        }
        return n;
    };
    EXPECT_EQ(differ(open), 0);
    EXPECT_GT(Red(seat3, 3), 15);
    EXPECT_GT(Yellow(seat3, 0), 10);
    for (int s = 0; s < 18; ++s) {
        EXPECT_GT(Red(automatic, s), 10) << s;
        EXPECT_GT(Red(loaded, s), 10) << s;
    }
    EXPECT_GT(Lamp(automatic, true), 20);
    EXPECT_GT(differ(automatic), 300);
    EXPECT_EQ(Red(two, 0), 0);
    EXPECT_EQ(Red(two, 17), 0);

    EXPECT_EQ(fs::file_size(run.Path("save/airfield/5.sav")), 21876u);
    // The quick save after the load holds the whole stick seated, each man on a seat of his own.
    Mission saved(0);
    const fs::path here = fs::current_path();
    fs::current_path(run.dir);
    const int loadedMission = saved.Load("save\\game\\save3\\mission.tsg");
    fs::current_path(here);
    ASSERT_EQ(loadedMission, 0);
    std::set<i32> seats;
    for (int n = 0; n < kStickSize; ++n) {
        ASSERT_GE(saved.chosen[n], 0);
        seats.insert(saved.slots[saved.chosen[n]].seat);
    }
    EXPECT_EQ(seats.size(), 18u);
    EXPECT_EQ(*seats.begin(), 0);
    EXPECT_EQ(*seats.rbegin(), 17);

    // The same run again: the same pictures.
    const rungame::RunResult again = rungame::RunGame(kScript);
    for (const char* name : {"open.bmp", "auto.bmp", "loaded.bmp", "after.bmp"}) {
        EXPECT_EQ(run.ReadText(name), again.ReadText(name)) << name;
    }
}

} // namespace
