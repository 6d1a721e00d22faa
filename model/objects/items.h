// The portable things of the map: firearms with their loaded clip, grenades and charges, loose
// clips, equipment items and the supply bags that carry items. Every rule figure of a type comes
// from the fixed tables below, indexed by the type number.
#pragma once

#include "engine/util/types.h"
#include "model/objects/object.h"

// Type numbers: firearms 0..29, explosives 30..37, clips fit the firearm of their type,
// equipment kinds 0..21.
constexpr i32 kFirearmTypes = 30;
constexpr i32 kFirstExplosiveType = 30;
constexpr i32 kExplosiveTypes = 8;
constexpr i32 kWeaponTypes = kFirstExplosiveType + kExplosiveTypes;
constexpr i32 kClipTypes = 30;
constexpr i32 kEquipmentKinds = 22;

// The equipment kinds that rules act on.
constexpr i32 kMedicalKitKind = 0;      // first aid
constexpr i32 kKnifeKind = 1;           // hand to hand
constexpr i32 kJumpKnifeKind = 2;       // halves the time to cut free of a harness
constexpr i32 kRationKinds[2] = {9, 8}; // eaten in this order
constexpr i32 kMapKind = 19;
constexpr i32 kCleaningKitKind = 21;

struct WeaponRecord {
    u8 nation;
    u8 weight;
    u8 loadTime; // loading costs loadTime x 100 points, clearing a jam 3600 - loadTime x 100
    u8 minBurst;
    u8 maxBurst;
    u8 accuracyProfile;
    u8 damageClass;
    u16 penetration;
    u8 breakChance;
    u8 preference;
    u16 accuracy; // percent
};

struct ClipRecord {
    u8 capacity;
    u8 weight;
};

struct ExplosiveRecord {
    u8 nation;
    u8 weight;
    u8 throwRange;
    u16 penetration;
    u8 fifth; // read by nothing
    u8 fragmentChanceNear;
    u8 fragmentChanceFar;
    u8 fragmentDamageNear;
    u8 fragmentDamageFar;
    u16 blastMin[4]; // at distance 0, 1-2, 3-4, 5-10
    u16 blastMax[4]; // 1001: killed outright
    u8 preference;
};

// The distances (in cells) that bound an explosive's fragment bands.
struct FragmentThresholds {
    u8 near;
    u8 far;
};

struct EquipmentRecord {
    i8 morale; // added by the morale rules for each kind with a negative figure not carried
    u8 weight;
};

extern const WeaponRecord kWeaponRecords[kFirearmTypes];
extern const ClipRecord kClipRecords[kClipTypes];
extern const ExplosiveRecord kExplosiveRecords[kExplosiveTypes];
extern const FragmentThresholds kFragmentThresholds[kExplosiveTypes];
extern const EquipmentRecord kEquipmentRecords[kEquipmentKinds];

// The records of a type; a type outside its table reads as the table's first type.
const WeaponRecord& WeaponRecordOf(i32 type);
const ClipRecord& ClipRecordOf(i32 type);
const ExplosiveRecord& ExplosiveRecordOf(i32 type);
const FragmentThresholds& FragmentThresholdsOf(i32 type);
const EquipmentRecord& EquipmentRecordOf(i32 kind);

class AmmunitionClip;

class Weapon : public SpriteContainer {
public:
    static constexpr u32 kRecordSize = 35;

    Weapon() = default;
    ~Weapon() override = default;

    u8 GetType() const override { return ObjectType::kWeapon; }
    bool IsWeapon() const override { return true; }
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    // ---- the weapon branch's own operations, in order ----
    virtual void SetMark() { mark = 1; }
    virtual void ClearMark() { mark = 0; }
    virtual void LoadClip(AmmunitionClip*) {}
    virtual void DiscardClip() {}
    virtual void Unused() {}
    virtual void Detonate() {}
    virtual void Jam() {}
    virtual void Break() {}
    virtual u8 GetPreference() const;

    static u8 GetPreferenceOfType(i32 type);

    i8 type = 0;
    u8 mark = 0;
};

class ProjectileWeapon : public Weapon {
public:
    static constexpr u32 kRecordSize = 38;
    static constexpr u8 kJammed = 1;
    static constexpr u8 kBroken = 2;

    ProjectileWeapon() = default;
    // A type outside 0..29 is logged and made 0.
    explicit ProjectileWeapon(i32 weaponType);
    ~ProjectileWeapon() override = default;

    u8 GetType() const override { return ObjectType::kProjectileWeapon; }
    bool IsProjectileWeapon() const override { return true; }
    i32 GetWeight() const override { return GetWeightOfType(type); }
    // A clip taken out of the weapon by any route leaves it empty.
    void RemoveContent(Object* object) override;
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;
    // Discards the loaded clip (if any), then moves the given one into the weapon.
    void LoadClip(AmmunitionClip* newClip) override;
    // Takes the clip out, clears its table entry and deletes it.
    void DiscardClip() override;
    void Jam() override { status |= kJammed; }
    void Break() override { status |= kBroken; }

    void Unjam() { status &= static_cast<u8>(~kJammed); }
    bool IsJammed() const { return (status & kJammed) != 0; }
    bool IsBroken() const { return (status & kBroken) != 0; }
    bool CanFire() const;
    u16 RoundsLoaded() const;

    u8 GetNation() const { return WeaponRecordOf(type).nation; }
    static u8 GetWeightOfType(i32 weaponType) { return WeaponRecordOf(weaponType).weight; }
    u8 GetLoadTime() const { return WeaponRecordOf(type).loadTime; }
    u8 GetMinBurst() const { return WeaponRecordOf(type).minBurst; }
    u8 GetMaxBurst() const { return WeaponRecordOf(type).maxBurst; }
    u8 GetAccuracyProfile() const { return WeaponRecordOf(type).accuracyProfile; }
    u8 GetDamageClass() const { return WeaponRecordOf(type).damageClass; }
    u16 GetPenetration() const { return WeaponRecordOf(type).penetration; }
    u8 GetBreakChance() const { return WeaponRecordOf(type).breakChance; }
    u16 GetAccuracy() const { return WeaponRecordOf(type).accuracy; }

    AmmunitionClip* clip = nullptr;
    u16 savedClipId = kNoObjectId;
    u8 status = 0;
};

class ExplosiveWeapon : public Weapon {
public:
    static constexpr u32 kRecordSize = 39;
    // The fuse ArmFuse sets, in updates.
    static constexpr i32 kArmedFuse = 5;

    ExplosiveWeapon() = default;
    // A type outside 30..37 is logged and made 30.
    explicit ExplosiveWeapon(i32 weaponType);
    ~ExplosiveWeapon() override = default;

    u8 GetType() const override { return ObjectType::kExplosiveWeapon; }
    bool IsExplosiveWeapon() const override { return true; }
    i32 GetWeight() const override { return GetWeightOfType(type); }
    // Counts the fuse down; at 0 detonates and marks the fuse spent.
    void Update() override;
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;
    u8 GetPreference() const override { return GetPreferenceOfType(type); }

    void ArmFuse() { fuse = kArmedFuse; }
    u8 GetNation() const { return ExplosiveRecordOf(type).nation; }
    static u8 GetWeightOfType(i32 weaponType) { return ExplosiveRecordOf(weaponType).weight; }
    u16 GetPenetration() const { return ExplosiveRecordOf(type).penetration; }
    u8 GetThrowRange() const { return ExplosiveRecordOf(type).throwRange; }
    static u8 GetPreferenceOfType(i32 weaponType) {
        return ExplosiveRecordOf(weaponType).preference;
    }
    // By distance in cells.
    u8 GetFragmentChance(u8 distance) const;
    u8 GetFragmentDamageClass(u8 distance) const;
    // The least damage in the low 16 bits, the greatest in the high 16 bits; 0 beyond 10 cells.
    i32 GetBlastDamage(u8 distance) const;

    i32 fuse = -1; // -1 spent or never armed
};

class AmmunitionClip : public SpriteObject {
public:
    static constexpr u32 kRecordSize = 36;

    AmmunitionClip() = default;
    // Full: the type's capacity. A type outside 0..29 is logged and made 0.
    explicit AmmunitionClip(i32 clipTypeValue);
    ~AmmunitionClip() override = default;

    u8 GetType() const override { return ObjectType::kAmmunitionClip; }
    bool IsAmmunitionClip() const override { return true; }
    // A clip is never drawn on the map.
    void Draw(i32, i32) override {}
    i32 GetWeight() const override { return ClipRecordOf(clipType).weight; }
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    void SetType(i8 value) { clipType = value; }
    void SetRounds(u16 n) { rounds = n; }
    void AddRounds(u16 n) { rounds = static_cast<u16>(rounds + n); }
    // Never below 0.
    void RemoveRounds(u16 n) { rounds = n >= rounds ? 0 : static_cast<u16>(rounds - n); }
    u16 GetRounds() const { return rounds; }

    u16 rounds = 0;
    i8 clipType = 0;
};

class EquipmentItem : public SpriteObject {
public:
    static constexpr u32 kRecordSize = 37;

    EquipmentItem() = default;
    // A kind outside 0..21 is logged and made 0.
    explicit EquipmentItem(i16 kindValue);
    ~EquipmentItem() override = default;

    u8 GetType() const override { return ObjectType::kEquipmentItem; }
    bool IsEquipmentItem() const override { return true; }
    i32 GetWeight() const override { return EquipmentRecordOf(kind).weight; }
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    i32 kind = 0;
};

class EquipmentBag : public SpriteContainer {
public:
    static constexpr u32 kRecordSize = 41;

    EquipmentBag() = default;
    explicit EquipmentBag(i16 value) : bagNumber(value), bagLook(value) {}
    ~EquipmentBag() override = default;

    u8 GetType() const override { return ObjectType::kEquipmentBag; }
    bool IsEquipmentBag() const override { return true; }
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;
    // Which of the Scenario's two bag pictures it shows: 0 the first, else the second.
    i32 LookIndex() const { return bagLook == 0 ? 0 : 1; }

    i32 bagNumber = 0;
    i32 bagLook = 0;
};
