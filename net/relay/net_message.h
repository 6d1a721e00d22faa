// The 128-byte tactical message: an order for an object, a game event or a line of chat. Every
// order passes through one, in single play too, so both machines of a two-player game apply the
// same orders in the same order.
#pragma once

#include "engine/util/types.h"

#include <cstddef>

class ByteReader;
class ByteWriter;

namespace NetMessageKind {
constexpr u16 kCommand = 1;   // a command for an object
constexpr u16 kGameEvent = 2; // a game event
constexpr u16 kChat = 3;      // a line of chat
} // namespace NetMessageKind

struct NetMessage {
    static constexpr u32 kSize = 128;
    static constexpr u32 kPayloadOffset = 6;
    static constexpr u32 kPayloadSize = kSize - kPayloadOffset;
    static constexpr u32 kChatTextSize = 50;

    u16 kind = 0;
    u16 code = 0;     // the command type or the event code
    u16 objectId = 0; // the object a command is for
    u8 payload[kPayloadSize] = {};

    void Write(ByteWriter& out) const;
    // False on a short read (the message is left zeroed then).
    bool Read(ByteReader& in);
    // The 128 bytes as they travel.
    void ToBytes(u8* out) const;
    // From received bytes; false (message zeroed) when fewer than 128 are given.
    bool FromBytes(const u8* data, size_t size);
};

// Why a message from the peer is refused, or null when it may be applied. localSide is this
// machine's side: the peer passes the turn only for the other side. Commands name a type 0..53
// and an object of the table; events 58 and 59 are sent by nobody.
const char* CheckPeerMessage(const NetMessage& message, i16 localSide);
