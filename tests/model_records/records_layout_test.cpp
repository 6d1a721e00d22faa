// Byte layouts of the mission and campaign records, pinned field by field at their offsets.
#include "base/bytes.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The unnamed namespace keeps this helper apart from those of the same name in other test files;
// the overload below serves campaigns.
std::vector<u8> Bytes(const Mission& mission) {
    ByteWriter out;
    mission.Write(out);
    return out.Buffer();
}

std::vector<u8> Bytes(const Campaign& campaign) {
    ByteWriter out;
    campaign.Write(out);
    return out.Buffer();
}

i32 I32At(const std::vector<u8>& b, size_t offset) {
    // The cast turns 0xFFFFFFFF back into -1. Nothing here checks the range, so offset + 4 must
    // not pass the end of b; the two offset tests assert the full size before they read.
    return static_cast<i32>(LoadU32(b.data() + offset));
}

TEST(RecordLayout, PartsHaveTheirSizes) {
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        size_t size;
    };
    auto written = [](const auto& record) {
        // Sizes are taken from the written bytes and not from sizeof, so padding in the structures
        // plays no part.
        ByteWriter out;
        record.Write(out);
        return out.Buffer();
    };
    // The parts add up: an inventory is (36 + 36 + 22) x 4 bytes of counts plus weight and
    // capacity, 384; a slot is 16 + 384 + 21 = 421; a bag is 384 + 4 + 21 = 409.
    const Case cases[] = {
        {"DropOutcome", written(DropOutcome{}), 21},
        {"Inventory", written(Inventory{}), 384},
        {"SoldierSlot", written(SoldierSlot{}), 421},
        {"BagSlot", written(BagSlot{}), 409},
        {"MapGrid", written(MapGrid{}), 92},
        {"MissionEvents", written(MissionEvents{}), 6},
        {"CampaignSoldierRecord", written(CampaignSoldierRecord{}), 13},
        {"MissionScore", written(MissionScore{}), 4},
        {"DDayTime", written(DDayTime{}), 4},
        {"Campaign", Bytes(Campaign{}), 356},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes.size(), c.size) << c.name;
    }
}

TEST(RecordLayout, NewRecordsHoldTheirStartingValues) {
    DropOutcome drop;
    ByteWriter out;
    drop.Write(out);
    const std::vector<u8> d = out.Buffer();
    EXPECT_EQ(I32At(d, 0), 2);
    EXPECT_EQ(I32At(d, 4), 0);
    EXPECT_EQ(I32At(d, 8), 0);
    EXPECT_EQ(I32At(d, 12), -1);
    EXPECT_EQ(I32At(d, 16), -1);
    EXPECT_EQ(d[20], 0);

    const std::vector<u8> c = Bytes(Campaign{});
    const std::vector<u8> expectedStart = {0xFF, 0xFF, 0,    0,    0, 0, 0xFF,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0};
    // Bytes 0, 1 and 6 to 10 hold act numbers, where -1 stands for none. Bytes 11 to 13 are the
    // act statuses, and their 0 is neither started (1) nor completed (-1).
    EXPECT_EQ(std::vector<u8>(c.begin(), c.begin() + 14), expectedStart);
    EXPECT_EQ(c[352], 1);                       // landing pending
    EXPECT_EQ(LoadU16(c.data() + 353), 0xFFFF); // no current player
    EXPECT_EQ(c[355], 0);
    // The range covers 4 bytes of score, 4 of clock and 18 x 13 = 234 of soldier results, and
    // stops at 348, where the operation number begins.
    for (size_t i = 106; i < 348; ++i) {
        EXPECT_EQ(c[i], 0) << "score, clock and soldier results start zero, byte " << i;
    }
}

TEST(RecordLayout, MissionFieldsAtTheirOffsets) {
    // No seed is needed although the constructor draws at random: every value checked below is
    // either set by hand here or fixed, such as the capacities. The values mostly differ, so a
    // field written in another's place shows up.
    Mission mission(3);
    mission.chosen[0] = 17;
    mission.chosen[17] = 40;
    mission.chosenCount = 2;
    mission.slots[0].slotStatus = 1;
    mission.slots[0].seat = 5;
    mission.slots[47].kit.weaponCount[0] = 0x11111111;
    mission.slots[47].kit.clipCount[0] = 0x22222222;
    mission.slots[47].kit.equipmentCount[21] = 0x33333333;
    // This weight is far above the capacity, yet Write stores it as it stands; writing does not
    // validate.
    mission.slots[47].kit.weightInUse = 0x44444444;
    mission.slots[47].drop.outcome = 7;
    mission.slots[47].drop.flag = 1;
    mission.bags[1].bagStatus = 3;
    mission.bags[1].drop.bodyLocation = 46;
    mission.companyStock.weaponCount[35] = 99;
    mission.missionSupply.equipmentCount[0] = 98;
    mission.mapGrid.mapNumbers[41] = 0x1234;
    mission.mapGrid.MapX = 5;
    mission.mapGrid.MapY = 6;
    mission.mapColumnOffset = 2;
    mission.mapRowOffset = 1;

    const std::vector<u8> b = Bytes(mission);
    ASSERT_EQ(b.size(), 21919u);
    EXPECT_EQ(LoadU32(b.data()), 3u);
    EXPECT_EQ(b[4], 0); // two unused bytes put the stick at 6
    EXPECT_EQ(b[5], 0);
    EXPECT_EQ(b[6], 17);
    EXPECT_EQ(b[6 + 17], 40);
    EXPECT_EQ(b[24], 2);
    // the first slot at 25
    EXPECT_EQ(I32At(b, 25), 1);
    EXPECT_EQ(I32At(b, 29), 5);
    for (size_t i = 33; i < 41; ++i) {
        EXPECT_EQ(b[i], 0) << "unused slot byte " << i;
    }
    EXPECT_EQ(I32At(b, 25 + 16 + 380), kSoldierCapacity);
    // the last slot: kit at +16, its counts at +0, +144, +288 + 21 x 4, weight at +376, drop at
    // +400
    const size_t last = 25 + 47 * 421;
    EXPECT_EQ(I32At(b, last + 16), 0x11111111);
    EXPECT_EQ(I32At(b, last + 16 + 144), 0x22222222);
    EXPECT_EQ(I32At(b, last + 16 + 288 + 84), 0x33333333);
    EXPECT_EQ(I32At(b, last + 16 + 376), 0x44444444);
    EXPECT_EQ(I32At(b, last + 400), 7);
    EXPECT_EQ(b[last + 420], 1);
    // bags at 20,233: contents, status at +384, drop at +388
    const size_t bag1 = 20233 + 409;
    EXPECT_EQ(I32At(b, 20233 + 380), kBagCapacity);
    EXPECT_EQ(I32At(b, bag1 + 384), 3);
    EXPECT_EQ(I32At(b, bag1 + 388 + 16), 46);
    EXPECT_EQ(I32At(b, 21051 + 35 * 4), 99);
    EXPECT_EQ(I32At(b, 21051 + 380), kStockCapacity);
    EXPECT_EQ(I32At(b, 21435 + 288), 98);
    EXPECT_EQ(I32At(b, 21435 + 380), kStockCapacity);
    EXPECT_EQ(LoadU16(b.data() + 21819 + 82), 0x1234);
    EXPECT_EQ(I32At(b, 21819 + 84), 5);
    EXPECT_EQ(I32At(b, 21819 + 88), 6);
    EXPECT_EQ(I32At(b, 21911), 2);
    EXPECT_EQ(I32At(b, 21915), 1);
}

TEST(RecordLayout, CampaignFieldsAtTheirOffsets) {
    Campaign campaign;
    // Numbers are written low byte first, so 0x0205 appears as 0x05, 0x02 in the expected head.
    // Negative bytes show as two's complement: -1 as 0xFF and, in the soldier's tail, -3 as 0xFD.
    campaign.events = {12, 13, 4, 9, 0x0205};
    campaign.primaryMissionAct = 3;
    campaign.assignedAct[0] = 10;
    campaign.assignedAct[1] = 11;
    campaign.secMissionAct[0] = 20;
    campaign.secMissionAct[1] = 21;
    campaign.primaryActStatus = 1;
    campaign.secActStatus[0] = -1;
    campaign.secActStatus[1] = 1;
    campaign.mapGrid.mapNumbers[0] = 0xABCD;
    campaign.mapGrid.MapX = 4;
    campaign.mapGrid.MapY = 2;
    campaign.score = {0x1357, 60};
    campaign.clock = {13, 7, 5, 2};
    campaign.soldiers[17] = {2, 4, 47, -3, 5, 1, 1};
    campaign.missionNumber = 8;
    campaign.landingPending = 0;
    campaign.savedCurrentPlayerId = 0x0123;
    campaign.diaryPageCount = 9;

    const std::vector<u8> b = Bytes(campaign);
    ASSERT_EQ(b.size(), 356u);
    const std::vector<u8> head = {12, 13, 4, 9, 0x05, 0x02, 3, 10, 11, 20, 21, 1, 0xFF, 1};
    EXPECT_EQ(std::vector<u8>(b.begin(), b.begin() + 14), head);
    EXPECT_EQ(LoadU16(b.data() + 14), 0xABCD);
    EXPECT_EQ(I32At(b, 98), 4);
    EXPECT_EQ(I32At(b, 102), 2);
    EXPECT_EQ(LoadU16(b.data() + 106), 0x1357);
    EXPECT_EQ(LoadU16(b.data() + 108), 60);
    const std::vector<u8> clock = {13, 7, 5, 2};
    EXPECT_EQ(std::vector<u8>(b.begin() + 110, b.begin() + 114), clock);
    // The last soldier starts at 114 + 221 = 335, and his 13 bytes end at 348, where the operation
    // number follows.
    const size_t last = 114 + 17 * 13;
    EXPECT_EQ(I32At(b, last), 2);
    EXPECT_EQ(I32At(b, last + 4), 4);
    const std::vector<u8> tail = {47, 0xFD, 5, 1, 1};
    EXPECT_EQ(std::vector<u8>(b.begin() + last + 8, b.begin() + last + 13), tail);
    EXPECT_EQ(LoadU32(b.data() + 348), 8u);
    EXPECT_EQ(b[352], 0);
    // The player id sits at an odd offset because the fields are packed without padding; it has to
    // be read through LoadU16, not through a cast pointer.
    EXPECT_EQ(LoadU16(b.data() + 353), 0x0123);
    EXPECT_EQ(b[355], 9);
}

TEST(RecordLayout, RecordsReadBackWhatTheyWrote) {
    Mission mission(4);
    mission.chosenCount = 1;
    mission.chosen[0] = 12;
    mission.slots[12].drop.comradeRounds = 3;
    mission.bags[0].contents.AddWeapon(13, 2);
    const std::vector<u8> bytes = Bytes(mission);
    Mission copy(0);
    ByteReader in(bytes);
    ASSERT_TRUE(copy.Read(in));
    // Nothing left over means that Read takes exactly as many bytes as Write produced; equal
    // contents alone would not show a surplus.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(Bytes(copy), bytes);

    Campaign campaign;
    campaign.clock = {1, 2, 3, 4};
    campaign.soldiers[3].characterNumber = 33;
    const std::vector<u8> cb = Bytes(campaign);
    Campaign other;
    ByteReader cin(cb);
    ASSERT_TRUE(other.Read(cin));
    EXPECT_EQ(Bytes(other), cb);

    // a short buffer fails the read
    ByteReader shortIn(cb.data(), cb.size() - 1);
    EXPECT_FALSE(other.Read(shortIn));
}

} // namespace
