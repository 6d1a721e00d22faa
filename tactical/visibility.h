// What the player sees of the enemy: each side's record keeps what its soldiers see, rebuilt at
// every turn change, and the enemy units are shown or hidden by it; roofs open over the viewers.
#pragma once

// Rebuilds the spotted sets of the American and the German side records from their members'
// spotted sets: a soldier stays in a side's set only while every member holding him sees him.
void RebuildSpottedLists();
// Shows or hides every enemy unit and the roofs for the turn of currentPlayer; nothing without
// one.
void SetVisibility();
// Writes the object lists to "dumplog.txt".
void DumpObjectLists();
