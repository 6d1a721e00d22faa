/*
 * Packs and unpacks the setup room's 130-byte record, stores a whole game set-up in its tail, and
 * checks what a peer sent. A start event passes two separate checks: CheckPeerEvent looks only at
 * its sender and value, while StartSetup::Take unpacks the tail and tests the set-up itself.
 * Write, Read and ToBytes must keep the same field order.
 */
#include "net/setup_event.h"

#include "base/bytes.h"

#include <cstring>
#include <vector>

namespace {

// A name field's text ends within its first 15 bytes (14 characters and the end).
constexpr size_t kNameBytes = 15;

// Looks at no more than n bytes, since text from a peer may have no terminator at all.
bool EndsWithin(const char* text, size_t n) {
    return std::memchr(text, '\0', n) != nullptr;
}

} // namespace

void SetupEvent::Write(ByteWriter& out) const {
    out.U32(type);
    out.U8(unused4);
    out.U8(player);
    out.U8(value);
    out.U8(unused7);
    out.Bytes(text, kTextSize);
    out.Bytes(rest, kRestSize);
}

bool SetupEvent::Read(ByteReader& in) {
    type = in.U32();
    unused4 = in.U8();
    player = in.U8();
    value = in.U8();
    unused7 = in.U8();
    in.Bytes(text, kTextSize);
    in.Bytes(rest, kRestSize);
    if (in.Failed()) {
        *this = SetupEvent();
        return false;
    }
    return true;
}

void SetupEvent::ToBytes(u8* out) const {
    StoreU32(out, type);
    out[4] = unused4;
    out[5] = player;
    out[6] = value;
    out[7] = unused7;
    std::memcpy(out + 8, text, kTextSize);
    // The text ends at offset 57, so the tail fills offsets 58 to 129.
    std::memcpy(out + 8 + kTextSize, rest, kRestSize);
}

bool SetupEvent::FromBytes(const u8* data, size_t size) {
    ByteReader in(data, size);
    return Read(in);
}

void StartSetup::Put(SetupEvent* event) const {
    if (!event) {
        return;
    }
    u8* base = event->rest - 58;
    StoreU32(base + kSeedOffset, seed);
    base[kMapOffset] = map;
    base[kSidesOffset] = sides[0];
    base[kSidesOffset + 1] = sides[1];
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < 12; ++i) {
            // Player 1's picks start at 68 + 12 = 80 and end at 91. An empty pick of -1 is stored
            // as 255 and comes back as -1 through the signed read in Take.
            base[kPicksOffset + 12 * p + i] = static_cast<u8>(picks[p][i]);
        }
    }
}

// Fills the fields before testing them, so after a refusal this object holds the refused values
// and must not be used to start a game.
const char* StartSetup::Take(const SetupEvent& event) {
    ByteReader in(event.rest, SetupEvent::kRestSize);
    // The offsets count from the start of the record, and rest begins at 58, so the seed lies at
    // rest[2].
    in.Seek(kSeedOffset - 58);
    seed = in.U32();
    map = in.U8();
    sides[0] = in.U8();
    sides[1] = in.U8();
    // The sides end at offset 66; this skips the unused byte 67.
    in.Seek(kPicksOffset - 58);
    for (auto& player : picks) {
        for (i8& pick : player) {
            pick = in.I8();
        }
    }
    if (map > 8) {
        return "start with a map above 8";
    }
    // What passes is exactly one 0 and one 1, in either order.
    if (sides[0] > 1 || sides[1] > 1 || sides[0] == sides[1]) {
        return "start with bad sides";
    }
    for (auto& player : picks) {
        // Fresh for each player, so both players may pick the same soldier; only a repeat within
        // one player's twelve is refused.
        bool seen[24] = {};
        for (i8 pick : player) {
            if (pick == -1) {
                continue;
            }
            // Must come before the lookup below, which uses the pick as an index.
            if (pick < 0 || pick > 23) {
                return "start with a soldier outside 0-23";
            }
            if (seen[pick]) {
                return "start with a soldier picked twice";
            }
            seen[pick] = true;
        }
    }
    return nullptr;
}

const char* CheckPeerEvent(const SetupEvent& event, i16 peerIndex) {
    using namespace SetupEventType;
    const bool fromHost = peerIndex == 0;
    switch (event.type) {
    case kMapAcknowledged:
        return fromHost ? "map acknowledged by the host" : nullptr;
    case kSetMap:
        if (!fromHost) {
            return "map change from the client";
        }
        return event.player > 8 ? "map above 8" : nullptr;
    case kLeft:
        // Either peer may report either player as gone, so the sender is not compared here.
        return event.player > 1 ? "player index not 0 or 1" : nullptr;
    case kReady:
    case kNotReady:
    case kAddPick:
    case kRemovePick:
        if (event.player != peerIndex) {
            return "another player's change";
        }
        if ((event.type == kAddPick || event.type == kRemovePick) && event.value > 23) {
            return "soldier outside 0-23";
        }
        return nullptr;
    case kSetName:
        if (event.player != peerIndex) {
            return "another player's name";
        }
        return EndsWithin(event.text, kNameBytes) ? nullptr : "name without an end";
    case kChat:
        if (event.player > 1) {
            return "player index not 0 or 1";
        }
        return EndsWithin(event.text, SetupEvent::kTextSize) ? nullptr : "text without an end";
    case kStart:
        if (event.value == StartValue::kHostStart) {
            return fromHost ? nullptr : "start from the client";
        }
        // Both of these values belong to the client, so the host may send neither.
        if (event.value == StartValue::kRequest || event.value == StartValue::kClientMarker) {
            return fromHost ? "start request from the host" : nullptr;
        }
        return "start of an unknown kind";
    case kSetSide:
        if (!fromHost) {
            return "side change from the client";
        }
        if (event.player > 1) {
            return "player index not 0 or 1";
        }
        return event.value > 1 ? "side not 0 or 1" : nullptr;
    default:
        return "type sent by nobody";
    }
}
