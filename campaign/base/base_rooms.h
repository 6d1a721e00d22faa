// The runners of the base's buildings and of what follows the airfield; the base's hot spots push
// them. Each pops itself when left, back to the screen beneath.
#pragma once

// The armory room (racks, weapon detail, issue desk).
void RunArmory();
// The assembly field: the stick's kit handed out.
void RunAssemblyArea();
// The airfield: the stick seated in the aircraft and launched.
void RunAirfield();
// The headquarters room: map table, briefing folder.
void RunHeadquarters();
// The drop flight after the launch: the dice, the clips and the summary, then the landing.
void RunInflight();
