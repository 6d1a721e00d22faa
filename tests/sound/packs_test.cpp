// The stand-in sound packs: every entry the tactical screen and the soldiers play is a valid
// sample, the shots differ by weapon, and a running step is shorter than a walking one.
#include "test_helpers.h"
#include "engine/display/gpk.h"
#include "platform/dws.h"

#include "base/bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The entries of a built sound pack, read through the game's own pack reader.
std::vector<std::string> Entries(const std::string& name) {
    TempDir dir;
    std::filesystem::copy_file(std::filesystem::path(ZAN_DATA_DIR) / "snd" / name, name);
    GPK pack;
    std::vector<std::string> entries;
    const i32 count = pack.Open(name.c_str());
    for (i32 i = 0; i < count; ++i) {
        const u8* entry = nullptr;
        const u32 size = pack.GetEntry(&entry, static_cast<u32>(i));
        entries.emplace_back(reinterpret_cast<const char*>(entry), size);
    }
    return entries;
}

dws_layer::WaveInfo Check(const std::string& entry) {
    dws_layer::WaveInfo info;
    const char* error = nullptr;
    EXPECT_TRUE(dws_layer::ParseWave(reinterpret_cast<const uint8_t*>(entry.data()), entry.size(),
                                     &info, &error))
        << error;
    EXPECT_GT(info.dataBytes, 0u);
    // Loud enough to be heard: the peak reaches a sixteenth of full scale.
    int peak = 0;
    for (uint32_t i = 0; info.bits == 16 && i + 1 < info.dataBytes; i += 2) {
        const int16_t v = static_cast<int16_t>(LoadU16(&info.data[i]));
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    for (uint32_t i = 0; info.bits == 8 && i < info.dataBytes; ++i) {
        peak = std::max(peak, std::abs((static_cast<int>(info.data[i]) - 128) * 256));
    }
    EXPECT_GT(peak, 2048);
    return info;
}

TEST(SoundPacks, FootstepPackHoldsTwoSetsOfTenAndRunningStepsAreShorter) {
    const std::vector<std::string> steps = Entries("footstep.gpk");
    ASSERT_EQ(steps.size(), 20u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const dws_layer::WaveInfo walk = Check(steps[static_cast<size_t>(i)]);
        const dws_layer::WaveInfo run = Check(steps[static_cast<size_t>(10 + i)]);
        EXPECT_LT(run.dataBytes, walk.dataBytes);
    }
    // Each ground kind's pair sounds different from the other kinds.
    std::set<std::string> firstOfPairs;
    for (int i = 0; i < 10; i += 2) {
        firstOfPairs.insert(steps[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(firstOfPairs.size(), 5u);
}

TEST(SoundPacks, ArmsPackHoldsADifferentShotPerWeaponAndTheOtherEffects) {
    const std::vector<std::string> arms = Entries("arms.gpk");
    ASSERT_GE(arms.size(), 44u);
    std::set<std::string> distinct;
    for (size_t i = 0; i < 44; ++i) {
        SCOPED_TRACE(i);
        Check(arms[i]);
        distinct.insert(arms[i]);
    }
    EXPECT_EQ(distinct.size(), 44u);
}

} // namespace
