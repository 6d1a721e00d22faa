/*
 * Builds a running scenario from a scenario file, keeps its objects registered and tears
 * everything down again. Loading goes from the file check to the ambush header, the AI records,
 * the tile map, the objects and at last the current player. The object table is what deletion
 * walks, while the lists, sets and queues only refer to the objects, so an object must leave them
 * before it is deleted. Soldiers in Limbo are held off the map and can outlast a scenario, which
 * is why teardown treats them and a current player among them separately.
 */
#include "model/scenario/scenario.h"

#include "base/bytes.h"
#include "engine/app/options.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/markers.h"
#include "model/objects/scenery.h"
#include "model/objects/smoke.h"
#include "model/objects/object.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/limbo.h"
#include "model/scenario/scenario_internal.h"
#include "model/scenario/scenario_file.h"
#include "model/scenario/scenario_host.h"

#include <cstdarg>
#include <cstring>
#include <vector>

Scenario* currentScenario = nullptr;
std::deque<i16> seenSetFixups;
std::deque<i16> targetFixups;

// Formats into a fixed buffer; vsnprintf cuts a longer message to 511 characters and still
// terminates it.
void ScenarioLog(const char* file, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    WriteLogLine(file, line);
}

// The rating decides and the object id breaks ties, as long as ids stay below 10000: rating 7 with
// id 25 gives 70025, and rating 8 with id 3 gives 80003.
i32 TurnOrderKey::operator()(const LivingObject* unit) const {
    const i16 rating = unit->attributes.GetTurnOrderRating();
    return static_cast<i32>(rating) * 10000 + static_cast<i32>(unit->GetId());
}

// ---- construction ---------------------------------------------------------------------------

void Scenario::CommonStart() {
    // Every member starts empty by its initialiser; the sprite renderer gets its grid.
    currentScenario = this;
    treeCount = 0;
    exitDirection = 0;
    missionStart = DDayTime{};
    for (Object*& entry : objectTable) {
        entry = nullptr;
    }
    spriteRenderer.Init(3, kMapRows);
    usAI = germanAI = thirdAI = nullptr;
}

// Runs only after the file has passed its check, so a file refused earlier leaves the three
// pointers null. Code that walks the sides must therefore test each one.
void Scenario::CreateAIRecords() {
    usAI = new AI();
    germanAI = new AI();
    thirdAI = new AI();
}

// A refused file throws nothing: the constructor returns early, and the object still exists and is
// still currentScenario. Callers have to find out by its state that nothing was loaded.
Scenario::Scenario(const char* path) {
    WriteLogLine("loadlog.txt", "Entering scenario constructor.");
    CommonStart();
    // The comparison is >= because the terminator needs a byte too; the strcpy below relies on
    // this test.
    if (!path || std::strlen(path) >= sizeof(scenarioFile)) {
        WriteLogLine("loadlog.txt", "Failed to open scenario file.");
        WriteLogLine("errorlog.txt", "Scenario file name of 256 characters or more refused.");
        return;
    }
    std::strcpy(scenarioFile, path);
    std::vector<u8> bytes;
    if (!ReadWholeFile(path, kMaxScenarioFileSize, &bytes)) {
        WriteLogLine("loadlog.txt", "Failed to open scenario file.");
        return;
    }
    ScenarioFileLayout layout;
    std::string reason;
    if (!CheckScenarioFile(bytes, &layout, &reason)) {
        ScenarioLog("errorlog.txt", "Scenario file %s refused: %s.", path, reason.c_str());
        WriteLogLine("loadlog.txt", "Failed to open scenario file.");
        return;
    }
    ByteReader reader(bytes);
    ReadAmbushHeaderFrom(reader);
    ambushSprung = 0;
    CreateAIRecords();
    if (!InitTileRenderer(reader, false)) {
        Empty();
        WriteLogLine("loadlog.txt", "Failed to open scenario file.");
        return;
    }
    // The object records are read from the offset the file check worked out, so their start does
    // not depend on where the map reader stopped.
    reader.Seek(layout.recordCountOffset);
    LoadObjectsFromScenarioFile(reader);
    RestoreCurrentPlayer();
    WriteLogLine("loadlog.txt", "Leaving scenario constructor.");
}

// The order matters. Limbo members let go of their cells while the cells still exist, because the
// test for a cell reads the container itself. The objects go next, and only then the tile map and
// the AI records they may point to.
Scenario::~Scenario() {
    // Soldiers held off the map keep no references into this map.
    for (Object* member : Limbo) {
        ForgetMapReferences(member);
    }
    DeleteAllObjects();
    delete tileMap;
    tileMap = nullptr;
    DestroyImages();
    ReleaseSpritePacks();
    delete usAI;
    delete germanAI;
    delete thirdAI;
    usAI = germanAI = thirdAI = nullptr;
    turnQueue.Flush();
    finishedObjects.Flush();
    blastCells.Flush();
    // A scenario built before this one is destroyed has already set the global to itself, and that
    // value must survive.
    if (currentScenario == this) {
        currentScenario = nullptr;
    }
    // A current player in Limbo is not deleted with the map, so the pointer is kept for him.
    // IsInLimbo only compares addresses and never reads through the pointer.
    if (currentPlayer && !IsInLimbo(currentPlayer)) {
        currentPlayer = nullptr;
    }
}

// Takes a partly loaded scenario back to an empty one after the map block was refused. Unlike the
// destructor it leaves the packs and frames alone, and currentScenario still points here.
void Scenario::Empty() {
    DeleteAllObjects();
    delete tileMap;
    tileMap = nullptr;
    delete usAI;
    delete germanAI;
    delete thirdAI;
    usAI = germanAI = thirdAI = nullptr;
    // DeleteAllObjects has emptied the object lists.
    blastCells.Flush();
    spriteRenderer.Init(3, kMapRows);
    tileRenderer.FreeLayers();
    treeCount = 0;
    // Both fixup queues are globals, so entries from an abandoned load would otherwise still be
    // there for the next one.
    seenSetFixups.clear();
    targetFixups.clear();
    if (currentPlayer && !IsInLimbo(currentPlayer)) {
        currentPlayer = nullptr;
    }
}

bool Scenario::IsInLimbo(const Object* object) {
    for (Object* member : Limbo) {
        if (member == object) {
            return true;
        }
    }
    return false;
}

// Cuts a surviving object's ties to a map about to be deleted. Only a cell is cleared as
// container, so an item held by something else stays where it is. The spotted set and the AI
// pointer go because they can refer to objects and records that this scenario deletes.
void Scenario::ForgetMapReferences(Object* member) {
    if (member->container && member->container->IsCell()) {
        member->SetContainer(nullptr);
    }
    if (member->IsSpriteObject()) {
        static_cast<SpriteObject*>(member)->LeaveDrawList();
    }
    if (member->IsLivingObject()) {
        LivingObject* living = static_cast<LivingObject*>(member);
        living->spottedSet.Flush();
        living->ai = nullptr;
    }
}

// ---- packs ----------------------------------------------------------------------------------

static const char* AnimPath(const char* name) {
    if (!gamePath) {
        return name;
    }
    return gamePath->Get(name, 2).Text();
}

void Scenario::LoadSpritePacks() {
    soldierPack.Open(AnimPath("soldiers.gpk"));
    itemsPack.Open(AnimPath("items.gpk"));
    foliagePack.Open(AnimPath("foliage.gpk"));
    bagPack.Open(AnimPath("mbags.gpk"));
    chutePack.Open(AnimPath("chute.gpk"));
    vehiclePack.Open(AnimPath("vehicles.gpk"));
    cowPack.Open(AnimPath("cows.gpk"));
    MakeSpriteFrames();
}

// A pack that is missing or holds fewer pictures than expected is no error here: the frames
// without a picture are simply not loaded. With one picture in the bag pack, only bagFrames[0] is
// filled.
void Scenario::MakeSpriteFrames() {
    for (u32 i = 0; i < 16; ++i) {
        if (foliagePack.IsOpen() && i < foliagePack.GetCount()) {
            foliageFrames[i].LoadFromPack(foliagePack, i);
        }
    }
    for (u32 i = 0; i < 2; ++i) {
        if (bagPack.IsOpen() && i < bagPack.GetCount()) {
            bagFrames[i].LoadFromPack(bagPack, i);
        }
    }
    for (u32 i = 0; i < 5; ++i) {
        if (chutePack.IsOpen() && i < chutePack.GetCount()) {
            chuteFrames[i].LoadFromPack(chutePack, i);
        }
    }
}

// Reads the map block in the saved or the scenario file format and builds the tile map on it.
// False means the block was unreadable or of a refused size; both are found before tileMap is
// created.
bool Scenario::InitTileRenderer(ByteReader& reader, bool savedMap) {
    tileRenderer.SetViewport(0, 0, 640, 352);
    tileRenderer.SetScroll(0, 0);
    tileRenderer.SetDrawTarget(Host().GetMapSurface());
    tileRenderer.SetScrollSpeed(16);
    // The tile picture belongs to the renderer class and not to one scenario, so it is loaded only
    // when none exists yet.
    if (!TileRenderer::GetTilePicture()) {
        tileRenderer.CreateTilePicture(1024, 5120);
        tileRenderer.LoadTilePicture(gamePath ? gamePath->Get("Zan.til", 5).Text()
                                              : "tiles\\Zan.til");
    }
    const bool read = savedMap ? tileRenderer.Load(reader) : tileRenderer.LoadMap(reader);
    if (!read) {
        return false;
    }
    const i32 columns = tileRenderer.GetColumns();
    const i32 rows = tileRenderer.GetRows();
    // Checked before the TileMap is made, since its dimensions come straight from the file.
    if (columns < 1 || columns > kMapColumns || rows < 1 || rows > kMapRows) {
        WriteLogLine("errorlog.txt", "Map block of a size outside 100 x 88 refused.");
        return false;
    }
    tileMap = new TileMap(columns, rows, static_cast<i16>(kTileTypeCount));
    tileMap->SetRenderer(&tileRenderer);
    std::vector<u8> terrain;
    ReadWholeFile(gamePath ? gamePath->Get("Zan.atr", 5).Text() : "tiles\\Zan.atr",
                  6 * kTileTypeCount, &terrain);
    if (!tileMap->LoadTileTable(terrain.data(), terrain.size())) {
        // Only logged: the cells are still set up and the function still returns true.
        WriteLogLine("errorlog.txt", "Tile attributes \"Zan.atr\" missing or short.");
    }
    tileMap->InitCells(tileRenderer.layers[0]);
    LoadSpritePacks();
    if (itemsPack.IsOpen()) {
        itemFrames[0].LoadFromPack(itemsPack, 0);
        itemFrames[1].LoadFromPack(itemsPack, 1);
    }
    return true;
}

void Scenario::ReleaseSpritePacks() {
    soldierPack.Close();
    itemsPack.Close();
    foliagePack.Close();
    bagPack.Close();
    chutePack.Close();
    vehiclePack.Close();
    cowPack.Close();
}

void Scenario::DestroyImages() {
    soldierFrames.Free();
    for (Gef& frames : itemFrames) {
        frames.Free();
    }
    for (Gef& frames : foliageFrames) {
        frames.Free();
    }
    vehicleFrames.Free();
    for (Gef& frames : bagFrames) {
        frames.Free();
    }
    for (Gef& frames : chuteFrames) {
        frames.Free();
    }
    cowFrames.Free();
}

// ---- the table and the lists ----------------------------------------------------------------

i16 Scenario::NextFreeObjectId(i16 start) const {
    // A negative start counts as 0. The search runs upwards only and does not wrap, so free places
    // below start are not found.
    for (i32 id = start < 0 ? 0 : start; id < kObjectTableSize; ++id) {
        if (!objectTable[id]) {
            return static_cast<i16>(id);
        }
    }
    return static_cast<i16>(kNoFreeObjectId);
}

Object* Scenario::GetObject(i32 id) const {
    if (id < 0 || id >= kObjectTableSize) {
        return nullptr;
    }
    return objectTable[id];
}

// Refuses a taken place instead of replacing its object. On false nothing has changed, neither the
// table nor the object's id, and the caller still has to deal with the object.
bool Scenario::Enter(Object* object, i32 id) {
    if (id < 0 || id >= kObjectTableSize || objectTable[id]) {
        return false;
    }
    objectTable[id] = object;
    object->SetId(static_cast<u16>(id));
    return true;
}

// Moves id to the next free place above it: from 4, with 5 and 6 taken and 7 free, it becomes 7.
// On failure id is set to the table size, which Enter refuses and which makes every further call
// fail as well.
bool Scenario::AdvanceId(i32& id) const {
    const i16 next = NextFreeObjectId(static_cast<i16>(id + 1 < kObjectTableSize ? id + 1 : 0));
    if (id + 1 >= kObjectTableSize || next == kNoFreeObjectId) {
        WriteLogLine("errorlog.txt", "Object table full: the object is not made.");
        id = kObjectTableSize;
        return false;
    }
    id = next;
    return true;
}

void Scenario::DeleteAllObjects() {
    // Every list, set and queue only refers to the objects: empty them all first, so that no
    // walk meets a deleted object, then delete the table's entries in ascending order.
    livingObjectsList.Flush();
    germanObjectsList.Forget();
    usObjectsList.Forget();
    frenchObjectsList.Forget();
    hiddenObjectsList.Forget();
    tmapObjectsList.Forget();
    staticObjectsList.Forget();
    activeObjectsList.Flush();
    finishedObjects.Flush();
    turnQueue.Flush();
    triggerList.Forget();
    treeList.Forget();
    smokeSet.Flush();
    for (AI* side : {usAI, germanAI, thirdAI}) {
        if (side) {
            side->spotted.Flush();
        }
    }
    for (i32 id = 0; id < kObjectTableSize; ++id) {
        Object* object = objectTable[id];
        if (!object) {
            continue;
        }
        // The place is emptied before the delete, so a lookup made during destruction cannot
        // return the dying object.
        objectTable[id] = nullptr;
        if (object == currentPlayer) {
            currentPlayer = nullptr;
        }
        if (object->IsSpriteObject()) {
            spriteRenderer.Remove(object);
        }
        delete object;
    }
}

// Must run while the object is still alive, since it asks for the object's type. It does not touch
// the object table; the caller empties that place, as DeleteSmoke does.
void Scenario::DropFromLists(Object* object) {
    if (object->IsLivingObject()) {
        LivingObject* living = static_cast<LivingObject*>(object);
        livingObjectsList.Remove(living);
        turnQueue.Remove(living);
    }
    germanObjectsList.Detach(object);
    usObjectsList.Detach(object);
    frenchObjectsList.Detach(object);
    hiddenObjectsList.Detach(object);
    tmapObjectsList.Detach(object);
    if (object->IsSpriteObject()) {
        SpriteObject* sprite = static_cast<SpriteObject*>(object);
        activeObjectsList.Remove(sprite);
        spriteRenderer.Remove(object);
    }
    if (object->IsStaticObject()) {
        staticObjectsList.Detach(static_cast<StaticObject*>(object));
    }
    if (object->IsTrigger()) {
        triggerList.Detach(static_cast<Trigger*>(object));
    }
    if (object->IsTree()) {
        treeList.Detach(static_cast<TreeSprite*>(object));
    }
    if (object->IsSmoke()) {
        smokeSet.Remove(static_cast<Smoke*>(object));
    }
    // Nothing else keeps a pointer to a deleted object: every side's spotted sets and every
    // living object's let it go.
    for (AI* side : {usAI, germanAI, thirdAI}) {
        if (side) {
            side->spotted.Remove(object);
        }
    }
    // A living object has already left livingObjectsList at this point, so the walk meets only the
    // others.
    for (LivingObject* living : livingObjectsList) {
        living->spottedSet.Remove(object);
        if (living->weaponInHand == object) {
            living->weaponInHand = nullptr;
        }
    }
}

// Takes an object off the map without deleting it. Its table place is not cleared here, so
// GetObject can still find it by id.
void Scenario::RemoveObject(Object* object) {
    if (!object) {
        return;
    }
    if (object->IsLivingObject()) {
        livingObjectsList.Remove(static_cast<LivingObject*>(object));
    }
    germanObjectsList.Detach(object);
    usObjectsList.Detach(object);
    tmapObjectsList.Detach(object);
    if (object->IsSpriteObject()) {
        activeObjectsList.Remove(static_cast<SpriteObject*>(object));
        spriteRenderer.Remove(object);
    }
    object->RemoveFromContainer();
}

void Scenario::RemoveObjectById(i16 id) {
    RemoveObject(GetObject(id));
}

void Scenario::PlaceObject(Object* object, i32 x, i32 y, i32 z) {
    if (!object) {
        return;
    }
    if (object->IsLivingObject()) {
        livingObjectsList.Add(static_cast<LivingObject*>(object));
    }
    if (object->IsSpriteObject()) {
        // The position is set first because the renderer is handed only the object. The casts to
        // i8 hold for cells on the map, as larger maps than 100 x 88 are refused on loading.
        object->SetTileX(static_cast<i8>(x));
        object->SetTileY(static_cast<i8>(y));
        object->SetTileZ(static_cast<i8>(z));
        spriteRenderer.Place(object);
    }
    // Without a tile map the object is moved to no container.
    object->MoveToContainer(tileMap ? tileMap->GetCell(x, y) : nullptr);
}

// The clouds are copied to a stack first, because DeleteSmoke removes each from smokeSet and would
// change the set during the walk.
void Scenario::ClearSmoke() {
    GenStack<Smoke*> stack;
    for (Smoke* smoke : smokeSet) {
        stack.Push(smoke);
    }
    while (!stack.IsEmpty()) {
        Smoke* smoke = stack.Pop();
        DeleteSmoke(smoke);
    }
}

void Scenario::DeleteSmoke(Smoke* smoke) {
    // Ten ageing steps at most: a cloud is gone by then.
    for (int step = 0; step <= Smoke::kLifetime && smoke->Age(); ++step) {
    }
    smokeSet.Remove(smoke);
    activeObjectsList.Remove(smoke);
    const u16 id = smoke->GetId();
    // The place is emptied only when it really holds this cloud; under the same id it could hold
    // another object, which must stay registered.
    if (id < kObjectTableSize && objectTable[id] == smoke) {
        objectTable[id] = nullptr;
    }
    DropFromLists(smoke);
    delete smoke;
}

// One shared bit is enough for a match, so a mask of several flags asks for any of them, and a
// mask of 0 finds nobody.
bool Scenario::FindUsSoldierWithFlag(u8 mask) const {
    for (Object* object : usObjectsList) {
        if (object->IsLivingObject() &&
            (static_cast<LivingObject*>(object)->attributes.specialFlags & mask) != 0) {
            return true;
        }
    }
    return false;
}

// Fills the turn queue and picks who acts. With a saved id, units are popped until that one turns
// up; those ahead of him stay out, so play goes on with whoever follows him. Without one, the head
// of the queue acts.
void Scenario::RestoreCurrentPlayer() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        while (turnQueue.Pop()) {
        }
        for (LivingObject* living : livingObjectsList) {
            turnQueue.Insert(living);
        }
        const i16 savedId = saveGame ? saveGame->savedCurrentPlayerId : -1;
        if (savedId == -1) {
            currentPlayer = turnQueue.Pop();
            if (currentPlayer) {
                activeObjectsList.Add(currentPlayer);
            }
            break;
        }
        LivingObject* found = nullptr;
        while (LivingObject* popped = turnQueue.Pop()) {
            if (popped->GetId() == static_cast<u16>(savedId)) {
                found = popped;
                break;
            }
        }
        if (found) {
            currentPlayer = found;
            // A player found by its saved id takes part in the frame updates too.
            activeObjectsList.Add(currentPlayer);
            break;
        }
        WriteLogLine("errorlog.txt", "Could not locate saved currentPlayer.");
        // The failed search has emptied the queue. Clearing the saved id makes the second pass
        // refill it and take the first unit, so two passes are enough. saveGame cannot be null
        // here, because the id would then have been -1.
        saveGame->savedCurrentPlayerId = -1;
    }
    if (!currentPlayer) {
        return;
    }
    ScenarioHost& host = Host();
    if (currentPlayer->IsOutOfAction()) {
        host.EndCurrentTurn();
    }
    if (!host.IsLocalPlayersTurn()) {
        host.SetMouseModeBusy();
        host.SetRightButtonHandler(false);
        host.SetEndTurnOffered(false);
        host.SetContinueMoveOffered(false);
    } else {
        host.SetMouseModeDefault();
        host.SetRightButtonHandler(true);
        // Continuing a move and ending the turn exclude each other: a unit with a command carried
        // over is offered only the first, any other unit only the second.
        const bool carryOver = currentPlayer->GetCarryOverCommand() != nullptr;
        host.SetContinueMoveOffered(carryOver);
        host.SetEndTurnOffered(!carryOver);
    }
    host.ShowUnitInMainView(currentPlayer);
    host.RefreshInfoBar();
}

// Refills the queue from the units now on the map while keeping the current player if he is among
// them. Popping up to and including him leaves only the units due after him: with A, B, C, D in
// order and B current, C and D remain.
void Scenario::RebuildTurnQueue() {
    // A current player who is not on this map (one left in Limbo) gives way to the first unit.
    if (currentPlayer && !livingObjectsList.Contains(currentPlayer)) {
        currentPlayer = nullptr;
    }
    turnQueue.Flush();
    for (LivingObject* living : livingObjectsList) {
        turnQueue.Insert(living);
    }
    if (!currentPlayer) {
        currentPlayer = turnQueue.Pop();
    } else {
        while (LivingObject* popped = turnQueue.Pop()) {
            if (popped == currentPlayer) {
                break;
            }
        }
    }
    if (currentPlayer) {
        activeObjectsList.Add(currentPlayer);
    }
}
