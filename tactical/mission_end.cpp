/*
 * Settles what a turn change means for the mission, working on the globals currentScenario,
 * currentPlayer, saveGame and world. StartOfTurnUpdate takes a departing soldier off the US list
 * and may complete the map's act; CheckMissionEnd reads the US and German lists, so an empty one
 * is what signals a victory, a defeat or a departure. An ending either swaps the screen stack
 * through EndWith or, with two players, goes out as an event. A move to the next map keeps the
 * stack and instead disposes of casualties, saves the old map and then the campaign, in that
 * order.
 */
#include "tactical/mission_end.h"

#include "engine/app/screen_stack.h"
#include "engine/util/log.h"
#include "model/map/tile_map.h"
#include "model/objects/living_object.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/map_grid.h"
#include "model/scenario/markers.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "platform/win32.h"
#include "tactical/info_bar.h"
#include "tactical/markers.h"
#include "tactical/net_messages.h"
#include "tactical/turn.h"
#include "rules/turn/turn_rules.h"
#include "tactical/command_tables.h"
#include "tactical/world.h"
#include "tactical/front_end.h"
#include "model/scenario/diary_page.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

u8 departurePending = 0;
u8 mapChangeUnderway = 0;

namespace {

constexpr const char* kSaveIni = ".\\save\\save.ini";
// HandleGameEvent in tactical/net_messages.cpp names the same numbers by the winner: 57 is side 0
// lost here and side 1 won there. Change them together.
constexpr u16 kEventSide0Lost = 57;
constexpr u16 kEventSide1Lost = 56;

// The format may hold at most two conversions, both for i32; with a single one b is ignored. Lines
// over 159 characters are cut.
void Log(const char* file, const char* format, i32 a, i32 b = 0) {
    char line[160];
    std::snprintf(line, sizeof line, format, a, b);
    WriteLogLine(file, line);
}

// Ends the mission: the tactical runner leaves the stack and the screens that follow are pushed
// in the reverse of the order they run in.
void EndWith(std::initializer_list<ScreenRunner> reversed) {
    if (world) {
        world->quit = 1;
    }
    PopScreen();
    // The last one pushed runs first: {main menu, base, score screen} shows the score, then the
    // base, then the main menu.
    for (ScreenRunner runner : reversed) {
        PushScreen(runner);
    }
}

// Changes no screen itself; the mission ends in EndMission of tactical/net_messages.cpp when
// HandleGameEvent gets the code.
void SendEndEvent(u16 code) {
    Command event;
    event.type = code;
    event.queued = 0;
    SendGameEvent(&event);
}

// An empty list would give true, so the caller must rule that out first. A single entry that is
// not a living object gives false.
bool EveryoneLeftPanics(Scenario* scenario) {
    for (Object* member : scenario->usObjectsList) {
        if (!member->IsLivingObject()) {
            return false;
        }
        const LivingObject* living = static_cast<const LivingObject*>(member);
        if (!living->IsFleeing() && !living->IsHolding()) {
            return false;
        }
    }
    return true;
}

// The move to the neighbouring map: the map being left is saved under its own position, the
// campaign under the new one.
void MoveToNeighbouringMap(Scenario* scenario, Campaign* campaign, i32 column, i32 row) {
    campaign->diaryPageCount = static_cast<u8>(campaign->diaryPageCount + 1);
    campaign->ApplyLimboTransitionDamage();
    // Works on currentScenario, not on the argument, so both must be the same scenario, as they
    // are in CheckMissionEnd.
    DisposeOfObjects();
    DiaryPage::Build(&currentDiaryPage);
    frontEnd.runDiaryScreen();
    frontEnd.resetMissionEvents(campaign);
    // The caller has already turned the direction into column and row, so it can be cleared here.
    scenario->exitDirection = 0;
    // Has to run before SetCurrent, while the grid still points at the map being left.
    frontEnd.saveTransitionMap(false);
    campaign->mapGrid.SetCurrent(column, row);
    campaign->savedCurrentPlayerId = -1;
    campaign->landingPending = 0;
    mapChangeUnderway = 1;
    // save.ini describes the new position only once the campaign file does.
    if (campaign->Save() == 0) {
        WritePrivateProfileStringA("SaveGame", "Description", "Temp save game", kSaveIni);
        WritePrivateProfileStringA("SaveGame", "Section", "1", kSaveIni);
    }
}

} // namespace

void FinishPendingDeparture() {
    if (!departurePending) {
        return;
    }
    // Cleared before the checks, so a departure without a scenario or a unit is dropped and not
    // tried again next turn.
    departurePending = 0;
    Scenario* scenario = currentScenario;
    LivingObject* unit = currentPlayer;
    if (!scenario || !unit) {
        return;
    }
    // The unit is not deleted. It loses its sprite and its place in the active and US lists, and
    // lives on under the fleeing routine outside the player's control.
    scenario->spriteRenderer.Remove(unit);
    scenario->activeObjectsList.Remove(unit);
    scenario->usObjectsList.Detach(unit);
    unit->SetTileX(0);
    unit->SetTileY(0);
    unit->MoveToContainer(scenario->tileMap ? scenario->tileMap->GetCell(0, 0) : nullptr);
    unit->thinkRoutine = &AI::ThinkFlee;
    if (unit->IsSoldier()) {
        static_cast<Soldier*>(unit)->playerControlled = 0;
    }
}

void StartOfTurnUpdate() {
    FinishPendingDeparture();
    Scenario* scenario = currentScenario;
    if (!scenario || !saveGame) {
        return;
    }
    // Only the head of the list is looked at, so a mission marker further down has no effect here.
    Trigger* first = scenario->triggerList.GetHead();
    if (!first || !first->IsMissionMarker() || !scenario->germanObjectsList.IsEmpty()) {
        return;
    }
    MissionMarker* marker = static_cast<MissionMarker*>(static_cast<Object*>(first));
    const i32 act = marker->act;
    // The act indexes ActRequirements below, so it must be in range before that.
    if (act < 0 || act >= kActCount) {
        return;
    }
    const bool training = world && world->mode == WorldMode::kTraining;
    // Act 0 needs the ambush sprung in every mode; acts 15 and 19 need it except in training.
    if (act == 0 && !scenario->ambushSprung) {
        return;
    }
    if (!training && (act == 15 || act == 19) && !scenario->ambushSprung) {
        return;
    }
    // Clearing the map completes only the acts whose charges entry is -1.
    if (ActRequirements[act].charges != -1) {
        return;
    }
    if (saveGame->IsCurrentAct(static_cast<i8>(act))) {
        // In training, acts from kFirstSecondaryAct on skip the marker's activation but still
        // score.
        if (!training || act < kFirstSecondaryAct) {
            TacticalModalScope modal;
            ActivateMissionMarker(marker);
        }
        saveGame->score.Add(static_cast<u16>(MissionMarkerPointValue(marker)));
        if (world) {
            world->RestoreAfterModal();
        }
    }
    saveGame->StartAct(static_cast<i8>(act));
    // No marker of this map fires again.
    const std::vector<Object*> triggers = [&] {
        std::vector<Object*> all;
        for (Trigger* trigger : scenario->triggerList) {
            all.push_back(trigger);
        }
        return all;
    }();
    // The list lets go of its entries here, leaving the loop below to delete each of them once.
    // The marker goes with them and must not be used afterwards.
    scenario->triggerList.Forget();
    for (Object* trigger : triggers) {
        trigger->MoveToContainer(nullptr);
        // The slot is emptied only while it still holds this trigger, so another object under the
        // same id keeps its entry.
        if (scenario->GetObject(trigger->GetId()) == trigger) {
            scenario->objectTable[trigger->GetId()] = nullptr;
        }
        scenario->DropFromLists(trigger);
        delete trigger;
    }
}

bool CheckMissionEnd() {
    Scenario* scenario = currentScenario;
    if (!scenario || !world) {
        return false;
    }
    if (world->mode == WorldMode::kTraining) {
        // Tested before the US list, so training with both sides gone counts as cleared.
        if (scenario->germanObjectsList.IsEmpty()) {
            if (saveGame) {
                saveGame->StartAct(-1);
            }
            EndWith({frontEnd.runMainMenu, frontEnd.runBase, frontEnd.runScoreScreen});
            return true;
        }
        if (scenario->usObjectsList.IsEmpty()) {
            EndWith({frontEnd.runMainMenu, frontEnd.runBase, frontEnd.runScoreScreen});
            return true;
        }
        return false;
    }
    if (IsTwoPlayerGame()) {
        // With both lists empty, side 0 is the one reported as having lost.
        if (scenario->usObjectsList.IsEmpty()) {
            SendEndEvent(kEventSide0Lost);
            return true;
        }
        if (scenario->germanObjectsList.IsEmpty()) {
            SendEndEvent(kEventSide1Lost);
            return true;
        }
        return false;
    }
    if (scenario->usObjectsList.IsEmpty()) {
        // Set here because the move to a neighbouring map does not pass through EndWith; it pops
        // nothing either, so the tactical runner stays on the stack.
        world->quit = 1;
        Campaign* campaign = saveGame;
        if (scenario->exitDirection == 0 || !campaign) {
            EndWith({frontEnd.runAwardScreen, frontEnd.runScoreScreen});
            return true;
        }
        // The move costs two hours, counted before the limit is tested: 58 hours become 60 and the
        // company goes on, 59 become 61 and the campaign ends.
        DDayTimeAddHours(campaign->clock, 2);
        if (HoursSinceMissionStart(campaign->clock) > 60) {
            RunEndPrimary(true);
            EndWith({frontEnd.runAwardScreen, frontEnd.runScoreScreen});
            return true;
        }
        i32 column = campaign->mapGrid.MapX;
        i32 row = campaign->mapGrid.MapY;
        // Directions are 1 north, 2 east, 3 south, 4 west. From (2,3), direction 2 leads to (3,3)
        // and direction 1 to (2,2). A value above 4 shifts nothing and is refused below.
        column += scenario->exitDirection == 2 ? 1 : scenario->exitDirection == 4 ? -1 : 0;
        row += scenario->exitDirection == 3 ? 1 : scenario->exitDirection == 1 ? -1 : 0;
        if (scenario->exitDirection > 4 || column < 0 || column >= kGridColumns || row < 0 ||
            row >= kGridRows) {
            Log("errorlog.txt", "Map change to grid position (%d,%d) refused.", column, row);
            EndWith({frontEnd.runAwardScreen, frontEnd.runScoreScreen});
            return true;
        }
        MoveToNeighbouringMap(scenario, campaign, column, row);
        return true;
    }
    if (EveryoneLeftPanics(scenario)) {
        EndWith({frontEnd.runAwardScreen, frontEnd.runScoreScreen});
        return true;
    }
    return false;
}

void DisposeOfObjects() {
    Scenario* scenario = currentScenario;
    if (!scenario) {
        return;
    }
    std::vector<Object*> collected;
    // A copy, so nothing the calls in this loop do to the live list can upset the walk.
    const std::vector<LivingObject*> members = scenario->livingObjectsList.items;
    for (LivingObject* member : members) {
        if (!member->IsSoldier()) {
            continue;
        }
        // Read before the bleeding is applied, while IsOutOfAction is asked again after it, so a
        // soldier whom the bleeding puts out of action is collected too.
        const bool surrendered = (member->status & LivingStatus::kSurrendered) != 0;
        if (member->IsUS() && member->IsOutOfAction()) {
            ApplyTransitionBleeding(member);
        }
        if (surrendered && saveGame) {
            saveGame->SetSoldierStatus(member->GetCharacterNumber(), SoldierFate::kLeftBehind);
        }
        if (surrendered || member->IsOutOfAction()) {
            Log("eventlog.txt", "Disposing of soldier #%d (object %d)",
                member->GetCharacterNumber(), member->GetId());
            collected.push_back(member);
            for (Object* item : CarriedObjects(member)) {
                collected.push_back(item);
            }
            scenario->tmapObjectsList.Detach(member);
        }
    }
    Log("eventlog.txt", "   === Disposing of %d objects ===", static_cast<i32>(collected.size()));
    i32 deleted = 0;
    // Backwards, because each soldier was collected before his items: A carrying B and C is stored
    // as A, B, C and deleted as C, B, A.
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
        Object* object = *it;
        TakeOffMap(object);
        if (scenario->GetObject(object->GetId()) == object) {
            scenario->objectTable[object->GetId()] = nullptr;
        }
        if (object->IsLivingObject()) {
            // The items are already deleted at this point, so the soldier must drop his pointers
            // to them before he is destroyed.
            static_cast<LivingObject*>(object)->contents.Forget();
        }
        delete object;
        ++deleted;
    }
    Log("eventlog.txt", "   === Moved, Nulled, and Deleted %d objects ===", deleted);
}
