// The checks at every turn change: the map's mission act completes once the Germans are gone, a
// departing soldier leaves the player's side, and the mission ends (a side gone, the company
// lost or panicking, the time up) or the company moves on to the neighbouring map.
#pragma once

#include "engine/util/types.h"

// Set when the soldier who completed the departing act is to leave at the next turn change.
extern u8 departurePending;
// Set when the company moves on to the neighbouring map; the tactical screen's next start reads
// and clears it.
extern u8 mapChangeUnderway;

// The departing soldier (currentPlayer) leaves the player's side and makes for the map's corner.
void FinishPendingDeparture();
// The departure, then the act of the map's first trigger when the map is clear of Germans.
void StartOfTurnUpdate();
// True when the mission is over or the map is being left; the screens that follow are pushed.
bool CheckMissionEnd();
// Takes the casualties and the surrendered off the map being left and deletes them.
void DisposeOfObjects();
