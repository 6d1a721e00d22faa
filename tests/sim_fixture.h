// The simulation on a small map, with no screen above it: a Scenario of open ground with walls
// where a test puts them, a campaign record, the relay recording every order before it is applied
// (or instead, when a test says so), and a scripted source behind MainSystem::Random that hands
// out given numbers and records every n asked. The orders' and the computer opponent's fixtures
// build on it.
#pragma once

#include "engine/app/main_system.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/living_rules.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "net/relay/game_events.h"
#include "net/relay/net_link.h"
#include "rules/turn/turn_rules.h"
#include "tactical_map_fixture.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace simtest {

// The terrain of the shared open ground (its wall tile the same), with room for more tiles.
enum Tile : u16 { kOpen = 0, kWall = tacticaltest::kWall, kTileCount = 8 };

inline std::vector<u8> TerrainTable() {
    return tacticaltest::TerrainTable(kTileCount);
}

struct SentOrder {
    i32 type;
    u16 objectId;
    Command command;
};
inline std::vector<SentOrder>& Sent() {
    static std::vector<SentOrder> sent;
    return sent;
}
inline bool& ApplyOrders() {
    static bool apply = true;
    return apply;
}
// Called for every order before it is applied (a test's stand-in for a handler).
inline void (*onOrder)(const SentOrder& order) = nullptr;
inline void RecordOrder(NetMessage* message) {
    Command c;
    c.SetFromMessage(*message);
    if (message->kind == NetMessageKind::kCommand) {
        Sent().push_back({c.type, message->objectId, c});
        if (onOrder) {
            onOrder(Sent().back());
        }
    }
    if (ApplyOrders()) {
        ApplyNetMessage(message);
    }
}
// The relay sends nothing and records every order.
inline void RecordOrders() {
    gameEvents.SetSendCallback(nullptr);
    gameEvents.SetApplyCallback(&RecordOrder);
}

// The scripted numbers: each draw takes the next one (its n recorded); past the script a draw
// answers n - 1, the highest it can.
struct Script {
    std::deque<u32> values;
    std::vector<u32> asked;
};
inline Script& Draws() {
    static Script script;
    return script;
}
inline u32 ScriptedRandom(u32 n) {
    Script& s = Draws();
    s.asked.push_back(n);
    if (s.values.empty()) {
        return n > 0 ? n - 1 : 0;
    }
    const u32 v = s.values.front();
    s.values.pop_front();
    return v;
}

inline bool twoPlayer = false;
inline bool TwoPlayerStub() {
    return twoPlayer;
}

class SimTest : public ::testing::Test, protected tacticaltest::MapObjects {
protected:
    virtual i32 Width() const { return 24; }
    virtual i32 Height() const { return 20; }

    void SetUp() override {
        Sent().clear();
        ApplyOrders() = true;
        onOrder = nullptr;
        Draws() = Script{};
        randomSource = &ScriptedRandom;
        twoPlayer = false;
        std::filesystem::create_directory("save");
        ResetNetLink();
        netLink.isStarted = &TwoPlayerStub;
        saveGame = new Campaign();
        saveGame->missionNumber = 0;
        const i32 w = Width();
        const i32 h = Height();
        Scenario* s = new Scenario("no-such-map.scn");
        EXPECT_TRUE(tacticaltest::BuildOpenGround(s, w, h, kTileCount));
        s->spriteRenderer.Init(3, h);
        scenario = s;
        currentScenario = s;
        currentPlayer = nullptr;
        ResetLivingRules();
        ResetBombardment();
        RecordOrders();
    }
    // A fixture whose screen owns the Scenario deletes it before this runs.
    void TearDown() override {
        randomSource = nullptr;
        currentPlayer = nullptr;
        delete currentScenario;
        currentScenario = nullptr;
        delete saveGame;
        saveGame = nullptr;
        ResetNetLink();
        gameEvents.SetApplyCallback(nullptr);
        ResetBombardment();
    }

    // A soldier on a cell in a side list: American (the player's) or German (the computer's).
    Soldier* AddSoldier(i32 x, i32 y, bool american, i16 ap = 1000, u8 posture = 2) {
        Soldier* s = Enter(new Soldier());
        s->model = american ? 0 : 1;
        s->attributes.SetDefaults();
        s->attributes.nation = american ? 0 : 1;
        s->attributes.morale = 50;
        s->attributes.rating1 = s->attributes.rating2 = s->attributes.rating3 = 10;
        s->attributes.rating4 = s->attributes.rating5 = 10;
        s->attributes.maxActionPoints = 1000;
        s->attributes.actionPoints = ap;
        s->characterNumber = s->GetId() + 1;
        s->posture = posture;
        PutOn(s, x, y);
        if (american) {
            scenario->usObjectsList.Append(s);
            s->ai = scenario->usAI;
            s->playerControlled = 1;
        } else {
            scenario->germanObjectsList.Append(s);
            s->ai = scenario->germanAI;
        }
        scenario->livingObjectsList.Add(s);
        return s;
    }
    std::vector<SentOrder> SentOf(CommandType type) const {
        std::vector<SentOrder> found;
        for (const SentOrder& o : Sent()) {
            if (o.type == static_cast<i32>(type)) {
                found.push_back(o);
            }
        }
        return found;
    }
    std::vector<i32> SentTypes() const {
        std::vector<i32> types;
        for (const SentOrder& o : Sent()) {
            types.push_back(o.type);
        }
        return types;
    }
    // The cumulative costs of the walk path from the unit's cell to (x, y).
    std::vector<i32> PathCosts(Soldier* unit, i32 x, i32 y, i32 kind) {
        scenario->tileMap->ResetPathData();
        GenStack<PathInfo>* path = scenario->tileMap->FindWalkPath(unit, At(x, y), kind);
        std::vector<i32> costs;
        while (!path->IsEmpty()) {
            costs.push_back(path->Pop().cost);
        }
        delete path;
        return costs;
    }

    TempDir dir;
};

} // namespace simtest
