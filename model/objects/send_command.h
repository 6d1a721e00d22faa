// Orders leave through here: each is packed into a NetMessage and handed to the game-events
// relay, which sends it to the peer in a two-player game and applies it locally. Arriving
// messages are applied by ApplyNetMessage, the relay's apply routine.
#pragma once

#include "model/objects/command.h"
#include "net/relay/net_message.h"

class Object;

// A command for the unit whose turn it is (currentPlayer); nothing leaves without one.
void SendCommandForCurrent(Command* command);
// A command for the given object.
void SendCommandForObject(Command* command, Object* object);
// A game event: the command's type is the event code; no object.
void SendGameEvent(Command* command);
// The message SendCommandForObject and SendGameEvent build: kind, the type's low 16 bits, the
// object id, the nine parameter bytes from offset 6, zeros after.
NetMessage PackCommand(u16 kind, const Command& command, u16 objectId);

// Applies one message locally: a command goes to its object's HandleCommand (a queued one first
// puts the object among the active objects so its Update runs), a game event to the installed
// game-event handler. A message naming no object of the table or a type above 53 is logged and
// dropped.
void ApplyNetMessage(NetMessage* message);

// Where game events go; the tactical screen installs its handler.
using GameEventHandler = void (*)(NetMessage* message);
extern GameEventHandler gameEventHandler;
