// The common base of the map objects that take turns: soldiers, tanks and cows. It carries
// items, faces a direction, queues orders, keeps what it sees, is driven by its side's think
// routine when the computer plays it, and holds its ratings, health and status bits.
#pragma once

#include "engine/util/containers.h"
#include "engine/util/types.h"
#include "model/objects/attributes.h"
#include "model/map/sight_line.h"
#include "model/objects/command.h"
#include "model/objects/object.h"
#include "model/scenario/ai.h"

#include <memory>
#include <vector>

class Cell;
class Gef;

// Status bits of a living object.
// A unit's posture (GetPosture, SetPosture), as the soldier files, the orders and the animations
// number it.
namespace Posture {
constexpr u8 kCrouching = 0;
constexpr u8 kProne = 1;
constexpr u8 kStanding = 2;
} // namespace Posture

namespace LivingStatus {
constexpr u8 kOutOfAction = 1 << 0;
constexpr u8 kDead = 1 << 1;
constexpr u8 kPinned = 1 << 2;
constexpr u8 kSurrendered = 1 << 3;
constexpr u8 kCorpse = 1 << 4;
constexpr u8 kHarness = 1 << 5;
constexpr u8 kInTree = 1 << 6;
constexpr u8 kUnderFirstAid = 1 << 7;
} // namespace LivingStatus

// Flags bits.
constexpr u8 kHiddenFlag = 1 << 0;

// Health and wounds: 52 bytes, saved whole.
struct Damage {
    static constexpr u32 kSize = 52;
    static constexpr u32 kWoundMarks = 48;

    u16 maxHealth = 1000;
    u16 health = 1000;
    u8 woundMarks[kWoundMarks] = {}; // 0 none, 1 fresh wound, 2 old wound

    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
};

// Orders waiting to be executed, oldest first: 21 slots of which one always stays free.
class CommandQueue {
public:
    static constexpr u32 kSlots = 21;
    static constexpr u32 kCapacity = kSlots - 1;

    // Appends a copy; false when 20 are already waiting.
    bool Push(const Command& command);
    // Copies the oldest out and resets its slot to an empty command; false when empty.
    bool Take(Command* out);
    bool IsEmpty() const { return head == tail; }
    u32 Count() const { return (tail + kSlots - head) % kSlots; }
    void Clear();

private:
    Command slots[kSlots];
    u32 head = 0;
    u32 tail = 0;
};

class LivingObject : public SpriteContainer {
public:
    LivingObject();
    ~LivingObject() override;

    // ---- Object operations ----
    u8 GetType() const override { return 14; }
    bool IsSpriteContainer() const override { return true; }
    bool IsLivingObject() const override { return true; }
    bool IsOutOfAction() const override { return (status & LivingStatus::kOutOfAction) != 0; }
    bool BlocksCell(Cell* cell) override;
    void HandleCommand(Command* command) override;
    void Update() override {}
    bool IsGreaterThan(Object* other) override;
    bool IsLessThan(Object* other) override;
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    // ---- the living object's own operations, in order ----
    virtual void ExecuteCommand(Command* command);
    virtual bool IsUS() const { return false; }
    virtual bool IsGerman() const { return false; }
    virtual bool IsNeutral() const { return !IsGerman() && !IsUS(); }
    virtual bool IsPlayerControlled() const { return false; }
    virtual i16 GetRating1() const { return static_cast<i16>(attributes.rating1); }
    virtual i16 GetRating2() const { return static_cast<i16>(attributes.rating2); }
    virtual i16 GetRating5() const { return static_cast<i16>(attributes.rating5); }
    virtual void SetWeaponInHand(Object* object) { weaponInHand = object; }
    virtual u8 GetPosture() const { return 2; }
    virtual void SetPosture(u8) {}
    virtual u8 GetWeaponClass() const { return 0; }
    virtual i32 GetCharacterNumber() const { return -1; }
    virtual i32 GetExperience() const { return 0; }
    virtual u8 CountClips(u8) const { return 0; }
    virtual i8 GetMapExitDirection() const { return 0; }
    virtual bool HasLineOfSightToCell(Cell* target, SightLine* los);
    virtual bool HasLineOfSightTo(LivingObject* target, SightLine* los);
    virtual bool ReservedSight() { return false; }
    virtual bool HasLineOfSightToObject(Object* target, SightLine* los);
    virtual bool CanSpot(Object* target);
    virtual bool LookForObjects(GPDoubleLinkedList<Object>& list, u8 markVisible);
    virtual bool CheckSeenBy(GPDoubleLinkedList<Object>& list, u8 allowReaction, i16 steps,
                             u8 fast);
    virtual i16 GetMorale() { return attributes.morale; }
    virtual bool MoraleCheck(u8 good);
    virtual void ReservedMorale() {}
    virtual void SetCarryOverCommand(Command* command);
    virtual Command* GetCarryOverCommand() const { return nullptr; }
    virtual bool HasLowerTurnRating(LivingObject* other);
    virtual bool HasHigherTurnRating(LivingObject* other);

    // ---- plain operations ----
    void Incapacitate() { status |= LivingStatus::kOutOfAction; }
    bool IsDamaged() const { return damage && damage->health != damage->maxHealth; }
    bool IsFleeing() const { return thinkRoutine == &AI::ThinkFlee; }
    bool IsHolding() const { return thinkRoutine == &AI::ThinkHold; }
    bool HasFreshWound() const;
    bool HasOldWound() const;
    void AgeWounds();
    void ResetAiTurnFlags();
    void StartTurn();
    bool IsHidden() const { return (flags & kHiddenFlag) != 0; }

    // The shared spotting upkeep: this object leaves every side's sets, and its own contacts
    // leave its side record when no other member of its side still sees them.
    void RemoveFromSpotting();
    // The side list holding this object; null when none does.
    GPDoubleLinkedList<Object>* OwnSideList() const;

    // The idle step of tanks and cows: the action state, else the oldest queued order, else the
    // think routine on its own turn. Answers true when it found something to do.
    bool IdleStep();
    // Runs the subclass's action state; false when none is installed.
    virtual bool RunActionState() { return false; }

    // Ids of a loaded spotted set at or above this are dropped.
    static constexpr u16 kMaxObjectId = 10000;

    u8 facing = 0;
    u8 waitDelay = 0;
    CommandQueue commandQueue;
    GOSet<Object*> spottedSet{29};
    AI* ai = nullptr;
    ThinkRoutine thinkRoutine = nullptr;
    Object* weaponInHand = nullptr;
    Attributes attributes;
    std::unique_ptr<Damage> damage;
    u8 status = 0;
    u8 flags = 0;
    u16 mapId = 0;

protected:
    // A group's own frame set while an action plays (owned), made on demand.
    Gef* OwnFrameSet(int group);
    void DropOwnFrameSet(int group);
    std::unique_ptr<Gef> ownFrames[2];
};

// The living object whose turn it is.
extern LivingObject* currentPlayer;

// The Scenario's side list an object belongs to by name.
GPDoubleLinkedList<Object>* SideListOf(const Object* object);
// A copy of a list, so a walk over it survives members leaving it.
std::vector<Object*> SnapshotList(const GPDoubleLinkedList<Object>& list);
// The map cell an object stands on; null when it is carried or off the map.
Cell* CellOf(const Object* object);
