// A tactical screen around a map of 100 by 88 cells of open ground (walls where a test puts them):
// a real World with its display left in the 8-bit mode it believes it has, a pointer whose shape
// the tests read, a campaign record, and the relay recording every order before applying it.
#pragma once

#include "campaign/frontend/main_menu.h"
#include "campaign/base/base.h"
#include "campaign/frontend/screens.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/display/mouse_cursor.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/living_rules.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/scenario.h"
#include "net/relay/game_events.h"
#include "net/relay/net_link.h"
#include "tactical/info_bar.h"
#include "tactical/net_messages.h"
#include "tactical/turn.h"
#include "rules/turn/turn_rules.h"
#include "tactical/command_tables.h"
#include "tactical/world.h"
#include "game/game_main.h"
#include "tactical_map_fixture.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace screentest {

using namespace tacticaltest;

// The flag TwoPlayerStub reports as the link's state. A test may change it at any moment, since
// the stub reads it on every call; SetUp puts it back to false.
inline bool twoPlayerRunning = false;
inline bool TwoPlayerStub() {
    return twoPlayerRunning;
}

// Tests share the game's globals, so SetUp rebuilds them before each test and TearDown clears most
// of them again. MapObjects is a base so that test bodies can call At, Wall or GiveGun directly.
class ScreenTest : public ::testing::Test, protected MapObjects {
protected:
    // PutOn narrows tile coordinates to i8, so a side must not exceed 128 cells; the last column
    // here is 99.
    static constexpr i32 kWidth = 100;
    static constexpr i32 kHeight = 88;

    void SetUp() override {
        // Sent() is one static list for the whole process; without this, CountSent would include
        // earlier tests' orders.
        Sent().clear();
        std::filesystem::create_directory("save");
        displayDepth = 8;
        twoPlayerRunning = false;
        ResetNetLink();
        netLink.isStarted = &TwoPlayerStub;
        saveGame = new Campaign();
        saveGame->missionNumber = 0;
        w = new World(WorldMode::kCampaign);
        // TearDown leaves the pointer alive, so the previous one is freed here.
        delete mouseCursor;
        mouseCursor = new MouseCursor();
        mouseCursor->SetPack("cursors.gpk");
        mouseCursor->SetShape(PointerShape::kDefault);
        Scenario* s = new Scenario("no-such-map.scn");
        EXPECT_TRUE(BuildOpenGround(s, kWidth, kHeight));
        // Must follow BuildOpenGround, because the scroll range is computed from the renderer's
        // columns and rows.
        ScrollOverMap(s);
        // The inherited helpers work on this member and the game on currentScenario, so both must
        // name the same object.
        scenario = s;
        currentScenario = s;
        currentPlayer = nullptr;
        turnEnded = 0;
        revealAll = 0;
        ResetLivingRules();
        InstallNetMessageHandlers();
        gameEvents.SetSendCallback(nullptr);
        gameEvents.SetApplyCallback(&RecordAndApply);
        InstallFrontEnd();
        ClearScreenStack();
        PushScreen(RunTacticalMission);
        ResetHoverMemory();
    }
    void TearDown() override {
        currentPlayer = nullptr;
        // Soldiers placed on the map may be freed here, which is why currentPlayer is cleared
        // first.
        delete w; // with the Scenario
        world = nullptr;
        delete saveGame;
        saveGame = nullptr;
        revealAll = 0;
        ResetNetLink();
        ClearScreenStack();
        gameEvents.SetApplyCallback(nullptr);
        gameEvents.SetSendCallback(nullptr);
        // The table outlives the World, so a handler left in it would carry over into the next
        // test.
        for (CommandHandler& h : CommandContinueTable) {
            h = nullptr;
        }
    }

    Soldier* AddSoldier(i32 x, i32 y, bool american) {
        Soldier* s = Enter(new Soldier());
        s->model = american ? 0 : 1;
        s->attributes.SetDefaults();
        s->attributes.nation = american ? 0 : 1;
        s->attributes.morale = 50;
        s->attributes.rating1 = s->attributes.rating2 = s->attributes.rating5 = 10;
        s->attributes.maxActionPoints = 1000;
        s->attributes.actionPoints = 1000;
        // Depends on Enter having assigned the id: id 4 gives character number 5.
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
            // RecordAndApply fills in a type for every kind of message, so the kind is checked
            // too.
            n += o.kind == NetMessageKind::kCommand && o.type == static_cast<i32>(type);
        }
        return n;
    }
    std::vector<ScreenRunner> Stack() const {
        // A copy, bottom screen first, that later pushes and pops do not alter.
        return std::vector<ScreenRunner>(screenStack, screenStack + screenStackDepth);
    }
    i32 Shape() const { return mouseCursor->GetShape(); }
    // Releases a key the way the window's key-up would.
    void Release(u32 key) { w->OnKeyUp(key); }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) {
            // Only releases are sent, without presses; "ab" gives 97, then 98. The cast keeps
            // characters above 127 from turning into huge key codes.
            Release(static_cast<u8>(*c));
        }
    }

    // As a member it exists before SetUp creates "save" and is removed only after TearDown.
    TempDir dir;
    World* w = nullptr;
};

} // namespace screentest
