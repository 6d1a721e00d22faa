// Edit boxes: GEditBox becomes the active control while it is edited and collects typed
// characters until Enter or Escape; LSGEditBox (the load/save slots) is edited while its editing
// flag is set instead.
#pragma once

#include "engine/ui/regions.h"

class GEditBox;
typedef void (*EditBoxCallback)(GEditBox* box);

class GEditBox : public GLabel {
public:
    GEditBox();
    ~GEditBox() override;

    // Saves the text (Escape gives it back) and makes the box the active control.
    void Activate() override;
    void Deactivate() override;
    // WM_KEYUP: Backspace, Enter and Escape (always taken); WM_CHAR while active: appends a
    // character while the text is narrower than the box less 30 pixels; the rest as a region.
    int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) override;
    // The text, with "_" after it while the box is active, wrapped into the rectangle.
    void Draw() override;

    using GLabel::SetText;

    String savedText;
    EditBoxCallback onEnter = nullptr;
    EditBoxCallback onEscape = nullptr;

protected:
    // Appends the character when the current text leaves room for it.
    void AppendIfRoom(u32 ch);
    // A key release: Backspace removes the last character, Enter ends the edit (onEnter), Escape
    // brings back the text saved when the edit began (onEscape), ending the edit when asked.
    void KeyUp(u32 key, bool deactivateOnEscape);
};

class LSGEditBox : public GEditBox {
public:
    LSGEditBox();
    ~LSGEditBox() override;

    // BeginEdit: saves the text and sets editing; the active control does not change.
    void Activate() override { BeginEdit(); }
    void BeginEdit();
    int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) override;

    u8 editing = 0;
};
