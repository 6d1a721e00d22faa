/*
 * Settles which enemies and roofs the local player sees, and can write the object lists to a log.
 * RebuildSpottedLists gathers what the units have spotted into one set per side. SetVisibility
 * then shows or hides the enemies by the current unit's own set or by the side's set, so the side
 * sets have to be rebuilt first for it to use fresh data. The dump at the end only reads the
 * lists.
 */
#include "tactical/visibility.h"

#include "engine/util/log.h"
#include "model/map/tile_map.h"
#include "model/objects/living_object.h"
#include "model/objects/object.h"
#include "model/objects/scenery.h"
#include "model/scenario/limbo.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "net/relay/net_link.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

void RebuildSideSet(GPDoubleLinkedList<Object>& members, AI* side) {
    if (!side) {
        return;
    }
    // The set is built from nothing each time, so soldiers spotted in earlier turns do not linger.
    // Spotted objects that are not soldiers never enter it.
    side->spotted.Flush();
    std::vector<Object*> unseen;
    for (Object* member : members) {
        if (!member->IsLivingObject()) {
            continue;
        }
        LivingObject* viewer = static_cast<LivingObject*>(member);
        for (Object* spotted : viewer->spottedSet) {
            if (!spotted->IsSoldier()) {
                continue;
            }
            if (viewer->HasLineOfSightTo(static_cast<LivingObject*>(spotted), nullptr)) {
                side->spotted.Add(spotted);
            } else {
                unseen.push_back(spotted);
            }
        }
    }
    // Removal waits until all members have been asked, so the result does not depend on their
    // order. If A sees a soldier whom B has spotted but has no line to, he is added for A and then
    // taken out for B: he stays only when each member that has spotted him also has the line.
    for (Object* spotted : unseen) {
        side->spotted.Remove(spotted);
    }
}

// The local player's side in a two-player game: 0 plays usObjectsList, 1 germanObjectsList.
i16 LocalSide() {
    if (localPlayer < 0 || localPlayer > 1) {
        return 0;
    }
    // Any side value but 1 becomes 0, so the caller has just two cases to handle.
    return netPlayers[localPlayer].side == 1 ? 1 : 0;
}

void ShowWhenIn(GPDoubleLinkedList<Object>& enemies, const GOSet<Object*>& seen) {
    for (Object* enemy : enemies) {
        if (enemy->IsSpriteObject()) {
            // Enemies missing from the set are hidden as well, so one call settles the whole list.
            // Objects without a sprite are passed over.
            static_cast<SpriteObject*>(enemy)->SetVisible(seen.Contains(enemy) ? 1 : 0);
        }
    }
}

void OpenRoofsOver(TileMap* map, GPDoubleLinkedList<Object>& viewers) {
    // The whole map is set to one state first and the viewers are applied on top; the other way
    // round, this call would overwrite what they had changed.
    map->SetAllRoofs(true);
    for (Object* viewer : viewers) {
        if (viewer->IsLivingObject()) {
            map->UpdateRoofVisibility(static_cast<LivingObject*>(viewer), true);
        }
    }
}

} // namespace

void RebuildSpottedLists() {
    Scenario* scenario = currentScenario;
    if (!scenario) {
        return;
    }
    RebuildSideSet(scenario->usObjectsList, scenario->usAI);
    RebuildSideSet(scenario->germanObjectsList, scenario->germanAI);
}

void SetVisibility() {
    Scenario* scenario = currentScenario;
    LivingObject* unit = currentPlayer;
    // Without a current unit nothing changes, and the map keeps the visibility it had.
    if (!scenario || !unit) {
        return;
    }
    const bool twoPlayer = IsTwoPlayerGame();
    // Single play always takes the American side as the player's own. Only a two-player game with
    // the local player on side 1 swaps the lists.
    const bool localSide1 = twoPlayer && LocalSide() == 1;
    GPDoubleLinkedList<Object>& enemies =
        localSide1 ? scenario->usObjectsList : scenario->germanObjectsList;
    GPDoubleLinkedList<Object>& own =
        localSide1 ? scenario->germanObjectsList : scenario->usObjectsList;
    AI* ownSide = localSide1 ? scenario->germanAI : scenario->usAI;
    // During his own unit's turn the player sees what that unit has spotted; during the other
    // side's turn every enemy his side has spotted.
    const bool ownTurn = twoPlayer ? Host().IsLocalPlayersTurn() : unit->IsPlayerControlled();
    // If soldier A has spotted an enemy and B has not, that enemy is hidden during B's turn, but
    // can show again in the other side's turn through the shared set. Without an AI for the own
    // side, the enemies keep their present state.
    if (ownTurn) {
        ShowWhenIn(enemies, unit->spottedSet);
    } else if (ownSide) {
        ShowWhenIn(enemies, ownSide->spotted);
    }
    WriteLogLine("eventlog.txt", "Set visibility for objects.");
    if (TileMap* map = scenario->tileMap) {
        // The player's turn looks at the roofs for the acting unit alone, the other side's turn
        // for all his living objects.
        if (ownTurn) {
            map->UpdateRoofVisibility(unit, false);
        } else {
            OpenRoofsOver(map, own);
        }
    }
    WriteLogLine("eventlog.txt", "Set visibility for roof tiles.");
}

namespace {

// The attribute lets the compiler check each call's arguments against its format string, as it
// does for printf.
void DumpLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DumpLine(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    // The line is cut at 255 characters plus the terminator, so a long one is shortened and cannot
    // run past the buffer.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    WriteLogLine("dumplog.txt", line);
}

i32 CharacterNumberOf(Object* object) {
    // The type is tested before the cast, and -1 stands for an object that has no character
    // number.
    return object->IsLivingObject() ? static_cast<LivingObject*>(object)->GetCharacterNumber() : -1;
}

} // namespace

void DumpObjectLists() {
    Scenario* scenario = currentScenario;
    DumpLine("[[[[[[[[[[[[[[[ Dump of ObjectLists ]]]]]]]]]]]]]]]");
    if (scenario) {
        DumpLine("[[[ livingObjectsList ]]]");
        for (LivingObject* living : scenario->livingObjectsList) {
            if (living->IsSoldier()) {
                DumpLine("  Object %d, character # %d, (%d,%d)", living->GetId(),
                         living->GetCharacterNumber(), living->GetTileX(), living->GetTileY());
            } else {
                DumpLine("  Object %d", living->GetId());
            }
        }
        // The count is cast to int because %d expects an int, and variable arguments are not
        // converted to fit the format.
        DumpLine("  %d living objects", static_cast<int>(scenario->livingObjectsList.Count()));
        DumpLine("[[[ usObjectsList ]]]");
        for (Object* object : scenario->usObjectsList) {
            DumpLine("  Object %d, character # %d, (%d,%d)", object->GetId(),
                     CharacterNumberOf(object), object->GetTileX(), object->GetTileY());
        }
        DumpLine("  %d US soldiers", static_cast<int>(scenario->usObjectsList.Count()));
        DumpLine("[[[ germanObjectsList ]]]");
        for (Object* object : scenario->germanObjectsList) {
            DumpLine("  Object %d, (%d,%d)", object->GetId(), object->GetTileX(),
                     object->GetTileY());
        }
        DumpLine("  %d Germans", static_cast<int>(scenario->germanObjectsList.Count()));
        DumpLine("[[[ frenchObjectsList ]]]");
        for (Object* object : scenario->frenchObjectsList) {
            DumpLine("  Object %d", object->GetId());
        }
        DumpLine("  %d French", static_cast<int>(scenario->frenchObjectsList.Count()));
    }
    DumpLine("[[[    Limbo!   ]]]");
    // Limbo does not belong to the scenario, so this part is written even when none is loaded; the
    // scenario's lists before and after it are then left out.
    for (Object* object : Limbo) {
        if (object->IsSoldier()) {
            DumpLine("  Soldier # %d (%d)", CharacterNumberOf(object), object->GetId());
        } else {
            DumpLine("  Non-soldier object %d", object->GetId());
        }
    }
    DumpLine("  %d objects in limbo", static_cast<int>(Limbo.Count()));
    if (scenario) {
        DumpLine("[[[ tmapObjectsList ]]]");
        for (Object* object : scenario->tmapObjectsList) {
            DumpLine("  Object %d", object->GetId());
        }
        DumpLine("  %d objects on ground", static_cast<int>(scenario->tmapObjectsList.Count()));
        DumpLine("[[[ staticObjectsList ]]]");
        for (StaticObject* object : scenario->staticObjectsList) {
            DumpLine("  Object %d: (%d,%d,%d).", object->GetId(), object->GetTileX(),
                     object->GetTileY(), object->GetTileZ());
        }
        DumpLine("  %d static objects", static_cast<int>(scenario->staticObjectsList.Count()));
    }
    DumpLine("[[[[[[[[[[[[[[[ End of Dump ]]]]]]]]]]]]]]]");
}
