// The cows of the fields: third-side living objects that graze about, bolt when shot at, may set
// off a trap and end as carcasses.
#pragma once

#include "model/objects/living_object.h"

class Cow : public LivingObject {
public:
    using ActionState = void (Cow::*)();
    static constexpr i16 kLivingCow = 158;
    static constexpr i16 kDeadCow = 159;

    Cow(i16 type, i32 width, i32 height);
    ~Cow() override = default;

    u8 GetType() const override { return 25; }
    void Draw(i32 x, i32 y) override;
    bool IsCow() const override { return true; }
    bool BlocksCell(Cell*) override { return true; }
    void MoveToContainer(Object* target) override;
    void Update() override { IdleStep(); }
    void SetupSprite() override;
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;
    void ExecuteCommand(Command* command) override;
    bool HasLineOfSightToCell(Cell* target, SightLine* los) override;
    bool HasLineOfSightTo(LivingObject* target, SightLine* los) override;
    bool HasLineOfSightToObject(Object* target, SightLine* los) override;
    bool CanSpot(Object* target) override;
    bool LookForObjects(GPDoubleLinkedList<Object>& list, u8 markVisible) override;
    bool CheckSeenBy(GPDoubleLinkedList<Object>& list, u8 allowReaction, i16 steps,
                     u8 fast) override;
    bool RunActionState() override;

    void MoveFootprint(Cell* anchor);
    void SetAnimation(i32 entry);
    void EndAnimation();
    void StopAnimation();
    bool IsAnimationDone() const;
    void SetOffTrap(Cell* cell);

    void StateWalk();
    void StateAnimate();
    void StateDying();
    void StateWait();

    ActionState actionState = nullptr;
    i32 width = 1;
    i32 height = 1;
    i16 cowType = 0;

private:
    void TakeNextOrEnd(bool finishWhenIdle);
    void RandomMoo();
    void ShowStillFrame(Gef* set, u32 frame);
};

// Sets off the trap of a cell that the last step tripped: the blast at a cell, its effect, its
// sound, and the trap taken off the map and deleted. Shared by soldiers and cows.
void ExplodeTrap(Cell* trapCell, Cell* blastCell);
