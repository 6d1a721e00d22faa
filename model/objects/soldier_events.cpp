/*
 * Handles what happens when a soldier steps on a marker: events, mission acts and traps.
 * CheckCellEvents tells whether he has to stop, and TriggerCellEvents then plays the event, scores
 * it and spends the team's charges. For traps, TripsTrap rolls and raises a shared flag, and
 * SetOffTrap does nothing unless that flag is up. Objects used up on the way are taken out of the
 * scenario's lists before they are deleted.
 */
#include "engine/app/main_system.h"
#include "engine/display/animation.h"
#include "engine/display/gef.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/cow.h"
#include "model/objects/items.h"
#include "model/objects/living_rules.h"
#include "model/objects/markers.h"
#include "model/objects/soldier.h"
#include "model/objects/traps.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"

#include <vector>

// clang-format off
const ActRequirement ActRequirements[kActCount] = {
    {0, -1}, {0, 3},   {0, 6},  {0, 6},   {0, 15}, {0, 15}, {0, -1}, {0, 9},  {0, 15},
    {0, 0},  {27, 15}, {0, 0},  {28, 0},  {29, 0}, {30, 0}, {0, -1}, {0, 0},  {0, -1},
    {0, -1}, {0, -1},  {0, 0},  {31, 0},  {0, -1}, {0, -1}, {0, 0},  {32, 3}, {0, -1},
};
// clang-format on

namespace {

// These are compared with characterNumber, which is one below the number in the soldier's file
// name: 53 is soldier54.dat.
constexpr i32 kCharacterAct20 = 53;
constexpr i32 kCharacterEvent25 = 54;
constexpr i32 kCharacterAct16 = 57;
constexpr i32 kCharacterEvent24 = 58;

bool IsCharge(const Object* o) {
    if (!o->IsExplosiveWeapon()) {
        return false;
    }
    const i32 type = static_cast<const Weapon*>(o)->type;
    return type == 33 || type == 34;
}

// Takes an object off the map for good: its cell, the lists, the table; then deletes it.
void DeleteFromMap(Object* o) {
    // The object is unhooked from its container, the renderer, the lists and the table first,
    // since each would otherwise keep a dead pointer. The trigger list is not touched here, so
    // callers that delete triggers take them out of it themselves.
    Scenario* s = currentScenario;
    o->MoveToContainer(nullptr);
    if (s) {
        if (o->IsSpriteObject()) {
            s->spriteRenderer.Remove(o);
            s->activeObjectsList.Remove(static_cast<SpriteObject*>(o));
        }
        s->hiddenObjectsList.Detach(o);
        if (o->GetId() < kObjectTableSize && s->objectTable[o->GetId()] == o) {
            s->objectTable[o->GetId()] = nullptr;
        }
    }
    delete o;
}

// Every trigger of the map taken away: after one event the map holds no more markers.
void ClearTriggers() {
    Scenario* s = currentScenario;
    if (!s) {
        return;
    }
    // The pointers are copied and the list is emptied before the deletes, so no walk passes over
    // freed objects. Marker pointers held by a caller are dead afterwards.
    std::vector<Trigger*> triggers;
    for (Trigger* t : s->triggerList) {
        triggers.push_back(t);
    }
    s->triggerList.Forget();
    for (Trigger* t : triggers) {
        DeleteFromMap(t);
    }
}

// Without the explosives skill the need rises by 40 percent, rounded down: 3 becomes 4, 6 becomes
// 8 and 15 becomes 21. An act marked -1 yields 0 here, and ActConditionsHold is what rules it out.
// The act must have passed ValidAct, as it indexes the table.
i16 ChargesNeeded(const Soldier* soldier, i32 act) {
    const i32 charges = ActRequirements[act].charges;
    if (charges <= 0) {
        return static_cast<i16>(charges < 0 ? 0 : charges);
    }
    return static_cast<i16>(soldier->attributes.HasExplosivesSkill() ? charges : charges * 14 / 10);
}

// Acts 9, 16 and 20 are open only to a certain model or character; the charges are counted
// separately by the caller.
bool ActConditionsHold(const Soldier* soldier, i32 act) {
    return (act != 9 || soldier->model == 4) &&
           (act != 16 || soldier->characterNumber == kCharacterAct16) &&
           (act != 20 || soldier->characterNumber == kCharacterAct20) &&
           ActRequirements[act].charges != -1;
}

bool ValidAct(i32 act) {
    return act >= 0 && act < kActCount;
}

} // namespace

// Adds up the weights of the charges, not their number, so one item of weight 3 counts as 3
// towards an act's need.
i16 CountTeamDemolitionCharges() {
    Scenario* s = currentScenario;
    if (!s) {
        return 0;
    }
    i32 sum = 0;
    for (Object* member : s->usObjectsList) {
        if (!member->IsSpriteContainer()) {
            continue;
        }
        for (Object* item : static_cast<SpriteContainer*>(member)->contents) {
            if (IsCharge(item)) {
                sum += static_cast<i8>(item->GetWeight());
            }
        }
    }
    return static_cast<i16>(sum);
}

void UseTeamDemolitionCharges(i16 amount) {
    Scenario* s = currentScenario;
    if (!s || amount <= 0) {
        return;
    }
    i32 sum = 0;
    // Walks a snapshot, and gathers the items of each member before deleting them, because
    // deletion changes the lists being walked.
    for (Object* member : SnapshotList(s->usObjectsList)) {
        if (sum >= amount) {
            break;
        }
        if (!member->IsSpriteContainer()) {
            continue;
        }
        std::vector<Object*> taken;
        for (Object* item : static_cast<SpriteContainer*>(member)->contents) {
            // Items are used up whole, so more than the amount can go: a need of 4 met from items
            // of weight 3 takes two of them. If the team has less than the amount, all its charges
            // go.
            if (sum >= amount) {
                break;
            }
            if (IsCharge(item)) {
                sum += static_cast<i8>(item->GetWeight());
                taken.push_back(item);
            }
        }
        for (Object* item : taken) {
            if (member->IsLivingObject()) {
                LivingObject* l = static_cast<LivingObject*>(member);
                // A charge may be in the hand; clearing it through SetWeaponInHand drops the
                // pointer and resets the weapon class before the object is deleted.
                if (l->weaponInHand == item) {
                    l->SetWeaponInHand(nullptr);
                }
            }
            DeleteFromMap(item);
        }
    }
}

bool Soldier::CheckCellEvents(Cell* cell) {
    if (!cell) {
        return false;
    }
    bool stop = false;
    Object* s = cell->FindSpecialEventMarker();
    Object* m = cell->FindMissionMarker();
    if (s) {
        SpecialEventMarker* event = static_cast<SpecialEventMarker*>(s);
        const i32 code = event->eventNumber;
        // Codes below 27 stop the soldier and leave the marker for TriggerCellEvents. Codes 27 and
        // 28 take effect at once without stopping him, and their marker is removed so that they
        // happen once.
        if (code < 27) {
            stop = true;
        } else if (code == 27 || code == 28) {
            if (currentScenario) {
                currentScenario->triggerList.Detach(event);
            }
            DeleteFromMap(event);
            if (code == 27) {
                livingRules.setBombardment(36, 2 + static_cast<i32>(mainSystem.Random(3)));
            } else {
                livingRules.setBombardment(37, 2 + static_cast<i32>(mainSystem.Random(4)));
            }
        }
    }
    if (m) {
        const i32 act = static_cast<MissionMarker*>(m)->act;
        if (ValidAct(act)) {
            // An act that is not current stops him only if it has an event still to show. Charges
            // are not counted here, so he may stop at a current act and TriggerCellEvents then
            // does nothing for lack of them.
            if (!saveGame || !saveGame->IsCurrentAct(static_cast<i8>(act))) {
                stop = stop || ActRequirements[act].eventCode != 0;
            } else if (ActConditionsHold(this, act)) {
                stop = true;
            }
        }
    }
    return stop;
}

void Soldier::TriggerCellEvents(Cell* cell) {
    if (!cell) {
        return;
    }
    Object* s = cell->FindSpecialEventMarker();
    Object* m = cell->FindMissionMarker();
    bool done = false;
    if (s && saveGame) {
        const i32 e = static_cast<SpecialEventMarker*>(s)->eventNumber;
        saveGame->AssignSecondaryAct(static_cast<i8>(e));
        Host().ShowEventStill(s, 0);
        // The possible extra score rises whenever the event is met, while the earned score rises
        // only if its act has been started.
        saveGame->score.extraPossible = static_cast<u16>(saveGame->score.extraPossible + 30);
        done = true;
        if (saveGame->IsActStarted(static_cast<i8>(e))) {
            saveGame->score.Add(30);
            Host().ShowEventStill(s, 2);
            saveGame->events.orderAct = -1;
            saveGame->events.movieAct = -1;
        } else if (saveGame->IsActDone(static_cast<i8>(e))) {
            Host().ShowEventStill(s, 3);
        } else if (e == 26) {
            livingRules.groupLeave(3);
        }
    }
    if (m && saveGame) {
        const i32 a = static_cast<MissionMarker*>(m)->act;
        if (ValidAct(a)) {
            const i8 act = static_cast<i8>(a);
            const i16 n = ChargesNeeded(this, a);
            // For an act that is not current, the still is shown and the event counts as done even
            // if the charges fall short. Act 10, for example, needs 15, or 21 without the skill,
            // before it is started.
            if (!saveGame->IsCurrentAct(act) && ActRequirements[a].eventCode != 0) {
                // A temporary marker carries the event code to the still display; it is not placed
                // on the map.
                SpecialEventMarker still(ActRequirements[a].eventCode);
                Host().ShowEventStill(&still, 0);
                saveGame->score.extraPossible =
                    static_cast<u16>(saveGame->score.extraPossible + 30);
                saveGame->AssignSecondaryAct(act);
                done = true;
                if (n <= CountTeamDemolitionCharges()) {
                    saveGame->StartAct(act);
                    Host().ActivateMarker(m);
                    saveGame->score.Add(a < 9 ? 50 : 30);
                    if (ActRequirements[a].charges != 0 && currentScenario &&
                        currentScenario->tileMap) {
                        currentScenario->tileMap->DamageAllTiles();
                    }
                    UseTeamDemolitionCharges(n);
                }
            } else if (saveGame->IsCurrentAct(act) && ActConditionsHold(this, a) &&
                       n <= CountTeamDemolitionCharges()) {
                done = true;
                saveGame->StartAct(act);
                Host().ActivateMarker(m);
                saveGame->score.Add(static_cast<u16>(Host().MarkerPointValue(m)));
                if (ActRequirements[a].charges != 0 && currentScenario &&
                    currentScenario->tileMap) {
                    currentScenario->tileMap->DamageAllTiles();
                }
                UseTeamDemolitionCharges(n);
                if (a == 16 && characterNumber == kCharacterAct16) {
                    Host().SetDeparturePending();
                    Host().EndCurrentTurn();
                }
            }
        }
    }
    // This has to come last, because clearing the triggers deletes the markers used above, along
    // with those in other cells.
    if (done) {
        Host().RestoreAfterStills();
        ClearTriggers();
    }
}

bool Soldier::TripsTrap(Cell* cell) {
    // The flag is lowered first so that a result from an earlier cell cannot set off this trap.
    SetTrapTriggered(0);
    Object* trap = cell ? cell->FindTrapMarker() : nullptr;
    if (!trap) {
        return false;
    }
    const bool visibleKindZero = trap->IsVisible() && static_cast<TrapMarker*>(trap)->trapKind == 0;
    const u32 roll = mainSystem.Random(100);
    // A visible trap of kind 0 goes off on rolls 0 to 9, 10 percent; any other on 0 to 54, 55
    // percent.
    const bool off = visibleKindZero ? roll <= 9 : roll < 55;
    if (off) {
        SetTrapTriggered(1);
    }
    return off;
}

// The trap is looked up in one cell while the blast strikes another: SetOffTrap passes the
// soldier's own cell for the blast.
void ExplodeTrap(Cell* trapCell, Cell* blastCell) {
    Object* trap = trapCell ? trapCell->FindTrapMarker() : nullptr;
    if (!trap || !IsTrapTriggered()) {
        return;
    }
    // Lowered before the blast, so one trigger cannot explode twice.
    SetTrapTriggered(0);
    livingRules.explodeWeaponType(blastCell, 33);
    if (blastCell) {
        if (Gef* fx = Host().GetEffectFrames(5)) {
            auto* effect = new FixedAnimation();
            effect->SetImage(fx);
            effect->Init(fx->GetFrameCount(), 1);
            effect->SetDelay(1);
            effect->SetSurface(Host().GetMapSurface());
            effect->SetClipRect(0, 0, 639, 351);
            effect->SetWorld(Host().GetMapView());
            // The effect starts one tile up and left of the blast cell: tile 10 gives 10 * 32 - 32
            // = 288.
            effect->SetMapPosition(blastCell->tileX * 32 - 32, blastCell->tileY * 32 - 32);
            Host().AddEffect(effect);
        }
        // The clip area is 20 by 11 tiles, so starting 10 columns and 6 rows before the blast puts
        // it near the middle.
        Host().ScrollTo(blastCell->tileX - 10, blastCell->tileY - 6);
    }
    Host().PlaySound(HostSound::Blast, 33);
    DeleteFromMap(trap);
}

void Soldier::SetOffTrap(Cell* cell) {
    ExplodeTrap(cell, CellOf(this));
}

// Character 58 is tied to event 24 and character 54 to event 25. Only the head of the trigger list
// is examined, and a match clears the whole list, not just that marker.
void Soldier::CancelCharacterEvents() {
    Scenario* s = currentScenario;
    if (!s || (characterNumber != kCharacterEvent24 && characterNumber != kCharacterEvent25)) {
        return;
    }
    Trigger* first = s->triggerList.GetHead();
    if (!first || !first->IsSpecialEventMarker()) {
        return;
    }
    const i32 wanted = characterNumber == kCharacterEvent24 ? 24 : 25;
    if (static_cast<SpecialEventMarker*>(static_cast<Object*>(first))->eventNumber == wanted) {
        ClearTriggers();
    }
}
