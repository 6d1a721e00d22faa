/*
 * Edits a line of text from key messages: characters arrive as WM_CHAR, while Backspace, Enter and
 * Escape act on WM_KEYUP. Both box types share the append and key-release code and differ in what
 * marks a box as being edited, the active-control role or a flag. Starting an edit saves the text
 * that Escape later restores.
 */
#include "engine/ui/edit_box.h"

#include "engine/util/input_state.h"
#include "engine/display/graph_primitive.h"
#include "engine/ui/ui_text.h"

// ---- GEditBox ---------------------------------------------------------------------------------

GEditBox::GEditBox() = default;
GEditBox::~GEditBox() = default;

void GEditBox::Activate() {
    // Runs even when the box is already active, so a second call makes the present text the one
    // Escape restores.
    savedText = text;
    Control::Activate();
}

void GEditBox::Deactivate() {
    Control::Deactivate();
}

void GEditBox::AppendIfRoom(u32 ch) {
    SIZE size = MeasureUiText(font, text.Text(), static_cast<i32>(text.Length()));
    // Measures the text before the new character: a box from 100 to 300 still accepts one at width
    // 169 and refuses at 170.
    if (size.cx < (right - left) - 30) {
        char one[2] = {static_cast<char>(ch), 0};
        text += one;
    }
}

void GEditBox::KeyUp(u32 key, bool deactivateOnEscape) {
    switch (key) {
    case 8:
        text.RemoveLast();
        break;
    case 13:
        // The role is given back before the callback, so a control that onEnter activates stays
        // active.
        Deactivate();
        if (onEnter) {
            onEnter(this);
        }
        break;
    case 27:
        if (deactivateOnEscape) {
            Deactivate();
        }
        text = savedText;
        if (onEscape) {
            onEscape(this);
        }
        break;
    default:
        break;
    }
}

int GEditBox::HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) {
    if (!enabled) {
        return -1;
    }
    if (msg == WM_KEYUP) {
        KeyUp(static_cast<u32>(wParam), true);
        return 0;
    }
    // A printable character while the box is edited; control characters go on as below.
    if (msg == WM_CHAR && inputState.activeControl == this && wParam >= 32 && wParam <= 255) {
        AppendIfRoom(static_cast<u32>(wParam));
        return 0;
    }
    return RectRegion::HandleMessage(msg, wParam, lParam);
}

void GEditBox::Draw() {
    if (!surface || !font) {
        return;
    }
    RECT rect = GetRect();
    if (inputState.activeControl == this) {
        String shown = text;
        shown += "_";
        surface->DrawTextBox(font, rect, shown.Text(), alignment);
    } else {
        surface->DrawTextBox(font, rect, text.Text(), alignment);
    }
}

// ---- LSGEditBox -------------------------------------------------------------------------------

LSGEditBox::LSGEditBox() = default;
LSGEditBox::~LSGEditBox() = default;

void LSGEditBox::BeginEdit() {
    savedText = text;
    editing = 1;
    // Enter's Deactivate then hands the role back to whoever has it now: nothing changes.
    if (inputState.activeControl != this) {
        previousActive = inputState.activeControl;
    }
}

int LSGEditBox::HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) {
    if (!enabled) {
        return -1;
    }
    // These two messages pass before the editing test, so a slot that is not being edited still
    // reacts to the mouse.
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) {
        return RectRegion::HandleMessage(msg, wParam, lParam);
    }
    if (!editing) {
        return -1;
    }
    if (msg == WM_KEYUP) {
        // Escape leaves the active control alone here, because BeginEdit never took that role.
        KeyUp(static_cast<u32>(wParam), false);
        return 0;
    }
    if (msg == WM_CHAR && wParam >= 32 && wParam <= 255) {
        AppendIfRoom(static_cast<u32>(wParam));
        return 0;
    }
    return RectRegion::HandleMessage(msg, wParam, lParam);
}
