// The end-of-primary-mission message and the map key: two modal full-screen messages with a
// background, a text and an OK button that closes them, like Escape.
#pragma once

#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/regions.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"

class EndPrimary : public GForm {
public:
    explicit EndPrimary(bool timeRanOut);
    ~EndPrimary() override;
    void Run();
    static int KeyUp(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OkButtonUp(Control* control, u32 wParam, i32 lParam, u32 data);
    static int FormMouseMove(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OkMouseMove(Control* control, u32 wParam, i32 lParam, u32 data);

    u8 done = 0;
    u8 okHover = 0;
    GSpriteComponents okSprite;
    GSpriteComponents okLitSprite;
    GLabel* text = nullptr;
    RectRegion okButton;
    String hint;
};

class MapKey : public GForm {
public:
    MapKey();
    ~MapKey() override;
    void Run();
    static int KeyUp(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OkButtonUp(Control* control, u32 wParam, i32 lParam, u32 data);
    static int FormMouseMove(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OkMouseMove(Control* control, u32 wParam, i32 lParam, u32 data);

    u8 done = 0;
    u8 okHover = 0;
    GSpriteComponents okSprite;
    GSpriteComponents okLitSprite;
    RectRegion okButton;
    String hint;
    String labels[12];
};

// Called at every pass of the two screens' loops, before the message is taken; the programs that
// run the turn flow without a window (and so without input) close the screens through it.
extern void (*messageScreenPass)();

// The screen while its runner runs (null otherwise).
extern EndPrimary* endPrimaryScreen;
extern MapKey* mapKeyScreen;
