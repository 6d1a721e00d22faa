// Item counts by kind: weapons and clips by weapon kind 0..35, equipment by kind 0..21, with the
// weight they add up to and the weight allowed. A soldier's kit, a supply bag, the company stock
// and the operation's supply are each one.
#pragma once

#include "engine/util/types.h"
#include "model/objects/items.h"

class ByteReader;
class ByteWriter;

constexpr i32 kWeaponKinds = 36;
// Kinds 0..29 are firearms (they take clips), 30..35 explosives.
constexpr i32 kFirearmKinds = 30;

// Unit weights the inventory adds up: weapons by kind (firearm and explosive records), clips by
// kind (1 for the explosive kinds) and equipment by kind.
extern const i32 WeaponUnitWeights[kWeaponKinds];
extern const i32 ClipUnitWeights[kWeaponKinds];
extern const i32 EquipmentUnitWeights[kEquipmentKinds];

// Item classes of WouldExceed.
enum InventoryItemClass : i32 {
    kItemEquipment = 0,
    kItemWeapon = 1,
    kItemClip = 2,
};

constexpr i32 kSoldierCapacity = 57;
constexpr i32 kBagCapacity = 63;
constexpr i32 kStockCapacity = 1000000;

// 384 bytes.
struct Inventory {
    i32 weaponCount[kWeaponKinds] = {};
    i32 clipCount[kWeaponKinds] = {};
    i32 equipmentCount[kEquipmentKinds] = {};
    i32 weightInUse = 0;
    i32 capacity = 0;

    static constexpr u32 kSize = 384;

    // count += n, weight += n x unit weight; no capacity test. 0, or -1 for a kind out of range.
    int AddWeapon(i32 kind, i32 n);
    int AddClips(i32 kind, i32 n);
    int AddEquipment(i32 kind, i32 n);
    // -1 and no change when fewer than n are held or the kind is out of range.
    int RemoveWeapon(i32 kind, i32 n);
    int RemoveClips(i32 kind, i32 n);
    int RemoveEquipment(i32 kind, i32 n);
    // Set the count and leave the weight as it is. 0, or -1 for a kind out of range.
    int SetWeaponCount(i32 kind, i32 n);
    int SetClipCount(i32 kind, i32 n);
    int SetEquipmentCount(i32 kind, i32 n);
    // True when n more of the kind would weigh more than the capacity; false for an unknown
    // item class or kind.
    bool WouldExceed(i32 itemClass, i32 kind, i32 n) const;
    // All counts and the weight 0; the capacity stays.
    void Clear();

    // True when no count is negative.
    bool CountsValid() const;
    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
};
