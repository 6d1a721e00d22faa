// Control base and the control lists that messages are offered to.
//
// A control keeps one plain handler per mouse or key message, an enabled flag and the surface it
// draws on. The window procedure gives every message to the active control, or, without one, to
// the controls of the global list `controlList` in the order in which they were added. Containers
// (panels, forms) hold their children in a list of their own and offer messages the same way.
//
// A control is in at most one list at a time: adding it to a list takes it out of the list it was
// in, adding it again to the same list changes nothing, and its destructor takes it out of
// whatever list holds it. A list never owns its controls.
#pragma once

#include "engine/util/types.h"
#include "platform/win32.h"

class GGraphPrimitive;
class Control;
class ControlList;

// A plain handler: the control, wParam, lParam and a data word (always 0). The result is not used.
typedef int (*ControlHandler)(Control* control, u32 wParam, i32 lParam, u32 data);

// The five mouse slots, in the order WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP,
// WM_MOUSEMOVE. The data words are always 0.
struct MouseEvents {
    u32 data[5] = {0, 0, 0, 0, 0};
    ControlHandler handlers[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};

// The three key slots, in the order WM_KEYUP, WM_KEYDOWN, WM_CHAR.
struct KeyEvents {
    ControlHandler handlers[3] = {nullptr, nullptr, nullptr};
};

class Control {
public:
    Control();
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual void SetSurface(GGraphPrimitive* newSurface);
    // Makes this control the window procedure's active control, remembering the one it replaces.
    virtual void Activate();
    // Gives the active-control role back to the control that had it before Activate.
    virtual void Deactivate();
    // 0 when the control took the message, -1 when not.
    virtual int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam);
    virtual void Enable();
    virtual void Disable();
    virtual u8 IsEnabled();
    virtual void Draw();

    // Installs the handler of one of the eight mouse and key messages (a null handler removes
    // it); other message numbers are ignored. The data word is not stored.
    void SetHandler(u32 msg, ControlHandler handler, u32 data = 0);
    // Appends the control to the global control list, or takes it out of that list.
    void Register();
    void Unregister();
    void SetUserData(u32 value) { userData = value; }

    MouseEvents mouseEvents;
    KeyEvents keyEvents;
    u32 userData = 0;
    Control* next = nullptr;           // link of the list that holds the control
    Control* previousActive = nullptr; // the active control that Activate replaced
    u8 enabled = 1;
    GGraphPrimitive* surface = nullptr;
    ControlList* list = nullptr; // the list that holds the control, or null
};

class ControlList {
public:
    ControlList() = default;
    virtual ~ControlList();
    ControlList(const ControlList&) = delete;
    ControlList& operator=(const ControlList&) = delete;

    // Appends the control at the tail (taking it out of any other list first).
    void Add(Control* control);
    // Takes the control out; a control that is not in this list is ignored.
    void Remove(Control* control);
    // Forgets every control without touching anything else of them.
    void Clear();
    // Offers the message to each control from the head; 0 when one took it, else -1. The walk
    // survives handlers that remove, delete or re-add controls of this list while it runs.
    int Dispatch(u32 msg, WPARAM wParam, LPARAM lParam);

    bool Contains(const Control* control) const { return control && control->list == this; }
    int Count() const;

    // The walking cursor: back to the head, one step on, the control it stands on.
    void ResetCursor() { cursor = head; }
    void StepCursor() { cursor = cursor ? cursor->next : nullptr; }
    Control* GetCursor() const { return cursor; }

    Control* head = nullptr;
    Control* tail = nullptr;
    Control* cursor = nullptr;

private:
    // One running Dispatch: the control it will ask next. Removing that control moves the walk
    // on to the one after it; clearing or destroying the list ends the walk.
    struct Walk {
        Control* next;
        Walk* outer;
        ControlList* owner;
    };
    // The running walks of every list, innermost first: dispatches nest, so each one takes its
    // walk off again before it returns, even when a handler has destroyed its list.
    static inline Walk* walks = nullptr;
};

// A holder of one control pointer; the window procedure offers messages to the active control.
class ActiveControl {
public:
    ActiveControl() = default;
    ~ActiveControl() { control = nullptr; }
    void Reset() { control = nullptr; }
    Control* control = nullptr;
};

extern ControlList controlList;
extern ActiveControl activeControlHolder;
