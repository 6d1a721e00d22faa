/*
 * Keeps heap-allocated copies of text lines in a linked list and draws, selects and scrolls them
 * by index. The list does not own what it points to, so the strings are freed here, and count and
 * selection are kept in step with it by hand. Drawing and hit-testing both cut the rectangle into
 * rows of LineHeight() from its top. The scrolling list hands topLine to both, so a click is
 * matched to the line drawn in that row.
 */
#include "engine/ui/list_box.h"

#include "engine/display/graph_primitive.h"
#include "engine/ui/ui_text.h"

namespace {

void SetTriple(ColorTriple& triple, u8 r, u8 g, u8 b) {
    triple.red = r;
    triple.green = g;
    triple.blue = b;
}

void SetPen(GGraphPrimitive* surface, const ColorTriple& c) {
    surface->SetColor(c.red, c.green, c.blue);
}

} // namespace

// ---- GClipBoard -------------------------------------------------------------------------------

GClipBoard::GClipBoard() = default;

GClipBoard::~GClipBoard() {
    FreeLines();
}

// Forget drops only the nodes, so the strings have to be deleted first, while the list can still
// reach them. The selection is left as it was; Clear resets it.
void GClipBoard::FreeLines() {
    for (String* line : lines) {
        delete line;
    }
    lines.Forget();
    count = 0;
}

void GClipBoard::Clear() {
    FreeLines();
    selection = -1;
}

void GClipBoard::AddLine(const String& line) {
    lines.Add(new String(line));
    ++count;
    if (count == 1) {
        selection = 0;
    }
}

const String* GClipBoard::GetLine(i32 index) const {
    if (index < 0 || index >= count) {
        return nullptr;
    }
    i32 i = 0;
    for (String* line : lines) {
        if (i++ == index) {
            return line;
        }
    }
    return nullptr;
}

// GetLine doubles as the range check: a null result ends the call with nothing changed.
void GClipBoard::RemoveLine(i32 index) {
    String* line = const_cast<String*>(GetLine(index));
    if (!line) {
        return;
    }
    lines.Detach(line);
    delete line;
    if (lines.IsEmpty()) {
        selection = -1;
    } else if (index < selection || (index == selection && index == count - 1)) {
        --selection;
    }
    --count;
}

void GClipBoard::Select(i32 index) {
    if (index < count) {
        selection = index;
    }
}

// Overwrites the selection colour too, so a different one must be set after this call.
void GClipBoard::SetTextColor(u8 r, u8 g, u8 b) {
    SetTriple(textColor, r, g, b);
    SetTriple(selectColor, r, g, b);
}

void GClipBoard::SetSelectColor(u8 r, u8 g, u8 b) {
    SetTriple(selectColor, r, g, b);
}

void GClipBoard::SetFillColor(u8 r, u8 g, u8 b) {
    SetTriple(fillColor, r, g, b);
}

void GClipBoard::SetExtraColor(u8 r, u8 g, u8 b) {
    SetTriple(extraColor, r, g, b);
}

i32 GClipBoard::LineHeight() const {
    return UiLineHeight(font);
}

void GClipBoard::SelectAt(i32 y, i32 firstRow) {
    i32 height = LineHeight();
    if (height <= 0) {
        if (count < 1) {
            selection = -1;
        }
        return;
    }
    i32 row = (y - top) / height + firstRow;
    if (count < 1) {
        selection = -1;
    } else if (row < count) {
        selection = row;
        if (onSelect) {
            onSelect(this, row);
        }
    } else {
        selection = count - 1;
    }
}

int GClipBoard::HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) {
    if (!enabled) {
        return -1;
    }
    i32 x = LOWORD(lParam);
    i32 y = HIWORD(lParam);
    if (!PointIn(x, y)) {
        return -1;
    }
    if (msg == WM_LBUTTONUP || msg == WM_RBUTTONUP) {
        SelectAt(y, 0);
    }
    return Control::HandleMessage(msg, wParam, lParam);
}

void GClipBoard::DrawLines(i32 first, bool lastMayOverhang) {
    if (!surface) {
        return;
    }
    if (fillBackground) {
        SetPen(surface, fillColor);
        RECT rect = GetRect();
        surface->FillRect(rect);
    }
    i32 height = LineHeight();
    if (height <= 0) {
        return;
    }
    // With top 0, bottom 40 and height 16 the limit is 24, giving rows at 0 and 16; with overhang
    // it is 40, and a third row starts at 32.
    i32 limit = lastMayOverhang ? bottom : bottom - height;
    i32 y = top;
    i32 index = 0;
    for (String* line : lines) {
        if (y >= limit) {
            break;
        }
        // Lines before first are counted but leave y alone, so the first one shown sits at the
        // top.
        if (index >= first) {
            SetPen(surface, index == selection ? selectColor : textColor);
            surface->DrawText(font, left, y, line->Text(), 0);
            y += height;
        }
        ++index;
    }
}

void GClipBoard::Draw() {
    DrawLines(0, false);
}

// ---- GListBox ---------------------------------------------------------------------------------

GListBox::GListBox() {
    AddControl(&scrollUp);
    AddControl(&scrollDown);
}

GListBox::~GListBox() {
    // The scroll panels are members and are destroyed before the base class's child list, so they
    // are taken out of it while they still exist.
    RemoveControl(&scrollUp);
    RemoveControl(&scrollDown);
}

void GListBox::Clear() {
    GClipBoard::Clear();
    topLine = 0;
}

i32 GListBox::VisibleLines() const {
    i32 height = LineHeight();
    return height > 0 ? (bottom - top) / height : 0;
}

void GListBox::SetTopLine(i32 n) {
    // The upper bound comes first: for an empty list it yields -1, which the lower bound then
    // turns into 0.
    if (n > count - 1) {
        n = count - 1;
    }
    topLine = n < 0 ? 0 : n;
}

void GListBox::ScrollUp() {
    if (topLine > 0) {
        --topLine;
    }
}

void GListBox::ScrollDown() {
    // Stops once the last full page shows: ten lines with two visible give a highest topLine of 8.
    if (count != 0 && topLine < count - VisibleLines()) {
        ++topLine;
    }
}

void GListBox::PageUp() {
    topLine -= VisibleLines();
    if (topLine < 0) {
        topLine = 0;
    }
}

void GListBox::PageDown() {
    if (count == 0) {
        return;
    }
    i32 visible = VisibleLines();
    i32 n = topLine + visible;
    if (n > count - visible) {
        n = count - visible;
    }
    // A list shorter than the box stays at its first line.
    topLine = n < 0 ? 0 : n;
}

int GListBox::HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) {
    if (!enabled) {
        return -1;
    }
    i32 x = LOWORD(lParam);
    i32 y = HIWORD(lParam);
    if (!PointIn(x, y)) {
        if (children.Dispatch(msg, wParam, lParam) == 0 && msg == WM_LBUTTONUP) {
            if (scrollUp.PointIn(x, y)) {
                ScrollUp();
            } else if (scrollDown.PointIn(x, y)) {
                ScrollDown();
            }
        }
        return -1;
    }
    if (msg == WM_LBUTTONUP || msg == WM_RBUTTONUP) {
        SelectAt(y, topLine);
    }
    return Control::HandleMessage(msg, wParam, lParam);
}

void GListBox::Draw() {
    DrawLines(topLine, true);
}
