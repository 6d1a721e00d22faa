// The tank of the tactical map: a living object covering a block of cells, driving one cell at a
// time, turning its hull and (when it has one) its turret a direction at a time, firing a machine
// gun and a main gun, and ending as a wreck.
#pragma once

#include "model/objects/living_object.h"

#include <memory>

class AmmunitionClip;
class ProjectileWeapon;

// The main gun's muzzle flash offset from (column x 32 - 32, row x 32 - 32), by turret facing.
struct MuzzleOffset {
    i32 dx;
    i32 dy;
};
extern const MuzzleOffset MuzzleOffsets[8];

// Takes an object's footprint of width x height cells off its old anchor and puts it on the new
// one (none allowed); cells outside the map are skipped. The object's container becomes anchor.
void MoveFootprint(LivingObject* object, i32 width, i32 height, Cell* anchor);

// The spotting roll of tanks and cows (stored ratings, no shortcut for adjacent targets or tanks,
// no hidden factor) and their look-around (new contacts join the spotted set and the side record;
// no command, nothing made visible).
bool SpotRoll(LivingObject* spotter, Object* target);
bool LookRoll(LivingObject* looker, GPDoubleLinkedList<Object>& list);

class Vehicle : public LivingObject {
public:
    using ActionState = void (Vehicle::*)();
    static constexpr i16 kTypeCount = 3; // 0 the third side's, 1 without turret, 2 with turret
    static constexpr u32 kExtraRecordSize = 4 + 4 + 2 + 1 + 2 + 1 + 2;

    // For the saved-map loader.
    Vehicle();
    Vehicle(i16 type, i32 width, i32 height);
    ~Vehicle() override;

    u8 GetType() const override { return 20; }
    bool IsVehicle() const override { return true; }
    bool BlocksCell(Cell*) override { return true; }
    void MoveToContainer(Object* target) override;
    void Update() override;
    void SetupSprite() override;
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;
    void ExecuteCommand(Command* command) override;
    bool IsGerman() const override { return vehicleType != 0; }
    u8 GetWeaponClass() const override { return 4; }
    bool HasLineOfSightToCell(Cell* target, SightLine* los) override;
    bool HasLineOfSightTo(LivingObject* target, SightLine* los) override;
    bool HasLineOfSightToObject(Object* target, SightLine* los) override;
    bool CanSpot(Object* target) override;
    bool LookForObjects(GPDoubleLinkedList<Object>& list, u8 markVisible) override;
    bool RunActionState() override;

    void MoveFootprint(Cell* anchor) { ::MoveFootprint(this, width, height, anchor); }
    // The eyes: the anchor's south-east neighbour.
    Cell* CentreCell() const;
    // Groups in use: 1 for the turretless type, else 2.
    i32 GroupsInUse() const { return vehicleType == 1 ? 1 : 2; }
    void SetAnimation(i32 k);
    void EndAnimation();
    void StopAnimation();
    bool IsAnimationStart() const;
    bool IsAnimationDone() const;

    // Action states.
    void StateDrive();
    void StateTurnHull();
    void StateTurnTurret();
    void StateFire();
    void StateWait();

    ActionState actionState = nullptr;
    i32 width = 1;
    i32 height = 1;
    i16 vehicleType = 0;
    u8 groupFacing[2] = {0, 0};
    u8 targetFacing = 0;
    u8 groupActive[2] = {0, 0};

private:
    void Turn(int group);
    void TakeNextOrEnd(bool finishWhenIdle);
    void MoveSprite(i32 dx, i32 dy);
    // The gun and its clip, made once and kept out of the object table.
    std::unique_ptr<ProjectileWeapon> gun;
    std::unique_ptr<AmmunitionClip> gunClip;
};
