// The training selection in-process: the scenarios listed by number with gaps, at most twenty;
// the start refused below eighteen chosen men, without a scenario or without a selected line;
// the start's stack, stick, seats, Campaign and clock (the list line names the clock file, -1
// above line 8; a clock file that is not a number of minutes leaves the clock); and the seating
// rules on their own.
#include "campaign/base/airfield_seating.h"
#include "campaign/base/base.h"
#include "campaign/frontend/main_menu.h"
#include "campaign/frontend/training_screen.h"
#include "check.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "menu_fixture.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "tactical/info_bar_common.h"
#include "tactical/world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using frontendtest::ReadFile;
using frontendtest::StartGame;
using frontendtest::WriteFile;
namespace fs = std::filesystem;

const fs::path kData = ZAN_DATA_DIR;

// The scenario folder holds exactly the practice files numbered here (all copies of map 0).
void InstallScenarios(const std::vector<int>& numbers) {
    for (const auto& entry : fs::directory_iterator("scn")) {
        if (entry.path().filename().string().rfind("train", 0) == 0) {
            fs::remove(entry.path());
        }
    }
    for (int n : numbers) {
        char name[32];
        std::snprintf(name, sizeof(name), "scn/train%02d.scn", n);
        fs::create_symlink(kData / "scn" / "train00.scn", name);
    }
}

bool Is(const String* text, const char* expected) {
    return text && std::strcmp(text->Text(), expected) == 0;
}

// A Mission whose first count available men are chosen.
void MissionWithStick(int count) {
    delete currentMission;
    currentMission = new Mission(0);
    int chosen = 0;
    for (SoldierSlot& slot : currentMission->slots) {
        if (chosen < count && slot.slotStatus == kPlaceAvailable) {
            slot.slotStatus = kPlaceChosen;
            currentMission->chosen[chosen++] = static_cast<i8>(&slot - currentMission->slots);
        }
    }
    currentMission->chosenCount = static_cast<u8>(count);
}

// menu, base, training: the stack the start leaves.
void TrainingStack() {
    ClearScreenStack();
    PushScreen(RunMainMenu);
    PushScreen(RunBase);
    PushScreen(RunTrainingScreen);
}

void Start(i32 line) {
    trainingScreen->list.Select(line);
    TrainingScreen::OnStart(nullptr, 0, 0, 0);
}

void Listing() {
    TempDir dir;
    StartGame({"scn", "data"});
    EnterTrueColour();
    // Gaps: 0, 2, 5 in ascending order; line i is numbers[i]; line 0 selected.
    InstallScenarios({5, 0, 2});
    trainingScreen = new TrainingScreen();
    FE_CHECK(trainingScreen->count == 3);
    FE_CHECK(trainingScreen->numbers[0] == 0 && trainingScreen->numbers[1] == 2 &&
             trainingScreen->numbers[2] == 5);
    FE_CHECK(trainingScreen->list.count == 3 && trainingScreen->list.selection == 0);
    FE_CHECK(Is(trainingScreen->list.GetLine(0), "Crossroads Farm"));
    FE_CHECK(Is(trainingScreen->list.GetLine(1), "Village at Night"));
    FE_CHECK(std::strstr(trainingScreen->memo.text.Text(), "Carentan road") != nullptr);
    FE_CHECK(trainingScreen->picture.count == 1);
    // The start: the third line is scenario 5, but its mission number and clock file are 2.
    MissionWithStick(18);
    TrainingStack();
    Start(2);
    FE_CHECK(screenStackDepth == 1 && screenStack[0] == RunTacticalMission);
    FE_CHECK(trainingScreen->done == 1 && missionKind == 2 && scenarioNumber == 5);
    FE_CHECK(saveGame && saveGame->missionNumber == 2 && saveGame->primaryMissionAct == 2);
    FE_CHECK(std::memcmp(&saveGame->mapGrid, &currentMission->mapGrid, sizeof(MapGrid)) == 0);
    DDayTime clock;
    DDayTimeFromMinutes(clock, std::atoi(ReadFile("data/train02.tim").c_str()));
    FE_CHECK(saveGame->clock == clock);
    // Every man of the stick has a seat of his own, and the table agrees with the fields.
    std::set<i32> seats;
    for (i32 n = 0; n < kStickSize; ++n) {
        const SoldierSlot& slot = currentMission->slots[currentMission->chosen[n]];
        seats.insert(slot.seat);
        FE_CHECK(slot.seat >= 0 && slot.seat < kStickSize && airfieldSeats[slot.seat] == n);
    }
    FE_CHECK(seats.size() == 18);
    delete trainingScreen;

    // Twenty-one installed: the first twenty; line 9 has mission number -1 and the clock file
    // "train-1.tim", which does not exist, so the clock stays.
    std::vector<int> many;
    for (int n = 0; n <= 20; ++n) {
        many.push_back(n);
    }
    InstallScenarios(many);
    trainingScreen = new TrainingScreen();
    FE_CHECK(trainingScreen->count == 20 && trainingScreen->numbers[19] == 19);
    MissionWithStick(18);
    TrainingStack();
    Start(9);
    FE_CHECK(saveGame->missionNumber == Campaign::kNoOperation &&
             saveGame->primaryMissionAct == -1);
    FE_CHECK(saveGame->clock == Campaign().clock);
    delete trainingScreen;

    // Seventeen chosen, no scenario, no selected line: the start does nothing.
    struct Refused {
        std::vector<int> installed;
        int chosen;
        i32 line;
    };
    const Refused refused[] = {{{0, 1}, 17, 0}, {{}, 18, 0}, {{0, 1}, 18, -1}};
    for (const Refused& c : refused) {
        InstallScenarios(c.installed);
        trainingScreen = new TrainingScreen();
        MissionWithStick(c.chosen);
        delete saveGame;
        saveGame = nullptr;
        TrainingStack();
        trainingScreen->list.Select(c.line);
        TrainingScreen::OnStart(nullptr, 0, 0, 0);
        FE_CHECK(screenStackDepth == 3 && saveGame == nullptr && trainingScreen->done == 0);
        delete trainingScreen;
    }
    std::exit(frontendtest::ok ? 0 : 1);
}

void Clocks() {
    TempDir dir;
    StartGame({"data"});
    struct ClockCase {
        const char* text;
        int minutes; // -1: the clock stays
    };
    const ClockCase cases[] = {{"600\r\n", 600},   {"0\n", 0},      {"184319", 184319},
                               {"184320\r\n", -1}, {"abc\r\n", -1}, {"-5\r\n", -1},
                               {"12x\r\n", -1},    {"", -1}};
    for (const ClockCase& c : cases) {
        WriteFile("data/train03.tim", c.text);
        Campaign campaign;
        const DDayTime before = campaign.clock;
        fs::remove("errorlog.txt");
        SetTrainingClock(&campaign, 3);
        DDayTime expected = before;
        if (c.minutes >= 0) {
            DDayTimeFromMinutes(expected, c.minutes);
        }
        FE_CHECK(campaign.clock == expected);
        const bool logged = ReadFile("errorlog.txt").find("train03.tim") != std::string::npos;
        FE_CHECK(logged == (c.minutes < 0));
    }
    std::exit(frontendtest::ok ? 0 : 1);
}

TEST(Training, ListsTheInstalledScenariosAndStartsTheSelectedLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Listing(), ::testing::ExitedWithCode(0), "");
}

TEST(Training, TheClockFileMustHoldAMinuteOfTheClocksRange) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Clocks(), ::testing::ExitedWithCode(0), "");
}

// ---- seating, without a screen

std::vector<u32> draws;
std::vector<u32> script;
u32 counting = 0;
// The scripted values first, then 0, 1, 2, ... (taken modulo n).
u32 Scripted(u32 n) {
    draws.push_back(n);
    const u32 v = script.empty() ? counting++ : script.front();
    if (!script.empty()) {
        script.erase(script.begin());
    }
    return v;
}

class Seating : public ::testing::Test {
protected:
    void SetUp() override {
        mission = new Mission(0);
        currentMission = mission;
        for (SoldierSlot& slot : mission->slots) {
            slot.slotStatus = kPlaceAvailable;
            slot.seat = -1;
        }
        draws.clear();
        script.clear();
        counting = 0;
        randomSource = Scripted;
    }
    void TearDown() override {
        randomSource = nullptr;
        currentMission = nullptr;
        delete mission;
    }
    // Places 2, 4, 6, ... chosen: count men.
    void Choose(int count) {
        for (int n = 0; n < count; ++n) {
            mission->slots[2 * n].slotStatus = kPlaceChosen;
        }
    }
    Mission* mission = nullptr;
};

TEST_F(Seating, TheStickIsRebuiltFromTheSlotsAndASeatHeldTwiceCountsOnce) {
    Choose(18);
    mission->slots[47].slotStatus = kPlaceChosen; // a nineteenth: beyond the stick
    mission->slots[0].seat = 4;
    mission->slots[2].seat = 4; // held by the man before him
    mission->slots[4].seat = 17;
    mission->slots[6].seat = 18; // no such seat
    AirfieldRebuildStick();
    for (int n = 0; n < kStickSize; ++n) {
        EXPECT_EQ(mission->chosen[n], 2 * n);
    }
    EXPECT_EQ(airfieldSeats[4], 0);
    EXPECT_EQ(airfieldSeats[17], 2);
    EXPECT_EQ(mission->slots[2].seat, -1);
    EXPECT_EQ(mission->slots[6].seat, -1);
    int taken = 0;
    for (i8 holder : airfieldSeats) {
        taken += holder != -1;
    }
    EXPECT_EQ(taken, 2);
}

TEST_F(Seating, AutoSeatNeedsAFullStickAndSeatsOnlyTheUnseated) {
    Choose(17);
    AirfieldRebuildStick();
    AirfieldAutoSeat();
    EXPECT_TRUE(draws.empty());
    for (const SoldierSlot& slot : mission->slots) {
        EXPECT_EQ(slot.seat, -1);
    }

    Choose(18);
    const int seated[5][2] = {{0, 3}, {4, 0}, {10, 9}, {20, 17}, {34, 12}};
    for (const auto& s : seated) {
        mission->slots[s[0]].seat = s[1];
    }
    AirfieldRebuildStick();
    // Taken seats drawn first are passed over: the draws go on until a free one comes.
    script = {3, 0, 1};
    AirfieldAutoSeat();
    for (const auto& s : seated) {
        EXPECT_EQ(mission->slots[s[0]].seat, s[1]);
    }
    EXPECT_EQ(mission->slots[2].seat, 1); // stick entry 1, the first unseated man
    EXPECT_EQ(airfieldSeats[1], 1);
    std::set<i32> seats;
    for (int n = 0; n < kStickSize; ++n) {
        const i32 seat = mission->slots[mission->chosen[n]].seat;
        ASSERT_GE(seat, 0);
        EXPECT_EQ(airfieldSeats[seat], n);
        seats.insert(seat);
    }
    EXPECT_EQ(seats.size(), 18u);
    for (u32 n : draws) {
        EXPECT_EQ(n, 18u);
    }
    EXPECT_GE(draws.size(), 13u);
}

} // namespace
