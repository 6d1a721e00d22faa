// The scenario file's records and the checks made before a map is built from one.
#include "model/scenario/combat_tables.h"
#include "model/scenario/scenario_file.h"
#include "scenario_fixture.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

// The code's four bytes are all different, so a wrong byte order would show in the read-back.
// Seven 4-byte fields make the 28 bytes: x is at 4, y at 8, tileType at 20 and chance at 24.
TEST(ScenarioRecords, PlacementRecordIsTwentyEightBytesInFieldOrder) {
    PlacementRecord r;
    r.code = 0x01020304;
    r.x = 5;
    r.y = 6;
    r.unused1 = 7;
    r.unused2 = 8;
    r.tileType = 2268;
    r.chance = -1;
    std::vector<u8> bytes;
    ByteWriter out(bytes);
    r.Write(out);
    ASSERT_EQ(bytes.size(), PlacementRecord::kSize);
    EXPECT_EQ(LoadU32(&bytes[0]), 0x01020304u);
    EXPECT_EQ(LoadU32(&bytes[4]), 5u);
    EXPECT_EQ(LoadU32(&bytes[8]), 6u);
    EXPECT_EQ(LoadU32(&bytes[20]), 2268u);
    // A chance of -1 is stored as its 32-bit pattern and has to come back negative, because
    // placement treats a negative chance as one that passes.
    EXPECT_EQ(LoadU32(&bytes[24]), 0xFFFFFFFFu);
    ByteReader in(bytes);
    PlacementRecord back;
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.code, r.code);
    EXPECT_EQ(back.chance, -1);
    // One byte short of a full record: Read must report failure instead of accepting a partial
    // one.
    ByteReader shortReader(bytes.data(), 27);
    EXPECT_FALSE(back.Read(shortReader));
}

TEST(ScenarioRecords, SaveGameHeaderIsSixtyThreeBytes) {
    SaveGameHeader h;
    h.objectCount = 1234;
    h.exitDirection = 3;
    h.ambush = 1;
    h.ambushDelay = 90;
    h.missionStartMinutes = 1440 + 65;
    std::strcpy(h.description, "Save from transition.");
    std::vector<u8> bytes;
    ByteWriter out(bytes);
    h.Write(out);
    ASSERT_EQ(bytes.size(), SaveGameHeader::kSize);
    EXPECT_EQ(LoadU32(&bytes[0]), 0x00010100u);
    EXPECT_EQ(LoadU32(&bytes[4]), 6u);
    EXPECT_EQ(LoadU32(&bytes[8]), 1234u);
    // exitDirection takes a single byte; the three zero bytes after it bring ambush to offset 16.
    EXPECT_EQ(bytes[12], 3);
    EXPECT_EQ(bytes[13] | bytes[14] | bytes[15], 0);
    EXPECT_EQ(LoadU32(&bytes[16]), 1u);
    EXPECT_EQ(LoadU32(&bytes[20]), 90u);
    EXPECT_EQ(LoadU32(&bytes[24]), 1505u);
    EXPECT_EQ(LoadU32(&bytes[28]), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[32])), "Save from transition.");
    // The description field runs from offset 32 to 62. This text fills 21 of its 31 bytes, so the
    // last one must still be zero.
    EXPECT_EQ(bytes[62], 0);
}

TEST(ScenarioRecords, BagRowsHoldTheTableCounts) {
    int weapons = 0;
    int clips = 0;
    int equipment = 0;
    // The 36 weapon columns match placement codes 400 to 435, and the 22 equipment columns below
    // match 600 to 621.
    for (int t = 0; t < 36; ++t) {
        weapons += BagContentsTable[2].weapons[t];
        clips += BagContentsTable[2].clips[t];
    }
    for (int t = 0; t < 22; ++t) {
        equipment += BagContentsTable[2].equipment[t];
    }
    EXPECT_EQ(weapons, 17);
    EXPECT_EQ(clips, 0);
    EXPECT_EQ(equipment, 12);
    EXPECT_EQ(BagContentsTable[5].clips[23], 1);
    EXPECT_EQ(BagContentsTable[0].equipment[8], 5);
}

// A draw r picks the first location whose running sum of weights exceeds r. Location 0 owns only r
// = 0, so r = 1 already gives location 1. The sum must be 100, the range of a full draw.
TEST(ScenarioRecords, HitLocationsFollowTheRunningWeights) {
    int sum = 0;
    for (u8 w : HitLocationWeights) {
        sum += w;
    }
    EXPECT_EQ(sum, 100);
    const struct {
        u32 r;
        u8 location;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {83, 22}, {97, 22}, {98, 23}, {99, 23}};
    for (const auto& c : cases) {
        // SeedFor searches for a seed whose first draw modulo 100 is r, so the location depends on
        // the table alone.
        Draws::Seed(Draws::SeedFor(100, {c.r}));
        EXPECT_EQ(Combat::DrawHitLocation(100), c.location) << "r = " << c.r;
    }
    // Behind partial cover only 0..18 can come up.
    Draws::Seed(Draws::SeedFor(50, {49}));
    // 49 is the largest draw out of 50, so it reaches the highest location that cover allows.
    EXPECT_EQ(Combat::DrawHitLocation(50), 18);
    EXPECT_EQ(WoundDamageTable[1][8].min, kKillingWound);
    EXPECT_EQ(WoundDamageTable[20][2].max, 30);
    EXPECT_EQ(HitLocationThresholds[20], 120);
}

// Draws here are out of 99, so 98 is the largest. Neighbouring pairs pin the borders: 11 gives
// location 5 and 12 gives 7, so 6 never comes up, and 35 to 36 likewise steps over 10.
TEST(ScenarioRecords, LandingLocationsUseTheirOwnWeights) {
    const struct {
        u32 r;
        i32 location;
    } cases[] = {{0, 5},   {11, 5},  {12, 7},  {35, 9}, {36, 11},
                 {39, 16}, {41, 18}, {65, 22}, {98, 23}};
    for (const auto& c : cases) {
        Draws::Seed(Draws::SeedFor(99, {c.r}));
        EXPECT_EQ(DrawLandingHitLocation(), c.location) << "r = " << c.r;
    }
}

std::vector<u8> Bytes(const scenario_writer::ScenarioFile& f) {
    return scenario_writer::Build(f);
}

TEST(ScenarioFileCheck, RefusesEveryBrokenLayout) {
    // Each case starts from a fresh valid file of 20 x 11 = 220 cells with one record and spoils
    // one thing, so a refusal can be put down to that change.
    const auto good = []() {
        scenario_writer::ScenarioFile f;
        f.columns = 20;
        f.rows = 11;
        f.ground.assign(220, 0);
        f.roof.assign(220, 0);
        f.records.push_back({});
        return f;
    };
    struct Case {
        const char* name;
        std::vector<u8> bytes;
    };
    std::vector<Case> cases;
    {
        auto f = good();
        f.columns = 0;
        cases.push_back({"no columns", Bytes(f)});
    }
    {
        auto f = good();
        f.columns = 101;
        // Both layers grow with the width, leaving the column count itself as the only fault.
        f.ground.assign(101 * 11, 0);
        f.roof.assign(101 * 11, 0);
        cases.push_back({"101 columns", Bytes(f)});
    }
    {
        auto f = good();
        f.rows = 89;
        f.ground.assign(20 * 89, 0);
        f.roof.assign(20 * 89, 0);
        cases.push_back({"89 rows", Bytes(f)});
    }
    {
        auto f = good();
        f.ground[7] = 5120;
        cases.push_back({"ground tile 5120", Bytes(f)});
    }
    {
        auto f = good();
        // Index 219 is the last roof cell, so the check has to scan the layer to its end.
        f.roof[219] = 0xFFFF;
        cases.push_back({"roof tile 65535", Bytes(f)});
    }
    {
        auto f = good();
        f.patches.push_back({100, {{1, 1, 6000}}});
        cases.push_back({"patch tile 6000", Bytes(f)});
    }
    {
        auto bytes = Bytes(good());
        // The record count is the 4 bytes just before the single 28-byte record. Claiming 2
        // records asks for 28 bytes the file does not have.
        StoreU32(&bytes[bytes.size() - 28 - 4], 2);
        cases.push_back({"records past the end", bytes});
    }
    {
        auto bytes = Bytes(good());
        // Guards against 32-bit wrap-around: 0xFFFFFFFF * 28 wraps to -28, which would put the end
        // of the records at 61320 - 28 = 61292, inside the 61348-byte file.
        StoreU32(&bytes[bytes.size() - 28 - 4], 0xFFFFFFFFu);
        cases.push_back({"huge record count", bytes});
    }
    const std::vector<u8> whole = Bytes(good());
    // The cuts leave an empty file, two partial 32-byte headers, half the tile data, a file ending
    // one byte before the record count, and a last record one byte short.
    for (size_t cut : {size_t(0), size_t(15), size_t(31), size_t(32 + 220 * 2),
                       whole.size() - 28 - 5, whole.size() - 1}) {
        cases.push_back({"cut", std::vector<u8>(whole.begin(), whole.begin() + cut)});
    }
    for (const Case& c : cases) {
        // Declared afresh for each case, so a reason left by an earlier refusal cannot satisfy the
        // check for a non-empty one.
        ScenarioFileLayout layout;
        std::string reason;
        EXPECT_FALSE(CheckScenarioFile(c.bytes, &layout, &reason)) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
    }
    ScenarioFileLayout layout;
    std::string reason;
    // The unspoiled file must pass, or the refusals above would prove nothing.
    ASSERT_TRUE(CheckScenarioFile(whole, &layout, &reason)) << reason;
    EXPECT_EQ(layout.columns, 20u);
    EXPECT_EQ(layout.recordCount, 1u);
    EXPECT_EQ(layout.recordCountOffset, 32u + 4 * 220 + 60404);
}

// A refused file leaves the empty Scenario: no tile map, no side records, no objects.
class ScenarioRefusal : public ScenarioTest {};

TEST_F(ScenarioRefusal, MissingOrBrokenFileGivesTheEmptyScenario) {
    auto broken = OpenMap();
    // Only this tile number is out of range; the rest of the map is valid.
    broken.ground[3] = 5200;
    Write("broken.scn", broken);
    TempDir::Write("short.scn", "abc");
    const std::string longName(300, 'a');
    for (const char* path : {"missing.scn", "broken.scn", "short.scn", longName.c_str()}) {
        Scenario* s = new Scenario(path);
        EXPECT_FALSE(s->IsLoaded()) << path;
        EXPECT_EQ(s->usAI, nullptr);
        EXPECT_EQ(CountObjects(*s), 0);
        EXPECT_TRUE(s->livingObjectsList.IsEmpty());
        delete s;
        // TearDown deletes currentScenario, so a pointer left here after the delete would be freed
        // a second time.
        EXPECT_EQ(currentScenario, nullptr);
    }
}

TEST_F(ScenarioRefusal, NextFreeIdSkipsUsedEntriesAndAnswersNoneWhenFull) {
    // The missing file is deliberate: it gives a Scenario with an empty object table to fill by
    // hand.
    Scenario s("missing.scn");
    std::vector<Object*> made;
    for (int i = 0; i < 42; ++i) {
        made.push_back(new Object());
        ASSERT_TRUE(s.Enter(made.back(), i));
    }
    EXPECT_EQ(s.NextFreeObjectId(0), 42);
    // The search begins at the given id and answers that id itself when its entry is free.
    EXPECT_EQ(s.NextFreeObjectId(50), 50);
    Object extra;
    // Entry 41 is taken, and Enter refuses instead of replacing its object.
    EXPECT_FALSE(s.Enter(&extra, 41));
    for (int i = 42; i < kObjectTableSize; ++i) {
        // One object repeated in the remaining entries is enough to make the table full.
        s.objectTable[i] = made[0];
    }
    EXPECT_EQ(s.NextFreeObjectId(0), kNoFreeObjectId);
    i32 id = 9998;
    EXPECT_FALSE(s.AdvanceId(id));
    // Clears the repeated pointers before s is destroyed, so that its cleanup meets made[0] only
    // once, at entry 0.
    for (int i = 42; i < kObjectTableSize; ++i) {
        s.objectTable[i] = nullptr;
    }
}

} // namespace
} // namespace scenariotest
