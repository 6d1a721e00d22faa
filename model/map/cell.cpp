#include "model/map/cell.h"

#include "engine/app/main_system.h"
#include "engine/util/log.h"
#include "model/map/tile_map.h"
#include "model/map/tile_renderer.h"
#include "model/map/tile_tables.h"
#include "model/scenario/campaign.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

namespace {

const TileAttributes kNoAttributes{};

void LogError(const char* text) {
    WriteLogLine("errorlog.txt", text);
}

// The hour of the campaign clock; midday when no campaign runs.
i32 ClockHour() {
    return saveGame ? saveGame->clock.hours : 12;
}

i32 Sign(i32 v) {
    return (v > 0) - (v < 0);
}

// What the walk of a line of sight reads, looked up once per line: every cell of the map has the
// map as its container, so its attributes are the map's record of its tile type, and it is
// indoors where the roof layer is non-zero at its own position.
struct SightWalk {
    const TileMap* map = nullptr;
    const TileAttributes* table = nullptr;
    u16 typeCount = 0;
    u16* const* roofs = nullptr;
    i32 roofColumns = 0;
    i32 roofRows = 0;
    u8 raised = 0;
    u8 tallCover = 0;
    // Set when the walk may stop at the first cell after which the line is blocked: cover level
    // 3, or value 4 unless both ends are raised (the end rules clear it then).
    bool untilBlocked = false;
    u8 blockingRaise = 4;

    u8 SightFlagsOf(const Cell* c) const {
        return table && c->tileType < typeCount ? table[c->tileType].sightFlags : 0;
    }
    bool cellsPlaced = false;

    // The cell at (x, y) of the walk.
    bool Indoors(const Cell* c, i32 x, i32 y) const {
        return cellsPlaced ? RoofAt(x, y) : RoofAt(c->tileX, c->tileY);
    }
    bool RoofAt(i32 x, i32 y) const {
        return roofs && x >= 0 && y >= 0 && x < roofColumns && y < roofRows && roofs[y][x] != 0;
    }
};

// The walk from the target (x, y) toward the viewer at (x + dx, y + dy) along the major axis;
// answers the flags of the line before the end rules.
template <bool YMajor> u8 WalkSightLine(const SightWalk& w, i32 x, i32 y, i32 dx, i32 dy) {
    const i32 majorStep = YMajor ? Sign(dy) : Sign(dx);
    const i32 minorStep = YMajor ? Sign(dx) : Sign(dy);
    const i32 majorLength = YMajor ? std::abs(dy) : std::abs(dx);
    const i32 minorRise = 2 * (YMajor ? std::abs(dx) : std::abs(dy));
    const i32 majorFall = 2 * majorLength;
    i32& major = YMajor ? y : x;
    i32& minor = YMajor ? x : y;
    const i32 viewerMajor = major + (YMajor ? dy : dx);
    i32 error = 0;
    auto step = [&] {
        major += majorStep;
        error += minorRise;
        if (error > majorLength) {
            minor += minorStep;
            error -= majorFall;
        }
    };

    step();
    if (major == viewerMajor) {
        return 0;
    }
    Cell* current = w.map->GetCell(x, y);
    if (!current) {
        LogError("  LoS : current = NULL");
        return 0;
    }
    const u8 f = w.SightFlagsOf(current);
    u8 flags = f & 8;
    if ((f & 4) == w.raised) {
        flags |= f & 3;
        if (current->HasSmoke()) {
            flags |= 3;
        }
    }
    bool previousIndoors = w.Indoors(current, x, y);
    i32 changes = previousIndoors ? -1 : 0;
    while (major != viewerMajor) {
        current = w.map->GetCell(x, y);
        if (!current) {
            LogError("  LoS : current = NULL");
            break;
        }
        const u16 type = current->tileType;
        if (type >= w.typeCount) {
            LogError("  LoS : current->type > nrTiles");
            break;
        }
        const u8 cf = w.table ? w.table[type].sightFlags : 0;
        flags |= (cf & 4) | (w.tallCover & ~cf);
        // Smoke only matters while the cover is not yet full.
        if ((cf & 4) == w.raised && (flags & 3) != 3 &&
            ((cf & 3) == 3 || (!current->contents.IsEmpty() && current->HasSmoke()))) {
            flags |= 3;
        }
        const bool inside = w.Indoors(current, x, y);
        if (inside != previousIndoors) {
            ++changes;
            previousIndoors = inside;
            if (changes > 1) {
                flags |= 4;
                break;
            }
        }
        step();
    }
    return flags;
}

// What each sight flags byte of a cell on the line adds to the line's flags, for the four ends of
// a line (the target raised or not, in tall cover or not): its raised bit, the tall-cover flag
// when the cell lacks it, and full cover when it is of the target's height and of cover level 3.
// kLevelMark: the cell is of the target's height, so smoke in it blocks.
constexpr u8 kLevelMark = 0x80;
struct LineTable {
    u8 add[4][256];
};
constexpr LineTable MakeLineTable() {
    LineTable t{};
    for (int end = 0; end < 4; ++end) {
        const int raised = end & 1 ? 4 : 0;
        const int tall = end & 2 ? 16 : 0;
        for (int cf = 0; cf < 256; ++cf) {
            const bool level = (cf & 4) == raised;
            int add = (cf & 4) | (tall & ~cf);
            if (level && (cf & 3) == 3) {
                add |= 3;
            }
            if (level) {
                add |= kLevelMark;
            }
            t.add[end][cf] = static_cast<u8>(add);
        }
    }
    return t;
}
constexpr LineTable kLineTable = MakeLineTable();

// The same walk over the map's compact codes, for a map whose cells all stand at their grid
// positions: a line between two of its cells never leaves it, so no cell lookup can fail.
// RoofsCover: the roof layer covers the whole map, so its cells need no bounds test.
template <bool YMajor, bool RoofsCover, bool UntilBlocked, bool AllValid>
u8 WalkSightCodes(const SightWalk& w, i32 x, i32 y, i32 dx, i32 dy) {
    const i32 majorStep = YMajor ? Sign(dy) : Sign(dx);
    const i32 minorStep = YMajor ? Sign(dx) : Sign(dy);
    const i32 majorLength = YMajor ? std::abs(dy) : std::abs(dx);
    const i32 minorRise = 2 * (YMajor ? std::abs(dx) : std::abs(dy));
    const i32 majorFall = 2 * majorLength;
    i32& major = YMajor ? y : x;
    i32& minor = YMajor ? x : y;
    // The error less the major length: a minor step is due when it is above 0.
    i32 over = minorRise - majorLength;
    major += majorStep;
    if (over > 0) {
        minor += minorStep;
        over -= majorFall;
    }
    if (majorLength <= 1) {
        return 0;
    }
    const TileMap* map = w.map;
    const Cell* current = map->GetCell(x, y);
    const u8 f = w.SightFlagsOf(current);
    u8 flags = f & 8;
    if ((f & 4) == w.raised) {
        flags |= f & 3;
        if (current->HasSmoke()) {
            flags |= 3;
        }
    }
    bool previousIndoors = w.RoofAt(x, y);
    i32 changes = previousIndoors ? -1 : 0;
    const u16* const codes = map->SightCodes();
    const TileAttributes* const table = w.table;
    const u8* const add = kLineTable.add[(w.raised ? 1 : 0) | (w.tallCover ? 2 : 0)];
    const i32 width = map->GetWidth();
    const i32 majorStride = YMajor ? majorStep * width : majorStep;
    const i32 minorStride = YMajor ? minorStep : minorStep * width;
    u16* const* const roofs = w.roofs;
    i32 at = y * width + x;
    // The cells from the first one up to, not including, the viewer's.
    for (i32 left = majorLength - 1; left > 0; --left) {
        const u32 code = codes[at];
        const u32 type = code & TileMap::kSightTypeMask;
        if (!AllValid && type >= w.typeCount) {
            LogError("  LoS : current->type > nrTiles");
            break;
        }
        const u8 a = add[table[type].sightFlags];
        flags |= a & 0x1F;
        // Smoke only matters while the cover is not yet full.
        if ((code & TileMap::kSightOccupied) && (a & kLevelMark) && (flags & 3) != 3) [[unlikely]] {
            if (map->cells[at].HasSmoke()) {
                flags |= 3;
            }
        }
        const bool inside = RoofsCover ? roofs[y][x] != 0 : w.RoofAt(x, y);
        if (inside != previousIndoors) [[unlikely]] {
            ++changes;
            previousIndoors = inside;
            if (changes > 1) {
                flags |= 4;
                break;
            }
        }
        if (UntilBlocked && ((flags & 3) == 3 || (flags & w.blockingRaise))) {
            break;
        }
        // Without a branch on the error: the pattern of minor steps defeats the branch predictor.
        major += majorStep;
        at += majorStride;
        over += minorRise;
        const bool minorDue = over > 0;
        minor += minorDue ? minorStep : 0;
        at += minorDue ? minorStride : 0;
        over -= minorDue ? majorFall : 0;
    }
    return flags;
}

} // namespace

Cell::Cell() {
    SetContainer(nullptr);
    queueMark = 0;
}

Cell::~Cell() = default;

bool Cell::IsGreaterThan(Object* other) {
    return other && GetId() > other->GetId();
}

bool Cell::IsLessThan(Object* other) {
    return other && GetId() < other->GetId();
}

void Cell::AddContent(Object* object) {
    Container::AddContent(object);
    if (TileMap* map = GetMap()) {
        map->RefreshSightCode(this);
    }
}

void Cell::RemoveContent(Object* object) {
    Container::RemoveContent(object);
    if (TileMap* map = GetMap()) {
        map->RefreshSightCode(this);
    }
}

CellTileType& CellTileType::operator=(u16 type) {
    value = type;
    // Only a Cell is built with a CellGround, and this is the ground's first member.
    Cell& cell = static_cast<Cell&>(*reinterpret_cast<CellGround*>(this));
    if (TileMap* map = cell.GetMap()) {
        map->RefreshSightCode(&cell);
    }
    return *this;
}

TileMap* Cell::GetMap() const {
    return static_cast<TileMap*>(GetContainer());
}

const TileAttributes& Cell::Attributes() const {
    const TileMap* map = GetMap();
    if (!map || !map->attributes || tileType >= static_cast<u16>(map->tileTypeCount)) {
        return kNoAttributes;
    }
    return map->attributes[tileType];
}

void Cell::GetTileInfo(TileAttributes* out) const {
    if (out) {
        *out = Attributes();
    }
}

bool Cell::IsIndoors() const {
    const TileMap* map = GetMap();
    const TileRenderer* tiles = map ? map->Renderer() : nullptr;
    return tiles && tiles->GetTile(tileX, tileY, 1) != 0;
}

// ---- contents

bool Cell::HasSmoke() const {
    for (Object* object : contents) {
        if (object->IsSmoke()) {
            return true;
        }
    }
    return false;
}

bool Cell::HasVisibleObject() const {
    for (Object* object : contents) {
        if (object->IsVisible()) {
            return true;
        }
    }
    return false;
}

Object* Cell::FindMissionMarker() const {
    for (Object* object : contents) {
        if (object->IsMissionMarker()) {
            return object;
        }
    }
    return nullptr;
}

Object* Cell::FindSpecialEventMarker() const {
    for (Object* object : contents) {
        if (object->IsSpecialEventMarker()) {
            return object;
        }
    }
    return nullptr;
}

Object* Cell::FindTrapMarker() const {
    for (Object* object : contents) {
        if (object->IsTrapMarker()) {
            return object;
        }
    }
    return nullptr;
}

// ---- sight

i32 Cell::Visibility() const {
    i32 v = Attributes().visibility;
    for (Object* object : contents) {
        if (object->IsBush()) {
            v = v * 80 / 100;
        }
        if (object->IsSmoke()) {
            v = v * 80 / 100;
        }
    }
    return v;
}

SightLine Cell::LoS(Cell* target) {
    return Line(target, false);
}

SightLine Cell::LoSUntilBlocked(Cell* target) {
    return Line(target, true);
}

SightLine Cell::Line(Cell* target, bool untilBlocked) {
    SightLine result;
    if (!target) {
        LogError("  Cell:LoS had target or this equal to NULL");
        return result;
    }
    if (target == this) {
        return result;
    }
    const i32 hour = ClockHour();
    if ((hour >= 20 || hour <= 5) && Distance(target) >= 2501) {
        result.flags = 7;
        return result;
    }
    TileMap* map = GetMap();
    if (!map || target->GetMap() != map) {
        LogError("  LoS : current = NULL");
        return result;
    }
    result.visibility = static_cast<u8>(std::clamp(target->Visibility(), 0, 255));
    const u8 targetFlags = target->Attributes().sightFlags;
    const u8 raised = targetFlags & 4;

    SightWalk walk;
    walk.map = map;
    walk.table = map->attributes;
    walk.typeCount = static_cast<u16>(map->tileTypeCount);
    if (const TileRenderer* tiles = map->Renderer()) {
        walk.roofs = tiles->layers[1];
        walk.roofColumns = tiles->columns;
        walk.roofRows = tiles->rows;
    }
    walk.raised = raised;
    walk.tallCover = targetFlags & 16;
    walk.cellsPlaced = map->CellsPlaced();
    const i32 dx = tileX - target->tileX;
    const i32 dy = tileY - target->tileY;
    const bool yMajor = std::abs(dy) > std::abs(dx);
    u8 flags;
    if (walk.cellsPlaced && walk.table && map->GetCell(tileX, tileY) == this &&
        map->GetCell(target->tileX, target->tileY) == target) {
        const bool roofsCover =
            walk.roofs && walk.roofColumns >= map->GetWidth() && walk.roofRows >= map->GetHeight();
        // A shortened walk must not pass over a cell whose bad tile type the whole walk logs.
        walk.untilBlocked = untilBlocked && map->SightCodesAllValid();
        walk.blockingRaise = (Attributes().sightFlags & 4) && raised ? 0 : 4;
        const i32 tx = target->tileX;
        const i32 ty = target->tileY;
        // No code outside the table: the walk need not test each type (nor log).
        const bool allValid = map->SightCodesAllValid();
        const auto codesWalk = [&](auto yMajorConstant, auto roofsConstant) {
            constexpr bool kY = decltype(yMajorConstant)::value;
            constexpr bool kRoofs = decltype(roofsConstant)::value;
            if (!allValid) {
                return WalkSightCodes<kY, kRoofs, false, false>(walk, tx, ty, dx, dy);
            }
            return walk.untilBlocked
                       ? WalkSightCodes<kY, kRoofs, true, true>(walk, tx, ty, dx, dy)
                       : WalkSightCodes<kY, kRoofs, false, true>(walk, tx, ty, dx, dy);
        };
        using Yes = std::true_type;
        using No = std::false_type;
        if (yMajor) {
            flags = roofsCover ? codesWalk(Yes{}, Yes{}) : codesWalk(Yes{}, No{});
        } else {
            flags = roofsCover ? codesWalk(No{}, Yes{}) : codesWalk(No{}, No{});
        }
    } else if (yMajor) {
        flags = WalkSightLine<true>(walk, target->tileX, target->tileY, dx, dy);
    } else {
        flags = WalkSightLine<false>(walk, target->tileX, target->tileY, dx, dy);
    }
    if ((Attributes().sightFlags & 4) && (targetFlags & 4)) {
        flags &= static_cast<u8>(~4);
    }
    if (targetFlags & 8) {
        flags &= static_cast<u8>(~8);
    }
    result.flags = flags;
    return result;
}

// ---- tile changes

void Cell::SetTileType(u16 type) {
    tileType = type;
    TileMap* map = GetMap();
    if (TileRenderer* tiles = map ? map->Renderer() : nullptr) {
        tiles->SetTile(tileX, tileY, 0, type);
    }
}

void Cell::ChangeTile() {
    const int i = FindTilePair(kChangeTable, kChangeTableSize, tileType);
    if (i >= 0) {
        SetTileType(kChangeTable[i].to);
    }
}

void Cell::DamageTile() {
    const int i = FindTilePair(kDamageTable, kDamageTableSize, tileType);
    if (i >= 0) {
        SetTileType(kDamageTable[i].to);
    }
    for (u16 rubble : kRubbleTypes) {
        if (tileType == rubble) {
            SetTileType(kRubbleReplacements[mainSystem.Random(kRubbleReplacementCount)]);
            break;
        }
    }
}

// ---- movement

bool Cell::IsPassable(u8 moveKind) {
    if (!(Attributes().moveFlags & moveKind)) {
        return false;
    }
    for (Object* object : contents) {
        if (moveKind == kMoveDrive && object->IsBush()) {
            continue;
        }
        if (object->BlocksCell(this)) {
            return false;
        }
    }
    return true;
}

i32 Cell::StepCost(const Cell* to, u8 moveKind) const {
    const TileAttributes& there = to->Attributes();
    if (!(there.moveFlags & moveKind)) {
        return -1;
    }
    const TileAttributes& here = Attributes();
    if (moveKind >= 8) {
        return here.vehicleCost + there.vehicleCost;
    }
    return here.footCost + there.footCost;
}

i32 Cell::FootStepCost(const Cell* to) const {
    const TileAttributes& there = to->Attributes();
    const i32 sum = Attributes().footCost + there.footCost;
    if (there.moveFlags & kMoveRun) {
        return sum;
    }
    if (there.moveFlags & kMoveWalk) {
        return 3 * sum;
    }
    return -1;
}

i32 Cell::PathCost(Cell* to, u8 moveKind, Object* mover, bool ignoreObjects) const {
    if (!to) {
        return kImpassable;
    }
    if (!ignoreObjects) {
        for (Object* object : to->contents) {
            if (object != mover && object->BlocksCell(to)) {
                return kImpassable;
            }
        }
    }
    const i32 cost = StepCost(to, moveKind);
    if (cost == -1) {
        return kImpassable;
    }
    const bool diagonal = to->tileX != tileX && to->tileY != tileY;
    return diagonal ? cost * 141 / 100 : cost * 100 / 100;
}

i32 Cell::StepCostToward(i32 direction, u8 moveKind, Object* mover) const {
    TileMap* map = GetMap();
    Cell* to = map ? map->FindDest(this, direction) : nullptr;
    return PathCost(to, moveKind, mover, false);
}

i32 Cell::ProbeStepCost(Cell* to, Object* mover) const {
    if (!to) {
        return kImpassable;
    }
    if (mover && mover->IsCow() && (Attributes().sightFlags & 8)) {
        return kImpassable;
    }
    for (Object* object : to->contents) {
        if ((object != mover && object->BlocksCell(to)) || object->IsSpecialEventMarker() ||
            object->IsMissionMarker()) {
            return kImpassable;
        }
    }
    const i32 cost = FootStepCost(to);
    if (cost == -1) {
        return kImpassable;
    }
    const bool straight = to->tileX == tileX || to->tileY == tileY;
    return straight ? cost * 100 / 100 : cost * 141 / 100;
}

i32 Cell::ProbeStepCostToward(i32 direction, Object* mover) const {
    TileMap* map = GetMap();
    Cell* to = map ? map->FindDest(this, direction) : nullptr;
    return ProbeStepCost(to, mover);
}
