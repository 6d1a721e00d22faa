/*
 * Loads one sprite per pack entry, uses the button's state as the index of the sprite to draw, and
 * turns a press followed by a release into a click. Mouse messages change the state, and the next
 * Draw shows it.
 */
#include "engine/ui/button.h"

#include "engine/util/input_state.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/sprite.h"

// ---- GButton ----------------------------------------------------------------------------------

GButton::GButton() : sprites(new GSpriteComponents) {}

GButton::~GButton() {
    delete sprites;
}

void GButton::LoadSprites(const char* packPath) {
    sprites->Load(packPath);
    for (i32 i = 0; i < sprites->count; ++i) {
        if (Sprite* sprite = sprites->GetSprite(i)) {
            // The sprites keep the surface passed here, so set the button's surface before
            // loading.
            sprite->SetSurface(surface);
            sprite->SetClipRect(0, 0, 639, 479);
            sprite->SetX(left);
            sprite->SetY(top);
        }
    }
}

int GButton::HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) {
    if (!PointIn(inputState.mouseX, inputState.mouseY) || state == 2) {
        return -1;
    }
    if (msg == WM_LBUTTONDOWN) {
        state = 1;
    } else if (msg == WM_LBUTTONUP) {
        // The click runs while the button still shows pressed; the release then resets it.
        if (state == 1 && onClick) {
            // The callback must leave the button alive, because its members are used after it
            // returns.
            onClick(this);
        }
        state = 0;
    }
    return Control::HandleMessage(msg, wParam, lParam);
}

void GButton::Draw() {
    if (Sprite* sprite = sprites->GetSprite(state)) {
        sprite->SetX(left);
        sprite->SetY(top);
        sprite->Draw();
    }
}
