// What the sprites and animations pinned to the tactical map need of the tactical screen: the
// view's origin on the map and the map panel's rectangle on the screen. The tactical screen
// implements it.
#pragma once

#include "engine/util/types.h"
#include "platform/win32.h"

class MapView {
public:
    virtual ~MapView() = default;
    // Pixel position on the map of the view's top-left corner (0 or positive).
    virtual i32 GetViewX() const = 0;
    virtual i32 GetViewY() const = 0;
    // The map panel's rectangle in screen pixels, all four sides inclusive: (0, 0, 639, 351)
    // with the info bar shown, (0, 0, 639, 479) without it. The pointer stays valid while the
    // view exists, so sprites can use it as their clip rectangle.
    virtual const RECT* GetMapPanelRect() const = 0;
};
