// The network object and the game-events relay, as far as start-up and shut-down use them.
#pragma once

#include "engine/util/types.h"
#include "net/relay/game_events.h"

class GNetwork {
public:
    GNetwork() = default;
    ~GNetwork() = default;
    // Closes whatever was started; safe when nothing was.
    void Shutdown();
    // One socket notification (window message WM_USER+5): the event in the low word of lParam.
    void HandleSocketEvent(u32 socket, i32 lParam);

    u8 started = 0; // set while a two-player game runs
    u8 hosting = 0;
    u8 winsockStarted = 0;
};

extern GNetwork network;
