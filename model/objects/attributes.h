// A living object's action points and ratings: 26 bytes saved whole with the object. Filled from
// the soldier file for soldiers and from fixed defaults for tanks and cows; its derived values
// decide the turn order, spotting, morale and the combat rules' chances.
#pragma once

#include "engine/util/types.h"

class ByteReader;
class ByteWriter;
class SoldierRecord;

class Attributes {
public:
    static constexpr u32 kSize = 26;

    Attributes() = default;
    ~Attributes();
    Attributes(const Attributes&) = default;
    Attributes& operator=(const Attributes&) = default;

    // Ratings, morale and flags from the soldier file, with the difficulty bonus for enemies.
    void InitFromSoldierRecord(const SoldierRecord& record);
    // The figures of tanks and cows (morale, class and stress untouched).
    void SetDefaults();
    // Action points down by n, never below 0.
    void SpendAp(u16 n);
    i16 GetTurnOrderRating() const;
    i16 GetStressFactor() const;
    i32 GetShootingSkill() const;
    i32 GetThrowingSkill() const;
    // Stress up by n (sign-extended); above 9 the unit is shaken. Answers the shaken flag.
    u8 AddStress(i8 n);
    // Once per turn: true when no new stress came since the previous call.
    bool DecayStress();
    bool HasBazookaSkill() const { return (skills & 0x08) != 0; }
    bool HasMachineGunSkill() const { return (skills & 0x10) != 0; }
    bool HasExplosivesSkill() const { return (skills & 0x20) != 0; }

    void Write(ByteWriter& out) const;
    // False on a short read.
    bool Read(ByteReader& in);

    u8 nation = 0;
    u16 classCode = 0;
    i16 actionPoints = 0;
    i16 maxActionPoints = 0;
    u16 rating1 = 0;
    u16 rating2 = 0;
    u16 rating3 = 0;
    u16 rating4 = 0;
    u16 rating5 = 0;
    u8 skills = 0;
    i16 morale = 0;
    i16 stress = 0;
    i16 previousStress = 0;
    u8 shaken = 0;
    u8 specialFlags = 0;
};
