/*
 * Turns a choice in the command menu into an order for the current unit. Each choice passes
 * through SelectCommand, which puts the type into the shared currentCommand, runs the menu's
 * callback and makes the right click cancel; a handler that wants another right click must set it
 * afterwards. Orders without a target are then priced and sent or carried out on the spot, while
 * the others arm a pointer and a left click that looks up the start handler by type. Loading,
 * unjamming and cutting free can spread their cost over several turns through a carried command.
 */
#include "tactical/command_menu.h"

#include "engine/app/screen_stack.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "platform/win32.h"
#include "tactical/info_bar.h"
#include "tactical/turn.h"
#include "tactical/world.h"
#include "tactical/front_end.h"
#include "model/scenario/diary_page.h"

#include <vector>

// The first number equals the entry's position and is the command type, which also indexes
// CommandApCost and CommandStartTable, so the order must not change. Walk, Run and Crawl alone
// start switched on.
CommandMenuEntry CommandMenuTable[kMenuCommandCount] = {
    {0, 1, MenuWalk},         {1, 1, MenuRun},         {2, 1, MenuCrawl},
    {3, 0, MenuDive},         {4, 0, MenuHide},        {5, 0, MenuHandToHand},
    {6, 0, MenuStand},        {7, 0, MenuCrouch},      {8, 0, MenuProne},
    {9, 0, MenuLookAround},   {10, 0, MenuReadOrders}, {11, 0, MenuExchange},
    {12, 0, MenuAimedShot},   {13, 0, MenuSnapShot},   {14, 0, MenuThrowGrenade},
    {15, 0, MenuRally},       {16, 0, MenuFirstAid},   {17, 0, MenuRest},
    {18, 0, MenuReadyWeapon}, {19, 0, MenuLoadWeapon}, {20, 0, MenuUnjamWeapon},
    {21, 0, MenuCutFree},     {22, 0, MenuExitMap},    {23, 0, MenuGroupMove}};

// Indexed by command type. Loading (19) and unjamming (20) stand at 0 because their handlers work
// out the cost from the weapon's load time.
const i16 CommandApCost[kMenuCommandCount] = {400, 200, 600, 300,  600, 700,  100, 100,
                                              100, 100, 800, 1000, 600, 200,  600, 300,
                                              50,  0,   600, 0,    0,   4200, 0,   0};

// The one order being put together. SelectCommand overwrites just its type and queued, so a
// handler has to set the cost, and the target where one is needed, before sending.
Command currentCommand;

namespace {

using Posture::kCrouching;
using Posture::kProne;
using Posture::kStanding;

void SetPanelHandler(u32 message, ControlHandler handler) {
    if (world) {
        world->mapPanel.SetHandler(message, handler);
    }
}

bool LocalTurn() {
    return world && world->IsLocalPlayersTurn();
}

void SendCurrent(u16 cost) {
    currentCommand.apCost = cost;
    SendCommandForCurrent(&currentCommand);
}

// A target command waits for its cell: the mode's pointer follows the hovered cell and the left
// click starts it.
void ArmTarget(u16 type, void (*setMode)()) {
    // SelectCommand goes first: it installs the right click that cancels, and the pointer and left
    // click set after it then belong to the new command.
    SelectCommand(type);
    setMode();
    SetPanelHandler(WM_LBUTTONUP, ArmTargetClick);
}

// Walk, run and crawl mark the cells the unit can reach with its points, less what the change of
// posture the move needs costs.
void ArmMove(u16 type, i32 moveKind, void (*setMode)()) {
    LivingObject* unit = currentPlayer;
    Scenario* scenario = currentScenario;
    if (unit && scenario && scenario->tileMap && world) {
        const u8 posture = unit->GetPosture();
        i32 postureCost = 0;
        // Crawling needs the unit prone, the other moves need it standing, at 100 a step. A
        // standing unit with 900 points that wants to crawl gets the cells within 700 marked.
        if (moveKind == 2) {
            postureCost = posture == kStanding ? 200 : posture == kCrouching ? 100 : 0;
        } else {
            postureCost = posture == kProne ? 200 : posture == kCrouching ? 100 : 0;
        }
        // Marks and path data of an earlier choice go first, or the cells of a walk would stay
        // marked under a run.
        world->ClearReachMarks();
        scenario->tileMap->ResetPathData();
        scenario->tileMap->MarkReachableCells(&world->reachMarks, unit, moveKind,
                                              unit->attributes.actionPoints - postureCost);
    }
    ArmTarget(type, setMode);
}

// Stand, crouch and prone: the cost is doubled for the two steps between standing and prone.
int ChangePosture(u16 type, u8 wanted) {
    SelectCommand(type);
    LivingObject* unit = currentPlayer;
    if (!unit) {
        return 0;
    }
    const u8 posture = unit->GetPosture();
    // Already in the wanted posture, or short of points below: nothing is sent, and the right
    // click from SelectCommand still cancels.
    if (posture == wanted) {
        return 0;
    }
    i32 cost = CommandApCost[type];
    // Prone to standing costs 200, crouching to standing 100. A cost equal to the points left is
    // still paid.
    if ((wanted == kStanding && posture == kProne) || (wanted == kProne && posture == kStanding)) {
        cost *= 2;
    }
    if (cost > unit->attributes.actionPoints) {
        return 0;
    }
    SetMouseModeBusy();
    // Without a handler the right click cannot bring back the default pointer while the order
    // runs.
    SetPanelHandler(WM_RBUTTONUP, nullptr);
    SendCurrent(static_cast<u16>(cost));
    return 0;
}

// An order the points cannot pay for in this turn: the unit spends all it has and ends its turn,
// and carries the rest over to its next turns.
void RunOverTurns(u16 type, i32 cost, u16 weaponId, bool withWeapon) {
    // The unit must not be null; the callers check. The points are read before the end of turn is
    // sent, as that order spends them. With a cost of 3000 and 1200 points, EndTurn goes out for
    // 1200 and 1800 is carried.
    LivingObject* unit = currentPlayer;
    const i32 available = unit->attributes.actionPoints;
    currentCommand.SetType(CommandType::EndTurn);
    SendCurrent(static_cast<u16>(available));
    Command* carried = new Command();
    carried->type = type;
    carried->apCost = static_cast<u16>(cost - available);
    if (withWeapon) {
        carried->SetTargetId(weaponId);
    }
    // Sending the end of turn may change the current unit. The carried command is handed to the
    // unit only if it is still current, otherwise it is freed here.
    if (currentPlayer == unit) {
        unit->SetCarryOverCommand(carried);
    } else {
        delete carried;
    }
}

ProjectileWeapon* FirearmInHand(LivingObject* unit) {
    if (!unit || !unit->weaponInHand || !unit->weaponInHand->IsProjectileWeapon()) {
        return nullptr;
    }
    return static_cast<ProjectileWeapon*>(unit->weaponInHand);
}

void EndTreatment(LivingObject* unit) {
    // The end of a treatment: the unit is no longer under first aid.
    unit->status = static_cast<u8>(unit->status & ~LivingStatus::kUnderFirstAid);
}

} // namespace

void SelectCommand(u16 type) {
    currentCommand.type = type;
    // With the menu already closed (a move raising the soldier first) the callback runs a second
    // time and finds its pictures released.
    if (commandMenuCallback) {
        commandMenuCallback();
    }
    SetPanelHandler(WM_RBUTTONUP, RestoreDefaultClickHandlers);
    if (infoBar) {
        infoBar->OfferEndTurn(true);
        infoBar->OfferContinueMove(false);
        if (infoBar->IsEnabled()) {
            infoBar->RefreshView();
        }
    }
    if (world) {
        world->SetActionIcon(-1);
    }
    // A new choice drops what the unit still carried over from an earlier turn. RunOverTurns must
    // therefore come after this call, or its carried command would be lost.
    if (currentPlayer) {
        currentPlayer->SetCarryOverCommand(nullptr);
    }
    currentCommand.queued = 1;
}

int ArmTargetClick(Control*, u32, i32, u32) {
    SetPanelHandler(WM_RBUTTONUP, nullptr);
    const i32 type = currentCommand.type;
    // A type outside the table counts as having no start handler.
    CommandHandler start =
        type >= 0 && type < kMenuCommandCount ? CommandStartTable[type] : nullptr;
    if (start) {
        start();
    } else {
        // No start handler: the command is dropped as by a right click.
        RestoreDefaultClickHandlers();
    }
    // Set after the start handler has run, so this click handler serves one click per armed
    // command, and a left click handler set by the start handler itself would be replaced.
    SetPanelHandler(WM_LBUTTONUP, &World::OnPanelLButtonUpThunk);
    return 0;
}

int RestoreDefaultClickHandlers(Control*, u32, i32, u32) {
    if (world) {
        world->ClearReachMarks();
    }
    // Outside the local player's turn the marks are cleared, but the pointer and the click
    // handlers stay as they are.
    if (LocalTurn()) {
        SetPanelHandler(WM_RBUTTONUP, &World::OnRButtonUpThunk);
        SetPanelHandler(WM_LBUTTONUP, &World::OnPanelLButtonUpThunk);
        SetMouseModeDefault();
    }
    return 0;
}

int MenuWalk(Control*, u32, i32, u32) {
    ArmMove(0, 0, SetMouseMode0or2);
    return 0;
}

int MenuRun(Control*, u32, i32, u32) {
    ArmMove(1, 1, SetMouseMode1);
    return 0;
}

int MenuCrawl(Control*, u32, i32, u32) {
    ArmMove(2, 2, SetMouseMode0or2);
    return 0;
}

int MenuDive(Control*, u32, i32, u32) {
    ArmTarget(3, SetMouseMode3);
    return 0;
}

int MenuHide(Control*, u32, i32, u32) {
    SelectCommand(4);
    SendCurrent(static_cast<u16>(CommandApCost[4]));
    return 0;
}

int MenuHandToHand(Control*, u32, i32, u32) {
    ArmTarget(5, SetMouseMode5);
    return 0;
}

int MenuStand(Control*, u32, i32, u32) {
    return ChangePosture(6, kStanding);
}

int MenuCrouch(Control*, u32, i32, u32) {
    return ChangePosture(7, kCrouching);
}

int MenuProne(Control*, u32, i32, u32) {
    return ChangePosture(8, kProne);
}

int MenuLookAround(Control*, u32, i32, u32) {
    SelectCommand(9);
    SetMouseModeBusy();
    SetPanelHandler(WM_RBUTTONUP, nullptr);
    LivingObject* unit = currentPlayer;
    Scenario* scenario = currentScenario;
    if (!unit || !scenario) {
        return 0;
    }
    // The other side is the US list only for a non-US unit in a two-player game; in every other
    // case it is the German list.
    GPDoubleLinkedList<Object>& enemies =
        IsTwoPlayerGame() && !unit->IsUS() ? scenario->usObjectsList : scenario->germanObjectsList;
    unit->LookForObjects(enemies, 1);
    // The first look can change the current unit; the hidden objects are then left out.
    if (currentPlayer == unit) {
        unit->LookForObjects(scenario->hiddenObjectsList, 1);
    }
    SendCurrent(static_cast<u16>(CommandApCost[9]));
    return 0;
}

int MenuReadOrders(Control*, u32, i32, u32) {
    ArmTarget(10, SetMouseMode10);
    return 0;
}

int MenuExchange(Control*, u32, i32, u32) {
    ArmTarget(11, SetMouseMode11);
    return 0;
}

int MenuAimedShot(Control*, u32, i32, u32) {
    ArmTarget(12, SetMouseMode12);
    return 0;
}

int MenuSnapShot(Control*, u32, i32, u32) {
    ArmTarget(13, SetMouseMode13);
    return 0;
}

int MenuThrowGrenade(Control*, u32, i32, u32) {
    ArmTarget(14, SetMouseMode14);
    return 0;
}

int MenuRally(Control*, u32, i32, u32) {
    ArmTarget(15, SetMouseMode15);
    return 0;
}

int MenuFirstAid(Control*, u32, i32, u32) {
    ArmTarget(16, SetMouseMode16);
    return 0;
}

// Rest sends no command: it moves the clock, feeds and treats the company here, and selects type
// 17 merely to close the menu and reset the panel.
int MenuRest(Control*, u32, i32, u32) {
    Scenario* scenario = currentScenario;
    if (saveGame) {
        DDayTimeAddHours(saveGame->clock, 2);
    }
    if (scenario) {
        scenario->ClearSmoke();
        std::vector<Soldier*> hungry;
        // One medical kit anywhere among the soldiers is enough to treat every damaged member of
        // the company.
        bool medicalKit = false;
        for (Object* member : scenario->usObjectsList) {
            if (!member->IsSoldier()) {
                continue;
            }
            Soldier* soldier = static_cast<Soldier*>(member);
            if (!soldier->ConsumeRation()) {
                hungry.push_back(soldier);
            }
            medicalKit = medicalKit || soldier->HasMedicalKit();
        }
        if (medicalKit) {
            for (Object* member : scenario->usObjectsList) {
                if (!member->IsLivingObject()) {
                    continue;
                }
                LivingObject* living = static_cast<LivingObject*>(member);
                if (living->IsDamaged()) {
                    living->AgeWounds();
                    EndTreatment(living);
                }
            }
        }
        // Who has a ration left shares it with the hungry, the one noted last first.
        while (!hungry.empty()) {
            // Each pass feeds one hungry soldier or ends the loop, so it stops when the list is
            // empty or when nobody has a ration to give.
            bool shared = false;
            for (Object* member : scenario->usObjectsList) {
                if (member->IsSoldier() && static_cast<Soldier*>(member)->ConsumeRation()) {
                    shared = true;
                    break;
                }
            }
            if (!shared) {
                break;
            }
            if (saveGame) {
                // The giver's ration is used up, but the meal is noted for the hungry soldier at
                // the time after the rest.
                hungry.back()->lastRation = saveGame->clock;
            }
            hungry.pop_back();
        }
    }
    if (world) {
        world->UpdateNightIcon();
    }
    SelectCommand(17);
    SetPanelHandler(WM_RBUTTONUP, &World::OnRButtonUpThunk);
    // Tested with the two hours already added: a rest begun at hour 58 reaches 60 and play goes
    // on, one begun at 59 reaches 61 and ends the mission.
    if (saveGame && HoursSinceMissionStart(saveGame->clock) > 60) {
        RunEndPrimary(true);
        if (world) {
            world->quit = 1;
        }
        PopScreen();
        // The screen pushed last lies on top, so the score comes before the awards.
        PushScreen(frontEnd.runAwardScreen);
        PushScreen(frontEnd.runScoreScreen);
    }
    return 0;
}

int MenuReadyWeapon(Control*, u32, i32, u32) {
    if (infoBar) {
        // Nothing is sent from here; the info bar is switched to the weapons for the pick. It is
        // enabled before SelectCommand, which refreshes the view only of an enabled bar.
        infoBar->readyWeaponArmed = 1;
        infoBar->SetMode(InfoBarMode::kWeapons);
        infoBar->Enable();
    }
    if (world) {
        world->miniMapShown = 0;
    }
    SelectCommand(18);
    SetPanelHandler(WM_RBUTTONUP, nullptr);
    return 0;
}

int MenuLoadWeapon(Control*, u32, i32, u32) {
    LivingObject* unit = currentPlayer;
    ProjectileWeapon* weapon = FirearmInHand(unit);
    SelectCommand(19);
    SetPanelHandler(WM_RBUTTONUP, &World::OnRButtonUpThunk);
    if (!unit || !weapon) {
        return 0;
    }
    bool clipFound = false;
    for (Object* item : unit->contents) {
        // A clip fits when its clipType equals the weapon's type. Without one in the contents no
        // order goes out and no points are spent.
        if (item->IsAmmunitionClip() &&
            static_cast<AmmunitionClip*>(item)->clipType == weapon->type) {
            clipFound = true;
            break;
        }
    }
    if (!clipFound) {
        return 0;
    }
    const i32 cost = weapon->GetLoadTime() * 100;
    // The cost must be below the points to be paid at once. With 800 for both, the turn ends and
    // loading is carried over at a cost of 0.
    if (cost < unit->attributes.actionPoints) {
        SendCurrent(static_cast<u16>(cost));
    } else {
        RunOverTurns(19, cost, 0, false);
    }
    return 0;
}

int MenuUnjamWeapon(Control*, u32, i32, u32) {
    LivingObject* unit = currentPlayer;
    ProjectileWeapon* weapon = FirearmInHand(unit);
    SelectCommand(20);
    SetPanelHandler(WM_RBUTTONUP, &World::OnRButtonUpThunk);
    if (!unit || !weapon) {
        return 0;
    }
    // The slower a weapon loads, the cheaper it is to unjam: a load time of 6 gives 3000, one of
    // 10 gives 2600.
    const i32 cost = 3600 - weapon->GetLoadTime() * 100;
    currentCommand.SetTargetId(weapon->GetId());
    if (cost < unit->attributes.actionPoints) {
        SendCurrent(static_cast<u16>(cost));
    } else {
        // The id is passed again because the carried command is a new object and takes nothing
        // from currentCommand.
        RunOverTurns(20, cost, weapon->GetId(), true);
    }
    return 0;
}

int MenuCutFree(Control*, u32, i32, u32) {
    SelectCommand(21);
    LivingObject* unit = currentPlayer;
    if (unit) {
        // Hanging in a tree doubles the cost and a jump knife halves it: 8400 in a tree, 2100 with
        // a knife, and 4200 again with both.
        i32 cost = CommandApCost[21];
        if (unit->status & LivingStatus::kInTree) {
            cost *= 2;
        }
        if (unit->IsSoldier() && static_cast<Soldier*>(unit)->CarriesEquipment(kJumpKnifeKind)) {
            cost /= 2;
        }
        RunOverTurns(21, cost, 0, false);
    }
    SetPanelHandler(WM_RBUTTONUP, &World::OnRButtonUpThunk);
    return 0;
}

int MenuExitMap(Control*, u32, i32, u32) {
    SelectCommand(22);
    Scenario* scenario = currentScenario;
    LivingObject* unit = currentPlayer;
    if (!scenario || !unit || !unit->IsSoldier()) {
        return 0;
    }
    Soldier* soldier = static_cast<Soldier*>(unit);
    const i8 direction = soldier->GetMapExitDirection();
    // Without an exit direction of 1 to 4 the soldier stays on the map and the turn goes on.
    if (direction < 1 || direction > 4) {
        return 0;
    }
    scenario->exitDirection = static_cast<u32>(direction);
    soldier->RemoveFromSpotting();
    if (soldier->HasMedicalKit() && soldier->IsDamaged()) {
        soldier->AgeWounds();
        EndTreatment(soldier);
    }
    // The soldier is out of the spotting and forgotten as a unit before he moves to limbo, while
    // he still has his old map and cell.
    ForgetUnit(soldier);
    scenario->MoveSoldierToLimbo(soldier);
    // The maps lie in rows of six, and the soldier comes in at the edge opposite the one he left
    // by. From map 15, direction 1 leads to the last row of map 9, and direction 2 to column 0 of
    // map 16.
    switch (direction) {
    case 1:
        soldier->SetTileY(kMapRows - 1);
        soldier->mapId = static_cast<u16>(soldier->mapId - 6);
        break;
    case 2:
        soldier->SetTileX(0);
        soldier->mapId = static_cast<u16>(soldier->mapId + 1);
        break;
    case 3:
        soldier->SetTileY(0);
        soldier->mapId = static_cast<u16>(soldier->mapId + 6);
        break;
    default:
        soldier->SetTileX(kMapColumns - 1);
        soldier->mapId = static_cast<u16>(soldier->mapId - 1);
        break;
    }
    char name[128];
    soldier->GetFullName(name, sizeof name);
    currentDiaryPage.AppendLine(0, name);
    // He arrives with full points whatever he had left. NextTurn comes last, once nothing more is
    // needed from him.
    soldier->attributes.actionPoints = soldier->attributes.maxActionPoints;
    NextTurn();
    return 0;
}

int MenuGroupMove(Control*, u32, i32, u32) {
    ArmTarget(23, SetMouseMode23);
    return 0;
}
