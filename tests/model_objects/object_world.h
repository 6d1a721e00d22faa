// A small world for the object tests: an empty Scenario (a scenario file that does not exist)
// with a tile map of plain cells, in a scratch directory that takes the logs.
#pragma once

#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/object.h"
#include "model/scenario/scenario.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <memory>

class ObjectWorld : public testing::Test {
protected:
    void SetUp() override { MakeWorld(20, 12); }

    void MakeWorld(i32 width, i32 height) {
        scenario.reset();
        scenario = std::make_unique<Scenario>("no-such-map.scn");
        scenario->tileMap = new TileMap(width, height, 1);
        scenario->tileMap->InitCells(nullptr);
    }

    // Enters an object under an id; the Scenario deletes it.
    template <class T> T* Add(T* object, u16 id) {
        scenario->objectTable[id] = object;
        object->SetId(id);
        return object;
    }

    Cell* CellAt(i32 x, i32 y) const { return scenario->tileMap->GetCell(x, y); }

    std::string Log(const char* name) const { return TempDir::Read(name); }

    TempDir dir;
    std::unique_ptr<Scenario> scenario;
};
