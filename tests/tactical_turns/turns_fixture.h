// A tactical screen around a small map for the turn flow: a real World (its display left in the
// 8-bit mode it believes it has), a Scenario of open ground with walls where a test puts them,
// a campaign record, and the relay recording every order before applying it.
#pragma once

#include "campaign/frontend/main_menu.h"
#include "campaign/base/base.h"
#include "campaign/frontend/screens.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/living_rules.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/campaign.h"
#include "model/scenario/limbo.h"
#include "model/scenario/scenario.h"
#include "net/relay/game_events.h"
#include "net/relay/net_link.h"
#include "platform/win32.h"
#include "tactical/command_menu.h"
#include "tactical/info_bar.h"
#include "tactical/mission_end.h"
#include "tactical/net_messages.h"
#include "tactical/turn.h"
#include "tactical/world.h"
#include "game/game_main.h"
#include "tactical_map_fixture.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace turnstest {

using namespace tacticaltest;

// Reads a log file of the scratch directory (empty when missing).
inline std::string Log(const char* name) {
    // The name is relative, so it resolves inside the directory that the fixture's TempDir made
    // current. Searching a log that was never written therefore gives npos instead of an error.
    return TempDir::Read(name);
}

inline void NoRunner() {}

// SetUp rebuilds the global world, campaign and relay for each test. A test then adds soldiers,
// drives NextTurn, EndOfRound or AdvanceTurnOnUpdate, and reads currentPlayer, turnEnded, the
// queue and the orders recorded in Sent().
class TurnsTest : public ::testing::Test, protected MapObjects {
protected:
    static constexpr i32 kWidth = 24;
    static constexpr i32 kHeight = 20;

    void SetUp() override {
        // Emptied first so that CountSent, LastSent and the size checks see this test's orders
        // alone.
        Sent().clear();
        std::filesystem::create_directory("save");
        displayDepth = 8;
        new World(WorldMode::kCampaign);
        saveGame = new Campaign();
        saveGame->missionNumber = 0;
        // The scratch directory holds no file of this name; the ground comes from BuildOpenGround
        // below.
        Scenario* s = new Scenario("no-such-map.scn");
        EXPECT_TRUE(BuildOpenGround(s, kWidth, kHeight));
        ScrollOverMap(s);
        scenario = s;
        currentPlayer = nullptr;
        turnEnded = 0;
        departurePending = 0;
        ResetLivingRules();
        ResetNetLink();
        InstallNetMessageHandlers();
        gameEvents.SetSendCallback(nullptr);
        gameEvents.SetApplyCallback(&RecordAndApply);
        InstallFrontEnd();
        ClearScreenStack();
        // Pushed after the clear, so Stack() starts out with the mission runner as its one entry.
        PushScreen(RunTacticalMission);
        // With each slot empty, a carried command has no continuation unless a test installs one,
        // as the keep-moving test does in slot 0.
        for (CommandHandler& h : CommandContinueTable) {
            h = nullptr;
        }
        for (CommandHandler& h : CommandStartTable) {
            h = nullptr;
        }
    }
    void TearDown() override {
        // Cleared before the world is deleted, so it can't be left pointing at a soldier that went
        // with the Scenario.
        currentPlayer = nullptr;
        delete world; // with the Scenario
        world = nullptr;
        delete saveGame;
        saveGame = nullptr;
        ResetNetLink();
        ClearScreenStack();
        gameEvents.SetApplyCallback(nullptr);
        gameEvents.SetSendCallback(nullptr);
        gameEventHandler = nullptr;
        for (CommandHandler& h : CommandContinueTable) {
            h = nullptr;
        }
        for (CommandHandler& h : CommandStartTable) {
            h = nullptr;
        }
    }

    // Writes the id and the table slot directly, bypassing Enter, so the caller must pick an id
    // that is in range and not yet taken.
    template <class T> T* EnterAt(T* object, u16 id) {
        object->SetId(id);
        scenario->objectTable[id] = object;
        return object;
    }
    // A soldier on a cell in a side list: American (player's) or German (computer's).
    Soldier* AddSoldier(i32 x, i32 y, bool american, u16 rating = 10, i32 id = -1) {
        // A negative id leaves the choice to Enter; an id of 0 or more is used as given, so tests
        // can fix the order of equal ratings.
        Soldier* s = id >= 0 ? EnterAt(new Soldier(), static_cast<u16>(id)) : Enter(new Soldier());
        s->model = american ? 0 : 1;
        s->attributes.SetDefaults();
        s->attributes.nation = american ? 0 : 1;
        s->attributes.morale = 50;
        // The five ratings are equal, so a unit's place in the turn order follows from the one
        // number passed in.
        s->attributes.rating1 = s->attributes.rating2 = s->attributes.rating3 = rating;
        s->attributes.rating4 = s->attributes.rating5 = rating;
        s->attributes.maxActionPoints = 1000;
        s->attributes.actionPoints = 1000;
        // Needs the id assigned above; id 3 gives character number 4.
        s->characterNumber = s->GetId() + 1;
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
    int CountSent(CommandType type) const {
        int n = 0;
        for (const SentOrder& o : Sent()) {
            // The kind is tested along with the type because a game event keeps its number in the
            // same field, such as 54 for the turn change.
            n += o.kind == NetMessageKind::kCommand && o.type == static_cast<i32>(type);
        }
        return n;
    }
    // Each match overwrites the one before, so the latest remains, or null when there is none. The
    // pointer leads into Sent(), so read it before more orders are recorded.
    const SentOrder* LastSent(CommandType type) const {
        const SentOrder* found = nullptr;
        for (const SentOrder& o : Sent()) {
            if (o.kind == NetMessageKind::kCommand && o.type == static_cast<i32>(type)) {
                found = &o;
            }
        }
        return found;
    }
    // The runners on the stack, bottom first.
    std::vector<ScreenRunner> Stack() const {
        return std::vector<ScreenRunner>(screenStack, screenStack + screenStackDepth);
    }

    // Being a member, it is constructed before SetUp and destroyed after TearDown, so relative
    // paths in both land in the scratch directory.
    TempDir dir;
};

} // namespace turnstest
