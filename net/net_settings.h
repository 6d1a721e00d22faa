// "net.ini": the network menu's three texts kept between runs, a 37-byte record.
#pragma once

#include "engine/util/types.h"

#include <cstddef>
#include <vector>

struct NetSettings {
    static constexpr u32 kSize = 37;
    static constexpr u32 kAddressSize = 16;
    static constexpr u32 kPortSize = 6;
    static constexpr u32 kNameSize = 15;

    char peerAddress[kAddressSize] = {};
    char port[kPortSize] = {};
    char playerName[kNameSize] = {};

    // The record, each text NUL-padded to its field.
    std::vector<u8> ToBytes() const;
    // From the file's bytes; false (the record unchanged) unless they are exactly 37. A text
    // that fills its field is ended at the field's last byte.
    bool FromBytes(const u8* data, size_t size);
};
