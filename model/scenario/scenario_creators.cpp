// The creators of map objects by placement: each allocates its object at the running id, gives
// it its look from the Scenario's packs, its lists, visibility, tile position and level, and
// puts it on its cell or into its carrier.
#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/display/gef.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/cow.h"
#include "model/objects/items.h"
#include "model/objects/scenery.h"
#include "model/objects/soldier.h"
#include "model/objects/soldier_record.h"
#include "model/objects/traps.h"
#include "model/objects/vehicle.h"
#include "model/objects/markers.h"
#include "model/scenario/campaign.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_file.h"
#include "model/scenario/scenario_host.h"
#include "model/scenario/scenario_internal.h"

#include <cstdio>
#include <vector>

// Weapons by type, then clips by type, then equipment by type, per contents row.
static BagContentsRow MakeRow(std::initializer_list<std::pair<int, int>> weapons,
                              std::initializer_list<std::pair<int, int>> clips,
                              std::initializer_list<std::pair<int, int>> equipment) {
    // The row starts all zero, so a type not named in the lists has a count of 0 and yields
    // nothing when a bag is filled.
    BagContentsRow row{};
    for (auto [type, count] : weapons) {
        // The type is the index and the count the value: {21, 1} sets weapons[21] to 1. Types must
        // stay below the array sizes (36, 36 and 22), as the index is not checked here.
        row.weapons[type] = static_cast<u8>(count);
    }
    for (auto [type, count] : clips) {
        row.clips[type] = static_cast<u8>(count);
    }
    for (auto [type, count] : equipment) {
        row.equipment[type] = static_cast<u8>(count);
    }
    return row;
}

// CreateEquipmentBag uses the row number as the index here. A row's counts added up give the
// object ids it takes besides the bag's own: row 0 has 10 weapons, 15 clips and 5 equipment items,
// so with the bag it needs 31 free entries.
const BagContentsRow BagContentsTable[6] = {
    MakeRow({{21, 1}, {25, 1}, {30, 2}, {31, 1}, {33, 2}, {34, 1}, {35, 2}},
            {{19, 3}, {21, 4}, {22, 3}, {25, 3}, {29, 2}}, {{8, 5}}),
    MakeRow({{13, 1}, {29, 1}, {30, 1}, {31, 2}, {33, 2}, {34, 1}, {35, 2}},
            {{9, 3}, {13, 4}, {20, 3}, {26, 3}, {29, 2}}, {{9, 5}}),
    MakeRow({{30, 4}, {31, 4}, {33, 3}, {34, 4}, {35, 2}}, {}, {{8, 2}, {9, 10}}),
    MakeRow({{22, 1}, {29, 1}, {30, 3}, {33, 1}, {35, 3}}, {{20, 3}, {22, 4}, {29, 4}}, {{9, 10}}),
    MakeRow({{26, 1}, {30, 3}, {33, 3}, {34, 2}, {35, 3}}, {{18, 3}, {26, 3}}, {{9, 10}}),
    MakeRow({{4, 1}, {7, 1}, {17, 1}, {28, 1}, {32, 2}},
            {{4, 2}, {7, 3}, {17, 3}, {23, 1}, {24, 1}}, {}),
};

// Gives an object a one-group look from a single image, drawing on the host's map surface within
// its clip. An animated look also gets a delay of 3; a still one keeps the delay it has.
void SetSpriteLook(SpriteObject* object, Gef* image, bool animated) {
    AnimationGroup& group = object->groups[0];
    group.animation.SetImage(image);
    group.animation.SetFrame(0);
    group.animation.SetSurface(Host().GetMapSurface());
    group.animation.SetClip(Host().GetMapClip());
    if (animated) {
        group.animation.SetDelay(3);
        group.animation.ResetDelay();
    }
    object->groupCount = 1;
}

// The same one-group look for objects drawn from a pack, here cows and soldiers. CreateVehicle
// sets its groups itself because it may need two.
void SetSpritePackLook(SpriteObject* object, GPK* pack, Gef* frames, bool animated) {
    object->SetGroupPack(pack, 0);
    object->SetGroupFrames(frames, 0);
    AnimationGroup& group = object->groups[0];
    group.animation.SetSurface(Host().GetMapSurface());
    group.animation.SetClip(Host().GetMapClip());
    group.animation.SetFrame(0);
    if (animated) {
        group.animation.SetDelay(3);
        group.animation.ResetDelay();
    }
    object->groupCount = 1;
}

// ---- the two plain makers ---------------------------------------------------------------------

Weapon* Scenario::NewWeapon(i32& id, i32 spriteX, i32 spriteY, i32 ignored, i16 type) {
    (void)ignored;
    // The id must be in range and its entry empty. The test comes before the allocation, so a
    // refusal returns null with nothing to free, and the result of Enter below needs no check.
    if (id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return nullptr;
    }
    Weapon* weapon = nullptr;
    // Type 30 is the dividing line between the two classes. The callers test the same number
    // before they cast to ProjectileWeapon and load a clip, so a change here must be made there
    // too.
    if (type < 30) {
        weapon = new ProjectileWeapon(type);
    } else {
        weapon = new ExplosiveWeapon(type);
    }
    Enter(weapon, id);
    SetSpriteLook(weapon, &itemFrames[0], false);
    weapon->pixelX = spriteX; // the sprite position alone: its tile is set where it is put
    weapon->pixelY = spriteY;
    return weapon;
}

// The id is unsigned, so the upper bound is the whole range test. A clip gets no sprite look here,
// unlike weapons and equipment items.
AmmunitionClip* Scenario::NewAmmunitionClip(u16 id, u8 type) {
    if (id >= kObjectTableSize || objectTable[id]) {
        return nullptr;
    }
    AmmunitionClip* clip = new AmmunitionClip(type);
    Enter(clip, id);
    return clip;
}

// Takes the id by value, so the caller's counter stays on the new item. Items draw from
// itemFrames[1], weapons from itemFrames[0].
static EquipmentItem* MakeEquipmentItem(Scenario* scenario, i32 id, i16 type) {
    if (id < 0 || id >= kObjectTableSize || scenario->objectTable[id]) {
        return nullptr;
    }
    EquipmentItem* item = new EquipmentItem(type);
    scenario->Enter(item, id);
    SetSpriteLook(item, &scenario->itemFrames[1], false);
    return item;
}

// ---- the creators -----------------------------------------------------------------------------

void Scenario::CreateWeapon(i32& id, i32 x, i32 y, i32 level, i16 type) {
    // Tiles are 32 pixels wide and high, so tile 10 becomes pixel 320. On return the id stands on
    // the last entry tried, not on the next free one, so AdvanceId has to run before another
    // object is made.
    Weapon* weapon = NewWeapon(id, x * 32, y * 32, 0, type);
    if (!weapon) {
        return;
    }
    hiddenObjectsList.Add(weapon);
    weapon->SetVisible(0);
    // Tile coordinates are kept as i8. The campaign map's 100 columns and 88 rows stay below its
    // limit of 127.
    weapon->SetTileX(static_cast<i8>(x));
    weapon->SetTileY(static_cast<i8>(y));
    weapon->SetTileZ(static_cast<i8>(level));
    spriteRenderer.Place(weapon);
    Cell* cell = tileMap->GetCell(x, y);
    weapon->MoveToContainer(cell);
    // Explosive weapons take no clip and are finished here, having used one id.
    if (type >= 30) {
        return;
    }
    // With a full table the weapon stays on its cell without a clip.
    if (!AdvanceId(id)) {
        return;
    }
    if (AmmunitionClip* clip = NewAmmunitionClip(static_cast<u16>(id), static_cast<u8>(type))) {
        // The clip becomes part of the weapon's contents and is then loaded as its current clip.
        // The cast holds because types of 30 and above have already returned.
        clip->MoveToContainer(weapon);
        static_cast<ProjectileWeapon*>(weapon)->LoadClip(clip);
    }
    // On this map a type 29 weapon also gets two spare clips, which lie on the cell beside it.
    // With a weapon at id 500 and free entries after it, the loaded clip is 501 and the spares are
    // 502 and 503.
    if (IsScn193() && type == 29) {
        for (int spare = 0; spare < 2; ++spare) {
            if (!AdvanceId(id)) {
                return;
            }
            if (AmmunitionClip* clip = NewAmmunitionClip(static_cast<u16>(id), 29)) {
                clip->MoveToContainer(cell);
            }
        }
    }
}

void Scenario::CreateEquipmentItem(i32& id, i32 x, i32 y, i32 level, i16 type) {
    EquipmentItem* item = MakeEquipmentItem(this, id, type);
    if (!item) {
        return;
    }
    hiddenObjectsList.Add(item);
    item->SetVisible(0);
    item->SetTileX(static_cast<i8>(x));
    item->SetTileY(static_cast<i8>(y));
    item->SetTileZ(static_cast<i8>(level));
    spriteRenderer.Place(item);
    item->MoveToContainer(tileMap->GetCell(x, y));
}

void Scenario::CreateEquipmentBag(i32& id, i32 x, i32 y, i16 row) {
    if (id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return;
    }
    // The look is the parity of the row without its sign: row 3 gives 1, and row -3 also gives 1,
    // since % keeps the sign of the left operand. It must be 0 or 1 because it indexes bagFrames.
    const i16 look = static_cast<i16>(row % 2 < 0 ? -(row % 2) : row % 2);
    EquipmentBag* bag = new EquipmentBag(look);
    Enter(bag, id);
    SetSpriteLook(bag, &bagFrames[look], true);
    bag->SetPixelX(x * 32);
    bag->SetPixelY(y * 32);
    hiddenObjectsList.Add(bag);
    tmapObjectsList.Add(bag);
    bag->SetVisible(0);
    bag->SetTileX(static_cast<i8>(x));
    bag->SetTileY(static_cast<i8>(y));
    bag->SetTileZ(0);
    spriteRenderer.Place(bag);
    bag->MoveToContainer(tileMap->GetCell(x, y));
    // A row outside the table still leaves an empty bag on the map. The test must come before the
    // table is indexed.
    if (row < 0 || row >= 6) {
        return;
    }
    const BagContentsRow& contents = BagContentsTable[row];
    // Weapons and clips share one pass by type, so their ids interleave. For row 0 and a bag at id
    // 100 with free entries after it, 101 to 103 are the type 19 clips, 104 is the type 21 weapon
    // and 105 to 108 are its clips.
    for (i16 type = 0; type < 36; ++type) {
        for (int n = 0; n < contents.weapons[type]; ++n) {
            // The counter still stands on the last object made, so it moves before each new one.
            // When the table is full the bag keeps what it has received so far.
            if (!AdvanceId(id)) {
                return;
            }
            if (Weapon* weapon = NewWeapon(id, x, y, 0, type)) {
                // The contents go into the bag alone: they join none of the map's lists and are
                // not handed to the sprite renderer here.
                weapon->MoveToContainer(bag);
            }
        }
        for (int n = 0; n < contents.clips[type]; ++n) {
            if (!AdvanceId(id)) {
                return;
            }
            if (type < 30) {
                if (AmmunitionClip* clip =
                        NewAmmunitionClip(static_cast<u16>(id), static_cast<u8>(type))) {
                    clip->MoveToContainer(bag);
                }
            }
        }
    }
    for (i16 type = 0; type < 22; ++type) {
        for (int n = 0; n < contents.equipment[type]; ++n) {
            if (!AdvanceId(id)) {
                return;
            }
            if (EquipmentItem* item = MakeEquipmentItem(this, id, type)) {
                item->MoveToContainer(bag);
            }
        }
    }
}

void Scenario::CreateStaticObject(i32& id, i32 x, i32 y, i16 type) {
    if (id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return;
    }
    StaticObject* object = new StaticObject(type);
    Enter(object, id);
    // A static object sets up its own look here instead of being given frames by SetSpriteLook.
    object->SetupSprite();
    hiddenObjectsList.Add(object);
    staticObjectsList.Add(object);
    object->SetVisible(0);
    object->SetTileX(static_cast<i8>(x));
    object->SetTileY(static_cast<i8>(y));
    object->SetTileZ(0);
    spriteRenderer.Place(object);
    object->MoveToContainer(tileMap->GetCell(x, y));
}

// Makes two objects, the tree and its shadow, with two ids. The kind indexes foliageFrames
// directly and again as kind + 3, so it must lie within 0..12 for the 16 entries.
void Scenario::CreateTree(i32& id, i32 x, i32 y, i32 level, i16 kind) {
    if (id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return;
    }
    TreeSprite* tree = new TreeSprite(kind);
    Enter(tree, id);
    SetSpriteLook(tree, &foliageFrames[kind], false);
    treeList.Append(tree);
    ++treeCount;
    tree->SetVisible(1);
    // The tree stands one tile left of and above the placement, its shadow directly below it. A
    // placement at 10,20 puts the tree on 9,19 and the shadow on 9,20.
    tree->SetTileX(static_cast<i8>(x - 1));
    tree->SetTileY(static_cast<i8>(y - 1));
    tree->SetTileZ(static_cast<i8>(level));
    spriteRenderer.Place(tree);
    tree->MoveToContainer(tileMap->GetCell(x - 1, y - 1));
    // With a full table the tree stays without a shadow. The shadow is neither counted in
    // treeCount nor added to treeList.
    if (!AdvanceId(id)) {
        return;
    }
    TShadSprite* shadow = new TShadSprite(static_cast<i16>(kind + 3));
    Enter(shadow, id);
    SetSpriteLook(shadow, &foliageFrames[kind + 3], false);
    shadow->SetVisible(1);
    shadow->SetTileX(static_cast<i8>(x - 1));
    shadow->SetTileY(static_cast<i8>(y));
    shadow->SetTileZ(0);
    spriteRenderer.Place(shadow);
    shadow->MoveToContainer(tileMap->GetCell(x - 1, y));
}

void Scenario::CreateBush(i32& id, i32 x, i32 y, i32 level, i16 kind) {
    if (id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return;
    }
    // Kind 5 stands for a random pick, starting from kind 3. It has to be replaced before the kind
    // chooses the object and its frames: a draw of 1 gives kind 4 and foliageFrames[7].
    if (kind == 5) {
        kind = static_cast<i16>(3 + mainSystem.Random(2));
    }
    BushSprite* bush = new BushSprite(kind);
    Enter(bush, id);
    SetSpriteLook(bush, &foliageFrames[kind + 3], false);
    bush->SetVisible(1);
    bush->SetTileX(static_cast<i8>(x - 1));
    bush->SetTileY(static_cast<i8>(y - 1));
    bush->SetTileZ(static_cast<i8>(level));
    spriteRenderer.Place(bush);
    bush->MoveToContainer(tileMap->GetCell(x - 1, y - 1));
}

void Scenario::CreateCow(i32& id, i32 x, i32 y, i16 type) {
    if (id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return;
    }
    Cow* cow = new Cow(type, 1, 1);
    Enter(cow, id);
    SetSpritePackLook(cow, &cowPack, &cowFrames, true);
    cow->SetupSprite();
    hiddenObjectsList.Add(cow);
    // Type 158 alone joins the living objects, with the third side's record and the grazing
    // routine. Other types are placed and drawn but get no side or think routine here.
    if (type == 158) {
        livingObjectsList.Add(cow);
        cow->ai = thirdAI;
        cow->thinkRoutine = &AI::ThinkGraze;
    }
    cow->SetVisible(0);
    cow->SetTileX(static_cast<i8>(x));
    cow->SetTileY(static_cast<i8>(y));
    cow->SetTileZ(1);
    spriteRenderer.Place(cow);
    cow->MoveToContainer(tileMap->GetCell(x, y));
}

void Scenario::CreateVehicle(i32& id, i32 x, i32 y, i32 level, i16 type) {
    if (id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return;
    }
    // A vehicle may end up away from x,y when that cell is taken, so its tile is read from the
    // cell found, not from the placement. The search runs before the allocation, so a failure
    // leaves the id's entry empty.
    Cell* cell = tileMap->FindNearestFreeCell(tileMap->GetCell(x, y));
    if (!cell) {
        ScenarioLog("errorlog.txt", "No free cell for the vehicle at %d,%d: it is not made.", x, y);
        return;
    }
    Vehicle* vehicle = new Vehicle(type, 3, 3);
    Enter(vehicle, id);
    // Type 1 is drawn with one sprite group, other types with two. Both groups share the vehicle
    // pack and frames.
    vehicle->groupCount = type == 1 ? 1 : 2;
    for (i32 g = 0; g < vehicle->groupCount; ++g) {
        vehicle->SetGroupPack(&vehiclePack, static_cast<u32>(g));
        vehicle->SetGroupFrames(&vehicleFrames, static_cast<u32>(g));
        vehicle->groups[g].animation.SetSurface(Host().GetMapSurface());
        vehicle->groups[g].animation.SetClip(Host().GetMapClip());
    }
    vehicle->SetupSprite();
    livingObjectsList.Add(vehicle);
    // Type 0 goes into the French and the hidden lists; any other type goes into the German list
    // alone.
    if (type == 0) {
        frenchObjectsList.Add(vehicle);
        hiddenObjectsList.Add(vehicle);
    } else {
        germanObjectsList.Add(vehicle);
    }
    vehicle->ai = germanAI;
    vehicle->thinkRoutine = &AI::ThinkTank;
    vehicle->SetTileX(cell->GetTileX());
    vehicle->SetTileY(cell->GetTileY());
    vehicle->SetTileZ(static_cast<i8>(level));
    spriteRenderer.Place(vehicle);
    vehicle->MoveToContainer(cell);
}

void Scenario::CreateSpecialEventMarker(i32& id, i32 event, i32 x, i32 y) {
    if (id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return;
    }
    SpecialEventMarker* marker = new SpecialEventMarker(event);
    Enter(marker, id);
    // Events from 27 up are not triggers: such a marker sits on its cell but stays out of
    // triggerList.
    if (event < 27) {
        triggerList.Append(marker);
    }
    marker->SetTileX(static_cast<i8>(x));
    marker->SetTileY(static_cast<i8>(y));
    marker->SetTileZ(0);
    marker->MoveToContainer(tileMap->GetCell(x, y));
}

void Scenario::CreateMissionMarker(i32& id, i32 act, i32 x, i32 y, bool flag) {
    if (id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return;
    }
    MissionMarker* marker = new MissionMarker(act, flag);
    Enter(marker, id);
    // Mission markers join triggerList whatever their act. Like event markers they get no look and
    // are not handed to the sprite renderer.
    triggerList.Append(marker);
    marker->SetTileX(static_cast<i8>(x));
    marker->SetTileY(static_cast<i8>(y));
    marker->SetTileZ(0);
    marker->MoveToContainer(tileMap->GetCell(x, y));
}

void Scenario::CreateTrapMarker(i32& id, i32 x, i32 y, i32 level, i16 kind) {
    if (id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return;
    }
    TrapMarker* trap = new TrapMarker(static_cast<u32>(kind));
    Enter(trap, id);
    // Kind 0 is the one kind with a sprite. This test and the one before Place belong together: a
    // trap that was given no frames must not be handed to the renderer.
    if (kind == 0) {
        SetSpriteLook(trap, Host().GetTrapFrames(), false);
        trap->SetVisible(0);
    }
    hiddenObjectsList.Add(trap);
    trap->SetTileX(static_cast<i8>(x));
    trap->SetTileY(static_cast<i8>(y));
    trap->SetTileZ(static_cast<i8>(level));
    if (kind == 0) {
        spriteRenderer.Place(trap);
    }
    trap->MoveToContainer(tileMap->GetCell(x, y));
}

// ---- soldiers from their files ------------------------------------------------------------------

// A parachute hanging in a tree at the soldier's cell (tile x, y).
static StaticObject* MakeTreeParachute(Scenario* s, i32 id, i32 x, i32 y, bool visible) {
    if (id < 0 || id >= kObjectTableSize || s->objectTable[id]) {
        return nullptr;
    }
    StaticObject* chute = new StaticObject(15);
    s->Enter(chute, id);
    chute->variant = -1;
    SetSpriteLook(chute, &s->chuteFrames[4], false);
    chute->SetTileX(static_cast<i8>(x));
    chute->SetTileY(static_cast<i8>(y));
    chute->MoveToContainer(s->tileMap->GetCell(x, y));
    // The pixel position is written after the tile and cell are set, and before Place. Tile 10
    // gives pixel 312, not 320.
    chute->pixelX = x * 32 - 8; // drawn offset; its tile stays x, y
    chute->pixelY = y * 32 - 8;
    chute->SetTileZ(2);
    chute->SetVisible(visible ? 1 : 0);
    s->spriteRenderer.Place(chute);
    return chute;
}

// The soldier's carried objects from a soldier file's trailer, each at the next free id.
static void ReadCarriedObjects(Scenario* s, ByteReader& reader, Soldier* soldier, i32& id, i32 x,
                               i32 y) {
    const u32 count = reader.U32();
    if (reader.Failed()) {
        return;
    }
    // The list can name no more objects than the file holds entries and the table free ids.
    for (u32 i = 0; i < count; ++i) {
        // An entry is four bytes, the type and then the category: 0 a weapon, 1 an equipment item
        // or letter, 2 a clip. Other categories make nothing.
        const i16 type = reader.I16();
        const i16 category = reader.I16();
        // This check also bounds the loop when the count is larger than the list: it stops at the
        // first entry that cannot be read, and the soldier keeps what he already has.
        if (reader.Failed()) {
            WriteLogLine("errorlog.txt", "Soldier file's carried-objects list ends early.");
            return;
        }
        // The id is taken before the entry's category is looked at, so an entry that makes no
        // object still moves the counter on and leaves that table entry empty.
        if (!s->AdvanceId(id)) {
            return;
        }
        if (category == 0) {
            if (type < 0 || type > 37) {
                continue; // an unknown type uses its id only
            }
            Weapon* weapon = s->NewWeapon(id, x, y, 0, type);
            if (!weapon) {
                continue;
            }
            weapon->MoveToContainer(soldier);
            // A projectile weapon comes loaded with a clip of its own type, which takes a second
            // id. Clips listed under category 2 are put among the soldier's things unloaded.
            if (type < 30) {
                if (!s->AdvanceId(id)) {
                    return;
                }
                if (AmmunitionClip* clip =
                        s->NewAmmunitionClip(static_cast<u16>(id), static_cast<u8>(type))) {
                    clip->MoveToContainer(weapon);
                    static_cast<ProjectileWeapon*>(weapon)->LoadClip(clip);
                }
            }
        } else if (category == 1) {
            if (type >= 0 && type < 14) {
                if (EquipmentItem* item = MakeEquipmentItem(s, id, type)) {
                    item->MoveToContainer(soldier);
                }
            } else if (type >= 14) {
                LettersOrders* letter = new LettersOrders(type - 14);
                s->Enter(letter, id);
                letter->MoveToContainer(soldier);
            }
        } else if (category == 2) {
            if (type >= 0 && type < 30) {
                if (AmmunitionClip* clip =
                        s->NewAmmunitionClip(static_cast<u16>(id), static_cast<u8>(type))) {
                    clip->MoveToContainer(soldier);
                }
            }
        }
    }
}

// The carried weapon with the highest preference; the first of equals.
static Weapon* BestWeapon(Soldier* soldier) {
    Weapon* best = nullptr;
    // Starting at -1 lets a weapon with preference 0 be chosen, while one with a negative
    // preference is passed over. With no eligible weapon the result is null.
    i32 bestPreference = -1;
    for (Object* object : soldier->contents) {
        // The contents also hold clips, equipment and letters, so the kind is tested before the
        // cast.
        if (!object->IsWeapon()) {
            continue;
        }
        Weapon* weapon = static_cast<Weapon*>(object);
        const i32 preference = weapon->GetPreference();
        if (preference > bestPreference) {
            bestPreference = preference;
            best = weapon;
        }
    }
    return best;
}

// Reads the whole file and makes all its checks before allocating, so a null result leaves the
// table and the id as they were. Afterwards the id stands on the last entry taken for his chute or
// carried objects, or on the soldier himself if there were none.
Soldier* Scenario::CreateSoldierFromFile(i32& id, FILE* soldierFile, i32 x, i32 y, i32 level,
                                         i32 soldierNumber) {
    (void)level;
    if (!soldierFile || id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return nullptr;
    }
    // The record, then at most a carried-objects list for every free id.
    std::vector<u8> bytes;
    // The trailer is a 4-byte count and 4 bytes for each entry, so at most 40,004 bytes may follow
    // the record.
    const u32 limit = SoldierRecord::kSize + 4 + 4 * kObjectTableSize;
    if (!ReadWholeFile(soldierFile, limit, &bytes)) {
        WriteLogLine("errorlog.txt", "Soldier file unreadable or too large: no soldier made.");
        return nullptr;
    }
    ByteReader reader(bytes);
    SoldierRecord record;
    // Reading the record leaves the reader at the carried-objects list. The same reader is passed
    // to ReadCarriedObjects below and must not be moved in between.
    if (!record.Read(reader)) {
        WriteLogLine("errorlog.txt", "Soldier file shorter than its record: no soldier made.");
        return nullptr;
    }
    // In single play the profile becomes the character number, which names his portraits and
    // his campaign record.
    const bool twoPlayer = Host().IsTwoPlayerGame();
    if (!twoPlayer && (record.Profile() < 0 || record.Profile() >= Soldier::kCharacterCount)) {
        ScenarioLog("errorlog.txt", "Soldier file profile %d is no character: no soldier made.",
                    record.Profile());
        return nullptr;
    }
    Cell* cell = tileMap->FindNearestFreeCell(tileMap->GetCell(x, y));
    if (!cell) {
        ScenarioLog("errorlog.txt", "No free cell for the soldier at %d,%d: he is not made.", x, y);
        return nullptr;
    }
    Soldier* soldier = new Soldier(record);
    Enter(soldier, id);
    // Health from the file, kept within 0..1000.
    i32 health = record.Health();
    // A file value of 1200 becomes 1000 and -5 becomes 0. Without the lower bound the cast to u16
    // would turn -5 into 65531. A result of 0 makes him a corpse further down.
    health = health < 0 ? 0 : (health > 1000 ? 1000 : health);
    if (soldier->damage) {
        soldier->damage->health = static_cast<u16>(health);
        // Anything below full health leaves one wound mark at a random one of 48 places.
        if (health != 1000) {
            soldier->damage->woundMarks[mainSystem.Random(48)] = 1;
        }
    }
    soldier->mapId = static_cast<u16>(CurrentMapIndex());
    SetSpritePackLook(soldier, &soldierPack, &soldierFrames, true);
    soldier->characterNumber = twoPlayer ? soldierNumber : record.Profile();
    ScenarioLog("loadlog.txt", "Creating soldier from file %d using profile %d.", soldierNumber,
                record.Profile());
    // The chute takes the next id after the soldier's and hangs at the placement's x,y, even if he
    // was moved to a nearby free cell. If the table is full he gets neither chute nor harness.
    if (record.Profile() == 56 && IsScn118() && AdvanceId(id)) {
        MakeTreeParachute(this, id, x, y, false);
        if (Object* chute = GetObject(id)) {
            hiddenObjectsList.Add(chute);
        }
        soldier->status |= LivingStatus::kHarness;
    }
    // The living are placed at level 1, a corpse at level 0.
    i32 placedLevel = 1;
    // A corpse joins the hidden and tmap lists but not livingObjectsList or a side's list, and
    // gets no side record or think routine here.
    if (health == 0) {
        WriteLogLine("loadlog.txt", "Current soldier is a corpse.");
        soldier->Incapacitate();
        soldier->status |= LivingStatus::kDead;
        hiddenObjectsList.Add(soldier);
        tmapObjectsList.Add(soldier);
        soldier->SetVisible(0);
        placedLevel = 0;
    } else {
        livingObjectsList.Add(soldier);
        ScenarioLog("eventlog.txt", "  object %d added to livingObjectsList", soldier->GetId());
        // In single play the file's soldiers are run by the computer: Germans by the German
        // record, all others by the third side's. Both start out unseen.
        if (!twoPlayer) {
            if (soldier->IsGerman()) {
                germanObjectsList.Add(soldier);
                soldier->ai = germanAI;
                // The event flag belongs to the campaign's save record, which may be absent.
                if (saveGame) {
                    saveGame->events.eventFlags |= EventFlag::kGermansOnMap;
                }
            } else {
                frenchObjectsList.Add(soldier);
                hiddenObjectsList.Add(soldier);
                soldier->ai = thirdAI;
            }
            soldier->thinkRoutine = &AI::ThinkInfantry;
            soldier->SetVisible(0);
        } else {
            // With two players both sides are under player control and get no think routine here.
            // Side 0 is the US and side 1 the German one; a soldier starts visible only when his
            // side is the local player's.
            soldier->playerControlled = 1;
            const i16 localSide = netPlayers[localPlayer == 1 ? 1 : 0].side;
            if (soldier->IsUS()) {
                usObjectsList.Add(soldier);
                soldier->ai = usAI;
                soldier->SetVisible(localSide == 0 ? 1 : 0);
            } else {
                germanObjectsList.Add(soldier);
                soldier->ai = germanAI;
                soldier->SetVisible(localSide == 1 ? 1 : 0);
            }
        }
    }
    soldier->MoveToContainer(cell);
    // The tile comes from the cell found, which can differ from x,y.
    soldier->SetTileX(cell->GetTileX());
    soldier->SetTileY(cell->GetTileY());
    soldier->SetTileZ(static_cast<i8>(placedLevel));
    spriteRenderer.Place(soldier);
    // The carried objects must be read first, as BestWeapon chooses from the soldier's contents;
    // before this call it would find no weapon.
    ReadCarriedObjects(this, reader, soldier, id, x, y);
    soldier->SetWeaponInHand(BestWeapon(soldier));
    soldier->SetupSprite();
    // The final corpse state is set last, after the sprite setup that living and dead soldiers
    // share.
    if (soldier->status & LivingStatus::kDead) {
        soldier->status |= LivingStatus::kCorpse;
        soldier->SetKilledStill();
    }
    return soldier;
}
