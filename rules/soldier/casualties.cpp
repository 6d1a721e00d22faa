// The soldier's handlers for being hit, falling as a casualty and the morale states: health and
// wound marks, the reaction or fall, the status bits, the think routine, the side lists and the
// turn order, the campaign record, the day's casualty counts and the diary's casualty line.
#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "rules/soldier/soldier_actions.h"

#include <cstdio>

using namespace soldieractions;

namespace {

// Commands carry a direction from 0 to 7. A larger one is refused and logged rather than masked,
// since FaceBack would turn it into a plausible facing: 8 would become 4.
bool DirectionValid(const Soldier* s, u8 direction, const char* what) {
    if (direction <= 7) {
        return true;
    }
    char line[96];
    std::snprintf(line, sizeof line, "%s command of object %d refused: direction %u.", what,
                  s->GetId(), direction);
    WriteLogLine("eventlog.txt", line);
    return false;
}

// Turns the soldier to the opposite of the command's direction: 6 gives (6 + 4) & 7 = 2.
void FaceBack(Soldier* s, u8 direction) {
    s->facing = static_cast<u8>((direction + 4) & 7);
}

// The callers pass fate 0 for an incapacitated man, 1 for one killed outright and 2 for one who
// dies of his wounds. Without a saveGame nothing is recorded.
void SetCampaignStatus(const Soldier* s, u32 fate) {
    if (saveGame) {
        saveGame->SetSoldierStatus(s->characterNumber, fate);
    }
}

// (A) off the fighting sides, nobody sees him any more, onto the ground's list.
void TakeOffSides(Soldier* s) {
    // He is detached from the hidden list first and appended again only if he is still not visible
    // after the spotting has been removed, so he is never listed there twice. The Contains test
    // does the same for the ground's list, which lets a man who is already on it pass through
    // again.
    Scenario* scn = currentScenario;
    if (!scn) {
        return;
    }
    scn->usObjectsList.Detach(s);
    scn->germanObjectsList.Detach(s);
    scn->frenchObjectsList.Detach(s);
    scn->hiddenObjectsList.Detach(s);
    if (!scn->tmapObjectsList.Contains(s)) {
        scn->tmapObjectsList.Append(s);
    }
    s->RemoveFromSpotting();
    if (!s->IsVisible()) {
        scn->hiddenObjectsList.Append(s);
    }
}

// (B) out of the turn order.
void TakeOutOfTurnOrder(Soldier* s) {
    // Called only for the dead. Incapacitated and surrendered men stay in the living list and the
    // turn queue.
    if (currentScenario) {
        currentScenario->livingObjectsList.Remove(s);
        currentScenario->turnQueue.Remove(s);
    }
}

// Stops at 255 so that a full byte counter does not wrap round to 0.
u8 AddOne(u8 count) {
    return count == 0xFF ? count : static_cast<u8>(count + 1);
}

// (C) counted for the day; a casualty of the player's side gets a line in the diary.
void Count(Soldier* s) {
    // Control is tested before nation, so a German under the player's control counts as the
    // player's casualty. The diary line is written even without a saveGame. Men who are neither
    // player-controlled nor German are not counted.
    if (s->IsPlayerControlled()) {
        if (saveGame) {
            saveGame->events.playerCasualties = AddOne(saveGame->events.playerCasualties);
        }
        char name[96];
        s->GetFullName(name, sizeof name);
        Host().AddDiaryCasualty(name);
    } else if (s->IsGerman()) {
        if (saveGame) {
            saveGame->events.germanCasualties = AddOne(saveGame->events.germanCasualties);
        }
    }
}

// (D) a cry, drawn on both machines alike.
void Voice(u32 k) {
    // A larger k makes a cry rarer, as only draws 0 to 5 have a sound: 6 in 9 for ShotIncap, 6 in
    // 12 for ShotKilled. The number is drawn even when no sound follows, which keeps the random
    // sequence the same on both machines.
    const u32 r = mainSystem.Random(k);
    if (r < 6) {
        Host().PlaySound(HostSound::Voice, static_cast<i32>(r));
    }
}

// The cell a blast throws the soldier into (behind him as he now faces), when he can land there.
bool CanBeThrownBack(Soldier* s) {
    // Relies on FaceBack having run already. A command direction of 6 gives facing 2, and the cell
    // behind is then in direction 6 again. Without a neighbouring cell he cannot be thrown.
    Cell* behind = NeighbourOf(s, (s->facing + 4) & 7);
    return behind && behind->IsPassable(2);
}

// The fall of a hit man: a prone one rolls where he lies (animation 1) into the prone state; a
// standing or crouching one falls with the animation of his posture into the fall state (the
// thrown-back state instead when he has one and the cell behind him takes him) and lies prone.
void Fall(Soldier* s, Soldier::ActionState prone, i16 standing, i16 crouching,
          Soldier::ActionState fall, Soldier::ActionState thrownBack = nullptr) {
    if (s->posture == 1) {
        s->SetAnimation(1);
        s->actionState = prone;
        return;
    }
    // The posture picks the animation here, so it may only be set to prone at the end.
    s->SetAnimation(s->posture == 2 ? standing : crouching);
    s->actionState = thrownBack && CanBeThrownBack(s) ? thrownBack : fall;
    s->posture = 1;
}

} // namespace

// Reads the location from byte 0 and a signed amount from the two bytes after it. It only records
// the harm; the reaction or fall comes with a separate command such as Wounded or ShotKilled.
void Soldier::CommandTakeDamage(const u8* params) {
    ByteReader in(params, Command::kParamSize);
    const u8 location = in.U8();
    const i16 amount = in.I16();
    if (amount < 0 || !damage) {
        char line[96];
        std::snprintf(line, sizeof line, "TakeDamage command of object %d refused: damage %d.",
                      GetId(), amount);
        WriteLogLine("eventlog.txt", line);
        return;
    }
    // Health may go below zero but is held at -32768, because a lower value would wrap to a
    // positive one when stored in 16 bits: -32760 less 20 is stored as -32768.
    i32 health = static_cast<i16>(damage->health) - amount;
    health = health < -32768 ? -32768 : health;
    damage->health = static_cast<u16>(static_cast<i16>(health));
    // A location outside the mark table still costs health but leaves no mark.
    if (location < Damage::kWoundMarks) {
        damage->woundMarks[location] = 1;
    }
    // Only a single hit of more than 15 marks the campaign record; 15 exactly does not, and
    // smaller hits are not added up.
    if (amount > 15 && saveGame) {
        if (CampaignSoldierRecord* record = saveGame->FindSoldierRecord(characterNumber)) {
            record->woundedFlag = 1;
        }
    }
}

// Only turns him and plays the animation whose number equals his posture; the posture itself
// stays. The out-of-action test comes first, so a bad direction sent to a fallen man is not
// logged.
void Soldier::CommandFaceAttacker(const u8* params) {
    if (IsOutOfAction() || !DirectionValid(this, params[2], "FaceAttacker")) {
        return;
    }
    FaceBack(this, params[2]);
    SetAnimation(static_cast<i16>(posture));
    actionState = &Soldier::StateEndAnim;
}

// Passes no thrown-back state, so he always drops in his own cell.
void Soldier::CommandTakeCover(const u8* params) {
    if (IsOutOfAction() || !DirectionValid(this, params[2], "TakeCover")) {
        return;
    }
    FaceBack(this, params[2]);
    Fall(this, &Soldier::StateEndAnim, 3, 4, &Soldier::StateCoverRoll);
}

// Uses the blast animations 7 and 8 and can throw him into the cell behind, but he stays in
// action: the status bits, lists and think routine are left alone.
void Soldier::CommandWounded(const u8* params) {
    if (IsOutOfAction() || !DirectionValid(this, params[2], "Wounded")) {
        return;
    }
    FaceBack(this, params[2]);
    Fall(this, &Soldier::StateEndAnim, 7, 8, &Soldier::StateKnockDownRoll,
         &Soldier::StateKnockBackRoll);
}

// He leaves the side lists but keeps his place in the turn order, unlike a man who is killed.
void Soldier::CommandShotIncap(const u8* params) {
    if (IsOutOfAction() || !DirectionValid(this, params[2], "ShotIncap")) {
        return;
    }
    CancelCharacterEvents();
    SetCampaignStatus(this, 0);
    SetCarryOverCommand(nullptr);
    WriteLogLine("eventlog.txt", "Soldier::CommandShotIncap -- removing from lists");
    TakeOffSides(this);
    // From here on the test at the top of the hit handlers turns further hits away, so he is
    // counted as a casualty once.
    status |= LivingStatus::kOutOfAction;
    thinkRoutine = nullptr;
    FaceBack(this, params[2]);
    Fall(this, &Soldier::StateProneHitRoll, 3, 4, &Soldier::StateFallThenLie);
    Voice(9);
    Count(this);
}

// A man who is already incapacitated is left as he is; his death goes through CommandDiesOfWounds
// instead. FaceBack must come before Fall, as in the other hit handlers.
void Soldier::CommandShotKilled(const u8* params) {
    if (IsOutOfAction() || !DirectionValid(this, params[2], "ShotKilled")) {
        return;
    }
    SetCampaignStatus(this, 1);
    CancelCharacterEvents();
    SetCarryOverCommand(nullptr);
    TakeOutOfTurnOrder(this);
    TakeOffSides(this);
    status |= LivingStatus::kOutOfAction | LivingStatus::kDead;
    thinkRoutine = nullptr;
    FaceBack(this, params[2]);
    Fall(this, &Soldier::StateProneHitRollDie, 3, 4, &Soldier::StateFallThenDie);
    Voice(12);
    Count(this);
}

// The blast counterpart of CommandShotIncap: no cry is drawn, and a standing or crouching man may
// land in the cell behind him.
void Soldier::CommandBlastIncap(const u8* params) {
    if (IsOutOfAction() || !DirectionValid(this, params[2], "BlastIncap")) {
        return;
    }
    CancelCharacterEvents();
    SetCampaignStatus(this, 0);
    SetCarryOverCommand(nullptr);
    status |= LivingStatus::kOutOfAction;
    TakeOffSides(this);
    thinkRoutine = nullptr;
    FaceBack(this, params[2]);
    Fall(this, &Soldier::StateProneHitRoll, 7, 8, &Soldier::StateKnockDownLie,
         &Soldier::StateKnockBackLie);
    Count(this);
}

void Soldier::CommandBlastKilled(const u8* params) {
    if (IsOutOfAction() || !DirectionValid(this, params[2], "BlastKilled")) {
        return;
    }
    CancelCharacterEvents();
    SetCampaignStatus(this, 1);
    SetCarryOverCommand(nullptr);
    TakeOutOfTurnOrder(this);
    TakeOffSides(this);
    status |= LivingStatus::kOutOfAction | LivingStatus::kDead;
    thinkRoutine = nullptr;
    FaceBack(this, params[2]);
    Fall(this, &Soldier::StateProneHitRollDie, 7, 8, &Soldier::StateKnockDownDie,
         &Soldier::StateKnockBackDie);
    Count(this);
}

// Takes no direction, so there is nothing to turn him away from and he cannot be thrown back.
void Soldier::CommandIncapacitated(const u8*) {
    CancelCharacterEvents();
    SetCampaignStatus(this, 0);
    SetCarryOverCommand(nullptr);
    status |= LivingStatus::kOutOfAction;
    TakeOffSides(this);
    thinkRoutine = nullptr;
    if (posture == 1) {
        facing = static_cast<u8>((facing + 4) & 7);
        SetAnimation(5);
        if (HasFrameSet()) {
            // A prone man starts on the last frame of the sequence: frame 7 of 8. The test for
            // zero frames keeps the index from becoming -1.
            Animation& a = groups[0].animation;
            a.SetSequenceFrame(a.framesPerSequence ? a.framesPerSequence - 1 : 0);
        }
        actionState = &Soldier::StateRollBackThenLie;
    } else {
        SetAnimation(posture == 2 ? 12 : 13);
        actionState = &Soldier::StateFallThenLie;
        posture = 1;
    }
    Count(this);
}

// Has no out-of-action test, because it must also work on a man who was incapacitated earlier. It
// does not call Count; the incapacitating handlers did that when he fell.
void Soldier::CommandDiesOfWounds(const u8*) {
    SetCampaignStatus(this, 2);
    SetCarryOverCommand(nullptr);
    status |= LivingStatus::kOutOfAction | LivingStatus::kDead;
    Scenario* scn = currentScenario;
    if (scn) {
        scn->usObjectsList.Detach(this);
        scn->germanObjectsList.Detach(this);
        scn->frenchObjectsList.Detach(this);
        scn->hiddenObjectsList.Detach(this);
    }
    TakeOutOfTurnOrder(this);
    if (scn && !scn->tmapObjectsList.Contains(this)) {
        scn->tmapObjectsList.Append(this);
    }
    thinkRoutine = nullptr;
    if (scn && !IsVisible()) {
        scn->hiddenObjectsList.Append(this);
    }
    // Picks animation 9 or 10 at random.
    SetAnimation(static_cast<i16>(9 + mainSystem.Random(2)));
    actionState = &Soldier::StateEndAnimRecheck;
}

// The amount is a signed byte, so the same command can raise or lower stress.
void Soldier::CommandAttributeChange(const u8* params) {
    ByteReader in(params, Command::kParamSize);
    attributes.AddStress(in.I8());
}

// The sum is formed in 32 bits and then held within 0 to 100: a morale of 80 with a gain of 30
// becomes 100.
void Soldier::CommandMorale(const u8* params) {
    ByteReader in(params, Command::kParamSize);
    const i32 m = attributes.morale + in.I16();
    attributes.morale = static_cast<i16>(m < 0 ? 0 : m > 100 ? 100 : m);
}

// Fleeing, holding, surrendered and fallen men cannot be pinned. Any action carried over from an
// earlier turn is dropped.
void Soldier::CommandPinned(const u8*) {
    if (IsFleeing() || IsHolding() || (status & LivingStatus::kSurrendered) || IsOutOfAction()) {
        return;
    }
    SetCarryOverCommand(nullptr);
    status |= LivingStatus::kPinned;
    if (posture == 1) {
        // A prone man has no fall to play, so his turn is ended directly if it is running. In a
        // two-player game only the machine whose player has the turn does this.
        if (this == currentPlayer && (!TwoPlayer() || Host().IsLocalPlayersTurn())) {
            Host().EndCurrentTurn();
        }
        return;
    }
    SetAnimation(posture == 2 ? 19 : 14);
    actionState = &Soldier::StateEndAnimRecheck;
    posture = 1;
}

// Undoes pinning and surrender. A player-controlled man gets no think routine, which makes Update
// leave him to the player; the others return to ThinkInfantry.
void Soldier::CommandStartThink(const u8*) {
    status &= static_cast<u8>(~(LivingStatus::kPinned | LivingStatus::kSurrendered));
    if (!IsPlayerControlled()) {
        thinkRoutine = &AI::ThinkInfantry;
        return;
    }
    thinkRoutine = nullptr;
    if (this == currentPlayer) {
        SetMoraleIcon(-1);
    }
}

// The pinned bit is cleared even when the man is fallen or holding and so does not flee. Holding
// wins over fleeing.
void Soldier::CommandFlee(const u8*) {
    status &= static_cast<u8>(~LivingStatus::kPinned);
    if (!IsOutOfAction() && !IsHolding()) {
        SetCarryOverCommand(nullptr);
        thinkRoutine = &AI::ThinkFlee;
    }
}

// Unlike CommandFlee this does not look at the current routine, so it can turn a fleeing man into
// a holding one.
void Soldier::CommandHold(const u8*) {
    status &= static_cast<u8>(~LivingStatus::kPinned);
    if (!IsOutOfAction()) {
        SetCarryOverCommand(nullptr);
        thinkRoutine = &AI::ThinkHold;
    }
}

// He leaves the side lists and is put on his feet, but kOutOfAction is not set and he keeps his
// place in the turn order.
void Soldier::CommandSurrender(const u8*) {
    status &= static_cast<u8>(~LivingStatus::kPinned);
    if (IsOutOfAction()) {
        return;
    }
    SetCarryOverCommand(nullptr);
    TakeOffSides(this);
    posture = 2;
    SetAnimation(28);
    status |= LivingStatus::kSurrendered;
    actionState = &Soldier::StateEndAnimRecheck;
}
