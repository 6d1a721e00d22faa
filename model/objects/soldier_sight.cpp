/*
 * Decides who sees whom and what follows from it. The sight tests walk lines between cells and
 * weigh cover against posture, and CanSpot adds a roll for distant targets other than vehicles.
 * LookForObjects applies it for a searching soldier and CheckSeenBy for a unit that others may
 * see; both report changes as Spot or Unspot commands. A watcher with the mover in view may answer
 * through ReactionFire, which then runs CheckSeenBy on the watcher himself.
 */
#include "engine/app/main_system.h"
#include "engine/util/direction.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/objects/items.h"
#include "model/objects/living_rules.h"
#include "model/objects/weapon_failure.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/objects/traps.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"

#include <algorithm>
#include <cstdio>

namespace {

// Both the least action points a watcher needs to react and the price put on the shot.
constexpr u16 kSnapShotCost = 200;

// The low byte goes first: id 0x1234 puts 0x34 in x and 0x12 in y.
void SetIdParam(Command& c, u16 id) {
    c.x = static_cast<u8>(id & 0xFF);
    c.y = static_cast<u8>(id >> 8);
}

Command MakeCommand(CommandType type, u8 queued) {
    Command c;
    c.type = static_cast<i32>(type);
    c.queued = queued;
    return c;
}

// The back line's cover against the viewer's own posture.
bool BackLineHides(u8 cover, u8 posture) {
    // Cover 1 hides posture 1 alone, cover 2 hides postures 0 and 1, and neither hides posture 2.
    // HasLineOfSightTo also uses this with the forward line and the target's posture.
    if (cover == 1) {
        return posture == 1;
    }
    if (cover == 2) {
        return posture == 0 || posture == 1;
    }
    return false;
}

void MakeVisible(Object* o) {
    if (o && o->IsSpriteObject()) {
        static_cast<SpriteObject*>(o)->SetVisible(1);
    }
}

} // namespace

// ---- line of sight --------------------------------------------------------------------------

namespace {

// The soldier's HasLineOfSightToCell, whose forward line is walked only until it is blocked when
// untilBlocked is set: the answer is the same, and so is a copy of a line that is not blocked.
bool SeesCell(Soldier* soldier, Cell* target, SightLine* los, bool untilBlocked) {
    if (!target) {
        WriteLogLine("errorlog.txt", "Soldier trying to find LoS for NULL target Cell.");
        return false;
    }
    Cell* own = CellOf(soldier);
    if (!own) {
        WriteLogLine("errorlog.txt", "Soldier trying to find LoS from a NULL cell position.");
        return false;
    }
    // With untilBlocked set, a blocked line copied to los may be cut short, so a caller asking for
    // that must not use the copy after a false answer.
    const SightLine f = untilBlocked ? own->LoSUntilBlocked(target) : own->LoS(target);
    if (los) {
        *los = f;
    }
    if (f.Blocked()) {
        return false;
    }
    const u8 posture = soldier->posture;
    // The back line cannot hide posture 2, so walking it is saved.
    if (posture == 2) {
        return true;
    }
    const SightLine b = target->LoS(own);
    if (BackLineHides(b.Cover(), posture)) {
        return false;
    }
    if (posture == 1 && (b.flags & 16)) {
        return false;
    }
    return true;
}

} // namespace

bool Soldier::HasLineOfSightToCell(Cell* target, SightLine* los) {
    // Without a caller's copy of the forward line, a blocked one need not be walked to its end.
    return SeesCell(this, target, los, los == nullptr);
}

// Unlike the cell version, this tests both postures: the target's against the forward line and the
// viewer's against the back line. A missing cell simply means no sight, with nothing logged.
bool Soldier::HasLineOfSightTo(LivingObject* target, SightLine* los) {
    Cell* own = CellOf(this);
    Cell* other = CellOf(target);
    if (!own || !other) {
        return false;
    }
    // Without a caller's copy of the forward line, a blocked one need not be walked to its end.
    const SightLine f = los ? own->LoS(other) : own->LoSUntilBlocked(other);
    if (los) {
        *los = f;
    }
    if (f.Blocked()) {
        return false;
    }
    const u8 p = target->GetPosture();
    if (p != 2) {
        if (BackLineHides(f.Cover(), p)) {
            return false;
        }
        if (p == 1 && (f.flags & 16)) {
            return false;
        }
    }
    if (posture != 2) {
        const SightLine b = other->LoS(own);
        if (BackLineHides(b.Cover(), posture)) {
            return false;
        }
    }
    return true;
}

bool Soldier::HasLineOfSightToObject(Object* target, SightLine* los) {
    return HasLineOfSightToCell(CellOf(target), los);
}

// ---- spotting -------------------------------------------------------------------------------

bool Soldier::CanSpot(Object* target) {
    if (!target) {
        return false;
    }
    const i32 s = GetRating2() + GetRating1();
    SightLine f;
    Cell* targetCell = CellOf(target);
    // f is read only when the target is in sight.
    if (!SeesCell(this, targetCell, &f, true)) {
        return false;
    }
    Cell* own = CellOf(this);
    // SeesCell has already answered false for a missing cell, so both pointers are valid here.
    // Nearer than 150, and for vehicles at any distance, sight alone is enough and no number is
    // drawn.
    if (own->Distance(targetCell) < 150) {
        return true;
    }
    if (target->IsVehicle()) {
        return true;
    }
    // Ratings adding up to 90 at visibility 80 give 72. A soldier in posture 0 cuts that to 33.84,
    // and being hidden cuts it to 25.38, so draws of 0 to 25 succeed.
    double chance = f.visibility * s * 0.01;
    if (f.flags & 8) {
        chance = chance * 36 * 0.01;
    }
    if (target->IsSoldier()) {
        const Soldier* t = static_cast<const Soldier*>(target);
        const i32 factor = t->posture == 0 ? 47 : t->posture == 1 ? 32 : 100;
        chance = chance * factor * 0.01;
        if (t->IsHidden()) {
            chance = chance * 75 * 0.01;
        }
    }
    return static_cast<double>(mainSystem.Random(62)) < chance;
}

// Returns true only when something other than a trap marker is newly seen; a noticed trap is shown
// but leaves the result alone. Objects already in spottedSet are passed over without a roll.
bool Soldier::LookForObjects(GPDoubleLinkedList<Object>& list, u8 markVisible) {
    Scenario* s = currentScenario;
    Command spot = MakeCommand(CommandType::Spot, 1);
    spot.SetApCost(0);
    const bool fromHidden = s && &list == &s->hiddenObjectsList;
    std::vector<Object*> remove;
    bool result = false;
    for (Object* m : SnapshotList(list)) {
        if (spottedSet.Contains(m)) {
            continue;
        }
        if (m->IsTrapMarker()) {
            if (SpotTrap(this, static_cast<TrapMarker*>(m))) {
                if (playerControlled) {
                    experience += 3;
                    if (saveGame) {
                        saveGame->AddSoldierScore(characterNumber, 3);
                    }
                }
                MakeVisible(m);
                if (playerControlled && fromHidden) {
                    remove.push_back(m);
                }
            }
            continue;
        }
        if (!CanSpot(m)) {
            continue;
        }
        // Objects that are not living, or are out of action, still count as seen but get no Spot
        // command.
        if (m->IsLivingObject() && !m->IsOutOfAction()) {
            SetIdParam(spot, m->GetId());
            SendCommandForObject(&spot, this);
            if (ai) {
                ai->spotted.Add(m);
            }
        }
        if (markVisible) {
            MakeVisible(m);
        }
        if (playerControlled && fromHidden) {
            remove.push_back(m);
        }
        result = true;
    }
    // The hidden list is changed only after the walk. Entries get into remove only when fromHidden
    // is true, which also guarantees that s is not null.
    for (Object* m : remove) {
        s->hiddenObjectsList.Detach(m);
    }
    return result;
}

// Runs for the unit being seen, with the possible watchers in list. A watcher who has not spotted
// it must pass CanSpot; one who has keeps it without a roll while the line of sight lasts. Returns
// true if at least one watcher reacted.
bool LivingObject::CheckSeenBy(GPDoubleLinkedList<Object>& list, u8 allowReaction, i16 steps,
                               u8 fast) {
    Command spot = MakeCommand(CommandType::Spot, 0);
    Command unspot = MakeCommand(CommandType::Unspot, 0);
    SetIdParam(spot, GetId());
    SetIdParam(unspot, GetId());
    // Three steps make a delay of 96, or 48 when fast; ReactionFire turns it into the watcher's
    // wait.
    const i32 delay = fast ? steps * 16 : steps * 32;
    bool result = false;
    for (Object* o : SnapshotList(list)) {
        if (!o->IsLivingObject() || !list.Contains(o)) {
            continue; // not a unit, or it left the side during the walk
        }
        LivingObject* w = static_cast<LivingObject*>(o);
        const bool react = allowReaction && IsSoldier() && w->IsSoldier();
        if (!w->spottedSet.Contains(this)) {
            if (!w->CanSpot(this)) {
                continue;
            }
            SendCommandForObject(&spot, w);
            if (w->IsPlayerControlled() && !IsVisible()) {
                Host().ScrollTo(tileX - 10, tileY - 6);
                SetVisible(1);
            }
            if (react && Soldier::ReactionFire(w, this, delay)) {
                result = true;
            }
        } else if (!HasLineOfSightToObject(w, nullptr)) {
            SendCommandForObject(&unspot, w);
        } else if (react && Soldier::ReactionFire(w, this, delay)) {
            result = true;
        }
    }
    return result;
}

// Returns true once the watcher has committed himself, even if no round comes of it. A false
// return means that neither the wait nor the shot was sent.
bool Soldier::ReactionFire(LivingObject* watcher, LivingObject* mover, i32 delay) {
    if (!watcher || !mover) {
        return false;
    }
    if (watcher->IsFleeing()) {
        return false;
    }
    if (watcher->status & (LivingStatus::kPinned | LivingStatus::kSurrendered)) {
        return false;
    }
    if (watcher->GetCarryOverCommand()) {
        return false;
    }
    if (watcher->attributes.actionPoints < kSnapShotCost) {
        return false;
    }
    // The fifth test is the first that draws.
    if (static_cast<i32>(mainSystem.Random(100)) > watcher->attributes.GetTurnOrderRating()) {
        return false;
    }
    if (watcher->IsHidden()) {
        return false;
    }
    Object* held = watcher->weaponInHand;
    if (!held || !held->IsProjectileWeapon()) {
        return false;
    }
    ProjectileWeapon* weapon = static_cast<ProjectileWeapon*>(held);
    // Types 27 and up never fire in reaction; types 23 to 26 do so only when the watcher is not in
    // posture 2.
    if (weapon->type >= 27) {
        return false;
    }
    if (weapon->type >= 23 && watcher->GetPosture() == 2) {
        return false;
    }
    if (!weapon->CanFire()) {
        return false;
    }
    // A weapon failure costs him the shot and a bad morale check, while soldiers of the other side
    // in his line of sight get a good one.
    if (TestWeaponFailure(watcher, weapon, 0, true)) {
        if (watcher->IsSoldier()) {
            Soldier* s = static_cast<Soldier*>(watcher);
            s->MoraleCheck(0);
            s->MoraleCheckOtherSide(1, 1);
        }
        return false;
    }
    // The free wait is queued ahead of the shot, to delay it by the mover's steps. The limit
    // matters because waitTicks takes a byte: eight slow steps give 256, which would wrap to 0.
    Command wait = MakeCommand(CommandType::Wait, 1);
    wait.SetApCost(0);
    wait.waitTicks = static_cast<u8>(std::min(delay, 255)); // held at the longest wait
    SendCommandForObject(&wait, watcher);

    Cell* from = CellOf(watcher);
    Cell* to = CellOf(mover);
    const u8 direction =
        from && to ? static_cast<u8>(Direction8(from->tileX, from->tileY, to->tileX, to->tileY))
                   : watcher->facing;
    u8 fromChance = 0;
    const double chance =
        livingRules.chanceToHit(0, static_cast<i16>(mover->GetId()), watcher, &fromChance);
    const i16 rounds = livingRules.resolveSmallArmsShot(chance, static_cast<i16>(mover->GetId()),
                                                        watcher, fromChance);
    // Without a round no shot is sent and its cost is not charged, yet the wait stays queued and
    // the watcher is still checked for being seen.
    if (rounds > 0) {
        Command shot = MakeCommand(CommandType::SnapShot, 1);
        if (to) {
            shot.x = static_cast<u8>(to->tileX);
            shot.y = static_cast<u8>(to->tileY);
        }
        shot.facing = direction;
        shot.SetApCost(kSnapShotCost);
        shot.rounds = static_cast<u8>(rounds);
        SendCommandForObject(&shot, watcher);
    }
    if (currentScenario) {
        GPDoubleLinkedList<Object>& other =
            watcher->IsUS() ? currentScenario->germanObjectsList : currentScenario->usObjectsList;
        // Reacting may give the watcher away to the other side. Reactions are off in this call,
        // which keeps two soldiers from answering each other's fire without end.
        watcher->CheckSeenBy(other, 0, 1, 0);
    }
    return true;
}

// One look from this soldier decides for both: if it fails, each is taken out of the other's set
// directly, without Unspot commands.
void Soldier::DropUnseenContacts(GPDoubleLinkedList<Object>& list) {
    for (Object* o : SnapshotList(list)) {
        if (o == this || !o->IsSoldier()) {
            continue;
        }
        Soldier* s = static_cast<Soldier*>(o);
        if (!HasLineOfSightTo(s, nullptr)) {
            spottedSet.Remove(s);
            s->spottedSet.Remove(this);
        }
    }
}

// Drops contacts but adds none; the host's visibility update comes after both lists have been gone
// through.
void Soldier::RefreshSpotting() {
    if (currentScenario) {
        DropUnseenContacts(currentScenario->usObjectsList);
        DropUnseenContacts(currentScenario->germanObjectsList);
    }
    Host().SetVisibility();
}

void Soldier::DumpSpottedList() const {
    WriteLogLine("eventlog.txt", "[[[[ Spotted List ]]]]");
    for (Object* m : spottedSet) {
        char line[48];
        std::snprintf(line, sizeof line, "   object %d", m->GetId());
        WriteLogLine("eventlog.txt", line);
    }
}
