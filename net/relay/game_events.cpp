#include "net/relay/game_events.h"

#include "platform/win32.h"

GameEventsHandler gameEvents;

void GameEventsHandler::SendEvent(NetMessage* message) {
    if (!message) {
        return;
    }
    for (;;) {
        const u32 elapsed = GetTickCount() - lastSendTime;
        if (elapsed >= kSpacingMs) {
            break;
        }
        Sleep(kSpacingMs - elapsed);
    }
    lastSendTime = GetTickCount();
    if (sendCallback) {
        sendCallback(message);
    }
    if (applyCallback) {
        applyCallback(message);
    }
}
