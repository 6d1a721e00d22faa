/*
 * Sorts the objects standing on the map into one list per level and row, and draws the lists near
 * the view in that order. Init builds the grid, and SetViewSize has to come before SetView, which
 * derives the range of rows from the view's height. Place, Remove and IsPlaced find an object's
 * list without searching the grid: a sprite object carries a pointer to it, any other object has
 * its list index in a map.
 */
#include "model/map/sprite_renderer.h"

#include "model/objects/object.h"

#include <algorithm>

u8 revealAll = 0;
u8 SpriteRenderer::savedLevel2Shown = 1;

SpriteRenderer::SpriteRenderer() = default;

SpriteRenderer::~SpriteRenderer() {
    // The flag has to be read before the array is freed below.
    if (levels == 3 && levelShown) {
        savedLevel2Shown = levelShown[2];
    }
    FreeGrid();
    delete[] levelShown;
    levelShown = nullptr;
    levels = 0;
    rows = 0;
}

void SpriteRenderer::Init(i32 levelCount, i32 rowCount) {
    // The old grid goes first, while levels and rows still hold the counts it was built with;
    // FreeGrid walks the lists by them.
    FreeGrid();
    delete[] levelShown;
    levelShown = nullptr;
    ResetView();
    viewColumn = viewRow = viewWidth = viewHeight = 0;
    levels = std::max(levelCount, 0);
    rows = std::max(rowCount, 0);
    levelShown = new u8[levels > 0 ? levels : 1];
    for (i32 l = 0; l < levels; ++l) {
        levelShown[l] = l == 2 ? savedLevel2Shown : 1;
    }
    // One spare list keeps the array from being empty on a map without levels or rows. ListIndex
    // leaves it out of its range.
    lists = new GPDoubleLinkedList<Object>[static_cast<size_t>(levels) * rows + 1];
}

void SpriteRenderer::FreeGrid() {
    if (lists) {
        // The listed objects forget their lists; none is deleted.
        for (i32 i = 0; i < levels * rows; ++i) {
            for (Object* object : lists[i]) {
                if (object->IsSpriteObject()) {
                    static_cast<SpriteObject*>(object)->drawList = nullptr;
                }
            }
        }
    }
    delete[] lists;
    lists = nullptr;
    where.clear();
    firstRow = endRow = viewX = viewY = 0;
    viewColumn = viewRow = 0;
}

void SpriteRenderer::ResetView() {
    firstRow = 0;
    endRow = 0;
    viewX = 0;
    viewY = 0;
}

void SpriteRenderer::SetViewSize(i32 columns, i32 rowsInView) {
    viewWidth = columns;
    viewHeight = rowsInView;
}

// A shift by 5 divides by 32, the tile size. Six more rows on either side are drawn, as far as the
// map goes: with pixelY 320 and a view of 15 rows on a map of 40, viewRow is 10 and rows 4 to 30
// are drawn, endRow 31 being exclusive.
void SpriteRenderer::SetView(i32 pixelX, i32 pixelY) {
    viewX = pixelX;
    viewY = pixelY;
    viewColumn = pixelX >> 5;
    viewRow = pixelY >> 5;
    firstRow = std::max(viewRow - 6, 0);
    endRow = std::min(viewRow + viewHeight + 6, rows);
}

void SpriteRenderer::SetViewX(i32 pixelX) {
    viewX = pixelX;
    viewColumn = pixelX >> 5;
}

GPDoubleLinkedList<Object>* SpriteRenderer::GetList(i32 level, i32 row) const {
    if (!lists || level < 0 || level >= levels || row < 0 || row >= rows) {
        return nullptr;
    }
    return &lists[static_cast<size_t>(level) * rows + row];
}

void SpriteRenderer::Place(Object* object) {
    if (!object || !lists) {
        return;
    }
    GPDoubleLinkedList<Object>* list = GetList(object->tileZ, object->tileY);
    if (!list) {
        return;
    }
    // The object leaves its old list only once the new one is known to exist, and before it is
    // appended, so it cannot stand in two lists. Being appended, it is drawn after those already
    // in its row.
    Remove(object);
    list->Append(object);
    if (object->IsSpriteObject()) {
        static_cast<SpriteObject*>(object)->drawList = list;
    } else {
        where[object] = static_cast<i32>(list - lists);
    }
}

i32 SpriteRenderer::ListIndex(const Object* object) const {
    if (!lists) {
        return -1;
    }
    if (object->IsSpriteObject()) {
        const GPDoubleLinkedList<Object>* list = static_cast<const SpriteObject*>(object)->drawList;
        // The pointer may be null or belong to another renderer's grid, so it counts only when it
        // lies within this array.
        if (list >= lists && list < lists + static_cast<size_t>(levels) * rows) {
            return static_cast<i32>(list - lists);
        }
        return -1;
    }
    const auto it = where.find(object);
    return it == where.end() ? -1 : it->second;
}

void SpriteRenderer::Remove(Object* object) {
    if (!object) {
        return;
    }
    const i32 index = ListIndex(object);
    if (index < 0) {
        return;
    }
    lists[index].Detach(object);
    if (object->IsSpriteObject()) {
        static_cast<SpriteObject*>(object)->drawList = nullptr;
    } else {
        where.erase(object);
    }
}

bool SpriteRenderer::IsPlaced(const Object* object, i32* level, i32* row) const {
    const i32 index = object ? ListIndex(object) : -1;
    if (index < 0) {
        return false;
    }
    // The reverse of level * rows + row: with 40 rows, index 85 is level 2, row 5.
    if (level) {
        *level = index / rows;
    }
    if (row) {
        *row = index % rows;
    }
    return true;
}

void SpriteRenderer::SetLevelShown(i32 level, u8 shown) {
    if (levelShown && level >= 0 && level < levels) {
        levelShown[level] = shown;
    }
}

u8 SpriteRenderer::GetLevelShown(i32 level) const {
    return levelShown && level >= 0 && level < levels ? levelShown[level] : 0;
}

void SpriteRenderer::Draw() {
    if (!lists) {
        return;
    }
    for (i32 level = 0; level < levels; ++level) {
        if (!levelShown[level]) {
            continue;
        }
        for (i32 row = std::max(firstRow, 0); row < endRow && row < rows; ++row) {
            for (Object* object : lists[static_cast<size_t>(level) * rows + row]) {
                if (!object->IsVisible() && !revealAll) {
                    continue;
                }
                i32 px = object->tileX * 32;
                i32 py = object->tileY * 32;
                if (object->IsSpriteObject()) {
                    const SpriteObject* sprite = static_cast<const SpriteObject*>(object);
                    px = sprite->GetPixelX();
                    py = sprite->GetPixelY();
                }
                object->Draw(px - viewX, py - viewY);
            }
        }
    }
}
