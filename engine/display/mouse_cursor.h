// The drawn mouse pointer. The system cursor is hidden for the whole run; every screen draws this
// one as the last thing before its flip. Its shapes are the entries of a cursor pack under
// "anim\"; each shape is loaded on its own when it is chosen, and a shape with several frames
// animates. A shape is drawn with its top-left corner 16 pixels left of and above the mouse
// position, so a shape's hot spot is its pixel (16, 16).
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

class GGraphPrimitive;
class GSpriteComponents;

// The shapes of the tactical screen's pointer pack ("cursors.gpk").
namespace PointerShape {
constexpr i32 kTarget = 0;
constexpr i32 kShootCell = 1;
constexpr i32 kNotPossible = 2;
constexpr i32 kExchange = 3;
constexpr i32 kFirstAid = 4;
constexpr i32 kMove = 5;
constexpr i32 kDefault = 6;
constexpr i32 kBusy = 7;
constexpr i32 kReadOrders = 8;
constexpr i32 kRallyUs = 9;
constexpr i32 kRallyOther = 10;
constexpr i32 kLeaveNorth = 11;
constexpr i32 kLeaveEast = 12;
constexpr i32 kLeaveSouth = 13;
constexpr i32 kLeaveWest = 14;
} // namespace PointerShape

class MouseCursor {
public:
    static constexpr i32 kHotSpot = 16;

    MouseCursor();
    ~MouseCursor();
    MouseCursor(const MouseCursor&) = delete;
    MouseCursor& operator=(const MouseCursor&) = delete;

    // packPath = "anim\" + name.
    void SetPack(const char* name);
    // Only stores the surface.
    void SetSurface(GGraphPrimitive* target);
    // Nothing when index is the current shape; otherwise remembers the current one as the
    // previous shape and loads the new one onto the stored surface.
    void SetShape(i32 index);
    // Remembers the current shape, stores the surface and loads the shape, even when unchanged.
    void SetShapeAndSurface(i32 index, GGraphPrimitive* target);
    // Exchanges the shape and the previous shape and loads the shape.
    void RestoreShape();
    // Deletes the loaded shape; shape, previous shape and surface cleared; enabled.
    void Reset();
    // Steps an animated shape once every delay + 1 calls.
    void Animate();
    // The shape at the mouse position, clipped to the 640 x 480 screen (when enabled and a
    // surface is set); call it between a lock and an unlock of the surface.
    void Draw();

    void Enable() { enabled = 1; }
    void Disable() { enabled = 0; }
    i32 GetShape() const { return shape; }
    i32 GetPreviousShape() const { return previousShape; }
    GGraphPrimitive* GetSurface() const { return surface; }
    GSpriteComponents* GetShapeSprites() const { return shapeSprites; }

    GGraphPrimitive* surface = nullptr;
    GSpriteComponents* shapeSprites = nullptr;
    String packPath;
    i32 shape = 0;
    i32 previousShape = 0;
    u8 delay = 3;
    u8 counter = 0;
    u8 enabled = 1;

private:
    void LoadShape();
};

// The one pointer of the program (null until the start-up creates it).
extern MouseCursor* mouseCursor;

// The last step of a screen's frame: the pointer drawn over the finished picture, then the flip.
void FlipWithPointer(GGraphPrimitive* target);
// A screen's start: the default pointer (PointerShape::kDefault) shown on its surface.
void ShowDefaultPointerOn(GGraphPrimitive* target);
