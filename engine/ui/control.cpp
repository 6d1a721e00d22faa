#include "engine/ui/control.h"

#include "engine/util/input_state.h"

ControlList controlList;
ActiveControl activeControlHolder;

namespace {

// The mouse slot of a message, or -1.
int MouseSlot(u32 msg) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        return 0;
    case WM_LBUTTONUP:
        return 1;
    case WM_RBUTTONDOWN:
        return 2;
    case WM_RBUTTONUP:
        return 3;
    case WM_MOUSEMOVE:
        return 4;
    default:
        return -1;
    }
}

// The key slot of a message, or -1.
int KeySlot(u32 msg) {
    switch (msg) {
    case WM_KEYUP:
        return 0;
    case WM_KEYDOWN:
        return 1;
    case WM_CHAR:
        return 2;
    default:
        return -1;
    }
}

} // namespace

Control::Control() = default;

Control::~Control() {
    if (list) {
        list->Remove(this);
    }
    // The window procedure must never reach a control that is gone: neither now, nor when a
    // control activated after this one gives the role back. Those controls hand it on to the one
    // this control would have given it to. (Activations can form a loop: the walk is bounded.)
    int steps = 0;
    for (Control* c = inputState.activeControl; c && steps < 256; c = c->previousActive, ++steps) {
        if (c->previousActive == this) {
            c->previousActive = previousActive == c ? nullptr : previousActive;
        }
    }
    if (inputState.activeControl == this) {
        inputState.activeControl = nullptr;
    }
}

void Control::SetSurface(GGraphPrimitive* newSurface) {
    surface = newSurface;
}

void Control::Activate() {
    if (inputState.activeControl == this) {
        return; // already active: keep the control it replaced
    }
    previousActive = inputState.activeControl;
    inputState.activeControl = this;
}

void Control::Deactivate() {
    inputState.activeControl = previousActive;
}

int Control::HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) {
    if (!enabled) {
        return -1;
    }
    int slot = MouseSlot(msg);
    if (slot >= 0) {
        if (ControlHandler handler = mouseEvents.handlers[slot]) {
            handler(this, static_cast<u32>(wParam), static_cast<i32>(lParam), 0);
        }
        return 0; // an enabled control takes every mouse message that reaches it
    }
    slot = KeySlot(msg);
    if (slot >= 0) {
        if (ControlHandler handler = keyEvents.handlers[slot]) {
            handler(this, static_cast<u32>(wParam), static_cast<i32>(lParam), 0);
        }
        return -1; // keys go on to every other control
    }
    return -1;
}

void Control::Enable() {
    enabled = 1;
}

void Control::Disable() {
    enabled = 0;
}

u8 Control::IsEnabled() {
    return enabled;
}

void Control::Draw() {}

void Control::SetHandler(u32 msg, ControlHandler handler, u32) {
    int slot = MouseSlot(msg);
    if (slot >= 0) {
        mouseEvents.handlers[slot] = handler;
        return;
    }
    slot = KeySlot(msg);
    if (slot >= 0) {
        keyEvents.handlers[slot] = handler;
    }
}

void Control::Register() {
    controlList.Add(this);
}

void Control::Unregister() {
    controlList.Remove(this);
}

ControlList::~ControlList() {
    Clear();
    for (Walk* walk = walks; walk; walk = walk->outer) {
        if (walk->owner == this) {
            walk->owner = nullptr;
        }
    }
}

void ControlList::Add(Control* control) {
    if (!control || control->list == this) {
        return;
    }
    if (control->list) {
        control->list->Remove(control);
    }
    control->next = nullptr;
    control->list = this;
    if (!head) {
        head = tail = cursor = control;
    } else {
        tail->next = control;
        tail = control;
    }
}

void ControlList::Remove(Control* control) {
    if (!control || control->list != this) {
        return;
    }
    Control* previous = nullptr;
    for (Control* c = head; c; previous = c, c = c->next) {
        if (c != control) {
            continue;
        }
        for (Walk* walk = walks; walk; walk = walk->outer) {
            if (walk->owner == this && walk->next == c) {
                walk->next = c->next;
            }
        }
        if (previous) {
            previous->next = c->next;
        } else {
            head = c->next;
        }
        if (tail == c) {
            tail = previous;
        }
        if (cursor == c) {
            cursor = head;
        }
        break;
    }
    control->next = nullptr;
    control->list = nullptr;
}

void ControlList::Clear() {
    Control* c = head;
    while (c) {
        Control* following = c->next;
        c->next = nullptr;
        c->list = nullptr;
        c = following;
    }
    head = tail = cursor = nullptr;
    for (Walk* walk = walks; walk; walk = walk->outer) {
        if (walk->owner == this) {
            walk->next = nullptr;
        }
    }
}

int ControlList::Count() const {
    int n = 0;
    for (const Control* c = head; c; c = c->next) {
        ++n;
    }
    return n;
}

int ControlList::Dispatch(u32 msg, WPARAM wParam, LPARAM lParam) {
    Walk walk{head, walks, this};
    walks = &walk;
    int result = -1;
    while (walk.next) {
        Control* c = walk.next;
        walk.next = c->next;
        if (c->HandleMessage(msg, wParam, lParam) == 0) {
            result = 0;
            break;
        }
    }
    // The walks are kept outside the list, which a handler may have destroyed meanwhile.
    walks = walk.outer;
    return result;
}
