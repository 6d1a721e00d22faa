/*
 * Gives command types their names and packs a command's parameters into nine bytes. Saved games
 * and network messages share that layout through GetParams and SetParams, so both must change
 * together. The type travels outside the nine bytes.
 */
#include "model/objects/command.h"

#include "base/bytes.h"
#include "net/relay/net_message.h"

namespace {

// Indexed by the type number, so a name added in the middle renames all types after it. Too few
// names would leave null pointers at the end.
const char* const kCommandTypeNames[kCommandTypeCount] = {
    "Walk",
    "Run",
    "Crawl",
    "Dive",
    "Hide",
    "HandToHand",
    "Stand",
    "Crouch",
    "Prone",
    "LookAround",
    "ReadOrders",
    "Exchange",
    "AimedShot",
    "SnapShot",
    "ThrowGrenade",
    "Rally",
    "FirstAid",
    "Rest",
    "ReadyWeapon",
    "LoadWeapon",
    "UnjamWeapon",
    "CutFree",
    "ExitMap",
    "GroupMove",
    "Wait",
    "EffectAnimation",
    "TakeDamage",
    "Spot",
    "Unspot",
    "MoveIntoContainer",
    "MoveToCell",
    "Type31",
    "VehicleDestroyed",
    "FaceAttacker",
    "TakeCover",
    "ShotIncap",
    "ShotKilled",
    "Wounded",
    "BlastIncap",
    "BlastKilled",
    "Incapacitated",
    "DiesOfWounds",
    "AttributeChange",
    "Pinned",
    "EndTurn",
    "Morale",
    "StartThink",
    "WeaponJams",
    "WeaponBreaks",
    "Flee",
    "Hold",
    "Surrender",
    "BeginTreatment",
    "EndTreatment",
};

} // namespace

const char* CommandTypeName(i32 type) {
    if (type < 0 || type >= kCommandTypeCount) {
        return "";
    }
    return kCommandTypeNames[type];
}

// The buffer must hold nine bytes; apCost takes bytes 3 and 4.
void Command::GetParams(u8* out) const {
    out[0] = x;
    out[1] = y;
    out[2] = facing;
    StoreU16(out + 3, apCost);
    out[5] = waitTicks;
    out[6] = spare;
    out[7] = queued;
    out[8] = rounds;
}

void Command::SetParams(const u8* params) {
    x = params[0];
    y = params[1];
    facing = params[2];
    apCost = LoadU16(params + 3);
    waitTicks = params[5];
    spare = params[6];
    queued = params[7];
    rounds = params[8];
}

void Command::SetFromMessage(NetMessage message) {
    // Taken as it comes; CommandTypeName answers an empty text for a number outside its table.
    type = static_cast<i32>(message.code);
    SetParams(message.payload);
}

void Command::Write(ByteWriter& out) const {
    u8 params[kParamSize];
    GetParams(params);
    out.I32(type);
    out.Bytes(params, kParamSize);
}

bool Command::Read(ByteReader& in) {
    const i32 readType = in.I32();
    u8 params[kParamSize] = {};
    in.Bytes(params, kParamSize);
    // One test covers both reads. On failure the command is reset to its defaults, not left with
    // its former values.
    if (in.Failed()) {
        *this = Command();
        return false;
    }
    type = readType;
    SetParams(params);
    return true;
}
