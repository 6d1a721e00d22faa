// The stand-in packs the map objects draw from: counts, frames and sizes as the objects expect
// them.
#include "engine/display/gef.h"
#include "engine/display/gpk.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks the real packs against a fixed table: each row names a pack, how many entries the whole
// pack must hold, and the frame count and square size shared by the entries from first to last,
// both ends included. A pack whose entries differ takes several rows, so static.gpk is opened once
// for each of its four ranges.
struct Expect {
    const char* pack;
    u32 entries;
    u32 first;
    u32 last;
    u32 frames;
    u32 side;
};

} // namespace

TEST(ObjectPacks, CountsFramesAndSizes) {
    const Expect table[] = {
        {"static.gpk", 16, 0, 3, 8, 48},   {"static.gpk", 16, 4, 9, 8, 96},
        {"static.gpk", 16, 10, 11, 8, 48}, {"static.gpk", 16, 12, 15, 8, 32},
        {"foliage.gpk", 16, 0, 5, 1, 96},  {"foliage.gpk", 16, 6, 15, 1, 64},
        {"items.gpk", 2, 0, 1, 1, 32},     {"mbags.gpk", 2, 0, 1, 4, 48},
        {"chute.gpk", 5, 0, 4, 1, 48},
    };
    for (const Expect& e : table) {
        // Each row gets a new directory because copy_file throws when its target exists, and
        // static.gpk is copied four times.
        TempDir dir;
        std::filesystem::copy_file(std::filesystem::path(ZAN_DATA_DIR) / "anim" / e.pack, e.pack);
        GPK pack;
        ASSERT_EQ(pack.Open(e.pack), static_cast<i32>(e.entries)) << e.pack;
        for (u32 i = e.first; i <= e.last; ++i) {
            Gef frames;
            ASSERT_EQ(frames.LoadFromPack(pack, i), 0) << e.pack << " " << i;
            EXPECT_EQ(frames.GetFrameCount(), e.frames) << e.pack << " " << i;
            EXPECT_EQ(frames.GetWidth(), e.side) << e.pack << " " << i;
            EXPECT_EQ(frames.GetHeight(), e.side) << e.pack << " " << i;
        }
    }
}
