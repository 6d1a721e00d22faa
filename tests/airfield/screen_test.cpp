// The airfield screen on a started game, headless, each case in a process of its own: the runner
// driven by window messages as the player's hand gives them, with Print Screen shots read back;
// the controls' order, the kit list, the panel figures and an unreadable soldier file checked on
// the built screen; the load and save buttons through the load/save screen; the launch and the
// leaving, and what the base's keys do afterwards.
#include "airfield/airfield_setup.h"
#include "campaign/base/airfield_screen.h"
#include "campaign/base/airfield_seating.h"
#include "campaign/base/base.h"
#include "campaign/base/base_rooms.h"
#include "campaign/frontend/main_menu.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gwindow.h"
#include "engine/display/gsi.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/list_box.h"
#include "engine/ui/regions.h"
#include "menu/check.h"
#include "menu/menu_fixture.h"
#include "model/scenario/mission.h"
#include "platform/win32.h"
#include "hand.h"
#include "run_game.h"
#include "tactical/info_bar_common.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rungame::Bmp;
using rungame::CountPixels;
using rungame::Rgb;

// The hand, with the airfield's seats and list entries to aim at.
struct Hand : testhand::Hand {
    void ClickSeat(i32 s) { Click(Centre(kAirfieldSeatTable[s].click)); }
    void RightClickSeat(i32 s) {
        const RECT& r = kAirfieldSeatTable[s].click;
        RightClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickEntry(i32 n) { Click(Centre(AirfieldSlotRect(n))); }
};

// The load/save screen's slot 5 and its yes button.
constexpr i32 kSlot5X = 100, kSlot5Y = 354;
constexpr i32 kYesX = 528, kYesY = 444;

// A started game with a Mission whose stick is the first eighteen available men, the folders the
// cases change of their own.
void Start() {
    alarm(90);
    frontendtest::StartGame({"data"});
    fs::create_directories("save/airfield");
    EnterTrueColour();
    currentMission = new Mission(0);
    ChoosePracticeStick();
}

// The airfield run above the main menu and the base until the posted hand ends it.
void RunAboveBase() {
    ClearScreenStack();
    PushScreen(RunMainMenu);
    PushScreen(RunBase);
    PushScreen(RunAirfield);
    RunAirfield();
}

SoldierSlot& Entry(int n) {
    return currentMission->slots[currentMission->chosen[n]];
}

// The pixels of a rectangle that match.
int Count(const Bmp& shot, const RECT& r, const std::function<bool(const Rgb&)>& match) {
    return CountPixels(shot, r.left, r.top, r.right, r.bottom, match);
}
bool Is(const Rgb& a, int r, int g, int b) {
    return a.r == r && a.g == g && a.b == b;
}
bool Reddish(const Rgb& p) {
    return p.r > 150 && p.g < 90 && p.b < 90;
}
bool Greenish(const Rgb& p) {
    return p.g > 150 && p.r < 110 && p.b < 110;
}
bool Greyish(const Rgb& p) {
    return std::abs(p.r - p.g) < 10 && std::abs(p.g - p.b) < 10;
}

// The box around a seat's number point, and around the yellow number on entry n's portrait.
RECT NumberBox(int s) {
    const POINT p = kAirfieldSeatTable[s].number;
    return RECT{p.x - 12, p.y - 11, p.x + 12, p.y + 11};
}
RECT PortraitNumberBox(int n) {
    const RECT r = AirfieldSlotRect(n);
    return RECT{r.left + 22, r.top + 31, r.left + 40, r.top + 50};
}
// The launch button's lamp and the auto-seat button's face.
constexpr RECT kLamp = {459, 437, 467, 445};
constexpr RECT kAutoSeatFace = {350, 422, 360, 428};

int Red(const Bmp& shot, int seat) {
    return Count(shot, NumberBox(seat), [](const Rgb& p) { return Is(p, 220, 0, 0); });
}
int Yellow(const Bmp& shot, int entry) {
    return Count(shot, PortraitNumberBox(entry), [](const Rgb& p) { return Is(p, 255, 255, 0); });
}

void Play() {
    TempDir dir;
    Start();
    Hand hand;
    // Nobody seated: the launch unavailable (red lamp), auto-seat at rest.
    hand.Move(480, 440);
    hand.Key(VK_SNAPSHOT); // scr0
    // Pick man 0, seat him in seat 3: its number on the seat and on his portrait.
    hand.ClickEntry(0);
    hand.ClickSeat(3);
    hand.Move(600, 200);
    hand.Key(VK_SNAPSHOT); // scr1
    // Freed by the right button; then everyone at random.
    hand.RightClickSeat(3);
    hand.Move(600, 200);
    hand.Key(VK_SNAPSHOT); // scr2
    hand.Click(390, 440);
    hand.Move(480, 440);
    hand.Key(VK_SNAPSHOT); // scr3: launch lit
    hand.Key(VK_ESCAPE);
    RunAboveBase();

    FE_CHECK(screenStackDepth == 2 && screenStack[1] == RunBase);
    // The table's handlers went with the screen: the base's keys are the base's.
    FE_CHECK(eventHandlers.handlers[WM_KEYUP] == nullptr);
    FE_CHECK(eventHandlers.handlers[WM_MOUSEMOVE] == nullptr);
    FE_CHECK(controlList.Count() == 0);

    const Bmp none = rungame::ReadBmpFile("scr0.bmp");
    const Bmp one = rungame::ReadBmpFile("scr1.bmp");
    const Bmp freed = rungame::ReadBmpFile("scr2.bmp");
    const Bmp all = rungame::ReadBmpFile("scr3.bmp");
    FE_CHECK(none.ok && one.ok && freed.ok && all.ok);
    FE_CHECK(Count(none, kLamp, Reddish) > 20);
    FE_CHECK(Count(none, kAutoSeatFace, Greyish) < 10);
    for (int s = 0; s < kStickSize; ++s) {
        FE_CHECK(Red(none, s) == 0);
        FE_CHECK(Yellow(none, s) == 0);
    }
    FE_CHECK(Red(one, 3) > 15);
    FE_CHECK(Yellow(one, 0) > 10);
    FE_CHECK(Red(one, 2) == 0 && Yellow(one, 1) == 0);
    // The current man moved on to entry 1: outlined in yellow.
    const RECT e1 = AirfieldSlotRect(1);
    FE_CHECK(Is(one.Pixel(e1.left, e1.top + 20), 255, 255, 0));
    FE_CHECK(Red(freed, 3) == 0 && Yellow(freed, 0) == 0);
    // All seated: every seat numbered, every portrait numbered with its man's seat, the launch
    // lit (green), auto-seat unavailable (grey).
    std::set<i32> seats;
    for (int n = 0; n < kStickSize; ++n) {
        seats.insert(Entry(n).seat);
        FE_CHECK(Red(all, n) > 10);
        FE_CHECK(Yellow(all, n) > 5);
    }
    FE_CHECK(seats.size() == 18 && *seats.begin() == 0 && *seats.rbegin() == 17);
    FE_CHECK(Count(all, kLamp, Greenish) > 20);
    FE_CHECK(Count(all, kAutoSeatFace, Greyish) > 50);
    std::exit(frontendtest::ok ? 0 : 1);
}

// Draws one frame and writes it to a file.
Bmp Shot(const char* name) {
    airfieldSurface->Lock();
    DrawAirfield();
    airfieldSurface->Unlock();
    DrawAirfieldTexts();
    airfieldSurface->SaveBmp(name);
    return rungame::ReadBmpFile(name);
}

void Panels() {
    TempDir dir;
    Start();
    // Entry 0 carries more than his capacity; entry 1 nothing; entry 2 a mixed kit; entry 4's
    // soldier file is missing.
    Entry(0).kit.weightInUse = Entry(0).kit.capacity + 7;
    Entry(1).kit.Clear();
    Inventory& mixed = Entry(2).kit;
    mixed.Clear();
    mixed.AddEquipment(0, 1);
    mixed.AddEquipment(21, 3);
    mixed.AddWeapon(0, 1);
    mixed.AddWeapon(35, 2);
    mixed.AddClips(12, 5); // clips are not listed
    const i32 missingPlace = currentMission->chosen[4];
    char missing[32];
    std::snprintf(missing, sizeof(missing), "data/soldier%02d.dat", missingPlace + 1);
    fs::remove(missing);
    BuildAirfieldAsRunner(-1);

    // The control list: the eighteen entries, load, save, the eighteen seats, leave, launch,
    // auto-seat, the kit list.
    std::vector<Control*> expected(airfieldSlotRegions, airfieldSlotRegions + kStickSize);
    expected.push_back(airfieldLoadRegion);
    expected.push_back(airfieldSaveRegion);
    expected.insert(expected.end(), airfieldSeatRegions, airfieldSeatRegions + kStickSize);
    for (Control* c :
         {static_cast<Control*>(airfieldLeaveRegion), static_cast<Control*>(airfieldLaunchRegion),
          static_cast<Control*>(airfieldAutoSeatRegion), static_cast<Control*>(airfieldKitList)}) {
        expected.push_back(c);
    }
    std::vector<Control*> listed;
    for (Control* c = controlList.head; c; c = c->next) {
        listed.push_back(c);
    }
    FE_CHECK(listed == expected);
    // The regions carry the table's rectangles.
    for (int s = 0; s < kStickSize; ++s) {
        const RECT r = airfieldSeatRegions[s]->GetRect();
        const RECT t = kAirfieldSeatTable[s].click;
        FE_CHECK(r.left == t.left && r.top == t.top && r.right == t.right && r.bottom == t.bottom);
    }
    FE_CHECK(airfieldSlotRegions[9]->GetRect().left == 6 && airfieldSlotRegions[9]->top == 60 &&
             airfieldSlotRegions[17]->right == 47 + 70 * 8 &&
             airfieldSlotRegions[17]->bottom == 112);

    // Kit lists: weapons first, highest kind on top, then equipment; names only.
    struct Listing {
        int entry;
        std::vector<std::string> lines;
    };
    const std::vector<Listing> listings = {
        {2,
         {airfieldWeaponNames[35].Text(), airfieldWeaponNames[0].Text(),
          airfieldEquipmentNames[21].Text(), airfieldEquipmentNames[0].Text()}},
        {1, {}},
    };
    for (const Listing& l : listings) {
        AirfieldSelectSlot(l.entry);
        AirfieldListInventory();
        FE_CHECK(airfieldKitList->count == static_cast<i32>(l.lines.size()));
        for (size_t i = 0; i < l.lines.size(); ++i) {
            const String* line = airfieldKitList->GetLine(static_cast<i32>(i));
            FE_CHECK(line && l.lines[i] == line->Text());
        }
    }
    FE_CHECK(!airfieldWeaponNames[35].IsEmpty() && !airfieldEquipmentNames[21].IsEmpty());
    // An empty stick entry empties the list too.
    currentMission->chosen[5] = -1;
    AirfieldSelectSlot(5);
    AirfieldListInventory();
    FE_CHECK(airfieldKitList->count == 0);
    AirfieldRefreshPortraits(); // the stick rebuilt from the slots

    // Panel figures: the file's figures, zeros for the missing file (its portrait still drawn);
    // the excess load in red.
    FE_CHECK(airfieldFigures[0].shootingSkill > 0 && airfieldFigures[0].throwingSkill > 0);
    FE_CHECK(airfieldFigures[4].shootingSkill == 0 && airfieldFigures[4].skillFlags == 0 &&
             airfieldFigures[4].fileMorale == 0);
    FE_CHECK(airfieldPortraits[4].count == 1);
    const Bmp shot = Shot("panels.bmp");
    const RECT spare0 = {45, 31, 66, 44};
    const RECT spare1 = {115, 31, 136, 44};
    FE_CHECK(Count(shot, spare0, [](const Rgb& p) { return Is(p, 255, 0, 0); }) > 5);
    FE_CHECK(Count(shot, spare1, [](const Rgb& p) { return Is(p, 255, 0, 0); }) == 0);
    FE_CHECK(Count(shot, spare1, [](const Rgb& p) { return Is(p, 220, 220, 220); }) > 5);
    // The portrait of the man without a file is drawn: not the empty frame of the still.
    const RECT portrait4 = {4 * 70 + 10, 10, 4 * 70 + 40, 50};
    Bmp still = rungame::ReadBmpFile("stills/airfield.gef");
    int differs = 0;
    for (int y = portrait4.top; y <= portrait4.bottom; ++y) {
        for (int x = portrait4.left; x <= portrait4.right; ++x) {
            differs += shot.Pixel(x, y) == still.Pixel(x, y) ? 0 : 1;
        }
    }
    FE_CHECK(differs > 300);

    // No man chosen: auto-seat unavailable, the launch too.
    for (SoldierSlot& slot : currentMission->slots) {
        if (slot.slotStatus == kPlaceChosen) {
            slot.slotStatus = kPlaceAvailable;
        }
    }
    currentMission->chosenCount = 0;
    AirfieldRefreshPortraits();
    FE_CHECK(airfieldCanAutoSeat == 0 && airfieldCanLaunch == 0);
    const Bmp empty = Shot("empty.bmp");
    FE_CHECK(Count(empty, kAutoSeatFace, Greyish) > 50);
    FE_CHECK(Count(empty, kLamp, Reddish) > 20);
    // A chosen count beyond the stick from a file: no more than eighteen entries drawn.
    currentMission->chosenCount = 200;
    Shot("count.bmp");
    DestroyAirfieldForm();
    FE_CHECK(controlList.Count() == 0 && eventHandlers.handlers[WM_KEYUP] == nullptr);
    std::exit(frontendtest::ok ? 0 : 1);
}

// On a card without 24-bit modes the screen keeps the base's 16 bits: the still converted, the
// pictures and numbers drawn in that depth.
void SixteenBits() {
    TempDir dir;
    setenv("ZAN_NO24", "1", 1);
    Start();
    FE_CHECK(no24BitMode != 0);
    BuildAirfieldAsRunner(-1);
    FE_CHECK(airfieldSurface == &screen16 && airfieldWork->BytesPerPixel() == 2 &&
             airfieldBackground->BytesPerPixel() == 2);
    AirfieldAutoSeat();
    AirfieldRefreshPortraits();
    airfieldHover = 1;
    const Bmp shot = Shot("sixteen.bmp");
    const Bmp still = rungame::ReadBmpFile("stills/airfield.gef");
    const Rgb a = shot.Pixel(200, 160);
    const Rgb b = still.Pixel(200, 160);
    FE_CHECK(std::abs(a.r - b.r) < 9 && std::abs(a.g - b.g) < 9 && std::abs(a.b - b.b) < 9);
    FE_CHECK(Count(shot, kLamp, Greenish) > 20);
    FE_CHECK(Count(shot, NumberBox(9), Reddish) > 10);
    DestroyAirfieldForm();
    std::exit(frontendtest::ok ? 0 : 1);
}

void SaveAndLoad() {
    TempDir dir;
    Start();
    Hand hand;
    // Everyone at random, saved to slot 5.
    hand.Click(390, 440);
    hand.Click(318, 436);
    hand.Click(kSlot5X, kSlot5Y);
    hand.Type("Chalk");
    hand.Key(VK_RETURN);
    // Two unseated, then slot 5 loaded: seated again, and the screen's keys are back (Esc ends).
    hand.RightClickSeat(0);
    hand.RightClickSeat(17);
    hand.Move(600, 200);
    hand.Key(VK_SNAPSHOT); // scr0: two seats free
    hand.Click(274, 436);
    hand.Click(kSlot5X, kSlot5Y);
    hand.Click(kYesX, kYesY);
    hand.Move(480, 440);
    hand.Key(VK_SNAPSHOT); // scr1: launch lit, seats 0 and 17 numbered
    hand.Key(VK_ESCAPE);
    RunAboveBase();

    FE_CHECK(screenStackDepth == 2);
    FE_CHECK(fs::file_size("save/airfield/5.sav") == 21876u);
    std::set<i32> seats;
    for (int n = 0; n < kStickSize; ++n) {
        seats.insert(Entry(n).seat);
    }
    FE_CHECK(seats.size() == 18 && *seats.begin() == 0);
    const Bmp two = rungame::ReadBmpFile("scr0.bmp");
    const Bmp loaded = rungame::ReadBmpFile("scr1.bmp");
    FE_CHECK(two.ok && loaded.ok);
    FE_CHECK(Red(two, 0) == 0 && Red(two, 17) == 0 && Red(two, 5) > 10);
    FE_CHECK(Red(loaded, 0) > 10 && Red(loaded, 17) > 10);
    FE_CHECK(Count(loaded, kLamp, Greenish) > 20);
    std::exit(frontendtest::ok ? 0 : 1);
}

void LaunchAndLeave() {
    TempDir dir;
    Start();
    Hand hand;
    // The launch with one man unseated does nothing; seated, it hands over to the flight.
    for (int n = 0; n < kStickSize; ++n) {
        Entry(n).seat = n == 6 ? -1 : 17 - n;
    }
    hand.Click(480, 440);
    hand.Key(VK_SNAPSHOT); // scr0: still the airfield
    hand.ClickEntry(6);
    hand.ClickSeat(11);
    hand.Click(480, 440);
    RunAboveBase();
    FE_CHECK(fs::exists("scr0.bmp"));
    FE_CHECK(screenStackDepth == 1 && screenStack[0] == RunInflight);
    FE_CHECK(airfieldDone == 1 && eventHandlers.handlers[WM_KEYUP] == nullptr);
    FE_CHECK(Entry(6).seat == 11);

    // Left by its button: the base beneath runs again, and its Esc pops it alone.
    hand.Click(585, 440);
    RunAboveBase();
    FE_CHECK(screenStackDepth == 2 && screenStack[1] == RunBase);
    hand.Key(VK_ESCAPE);
    RunBase();
    FE_CHECK(screenStackDepth == 1 && screenStack[0] == RunMainMenu);
    std::exit(frontendtest::ok ? 0 : 1);
}

TEST(AirfieldScreen, SeatsByHandAndAtRandomAsThePlayerSeesThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Play(), ::testing::ExitedWithCode(0), "");
}

TEST(AirfieldScreen, ControlsKitListAndFigures) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Panels(), ::testing::ExitedWithCode(0), "");
}

TEST(AirfieldScreen, KeepsTheBasesSixteenBits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SixteenBits(), ::testing::ExitedWithCode(0), "");
}

TEST(AirfieldScreen, SaveAndLoadTheSeatingThroughTheSlotScreen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SaveAndLoad(), ::testing::ExitedWithCode(0), "");
}

TEST(AirfieldScreen, TheLaunchHandsOverAndLeavingGivesTheBaseItsKeys) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LaunchAndLeave(), ::testing::ExitedWithCode(0), "");
}

} // namespace
