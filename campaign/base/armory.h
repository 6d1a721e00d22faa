// The armory: its panorama room with a rack for each weapon kind the company can draw, the weapon
// detail screen a rack opens, and the issue desk. The three screens are runners of one module
// and share its globals: one form, one done flag, the hover codes and the room's view origin.
#pragma once

#include "engine/ui/control.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"
#include "model/scenario/inventory.h"
#include "tactical/exchange.h"

class GClipBoard;
class GForm;
class GMemo;
class GSpriteComponents;
class RectRegion;

constexpr i32 kArmoryRegions = 37;
constexpr i32 kArmoryRackCount = 18;
constexpr i32 kArmoryDeskButtons = 5;
constexpr i32 kArmoryDetailRegions = 5;
constexpr i32 kArmoryInfoLabels = 23;

// Inclusive panorama rectangles of the racks by kind; an empty kind's rectangle holds no point.
extern const RECT armoryRackRects[kArmoryRegions];
// The weapon kinds that have a rack, in kind order.
extern const i32 armoryRackKinds[kArmoryRackCount];
// The nation code of each kind (byte 0 of its record); the desk lists only code 0.
extern const i32 armoryKindNation[kWeaponKinds];
// The room's buttons (desk, leave), the desk's five and the detail's five, screen rectangles.
extern const RECT armoryRoomButtonRects[2];
extern const RECT armoryDeskButtonRects[kArmoryDeskButtons];
extern const RECT armoryDetailRegionRects[kArmoryDetailRegions];

// The entry of "clips.gpk" that pictures each kind's clip; -1 for the explosives.
inline i32 armoryClipPicture(i32 kind) {
    return ClipPictureEntry(kind);
}

extern GForm* armoryForm;
extern i32 armoryViewOrigin[2];
extern u8 armoryDone;
extern RectRegion* armoryHotSpots[kArmoryRegions];
extern RectRegion* armoryRoomButtons[2];
extern i32 armorySelectedKind;
extern String armorySelectedName;
extern i32 armoryHeldArrow;
extern i32 armoryRoomHover;
extern i32 armoryHover;
extern i32 armoryLastLabel;
extern i32 armoryLabelX;
extern i32 armoryLabelY;
extern String armoryWeaponNames[kWeaponKinds];
extern String armoryRoomHints[2];
extern String armoryHints[kArmoryDeskButtons];
extern String armoryDeskHeaders[3];
extern GClipBoard* armoryIssuedNames;
extern GClipBoard* armoryIssuedCounts;
extern GClipBoard* armoryIssuedClips;
extern GSpriteComponents* armoryComp;
extern GSpriteComponents* armoryArmcomp;

// Weapon detail.
extern i32 armoryDetailMode; // 0 the buttons move weapons, 1 clips
extern ControlHandler armoryRepeatHandler;
extern i32 armoryRepeatCount;
extern i32 armoryRepeatDelay;
extern String armoryDetailName;
extern String armoryInfoLabels[kArmoryInfoLabels];
extern GMemo* armoryCategoryMemos[2];
extern GMemo* armoryDescriptionMemo;

// Runners.
void RunArmory();
void RunArmoryDesk();
void RunWeaponDetail();

// The room.
void BuildArmoryRoomForm();
void DestroyArmoryRoomForm();
void ArmoryEdgeScroll();
void ArmoryDrawRoom();
void ArmoryDrawLabel();
int ArmoryRoomKeys(Control* control, u32 key, i32 lParam, u32 data);
int ArmoryRoomKeyDown(Control* control, u32 key, i32 lParam, u32 data);
void ArmorySelectWeaponKind(i32 kind);
int ArmoryOpenWeaponDetail(Control* control, u32 wParam, i32 lParam, u32 data);
int ArmoryOpenDesk(Control* control, u32 wParam, i32 lParam, u32 data);

// The desk.
void BuildArmoryDeskForm();
void DestroyArmoryDeskForm();
void ArmoryDrawDesk();
void ArmoryDrawDeskTexts();
// Rebuilds the desk's three columns from the company stock; nothing while no desk is up.
void ArmoryDeskListIssued();
void ArmoryDrawHint(i32 i);
int ArmoryDeskKeys(Control* control, u32 key, i32 lParam, u32 data);
void ArmoryLoadIssueCallback();
void ArmorySaveIssueCallback();

// The weapon detail.
void BuildWeaponDetailForm();
void DestroyWeaponDetailForm();
void ArmoryDrawDetail();
void DrawWeaponDetailTexts();
void ArmoryStopRepeat();
// One frame of the plus or minus button's repeat while it is held.
void ArmoryRepeatStep();
int WeaponDetailKeys(Control* control, u32 key, i32 lParam, u32 data);
int ArmoryPlusPressed(Control* control, u32 wParam, i32 lParam, u32 data);
int ArmoryMinusPressed(Control* control, u32 wParam, i32 lParam, u32 data);

// A new campaign: the room seen from its left end again.
void ResetArmoryState();
