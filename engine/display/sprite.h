// Sprites: one drawable frame of an image sequence (Gef) at a position on a drawing surface, with
// an optional clip rectangle, and the blitters that decode the run-length frames straight into
// the surface's pixels. GSpriteComponents loads a whole pack as one Gef and one Sprite per entry;
// FixedSprite is a sprite pinned to a pixel position of the tactical map.
//
// Every draw clips to the surface as well as to the clip rectangle and writes in the surface's
// own depth (1, 2 or 3 bytes per pixel), whichever blitter was chosen. A sprite without an
// image, with a frame past the image's end, on a surface without pixels, or (at 16 and 24 bits)
// from an image without a palette, draws nothing.
#pragma once

#include "engine/display/gef.h"
#include "engine/display/gpk.h"
#include "engine/util/types.h"
#include "platform/win32.h"

class GGraphPrimitive;
class MapView;

class Sprite {
public:
    Sprite();
    // The image and the surface; the draw operation is chosen by SetSurface only.
    Sprite(const Gef* gef, GGraphPrimitive* surface);
    virtual ~Sprite();

    // Draws the current frame at (x, y) through the blitter of the surface's depth, clipped.
    virtual void Draw();
    virtual void Draw24();

    // The image, its four pointers, the frame count, position and size from the image (null: no
    // image).
    void SetImage(const Gef* gef);
    // Stores the surface and picks the clipped blitter of its depth.
    void SetSurface(GGraphPrimitive* surface);
    // The sprite's own rectangle (inclusive) becomes the clip.
    void SetClipRect(i32 left, i32 top, i32 right, i32 bottom);
    // An outside rectangle (not copied), or null for no clip rectangle.
    void SetClip(const RECT* rectangle);
    void SetX(i32 x);
    void SetY(i32 y);
    void SetFrame(u32 i) { frame = i; }

    i32 GetX() const { return x; }
    i32 GetY() const { return y; }
    i32 GetRight() const { return right; }
    i32 GetBottom() const { return bottom; }
    i32 GetWidth() const { return width; }
    i32 GetHeight() const { return height; }
    u32 GetFrameCount() const { return frameCount; }
    u32 GetFrame() const { return frame; }
    GGraphPrimitive* GetSurface() const { return surface; }
    const RECT* GetClip() const { return clip; }

    // The frame within the surface only (the clip rectangle is not used).
    void BlitDirect8();
    void BlitDirect16();
    void BlitDirect24();
    // The frame within the clip rectangle and the surface.
    void BlitClipped8();
    void BlitClipped16();
    void BlitClipped24();
    // Draws within the given rectangle (null: the surface alone) in the surface's depth.
    void DrawWithin(const RECT* rectangle);

    const Gef* image = nullptr; // the image the pointers below are from; it packs its colours
    u8* data = nullptr;
    u32* offsets = nullptr;
    u8* frameData = nullptr;
    u8* palette = nullptr;
    GGraphPrimitive* surface = nullptr;
    i32 x = 0;
    i32 y = 0;
    i32 right = 0;
    i32 bottom = 0;
    i32 width = 0;
    i32 height = 0;
    u32 frameCount = 0;
    u32 frame = 0;
    RECT clipRect = {0, 0, 0, 0};
    const RECT* clip = nullptr;
    void (Sprite::*draw)() = nullptr;
};

// A whole pack of images: one Gef and one Sprite per entry, all owned.
class GSpriteComponents {
public:
    GSpriteComponents() = default;
    ~GSpriteComponents();
    GSpriteComponents(const GSpriteComponents&) = delete;
    GSpriteComponents& operator=(const GSpriteComponents&) = delete;

    // Every entry of the pack; a pack that cannot be opened loads nothing (count 0). An entry
    // that is refused keeps its place as an empty image that draws nothing.
    void Load(const char* path);
    // Entry index alone, as sprite 0 (count 1); nothing (count 0) when the pack cannot be opened
    // or has no such entry.
    void LoadOne(const char* path, u32 index);
    // The entry's object, or null when nothing is loaded or i >= count.
    Sprite* GetSprite(i32 i) const;
    Gef* GetGef(i32 i) const;
    void SetSurface(GGraphPrimitive* surface);
    // Deletes every Gef and Sprite; the object stays usable.
    void Free();

    GPK pack;
    Gef** gefs = nullptr;
    Sprite** sprites = nullptr;
    i32 count = 0;
};

// A sprite at a pixel position of the tactical map, placed by the view's origin each time it is
// drawn and shown only when a corner lies in the map panel.
class FixedSprite : public Sprite {
public:
    FixedSprite() = default;
    ~FixedSprite() override = default;

    // Clipped to the map panel.
    void Draw() override;
    void Draw24() override;
    // Clipped to the sprite's own clip rectangle.
    virtual void DrawClipped();

    void SetMapPosition(i32 px, i32 py) {
        mapX = px;
        mapY = py;
    }
    void SetWorld(MapView* view) { world = view; }

    i32 mapX = 0;
    i32 mapY = 0;
    MapView* world = nullptr;
};

// The placement shared by the sprites and animations pinned to the tactical map: the sprite moves
// to (mapX, mapY) minus the view's origin and is drawn only when its top-left or bottom-right
// corner lies in the map panel, clipped to the map panel (toPanel) or to its own clip rectangle.
// Nothing without a view.
void DrawOnMapView(Sprite& sprite, const MapView* view, i32 mapX, i32 mapY, bool toPanel);

// True when the point lies in the inclusive rectangle.
inline bool RectContains(const RECT& r, i32 px, i32 py) {
    return px >= r.left && px <= r.right && py >= r.top && py <= r.bottom;
}
