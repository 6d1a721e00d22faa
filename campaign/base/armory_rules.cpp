/*
 * Moves weapons and clips between the supply and the company stock of the current Mission. Each
 * transfer ends in MoveWeapons or MoveClips, which add to one inventory only after the removal
 * from the other returned 0. The standard loadout empties the stock, issues the table's counts,
 * then tops up. With no Mission nothing moves. The two bulk moves rebuild the desk's list; the
 * single moves leave that to their caller.
 */
#include "campaign/base/armory_rules.h"

#include "campaign/base/armory.h"
#include "model/scenario/mission.h"

const i8 ClipsPerWeapon[kWeaponKinds] = {
    4, 2,  3,  3,  2, 3,  1,  4,  6, 5, // 0..9
    8, 18, 18, 20, 6, 10, 10, 10, 8, 8, // 10..19
    4, 20, 12, 8,  8, 3,  3,  2,  1, 2, // 20..29
    3, 1,  3,  1,  2, 2,                // 30..35
};

const i32 ArmoryStandardCounts[kWeaponKinds] = {
    0,  0,  0,  0,  0,  18, 0, 0, 0, 2, // 0..9
    1,  0,  0,  1,  0,  0,  0, 0, 1, 9, // 10..19
    2,  1,  1,  0,  0,  1,  1, 0, 0, 1, // 20..29
    36, 18, -1, -1, -1, -1,             // 30..35
};

const i32 ArmoryTopUpKinds[5] = {18, 19, 20, 21, 22};

namespace {

void MoveWeapons(Inventory& from, Inventory& to, i32 kind, i32 n) {
    if (n > 0 && from.RemoveWeapon(kind, n) == 0) {
        to.AddWeapon(kind, n);
    }
}

void MoveClips(Inventory& from, Inventory& to, i32 kind, i32 n) {
    if (n > 0 && from.RemoveClips(kind, n) == 0) {
        to.AddClips(kind, n);
    }
}

// Every clip, then every weapon, of each kind.
void MoveEverything(Inventory& from, Inventory& to) {
    for (i32 kind = 0; kind < kWeaponKinds; ++kind) {
        MoveClips(from, to, kind, from.clipCount[kind]);
        MoveWeapons(from, to, kind, from.weaponCount[kind]);
    }
}

// n weapons of the kind (capped at the supply) and their clips (capped as well).
i32 IssueWithClips(Inventory& supply, Inventory& stock, i32 kind, i32 n) {
    // If 2 of kind 9 are wanted and held, the clips asked for are 2 * 5 = 10; a supply of 7 gives
    // 7. Kinds from kFirearmKinds up take one clip unit per weapon.
    n = n < supply.weaponCount[kind] ? n : supply.weaponCount[kind];
    if (n < 0) {
        n = 0;
    }
    MoveWeapons(supply, stock, kind, n);
    i32 m = kind < kFirearmKinds ? n * ClipsPerWeapon[kind] : n;
    if (supply.clipCount[kind] < m) {
        m = supply.clipCount[kind];
    }
    MoveClips(supply, stock, kind, m);
    return n;
}

} // namespace

i32 ArmoryDrawAll() {
    if (Mission* mission = currentMission) {
        MoveEverything(mission->missionSupply, mission->companyStock);
    }
    ArmoryDeskListIssued();
    return 0;
}

i32 ArmoryStandardLoadout() {
    Mission* mission = currentMission;
    if (!mission) {
        return 0;
    }
    Inventory& supply = mission->missionSupply;
    Inventory& stock = mission->companyStock;
    // Everything goes back first, so the counts below draw on the whole supply and a second call
    // does not add to the first.
    MoveEverything(stock, supply);
    ArmoryDeskListIssued();

    i32 total = 0;
    bool skipNext = false;
    for (i32 kind = 0; kind < kWeaponKinds; ++kind) {
        // Kind 26 replaces 25: it is issued only if no 25 was, which relies on 25 coming first in
        // the loop.
        if (skipNext && kind == 26) {
            continue;
        }
        const i32 wanted =
            ArmoryStandardCounts[kind] < 0 ? supply.weaponCount[kind] : ArmoryStandardCounts[kind];
        const i32 n = IssueWithClips(supply, stock, kind, wanted);
        if (kind == 25 && n > 0) {
            skipNext = true;
        }
        if (kind >= 9 && kind <= 29) {
            total += n;
        }
    }
    // A full first pass issues exactly 20 of kinds 9..29, so nothing is topped up. If it issued
    // 17, kind 18 is asked for 3; if that gives 2, kind 19 is asked for 1.
    for (i32 kind : ArmoryTopUpKinds) {
        const i32 wanted = total < kArmoryLongArmTarget ? kArmoryLongArmTarget - total : 0;
        total += IssueWithClips(supply, stock, kind, wanted);
    }
    ArmoryDeskListIssued();
    return 0;
}

void ArmoryTakeOne(i32 kind, bool clips) {
    if (Mission* mission = currentMission) {
        if (clips) {
            MoveClips(mission->missionSupply, mission->companyStock, kind, 1);
        } else {
            MoveWeapons(mission->missionSupply, mission->companyStock, kind, 1);
        }
    }
}

void ArmoryReturnOne(i32 kind, bool clips) {
    if (Mission* mission = currentMission) {
        if (clips) {
            MoveClips(mission->companyStock, mission->missionSupply, kind, 1);
        } else {
            MoveWeapons(mission->companyStock, mission->missionSupply, kind, 1);
        }
    }
}
