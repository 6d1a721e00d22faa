/*
 * Writes generated sprite images to a temporary directory, loads them and checks the fields,
 * offsets and bytes against the data they were built from. The layout relied on is a 20-byte
 * header, a 4-byte offset for each frame, the run-length frames and a 768-byte palette at the end.
 * A Gef can be filled from a file, from a pack entry or from one frame of another Gef, and a
 * failed attempt by any of these routes leaves its earlier contents in place.
 */
#include "engine/display/gef.h"
#include "engine/display/gpk.h"
#include "sprites/sprite_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace spritetest;

namespace {

// Three frames of different encoded lengths.
std::vector<Picture> ThreeFrames() {
    return {Patterned(9, 4, 0), Patterned(9, 4, 5), Patterned(9, 4, 2)};
}

TEST(Gef, LoadsFramesAndMeasuresEachFrameUpToThePalette) {
    TempDir dir;
    const std::vector<Picture> pictures = ThreeFrames();
    std::vector<std::vector<uint8_t>> frames;
    for (const Picture& p : pictures) {
        frames.push_back(EncodeFrame(p));
    }
    const std::vector<uint8_t> bytes = BuildGef(9, 4, frames, -5, 7);
    TempDir::Write("three.gef", AsString(bytes));

    Gef gef;
    ASSERT_EQ(gef.Load("three.gef"), 0);
    EXPECT_EQ(gef.size, bytes.size());
    EXPECT_EQ(gef.GetFrameCount(), 3u);
    EXPECT_EQ(gef.GetWidth(), 9u);
    EXPECT_EQ(gef.GetHeight(), 4u);
    EXPECT_EQ(gef.GetX(), -5);
    EXPECT_EQ(gef.GetY(), 7);
    // The 20-byte header and 3 offsets of 4 bytes come first, so frame data starts at byte 32.
    EXPECT_EQ(gef.GetFrameData(), gef.GetData() + 20 + 12);
    EXPECT_EQ(gef.GetPalette(), gef.GetData() + bytes.size() - 768);
    for (uint32_t i = 0; i < 3; ++i) {
        // The last frame has no following offset to end it; its expected size takes it exactly up
        // to the palette.
        EXPECT_EQ(gef.GetFrameSize(i), frames[i].size()) << "frame " << i;
        EXPECT_EQ(std::memcmp(gef.GetFrameData() + gef.GetFrameOffsets()[i], frames[i].data(),
                              frames[i].size()),
                  0);
    }
    // An index one past the last frame gives a size of 0.
    EXPECT_EQ(gef.GetFrameSize(3), 0u);
}

TEST(Gef, SingleFrameCopiesExactlyOneFrameAndLogsAtTheEnd) {
    TempDir dir;
    const std::vector<Picture> pictures = ThreeFrames();
    const std::vector<uint8_t> last = EncodeFrame(pictures[2]);
    TempDir::Write("three.gef", AsString(BuildGef(pictures)));
    Gef source;
    ASSERT_EQ(source.Load("three.gef"), 0);

    Gef copy;
    // Frame 2 is the last of three, which is logged but still copied.
    copy.GetSingleFrame(source, 2);
    EXPECT_NE(ErrorLog().find("Attempting to get last frame from Gef."), std::string::npos);
    ASSERT_NE(copy.GetData(), nullptr);
    EXPECT_EQ(copy.GetFrameCount(), 1u);
    EXPECT_EQ(copy.GetX(), 0);
    EXPECT_EQ(copy.GetWidth(), 9u);
    // The palette does not come over, and size counts the frame's encoded bytes alone, without
    // header or offsets.
    EXPECT_EQ(copy.GetPalette(), nullptr);
    EXPECT_EQ(copy.size, last.size());
    EXPECT_EQ(copy.GetFrameSize(0), last.size());
    EXPECT_EQ(copy.GetFrameOffsets()[0], 0u);
    EXPECT_EQ(std::memcmp(copy.GetFrameData(), last.data(), last.size()), 0);

    // Past the end: logged, and the copy keeps what it held.
    u8* held = copy.GetData();
    copy.GetSingleFrame(source, 3);
    EXPECT_NE(ErrorLog().find("Attempted to get single frame from past end of Gef."),
              std::string::npos);
    EXPECT_EQ(copy.GetData(), held);

    // A copy of the copy is the same frame again.
    Gef again;
    // This source has no palette behind its frame, so the frame's length has to be found without
    // one.
    again.GetSingleFrame(copy, 0);
    EXPECT_EQ(again.size, last.size());
    EXPECT_EQ(std::memcmp(again.GetFrameData(), last.data(), last.size()), 0);
}

TEST(Gef, MissingFileLogsAndKeepsThePreviousImage) {
    TempDir dir;
    TempDir::Write("one.gef", AsString(BuildGef({Patterned(4, 4)})));
    Gef gef;
    ASSERT_EQ(gef.Load("one.gef"), 0);
    u8* held = gef.GetData();
    EXPECT_EQ(gef.Load("nothing.gef"), -1);
    EXPECT_NE(ErrorLog().find("Could not open file: nothing.gef."), std::string::npos);
    EXPECT_EQ(gef.GetData(), held);
    // The getters still work after Free: they give null data and a frame count of 0.
    gef.Free();
    EXPECT_EQ(gef.GetData(), nullptr);
    EXPECT_EQ(gef.GetFrameCount(), 0u);
}

// Images whose layout does not fit their size are refused, whatever part is wrong.
TEST(Gef, RefusesImagesWhoseLayoutDoesNotFit) {
    TempDir dir;
    const std::vector<uint8_t> good = BuildGef({Patterned(6, 3), Patterned(6, 3, 1)});
    // Returns a changed copy, so good stays intact for the next case and for the final load.
    // Offset 0 holds the frame count, 12 the width and 24 the second frame's offset, as the table
    // starts at 20.
    auto withU32 = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    // A frame whose one row is "5 literals" in a 4-pixel-wide frame: the run crosses the row.
    std::vector<uint8_t> crossing = BuildGef(4, 1, {{5, 1, 2, 3, 4, 5}});
    // A fill run that crosses the row's end.
    std::vector<uint8_t> crossingFill = BuildGef(4, 2, {{0, 6, 9, 0, 2, 9}});
    // The last frame's runs stop short of its rows (its bytes run into the palette).
    std::vector<uint8_t> shortFrame = BuildGef(4, 3, {{0, 4, 1, 0, 4, 1}});
    // In a frame, a nonzero byte n is followed by n literal indexes, and a 0 by a run length and
    // the index to repeat. So 5 literals or a fill of 6 overrun a row of 4, and two fills of 4
    // cover only two of three rows. Cutting 769 bytes takes the palette and one byte of the last
    // frame.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"no room for the palette", std::vector<uint8_t>(good.begin(), good.end() - 769)},
        {"frame count past the size", withU32(0, 100000)},
        {"huge frame count", withU32(0, 0xFFFFFFFFu)},
        {"huge width", withU32(12, 0x40000000u)},
        {"offset past the frame data", withU32(24, 5000)},
        {"literal run across the row's end", crossing},
        {"fill run across the row's end", crossingFill},
        {"frame runs into the palette", shortFrame},
    };
    // Each case gets a new Gef, so null data afterwards shows that nothing of the refused image
    // was kept.
    for (const Case& c : cases) {
        TempDir::Write("bad.gef", AsString(c.bytes));
        Gef gef;
        EXPECT_EQ(gef.Load("bad.gef"), -1) << c.name;
        EXPECT_EQ(gef.GetData(), nullptr) << c.name;
    }
    EXPECT_NE(ErrorLog().find("Refused image bad.gef"), std::string::npos);
    // The well-formed image passes the same checks.
    TempDir::Write("good.gef", AsString(good));
    Gef gef;
    EXPECT_EQ(gef.Load("good.gef"), 0);
}

TEST(Gef, LoadsPackEntriesAndRefusesMissingOrBadOnes) {
    TempDir dir;
    const std::vector<uint8_t> a = BuildGef({Patterned(5, 2)});
    const std::vector<uint8_t> b = BuildGef({Patterned(3, 3), Patterned(3, 3, 4)});
    TempDir::Write("p.gpk", BuildPack({a, b, {1, 2, 3}}));
    GPK pack;
    // Open returns the number of entries, the malformed third one included; its contents are
    // judged only when it is loaded as an image.
    ASSERT_EQ(pack.Open("p.gpk"), 3);
    Gef gef;
    ASSERT_EQ(gef.LoadFromPack(pack, 1), 0);
    EXPECT_EQ(gef.size, b.size());
    EXPECT_EQ(gef.GetFrameCount(), 2u);
    EXPECT_EQ(std::memcmp(gef.GetData(), b.data(), b.size()), 0);
    EXPECT_EQ(gef.LoadFromPack(pack, 2), -1); // three bytes are no image
    EXPECT_EQ(gef.LoadFromPack(pack, 3), -1); // no such entry
    EXPECT_EQ(gef.GetFrameCount(), 2u);       // still entry 1
    pack.Close();
    // The image is a copy: it outlives the pack.
    EXPECT_EQ(gef.GetWidth(), 3u);
}

} // namespace
