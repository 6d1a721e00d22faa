/*
 * Draws run-length coded palette images onto 8, 16 and 24-bit surfaces. A row is a chain of runs:
 * a non-zero count followed by that many colour indexes, or a zero followed by a count and one
 * index to repeat. The drawing methods meet in DrawWithin, which checks the sprite, cuts the clip
 * rectangle to the surface and picks a pixel writer for the depth; Blit then takes the quick
 * decoder or the clipping one. GSpriteComponents owns the images and sprites of a pack, and map
 * sprites are first moved from map to screen coordinates.
 */
#include "engine/display/sprite.h"

#include "engine/util/log.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/map_view.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// ---- pixel writers, one per depth -------------------------------------------------------------

// Runs are short (a few pixels to a few dozen), where a library call or a string instruction
// costs more than the bytes: they are written in 8-byte pieces, the last piece overlapping.
inline void CopyShort(u8* d, const u8* s, u32 n) {
    if (n >= 8) {
        u32 i = 0;
        for (; i + 8 <= n; i += 8) {
            std::memcpy(d + i, s + i, 8);
        }
        // For n = 13 the loop copies bytes 0 to 7 and this copies 5 to 12, writing 5 to 7 twice
        // with the same values. It stays within the n bytes, so nothing beyond the run is touched.
        std::memcpy(d + n - 8, s + n - 8, 8);
        return;
    }
    // Below 8 the bits of n name the pieces: 7 is copied as 4, 2 and 1 bytes.
    if (n & 4) {
        std::memcpy(d, s, 4);
        d += 4;
        s += 4;
    }
    if (n & 2) {
        std::memcpy(d, s, 2);
        d += 2;
        s += 2;
    }
    if (n & 1) {
        *d = *s;
    }
}

inline void FillShort(u8* d, u8 v, u32 n) {
    // The product repeats v in all eight bytes: 0x2A becomes 0x2A2A2A2A2A2A2A2A.
    const u64 pattern = 0x0101010101010101ull * v;
    if (n >= 8) {
        u32 i = 0;
        for (; i + 8 <= n; i += 8) {
            std::memcpy(d + i, &pattern, 8);
        }
        std::memcpy(d + n - 8, &pattern, 8);
        return;
    }
    if (n & 4) {
        std::memcpy(d, &pattern, 4);
        d += 4;
    }
    if (n & 2) {
        std::memcpy(d, &pattern, 2);
        d += 2;
    }
    if (n & 1) {
        *d = v;
    }
}

// The writers share kBytes, Literal and Fill, which is what the decoder templates call, so a new
// depth needs these three. Here the surface holds colour indexes itself and no table is needed.
struct Writer8 {
    static constexpr int kBytes = 1;
    void Literal(u8* d, const u8* s, u32 n) const { CopyShort(d, s, n); }
    void Fill(u8* d, u8 v, u32 n) const { FillShort(d, v, n); }
};

struct Writer16 {
    static constexpr int kBytes = 2;
    // Indexed by the image's colour index; the entries are already packed for the display.
    const u16* colours;
    void Literal(u8* d, const u8* s, u32 n) const {
        for (u32 i = 0; i < n; ++i) {
            std::memcpy(d + 2 * i, &colours[s[i]], 2);
        }
    }
    void Fill(u8* d, u8 v, u32 n) const {
        const u16 c = colours[v];
        // Four pixels fit in eight bytes, so a run of 6 is one pattern and two single pixels.
        const u64 pattern = 0x0001000100010001ull * c;
        u32 i = 0;
        for (; i + 4 <= n; i += 4) {
            std::memcpy(d + 2 * i, &pattern, 8);
        }
        for (; i < n; ++i) {
            std::memcpy(d + 2 * i, &c, 2);
        }
    }
};

// Each colour as blue, green, red in the low three bytes of a word: every pixel but a run's last
// is written as four bytes, the fourth overwritten by the next pixel.
struct Writer24 {
    static constexpr int kBytes = 3;
    const u32* colours;
    void Literal(u8* d, const u8* s, u32 n) const {
        if (n == 0) {
            return;
        }
        // The last pixel is left out of the loop because a four-byte write there would spill into
        // the pixel after the run, which may be background, outside the clip or past the end of
        // the surface.
        for (u32 i = 0; i + 1 < n; ++i, d += 3) {
            std::memcpy(d, &colours[s[i]], 4);
        }
        const u32 c = colours[s[n - 1]];
        std::memcpy(d, &c, 2);
        d[2] = static_cast<u8>(c >> 16);
    }
    void Fill(u8* d, u8 v, u32 n) const {
        const u32 c = colours[v];
        u32 i = 0;
        // With bytes B, G, R in c, the words lie in memory as BGRB, GRBG and RGBR. The top byte of
        // c must be zero, or it would mix into the neighbouring colour bytes.
        if (n >= 4) {
            // Four pixels are twelve bytes: three words.
            const u32 words[3] = {c | (c << 24), (c >> 8) | (c << 16), (c >> 16) | (c << 8)};
            for (; i + 4 <= n; i += 4, d += 12) {
                std::memcpy(d, words, 12);
            }
        }
        for (; i < n; ++i, d += 3) {
            std::memcpy(d, &c, 2);
            d[2] = static_cast<u8>(c >> 16);
        }
    }
};

// The frame lies wholly inside the surface: rows are decoded run by run, with no edge tests.
template <class W>
void DecodeWhole(const W& w, const u8* src, u8* dst, i32 stride, u32 width, u32 height) {
    // The stride counts pixels, not bytes, hence the factor.
    const size_t rowBytes = static_cast<size_t>(stride) * W::kBytes;
    for (u32 row = 0; row < height; ++row, dst += rowBytes) {
        u8* d = dst;
        u32 x = 0;
        while (x < width) {
            u32 n = *src++;
            if (n) {
                w.Literal(d, src, n);
                src += n;
            } else {
                n = src[0];
                const u8 v = src[1];
                src += 2;
                // Index 0 is transparent in a fill run alone; a 0 inside a literal run is drawn as
                // a colour. The skipped run must still advance d and x below.
                if (v) {
                    w.Fill(d, v, n);
                }
            }
            d += n * W::kBytes;
            x += n;
        }
    }
}

// Skips one row of runs.
inline const u8* SkipRow(const u8* src, u32 width) {
    // A literal run takes 1 + n bytes and a fill run 3. For width 10, a literal of 3 and a fill of
    // 7 move src by 4 and then 3 bytes.
    u32 x = 0;
    while (x < width) {
        const u32 n = *src;
        if (n) {
            src += 1 + n;
            x += n;
        } else {
            x += src[1];
            src += 3;
        }
    }
    return src;
}

// The frame at (fx, fy) within the visible rectangle vis (inclusive, inside the surface); runs
// that cross an edge are split there, transparent runs only advance.
template <class W>
void DecodeClipped(const W& w, const u8* src, u8* pixels, i32 stride, i64 fx, i64 fy, u32 width,
                   u32 height, const RECT& vis) {
    for (u32 row = 0; row < height; ++row) {
        const i64 sy = fy + row;
        if (sy > vis.bottom) {
            return;
        }
        // Coded rows differ in length, so a row above the visible part has to be walked to find
        // the next one. Below the bottom edge nothing more is needed and the decoding stops.
        if (sy < vis.top) {
            src = SkipRow(src, width);
            continue;
        }
        u8* line = pixels + static_cast<size_t>(sy) * stride * W::kBytes;
        u32 x = 0;
        while (x < width) {
            u32 n = *src++;
            const u8* literal = nullptr;
            u8 v = 0;
            if (n) {
                literal = src;
                src += n;
            } else {
                n = src[0];
                v = src[1];
                src += 2;
            }
            // A run of 8 starting at -5 with vis.left 0 gives first 0 and last 2: three pixels,
            // read from offset 5 of the literal. A run wholly outside gives first > last and is
            // passed over.
            const i64 start = fx + x;
            const i64 first = std::max<i64>(start, vis.left);
            const i64 last = std::min<i64>(start + n - 1, vis.right);
            if (first <= last && (literal || v)) {
                u8* d = line + static_cast<size_t>(first) * W::kBytes;
                const u32 count = static_cast<u32>(last - first + 1);
                if (literal) {
                    w.Literal(d, literal + (first - start), count);
                } else {
                    w.Fill(d, v, count);
                }
            }
            x += n;
        }
    }
}

// The edges are worked out here from position and size in 64 bits. A sprite wholly inside vis
// needs no edge tests; otherwise each run is cut to vis.
template <class W> void Blit(const W& w, const Sprite& s, const u8* src, const RECT& vis) {
    GGraphPrimitive* surface = s.surface;
    const i64 left = s.x, top = s.y;
    const i64 right = left + s.width - 1, bottom = top + s.height - 1;
    if (left >= vis.left && right <= vis.right && top >= vis.top && bottom <= vis.bottom) {
        u8* dst =
            surface->pixels +
            (static_cast<size_t>(top) * surface->width + static_cast<size_t>(left)) * W::kBytes;
        DecodeWhole(w, src, dst, surface->width, s.width, s.height);
    } else {
        DecodeClipped(w, src, surface->pixels, surface->width, left, top, s.width, s.height, vis);
    }
}

} // namespace

// ---- Sprite -------------------------------------------------------------------------------------

Sprite::Sprite() = default;

// The surface is stored without choosing draw. Draw() does not need that pointer, as DrawWithin
// reads the depth from the surface.
Sprite::Sprite(const Gef* gef, GGraphPrimitive* target) {
    SetImage(gef);
    surface = target;
    frame = 0;
}

Sprite::~Sprite() = default;

// The sprite keeps using the image after this call, so the Gef must outlive it. Without image data
// frameCount becomes 0 and DrawWithin returns early. The frame number and the right and bottom
// edges are not touched here; SetFrame, SetX and SetY set them.
void Sprite::SetImage(const Gef* gef) {
    if (!gef || !gef->GetData()) {
        image = nullptr;
        data = nullptr;
        offsets = nullptr;
        frameData = nullptr;
        palette = nullptr;
        frameCount = 0;
        x = y = 0;
        width = height = 0;
        return;
    }
    image = gef;
    data = gef->GetData();
    offsets = gef->GetFrameOffsets();
    frameData = gef->GetFrameData();
    palette = gef->GetPalette();
    frameCount = gef->GetFrameCount();
    x = gef->GetX();
    y = gef->GetY();
    width = static_cast<i32>(gef->GetWidth());
    height = static_cast<i32>(gef->GetHeight());
}

void Sprite::SetSurface(GGraphPrimitive* target) {
    surface = target;
    if (!target) {
        return;
    }
    // The chosen method is called through draw by DrawOnMapView. A null target or another depth
    // leaves the earlier choice in place.
    switch (target->BytesPerPixel()) {
    case 1:
        draw = &Sprite::BlitClipped8;
        break;
    case 2:
        draw = &Sprite::BlitClipped16;
        break;
    case 3:
        draw = &Sprite::BlitClipped24;
        break;
    default:
        break;
    }
}

// The rectangle is copied into the sprite and clip points at that copy. SetClip keeps the caller's
// pointer instead, so that rectangle must stay valid, and later changes to it take effect at the
// next draw.
void Sprite::SetClipRect(i32 left, i32 top, i32 r, i32 b) {
    clipRect = RECT{left, top, r, b};
    clip = &clipRect;
}

void Sprite::SetClip(const RECT* rectangle) {
    clip = rectangle;
}

// The right edge is inclusive: x 100 with width 32 gives 131. It is not recomputed when the width
// changes later.
void Sprite::SetX(i32 value) {
    x = value;
    right = value + width - 1;
}

void Sprite::SetY(i32 value) {
    y = value;
    bottom = value + height - 1;
}

void Sprite::Draw() {
    DrawWithin(clip);
}

void Sprite::Draw24() {
    DrawWithin(clip);
}

void Sprite::BlitDirect8() {
    DrawWithin(nullptr);
}
void Sprite::BlitDirect16() {
    DrawWithin(nullptr);
}
void Sprite::BlitDirect24() {
    DrawWithin(nullptr);
}
void Sprite::BlitClipped8() {
    DrawWithin(clip);
}
void Sprite::BlitClipped16() {
    DrawWithin(clip);
}
void Sprite::BlitClipped24() {
    DrawWithin(clip);
}

void Sprite::DrawWithin(const RECT* rectangle) {
    if (!surface || !surface->pixels || !offsets || !frameData || frame >= frameCount ||
        width <= 0 || height <= 0 || surface->width <= 0 || surface->height <= 0) {
        return;
    }
    const i32 bytes = surface->BytesPerPixel();
    // An 8-bit surface takes the indexes as they are, so a palette is required just for the deeper
    // ones.
    if (bytes < 1 || bytes > 3 || (bytes > 1 && (!palette || !image))) {
        return;
    }
    // The visible part starts as the whole surface and the clip can only shrink it. On a 640 x 480
    // surface a clip of (0, 0, 639, 351) lowers the bottom from 479 to 351, while a clip larger
    // than the surface changes nothing.
    RECT vis{0, 0, surface->width - 1, surface->height - 1};
    if (rectangle) {
        vis.left = std::max(vis.left, rectangle->left);
        vis.top = std::max(vis.top, rectangle->top);
        vis.right = std::min(vis.right, rectangle->right);
        vis.bottom = std::min(vis.bottom, rectangle->bottom);
    }
    // Summed in 64 bits so that a position near the end of the 32-bit range does not overflow.
    const i64 r = static_cast<i64>(x) + width - 1;
    const i64 b = static_cast<i64>(y) + height - 1;
    if (vis.left > vis.right || vis.top > vis.bottom || y > vis.bottom || x > vis.right ||
        b < vis.top || r < vis.left) {
        return;
    }
    const u8* src = frameData + offsets[frame];
    if (bytes == 1) {
        Blit(Writer8{}, *this, src, vis);
    } else if (bytes == 2) {
        // The image's palette packed by the display's pixel layout.
        const GSISurface& target = surface->surface;
        const u32 code = target.display ? target.display->PixelFormatCode : 0;
        Blit(Writer16{image->GetColours16(code)}, *this, src, vis);
    } else {
        Blit(Writer24{image->GetColours24()}, *this, src, vis);
    }
}

// ---- GSpriteComponents ------------------------------------------------------------------------

GSpriteComponents::~GSpriteComponents() {
    Free();
    pack.Close();
}

void GSpriteComponents::Free() {
    // Sprites refer to their images, so each is deleted before its Gef. The count goes back to 0,
    // which lets Load, LoadOne and the destructor call this on an empty set.
    for (i32 i = 0; i < count; ++i) {
        delete sprites[i];
        delete gefs[i];
    }
    delete[] sprites;
    delete[] gefs;
    sprites = nullptr;
    gefs = nullptr;
    count = 0;
}

void GSpriteComponents::Load(const char* path) {
    Free();
    const i32 entries = pack.Open(path);
    if (entries <= 0) {
        pack.Close();
        return;
    }
    gefs = new Gef*[entries];
    sprites = new Sprite*[entries];
    // Each entry gets a sprite even when its image has no data, so sprite numbers keep matching
    // pack entries; such a sprite draws nothing.
    for (i32 i = 0; i < entries; ++i) {
        gefs[i] = new Gef;
        gefs[i]->LoadFromPack(pack, static_cast<u32>(i));
        sprites[i] = new Sprite;
        sprites[i]->SetImage(gefs[i]);
        sprites[i]->SetFrame(0);
    }
    count = entries;
    pack.Close();
}

void GSpriteComponents::LoadOne(const char* path, u32 index) {
    Free();
    const i32 entries = pack.Open(path);
    // A negative result from Open ends here without a log line. An opened pack that is too small,
    // even one with 0 entries, goes on to the check below and is logged.
    if (entries < 0) {
        pack.Close();
        return;
    }
    if (index >= static_cast<u32>(entries)) {
        WriteLogLine("errorlog.txt",
                     (std::string("No entry ") + std::to_string(index) + " in pack " +
                      (path ? path : "") + ".")
                         .c_str(),
                     0);
        pack.Close();
        return;
    }
    // The set holds one sprite, reached as index 0 and not by its number in the pack.
    gefs = new Gef*[1];
    sprites = new Sprite*[1];
    gefs[0] = new Gef;
    gefs[0]->LoadFromPack(pack, index);
    sprites[0] = new Sprite;
    sprites[0]->SetImage(gefs[0]);
    sprites[0]->SetFrame(0);
    count = 1;
    pack.Close();
}

Sprite* GSpriteComponents::GetSprite(i32 i) const {
    return (sprites && i >= 0 && i < count) ? sprites[i] : nullptr;
}

Gef* GSpriteComponents::GetGef(i32 i) const {
    return (gefs && i >= 0 && i < count) ? gefs[i] : nullptr;
}

// Reaches the sprites loaded at this moment; those made by a later Load or LoadOne need another
// call.
void GSpriteComponents::SetSurface(GGraphPrimitive* target) {
    for (i32 i = 0; i < count; ++i) {
        sprites[i]->SetSurface(target);
    }
}

// ---- FixedSprite ------------------------------------------------------------------------------

void DrawOnMapView(Sprite& sprite, const MapView* view, i32 mapX, i32 mapY, bool toPanel) {
    if (!view) {
        return;
    }
    // Map 500 with the view at 420 gives screen x 80. SetX and SetY also refresh the right and
    // bottom edges, which the panel test below reads, so they come first.
    sprite.SetX(mapX - view->GetViewX());
    sprite.SetY(mapY - view->GetViewY());
    const RECT* panel = view->GetMapPanelRect();
    if (!panel || !(RectContains(*panel, sprite.GetX(), sprite.GetY()) ||
                    RectContains(*panel, sprite.GetRight(), sprite.GetBottom()))) {
        return;
    }
    // With toPanel the panel itself is the clip and the sprite's own clip is ignored. Otherwise
    // the method picked by SetSurface draws with the sprite's own clip, and nothing is drawn if
    // none was picked.
    if (toPanel) {
        sprite.DrawWithin(panel);
    } else if (sprite.draw) {
        (sprite.*sprite.draw)();
    }
}

void FixedSprite::Draw() {
    DrawOnMapView(*this, world, mapX, mapY, true);
}

void FixedSprite::Draw24() {
    Draw();
}

void FixedSprite::DrawClipped() {
    DrawOnMapView(*this, world, mapX, mapY, false);
}
