/*
 * Works out a soldier's present morale, rolls for him when something good or bad happens, and
 * turns failures into orders to hold, surrender or flee, sent as commands through SendFor.
 * MoraleSpread carries an event to a whole side: each soldier who fails sets off bad checks among
 * his own side and good ones on the other, limited to those in his line of sight. The nested calls
 * share morale_chain, so one chain checks a soldier at most once.
 */
#include "engine/app/main_system.h"
#include "model/map/cell.h"
#include "model/objects/items.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"

#include <vector>

namespace {

// Morale modifiers of the equipment types a soldier misses (the others are 0).
constexpr i8 kEquipmentMorale[22] = {0,  0, 0, -5, -7, 0, 0,  -7, -4, -4, -6,
                                     -1, 0, 0, 0,  0,  0, -3, -2, 0,  -7, 0};

// The signed amount travels as two bytes, low in x and high in y: -5 is 0xFFFB, so x is 0xFB and y
// is 0xFF.
void SendFor(LivingObject* target, CommandType type, u8 queued, i16 amount = 0) {
    Command c;
    c.type = static_cast<i32>(type);
    c.queued = queued;
    const u16 raw = static_cast<u16>(amount);
    c.x = static_cast<u8>(raw & 0xFF);
    c.y = static_cast<u8>(raw >> 8);
    SendCommandForObject(&c, target);
}

// The soldiers already checked in the running chain of spreading failures.
std::vector<Soldier*>* morale_chain = nullptr;

} // namespace

// Outside two-player games the player's men lose morale for missing equipment, 46 points if every
// listed type is gone, and for the time since the last ration. Everyone else gets the stored
// value. The result is worked out on each call and not written back.
i16 Soldier::GetMorale() {
    if (!playerControlled || Host().IsTwoPlayerGame()) {
        return attributes.morale;
    }
    i32 m = attributes.morale;
    for (i32 type = 0; type < 22; ++type) {
        if (kEquipmentMorale[type] < 0 && !CarriesEquipment(type)) {
            m += kEquipmentMorale[type];
        }
    }
    if (saveGame) {
        // Only whole spans of 480 minutes count: 1000 minutes give 2, which cost 8 with equipment
        // type 10 and 20 without it, on top of the 6 already taken for missing it.
        const i32 spans = DDayTimeDiffMinutes(saveGame->clock, lastRation) / 480;
        m -= (CarriesEquipment(10) ? 4 : 10) * spans;
    }
    return static_cast<i16>(m < 0 ? 0 : m);
}

// Returns false only when a bad check ends in an order to hold, surrender or flee; a good check
// returns true however the roll falls. Each later roll is drawn only if the earlier ones settled
// nothing, so reordering them changes the random sequence as well as the odds.
bool Soldier::MoraleCheck(u8 good) {
    const i32 t = attributes.rating2 + attributes.rating1 + attributes.rating5;
    const i32 r = static_cast<i32>(mainSystem.Random(100));
    if (r < t) {
        if (good) {
            SendFor(this, CommandType::Morale, 1, static_cast<i16>(attributes.rating1 / 2));
        }
        return true;
    }
    if (good) {
        return true;
    }
    // A failed bad check: the loss applies at once, before the later rolls.
    SendFor(this, CommandType::Morale, 0, static_cast<i16>(attributes.rating5 - 21));
    if (static_cast<i32>(mainSystem.Random(100)) < GetMorale() + 15) {
        return true;
    }
    if (static_cast<i32>(mainSystem.Random(100)) < GetRating5() / 2) {
        SendFor(this, CommandType::Hold, 1);
        return false;
    }
    if (!spottedSet.IsEmpty() && currentScenario) {
        GPDoubleLinkedList<Object>* own = OwnSideList();
        if (!own) {
            own = playerControlled         ? &currentScenario->usObjectsList
                  : attributes.nation == 1 ? &currentScenario->germanObjectsList
                                           : &currentScenario->frenchObjectsList;
        }
        Cell* here = CellOf(this);
        i32 sum = 0;
        bool self = false;
        for (Object* o : SnapshotList(*own)) {
            if (!o->IsSoldier()) {
                continue;
            }
            Soldier* m = static_cast<Soldier*>(o);
            Cell* there = CellOf(m);
            if (m == this || (here && there && here->Distance(there) < 500)) {
                sum += m->GetMorale();
                self = self || m == this;
            }
        }
        if (!self) {
            sum += GetMorale(); // he counts himself even when no side list holds him
        }
        // Morale nearby is summed, not averaged, so company alone can rule surrender out: three
        // men at 30 make 90, while two make 60 and leave it to the roll.
        if (sum < 85 && static_cast<i32>(mainSystem.Random(100)) < GetMorale()) {
            SendFor(this, CommandType::Surrender, 1);
            return false;
        }
    }
    SendFor(this, CommandType::Flee, 1);
    return false;
}

void Soldier::MoraleCheckOwnSide(i32 mode, u8 good) {
    MoraleSpread(mode, good, true);
}
void Soldier::MoraleCheckOtherSide(i32 mode, u8 good) {
    MoraleSpread(mode, good, false);
}

// Mode 1 limits the checks to soldiers this one can see; other modes reach the whole list.
void Soldier::MoraleSpread(i32 mode, u8 good, bool ownSide) {
    Scenario* s = currentScenario;
    if (!s) {
        return;
    }
    GPDoubleLinkedList<Object>* own = OwnSideList();
    const bool german = own ? own == &s->germanObjectsList : IsGerman();
    GPDoubleLinkedList<Object>* list = ownSide
                                           ? (german ? &s->germanObjectsList : &s->usObjectsList)
                                           : (german ? &s->usObjectsList : &s->germanObjectsList);
    std::vector<Soldier*> chain;
    // Only the outermost call owns the chain. Nested calls add to it through the pointer, which
    // must be cleared before the local vector goes out of scope.
    const bool top = morale_chain == nullptr;
    if (top) {
        morale_chain = &chain;
        morale_chain->push_back(this);
    }
    std::vector<Soldier*> failed;
    for (Object* o : SnapshotList(*list)) {
        if (!o->IsSoldier() || o->IsOutOfAction() || !list->Contains(o)) {
            continue;
        }
        Soldier* m = static_cast<Soldier*>(o);
        bool seen = false;
        for (Soldier* c : *morale_chain) {
            seen = seen || c == m;
        }
        if (seen) {
            continue;
        }
        if (mode == 1 && !HasLineOfSightTo(m, nullptr)) {
            continue;
        }
        morale_chain->push_back(m);
        if (!m->MoraleCheck(good)) {
            failed.push_back(m);
        }
    }
    // Failures spread after the walk, so the soldiers on this list get their own checks first.
    // Good checks never fail and seen soldiers are skipped, so the recursion ends.
    for (Soldier* m : failed) {
        m->MoraleCheckOwnSide(1, 0);
        m->MoraleCheckOtherSide(1, 1);
    }
    if (top) {
        morale_chain = nullptr;
    }
}

void Soldier::Alert(u8 stress) {
    if (IsOutOfAction()) {
        return;
    }
    Command wait;
    wait.type = static_cast<i32>(CommandType::Wait);
    wait.waitTicks = 27;
    wait.SetApCost(0);
    wait.queued = 1;
    SendCommandForObject(&wait, this);
    const bool held = MoraleCheck(0);
    SendFor(this, CommandType::AttributeChange, 0,
            static_cast<i16>(static_cast<i8>(stress)) & 0xFF);
    // Only a shaken man who held can be pinned here; one who failed already has his order from
    // MoraleCheck.
    if (attributes.shaken && held && !(status & LivingStatus::kPinned)) {
        if (GetMorale() < static_cast<i32>(mainSystem.Random(100))) {
            if (currentScenario) {
                GPDoubleLinkedList<Object>& other =
                    IsUS() ? currentScenario->germanObjectsList : currentScenario->usObjectsList;
                CheckSeenBy(other, 0, 1, 0);
            }
            SendFor(this, CommandType::Pinned, 1);
        }
    }
}
