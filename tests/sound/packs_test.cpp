// The stand-in sound packs: every entry the tactical screen and the soldiers play is a valid
// sample, the shots differ by weapon, and a running step is shorter than a walking one.
#include "platform/dws.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Entries(const std::string& name) {
    const std::string bytes = rungame::ReadTextFile(std::string(ZAN_DATA_DIR) + "/snd/" + name);
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
        }
        return v;
    };
    std::vector<std::string> entries;
    if (bytes.size() < 8) {
        return entries;
    }
    const uint32_t count = u32(0);
    const size_t base = 4 + 4 * (static_cast<size_t>(count) + 1);
    if (base > bytes.size()) {
        return entries;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t a = u32(4 + 4 * i), b = u32(8 + 4 * i);
        if (a > b || base + b > bytes.size()) {
            return {};
        }
        entries.push_back(bytes.substr(base + a, b - a));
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
        const int16_t v = static_cast<int16_t>(info.data[i] | info.data[i + 1] << 8);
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
