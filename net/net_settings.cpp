/*
 * Converts the three menu texts to one fixed-size record and back; both directions go through the
 * fields in the same order, 16 + 6 + 15 = 37 bytes.
 */
#include "net/net_settings.h"

#include "base/bytes.h"

std::vector<u8> NetSettings::ToBytes() const {
    std::vector<u8> bytes;
    ByteWriter out(bytes);
    out.Text(peerAddress, kAddressSize);
    out.Text(port, kPortSize);
    out.Text(playerName, kNameSize);
    return bytes;
}

bool NetSettings::FromBytes(const u8* data, size_t size) {
    if (!data || size != kSize) {
        return false;
    }
    ByteReader in(data, size);
    // Filled apart from the live texts, so a failed read changes none.
    NetSettings read;
    in.Text(read.peerAddress, kAddressSize, kAddressSize);
    in.Text(read.port, kPortSize, kPortSize);
    in.Text(read.playerName, kNameSize, kNameSize);
    if (in.Failed()) {
        return false;
    }
    *this = read;
    return true;
}
