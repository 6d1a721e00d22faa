/*
 * Builds pack files byte by byte in a temporary directory and checks how GPK opens, indexes,
 * refuses and closes them; later tests cover String::LoadResource, Direction8, FileExists and
 * WriteLogLine. U32 and Pack make the bytes, TempDir::Write stores them under a relative name, and
 * GPK::Open gets the same name, so each of these tests makes its TempDir first. A pack holds one
 * offset more than it has entries, counted from the start of the data, and an entry's size is the
 * difference of two neighbours.
 */
#include "engine/util/log.h"
#include "engine/display/gpk.h"
#include "engine/util/direction.h"
#include "engine/util/gstring.h"

#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Puts the least significant byte first on any host: 0x01020304 becomes 04 03 02 01.
std::string U32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) {
        s[i] = static_cast<char>(v >> (8 * i));
    }
    return s;
}

// A pack file from its count, offset table and data bytes as given (they may disagree).
std::string Pack(uint32_t count, const std::vector<uint32_t>& offsets, const std::string& data) {
    std::string bytes = U32(count);
    for (uint32_t o : offsets) {
        bytes += U32(o);
    }
    return bytes + data;
}

TEST(GPK, EntriesAndSizes) {
    TempDir dir;
    // Three entries take four offsets, which give the sizes 10 - 0 = 10, 10 - 10 = 0 and 25 - 10 =
    // 15.
    TempDir::Write("p.gpk", Pack(3, {0, 10, 10, 25}, std::string(25, 'x')));
    GPK pack;
    ASSERT_EQ(pack.Open("p.gpk"), 3);
    const u8* entry = nullptr;
    EXPECT_EQ(pack.GetEntry(&entry, 0), 10u);
    EXPECT_EQ(entry, pack.data);
    EXPECT_EQ(pack.GetEntry(&entry, 1), 0u);
    EXPECT_EQ(pack.GetEntry(&entry, 2), 15u);
    EXPECT_EQ(entry, pack.data + 10);
    // The address of a local can't point into the pack, so finding it unchanged shows that a bad
    // index leaves the caller's pointer alone.
    const u8* untouched = reinterpret_cast<const u8*>(&dir);
    entry = untouched;
    EXPECT_EQ(pack.GetEntry(&entry, 3), 0u);
    // Adding 1 to this index wraps to 0, so a check of index + 1 against the count would let it
    // through.
    EXPECT_EQ(pack.GetEntry(&entry, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(entry, untouched);
    pack.Close();
    EXPECT_EQ(pack.count, 0u);
    EXPECT_EQ(pack.view, nullptr);
    pack.Close(); // safe when closed
}

TEST(GPK, EmptyPackOpens) {
    TempDir dir;
    // Even without entries the table has its one closing offset. Open then returns 0, which
    // callers must keep apart from the -1 of a failure.
    TempDir::Write("empty.gpk", Pack(0, {0}, ""));
    GPK pack;
    EXPECT_EQ(pack.Open("empty.gpk"), 0);
    const u8* entry = nullptr;
    EXPECT_EQ(pack.GetEntry(&entry, 0), 0u);
    EXPECT_EQ(entry, nullptr);
}

TEST(GPK, MissingFileIsLogged) {
    TempDir dir;
    GPK pack;
    EXPECT_EQ(pack.Open("nothere.gpk"), -1);
    EXPECT_FALSE(pack.IsOpen());
#ifdef ZAN_LOGGING
    EXPECT_NE(TempDir::Read("errorlog.txt").find("Could not open file: nothere.gpk.\n"),
              std::string::npos);
#endif
}

TEST(GPK, RefusesPacksThatDoNotDescribeTheFile) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // For the count 0x40000000 the table needs 4 * 0x40000001 bytes, which wraps to 4 in 32 bits,
    // just the size of the one offset present. In {0, 8, 4} the last offset lies inside the data,
    // so only a comparison of neighbours finds the fault.
    const Case cases[] = {
        {"empty file", ""},
        {"count only", U32(1)},
        {"table cut short", Pack(3, {0, 1}, "")},
        {"count whose table size wraps", Pack(0x40000000u, {0}, "")},
        {"offsets decrease", Pack(2, {0, 8, 4}, std::string(8, 'x'))},
        {"last entry past the end", Pack(1, {0, 6}, "abc")},
        {"huge last offset", Pack(1, {0, 0xFFFFFFF0u}, "abc")},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir::Write("bad.gpk", c.bytes);
        GPK pack;
        EXPECT_EQ(pack.Open("bad.gpk"), -1);
        EXPECT_EQ(pack.count, 0u);
        EXPECT_EQ(pack.view, nullptr);
        const u8* entry = nullptr;
        EXPECT_EQ(pack.GetEntry(&entry, 0), 0u);
        // Nothing stays open: the file can be opened again at once.
        TempDir::Write("good.gpk", Pack(1, {0, 2}, "ok"));
        EXPECT_EQ(pack.Open("good.gpk"), 1);
    }
#ifdef ZAN_LOGGING
    EXPECT_NE(TempDir::Read("errorlog.txt").find("bad.gpk"), std::string::npos);
#endif
}

TEST(GPK, ReopenClosesThePreviousFile) {
    TempDir dir;
    TempDir::Write("a.gpk", Pack(1, {0, 1}, "a"));
    TempDir::Write("b.gpk", Pack(2, {0, 1, 2}, "bb"));
    GPK first;
    ASSERT_EQ(first.Open("a.gpk"), 1);
    ASSERT_EQ(first.Open("b.gpk"), 2);
    // a.gpk is free again.
    GPK second;
    EXPECT_EQ(second.Open("a.gpk"), 1);
}

TEST(String, LoadResource) {
    TempDir dir;
    // The explicit length 3 keeps the zero byte and the 'b'; without it the string would end after
    // "a".
    const std::string texts = std::string("Hello") + std::string("a\0b", 3);
    TempDir::Write("t.trc", Pack(3, {0, 5, 5, 8}, texts));
    GPK pack;
    ASSERT_EQ(pack.Open("t.trc"), 3);
    String s;
    s.LoadResource(pack, 0);
    EXPECT_TRUE(s == "Hello");
    EXPECT_EQ(s.length, 5u);
    s.LoadResource(pack, 1);
    EXPECT_EQ(s.length, 0u);
    ASSERT_NE(s.text, nullptr);
    // A zero byte inside an entry ends the C text while the length counts the whole entry.
    s.LoadResource(pack, 2);
    EXPECT_EQ(s.length, 3u);
    EXPECT_TRUE(s == "a");
    EXPECT_EQ(s.text[2], 'b');
    EXPECT_EQ(s.text[3], '\0');
    for (int index : {3, -1}) {
        // The old text makes it visible that a bad index empties the string instead of leaving it
        // as it was.
        s = "old";
        s.LoadResource(pack, index);
        EXPECT_EQ(s.length, 0u);
        EXPECT_TRUE(s == "");
    }
    pack.Close();
    s.LoadResource(pack, 0); // a closed pack is empty
    EXPECT_EQ(s.length, 0u);
}

TEST(Direction8, Table) {
    struct Case {
        i32 x0, y0, x1, y1;
        u8 direction;
    };
    // Directions run clockwise from 0 for up, with y growing downwards. In these cases a straight
    // direction wins once the longer distance is at least twice the shorter: (4, 2) gives 2, while
    // (3, 2) gives the diagonal 3. Equal points give 6.
    const Case cases[] = {
        {5, 5, 5, 5, 6},  {0, 0, 4, 2, 2},   {0, 0, 3, 2, 3},   {0, 0, 2, 4, 4},  {0, 0, 0, -1, 0},
        {0, 0, -4, 2, 6}, {0, 0, -3, 2, 5},  {0, 0, -3, -2, 7}, {0, 0, 3, -2, 1}, {0, 0, 1, -2, 0},
        {0, 0, -1, 3, 4}, {10, 10, 9, 9, 7}, {0, 0, 99, 87, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Direction8(c.x0, c.y0, c.x1, c.y1), c.direction)
            << "(" << c.x0 << "," << c.y0 << ") to (" << c.x1 << "," << c.y1 << ")";
    }
}

TEST(FileExists, OpensForReading) {
    TempDir dir;
    TempDir::Write("here.txt", "x");
    std::filesystem::create_directory("Save");
    // A file of no bytes still counts as existing.
    TempDir::Write("Save/slot.sav", "");
    EXPECT_EQ(FileExists("here.txt"), 1);
    EXPECT_EQ(FileExists("save\\SLOT.sav"), 1); // Windows spelling, any case
    EXPECT_EQ(FileExists("missing.txt"), 0);
    EXPECT_EQ(FileExists(nullptr), 0);
}

TEST(WriteLogLine, TopicFileAndCombinedLog) {
    TempDir dir;
    WriteLogLine("eventlog.txt", "one", 0);
    WriteLogLine("eventlog.txt", "two", 0);
    WriteLogLine("netlog.txt", "net", 0);
#ifdef ZAN_LOGGING
    EXPECT_EQ(TempDir::Read("eventlog.txt"), "one\ntwo\n");
    EXPECT_EQ(TempDir::Read("uberlog.txt"), "one\ntwo\nnet\n");
    // The last argument 1 starts the topic file afresh, but the combined log keeps its earlier
    // lines.
    WriteLogLine("eventlog.txt", "fresh", 1);
    EXPECT_EQ(TempDir::Read("eventlog.txt"), "fresh\n");
    EXPECT_EQ(TempDir::Read("uberlog.txt"), "one\ntwo\nnet\nfresh\n");
#else
    EXPECT_FALSE(std::filesystem::exists("eventlog.txt"));
    EXPECT_FALSE(std::filesystem::exists("uberlog.txt"));
#endif
}

} // namespace
