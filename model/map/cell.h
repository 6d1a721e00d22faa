// One 32 x 32-pixel square of the tactical map: a container of the objects that stand on it, with
// its tile type and through it its terrain, the questions the rules ask of the ground (distance,
// line of sight, visibility, whether a move may enter it and what a step costs) and the scratch
// fields of the tile map's path searches. The TileMap owns every cell of a map.
#pragma once

#include "engine/util/types.h"
#include "model/map/sight_line.h"
#include "model/objects/object.h"

#include <cstdint>

class TileMap;

// A cost that means impassable or unreached in every path computation.
constexpr i32 kImpassable = 500000000;

// Move kinds: which tiles a move may enter (the tile's moveFlags).
constexpr u8 kMoveWalk = 2; // walking and crawling
constexpr u8 kMoveRun = 4;
constexpr u8 kMoveDrive = 16;

// The 6-byte terrain record of a tile type ("Zan.atr").
struct TileAttributes {
    u8 terrainClass = 0; // low nibble the footstep class, high nibble the ground armour
    u8 visibility = 0;   // percent of an object on such a cell that can be seen
    u8 sightFlags = 0;   // 1, 2: cover level; 4 raised; 8 and 16 further sight properties
    u8 moveFlags = 0;    // 2 walk and crawl, 4 run, 16 drive
    u8 footCost = 0;
    u8 vehicleCost = 0;

    static constexpr u32 kSize = 6;
};

// A cell's tile type. It reads as a plain u16; every write, whoever makes it, also refreshes the
// map's compact copy of the cell that the line of sight walks (see TileMap::SightCode).
class CellTileType {
public:
    CellTileType(const CellTileType&) = delete;
    CellTileType& operator=(const CellTileType&) = delete;
    operator u16() const { return value; }
    CellTileType& operator=(u16 type);

private:
    friend struct CellGround;
    CellTileType() = default;
    u16 value = 0;
};

// The part of a cell that holds its tile type; only a Cell is built with one.
struct CellGround {
    CellTileType tileType;

private:
    friend class Cell;
    CellGround() = default;
};

class Cell : public Container, public CellGround {
public:
    Cell();
    ~Cell() override;

    u8 GetType() const override { return 5; }
    bool IsContainer() const override { return true; }
    bool IsCell() const override { return true; }
    bool IsGreaterThan(Object* other) override;
    bool IsLessThan(Object* other) override;
    // The map's compact copy of the cell follows what it holds.
    void AddContent(Object* object) override;
    void RemoveContent(Object* object) override;

    // ---- geometry
    // 100 per straight and 141 per diagonal step.
    i32 Distance(const Cell* other) const {
        const i32 dx = other->tileX > tileX ? other->tileX - tileX : tileX - other->tileX;
        const i32 dy = other->tileY > tileY ? other->tileY - tileY : tileY - other->tileY;
        return dx > dy ? 100 * (dx - dy) + 141 * dy : 100 * (dy - dx) + 141 * dx;
    }
    void GetTileInfo(TileAttributes* out) const;
    const TileAttributes& Attributes() const;
    // The roof layer of the current scenario's tile renderer is non-zero here.
    bool IsIndoors() const;

    // ---- contents (the first match in list order)
    bool HasSmoke() const;
    bool HasVisibleObject() const;
    Object* FindMissionMarker() const;
    Object* FindSpecialEventMarker() const;
    Object* FindTrapMarker() const;

    // ---- sight
    i32 Visibility() const;
    // The line of sight from this (the viewer's) cell to the target cell.
    SightLine LoS(Cell* target);
    // The same line for a caller that reads no more of a blocked line than that it is blocked:
    // the walk may stop where the line becomes blocked. The visibility, value 8 and Blocked()
    // are always those of LoS, and so are all the flags of a line that is not blocked.
    SightLine LoSUntilBlocked(Cell* target);

    // ---- tile changes (the tile renderer's ground layer follows)
    void ChangeTile();
    void DamageTile();
    void SetTileType(u16 type);

    // ---- movement
    bool IsPassable(u8 moveKind);
    i32 StepCost(const Cell* to, u8 moveKind) const;
    i32 FootStepCost(const Cell* to) const;
    i32 PathCost(Cell* to, u8 moveKind, Object* mover, bool ignoreObjects) const;
    i32 StepCostToward(i32 direction, u8 moveKind, Object* mover) const;
    i32 ProbeStepCost(Cell* to, Object* mover) const;
    i32 ProbeStepCostToward(i32 direction, Object* mover) const;

    TileMap* GetMap() const;

private:
    SightLine Line(Cell* target, bool untilBlocked);

public:
    // The search fields sit beside the tile type so that a cell stays small.
    u8 parentDirection = 8;
    i32 pathCost = kImpassable;
    i32 heuristic = -1;
    uintptr_t queueMark = 0; // the open-list entry while queued, or the map's closed/unvisited mark
};
