// The network menu: the host's address, the port and the player's name, kept in "net.ini", and
// the choice to host or to join. On success the setup room runs above it.
#pragma once

#include "engine/util/types.h"
#include "net/net_settings.h"

// The three fields, each one byte longer than its text entry's capacity (16, 5, 15), which
// keeps 15, 4 and 14 characters and the cursor.
extern char peerAddressText[17];
extern char portText[6];
extern char playerName[16];
extern NetSettings netSettings;
// 1 when this machine hosts, 0 when it joins.
extern u8 netMenuHost;

void RunNetMenu();

namespace NetMenu {
// The line where the connect text goes: why a host or join did not happen.
extern char statusLine[96];
void LoadSettings();
void SaveSettings();
void HostOrJoin();
void OnConnect(u32 socket, u32 error);
void OnAccept(u32 socket, u32 notification);
} // namespace NetMenu
