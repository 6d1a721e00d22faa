// The mouse action modes: while the player picks the target cell of a command, the pointer tells
// over every cell whether the command can be given there and how. Each mode is one hover handler
// of the World, called once per frame with the hovered cell; each remembers the last cell it
// tested and does nothing until the pointer reaches another one.
#include "engine/display/mouse_cursor.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/living_object.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "rules/combat/combat.h"
#include "tactical/world.h"

#include <cstdlib>

// Indexed by slot, not by mode number: mode 12 is slot 0, mode 5 slot 3, mode 23 slot 13. A
// handler's slot here, the index it passes to Begin and the one its setter passes to Arm must
// agree, or it would share another handler's remembered cell.
const HoverHandler HoverHandlerTable[kHoverHandlerCount] = {
    &World::HoverCursorMode12,
    &World::HoverCursorMode13,
    &World::HoverCursorMode14,
    &World::HoverCursorMode5,
    &World::HoverCursorMoveA,
    &World::HoverCursorMoveB,
    &World::HoverCursorMode3,
    &World::HoverCursorMode11,
    &World::HoverCursorMode10,
    &World::HoverCursorMode16,
    &World::HoverCursorMode15,
    nullptr,
    nullptr,
    &World::HoverCursorMode23,
};

namespace {

// The dive's action-point cost per step of path cost (the command's cost / 100).
constexpr i32 kDiveFactor = 300 / 100;

// Each handler's remembered cell: -1 at program start, never reset by the game.
struct RememberedCell {
    i16 column = -1;
    i16 row = -1;
};
RememberedCell remembered[kHoverHandlerCount];

void SetShape(i32 shape) {
    if (mouseCursor) {
        mouseCursor->SetShape(shape);
    }
}

// Changes the handler but not the pointer; the shape follows when the handler next tests a new
// cell.
void Arm(i32 index) {
    if (world) {
        world->hoverHandler = HoverHandlerTable[index];
    }
}

// What a handler works on: the acting unit, its cell and the hovered cell.
struct HoverContext {
    LivingObject* unit = nullptr;
    // May be null when the unit stands on no cell; Adjacent then answers false, and IsOwn does too
    // once Begin has succeeded.
    Cell* own = nullptr;
    Cell* cell = nullptr;

    bool IsOwn() const { return cell == own; }
    // Counts diagonals and the unit's own cell. From (10,10), the cells (11,9) and (10,10) are
    // adjacent, while (12,10) is not.
    bool Adjacent() const {
        if (!own || !cell) {
            return false;
        }
        return std::abs(cell->GetTileX() - own->GetTileX()) < 2 &&
               std::abs(cell->GetTileY() - own->GetTileY()) < 2;
    }
};

// The common start of every handler: false when there is nothing to do (no unit, the same cell
// as last time, or no cell there).
bool Begin(i32 index, i16 column, i16 row, HoverContext* context) {
    if (!currentPlayer) {
        return false;
    }
    RememberedCell& last = remembered[index];
    if (last.column == column && last.row == row) {
        return false;
    }
    // Stored before the cell is looked up, so a position without a cell is also tried just once.
    // The pointer keeps its shape in that case.
    last.column = column;
    last.row = row;
    context->unit = currentPlayer;
    context->own = CellOf(currentPlayer);
    context->cell = currentScenario && currentScenario->tileMap
                        ? currentScenario->tileMap->GetCell(column, row)
                        : nullptr;
    return context->cell != nullptr;
}

// The first living object of the cell that is not out of action.
LivingObject* FirstFighter(const Cell* cell) {
    for (Object* object : cell->contents) {
        if (object && object->IsLivingObject() && !object->IsOutOfAction()) {
            return static_cast<LivingObject*>(object);
        }
    }
    return nullptr;
}

// The measure mode 15 uses to decide who can rally whom.
i32 RatingSum(const LivingObject* unit) {
    return unit->GetRating1() + unit->GetRating2() + unit->GetRating5();
}

} // namespace

// Afterwards each handler tests the next cell it is given, even if the pointer has not moved
// since.
void ResetHoverMemory() {
    for (RememberedCell& cell : remembered) {
        cell = RememberedCell{};
    }
}

// Without a cursor both this and PointerIsDefault are false, so one being false does not imply the
// other.
bool PointerIsBusy() {
    return mouseCursor && mouseCursor->GetShape() == PointerShape::kBusy;
}

bool PointerIsDefault() {
    return mouseCursor && mouseCursor->GetShape() == PointerShape::kDefault;
}

void SetMouseMode12() {
    Arm(0);
}
void SetMouseMode13() {
    Arm(1);
}
void SetMouseMode14() {
    Arm(2);
}
void SetMouseMode5() {
    Arm(3);
}
// Modes 0 and 2 share the walking test; mode 1 below uses the running one.
void SetMouseMode0or2() {
    Arm(4);
}
void SetMouseMode1() {
    Arm(5);
}
void SetMouseMode3() {
    Arm(6);
}
void SetMouseMode11() {
    Arm(7);
}
void SetMouseMode10() {
    Arm(8);
}
void SetMouseMode16() {
    Arm(9);
}
void SetMouseMode15() {
    Arm(10);
}
void SetMouseMode23() {
    Arm(13);
}

void SetMouseModeBusy() {
    SetShape(PointerShape::kBusy);
    // The handler has to go as well, or the next newly hovered cell would overwrite the busy
    // shape.
    if (world) {
        world->hoverHandler = nullptr;
    }
}

void SetMouseModeDefault() {
    SetShape(PointerShape::kDefault);
    if (world) {
        world->hoverHandler = nullptr;
    }
}

// Aims at the cell itself, whoever stands in it, so a yes or no is enough and no SightLine is
// passed.
void World::HoverCursorMode13(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(1, column, row, &c)) {
        return;
    }
    if (c.IsOwn()) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    SetShape(c.unit->HasLineOfSightToCell(c.cell, nullptr) ? PointerShape::kShootCell
                                                           : PointerShape::kNotPossible);
}

// Chooses between aiming at a soldier or object (kTarget) and firing at the cell (kShootCell).
// Without a line of sight neither is offered.
void World::HoverCursorMode12(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(0, column, row, &c)) {
        return;
    }
    LivingObject* target = FirstFighter(c.cell);
    if (c.IsOwn()) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    // Filled in by the sight test; the flags are read further down to see what covers the target.
    SightLine info;
    info.visibility = 100;
    info.flags = 0;
    if (!c.unit->HasLineOfSightToCell(c.cell, &info)) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    // A target the player cannot see is treated like an empty cell, so the pointer does not give
    // it away.
    if (!target || !(target->IsVisible() || revealAll)) {
        SetShape(PointerShape::kShootCell);
        return;
    }
    if (!target->IsSoldier()) {
        SetShape(PointerShape::kTarget);
        return;
    }
    // The low two bits are the cover level. Level 1 hides posture 1, level 2 hides postures 0 and
    // 1, and any other level hides nobody. Flags of 6 give level 2, so a soldier in posture 0 gets
    // kShootCell; at level 1 he would get kTarget.
    const u8 cover = info.flags & 3;
    const u8 posture = target->GetPosture();
    if ((cover == 1 && posture == 1) || (cover == 2 && (posture == 0 || posture == 1))) {
        SetShape(PointerShape::kShootCell);
    } else {
        SetShape(PointerShape::kTarget);
    }
}

void World::HoverCursorMode14(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(2, column, row, &c)) {
        return;
    }
    if (c.IsOwn()) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    // A range of 0 stands for a throw that cannot be made.
    SetShape(Combat::GrenadeRange(c.cell, c.unit) != 0 ? PointerShape::kTarget
                                                       : PointerShape::kNotPossible);
}

void World::HoverCursorMode5(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(3, column, row, &c)) {
        return;
    }
    LivingObject* target = FirstFighter(c.cell);
    // Only the first fighter of the cell counts: if that one is no soldier, the cell is refused
    // even with a soldier behind it. Nation is not tested, and revealAll does not help here as it
    // does in mode 12.
    if (c.IsOwn() || !c.Adjacent() || !target || !target->IsSoldier() || !target->IsVisible()) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    SetShape(PointerShape::kTarget);
}

// Looks only at whether the cell can be walked on; neither a route to it nor its cost is checked,
// so kMove is no promise that the unit can get there.
void World::HoverCursorMoveA(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(4, column, row, &c)) {
        return;
    }
    if (c.IsOwn()) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    SetShape(c.cell->IsPassable(kMoveWalk) ? PointerShape::kMove : PointerShape::kNotPossible);
}

void World::HoverCursorMoveB(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(5, column, row, &c)) {
        return;
    }
    if (c.IsOwn()) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    SetShape(c.cell->IsPassable(kMoveRun) ? PointerShape::kMove : PointerShape::kNotPossible);
}

void World::HoverCursorMode3(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(6, column, row, &c)) {
        return;
    }
    if (c.IsOwn() || !c.Adjacent() || !c.own) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    // The factor is 3, so a path cost of 2 needs 6 points and a unit with 5 is refused. The
    // arithmetic is unsigned: a path cost of -1 would become 4294967293 and fail against any
    // ordinary number of points.
    const u32 cost =
        static_cast<u32>(c.own->PathCost(c.cell, kMoveRun, c.unit, false)) * kDiveFactor;
    const u32 points = static_cast<u32>(static_cast<i32>(c.unit->attributes.actionPoints));
    SetShape(cost <= points ? PointerShape::kMove : PointerShape::kNotPossible);
}

void World::HoverCursorMode11(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(7, column, row, &c)) {
        return;
    }
    // The unit's own cell is accepted at once, whatever lies in it.
    if (c.IsOwn()) {
        SetShape(PointerShape::kExchange);
        return;
    }
    if (!c.Adjacent()) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    // Set first as the answer for a cell without a partner; the loop replaces it at the first
    // soldier of the unit's nation or the first who has surrendered.
    SetShape(PointerShape::kNotPossible);
    for (Object* object : c.cell->contents) {
        if (!object || !object->IsSoldier() || object->IsOutOfAction()) {
            continue;
        }
        const auto* other = static_cast<LivingObject*>(object);
        if (other->attributes.nation == c.unit->attributes.nation ||
            (other->status & LivingStatus::kSurrendered)) {
            SetShape(PointerShape::kExchange);
            return;
        }
    }
}

void World::HoverCursorMode10(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(8, column, row, &c)) {
        return;
    }
    // Adjacent includes the unit's own cell, so a casualty lying where the unit stands can be
    // chosen.
    if (!c.Adjacent()) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    SetShape(PointerShape::kNotPossible);
    for (Object* object : c.cell->contents) {
        if (!object || !object->IsSoldier()) {
            continue;
        }
        const auto* other = static_cast<LivingObject*>(object);
        // The opposite of mode 11's rule for casualties: here a soldier must be out of action or
        // have surrendered. His nation does not matter.
        if (other->IsOutOfAction() || (other->status & LivingStatus::kSurrendered)) {
            SetShape(PointerShape::kReadOrders);
            return;
        }
    }
}

void World::HoverCursorMode16(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(9, column, row, &c)) {
        return;
    }
    if (!c.Adjacent()) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    for (Object* object : c.cell->contents) {
        // The acting unit is skipped, so it cannot pick itself, but another wounded soldier in its
        // cell can be picked.
        if (!object || !object->IsSoldier() || object == c.unit) {
            continue;
        }
        const auto* other = static_cast<LivingObject*>(object);
        // The dead and those already under first aid are passed over, and the search goes on to
        // the next soldier in the cell.
        if (other->HasFreshWound() &&
            !(other->status & (LivingStatus::kDead | LivingStatus::kUnderFirstAid))) {
            SetShape(PointerShape::kFirstAid);
            return;
        }
    }
    SetShape(PointerShape::kNotPossible);
}

void World::HoverCursorMode15(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(10, column, row, &c)) {
        return;
    }
    // Distances up to and including 1000 are in reach. A unit without a cell has no distance to
    // measure and is refused.
    if (!c.own || c.own->Distance(c.cell) >= 1001) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    const i32 rallier = RatingSum(c.unit);
    for (Object* object : c.cell->contents) {
        if (!object || !object->IsSoldier()) {
            continue;
        }
        const auto* other = static_cast<LivingObject*>(object);
        // The comparison is strict: equal sums are refused, which also keeps the unit from
        // rallying itself.
        if (other->IsPlayerControlled() && !other->IsOutOfAction() &&
            !(other->status & LivingStatus::kSurrendered) && RatingSum(other) < rallier) {
            SetShape(c.unit->IsUS() ? PointerShape::kRallyUs : PointerShape::kRallyOther);
            return;
        }
    }
    SetShape(PointerShape::kNotPossible);
}

void World::HoverCursorMode23(i16 column, i16 row) {
    HoverContext c;
    if (!Begin(13, column, row, &c)) {
        return;
    }
    if (c.IsOwn() || !c.cell->IsPassable(kMoveWalk)) {
        SetShape(PointerShape::kNotPossible);
        return;
    }
    // These modes have no neighbouring map to leave for, so edge cells are plain moves.
    if (mode == WorldMode::kTraining || mode == WorldMode::kTwoPlayer) {
        SetShape(PointerShape::kMove);
        return;
    }
    // Without a campaign the position counts as (0,0), which closes the west and north edges.
    const i32 mapX = saveGame ? saveGame->mapGrid.MapX : 0;
    const i32 mapY = saveGame ? saveGame->mapGrid.MapY : 0;
    // With 0 every edge that has a neighbour is open; otherwise only the edge of that direction
    // is. The codes are those CheckMissionEnd uses: 1 north, 2 east, 3 south, 4 west.
    const u32 e = currentScenario ? currentScenario->exitDirection : 0;
    const i32 x = column;
    const i32 y = row;
    i32 shape = PointerShape::kMove;
    // The corners belong to no edge and keep kMove, like the inner cells. At grid column 4 with
    // direction 0 or 2, cell (99,40) gives kLeaveEast; at column 5 it is refused. These limits
    // must agree with the grid bounds in CheckMissionEnd.
    if (x == 0 && y >= 1 && y <= 86) {
        shape =
            mapX >= 1 && (e == 0 || e == 4) ? PointerShape::kLeaveWest : PointerShape::kNotPossible;
    } else if (x == 99 && y >= 1 && y <= 86) {
        shape =
            mapX < 5 && (e == 0 || e == 2) ? PointerShape::kLeaveEast : PointerShape::kNotPossible;
    } else if (y == 0 && x >= 1 && x <= 98) {
        shape = mapY >= 1 && (e == 0 || e == 1) ? PointerShape::kLeaveNorth
                                                : PointerShape::kNotPossible;
    } else if (y == 87 && x >= 1 && x <= 98) {
        shape =
            mapY < 6 && (e == 0 || e == 3) ? PointerShape::kLeaveSouth : PointerShape::kNotPossible;
    }
    SetShape(shape);
}
