// One order addressed to one object: the 13-byte record every order of the player, the computer
// opponent, the combat rules and the peer is packed into. It travels inside a NetMessage, is then
// executed at once or queued by its receiver, and is stored byte for byte in saved maps.
#pragma once

#include "engine/util/types.h"

class ByteReader;
class ByteWriter;
struct NetMessage;

// The commands' parameter bytes (offsets within the record):
//   Walk, Run, Crawl: x, y the cell of the step, facing its direction, apCost its cost.
//   AimedShot, SnapShot: x, y the target cell, facing toward it, apCost, rounds.
//   FirstAid: bytes 4-5 the patient's character number.
//   Wait: waitTicks.
//   TakeDamage: byte 4 the body location, bytes 5-6 the u16 damage.
//   Spot, Unspot: bytes 4-5 the id of the object now seen or no longer seen.
//   MoveIntoContainer: bytes 4-5 the id of the new container. MoveToCell: x, y.
//   AttributeChange: byte 4 the stress to add. Morale: bytes 4-5 the i16 change.
enum class CommandType : i32 {
    None = -1,
    Walk = 0,
    Run,
    Crawl,
    Dive,
    Hide,
    HandToHand,
    Stand,
    Crouch,
    Prone,
    LookAround,
    ReadOrders,
    Exchange,
    AimedShot,
    SnapShot,
    ThrowGrenade,
    Rally,
    FirstAid,
    Rest,
    ReadyWeapon,
    LoadWeapon,
    UnjamWeapon,
    CutFree,
    ExitMap,
    GroupMove,
    Wait,
    EffectAnimation,
    TakeDamage,
    Spot,
    Unspot,
    MoveIntoContainer,
    MoveToCell,
    Type31,
    VehicleDestroyed,
    FaceAttacker,
    TakeCover,
    ShotIncap,
    ShotKilled,
    Wounded,
    BlastIncap,
    BlastKilled,
    Incapacitated,
    DiesOfWounds,
    AttributeChange,
    Pinned,
    EndTurn,
    Morale,
    StartThink,
    WeaponJams,
    WeaponBreaks,
    Flee,
    Hold,
    Surrender,
    BeginTreatment,
    EndTreatment,
};

// The number of command types; a received type at or above it is ignored.
constexpr i32 kCommandTypeCount = 54;
// The name of a command type ("Walk", "MoveToCell" ...), "" outside 0..53.
const char* CommandTypeName(i32 type);

class Command {
public:
    static constexpr u32 kSize = 13;
    static constexpr u32 kParamSize = 9;
    // Offsets within the record.
    static constexpr u32 kTypeOffset = 0;
    static constexpr u32 kXOffset = 4;
    static constexpr u32 kYOffset = 5;
    static constexpr u32 kFacingOffset = 6;
    static constexpr u32 kApCostOffset = 7;
    static constexpr u32 kWaitTicksOffset = 9;
    static constexpr u32 kQueuedOffset = 11;
    static constexpr u32 kRoundsOffset = 12;

    // Empty (-1), no parameters, queued.
    Command() = default;
    ~Command() { type = -1; }
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;

    // The type from the message's command field (zero-extended), the parameters from the first
    // nine payload bytes.
    void SetFromMessage(NetMessage message);

    // The nine parameter bytes in record order (x, y, facing, apCost, waitTicks, spare, queued,
    // rounds).
    void GetParams(u8* out) const;
    void SetParams(const u8* params);

    void Write(ByteWriter& out) const;
    // False on a short read (the command is left empty then).
    bool Read(ByteReader& in);

    CommandType GetType() const { return static_cast<CommandType>(type); }
    void SetType(CommandType t) { type = static_cast<i32>(t); }
    u8 GetDirection() const { return facing; }
    void SetDirection(u8 d) { facing = d; }
    u16 GetApCost() const { return apCost; }
    void SetApCost(u16 cost) { apCost = cost; }
    u8 IsQueued() const { return queued; }
    void SetQueued(u8 q) { queued = q; }
    u8 GetRounds() const { return rounds; }
    void SetRounds(u8 n) { rounds = n; }
    void SetExtra(u8 n) { rounds = n; }
    // Bytes 4-5 read as one u16: an object id, or a signed amount, as the type says.
    u16 GetTargetId() const { return static_cast<u16>(x | (y << 8)); }
    void SetTargetId(u16 id) {
        x = static_cast<u8>(id & 0xFF);
        y = static_cast<u8>(id >> 8);
    }

    i32 type = -1;
    u8 x = 0;
    u8 y = 0;
    u8 facing = 0;
    u16 apCost = 0;
    u8 waitTicks = 0;
    u8 spare = 0;
    u8 queued = 1;
    u8 rounds = 0;
};
