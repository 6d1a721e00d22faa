// The saved map: the writer after the header and name, the reader (the Scenario built from the
// saved map of the campaign's current map), one loader per saved type, the relinking by id and
// the two fix-up queues.
#include "base/bytes.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/cow.h"
#include "model/objects/items.h"
#include "model/objects/scenery.h"
#include "model/objects/smoke.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/campaign.h"
#include "model/scenario/limbo.h"
#include "model/objects/markers.h"
#include "model/scenario/save_file.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "model/scenario/scenario_internal.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Set when a German soldier was read; the campaign learns it once the whole file is accepted.
bool germansLoaded = false;
// No saved map is larger: its tile block and 10,000 objects of the largest record.
constexpr size_t kMaxSavedMapSize = 64u * 1024u * 1024u;

// A missing side is written as zeros, so the block always has the same length and the reader needs
// no flag for it.
void WriteObjective(ByteWriter& out, const AI* side) {
    out.U8(side ? side->objectiveWeight : 0);
    out.I32(side ? side->objectiveX : 0);
    out.I32(side ? side->objectiveY : 0);
}

} // namespace

// Map 7 gives save\m07.tsm; the number is padded to two digits.
std::string SavedMapPath(i32 mapIndex) {
    char name[32];
    std::snprintf(name, sizeof(name), "save\\m%02d.tsm", mapIndex);
    return name;
}

// ---- writing --------------------------------------------------------------------------------

bool Scenario::IsSavedObjectType(const Object* object) {
    switch (object->GetType()) {
    case ObjectType::kLetter:
    case ObjectType::kMissionMarker:
    case ObjectType::kSpecialEventMarker:
    case ObjectType::kBush:
    case ObjectType::kTreeShadow:
    case ObjectType::kEquipmentItem:
    case ObjectType::kTree:
    case ObjectType::kAmmunitionClip:
    case ObjectType::kEquipmentBag:
    case ObjectType::kExplosiveWeapon:
    case ObjectType::kProjectileWeapon:
    case ObjectType::kVehicle:
    case ObjectType::kSoldier:
    case ObjectType::kSmoke:
    case ObjectType::kCow:
    case ObjectType::kStaticObject:
        return true;
    default:
        return false;
    }
}

// The type byte comes first because the reader needs it to choose the loader before it can read
// the record.
void Scenario::WriteObject(ByteWriter& writer, Object* object) {
    writer.U8(object->GetType());
    object->Save(writer);
}

// Expects the header and name to be written already. With includeLimbo, all the living in Limbo
// that find room come onto the map first, so their records get into the file with what they carry;
// afterwards the player's soldiers of other maps go back. Without it, the smoke is cleared and
// nobody is moved.
void Scenario::SaveToFile(ByteWriter& writer, bool includeLimbo) {
    WriteLogLine("savelog.txt", "   Entering Scenario::SaveToFile.");
    if (!includeLimbo) {
        ClearSmoke();
    } else {
        WriteLogLine("savelog.txt", "     Moving PCs FROM Limbo(true)...");
        MovePCSoldiersFromLimbo(true);
    }
    WriteObjective(writer, usAI);
    WriteObjective(writer, thirdAI);
    WriteObjective(writer, germanAI);
    WriteLogLine("savelog.txt", "     Saving TileMap...");
    tileRenderer.Save(writer);
    WriteLogLine("savelog.txt", "     Saving Objects in scenario...");
    u32 count = 0;
    for (i32 id = 0; id < kObjectTableSize; ++id) {
        Object* object = objectTable[id];
        if (object && IsSavedObjectType(object)) {
            WriteObject(writer, object);
            ++count;
        }
    }
    const size_t end = writer.Position();
    // The count is known only after the objects are written, so it is put into the header at byte
    // 8 afterwards. The writer then returns to the end, or later output would overwrite the file's
    // start.
    writer.Seek(8);
    writer.U32(count);
    writer.Seek(end);
    if (includeLimbo) {
        // The sightings are taken while everybody is still on the map, since the two moves below
        // erase them.
        const std::vector<SightPair> sights = SightsOfPlayerSoldiers();
        MovePCSoldiersToLimbo();
        MovePCSoldiersFromLimbo(false);
        RestoreSights(sights);
        if (saveGame) {
            // Read after the moves because they may have given him a new id; -1 means that there
            // is no current player.
            saveGame->savedCurrentPlayerId =
                currentPlayer ? static_cast<i16>(currentPlayer->GetId()) : -1;
        }
        RestoreCurrentPlayer();
    }
    WriteLogLine("savelog.txt", "   Leaving Scenario::SaveToFile.");
}

// ---- reading --------------------------------------------------------------------------------

Scenario::Scenario() {
    CommonStart();
    if (!LoadFromSavedMap()) {
        Empty();
    }
}

// Stops at the first thing wrong and returns false without tidying up; the constructor does that.
// The order is fixed by the file and by what each step needs: sides and map before the objects,
// all objects before their links, and the links before anyone is moved.
bool Scenario::LoadFromSavedMap() {
    const std::string path = SavedMapPath(CurrentMapIndex());
    std::vector<u8> bytes;
    if (LoadWholeFile(path.c_str(), kMaxSavedMapSize, &bytes) != LoadFileResult::kLoaded) {
        WriteLogLine("loadlog.txt", "Failed to open save file!!");
        return false;
    }
    ByteReader reader(bytes);
    // The sides must exist before the objectives are set and before the loaders give units their
    // ai.
    CreateAIRecords();
    WriteLogLine("eventlog.txt", "   Reading SaveGameHeader...");
    SaveGameHeader header;
    if (!header.Read(reader)) {
        WriteLogLine("errorlog.txt", "Saved map refused: it ends inside its header.");
        return false;
    }
    ambushMission = header.ambush == 1 ? 1 : 0;
    ambushDelay = header.ambushDelay;
    DDayTimeFromMinutes(missionStart, static_cast<int>(header.missionStartMinutes));
    // A different version is only logged; the reading goes on.
    if (header.version != SaveGameHeader::kVersion) {
        ScenarioLog("loadlog.txt", "Attempted to load save file version %X in game version %X",
                    header.version, SaveGameHeader::kVersion);
    }
    // Refused before anything is read on the strength of this number.
    if (header.objectCount > static_cast<u32>(kObjectTableSize)) {
        ScenarioLog("errorlog.txt", "Saved map refused: %u objects, more than the table holds.",
                    header.objectCount);
        return false;
    }
    WriteLogLine("eventlog.txt", "   Reading original scenario filename...");
    const u8* name = reader.Take(256);
    // The name must have its closing zero within the 256 bytes, because scenarioFile is later used
    // as a string.
    if (!name || std::memchr(name, 0, 256) == nullptr) {
        WriteLogLine("errorlog.txt", "Saved map refused: its scenario name has no end.");
        return false;
    }
    std::memcpy(scenarioFile, name, 256);
    // Us, third, German: the order in which SaveToFile writes them.
    AI* sides[3] = {usAI, thirdAI, germanAI};
    u8 weights[3];
    i32 xs[3];
    i32 ys[3];
    for (int i = 0; i < 3; ++i) {
        weights[i] = reader.U8();
        xs[i] = reader.I32();
        ys[i] = reader.I32();
    }
    if (reader.Failed()) {
        WriteLogLine("errorlog.txt", "Saved map refused: it ends inside its objectives.");
        return false;
    }
    WriteLogLine("eventlog.txt", "   Reading tileRenderer map info...");
    if (!InitTileRenderer(reader, true)) {
        WriteLogLine("errorlog.txt", "Saved map refused: its tile block is not whole.");
        return false;
    }
    // The objectives stand before the tile block in the file but can be checked only once there is
    // a map, which is why they were held in arrays. A side saved as zeros points at cell 0,0.
    for (int i = 0; i < 3; ++i) {
        if (!tileMap->GetCell(xs[i], ys[i])) {
            ScenarioLog("errorlog.txt", "Saved map refused: objective %d,%d off the map.", xs[i],
                        ys[i]);
            return false;
        }
        sides[i]->SetPoint(xs[i], ys[i], weights[i]);
    }
    WriteLogLine("eventlog.txt", "   Reading object data...");
    // Ids left over from an earlier reading would otherwise be linked to the objects of this map.
    seenSetFixups.clear();
    targetFixups.clear();
    germansLoaded = false;
    if (!LoadObjectsFromSavedFile(reader, static_cast<i32>(header.objectCount))) {
        return false;
    }
    RelinkLoadedObjects();
    if (!tileMap) {
        return false; // a carrier cycle refused the file
    }
    // Sightings and weapons are stored as ids, so they can be resolved only now that each object
    // is in the table.
    LoadSeenSets();
    LoadTargets();
    if (germansLoaded && saveGame) {
        saveGame->events.eventFlags |= EventFlag::kGermansOnMap;
    }
    // Done while the objects still have the ids they had in the file; the moves below can change
    // them.
    RestoreCurrentPlayer();
    const std::vector<SightPair> sights = SightsOfPlayerSoldiers();
    // A map saved with Limbo included also holds soldiers who belong elsewhere. Sending all of the
    // player's men out and fetching back only those of this map sorts them out.
    MovePCSoldiersToLimbo();
    MovePCSoldiersFromLimbo(false);
    RestoreSights(sights);
    // Last, because the moves above take soldiers out of the turn queue.
    RebuildTurnQueue();
    return true;
}

namespace {

// The loaders: each builds its object, lets it read its record and files it into the map.
using Loader = Object* (*)(Scenario* s, ByteReader& in);

// Returns either a fully read object, which the caller then owns, or null with nothing left
// behind. Null makes LoadObjectsFromSavedFile refuse the map.
template <class T> T* ReadRecord(ByteReader& in) {
    T* object = new T();
    if (!object->Load(in)) {
        delete object;
        return nullptr;
    }
    return object;
}

void Look(SpriteObject* object, Gef* image) {
    SetSpriteLook(object, image, false);
}

Object* LoadLetter(Scenario*, ByteReader& in) {
    return ReadRecord<LettersOrders>(in);
}

Object* LoadMissionMarker(Scenario* s, ByteReader& in) {
    MissionMarker* marker = ReadRecord<MissionMarker>(in);
    if (marker) {
        // The marker gets no sprite; it is reached through triggerList and the object table.
        s->triggerList.Append(marker);
    }
    return marker;
}

Object* LoadSpecialEventMarker(Scenario* s, ByteReader& in) {
    SpecialEventMarker* marker = ReadRecord<SpecialEventMarker>(in);
    // Markers numbered 27 or more are kept in the table but not among the triggers. Placement can
    // make such numbers: code 1018 gives event 27.
    if (marker && marker->eventNumber < 27) {
        s->triggerList.Append(marker);
    }
    return marker;
}

// The offset moves a variant to its place among the 16 frame sets: bush variant 2 with offset 3
// uses set 5. The range is tested before the array is indexed and before the object is placed, so
// a refused one can be deleted without being in any list.
template <class T> Object* LoadFoliage(Scenario* s, ByteReader& in, i32 offset) {
    T* foliage = ReadRecord<T>(in);
    if (!foliage) {
        return nullptr;
    }
    const i32 set = foliage->foliageVariant + offset;
    if (set < 0 || set >= 16) {
        ScenarioLog("errorlog.txt", "Foliage record with frame set %d refused.", set);
        delete foliage;
        return nullptr;
    }
    Look(foliage, &s->foliageFrames[set]);
    s->spriteRenderer.Place(foliage);
    return foliage;
}

Object* LoadBush(Scenario* s, ByteReader& in) {
    return LoadFoliage<BushSprite>(s, in, 3);
}
Object* LoadTreeShadow(Scenario* s, ByteReader& in) {
    return LoadFoliage<TShadSprite>(s, in, 0);
}
Object* LoadTree(Scenario* s, ByteReader& in) {
    return LoadFoliage<TreeSprite>(s, in, 0);
}

Object* LoadEquipmentItem(Scenario* s, ByteReader& in) {
    EquipmentItem* item = ReadRecord<EquipmentItem>(in);
    if (item) {
        Look(item, &s->itemFrames[1]);
        // An item lying on the map is drawn like one placed by a scenario file.
        if (item->GetTileX() != -1) {
            s->spriteRenderer.Place(item);
        }
    }
    return item;
}

template <class T> Object* LoadItem(Scenario* s, ByteReader& in) {
    T* item = ReadRecord<T>(in);
    if (item) {
        // The position from the record is kept aside and written back afterwards, so it survives
        // setting the look and zeroing the animation. A tile of -1 means the item is carried, and
        // then it is not drawn on the map.
        const i32 x = item->GetPixelX();
        const i32 y = item->GetPixelY();
        Look(item, &s->itemFrames[0]);
        item->groups[0].animation.SetX(0);
        item->groups[0].animation.SetY(0);
        item->pixelX = x;
        item->pixelY = y;
        if (item->GetTileX() != -1) {
            s->spriteRenderer.Place(item);
        }
    }
    return item;
}

Object* LoadClip(Scenario* s, ByteReader& in) {
    return LoadItem<AmmunitionClip>(s, in);
}
Object* LoadExplosive(Scenario* s, ByteReader& in) {
    return LoadItem<ExplosiveWeapon>(s, in);
}
Object* LoadFirearm(Scenario* s, ByteReader& in) {
    return LoadItem<ProjectileWeapon>(s, in);
}

Object* LoadBag(Scenario* s, ByteReader& in) {
    EquipmentBag* bag = ReadRecord<EquipmentBag>(in);
    if (bag) {
        // The look depends on the bag's own state, so it can be chosen only after the record is
        // read.
        SetSpriteLook(bag, &s->bagFrames[bag->LookIndex()], true);
        s->tmapObjectsList.Add(bag);
        s->spriteRenderer.Place(bag);
    }
    return bag;
}

Object* LoadVehicle(Scenario* s, ByteReader& in) {
    Vehicle* vehicle = ReadRecord<Vehicle>(in);
    if (!vehicle) {
        return nullptr;
    }
    // Worked out from the type: type 1 has one sprite group, the others two. It must be set before
    // the loop that prepares the groups.
    vehicle->groupCount = vehicle->vehicleType == 1 ? 1 : 2;
    for (i32 g = 0; g < vehicle->groupCount; ++g) {
        vehicle->SetGroupPack(&s->vehiclePack, static_cast<u32>(g));
        vehicle->SetGroupFrames(&s->vehicleFrames, static_cast<u32>(g));
        vehicle->groups[g].animation.SetSurface(Host().GetMapSurface());
        vehicle->groups[g].animation.SetClip(Host().GetMapClip());
    }
    vehicle->SetupSprite();
    // A vehicle out of action is still drawn, but it joins none of these lists and gets neither
    // side nor think routine.
    if (!vehicle->IsOutOfAction()) {
        s->livingObjectsList.Add(vehicle);
        // The type decides the list: type 0 goes with the French, the others with the Germans.
        // Either way germanAI runs it.
        if (vehicle->vehicleType == 0) {
            s->frenchObjectsList.Add(vehicle);
            if (!vehicle->IsVisible()) {
                s->hiddenObjectsList.Add(vehicle);
            }
        } else {
            s->germanObjectsList.Add(vehicle);
        }
        vehicle->ai = s->germanAI;
        vehicle->thinkRoutine = &AI::ThinkTank;
    }
    s->spriteRenderer.Place(vehicle);
    return vehicle;
}

Object* LoadSoldier(Scenario* s, ByteReader& in) {
    Soldier* soldier = ReadRecord<Soldier>(in);
    if (!soldier) {
        return nullptr;
    }
    SetSpritePackLook(soldier, &s->soldierPack, &s->soldierFrames, true);
    s->spriteRenderer.Place(soldier);
    // Being alive and being fit are separate: a man who is out of action but not dead is in
    // livingObjectsList and, further down, in tmapObjectsList as well.
    if ((soldier->status & LivingStatus::kDead) == 0) {
        s->livingObjectsList.Add(soldier);
    }
    // Only a man who can act and has not surrendered gets a side list and an ai. The German test
    // comes first, then the player's, and whoever is left belongs to the third side.
    if (!soldier->IsOutOfAction() && (soldier->status & LivingStatus::kSurrendered) == 0) {
        if (soldier->IsGerman()) {
            s->germanObjectsList.Add(soldier);
            soldier->ai = s->germanAI;
            germansLoaded = true;
        } else if (soldier->IsPlayerControlled()) {
            s->usObjectsList.Add(soldier);
            soldier->ai = s->usAI;
        } else {
            s->frenchObjectsList.Add(soldier);
            soldier->ai = s->thirdAI;
            if (!soldier->IsVisible()) {
                s->hiddenObjectsList.Add(soldier);
            }
        }
    } else {
        s->tmapObjectsList.Add(soldier);
        if (!soldier->IsVisible()) {
            s->hiddenObjectsList.Add(soldier);
        }
    }
    soldier->SetupSprite();
    return soldier;
}

Object* LoadSmoke(Scenario* s, ByteReader& in) {
    Smoke* smoke = ReadRecord<Smoke>(in);
    if (smoke) {
        smoke->SetupSprite();
        s->spriteRenderer.Place(smoke);
        // Smoke is entered in the active set as well as in smokeSet, besides being drawn.
        s->activeObjectsList.Add(smoke);
        s->smokeSet.Add(smoke);
    }
    return smoke;
}

Object* LoadCow(Scenario* s, ByteReader& in) {
    // The cow's constructor draws before its record is read.
    Cow* cow = new Cow(0, 1, 1);
    if (!cow->Load(in)) {
        delete cow;
        return nullptr;
    }
    SetSpritePackLook(cow, &s->cowPack, &s->cowFrames, true);
    cow->SetupSprite();
    // Tested before the check below, so an unseen cow that is out of action is still in the hidden
    // list.
    if (!cow->IsVisible()) {
        s->hiddenObjectsList.Add(cow);
    }
    if (!cow->IsOutOfAction()) {
        s->livingObjectsList.Add(cow);
        cow->ai = s->thirdAI;
        cow->thinkRoutine = &AI::ThinkGraze;
    }
    s->spriteRenderer.Place(cow);
    return cow;
}

Object* LoadStatic(Scenario* s, ByteReader& in) {
    StaticObject* object = ReadRecord<StaticObject>(in);
    if (!object) {
        return nullptr;
    }
    if (object->staticType == StaticObject::kParachuteType) {
        // A variant without a chute set of its own gives a negative number and uses set 4. At tile
        // 10 the picture starts at pixel 312, not 320.
        const i32 set = StaticObject::ChuteSet(object->variant);
        Look(object, &s->chuteFrames[set < 0 ? 4 : set]);
        // Drawn up and left of its cell; the tile stays, so a map saved again keeps it there.
        object->pixelX = object->GetTileX() * 32 - 8;
        object->pixelY = object->GetTileY() * 32 - 8;
    } else {
        object->SetupSprite();
    }
    if (!object->IsVisible()) {
        s->hiddenObjectsList.Add(object);
    }
    // Types from 12 up are drawn and kept in the table but not entered in staticObjectsList.
    if (object->staticType < 12) {
        s->staticObjectsList.Add(object);
    }
    s->spriteRenderer.Place(object);
    ScenarioLog("loadlog.txt", "Loading static object %d: (%d,%d,%d).", object->GetId(),
                object->GetTileX(), object->GetTileY(), object->GetTileZ());
    return object;
}

// The type byte comes straight from the file, so an unknown value must give null, which the caller
// turns into a refusal.
Loader LoaderOf(u8 type) {
    switch (type) {
    case ObjectType::kLetter:
        return LoadLetter;
    case ObjectType::kMissionMarker:
        return LoadMissionMarker;
    case ObjectType::kSpecialEventMarker:
        return LoadSpecialEventMarker;
    case ObjectType::kBush:
        return LoadBush;
    case ObjectType::kTreeShadow:
        return LoadTreeShadow;
    case ObjectType::kEquipmentItem:
        return LoadEquipmentItem;
    case ObjectType::kTree:
        return LoadTree;
    case ObjectType::kAmmunitionClip:
        return LoadClip;
    case ObjectType::kEquipmentBag:
        return LoadBag;
    case ObjectType::kExplosiveWeapon:
        return LoadExplosive;
    case ObjectType::kProjectileWeapon:
        return LoadFirearm;
    case ObjectType::kVehicle:
        return LoadVehicle;
    case ObjectType::kSoldier:
        return LoadSoldier;
    case ObjectType::kSmoke:
        return LoadSmoke;
    case ObjectType::kCow:
        return LoadCow;
    case ObjectType::kStaticObject:
        return LoadStatic;
    default:
        return nullptr;
    }
}

} // namespace

// Each object is complete in itself afterwards but not yet linked to its carrier or cell. On
// failure the objects read so far stay in the table for the caller to remove.
bool Scenario::LoadObjectsFromSavedFile(ByteReader& reader, i32 count) {
    WriteLogLine("loadlog.txt", "Entering Scenario::LoadObjectsFromSavedFile.");
    for (i32 i = 0; i < count; ++i) {
        const u8 type = reader.U8();
        if (reader.Failed()) {
            WriteLogLine("errorlog.txt", "Saved map refused: it ends before its last object.");
            return false;
        }
        const Loader loader = LoaderOf(type);
        if (!loader) {
            ScenarioLog("errorlog.txt", "Saved map refused: object type %d has no loader.", type);
            return false;
        }
        Object* object = loader(this, reader);
        if (!object) {
            ScenarioLog("errorlog.txt",
                        "Saved map refused: object record %d of type %d is short "
                        "or out of range.",
                        i, type);
            return false;
        }
        const u16 id = object->GetId();
        // An id that is already taken would push the earlier object out of the table, and nothing
        // could reach it by id any more.
        if (id >= kObjectTableSize || objectTable[id]) {
            ScenarioLog("errorlog.txt",
                        "Saved map refused: object id %u out of range or used "
                        "twice.",
                        id);
            // The loader has already entered the object in lists; deleting it without this would
            // leave dead pointers there.
            DropFromLists(object);
            delete object;
            return false;
        }
        objectTable[id] = object;
    }
    WriteLogLine("loadlog.txt", "Leaving Scenario::LoadObjectsFromSavedFile.");
    return true;
}

// Works in two passes, the check for carrier cycles first and then the linking. Since all objects
// are in the table by now, a carrier may have a higher id than what it carries.
void Scenario::RelinkLoadedObjects() {
    // A carrier chain that comes back to where it started would make objects contain
    // themselves: such a file is refused.
    for (i32 id = 0; id < kObjectTableSize; ++id) {
        Object* object = objectTable[id];
        if (!object || object->containerId == kNoObjectId || object->GetTileX() != -1) {
            continue;
        }
        i32 steps = 0;
        u16 carrier = object->containerId;
        // The step limit is for a chain that runs into a cycle without being part of it. With 5
        // carried by 6, 6 by 7 and 7 by 6, the walk from 5 never meets 5 again and ends at the
        // limit; the cycle is found when the outer loop reaches 6.
        while (carrier < kObjectTableSize && objectTable[carrier] && steps <= kObjectTableSize) {
            if (carrier == id) {
                ScenarioLog("errorlog.txt", "Saved map refused: object %d carries itself.", id);
                // This also takes the tile map away, which is how LoadFromSavedMap learns of the
                // refusal.
                Empty();
                return;
            }
            Object* next = objectTable[carrier];
            if (next->containerId == kNoObjectId || next->GetTileX() != -1) {
                break;
            }
            carrier = next->containerId;
            ++steps;
        }
    }
    for (i32 id = 0; id < kObjectTableSize; ++id) {
        Object* object = objectTable[id];
        if (!object) {
            continue;
        }
        // The object starts with no container. It keeps none if its carrier is missing or cannot
        // hold things, or if the record has both a carrier and a tile, or neither.
        object->SetContainer(nullptr);
        if (object->containerId != kNoObjectId && object->GetTileX() == -1) {
            if (object->containerId >= kObjectTableSize) {
                continue;
            }
            Object* carrier = objectTable[object->containerId];
            if (!carrier || !(carrier->IsContainer() || carrier->IsSpriteContainer())) {
                continue;
            }
            object->MoveToContainer(carrier);
            // Lying in the gun is not enough: the gun must also be told that this clip is the
            // loaded one.
            if (object->IsAmmunitionClip() && carrier->IsProjectileWeapon()) {
                static_cast<ProjectileWeapon*>(carrier)->LoadClip(
                    static_cast<AmmunitionClip*>(object));
            }
        } else if (object->containerId == kNoObjectId && object->GetTileX() != -1) {
            object->MoveToContainer(tileMap->GetCell(object->GetTileX(), object->GetTileY()));
        }
    }
}

// The queue is a flat run of ids in which -1 announces the next watcher. The run -1, 12, 40, 41,
// -1, 15, 40 means that 12 sees 40 and 41, and 15 sees 40. Ids before the first -1 have no watcher
// and are dropped.
void Scenario::LoadSeenSets() {
    LivingObject* owner = nullptr;
    while (!seenSetFixups.empty()) {
        const i16 id = seenSetFixups.front();
        seenSetFixups.pop_front();
        if (id == -1) {
            // A closing -1 with no id behind it ends the reading.
            if (seenSetFixups.empty()) {
                break;
            }
            const i16 ownerId = seenSetFixups.front();
            seenSetFixups.pop_front();
            Object* object = GetObject(ownerId);
            // If the watcher is missing or not a living object, owner becomes null; the ids that
            // follow are still taken off the queue but go to nobody.
            owner =
                object && object->IsLivingObject() ? static_cast<LivingObject*>(object) : nullptr;
            continue;
        }
        Object* seen = GetObject(id);
        if (owner && seen) {
            owner->spottedSet.Add(seen);
        }
    }
}

// The queue holds pairs of soldier id and weapon id: 12, 57 puts object 57 into the hand of
// soldier 12, and 12, -1 leaves his hand empty. Both ids are taken off before the soldier is
// checked, so a bad one does not shift the pairs behind it.
void Scenario::LoadTargets() {
    while (targetFixups.size() >= 2) {
        const i16 soldierId = targetFixups.front();
        targetFixups.pop_front();
        const i16 weaponId = targetFixups.front();
        targetFixups.pop_front();
        Object* object = GetObject(soldierId);
        if (!object || !object->IsLivingObject()) {
            continue;
        }
        static_cast<LivingObject*>(object)->SetWeaponInHand(weaponId == -1 ? nullptr
                                                                           : GetObject(weaponId));
    }
    // A single id without its partner is thrown away.
    targetFixups.clear();
}
