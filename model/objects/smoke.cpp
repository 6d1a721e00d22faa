/*
 * Runs a cloud of smoke that covers a block of cells, drifts and changes size as it ages. Each
 * call of Age takes the cloud off the map, picks the size for the new age, and puts it down again
 * from the next anchor cell with fresh pictures. The cells are cleared by the current width and
 * height, so the size may change only while the cloud is off the map. Each covered cell has its
 * own animation, chosen by its place in the block.
 */
#include "model/objects/smoke.h"

#include "base/bytes.h"
#include "engine/display/graph_primitive.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/scenario/scenario.h"

#include <cstdio>

// Width, then height, indexed by age: at age 6 the cloud is still 3 wide but down to 2 rows.
const u8 Smoke::kFootprintByAge[Smoke::kLifetime][2] = {
    {5, 3}, {5, 3}, {4, 3}, {4, 3}, {3, 3}, {3, 3}, {3, 2}, {3, 2}, {2, 2}, {2, 2},
};

// One set for each of the nine places PlaceOf can return; an entry may be null, which SetupSprite
// allows for.
Gef* smokeFrames[9] = {};

Smoke::Smoke() {
    groupCount = 1;
}

// In a 5 x 3 cloud column 4 of row 0 is the top right corner and column 2 of row 1 is inside. A
// cloud two rows high has only top and bottom places.
i32 Smoke::PlaceOf(i32 column, i32 row, i32 width, i32 height) {
    const bool left = column == 0;
    const bool right = column == width - 1;
    if (row == 0) {
        return left ? kTopLeft : right ? kTopRight : kTopEdge;
    }
    if (row == height - 1) {
        return left ? kBottomLeft : right ? kBottomRight : kBottomEdge;
    }
    return left ? kLeftEdge : right ? kRightEdge : kInside;
}

void Smoke::PlaceOnCells(Cell* cell) {
    if (container && container->IsCell()) {
        auto* anchor = static_cast<Cell*>(container);
        TileMap* map = anchor->GetMap();
        for (i32 r = 0; map && r < smokeHeight; ++r) {
            for (i32 c = 0; c < smokeWidth; ++c) {
                if (Cell* at = map->GetCell(anchor->tileX + c, anchor->tileY + r)) {
                    at->RemoveContent(this);
                }
            }
        }
    } else if (container) {
        container->RemoveContent(this);
    }
    if (cell) {
        SetTileX(cell->tileX);
        SetTileY(cell->tileY);
        TileMap* map = cell->GetMap();
        for (i32 r = 0; map && r < smokeHeight; ++r) {
            for (i32 c = 0; c < smokeWidth; ++c) {
                if (Cell* at = map->GetCell(cell->tileX + c, cell->tileY + r)) {
                    at->AddContent(this);
                }
            }
        }
    }
    container = cell;
}

void Smoke::MoveToContainer(Object* target) {
    if (!target || target->IsCell()) {
        // A null target stays null through the cast and just takes the smoke off the map.
        PlaceOnCells(static_cast<Cell*>(target));
        return;
    }
    Object::MoveToContainer(target);
}

bool Smoke::Age() {
    if (currentScenario) {
        currentScenario->spriteRenderer.Remove(this);
    }
    age = static_cast<i8>(age + 1);
    // The anchor must be saved here, because PlaceOnCells(nullptr) clears container.
    Cell* anchor = container && container->IsCell() ? static_cast<Cell*>(container) : nullptr;
    PlaceOnCells(nullptr);
    // Tested before the table is indexed. On false the smoke is already out of the cells and the
    // renderer.
    if (age >= kLifetime || age < 0) {
        return false;
    }
    smokeWidth = kFootprintByAge[age][0];
    smokeHeight = kFootprintByAge[age][1];
    TileMap* map = anchor ? anchor->GetMap() : nullptr;
    Cell* next = map ? map->FindDest(anchor, 2) : nullptr;
    if (!next) {
        return false; // drifted off the east edge
    }
    PlaceOnCells(next);
    // Places depend on the size: when the width goes from 4 to 3, column 2 turns from an edge into
    // a corner or right side and needs another set.
    SetupSprite();
    if (currentScenario) {
        currentScenario->spriteRenderer.Place(this);
    }
    return true;
}

void Smoke::SetupSprite() {
    for (i32 r = 0; r < smokeHeight && r < kMaxHeight; ++r) {
        for (i32 c = 0; c < smokeWidth && c < kMaxWidth; ++c) {
            Animation& animation = cellAnimations[c][r];
            Gef* frames = smokeFrames[PlaceOf(c, r, smokeWidth, smokeHeight)];
            animation.SetImage(frames);
            animation.SetSurface(&screen8);
            animation.SetClipRect(0, 0, 639, 351);
            animation.Init(frames ? frames->GetFrameCount() : 0, 1);
            animation.SetDelay(7);
        }
    }
}

void Smoke::Update() {
    for (i32 r = 0; r < smokeHeight && r < kMaxHeight; ++r) {
        for (i32 c = 0; c < smokeWidth && c < kMaxWidth; ++c) {
            // This only moves the pictures on; the age changes in Age.
            cellAnimations[c][r].Animate(true);
        }
    }
}

void Smoke::Draw(i32 x, i32 y) {
    for (i32 r = 0; r < smokeHeight && r < kMaxHeight; ++r) {
        for (i32 c = 0; c < smokeWidth && c < kMaxWidth; ++c) {
            Animation& animation = cellAnimations[c][r];
            // Cells are 32 pixels apart: with x 100 and y 50, column 3 of row 1 is drawn at (196,
            // 82).
            animation.SetX(x + 32 * c);
            animation.SetY(y + 32 * r);
            animation.Draw();
        }
    }
}

bool Smoke::Save(ByteWriter& out) {
    SpriteObject::Save(out);
    out.U8(smokeWidth);
    out.U8(smokeHeight);
    out.I8(age);
    return true;
}

bool Smoke::Load(ByteReader& in) {
    if (!SpriteObject::Load(in)) {
        return false;
    }
    const u8 width = in.U8();
    const u8 height = in.U8();
    const i8 readAge = in.I8();
    if (in.Failed()) {
        return false;
    }
    // The age must be a valid row for the table, and a side of 0 would leave the smoke in no cell.
    // Load sets up no pictures; SetupSprite has to follow.
    if (width < 1 || width > kMaxWidth || height < 1 || height > kMaxHeight || readAge < 0 ||
        readAge >= kLifetime) {
        char line[112];
        std::snprintf(line, sizeof line, "  Smoke %u refused: %u x %u, age %d.", id, width, height,
                      readAge);
        WriteLogLine("loadlog.txt", line);
        return false;
    }
    smokeWidth = width;
    smokeHeight = height;
    age = readAge;
    return true;
}
