#include "net/network.h"

#include "engine/util/log.h"

#include <cstdio>

GNetwork network;

void GNetwork::Shutdown() {
    WriteLogLine("netlog.txt", "=== GNetwork::Shutdown ===", 0);
    // No connection, socket or WinSock session exists yet, so there is nothing else to close.
    hosting = 0;
    winsockStarted = 0;
}

void GNetwork::HandleSocketEvent(u32 socket, i32 lParam) {
    char line[96];
    std::snprintf(line, sizeof line, "HandleSocketEvent: event %d on socket %u ignored.",
                  static_cast<int>(lParam & 0xFFFF), socket);
    WriteLogLine("netlog.txt", line, 0);
}
