/*
 * Splits a soldier's figures between two sources: the file ratings, morale and skill flags come
 * straight from the record, the rest from an Attributes built from it.
 */
#include "campaign/base/soldier_summary.h"

#include "campaign/base/soldier_file.h"
#include "model/objects/attributes.h"
#include "model/objects/soldier_record.h"

void SoldierSummary::FillFrom(const SoldierRecord& record) {
    for (int n = 1; n <= 5; ++n) {
        fileRatings[n - 1] = static_cast<i32>(record.Rating(n));
    }
    fileMorale = static_cast<i32>(record.Morale());
    skillFlags = record.U32At(SoldierRecord::kSkills);

    Attributes a;
    a.InitFromSoldierRecord(record);
    // Cleared before the figures below are taken, so they describe him unshaken.
    a.shaken = 0;
    stressFactor = static_cast<u16>(a.GetStressFactor());
    turnOrderRating = static_cast<u16>(a.GetTurnOrderRating());
    ratingSum35 = static_cast<u16>(a.rating3 + a.rating5);
    // With all three ratings at 60: 120 + 60 + 30 = 210, shifted to 13, plus 14 gives 27.
    actionPoints = static_cast<i16>(((2 * a.rating4 + a.rating3 + a.rating1 / 2) >> 4) + 14);
    shootingSkill = static_cast<i16>(a.GetShootingSkill() / 10);
    throwingSkill = static_cast<i16>(a.GetThrowingSkill() / 5);
    ratingSum125 = static_cast<u16>(a.rating2 + a.rating1 + a.rating5);
}

bool SoldierSummary::FillFromPlace(i32 place) {
    SoldierRecord record;
    const bool read = ReadPlaceSoldierFile(place, record, "Soldier summary");
    *this = SoldierSummary();
    if (read) {
        FillFrom(record);
    }
    return read;
}
