// What the base's panorama screens share: the surface they draw on, the edge scroll, the placing
// and drawing of a label, the exit button's place and a hint under a button.
#pragma once

#include "engine/util/types.h"
#include "platform/win32.h"

class GFont;
class GForm;
class GGraphPrimitive;
class GSpriteComponents;

// A panorama is three screens wide; the view's x runs from 0 to this.
constexpr i32 kPanoramaLastX = 1280;
constexpr i32 kPanoramaScroll = 16;

// The exit button of the base's screens: frames 5 and 6 of "comp.gpk" at its top-left.
constexpr RECT kBaseExitRect = {545, 423, 635, 468};

// The surface of the base's screens: 16 bits once 24 have failed, else 24. The depth is the one
// the screen before has set.
GGraphPrimitive* BaseScreenSurface();

// One drawn frame's scroll: the pointer in the left band (x 0..9) or Left held scrolls 16 pixels
// left, else the right band (x 630..639) or Right held scrolls right. The form clamps.
void PanoramaEdgeScroll(GForm& form, i32 heldArrow);

// The label's width in the font, in pixels (0 for an empty text or a font that cannot measure).
i32 LabelWidth(const GFont* font, const char* text);

// A label's screen x kept on the screen: 0 when left of it, 640 - w when it would end beyond it
// (a label wider than the screen then starts left of 0 and is clipped).
i32 KeepLabelOnScreen(i32 x, i32 width);

// The label font of the panoramas: Times New Roman, size index 2, the given style.
GFont* PanoramaLabelFont(i32 style);

// A hint text left-aligned at (x, y) in Arial size index 0, plain, in the surface's pen colour.
void DrawButtonHint(GGraphPrimitive* surface, i32 x, i32 y, const char* text);

// The whole pictures' paths of the base's screens.
const char* BaseStill(const char* name);

// Entry `index` of a sprite set placed at (x, y), or drawn; nothing for a missing set or entry.
void PlaceSetSprite(GSpriteComponents* set, i32 index, i32 x, i32 y);
void DrawSetSprite(GSpriteComponents* set, i32 index);
// A sprite pack of the stills directory, drawn on `surface`.
GSpriteComponents* LoadStillSet(const char* pack, GGraphPrimitive* surface);
