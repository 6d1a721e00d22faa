// A tactical screen around a small open map for the computer opponent: a real World and
// Scenario, the relay recording every order (applied as well unless a test says not to), and a
// scripted source behind MainSystem::Random that hands out given numbers and records every n.
#pragma once

#include "../orders/orders_fixture.h"
#include "model/objects/cow.h"
#include "model/objects/vehicle.h"
#include "model/scenario/ai.h"

namespace aitest {

using namespace orderstest;

class AiTest : public OrdersTest {
protected:
    // A German soldier who thinks for himself.
    Soldier* German(i32 x, i32 y, i16 ap = 1000, u8 posture = 2) {
        Soldier* s = AddSoldier(x, y, false, ap, posture);
        s->thinkRoutine = &AI::ThinkInfantry;
        return s;
    }
    // An American soldier of the player.
    Soldier* American(i32 x, i32 y, i16 ap = 1000, u8 posture = 2) {
        return AddSoldier(x, y, true, ap, posture);
    }
    // Both ways round: the watcher has the other in its own set and its side's record.
    void Spots(LivingObject* watcher, LivingObject* seen) {
        watcher->spottedSet.Add(seen);
        if (watcher->ai) {
            watcher->ai->spotted.Add(seen);
        }
    }
    AI& Germans() { return *scenario->germanAI; }
    // Runs the unit's think routine once as its turn's update would, the orders only recorded.
    void ThinkOnce(LivingObject* unit) {
        currentPlayer = unit;
        Sent().clear();
        AI* side = unit->ai;
        const ThinkRoutine routine = unit->thinkRoutine;
        (side->*routine)();
    }
    void Script(std::initializer_list<u32> values) {
        Draws().values.assign(values.begin(), values.end());
        Draws().asked.clear();
    }
};

} // namespace aitest
