// The screen base: a panel whose background is a picture in an off-screen surface, possibly larger
// than the form, of which the view at the form's rectangle is shown. Mouse positions reach the
// children in picture coordinates.
#pragma once

#include "engine/ui/regions.h"

class GForm : public Panel {
public:
    GForm();
    ~GForm() override;

    // The form's rectangle on the screen (screens use 0, 0, 639, 479).
    void SetRect(i32 newLeft, i32 newTop, i32 newRight, i32 newBottom) override;
    void SetRect(const RECT& rect) override;
    // The picture's rectangle; replaces the background by a new surface of that size in the
    // display's current depth.
    void SetImageRect(i32 newLeft, i32 newTop, i32 newRight, i32 newBottom);
    void SetImageRect(const RECT& rect);
    // Loads the picture with the reader of the display's depth.
    void LoadBackground(const char* path);
    // 1 when the picture's rectangle holds the point.
    int PointIn(i32 x, i32 y) override { return PointInImage(x, y); }
    int PointInImage(i32 x, i32 y);

    void SetViewOrigin(i32 x, i32 y);
    void SetViewOrigin(const POINT& point);
    void ScrollView(i32 dx, i32 dy);
    // Adds delta to every byte of the background's pixels, clamped to 0..255.
    void AdjustBackgroundBrightness(i16 delta);

    // Copies the view of the background to the form's surface at (left, top).
    void Draw() override;
    // Offers the message, with the pointer in picture coordinates as lParam, to the children
    // while the pointer is over the picture (WM_KEYUP always); the form's own handlers run only
    // when no child took it. -1 in every other case.
    int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) override;

    RECT imageRect{0, 0, 0, 0};
    POINT viewOrigin{0, 0};
    GGraphPrimitive* background = nullptr;
    i32 imageWidth = 0;
    i32 imageHeight = 0;
    i32 viewWidth = 0;
    i32 viewHeight = 0;

private:
    void ClampViewOrigin();
};
