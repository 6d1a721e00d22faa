// The company's moves once no German is left: gathering around a clicked cell, charging the time
// the slowest man needs to the campaign clock, or leaving the map by an edge toward the
// neighbouring map of the campaign's grid.
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "rules/orders/orders.h"
#include "rules/orders/orders_internal.h"
#include "tactical/command_menu.h"
#include "tactical/turn.h"
#include "tactical/world.h"
#include "model/scenario/diary_page.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orders;

namespace {

using Posture::kStanding;
// The animation a man who stands up at once is set to and ended.
constexpr i16 kStandUpAnimation = 17;
constexpr i32 kSecondsPerTurn = 23;

// Returns a copy of the pointers, so the loops over it do not depend on usObjectsList while men
// are being moved to limbo. The soldiers are not owned by it.
std::vector<Soldier*> Company() {
    std::vector<Soldier*> company;
    if (!currentScenario) {
        return company;
    }
    for (Object* member : currentScenario->usObjectsList) {
        if (member && member->IsSoldier()) {
            company.push_back(static_cast<Soldier*>(member));
        }
    }
    return company;
}

// Whole turns a path cost takes a man; fewer than 100 maximum points count as 100.
i32 TurnsFor(const Soldier* soldier, i32 cost) {
    // The division drops a turn only begun: a cost of 350 gives 2 turns at a maximum of 120
    // points, and 3 at a maximum of 60, which counts as 100. The floor also rules out a division
    // by zero.
    return cost / std::max<i32>(soldier->attributes.maxActionPoints, 100);
}

// The posture is set last, so the man is standing whatever ending the animation leaves behind.
void StandUpAtOnce(Soldier* soldier) {
    if (soldier->GetPosture() != kStanding) {
        soldier->SetAnimation(kStandUpAnimation);
        soldier->EndAnimation();
        soldier->SetPosture(kStanding);
    }
}

// Types 0 to 2 are walk, run and crawl. Their target was chosen from the old position and means
// nothing once the man has been placed elsewhere; other carried commands are kept.
void DropCarriedMove(Soldier* soldier) {
    Command* carried = soldier->GetCarryOverCommand();
    if (carried && carried->type >= 0 && carried->type <= 2) {
        soldier->SetCarryOverCommand(nullptr);
    }
}

void LogLeaveFailed() {
    WriteLogLine("eventlog.txt", "  GroupLeave Failed. Not all could move there");
}

// The neighbouring grid position of a leave exists and the game is a campaign game.
bool CanLeaveTowards(i32 direction) {
    if (direction < 1 || direction > 4 || !saveGame || !currentScenario ||
        !currentScenario->tileMap || IsTwoPlayerGame() ||
        (world && world->mode == WorldMode::kTraining)) {
        return false;
    }
    const MapGrid& grid = saveGame->mapGrid;
    // Directions run 1 north, 2 east, 3 south, 4 west, and rows grow southward. From column 3, row
    // 2, direction 1 asks for (3, 1) and direction 2 for (4, 2).
    const i32 column = grid.MapX + (direction == 2 ? 1 : direction == 4 ? -1 : 0);
    const i32 row = grid.MapY + (direction == 3 ? 1 : direction == 1 ? -1 : 0);
    return MapGrid::IsPosition(column, row);
}

// Works in passes. The first only measures: each man must be able to reach the edge, and a single
// failure ends the leave before any soldier is changed. Then the men are prepared for the next
// map, and finally they are taken off this one. The time charged is that of the slowest man.
void LeaveMap(i32 direction) {
    if (!CanLeaveTowards(direction)) {
        LogLeaveFailed();
        return;
    }
    Scenario* scenario = currentScenario;
    TileMap* map = scenario->tileMap;
    const i32 lastColumn = map->GetWidth() - 1;
    const i32 lastRow = map->GetHeight() - 1;
    const std::vector<Soldier*> company = Company();
    i32 maxTurns = 0;
    for (size_t i = 0; i < company.size(); ++i) {
        Soldier* soldier = company[i];
        // Each man heads straight for the edge: only the coordinate across it is replaced, so one
        // at (5, 9) leaving by direction 1 needs a path to (5, 0).
        i32 x = soldier->GetTileX();
        i32 y = soldier->GetTileY();
        if (direction == 1) {
            y = 0;
        } else if (direction == 2) {
            x = lastColumn;
        } else if (direction == 3) {
            y = lastRow;
        } else {
            x = 0;
        }
        char line[96];
        std::snprintf(line, sizeof line, "  Group Move to (%d,%d) [%d]", x, y, static_cast<int>(i));
        WriteLogLine("eventlog.txt", line);
        const i32 cost = map->PathCostTo(soldier, map->GetCell(x, y), 0, true);
        if (cost >= kImpassable) {
            LogLeaveFailed();
            return;
        }
        maxTurns = std::max(maxTurns, TurnsFor(soldier, cost));
    }

    // Set only after the whole company has passed the test; UpdateCommandAvailability then offers
    // command 22 for this edge alone.
    scenario->exitDirection = static_cast<u32>(direction);
    // One kit serves the whole company, so it has to be looked for before the loop that treats the
    // wounded.
    bool medicalKit = false;
    for (Soldier* soldier : company) {
        medicalKit = medicalKit || soldier->HasMedicalKit();
    }
    constexpr u8 kClearedOnLeaving =
        LivingStatus::kHarness | LivingStatus::kInTree | LivingStatus::kUnderFirstAid;
    for (Soldier* soldier : company) {
        // A man enters the next map at the opposite edge: leaving by row 0 puts him on the last
        // row. The map id follows the grid, one row being kGridColumns ids and one column a single
        // id.
        switch (direction) {
        case 1:
            soldier->SetTileY(static_cast<i8>(lastRow));
            soldier->mapId = static_cast<u16>(soldier->mapId - kGridColumns);
            break;
        case 2:
            soldier->SetTileX(0);
            soldier->mapId = static_cast<u16>(soldier->mapId + 1);
            break;
        case 3:
            soldier->SetTileY(0);
            soldier->mapId = static_cast<u16>(soldier->mapId + kGridColumns);
            break;
        default:
            soldier->SetTileX(static_cast<i8>(lastColumn));
            soldier->mapId = static_cast<u16>(soldier->mapId - 1);
            break;
        }
        char name[128];
        soldier->GetFullName(name, sizeof name);
        currentDiaryPage.AppendLine(0, name);
        if (medicalKit && soldier->IsDamaged()) {
            soldier->AgeWounds();
            soldier->CommandEndTreatment();
        }
        // He arrives with full points, since the time for the way is charged to the clock instead.
        soldier->attributes.actionPoints = soldier->attributes.maxActionPoints;
        soldier->status = static_cast<u8>(soldier->status & ~kClearedOnLeaving);
        StandUpAtOnce(soldier);
        if (soldier->keepMoving) {
            soldier->keepMoving = 0;
            soldier->SetCarryOverCommand(nullptr);
        }
        // Loading and unjamming go on on the next map; moves, cutting free and first aid end.
        Command* carried = soldier->GetCarryOverCommand();
        if (carried && (carried->type <= 2 || carried->type == 16 || carried->type == 21)) {
            soldier->SetCarryOverCommand(nullptr);
        }
    }
    // Spotting and the other references to a man are dropped while he is still on the map, before
    // he goes to limbo.
    for (Soldier* soldier : company) {
        soldier->RemoveFromSpotting();
        ForgetUnit(soldier);
        scenario->MoveSoldierToLimbo(soldier);
    }
    // The clock is charged before the next turn begins.
    ChargeTurnsToClock(maxTurns);
    NextTurn();
}

} // namespace

void ChargeTurnsToClock(i32 turns) {
    if (!saveGame || turns <= 0) {
        return;
    }
    // Widened to 64 bits before multiplying, so a large number of turns cannot overflow. Example:
    // 200 turns are 4600 seconds, added as 40 seconds, 16 minutes and 1 hour. Seconds and minutes
    // are below 60 and fit the u8.
    const i64 seconds = static_cast<i64>(turns) * kSecondsPerTurn;
    DDayTimeAddSeconds(saveGame->clock, static_cast<u8>((seconds % 3600) % 60));
    DDayTimeAddMinutes(saveGame->clock, static_cast<u8>((seconds % 3600) / 60));
    // The clock carries into the next day at most once per call.
    for (i64 hours = seconds / 3600; hours > 0; hours -= 24) {
        DDayTimeAddHours(saveGame->clock, static_cast<u8>(std::min<i64>(hours, 24)));
    }
}

// Taking the request also clears it, so a leave that fails is not tried again on the next frame.
// Zero means none was asked for.
void RunPendingGroupLeave() {
    if (const i32 direction = TakePendingGroupLeave(); direction != 0) {
        LeaveMap(direction);
    }
}

void ExecuteGroupMove() {
    if (Cancelled()) {
        return;
    }
    InstallRightClick();
    Cell* target = HoveredCell();
    Scenario* scenario = currentScenario;
    if (!target || !scenario || !scenario->tileMap) {
        return;
    }
    const i32 shape = PointerShapeNow();
    if (shape >= PointerShape::kLeaveNorth && shape <= PointerShape::kLeaveWest) {
        SetMouseModeDefault();
        // Turns the pointer shape into a direction from 1 to 4; this relies on the four leave
        // shapes being consecutive, from north to west.
        LeaveMap(shape - PointerShape::kLeaveNorth + 1);
        return;
    }
    SetMouseModeDefault();
    TileMap* map = scenario->tileMap;
    const std::vector<Soldier*> company = Company();
    // All must be able to reach the clicked cell before anyone is moved; otherwise the order ends
    // with the company unchanged.
    for (Soldier* soldier : company) {
        if (map->PathCostTo(soldier, target, 0, true) == kImpassable) {
            return;
        }
    }
    i32 maxTurns = 0;
    for (Soldier* soldier : company) {
        // Searched anew for each man, after the one before him has been placed.
        Cell* cell = map->FindNearestFreeCell(target);
        if (!cell) {
            continue; // nowhere free: he stays where he is
        }
        // Has to be measured before he is moved, as the path starts from where he stands.
        i32 cost = map->PathCostTo(soldier, cell, 0, true);
        // A man still in his harness is cut free as part of the move, and the points for it are
        // added to his path cost.
        if (soldier->status & LivingStatus::kHarness) {
            soldier->status = static_cast<u8>(soldier->status & ~LivingStatus::kHarness);
            soldier->SetCarryOverCommand(nullptr);
            cost += CommandApCost[21];
        }
        DropCarriedMove(soldier);
        const i32 turns = TurnsFor(soldier, cost);
        if (turns > maxTurns && turns < kImpassable) {
            maxTurns = turns;
        }
        // The sprite is taken out under the old position and put back only when container and tile
        // coordinates agree on the new one.
        scenario->spriteRenderer.Remove(soldier);
        soldier->MoveToContainer(cell);
        soldier->SetTileX(static_cast<i8>(cell->GetTileX()));
        soldier->SetTileY(static_cast<i8>(cell->GetTileY()));
        scenario->spriteRenderer.Place(soldier);
        StandUpAtOnce(soldier);
    }
    map->UpdateRoofVisibility(currentPlayer, false);
    // The men move at the same time, so only the longest way counts: 2, 5 and 3 turns charge 5
    // turns, or 115 seconds.
    ChargeTurnsToClock(maxTurns);
}
