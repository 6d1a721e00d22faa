// A tactical screen around the simulation's small map for the orders: a real World over the
// shared open ground, the orders installed, the screen's relay routines replaced by the recording
// of every order, and the tactical screen on the screen stack.
#pragma once

#include "engine/app/screen_stack.h"
#include "engine/display/mouse_cursor.h"
#include "model/scenario/limbo.h"
#include "rules/orders/orders.h"
#include "sim_fixture.h"
#include "tactical/command_menu.h"
#include "tactical/exchange.h"
#include "tactical/letters.h"
#include "tactical/info_bar.h"
#include "tactical/net_messages.h"
#include "tactical/turn.h"
#include "tactical/world.h"

namespace orderstest {

using namespace simtest;

class OrdersTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        displayDepth = 8;
        new World(WorldMode::kCampaign);
        delete mouseCursor;
        mouseCursor = new MouseCursor();
        turnEnded = 0;
        InstallOrderRules();
        runExchangeScreen = [](LivingObject*, LivingObject*, Cell*) {};
        runLetterScreen = [](Object*) {};
        InstallNetMessageHandlers();
        RecordOrders();
        ClearScreenStack();
        PushScreen(RunTacticalMission);
    }
    void TearDown() override {
        currentPlayer = nullptr;
        for (Object* member : SnapshotList(Limbo)) {
            if (member->IsLivingObject()) {
                DeleteWithContents(static_cast<LivingObject*>(member));
            } else {
                delete member;
            }
        }
        Limbo.Forget();
        delete world; // with the Scenario
        world = nullptr;
        SimTest::TearDown();
        ClearScreenStack();
        gameEventHandler = nullptr;
        transitionBleedingRule = nullptr;
        runExchangeScreen = RunExchange;
        runLetterScreen = RunLetterObject;
    }

    // The unit's turn, with the order chosen from the menu and the pointer on a cell.
    void Order(Soldier* unit, u16 type, i32 x, i32 y) {
        currentPlayer = unit;
        SelectCommand(type);
        world->hoveredX = x;
        world->hoveredY = y;
        mouseCursor->shape = PointerShape::kTarget;
        Sent().clear();
    }
};

} // namespace orderstest
