// The quartermaster: the warehouse panorama (a bay per equipment kind), the item screen where a
// kind is drawn from the mission supply into the company stock or handed back, and the summary
// of both with standard issue, take all and the requisition's load and save.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

class DigSound;
class GClipBoard;
class GForm;
class GListBox;
class GSpriteComponents;
class Inventory;
class RectRegion;

constexpr i32 kQuartermasterKinds = 22;

// The warehouse's module state.
extern GForm* quartermasterForm;
extern i32 quartermasterOrigin[2];
// The kind under the pointer, -1 over bare wall or a button.
extern i32 quartermasterType;
extern String quartermasterTypeName;
extern String quartermasterTypeNames[kQuartermasterKinds];
extern RectRegion* quartermasterHotSpots[kQuartermasterKinds];
extern RectRegion* quartermasterButtons;
extern i32 quartermasterButtonHover;
extern String quartermasterHints[2];
extern i32 quartermasterHeldArrow;
extern i32 quartermasterLastLabel;
extern i32 quartermasterLabelX;
extern i32 quartermasterLabelY;
extern GSpriteComponents* quartermasterComp;
extern GSpriteComponents* quartermasterIcons;
extern u8 quartermasterDone;
extern DigSound quartermasterSound;
// The held plus or minus: 0 none, 1 plus, -1 minus, with its frame count and delay.
extern i32 quartermasterRepeat;
extern i32 quartermasterRepeatCount;
extern i32 quartermasterRepeatDelay;
extern RectRegion* quartermasterSummaryButtons;
extern i32 quartermasterSummaryHover;
extern GListBox* quartermasterNameList;
extern GListBox* quartermasterCountList;
extern String quartermasterHeadings[3];
// The item screen.
extern i32 quartermasterItem;
extern RectRegion* quartermasterItemButtons;
extern i32 quartermasterItemHover;
extern GSpriteComponents* quartermasterItemPicture;
extern String quartermasterItemName;
extern String quartermasterItemText;
extern String quartermasterItemHints[3];

// The standard issue of each equipment kind.
extern const i32 kQuartermasterStandardIssue[kQuartermasterKinds];
// The bays' rectangles in panorama pixels.
extern const i32 kQuartermasterBayRects[kQuartermasterKinds][4];

namespace Quartermaster {
void SetupMain();
void CleanupMain();
void SelectType(i32 kind);
void OnHotSpotClick(i32 kind);
void OnSummaryButton();
void OnExitButton();
void ScrollView();
int OnKey(u32 key);
void DrawHint();
void ResetView();
void SetupItem();
void CleanupItem();
void OnPlus();
void OnMinus();
void StopRepeat();
// One drawn frame of a held plus or minus.
void RunRepeat();
int OnItemKey(u32 key);
void SetupSummary();
void CleanupSummary();
void FillSummaryLists();
void OnTakeAll();
void OnStandardIssue();
void OnLoad();
void OnSave();
// One of a kind from the supply to the stock (plus) or back (minus): true when it moved.
bool MoveOne(i32 kind, bool toStock);
// What the screens show as a kind's stock at the depot: "18" for the kinds without a count.
bool ShowsFixedStock(i32 kind);
} // namespace Quartermaster

void RunQuartermaster();
void RunQuartermasterItem();
void RunQuartermasterSummary();
