// What the tactical screen's, the turn flow's and the simulation's fixtures share: the terrain
// of their open-ground maps, the objects they put on them, and the relay that records every order
// before applying it.
#pragma once

#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/command.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/send_command.h"
#include "model/scenario/ai.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_message.h"

#include <vector>

namespace tacticaltest {

enum Tile : u16 { kOpen = 0, kWall = 1, kTileCount = 4 };

// Open ground for every one of count tiles, but for the wall.
inline std::vector<u8> TerrainTable(u16 count = kTileCount) {
    std::vector<u8> t(count * 6, 0);
    for (u16 i = 0; i < count; ++i) {
        u8* r = &t[i * 6];
        r[0] = 0, r[1] = 100, r[2] = 0, r[3] = 22, r[4] = 50, r[5] = 50;
    }
    u8* wall = &t[kWall * 6];
    wall[0] = 3, wall[2] = 3, wall[3] = 0;
    return t;
}

// Fills a new scenario with its three sides' records and w by h cells of the open ground (count
// tiles), its renderer's layers allocated for a view of 640 by 352; false when the terrain table
// did not load.
inline bool BuildOpenGround(Scenario* s, i32 w, i32 h, u16 count = kTileCount) {
    s->usAI = new AI();
    s->germanAI = new AI();
    s->thirdAI = new AI();
    s->tileRenderer.SetViewport(0, 0, 640, 352);
    s->tileRenderer.AllocateLayers(w, h);
    s->tileRenderer.SetMapSize(w, h);
    s->tileMap = new TileMap(w, h, static_cast<i16>(count));
    const std::vector<u8> table = TerrainTable(count);
    const bool loaded = s->tileMap->LoadTileTable(table.data(), table.size());
    s->tileMap->InitCells(s->tileRenderer.layers[0]);
    s->tileMap->SetRenderer(&s->tileRenderer);
    return loaded;
}

// The view scrolls over the whole map, from its top left corner.
inline void ScrollOverMap(Scenario* s) {
    TileRenderer& r = s->tileRenderer;
    r.mapPixelWidth = r.GetColumns() * kTileSize;
    r.mapPixelHeight = r.GetRows() * kTileSize;
    r.ResizeViewport(0, 0, 640, 352);
}

// The fixture's scenario and the objects it enters in its table and puts on its cells.
struct MapObjects {
    Cell* At(i32 x, i32 y) { return scenario->tileMap->GetCell(x, y); }
    void Wall(i32 x, i32 y) { At(x, y)->SetTileType(kWall); }

    template <class T> T* Enter(T* object) {
        const i16 id = scenario->NextFreeObjectId(0);
        object->SetId(static_cast<u16>(id));
        scenario->objectTable[id] = object;
        return object;
    }
    void PutOn(Object* o, i32 x, i32 y) {
        o->SetTileX(static_cast<i8>(x));
        o->SetTileY(static_cast<i8>(y));
        o->SetTileZ(1);
        o->MoveToContainer(At(x, y));
    }
    ProjectileWeapon* GiveGun(LivingObject* s, i32 type, u16 rounds) {
        ProjectileWeapon* gun = Enter(new ProjectileWeapon(type));
        AmmunitionClip* clip = Enter(new AmmunitionClip(type));
        clip->SetRounds(rounds);
        gun->MoveToContainer(s);
        gun->LoadClip(clip);
        s->SetWeaponInHand(gun);
        return gun;
    }
    EquipmentItem* GiveItem(LivingObject* s, i16 kind) {
        EquipmentItem* e = Enter(new EquipmentItem(kind));
        e->MoveToContainer(s);
        return e;
    }

    Scenario* scenario = nullptr;
};

struct SentOrder {
    u16 kind;
    i32 type;
    u16 objectId;
    Command command;
};
inline std::vector<SentOrder>& Sent() {
    static std::vector<SentOrder> sent;
    return sent;
}
inline void RecordAndApply(NetMessage* message) {
    Command c;
    c.SetFromMessage(*message);
    Sent().push_back({message->kind, c.type, message->objectId, c});
    ApplyNetMessage(message);
}

} // namespace tacticaltest
