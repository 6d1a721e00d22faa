// The moves between the map and Limbo.
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/campaign.h"
#include "model/scenario/limbo.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "model/scenario/scenario_internal.h"

#include <vector>

// Keeps the list of objects that are off the map and moves living objects between it and the map.
// Leaving goes through DetachFromMap, which takes the object out of the scenario's lists and frees
// the table entries of it and its load; the caller then drops its side and sightings and appends
// it here. Coming back means new ids, a free cell and fresh list membership. Because that trip
// wipes sightings, code that sends soldiers out and straight back takes SightsOfPlayerSoldiers
// first and hands the result to RestoreSights last.
GPDoubleLinkedList<Object> Limbo;

namespace {

// Everything a carrier holds, at every level (a gun's clip, a bag's contents), in list order.
void CollectCarried(Object* carrier, std::vector<Object*>* out) {
    const GPDoubleLinkedList<Object>* contents = nullptr;
    if (carrier->IsSpriteContainer()) {
        contents = &static_cast<SpriteContainer*>(carrier)->contents;
    }
    if (!contents) {
        return;
    }
    for (Object* item : *contents) {
        out->push_back(item);
        // The item goes in before its own contents, so a gun is followed directly by its clip.
        CollectCarried(item, out);
    }
}

} // namespace

// Gathers the pointers into a vector before deleting, so that no list is walked while its members
// are destroyed. A soldier with a loaded gun is stored as gun, clip, soldier; walking backwards
// deletes soldier, clip, gun, so nested items go before the item that holds them.
void DeleteLimboMembers() {
    std::vector<Object*> collected;
    for (Object* member : Limbo) {
        CollectCarried(member, &collected);
        collected.push_back(member);
    }
    Limbo.Forget();
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
        Object* object = *it;
        // The global pointer must not outlive the object it points to.
        if (object == currentPlayer) {
            currentPlayer = nullptr;
        }
        // The link is cut first because the carrier may already be gone: the soldier is deleted
        // before his gun.
        object->SetContainer(nullptr);
        delete object;
    }
}

// Takes an object that leaves the map out of every list and set it may be in (the active set
// through the finished stack, as the frame update does) and out of the table with everything
// it carries.
void Scenario::DetachFromMap(LivingObject* object) {
    // Only a cell is left here; an object inside another carrier keeps its container.
    if (object->GetContainer() && object->GetContainer()->IsCell()) {
        object->MoveToContainer(nullptr);
    }
    spriteRenderer.Remove(object);
    livingObjectsList.Remove(object);
    turnQueue.Remove(object);
    usObjectsList.Detach(object);
    germanObjectsList.Detach(object);
    frenchObjectsList.Detach(object);
    hiddenObjectsList.Detach(object);
    tmapObjectsList.Detach(object);
    if (activeObjectsList.Contains(object)) {
        finishedObjects.Push(object);
    }
    for (AI* side : {usAI, germanAI, thirdAI}) {
        if (side) {
            side->spotted.Remove(object);
        }
    }
    // The object itself has left this list by now, so its own spottedSet is untouched; both
    // callers flush it themselves.
    for (LivingObject* living : livingObjectsList) {
        living->spottedSet.Remove(object);
    }
    std::vector<Object*> carried;
    CollectCarried(object, &carried);
    for (Object* item : carried) {
        const u16 itemId = item->GetId();
        // Cleared only while the entry still holds this very item, since the id may by then belong
        // to another object.
        if (itemId < kObjectTableSize && objectTable[itemId] == item) {
            objectTable[itemId] = nullptr;
        }
        if (item->IsSpriteObject()) {
            spriteRenderer.Remove(item);
        }
    }
    const u16 id = object->GetId();
    if (id < kObjectTableSize && objectTable[id] == object) {
        objectTable[id] = nullptr;
    }
}

// Null is ignored. The object keeps its old id number in Limbo although the table entry is free,
// so that number must not be used to look it up.
void Scenario::MoveSoldierToLimbo(LivingObject* object) {
    if (!object) {
        return;
    }
    ScenarioLog("eventlog.txt", " ==> Moving single soldier %d to Limbo...", object->GetId());
    DetachFromMap(object);
    // This only logs; the object goes to Limbo all the same.
    if (livingObjectsList.Contains(object)) {
        WriteLogLine("eventlog.txt",
                     "Object remains in livingObjectsList when it should be in Limbo.");
    }
    object->ai = nullptr;
    object->spottedSet.Flush();
    Limbo.Append(object);
}

// Walks the table by index because DetachFromMap changes the lists and clears entries during the
// walk. Entries of carried goods that were cleared ahead of the index are passed over as empty.
void Scenario::MovePCSoldiersToLimbo() {
    for (i32 id = 0; id < kObjectTableSize; ++id) {
        Object* object = objectTable[id];
        if (!object || !object->IsSoldier()) {
            continue;
        }
        Soldier* soldier = static_cast<Soldier*>(object);
        if (!soldier->IsPlayerControlled()) {
            continue;
        }
        DetachFromMap(soldier);
        soldier->ai = nullptr;
        soldier->spottedSet.Flush();
        Limbo.Append(soldier);
    }
}

// With all set, each living object in Limbo is tried; otherwise only those whose mapId is the
// current map. One that finds no room stays and does not stop the others. Throughout the loop id
// is the next free table entry, or a value that makes the room test below fail.
void Scenario::MovePCSoldiersFromLimbo(bool all) {
    i32 id = NextFreeObjectId(0);
    WriteLogLine("loadlog.txt", all ? "Entering MovePCSoldiersFromLimbo, all==true."
                                    : "Entering MovePCSoldiersFromLimbo, all==false.");
    if (!tileMap) {
        return;
    }
    const i32 here = CurrentMapIndex();
    std::vector<Object*> returned;
    for (Object* object : Limbo) {
        if (!object->IsLivingObject()) {
            continue;
        }
        LivingObject* living = static_cast<LivingObject*>(object);
        if (!all && living->mapId != here) {
            ScenarioLog("loadlog.txt", "  Skipping soldier mapID==%d, currentmap==%d.",
                        living->mapId, here);
            continue;
        }
        std::vector<Object*> carried;
        CollectCarried(living, &carried);
        // Enough free entries for the man and all he carries, and a free cell to stand on;
        // otherwise he waits in Limbo.
        i32 free = 0;
        // Counts free entries from id upwards. A man with a gun and its clip needs 3: with 2 free
        // he stays, while a later man who carries nothing can still enter.
        for (i32 i = id < 0 ? kObjectTableSize : id; i < kObjectTableSize; ++i) {
            free += objectTable[i] == nullptr;
        }
        if (id < 0 || free < static_cast<i32>(carried.size()) + 1) {
            WriteLogLine("errorlog.txt", "Object table full: a soldier stays in Limbo.");
            continue;
        }
        // A negative tile is taken as 0, so the search still has a cell to start from.
        Cell* cell = tileMap->FindNearestFreeCell(
            tileMap->GetCell(living->GetTileX() < 0 ? 0 : living->GetTileX(),
                             living->GetTileY() < 0 ? 0 : living->GetTileY()));
        if (!cell) {
            ScenarioLog("errorlog.txt", "No free cell for soldier %d: he stays in Limbo.",
                        living->GetId());
            continue;
        }
        ScenarioLog("loadlog.txt", "  Loading soldier mapID==%d, currentmap==%d.", living->mapId,
                    here);
        Enter(living, id);
        if (living->IsSoldier()) {
            SetSpritePackLook(living, &soldierPack, &soldierFrames, true);
            living->ai = usAI;
        } else if (living->IsVehicle()) {
            for (i32 g = 0; g < living->groupCount && g < 2; ++g) {
                living->SetGroupPack(&vehiclePack, static_cast<u32>(g));
                living->SetGroupFrames(&vehicleFrames, static_cast<u32>(g));
                living->groups[g].animation.SetSurface(Host().GetMapSurface());
                living->groups[g].animation.SetClip(Host().GetMapClip());
            }
            living->ai = germanAI;
        }
        // The tile comes from the cell that was found, which may not be where he last stood, and
        // is set before the sprite is placed.
        living->MoveToContainer(cell);
        living->SetTileX(cell->GetTileX());
        living->SetTileY(cell->GetTileY());
        spriteRenderer.Place(living);
        // The dead get a table entry and a sprite but are not listed among the living.
        if ((living->status & LivingStatus::kDead) == 0) {
            livingObjectsList.Add(living);
            ScenarioLog("eventlog.txt", "  object %d added to livingObjectsList", living->GetId());
        }
        if (living->IsSoldier()) {
            if ((living->status & LivingStatus::kSurrendered) != 0) {
                tmapObjectsList.Add(living);
            } else if (!living->IsOutOfAction()) {
                usObjectsList.Add(living);
            }
        }
        if (living->IsVehicle()) {
            frenchObjectsList.Add(living);
            if (!living->IsVisible()) {
                hiddenObjectsList.Add(living);
            }
        }
        living->SetupSprite();
        WriteLogLine("loadlog.txt", "\tGraphics initialized, about to assign IDs to inventory.");
        // Each carried object at the next free id, a gun's clip right after its gun.
        for (Object* item : carried) {
            const i16 next = NextFreeObjectId(static_cast<i16>(id));
            if (next == kNoFreeObjectId) {
                break;
            }
            id = next;
            Enter(item, id);
        }
        const i16 next = NextFreeObjectId(static_cast<i16>(id));
        id = next;
        returned.push_back(living);
        // With no entry left, id becomes the table size, so the count for the next man starts past
        // the end, gives 0 and keeps him in Limbo.
        if (id < 0) {
            id = kObjectTableSize;
        }
    }
    // Taken out only now, because the loop above was still walking Limbo.
    for (Object* object : returned) {
        Limbo.Detach(object);
    }
}

// Each pair has either a watcher or a side, never both, and the seen object. It must be called
// before the soldiers leave, as leaving empties these sets.
std::vector<Scenario::SightPair> Scenario::SightsOfPlayerSoldiers() const {
    std::vector<SightPair> sights;
    auto isPlayerSoldier = [](const Object* o) {
        return o->IsSoldier() && static_cast<const Soldier*>(o)->IsPlayerControlled();
    };
    for (LivingObject* watcher : livingObjectsList) {
        for (Object* seen : watcher->spottedSet) {
            // One player soldier on either end is enough, since his trip would erase what he sees
            // as well as who sees him. Sightings between others are not disturbed and are left
            // out.
            if (isPlayerSoldier(watcher) || isPlayerSoldier(seen)) {
                sights.push_back({watcher, nullptr, seen});
            }
        }
    }
    for (AI* side : {usAI, germanAI, thirdAI}) {
        if (!side) {
            continue;
        }
        for (Object* seen : side->spotted) {
            if (isPlayerSoldier(seen)) {
                sights.push_back({nullptr, side, seen});
            }
        }
    }
    return sights;
}

// Objects are matched by pointer, so a soldier who returned under a new id is still found, while
// one who stayed in Limbo gets nothing back. The objects must still be alive, since their ids are
// read here.
void Scenario::RestoreSights(const std::vector<SightPair>& sights) {
    auto inTable = [this](const Object* o) {
        return o && o->GetId() < kObjectTableSize && objectTable[o->GetId()] == o;
    };
    for (const SightPair& pair : sights) {
        if (!inTable(pair.seen)) {
            continue;
        }
        if (pair.watcher) {
            if (inTable(pair.watcher)) {
                pair.watcher->spottedSet.Add(pair.seen);
            }
        } else if (pair.side) {
            pair.side->spotted.Add(pair.seen);
        }
    }
}
