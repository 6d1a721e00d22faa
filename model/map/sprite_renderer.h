// The order in which the map objects are drawn over the tiles: every object placed on the map
// sits in exactly one list, chosen by its level (tile z: 0 ground, 1 above ground, 2 the roof
// level) and its map row (tile y). Drawing goes level by level and, within a level, row by row
// from the top of the map down, over the rows around the view only.
#pragma once

#include "engine/util/containers.h"
#include "engine/util/types.h"

#include <unordered_map>

class Object;

// Set by the tactical screen's reveal code: every object is drawn and every roof is open.
extern u8 revealAll;

class SpriteRenderer {
public:
    SpriteRenderer();
    ~SpriteRenderer();
    SpriteRenderer(const SpriteRenderer&) = delete;
    SpriteRenderer& operator=(const SpriteRenderer&) = delete;

    void Init(i32 levelCount, i32 rowCount);
    void FreeGrid();
    void ResetView();
    void SetViewSize(i32 columns, i32 rowsInView);
    void SetView(i32 pixelX, i32 pixelY);
    void SetViewX(i32 pixelX);
    // Takes the object out of every list and appends it to the list of its level and row;
    // nothing changes when its level or row lies outside the grid.
    void Place(Object* object);
    void Remove(Object* object);
    void Draw();

    // True when the object is listed; the level and row of its list.
    bool IsPlaced(const Object* object, i32* level = nullptr, i32* row = nullptr) const;
    // The list of a level and row; null outside the grid.
    GPDoubleLinkedList<Object>* GetList(i32 level, i32 row) const;
    void SetLevelShown(i32 level, u8 shown);
    u8 GetLevelShown(i32 level) const;

    // The level-2 flag the next renderer starts with.
    static u8 savedLevel2Shown;

    GPDoubleLinkedList<Object>* lists = nullptr; // levels x rows, level after level
    i32 firstRow = 0;
    i32 endRow = 0;
    i32 viewX = 0;
    i32 viewY = 0;
    i32 viewColumn = 0;
    i32 viewRow = 0;
    i32 viewWidth = 0;
    i32 viewHeight = 0;
    i32 levels = 0;
    i32 rows = 0;
    u8* levelShown = nullptr;

private:
    // The index of the list that holds the object, -1 when none of this renderer's does. A
    // sprite object keeps its list itself; the few other objects are looked up here.
    i32 ListIndex(const Object* object) const;
    std::unordered_map<const Object*, i32> where;
};
