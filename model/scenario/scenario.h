// The tactical map in memory: the object table indexed by object id (it owns every map object),
// the lists the turn flow, sight, the computer opponent and the drawing walk, the three side
// records, the tile map, the renderers and the sprite packs map objects draw from. One at a time,
// in currentScenario; built from a scenario file or from the saved map of the campaign's current
// map position.
#pragma once

#include "engine/display/gef.h"
#include "engine/display/gpk.h"
#include "engine/util/containers.h"
#include "engine/util/types.h"
#include "model/map/sprite_renderer.h"
#include "model/map/tile_renderer.h"
#include "model/scenario/ai.h"
#include "model/scenario/ddaytime.h"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

class AmmunitionClip;
class Cell;
class EquipmentBag;
class LivingObject;
class Object;
class Smoke;
class Soldier;
class SpriteObject;
class StaticObject;
class TileMap;
class TreeSprite;
class Trigger;
class Weapon;
class ByteReader;
class ByteWriter;

constexpr i32 kObjectTableSize = 10000;
constexpr i32 kNoFreeObjectId = -1;
// Map size every campaign map has, and the bounds the readers accept.
constexpr i32 kMapColumns = 100;
constexpr i32 kMapRows = 88;
constexpr u32 kTileTypeCount = 5120;

// The turn-order key: (i16) turn-order rating x 10000 + (u16) object id, highest first.
struct TurnOrderKey {
    i32 operator()(const LivingObject* unit) const;
};

// One placement record of a scenario file, 28 bytes.
struct PlacementRecord {
    i32 code = 0;
    i32 x = 0;
    i32 y = 0;
    i32 unused1 = 0;
    i32 unused2 = 0;
    i32 tileType = 0;
    i32 chance = 0;

    static constexpr u32 kSize = 28;
    bool Read(ByteReader& reader);
    void Write(ByteWriter& writer) const;
};

// The 16-byte header at the start of a scenario file.
struct ScenarioHeader {
    u32 unused1 = 0;
    u32 unused2 = 0;
    u32 ambushFlag = 0;  // 1: an ambush mission
    u32 ambushDelay = 0; // minutes

    static constexpr u32 kSize = 16;
};

// The 63-byte header of a saved map (and of the preparation screens' save files).
struct SaveGameHeader {
    u32 version = 0x00010100;
    u32 six = 6;
    u32 objectCount = 0;
    u8 exitDirection = 0;
    u32 ambush = 0;
    u32 ambushDelay = 0;
    u32 missionStartMinutes = 0;
    char description[31] = {};

    static constexpr u32 kSize = 63;
    static constexpr u32 kVersion = 0x00010100;
    bool Read(ByteReader& reader);
    void Write(ByteWriter& writer) const;
};

// The six scenario bag contents rows: counts per weapon type, clip type and equipment type.
struct BagContentsRow {
    u8 weapons[36];
    u8 clips[36];
    u8 equipment[22];
};
extern const BagContentsRow BagContentsTable[6];

// Fix-up queues filled while a saved map's objects load, emptied right after: the seen sets
// (-1, the owner's id, then the spotted ids) and the weapons in hand (soldier id, weapon id or
// -1).
extern std::deque<i16> seenSetFixups;
extern std::deque<i16> targetFixups;

class Scenario {
public:
    // From a scenario file.
    explicit Scenario(const char* path);
    // From the saved map of the campaign's current map.
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // True when the map was built (a tile map exists); false for the empty Scenario of a file
    // that was missing or refused.
    bool IsLoaded() const { return tileMap != nullptr; }

    // ---- the table and the lists ----
    // The first id at or after start whose entry is empty; kNoFreeObjectId when none is.
    i16 NextFreeObjectId(i16 start) const;
    // The object with that id; null for an empty entry or an id outside the table.
    Object* GetObject(i32 id) const;
    void DeleteAllObjects();
    void RemoveObject(Object* object);
    void RemoveObjectById(i16 id);
    void PlaceObject(Object* object, i32 x, i32 y, i32 z);
    void ClearSmoke();
    bool FindUsSoldierWithFlag(u8 mask) const;
    void RestoreCurrentPlayer();
    void RebuildTurnQueue();

    // ---- packs ----
    void LoadSpritePacks();
    void MakeSpriteFrames();
    // Sets up the tile renderer and lets it read its block (a scenario file's map block, or the
    // saved map's); then the tile map, the tile attributes, the cells, the sprite packs and
    // itemFrames. False when the block is refused.
    bool InitTileRenderer(ByteReader& reader, bool savedMap);
    void ReleaseSpritePacks();
    void DestroyImages();

    // ---- scenario file ----
    // Reads the 16-byte header at the reader's start and leaves the reader at offset 0.
    void ReadAmbushHeaderFrom(ByteReader& reader);
    void ReadAmbushHeader(FILE* file);
    // With the reader on the record count: reads the records, creates the objects, then lands
    // the stick or brings the company back.
    void LoadObjectsFromScenarioFile(ByteReader& reader);
    bool UnitsPresent() const;
    bool IsScn118() const;
    bool IsScn193() const;
    bool IsScn199() const;
    // Positions a reader anywhere in a scenario file on its record count; false when the file
    // is refused.
    bool SkipMapLayers(ByteReader& reader);
    bool SkipMapLayers(FILE* file);
    void CreateAmbushSoldiers(ByteReader& reader);
    void CreateAmbushSoldiers(FILE* file);
    // One record of the placement table: the code's row, its tests and its creator.
    void ApplyPlacementRecord(const PlacementRecord& record, i32& id);

    // ---- creators (the id counter by reference; each further object takes the next free id)
    Soldier* CreateSoldierFromFile(i32& id, FILE* soldierFile, i32 x, i32 y, i32 level,
                                   i32 soldierNumber);
    void CreateVehicle(i32& id, i32 x, i32 y, i32 level, i16 type);
    void CreateCow(i32& id, i32 x, i32 y, i16 type);
    void CreateStaticObject(i32& id, i32 x, i32 y, i16 type);
    void CreateWeapon(i32& id, i32 x, i32 y, i32 level, i16 type);
    void CreateEquipmentItem(i32& id, i32 x, i32 y, i32 level, i16 type);
    void CreateEquipmentBag(i32& id, i32 x, i32 y, i16 row);
    void CreateTree(i32& id, i32 x, i32 y, i32 level, i16 kind);
    void CreateBush(i32& id, i32 x, i32 y, i32 level, i16 kind);
    void CreateSpecialEventMarker(i32& id, i32 event, i32 x, i32 y);
    void CreateMissionMarker(i32& id, i32 act, i32 x, i32 y, bool flag);
    void CreateTrapMarker(i32& id, i32 x, i32 y, i32 level, i16 kind);
    Weapon* NewWeapon(i32& id, i32 spriteX, i32 spriteY, i32 ignored, i16 type);
    AmmunitionClip* NewAmmunitionClip(u16 id, u8 type);
    // Steps the counter to the next free entry after it; false (logged) when the table is full.
    bool AdvanceId(i32& id) const;

    // ---- saved map ----
    // Writes the objective records, the tile block and the objects after the header and name;
    // patches the count. False when a write failed.
    // The writer's steps after the header and name (which the caller has written at the
    // start of writer): objective records, tile block, objects; the count is patched at
    // offset 8.
    void SaveToFile(ByteWriter& writer, bool includeLimbo);
    static bool IsSavedObjectType(const Object* object);
    void WriteObject(ByteWriter& writer, Object* object);
    // False when a record is refused (the caller empties the Scenario).
    bool LoadObjectsFromSavedFile(ByteReader& reader, i32 count);
    void RelinkLoadedObjects();
    void LoadSeenSets();
    void LoadTargets();

    // ---- landing and Limbo ----
    void LandOrReturnCompany(i32& id);
    void PrepareLandingEffects();
    Soldier* CreateParatrooper(i32& id, i32 soldierNumber, i32 slot);
    void KillOnLanding(Soldier* soldier, i32 damage);
    bool CanPlaceParachute(i32 x, i32 y, i8 direction);
    void DropSupplyBag(i32& id, i32 bagSlot);
    void MoveSoldierToLimbo(LivingObject* object);
    void MovePCSoldiersToLimbo();
    void MovePCSoldiersFromLimbo(bool all);

    // ---- members, in the order of the record ----
    i32 treeCount = 0;
    Gef itemFrames[2];
    GPK itemsPack;
    Gef foliageFrames[16];
    Gef vehicleFrames;
    GPK vehiclePack;
    Gef bagFrames[2];
    GPK bagPack;
    Gef chuteFrames[5];
    GPK chutePack;
    Gef soldierFrames;
    GPK soldierPack;
    Gef cowFrames;
    GPK cowPack;
    u32 exitDirection = 0; // 0 none, 1 north, 2 east, 3 south, 4 west
    Object* objectTable[kObjectTableSize] = {};
    GOSet<LivingObject*> livingObjectsList{29};
    GPDoubleLinkedList<Object> germanObjectsList;
    GPDoubleLinkedList<Object> usObjectsList;
    GPDoubleLinkedList<Object> frenchObjectsList;
    GPDoubleLinkedList<Object> hiddenObjectsList;
    GPDoubleLinkedList<Object> tmapObjectsList;
    GPDoubleLinkedList<StaticObject> staticObjectsList;
    GOSet<SpriteObject*> activeObjectsList{29};
    GenStack<SpriteObject*> finishedObjects;
    GPPriorityQueue<LivingObject, TurnOrderKey> turnQueue;
    GPDoubleLinkedList<Trigger> triggerList;
    GPDoubleLinkedList<TreeSprite> treeList;
    GenStack<Cell*> blastCells;
    GOSet<Smoke*> smokeSet{29};
    AI* usAI = nullptr;
    AI* germanAI = nullptr;
    AI* thirdAI = nullptr;
    TileMap* tileMap = nullptr;
    TileRenderer tileRenderer;
    SpriteRenderer spriteRenderer;
    char scenarioFile[256] = {};
    u8 ambushMission = 0;
    DDayTime missionStart{};
    u32 ambushDelay = 0;
    u8 ambushSprung = 0;

    // "foliage.gpk", open while the map is.
    GPK foliagePack;

    // Puts an object into the table at id; false (nothing changes) when id is out of range or
    // the entry is in use.
    bool Enter(Object* object, i32 id);
    // Takes an object out of every list, set and queue of the map and out of every spotted set
    // and hand, before it is deleted.
    void DropFromLists(Object* object);
    // Ages a cloud away, takes it out of its sets and its table entry and deletes it.
    void DeleteSmoke(Smoke* smoke);
    static bool IsInLimbo(const Object* object);
    // Takes a living object that leaves the map out of every list and set it may be in (the
    // active set through the finished stack), off its cell and out of the table with everything
    // it carries.
    void DetachFromMap(LivingObject* object);

    // Who sees the company's soldiers and whom they see: a soldier in Limbo keeps no sight of
    // anything, so these are noted before the round trip through Limbo that a map's save or
    // load makes, and the pairs whose both ends are back in the table are restored after it.
    struct SightPair {
        LivingObject* watcher; // null for a side record's entry
        AI* side;
        Object* seen;
    };
    std::vector<SightPair> SightsOfPlayerSoldiers() const;
    void RestoreSights(const std::vector<SightPair>& sights);

private:
    void CommonStart();
    void CreateAIRecords();
    // Frees everything a refused file had built: objects, tile map, side records.
    void Empty();
    bool LoadFromSavedMap();
    // What a member of Limbo kept of a map that goes away: its cell, draw list, side record
    // and spotted set.
    static void ForgetMapReferences(Object* member);
    void LandingDamage(Soldier* soldier, i32 slot);
    bool FindOpenLandingCell(i32* x, i32* y);
};

extern Scenario* currentScenario;

// The campaign's current map index (map row x 6 + column); 0 without a campaign.
i32 CurrentMapIndex();
// "save\m%02d.tsm" of a map index.
std::string SavedMapPath(i32 mapIndex);
// A landing injury's body location 0..23 by the landing weights (23 when none is reached).
i32 DrawLandingHitLocation();
