/*
 * Turns commands into network messages on the way out and back into commands on arrival. The
 * senders pack a command with its target's id and pass it to gameEvents; nothing is carried out at
 * that point. ApplyNetMessage sorts messages by kind, and a command is matched to its object by id
 * in the current scenario.
 */
#include "model/objects/send_command.h"

#include "engine/util/log.h"
#include "model/objects/living_object.h"
#include "model/objects/object.h"
#include "model/scenario/scenario.h"
#include "net/relay/game_events.h"

#include <cstdio>

// While this is null, ApplyNetMessage drops game events without logging them.
GameEventHandler gameEventHandler = nullptr;

NetMessage PackCommand(u16 kind, const Command& command, u16 objectId) {
    NetMessage message;
    message.kind = kind;
    message.code = static_cast<u16>(command.type);
    message.objectId = objectId;
    command.GetParams(message.payload);
    return message;
}

void SendCommandForCurrent(Command* command) {
    if (!command || !currentPlayer) {
        return;
    }
    SendCommandForObject(command, currentPlayer);
}

void SendCommandForObject(Command* command, Object* object) {
    if (!command || !object) {
        return;
    }
    NetMessage message = PackCommand(NetMessageKind::kCommand, *command, object->GetId());
    gameEvents.SendEvent(&message);
}

void SendGameEvent(Command* command) {
    if (!command) {
        return;
    }
    // The id 0 is only a filler: the game event branch of ApplyNetMessage looks up no object.
    NetMessage message = PackCommand(NetMessageKind::kGameEvent, *command, 0);
    gameEvents.SendEvent(&message);
}

static void ApplyCommandMessage(const NetMessage& message) {
    char line[128];
    if (message.code >= kCommandTypeCount) {
        std::snprintf(line, sizeof line, "  Command %u for object %u ignored: no such command.",
                      message.code, message.objectId);
        WriteLogLine("netlog.txt", line);
        return;
    }
    // Having no scenario ends the same way as an unknown id: logged and dropped.
    Object* object = currentScenario ? currentScenario->GetObject(message.objectId) : nullptr;
    if (!object) {
        std::snprintf(line, sizeof line, "  Command %u for object %u ignored: no such object.",
                      message.code, message.objectId);
        WriteLogLine("netlog.txt", line);
        return;
    }
    Command command;
    command.SetFromMessage(message);
    // IsSpriteObject guards the cast. The scenario needs no second null check, as the object was
    // found through it.
    if (command.IsQueued() && object->IsSpriteObject()) {
        currentScenario->activeObjectsList.Add(static_cast<SpriteObject*>(object));
    }
    // The command is a local and ends with this call, so a handler must not keep the pointer.
    object->HandleCommand(&command);
}

void ApplyNetMessage(NetMessage* message) {
    if (!message) {
        return;
    }
    switch (message->kind) {
    case NetMessageKind::kCommand:
        ApplyCommandMessage(*message);
        break;
    case NetMessageKind::kGameEvent:
        if (gameEventHandler) {
            gameEventHandler(message);
        }
        break;
    default:
        break;
    }
}
