// What the tactical screen's and the turn flow's fixtures share: the terrain of their open-ground
// maps and the relay that records every order before applying it.
#pragma once

#include "model/objects/command.h"
#include "model/objects/send_command.h"
#include "net/relay/net_message.h"

#include <vector>

namespace tacticaltest {

enum Tile : u16 { kOpen = 0, kWall = 1, kTileCount = 4 };

inline std::vector<u8> TerrainTable() {
    std::vector<u8> t(kTileCount * 6, 0);
    for (u16 i = 0; i < kTileCount; ++i) {
        u8* r = &t[i * 6];
        r[0] = 0, r[1] = 100, r[2] = 0, r[3] = 22, r[4] = 50, r[5] = 50;
    }
    u8* wall = &t[kWall * 6];
    wall[0] = 3, wall[2] = 3, wall[3] = 0;
    return t;
}

struct SentOrder {
    u16 kind;
    i32 type;
    u16 objectId;
    Command command;
};
inline std::vector<SentOrder>& Sent() {
    static std::vector<SentOrder> sent;
    return sent;
}
inline void RecordAndApply(NetMessage* message) {
    Command c;
    c.SetFromMessage(*message);
    Sent().push_back({message->kind, c.type, message->objectId, c});
    ApplyNetMessage(message);
}

} // namespace tacticaltest
