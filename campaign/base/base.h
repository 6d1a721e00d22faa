// The base: the campaign's hub, a panorama three screens wide with ten hot spots on its
// buildings, and the hooks the front end calls around it.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

class DigSound;
class GForm;
class RectRegion;

constexpr i32 kBaseHotSpots = 10;

// The panorama's x and y shown at the screen's top-left, kept for the run.
extern i32 baseScrollOrigin[2];
extern GForm* baseForm;
extern RectRegion* baseHotSpots[kBaseHotSpots];
// Label i is entry i + 1 of "text\base.trc".
extern String baseLabels[kBaseHotSpots];
// The hot spot under the pointer (-1 none) and the one whose label was last placed.
extern i32 baseHovered;
extern i32 baseLastLabel;
// The label's place: x in panorama pixels, y on the screen.
extern i32 baseLabelX;
extern i32 baseLabelY;
// 0, or the arrow key held (37 Left, 39 Right).
extern i32 baseHeldArrow;
extern u8 baseDone;
// An ambient sample; nothing loads or plays one into it.
extern DigSound baseSound;

// The hot spots' rectangles (left, top, right, bottom, inclusive, panorama pixels).
extern const i32 kBaseHotSpotRects[kBaseHotSpots][4];

namespace Base {
// The form, its hot spots and the labels; the view at baseScrollOrigin.
void Build();
// The tear-down: the view origin kept, the form and the hot spots deleted.
void Teardown();
void EdgeScroll();
void DrawLabel();
int OnKey(u32 key);
int OnKeyDown(u32 key);
// The click of hot spot i.
void OnHotSpotClick(i32 spot);
// Called before the base is pushed (new campaign, continue, load); no effect.
void Enter();
// The base's exit hook: safe at any time; it does not touch the screen stack.
void Leave();
// The panorama back to (640, 0).
void ResetScroll();
} // namespace Base

// What a new campaign resets of the base's rooms.
namespace Barracks {
void ResetGlobals();
}
namespace Quartermaster {
void ResetView();
}
void ResetArmoryState();
void ResetAssemblyAreaState();
// The headquarters' operation highlights cleared.
void ResetMissionChoice();
// Deletes the Mission and the Campaign when they exist; both pointers null.
void DeleteMissionAndCampaign();

// The base screen's runner.
void RunBase();
