// The cell scorers of the computer opponent's best-cell searches, and the posture of an infantry
// unit that stays where it is. The counts run over the side record's spotted set, each spotted
// object testing its own line of sight to the scored cell.
#include "engine/app/main_system.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/map/tile_renderer.h"
#include "model/objects/living_object.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ai.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "rules/ai/ai_internal.h"

#include <cstdlib>
#include <vector>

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

// What a spotted soldier's line of sight to each cell of the map gave (bit 0: known, bit 1: he
// sees the cell, bit 2: the line has the close-cover bit 8), kept for as long as nothing the
// lines depend on changes: his cell and posture, the hour, the map's ground and smoke and its
// roofs. The best-cell searches of a think call score every cell they reach against every
// spotted soldier; the lines are walked once.
struct SightMemo {
    const Object* viewer = nullptr;
    const Cell* from = nullptr;
    u8 posture = 0;
    i32 hour = 0;
    const TileMap* map = nullptr;
    u64 ground = 0;
    const TileRenderer* roofs = nullptr;
    u64 roofGeneration = 0;
    u64 generation = 0; // counts the times the lines were started afresh
    std::vector<u8> lines;
};

std::vector<SightMemo>& SightMemos() {
    static auto* memos = new std::vector<SightMemo>;
    return *memos;
}

i32 CampaignHour() {
    return saveGame ? saveGame->clock.hours : 12;
}

// The memo of a soldier's lines to the cells of map, made or started afresh; null when his lines
// cannot be kept (not a soldier, off the map, a map whose walks log).
SightMemo* MemoOf(Object* object, size_t slot, TileMap* map) {
    if (!object->IsSoldier() || object->IsCow() || object->IsVehicle() || !map->CellsPlaced() ||
        !map->SightCodesAllValid()) {
        return nullptr;
    }
    Cell* from = CellOf(object);
    if (!from || from->GetMap() != map) {
        return nullptr;
    }
    std::vector<SightMemo>& memos = SightMemos();
    if (memos.size() <= slot) {
        memos.resize(slot + 1);
    }
    SightMemo& memo = memos[slot];
    const u8 posture = static_cast<Soldier*>(object)->posture;
    const TileRenderer* roofs = map->Renderer();
    const u64 roofGeneration = roofs ? roofs->RoofGeneration() : 0;
    const size_t cells = static_cast<size_t>(map->GetWidth()) * map->GetHeight();
    if (memo.viewer != object || memo.from != from || memo.posture != posture ||
        memo.hour != CampaignHour() || memo.map != map || memo.ground != map->SightGeneration() ||
        memo.roofs != roofs || memo.roofGeneration != roofGeneration ||
        memo.lines.size() != cells) {
        memo.viewer = object;
        memo.from = from;
        memo.posture = posture;
        memo.hour = CampaignHour();
        memo.map = map;
        memo.ground = map->SightGeneration();
        memo.roofs = roofs;
        memo.roofGeneration = roofGeneration;
        memo.lines.assign(cells, 0);
        ++memo.generation;
    }
    return &memo;
}

// The spotted objects of one side as a think call scores against them: each with its cell and
// the memo of its lines (null for an object whose lines are walked every time).
struct Spotted {
    Object* object = nullptr;
    Cell* at = nullptr;
    i32 x = 0; // the cell's position, when there is one
    i32 y = 0;
    bool living = false;
    u8* lines = nullptr; // the memo's lines, when there is one
    const SightMemo* memo = nullptr;
    u64 generation = 0; // the memo's, when the list was made
    bool operator==(const Spotted& o) const {
        return object == o.object && at == o.at && living == o.living && memo == o.memo &&
               generation == o.generation;
    }
};

// The counts of each cell of the map against a spotted list, kept while the list holds the same
// objects on the same cells with the same lines: one think call after another scores the same
// cells against the same enemies. Only lists whose every living object keeps its lines qualify.
struct CellCounts {
    i32 nearest = kFar;
    u8 known = 0;
    u8 seeing = 0;
    u8 covered = 0;
};

struct CountsMemo {
    std::vector<Spotted> spotted; // the list the counts were made against
    const TileMap* map = nullptr;
    std::vector<CellCounts> cells;
};

CountsMemo& KeptCounts() {
    static auto* memo = new CountsMemo;
    return *memo;
}

struct ThinkCallState {
    i32 depth = 0;
    bool ready = false;
    const AI* side = nullptr;
    u32 spottedCount = 0;
    u32 posts = 0;
    const TileMap* map = nullptr;
    u64 ground = 0;
    const TileRenderer* roofs = nullptr;
    u64 roofGeneration = 0;
    i32 hour = 0;
    std::vector<Spotted> spotted;
    CellCounts* counts = nullptr; // the kept counts of the list's cells, when it qualifies
    // The call's last best-cell search, for a second one with the same question.
    struct {
        bool done = false;
        CellScorer scorer = nullptr;
        const AI* side = nullptr;
        const LivingObject* mover = nullptr;
        const Cell* from = nullptr;
        i32 budget = 0;
        bool tank = false;
        u32 posts = 0;
        Cell* best = nullptr;
        bool whole = false; // every cell the search reached was scored: it never met its budget
        i32 farthest = 0;   // the highest path cost scored
        bool recording = false;
        u32 scored = 0;
        i32 left = 0; // the box of the cells scored
        i32 top = 0;
        i32 right = -1;
        i32 bottom = -1;
    } search;
};

ThinkCallState& ThinkCall() {
    static auto* state = new ThinkCallState;
    return *state;
}

// The think call's list for the side on map, made again when anything it was made from changed.
const std::vector<Spotted>* ThinkCallSpotted(const AI& side, TileMap* map) {
    ThinkCallState& call = ThinkCall();
    if (call.depth == 0 || !map->CellsPlaced() || !map->SightCodesAllValid()) {
        return nullptr;
    }
    const TileRenderer* roofs = map->Renderer();
    const u64 roofGeneration = roofs ? roofs->RoofGeneration() : 0;
    if (call.ready && call.side == &side && call.spottedCount == side.spotted.Count() &&
        call.posts == PostCount() && call.map == map && call.ground == map->SightGeneration() &&
        call.roofs == roofs && call.roofGeneration == roofGeneration &&
        call.hour == CampaignHour()) {
        return &call.spotted;
    }
    call.ready = true;
    call.side = &side;
    call.spottedCount = side.spotted.Count();
    call.posts = PostCount();
    call.map = map;
    call.ground = map->SightGeneration();
    call.roofs = roofs;
    call.roofGeneration = roofGeneration;
    call.hour = CampaignHour();
    call.spotted.clear();
    size_t slot = 0;
    for (Object* object : side.spotted) {
        if (!object) {
            continue;
        }
        Spotted entry;
        entry.object = object;
        entry.at = CellOf(object);
        if (entry.at) {
            entry.x = entry.at->GetTileX();
            entry.y = entry.at->GetTileY();
        }
        entry.living = object->IsLivingObject();
        if (entry.living) {
            if (SightMemo* memo = MemoOf(object, slot++, map)) {
                entry.lines = memo->lines.data();
                entry.memo = memo;
                entry.generation = memo->generation;
            }
        }
        call.spotted.push_back(entry);
    }
    call.counts = nullptr;
    bool keepable = true;
    for (const Spotted& entry : call.spotted) {
        keepable = keepable && (!entry.living || entry.lines);
    }
    if (keepable) {
        CountsMemo& kept = KeptCounts();
        const size_t cells = static_cast<size_t>(map->GetWidth()) * map->GetHeight();
        if (kept.map != map || kept.spotted != call.spotted || kept.cells.size() != cells) {
            kept.map = map;
            kept.spotted = call.spotted;
            kept.cells.assign(cells, CellCounts{});
        }
        call.counts = kept.cells.data();
    }
    return &call.spotted;
}

SpottedCounts CountSpotted(const AI& side, Cell* cell) {
    SpottedCounts counts;
    TileMap* map = cell->GetMap();
    const bool placed =
        map && map->CellsPlaced() && map->GetCell(cell->GetTileX(), cell->GetTileY()) == cell;
    if (const std::vector<Spotted>* list = placed ? ThinkCallSpotted(side, map) : nullptr) {
        const size_t index = static_cast<size_t>(cell - map->cells);
        CellCounts* kept = ThinkCall().counts ? &ThinkCall().counts[index] : nullptr;
        if (kept && kept->known) {
            counts.seeing = kept->seeing;
            counts.covered = kept->covered;
            counts.nearest = kept->nearest;
            return counts;
        }
        const i32 cx = cell->GetTileX();
        const i32 cy = cell->GetTileY();
        for (const Spotted& s : *list) {
            if (s.at) {
                // Cell::Distance.
                const i32 dx = s.x > cx ? s.x - cx : cx - s.x;
                const i32 dy = s.y > cy ? s.y - cy : cy - s.y;
                const i32 distance =
                    dx > dy ? 100 * (dx - dy) + 141 * dy : 100 * (dy - dx) + 141 * dx;
                counts.nearest = distance < counts.nearest ? distance : counts.nearest;
            }
            if (!s.living) {
                continue;
            }
            u8 line = s.lines ? s.lines[index] : 0;
            if (line == 0) {
                SightLine sight;
                const bool sees =
                    static_cast<LivingObject*>(s.object)->HasLineOfSightToCell(cell, &sight);
                line = static_cast<u8>(1 | (sees ? 2 : 0) | ((sight.flags & 8) ? 4 : 0));
                if (s.lines) {
                    s.lines[index] = line;
                }
            }
            counts.seeing += (line & 2) ? 1 : 0;
            counts.covered += (line & 4) ? 1 : 0;
        }
        if (kept && counts.seeing <= 255 && counts.covered <= 255) {
            kept->known = 1;
            kept->seeing = static_cast<u8>(counts.seeing);
            kept->covered = static_cast<u8>(counts.covered);
            kept->nearest = counts.nearest;
        }
        return counts;
    }
    const bool onMap = placed;
    const size_t index = onMap ? static_cast<size_t>(cell - map->cells) : 0;
    size_t slot = 0;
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
        SightMemo* memo = onMap ? MemoOf(object, slot++, map) : nullptr;
        u8 line = memo ? memo->lines[index] : 0;
        if (line == 0) {
            SightLine sight;
            const bool sees =
                static_cast<LivingObject*>(object)->HasLineOfSightToCell(cell, &sight);
            line = static_cast<u8>(1 | (sees ? 2 : 0) | ((sight.flags & 8) ? 4 : 0));
            if (memo) {
                memo->lines[index] = line;
            }
        }
        if (line & 2) {
            ++counts.seeing;
        }
        if (line & 4) {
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

namespace ai {

ThinkCallSight::ThinkCallSight() {
    ThinkCallState& call = ThinkCall();
    if (call.depth++ == 0) {
        call.ready = false;
    }
}

ThinkCallSight::~ThinkCallSight() {
    ThinkCallState& call = ThinkCall();
    if (--call.depth == 0) {
        call.ready = false;
        call.spotted.clear();
        call.counts = nullptr;
        call.search.done = false;
    }
}

Cell* BestCell(AI& side, CellScorer scorer, i32 budget, bool tank) {
    if (!currentScenario || !currentScenario->tileMap) {
        return nullptr;
    }
    TileMap* map = currentScenario->tileMap;
    ThinkCallState& call = ThinkCall();
    const Cell* from = CellOf(currentPlayer);
    // The scorers that draw no random numbers answer the same search the same way while nothing
    // has been posted: the search (and the path data it leaves) is the one already made.
    const bool repeatable = call.depth > 0 && from &&
                            (scorer == &AI::ScoreLocation || scorer == &AI::ScoreHoldLocation ||
                             scorer == &AI::ScoreFleeLocation);
    auto& last = call.search;
    // A search stops at the first cell it takes from its open list whose cost is more than half
    // the budget, and takes them in the same order whatever the budget: one that scored every
    // cell it reached short of the impassable ones answers any budget that holds its farthest
    // cell the same way.
    const bool sameQuestion =
        last.budget == budget || (last.whole && budget > 0 && budget < kFar &&
                                  2 * static_cast<i64>(last.farthest) <= budget && last.budget > 0);
    if (repeatable && last.done && last.scorer == scorer && last.side == &side &&
        last.mover == currentPlayer && last.from == from && sameQuestion && last.tank == tank &&
        last.posts == PostCount()) {
        return last.best;
    }
    map->ResetPathData();
    last.recording = repeatable;
    last.scored = 0;
    last.farthest = 0;
    last.left = map->GetWidth();
    last.top = map->GetHeight();
    last.right = -1;
    last.bottom = -1;
    Cell* best = tank ? map->FindBestTileForTank(scorer, &side, budget)
                      : map->FindBestTile(scorer, &side, budget);
    last.recording = false;
    last.whole = false;
    if (repeatable && budget > 0 && last.right >= 0) {
        // Every cell the search reached is a neighbour of a scored one: the box of the scored
        // cells and its border hold them all.
        u32 reached = 0;
        const i32 left = last.left > 0 ? last.left - 1 : 0;
        const i32 top = last.top > 0 ? last.top - 1 : 0;
        const i32 right = last.right + 1 < map->GetWidth() ? last.right + 1 : last.right;
        const i32 bottom = last.bottom + 1 < map->GetHeight() ? last.bottom + 1 : last.bottom;
        for (i32 y = top; y <= bottom; ++y) {
            const Cell* row = map->cells + static_cast<size_t>(y) * map->GetWidth();
            for (i32 x = left; x <= right; ++x) {
                reached += row[x].pathCost < kFar ? 1 : 0;
            }
        }
        last.whole = reached == last.scored;
    }
    last.done = repeatable;
    last.scorer = scorer;
    last.side = &side;
    last.mover = currentPlayer;
    last.from = from;
    last.budget = budget;
    last.tank = tank;
    last.posts = PostCount();
    last.best = best;
    return best;
}

} // namespace ai

namespace {

// A best-cell search that may be answered again counts the cells it scores.
void NoteScored(const Cell* cell, i32 cost) {
    auto& search = ThinkCall().search;
    if (search.recording && cell) {
        ++search.scored;
        search.farthest = cost > search.farthest ? cost : search.farthest;
        const i32 x = cell->GetTileX();
        const i32 y = cell->GetTileY();
        search.left = x < search.left ? x : search.left;
        search.top = y < search.top ? y : search.top;
        search.right = x > search.right ? x : search.right;
        search.bottom = y > search.bottom ? y : search.bottom;
    }
}

} // namespace

i32 AI::ScoreLocation(LivingObject* mover, Cell* cell, i32 cost) {
    NoteScored(cell, cost);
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
    NoteScored(cell, cost);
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
    NoteScored(cell, cost);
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
    Cell* better = BestCell(*this, scorer, unit->attributes.maxActionPoints, false);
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
