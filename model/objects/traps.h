// Hidden traps: markers the player's side has not seen, set off by a step into their cell and
// noticed, with luck, by a soldier in or next to it.
#pragma once

#include "engine/util/types.h"
#include "model/objects/object.h"

class LivingObject;

class TrapMarker : public SpriteObject {
public:
    static constexpr u32 kRecordSize = 37;

    TrapMarker() = default;
    explicit TrapMarker(u32 kind) : trapKind(kind) {}
    ~TrapMarker() override = default;

    u8 GetType() const override { return ObjectType::kTrapMarker; }
    bool IsTrapMarker() const override { return true; }
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    u32 trapKind = 0; // the placement code minus 1020
};

// Set when a step sets off a trap, cleared by whoever explodes it.
extern u8 trapTriggered;
u8 IsTrapTriggered();
void SetTrapTriggered(u8 value);

// A soldier in or next to the trap's cell may notice it: one draw of MainSystem::Random(62)
// against 0.01 x the cell's visibility x (rating 1 + rating 2). A trap noticed joins the active
// objects; the caller makes it visible and takes it off the hidden list.
bool SpotTrap(LivingObject* soldier, TrapMarker* trap);
