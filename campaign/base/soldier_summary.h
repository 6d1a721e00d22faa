// The few figures the preparation screens show of each man of the stick: some straight from his
// soldier file, the rest from the attributes built from it (difficulty bonus, clamped, not shaken).
#pragma once

#include "engine/util/types.h"

class SoldierRecord;

struct SoldierSummary {
    static constexpr u32 kSize = 42;

    // Shooting, throwing and the skill flags zero; every other figure zero as well, so a man
    // whose file cannot be read shows zeros.
    SoldierSummary() = default;

    // The figures of `record`.
    void FillFrom(const SoldierRecord& record);
    // The figures of roster place `place`'s soldier file; false (all figures zero, logged) when
    // the file is missing or short.
    bool FillFromPlace(i32 place);

    i32 fileRatings[5] = {};
    i32 fileMorale = 0;
    u16 stressFactor = 0;
    u16 turnOrderRating = 0;
    u16 ratingSum35 = 0;
    i16 actionPoints = 0;
    i16 shootingSkill = 0;
    i16 throwingSkill = 0;
    u16 ratingSum125 = 0;
    u32 skillFlags = 0;
};
