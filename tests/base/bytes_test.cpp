// The byte reader and writer: little-endian fields, the sticky failure on a short read, fixed
// text fields, and writes at an offset.
#include "base/bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(ByteReader, ReadsLittleEndianFieldsInOrder) {
    const std::vector<uint8_t> bytes = {0x01, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56,
                                        0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x80};
    ByteReader in(bytes);
    EXPECT_EQ(in.U8(), 0x01);
    EXPECT_EQ(in.U16(), 0x1234);
    EXPECT_EQ(in.I16(), -2);
    EXPECT_EQ(in.U32(), 0x12345678u);
    EXPECT_EQ(in.I32(), -1);
    EXPECT_EQ(in.I8(), -128);
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ByteReader, AShortReadFailsForGoodAndReadsZero) {
    const std::vector<uint8_t> bytes = {0xAA, 0xBB, 0xCC};
    ByteReader in(bytes);
    EXPECT_EQ(in.U16(), 0xBBAA);
    EXPECT_EQ(in.U16(), 0u); // one byte left: fails
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.U8(), 0u); // sticky, although a byte would have been there before
    uint8_t out[2] = {7, 7};
    EXPECT_FALSE(in.Bytes(out, 2));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(in.Take(1), nullptr);
    EXPECT_FALSE(in.Skip(0) && in.Ok());
}

TEST(ByteReader, HugeCountsDoNotWrapPastTheEnd) {
    const std::vector<uint8_t> bytes(8, 1);
    ByteReader in(bytes);
    EXPECT_TRUE(in.Skip(4));
    EXPECT_FALSE(in.Skip(SIZE_MAX - 2));
    EXPECT_TRUE(in.Failed());
    ByteReader seek(bytes);
    EXPECT_TRUE(seek.Seek(8));
    EXPECT_FALSE(seek.Seek(9));
    ByteReader empty(nullptr, 100); // no data is an empty span
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_EQ(empty.U8(), 0u);
    EXPECT_TRUE(empty.Failed());
}

TEST(ByteReader, FixedTextFieldsStopAtTheFirstZeroAndAreAlwaysTerminated) {
    struct Case {
        std::vector<uint8_t> field;
        size_t outSize;
        const char* expected;
    };
    const Case cases[] = {
        {{'a', 'b', 0, 'x'}, 8, "ab"},     // text ends at its zero
        {{'a', 'b', 'c', 'd'}, 8, "abcd"}, // a field filled to its end has no zero
        {{'a', 'b', 'c', 'd'}, 3, "ab"},   // cut to the destination
        {{0, 'z', 'z', 'z'}, 8, ""},
    };
    for (const Case& c : cases) {
        ByteReader in(c.field);
        char out[8];
        std::memset(out, 'q', sizeof out);
        EXPECT_TRUE(in.Text(out, c.outSize, c.field.size()));
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(in.Position(), c.field.size()); // the whole field is read
    }
    const std::vector<uint8_t> hi = {'h', 'i', 0, 0};
    ByteReader in(hi);
    EXPECT_EQ(in.Text(4), "hi");
    EXPECT_EQ(in.Text(1), ""); // past the end
    EXPECT_TRUE(in.Failed());
}

TEST(ByteWriter, WritesTheMirrorOfTheReader) {
    ByteWriter out;
    out.U8(1);
    out.U16(0x1234);
    out.I16(-2);
    out.U32(0x12345678);
    out.I32(-1);
    out.Text("abcdef", 4); // cut, no terminator
    out.Text("x", 3);      // padded with zeros
    out.Zeros(2);
    const std::vector<uint8_t> expected = {0x01, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34,
                                           0x12, 0xFF, 0xFF, 0xFF, 0xFF, 'a',  'b',  'c',
                                           'd',  'x',  0,    0,    0,    0};
    EXPECT_EQ(out.Buffer(), expected);

    ByteReader in(out.Buffer());
    EXPECT_EQ(in.U8(), 1);
    EXPECT_EQ(in.U16(), 0x1234);
    EXPECT_EQ(in.I16(), -2);
    EXPECT_EQ(in.U32(), 0x12345678u);
    EXPECT_EQ(in.I32(), -1);
    EXPECT_EQ(in.Text(4), "abcd");
}

TEST(ByteWriter, PatchesAtAnOffsetAndGrowsAcrossGaps) {
    std::vector<uint8_t> target;
    ByteWriter out(target);
    out.U32(0); // a count, patched below
    out.U16(0xBEEF);
    out.Seek(0);
    out.U32(3);
    EXPECT_EQ(out.Position(), 4u);
    out.Seek(10); // beyond the end: the gap is zero
    out.U8(9);
    const std::vector<uint8_t> expected = {3, 0, 0, 0, 0xEF, 0xBE, 0, 0, 0, 0, 9};
    EXPECT_EQ(target, expected);
}

TEST(Bytes, OneOffFieldsAndAppends) {
    uint8_t b[4];
    StoreU32(b, 0xA1B2C3D4);
    EXPECT_EQ(b[0], 0xD4);
    EXPECT_EQ(LoadU32(b), 0xA1B2C3D4u);
    StoreU16(b, 0x0102);
    EXPECT_EQ(LoadU16(b), 0x0102);
    std::vector<uint8_t> v;
    AppendU16(v, 0x0A0B);
    AppendU32(v, 0x01020304);
    EXPECT_EQ(v, (std::vector<uint8_t>{0x0B, 0x0A, 4, 3, 2, 1}));
}

} // namespace
