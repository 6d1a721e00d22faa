/*
 * Looks up the rule figures of portable items and creates, saves and loads the items themselves.
 * Type numbers are checked on construction and again on loading, and a bad one is logged and
 * replaced by the first of its range. Each Load calls its base first, reads its own fields into
 * locals and stores them only if the reader has not failed, in the order Save wrote them. A
 * firearm owns its loaded clip by pointer in play and by object id in the record.
 */
#include "model/objects/items.h"

#include "base/bytes.h"
#include "engine/util/log.h"
#include "model/scenario/scenario.h"

#include <cstdio>

// The fallback keeps the returned reference valid for any number, so callers read fields without a
// check of their own.
const WeaponRecord& WeaponRecordOf(i32 type) {
    return kWeaponRecords[type >= 0 && type < kFirearmTypes ? type : 0];
}

const ClipRecord& ClipRecordOf(i32 type) {
    return kClipRecords[type >= 0 && type < kClipTypes ? type : 0];
}

const ExplosiveRecord& ExplosiveRecordOf(i32 type) {
    // Explosive numbers start at 30 but their tables at 0: type 33 reads row 3, while type 12
    // gives -18 and falls back to row 0.
    const i32 i = type - kFirstExplosiveType;
    return kExplosiveRecords[i >= 0 && i < kExplosiveTypes ? i : 0];
}

const FragmentThresholds& FragmentThresholdsOf(i32 type) {
    // The same shift as in ExplosiveRecordOf, so both tables answer for the same explosive.
    const i32 i = type - kFirstExplosiveType;
    return kFragmentThresholds[i >= 0 && i < kExplosiveTypes ? i : 0];
}

const EquipmentRecord& EquipmentRecordOf(i32 kind) {
    return kEquipmentRecords[kind >= 0 && kind < kEquipmentKinds ? kind : 0];
}

namespace {

// The value when it lies in first..first+count-1; else the log line and first.
i32 CheckedType(i32 value, i32 first, i32 count, const char* what, u16 id) {
    // For explosives, first 30 and count 8 let 37 through and turn 38 into 30.
    if (value >= first && value < first + count) {
        return value;
    }
    char line[128];
    std::snprintf(line, sizeof line, "  %s %u: type %d refused, read as %d.", what, id, value,
                  first);
    WriteLogLine("loadlog.txt", line);
    return first;
}

} // namespace

// ---- Weapon ----

u8 Weapon::GetPreference() const {
    return GetPreferenceOfType(type);
}

// Knows the firearm table only, so an explosive's number would read as type 0. ExplosiveWeapon
// therefore has its own function of this name and overrides GetPreference.
u8 Weapon::GetPreferenceOfType(i32 weaponType) {
    return WeaponRecordOf(weaponType).preference;
}

bool Weapon::Save(ByteWriter& out) {
    SpriteObject::Save(out);
    // These two bytes bring the record to its 35, leaving 33 for the SpriteObject part.
    out.I8(type);
    out.U8(mark);
    return true;
}

bool Weapon::Load(ByteReader& in) {
    if (!SpriteObject::Load(in)) {
        return false;
    }
    const i8 readType = in.I8();
    const u8 readMark = in.U8();
    if (in.Failed()) {
        return false;
    }
    // Stored without a range check, since the valid range differs by subclass; each subclass's
    // Load checks it afterwards.
    type = readType;
    mark = readMark;
    return true;
}

// ---- ProjectileWeapon ----

ProjectileWeapon::ProjectileWeapon(i32 weaponType) {
    // Checked at full width before the cast to i8, which would quietly turn 256 into a valid 0.
    type = static_cast<i8>(CheckedType(weaponType, 0, kFirearmTypes, "Firearm", id));
}

void ProjectileWeapon::RemoveContent(Object* object) {
    SpriteContainer::RemoveContent(object);
    // Other contents may leave without touching the loaded clip; only the clip itself clears the
    // pointer.
    if (object && object == clip) {
        clip = nullptr;
    }
}

void ProjectileWeapon::LoadClip(AmmunitionClip* newClip) {
    if (newClip == clip) {
        return; // already loaded: discarding it first would delete the clip being loaded
    }
    // The old clip is deleted before the new one moves in, so the weapon does not hold both. A
    // null newClip simply unloads.
    if (clip) {
        DiscardClip();
    }
    if (newClip) {
        newClip->MoveToContainer(this);
    }
    clip = newClip;
}

void ProjectileWeapon::DiscardClip() {
    // Held in a local because leaving the container can reach RemoveContent, which clears clip.
    AmmunitionClip* old = clip;
    if (!old) {
        return;
    }
    old->MoveToContainer(nullptr);
    clip = nullptr;
    const u16 oldId = old->GetId();
    // The id is bounds-checked, and the slot is cleared only if it still holds this clip, so
    // another object under the same id keeps its entry. This must precede the delete, or the table
    // would point at freed memory.
    if (currentScenario && oldId < kObjectTableSize && currentScenario->objectTable[oldId] == old) {
        currentScenario->objectTable[oldId] = nullptr;
    }
    delete old;
}

// Either flag stops the weapon, however many rounds are loaded.
bool ProjectileWeapon::CanFire() const {
    if (status & (kJammed | kBroken)) {
        return false;
    }
    return clip && clip->GetRounds() >= 1;
}

u16 ProjectileWeapon::RoundsLoaded() const {
    return clip ? clip->GetRounds() : 0;
}

bool ProjectileWeapon::Save(ByteWriter& out) {
    Weapon::Save(out);
    // A pointer means nothing in a record, so the clip's id is written, or kNoObjectId for an
    // empty weapon. The member is updated too.
    savedClipId = clip ? clip->GetId() : kNoObjectId;
    out.U8(status);
    out.U16(savedClipId);
    return true;
}

bool ProjectileWeapon::Load(ByteReader& in) {
    if (!Weapon::Load(in)) {
        return false;
    }
    const u8 readStatus = in.U8();
    const u16 readClip = in.U16();
    if (in.Failed()) {
        return false;
    }
    // Weapon::Load has already stored the type unchecked; here it is brought into the firearm
    // range.
    type = static_cast<i8>(CheckedType(type, 0, kFirearmTypes, "Firearm", id));
    status = readStatus;
    savedClipId = readClip;
    clip = nullptr; // the relinking after the load reloads it
    return true;
}

// ---- ExplosiveWeapon ----

ExplosiveWeapon::ExplosiveWeapon(i32 weaponType) {
    type = static_cast<i8>(
        CheckedType(weaponType, kFirstExplosiveType, kExplosiveTypes, "Explosive", id));
}

// An armed fuse of 5 reaches 0 on the fifth update and detonates in that same call. The -1 set
// afterwards fails both tests, so it does not go off again.
void ExplosiveWeapon::Update() {
    if (fuse > 0) {
        --fuse;
    }
    if (fuse == 0) {
        Detonate();
        fuse = -1;
    }
}

u8 ExplosiveWeapon::GetFragmentChance(u8 distance) const {
    const FragmentThresholds& t = FragmentThresholdsOf(type);
    const ExplosiveRecord& r = ExplosiveRecordOf(type);
    // Both bounds are inclusive: with near 2 and far 5, distance 2 uses the near figure, 5 the far
    // one, and 6 gives 0.
    if (distance > t.far) {
        return 0;
    }
    return distance > t.near ? r.fragmentChanceFar : r.fragmentChanceNear;
}

u8 ExplosiveWeapon::GetFragmentDamageClass(u8 distance) const {
    const FragmentThresholds& t = FragmentThresholdsOf(type);
    const ExplosiveRecord& r = ExplosiveRecordOf(type);
    // Uses the same bounds as GetFragmentChance, so chance and damage class come from the same
    // band.
    if (distance > t.far) {
        return 0;
    }
    return distance > t.near ? r.fragmentDamageFar : r.fragmentDamageNear;
}

i32 ExplosiveWeapon::GetBlastDamage(u8 distance) const {
    // The band is the index into blastMin and blastMax: distance 2 is band 1, distance 3 is band
    // 2.
    i32 band;
    if (distance == 0) {
        band = 0;
    } else if (distance <= 2) {
        band = 1;
    } else if (distance <= 4) {
        band = 2;
    } else if (distance <= 10) {
        band = 3;
    } else {
        return 0;
    }
    const ExplosiveRecord& r = ExplosiveRecordOf(type);
    // A least damage of 20 and a greatest of 60 pack into 60 x 65536 + 20 = 3932180. The cast to
    // u32 comes before the shift, as a large u16 promoted to int could overflow.
    return static_cast<i32>(static_cast<u32>(r.blastMin[band]) |
                            (static_cast<u32>(r.blastMax[band]) << 16));
}

bool ExplosiveWeapon::Save(ByteWriter& out) {
    Weapon::Save(out);
    out.I32(fuse);
    return true;
}

bool ExplosiveWeapon::Load(ByteReader& in) {
    if (!Weapon::Load(in)) {
        return false;
    }
    const i32 readFuse = in.I32();
    if (in.Failed()) {
        return false;
    }
    type =
        static_cast<i8>(CheckedType(type, kFirstExplosiveType, kExplosiveTypes, "Explosive", id));
    // The fuse is saved and restored as it stands, so a charge armed before the save goes on
    // counting after the load.
    fuse = readFuse;
    return true;
}

// ---- AmmunitionClip ----

AmmunitionClip::AmmunitionClip(i32 clipTypeValue) {
    clipType = static_cast<i8>(CheckedType(clipTypeValue, 0, kClipTypes, "Clip", id));
    // Looked up through the checked clipType, so a refused type gets the capacity of type 0.
    rounds = ClipRecordOf(clipType).capacity;
}

bool AmmunitionClip::Save(ByteWriter& out) {
    SpriteObject::Save(out);
    out.I8(clipType);
    out.U16(rounds);
    return true;
}

bool AmmunitionClip::Load(ByteReader& in) {
    if (!SpriteObject::Load(in)) {
        return false;
    }
    const i8 readType = in.I8();
    const u16 readRounds = in.U16();
    if (in.Failed()) {
        return false;
    }
    clipType = static_cast<i8>(CheckedType(readType, 0, kClipTypes, "Clip", id));
    rounds = readRounds;
    return true;
}

// ---- EquipmentItem ----

EquipmentItem::EquipmentItem(i16 kindValue) {
    // Kind 25, for example, is logged and becomes 0.
    kind = CheckedType(kindValue, 0, kEquipmentKinds, "Equipment item", id);
}

bool EquipmentItem::Save(ByteWriter& out) {
    SpriteObject::Save(out);
    out.I32(kind);
    return true;
}

bool EquipmentItem::Load(ByteReader& in) {
    if (!SpriteObject::Load(in)) {
        return false;
    }
    const i32 readKind = in.I32();
    if (in.Failed()) {
        return false;
    }
    // The same check as in the constructor, so a bad kind in a record does not fail the load.
    kind = CheckedType(readKind, 0, kEquipmentKinds, "Equipment item", id);
    return true;
}

// ---- EquipmentBag ----

bool EquipmentBag::Save(ByteWriter& out) {
    SpriteObject::Save(out);
    out.I32(bagNumber);
    out.I32(bagLook);
    return true;
}

bool EquipmentBag::Load(ByteReader& in) {
    if (!SpriteObject::Load(in)) {
        return false;
    }
    const i32 number = in.I32();
    const i32 look = in.I32();
    if (in.Failed()) {
        return false;
    }
    // Neither value needs a range check: LookIndex treats every non-zero look as the second
    // picture. The constructor makes the two equal, but they are stored separately and may differ.
    bagNumber = number;
    bagLook = look;
    return true;
}
