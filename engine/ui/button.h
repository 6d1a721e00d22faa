// The toolkit's sprite button.
#pragma once

#include "engine/ui/regions.h"

class GSpriteComponents;

typedef void (*ButtonClick)(class GButton* button);

// A label drawn as one of three sprites (normal, pressed, disabled) that calls onClick when a
// press inside it is released inside it.
class GButton : public GLabel {
public:
    GButton();
    ~GButton() override;

    // Loads one sprite per pack entry and places them on the button's surface at (left, top).
    void LoadSprites(const char* packPath);
    // Hit-tests the window procedure's pointer position, not lParam.
    int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) override;
    // Draws the sprite of the current state at (left, top).
    void Draw() override;

    GSpriteComponents* sprites = nullptr;
    i8 state = 0; // 0 normal, 1 pressed, 2 disabled
    ButtonClick onClick = nullptr;
};
