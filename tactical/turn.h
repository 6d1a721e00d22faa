// The turn sequencer of the tactical screen: every living object on the map takes its turn from
// one queue ordered by rating; a round is one pass through the queue. NextTurn hands the turn to
// the next unit, AdvanceTurnOnUpdate runs the active objects every frame and changes the turn
// once it has ended.
#pragma once

#include "engine/util/types.h"
#include "tactical/command_tables.h"

#include <vector>

class LivingObject;
class Object;

// Set when the current turn is over; the next frame changes the turn.
extern u8 turnEnded;
// The action-icon frame that shows a carried-over command, by command type; -1 none.
extern const i8 CommandActionIcon[kMenuCommandCount];

// Every living object of the map enters the turn queue (the queue orders them).
void RebuildTurnOrder();
// Gives the turn to the next unit. Nothing once the mission has ended; called while the active
// objects run their updates it only marks the turn as ended, so the change follows the walk.
void NextTurn();
// Sets turnEnded and removes the map panel's right-click handler.
void EndCurrentTurn();
// Once per frame: the active objects' updates, the finished ones taken out, the turn change. In a
// two-player game the change waits until no active object has a queued command or an action
// playing out.
void AdvanceTurnOnUpdate();
// The peer has passed the turn on: NextTurn follows at the first frame with every active
// object at rest.
void PassTurnFromPeer();
// A new mission starts with no turn passed.
void ForgetPeerTurnPass();
// The end-turn or continue-move spot and the action icon for a local unit's turn.
void BeginPlayerTurnUi();
// The morale and weapon-status icons of a local unit.
void UpdateTurnStatusIcons();
// True when currentPlayer, a panicked unit on a map edge, has just left the map.
bool RemovePanickedSoldier();

// currentPlayer and the info bar let go of an object that leaves the map.
void ForgetUnit(Object* object);
// Takes an object off the map for good: out of its cell, every list, set, queue and renderer,
// every spotted and side set, the info bar and currentPlayer. It keeps its table entry.
void TakeOffMap(Object* object);
// Clears the table entries of what a unit carries (the loaded clips of its firearms included)
// and deletes it all; then the unit's own entry, and the unit. The unit must be off the map.
void DeleteWithContents(LivingObject* unit);
// Each object a unit carries, followed by the loaded clip of a carried firearm.
std::vector<Object*> CarriedObjects(const LivingObject* unit);
