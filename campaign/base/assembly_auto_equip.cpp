// The auto-equip: the company stock handed out to the stick and the bags by fixed passes,
// gated by the list's view. It never takes anything back; the per-position counters keep a man
// from a second main weapon or side arm. A man or bag receives while his load is below his
// stored capacity, tested before each unit.
#include "campaign/base/armory_rules.h"
#include "campaign/base/assembly.h"
#include "campaign/base/assembly_rules.h"

// Runs the distribution as a chain of passes over one Mission: AutoEquip checks that a screen and
// a mission exist, AutoEquipPasses picks the passes by view, and Passes moves units out of
// companyStock. Order matters, because a pass works with the stock, the room and the counters that
// the earlier ones left. assemblyMainWeapons and assemblySideArms carry results from pass to pass,
// and hand moves change them too. StartPass has to run before a pass that hands out clips, since
// GiveToMan and GiveIntoBag read clipsWith.
const i32 AutoEquipQuantity[kEquipmentKinds] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// A kind listed twice gets two goes in ExplosivesToMen. ExplosivesIntoBags reads just the first
// six entries, so 34 is not put into bags there.
const i32 AutoEquipExplosives[9] = {30, 30, 31, 35, 35, 33, 33, 34, 34};
const i32 AutoEquipMainWeapons[9] = {13, 21, 22, 19, 18, 21, 20, 13, 22};

namespace assembly {

namespace {

constexpr u32 kBazookaSkill = 1u << 3;
constexpr u32 kMachineGunSkill = 1u << 4;
constexpr u32 kExplosivesSkill = 1u << 5;
constexpr i32 kBagSteps = 37;
constexpr i32 kRationKind = 9;

bool HasRoom(const Inventory& held) {
    // Strict comparison on the load before the unit: 99 of 100 still takes a whole unit of
    // whatever weight, 100 of 100 takes none.
    return held.weightInUse < held.capacity;
}

bool MoveWeapon(Inventory& from, Inventory& to, i32 kind) {
    if (from.RemoveWeapon(kind, 1) != 0) {
        return false;
    }
    to.AddWeapon(kind, 1);
    return true;
}

void MoveClip(Inventory& from, Inventory& to, i32 kind) {
    if (from.RemoveClips(kind, 1) == 0) {
        to.AddClips(kind, 1);
    }
}

void MoveEquipment(Inventory& from, Inventory& to, i32 kind) {
    if (from.RemoveEquipment(kind, 1) == 0) {
        to.AddEquipment(kind, 1);
    }
}

struct Passes {
    Mission& mission;
    const SoldierSummary* summaries;
    i32 clipsWith[kWeaponKinds] = {};

    Inventory& stock() { return mission.companyStock; }
    Inventory& bag0() { return mission.bags[0].contents; }
    bool StockHolds(i32 kind) { return stock().weaponCount[kind] > 0; }
    // A negative entry in chosen would pass as well, so callers get a non-null kit from StickKit
    // before they ask.
    bool IsOfficer(i32 p) { return mission.chosen[p] < kOfficerPlaces; }
    u32 Skills(i32 p) { return summaries[p].skillFlags; }

    // n(k) for every kind, fixed for the pass that starts.
    void StartPass() {
        // Taken as a snapshot, because the ratio can shift with each weapon handed out and men in
        // one pass would then get uneven shares.
        for (i32 k = 0; k < kWeaponKinds; ++k) {
            clipsWith[k] = ClipsWithWeapon(stock(), k);
        }
    }

    bool GiveToMan(Inventory& kit, i32 kind) {
        const bool moved = MoveWeapon(stock(), kit, kind);
        // Each clip is tested on its own, so a share of four can end as two with the man and two
        // in bag 0; clips that fit neither stay in stock.
        for (i32 i = 0; i < clipsWith[kind]; ++i) {
            if (HasRoom(kit)) {
                MoveClip(stock(), kit, kind);
            } else if (HasRoom(bag0())) {
                MoveClip(stock(), bag0(), kind);
            }
        }
        return moved;
    }

    bool GiveIntoBag(i32 kind) {
        const bool moved = MoveWeapon(stock(), bag0(), kind);
        for (i32 i = 0; i < clipsWith[kind]; ++i) {
            if (HasRoom(bag0())) {
                MoveClip(stock(), bag0(), kind);
            }
        }
        return moved;
    }

    // To the man when he has room, else into bag 0 when it has; true when the weapon moved.
    bool GiveManOrBag(Inventory& kit, i32 kind) {
        if (HasRoom(kit)) {
            return GiveToMan(kit, kind);
        }
        if (HasRoom(bag0())) {
            return GiveIntoBag(kind);
        }
        return false;
    }

    void Equipment() {
        for (i32 e = 0; e < kEquipmentKinds; ++e) {
            for (i32 p = 0; p < kStickSize && stock().equipmentCount[e] > 0; ++p) {
                Inventory* kit = StickKit(mission, p);
                if (!kit || !HasRoom(*kit)) {
                    continue;
                }
                if (e == kRationKind) {
                    // One room test covers all six, so a man just under his capacity can still get
                    // the full set; the stock is tested for each unit.
                    for (i32 i = 0; i < 6; ++i) {
                        if (stock().equipmentCount[e] > 0) {
                            MoveEquipment(stock(), *kit, e);
                        }
                    }
                } else if (e == kMapKind) {
                    if (IsOfficer(p)) {
                        MoveEquipment(stock(), *kit, e);
                    }
                } else {
                    for (i32 i = 0; i < AutoEquipQuantity[e]; ++i) {
                        MoveEquipment(stock(), *kit, e);
                    }
                }
            }
        }
        // Bag 1 fills first. The step that finds it full moves nothing and turns to bag 0, so
        // after a switch the 37 steps move at most 36 units; once bag 0 is full too, the remaining
        // steps do nothing.
        i32 b = 1;
        for (i32 step = 0; step < kBagSteps; ++step) {
            Inventory& bag = mission.bags[b].contents;
            if (HasRoom(bag)) {
                MoveEquipment(stock(), bag, kRationKind);
            } else if (b == 1) {
                b = 0;
            }
        }
    }

    void SideArmsFirstSweep() {
        StartPass();
        for (i32 p = 0; p < kStickSize; ++p) {
            Inventory* kit = StickKit(mission, p);
            if (!kit || !(IsOfficer(p) || (Skills(p) & (kBazookaSkill | kMachineGunSkill |
                                                        kExplosivesSkill)) != 0)) {
                continue;
            }
            const bool wanted = StockHolds(5) && kit->weaponCount[5] == 0;
            bool moved = false;
            if (HasRoom(*kit)) {
                if (wanted) {
                    moved = GiveToMan(*kit, 5);
                }
            } else if (HasRoom(bag0()) && wanted) {
                moved = GiveIntoBag(5);
            }
            if (moved) {
                assemblySideArms[p] += 1;
            }
        }
    }

    void ExplosivesToMen() {
        // Carries over between entries: if five units of 30 run out on positions 0 to 4, the next
        // kind in stock starts at position 5. An empty position still uses up a turn.
        i32 p = 0;
        i32 v = 0;
        for (i32 k : AutoEquipExplosives) {
            if (p > 17) {
                p = 0;
            }
            for (i32 round = 0; round < 4; ++round) {
                while (StockHolds(k) && p < kStickSize) {
                    v += 1;
                    if (Inventory* kit = StickKit(mission, p)) {
                        if (HasRoom(*kit)) {
                            // Kinds 30 and 35 go to anyone, 31 and 33 to men who are not officers,
                            // 34 to men with the explosives skill. A man with room who does not
                            // qualify is passed over, and no unit goes to the bag for him.
                            const bool given = k == 30 || k == 35 ||
                                               ((k == 31 || k == 33) && !IsOfficer(p)) ||
                                               (k == 34 && (Skills(p) & kExplosivesSkill) != 0);
                            if (given) {
                                MoveWeapon(stock(), *kit, k);
                            }
                        } else if (HasRoom(bag0()) && bag0().weaponCount[k] == 0) {
                            MoveWeapon(stock(), bag0(), k);
                        }
                    }
                    p += 1;
                    if (!StockHolds(k)) {
                        break;
                    }
                }
                if (!(p > 17 && v < 17)) {
                    break;
                }
                p = 0;
                v = 0;
            }
        }
    }

    // Into bag 0 for men with the skill and no main weapon yet.
    void SkilledIntoBag(i32 kind, u32 skill) {
        for (i32 p = 0; p < kStickSize && StockHolds(kind); ++p) {
            // GiveIntoBag stands last so that nothing moves unless the earlier tests pass. The man
            // then counts as armed although the weapon lies in bag 0, and later main weapon passes
            // skip him.
            if (StickKit(mission, p) && (Skills(p) & skill) != 0 && assemblyMainWeapons[p] == 0 &&
                HasRoom(bag0()) && GiveIntoBag(kind)) {
                assemblyMainWeapons[p] += 1;
            }
        }
    }

    // At most three of the kind to officers without a main weapon, from position 17 down.
    void ThreeToOfficers(i32 kind) {
        // Counts the weapons given in this call, so kinds 9 and 10 can each reach three officers,
        // while the main weapon counter keeps one officer from getting both.
        i32 g = 0;
        for (i32 p = kStickSize - 1; p >= 0 && StockHolds(kind); --p) {
            Inventory* kit = StickKit(mission, p);
            if (kit && IsOfficer(p) && assemblyMainWeapons[p] == 0 && g < 3 &&
                GiveManOrBag(*kit, kind)) {
                assemblyMainWeapons[p] += 1;
                g += 1;
            }
        }
    }

    void MainWeapons() {
        for (i32 i = 0; i < 9; ++i) {
            const i32 k = AutoEquipMainWeapons[i];
            for (i32 p = kStickSize - 1; p >= 0 && StockHolds(k); --p) {
                Inventory* kit = StickKit(mission, p);
                if (kit && assemblyMainWeapons[p] == 0 && GiveManOrBag(*kit, k)) {
                    assemblyMainWeapons[p] += 1;
                    // With positions 17, 16 and 15 unarmed and with room, and all three kinds in
                    // stock, they get 13, 21 and 22 in turn; the break moves on to the next kind
                    // after one gift. Later entries go on while stock and unarmed men last.
                    if (i < 3) {
                        break;
                    }
                }
            }
        }
    }

    // Everyone still without a weapon of the counter's kind, from position 0 up.
    void ToAll(i32 kind, i32* counters) {
        for (i32 p = 0; p < kStickSize && StockHolds(kind); ++p) {
            Inventory* kit = StickKit(mission, p);
            if (kit && counters[p] == 0 && GiveManOrBag(*kit, kind)) {
                counters[p] += 1;
            }
        }
    }

    void ExplosivesIntoBags() {
        for (i32 i = 0; i < 6; ++i) {
            const i32 k = AutoEquipExplosives[i];
            // ClipsPerWeapon serves here as the number of units per bag and entry, so a kind
            // listed twice can put up to twice that number in each bag.
            const i32 m = ClipsPerWeapon[k];
            for (i32 b = 0; b < kSupplyBags && StockHolds(k); ++b) {
                Inventory& bag = mission.bags[b].contents;
                if (!HasRoom(bag)) {
                    continue;
                }
                for (i32 j = 0; j < m; ++j) {
                    if (HasRoom(bag)) {
                        MoveWeapon(stock(), bag, k);
                    }
                }
            }
        }
    }
};

} // namespace

i32 ClipsWithWeapon(const Inventory& stock, i32 kind) {
    if (kind < 0 || kind >= kWeaponKinds) {
        return 0;
    }
    const i32 per = ClipsPerWeapon[kind];
    const i32 weapons = stock.weaponCount[kind];
    const i32 clips = stock.clipCount[kind];
    // With 4 per weapon, 3 weapons and 10 clips the stock falls short of 12, so each weapon gets
    // 10 / 3 = 3; from 12 clips on it gets 4. Zero weapons take the first branch, which also
    // avoids dividing by zero.
    const i32 n = weapons <= 0 || clips >= per * weapons ? per : clips / weapons;
    return n > 0 ? n : 0;
}

void AutoEquipPasses(Mission& mission, i32 view, const SoldierSummary summaries[kStickSize]) {
    Passes passes{mission, summaries};
    auto runs = [view](i32 own) { return view == 2 || view == own; };
    if (runs(3)) {
        passes.Equipment();
    }
    if (runs(6)) {
        passes.SideArmsFirstSweep();
    }
    if (runs(9)) {
        passes.StartPass();
        passes.ExplosivesToMen();
    }
    if (runs(7)) {
        passes.StartPass();
        passes.SkilledIntoBag(25, kMachineGunSkill);
        passes.SkilledIntoBag(26, kMachineGunSkill);
    }
    if (runs(8)) {
        passes.StartPass();
        passes.SkilledIntoBag(29, kBazookaSkill);
    }
    if (runs(5)) {
        passes.StartPass();
        passes.ThreeToOfficers(9);
        passes.ThreeToOfficers(10);
    }
    if (runs(4)) {
        passes.StartPass();
        passes.ThreeToOfficers(20);
        // Kind 20 is also in the MainWeapons table, so its clip share is worked out again from
        // what the officers left.
        passes.StartPass();
        passes.MainWeapons();
    }
    // What is left of 9 and 10 goes to men still unarmed after the main weapons; in view 5 alone
    // it follows the officers' round directly.
    if (runs(5)) {
        passes.StartPass();
        passes.ToAll(9, assemblyMainWeapons);
        passes.ToAll(10, assemblyMainWeapons);
    }
    if (runs(9)) {
        passes.ExplosivesIntoBags();
    }
    if (runs(6)) {
        passes.StartPass();
        passes.ToAll(5, assemblySideArms);
    }
}

} // namespace assembly

int AssArea::AutoEquip(Control*, u32, i32, u32) {
    AssArea* screen = assemblyArea;
    if (!screen || !currentMission) {
        return 0;
    }
    assembly::AutoEquipPasses(*currentMission, screen->listMode, screen->summaries);
    FillCurrentView(screen);
    Refresh(screen);
    return 0;
}
