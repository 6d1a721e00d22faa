// The orders of the command menu once their target cell is clicked, the continuation of an order
// that one turn's points could not pay for, which commands a unit may give and the company's
// group moves: the layer that turns the tactical screen's input into orders.
//
// A start handler plans the whole order at once for currentPlayer on the World's hovered cell,
// decides shots, throws and fights there and then, and posts the resulting Commands through the
// order relay. The tactical screen calls them through its tables (CommandStartTable,
// CommandContinueTable) and its order entries, which InstallOrderRules fills.
#pragma once

#include "engine/util/types.h"
#include "model/scenario/campaign.h" // ApplyTransitionBleeding
#include "rules/turn/turn_rules.h"   // bleeding, load, shelling, weapon failure, group leave
#include "tactical/command_tables.h" // the tables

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

// Rewrites the enabled words of CommandMenuTable for currentPlayer.
void UpdateCommandAvailability();
// The company's leave that a cell event asked for during the frame's update pass; the World's
// loop runs it once the pass is over.
void RunPendingGroupLeave();

// Fills the tactical screen's command tables and order entries with the orders and installs the
// bleeding between maps as the campaign's transition rule. Called once at start-up (and by
// tests).
void InstallOrderRules();
