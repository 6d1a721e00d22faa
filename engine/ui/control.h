// Control base and the control lists that messages are offered to.
#pragma once

#include "engine/util/types.h"
#include "platform/win32.h"

class GGraphPrimitive;
class Control;

// A plain handler: the control, wParam, lParam and a data word (always 0).
typedef int (*ControlHandler)(Control* control, u32 wParam, i32 lParam, u32 data);

class Control {
public:
    Control();
    virtual ~Control();
    virtual int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam);

    Control* next = nullptr;
};

class ControlList {
public:
    virtual ~ControlList();
    void Add(Control* control);
    void Remove(Control* control);
    void Clear();
    // Offers the message to each control from the head; 0 when one took it, else -1.
    int Dispatch(u32 msg, WPARAM wParam, LPARAM lParam);

    Control* head = nullptr;
    Control* tail = nullptr;
    Control* cursor = nullptr;
};

extern ControlList controlList;
