// The soldier's command dispatch and per-frame update.
#include "engine/display/mouse_cursor.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "rules/soldier/soldier_actions.h"

// clang-format off
const SoldierHandler SoldierCommandTable[kCommandTypeCount] = {
    &Soldier::CommandWalk,            // 0 Walk
    &Soldier::CommandRun,             // 1 Run
    &Soldier::CommandCrawl,           // 2 Crawl
    &Soldier::CommandDive,            // 3 Dive
    &Soldier::CommandHide,            // 4 Hide
    &Soldier::CommandHandToHand,      // 5 HandToHand
    &Soldier::CommandStand,           // 6 Stand
    &Soldier::CommandCrouch,          // 7 Crouch
    &Soldier::CommandProne,           // 8 Prone
    &Soldier::CommandLookAround,      // 9 LookAround
    &Soldier::CommandReadOrders,      // 10 ReadOrders
    &Soldier::CommandExchange,        // 11 Exchange
    &Soldier::CommandFire,            // 12 AimedShot
    &Soldier::CommandFire,            // 13 SnapShot
    &Soldier::CommandThrow,           // 14 ThrowGrenade
    &Soldier::CommandRally,           // 15 Rally
    &Soldier::CommandFirstAid,        // 16 FirstAid
    nullptr,                          // 17 Rest
    &Soldier::CommandReadyWeapon,     // 18 ReadyWeapon
    &Soldier::CommandLoadWeapon,      // 19 LoadWeapon
    &Soldier::CommandUnjam,           // 20 UnjamWeapon
    &Soldier::CommandCutFree,         // 21 CutFree
    &Soldier::CommandExitMap,         // 22 ExitMap
    nullptr,                          // 23 GroupMove
    &Soldier::CommandWait,            // 24 Wait
    &Soldier::CommandEffectAnimation, // 25 EffectAnimation
    &Soldier::CommandTakeDamage,      // 26 TakeDamage
    &Soldier::CommandSpot,            // 27 Spot
    &Soldier::CommandUnspot,          // 28 Unspot
    nullptr,                          // 29 MoveIntoContainer
    nullptr,                          // 30 MoveToCell
    &Soldier::CommandType31,          // 31 Type31
    &Soldier::CommandVehicleDestroyed,// 32 VehicleDestroyed
    &Soldier::CommandFaceAttacker,    // 33 FaceAttacker
    &Soldier::CommandTakeCover,       // 34 TakeCover
    &Soldier::CommandShotIncap,       // 35 ShotIncap
    &Soldier::CommandShotKilled,      // 36 ShotKilled
    &Soldier::CommandWounded,         // 37 Wounded
    &Soldier::CommandBlastIncap,      // 38 BlastIncap
    &Soldier::CommandBlastKilled,     // 39 BlastKilled
    &Soldier::CommandIncapacitated,   // 40 Incapacitated
    &Soldier::CommandDiesOfWounds,    // 41 DiesOfWounds
    &Soldier::CommandAttributeChange, // 42 AttributeChange
    &Soldier::CommandPinned,          // 43 Pinned
    &Soldier::CommandEndTurn,         // 44 EndTurn
    &Soldier::CommandMorale,          // 45 Morale
    &Soldier::CommandStartThink,      // 46 StartThink
    &Soldier::CommandWeaponJams,      // 47 WeaponJams
    &Soldier::CommandWeaponBreaks,    // 48 WeaponBreaks
    &Soldier::CommandFlee,            // 49 Flee
    &Soldier::CommandHold,            // 50 Hold
    &Soldier::CommandSurrender,       // 51 Surrender
    &Soldier::CommandBeginTreatment,  // 52 BeginTreatment
    &Soldier::CommandEndTreatment,    // 53 EndTreatment
};
// clang-format on

void Soldier::ExecuteCommand(Command* command) {
    if (!command) {
        return;
    }
    // A fallen man ignores types 0 to 27, which covers the menu's orders as well as TakeDamage and
    // Spot. From Unspot (28) on, commands still reach him, because DiesOfWounds and the like must
    // work on a man who is down.
    const i32 type = command->type;
    if (IsOutOfAction() && type < static_cast<i32>(CommandType::Unspot)) {
        return;
    }
    // The range test protects the table lookup. Types with a null entry, such as Rest and
    // GroupMove, end here without any effect on the soldier.
    if (type < 0 || type >= kCommandTypeCount || !SoldierCommandTable[type]) {
        return;
    }
    // The handler gets its own copy: a command it posts may reuse the record it came in.
    const CommandParams params(*command);
    (this->*SoldierCommandTable[type])(params.bytes);
}

// Does one thing per call, in a fixed order of precedence: a running action state, then one queued
// command, then the current unit's thinking or the player's control, and last the report that he
// has nothing left to do.
void Soldier::Update() {
    // While an action state is set, no command is taken from the queue, so an animation started by
    // one handler is not cut short by the next queued command.
    if (actionState) {
        (this->*actionState)();
        return;
    }
    Command next;
    if (commandQueue.Take(&next)) {
        // The points are spent before the dispatch, so a command costs them even when
        // ExecuteCommand drops it. Rest has no handler, for example, but still takes its cost.
        attributes.SpendAp(next.GetApCost());
        ExecuteCommand(&next);
        return;
    }
    if (this == currentPlayer) {
        // The queue is empty at this point, so the think routine is asked only after all earlier
        // commands have been carried out.
        if (thinkRoutine && ai) {
            // In a two-player game only the machine whose player has the turn runs the think
            // routine; the other one does nothing here.
            if (Host().IsTwoPlayerGame() && !Host().IsLocalPlayersTurn()) {
                return;
            }
            Host().SetMouseModeBusy();
            AI* side = ai;
            const ThinkRoutine think = thinkRoutine;
            (side->*think)();
            return;
        }
        // Control is handed back only while the pointer still has the busy shape. Without that
        // test every idle frame would reset a pointer that the player's chosen command had
        // changed.
        if (Host().IsLocalPlayersTurn() && mouseCursor &&
            mouseCursor->GetShape() == PointerShape::kBusy) {
            Host().SetMouseModeDefault();
            Host().SetRightButtonHandler(true);
        }
        return;
    }
    // Reached only by a unit that is not the current one and has neither an action nor a command
    // left.
    if (currentScenario) {
        currentScenario->finishedObjects.Push(this);
    }
}

bool Soldier::HasKnife() const {
    return CarriesEquipment(kKnifeKind);
}

namespace soldieractions {

void SetWeaponStatusIcon(i32 icon) {
    Host().SetWeaponStatusIcon(icon);
}

void SetMoraleIcon(i32 icon) {
    Host().SetMoraleIcon(icon);
}

bool ShowsOwnWeaponIcon(const Soldier* soldier) {
    // Only the current unit can show the icon. In single play he must also be player-controlled;
    // in a two-player game his nation must match the local side, so the opponent's unit does not
    // show its weapon on this machine.
    if (soldier != currentPlayer) {
        return false;
    }
    if (!TwoPlayer()) {
        return soldier->IsPlayerControlled();
    }
    return soldier->attributes.nation == LocalSide();
}

bool TwoPlayer() {
    return Host().IsTwoPlayerGame();
}

i32 LocalSide() {
    // Any value of localPlayer other than 1 selects entry 0, so the index stays within the first
    // two entries.
    return netPlayers[localPlayer == 1 ? 1 : 0].side;
}

// Answers null when the soldier stands on no cell or no map is loaded, so callers must test the
// result, as CanBeThrownBack does.
Cell* NeighbourOf(const Soldier* soldier, i32 direction) {
    Cell* here = CellOf(soldier);
    if (!here || !currentScenario || !currentScenario->tileMap) {
        return nullptr;
    }
    // The mask wraps sums such as facing + 4 back into 0 to 7: 9 becomes direction 1.
    return currentScenario->tileMap->FindDest(here, direction & 7);
}

} // namespace soldieractions
