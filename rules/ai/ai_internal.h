// What the computer opponent's routines, actions and scorers share: the unit whose turn it is,
// the side lists, the posts through the order relay, the log lines and the give-back of the
// pointer.
#pragma once

#include "engine/util/containers.h"
#include "engine/util/types.h"
#include "model/objects/command.h"
#include "model/map/tile_map.h"          // CellScorer
#include "model/objects/living_object.h" // Posture

class Cell;
class LivingObject;
class Object;

namespace ai {

// The costs the routines use (the command menu's costs of these commands).
constexpr i32 kAimedShotCost = 600;
constexpr i32 kSnapShotCost = 200;
constexpr i32 kReadyCost = 600;
constexpr i32 kLookCost = 100;
constexpr i32 kGrazeCost = 600;
constexpr i32 kThrowCost = 600;

using Posture::kCrouching;
using Posture::kProne;
using Posture::kStanding;

// The points a unit keeps back for standing up before a move: 100 crouching, 200 prone.
i16 PostureReserve(const LivingObject* unit);

// The American, German and third side lists of the current scenario.
GPDoubleLinkedList<Object>& AmericanList();
GPDoubleLinkedList<Object>& GermanList();
GPDoubleLinkedList<Object>& ThirdSideList();
// The list of the side that fights the unit: the Americans for a German, else the Germans.
GPDoubleLinkedList<Object>& OtherSideList(const LivingObject* unit);

// A fresh command of a type with its cost (queued unless told otherwise), and its post for
// currentPlayer. Every post of the computer opponent goes through Post, which counts them.
Command MakeOrder(CommandType type, i32 cost, u8 queued = 1);
void Post(Command& command);
void Post(CommandType type, i32 cost, u8 queued = 1);
// The posts made since the program started.
u32 PostCount();

// While one lives (a think call), the scorers take the side's spotted objects, their cells and
// their kept lines of sight once and again only after a post or a change of the map, the hour or
// the spotted set.
class ThinkCallSight {
public:
    ThinkCallSight();
    ~ThinkCallSight();
    ThinkCallSight(const ThinkCallSight&) = delete;
    ThinkCallSight& operator=(const ThinkCallSight&) = delete;
};

// The best cell for currentPlayer by the scorer within the budget (the map's best-cell search,
// for a vehicle its tank search); within a think call, a search asked again with nothing posted
// since gives the answer it gave.
Cell* BestCell(AI& side, CellScorer scorer, i32 budget, bool tank);

// The unit's turn ends; on the local player's turn the pointer (and, when asked, the right
// click) are given back.
void EndTurn(bool restoreRightClick);
// The turns ended since the program started.
u32 EndTurnCount();
// The pointer and right click given back on the local player's turn, without ending it.
void GiveControlBack();

// A log line to a topic, formatted.
void Log(const char* topic, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The object of an id as a living object; null for an empty entry or anything else.
LivingObject* LivingById(i32 id);

} // namespace ai
