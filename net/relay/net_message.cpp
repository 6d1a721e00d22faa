/*
 * Turns a tactical message into its 128 travelling bytes and back, and judges whether one from the
 * peer may be applied. The stream pair and the byte pair use the same field order, and FromBytes
 * goes through Read, so a change of layout must be made in Write, Read and ToBytes together.
 */
#include "net/relay/net_message.h"

#include "base/bytes.h"

#include <cstring>

void NetMessage::Write(ByteWriter& out) const {
    out.U16(kind);
    out.U16(code);
    out.U16(objectId);
    out.Bytes(payload, kPayloadSize);
}

bool NetMessage::Read(ByteReader& in) {
    kind = in.U16();
    code = in.U16();
    objectId = in.U16();
    in.Bytes(payload, kPayloadSize);
    // One test after all four reads is enough, because a partly filled message is wiped anyway.
    if (in.Failed()) {
        *this = NetMessage();
        return false;
    }
    return true;
}

void NetMessage::ToBytes(u8* out) const {
    StoreU16(out + 0, kind);
    StoreU16(out + 2, code);
    StoreU16(out + 4, objectId);
    std::memcpy(out + kPayloadOffset, payload, kPayloadSize);
}

bool NetMessage::FromBytes(const u8* data, size_t size) {
    ByteReader in(data, size);
    return Read(in);
}

const char* CheckPeerMessage(const NetMessage& message, i16 localSide) {
    constexpr u16 kLastCommandType = 53;
    constexpr u16 kObjectTableSize = 10000;
    switch (message.kind) {
    case NetMessageKind::kCommand:
        if (message.code > kLastCommandType) {
            return "command type above 53";
        }
        // The last object id accepted is 9999.
        return message.objectId >= kObjectTableSize ? "object id outside the table" : nullptr;
    case NetMessageKind::kGameEvent:
        switch (message.code) {
        case 54:
            // With localSide 0 the peer plays side 1, so it may send 55 but not 54.
            return localSide == 0 ? "turn passed by side 0 from side 0's peer" : nullptr;
        case 55:
            return localSide == 1 ? "turn passed by side 1 from side 1's peer" : nullptr;
        case 56:
        case 57:
            return nullptr;
        case 58:
        case 59:
            return "event sent by nobody";
        default:
            return "event outside 54-59";
        }
    case NetMessageKind::kChat:
        return nullptr;
    default:
        return "message of an unknown kind";
    }
}
