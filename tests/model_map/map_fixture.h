// Small maps for the map tests: a tile map over a tile renderer's layers with a made-up terrain
// table, props that answer the object queries the cells ask, and a host that says whether a
// two-player game runs.
#pragma once

#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/map/tile_renderer.h"
#include "model/objects/object.h"
#include "model/scenario/scenario_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace maptest {

// Terrain of the test table.
enum Tile : u16 {
    kOpen = 0,     // footCost 50, every move
    kRoad = 1,     // footCost 20
    kWall = 2,     // no move, cover 3
    kRaisedT = 3,  // raised ground
    kTall = 4,     // sight value 16
    kOrchardT = 5, // sight value 8
    kMarshT = 6,   // walk only
    kHedge = 7,    // drive only, cover 2
    kDim = 8,      // visibility 99
    kTileCount = 16,
};

inline std::vector<u8> TerrainTable() {
    std::vector<u8> t(kTileCount * 6, 0);
    auto set = [&](u16 i, u8 cls, u8 vis, u8 sight, u8 move, u8 foot, u8 veh) {
        u8* r = &t[i * 6];
        r[0] = cls, r[1] = vis, r[2] = sight, r[3] = move, r[4] = foot, r[5] = veh;
    };
    for (u16 i = 0; i < kTileCount; ++i) {
        set(i, 0, 100, 0, 22, 50, 50);
    }
    set(kRoad, 3, 100, 0, 22, 20, 10);
    set(kWall, 3, 100, 3, 0, 0, 0);
    set(kRaisedT, 0, 100, 4, 22, 50, 50);
    set(kTall, 0, 50, 16 | 1, 22, 60, 60);
    set(kOrchardT, 0, 80, 8, 22, 55, 60);
    set(kMarshT, 2, 90, 0, 2, 90, 0);
    set(kHedge, 0, 40, 2, 16, 0, 150);
    set(kDim, 0, 99, 0, 22, 50, 50);
    return t;
}

// An object with the answers a test wants.
class Prop : public Object {
public:
    bool blocks = false, bush = false, smoke = false, visible = false, mission = false,
         event = false, trap = false, cow = false;
    bool BlocksCell(Cell*) override { return blocks; }
    bool IsBush() const override { return bush; }
    bool IsSmoke() const override { return smoke; }
    bool IsVisible() const override { return visible; }
    bool IsMissionMarker() const override { return mission; }
    bool IsSpecialEventMarker() const override { return event; }
    bool IsTrapMarker() const override { return trap; }
    bool IsCow() const override { return cow; }
};

class TwoPlayerHost final : public QuietHost {
public:
    bool twoPlayer = false;
    bool IsLocalPlayersTurn() const override { return true; }
    bool IsTwoPlayerGame() const override { return twoPlayer; }
    GGraphPrimitive* GetMapSurface() override { return nullptr; }
    const RECT* GetMapClip() override { return &clip; }
    RECT clip{0, 0, 639, 351};
};

// A map of width x height open cells over its own renderer's layers.
class SmallMap {
public:
    SmallMap(i32 w, i32 h) : map(w, h, kTileCount) {
        tiles.SetViewport(0, 0, 640, 352);
        tiles.AllocateLayers(w, h);
        tiles.SetMapSize(w, h);
        const std::vector<u8> table = TerrainTable();
        EXPECT_TRUE(map.LoadTileTable(table.data(), table.size()));
        map.InitCells(tiles.layers[0]);
        map.SetRenderer(&tiles);
    }
    ~SmallMap() {
        for (Object* p : props) {
            p->MoveToContainer(nullptr);
            delete p;
        }
    }
    Cell* At(i32 x, i32 y) { return map.GetCell(x, y); }
    void SetGround(i32 x, i32 y, u16 tile) { At(x, y)->SetTileType(tile); }
    void SetRoof(i32 x, i32 y, u16 roof = 9) {
        tiles.SetTile(x, y, 1, roof);
        tiles.SetTile(x, y, 2, 1);
    }
    Prop* AddProp(i32 x, i32 y) {
        Prop* p = new Prop();
        p->SetTileX(static_cast<i8>(x));
        p->SetTileY(static_cast<i8>(y));
        p->MoveToContainer(At(x, y));
        props.push_back(p);
        return p;
    }

    TileRenderer tiles;
    TileMap map;
    std::vector<Object*> props;
};

// Takes a path's steps top first.
inline std::vector<PathInfo> Steps(GenStack<PathInfo>* path) {
    std::vector<PathInfo> out;
    for (auto* node = path ? path->top : nullptr; node; node = node->next) {
        out.push_back(node->value);
    }
    delete path;
    return out;
}

} // namespace maptest
