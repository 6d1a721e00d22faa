// The orders the tactical screen hands its input to: by command type, the start handler a target
// command runs when its cell is clicked and the continue handler of a carried-over command at the
// start of the unit's turn, and the other entries the screen calls of the orders. The orders sit
// above the screen; InstallOrderRules fills all of it at start-up. Until then every handler is
// null and every entry does nothing.
#pragma once

#include "engine/util/types.h"

using CommandHandler = void (*)();
constexpr i32 kMenuCommandCount = 24;
// Null where a type has none.
extern CommandHandler CommandStartTable[kMenuCommandCount];
extern CommandHandler CommandContinueTable[kMenuCommandCount];

struct OrderEntries {
    // Rewrites the enabled words of CommandMenuTable for currentPlayer.
    void (*updateCommandAvailability)() = nullptr;
    // The company's leave that a cell event asked for during the frame's update pass; the
    // World's loop runs it once the pass is over.
    void (*runPendingGroupLeave)() = nullptr;
};
extern OrderEntries orderEntries;
