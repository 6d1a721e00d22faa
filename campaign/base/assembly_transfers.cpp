// The assembly area's hand moves: one unit at a time between the company stock and a man of the
// stick or a supply bag, the weapon/clip switch, the per-position weapon counters and the add and
// remove marks that show where a move can go.
#include "campaign/base/assembly.h"

#include "campaign/base/assembly_rules.h"
#include "model/objects/items.h"

namespace {

// The position or bag whose region in `regions` is `control`; -1 when none is.
i32 FindRegion(const Control* control, const RectRegion* regions, i32 count) {
    // Compares addresses, so control has to point at the element itself. StickKit turns the -1 for
    // no match into null, while the bag handlers test for it themselves.
    for (i32 i = 0; i < count; ++i) {
        if (control == &regions[i]) {
            return i;
        }
    }
    return -1;
}

Mission* CurrentOrNull() {
    return currentMission;
}

// Rebuilds the current view's list and refreshes the marks.
void RebuildView(AssArea* screen) {
    // The list goes first, so that Refresh sees the selection as the fill leaves it.
    AssArea::FillCurrentView(screen);
    AssArea::Refresh(screen);
}

void SetMark(RectRegion& region, bool shown) {
    if (shown) {
        region.Enable();
    } else {
        region.Disable();
    }
}

} // namespace

int AssArea::OnWeaponClipSwitch(Control* control, u32, i32, u32) {
    if (AssArea* screen = assemblyArea) {
        // Any other control that calls this selects clips. The marks depend on this mode, so they
        // are worked out again at once.
        screen->moveWeapons = control == &screen->weaponPictureArea ? 1 : 0;
        Refresh(screen);
    }
    return 0;
}

int AssArea::OnSoldierAdd(Control* control, u32, i32, u32) {
    AssArea* screen = assemblyArea;
    Mission* mission = CurrentOrNull();
    if (!screen || !mission) {
        return 0;
    }
    const i32 p = FindRegion(control, screen->addMarks, kStickSize);
    Inventory* kit = assembly::StickKit(*mission, p);
    // With a bag selected no man's mark acts, and with a man selected just his own does; with
    // neither selected, the mark of any filled position acts.
    if (!kit || screen->selectedBag != -1 ||
        (screen->selectedSoldier != -1 && screen->selectedSoldier != p)) {
        return 0;
    }
    const ListBoxType item = screen->selectedItem;
    // The total has to stay below the limit: landing exactly on it is refused. IsItem comes first
    // because TransferWeight looks up a record by the index.
    if (!assembly::IsItem(item) ||
        assembly::TransferWeight(item) + kit->weightInUse >= kSoldierHandLimit) {
        return 0;
    }
    const bool weapons = screen->moveWeapons != 0;
    // MoveUnit runs first and its result gates the counter, so a failed move or a moved clip
    // leaves the counter alone.
    if (assembly::MoveUnit(mission->companyStock, *kit, item, weapons) && item.kind == 0 &&
        weapons) {
        assembly::CountWeapon(p, item.index, 1);
    }
    Refresh(screen);
    // HoldsItem looks at weapons and clips together, so the list is rebuilt once the stock has
    // neither of the kind left.
    if (!assembly::HoldsItem(mission->companyStock, item)) {
        RebuildView(screen);
    }
    return 0;
}

int AssArea::OnSoldierRemove(Control* control, u32, i32, u32) {
    AssArea* screen = assemblyArea;
    Mission* mission = CurrentOrNull();
    if (!screen || !mission) {
        return 0;
    }
    const i32 p = FindRegion(control, screen->removeMarks, kStickSize);
    Inventory* kit = assembly::StickKit(*mission, p);
    if (!kit || screen->selectedBag != -1 ||
        (screen->selectedSoldier != -1 && screen->selectedSoldier != p)) {
        return 0;
    }
    const ListBoxType item = screen->selectedItem;
    // Unlike adding, giving back to the stock has no weight limit to test.
    if (!assembly::IsItem(item)) {
        return 0;
    }
    const bool weapons = screen->moveWeapons != 0;
    if (assembly::MoveUnit(*kit, mission->companyStock, item, weapons) && item.kind == 0 &&
        weapons) {
        assembly::CountWeapon(p, item.index, -1);
    }
    Refresh(screen);
    // With a man selected, his list is refilled once he has neither the weapon nor its clips, or
    // none of the equipment.
    if (!assembly::HoldsItem(*kit, item) && screen->selectedSoldier != -1) {
        FillSoldierItemList(screen);
        Refresh(screen);
    }
    return 0;
}

int AssArea::OnBagAdd(Control* control, u32, i32, u32) {
    AssArea* screen = assemblyArea;
    Mission* mission = CurrentOrNull();
    if (!screen || !mission) {
        return 0;
    }
    const i32 b = FindRegion(control, screen->bagAddMarks, kSupplyBags);
    // b has to be tested before bags[b] is formed, as no lookup here returns null for a bad index.
    if (b < 0 || screen->selectedSoldier != -1 ||
        (screen->selectedBag != -1 && screen->selectedBag != b)) {
        return 0;
    }
    Inventory& bag = mission->bags[b].contents;
    const ListBoxType item = screen->selectedItem;
    if (!assembly::IsItem(item) ||
        assembly::TransferWeight(item) + bag.weightInUse >= kBagHandLimit) {
        return 0;
    }
    // The result is not needed, because the weapon counters belong to stick positions and not to
    // bags.
    assembly::MoveUnit(mission->companyStock, bag, item, screen->moveWeapons != 0);
    Refresh(screen);
    if (!assembly::HoldsItem(mission->companyStock, item)) {
        RebuildView(screen);
    }
    return 0;
}

int AssArea::OnBagRemove(Control* control, u32, i32, u32) {
    AssArea* screen = assemblyArea;
    Mission* mission = CurrentOrNull();
    if (!screen || !mission) {
        return 0;
    }
    const i32 b = FindRegion(control, screen->bagRemoveMarks, kSupplyBags);
    if (b < 0 || screen->selectedSoldier != -1 ||
        (screen->selectedBag != -1 && screen->selectedBag != b)) {
        return 0;
    }
    const ListBoxType item = screen->selectedItem;
    if (!assembly::IsItem(item)) {
        return 0;
    }
    Inventory& bag = mission->bags[b].contents;
    const bool weapons = screen->moveWeapons != 0;
    assembly::MoveUnit(bag, mission->companyStock, item, weapons);
    Refresh(screen);
    // Only what moved is looked at: the last weapon of a kind goes even while its clips stay.
    if (!assembly::HoldsInMode(bag, item, weapons) && screen->selectedBag != -1) {
        FillBagItemList(screen);
        Refresh(screen);
    }
    return 0;
}

// Clears all marks for Refresh, which then enables just those that apply.
void AssArea::HideMarks(AssArea* screen) {
    for (i32 p = 0; p < kStickSize; ++p) {
        screen->addMarks[p].Disable();
        screen->removeMarks[p].Disable();
    }
    for (i32 b = 0; b < kSupplyBags; ++b) {
        screen->bagAddMarks[b].Disable();
        screen->bagRemoveMarks[b].Disable();
    }
}

void AssArea::ShowAllAddMarks(AssArea* screen) {
    for (RectRegion& mark : screen->addMarks) {
        mark.Enable();
    }
    for (RectRegion& mark : screen->bagAddMarks) {
        mark.Enable();
    }
}

void AssArea::Refresh(AssArea* screen) {
    HideMarks(screen);
    Mission* mission = CurrentOrNull();
    const ListBoxType item = screen->selectedItem;
    // Without a mission or a valid item the marks stay hidden; past this point the index is fit
    // for the count arrays.
    if (!mission || !assembly::IsItem(item)) {
        return;
    }
    const bool weapons = screen->moveWeapons != 0;
    const bool stockHolds = assembly::HoldsInMode(mission->companyStock, item, weapons);
    if (screen->listMode == 0) {
        const i32 p = screen->selectedSoldier;
        if (p >= 0 && p < kStickSize) {
            // Shown whatever the kit holds; MoveUnit moves nothing when the removal fails.
            screen->removeMarks[p].Enable();
            SetMark(screen->addMarks[p], stockHolds);
        }
    } else if (screen->listMode == 1) {
        const i32 b = screen->selectedBag;
        if (b >= 0 && b < kSupplyBags) {
            screen->bagRemoveMarks[b].Enable();
            SetMark(screen->bagAddMarks[b], stockHolds);
        }
    } else {
        for (i32 p = 0; p < kStickSize; ++p) {
            // Shown for empty positions too, where OnSoldierAdd finds no kit and returns.
            screen->addMarks[p].Enable();
            const Inventory* kit = assembly::StickKit(*mission, p);
            // The null test comes first, so an empty position gets its remove mark disabled.
            SetMark(screen->removeMarks[p], kit && assembly::HoldsInMode(*kit, item, weapons));
        }
        for (i32 b = 0; b < kSupplyBags; ++b) {
            screen->bagAddMarks[b].Enable();
            SetMark(screen->bagRemoveMarks[b],
                    assembly::HoldsInMode(mission->bags[b].contents, item, weapons));
        }
    }
}

namespace assembly {

Inventory* StickKit(Mission& mission, i32 p) {
    if (p < 0 || p >= kStickSize) {
        return nullptr;
    }
    // chosen maps the stick position to a roster slot. The pointer leads into the mission's own
    // slots, so callers must not free it or keep it beyond the mission.
    const i32 slot = mission.chosen[p];
    return slot >= 0 && slot < kRosterPlaces ? &mission.slots[slot].kit : nullptr;
}

bool IsItem(const ListBoxType& item) {
    // Kind 0 is a weapon and 1 a piece of equipment, each with its own range. The functions below
    // index arrays and records with the item, so they rely on this test having passed.
    return (item.kind == 0 && item.index >= 0 && item.index < kWeaponKinds) ||
           (item.kind == 1 && item.index >= 0 && item.index < kEquipmentKinds);
}

i32 TransferWeight(const ListBoxType& item) {
    if (item.kind == 1) {
        return EquipmentRecordOf(item.index).weight;
    }
    // Firearms and explosives share one run of numbers but have separate records, split at
    // kFirearmKinds.
    return item.index < kFirearmKinds ? WeaponRecordOf(item.index).weight
                                      : ExplosiveRecordOf(item.index).weight;
}

bool MoveUnit(Inventory& from, Inventory& to, const ListBoxType& item, bool weapons) {
    // Equipment has no clips, so the weapons flag plays no part for it.
    if (item.kind == 1) {
        if (from.RemoveEquipment(item.index, 1) != 0) {
            return false;
        }
        to.AddEquipment(item.index, 1);
        return true;
    }
    if (weapons) {
        if (from.RemoveWeapon(item.index, 1) != 0) {
            return false;
        }
        to.AddWeapon(item.index, 1);
        return true;
    }
    if (from.RemoveClips(item.index, 1) != 0) {
        return false;
    }
    to.AddClips(item.index, 1);
    return true;
}

void CountWeapon(i32 p, i32 kind, i32 delta) {
    if (p < 0 || p >= kStickSize) {
        return;
    }
    // A kind 13 given by hand raises the main counter, and the auto-equip then passes the man over
    // for main weapons. Kinds outside both groups, such as 30, are not counted.
    if (kind >= 9 && kind <= 29) {
        assemblyMainWeapons[p] += delta;
    } else if (kind == 5 || kind == 6) {
        assemblySideArms[p] += delta;
    }
}

bool HoldsItem(const Inventory& held, const ListBoxType& item) {
    if (item.kind == 1) {
        return held.equipmentCount[item.index] > 0;
    }
    return held.weaponCount[item.index] != 0 || held.clipCount[item.index] != 0;
}

bool HoldsInMode(const Inventory& held, const ListBoxType& item, bool weapons) {
    if (item.kind == 1) {
        return held.equipmentCount[item.index] > 0;
    }
    // With no weapon left but three clips, this is false in weapon mode and true in clip mode,
    // while HoldsItem is true in both.
    return weapons ? held.weaponCount[item.index] > 0 : held.clipCount[item.index] > 0;
}

} // namespace assembly
