/*
 * Keeps item counts by kind together with a running total of their weight. Adding and removing go
 * through shared helpers that change a count and the weight in one step, while the Set methods
 * touch the count alone. The capacity is not enforced by any of them: a caller that must respect
 * it asks WouldExceed first. Write and Read use one fixed field order, and CountsValid is the test
 * for counts that came from a file.
 */
#include "model/scenario/inventory.h"

#include "base/bytes.h"

const i32 WeaponUnitWeights[kWeaponKinds] = {
    2,
    2,
    2,
    2,
    2,
    2,
    1,
    3,
    3,
    4,
    3,
    5,
    5,
    5,
    4,
    5,
    6,
    5,
    4,
    3,
    4,
    5,
    6,
    8,
    8,
    8,
    8,
    7,
    7,
    7,
    // explosives 30..35
    1,
    1,
    2,
    3,
    5,
    1,
};

// Clips of kind 6 weigh nothing, so WouldExceed answers true for them only when the inventory is
// over its capacity already.
const i32 ClipUnitWeights[kWeaponKinds] = {
    1,
    1,
    1,
    1,
    1,
    1,
    0,
    1,
    1,
    1,
    1,
    1,
    1,
    1,
    1,
    1,
    1,
    1,
    1,
    1,
    1,
    1,
    1,
    3,
    3,
    5,
    5,
    2,
    2,
    2,
    // the explosive kinds have no clip record
    1,
    1,
    1,
    1,
    1,
    1,
};

const i32 EquipmentUnitWeights[kEquipmentKinds] = {
    2, 2, 1, 2, 2, 0, 0, 4, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 2, 2, 3, 1,
};

namespace {

// The sums wrap as the 32-bit fields do rather than overflow.
i32 WeightAfter(i32 weight, i32 n, i32 unitWeight, i32 sign) {
    // The product is formed in 64 bits, where it cannot overflow; the cast to u32 then keeps the
    // low 32 bits.
    const i64 sum = static_cast<i64>(weight) + sign * static_cast<i64>(n) * unitWeight;
    return static_cast<i32>(static_cast<u32>(sum));
}

i32 CountAfter(i32 count, i32 n, i32 sign) {
    return static_cast<i32>(static_cast<u32>(static_cast<i64>(count) + sign * static_cast<i64>(n)));
}

// The kind is tested before either array is indexed, so -1 means that nothing changed. Two weapons
// of kind 7, at unit weight 3, raise the weight by 6.
int Add(i32* counts, const i32* weights, i32 kinds, i32& weightInUse, i32 kind, i32 n) {
    if (kind < 0 || kind >= kinds) {
        return -1;
    }
    counts[kind] = CountAfter(counts[kind], n, 1);
    weightInUse = WeightAfter(weightInUse, n, weights[kind], 1);
    return 0;
}

// All or nothing: with 3 held, a request for 4 returns -1 and takes none. The range tests must
// stay ahead of the count test, which indexes the array.
int Remove(i32* counts, const i32* weights, i32 kinds, i32& weightInUse, i32 kind, i32 n) {
    if (kind < 0 || kind >= kinds || counts[kind] < n) {
        return -1;
    }
    counts[kind] = CountAfter(counts[kind], n, -1);
    weightInUse = WeightAfter(weightInUse, n, weights[kind], -1);
    return 0;
}

int Set(i32* counts, i32 kinds, i32 kind, i32 n) {
    if (kind < 0 || kind >= kinds) {
        return -1;
    }
    // The weight does not follow, so after a Set weightInUse may differ from the sum of the counts
    // times their unit weights.
    counts[kind] = n;
    return 0;
}

} // namespace

int Inventory::AddWeapon(i32 kind, i32 n) {
    return Add(weaponCount, WeaponUnitWeights, kWeaponKinds, weightInUse, kind, n);
}

int Inventory::AddClips(i32 kind, i32 n) {
    return Add(clipCount, ClipUnitWeights, kWeaponKinds, weightInUse, kind, n);
}

int Inventory::AddEquipment(i32 kind, i32 n) {
    return Add(equipmentCount, EquipmentUnitWeights, kEquipmentKinds, weightInUse, kind, n);
}

int Inventory::RemoveWeapon(i32 kind, i32 n) {
    return Remove(weaponCount, WeaponUnitWeights, kWeaponKinds, weightInUse, kind, n);
}

int Inventory::RemoveClips(i32 kind, i32 n) {
    return Remove(clipCount, ClipUnitWeights, kWeaponKinds, weightInUse, kind, n);
}

int Inventory::RemoveEquipment(i32 kind, i32 n) {
    return Remove(equipmentCount, EquipmentUnitWeights, kEquipmentKinds, weightInUse, kind, n);
}

int Inventory::SetWeaponCount(i32 kind, i32 n) {
    return Set(weaponCount, kWeaponKinds, kind, n);
}

int Inventory::SetClipCount(i32 kind, i32 n) {
    return Set(clipCount, kWeaponKinds, kind, n);
}

int Inventory::SetEquipmentCount(i32 kind, i32 n) {
    return Set(equipmentCount, kEquipmentKinds, kind, n);
}

bool Inventory::WouldExceed(i32 itemClass, i32 kind, i32 n) const {
    i32 unitWeight = 0;
    switch (itemClass) {
    case kItemEquipment:
        if (kind < 0 || kind >= kEquipmentKinds) {
            return false;
        }
        unitWeight = EquipmentUnitWeights[kind];
        break;
    case kItemWeapon:
        if (kind < 0 || kind >= kWeaponKinds) {
            return false;
        }
        unitWeight = WeaponUnitWeights[kind];
        break;
    case kItemClip:
        if (kind < 0 || kind >= kWeaponKinds) {
            return false;
        }
        unitWeight = ClipUnitWeights[kind];
        break;
    default:
        return false;
    }
    // An exact fit is allowed: with 52 of 57 in use, one weapon of unit weight 5 gives 57 and
    // false, two give 62 and true.
    return static_cast<i64>(weightInUse) + static_cast<i64>(n) * unitWeight > capacity;
}

void Inventory::Clear() {
    for (i32& count : weaponCount) {
        count = 0;
    }
    for (i32& count : clipCount) {
        count = 0;
    }
    for (i32& count : equipmentCount) {
        count = 0;
    }
    // The capacity must survive here, because Mission's constructor sets the company stock's
    // capacity before it clears the stock.
    weightInUse = 0;
}

bool Inventory::CountsValid() const {
    for (i32 count : weaponCount) {
        if (count < 0) {
            return false;
        }
    }
    for (i32 count : clipCount) {
        if (count < 0) {
            return false;
        }
    }
    for (i32 count : equipmentCount) {
        if (count < 0) {
            return false;
        }
    }
    return true;
}

// The 94 counts, the weight and the capacity make 96 values of 4 bytes, which is kSize; a new
// field changes the size of each record that holds an inventory.
void Inventory::Write(ByteWriter& out) const {
    for (i32 count : weaponCount) {
        out.I32(count);
    }
    for (i32 count : clipCount) {
        out.I32(count);
    }
    for (i32 count : equipmentCount) {
        out.I32(count);
    }
    out.I32(weightInUse);
    out.I32(capacity);
}

// Fields are overwritten before the status is known, so a false result leaves them partly read;
// Mission::Load reads into a copy for that reason.
bool Inventory::Read(ByteReader& in) {
    for (i32& count : weaponCount) {
        count = in.I32();
    }
    for (i32& count : clipCount) {
        count = in.I32();
    }
    for (i32& count : equipmentCount) {
        count = in.I32();
    }
    weightInUse = in.I32();
    capacity = in.I32();
    return in.Ok();
}
