#include "net/relay/net_message.h"

#include "base/bytes.h"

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
    for (u32 i = 0; i < kPayloadSize; ++i) {
        out[kPayloadOffset + i] = payload[i];
    }
}

bool NetMessage::FromBytes(const u8* data, size_t size) {
    ByteReader in(data, size);
    return Read(in);
}
