/*
 * Carries the state that turn-taking units share: an order queue, wounds, a spotted set, the start
 * of a turn and the saved record. An order enters through HandleCommand, which runs it at once or
 * stores a copy in commandQueue; IdleStep takes stored orders out one per call, after any action
 * state and before the AI's think routine. On both paths action points are charged just before
 * ExecuteCommand. RemoveFromSpotting works across the scenario's side lists and the side's
 * ai->spotted. Load does not turn spotted ids into objects but leaves them in seenSetFixups.
 */
#include "model/objects/living_object.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/display/gef.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/objects/send_command.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"

#include <cstdio>

LivingObject* currentPlayer = nullptr;

// ---- Damage ---------------------------------------------------------------------------------

void Damage::Write(ByteWriter& out) const {
    // Two 16-bit values and 48 marks give the 52 bytes of kSize; Read must take them in this
    // order.
    out.U16(maxHealth);
    out.U16(health);
    out.Bytes(woundMarks, kWoundMarks);
}

bool Damage::Read(ByteReader& in) {
    maxHealth = in.U16();
    health = in.U16();
    in.Bytes(woundMarks, kWoundMarks);
    return in.Ok();
}

// ---- CommandQueue ---------------------------------------------------------------------------

bool CommandQueue::Push(const Command& command) {
    // The slot left free lets head == tail mean empty and nothing else. With head 0 and tail 20,
    // next is (20 + 1) % 21 = 0, which equals head, so the push is refused.
    const u32 next = (tail + 1) % kSlots;
    if (next == head) {
        return false;
    }
    slots[tail] = command;
    tail = next;
    return true;
}

bool CommandQueue::Take(Command* out) {
    if (IsEmpty()) {
        return false;
    }
    *out = slots[head];
    slots[head] = Command();
    head = (head + 1) % kSlots;
    return true;
}

void CommandQueue::Clear() {
    for (Command& slot : slots) {
        slot = Command();
    }
    head = tail = 0;
}

// ---- LivingObject ---------------------------------------------------------------------------

LivingObject::LivingObject() : damage(std::make_unique<Damage>()) {}

// The groups belong to a base class and outlive ownFrames, so a group still pointing at an own Gef
// must let go before that Gef is freed. Frame sets from elsewhere are left in place.
LivingObject::~LivingObject() {
    for (int g = 0; g < 2; ++g) {
        if (ownFrames[g] && groups[g].frameSet == ownFrames[g].get()) {
            groups[g].frameSet = nullptr;
        }
    }
}

bool LivingObject::BlocksCell(Cell*) {
    return false;
}

void LivingObject::HandleCommand(Command* command) {
    if (!command) {
        return;
    }
    if (command->queued) {
        // No points are spent here: IdleStep charges the cost when it takes the order out, so a
        // refused order costs nothing.
        if (!commandQueue.Push(*command)) {
            char line[96];
            std::snprintf(line, sizeof line, "Command queue of object %d full; command %d refused.",
                          GetId(), command->type);
            WriteLogLine("errorlog.txt", line);
        }
        return;
    }
    attributes.SpendAp(command->GetApCost());
    ExecuteCommand(command);
}

// Objects are ordered by id. Equal ids are neither greater nor less, and null answers false in
// both comparisons.
bool LivingObject::IsGreaterThan(Object* other) {
    return other && GetId() > other->GetId();
}
bool LivingObject::IsLessThan(Object* other) {
    return other && GetId() < other->GetId();
}

void LivingObject::ExecuteCommand(Command*) {}

bool LivingObject::HasLineOfSightToCell(Cell*, SightLine*) {
    return false;
}
bool LivingObject::HasLineOfSightTo(LivingObject*, SightLine*) {
    return false;
}
bool LivingObject::HasLineOfSightToObject(Object*, SightLine*) {
    return false;
}
bool LivingObject::CanSpot(Object*) {
    return false;
}
bool LivingObject::LookForObjects(GPDoubleLinkedList<Object>&, u8) {
    return false;
}
bool LivingObject::MoraleCheck(u8) {
    return true;
}
// Takes ownership: the base class keeps no carry-over command and frees it at once, so the caller
// must pass a heap object and not use it afterwards.
void LivingObject::SetCarryOverCommand(Command* command) {
    delete command;
}

// Strict, like HasHigherTurnRating: units with equal ratings are neither lower nor higher, so
// whoever sorts by these must expect ties.
bool LivingObject::HasLowerTurnRating(LivingObject* other) {
    return other && attributes.GetTurnOrderRating() < other->attributes.GetTurnOrderRating();
}
bool LivingObject::HasHigherTurnRating(LivingObject* other) {
    return other && attributes.GetTurnOrderRating() > other->attributes.GetTurnOrderRating();
}

bool LivingObject::HasFreshWound() const {
    if (!damage) {
        return false;
    }
    for (u8 mark : damage->woundMarks) {
        if (mark == 1) {
            return true;
        }
    }
    return false;
}

bool LivingObject::HasOldWound() const {
    if (!damage) {
        return false;
    }
    for (u8 mark : damage->woundMarks) {
        if (mark == 2) {
            return true;
        }
    }
    return false;
}

// Moves mark 1 to mark 2 and leaves the others, so afterwards HasFreshWound is false until a new
// wound is marked.
void LivingObject::AgeWounds() {
    if (!damage) {
        return;
    }
    for (u8& mark : damage->woundMarks) {
        if (mark == 1) {
            mark = 2;
        }
    }
}

void LivingObject::ResetAiTurnFlags() {
    if (ai) {
        ai->ResetTurnFlags();
    }
}

void LivingObject::StartTurn() {
    WriteLogLine("eventlog.txt", "  LivingObject::StartTurn() called");
    ResetAiTurnFlags();
    // The stress decays every turn; a pinned unit may recover only once it has settled. The
    // machine that owns the unit rolls and posts the recovery; the other applies what it gets.
    if (attributes.DecayStress() && (status & LivingStatus::kPinned) && UnitOwnedHere(this)) {
        // A roll below morale recovers: with morale 60, a 59 passes and a 60 fails. DecayStress
        // must stay first in the condition above, or units that are not pinned or are owned
        // elsewhere would skip their decay.
        if (static_cast<i32>(mainSystem.Random(100)) < attributes.morale) {
            Command recover;
            recover.type = static_cast<i32>(CommandType::StartThink);
            // With queued 0 HandleCommand executes the order at once instead of putting it behind
            // the waiting ones.
            recover.queued = 0;
            SendCommandForObject(&recover, this);
        }
    }
}

bool LivingObject::IdleStep() {
    if (RunActionState()) {
        return true;
    }
    Command next;
    // The order is copied out and its slot freed before it runs, so ExecuteCommand can push
    // further orders without disturbing this one.
    if (commandQueue.Take(&next)) {
        attributes.SpendAp(next.GetApCost());
        ExecuteCommand(&next);
        return true;
    }
    if (ai && thinkRoutine && currentPlayer == this) {
        Host().SetMouseModeBusy();
        (ai->*thinkRoutine)();
        return true;
    }
    return false;
}

// group indexes both arrays unchecked and must be 0 or 1. Later calls reuse the same Gef, so a
// returned pointer holds until DropOwnFrameSet or destruction.
Gef* LivingObject::OwnFrameSet(int group) {
    if (!ownFrames[group]) {
        ownFrames[group] = std::make_unique<Gef>();
    }
    groups[group].frameSet = ownFrames[group].get();
    return ownFrames[group].get();
}

// The group lets go before the Gef is freed; a frame set installed from elsewhere stays.
void LivingObject::DropOwnFrameSet(int group) {
    if (groups[group].frameSet == ownFrames[group].get()) {
        groups[group].frameSet = nullptr;
    }
    ownFrames[group].reset();
}

// ---- sides ----------------------------------------------------------------------------------

GPDoubleLinkedList<Object>* SideListOf(const Object* object) {
    Scenario* s = currentScenario;
    if (!s || !object) {
        return nullptr;
    }
    Object* o = const_cast<Object*>(object);
    // Presence in a list decides, not IsUS or IsGerman, so an object already taken off its list
    // gets null.
    if (s->usObjectsList.Contains(o)) {
        return &s->usObjectsList;
    }
    if (s->germanObjectsList.Contains(o)) {
        return &s->germanObjectsList;
    }
    if (s->frenchObjectsList.Contains(o)) {
        return &s->frenchObjectsList;
    }
    return nullptr;
}

Cell* CellOf(const Object* object) {
    if (!object) {
        return nullptr;
    }
    Object* container = object->GetContainer();
    return container && container->IsCell() ? static_cast<Cell*>(container) : nullptr;
}

GPDoubleLinkedList<Object>* LivingObject::OwnSideList() const {
    return SideListOf(this);
}

std::vector<Object*> SnapshotList(const GPDoubleLinkedList<Object>& list) {
    std::vector<Object*> copy;
    copy.reserve(list.Count());
    for (Object* o : list) {
        copy.push_back(o);
    }
    return copy;
}

void LivingObject::RemoveFromSpotting() {
    Scenario* s = currentScenario;
    if (!s) {
        spottedSet.Flush();
        return;
    }
    GPDoubleLinkedList<Object>* own = OwnSideList();
    // An object no longer on a side list still needs its comrades checked, so its type picks the
    // list; whatever is neither US nor German falls to the French one.
    if (!own) {
        own = IsUS()       ? &s->usObjectsList
              : IsGerman() ? &s->germanObjectsList
                           : &s->frenchObjectsList;
    }
    if (ai) {
        const std::vector<Object*> members = SnapshotList(*own);
        // If this unit sees objects 40 and 57 and a comrade also sees 57, just 40 leaves
        // ai->spotted.
        for (Object* contact : spottedSet) {
            bool seenByOther = false;
            for (Object* m : members) {
                if (m == this || !m->IsLivingObject()) {
                    continue;
                }
                if (static_cast<LivingObject*>(m)->spottedSet.Contains(contact)) {
                    seenByOther = true;
                    break;
                }
            }
            if (!seenByOther) {
                ai->spotted.Remove(contact);
            }
        }
    }
    GPDoubleLinkedList<Object>* lists[3] = {&s->usObjectsList, &s->frenchObjectsList,
                                            &s->germanObjectsList};
    for (GPDoubleLinkedList<Object>* list : lists) {
        for (Object* m : *list) {
            if (m != this && m->IsLivingObject()) {
                static_cast<LivingObject*>(m)->spottedSet.Remove(this);
            }
        }
    }
    // Flushed last, because the contact loop above still reads it.
    spottedSet.Flush();
}

// ---- record ---------------------------------------------------------------------------------

bool LivingObject::Save(ByteWriter& out) {
    if (!SpriteObject::Save(out)) {
        return false;
    }
    out.U8(facing);
    attributes.Write(out);
    // A default Damage is written in place of a missing one so that the record keeps its length
    // and the fields after it stay aligned.
    if (!damage) {
        WriteLogLine("savelog.txt", "Attempt to save unallocated Damage ptr.");
        Damage fresh;
        fresh.Write(out);
    } else {
        damage->Write(out);
    }
    out.U8(status);
    // The routine is a member pointer, which means nothing in a file, so its index is stored and
    // Load maps it back.
    out.U32(static_cast<u32>(ThinkRoutineIndex(thinkRoutine)));
    out.U16(static_cast<u16>(spottedSet.Count()));
    for (Object* member : spottedSet) {
        out.U16(member->GetId());
    }
    return true;
}

bool LivingObject::Load(ByteReader& in) {
    if (!SpriteObject::Load(in)) {
        return false;
    }
    facing = in.U8();
    // Facings run from 0 to 7. A short stream is left to the check further down, so this message
    // appears just for a value really read.
    if (in.Ok() && facing > 7) {
        char line[80];
        std::snprintf(line, sizeof line, "  Object %d refused: facing %u.", GetId(), facing);
        WriteLogLine("loadlog.txt", line);
        return false;
    }
    attributes.Read(in);
    if (!damage) {
        damage = std::make_unique<Damage>();
    }
    damage->Read(in);
    status = in.U8();
    thinkRoutine = ThinkRoutineFromIndex(static_cast<i32>(in.U32()));
    const u16 count = in.U16();
    std::vector<u16> ids;
    ids.reserve(count);
    // Stopping at the first failed read keeps a damaged count from running up to 65535 rounds.
    for (u16 i = 0; i < count && in.Ok(); ++i) {
        ids.push_back(in.U16());
    }
    // One check covers the attributes, damage, status, routine and ids read above. The fields are
    // already overwritten by then, so an object that failed to load must not be used.
    if (in.Failed()) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    // Each unit with contacts adds a run opened by -1: unit 12 seeing 40 and 57 adds -1, 12, 40,
    // 57. Dropped ids leave the run shorter, and the limit of 10000 keeps the spotted ids within
    // i16.
    seenSetFixups.push_back(-1);
    seenSetFixups.push_back(static_cast<i16>(GetId()));
    for (u16 spottedId : ids) {
        if (spottedId >= kMaxObjectId) {
            char line[96];
            std::snprintf(line, sizeof line, "  Spotted id %u of object %d dropped.", spottedId,
                          GetId());
            WriteLogLine("loadlog.txt", line);
            continue;
        }
        seenSetFixups.push_back(static_cast<i16>(spottedId));
    }
    return true;
}
