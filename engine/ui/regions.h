// The basic controls: a rectangle that reacts to the mouse (RectRegion), a rectangle holding child
// controls (Panel) and a text in a rectangle (GLabel).
#pragma once

#include "engine/ui/control.h"
#include "engine/util/gstring.h"

class GFont;
class GPK;

class RectRegion : public Control {
public:
    RectRegion() = default;
    ~RectRegion() override = default;

    // Hit-tests the message's point (low word x, high word y of lParam) before the handlers.
    int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) override;

    // 1 when the point lies in the rectangle, all four edges included.
    virtual int PointIn(i32 x, i32 y);
    virtual void SetRect(i32 newLeft, i32 newTop, i32 newRight, i32 newBottom);
    virtual void SetRect(const RECT& rect);
    // Draws the caption at (left, bottom) when it is shown.
    virtual void DrawCaption();

    RECT GetRect() const { return RECT{left, top, right, bottom}; }

    i32 left = 0;
    i32 top = 0;
    i32 right = 0;
    i32 bottom = 0;
    GFont* captionFont = nullptr;
    u8 captionShown = 0;
    String caption;
};

// A rectangle that holds child controls; it forgets them when it goes, without deleting them.
class Panel : public RectRegion {
public:
    Panel() = default;
    ~Panel() override;

    // Inside the panel: the children first; the panel's own handlers only when no child took the
    // message. Always -1 when a child took it, so the caller offers the message further.
    int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) override;

    virtual void AddControl(Control* control);
    virtual void RemoveControl(Control* control);

    ControlList children;
};

class GLabel : public RectRegion {
public:
    GLabel();
    ~GLabel() override;

    virtual void SetFont(GFont* newFont);
    virtual void SetOption(u8 newOption);
    virtual void SetTextFromResource(GPK& pack, int index);
    virtual void ClearText();

    void SetText(const String& newText);
    void SetText(const char* newText);
    // Copies text, surface, font and option.
    void CopyFrom(const GLabel& other);

    // The text, word-wrapped into the rectangle with the label's font and alignment.
    void Draw() override;

    String text;
    GFont* font = nullptr;
    u8 option = 0;
    u8 alignment = 0; // 0 left, 1 right, 2 centred
};
