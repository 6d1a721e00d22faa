// The two-player soldier selection without a window: which file and portrait stand for a
// soldier, the derived values, the picks it sends and the page's files.
#include "engine/app/screen_stack.h"
#include "model/objects/soldier_record.h"
#include "model/scenario/play_setup.h"
#include "net/chat_room.h"
#include "net/net_menu.h"
#include "net/net_soldier_select.h"
#include "net/network.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Builds the image of a soldier file: the record's kSize bytes, then 8 more with the weapon index
// in the last four. Each argument is named after the byte offset it is stored at. The zero fill
// ends both names and leaves every field not set here at 0.
std::string Record(u32 a140, u32 a144, u32 a148, u32 a152, u32 a156, u32 a160) {
    std::string bytes(SoldierRecord::kSize + 8, '\0');
    std::memcpy(&bytes[0], "Baker", 5);
    std::memcpy(&bytes[16], "Tom", 3);
    const u32 fields[6][2] = {{140, a140}, {144, a144}, {148, a148},
                              {152, a152}, {156, a156}, {160, a160}};
    for (const auto& field : fields) {
        StoreU32(reinterpret_cast<u8*>(&bytes[field[0]]), field[1]);
    }
    StoreU32(reinterpret_cast<u8*>(&bytes[SoldierRecord::kSize + 4]), 3); // the weapon index
    return bytes;
}

// GoogleTest builds a new fixture object for each test, so dir is fresh each time, but the network
// state and the page outlive a test and have to be put back by hand.
class Selection : public ::testing::Test {
protected:
    void SetUp() override {
        network.Shutdown();
        netMenuHost = 0;
        ChatRoom::Init(); // the client's room: local player 1 on side 1
        NetSoldierSelect::page = 0;
    }
    void TearDown() override { NetSoldierSelect::page = 0; }

    TempDir dir;
};

} // namespace

TEST(SelectionNumbering, TheSideChoosesTheFileAndThePortrait) {
    struct Case {
        i16 side;
        i32 soldier;
        i32 file;
        i32 frame;
    };
    // Each side has 24 soldiers and files count from 1, so the file is 24 * side + soldier + 1.
    // Frames go in threes, 3 * file - 2: side 1, soldier 16 gives file 41 and frame 121.
    for (const Case& c : {Case{0, 0, 1, 1}, Case{0, 23, 24, 70}, Case{1, 0, 25, 73},
                          Case{1, 16, 41, 121}, Case{1, 23, 48, 142}}) {
        EXPECT_EQ(NetSoldierSelect::SoldierFileNumber(c.side, c.soldier), c.file) << c.soldier;
        EXPECT_EQ(NetSoldierSelect::PortraitFrame(c.side, c.soldier), c.frame) << c.soldier;
    }
}

TEST(SelectionValues, TheSecondRowTakesItsProductInFloat) {
    SoldierRecord record;
    const std::string bytes = Record(1, 6, 5, 10, 33, 44);
    std::memcpy(record.bytes.data(), bytes.data(), SoldierRecord::kSize);
    i32 derived[5];
    NetSoldierSelect::DerivedValues(record, derived);
    // d2 = 58; 50 x 0.58f is 29 in float and 28.999... in double.
    EXPECT_EQ(derived[0], 25);
    // Cutting 28.999... to an integer would give 28, so this value tells float arithmetic from
    // double.
    EXPECT_EQ(derived[1], 29);
    EXPECT_EQ(derived[2], 58);
    EXPECT_EQ(derived[3], 40);
    EXPECT_EQ(derived[4], 38);
}

TEST_F(Selection, AClickPicksOrSendsBackTheBoxsSoldierOfThisPage) {
    NetSoldierSelect::page = 2;
    // A page has six boxes: box 4 of page 2 is soldier 2 * 6 + 4 = 16, and box 1 is soldier 13.
    // Picks keep the order of the clicks, not of the numbers.
    NetSoldierSelect::SendPick4();
    NetSoldierSelect::SendPick(1);
    ASSERT_EQ(netPlayers[1].pickCount, 2);
    EXPECT_EQ(netPlayers[1].GetPick(0), 16);
    EXPECT_EQ(netPlayers[1].GetPick(1), 13);
    EXPECT_EQ(netPlayers[0].pickCount, 0);
    // Picked: the click sends it back; again, it comes back at the end.
    NetSoldierSelect::SendPick4();
    EXPECT_EQ(netPlayers[1].pickCount, 1);
    NetSoldierSelect::SendPick4();
    EXPECT_EQ(netPlayers[1].GetPick(1), 16);
    // Twelve picked: a thirteenth changes nothing.
    NetSoldierSelect::page = 0;
    for (i32 box = 0; box < 6; ++box) {
        NetSoldierSelect::SendPick(box);
    }
    NetSoldierSelect::page = 1;
    // Soldiers 13 and 16 and the six of page 0 make eight picks. Soldiers 6 to 9 fill the list to
    // twelve, so the last click of this loop, soldier 10, is already turned away.
    for (i32 box = 0; box < 5; ++box) {
        NetSoldierSelect::SendPick(box);
    }
    EXPECT_EQ(netPlayers[1].pickCount, 12);
    NetSoldierSelect::SendPick(5);
    EXPECT_EQ(netPlayers[1].pickCount, 12);
    EXPECT_EQ(netPlayers[1].FindPick(11), -1);
}

TEST_F(Selection, UnreadableFilesAndPortraitsLeaveTheirBoxesEmptyAndAreLogged) {
    // Soldier 6 of side 1 is file 31; file 32 is cut short; the rest and the portraits are
    // missing.
    NetSoldierSelect::page = 1;
    TempDir::Write("netsold31.dat", Record(10, 11, 12, 13, 14, 50));
    TempDir::Write("netsold32.dat", Record(10, 11, 12, 13, 14, 50).substr(0, 1000));
    NetSoldierSelect::LoadPage();
    EXPECT_TRUE(NetSoldierSelect::shown[0].loaded);
    EXPECT_EQ(NetSoldierSelect::shown[0].record.LastName(), "Baker");
    // Rating 1 is the word at offset 140, the first argument of Record.
    EXPECT_EQ(NetSoldierSelect::shown[0].record.Rating(1), 10u);
    for (i32 box = 1; box < 6; ++box) {
        EXPECT_FALSE(NetSoldierSelect::shown[box].loaded) << box;
    }
    for (const NetSoldierSelect::Shown& box : NetSoldierSelect::shown) {
        EXPECT_FALSE(box.portrait);
    }
    const std::string log = TempDir::Read("errorlog.txt");
    EXPECT_NE(log.find("Soldier selection: could not read soldier file netsold32.dat."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Soldier selection: could not read soldier file netsold36.dat."),
              std::string::npos);
    // Box 5 of page 1 is soldier 11 of side 1, file 36. Box 0 is soldier 6, whose frame is 73 + 3
    // * 6 = 91; its portrait is logged as missing although its record loads.
    EXPECT_NE(log.find("Soldier selection: no portrait 91 in netportr.gpk."), std::string::npos);
    EXPECT_EQ(log.find("netsold31.dat"), std::string::npos);
}
