// The tactical screen's keys, clicks and typed codes: arrow scrolling, the function keys, the
// two-player chat line, the right click that opens the command menu, the left click that shows
// a unit in the info bar, and the words typed on the map that change the game at once.
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/text_entry.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/command.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "net/relay/net_message.h"
#include "rules/turn/turn_rules.h"
#include "tactical/command_tables.h"
#include "tactical/front_end.h"
#include "tactical/info_bar.h"
#include "tactical/net_messages.h"
#include "tactical/world.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The action-point costs the keys give their orders (the command menu's table holds the same).
constexpr i32 kCutFreeCost = 4200;
// Costs are in hundredths of the points that the soldier sheet shows: this is 1 point, and cutting
// free is 42.
constexpr i32 kLookAroundCost = 100;

constexpr u32 kVkLeftWindows = 0x5B;
constexpr u32 kVkRightWindows = 0x5C;
constexpr u32 kVkApplications = 0x5D;

// Mode 0 counts as a campaign too, so a test against kCampaign alone would miss it.
bool IsCampaign(const World& w) {
    return w.mode == 0 || w.mode == WorldMode::kCampaign;
}

// A fresh order (no parameters, queued) of a type.
Command MakeCommand(CommandType type) {
    Command command;
    command.SetType(type);
    return command;
}

// Walks a snapshot, because a command that takes its object off the list would upset a walk of the
// list itself. With costsPoints each object takes 2 from the score, stopping at 0 so that the
// unsigned value cannot wrap: 5 goes to 3, 1 and then 0.
void SendToEach(const GPDoubleLinkedList<Object>& list, CommandType type, bool costsPoints) {
    for (Object* object : SnapshotList(list)) {
        Command command = MakeCommand(type);
        SendCommandForObject(&command, object);
        if (costsPoints && saveGame) {
            u16& points = saveGame->score.points;
            points = points >= 2 ? static_cast<u16>(points - 2) : 0;
        }
    }
}

// The local player's enemy: in single play a unit the player does not control, in a two-player
// game one of the other side.
bool IsEnemyOfLocalPlayer(const LivingObject* unit) {
    if (!IsTwoPlayerGame()) {
        return !unit->IsPlayerControlled();
    }
    // Any localPlayer other than 1 is read as player 0, which keeps the index inside the two
    // entries used here.
    const i16 local = localPlayer == 1 ? 1 : 0;
    return unit->attributes.nation != netPlayers[local].side;
}

// A screen run over the tactical screen: a two-player end that comes meanwhile waits for the
// World's loop to end.
void RunModal(void (*screen)()) {
    TacticalModalScope modal;
    screen();
}
i32 RunModal(i32 (*screen)()) {
    // The scope object lives until the function returns, so the whole run of the screen is
    // covered, and its result is passed on unchanged.
    TacticalModalScope modal;
    return screen();
}

} // namespace

// Handlers are installed as plain functions, so the thunks forward to the current World through
// the world pointer. They do nothing when it is null.
int World::OnKeyDownThunk(u32 wParam, i32) {
    return world ? world->OnKeyDown(wParam) : 0;
}

int World::OnKeyUpThunk(u32 wParam, i32) {
    return world ? world->OnKeyUp(wParam) : 0;
}

void World::OnChatLineThunk(u32 ch, i32 lParam) {
    if (world) {
        world->OnChatLine(ch, lParam);
    }
}

int World::OnRButtonUpThunk(Control*, u32, i32, u32) {
    return world ? world->OnRButtonUp() : 0;
}

int World::OnPanelLButtonUpThunk(Control*, u32, i32, u32) {
    return world ? world->OnLButtonUp() : 0;
}

void World::CommandMenuClosedThunk() {
    if (world) {
        world->OnCommandMenuClosed();
    }
}

int World::OnSetFocusThunk(u32, i32) {
    if (world) {
        // Another program may have changed the 8-bit palette while this window was in the
        // background, so it is loaded again when the focus returns.
        world->LoadPalette();
    }
    return 0;
}

int World::OnMarkerSoundThunk(u32, i32) {
    return 0;
}

// Scrolling sits on key-down so that a held arrow repeats; the other keys act on release, in
// OnKeyUp. The step codes are 0 left, 1 right, 2 up and 3 down, and the view is redrawn just for
// an arrow.
int World::OnKeyDown(u32 key) {
    switch (key) {
    case VK_LEFT:
        ScrollStep(0);
        break;
    case VK_UP:
        ScrollStep(2);
        break;
    case VK_RIGHT:
        ScrollStep(1);
        break;
    case VK_DOWN:
        ScrollStep(3);
        break;
    default:
        return 0;
    }
    UpdateView();
    return 0;
}

int World::OnKeyUp(u32 key) {
    // While the chat line is open the keys belong to it. Otherwise a letter typed there would also
    // go into typedCode, and a function key would act in the middle of a message.
    if (chatOpen) {
        return 0;
    }
    const bool busy = PointerIsBusy();
    switch (key) {
    case VK_BACK:
    case VK_DELETE:
    case kVkLeftWindows:
    case kVkRightWindows:
    case kVkApplications:
        // These keys start a typed code afresh. That is needed after a slip, because the whole
        // buffer is compared and a wrong letter would spoil everything typed after it.
        typedCode[0] = 0;
        break;
    case VK_TAB:
        if (!infoBar) {
            break;
        }
        // Tab goes through three states: the bar off with the mini-map on a full 480-row view,
        // then the mini-map off too, then the bar back over a 352-row view. On its return the
        // mini-map is shown only if the bar is in its main mode.
        if (infoBar->IsEnabled()) {
            infoBar->Disable();
            SetBarShown(false);
            if (currentScenario) {
                currentScenario->tileRenderer.ResizeViewport(0, 0, 640, 480);
            }
            miniMapShown = 1;
        } else if (miniMapShown) {
            miniMapShown = 0;
        } else {
            if (currentScenario) {
                currentScenario->tileRenderer.ResizeViewport(0, 0, 640, 352);
            }
            SetBarShown(true);
            infoBar->Enable();
            miniMapShown = infoBar->mode == InfoBarMode::kMain ? 1 : 0;
        }
        UpdateView();
        break;
    case VK_ESCAPE:
        // In a two-player game the key would leave, or save what one player cannot resume,
        // behind the peer's back.
        if (!busy && IsCampaign(*this) && !IsTwoPlayerGame()) {
            return SaveAndLeave();
        }
        break;
    case VK_SPACE:
        // ContinueOrEndTurn uses currentPlayer without testing it, so the test has to stay here.
        if (!busy && currentPlayer) {
            ContinueOrEndTurn();
        }
        break;
    case VK_HOME:
        if (currentPlayer && IsLocalPlayersTurn()) {
            // Aims 10 tiles left of and 6 tiles above the unit, so that it does not end up in the
            // view's corner: a unit at (30, 20) scrolls to (20, 14).
            ScrollTo(currentPlayer->GetTileX() - 10, currentPlayer->GetTileY() - 6);
        }
        break;
    case VK_SNAPSHOT:
        TakeScreenshot(&screen8);
        break;
    case VK_F1:
        PushScreen(RunTacticalMission);
        RunModal(frontEnd.runOptionsScreen);
        // The other screen may leave its own display mode, palette, pointer and handlers, so they
        // are all set up again. The mode goes first, since the palette and the pointer's surface
        // belong to the 8-bit screen.
        SetDisplayMode8();
        LoadPalette();
        if (mouseCursor) {
            mouseCursor->SetShapeAndSurface(PointerShape::kDefault, &screen8);
        }
        ApplySoundVolume();
        InstallKeyHandlers();
        InstallControls();
        // A mini-map drag that was under way is dropped, since the release of the button may have
        // gone to the other screen.
        miniMapDrag = 0;
        break;
    case VK_F2:
    case VK_F3:
        if (!busy && IsCampaign(*this) && !IsTwoPlayerGame()) {
            if (no24BitMode) {
                SetDisplayMode16();
            } else {
                SetDisplayMode24();
            }
            // The result matters for loading alone: 0 leads to the base, 1 restarts this screen,
            // and any other value simply goes on with the present game.
            const i32 loaded = RunModal(key == VK_F2 ? frontEnd.saveGame : frontEnd.loadGame);
            if (key == VK_F3 && loaded == 0) {
                // A game saved at the base goes on there, as the menu's load does.
                PopScreen();
                PushScreen(frontEnd.runMainMenu);
                // The last screen pushed runs first, so the base opens and the main menu waits
                // beneath it.
                PushScreen(frontEnd.runBase);
                quit = 1;
            } else if (key == VK_F3 && loaded == 1) {
                // The tactical screen starts again on the loaded campaign's map.
                quit = 1;
            }
            SetDisplayMode8();
            LoadPalette();
            if (mouseCursor) {
                mouseCursor->SetShapeAndSurface(PointerShape::kDefault, &screen8);
            }
            InstallKeyHandlers();
            InstallControls();
            miniMapDrag = 0;
        }
        break;
    case VK_F5:
        RunModal(RunMapKey);
        SetDisplayMode8();
        LoadPalette();
        if (mouseCursor) {
            mouseCursor->SetShapeAndSurface(PointerShape::kDefault, &screen8);
        }
        break;
    case VK_F6:
        // Level 2 exists only when there are more than two levels, so the count is tested before
        // the level is toggled.
        if (currentScenario && currentScenario->spriteRenderer.levels > 2) {
            SpriteRenderer& sprites = currentScenario->spriteRenderer;
            sprites.SetLevelShown(2, sprites.GetLevelShown(2) ? 0 : 1);
        }
        break;
    case VK_F7:
        if (!busy && currentPlayer && (currentPlayer->status & LivingStatus::kHarness)) {
            CutFreeOverTurns();
        }
        break;
    case VK_F8:
        if (!busy && IsLocalPlayersTurn()) {
            LookAround();
        }
        break;
    case VK_F9:
        if (currentPlayer && IsLocalPlayersTurn() && currentPlayer->IsSoldier()) {
            Command* carried = currentPlayer->GetCarryOverCommand();
            // The switch works only while a walk is waiting to be carried over; with no such
            // command the key does nothing.
            if (carried && carried->GetType() == CommandType::Walk) {
                ToggleKeepMoving();
            }
        }
        break;
    case VK_F11:
        if (IsTwoPlayerGame()) {
            BeginTextEntry(chatBuffer, kChatBufferSize, &World::OnChatLineThunk);
            // From here OnKeyUp ignores the keys until OnChatLine sees Enter or Escape and clears
            // the flag.
            chatOpen = 1;
        }
        break;
    case VK_F12:
        if (IsTwoPlayerGame()) {
            const i16 local = localPlayer == 1 ? 1 : 0;
            // In a two-player game the key does not leave by itself: it sends an event whose type
            // depends on the local side, 57 for side 0 and 56 for the other.
            Command event = MakeCommand(netPlayers[local].side == 0 ? static_cast<CommandType>(57)
                                                                    : static_cast<CommandType>(56));
            SendGameEvent(&event);
        } else if (!busy) {
            PopScreen();
            if (mode == WorldMode::kTraining) {
                PushScreen(frontEnd.runMainMenu);
                PushScreen(frontEnd.runBase);
            } else {
                PushScreen(frontEnd.runAwardScreen);
            }
            // Pushed last, the score screen comes up first. After it follows the award screen, or
            // in training the base with the main menu beneath.
            PushScreen(frontEnd.runScoreScreen);
            quit = 1;
        }
        break;
    default:
        TypeKey(key);
        break;
    }
    return 0;
}

// Adds the key to the typed code and checks it at once, so a code takes effect on its last letter
// without Enter. A key that finds the buffer full is dropped and empties it. The text can reach
// kTypedCodeLimit characters, so the array needs one more for the closing zero.
void World::TypeKey(u32 key) {
    const size_t length = std::strlen(typedCode);
    if (length < static_cast<size_t>(kTypedCodeLimit)) {
        // The virtual-key codes of letters and digits equal their upper-case ASCII characters, so
        // the code words must be written in capitals.
        typedCode[length] = static_cast<char>(key & 0xFF);
        typedCode[length + 1] = 0;
        CheckTypedCode();
    } else {
        typedCode[0] = 0;
    }
}

int World::SaveAndLeave() {
    if (saveGame) {
        // Cleared before saving, so that the written record holds 0 as well.
        saveGame->landingPending = 0;
    }
    // The campaign record goes first: only once it is written is the operation left.
    if (!saveGame || saveGame->Save(Campaign::kFileName) != 0) {
        WriteLogLine("savelog.txt", "Could not open campaign save file for writing.");
        return -1;
    }
    delete currentMission;
    // Set to null at once, because the transition map is still to be saved and must not meet a
    // deleted mission.
    currentMission = nullptr;
    WritePrivateProfileStringA("SaveGame", "Description", "Temp save game", ".\\save\\save.ini");
    WritePrivateProfileStringA("SaveGame", "Section", "1", ".\\save\\save.ini");
    frontEnd.saveTransitionMap(true);
    PopScreen();
    PushScreen(frontEnd.runMainMenu);
    quit = 1;
    return 0;
}

// One key serves two offers, and the carried-over command comes first. Carrying it on withdraws
// that offer and makes the end-turn offer, so the next press ends the turn. Units the player does
// not control are left alone.
void World::ContinueOrEndTurn() {
    if (!infoBar || !currentPlayer->IsPlayerControlled()) {
        return;
    }
    if (infoBar->continueMoveOffered) {
        Command* carried = currentPlayer->GetCarryOverCommand();
        // With nothing carried the type is -1, which fails the range test and skips the table. A
        // carried command that is out of range or has no table entry is logged and dropped, so
        // that it cannot be offered again.
        const i32 type = carried ? carried->type : -1;
        if (type >= 0 && type < kMenuCommandCount && CommandContinueTable[type]) {
            CommandContinueTable[type]();
        } else if (carried) {
            char line[96];
            std::snprintf(line, sizeof(line), "  Carried-over command of type %d dropped.", type);
            WriteLogLine("errorlog.txt", line);
            currentPlayer->SetCarryOverCommand(nullptr);
        }
        infoBar->OfferEndTurn(true);
        infoBar->OfferContinueMove(false);
        if (infoBar->IsEnabled()) {
            infoBar->RefreshView();
        }
    } else if (infoBar->endTurnOffered) {
        ::EndCurrentTurn();
    }
}

// Pays for cutting free with this turn's points and carries the rest over. In a tree the cost
// doubles to 8400, and a jump knife halves it to 4200. With 1000 points left, the unit ends its
// turn and 3200 stays on the carried command.
void World::CutFreeOverTurns() {
    i32 cost = kCutFreeCost;
    if (currentPlayer->status & LivingStatus::kInTree) {
        cost *= 2;
    }
    for (Object* object : currentPlayer->contents) {
        if (object && object->IsEquipmentItem() &&
            static_cast<EquipmentItem*>(object)->kind == kJumpKnifeKind) {
            cost /= 2;
            // One knife is enough: without the break a second one would halve the cost again.
            break;
        }
    }
    // Read before the EndTurn command goes out, since that command is priced to use up all the
    // points that are left.
    const i32 points = currentPlayer->attributes.actionPoints;
    Command endTurn = MakeCommand(CommandType::EndTurn);
    endTurn.SetApCost(static_cast<u16>(points > 0 ? points : 0));
    SendCommandForCurrent(&endTurn);
    // Allocated on the heap because it has to outlive this call: it waits on the unit for a later
    // turn, unlike the EndTurn command, which is a local.
    auto* carried = new Command();
    carried->SetType(CommandType::CutFree);
    const i32 rest = cost - points;
    // The remainder is held at 0 when the points cover the cost, since a negative number would
    // turn into a huge unsigned one.
    carried->SetApCost(static_cast<u16>(rest > 0 ? rest : 0));
    currentPlayer->SetCarryOverCommand(carried);
    mapPanel.SetHandler(WM_RBUTTONUP, &World::OnRButtonUpThunk);
}

void World::LookAround() {
    ::SetMouseModeBusy();
    // The right click is taken away while the look is in progress, so the command menu cannot be
    // opened over it.
    mapPanel.SetHandler(WM_RBUTTONUP, nullptr);
    if (currentScenario) {
        // The Germans are the enemy unless a two-player game has a unit that is not US at its
        // turn. The hidden objects are searched for in either case.
        GPDoubleLinkedList<Object>* enemies = &currentScenario->germanObjectsList;
        if (IsTwoPlayerGame() && !currentPlayer->IsUS()) {
            enemies = &currentScenario->usObjectsList;
        }
        currentPlayer->LookForObjects(*enemies, 1);
        currentPlayer->LookForObjects(currentScenario->hiddenObjectsList, 1);
    }
    Command look = MakeCommand(CommandType::LookAround);
    look.SetApCost(kLookAroundCost);
    SendCommandForCurrent(&look);
}

// The caller must have checked that currentPlayer is a soldier, because the cast is not tested.
// Switching on ends the turn at once if the pointer is free; switching off drops the waiting walk
// and offers the end of the turn instead.
void World::ToggleKeepMoving() {
    auto* soldier = static_cast<Soldier*>(currentPlayer);
    if (!soldier->keepMoving) {
        soldier->keepMoving = 1;
        if (PointerIsDefault()) {
            ::EndCurrentTurn();
        }
    } else {
        soldier->keepMoving = 0;
        soldier->SetCarryOverCommand(nullptr);
        if (infoBar) {
            infoBar->OfferEndTurn(true);
        }
    }
}

// Handles Enter (13), which sends the line, and Escape (27), which throws it away. Both empty the
// buffer, so the next chat starts blank, and clear chatOpen, which gives the keys back to OnKeyUp.
int World::OnChatLine(u32 ch, i32) {
    if (ch == 13) {
        const i16 local = localPlayer == 1 ? 1 : 0;
        char line[160];
        std::snprintf(line, sizeof(line), "<%s> %s", netPlayers[local].name, chatBuffer);
        NetMessage message;
        message.kind = NetMessageKind::kChat;
        // The chat field holds 50 bytes: a longer line is cut (the rest of the payload is zero).
        const size_t length = std::min(std::strlen(line), size_t{NetMessage::kChatTextSize});
        // The sender's name counts towards the 50 bytes: a six-letter name takes 9 with its
        // brackets and space, which leaves 41 for the text.
        std::memcpy(message.payload, line, length);
        TransmitNetMessage(&message);
        std::memset(chatBuffer, 0, sizeof(chatBuffer));
        chatOpen = 0;
    } else if (ch == 27) {
        std::memset(chatBuffer, 0, sizeof(chatBuffer));
        chatOpen = 0;
    }
    return 0;
}

int World::OnRButtonUp() {
    if (!PointerIsDefault() || !infoBar) {
        return 0;
    }
    // The bar is turned to the unit whose turn it is before the menu opens, in case a left click
    // had left another unit in it.
    infoBar->SetObject(currentPlayer);
    if (infoBar->IsEnabled()) {
        infoBar->RefreshView();
    }
    OpenCommandMenu(&World::CommandMenuClosedThunk);
    commandMenuOpen = 1;
    return 0;
}

void World::OnCommandMenuClosed() {
    commandMenuOpen = 0;
    FreeCommandMenuImages();
    // The menu puts its own handlers in place, so those of the map are installed again once it has
    // closed.
    InstallKeyHandlers();
    InstallControls();
}

int World::OnLButtonUp() {
    if (!PointerIsDefault() || !currentScenario || !currentScenario->tileMap || !infoBar) {
        return 0;
    }
    Cell* cell = currentScenario->tileMap->GetCell(hoveredX, hoveredY);
    if (!cell) {
        return 0;
    }
    LivingObject* unit = nullptr;
    for (Object* object : cell->contents) {
        if (object && object->IsLivingObject()) {
            unit = static_cast<LivingObject*>(object);
            break;
        }
    }
    // Only the cell's first living object counts: a hidden one ends the search.
    if (!unit || !(unit->IsVisible() || revealAll)) {
        return 0;
    }
    // An enemy is shown in the bar's main view, so a sub-view left open for one of the player's
    // own units does not go on to list the enemy's belongings. The mode is changed before the
    // object, so the refresh already draws the right view.
    if (IsEnemyOfLocalPlayer(unit)) {
        infoBar->SetMode(InfoBarMode::kMain);
        miniMapShown = 1;
    }
    infoBar->SetObject(unit);
    if (infoBar->IsEnabled()) {
        infoBar->RefreshView();
    }
    return 0;
}

void World::CheckTypedCode() {
    if (IsTwoPlayerGame() || !currentScenario) {
        return;
    }
    // A word's position here is its case number in the switch below, so the two must be changed
    // together. A word longer than kTypedCodeLimit could not be typed, and one that begins with
    // another word would be cut short when the shorter one matched and cleared the buffer.
    static const char* const kCodes[] = {
        "PLUMTARTGOBLIN", "MAPLEDOG", "TRUNKSPARKS",     "QUAY",      "ZEBRA",  "MURKILY",
        "BLUEFINCHMOTHS", "JANGLES7", "SOFTLAMPWHISTLE", "VELVETCUP", "KAZOOS",
    };
    i32 match = -1;
    for (i32 i = 0; i < static_cast<i32>(sizeof(kCodes) / sizeof(kCodes[0])); ++i) {
        if (std::strcmp(typedCode, kCodes[i]) == 0) {
            match = i;
            break;
        }
    }
    if (match < 0) {
        return;
    }
    Scenario& scenario = *currentScenario;
    switch (match) {
    case 0:
        typedCode[0] = 0;
        SendToEach(scenario.germanObjectsList, CommandType::ShotKilled, true);
        break;
    case 1:
        typedCode[0] = 0;
        SendToEach(scenario.germanObjectsList, CommandType::ShotIncap, true);
        break;
    case 2:
        typedCode[0] = 0;
        SendToEach(scenario.germanObjectsList, CommandType::Surrender, true);
        break;
    case 3: {
        typedCode[0] = 0;
        // The cows are collected first and the commands sent afterwards, so that a death that
        // changes livingObjectsList cannot disturb the walk.
        std::vector<LivingObject*> cows;
        for (LivingObject* unit : scenario.livingObjectsList) {
            if (unit && unit->IsCow()) {
                cows.push_back(unit);
            }
        }
        for (LivingObject* cow : cows) {
            Command command = MakeCommand(CommandType::ShotKilled);
            SendCommandForObject(&command, cow);
        }
        break;
    }
    case 4:
        typedCode[0] = 0;
        revealAll = 1;
        if (scenario.tileMap) {
            scenario.tileMap->SetAllRoofs(false);
        }
        break;
    case 5:
        typedCode[0] = 0;
        revealAll = 0;
        break;
    case 6:
    case 7:
        // Both words need a current unit to take the order; the buffer is cleared only when there
        // is one.
        if (currentPlayer) {
            typedCode[0] = 0;
            Command command = MakeCommand(match == 6 ? CommandType::Surrender : CommandType::Hold);
            SendCommandForCurrent(&command);
        }
        break;
    case 8:
        typedCode[0] = 0;
        ResetRationTimes();
        break;
    case 9:
        typedCode[0] = 0;
        for (Object* object : scenario.usObjectsList) {
            if (object && object->IsLivingObject()) {
                // The flag is cleared directly on each living object of the US list, with no
                // command sent and no points spent.
                static_cast<LivingObject*>(object)->status &= ~LivingStatus::kHarness;
            }
        }
        break;
    // This is the last word of the table, index 10. A word added after it without a case of its
    // own would end up here as well.
    default:
        typedCode[0] = 0;
        GiveKazoos();
        break;
    }
}

// Gives the current soldier a loaded weapon of type 24 and two spare clips, and puts the weapon in
// his hand.
void World::GiveKazoos() {
    if (!currentPlayer || !currentPlayer->IsSoldier() || !currentScenario) {
        return;
    }
    Scenario& scenario = *currentScenario;
    // Four free ids are needed: the weapon and its three clips.
    i16 ids[4];
    // The search goes on from the id after the last one found, because nothing has been created
    // yet and the same id would come back four times. Finding all four first means that a shortage
    // stops the code before any object is made.
    i16 next = 0;
    for (i16& id : ids) {
        id = scenario.NextFreeObjectId(next);
        if (id == kNoFreeObjectId) {
            WriteLogLine("errorlog.txt", "  No free object id for KAZOOS.");
            return;
        }
        next = static_cast<i16>(id + 1);
    }
    i32 id = ids[0];
    Weapon* weapon = scenario.NewWeapon(id, 0, 0, 0, 24);
    if (!weapon) {
        return;
    }
    // Once an object has taken its id, the search can start from that same id and finds the next
    // free one. With 7, 9, 10 and 12 free, the weapon takes 7 and the clips 9, 10 and 12.
    id = scenario.NextFreeObjectId(static_cast<i16>(id));
    weapon->LoadClip(scenario.NewAmmunitionClip(static_cast<u16>(id), 24));
    for (i32 i = 0; i < 2; ++i) {
        id = scenario.NextFreeObjectId(static_cast<i16>(id));
        if (AmmunitionClip* clip = scenario.NewAmmunitionClip(static_cast<u16>(id), 24)) {
            clip->MoveToContainer(currentPlayer);
        }
    }
    // The weapon goes into the soldier's contents as well as into his hand, since the bar's weapon
    // list is built from the contents.
    weapon->MoveToContainer(currentPlayer);
    currentPlayer->SetWeaponInHand(weapon);
    if (infoBar && infoBar->IsEnabled()) {
        infoBar->RefreshView();
    }
}
