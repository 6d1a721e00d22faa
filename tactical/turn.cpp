/*
 * Decides whose turn it is and carries each change through. Code that wants the turn to end sets
 * turnEnded; AdvanceTurnOnUpdate sees it after the frame's object updates and calls NextTurn,
 * which pops the queue, sets currentPlayer and prepares spotting, icons and the info bar. A unit
 * then waits for orders, resumes a carried-over command, or loses its turn by setting turnEnded
 * again. In a two-player game the machine that ends a turn sends an event, and the other follows
 * through PassTurnFromPeer. Units that leave go through TakeOffMap first and DeleteWithContents
 * second.
 */
#include "tactical/turn.h"

#include "engine/util/log.h"
#include "model/objects/cow.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "model/objects/send_command.h"
#include "platform/win32.h"
#include "rules/turn/turn_rules.h"
#include "tactical/command_menu.h"
#include "tactical/info_bar.h"
#include "tactical/mission_end.h"
#include "tactical/round.h"
#include "tactical/visibility.h"
#include "tactical/world.h"

#include <cstdio>

u8 turnEnded = 0;

// Walk, run, crawl; first aid (16); load (19), unjam (20) and cut free (21).
const i8 CommandActionIcon[kMenuCommandCount] = {0,  1,  2,  -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                 -1, -1, -1, -1, 5,  -1, -1, 3,  4,  6,  -1, -1};

namespace {

// Set while AdvanceTurnOnUpdate walks the active objects: a turn change asked for meanwhile
// waits for the walk to end.
bool walkingActiveObjects = false;

// The peer has passed the turn on; this machine follows once its objects are at rest.
bool turnPassedByPeer = false;

// No active object has a command waiting in its queue or an action playing out: both machines
// change the turn from the same state of the map.
bool AllAtRest(Scenario* scenario) {
    for (u32 i = 0; i < scenario->activeObjectsList.Count(); ++i) {
        Object* object = scenario->activeObjectsList[i];
        if (!object || !object->IsLivingObject()) {
            continue;
        }
        const LivingObject* living = static_cast<const LivingObject*>(object);
        bool acting = false;
        // Each kind keeps its own actionState, so the pointer is read through the concrete class.
        // A living object of another kind is judged by its command queue alone.
        if (living->IsSoldier()) {
            acting = static_cast<const Soldier*>(living)->actionState != nullptr;
        } else if (living->IsCow()) {
            acting = static_cast<const Cow*>(living)->actionState != nullptr;
        } else if (living->IsVehicle()) {
            acting = static_cast<const Vehicle*>(living)->actionState != nullptr;
        }
        if (acting || living->commandQueue.Count() > 0) {
            return false;
        }
    }
    return true;
}

constexpr u16 kTurnEventSide0 = 54;
constexpr u16 kTurnEventSide1 = 55;

i16 LocalSide() {
    // Keeps the index inside the two netPlayers entries; a localPlayer outside 0 to 1 counts as
    // side 0.
    if (localPlayer < 0 || localPlayer > 1) {
        return 0;
    }
    return netPlayers[localPlayer].side;
}

bool IsLocalTurn() {
    return world && world->IsLocalPlayersTurn();
}

void OfferSpots(bool continueMove, bool endTurn) {
    if (infoBar) {
        infoBar->OfferContinueMove(continueMove);
        infoBar->OfferEndTurn(endTurn);
    }
}

void RefreshBar() {
    if (infoBar && infoBar->IsEnabled()) {
        infoBar->RefreshView();
    }
}

void SetRightClickMenu(bool installed) {
    if (world) {
        world->mapPanel.SetHandler(WM_RBUTTONUP, installed ? &World::OnRButtonUpThunk : nullptr);
    }
}

// The carried-over command of a unit when its type has a table entry; a type outside the menu's
// commands is dropped and logged.
Command* CarriedCommand(LivingObject* unit) {
    Command* carried = unit->GetCarryOverCommand();
    if (!carried) {
        return nullptr;
    }
    // The type is used as an index into CommandActionIcon and CommandContinueTable, so only 0 to
    // 23 may pass. A dropped command is also cleared from the unit, or it would be found again on
    // its next turn.
    if (carried->type < 0 || carried->type >= kMenuCommandCount) {
        char line[96];
        std::snprintf(line, sizeof line, "Carried-over command of type %d dropped.", carried->type);
        WriteLogLine("errorlog.txt", line);
        unit->SetCarryOverCommand(nullptr);
        return nullptr;
    }
    return carried;
}

} // namespace

void RebuildTurnOrder() {
    Scenario* scenario = currentScenario;
    if (!scenario) {
        return;
    }
    // No status is tested here: a soldier who cannot act gets his place too, and NextTurn ends his
    // turn when it comes up.
    for (LivingObject* living : scenario->livingObjectsList) {
        scenario->turnQueue.Insert(living);
    }
}

void EndCurrentTurn() {
    // In a two-player game only the machine that owns the unit ends its turn; the other one
    // follows the turn event it sends.
    if (IsTwoPlayerGame() && currentPlayer && !UnitOwnedHere(currentPlayer)) {
        return;
    }
    // A command menu still open belongs to the unit whose turn ends (Space or F9 reach the screen
    // while it is open): it closes without an order, so that nothing picked from it goes to the
    // next unit, one of the computer's among them.
    if (world && world->commandMenuOpen) {
        CommandMenuCancel();
    }
    // So is a target command still waiting for its cell (Walk picked, then Space): its click
    // would start it for the next unit.
    constexpr u32 kLeftButtonUpSlot = 1;
    if (world && world->mapPanel.mouseEvents.handlers[kLeftButtonUpSlot] == &ArmTargetClick) {
        RestoreDefaultClickHandlers();
    }
    // This only marks the end. The turn changes in AdvanceTurnOnUpdate, after the walk over the
    // active objects.
    turnEnded = 1;
    SetRightClickMenu(false);
}

std::vector<Object*> CarriedObjects(const LivingObject* unit) {
    // A unit with a loaded rifle and a grenade gives rifle, clip, grenade. The clip hangs on the
    // weapon and not in the unit's contents, so it has to be added separately.
    std::vector<Object*> carried;
    for (Object* item : unit->contents) {
        carried.push_back(item);
        if (item->IsProjectileWeapon()) {
            if (AmmunitionClip* clip = static_cast<ProjectileWeapon*>(item)->clip) {
                carried.push_back(clip);
            }
        }
    }
    return carried;
}

// The object is not deleted and stays valid for the caller, as RemovePanickedSoldier needs when it
// passes the same unit to DeleteWithContents. A null object is ignored.
void TakeOffMap(Object* object) {
    Scenario* scenario = currentScenario;
    if (!object) {
        return;
    }
    if (object->IsLivingObject()) {
        static_cast<LivingObject*>(object)->RemoveFromSpotting();
    }
    object->MoveToContainer(nullptr);
    if (scenario) {
        scenario->DropFromLists(object);
    }
    ForgetUnit(object);
}

void ForgetUnit(Object* object) {
    if (object == currentPlayer) {
        currentPlayer = nullptr;
    }
    if (infoBar) {
        if (infoBar->shown == object) {
            infoBar->shown = nullptr;
        }
        // The loop takes each squad slot by reference to its pointer, so the slot itself is
        // emptied and no stale unit stays in the bar.
        for (LivingObject*& member : infoBar->squad) {
            if (member == object) {
                member = nullptr;
            }
        }
    }
}

namespace {

void ClearTableEntry(Object* object) {
    Scenario* scenario = currentScenario;
    // The slot is compared before it is cleared, so an entry that already belongs to another
    // object is left alone.
    if (scenario && scenario->GetObject(object->GetId()) == object) {
        scenario->objectTable[object->GetId()] = nullptr;
    }
}

} // namespace

void DeleteWithContents(LivingObject* unit) {
    if (!unit) {
        return;
    }
    // CarriedObjects returns a finished copy, with the clip pointers already read, so neither
    // contents nor a weapon is consulted while the items are being deleted.
    for (Object* item : CarriedObjects(unit)) {
        ClearTableEntry(item);
        if (currentScenario) {
            currentScenario->DropFromLists(item);
        }
        delete item;
    }
    // The items are gone by now, so the unit lets go of its pointers to them before it is deleted
    // itself.
    unit->contents.Forget();
    ClearTableEntry(unit);
    if (unit == currentPlayer) {
        currentPlayer = nullptr;
    }
    delete unit;
}

bool RemovePanickedSoldier() {
    LivingObject* unit = currentPlayer;
    Scenario* scenario = currentScenario;
    if (!unit || !scenario || !unit->IsFleeing()) {
        return false;
    }
    const i32 x = unit->GetTileX();
    const i32 y = unit->GetTileY();
    // One coordinate on the border is enough: a fleeing unit at (0, 5) leaves, one at (1, 1) stays
    // on the map.
    if (x != 0 && x != kMapColumns - 1 && y != 0 && y != kMapRows - 1) {
        return false;
    }
    if (unit->IsGerman() && saveGame) {
        saveGame->score.points = static_cast<u16>(saveGame->score.points + 2);
    }
    WriteLogLine("eventlog.txt", "Panicked soldier is leaving the map...");
    // Ownership is read before TakeOffMap, which also sets currentPlayer to null. Only the owning
    // machine ends the turn; the other waits for the turn event.
    const bool ownUnit = UnitOwnedHere(unit);
    TakeOffMap(unit);
    WriteLogLine("eventlog.txt", "  Panicked soldier removed from lists.");
    if (ownUnit) {
        turnEnded = 1;
    }
    DeleteWithContents(unit);
    currentPlayer = nullptr;
    WriteLogLine("eventlog.txt", "  Panicked soldier's objects deleted.");
    return true;
}

void BeginPlayerTurnUi() {
    if (!world) {
        return;
    }
    // Cleared before the test for a local turn, so no icon from the previous unit stays up during
    // someone else's turn.
    world->SetActionIcon(-1);
    if (!currentPlayer || !IsLocalTurn()) {
        return;
    }
    // A carried-over command offers the continue spot in place of the end-turn spot. Type 16,
    // first aid, for example shows icon frame 5.
    if (Command* carried = CarriedCommand(currentPlayer)) {
        OfferSpots(true, false);
        world->SetActionIcon(CommandActionIcon[carried->type]);
    } else {
        OfferSpots(false, true);
        world->SetActionIcon(-1);
    }
}

void UpdateTurnStatusIcons() {
    if (!world) {
        return;
    }
    world->SetMoraleIcon(-1);
    world->SetWeaponStatusIcon(-1);
    LivingObject* unit = currentPlayer;
    if (!unit || !IsLocalTurn()) {
        return;
    }
    if (unit->IsFleeing()) {
        world->SetMoraleIcon(1);
    } else if (unit->IsHolding()) {
        world->SetMoraleIcon(0);
    }
    Object* weapon = unit->weaponInHand;
    if (weapon && weapon->IsProjectileWeapon()) {
        const ProjectileWeapon* firearm = static_cast<const ProjectileWeapon*>(weapon);
        // The tests run from worst to mildest and one icon is shown: a broken weapon gives 2 even
        // if it is also empty, a jammed one 1, an unloaded one 0.
        if (firearm->IsBroken()) {
            world->SetWeaponStatusIcon(2);
        } else if (firearm->IsJammed()) {
            world->SetWeaponStatusIcon(1);
        } else if (firearm->RoundsLoaded() < 1) {
            world->SetWeaponStatusIcon(0);
        }
    }
}

void NextTurn() {
    Scenario* scenario = currentScenario;
    if (!world || world->quit || !scenario) {
        return;
    }
    if (walkingActiveObjects) {
        turnEnded = 1;
        return;
    }
    // Cleared at the start, so that a unit losing its turn further down can set it again and the
    // next frame moves on.
    turnEnded = 0;
    StartOfTurnUpdate();
    // Asked a second time because StartOfTurnUpdate has run since the first test.
    if (world->quit) {
        return;
    }
    if (CheckMissionEnd()) {
        return;
    }
    LivingObject* unit = scenario->turnQueue.Pop();
    // An empty queue means the round is over: the clock moves 23 seconds, EndOfRound refills the
    // queue, and the second pop starts the new round. If that gives nothing either, turnEnded
    // stays 0 and no further change is tried until something sets it.
    if (!unit) {
        if (saveGame) {
            DDayTimeAddSeconds(saveGame->clock, 23);
        }
        EndOfRound();
        unit = scenario->turnQueue.Pop();
    }
    currentPlayer = unit;
    if (!unit) {
        WriteLogLine("eventlog.txt", "No unit left to take the turn.");
        return;
    }
    unit->flags = static_cast<u8>(unit->flags & ~kHiddenFlag);

    if (IsLocalTurn()) {
        SetMouseModeDefault();
        SetRightClickMenu(true);
        const bool carried = unit->GetCarryOverCommand() != nullptr;
        OfferSpots(carried, !carried);
    } else {
        SetMouseModeBusy();
        SetRightClickMenu(false);
        OfferSpots(false, false);
    }

    // This must come before the unit joins activeObjectsList, since a soldier who has left is
    // already deleted here and unit no longer points at anything.
    if (RemovePanickedSoldier()) {
        return;
    }
    scenario->activeObjectsList.Add(unit);
    unit->StartTurn();
    // The points are refilled before ApplyLoadPenalty runs below, so the load is taken from a full
    // allowance and not overwritten by it.
    unit->attributes.actionPoints = unit->attributes.maxActionPoints;
    // SetVisibility reads the side sets that this call fills, so the two keep this order.
    RebuildSpottedLists();
    WriteLogLine("eventlog.txt", "Spotted lists rebuilt.");
    SetVisibility();
    WriteLogLine("eventlog.txt", "Visibility set.");
    if (unit->IsVisible() && !unit->IsOutOfAction()) {
        // A unit at (40, 30) scrolls the map to (30, 24).
        world->ScrollTo(unit->GetTileX() - 10, unit->GetTileY() - 6);
    }

    if (unit->IsSoldier()) {
        // Bleeding comes before the test for a lost turn, so its outcome already counts this turn.
        if (unit->IsDamaged()) {
            ApplyBleeding(unit);
        }
        constexpr u8 kLosesTurn = LivingStatus::kDead | LivingStatus::kPinned |
                                  LivingStatus::kSurrendered | LivingStatus::kUnderFirstAid;
        if (unit->IsOutOfAction() || (unit->status & kLosesTurn) != 0) {
            if (!UnitOwnedHere(unit)) {
                // The other machine owns the unit and passes its turn on.
                return;
            }
            turnEnded = 1;
            currentPlayer = nullptr;
            return;
        }
        ApplyLoadPenalty(unit);
        BeginPlayerTurnUi();
        UpdateTurnStatusIcons();
    }
    if (unit->IsCow()) {
        world->moraleIcon = -1;
        world->weaponStatusIcon = -1;
    }
    if (infoBar) {
        infoBar->SetObject(unit);
        infoBar->SetMode(InfoBarMode::kMain);
        RefreshBar();
        if (infoBar->IsEnabled()) {
            world->miniMapShown = 1;
        }
    }
    if (saveGame) {
        saveGame->savedCurrentPlayerId = static_cast<i16>(unit->GetId());
    }

    if (unit->IsSoldier()) {
        Soldier* soldier = static_cast<Soldier*>(unit);
        // Only a player's soldier with keepMoving set resumes by himself; otherwise the
        // carried-over command stays with him and the continue spot offers it.
        Command* carried = soldier->IsPlayerControlled() && soldier->keepMoving
                               ? CarriedCommand(soldier)
                               : nullptr;
        if (carried) {
            CommandHandler resume = CommandContinueTable[carried->type];
            if (resume) {
                // Both spots are withdrawn before the command resumes. The handler takes no
                // argument and works for the unit whose turn it is; the return leaves keepMoving
                // set.
                OfferSpots(false, false);
                RefreshBar();
                resume();
                return;
            }
            char line[96];
            std::snprintf(line, sizeof line, "Carried-over command of type %d has no continuation.",
                          carried->type);
            WriteLogLine("errorlog.txt", line);
            soldier->SetCarryOverCommand(nullptr);
        }
        soldier->keepMoving = 0;
    }
}

void AdvanceTurnOnUpdate() {
    Scenario* scenario = currentScenario;
    if (!scenario) {
        return;
    }
    walkingActiveObjects = true;
    const u32 count = scenario->activeObjectsList.Count();
    // The count is taken once, so an object added during the walk waits for the next frame. The
    // second test stops the loop if the list has become shorter meanwhile.
    for (u32 i = 0; i < count && i < scenario->activeObjectsList.Count(); ++i) {
        scenario->activeObjectsList[i]->Update();
    }
    walkingActiveObjects = false;
    // Finished objects are taken out after the walk, because removing them during it would shift
    // the indexes and skip a neighbour.
    while (!scenario->finishedObjects.IsEmpty()) {
        scenario->activeObjectsList.Remove(scenario->finishedObjects.Pop());
    }
    const bool twoPlayer = IsTwoPlayerGame();
    if (!turnEnded && !turnPassedByPeer) {
        return;
    }
    // Returning here keeps both flags, so the change is tried again each frame until everything is
    // at rest.
    if (twoPlayer && !AllAtRest(scenario)) {
        return;
    }
    // A turn passed by the peer is followed without sending an event back, or the two machines
    // would keep passing turns to each other. If this machine's own turn has ended too, that
    // change goes first and the peer's stays pending.
    if (turnPassedByPeer && !turnEnded) {
        turnPassedByPeer = false;
        NextTurn();
        return;
    }
    NextTurn();
    // The event follows the local change and is held back when NextTurn has ended the mission.
    // Side 0 sends 54, the other side 55.
    if (twoPlayer && world && world->quit != 1) {
        Command event;
        event.type = LocalSide() == 0 ? kTurnEventSide0 : kTurnEventSide1;
        event.queued = 0;
        SendGameEvent(&event);
    }
}

void PassTurnFromPeer() {
    // Only a mark is left here; the change itself waits for AdvanceTurnOnUpdate, so a message
    // never switches units in the middle of an action.
    turnPassedByPeer = true;
}

void ForgetPeerTurnPass() {
    turnPassedByPeer = false;
}
