// The drop flight's dice: the landing map, the bags, the misdrops and each man's landing.
#include "campaign/base/inflight.h"

#include "engine/app/main_system.h"
#include "engine/util/log.h"
#include "model/objects/items.h"
#include "model/scenario/campaign.h"
#include "model/scenario/inventory.h"
#include "model/scenario/mission.h"

#include <cstdio>

// Picks the map the stick drops on and rolls how each man comes down, leaving the results in the
// shared inflight state, the mission's slots and the campaign's records. ChooseLandingMap has to
// run first: it draws the flight kind, sets the hot-zone flag and orders the stick by seat, and
// SimulateJump reads all three. SimulateJump then walks the jump positions in order, because each
// man's outcome feeds counters that steer the men after him. Both take inflight as freshly reset,
// since they raise its flags and counters without clearing them first.
InflightState inflight;

const i32 kDropTargetColumn[9] = {1, 3, 1, 5, 1, 6, 6, 6, 6};
const i32 kDropTargetRow[9] = {7, 4, 1, 1, 7, 1, 6, 7, 1};
// The flight kind's drift is added before the roll is compared: operation 1 on kind 1 passes the
// target roll on 60 + 15 = 75 draws of 100, operation 0 on kind 0 on only 5.
const i32 kDropAccuracy[9] = {5, 60, 25, 15, 20, 20, 20, 15, 15};
const i32 kFlightDrift[3] = {0, 15, 5};

const u16 kRiverMaps[33] = {33, 34, 35, 30, 29, 20, 36, 77, 78, 76, 75, 74, 72, 71, 69, 68, 66,
                            45, 46, 37, 38, 41, 40, 39, 59, 58, 57, 51, 50, 49, 48, 31, 32};
const u16 kHotLandingZones[44] = {24,  44,  46,  61,  65,  70,  73,  80,  81,  82,  91,
                                  104, 108, 111, 142, 146, 147, 149, 168, 172, 173, 174,
                                  175, 176, 179, 180, 181, 182, 183, 186, 196, 200, 201,
                                  202, 237, 300, 301, 302, 303, 304, 305, 306, 307, 308};

// In both misdrop tables count and range add up to 18. The first misdrop is at most range - 1, so
// more positions follow than there are misdrops: {5, 13} starts at 12 at the latest, which leaves
// the six positions 12..17.
const MisdropRow kMisdropsKind0[10] = {{2, 16}, {2, 16}, {2, 16}, {3, 15}, {3, 15},
                                       {4, 14}, {4, 14}, {5, 13}, {5, 13}, {5, 13}};
const MisdropRow kMisdropsOther[10] = {{4, 14}, {5, 13}, {6, 12}, {7, 11}, {7, 11},
                                       {8, 10}, {8, 10}, {9, 9},  {10, 8}, {11, 7}};

// Bands must ascend by their highest roll. In each table the bump limit and the clamp are both the
// first roll after the band of outcome 2 (77, 54 and 66), so a roll pushed past 99 ends as outcome
// 3.
const LandingTable kLandingTables[3] = {
    // A: a quiet landing zone.
    {77, 30, 77, 5, {{14, 10}, {17, 1}, {76, 2}, {91, 3}, {99, 4}}},
    // B: a hot zone once a man has met the enemy.
    {54,
     19,
     54,
     9,
     {{14, 10}, {17, 1}, {53, 2}, {60, 3}, {68, 4}, {84, 5}, {92, 6}, {96, 7}, {99, 8}}},
    // C: a hot zone before anyone has met the enemy.
    {66, 25, 66, 8, {{14, 10}, {17, 1}, {65, 2}, {73, 3}, {81, 4}, {89, 5}, {96, 6}, {99, 8}}},
};

namespace {

// Every outcome named in a landing band needs a row here, because SimulateJump uses the found row
// without a null check. Outcomes 0 and 10 share clip code 9 and differ in summary text and landing
// result.
const OutcomeCodes kOutcomes[] = {
    {LandingOutcome::kPlaneHit, {255, 0}, 0, 1},     {LandingOutcome::kLost, {9, 2}, 0, -1},
    {LandingOutcome::kChuteFailed, {6, 1}, 3, 1},    {LandingOutcome::kSafe, {11, 3}, 1, -1},
    {LandingOutcome::kInjured, {13, 4}, 1, -1},      {LandingOutcome::kTree, {14, 5}, 1, -1},
    {LandingOutcome::kUnderFire, {16, 6}, 1, -1},    {LandingOutcome::kHit, {17, 7}, 1, -1},
    {LandingOutcome::kReturnedFire, {18, 8}, 1, -1}, {LandingOutcome::kShotGerman, {19, 9}, 1, -1},
    {LandingOutcome::kOtherMap, {9, 10}, 2, -1},
};

// The river retry gives up after this many draws and takes the first position of the grid that
// is not a river map.
constexpr i32 kRiverTries = 1000;

// Callers rely on results of 0..n-1: a draw of 10 indexes the ten misdrop rows directly.
i32 Draw(u32 n) {
    return static_cast<i32>(mainSystem.Random(n));
}

bool IsSafeLanding(i32 outcome) {
    return outcome == LandingOutcome::kSafe || outcome == LandingOutcome::kUnderFire ||
           outcome == LandingOutcome::kReturnedFire || outcome == LandingOutcome::kShotGerman;
}

bool IsContact(i32 outcome) {
    // The range test needs the values 5..8 to stay consecutive. It takes in kHit, which
    // IsSafeLanding leaves out.
    return outcome >= LandingOutcome::kUnderFire && outcome <= LandingOutcome::kShotGerman;
}

// The stick in seat order: seat s jumps at position s. Only when every chosen man has a seat of
// 0..17 and no seat is taken twice; else the stick keeps its order.
void RewriteStickInSeatOrder(Mission& mission) {
    // The new order is built aside and copied only once every man has passed, so a bad seat
    // halfway leaves mission.chosen untouched. Places are stored as i8 and must fit in it.
    i8 bySeat[kStickSize];
    for (i8& entry : bySeat) {
        entry = -1;
    }
    const i32 count = mission.chosenCount > kStickSize ? kStickSize : mission.chosenCount;
    for (i32 i = 0; i < count; ++i) {
        const i32 place = mission.chosen[i];
        // A place outside the roster becomes seat -1 and so fails the same test as a bad or
        // doubled seat.
        const i32 seat = place >= 0 && place < kRosterPlaces ? mission.slots[place].seat : -1;
        if (seat < 0 || seat >= kStickSize || bySeat[seat] != -1) {
            WriteLogLine("errorlog.txt", "Drop flight: the stick's seats are not one each of "
                                         "0..17; the stick jumps in its listed order.");
            return;
        }
        bySeat[seat] = static_cast<i8>(place);
    }
    for (i32 i = 0; i < kStickSize; ++i) {
        // A seat nobody holds leaves -1 here, which SimulateJump skips as an empty jump position.
        mission.chosen[i] = bySeat[i];
    }
}

// The map at a position, or the first non-river position of the grid when the tries ran out.
void FirstDryPosition(const MapGrid& grid, i32& column, i32& row) {
    // Cells are numbered row by row, so index kGridColumns is column 0 of row 1. If every cell is
    // a river map, position (0, 0) is returned all the same.
    for (i32 index = 0; index < kGridCells; ++index) {
        if (!IsRiverMap(grid.mapNumbers[index])) {
            column = index % kGridColumns;
            row = index / kGridColumns;
            return;
        }
    }
    column = 0;
    row = 0;
}

} // namespace

const OutcomeCodes* OutcomeCodesOf(i32 outcome) {
    for (const OutcomeCodes& row : kOutcomes) {
        if (row.outcome == outcome) {
            return &row;
        }
    }
    return nullptr;
}

i32 LandingTableOutcome(const LandingTable& table, i32 roll) {
    for (i32 i = 0; i < table.bandCount; ++i) {
        // The first band that reaches the roll wins. In table C a roll of 70 passes 14, 17 and 65
        // and stops at 73, giving outcome 3; a roll above the last band takes that band's outcome.
        if (roll <= table.bands[i].last) {
            return table.bands[i].outcome;
        }
    }
    return table.bands[table.bandCount - 1].outcome;
}

bool IsRiverMap(i32 map) {
    for (u16 river : kRiverMaps) {
        if (river == map) {
            return true;
        }
    }
    return false;
}

bool IsHotLandingZone(i32 map) {
    for (u16 hot : kHotLandingZones) {
        if (hot == map) {
            return true;
        }
    }
    return false;
}

JumpLoad JumpLoadOf(const Inventory& kit) {
    JumpLoad result;
    for (i32 kind = 0; kind < kFirearmKinds; ++kind) {
        const i32 weight = ProjectileWeapon::GetWeightOfType(kind);
        const i32 carried = weight * kit.weaponCount[kind];
        result.load += carried;
        if (weight > 4) {
            result.heavy += carried;
        }
    }
    // One firearm of weight 5 and two of weight 3 make a load of 11 and a heavy load of 5; the 4
    // above the limit add 8, so the heavy load is 13.
    if (result.load > 7) {
        result.heavy += (result.load - 7) * 2;
    }
    return result;
}

void ChooseLandingMap() {
    Mission* mission = currentMission;
    Campaign* campaign = saveGame;
    if (!mission || !campaign) {
        return;
    }
    const u32 operation = mission->missionNumber < kOperationCount ? mission->missionNumber : 0;
    // The flight kind: a second draw only past the first 13.
    if (Draw(100) < 13) {
        inflight.flightKind = 0;
    } else {
        // The two remaining kinds share the other 87 percent evenly.
        inflight.flightKind = Draw(100) > 49 ? 2 : 1;
    }
    const i32 drift = kFlightDrift[inflight.flightKind];
    // The target is given in campaign map coordinates and the grid starts at the mission's offset,
    // so the difference may fall outside the grid.
    const i32 dx = kDropTargetColumn[operation] - static_cast<i32>(mission->mapColumnOffset);
    const i32 dy = kDropTargetRow[operation] - static_cast<i32>(mission->mapRowOffset);
    for (i32 tries = 0;; ++tries) {
        if (tries == kRiverTries) {
            i32 column = 0;
            i32 row = 0;
            FirstDryPosition(campaign->mapGrid, column, row);
            campaign->mapGrid.SetCurrent(column, row);
            WriteLogLine("errorlog.txt", "Every drawn landing map was split by a river; the "
                                         "stick lands on the first map that is not.");
            break;
        }
        // A target off the grid gets 100 without a draw. The highest threshold is 75, so that
        // value always leads to the random position.
        const i32 roll = MapGrid::IsPosition(dx, dy) ? Draw(100) : 100;
        if (roll < kDropAccuracy[operation] + drift) {
            campaign->mapGrid.SetCurrent(dx, dy);
        } else {
            const i32 column = Draw(kGridColumns);
            const i32 row = Draw(kGridRows);
            campaign->mapGrid.SetCurrent(column, row);
        }
        // A drop on the target is tested as well, so a target on a river map is drawn again like
        // any other.
        const i32 map = campaign->mapGrid.CurrentMap();
        if (!IsRiverMap(map)) {
            break;
        }
        char line[96];
        std::snprintf(line, sizeof(line), "Tried to land on map %d (split by river). Retrying...",
                      map);
        WriteLogLine("errorlog.txt", line);
    }
    inflight.landingMap = campaign->mapGrid.CurrentMap();
    if (IsHotLandingZone(inflight.landingMap)) {
        inflight.hotZone = 1;
    }
    RewriteStickInSeatOrder(*mission);
}

void SimulateJump() {
    Mission* mission = currentMission;
    Campaign* campaign = saveGame;
    if (!mission || !campaign) {
        return;
    }
    // The bags: an overloaded bag is less likely to come down with the stick.
    for (BagSlot& bag : mission->bags) {
        const i32 over = bag.contents.weightInUse - bag.contents.capacity;
        const i32 excess = over > 0 ? over : 0;
        // A bag within its capacity arrives on 5 draws of 10, one that is 2 over on 3, and one
        // that is 5 or more over on none.
        bag.bagStatus = Draw(10) < 5 - excess ? kBagLandsWithStick : 2;
    }
    // The protected window of landings, in which nobody is misdropped.
    bool found = false;
    // Both ends are drawn until the low one is strictly below the high one, which happens a little
    // under half the time; 6..9 stands in if 100 tries fail.
    for (i32 t = 0; t < 100 && !found; ++t) {
        inflight.windowHigh = Draw(kStickSize);
        inflight.windowLow = Draw(kStickSize);
        found = inflight.windowLow < inflight.windowHigh;
    }
    if (!found) {
        inflight.windowLow = 6;
        inflight.windowHigh = 9;
    }
    const i32 r = Draw(10);
    const MisdropRow& misdrops = inflight.flightKind == 0 ? kMisdropsKind0[r] : kMisdropsOther[r];
    inflight.misdropsLeft = misdrops.count;
    inflight.firstMisdrop = Draw(static_cast<u32>(misdrops.firstRange));
    if (inflight.flightKind == 0) {
        inflight.planeHitPosition = Draw(kStickSize);
    }
    for (i32 i = 0; i < kStickSize; ++i) {
        inflight.codes[i] = JumpCodes{};
        const i32 place = mission->chosen[i];
        if (i >= mission->chosenCount || place < 0 || place >= kRosterPlaces) {
            continue; // an empty jump position draws nothing
        }
        SoldierSlot& slot = mission->slots[place];
        const JumpLoad load = JumpLoadOf(slot.kit);
        const i32 totalWeight = slot.kit.weightInUse;
        const LandingTable& table = !inflight.hotZone  ? kLandingTables[kTableA]
                                    : inflight.contact ? kLandingTables[kTableB]
                                                       : kLandingTables[kTableC];
        // Each filled position draws this roll even when a branch below ignores it, so the number
        // of draws does not depend on the outcomes.
        i32 roll = Draw(100) + load.heavy;
        // Rolls up to 17 are left alone, so the bump cannot lift a man out of the first two bands.
        // In table A a 40 becomes 70 and stays outcome 2, a 50 becomes 80 and turns into 3, and a
        // 75 becomes 105 and is clamped to 77.
        if (totalWeight > 57 && roll > 17 && roll < table.bumpLimit) {
            roll += table.bump;
        }
        if (roll > 99) {
            roll = table.clamp;
        }
        i32 outcome;
        // Once this holds it holds for every later man, as neither the position nor safeCount goes
        // down: the rest of the stick stays aboard.
        if (inflight.flightKind == 0 && i > inflight.planeHitPosition && inflight.safeCount > 3) {
            // The window is compared with the landings before this man, both ends included, and
            // not with his position.
            outcome = LandingOutcome::kPlaneHit;
        } else if (i >= inflight.firstMisdrop && inflight.misdropsLeft > 0 &&
                   (inflight.landedCount < inflight.windowLow ||
                    inflight.landedCount > inflight.windowHigh)) {
            outcome = LandingOutcome::kLost;
            inflight.misdropsLeft -= 1;
        } else {
            outcome = LandingTableOutcome(table, roll);
        }
        if (outcome != LandingOutcome::kPlaneHit) {
            inflight.landedCount += 1;
        }
        if (IsSafeLanding(outcome)) {
            inflight.safeCount += 1;
        }
        if (IsContact(outcome)) {
            // Set after this man's table was chosen, so the first contact is rolled on table C and
            // only later men use table B.
            inflight.contact = 1;
        }
        const OutcomeCodes* row = OutcomeCodesOf(outcome);
        inflight.codes[i] = row->codes;
        slot.drop.outcome = outcome;
        slot.drop.flag = outcome == LandingOutcome::kShotGerman ? 1 : 0;
        // Campaign records are indexed by jump position and mission slots by roster place;
        // characterNumber ties the two together.
        CampaignSoldierRecord& record = campaign->soldiers[i];
        record.landingResult = row->landingResult;
        if (row->fate >= 0) {
            record.fate = static_cast<u32>(row->fate);
        }
        record.characterNumber = static_cast<i8>(place);
    }
}
