#include "net/relay/game_events.h"

#include "platform/win32.h"

GameEventsHandler gameEvents;

void GameEventsHandler::SendEvent(NetMessage* message) {
    if (!message) {
        return;
    }
    // The wait pumps no window messages: nothing arrives while an order waits for its turn.
    while (static_cast<i32>(GetTickCount() - lastSendTime) < static_cast<i32>(kSpacingMs)) {
        Sleep(1);
    }
    if (sendCallback) {
        lastSendTime = GetTickCount();
        sendCallback(message);
    }
    HandleEvent(message);
}

void GameEventsHandler::HandleEvent(NetMessage* message) {
    if (message && applyCallback) {
        applyCallback(message);
    }
}
