// What the main menu calls of the two-player game, which sits above it: the program's entry fills
// this table at start-up. Until it does, every entry is empty and nothing is called.
#pragma once

#include "engine/app/screen_stack.h"

struct NetHooks {
    // Ends the running two-player game (the network object's shut-down).
    void (*shutdown)() = nullptr;
    // Prepares the setup room's chat before the network menu opens.
    void (*initChatRoom)() = nullptr;
    // The network menu's runner.
    ScreenRunner runNetMenu = nullptr;
};

extern NetHooks netHooks;
