// The simulation's small open map for the computer opponent, with no screen: a host that answers
// its questions of the tactical screen as the World would, the relay recording every order
// (applied as well unless a test says not to), and a scripted source behind MainSystem::Random
// that hands out given numbers and records every n.
#pragma once

#include "model/objects/cow.h"
#include "model/objects/vehicle.h"
#include "model/scenario/ai.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario_host.h"
#include "sim_fixture.h"
#include "turn_ended.h"

namespace aitest {

using namespace simtest;

// The tactical screen as the computer opponent sees it. The local player commands currentPlayer
// when it is his unit, or in a two-player game when it is of his machine's side; ending the turn
// sets the flag. The orders continue the multi-turn actions: here a continuation sends the
// carried-over order for currentPlayer and drops it, as the orders do when the points cover it.
class AiHost : public QuietHost {
public:
    bool IsLocalPlayersTurn() const override {
        if (!currentPlayer) {
            return false;
        }
        if (!IsTwoPlayerGame()) {
            return currentPlayer->IsPlayerControlled();
        }
        const i16 local = localPlayer == 1 ? 1 : 0;
        return currentPlayer->attributes.nation == netPlayers[local].side;
    }
    bool IsTwoPlayerGame() const override { return ::IsTwoPlayerGame(); }
    void EndCurrentTurn() override { turnEnded = 1; }
    bool TurnEnded() const override { return turnEnded != 0; }
    bool HasContinueHandler(i32 type) const override {
        switch (static_cast<CommandType>(type)) {
        case CommandType::FirstAid:
        case CommandType::LoadWeapon:
        case CommandType::UnjamWeapon:
        case CommandType::CutFree:
            return true;
        default:
            return false;
        }
    }
    void RunContinueHandler(i32) override {
        LivingObject* unit = currentPlayer;
        if (Command* carried = unit ? unit->GetCarryOverCommand() : nullptr) {
            SendCommandForCurrent(carried);
            unit->SetCarryOverCommand(nullptr);
        }
    }
};

class AiTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        turnEnded = 0;
        SetScenarioHost(&host);
    }
    void TearDown() override {
        SimTest::TearDown();
        SetScenarioHost(nullptr);
    }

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

    AiHost host;
};

} // namespace aitest
