// A drifting smoke cloud: it lies in every cell of its footprint (lowering their visibility),
// drifts one column east each round while it shrinks, and is gone after ten rounds or at the
// east edge of the map.
#pragma once

#include "engine/display/animation.h"
#include "engine/util/types.h"
#include "model/objects/object.h"

class Gef;

// The tactical screen's nine smoke frame sets by place in a footprint (Smoke::Place), lent while
// it runs; null entries draw nothing.
extern Gef* smokeFrames[9];

class Smoke : public SpriteObject {
public:
    static constexpr u32 kRecordSize = 36;
    static constexpr u8 kMaxWidth = 5;
    static constexpr u8 kMaxHeight = 3;
    static constexpr i8 kLifetime = 10;
    // The frame sets of the footprint's places, as the tactical screen keeps them.
    enum Place : i32 {
        kTopEdge = 0,
        kTopRight = 1,
        kRightEdge = 2,
        kBottomRight = 3,
        kBottomEdge = 4,
        kBottomLeft = 5,
        kLeftEdge = 6,
        kTopLeft = 7,
        kInside = 8,
        kPlaces = 9,
    };
    // The footprint (width, height) by age 0..9.
    static const u8 kFootprintByAge[kLifetime][2];

    Smoke();
    ~Smoke() override = default;

    u8 GetType() const override { return ObjectType::kSmoke; }
    bool IsSmoke() const override { return true; }
    // A cell or none: PlaceOnCells; anything else the plain move.
    void MoveToContainer(Object* target) override;
    // Every cell animation of the footprint runs forward.
    void Update() override;
    // Each footprint cell's animation gets the frame set of its place.
    void SetupSprite() override;
    void Draw(i32 x, i32 y) override;
    // False (logged) for a short read or a footprint or age outside the table.
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    // Off the cells of the present footprint, onto those of the one anchored at cell (none: the
    // cloud lies nowhere).
    void PlaceOnCells(Cell* cell);
    // One round older: drifts one column east and shrinks; false when the cloud is gone.
    bool Age();
    // The place of a footprint cell within a footprint of the given size.
    static i32 PlaceOf(i32 column, i32 row, i32 width, i32 height);

    u8 smokeWidth = kMaxWidth;
    u8 smokeHeight = kMaxHeight;
    i8 age = 0;
    Animation cellAnimations[kMaxWidth][kMaxHeight];
};
