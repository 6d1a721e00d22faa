// What the order handlers share: the pointer and right-click handling of the tactical map, the
// mover's enemy list and the cell under the pointer.
#pragma once

#include "engine/util/containers.h"
#include "engine/util/types.h"

class Cell;
class LivingObject;
class Object;
class Soldier;

namespace orders {

// The turn is commanded by the local human.
bool LocalTurn();
// The pointer's shape, -1 without a pointer.
i32 PointerShapeNow();
// The World's right-button-up handler: the command menu's opener, or none.
void InstallRightClick();
void RemoveRightClick();
// Control goes back to the player: on a local turn the right click opens the menu again and the
// pointer is the default one.
void GiveControlBack();
// The cancel test of every start handler: the pointer shows the invalid-target shape. Gives
// control back and answers true then.
bool Cancelled();
// The cell under the pointer; null off the map.
Cell* HoveredCell();
// The list the mover's enemies are in: the Germans in single play; in a two-player game the
// Germans for character numbers below 24, else the Americans.
GPDoubleLinkedList<Object>& EnemyList(LivingObject* mover);
// currentPlayer as a soldier; null when the unit is none.
Soldier* CurrentSoldier();
// The first object of the cell that is a soldier (other than skip), with an extra test.
Soldier* FirstSoldierIn(Cell* cell, const LivingObject* skip, bool (*accept)(Soldier*));

} // namespace orders
