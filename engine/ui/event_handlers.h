// The global table of plain per-message handlers that the window procedure offers a message to
// when no control is active.
#pragma once

#include "engine/util/types.h"

// A plain per-message handler: wParam, lParam -> result.
typedef int (*EventHandler)(u32 wParam, i32 lParam);

class EventHandlerTable {
public:
    static constexpr u32 kSize = 2048;
    void Clear();
    // Both ignore message numbers of kSize and up.
    void SetHandler(u32 msg, EventHandler handler);
    void RemoveHandler(u32 msg);
    // The handler's result, or -1 when msg >= kSize or the slot is empty.
    int Dispatch(u32 msg, u32 wParam, i32 lParam);

    EventHandler handlers[kSize] = {};
};

extern EventHandlerTable eventHandlers;
