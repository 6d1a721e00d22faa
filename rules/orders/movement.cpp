// Walk, run, crawl and dive: the path to the clicked cell is walked in thought, one step Command
// posted per cell until the points run out (the rest is carried over to a later turn) or a stop
// test ends the move; the continuations search a new path to the carried-over target.
#include "engine/util/containers.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/command.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/scenario.h"
#include "rules/orders/orders.h"
#include "rules/orders/orders_internal.h"
#include "tactical/command_menu.h"
#include "tactical/info_bar.h"
#include "tactical/world.h"

#include <memory>

using namespace orders;

namespace {

using Posture::kCrouching;
using Posture::kProne;
using Posture::kStanding;

enum MoveKind : i32 { kWalk = 0, kRun = 1, kCrawl = 2 };

// The unit stands in each planned cell while the stop tests look at it there, and is back in its
// start cell whatever way the planning ends.
class PlanningScope {
public:
    explicit PlanningScope(LivingObject* mover) : unit(mover), start(mover->GetContainer()) {}
    ~PlanningScope() {
        if (moved && unit->GetContainer() != start && unit->GetContainer() &&
            unit->GetContainer()->IsCell()) {
            unit->MoveToContainer(start);
        }
    }
    PlanningScope(const PlanningScope&) = delete;
    PlanningScope& operator=(const PlanningScope&) = delete;

    void Enter(Cell* cell) {
        unit->MoveToContainer(cell);
        moved = true;
    }
    Cell* StartCell() const {
        return start && start->IsCell() ? static_cast<Cell*>(start) : nullptr;
    }

private:
    LivingObject* unit;
    Object* start;
    bool moved = false;
};

// The cost of the change of posture a move needs first: standing for a walk or run, prone for a
// crawl.
i32 PostureCost(i32 kind, u8 posture) {
    if (kind == kCrawl) {
        return posture == kProne ? 0 : posture == kCrouching ? 100 : 200;
    }
    return posture == kStanding ? 0 : posture == kCrouching ? 100 : 200;
}

void ChangePostureFor(i32 kind) {
    if (kind == kCrawl) {
        MenuProne();
    } else {
        MenuStand();
    }
}

std::unique_ptr<GenStack<PathInfo>> FindPath(LivingObject* unit, i32 x, i32 y, i32 kind) {
    TileMap* map = currentScenario->tileMap;
    map->ResetPathData();
    Cell* destination = map->GetCell(x, y);
    return std::unique_ptr<GenStack<PathInfo>>(map->FindWalkPath(unit, destination, kind));
}

void CarryOver(Soldier* unit, i32 type, u8 x, u8 y) {
    Command* carried = new Command();
    carried->type = type;
    carried->x = x;
    carried->y = y;
    unit->SetCarryOverCommand(carried);
}

void OfferEndTurnSpot() {
    if (infoBar) {
        infoBar->OfferEndTurn(true);
        infoBar->OfferContinueMove(false);
    }
}

// The stop tests of one step, each made whatever the others answer (a trap's roll and the Spot
// Commands hang on them), in the order of the handler.
bool StopTests(Soldier* unit, Cell* cell, i32 kind, bool start, i16 step) {
    Scenario* scenario = currentScenario;
    GPDoubleLinkedList<Object>& enemies = EnemyList(unit);
    bool stop = false;
    auto seen = [&](u8 running) {
        const bool reacted = unit->CheckSeenBy(enemies, 1, step, running);
        if (reacted && kind == kWalk && start) {
            WriteLogLine("eventlog.txt", "Stopped Walking b/c someone saw us!");
        }
        stop = reacted || stop;
    };
    auto spotsEnemy = [&] { stop = unit->LookForObjects(enemies, 1) || stop; };
    auto spotsUnseen = [&] { stop = unit->LookForObjects(scenario->hiddenObjectsList, 1) || stop; };
    auto trap = [&] { stop = unit->TripsTrap(cell) || stop; };
    auto event = [&] { stop = unit->CheckCellEvents(cell) || stop; };
    if (kind == kWalk) {
        seen(0);
        spotsEnemy();
        if (start) {
            trap();
        }
        event();
        spotsUnseen();
    } else if (start) {
        event();
        trap();
        seen(kind == kRun ? 1 : 0);
    } else {
        seen(kind == kRun ? 1 : 0);
        event();
    }
    return stop;
}

// The shared planning of the three moves. start: a start handler (the change of posture counts
// in the budget, traps are rolled); else a continuation of a carried-over move to (x, y).
void PlanMove(i32 kind, bool start, i32 targetX, i32 targetY) {
    Soldier* unit = CurrentSoldier();
    Scenario* scenario = currentScenario;
    if (!unit || !scenario || !scenario->tileMap) {
        GiveControlBack();
        return;
    }
    const u8 carriedX = static_cast<u8>(targetX);
    const u8 carriedY = static_cast<u8>(targetY);
    std::unique_ptr<GenStack<PathInfo>> path = FindPath(unit, targetX, targetY, kind);
    PlanningScope scope(unit);
    Cell* planning = scope.StartCell();

    i32 postureCost = 0;
    if (!start) {
        SetMouseModeBusy();
        RemoveRightClick();
    }
    if (!path->IsEmpty() || !start) {
        if (start) {
            SetMouseModeBusy();
        }
        const i32 needed = PostureCost(kind, unit->GetPosture());
        if (needed > 0 && needed <= unit->attributes.actionPoints) {
            ChangePostureFor(kind);
        }
        if (start) {
            postureCost = needed;
        }
        currentCommand.type = kind;
        currentCommand.queued = 1;
        if (start) {
            RemoveRightClick();
        }
    }

    bool posted = false;
    bool stopped = false;
    i32 previous = 0;
    i16 step = 0;
    while (!path->IsEmpty() && planning) {
        const PathInfo info = path->Pop();
        const u16 stepCost = static_cast<u16>(info.cost - previous);
        previous = info.cost;
        ++step;
        const bool queueFull = unit->commandQueue.Count() >= CommandQueue::kCapacity;
        if (postureCost + info.cost > unit->attributes.actionPoints || queueFull) {
            CarryOver(unit, currentCommand.type, carriedX, carriedY);
            break;
        }
        Cell* next = scenario->tileMap->FindDest(planning, info.direction);
        if (!next) {
            break;
        }
        planning = next;
        scope.Enter(planning);
        currentCommand.x = static_cast<u8>(planning->GetTileX());
        currentCommand.y = static_cast<u8>(planning->GetTileY());
        currentCommand.facing = info.direction;
        currentCommand.apCost = stepCost;
        SendCommandForCurrent(&currentCommand);
        posted = true;
        if (StopTests(unit, planning, kind, start, step)) {
            stopped = true;
            break;
        }
    }
    if (stopped && kind == kWalk) {
        unit->keepMoving = 0;
        OfferEndTurnSpot();
    }
    if (!posted) {
        GiveControlBack();
    }
    if (!start && world) {
        world->SetActionIcon(-1);
    }
}

void StartMove(i32 kind) {
    if (world) {
        world->ClearReachMarks();
    }
    if (Cancelled() || !world) {
        return;
    }
    currentCommand.x = static_cast<u8>(world->hoveredX);
    currentCommand.y = static_cast<u8>(world->hoveredY);
    PlanMove(kind, true, world->hoveredX, world->hoveredY);
}

void ContinueMove(i32 kind) {
    Soldier* unit = CurrentSoldier();
    Command* carried = unit ? unit->GetCarryOverCommand() : nullptr;
    if (!carried) {
        GiveControlBack();
        return;
    }
    const u8 x = carried->x;
    const u8 y = carried->y;
    currentCommand.type = carried->type;
    currentCommand.queued = 1;
    unit->SetCarryOverCommand(nullptr);
    PlanMove(kind, false, x, y);
}

} // namespace

void ExecuteWalk() {
    StartMove(kWalk);
}

void ExecuteRun() {
    StartMove(kRun);
}

void ExecuteCrawl() {
    StartMove(kCrawl);
}

void ExecuteDive() {
    if (Cancelled()) {
        return;
    }
    Soldier* unit = CurrentSoldier();
    Scenario* scenario = currentScenario;
    SetMouseModeBusy();
    RemoveRightClick();
    if (!unit || !scenario || !scenario->tileMap || !world) {
        InstallRightClick();
        return;
    }
    currentCommand.x = static_cast<u8>(world->hoveredX);
    currentCommand.y = static_cast<u8>(world->hoveredY);
    std::unique_ptr<GenStack<PathInfo>> path =
        FindPath(unit, world->hoveredX, world->hoveredY, kRun);
    // A dive is one step the unit can pay; the pointer only offers such a cell, and anything else
    // is refused here as an empty path.
    const i32 diveCost =
        path->Count() == 1 ? static_cast<i32>(static_cast<float>(path->Top().cost) * 1.5f) : 0;
    if (path->Count() != 1 || diveCost > unit->attributes.actionPoints) {
        InstallRightClick();
        return;
    }
    PlanningScope scope(unit);
    Cell* planning = scope.StartCell();
    i32 previous = 0;
    while (!path->IsEmpty() && planning) {
        const PathInfo info = path->Pop();
        const i32 stepCost = static_cast<i32>(static_cast<float>(info.cost - previous) * 1.5f);
        previous = info.cost;
        Cell* next = scenario->tileMap->FindDest(planning, info.direction);
        if (!next) {
            break;
        }
        planning = next;
        scope.Enter(planning);
        currentCommand.x = static_cast<u8>(planning->GetTileX());
        currentCommand.y = static_cast<u8>(planning->GetTileY());
        currentCommand.facing = info.direction;
        currentCommand.apCost = static_cast<u16>(stepCost);
        SendCommandForCurrent(&currentCommand);
        if (unit->CheckSeenBy(EnemyList(unit), 1, 1, 1)) {
            break;
        }
    }
}

void WalkMore() {
    ContinueMove(kWalk);
}

void RunMore() {
    ContinueMove(kRun);
}

void CrawlMore() {
    ContinueMove(kCrawl);
}
