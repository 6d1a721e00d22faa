// The headquarters map: the operation's 7 x 6 grid of map thumbnails with their place names and
// the two marked positions, drawn once on a picture taller than the screen and scrolled up and
// down with the pointer. The headquarters room pushes it; the tactical info bar runs it modally.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

class Control;
class GForm;
class GGraphPrimitive;
class GSpriteComponents;
class RectRegion;

// Per operation 0..8: the position index (row x 6 + column of the middle window) of marker 0
// (the drop zone) and of marker 1 (the objective).
extern const i32 hqMapMarkerCell0[9];
extern const i32 hqMapMarkerCell1[9];

struct HQMapPlaceName {
    u16 mapNumber;
    const char* label;
};
constexpr i32 kHQMapPlaceNames = 11;
extern const HQMapPlaceName hqMapPlaceNames[kHQMapPlaceNames];

// The left edge of a label of this width centred on `centre`, held within 0 .. 640 - width.
i32 HQMapLabelLeft(i32 centre, i32 width);

constexpr i32 kHQMapPictureHeight = 715;
constexpr i32 kHQMapMaxScroll = 234;

extern GForm* hqMapForm;
extern GGraphPrimitive* hqMapPicture;
extern GSpriteComponents* hqMapTiles;
extern GSpriteComponents* hqMapMarkers;
extern GSpriteComponents* hqMapButtons;
extern RectRegion* hqMapExit;
extern String hqMapMarkerLabels[2];
extern String hqMapHints[2];
extern i32 hqMapScrollY;
extern i32 hqMapHover;
extern u8 hqMapDone;

namespace HQMap {
// Builds the form, composes the picture (thumbnails, place names, markers) and the exit button,
// in the true-colour mode.
void Build();
// The view moves 8 pixels up or down while the pointer is within 10 pixels of the top or the
// bottom edge, within 0..234.
void EdgeScroll();
void Draw();
// The form's key-up: Esc pops the stack and ends the screen; Print Screen a screenshot.
int OnKey(Control* control, u32 wParam, i32 lParam, u32 data);
int OnExitClick(Control* control, u32 wParam, i32 lParam, u32 data);
void Cleanup();
// The operation the map shows: the Campaign's, else the Mission's; -1 when neither holds one.
i32 ShownOperation();
} // namespace HQMap

// The runner, on the screen stack or modal: it ends by popping the top of the stack, and leaves
// the display in its true-colour mode.
void RunHQMap();
