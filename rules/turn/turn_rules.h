// The rules of the turn that belong to the simulation: the bleeding of the wounded and the
// carried load at the start of a turn, bleeding between two maps, the random shelling, the
// weapon failure test and the group leave the cell events ask for. The turn flow of the
// tactical screen calls them; the living objects reach the shelling and the group leave through
// their rules table (model/objects/living_rules.h).
#pragma once

#include "engine/util/types.h"
#include "model/objects/living_rules.h"   // SetBombardment, GroupLeave
#include "model/objects/weapon_failure.h" // TestWeaponFailure

class Cell;
class LivingObject;

// The bleeding of a wounded soldier at the start of his turn.
void ApplyBleeding(LivingObject* unit);
// The action points a soldier loses at the start of his turn for what he carries.
void ApplyLoadPenalty(LivingObject* unit);
// The bleeding between two maps: the rule ApplyTransitionBleeding runs once installed.
void BleedBetweenMaps(LivingObject* unit);

// ---- random shelling
// One shell of a running bombardment, once per round.
void BombardOnce();
// A new mission or a loaded game starts without shelling.
void ResetBombardment();
// The shells' explosive type and the impacts still to fall.
i32 BombardmentType();
i32 BombardmentImpactsLeft();
Cell* RandomBombardCell();
// Ground class 0..3 of a cell's tile type, -1 none.
i32 ClassifyTile(Cell* cell);
// Crater variant 0, 1, 2, 4 or 5; -1 no crater.
i32 ChooseCraterVariant(Cell* cell, i32 groundClass);
void SpawnExplosion(Cell* cell, i32 variant);
// The tile types of the ground classes and the crater sets (variants 0, 1, 2, 4, 5 in order).
constexpr i32 kGroundClassSizes[4] = {16, 5, 7, 26};
const u16* GroundClassTiles(i32 groundClass);
constexpr i32 kCraterSetSize = 18;
// The crater set of a variant; null for a variant without one.
const u16* CraterSet(i32 variant);

// ---- the group leave
// The direction of the leave GroupLeave asked for (0 none); the request is cleared.
i32 TakePendingGroupLeave();
