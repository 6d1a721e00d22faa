// The fixed things of the tactical map: scenery props (StaticObject) and the foliage (trees, their
// shadows and bushes). Trees and bushes lie in every cell of their three-by-three footprint so the
// cell rules see them there; only the centre cell of the footprint is blocked.
#pragma once

#include "engine/util/types.h"
#include "model/objects/object.h"

class StaticObject : public SpriteObject {
public:
    static constexpr u32 kRecordSize = 36;
    static constexpr i16 kTypes = 16;
    // The parachute left where a paratrooper landed.
    static constexpr i16 kParachuteType = 15;
    // The chuteFrames set of a parachute caught in a tree.
    static constexpr i32 kTreeChuteSet = 4;

    StaticObject() = default;
    // A random variant 0..7, none for the debris types 12..14. A type outside 0..15 is logged
    // and made 0.
    explicit StaticObject(i16 type);
    ~StaticObject() override = default;

    u8 GetType() const override { return ObjectType::kStaticObject; }
    bool IsStaticObject() const override { return true; }
    void Draw(i32 x, i32 y) override;
    bool BlocksCell(Cell*) override { return staticType < 12 || staticType > 15; }
    // The picture's frame of the variant, from a temporary "static.gpk"; a parachute takes its
    // frame from the Scenario's chuteFrames.
    void SetupSprite() override;
    // False (logged) for a short read, a type outside 0..15 or a parachute variant outside -1..7.
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    // The chuteFrames set a parachute variant shows: the fifth for -1, else variant / 2; -1 for a
    // variant outside -1..7.
    static i32 ChuteSet(i8 variant);

    i8 variant = 0;
    i16 staticType = 0;
};

class Foliage : public SpriteObject {
public:
    static constexpr u32 kRecordSize = 43;
    // Frame sets of the Scenario, and the largest footprint side a record may carry.
    static constexpr i32 kFrameSets = 16;
    static constexpr i32 kMaxFootprint = 3;

    Foliage() = default;
    ~Foliage() override = default;

    u8 GetType() const override { return ObjectType::kSpriteObject; }
    bool IsFoliage() const override { return true; }
    // False (logged) for a short read, a frame set outside 0..15 or a footprint above 3.
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;
    // The Scenario frame set the object shows.
    virtual i32 FrameSet() const { return foliageVariant; }

    i32 footprintWidth = 1;
    i32 footprintHeight = 1;
    i16 foliageVariant = 0;

protected:
    // Trees and bushes: out of every cell of the old footprint, into every cell of the new one
    // (cells off the map skipped), the anchor cell as container.
    void MoveFootprint(Object* target);
    bool IsFootprintCentre(const Cell* cell) const;
};

class TreeSprite : public Foliage {
public:
    TreeSprite() { footprintWidth = footprintHeight = 3; }
    explicit TreeSprite(i16 variant) : TreeSprite() { foliageVariant = variant; }

    u8 GetType() const override { return ObjectType::kTree; }
    bool IsTree() const override { return true; }
    void MoveToContainer(Object* target) override { MoveFootprint(target); }
    bool BlocksCell(Cell* cell) override { return IsFootprintCentre(cell); }
};

class TShadSprite : public Foliage {
public:
    TShadSprite() = default;
    explicit TShadSprite(i16 variant) { foliageVariant = variant; }

    u8 GetType() const override { return ObjectType::kTreeShadow; }
    bool IsTreeShadow() const override { return true; }
};

class BushSprite : public Foliage {
public:
    BushSprite() { footprintWidth = footprintHeight = 3; }
    explicit BushSprite(i16 variant) : BushSprite() { foliageVariant = variant; }

    u8 GetType() const override { return ObjectType::kBush; }
    bool IsBush() const override { return true; }
    // Bushes are drawn 16 pixels right of and below their position.
    void Draw(i32 x, i32 y) override { SpriteObject::Draw(x + 16, y + 16); }
    void MoveToContainer(Object* target) override { MoveFootprint(target); }
    bool BlocksCell(Cell* cell) override { return IsFootprintCentre(cell); }
    i32 FrameSet() const override { return foliageVariant + 3; }
};
