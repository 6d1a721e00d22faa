// What the tactical screen and its turn flow call of the front end and the saved games, which
// sit above it: the composition root fills this table at start-up with the campaign's screens.
// Until it does, every entry is quiet: a screen pushed on the stack leaves it at once, the
// load/save screen and the saved map answer -1, and the diary and the reset do nothing.
#pragma once

#include "engine/util/types.h"

class Campaign;

struct FrontEnd {
    void (*runMainMenu)();
    void (*runBase)();
    // Shows the mission's result and removes itself from the stack.
    void (*runScoreScreen)();
    // Removes itself from the stack, pushes the main menu in single play, and deletes the
    // Campaign and the Mission.
    void (*runAwardScreen)();
    // Modal, in the true-colour mode; pops the top runner of the stack when it closes and
    // writes "game.ini".
    void (*runOptionsScreen)();
    // The diary between two maps; returns when the player closes it.
    void (*runDiaryScreen)();
    // The load/save screen: -1 when cancelled or failed; the load answers 0 for a game saved
    // at the base and 1 for one saved during a mission.
    i32 (*saveGame)();
    i32 (*loadGame)();
    // 0 when "save\m%02d.tsm" of the campaign's current map position exists, else -1.
    i32 (*transitionMapExists)();
    // Writes the saved map of the campaign's current map position; 0, or -1 when it cannot be
    // written.
    i32 (*saveTransitionMap)(bool includeLimbo);
    // The Campaign's record of what happened on the current map := FF FF 00 00 00 00.
    void (*resetMissionEvents)(Campaign* campaign);
};

// The installed entries; the quiet ones until the composition root fills them.
extern FrontEnd frontEnd;
// The quiet table, for a start-up to begin from and a test to put back.
FrontEnd QuietFrontEnd();
