// The stand-in data of the living objects: the soldier files by the side table with their
// carried-objects lists, and the soldier, vehicle and cow packs with their sequences.
#include "living_fixture.h"

#include "base/bytes.h"
#include "tools/soldier_table.h"

using namespace livingtest;

namespace {

// Soldier files are parsed as a fixed-size record followed by a counted list of carried objects,
// and both parts are checked against the side that the soldier table gives the file number. The
// two-player files go through the same parsing with their own boundary between the nations. The
// pack tests then load the sequences and check frame counts and sizes, and the last test decodes
// stills to measure the drawn figure. Sequences hold eight facings one after another, so with n
// frames per facing, frame f of facing d is number d * n + f.
std::string ReadStandIn(const std::string& name) {
    return TempDir::Read(DataPath(name));
}

// Keeps the announced count apart from the entries read, since reading stops early when the bytes
// run out. An entry is a pair of type and category.
struct Trailer {
    u32 count = 0;
    std::vector<std::pair<i16, i16>> entries;
};
// Callers must first check that the bytes hold a whole record and the four-byte count, because the
// record size is subtracted from the length here.
Trailer ReadTrailer(const std::string& bytes) {
    Trailer t;
    ByteReader r(bytes.data() + SoldierRecord::kSize, bytes.size() - SoldierRecord::kSize);
    t.count = r.U32();
    for (u32 i = 0; i < t.count && r.Ok(); ++i) {
        const i16 type = r.I16();
        const i16 category = r.I16();
        t.entries.push_back({type, category});
    }
    return t;
}

TEST(StandInSoldierFiles, SidesClassesAndTrailers) {
    char name[40];
    int skills[3] = {0, 0, 0}, languages[2] = {0, 0};
    for (int file = 1; file <= soldiers::kFileCount; ++file) {
        SCOPED_TRACE(file);
        std::snprintf(name, sizeof name, "data/soldier%02d.dat", file);
        const std::string bytes = ReadStandIn(name);
        ASSERT_GE(bytes.size(), SoldierRecord::kSize + 4);
        SoldierRecord record;
        ByteReader r(bytes.data(), bytes.size());
        ASSERT_TRUE(record.Read(r));
        const Trailer t = ReadTrailer(bytes);
        // An entry is two 16-bit values, so three carried objects take 4 + 12 bytes after the
        // record. The exact match rules out stray bytes at the end.
        EXPECT_EQ(bytes.size(), SoldierRecord::kSize + 4 + 4 * t.count);
        // Files are numbered from 1 and profiles from 0, so soldier05.dat has to hold profile 4.
        EXPECT_EQ(record.Profile(), file - 1);
        // One German is written as a corpse for the maps that lay him dead.
        EXPECT_EQ(record.Health(), file == soldiers::kGermanCorpseFile ? 0 : 1000);
        EXPECT_FALSE(record.LastName().empty());
        const soldiers::Side side = soldiers::SideOfFile(file);
        // Building a Soldier from the record lets the checks below cover the constructor's choice
        // of side and model as well as the stored fields.
        Soldier s(record);
        if (side == soldiers::Side::Company) {
            EXPECT_EQ(record.ClassCode(), 0);
            EXPECT_EQ(record.Nation(), 0);
            EXPECT_EQ(t.count, 0u);
            // The officers and sergeants are the first eighteen; the technician is none of them.
            EXPECT_EQ(record.Rank() <= soldiers::kSergeant &&
                          record.Rank() != soldiers::kTechnician,
                      file <= 18);
            EXPECT_GE(record.Rank(), 2u);
            EXPECT_LE(record.Rank(), 11u);
            EXPECT_FALSE(record.Biography().empty());
            for (int b = 0; b < 3; ++b) {
                // Skill bits 3, 4 and 5 are tallied over the whole company. A single man may lack
                // them, but after the loop each must have turned up at least once; the two
                // language bits are treated the same way.
                skills[b] += (record.Skills() >> (3 + b)) & 1;
            }
            languages[0] += (record.SpecialFlags() >> 1) & 1;
            languages[1] += (record.SpecialFlags() >> 2) & 1;
            EXPECT_TRUE(s.IsUS());
        } else if (side == soldiers::Side::German) {
            EXPECT_EQ(record.ClassCode(), file >= soldiers::kGermanNcoFirst ? 9 : 8);
            EXPECT_EQ(record.Nation(), 1);
            EXPECT_TRUE(s.IsGerman());
            EXPECT_EQ(s.model, file >= soldiers::kGermanNcoFirst ? 2 : 1);
        } else {
            // Third-side men use class codes 1 to 6, which do not choose a model in SetModel.
            EXPECT_GE(record.ClassCode(), 1);
            EXPECT_LE(record.ClassCode(), 6);
            EXPECT_EQ(record.Nation(), 2);
        }
        if (side != soldiers::Side::Company) {
            // The assertion stops the test before entries[0] is read from an empty list. Company
            // men are left out because their lists are empty.
            ASSERT_GE(t.count, 2u);
            EXPECT_EQ(t.entries[0].second, 0); // a weapon first
            EXPECT_GE(t.entries[0].first, 0);
            EXPECT_LT(t.entries[0].first, 30);
            for (const auto& e : t.entries) {
                EXPECT_LE(e.second, 2);
                if (e.second == 2) {
                    // A clip carries the type number of the gun it fits, so a man whose weapon is
                    // type 12 may only have clips of type 12.
                    EXPECT_EQ(e.first, t.entries[0].first); // clips for the gun
                }
            }
        }
    }
    for (int b = 0; b < 3; ++b) {
        EXPECT_GT(skills[b], 0) << "skill bit " << 3 + b;
    }
    EXPECT_GT(languages[0], 0);
    EXPECT_GT(languages[1], 0);
    // The four characters the cell events name are third-side men.
    for (int character : {53, 54, 57, 58, 56}) {
        // Characters count from 0 and files from 1, so character 53 is looked up as file 54.
        EXPECT_EQ(soldiers::SideOfFile(character + 1), soldiers::Side::Third);
    }
}

TEST(StandInSoldierFiles, TwoPlayerTeamsByNation) {
    char name[40];
    for (int file = 1; file <= soldiers::kNetGermanLast; ++file) {
        SCOPED_TRACE(file);
        std::snprintf(name, sizeof name, "data/netsold%02d.dat", file);
        const std::string bytes = ReadStandIn(name);
        // Eight bytes beyond the record are the count and one entry, the least a two-player
        // soldier may have.
        ASSERT_GE(bytes.size(), SoldierRecord::kSize + 8);
        SoldierRecord record;
        ByteReader r(bytes.data(), bytes.size());
        ASSERT_TRUE(record.Read(r));
        EXPECT_EQ(record.Nation(), file <= soldiers::kNetAmericanLast ? 0 : 1);
        const Trailer t = ReadTrailer(bytes);
        ASSERT_GE(t.count, 1u);
        EXPECT_EQ(t.entries[0].second, 0);
        EXPECT_LT(t.entries[0].first, 30);
    }
}

class StandInPacks : public LivingWorld {};

TEST_F(StandInPacks, EntriesAndFramesPerFacing) {
    // Three models with 135 entries each make 405, which is why entries are addressed as model *
    // 135 + entry.
    ASSERT_EQ(scenario->soldierPack.GetCount(), 405u);
    for (u32 model = 0; model < 3; ++model) {
        for (u32 wc = 0; wc < 6; ++wc) {
            for (u32 id = 0; id < 38; ++id) {
                const i16 entry = SoldierFramesTable[wc][id];
                // A negative entry marks a weapon class and sequence that have no pictures
                // together.
                if (entry < 0) {
                    continue;
                }
                Gef g;
                ASSERT_EQ(g.LoadFromPack(scenario->soldierPack, model * 135 + entry), 0);
                // The frames must divide evenly among the eight facings before the count per
                // facing means anything.
                ASSERT_EQ(g.GetFrameCount() % 8, 0u);
                const u32 n = g.GetFrameCount() / 8;
                EXPECT_EQ(g.GetWidth(), 48u);
                EXPECT_EQ(g.GetHeight(), 48u);
                // Sequence 20 needs at least 17 frames per facing, 21 to 23 need 9, those from 35
                // on need 6 and the rest 3. For 21 to 23 the count must also be exact, since their
                // stills are found by multiplying the facing by 9.
                const u32 least = id >= 21 && id <= 23 ? 9 : id == 20 ? 17 : id >= 35 ? 6 : 3;
                EXPECT_GE(n, least) << "model " << model << " id " << id;
                if (id >= 21 && id <= 23) {
                    EXPECT_EQ(n, 9u);
                }
            }
        }
    }
    ASSERT_EQ(scenario->vehiclePack.GetCount(), 24u);
    // The counts repeat every four entries. Entry 19 has remainder 3, so it must hold 8 * 4 = 32
    // frames.
    const u32 vehicleFrames[4] = {4, 9, 6, 4};
    for (u32 e = 0; e < 24; ++e) {
        Gef g;
        ASSERT_EQ(g.LoadFromPack(scenario->vehiclePack, e), 0);
        EXPECT_EQ(g.GetFrameCount(), 8 * vehicleFrames[e % 4]);
        EXPECT_EQ(g.GetWidth(), 96u);
    }
    ASSERT_EQ(scenario->cowPack.GetCount(), 5u);
    const u32 cowFrames[5] = {17, 8, 8, 6, 6};
    for (u32 e = 0; e < 5; ++e) {
        Gef g;
        ASSERT_EQ(g.LoadFromPack(scenario->cowPack, e), 0);
        EXPECT_EQ(g.GetFrameCount(), 8 * cowFrames[e]);
        EXPECT_EQ(g.GetWidth(), 64u);
        EXPECT_EQ(g.GetHeight(), 48u);
    }
    const std::string moos = ReadStandIn("snd/cows.gpk");
    // The length is checked first because the next line reads four bytes.
    ASSERT_GE(moos.size(), 4u);
    EXPECT_EQ(LoadU32(reinterpret_cast<const u8*>(moos.data())), 2u);
}

// The stills read right: a standing still is taller than it is wide, a prone one wider than it
// is tall, and the three dead bodies differ.
TEST_F(StandInPacks, StillsShowTheirPosture) {
    // Finds the box around the drawn pixels of one frame. The results come back through pointers
    // because ASSERT_EQ needs a function that returns void. A blank frame leaves both sizes at -1
    // - 99 + 1 = -99, so neither strict comparison below can pass on it.
    auto extent = [&](i32 entry, u32 frame, int* w, int* h) {
        Gef g;
        ASSERT_EQ(g.LoadFromPack(scenario->soldierPack, static_cast<u32>(entry)), 0);
        const std::vector<u8> bytes = FrameBytes(g, frame);
        // Decode the runs to find the drawn box.
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        size_t p = 0;
        for (int y = 0; y < 48; ++y) {
            int x = 0;
            // Rows have no end mark: a row is done once its runs reach 48 pixels, and the next row
            // starts at the following byte.
            while (x < 48 && p < bytes.size()) {
                const u8 n = bytes[p++];
                // A zero byte introduces a run, a count and then a value; another byte n is
                // followed by n single pixels. Value 0 counts as undrawn. At x = 10 the bytes 0,
                // 5, 7 widen the box to columns 10 to 14.
                if (n == 0) {
                    const u8 count = bytes[p++];
                    const u8 v = bytes[p++];
                    if (v) {
                        minX = std::min(minX, x), maxX = std::max(maxX, x + count - 1);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                    }
                    x += count;
                } else {
                    for (int i = 0; i < n; ++i) {
                        if (bytes[p + i]) {
                            minX = std::min(minX, x + i), maxX = std::max(maxX, x + i);
                            minY = std::min(minY, y), maxY = std::max(maxY, y);
                        }
                    }
                    p += n;
                    x += n;
                }
            }
        }
        *w = maxX - minX + 1;
        *h = maxY - minY + 1;
    };
    int w, h;
    // Facing 2 starts after two facings of nine frames, so this is frame 18.
    extent(SoldierFramesTable[0][21], 2 * 9, &w, &h); // standing, facing east
    EXPECT_GT(h, w);
    Gef prone;
    ASSERT_EQ(prone.LoadFromPack(scenario->soldierPack, SoldierFramesTable[0][17]), 0);
    // This sequence has no fixed length, so the frames per facing are worked out from the loaded
    // total.
    extent(SoldierFramesTable[0][17], 2 * (prone.GetFrameCount() / 8), &w, &h); // prone, east
    EXPECT_GT(w, h);
    std::vector<std::vector<u8>> bodies;
    for (int id : {9, 10, 11}) {
        Gef g;
        ASSERT_EQ(g.LoadFromPack(scenario->soldierPack, SoldierFramesTable[0][id]), 0);
        const u32 n = g.GetFrameCount() / 8;
        // Frame n - 1 is the last one of the first facing, where the fall has ended. All three
        // pairs are compared below, since two of them alone could miss a repeated body.
        bodies.push_back(FrameBytes(g, n - 1));
    }
    EXPECT_NE(bodies[0], bodies[1]);
    EXPECT_NE(bodies[1], bodies[2]);
    EXPECT_NE(bodies[0], bodies[2]);
}

} // namespace
