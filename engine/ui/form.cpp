/*
 * Shows a window onto a background picture that may be larger than the form, and passes input to
 * child controls in the picture's coordinates. The form's rectangle gives the view size, the image
 * rectangle gives the picture's size and place, and the view origin links the two. Set the image
 * rectangle before loading a background, since that call creates the surface the loader fills.
 */
#include "engine/ui/form.h"

#include "engine/util/log.h"
#include "engine/util/input_state.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"

#include <algorithm>

GForm::GForm() = default;

GForm::~GForm() {
    delete background;
    background = nullptr;
}

void GForm::SetRect(i32 newLeft, i32 newTop, i32 newRight, i32 newBottom) {
    Panel::SetRect(newLeft, newTop, newRight, newBottom);
    // Both corners are inclusive, so 0 to 639 gives a width of 640.
    viewWidth = right - left + 1;
    viewHeight = bottom - top + 1;
}

void GForm::SetRect(const RECT& rect) {
    SetRect(rect.left, rect.top, rect.right, rect.bottom);
}

void GForm::SetImageRect(i32 newLeft, i32 newTop, i32 newRight, i32 newBottom) {
    imageRect = RECT{newLeft, newTop, newRight, newBottom};
    imageWidth = newRight - newLeft + 1;
    imageHeight = newBottom - newTop + 1;
    // A new image rectangle drops the loaded picture; an empty one leaves no background, and
    // loading and drawing then do nothing.
    delete background;
    background = nullptr;
    if (imageWidth <= 0 || imageHeight <= 0) {
        return;
    }
    background = new GGraphPrimitive;
    if (!background->CreateDib(&display, imageWidth, imageHeight)) {
        WriteLogLine("errorlog.txt", "GForm: cannot create the background surface.");
    }
}

void GForm::SetImageRect(const RECT& rect) {
    SetImageRect(rect.left, rect.top, rect.right, rect.bottom);
}

void GForm::LoadBackground(const char* path) {
    if (!background || !path) {
        return;
    }
    switch (display.bytesPerPixel) {
    case 1:
        background->LoadGef8(path);
        break;
    case 2:
        background->LoadBmp24To16(path);
        break;
    case 3:
        background->LoadBmp24(path);
        break;
    default:
        WriteLogLine("errorlog.txt", "GForm: no display depth to load a background for.");
        break;
    }
}

int GForm::PointInImage(i32 x, i32 y) {
    return (imageRect.left <= x && x <= imageRect.right && imageRect.top <= y &&
            y <= imageRect.bottom)
               ? 1
               : 0;
}

void GForm::ClampViewOrigin() {
    if (viewOrigin.x < 0) {
        viewOrigin.x = imageRect.left;
    } else if (viewOrigin.x > imageRect.right + 1 - viewWidth) {
        // With a right edge of 1279 and a view 640 wide, the limit is 640, so an origin of 700
        // becomes 640.
        viewOrigin.x = imageRect.right + 1 - viewWidth;
    }
    if (viewOrigin.y < 0) {
        viewOrigin.y = imageRect.top;
    } else if (viewOrigin.y > imageRect.bottom + 1 - viewHeight) {
        viewOrigin.y = imageRect.bottom + 1 - viewHeight;
    }
}

void GForm::SetViewOrigin(i32 x, i32 y) {
    viewOrigin = POINT{x, y};
    ClampViewOrigin();
}

void GForm::SetViewOrigin(const POINT& point) {
    SetViewOrigin(point.x, point.y);
}

void GForm::ScrollView(i32 dx, i32 dy) {
    // Steps start from the clamped origin, so scrolling past an edge builds up no excess to scroll
    // back through.
    SetViewOrigin(viewOrigin.x + dx, viewOrigin.y + dy);
}

void GForm::AdjustBackgroundBrightness(i16 delta) {
    if (!background || !background->pixels) {
        return;
    }
    size_t bytes = static_cast<size_t>(background->width) * background->height *
                   static_cast<size_t>(background->BytesPerPixel());
    u8* p = background->pixels;
    for (size_t i = 0; i < bytes; ++i) {
        // The sum is an int, so 250 + 10 is cut to 255 instead of wrapping to 4. Cut values are
        // lost, and the opposite delta does not restore them.
        p[i] = static_cast<u8>(std::clamp(p[i] + delta, 0, 255));
    }
}

void GForm::Draw() {
    if (!background || !surface) {
        return;
    }
    // BlitTo clips to both surfaces: a picture smaller than the view, or a view origin outside
    // the picture, leaves the rest of the screen as it was.
    background->BlitTo(surface, left, top, viewWidth, viewHeight, viewOrigin.x - imageRect.left,
                       viewOrigin.y - imageRect.top);
}

int GForm::HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam; // the pointer position comes from inputState
    if (!enabled) {
        return -1;
    }
    i32 x = inputState.mouseX + viewOrigin.x;
    i32 y = inputState.mouseY + viewOrigin.y;
    // Key releases reach the children wherever the pointer is; other messages need it over the
    // picture.
    if (PointInImage(x, y) || msg == WM_KEYUP) {
        // Packs x into the low word and y into the high word. The mask keeps a negative x,
        // possible on a key release, from overwriting y.
        LPARAM point =
            static_cast<LPARAM>((static_cast<u32>(y) << 16) | (static_cast<u32>(x) & 0xffff));
        if (children.Dispatch(msg, wParam, point) == -1) {
            return Control::HandleMessage(msg, wParam, point);
        }
    }
    return -1;
}
