// The orders of the command menu once their target cell is clicked, the continuation of an order
// that one turn's points could not pay for, which commands a unit may give, bleeding and the
// carried load at the start of a turn, the company's group moves and the random shelling.
//
// A start handler plans the whole order at once for currentPlayer on the World's hovered cell,
// decides shots, throws and fights there and then, and posts the resulting Commands through the
// order relay. The tables the tactical screen calls them through (CommandStartTable,
// CommandContinueTable) and the entries the lower layers call (UpdateCommandAvailability,
// ApplyBleeding, ApplyLoadPenalty, BombardOnce, ApplyTransitionBleeding, SetBombardment,
// GroupLeave) are declared where they are called and defined here.
#pragma once

#include "engine/util/types.h"
#include "model/objects/living_rules.h"   // SetBombardment, GroupLeave
#include "model/objects/weapon_failure.h" // TestWeaponFailure
#include "model/scenario/campaign.h"      // ApplyTransitionBleeding
#include "tactical/turn_rules.h" // the tables, UpdateCommandAvailability, bleeding, load, shelling

class Cell;
class LivingObject;
class Object;
class ProjectileWeapon;

// ---- start handlers (CommandStartTable) and continue handlers (CommandContinueTable)
void ExecuteWalk();
void ExecuteRun();
void ExecuteCrawl();
void ExecuteDive();
void WalkMore();
void RunMore();
void CrawlMore();

void ExecuteSnapShot();
void ExecuteAimedShot();
void ExecuteGrenade();
void ExecuteHandToHand();

void ExecuteExchange();
void ExecuteReadOrders();
void ExecuteFirstAid();
void ExecuteRally();
void ContinueMultiTurnAction();

void ExecuteGroupMove();
// Adds the time of that many turns (23 seconds each) to the campaign clock.
void ChargeTurnsToClock(i32 turns);

// The modal screens of the item exchange and of a letter (RunExchange, RunLetterObject); a test
// may put its own in their place.
extern void (*runExchangeScreen)(LivingObject* unit, LivingObject* partner, Cell* ground);
extern void (*runLetterScreen)(Object* letter);

// ---- bleeding between maps: the rule ApplyTransitionBleeding runs once installed
void BleedBetweenMaps(LivingObject* unit);

// ---- random shelling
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

// Installs the bleeding between maps as the campaign's transition rule. Called once at start-up
// (and by tests).
void InstallOrderRules();
