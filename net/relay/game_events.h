// The game-events relay every order passes through: it spaces outgoing messages at least 50 ms
// apart, hands each to the send routine (to the peer in a two-player game) and then applies it
// locally through the apply routine. The tactical game installs both routines when it starts.
#pragma once

#include "engine/util/types.h"
#include "net/relay/net_message.h"

class GameEventsHandler {
public:
    using Handler = void (*)(NetMessage* message);
    // The least time between two sent messages, in milliseconds.
    static constexpr u32 kSpacingMs = 50;

    GameEventsHandler() = default;
    ~GameEventsHandler() = default;
    GameEventsHandler(const GameEventsHandler&) = delete;
    GameEventsHandler& operator=(const GameEventsHandler&) = delete;

    // Waits out the spacing since the previous message, sends it when a send routine is
    // installed (the routine itself sends nothing without a connection), then applies it.
    void SendEvent(NetMessage* message);
    // Applies a message through the apply routine, when one is installed.
    void HandleEvent(NetMessage* message);

    void SetApplyCallback(Handler handler) { applyCallback = handler; }
    void SetSendCallback(Handler handler) { sendCallback = handler; }

    Handler applyCallback = nullptr;
    Handler sendCallback = nullptr;
    // The tick count of the last message sent. 0 is the tick count at start-up: reading the
    // clock from a static constructor would start the platform's backend before main.
    u32 lastSendTime = 0;
};

extern GameEventsHandler gameEvents;
