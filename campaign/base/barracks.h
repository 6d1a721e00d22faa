// The barracks: the enlisted men's and the officers' rooms (panoramas of bunks, one per roster
// place), the roster screen with the chosen stick, and the state they share with the soldier
// information screen.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

#include <string>

class GForm;
class GListBox;
class GSpriteComponents;
class RectRegion;
class SoldierRecord;

constexpr i32 kEnlistedBunks = 30;
constexpr i32 kOfficerBunks = 18;
constexpr i32 kTypedKeysSize = 80;

// One name per roster place, the officers' first; the bunks' labels.
extern const char* const DefaultSoldierNames[48];

// 0 the enlisted room, 1 the officers' room.
extern i32 barracksMode;
// The view origin the module's next screen opens with, and each room's last one.
extern i32 barracksOrigin[2];
extern i32 barracksRoomOrigins[2][2];
extern GForm* barracksForm;
extern RectRegion* barracksBunks;
extern i32 barracksBunkCount;
// The room's two buttons (roster, exit) in screen pixels.
extern RectRegion* barracksButtons;
extern i32 barracksButtonHover;
extern i32 barracksHoveredBunk;
// The place of the last bunk pointed at.
extern i32 barracksSelectedPlace;
extern String barracksBunkLabel;
extern i32 barracksLabelX;
extern i32 barracksLabelY;
extern i32 barracksHeldArrow;
extern char barracksTypedKeys[kTypedKeysSize];
extern GSpriteComponents* barracksComp;
extern GSpriteComponents* barracksIcons;
extern String barracksHints[2];
extern u8 barracksDone;

extern GListBox* rosterList;
extern RectRegion* rosterButtons;
extern String rosterHints[4];
extern i32 rosterHover;

// The bunks' rectangles of the two rooms (left, top, right, bottom, panorama pixels).
extern const i32 kEnlistedBunkRects[kEnlistedBunks][4];
extern const i32 kOfficerBunkRects[kOfficerBunks][4];

namespace BarracksRoom {
void SetMode(i32 mode);
void BuildEnlisted();
void BuildOfficers();
void SelectBunk(i32 bunk);
void EdgeScroll();
int OnKey(u32 key);
int OnKeyDown(u32 key);
void DrawLabel();
void Cleanup();
// The place of a bunk of the current room.
i32 BunkPlace(i32 bunk);
} // namespace BarracksRoom

namespace Barracks {
void ResetGlobals();
void BuildRosterLines();
// One roster line: the padded number, the rank's short form, the names (and the initial).
std::string RosterLine(i32 number, const SoldierRecord& record, bool readable, i32 place);
// A typed key (a released key's code) into the buffer; Backspace, Delete, 91..93 empty it.
void TypeKey(u32 key);
} // namespace Barracks

namespace RosterScreen {
void Build();
void Cleanup();
void AutoChoose();
} // namespace RosterScreen

// The places with status 1 of the current Mission, stored back as its chosen count.
i32 CountChosenPlaces();
// The roster code typed: every empty place becomes available.
void CheckTypedCode();

void RunBarracksRoom();
void RunRosterScreen();
