// Lists of text lines: GClipBoard shows its lines one line height apart from its top and selects
// the line clicked; GListBox adds a first visible line and two child panels that scroll it.
#pragma once

#include "engine/display/gsi.h"
#include "engine/ui/regions.h"
#include "engine/util/containers.h"

class GClipBoard;
typedef void (*ListSelectCallback)(GClipBoard* list, i32 line);

class GClipBoard : public Panel {
public:
    GClipBoard();
    ~GClipBoard() override;

    // Frees every line; no selection.
    virtual void Clear();

    // A copy of the text becomes line 0, at the top; the first line of an empty list becomes
    // the selection.
    void AddLine(const String& line);
    // Removes line index (ignored outside 0..count - 1), keeping the selected text selected
    // where it can.
    void RemoveLine(i32 index);
    // Selects index when it is below count (-1 clears the selection).
    void Select(i32 index);
    // Line index, or null.
    const String* GetLine(i32 index) const;

    void SetFont(GFont* newFont) { font = newFont; }
    void SetTextColor(u8 r, u8 g, u8 b);
    void SetSelectColor(u8 r, u8 g, u8 b);
    void SetFillColor(u8 r, u8 g, u8 b);
    void SetExtraColor(u8 r, u8 g, u8 b);

    // The height of "W" in the font; 0 without a font (then no line is shown or hit).
    i32 LineHeight() const;

    // A button release on a line selects it and calls onSelect; below the last line it selects
    // the last line without a call.
    int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) override;
    void Draw() override;

    GPDoubleLinkedList<String> lines; // line 0 at the head; the Strings are the control's
    ColorTriple textColor{0, 0, 0};
    ColorTriple fillColor{0, 0, 0};
    ColorTriple selectColor{0, 0, 0};
    ColorTriple extraColor{0, 0, 0};
    i32 count = 0;
    i32 selection = -1;
    GFont* font = nullptr;
    u8 fillBackground = 0;
    ListSelectCallback onSelect = nullptr;

protected:
    // Selects the line under y after a button release, counting rows from firstRow (the first
    // shown line).
    void SelectAt(i32 y, i32 firstRow);
    // Draws the lines from first on while they start above the bottom, or, unless the last may
    // overhang, while they end above it.
    void DrawLines(i32 first, bool lastMayOverhang);
    void FreeLines();
};

class GListBox : public GClipBoard {
public:
    GListBox();
    ~GListBox() override;

    void Clear() override;

    void SetTopLine(i32 n);
    void ScrollUp();
    void ScrollDown();
    void PageUp();
    void PageDown();
    // Full lines the rectangle shows: its height divided by the line height (0 without one).
    i32 VisibleLines() const;

    // Outside the list's rectangle the message goes to the scroll panels; inside as a clip
    // board, counting rows from topLine.
    int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) override;
    void Draw() override;

    i32 topLine = 0;
    Panel scrollUp;
    Panel scrollDown;
};
