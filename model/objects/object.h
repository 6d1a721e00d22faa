// The root of every map object and the four bases the rest of the tree stands on: Object,
// Container (the base of Cell), SpriteObject (everything drawn on the map), SpriteContainer (the
// carriers: living objects, weapons, bags) and Trigger (the markers). An object is owned by the
// Scenario's object table and lies in at most one container; containers only reference their
// contents and never delete them.
#pragma once

#include "engine/display/animation.h"
#include "engine/util/containers.h"
#include "engine/util/types.h"

class ByteReader;
class ByteWriter;
class Cell;
class String;
class Command;

// The numeric type codes every class answers with GetType; the same byte is written before each
// object of a saved map and selects its loader.
namespace ObjectType {
constexpr u8 kObject = 0;
constexpr u8 kLetter = 1;
constexpr u8 kTrigger = 2;
constexpr u8 kMissionMarker = 3;
constexpr u8 kSpecialEventMarker = 4;
constexpr u8 kContainer = 5;
constexpr u8 kCell = 6;
constexpr u8 kSpriteObject = 7;
constexpr u8 kSpecialEffects = 8;
constexpr u8 kBush = 9;
constexpr u8 kTreeShadow = 10;
constexpr u8 kEquipmentItem = 11;
constexpr u8 kTree = 12;
constexpr u8 kAmmunitionClip = 13;
constexpr u8 kSpriteContainer = 14;
constexpr u8 kEquipmentBag = 15;
constexpr u8 kWeapon = 16;
constexpr u8 kExplosiveWeapon = 17;
constexpr u8 kProjectileWeapon = 18;
constexpr u8 kLivingObject = 19;
constexpr u8 kVehicle = 20;
constexpr u8 kSoldier = 21;
constexpr u8 kSmoke = 22;
constexpr u8 kTrapMarker = 23;
constexpr u8 kDiaryInfo = 24;
constexpr u8 kCow = 25;
constexpr u8 kStaticObject = 26;
constexpr u8 kCount = 27;
} // namespace ObjectType

// No object: the container id of an object on a cell or nowhere, and the id field of a record
// naming none.
constexpr u16 kNoObjectId = 0xFFFF;

// The class names by type code; built by the static initialiser at start-up, freed at exit.
class ObjectClassNameTable {
public:
    ObjectClassNameTable() { Build(); }
    ~ObjectClassNameTable() { Free(); }
    ObjectClassNameTable(const ObjectClassNameTable&) = delete;
    ObjectClassNameTable& operator=(const ObjectClassNameTable&) = delete;

    void Build();
    void Free();
    // The name of a code, "" for a code outside the table or before the build.
    const char* Get(u32 code) const;
    bool IsBuilt() const { return names != nullptr; }

private:
    String* names = nullptr;
};
extern ObjectClassNameTable ObjectClassNames;

class Object {
public:
    // The sizes of the common part of every saved record.
    static constexpr u32 kRecordSize = 16;

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // ---- the virtual interface of the whole tree, in declaration order ----
    virtual void RunTrigger() {}
    virtual u8 GetType() const { return ObjectType::kObject; }
    virtual bool IsSpriteObject() const { return false; }
    virtual void Draw(i32, i32) {}
    virtual bool IsSpriteContainer() const { return false; }
    virtual bool IsContainer() const { return false; }
    virtual void AddContent(Object*) {}
    virtual void RemoveContent(Object*) {}
    virtual void SetTileX(i8 x) { tileX = x; }
    virtual void SetTileY(i8 y) { tileY = y; }
    virtual void SetTileZ(i8 z) { tileZ = z; }
    virtual i32 GetWeight() const { return 0; }
    virtual bool IsLivingObject() const { return false; }
    virtual bool IsStaticObject() const { return false; }
    virtual bool IsSoldier() const { return false; }
    virtual bool IsEquipmentBag() const { return false; }
    virtual bool IsEquipmentItem() const { return false; }
    virtual bool IsCell() const { return false; }
    virtual bool IsVisible() const { return false; }
    virtual bool IsTrigger() const { return false; }
    virtual bool IsMissionMarker() const { return false; }
    virtual bool IsSpecialEventMarker() const { return false; }
    virtual bool IsTrapMarker() const { return false; }
    virtual bool IsBush() const { return false; }
    virtual bool IsTree() const { return false; }
    virtual bool IsTreeShadow() const { return false; }
    virtual bool IsLetter() const { return false; }
    virtual bool IsAmmunitionClip() const { return false; }
    virtual bool IsWeapon() const { return false; }
    virtual bool IsProjectileWeapon() const { return false; }
    virtual bool IsExplosiveWeapon() const { return false; }
    virtual bool IsVehicle() const { return false; }
    virtual bool IsCow() const { return false; }
    virtual bool IsFoliage() const { return false; }
    virtual bool IsSmoke() const { return false; }
    virtual bool IsOutOfAction() const { return false; }
    virtual bool BlocksCell(Cell*) { return false; }
    // Leaves the current container (if any) and joins target (none: the object lies nowhere).
    // Tile coordinates are not changed.
    virtual void MoveToContainer(Object* target);
    // The item commands: 29 into the object of an id, 30 onto a cell; others are ignored.
    virtual void HandleCommand(Command* command);
    virtual void Update() {}
    virtual void SetupSprite() {}
    virtual bool IsGreaterThan(Object* other) { return other && id > other->id; }
    virtual bool IsLessThan(Object* other) { return other && id < other->id; }
    virtual bool IsEqualTo(Object* other) { return other && id == other->id; }
    // The 16-byte ObjectRecord; false on a short read. Each class appends its own fields.
    virtual bool Load(ByteReader& in);
    virtual bool Save(ByteWriter& out);

    // ---- plain operations ----
    void SetId(u16 value) { id = value; }
    u16 GetId() const { return id; }
    // Sets the reference only; the container's list is not touched.
    void SetContainer(Object* target) { container = target; }
    Object* GetContainer() const { return container; }
    void RemoveFromContainer();
    i8 GetTileX() const { return tileX; }
    i8 GetTileY() const { return tileY; }
    i8 GetTileZ() const { return tileZ; }
    u16 GetContainerId() const { return containerId; }
    // True when other lies in this object, directly or through carriers in between.
    bool Holds(const Object* other) const;

    static Object* Create() { return new Object(); }

    u16 id = 0;
    u16 containerId = kNoObjectId;
    i8 tileX = -1;
    i8 tileY = -1;
    i8 tileZ = -1;
    // A Cell when on the map, a SpriteContainer when carried, none otherwise.
    Object* container = nullptr;

protected:
    // The shared half of the commands 29 and 30 once the weapon in hand has been released.
    void MoveIntoObjectById(u16 targetId);
    void MoveOntoCell(u8 x, u8 y);
};

class Container : public Object {
public:
    Container() = default;
    ~Container() override;

    u8 GetType() const override { return ObjectType::kContainer; }
    bool IsContainer() const override { return true; }
    void AddContent(Object* object) override { contents.Append(object); }
    void RemoveContent(Object* object) override { contents.Detach(object); }
    // When this lies in a container, moves the object into it.
    void Drop(Object* object);
    // Moves the object into this.
    void Take(Object* object);

    GPDoubleLinkedList<Object> contents;
};

class SpriteObject : public Object {
public:
    static constexpr u32 kRecordSize = 33;

    SpriteObject();
    ~SpriteObject() override;

    u8 GetType() const override { return ObjectType::kSpriteObject; }
    bool IsSpriteObject() const override { return true; }
    // Every group in use drawn at the same screen point with its current frame.
    void Draw(i32 x, i32 y) override;
    void SetTileX(i8 x) override;
    void SetTileY(i8 y) override;
    bool IsVisible() const override { return visible != 0; }
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    void SetPixelX(i32 x);
    void SetPixelY(i32 y);
    i32 GetPixelX() const { return pixelX; }
    i32 GetPixelY() const { return pixelY; }
    void SetVisible(u8 value) { visible = value; }
    void SetGroupPack(GPK* pack, u32 group);
    void SetGroupFrames(Gef* frames, u32 group);
    void SetAllGroupPacks(GPK* pack);
    void SetAllGroupFrames(Gef* frames);
    void SetReserved1(i32 value) { reserved1 = value; }
    void SetReserved2(i32 value) { reserved2 = value; }
    i32 GetReserved1() const { return reserved1; }
    i32 GetReserved2() const { return reserved2; }
    // Takes the object out of the draw list it is listed in, if any.
    void LeaveDrawList();

    i32 pixelX = 0;
    i32 pixelY = 0;
    i32 reserved1 = 1;
    i32 reserved2 = 1;
    u8 visible = 1;
    AnimationGroup groups[2];
    i32 groupCount = 0;
    // The sprite renderer's list that holds the object, kept by the renderer; a destroyed object
    // leaves it.
    GPDoubleLinkedList<Object>* drawList = nullptr;
};

class SpriteContainer : public SpriteObject {
public:
    SpriteContainer() = default;
    ~SpriteContainer() override;

    u8 GetType() const override { return ObjectType::kSpriteContainer; }
    bool IsSpriteContainer() const override { return true; }
    void AddContent(Object* object) override { contents.Append(object); }
    void RemoveContent(Object* object) override { contents.Detach(object); }
    void Drop(Object* object);
    void Take(Object* object);

    GPDoubleLinkedList<Object> contents;
};

class Trigger : public Object {
public:
    using Callback = void (*)();
    static constexpr u32 kRecordSize = 20;

    Trigger() = default;
    ~Trigger() override = default;

    void RunTrigger() override;
    u8 GetType() const override { return ObjectType::kTrigger; }
    bool IsTrigger() const override { return true; }
    // Counts the countdown down by one while it is above 0.
    void Update() override;
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    void SetCallback(Callback function) { callback = function; }
    void SetCountdown(i32 value) { countdown = value; }
    i32 GetCountdown() const { return countdown; }

    Callback callback = nullptr;
    i32 countdown = -1; // -1 armed
};
