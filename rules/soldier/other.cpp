// The soldier's remaining handlers: first aid and treatment, cutting free, spotting, waiting,
// ending the turn, reading orders, and those whose posters do the work themselves.
#include "base/bytes.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "rules/soldier/soldier_actions.h"

using namespace soldieractions;

namespace {

// Applies orders that mostly change a soldier's flags, posture or spotting sets within the call.
// Ids arrive as raw parameter bytes, are read with ParamU16 and looked up in the current scenario,
// so an unknown id ends the order early. Waiting and reading orders last longer: they install an
// action state that later frames carry on. Spotting and unspotting end by having the host
// recompute visibility.
u16 ParamU16(const u8* params) {
    ByteReader in(params, Command::kParamSize);
    return in.U16();
}

// The living object an order names; null for an id outside the table, an empty entry or another
// kind.
LivingObject* LivingById(u16 id) {
    Object* o = currentScenario ? currentScenario->GetObject(id) : nullptr;
    return o && o->IsLivingObject() ? static_cast<LivingObject*>(o) : nullptr;
}

} // namespace

void Soldier::CommandBeginTreatment(const u8*) {
    status |= LivingStatus::kUnderFirstAid;
}

void Soldier::CommandEndTreatment(const u8*) {
    status &= static_cast<u8>(~LivingStatus::kUnderFirstAid);
}

void Soldier::CommandFirstAid(const u8* params) {
    const i32 patientNumber = ParamU16(params);
    if (!currentScenario) {
        return;
    }
    for (LivingObject* patient : currentScenario->livingObjectsList) {
        // The patient is matched by character number, not by object id, and the first match ends
        // the search. The soldier giving aid is not changed here.
        if (patient->GetCharacterNumber() != patientNumber) {
            continue;
        }
        patient->AgeWounds();
        if (patient->IsSoldier()) {
            static_cast<Soldier*>(patient)->CommandEndTreatment();
        } else {
            patient->status &= static_cast<u8>(~LivingStatus::kUnderFirstAid);
        }
        return;
    }
}

void Soldier::CommandCutFree(const u8*) {
    status &= static_cast<u8>(~(LivingStatus::kHarness | LivingStatus::kInTree));
}

void Soldier::CommandSpot(const u8* params) {
    LivingObject* seen = LivingById(ParamU16(params));
    if (!seen) {
        WriteLogLine("eventlog.txt", "Spot command received for non-living object.");
        return;
    }
    const bool neutral = seen->IsNeutral();
    // Tested before the Add below, which would make Contains true: the event flag is meant for the
    // first sighting by the current player unit in a one-player game.
    if (!spottedSet.Contains(seen) && IsPlayerControlled() && this == currentPlayer &&
        !TwoPlayer() && !neutral && saveGame) {
        saveGame->events.eventFlags |= EventFlag::kGermansOnMap;
    }
    if (!neutral) {
        spottedSet.Add(seen);
        if (ai) {
            ai->spotted.Add(seen);
        }
    }
    Host().SetVisibility();
}

void Soldier::CommandUnspot(const u8* params) {
    const u16 seenId = ParamU16(params);
    Object* seen = currentScenario ? currentScenario->GetObject(seenId) : nullptr;
    if (!seen) {
        WriteLogLine("eventlog.txt", "Unspot command received for no object.");
        return;
    }
    // Removed before the scan below, so this soldier's own old entry cannot count as someone still
    // seeing the object.
    spottedSet.Remove(seen);
    Scenario* scn = currentScenario;
    GPDoubleLinkedList<Object>* side = nullptr;
    // In a one-player game a player-controlled soldier is checked against the US list whatever his
    // nationality.
    if ((!TwoPlayer() && IsPlayerControlled()) || IsUS()) {
        side = &scn->usObjectsList;
    } else if (IsGerman()) {
        side = &scn->germanObjectsList;
    } else {
        side = &scn->frenchObjectsList;
    }
    for (Object* member : *side) {
        if (member->IsLivingObject() &&
            static_cast<LivingObject*>(member)->spottedSet.Contains(seen)) {
            // Another member still sees the object, so ai->spotted keeps it.
            Host().SetVisibility();
            return;
        }
    }
    if (ai) {
        ai->spotted.Remove(seen);
    }
    Host().SetVisibility();
}

void Soldier::CommandWait(const u8* params) {
    // StateWaitTicks takes one off per call: with 3, three calls count down and the fourth frees
    // the soldier.
    waitDelay = params[5];
    actionState = &Soldier::StateWaitTicks;
}

void Soldier::CommandEndTurn(const u8*) {
    if (Host().IsLocalPlayersTurn()) {
        Host().EndCurrentTurn();
    }
}

void Soldier::CommandReadOrders(const u8*) {
    SetAnimation(26);
    actionState = &Soldier::StateEndAnim;
    // Posture becomes standing at once, while the animation still plays.
    posture = 2;
}

void Soldier::CommandExchange(const u8*) {}
void Soldier::CommandRally(const u8*) {}
void Soldier::CommandExitMap(const u8*) {}
void Soldier::CommandType31(const u8*) {}
void Soldier::CommandVehicleDestroyed(const u8*) {}
