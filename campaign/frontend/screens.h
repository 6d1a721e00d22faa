// The front end's screens that the tactical screen hands over to (through its front-end table,
// which the composition root fills with these).
#pragma once

#include "engine/util/types.h"

class Campaign;

// Shows the mission's result and removes itself from the stack.
void RunScoreScreen();
// Removes itself from the stack, pushes the main menu in single play, and deletes the Campaign
// and the Mission.
void RunAwardScreen();
// Modal, in the true-colour mode; pops the top runner of the stack when it closes and writes
// "game.ini".
void RunOptionsScreen();
// The diary between two maps; returns when the player closes it.
void RunDiaryScreen();
// The load/save screen: -1 when cancelled or failed; LoadGame answers 0 for a game saved at the
// base and 1 for one saved during a mission.
i32 SaveGame();
i32 LoadGame();
