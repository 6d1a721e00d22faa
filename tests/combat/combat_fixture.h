// A small map for the combat rules: an empty Scenario with its side records and a tile map of
// open ground with a few kinds of cover, a quiet recording host, every order posted through the
// relay recorded (and a wound applied at once, as the soldier's handler does), and a scripted
// source behind MainSystem::Random that hands out given numbers and records each n asked.
#pragma once

#include "engine/app/main_system.h"
#include "model/map/cell.h"
#include "model/map/sprite_renderer.h"
#include "model/map/tile_map.h"
#include "model/objects/cow.h"
#include "model/objects/items.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "net/relay/game_events.h"
#include "rules/combat/combat.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace combattest {

// Tiles of the test terrain table: class byte (high nibble the ground armour), visibility,
// sight flags, move flags.
enum Tile : u16 {
    kOpen = 0,
    kWall = 1,      // blocks sight
    kLowCover = 2,  // cover level 1
    kHighCover = 3, // cover level 2
    kBrush = 4,     // partial cover (flag 8)
    kHaze = 5,      // visibility 50
    kArmoured = 6,  // ground armour 1
    kRaised = 7,    // a height boundary (flag 4)
    kTileCount = 8
};

inline std::vector<u8> TerrainTable() {
    std::vector<u8> t(kTileCount * 6, 0);
    auto set = [&](u16 i, u8 cls, u8 vis, u8 sight, u8 move) {
        u8* r = &t[i * 6];
        r[0] = cls, r[1] = vis, r[2] = sight, r[3] = move, r[4] = 50, r[5] = 50;
    };
    for (u16 i = 0; i < kTileCount; ++i) {
        set(i, 0, 100, 0, 22);
    }
    set(kWall, 0, 100, 3, 0);
    set(kLowCover, 0, 100, 1, 22);
    set(kHighCover, 0, 100, 2, 22);
    set(kBrush, 0, 100, 8, 22);
    set(kHaze, 0, 50, 0, 22);
    set(kArmoured, 0x10, 100, 0, 22);
    set(kRaised, 0, 100, 4, 22);
    return t;
}

// The scripted numbers: each Random(n) takes the next given value (the fallback once they run
// out) and records n.
struct Script {
    static inline std::deque<u32> values;
    static inline std::vector<u32> asked;
    static inline u32 fallback = 0;
    static u32 Next(u32 n) {
        asked.push_back(n);
        if (values.empty()) {
            return fallback;
        }
        const u32 v = values.front();
        values.pop_front();
        return v;
    }
};

// Every order posted, in order.
struct Posted {
    CommandType type;
    u16 objectId;
    Command command;
    i32 Amount() const { return static_cast<i16>(command.y | (command.facing << 8)); }
};
inline std::vector<Posted>& Posts() {
    static std::vector<Posted> posts;
    return posts;
}
// Records the order; a wound lowers the target's health and marks it at once.
inline void RecordPost(NetMessage* message) {
    Command c;
    c.SetFromMessage(*message);
    Posts().push_back({c.GetType(), message->objectId, c});
    if (c.GetType() != CommandType::TakeDamage || !currentScenario) {
        return;
    }
    Object* o = currentScenario->GetObject(message->objectId);
    if (!o || !o->IsLivingObject() || o->IsVehicle()) {
        return; // a vehicle ignores wound commands
    }
    LivingObject* unit = static_cast<LivingObject*>(o);
    const i32 amount = static_cast<i16>(c.y | (c.facing << 8));
    const i32 health = unit->damage->health - amount;
    unit->damage->health = static_cast<u16>(health < 0 ? 0 : health);
    if (c.x < Damage::kWoundMarks) {
        unit->damage->woundMarks[c.x] = 1;
    }
}

class CombatHost final : public QuietHost {
public:
    bool IsLocalPlayersTurn() const override { return localTurn; }
    bool IsTwoPlayerGame() const override { return twoPlayer; }
    GGraphPrimitive* GetMapSurface() override { return nullptr; }
    const RECT* GetMapClip() override { return &clip; }
    void ScrollTo(i32 x, i32 y) override { scrolls.push_back({x, y}); }

    bool localTurn = true;
    bool twoPlayer = false;
    std::vector<std::pair<i32, i32>> scrolls;
    RECT clip{0, 0, 639, 351};
};

class CombatTest : public ::testing::Test {
protected:
    static constexpr i32 kWidth = 30;
    static constexpr i32 kHeight = 24;

    void SetUp() override {
        Posts().clear();
        Script::values.clear();
        Script::asked.clear();
        Script::fallback = 0;
        randomSource = &Script::Next;
        scenario = std::make_unique<Scenario>("no-such-map.scn");
        scenario->usAI = new AI();
        scenario->germanAI = new AI();
        scenario->thirdAI = new AI();
        scenario->tileRenderer.SetViewport(0, 0, 640, 352);
        scenario->tileRenderer.AllocateLayers(kWidth, kHeight);
        scenario->tileRenderer.SetMapSize(kWidth, kHeight);
        scenario->tileMap = new TileMap(kWidth, kHeight, kTileCount);
        const std::vector<u8> table = TerrainTable();
        EXPECT_TRUE(scenario->tileMap->LoadTileTable(table.data(), table.size()));
        scenario->tileMap->InitCells(scenario->tileRenderer.layers[0]);
        scenario->tileMap->SetRenderer(&scenario->tileRenderer);
        currentScenario = scenario.get();
        SetScenarioHost(&host);
        gameEvents.SetApplyCallback(&RecordPost);
        gameEvents.SetSendCallback(nullptr);
        currentPlayer = nullptr;
        revealAll = 0;
        saveGame = new Campaign();
        saveGame->clock.hours = 12; // daylight: long lines are not cut by the night
        for (i32 i = 0; i < 18; ++i) {
            saveGame->soldiers[i].characterNumber = static_cast<i8>(i + 1);
        }
    }
    void TearDown() override {
        randomSource = nullptr;
        currentPlayer = nullptr;
        revealAll = 0;
        scenario.reset();
        currentScenario = nullptr;
        SetScenarioHost(nullptr);
        gameEvents.SetApplyCallback(nullptr);
        delete saveGame;
        saveGame = nullptr;
    }

    Cell* At(i32 x, i32 y) { return scenario->tileMap->GetCell(x, y); }
    void SetGround(i32 x, i32 y, u16 tile) { At(x, y)->SetTileType(tile); }
    void SetIndoors(i32 x, i32 y) { scenario->tileRenderer.SetTile(x, y, 1, 1); }

    template <class T> T* Enter(T* object) {
        const i16 id = scenario->NextFreeObjectId(1);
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
    // A soldier on a cell: American (model 0, nation 0) or German (model 1, nation 1), in his
    // side's list, with ratings 5/10/1/10/1 (shooting skill 100, protection 2) and morale 50.
    Soldier* AddSoldier(i32 x, i32 y, bool american, u8 posture = 2, i32 number = -1) {
        Soldier* s = Enter(new Soldier());
        s->model = american ? 0 : 1;
        s->posture = posture;
        s->attributes.SetDefaults();
        s->attributes.nation = american ? 0 : 1;
        s->attributes.rating1 = 5;
        s->attributes.rating2 = 10;
        s->attributes.rating3 = 1;
        s->attributes.rating4 = 10;
        s->attributes.rating5 = 1;
        s->attributes.morale = 50;
        s->characterNumber = number;
        s->playerControlled = american ? 1 : 0;
        PutOn(s, x, y);
        GPDoubleLinkedList<Object>& side =
            american ? scenario->usObjectsList : scenario->germanObjectsList;
        side.Append(s);
        s->ai = american ? scenario->usAI : scenario->germanAI;
        scenario->livingObjectsList.Add(s);
        return s;
    }
    ProjectileWeapon* GiveGun(LivingObject* s, i32 type, u16 rounds = 30) {
        ProjectileWeapon* gun = Enter(new ProjectileWeapon(type));
        AmmunitionClip* clip = Enter(new AmmunitionClip(type));
        clip->SetRounds(rounds);
        gun->MoveToContainer(s);
        gun->LoadClip(clip);
        s->SetWeaponInHand(gun);
        return gun;
    }
    ExplosiveWeapon* GiveExplosive(LivingObject* s, i32 type) {
        ExplosiveWeapon* e = Enter(new ExplosiveWeapon(type));
        e->MoveToContainer(s);
        s->SetWeaponInHand(e);
        return e;
    }
    EquipmentItem* GiveItem(LivingObject* s, i16 kind) {
        EquipmentItem* e = Enter(new EquipmentItem(kind));
        e->MoveToContainer(s);
        return e;
    }
    // A 1x1 vehicle with its hull facing; German unless type 0.
    Vehicle* AddVehicle(i32 x, i32 y, i16 type, u8 facing) {
        Vehicle* v = Enter(new Vehicle(type, 1, 1));
        v->groupFacing[0] = facing;
        v->facing = facing;
        PutOn(v, x, y);
        if (type != 0) {
            scenario->germanObjectsList.Append(v);
            v->ai = scenario->germanAI;
        }
        scenario->livingObjectsList.Add(v);
        return v;
    }
    Cow* AddCow(i32 x, i32 y) {
        Cow* c = Enter(new Cow(Cow::kLivingCow, 1, 1));
        PutOn(c, x, y);
        scenario->hiddenObjectsList.Append(c);
        scenario->livingObjectsList.Add(c);
        return c;
    }

    // The numbers the next draws give; asked is cleared.
    void Draws(std::initializer_list<u32> values, u32 fallback = 0) {
        Script::values.assign(values.begin(), values.end());
        Script::asked.clear();
        Script::fallback = fallback;
        Posts().clear();
    }
    static std::vector<u32> Asked(size_t count) {
        std::vector<u32> first(Script::asked.begin(),
                               Script::asked.begin() + static_cast<std::ptrdiff_t>(
                                                           std::min(count, Script::asked.size())));
        return first;
    }
    static std::vector<Posted> PostsFor(const Object* o) {
        std::vector<Posted> out;
        for (const Posted& p : Posts()) {
            if (p.objectId == o->GetId()) {
                out.push_back(p);
            }
        }
        return out;
    }
    static std::vector<CommandType> TypesFor(const Object* o) {
        std::vector<CommandType> out;
        for (const Posted& p : PostsFor(o)) {
            out.push_back(p.type);
        }
        return out;
    }
    static const Posted* Find(const Object* o, CommandType type) {
        for (const Posted& p : Posts()) {
            if (p.objectId == o->GetId() && p.type == type) {
                return &p;
            }
        }
        return nullptr;
    }
    static i32 Lost(const LivingObject* unit) {
        return unit->damage->maxHealth - unit->damage->health;
    }

    TempDir dir;
    CombatHost host;
    std::unique_ptr<Scenario> scenario;
};

} // namespace combattest
