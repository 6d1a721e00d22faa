// The cell scorers of the computer opponent's best-cell searches, and the posture of an infantry
// unit that stays where it is. The counts run over the side record's spotted set, each spotted
// object testing its own line of sight to the scored cell.
#include "engine/app/main_system.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/map/tile_renderer.h"
#include "model/objects/living_object.h"
#include "model/scenario/ai.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "rules/ai/ai_internal.h"

#include <cstdlib>

using namespace ai;

namespace {

constexpr i32 kFar = 500000000;

// S: the spotted objects that see the cell; C: those whose line has the close-cover bit 8; N: the
// least distance from the cell to a spotted object's cell (kFar when there is none).
struct SpottedCounts {
    i32 seeing = 0;
    i32 covered = 0;
    i32 nearest = kFar;
};

SpottedCounts CountSpotted(const AI& side, Cell* cell) {
    SpottedCounts counts;
    for (Object* object : side.spotted) {
        if (!object) {
            continue;
        }
        if (Cell* at = CellOf(object)) {
            const i32 distance = cell->Distance(at);
            if (distance < counts.nearest) {
                counts.nearest = distance;
            }
        }
        if (!object->IsLivingObject()) {
            continue;
        }
        SightLine line;
        if (static_cast<LivingObject*>(object)->HasLineOfSightToCell(cell, &line)) {
            ++counts.seeing;
        }
        if (line.flags & 8) {
            ++counts.covered;
        }
    }
    return counts;
}

// The distance of the Cell::Distance rule between a cell and a point given by its coordinates,
// so that an objective off the map is measured all the same.
i32 DistanceToPoint(const Cell* cell, i32 x, i32 y) {
    const i32 dx = std::abs(x - cell->GetTileX());
    const i32 dy = std::abs(y - cell->GetTileY());
    return dx > dy ? 100 * (dx - dy) + 141 * dy : 100 * (dy - dx) + 141 * dx;
}

} // namespace

i32 AI::ScoreLocation(LivingObject* mover, Cell* cell, i32 cost) {
    if (!cell) {
        return -kFar;
    }
    i32 visibility = 100 - cell->Visibility();
    const i32 tallCover = (cell->Attributes().sightFlags & 16) ? 75 : 0;
    const SpottedCounts counts = CountSpotted(*this, cell);
    i32 objective = 0;
    const i32 weight = static_cast<i8>(objectiveWeight);
    if (weight != 0) {
        objective = DistanceToPoint(cell, objectiveX, objectiveY) / weight / 10;
        cost /= 2;
    }
    if (mover && mover->IsVehicle()) {
        visibility = 0;
        objective *= 8;
    }
    return visibility + 8 * counts.covered + tallCover - 2 * (counts.seeing - 1) - cost / 50 -
           objective;
}

i32 AI::ScoreHoldLocation(LivingObject*, Cell* cell, i32 cost) {
    if (!cell) {
        return -kFar;
    }
    const SpottedCounts counts = CountSpotted(*this, cell);
    i32 score = -(cost / 50) - counts.nearest;
    if (counts.seeing == 0) {
        score -= 100;
    }
    return score;
}

i32 AI::ScoreFleeLocation(LivingObject* mover, Cell* cell, i32 cost) {
    if (!cell || !currentScenario) {
        return -kFar;
    }
    const i32 x = cell->GetTileX();
    const i32 y = cell->GetTileY();
    const i32 columns = currentScenario->tileRenderer.GetColumns();
    const i32 rows = currentScenario->tileRenderer.GetRows();
    if (x == 0 || y == 0 || x == columns - 1 || y == rows - 1) {
        return kFar;
    }
    const SpottedCounts counts = CountSpotted(*this, cell);
    const i32 far = counts.nearest == kFar ? counts.nearest / 5 : 5 * counts.nearest;
    i32 score =
        cost / 25 + 2 * (100 - cell->Visibility()) + 5 * counts.covered - 10 * counts.seeing + far;
    if (!(mover && mover->IsPlayerControlled() && !IsTwoPlayerGame())) {
        score += 5 * std::abs(x - 50) + 5 * std::abs(y - 44);
    }
    return score;
}

i32 AI::ScoreGrazeLocation(LivingObject*, Cell* cell, i32) {
    if (!cell || !cell->IsPassable(kMoveRun)) {
        return -1;
    }
    return static_cast<i32>(mainSystem.Random(200));
}

u8 AI::ChoosePosture(i32 (AI::*scorer)(LivingObject* mover, Cell* cell, i32 cost)) {
    LivingObject* unit = currentPlayer;
    Cell* own = CellOf(unit);
    if (!unit || !own || !currentScenario || !currentScenario->tileMap) {
        return unit ? unit->GetPosture() : kStanding;
    }
    i32 standing = 10;
    i32 crouching = 20;
    i32 prone = 40;
    TileMap* map = currentScenario->tileMap;
    map->ResetPathData();
    Cell* better = map->FindBestTile(scorer, this, unit->attributes.maxActionPoints);
    if (better && better != own) {
        standing = 30;
        prone = 20;
    }
    const SpottedCounts counts = CountSpotted(*this, own);
    crouching += 5 * counts.seeing;
    prone += 10 * counts.seeing;
    switch (unit->GetPosture()) {
    case kCrouching:
        crouching += 20;
        break;
    case kProne:
        prone += 20;
        break;
    default:
        standing += 10;
        break;
    }
    if (counts.covered > 0) {
        prone = 0;
    }
    standing = standing < 0 ? 0 : standing;
    crouching = crouching < 0 ? 0 : crouching;
    prone = prone < 0 ? 0 : prone;
    const i32 r =
        static_cast<i32>(mainSystem.Random(static_cast<u32>(standing + crouching + prone)));
    if (r < standing) {
        return kStanding;
    }
    if (r < standing + crouching) {
        return kCrouching;
    }
    return kProne;
}
