/*
 * Sets up a unit's ratings and action points, derives its combat and turn figures from them, and
 * tracks stress. The derived figures are computed on each call, so a changed rating or morale
 * counts at once. A shaken unit has its figures scaled by GetStressFactor, which serves as a
 * percentage. AddStress sets that state and DecayStress ends it once the stress has run down to 0.
 * Write and Read must keep the same field order.
 */
#include "model/objects/attributes.h"

#include "base/bytes.h"
#include "engine/app/options.h"
#include "engine/util/log.h"
#include "model/objects/soldier_record.h"

#include <cstdio>

namespace {

i32 Clamp(i32 v, i32 low, i32 high) {
    return v < low ? low : v > high ? high : v;
}

} // namespace

Attributes::~Attributes() {
    rating1 = rating2 = rating3 = rating4 = rating5 = 0;
    morale = 0;
    specialFlags = 0;
}

// Leaves stress and previousStress alone, though shaken is cleared.
void Attributes::InitFromSoldierRecord(const SoldierRecord& record) {
    // Enemies (class 7 and up) gain or lose 4 per step of difficulty from the middle setting.
    const i8 difficulty = gameOptions ? gameOptions->difficulty : 1;
    // Difficulty 0 gives -4, 1 gives 0 and 2 gives +4. Without options the setting counts as 1, so
    // there is no bonus.
    const i32 bonus = record.ClassCode() >= 7 ? 4 * (difficulty - 1) : 0;
    nation = record.Nation();
    classCode = static_cast<u16>(record.ClassCode());
    // The first rating may reach 40, the others 20, and none falls below 1: a second rating of 19
    // with +4 ends at 20, one of 3 with -4 at 1.
    u16* ratings[5] = {&rating1, &rating2, &rating3, &rating4, &rating5};
    for (int n = 0; n < 5; ++n) {
        // Each rating as a signed 16-bit value before the clamp.
        const i32 raw = static_cast<i16>(static_cast<u16>(record.Rating(n + 1)) + bonus);
        *ratings[n] = static_cast<u16>(Clamp(raw, 1, n == 0 ? 40 : 20));
    }
    const i32 rawMorale = static_cast<i16>(static_cast<u16>(record.Morale()) + bonus);
    morale = static_cast<i16>(Clamp(rawMorale, 1, 100));
    skills = record.Skills();
    specialFlags = record.SpecialFlags();
    // Whole-number division makes steps of 100. Ratings of 20, 10 and 10 give 40 / 16 = 2, so 1600
    // points; the clamped ratings allow 1400 to 1900.
    const i32 points = ((2 * rating4 + rating3 + rating1 / 2) / 16 + 14) * 100;
    maxActionPoints = static_cast<i16>(points);
    actionPoints = static_cast<i16>(points);
    shaken = 0;
}

void Attributes::SetDefaults() {
    nation = 1;
    rating1 = 20;
    rating2 = rating3 = rating4 = rating5 = 10;
    skills = 0;
    specialFlags = 0;
    // Fixed, not reckoned: the formula for soldiers would give 1600 for these ratings.
    actionPoints = maxActionPoints = 1800;
    shaken = 0;
}

void Attributes::SpendAp(u16 n) {
    // Reckoned in 32 bits, so a cost above the points left goes negative and becomes 0 instead of
    // wrapping.
    const i32 left = actionPoints - static_cast<i32>(n);
    actionPoints = static_cast<i16>(left < 0 ? 0 : left);
}

// The highest ratings and morale give (40 + 20 + 40 + 100) / 2 = 100, so within those limits the
// factor never raises a figure.
i16 Attributes::GetStressFactor() const {
    return static_cast<i16>((2 * rating5 + rating2 + rating1 + morale) / 2);
}

i16 Attributes::GetTurnOrderRating() const {
    i16 s = static_cast<i16>(rating5 + rating1 + rating4 + rating2);
    if (shaken) {
        // Fits 16 bits within the rating limits: at most 100 * 100 = 10000.
        const i16 product = static_cast<i16>(s * GetStressFactor());
        s = static_cast<i16>(product / 100);
    }
    return s;
}

i32 Attributes::GetShootingSkill() const {
    const i32 f = shaken ? GetStressFactor() : 100;
    i32 v = (3 * rating4 + rating1) * f;
    // Each division drops its remainder, so the order matters. Ratings of 10 and 20 give 5000,
    // 312, 3, 400 and finally 133; at a factor of 50 they give 66.
    v = v / 16;
    v = v / 100;
    v = v * 100 + 100;
    return v / 3;
}

i32 Attributes::GetThrowingSkill() const {
    const i32 s = 2 * rating4 + rating3 + rating1;
    const float f = shaken ? static_cast<float>(GetStressFactor() * 0.01) : 1.0f;
    return static_cast<i32>(static_cast<float>(s) * f);
}

u8 Attributes::AddStress(i8 n) {
    stress = static_cast<i16>(stress + n);
    // A stress of 9 is still steady, 10 is shaken. A negative n lowers the stress but does not
    // clear the flag.
    if (stress > 9) {
        shaken = 1;
    }
    return shaken;
}

// With stress raised from 0 to 10, the first call notes it and answers false; the next ones lower
// it to 9, 8 and so on.
bool Attributes::DecayStress() {
    if (stress == 0) {
        return true;
    }
    if (stress == previousStress) {
        stress = static_cast<i16>(stress - 1);
        if (stress == 0) {
            shaken = 0;
        }
        // Stored after the decrease, so the next call sees no new stress and lowers it again.
        previousStress = stress;
        return true;
    }
    previousStress = stress;
    return false;
}

void Attributes::Write(ByteWriter& out) const {
    out.U8(nation);
    out.U16(classCode);
    out.I16(actionPoints);
    out.I16(maxActionPoints);
    out.U16(rating1);
    out.U16(rating2);
    out.U16(rating3);
    out.U16(rating4);
    out.U16(rating5);
    out.U8(skills);
    out.I16(morale);
    out.I16(stress);
    out.I16(previousStress);
    out.U8(shaken);
    out.U8(specialFlags);
}

bool Attributes::Read(ByteReader& in) {
    // Read into a copy, so a short read leaves this object as it was.
    Attributes read;
    read.nation = in.U8();
    read.classCode = in.U16();
    read.actionPoints = in.I16();
    read.maxActionPoints = in.I16();
    read.rating1 = in.U16();
    read.rating2 = in.U16();
    read.rating3 = in.U16();
    read.rating4 = in.U16();
    read.rating5 = in.U16();
    read.skills = in.U8();
    read.morale = in.I16();
    read.stress = in.I16();
    read.previousStress = in.I16();
    read.shaken = in.U8();
    read.specialFlags = in.U8();
    if (in.Failed()) {
        return false;
    }
    // The ratings and morale within what the soldier file gives (a cow may draw a rating or a
    // morale of 0, and the Morale order may bring morale down to 0), and shaken a flag: the
    // stress factor and the skills are reckoned from these. The stress counter takes any value.
    const Attributes raw = read;
    u16* ratings[5] = {&read.rating1, &read.rating2, &read.rating3, &read.rating4, &read.rating5};
    for (int n = 0; n < 5; ++n) {
        *ratings[n] = static_cast<u16>(Clamp(*ratings[n], 0, n == 0 ? 40 : 20));
    }
    read.morale = static_cast<i16>(Clamp(read.morale, 0, 100));
    read.shaken = read.shaken != 0 ? 1 : 0;
    // Logs the values as read, and only if the limits changed one of them.
    if (read.rating1 != raw.rating1 || read.rating2 != raw.rating2 || read.rating3 != raw.rating3 ||
        read.rating4 != raw.rating4 || read.rating5 != raw.rating5 || read.morale != raw.morale ||
        read.shaken != raw.shaken) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "  Attributes clamped: ratings %u %u %u %u %u, morale %d, shaken %u.",
                      raw.rating1, raw.rating2, raw.rating3, raw.rating4, raw.rating5, raw.morale,
                      raw.shaken);
        WriteLogLine("loadlog.txt", line);
    }
    *this = read;
    return true;
}
