// The network screens' full-screen form over a still, the hot spots it offers and the drawing of
// their sprites, shared by the menu, the setup room and the soldier selection.
#pragma once

#include "engine/ui/control.h"
#include "engine/util/types.h"
#include "platform/win32.h"

#include <vector>

class GForm;
class GGraphPrimitive;
class GSpriteComponents;
class RectRegion;

// The global control list emptied, then a 640 x 480 form on `target` over the still `still`, with
// `hoverOff` for the pointer over no spot, registered.
GForm* NewNetPanel(GGraphPrimitive* target, const char* still, ControlHandler hoverOff);
// A hot spot of the form at `rect`, carrying `data`, kept in `spots` for the free.
void AddNetHotSpot(GForm* panel, std::vector<RectRegion*>& spots, const RECT& rect, u32 data,
                   ControlHandler hoverOn, ControlHandler click);
// The control list emptied, the spots and the form deleted; both left empty.
void FreeNetPanel(GForm*& panel, std::vector<RectRegion*>& spots);
// Entry `index` of `set` drawn with its top-left corner at (x, y); nothing for a missing set or
// entry.
void DrawNetSprite(GSpriteComponents* set, i32 index, i32 x, i32 y);
