/*
 * Implements what map objects have in common: a place in a container, moves on command, a saved
 * record, sprite position and trigger countdown. HandleCommand leads to MoveIntoObjectById or
 * MoveOntoCell, which check the target and then call MoveToContainer, where the old and new
 * holders' contents and the container pointer change together. Moves onto a cell also set the tile
 * and refresh the scenario's sprite renderer. Each derived record begins with its base record, and
 * loading restores containerId but not the container pointer.
 */
#include "model/objects/object.h"

#include "base/bytes.h"
#include "engine/util/gstring.h"
#include "engine/util/log.h"
#include "model/map/tile_map.h"
#include "model/objects/command.h"
#include "model/objects/living_object.h"
#include "model/scenario/scenario.h"

#include <cstdio>

ObjectClassNameTable ObjectClassNames;

namespace {

// The position in this array is the code that Get takes: code 6 gives "Cell". A new name must go
// in at its code's place.
const char* const kClassNames[ObjectType::kCount] = {
    "Object",
    "Letter",
    "Trigger",
    "MissionMarker",
    "SpecialEventMarker",
    "Container",
    "Cell",
    "SpriteObject",
    "SpecialEffects",
    "Bush",
    "TreeShadow",
    "EquipmentItem",
    "Tree",
    "AmmunitionClip",
    "SpriteContainer",
    "EquipmentBag",
    "Weapon",
    "ExplosiveWeapon",
    "ProjectileWeapon",
    "LivingObject",
    "Vehicle",
    "Soldier",
    "Smoke",
    "TrapMarker",
    "DiaryInfo",
    "Cow",
    "StaticObject",
};

// A coordinate takes four bytes, the signed value and three zeros, and Load skips the zeros. The
// sign is not extended: -1 is stored as FF 00 00 00, so it has to be read back as a single signed
// byte.
void WriteCoordinateSlot(ByteWriter& out, i8 value) {
    out.I8(value);
    out.Zeros(3);
}

void RefuseCommand(const Object* object, const char* why, u32 a, u32 b) {
    char line[160];
    std::snprintf(line, sizeof line, "  Move of object %u refused: %s (%u, %u).", object->GetId(),
                  why, a, b);
    WriteLogLine("errorlog.txt", line);
}

} // namespace

// ---- class names ----

void ObjectClassNameTable::Build() {
    // Frees any earlier table first, so building twice does not leak.
    Free();
    names = new String[ObjectType::kCount];
    for (u32 i = 0; i < ObjectType::kCount; ++i) {
        names[i] = kClassNames[i];
    }
}

void ObjectClassNameTable::Free() {
    delete[] names;
    names = nullptr;
}

const char* ObjectClassNameTable::Get(u32 code) const {
    // Before Build, after Free or for a code past the table, the caller gets an empty string
    // instead of null.
    if (!names || code >= ObjectType::kCount) {
        return "";
    }
    return names[code].Text();
}

// ---- Object ----

Object::Object() = default;

// The holder is not told, so an object must leave through RemoveFromContainer before it is
// deleted, or the holder's contents would keep a dangling pointer.
Object::~Object() {
    id = 0;
    tileX = tileY = tileZ = -1;
    container = nullptr;
}

// Leaves the old holder before entering the new one, so the object is never in two contents at
// once. A null target just takes it out. Nothing is checked here: the caller must rule out a
// target that lies inside this object.
void Object::MoveToContainer(Object* target) {
    if (container) {
        container->RemoveContent(this);
    }
    if (target) {
        target->AddContent(this);
    }
    container = target;
}

void Object::RemoveFromContainer() {
    if (container) {
        container->RemoveContent(this);
    }
    container = nullptr;
}

bool Object::Holds(const Object* other) const {
    // Carriers nest a few levels deep at most; the bound only guards a damaged chain.
    const Object* at = other;
    // Walks up from other, and an object counts as holding itself. For a clip in a bag carried by
    // a soldier, the soldier's call compares clip, then bag, then soldier, and answers true.
    for (u32 steps = 0; at && steps < kObjectTableSize; ++steps) {
        if (at == this) {
            return true;
        }
        at = at->container;
    }
    return false;
}

void Object::HandleCommand(Command* command) {
    if (!command) {
        return;
    }
    // An item leaving a soldier's hands is no longer his weapon in hand, whatever the order.
    if (container && container->IsSoldier()) {
        auto* soldier = static_cast<LivingObject*>(container);
        if (soldier->weaponInHand == this) {
            soldier->SetWeaponInHand(nullptr);
        }
    }
    switch (command->GetType()) {
    case CommandType::MoveIntoContainer:
        MoveIntoObjectById(command->GetTargetId());
        break;
    case CommandType::MoveToCell:
        MoveOntoCell(command->x, command->y);
        break;
    default:
        break;
    }
}

void Object::MoveIntoObjectById(u16 targetId) {
    if (!currentScenario) {
        return;
    }
    // The range check must come before the table is indexed. Each refusal below returns before
    // MoveToContainer, so the object stays where it was.
    if (targetId >= kObjectTableSize) {
        RefuseCommand(this, "no such id", targetId, 0);
        return;
    }
    Object* target = currentScenario->objectTable[targetId];
    if (!target) {
        RefuseCommand(this, "empty entry", targetId, 0);
        return;
    }
    if (!target->IsContainer() && !target->IsSpriteContainer()) {
        RefuseCommand(this, "not a container", targetId, target->GetType());
        return;
    }
    // Putting a bag into something it contains would close the container chain into a ring, cut
    // off from the map.
    if (Holds(target)) {
        RefuseCommand(this, "into itself or its own contents", targetId, 0);
        return;
    }
    MoveToContainer(target);
    // A carried object is not drawn on the map, so its sprite leaves the renderer.
    if (IsSpriteObject()) {
        currentScenario->spriteRenderer.Remove(static_cast<SpriteObject*>(this));
    }
}

void Object::MoveOntoCell(u8 x, u8 y) {
    if (!currentScenario) {
        return;
    }
    TileMap* map = currentScenario->tileMap;
    Cell* cell = map ? map->GetCell(x, y) : nullptr;
    if (!cell) {
        RefuseCommand(this, "cell off the map", x, y);
        return;
    }
    const bool sprite = IsSpriteObject();
    // The sprite leaves the renderer before its tile changes and is placed again once the new tile
    // is set, so Place finds the final position.
    if (sprite) {
        currentScenario->spriteRenderer.Remove(static_cast<SpriteObject*>(this));
    }
    MoveToContainer(cell);
    // For a sprite these setters also move the pixel position: tile 3 gives pixel 96.
    SetTileX(static_cast<i8>(x));
    SetTileY(static_cast<i8>(y));
    SetTileZ(0);
    if (sprite) {
        currentScenario->spriteRenderer.Place(static_cast<SpriteObject*>(this));
    }
}

bool Object::Save(ByteWriter& out) {
    // Saving also tidies the object itself: coordinates survive just for an object standing on a
    // cell, and a carried one or one without a holder gets -1. Both a cell and no holder are
    // stored as kNoObjectId; the coordinates tell them apart.
    if (!container) {
        containerId = kNoObjectId;
        tileX = tileY = tileZ = -1;
    } else if (container->IsCell()) {
        containerId = kNoObjectId;
    } else {
        containerId = container->GetId();
        tileX = tileY = tileZ = -1;
    }
    out.U16(id);
    out.U16(containerId);
    WriteCoordinateSlot(out, tileX);
    WriteCoordinateSlot(out, tileY);
    WriteCoordinateSlot(out, tileZ);
    return true;
}

bool Object::Load(ByteReader& in) {
    const u16 readId = in.U16();
    const u16 readContainer = in.U16();
    const i8 x = in.I8();
    in.Skip(3);
    const i8 y = in.I8();
    in.Skip(3);
    const i8 z = in.I8();
    in.Skip(3);
    // Everything was read into locals, so a short record leaves the object's fields unchanged.
    if (in.Failed()) {
        return false;
    }
    id = readId;
    containerId = readContainer;
    // Not SetTile: a sprite's pixel position comes with its own record.
    tileX = x;
    tileY = y;
    tileZ = z;
    // The holder is known by containerId alone after this; the pointer has to be linked
    // separately.
    container = nullptr;
    if (IsSoldier()) {
        char line[96];
        std::snprintf(line, sizeof line, "Loading Soldier, location (%d,%d,%d) id:%d.", tileX,
                      tileY, tileZ, id);
        WriteLogLine("loadlog.txt", line);
    }
    return true;
}

// ---- Container ----

Container::~Container() {
    contents.Forget();
}

// Hands the object to whatever holds this container, so a bag on a cell drops onto that cell;
// without a holder nothing happens. Tile and renderer are not updated here, as they are in
// MoveOntoCell.
void Container::Drop(Object* object) {
    if (object && container) {
        object->MoveToContainer(container);
    }
}

// Has no ring check like the one in MoveIntoObjectById, so the caller must not pass an object that
// holds this one.
void Container::Take(Object* object) {
    if (object) {
        object->MoveToContainer(this);
    }
}

// ---- SpriteObject ----

SpriteObject::SpriteObject() {
    tileX = tileY = tileZ = 0;
}

SpriteObject::~SpriteObject() {
    LeaveDrawList();
}

// Detaching keeps the draw list from pointing at a destroyed sprite. Clearing drawList makes a
// second call do nothing.
void SpriteObject::LeaveDrawList() {
    if (drawList) {
        drawList->Detach(this);
        drawList = nullptr;
    }
}

void SpriteObject::Draw(i32 x, i32 y) {
    // Clamped to the two groups there are: a count of 5 draws two, a negative one draws none.
    const i32 count = groupCount < 0 ? 0 : groupCount > 2 ? 2 : groupCount;
    for (i32 g = 0; g < count; ++g) {
        Animation& animation = groups[g].animation;
        animation.SetX(x);
        animation.SetY(y);
        animation.Draw();
    }
}

// Snaps to the tile's first pixel, 32 pixels to a tile, and loses any offset within it. SetPixelX
// keeps the offset and derives the tile instead.
void SpriteObject::SetTileX(i8 x) {
    tileX = x;
    pixelX = x * 32;
}

void SpriteObject::SetTileY(i8 y) {
    tileY = y;
    pixelY = y * 32;
}

void SpriteObject::SetPixelX(i32 x) {
    pixelX = x;
    // The shift rounds down, so pixel 95 lies in tile 2 and pixel -1 in tile -1, where a division
    // by 32 would give 0.
    tileX = static_cast<i8>(x >> 5);
}

void SpriteObject::SetPixelY(i32 y) {
    pixelY = y;
    tileY = static_cast<i8>(y >> 5);
}

void SpriteObject::SetGroupPack(GPK* pack, u32 group) {
    if (group < 2) {
        groups[group].pack = pack;
    }
}

void SpriteObject::SetGroupFrames(Gef* frames, u32 group) {
    if (group < 2) {
        groups[group].frameSet = frames;
    }
}

void SpriteObject::SetAllGroupPacks(GPK* pack) {
    for (i32 g = 0; g < groupCount && g < 2; ++g) {
        groups[g].pack = pack;
    }
}

void SpriteObject::SetAllGroupFrames(Gef* frames) {
    for (i32 g = 0; g < groupCount && g < 2; ++g) {
        groups[g].frameSet = frames;
    }
}

bool SpriteObject::Save(ByteWriter& out) {
    Object::Save(out);
    out.I32(pixelX);
    out.I32(pixelY);
    out.I32(reserved1);
    out.I32(reserved2);
    out.U8(visible);
    return true;
}

bool SpriteObject::Load(ByteReader& in) {
    if (!Object::Load(in)) {
        return false;
    }
    const i32 x = in.I32();
    const i32 y = in.I32();
    const i32 r1 = in.I32();
    const i32 r2 = in.I32();
    const u8 v = in.U8();
    // The Object part has already been replaced when this fails, so the sprite is then half loaded
    // and should be discarded.
    if (in.Failed()) {
        return false;
    }
    pixelX = x;
    pixelY = y;
    reserved1 = r1;
    reserved2 = r2;
    visible = v;
    return true;
}

// ---- SpriteContainer ----

SpriteContainer::~SpriteContainer() {
    contents.Forget();
}

void SpriteContainer::Drop(Object* object) {
    if (object && container) {
        object->MoveToContainer(container);
    }
}

void SpriteContainer::Take(Object* object) {
    if (object) {
        object->MoveToContainer(this);
    }
}

// ---- Trigger ----

void Trigger::RunTrigger() {
    // Calls back just at -1. Update lowers positive counts and stops at 0 (2, 1, 0, 0), so it
    // never reaches -1 itself: that value has to be set or loaded.
    if (callback && countdown == -1) {
        callback();
    }
}

void Trigger::Update() {
    if (countdown > 0) {
        --countdown;
    }
}

bool Trigger::Save(ByteWriter& out) {
    Object::Save(out);
    out.I32(countdown);
    return true;
}

bool Trigger::Load(ByteReader& in) {
    if (!Object::Load(in)) {
        return false;
    }
    const i32 value = in.I32();
    if (in.Failed()) {
        return false;
    }
    // Set after the check, so a short record keeps the old count although the Object part is
    // already loaded.
    countdown = value;
    return true;
}
