/*
 * Keeps handlers in a global array indexed directly by message number, so each message has at most
 * one handler and setting another replaces it.
 */
#include "engine/ui/event_handlers.h"

EventHandlerTable eventHandlers;

void EventHandlerTable::Clear() {
    for (EventHandler& slot : handlers) {
        slot = nullptr;
    }
}

void EventHandlerTable::SetHandler(u32 msg, EventHandler handler) {
    if (msg < kSize) {
        handlers[msg] = handler;
    }
}

void EventHandlerTable::RemoveHandler(u32 msg) {
    if (msg < kSize) {
        handlers[msg] = nullptr;
    }
}

int EventHandlerTable::Dispatch(u32 msg, u32 wParam, i32 lParam) {
    if (msg >= kSize || !handlers[msg]) {
        return -1;
    }
    return handlers[msg](wParam, lParam);
}
