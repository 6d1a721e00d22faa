/*
 * Routes mouse messages by position and draws text through the control's surface. A message passes
 * the virtual PointIn first, so a derived class can change the hit test without replacing the
 * handler. A panel then offers it to its children before its own handlers. Drawing does nothing
 * until both a surface and a font are set.
 */
#include "engine/ui/regions.h"

#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"

// ---- RectRegion -------------------------------------------------------------------------------

int RectRegion::HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) {
    if (PointIn(LOWORD(lParam), HIWORD(lParam))) {
        return Control::HandleMessage(msg, wParam, lParam);
    }
    return -1;
}

int RectRegion::PointIn(i32 x, i32 y) {
    return (left <= x && x <= right && top <= y && y <= bottom) ? 1 : 0;
}

void RectRegion::SetRect(i32 newLeft, i32 newTop, i32 newRight, i32 newBottom) {
    left = newLeft;
    top = newTop;
    right = newRight;
    bottom = newBottom;
}

void RectRegion::SetRect(const RECT& rect) {
    // Goes through the virtual four-value overload, so an override of that one also takes effect
    // here.
    SetRect(rect.left, rect.top, rect.right, rect.bottom);
}

void RectRegion::DrawCaption() {
    if (captionShown && surface && captionFont) {
        surface->DrawText(captionFont, left, bottom, caption.Text(), 0);
    }
}

// ---- Panel ------------------------------------------------------------------------------------

Panel::~Panel() {
    children.Clear();
}

int Panel::HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) {
    if (!enabled || !PointIn(LOWORD(lParam), HIWORD(lParam))) {
        return -1;
    }
    // Here -1 from Dispatch means that no child took the message; any other result keeps the
    // panel's own handlers from running.
    if (children.Dispatch(msg, wParam, lParam) == -1) {
        return Control::HandleMessage(msg, wParam, lParam);
    }
    return -1;
}

void Panel::AddControl(Control* control) {
    children.Add(control);
}

void Panel::RemoveControl(Control* control) {
    children.Remove(control);
}

// ---- GLabel -----------------------------------------------------------------------------------

GLabel::GLabel() = default;
GLabel::~GLabel() = default;

void GLabel::SetFont(GFont* newFont) {
    font = newFont;
}

void GLabel::SetOption(u8 newOption) {
    option = newOption;
}

void GLabel::SetTextFromResource(GPK& pack, int index) {
    text.LoadResource(pack, index);
}

void GLabel::ClearText() {
    text.Clear();
}

void GLabel::SetText(const String& newText) {
    text = newText;
}

void GLabel::SetText(const char* newText) {
    text = newText;
}

// The rectangle and the alignment stay this label's own, so the copied text may wrap differently.
void GLabel::CopyFrom(const GLabel& other) {
    text = other.text;
    surface = other.surface;
    font = other.font;
    option = other.option;
}

void GLabel::Draw() {
    if (surface && font) {
        RECT rect = GetRect();
        surface->DrawTextBox(font, rect, text.Text(), alignment);
    }
}
