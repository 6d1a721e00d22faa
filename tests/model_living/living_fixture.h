// A small map for the living objects: an empty Scenario with its three side records and a tile
// map of open ground, a host that records what the map objects ask of the tactical screen, the
// relay captured (every order sent is recorded and, unless told otherwise, applied), and the
// runtime's generator mirrored so a test can say which numbers the next draws give.
#pragma once

#include "engine/app/main_system.h"
#include "engine/display/animation.h"
#include "engine/display/gef.h"
#include "engine/display/gpk.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/cow.h"
#include "model/objects/items.h"
#include "model/objects/living_rules.h"
#include "model/objects/send_command.h"
#include "model/objects/traps.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "net/relay/game_events.h"
#include "platform/win32.h"
#include "test_helpers.h"
#include "tools/image_writers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace livingtest {

// Tiles of the test terrain table.
enum Tile : u16 { kOpen = 0, kWall = 1, kHedge = 2, kTall = 3, kOrchard = 4, kTileCount = 8 };

// Builds eight records of six bytes each, 48 in all. The size must fit the tile count given to
// TileMap in SetUp, or the table may not load.
inline std::vector<u8> TerrainTable() {
    std::vector<u8> t(kTileCount * 6, 0);
    // Record i begins at byte i * 6, so the tall tile, number 3, fills bytes 18 to 23. The last
    // two bytes are 50 for every tile.
    auto set = [&](u16 i, u8 cls, u8 vis, u8 sight, u8 move) {
        u8* r = &t[i * 6];
        r[0] = cls, r[1] = vis, r[2] = sight, r[3] = move, r[4] = 50, r[5] = 50;
    };
    // Every tile is made open ground first and four are then overwritten, so the order matters.
    // Tiles 5 to 7 stay open.
    for (u16 i = 0; i < kTileCount; ++i) {
        set(i, 0, 100, 0, 22);
    }
    set(kWall, 3, 100, 3, 0);
    set(kHedge, 2, 100, 2, 22);
    set(kTall, 1, 100, 1, 22);
    set(kOrchard, 4, 100, 8, 22);
    return t;
}

// The 32-bit runtime's generator, so the tests know what the next draws give.
class Draws {
public:
    // Seeds the game's generator (and this mirror) for the current calendar second.
    static void Seed(u32 seed) {
        // Only global state is set here. A test that wants to know the numbers builds its own
        // Draws from the same seed.
        randomSeedSecond = static_cast<i32>(crt::time(nullptr));
        crt::srand(seed);
    }
    explicit Draws(u32 seed) : state(seed) {}
    // Advances the state and uses its bits 16 to 30, then reduces them modulo n, which must not be
    // 0. Seed 1 gives the state 2745024, whose upper part is 41, so Next(100) returns 41.
    u32 Next(u32 n) {
        state = state * 214013u + 2531011u;
        return ((state >> 16) & 0x7FFF) % n;
    }
    // A seed whose first draw of Random(n) is value.
    static u32 SeedFor(u32 n, u32 value) {
        // Tries the seeds from 1 upwards without a limit, so value must be below n or the loop
        // does not end. SeedFor(100, 41) returns 1 at once.
        for (u32 s = 1;; ++s) {
            if (Draws(s).Next(n) == value) {
                return s;
            }
        }
    }
    // How many draws were taken since Seed(seed): the game's next number is compared with the
    // mirror's sequence.
    static int Consumed(u32 seed) {
        // Counting costs a draw of its own: it moves the game's generator on, so a second call
        // would report one more.
        const u32 next = static_cast<u32>(crt::rand());
        Draws d(seed);
        // The first match gives the count, so k is 0 when nothing was drawn. Past 64 steps the
        // result is -1, and if a number repeats in the sequence the smaller count wins.
        for (int k = 0; k < 64; ++k) {
            d.state = d.state * 214013u + 2531011u;
            if (((d.state >> 16) & 0x7FFF) == next) {
                return k;
            }
        }
        return -1;
    }
    u32 state;
};

// Answers the map objects' questions from fields a test can set, and counts or lists their
// requests so the test can compare them afterwards.
class RecordingHost final : public QuietHost {
public:
    // The host owns the effects passed to AddEffect and frees them only here, so a test can still
    // read them after the call that made them.
    ~RecordingHost() override {
        for (FixedAnimation* e : effects) {
            delete e;
        }
    }
    bool IsLocalPlayersTurn() const override { return localTurn; }
    bool IsTwoPlayerGame() const override { return twoPlayer; }
    void SetMouseModeBusy() override { ++busy; }
    void EndCurrentTurn() override { ++turnsEnded; }
    GGraphPrimitive* GetMapSurface() override { return nullptr; }
    const RECT* GetMapClip() override { return &clip; }
    void ScrollTo(i32 x, i32 y) override { scrolls.push_back({x, y}); }
    // Null until a test supplies an array. The index is not checked, so the array must cover every
    // index asked for and stay alive while the pointer is set.
    Gef* GetEffectFrames(i32 index) override {
        return effectFrames ? &effectFrames[index] : nullptr;
    }
    void AddEffect(FixedAnimation* effect) override { effects.push_back(effect); }
    void StartShotEffect() override { ++shotEffects; }
    void PlaySound(HostSound slot, i32 index) override {
        sounds.push_back({static_cast<i32>(slot), index});
    }
    void SetVisibility() override { ++visibilityUpdates; }
    void SetDeparturePending() override { ++departures; }
    Gef* GetVehicleEffectFrames(i32 facing) override {
        return flashFrames ? &flashFrames[facing] : nullptr;
    }
    void ShowEventStill(Object*, i32 still) override { stills.push_back(still); }
    void RestoreAfterStills() override { ++restores; }

    bool localTurn = true;
    bool twoPlayer = false;
    int busy = 0, turnsEnded = 0, shotEffects = 0, visibilityUpdates = 0, departures = 0,
        restores = 0;
    std::vector<std::pair<i32, i32>> scrolls;
    std::vector<std::pair<i32, i32>> sounds;
    std::vector<FixedAnimation*> effects;
    std::vector<i32> stills;
    Gef* effectFrames = nullptr; // 7 when set
    Gef* flashFrames = nullptr;  // 8 when set
    // Right and bottom are one less than the 640 by 352 viewport set in SetUp.
    RECT clip{0, 0, 639, 351};
};

// Every order sent in a test, in order.
struct SentOrder {
    i32 type;
    u16 objectId;
    Command command;
};
// A static inside an inline function gives one list for all source files that include this header.
// It outlives each test, so SetUp clears it.
inline std::vector<SentOrder>& Sent() {
    static std::vector<SentOrder> sent;
    return sent;
}
inline bool& ApplyOrders() {
    static bool apply = true;
    return apply;
}
// The order is recorded before it is applied, so one sent while this is being applied lands behind
// it. With ApplyOrders() false, orders are recorded and have no effect.
inline void RecordOrder(NetMessage* message) {
    Command c;
    c.SetFromMessage(*message);
    Sent().push_back({c.type, message->objectId, c});
    if (ApplyOrders()) {
        ApplyNetMessage(message);
    }
}

inline std::string DataPath(const std::string& relative) {
    return std::string(ZAN_DATA_DIR) + "/" + relative;
}

// Base of the living object tests. It creates no campaign; a test class that needs one sets
// saveGame itself, and TearDown deletes it.
class LivingWorld : public ::testing::Test {
protected:
    static constexpr i32 kWidth = 24;
    static constexpr i32 kHeight = 20;

    void SetUp() override {
        Sent().clear();
        ApplyOrders() = true;
        scenario = std::make_unique<Scenario>("no-such-map.scn");
        scenario->usAI = new AI();
        scenario->germanAI = new AI();
        scenario->thirdAI = new AI();
        scenario->tileRenderer.SetViewport(0, 0, 640, 352);
        // The layers must be allocated before InitCells below, which is handed layers[0].
        scenario->tileRenderer.AllocateLayers(kWidth, kHeight);
        scenario->tileRenderer.SetMapSize(kWidth, kHeight);
        scenario->tileMap = new TileMap(kWidth, kHeight, kTileCount);
        const std::vector<u8> table = TerrainTable();
        EXPECT_TRUE(scenario->tileMap->LoadTileTable(table.data(), table.size()));
        scenario->tileMap->InitCells(scenario->tileRenderer.layers[0]);
        scenario->tileMap->SetRenderer(&scenario->tileRenderer);
        // The stand-in data set, seen from the scratch directory.
        std::error_code ignored;
        // The result of linking is ignored here; if the packs cannot be reached, the Open calls
        // below report it.
        std::filesystem::create_directory_symlink(DataPath("anim"), "anim", ignored);
        std::filesystem::create_directory_symlink(DataPath("data"), "standin", ignored);
        if (scenario->soldierPack.Open("anim\\soldiers.gpk") < 0 ||
            scenario->vehiclePack.Open("anim\\vehicles.gpk") < 0 ||
            scenario->cowPack.Open("anim\\cows.gpk") < 0) {
            ADD_FAILURE() << "the stand-in packs are missing from " << ZAN_DATA_DIR;
        }
        SetScenarioHost(&host);
        gameEvents.SetApplyCallback(&RecordOrder);
        // With no send callback, orders only reach RecordOrder.
        gameEvents.SetSendCallback(nullptr);
        currentPlayer = nullptr;
        ResetLivingRules();
        SetTrapTriggered(0);
    }
    void TearDown() override {
        currentPlayer = nullptr;
        // The scenario goes while the host is still registered, so objects being destroyed can
        // still find it. The host is withdrawn next, before the member itself is destroyed.
        scenario.reset();
        SetScenarioHost(nullptr);
        gameEvents.SetApplyCallback(nullptr);
        delete saveGame;
        // Deleting a null campaign is harmless for tests that made none. The global is set to null
        // so the next test does not meet a dangling pointer.
        saveGame = nullptr;
        ResetLivingRules();
    }

    Cell* At(i32 x, i32 y) { return scenario->tileMap->GetCell(x, y); }
    void SetGround(i32 x, i32 y, u16 tile) { At(x, y)->SetTileType(tile); }

    // Gives the object a free id and puts it in the table under it. The id serves as an index
    // unchecked, so a free slot must exist.
    template <class T> T* Enter(T* object) {
        const i16 id = scenario->NextFreeObjectId(0);
        object->SetId(static_cast<u16>(id));
        scenario->objectTable[id] = object;
        return object;
    }
    void PutOn(Object* o, i32 x, i32 y) {
        o->SetTileX(static_cast<i8>(x));
        o->SetTileY(static_cast<i8>(y));
        o->SetTileZ(1);
        o->MoveToContainer(At(x, y));
    }
    // A soldier of a model on a cell, in a side list, with ratings 20/10/10/10/10 and morale 50.
    Soldier* AddSoldier(i32 x, i32 y, u8 model, GPDoubleLinkedList<Object>* side, u8 posture = 2) {
        Soldier* s = Enter(new Soldier());
        s->model = model;
        s->posture = posture;
        s->attributes.SetDefaults();
        // The nation follows the model, not the side list: model 0 gives nation 0 even for a man
        // in the French list.
        s->attributes.nation = model == 0 ? 0 : 1;
        s->attributes.morale = 50;
        s->groupCount = 1;
        s->groups[0].pack = &scenario->soldierPack;
        PutOn(s, x, y);
        // Without a side the soldier gets neither a list nor an AI here, but still enters
        // livingObjectsList below. Any list other than the US or German one gets thirdAI.
        if (side) {
            side->Append(s);
            s->ai = side == &scenario->usObjectsList       ? scenario->usAI
                    : side == &scenario->germanObjectsList ? scenario->germanAI
                                                           : scenario->thirdAI;
        }
        scenario->livingObjectsList.Add(s);
        return s;
    }
    // A carried item: a gun with a loaded clip, an explosive, an equipment item.
    ProjectileWeapon* GiveGun(Soldier* s, i32 type, u16 rounds = 30) {
        ProjectileWeapon* gun = Enter(new ProjectileWeapon(type));
        AmmunitionClip* clip = Enter(new AmmunitionClip(type));
        clip->SetRounds(rounds);
        // The gun goes to the soldier and the clip into the gun, so the clip is not a separate
        // item among the things he carries.
        gun->MoveToContainer(s);
        gun->LoadClip(clip);
        s->SetWeaponInHand(gun);
        return gun;
    }
    // The explosive is only carried; a test that wants it in hand calls SetWeaponInHand itself.
    ExplosiveWeapon* GiveExplosive(Soldier* s, i32 type) {
        ExplosiveWeapon* e = Enter(new ExplosiveWeapon(type));
        e->MoveToContainer(s);
        return e;
    }
    EquipmentItem* GiveItem(Soldier* s, i16 kind) {
        EquipmentItem* e = Enter(new EquipmentItem(kind));
        e->MoveToContainer(s);
        return e;
    }
    int CountSent(CommandType type) const {
        int n = 0;
        for (const SentOrder& o : Sent()) {
            n += o.type == static_cast<i32>(type);
        }
        return n;
    }
    // Returns the first order of the type, or null. The pointer leads into the vector of Sent(),
    // so the next recorded order may invalidate it.
    const SentOrder* FindSent(CommandType type) const {
        for (const SentOrder& o : Sent()) {
            if (o.type == static_cast<i32>(type)) {
                return &o;
            }
        }
        return nullptr;
    }

    // Declared first, so the scratch directory exists before the host and scenario and is removed
    // after them.
    TempDir dir;
    RecordingHost host;
    std::unique_ptr<Scenario> scenario;
};

// The bytes of frame i of an image sequence.
inline std::vector<u8> FrameBytes(const Gef& gef, u32 i) {
    const u32* offsets = gef.GetFrameOffsets();
    if (!offsets || i >= gef.GetFrameCount()) {
        return {};
    }
    const u8* start = gef.GetFrameData() + offsets[i];
    // A frame's length is not stored, so it has to be measured. The limit for that is the palette
    // when there is one, otherwise the end of the data.
    const u8* end = gef.GetPalette() ? gef.GetPalette() : gef.GetFrameData() + gef.size;
    const size_t available = static_cast<size_t>(end - start);
    const long used = Gef::MeasureFrame(start, available, gef.GetWidth(), gef.GetHeight());
    if (used <= 0) {
        return {};
    }
    return std::vector<u8>(start, start + used);
}
// The bytes of a one-frame still.
inline std::vector<u8> StillBytes(const Gef& still) {
    return FrameBytes(still, 0);
}

} // namespace livingtest
