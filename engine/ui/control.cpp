#include "engine/ui/control.h"

ControlList controlList;

Control::Control() = default;

Control::~Control() {
    controlList.Remove(this);
}

int Control::HandleMessage(u32, WPARAM, LPARAM) {
    return -1;
}

ControlList::~ControlList() {
    Clear();
}

void ControlList::Add(Control* control) {
    control->next = nullptr;
    if (!head) {
        head = tail = cursor = control;
    } else {
        tail->next = control;
        tail = control;
    }
}

void ControlList::Remove(Control* control) {
    Control* previous = nullptr;
    for (Control* c = head; c; previous = c, c = c->next) {
        if (c != control) {
            continue;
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
        c->next = nullptr;
        return;
    }
}

void ControlList::Clear() {
    head = tail = cursor = nullptr;
}

int ControlList::Dispatch(u32 msg, WPARAM wParam, LPARAM lParam) {
    for (Control* c = head; c; c = c->next) {
        if (c->HandleMessage(msg, wParam, lParam) == 0) {
            return 0;
        }
    }
    return -1;
}
