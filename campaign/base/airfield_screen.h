// The airfield: the eighteen men of the stick along the top, each with his portrait and a few
// figures, the aircraft's eighteen seats below, the picked man's kit, and the buttons that load
// and save the seating, seat the stick at random, launch the drop and leave. The seating rules
// are in airfield_seating.h; the runner RunAirfield is declared with the base's other rooms.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"
#include "model/scenario/mission.h"
#include "platform/win32.h"

class Control;
class GGraphPrimitive;
class GListBox;
class GSpriteComponents;
class RectRegion;

// A seat's place on the screen: the inclusive click rectangle, where its picture goes and the
// point its number is centred on.
struct AirfieldSeatPlace {
    RECT click;
    POINT picture;
    POINT number;
};
extern const AirfieldSeatPlace kAirfieldSeatTable[kStickSize];
// Where the cabin overlay (picture 18 of "airfield.gpk") goes.
constexpr POINT kAirfieldOverlayPoint = {0, 253};
// The buttons' inclusive rectangles; each lit or unavailable picture goes at the top-left corner.
constexpr RECT kAirfieldAutoSeatRect = {345, 419, 434, 463};
constexpr RECT kAirfieldLaunchRect = {443, 419, 532, 463};
constexpr RECT kAirfieldLeaveRect = {541, 419, 630, 463};
constexpr RECT kAirfieldLoadRect = {257, 419, 292, 454};
constexpr RECT kAirfieldSaveRect = {301, 419, 336, 454};
// The picked man's kit list and its two scroll buttons.
constexpr RECT kAirfieldKitRect = {9, 121, 149, 205};
constexpr RECT kAirfieldKitUpRect = {156, 122, 165, 134};
constexpr RECT kAirfieldKitDownRect = {156, 196, 165, 208};

// Stick entry n's rectangle: two rows of nine along the top.
RECT AirfieldSlotRect(i32 n);

// A man's panel figures, as the assembly area keeps them, each a 32-bit field.
struct AirfieldFigures {
    i32 fileRatings[5];
    i32 fileMorale;
    i32 stressFactor;
    i32 turnOrderRating;
    i32 ratingSum35;
    i32 actionPoints;
    i32 shootingSkill;
    i32 throwingSkill;
    i32 ratingSum125;
    i32 skillFlags; // bit 3 bazooka, bit 4 machine gun, bit 5 explosives
};

// Entries of "af.gpk".
enum AirfieldButtonPicture : i32 {
    kAfAutoSeatLit = 0,
    kAfLaunchLit = 1,
    kAfLeaveLit = 2,
    kAfLaunchUnavailable = 3,
    kAfAutoSeatUnavailable = 4,
};
// Entries of "comp.gpk": the load and save buttons lit.
constexpr i32 kCompLoadLit = 8;
constexpr i32 kCompSaveLit = 10;

extern GGraphPrimitive* airfieldSurface;
extern GGraphPrimitive* airfieldBackground;
extern GGraphPrimitive* airfieldWork;
extern i32 airfieldDone;
// The big button under the pointer: 0 auto-seat, 1 launch, 2 leave, -1 none.
extern i32 airfieldHover;
// The small button under the pointer: 0 load, 1 save, 255 none.
extern u8 airfieldFileHover;
extern u8 airfieldCanLaunch;
extern u8 airfieldCanAutoSeat;
// Made at the first visit and kept for the program; ReleaseAirfieldRegions frees them.
extern RectRegion* airfieldSeatRegions[kStickSize];
extern RectRegion* airfieldSlotRegions[kStickSize];
extern RectRegion* airfieldAutoSeatRegion;
extern RectRegion* airfieldLaunchRegion;
extern RectRegion* airfieldLeaveRegion;
extern RectRegion* airfieldLoadRegion;
extern RectRegion* airfieldSaveRegion;
extern GSpriteComponents airfieldPortraits[kStickSize];
extern GSpriteComponents airfieldSeatSprites;   // "airfield.gpk"
extern GSpriteComponents airfieldButtonSprites; // "af.gpk"
extern GSpriteComponents airfieldCompSprites;   // "comp.gpk"
extern AirfieldFigures airfieldFigures[kStickSize];
extern String airfieldEquipmentNames[22];
extern String airfieldWeaponNames[36];
extern GListBox* airfieldKitList;
// Leave, auto-seat, launch, load, save.
extern String airfieldHints[5];

void RunAirfield();
// The screen as the runner builds it before its loop: the work picture, the background, the
// handlers, the form, the sprites and the portraits.
void BuildAirfieldScreen();
// The global control list in its order: the eighteen stick entries, load, save, the eighteen
// seats, leave, launch, auto-seat (the kit list follows when the sprites are built); the hints.
void BuildAirfieldForm();
// The stick, portraits and figures, the three sprite sets, the item names and the kit list.
void BuildAirfieldSprites();
// Recomposes the work surface from the background, the stick's portraits, the taken seats and
// the cabin overlay; recomputes the figures from the soldier files and the two button flags.
void AirfieldRefreshPortraits();
// The current man's kit by name: weapons above equipment, the highest kind on top.
void AirfieldListInventory();
// The handler table holds the airfield's keys and its pointer-off handler alone.
void AirfieldInstallHandlers();
int AirfieldKeys(u32 wParam, i32 lParam);
int AirfieldHoverNone(u32 wParam, i32 lParam);
int AirfieldLoadSeating(Control* control, u32 wParam, i32 lParam, u32 data);
int AirfieldSaveSeating(Control* control, u32 wParam, i32 lParam, u32 data);
// Creates the background, loads the still in the screen's depth, and picks the screen surface.
void LoadAirfieldBackground();
// One frame's pictures (the surface locked): the work surface, the current man's outline and the
// buttons' pictures.
void DrawAirfield();
// One frame's texts (the surface unlocked): seat numbers, figures, the kit list and the hint.
void DrawAirfieldTexts();
// Frees what the visit made; the control list and the handler table emptied, the regions kept.
void DestroyAirfieldForm();
// Shut-down: the regions freed.
void ReleaseAirfieldRegions();
