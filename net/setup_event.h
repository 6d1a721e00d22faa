// The 130-byte record of the setup room: every change to the room travels as one, sent whole
// with no header. The start of a game carries the whole set-up in bytes the other types leave
// unused, so both machines start from the same one.
#pragma once

#include "engine/util/types.h"

#include <cstddef>

class ByteReader;
class ByteWriter;

namespace SetupEventType {
constexpr u32 kMapAcknowledged = 0;
constexpr u32 kSetMap = 1;
constexpr u32 kJoined = 2; // sent by nobody
constexpr u32 kLeft = 3;
constexpr u32 kReady = 4;
constexpr u32 kNotReady = 5;
constexpr u32 kStart = 6;
constexpr u32 kSetSide = 7;
constexpr u32 kSetPickCount = 8; // sent by nobody
constexpr u32 kSetName = 9;
constexpr u32 kChat = 10;
constexpr u32 kAddPick = 11;
constexpr u32 kRemovePick = 12;
constexpr u32 kCount = 13;
} // namespace SetupEventType

// The value of a start event: the client's request, the client's answer to the host's start
// (its marker) and the host's start with the set-up.
namespace StartValue {
constexpr u8 kRequest = 0;
constexpr u8 kClientMarker = 1;
constexpr u8 kHostStart = 2;
} // namespace StartValue

struct SetupEvent {
    static constexpr u32 kSize = 130;
    static constexpr u32 kTextSize = 50;
    static constexpr u32 kRestSize = 72; // offsets 58 to 129

    u32 type = 0;
    u8 unused4 = 0;
    u8 player = 0; // the player index; for a map change the map index
    u8 value = 0;  // side, pick count or soldier number, by type
    u8 unused7 = 0;
    char text[kTextSize] = {};
    u8 rest[kRestSize] = {};

    void Write(ByteWriter& out) const;
    // False on a short read (the event is left zeroed).
    bool Read(ByteReader& in);
    void ToBytes(u8* out) const;
    bool FromBytes(const u8* data, size_t size);
};

// The set-up a host's start event carries: the seed both machines draw the scenario from, the
// map, the sides of players 0 and 1 and each player's twelve picks (-1 empty).
struct StartSetup {
    static constexpr u32 kSeedOffset = 60;
    static constexpr u32 kMapOffset = 64;
    static constexpr u32 kSidesOffset = 65;
    static constexpr u32 kPicksOffset = 68; // player 0; player 1 twelve bytes on

    u32 seed = 0;
    u8 map = 0;
    u8 sides[2] = {0, 1};
    i8 picks[2][12] = {};

    // Into the event's unused bytes.
    void Put(SetupEvent* event) const;
    // From a host's start event; the reason when it is no sound set-up (then nullptr means good).
    const char* Take(const SetupEvent& event);
};

// Whether an event from the peer may be applied: nullptr, or why it is refused. peerIndex is
// the sender's player index (0 the host, 1 the client).
const char* CheckPeerEvent(const SetupEvent& event, i16 peerIndex);
