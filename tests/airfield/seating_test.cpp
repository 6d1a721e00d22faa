// The seating rules on a Mission of their own: seating by hand (a taken seat, reseating, the
// last man, an empty entry), unseating, the random seating of a full stick with scripted draws,
// the launch's conditions and its stack, and seat fields from files that break the table's
// invariant.
#include "campaign/base/airfield_screen.h"
#include "campaign/base/airfield_seating.h"
#include "campaign/base/base.h"
#include "campaign/base/base_rooms.h"
#include "campaign/frontend/main_menu.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "model/scenario/mission.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::vector<u32> draws;
std::vector<u32> script;
u32 Scripted(u32 n) {
    draws.push_back(n);
    if (script.empty()) {
        return 0;
    }
    const u32 v = script.front();
    script.erase(script.begin());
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
        randomSource = Scripted;
        airfieldCurrent = 0;
        ClearScreenStack();
    }
    void TearDown() override {
        randomSource = nullptr;
        currentMission = nullptr;
        delete mission;
        ClearScreenStack();
    }
    // Places 3, 5, 7, ... chosen (count men), with the given seats by stick entry, the stick and
    // the table rebuilt.
    void Stick(int count, const std::vector<std::pair<int, int>>& seats = {}) {
        for (int n = 0; n < count; ++n) {
            mission->slots[3 + 2 * n].slotStatus = kPlaceChosen;
        }
        mission->chosenCount = static_cast<u8>(count);
        for (auto [entry, seat] : seats) {
            mission->slots[3 + 2 * entry].seat = seat;
        }
        AirfieldRebuildStick();
    }
    i32 SeatOf(int entry) const { return mission->slots[3 + 2 * entry].seat; }
    // Every seat field of the stick agrees with the table, and no seat is held twice.
    void ExpectInvariant() const {
        for (int s = 0; s < kStickSize; ++s) {
            if (airfieldSeats[s] != -1) {
                EXPECT_EQ(SeatOf(airfieldSeats[s]), s) << "seat " << s;
            }
        }
        for (int n = 0; n < kStickSize; ++n) {
            const i8 place = mission->chosen[n];
            if (place >= 0 && mission->slots[place].seat != -1) {
                EXPECT_EQ(airfieldSeats[mission->slots[place].seat], n) << "entry " << n;
            }
        }
    }
    std::vector<std::pair<int, int>> AllButOneSeated(int unseated) {
        std::vector<std::pair<int, int>> seats;
        for (int n = 0; n < kStickSize; ++n) {
            if (n != unseated) {
                seats.push_back({n, n});
            }
        }
        return seats;
    }
    Mission* mission = nullptr;
};

TEST_F(Seating, ByHand) {
    struct Case {
        const char* what;
        int count;
        std::vector<std::pair<int, int>> seats; // entry, seat before
        int current;                            // the man being seated
        int click;                              // the seat clicked
        std::vector<std::pair<int, int>> after; // entry, seat after
        int next;                               // the man being seated afterwards
        int freeSeat;                           // a seat that must be free afterwards, or -1
    };
    const std::vector<Case> cases = {
        {"a free seat", 18, {}, 0, 7, {{0, 7}}, 1, -1},
        {"a taken seat seats nobody, the man moves on",
         18,
         {{3, 5}},
         0,
         5,
         {{0, -1}, {3, 5}},
         1,
         -1},
        {"reseating frees the old seat", 18, {{0, 2}}, 0, 9, {{0, 9}}, 1, 2},
        {"the search passes seated men", 18, {{1, 0}, {2, 1}}, 0, 6, {{0, 6}}, 3, -1},
        {"the search wraps round", 18, {{0, 0}, {17, 1}}, 16, 4, {{16, 4}}, 1, -1},
        {"after the eighteenth man the current man stays",
         18,
         AllButOneSeated(9),
         9,
         9,
         {{9, 9}},
         9,
         -1},
        {"an empty entry seats nobody and moves on to the next unseated",
         17,
         {{0, 3}},
         17,
         8,
         {{0, 3}},
         1,
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Stick(c.count, c.seats);
        AirfieldSelectSlot(c.current);
        AirfieldSeatSoldier(c.click);
        for (auto [entry, seat] : c.after) {
            EXPECT_EQ(SeatOf(entry), seat) << "entry " << entry;
        }
        EXPECT_EQ(airfieldCurrent, c.next);
        if (c.freeSeat >= 0) {
            EXPECT_EQ(airfieldSeats[c.freeSeat], -1);
        }
        ExpectInvariant();
    }
}

TEST_F(Seating, UnseatFreesATakenSeatAndLeavesAFreeOneAlone) {
    Stick(18, {{4, 10}, {5, 11}});
    AirfieldUnseat(12); // free
    EXPECT_EQ(SeatOf(4), 10);
    EXPECT_EQ(SeatOf(5), 11);
    EXPECT_EQ(airfieldSeats[12], -1);
    AirfieldUnseat(10);
    EXPECT_EQ(SeatOf(4), -1);
    EXPECT_EQ(airfieldSeats[10], -1);
    EXPECT_EQ(SeatOf(5), 11);
    ExpectInvariant();
}

TEST_F(Seating, AutoSeatSeatsOnlyTheUnseatedOfAFullStick) {
    Stick(17);
    AirfieldAutoSeat();
    EXPECT_TRUE(draws.empty());
    for (int n = 0; n < 17; ++n) {
        EXPECT_EQ(SeatOf(n), -1);
    }

    TearDown();
    SetUp();
    const std::vector<std::pair<int, int>> seated = {{0, 3}, {2, 0}, {5, 9}, {10, 17}, {17, 12}};
    Stick(18, seated);
    // Taken seats drawn are passed over until a free one comes: entry 1 draws 3 and 0 before 1;
    // the other twelve unseated men each take the free seat drawn.
    script = {3, 0, 1, 2, 4, 5, 6, 7, 8, 10, 11, 13, 14, 15, 16};
    AirfieldAutoSeat();
    for (auto [entry, seat] : seated) {
        EXPECT_EQ(SeatOf(entry), seat);
    }
    EXPECT_EQ(SeatOf(1), 1);
    EXPECT_EQ(SeatOf(3), 2);
    EXPECT_EQ(draws.size(), 15u);
    for (u32 n : draws) {
        EXPECT_EQ(n, 18u);
    }
    std::set<i32> seats;
    for (int n = 0; n < kStickSize; ++n) {
        seats.insert(SeatOf(n));
    }
    EXPECT_EQ(seats.size(), 18u);
    EXPECT_EQ(*seats.begin(), 0);
    ExpectInvariant();
}

TEST_F(Seating, TheLaunchWaitsForEighteenSeatedMen) {
    struct Case {
        const char* what;
        int count;
        int unseated; // -1: all seated
    };
    for (const Case& c : {Case{"seventeen men, all seated", 17, -1},
                          Case{"eighteen, one without a seat", 18, 12}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::vector<std::pair<int, int>> seats;
        for (int n = 0; n < c.count; ++n) {
            if (n != c.unseated) {
                seats.push_back({n, n});
            }
        }
        Stick(c.count, seats);
        PushScreen(RunMainMenu);
        PushScreen(RunBase);
        PushScreen(RunAirfield);
        airfieldDone = 0;
        EXPECT_EQ(AirfieldLaunch(), 0);
        EXPECT_EQ(screenStackDepth, 3);
        EXPECT_EQ(screenStack[2], RunAirfield);
        EXPECT_EQ(airfieldDone, 0);
    }

    TearDown();
    SetUp();
    Stick(18, AllButOneSeated(-1));
    PushScreen(RunMainMenu);
    PushScreen(RunBase);
    PushScreen(RunAirfield);
    airfieldDone = 0;
    EXPECT_EQ(AirfieldLaunch(), 0);
    ASSERT_EQ(screenStackDepth, 1);
    EXPECT_EQ(screenStack[0], RunInflight);
    EXPECT_EQ(airfieldDone, 1);
    // The seating stays in the Mission for the flight.
    for (int n = 0; n < kStickSize; ++n) {
        EXPECT_EQ(SeatOf(n), n);
    }
}

TEST_F(Seating, SeatsFromFilesThatBreakTheTableAreDropped) {
    // A seat that does not exist and a seat claimed twice: the later claim loses it.
    std::vector<std::pair<int, int>> seats = AllButOneSeated(-1);
    seats[4].second = 50;
    seats[7].second = 2; // entry 2 already holds seat 2
    Stick(18, seats);
    EXPECT_EQ(SeatOf(4), -1);
    EXPECT_EQ(SeatOf(7), -1);
    EXPECT_EQ(SeatOf(2), 2);
    EXPECT_EQ(airfieldSeats[4], -1);
    EXPECT_EQ(airfieldSeats[7], -1);
    ExpectInvariant();
    PushScreen(RunMainMenu);
    PushScreen(RunBase);
    PushScreen(RunAirfield);
    AirfieldLaunch();
    EXPECT_EQ(screenStackDepth, 3);
    // Seating the two by hand makes the launch go.
    AirfieldSelectSlot(4);
    AirfieldSeatSoldier(4);
    EXPECT_EQ(airfieldCurrent, 7);
    AirfieldSeatSoldier(7);
    AirfieldLaunch();
    EXPECT_EQ(screenStackDepth, 1);

    // A man released with his seat, the seat given to another, then the first chosen again: the
    // earlier place keeps the seat, the later one is left without.
    TearDown();
    SetUp();
    Stick(18, AllButOneSeated(-1));
    mission->slots[3].slotStatus = kPlaceAvailable; // entry 0 released, seat 0 kept in his field
    mission->slots[40].slotStatus = kPlaceChosen;
    AirfieldRebuildStick();
    EXPECT_EQ(mission->chosen[17], 40);
    AirfieldSelectSlot(17);
    AirfieldSeatSoldier(0);
    EXPECT_EQ(mission->slots[40].seat, 0);
    // The man of place 37 (seat 17) released to make room, and place 3 chosen again.
    mission->slots[37].slotStatus = kPlaceAvailable;
    mission->slots[3].slotStatus = kPlaceChosen;
    AirfieldRebuildStick();
    EXPECT_EQ(mission->chosen[0], 3);
    EXPECT_EQ(mission->chosen[17], 40);
    EXPECT_EQ(SeatOf(0), 0);
    EXPECT_EQ(airfieldSeats[0], 0);
    EXPECT_EQ(mission->slots[40].seat, -1);
    ExpectInvariant();
    PushScreen(RunMainMenu);
    PushScreen(RunBase);
    PushScreen(RunAirfield);
    AirfieldLaunch();
    EXPECT_EQ(screenStackDepth, 3);
}

TEST_F(Seating, AHandSeatOutsideTheSeatsIsIgnored) {
    Stick(18);
    for (int seat : {-1, 18, 200}) {
        AirfieldSeatSoldier(seat);
        AirfieldUnseat(seat);
    }
    EXPECT_EQ(SeatOf(0), -1);
    EXPECT_EQ(airfieldCurrent, 0);
    ExpectInvariant();
}

} // namespace
