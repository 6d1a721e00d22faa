/*
 * Keeps one pointer shape loaded and draws it at the mouse position. A change of shape updates the
 * shape fields first and then calls LoadShape, which rebuilds the sprite set from packPath, so the
 * pack has to be named before a shape is chosen. Draw and Animate both work on sprite 0 of that
 * set and do nothing while it is missing.
 */
#include "engine/display/mouse_cursor.h"

#include "engine/util/input_state.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/sprite.h"

MouseCursor* mouseCursor = nullptr;

MouseCursor::MouseCursor() = default;

MouseCursor::~MouseCursor() {
    delete shapeSprites;
    shapeSprites = nullptr;
    packPath.Clear();
}

void MouseCursor::SetPack(const char* name) {
    packPath = "anim\\";
    packPath += name;
}

void MouseCursor::SetSurface(GGraphPrimitive* target) {
    surface = target;
}

// LoadOne puts the chosen pack entry at index 0, whatever its number in the pack. A negative
// shape, or one the pack does not hold, leaves an empty set, and Draw then shows no pointer.
void MouseCursor::LoadShape() {
    delete shapeSprites;
    shapeSprites = new GSpriteComponents;
    if (shape >= 0) {
        shapeSprites->LoadOne(packPath.Text(), static_cast<u32>(shape));
    }
    if (Sprite* sprite = shapeSprites->GetSprite(0)) {
        sprite->SetClipRect(0, 0, 639, 479);
        sprite->SetSurface(surface);
    }
}

void MouseCursor::SetShape(i32 index) {
    if (index == shape) {
        return;
    }
    previousShape = shape;
    shape = index;
    LoadShape();
}

void MouseCursor::SetShapeAndSurface(i32 index, GGraphPrimitive* target) {
    previousShape = shape;
    shape = index;
    surface = target;
    LoadShape();
}

// Because the two shapes trade places, a second call undoes the first.
void MouseCursor::RestoreShape() {
    const i32 current = shape;
    shape = previousShape;
    previousShape = current;
    LoadShape();
}

void MouseCursor::Reset() {
    delete shapeSprites;
    shapeSprites = nullptr;
    shape = 0;
    previousShape = 0;
    surface = nullptr;
    enabled = 1;
}

// With delay 3, three calls count up and the fourth steps the frame. The modulo takes the last
// frame back to frame 0.
void MouseCursor::Animate() {
    if (counter != delay) {
        counter += 1;
        return;
    }
    counter = 0;
    Sprite* sprite = shapeSprites ? shapeSprites->GetSprite(0) : nullptr;
    if (sprite && sprite->GetFrameCount() > 0) {
        sprite->SetFrame((sprite->GetFrame() + 1) % sprite->GetFrameCount());
    }
}

void MouseCursor::Draw() {
    if (!enabled || !surface) {
        return;
    }
    Sprite* sprite = shapeSprites ? shapeSprites->GetSprite(0) : nullptr;
    if (!sprite) {
        return;
    }
    // The shape may have been loaded before the surface was given; draw on the current one.
    if (sprite->GetSurface() != surface) {
        sprite->SetSurface(surface);
    }
    sprite->SetX(inputState.mouseX - kHotSpot);
    sprite->SetY(inputState.mouseY - kHotSpot);
    sprite->Draw();
}

void FlipWithPointer(GGraphPrimitive* target) {
    target->Lock();
    if (mouseCursor) {
        mouseCursor->Draw();
    }
    target->Unlock();
    target->Flip();
}

void ShowDefaultPointerOn(GGraphPrimitive* target) {
    if (mouseCursor) {
        mouseCursor->SetShapeAndSurface(PointerShape::kDefault, target);
        mouseCursor->Enable();
    }
}
