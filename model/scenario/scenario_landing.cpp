// The landing of the stick on the first map of a mission, and the moves between the map and
// Limbo, the list of the company's soldiers off the current map.
#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/soldier.h"
#include "model/objects/soldier_record.h"
#include "model/objects/scenery.h"
#include "model/objects/vehicle.h"
#include "model/scenario/campaign.h"
#include "model/scenario/combat_tables.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/limbo.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_file.h"
#include "model/scenario/scenario_host.h"
#include "model/scenario/scenario_internal.h"

#include <cstdio>
#include <vector>

namespace {

// Landing outcomes of the drop flight.
constexpr i32 kOutcomeFirstLanded = 2;
// For outcomes 3 and 4 the damage column is drawn before the landing, for 6 and 9 it comes from
// the man's own weapon once he is equipped.
constexpr i32 kOutcomeInjured = 3;
constexpr i32 kOutcomeTree = 4;
// Outcomes 5 to 9 take effect only if another man is already in the list of US objects; the first
// man down lands without them.
constexpr i32 kOutcomeComradeFires = 5;
constexpr i32 kOutcomeHitByComrade = 6;
constexpr i32 kOutcomeOwnFires = 7;
constexpr i32 kOutcomeShotGerman = 8;
constexpr i32 kOutcomeCrossfire = 9;
// Such a man gets no parachute and goes to Limbo under another map's number, except in missionKind
// 2, where he stays here.
constexpr i32 kOutcomeOtherMap = 10;

// Weights of the landing injuries by hit location (sum 99).
constexpr u8 kLandingHitWeights[kHitLocations] = {0, 0, 0, 0, 0, 12, 0,  12, 0, 12, 0,  3,
                                                  0, 0, 0, 0, 2, 0,  12, 0,  0, 12, 17, 17};

// Steps from the man's cell to the centre of the 3 x 3 parachute area for directions 0..7,
// starting at smaller y and turning towards larger x. A step of 2 keeps the area beside his cell
// without covering it.
constexpr i32 kChuteDx[8] = {0, 2, 2, 2, 0, -2, -2, -2};
constexpr i32 kChuteDy[8] = {-2, -2, 0, 2, 2, 2, 0, -2};

// Every random cell search gives up after this many draws; a map with no open roofless cell
// lands nobody rather than hanging.
constexpr i32 kCellDraws = 100000;

// The burst of weapon w: between its smallest and largest burst, never more than it holds.
i32 BurstDraw(Weapon* w) {
    // No weapon, or one that fires nothing, counts as a burst of 0, so callers may pass the weapon
    // of an empty-handed comrade.
    if (!w || !w->IsProjectileWeapon()) {
        return 0;
    }
    ProjectileWeapon* gun = static_cast<ProjectileWeapon*>(w);
    const i32 loaded = gun->RoundsLoaded();
    // Both ends are capped by the rounds loaded. With a burst of 3..10 and 5 rounds loaded the
    // draw is 3 + 0..2, so 3..5; with 2 loaded both ends become 2 and nothing is drawn.
    const i32 hi = std::min<i32>(gun->GetMaxBurst(), loaded);
    const i32 lo = std::min<i32>(gun->GetMinBurst(), loaded);
    if (hi == lo) {
        return hi;
    }
    if (hi < lo) {
        return hi;
    }
    return lo + static_cast<i32>(mainSystem.Random(static_cast<u32>(hi - lo + 1)));
}

// The rounds taken from the weapon in hand's clip, never below zero.
void FireFromHand(Soldier* soldier, i32 rounds) {
    Object* hand = soldier->weaponInHand;
    if (!hand || !hand->IsProjectileWeapon() || rounds <= 0) {
        return;
    }
    ProjectileWeapon* gun = static_cast<ProjectileWeapon*>(hand);
    // The rounds come out of the clip in the weapon; without a clip nothing changes.
    if (gun->clip) {
        gun->clip->RemoveRounds(static_cast<u16>(rounds));
    }
}

// Guards the indexing of currentMission->slots, since the slot numbers come from the mission's
// chosen list.
bool ValidSlot(i32 slot) {
    return slot >= 0 && slot < kRosterPlaces;
}

} // namespace

// Answers 0 without a saved game or a valid grid position, which callers cannot tell from map 0.
i32 CurrentMapIndex() {
    if (!saveGame || !saveGame->mapGrid.HasValidPosition()) {
        return 0;
    }
    return saveGame->mapGrid.CurrentIndex();
}

i32 DrawLandingHitLocation() {
    // Picks by running sum: r is 0..98, and the first location whose sum exceeds it wins. The sums
    // reach 12, 24 and 36 at locations 5, 7 and 9, so r = 36 gives location 11, where the sum is
    // 39. A location of weight 0 cannot be picked.
    const i32 r = static_cast<i32>(mainSystem.Random(99));
    i32 sum = 0;
    for (i32 location = 0; location < kHitLocations; ++location) {
        sum += kLandingHitWeights[location];
        if (sum > r) {
            return location;
        }
    }
    // The weights sum to 99, above the largest draw, so this answers only if the table is changed
    // to a smaller sum.
    return 23;
}

// id is the next object id to try, and it moves on past what is created here. Without a pending
// landing the call brings soldiers back from Limbo and leaves id alone.
void Scenario::LandOrReturnCompany(i32& id) {
    if (!saveGame || saveGame->landingPending == 0) {
        MovePCSoldiersFromLimbo(false);
        return;
    }
    // Cleared before anything can return, so the landing is tried once and later calls take the
    // Limbo path, even when there is no mission or the object table fills up.
    saveGame->landingPending = 0;
    if (!currentMission) {
        return;
    }
    if (missionKind == 1) {
        // Must run before the men are created, because LandingDamage reads the location and column
        // drawn here. The clock is moved ahead first as well, since CreateParatrooper copies it
        // into lastRation.
        PrepareLandingEffects();
        const OperationStartTime start = StartTimeOfOperation(saveGame->missionNumber);
        DDayTimeAddHours(saveGame->clock, static_cast<u8>(start.hour));
        DDayTimeAddMinutes(saveGame->clock, static_cast<u8>(start.minute));
    }
    const i32 here = CurrentMapIndex();
    for (i32 entry = 0; entry < kStickSize; ++entry) {
        const i32 slot = currentMission->chosen[entry];
        // Entries from chosenCount on are not part of the stick, and a bad slot number would index
        // outside the slots.
        if (entry >= currentMission->chosenCount || !ValidSlot(slot)) {
            continue;
        }
        const i32 outcome = currentMission->slots[slot].drop.outcome;
        if (outcome < kOutcomeFirstLanded) {
            continue;
        }
        // The id may be past the table or taken, for instance after the ++id below; the search for
        // a free one then starts from id, or from 0 if id is out of range.
        if (id >= kObjectTableSize || objectTable[id]) {
            const i16 next = NextFreeObjectId(static_cast<i16>(id < kObjectTableSize ? id : 0));
            if (next == kNoFreeObjectId) {
                WriteLogLine("errorlog.txt", "Object table full: the rest of the stick stays "
                                             "aboard.");
                return;
            }
            id = next;
        }
        // On return id is the last one used by the man, his parachute and his equipment, so the
        // ++id below steps past them all.
        Soldier* soldier = CreateParatrooper(id, slot, slot);
        if (!soldier) {
            continue; // a man not made uses no id
        }
        ++id;
        if (outcome == kOutcomeOtherMap && missionKind != 2) {
            i32 map = here;
            // Draws 0..41 until the map differs from this one. The draw limit ends the loop in any
            // case, and then the man may keep this map's number.
            for (i32 draws = 0; map == here && draws < kCellDraws; ++draws) {
                map = static_cast<i32>(mainSystem.Random(42));
            }
            soldier->mapId = static_cast<u16>(map);
            MoveSoldierToLimbo(soldier);
        } else {
            soldier->mapId = static_cast<u16>(here);
        }
    }
    // Bags come after the men, so when ids run short the men are served first.
    for (i32 bag = 0; bag < kSupplyBags; ++bag) {
        if (currentMission->bags[bag].bagStatus != kBagLandsWithStick) {
            continue;
        }
        if (id >= kObjectTableSize || objectTable[id]) {
            const i16 next = NextFreeObjectId(static_cast<i16>(id < kObjectTableSize ? id : 0));
            if (next == kNoFreeObjectId) {
                return;
            }
            id = next;
        }
        DropSupplyBag(id, bag);
        ++id;
    }
}

// Draws the random part of each chosen man's outcome into his drop record. CreateParatrooper
// applies it later, and outcomes not listed in the switch keep their record unchanged.
void Scenario::PrepareLandingEffects() {
    if (!currentMission) {
        return;
    }
    for (i32 entry = 0; entry < kStickSize; ++entry) {
        const i32 slot = currentMission->chosen[entry];
        if (entry >= currentMission->chosenCount || !ValidSlot(slot)) {
            continue;
        }
        DropOutcome& drop = currentMission->slots[slot].drop;
        switch (drop.outcome) {
        case kOutcomeInjured:
            drop.bodyLocation = DrawLandingHitLocation();
            // Half the time 24 is added, giving a second set of locations 24..47. Location 5 may
            // thus become 29: LandingDamage uses 5 for the damage table and 29 for the wound mark.
            drop.bodyLocation += mainSystem.Random(2) != 0 ? 24 : 0;
            drop.damageColumn = static_cast<i32>(mainSystem.Random(4));
            break;
        case kOutcomeTree:
            drop.bodyLocation = DrawLandingHitLocation();
            drop.bodyLocation += mainSystem.Random(2) != 0 ? 24 : 0;
            // One tree landing in four gets a column 0..5 and so an injury; -1 makes
            // CreateParatrooper skip the damage.
            drop.damageColumn =
                mainSystem.Random(100) < 25 ? static_cast<i32>(mainSystem.Random(6)) : -1;
            break;
        case kOutcomeComradeFires:
        case kOutcomeHitByComrade:
        case kOutcomeShotGerman:
        case kOutcomeCrossfire:
            // Only the location is drawn here. A column taken from a weapon has to wait until the
            // man has his equipment.
            drop.bodyLocation = Combat::DrawHitLocation(100);
            drop.bodyLocation += mainSystem.Random(2) != 0 ? 24 : 0;
            break;
        default:
            break;
        }
    }
}

// Tries random cells of the full 100 x 88 area, so the cell may be null on a smaller map. The cell
// must be walkable and have tile 0 in layer 1, which means no roof. On failure *x and *y keep
// their values.
bool Scenario::FindOpenLandingCell(i32* x, i32* y) {
    for (i32 draws = 0; draws < kCellDraws; ++draws) {
        const i32 cx = static_cast<i32>(mainSystem.Random(100));
        const i32 cy = static_cast<i32>(mainSystem.Random(88));
        Cell* cell = tileMap->GetCell(cx, cy);
        if (cell && cell->IsPassable(kMoveWalk) && tileRenderer.GetTile(cx, cy, 1) == 0) {
            *x = cx;
            *y = cy;
            return true;
        }
    }
    WriteLogLine("errorlog.txt", "No open roofless cell found for a landing.");
    return false;
}

bool Scenario::CanPlaceParachute(i32 x, i32 y, i8 direction) {
    // The mask brings any direction, negative ones too, into 0..7 for the offset tables.
    const i32 d = direction & 7;
    // For a man at 10,10 and direction 2 the centre is 12,10 and the corner 11,9, so columns
    // 11..13 and rows 9..11 must be free.
    const i32 cornerX = x + kChuteDx[d] - 1;
    const i32 cornerY = y + kChuteDy[d] - 1;
    for (i32 dy = 0; dy < 3; ++dy) {
        for (i32 dx = 0; dx < 3; ++dx) {
            const i32 cx = cornerX + dx;
            const i32 cy = cornerY + dy;
            // The bounds are tested before the roof tile is looked up, so no tile outside the map
            // is asked for. One bad cell rejects the whole direction.
            if (cx < 0 || cx > 99 || cy < 0 || cy > 87 || !tileMap->GetCell(cx, cy)) {
                ScenarioLog("eventlog.txt", "  Parachute placement: cannot place at %d,%d (%d)", cx,
                            cy, d);
                return false;
            }
            if (tileRenderer.GetTile(cx, cy, 1) != 0) {
                ScenarioLog("eventlog.txt",
                            "  Parachute placement: cannot place at %d,%d (%d)[indoors]", cornerX,
                            cornerY, d);
                return false;
            }
        }
    }
    return true;
}

// Landing damage from the slot's location and column.
void Scenario::LandingDamage(Soldier* soldier, i32 slot) {
    DropOutcome& drop = currentMission->slots[slot].drop;
    i32 row = drop.bodyLocation;
    i32 column = drop.damageColumn;
    // Catches values that were not drawn, such as column -1, before they index the damage table;
    // the man then lands unhurt.
    if (row < 0 || row >= 2 * kHitLocations || column < 0 || column >= kDamageClasses) {
        ScenarioLog("errorlog.txt", "Landing damage with location %d and column %d skipped.", row,
                    column);
        return;
    }
    // Both sets of locations share the same table rows, so the second is folded onto the first.
    // The record keeps the full number for the wound mark.
    if (row >= kHitLocations) {
        row -= kHitLocations;
    }
    // A minimum equal to kKillingWound marks a certain kill and is used as it stands; otherwise
    // the damage is drawn from min to max, both included. A range of 10..14 gives 10 + 0..4.
    const WoundRange range = WoundDamageTable[row][column];
    i32 damage =
        range.min == kKillingWound
            ? kKillingWound
            : range.min +
                  static_cast<i32>(mainSystem.Random(static_cast<u32>(range.max - range.min + 1)));
    // An injury costs at least 2 points, even where the table range starts lower.
    if (damage < 2) {
        damage = 2;
    }
    if (soldier->damage) {
        ScenarioLog("loadlog.txt", "  Damage location is %d, max= %d, min= %d", row, range.max,
                    range.min);
        ScenarioLog("loadlog.txt",
                    "   Subtracting %d points from mSoldier->Damage(%d,%d) on landing.", damage,
                    soldier->damage->health, soldier->damage->maxHealth);
        // Computed as signed so that damage above the remaining health gives 0 instead of wrapping
        // in the u16.
        const i32 health = soldier->damage->health - damage;
        soldier->damage->health = static_cast<u16>(health < 0 ? 0 : health);
        // Indexed by the full location 0..47, not by the folded row.
        soldier->damage->woundMarks[drop.bodyLocation] = 1;
    }
    KillOnLanding(soldier, damage);
}

// Decides by the damage of this one landing, not by the health left. Below 150 nothing happens;
// from there on the man is taken out of play as down or, from kKillingWound, as killed.
void Scenario::KillOnLanding(Soldier* soldier, i32 damage) {
    if (damage < 150) {
        return;
    }
    soldier->SetGroupFrames(&soldierFrames, 0);
    if (damage >= kKillingWound) {
        soldier->SetKilledStill();
    } else {
        soldier->SetDownStill();
    }
    // He leaves the living and US lists and becomes an object lying on the map. As later men count
    // and draw their comrades from the US list, he is no longer one of them.
    livingObjectsList.Remove(soldier);
    usObjectsList.Detach(soldier);
    // Taken out of the renderer before his level changes, then placed again at level 0.
    spriteRenderer.Remove(soldier);
    tmapObjectsList.Add(soldier);
    soldier->SetTileZ(0);
    spriteRenderer.Place(soldier);
    char name[96];
    soldier->GetFullName(name, sizeof(name));
    // A man who is only down is entered as a casualty too.
    Host().AddDiaryCasualty(name);
}

// A parachute lying on the ground behind the man, or caught in his tree.
static StaticObject* MakeChute(Scenario* s, i32 id, i32 variant, Gef* frames, i32 tileX, i32 tileY,
                               i32 level, i32 pixelX, i32 pixelY) {
    StaticObject* chute = new StaticObject(15);
    s->Enter(chute, id);
    chute->variant = static_cast<i8>(variant);
    SetSpriteLook(chute, frames, false);
    chute->SetTileX(static_cast<i8>(tileX));
    chute->SetTileY(static_cast<i8>(tileY));
    chute->MoveToContainer(s->tileMap->GetCell(tileX, tileY));
    // -1 means no offset. It cannot clash with a real one, as the tree landing passes x * 32 - 8,
    // which is -8, 24, 56 and so on.
    if (pixelX != -1) {
        chute->pixelX = pixelX; // drawn offset; its tile stays
        chute->pixelY = pixelY;
    }
    chute->SetTileZ(static_cast<i8>(level));
    chute->SetVisible(1);
    s->spriteRenderer.Place(chute);
    return chute;
}

// Creates the man, his parachute and his kit, then applies his landing outcome. id must be free on
// entry and is advanced for each further object. Null means no man was made, and the caller can
// use the id again.
Soldier* Scenario::CreateParatrooper(i32& id, i32 soldierNumber, i32 slot) {
    if (!currentMission || !ValidSlot(slot) || !tileMap || id < 0 || id >= kObjectTableSize ||
        objectTable[id]) {
        return nullptr;
    }
    DropOutcome& drop = currentMission->slots[slot].drop;
    // Training has no drop flight: every man lands plainly.
    const i32 outcome = missionKind == 2 ? kOutcomeFirstLanded : drop.outcome;
    // Counted before this man joins the list, so it is 0 for the first one down. The comrade
    // effects test it before drawing.
    const i32 comrades = static_cast<i32>(usObjectsList.Count());

    char name[32];
    // Files are numbered from 1: soldier 0 is read from "soldier01.dat".
    std::snprintf(name, sizeof(name), "soldier%02i.dat", soldierNumber + 1);
    SoldierRecord record;
    // Read before anything is created, so a missing file leaves the object table and the lists as
    // they were.
    if (!record.ReadFile(gamePath ? gamePath->Get(name, 3).Text() : name)) {
        ScenarioLog("errorlog.txt", "Soldier file %s could not be read: he does not land.", name);
        return nullptr;
    }
    if (saveGame) {
        saveGame->SetSoldierStatus(soldierNumber, SoldierFate::kLanded);
    }
    Soldier* soldier = new Soldier(record);
    Enter(soldier, id);
    SetSpritePackLook(soldier, &soldierPack, &soldierFrames, true);
    soldier->characterNumber = soldierNumber;

    i32 x = 0;
    i32 y = 0;
    // Without trees the man takes the other branch, but the outcome stays a tree landing, so an
    // injury drawn for it still applies further down.
    const bool treeLanding = outcome == kOutcomeTree && treeCount > 0 && !treeList.IsEmpty();
    if (treeLanding) {
        soldier->posture = 2;
        soldier->status |= LivingStatus::kInTree;
        // Draws a position 0..treeCount-1 and walks the list to it. Should the list be shorter
        // than treeCount, its last tree is taken.
        const i32 t = static_cast<i32>(mainSystem.Random(static_cast<u32>(treeCount)));
        TreeSprite* tree = nullptr;
        i32 n = 0;
        for (TreeSprite* candidate : treeList) {
            tree = candidate;
            if (n++ == t) {
                break;
            }
        }
        Object* treeObject = reinterpret_cast<Object*>(tree);
        // Adds 0..2 in both directions, so he hangs somewhere in the 3 x 3 cells that start at the
        // tree's tile.
        x = treeObject->GetTileX() + static_cast<i32>(mainSystem.Random(3));
        y = treeObject->GetTileY() + static_cast<i32>(mainSystem.Random(3));
        Cell* cell = tileMap->GetCell(x, y);
        // A cell blocked by the tree itself gets one new draw.
        if (cell && treeObject->BlocksCell(cell)) {
            x = treeObject->GetTileX() + static_cast<i32>(mainSystem.Random(3));
            y = treeObject->GetTileY() + static_cast<i32>(mainSystem.Random(3));
        }
        // A tree at the map's edge can put the draw outside; the tree's own tile is used then.
        if (!tileMap->GetCell(x, y)) {
            x = treeObject->GetTileX();
            y = treeObject->GetTileY();
        }
        // The parachute needs its own object id. If none is left it is omitted and the man still
        // lands.
        if (AdvanceId(id)) {
            MakeChute(this, id, -1, &chuteFrames[4], x, y, 2, x * 32 - 8, y * 32 - 8);
        }
        soldier->status |= LivingStatus::kHarness;
    } else {
        // A tree landing on a map without trees comes down as a plain landing.
        soldier->posture = 1;
        if (!FindOpenLandingCell(&x, &y)) {
            // The table entry is cleared before the delete so that it does not keep a dead
            // pointer. He has not been added to the living and US lists yet, so nothing has to be
            // undone there.
            objectTable[soldier->GetId()] = nullptr;
            delete soldier;
            return nullptr;
        }
        if (outcome != kOutcomeOtherMap) {
            // Tries the side behind him first: facing 6 gives (6 + 4) % 8 = 2. If that is blocked,
            // directions 0..7 are tried in turn, and if none fits he lands without a parachute on
            // the map.
            i32 d = (soldier->facing + 4) % 8;
            bool found = CanPlaceParachute(x, y, static_cast<i8>(d));
            for (i32 tryD = 0; !found && tryD < 8; ++tryD) {
                if (CanPlaceParachute(x, y, static_cast<i8>(tryD))) {
                    d = tryD;
                    found = true;
                }
            }
            if (found) {
                ScenarioLog("eventlog.txt", "  Parachute placed w/vector %d", d);
                if (AdvanceId(id)) {
                    // Two neighbouring directions share a picture: 2 and 3 both use frame set 1.
                    // Set 4 is the one caught in a tree. The tile passed is the corner of the area
                    // that CanPlaceParachute checked.
                    MakeChute(this, id, d, &chuteFrames[d / 2], x + kChuteDx[d] - 1,
                              y + kChuteDy[d] - 1, 0, -1, -1);
                }
            }
            soldier->status |= LivingStatus::kHarness;
        }
    }
    // From here on he is found by later landings as a possible comrade.
    livingObjectsList.Add(soldier);
    usObjectsList.Add(soldier);
    soldier->playerControlled = 1;
    soldier->ai = usAI;
    soldier->SetTileX(static_cast<i8>(x));
    soldier->SetTileY(static_cast<i8>(y));
    soldier->SetTileZ(1);
    spriteRenderer.Place(soldier);
    soldier->MoveToContainer(tileMap->GetCell(x, y));

    // Equipment from the slot's kit: per weapon type its clips, then its weapons; then the
    // equipment items.
    const Inventory& kit = currentMission->slots[slot].kit;
    Weapon* best = nullptr;
    // Starts below 0 so that a weapon with preference 0 can still be chosen. On equal preference
    // the first one stays.
    i32 bestPreference = -1;
    // Set once no object id is left. It ends the loops over the kit, and the man keeps what he has
    // been given so far.
    bool tableFull = false;
    for (i16 type = 0; type < kWeaponKinds && !tableFull; ++type) {
        i32 unassigned = 0;
        const i32 clips = kit.clipCount[type] < 0 ? 0 : kit.clipCount[type];
        // Clips come before the weapons of their type, because a new weapon looks for its clip in
        // what he already carries.
        for (i32 n = 0; n < clips; ++n) {
            if (!AdvanceId(id)) {
                tableFull = true;
                break;
            }
            if (type < kFirearmKinds) {
                if (AmmunitionClip* clip =
                        NewAmmunitionClip(static_cast<u16>(id), static_cast<u8>(type))) {
                    clip->MoveToContainer(soldier);
                    ++unassigned;
                }
            }
        }
        const i32 weapons = kit.weaponCount[type] < 0 ? 0 : kit.weaponCount[type];
        for (i32 n = 0; n < weapons && !tableFull; ++n) {
            if (!AdvanceId(id)) {
                tableFull = true;
                break;
            }
            Weapon* weapon = NewWeapon(id, x, y, 0, type);
            if (!weapon) {
                continue;
            }
            const i32 preference = weapon->GetPreference();
            if (preference > bestPreference) {
                bestPreference = preference;
                best = weapon;
            }
            // A firearm gets the first matching clip he carries while unloaded ones remain. With 3
            // clips and 1 weapon, one is loaded and 2 are spare; with 1 clip and 2 weapons, the
            // second stays empty.
            if (type < kFirearmKinds && unassigned > 0) {
                for (Object* carried : soldier->contents) {
                    if (carried->IsAmmunitionClip() &&
                        static_cast<AmmunitionClip*>(carried)->clipType == type) {
                        static_cast<ProjectileWeapon*>(weapon)->LoadClip(
                            static_cast<AmmunitionClip*>(carried));
                        --unassigned;
                        // Leaves right after loading, so the contents are not walked any further
                        // once LoadClip has handled the clip.
                        break;
                    }
                }
            }
            weapon->MoveToContainer(soldier);
        }
    }
    for (i16 type = 0; type < kEquipmentKinds && !tableFull; ++type) {
        const i32 items = kit.equipmentCount[type] < 0 ? 0 : kit.equipmentCount[type];
        for (i32 n = 0; n < items; ++n) {
            if (!AdvanceId(id)) {
                tableFull = true;
                break;
            }
            EquipmentItem* item = new EquipmentItem(type);
            Enter(item, id);
            SetSpriteLook(item, &itemFrames[1], false);
            item->MoveToContainer(soldier);
        }
    }
    // Stays null if the kit held no weapon; the outcome code below allows for that.
    soldier->SetWeaponInHand(best);
    // Hit by a comrade: the column is that of the weapon he landed with; the drawn columns of
    // outcomes 3 and 4 are kept (the tree landing's -1 means no injury).
    if (outcome == kOutcomeHitByComrade || outcome == kOutcomeCrossfire) {
        // Has to come after the choice of weapon and before LandingDamage. Without a projectile
        // weapon column 0 is used.
        drop.damageColumn = best && best->IsProjectileWeapon()
                                ? static_cast<ProjectileWeapon*>(best)->GetDamageClass()
                                : 0;
    }
    soldier->SetupSprite();

    // Outcome effects, in order. A comrade is one of the men already down, drawn when needed.
    auto comradeWeapon = [&]() -> Weapon* {
        // Needs comrades above 0, which the cases below test first. Each call makes a new draw.
        const i32 pick = static_cast<i32>(mainSystem.Random(static_cast<u32>(comrades)));
        i32 n = 0;
        for (Object* member : usObjectsList) {
            if (member == soldier) {
                continue; // he joined the list after the men were counted
            }
            if (n++ == pick) {
                Object* hand = member->IsLivingObject()
                                   ? static_cast<LivingObject*>(member)->weaponInHand
                                   : nullptr;
                // Null if the comrade's hand is empty or holds no weapon; BurstDraw turns that
                // into 0 rounds.
                return hand && hand->IsWeapon() ? static_cast<Weapon*>(hand) : nullptr;
            }
        }
        return nullptr;
    };
    Weapon* ownWeapon = soldier->weaponInHand && soldier->weaponInHand->IsWeapon()
                            ? static_cast<Weapon*>(soldier->weaponInHand)
                            : nullptr;
    // The burst is drawn from the rounds loaded, noted in the drop record and then taken from the
    // clip, in that order.
    auto ownBurst = [&]() {
        const i32 rounds = BurstDraw(ownWeapon);
        drop.ownRounds = rounds;
        FireFromHand(soldier, rounds);
    };
    switch (outcome) {
    case kOutcomeTree:
        // Column -1 means he came down in the tree unhurt.
        if (drop.damageColumn >= 0) {
            LandingDamage(soldier, slot);
        }
        break;
    case kOutcomeInjured:
        LandingDamage(soldier, slot);
        break;
    case kOutcomeComradeFires:
        if (comrades > 0) {
            if (Weapon* weapon = comradeWeapon()) {
                drop.comradeRounds = BurstDraw(weapon);
            }
        }
        break;
    case kOutcomeHitByComrade:
        if (comrades > 0) {
            const i32 rounds = BurstDraw(comradeWeapon());
            // Noted even when 0: the damage that follows does not depend on whether the comrade
            // had a weapon to fire.
            drop.comradeRounds = rounds;
            LandingDamage(soldier, slot);
        }
        break;
    case kOutcomeOwnFires:
    case kOutcomeShotGerman:
        // His own shots also need a comrade on the ground and a weapon in his hand; otherwise he
        // lands plainly and the flag stays as it was.
        if (comrades > 0 && ownWeapon) {
            ownBurst();
            if (outcome == kOutcomeShotGerman) {
                drop.flag = 1;
            }
        }
        break;
    case kOutcomeCrossfire:
        if (comrades > 0) {
            // He fires first and is hit afterwards. Without a weapon he is hit all the same.
            if (ownWeapon) {
                ownBurst();
            }
            const i32 rounds = BurstDraw(comradeWeapon());
            drop.comradeRounds = rounds;
            LandingDamage(soldier, slot);
        }
        break;
    default:
        break;
    }
    if (saveGame) {
        // His rations count from the landing, as the start time has been added to the clock
        // before.
        soldier->lastRation = saveGame->clock;
    }
    return soldier;
}

// Puts one bag with its contents on an open roofless cell. id must be free and ends on the last
// object made; if no cell is found, nothing is created.
void Scenario::DropSupplyBag(i32& id, i32 bagSlot) {
    if (!currentMission || bagSlot < 0 || bagSlot >= kSupplyBags || !tileMap || id < 0 ||
        id >= kObjectTableSize || objectTable[id]) {
        return;
    }
    i32 x = 0;
    i32 y = 0;
    if (!FindOpenLandingCell(&x, &y)) {
        return;
    }
    EquipmentBag* bag = new EquipmentBag(static_cast<i16>(bagSlot));
    Enter(bag, id);
    SetSpriteLook(bag, &bagFrames[bagSlot], true);
    // The bag starts out hidden: it is on the map and has a cell, but is marked invisible.
    hiddenObjectsList.Add(bag);
    tmapObjectsList.Add(bag);
    bag->SetVisible(0);
    bag->SetTileX(static_cast<i8>(x));
    bag->SetTileY(static_cast<i8>(y));
    bag->SetTileZ(0);
    spriteRenderer.Place(bag);
    bag->MoveToContainer(tileMap->GetCell(x, y));
    const Inventory& contents = currentMission->bags[bagSlot].contents;
    for (i16 type = 0; type < kWeaponKinds; ++type) {
        for (i32 n = 0; n < contents.weaponCount[type]; ++n) {
            // With no id left the bag stays on the map with what it holds so far.
            if (!AdvanceId(id)) {
                return;
            }
            // Weapons go in before the clips of their type and are not loaded from them, unlike a
            // landing man's.
            if (Weapon* weapon = NewWeapon(id, x, y, 0, type)) {
                weapon->MoveToContainer(bag);
            }
        }
        for (i32 n = 0; n < contents.clipCount[type]; ++n) {
            if (!AdvanceId(id)) {
                return;
            }
            if (type < kFirearmKinds) {
                if (AmmunitionClip* clip =
                        NewAmmunitionClip(static_cast<u16>(id), static_cast<u8>(type))) {
                    clip->MoveToContainer(bag);
                }
            }
        }
    }
    for (i16 type = 0; type < kEquipmentKinds; ++type) {
        // A count of 0 or less adds nothing, so negative counts need no test of their own.
        for (i32 n = 0; n < contents.equipmentCount[type]; ++n) {
            if (!AdvanceId(id)) {
                return;
            }
            EquipmentItem* item = new EquipmentItem(type);
            Enter(item, id);
            SetSpriteLook(item, &itemFrames[1], false);
            item->MoveToContainer(bag);
        }
    }
}
