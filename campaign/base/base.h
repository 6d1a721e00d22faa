// The base and the hooks the front end calls around it. The base screen is a stand-in plate until
// the base and its buildings are built: it names its keys and the number of men chosen; B stands
// for the barracks, T opens the training selection, Esc leaves.
#pragma once

#include "engine/util/types.h"

// The panorama's x and y shown at the screen's top-left, kept for the run.
extern i32 baseScrollOrigin[2];

namespace Base {
// Called before the base is pushed (new campaign, continue, load); no effect.
void Enter();
// The base's exit hook: safe at any time; it does not touch the screen stack.
void Leave();
// The panorama back to (640, 0).
void ResetScroll();
} // namespace Base

// What a new campaign resets of the base's rooms.
namespace Barracks {
void ResetGlobals();
}
namespace Quartermaster {
void ResetView();
}
void ResetArmoryState();
void ResetAssemblyAreaState();
// The headquarters' operation highlights cleared.
void ResetMissionChoice();
// Deletes the Mission and the Campaign when they exist; both pointers null.
void DeleteMissionAndCampaign();

// The base screen's runner.
void RunBase();
// The stand-in barracks: the first places of status 0 chosen until the stick holds eighteen,
// each with the practice kit (a BAR, four clips, two hand grenades, a medical kit and two
// crickets). Nothing without a Mission.
void ChooseStandInStick();
