// The tactical screen's half of the order relay: the relay's routines for a mission (apply,
// transmit, receive) and the game events of a two-player game (the turn passed to the other
// side, the mission's end, a chat line).
#pragma once

#include "engine/util/types.h"
#include "net/relay/net_message.h"

// The buffer every message leaves from, and the copy of the message being received.
extern NetMessage netMessageOut;
extern NetMessage netMessageIn;
// The two-player game's result for the score screen: 0 side 0 won, 1 side 1 won, 2 neither.
extern u8 netGameResult;

// The relay's routines for a mission, single play included.
void InstallNetMessageHandlers();
// Does nothing: the routines stay until the setup room or the next mission replaces them.
void RemoveNetMessageHandlers();
// The relay's send routine: the 128 bytes go to the peer (nothing leaves without a connection).
void TransmitNetMessage(NetMessage* message);
// The network object's read callback during a mission: one received record is applied.
void ReceiveNetMessage(u32 socket, i32 notification);
// A game event (kind 2), on both machines.
void HandleGameEvent(NetMessage* message);

// Modal screens running over the tactical screen: a mission that ends meanwhile leaves the
// screen stack to the World, which rewrites it when its loop ends.
extern i32 tacticalModalDepth;
struct TacticalModalScope {
    TacticalModalScope() { ++tacticalModalDepth; }
    ~TacticalModalScope() { --tacticalModalDepth; }
    TacticalModalScope(const TacticalModalScope&) = delete;
    TacticalModalScope& operator=(const TacticalModalScope&) = delete;
};
// Called by the World when its loop has ended: the end of a two-player mission that came during
// a modal screen now pops the tactical screen and pushes the score screen.
void FinishDeferredMissionEnd();
