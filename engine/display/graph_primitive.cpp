// The drawing surface: creation, locking, the per-depth primitives, shapes, copies and the
// palette calls. Every primitive clips to the surface, so nothing is written outside its pixels.
#include "engine/display/graph_primitive.h"

#include <algorithm>
#include <cstring>

// The screens come before the display, so that at exit the display object goes first and the
// screens' destructors then only forget what it took with it.
GGraphPrimitive screen8;
GGraphPrimitive screen16;
GGraphPrimitive screen24;
// Globals in one source file are destroyed in reverse order of definition, so the exit order
// depends on this line staying below the three screens.
GSI display;

// A new object has no pixels and an empty primitive table, so drawing calls do nothing until one
// of the Create methods succeeds.
GGraphPrimitive::GGraphPrimitive()
    : pixels(nullptr), width(0), height(0), penIndex(0), clearIndex(0), packedPen(0),
      packedClear(0), locked(0), putPixelFn(nullptr), hLineFn(nullptr), vLineFn(nullptr),
      saveBmpFn(nullptr), clearFn(nullptr), setClearColorFn(nullptr), setColorFn(nullptr),
      loadImageFn(nullptr) {}

GGraphPrimitive::~GGraphPrimitive() {
    Release();
}

// ---- creation -----------------------------------------------------------------------------------

namespace {

// A full-screen surface made by one of GSISurface's creators, with its palette attached.
bool CreateScreen(GGraphPrimitive& g, GSI* d, int (GSISurface::*create)(GSI*)) {
    // Release leaves pixels null and nothing below sets it, so a new full-screen surface draws
    // nothing until one of the lock methods fetches an address.
    g.Release();
    // The creators return 0 on success. On failure the size stays 0 and the primitive table stays
    // empty, as Release left them.
    if ((g.surface.*create)(d) != 0) {
        return false;
    }
    g.surface.AttachPalette();
    g.width = g.surface.width;
    g.height = g.surface.height;
    // This must follow the creator, because the choice depends on surface.bytesPerPixel.
    g.SelectPrimitives();
    return true;
}

} // namespace

bool GGraphPrimitive::CreateFlipChain(GSI* d) {
    return CreateScreen(*this, d, &GSISurface::CreateFlipChain);
}

bool GGraphPrimitive::CreatePrimary(GSI* d) {
    return CreateScreen(*this, d, &GSISurface::CreatePrimary);
}

bool GGraphPrimitive::CreateDib(GSI* d, int w, int h) {
    Release();
    if (surface.CreateDib(d, SIZE{w, h}) != 0) {
        return false;
    }
    // Unlike the full-screen surfaces, a DIB gets its address here, so it can be drawn on without
    // a Lock first.
    pixels = surface.pixels;
    width = w;
    height = h;
    SelectPrimitives();
    return true;
}

// Pen, clear colour and palette indexes survive a release, so a surface created again draws with
// the colours set before. Clearing the table turns the dispatching methods into no-ops.
void GGraphPrimitive::Release() {
    surface.Destroy();
    pixels = nullptr;
    width = 0;
    height = 0;
    locked = 0;
    putPixelFn = nullptr;
    hLineFn = nullptr;
    vLineFn = nullptr;
    saveBmpFn = nullptr;
    clearFn = nullptr;
    setClearColorFn = nullptr;
    setColorFn = nullptr;
    loadImageFn = nullptr;
}

// Fills the table by depth, so the drawing calls need no depth test of their own. It does not
// empty the table first; the Create methods rely on Release for that.
void GGraphPrimitive::SelectPrimitives() {
    switch (surface.bytesPerPixel) {
    case 1:
        putPixelFn = &GGraphPrimitive::PutPixel8;
        hLineFn = &GGraphPrimitive::HLine8;
        vLineFn = &GGraphPrimitive::VLine8;
        saveBmpFn = &GGraphPrimitive::SaveBmp8;
        clearFn = &GGraphPrimitive::Clear8;
        // At one byte per pixel the RGB setters just store the triples. Pixels and clears take
        // their values from penIndex and clearIndex, set by SetColorIndex and SetClearIndex.
        setClearColorFn = &GGraphPrimitive::SetClearColorRgb;
        setColorFn = &GGraphPrimitive::SetColorRgb;
        loadImageFn = &GGraphPrimitive::LoadGef8;
        break;
    case 2:
        putPixelFn = &GGraphPrimitive::PutPixel16;
        hLineFn = &GGraphPrimitive::HLine16;
        vLineFn = &GGraphPrimitive::VLine16;
        saveBmpFn = &GGraphPrimitive::SaveBmp16;
        clearFn = &GGraphPrimitive::Clear16;
        setClearColorFn = &GGraphPrimitive::SetClearColorRgb16;
        setColorFn = &GGraphPrimitive::SetColorRgb16;
        // There is no image loader for this depth, so LoadImage does nothing on a 16-bit surface.
        loadImageFn = nullptr;
        // The layout may differ from the one the colours were packed for.
        packedPen = surface.PackColor(&pen);
        packedClear = surface.PackColor(&clear);
        break;
    case 3:
        putPixelFn = &GGraphPrimitive::PutPixel24;
        hLineFn = &GGraphPrimitive::HLine24;
        vLineFn = &GGraphPrimitive::VLine24;
        saveBmpFn = &GGraphPrimitive::SaveBmp24;
        clearFn = &GGraphPrimitive::Clear24;
        setClearColorFn = &GGraphPrimitive::SetClearColorRgb;
        setColorFn = &GGraphPrimitive::SetColorRgb;
        loadImageFn = &GGraphPrimitive::LoadGef24;
        break;
    // For another depth the table keeps its contents, which are null pointers after the Release in
    // each Create method.
    default:
        break;
    }
}

// ---- frame and locking --------------------------------------------------------------------------

void GGraphPrimitive::Lock() {
    locked = 1;
    surface.locked = 1;
    if (surface.lock != nullptr) {
        (surface.*surface.lock)();
    }
    // Copied after the lock call has run, because the primitives draw through this member and not
    // through surface.pixels.
    pixels = surface.pixels;
}

void GGraphPrimitive::Unlock() {
    locked = 0;
    surface.locked = 0;
    if (surface.unlock != nullptr) {
        (surface.*surface.unlock)();
    }
}

// LockFront and LockBack pick the buffer by the address they leave in surface.pixels. Later
// drawing goes to that address until another lock replaces it.
void GGraphPrimitive::LockFront() {
    locked = 1;
    surface.locked = 1;
    surface.LockFront();
    pixels = surface.pixels;
}

void GGraphPrimitive::LockBack() {
    locked = 1;
    surface.locked = 1;
    surface.LockBack();
    pixels = surface.pixels;
}

void GGraphPrimitive::UnlockFront() {
    locked = 0;
    surface.locked = 0;
    surface.UnlockFront();
}

void GGraphPrimitive::UnlockBack() {
    locked = 0;
    surface.locked = 0;
    surface.UnlockBack();
}

// This does not refresh pixels; the address is read again at the next lock.
void GGraphPrimitive::Flip() {
    surface.Flip();
}

// ---- the primitive table ------------------------------------------------------------------------

void GGraphPrimitive::PutPixel(int x, int y) {
    // The pointer is null before creation, after Release, and for a depth that has no such
    // primitive. The other dispatchers follow the same rule.
    if (putPixelFn != nullptr) {
        (this->*putPixelFn)(x, y);
    }
}

void GGraphPrimitive::HLine(int x0, int x1, int y) {
    if (hLineFn != nullptr) {
        (this->*hLineFn)(x0, x1, y);
    }
}

void GGraphPrimitive::VLine(int y0, int y1, int x) {
    if (vLineFn != nullptr) {
        (this->*vLineFn)(y0, y1, x);
    }
}

void GGraphPrimitive::SaveBmp(const char* path) {
    if (saveBmpFn != nullptr) {
        (this->*saveBmpFn)(path);
    }
}

void GGraphPrimitive::Clear() {
    if (clearFn != nullptr) {
        (this->*clearFn)();
    }
}

void GGraphPrimitive::SetClearColor(u8 r, u8 g, u8 b) {
    if (setClearColorFn != nullptr) {
        (this->*setClearColorFn)(r, g, b);
    }
}

void GGraphPrimitive::SetColor(u8 r, u8 g, u8 b) {
    if (setColorFn != nullptr) {
        (this->*setColorFn)(r, g, b);
    }
}

void GGraphPrimitive::LoadImage(const char* path) {
    if (loadImageFn != nullptr) {
        (this->*loadImageFn)(path);
    }
}

// ---- pixels -------------------------------------------------------------------------------------

namespace {

// A horizontal span clipped to a surface; false when nothing of it is inside.
bool ClipSpan(int* a, int* b, int limit) {
    // Both ends are inclusive, so the last valid position is limit - 1. With limit 640, the span
    // -5..700 becomes 0..639, while 640..700 is refused. The vertical primitives pass rows and the
    // height instead.
    if (*b < *a || *b < 0 || *a >= limit) {
        return false;
    }
    *a = std::max(*a, 0);
    *b = std::min(*b, limit - 1);
    return true;
}

} // namespace

void GGraphPrimitive::PutPixel8(int x, int y) {
    // The bounds test comes before the address is formed, so the conversion to size_t below sees
    // no negative coordinate.
    if (pixels == nullptr || x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    // Rows are addressed as width pixels with no padding between them. At width 640, pixel (3, 2)
    // is element 2 * 640 + 3 = 1283; the deeper primitives multiply that by 2 or 3 bytes.
    pixels[static_cast<size_t>(y) * width + x] = penIndex;
}

void GGraphPrimitive::PutPixel16(int x, int y) {
    if (pixels == nullptr || x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    u8* p = pixels + (static_cast<size_t>(y) * width + x) * 2;
    // Copying bytes avoids treating the u8 buffer as an array of u16, so no alignment is assumed.
    std::memcpy(p, &packedPen, 2);
}

void GGraphPrimitive::PutPixel24(int x, int y) {
    if (pixels == nullptr || x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    u8* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
    // Pixels are stored blue first, then green, then red; Clear24 and the other 24-bit primitives
    // keep the same order.
    p[0] = pen.blue;
    p[1] = pen.green;
    p[2] = pen.red;
}

void GGraphPrimitive::HLine8(int x0, int x1, int y) {
    if (pixels == nullptr || y < 0 || y >= height || !ClipSpan(&x0, &x1, width)) {
        return;
    }
    // The + 1 counts the inclusive right end: 2..5 writes four bytes.
    std::memset(pixels + static_cast<size_t>(y) * width + x0, penIndex,
                static_cast<size_t>(x1 - x0 + 1));
}

void GGraphPrimitive::HLine16(int x0, int x1, int y) {
    if (pixels == nullptr || y < 0 || y >= height || !ClipSpan(&x0, &x1, width)) {
        return;
    }
    u8* p = pixels + (static_cast<size_t>(y) * width + x0) * 2;
    for (int x = x0; x <= x1; ++x, p += 2) {
        std::memcpy(p, &packedPen, 2);
    }
}

void GGraphPrimitive::HLine24(int x0, int x1, int y) {
    if (pixels == nullptr || y < 0 || y >= height || !ClipSpan(&x0, &x1, width)) {
        return;
    }
    u8* p = pixels + (static_cast<size_t>(y) * width + x0) * 3;
    for (int x = x0; x <= x1; ++x, p += 3) {
        p[0] = pen.blue;
        p[1] = pen.green;
        p[2] = pen.red;
    }
}

void GGraphPrimitive::VLine8(int y0, int y1, int x) {
    if (pixels == nullptr || x < 0 || x >= width || !ClipSpan(&y0, &y1, height)) {
        return;
    }
    for (int y = y0; y <= y1; ++y) {
        pixels[static_cast<size_t>(y) * width + x] = penIndex;
    }
}

void GGraphPrimitive::VLine16(int y0, int y1, int x) {
    if (pixels == nullptr || x < 0 || x >= width || !ClipSpan(&y0, &y1, height)) {
        return;
    }
    for (int y = y0; y <= y1; ++y) {
        std::memcpy(pixels + (static_cast<size_t>(y) * width + x) * 2, &packedPen, 2);
    }
}

void GGraphPrimitive::VLine24(int y0, int y1, int x) {
    if (pixels == nullptr || x < 0 || x >= width || !ClipSpan(&y0, &y1, height)) {
        return;
    }
    for (int y = y0; y <= y1; ++y) {
        u8* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
        p[0] = pen.blue;
        p[1] = pen.green;
        p[2] = pen.red;
    }
}

void GGraphPrimitive::Clear8() {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    std::memset(pixels, clearIndex, static_cast<size_t>(width) * height);
}

void GGraphPrimitive::Clear16() {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const size_t count = static_cast<size_t>(width) * height;
    u8* p = pixels;
    for (size_t i = 0; i < count; ++i, p += 2) {
        std::memcpy(p, &packedClear, 2);
    }
}

void GGraphPrimitive::Clear24() {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    u8* row = pixels;
    // Just the first row is built pixel by pixel. It must be complete before the loop below copies
    // it to the remaining rows, which is why that loop starts at 1.
    for (int x = 0; x < width; ++x) {
        row[x * 3 + 0] = clear.blue;
        row[x * 3 + 1] = clear.green;
        row[x * 3 + 2] = clear.red;
    }
    for (int y = 1; y < height; ++y) {
        std::memcpy(pixels + y * rowBytes, row, rowBytes);
    }
}

// ---- colours ------------------------------------------------------------------------------------

void GGraphPrimitive::SetClearColorRgb(u8 r, u8 g, u8 b) {
    clear = ColorTriple(r, g, b);
}

void GGraphPrimitive::SetClearColorRgb16(u8 r, u8 g, u8 b) {
    // The triple is kept beside the packed value so that SelectPrimitives can pack it again for a
    // newly created surface.
    clear = ColorTriple(r, g, b);
    packedClear = surface.PackColor(&clear);
}

void GGraphPrimitive::SetColorRgb(u8 r, u8 g, u8 b) {
    pen = ColorTriple(r, g, b);
}

void GGraphPrimitive::SetColorRgb16(u8 r, u8 g, u8 b) {
    // GDI text takes its colour from this triple, while the 16-bit primitives use the packed
    // value, so both must be updated together.
    pen = ColorTriple(r, g, b);
    packedPen = surface.PackColor(&pen);
}

void GGraphPrimitive::SetColorIndex(u8 index) {
    penIndex = index;
}

void GGraphPrimitive::SetClearIndex(u8 index) {
    clearIndex = index;
}

// ---- shapes -------------------------------------------------------------------------------------

void GGraphPrimitive::Line(int x0, int y0, int x1, int y1) {
    // Steps one pixel at a time along the longer axis and lets e decide when to move along the
    // shorter one. From (0, 0) to (4, 2) it draws (0, 0), (1, 0), (2, 1), (3, 1) and finally (4,
    // 2).
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    int x = x0;
    int y = y0;
    int e = 0;
    // The inequality test matters: the loop body runs before x is compared with x1, so equal ends
    // would step past the stop value. A single point skips both branches.
    if (dy <= dx && x0 != x1) {
        do {
            PutPixel(x, y);
            x += sx;
            e += 2 * dy;
            // e is the accumulated error scaled by 2 * dx. The strict comparison keeps the old row
            // on an exact half.
            if (e > dx) {
                y += sy;
                e -= 2 * dx;
            }
        } while (x != x1);
    } else if (dy > dx && y0 != y1) {
        do {
            PutPixel(x, y);
            y += sy;
            e += 2 * dx;
            if (e > dy) {
                x += sx;
                e -= 2 * dy;
            }
        } while (y != y1);
    }
    // The loops stop before the end point, so it is drawn here.
    PutPixel(x1, y1);
}

void GGraphPrimitive::Rectangle(const RECT& rect) {
    HLine(rect.left, rect.right, rect.top);
    VLine(rect.top, rect.bottom, rect.left);
    HLine(rect.left, rect.right, rect.bottom);
    VLine(rect.top, rect.bottom, rect.right);
}

void GGraphPrimitive::FillRect(const RECT& rect) {
    // Rows outside the surface draw nothing, so only the visible ones are visited.
    const int top = std::max<int>(rect.top, 0);
    // The bottom row belongs to the rectangle: top 10 and bottom 12 fill three rows. HLine clips
    // the columns.
    const int bottom = std::min<int>(rect.bottom, height - 1);
    for (int y = top; y <= bottom; ++y) {
        HLine(rect.left, rect.right, y);
    }
}

namespace {

// The circle recurrence from (0, r): step(x, y) is called after each step while y > x held
// before it.
template <class Step> void CircleSteps(int r, Step step) {
    // Here d holds x*x + y*y - r*r, k is what the next x step adds to it, and t = 2 * y - 1 is
    // what lowering y takes away. For r = 3 the steps are (1, 3) with d = 1, then (2, 2) with d =
    // -1.
    int y = r;
    int x = 0;
    int d = 0;
    int k = 1;
    int t = 2 * r - 1;
    while (y > x) {
        x += 1;
        d += k;
        k += 2;
        // Moves inward when that brings d closer to zero. d must be reduced before t is, since t
        // still belongs to the old y.
        if (2 * d > t) {
            y -= 1;
            d -= t;
            t -= 2;
        }
        step(x, y);
    }
}

} // namespace

void GGraphPrimitive::Circle(int cx, int cy, int r) {
    // The recurrence reports its first point at x = 1, so the four points on the axes are drawn
    // separately.
    PutPixel(cx, cy + r);
    PutPixel(cx, cy - r);
    PutPixel(cx + r, cy);
    PutPixel(cx - r, cy);
    if (r < 1) {
        return;
    }
    CircleSteps(r, [&](int x, int y) {
        // The last step can cross the diagonal. For r = 2 it ends at (2, 1), which mirrors the (1,
        // 2) already drawn, so it is skipped.
        if (y >= x) {
            PutPixel(cx + x, cy + y);
            PutPixel(cx - x, cy + y);
            PutPixel(cx + x, cy - y);
            PutPixel(cx - x, cy - y);
            // On the diagonal, swapping x and y would give the same four points again.
            if (y > x) {
                PutPixel(cx + y, cy + x);
                PutPixel(cx - y, cy + x);
                PutPixel(cx + y, cy - x);
                PutPixel(cx - y, cy - x);
            }
        }
    });
}

void GGraphPrimitive::FillCircle(int cx, int cy, int r) {
    // The steps start at x = 1 and so do not produce the centre row; it is drawn here. A negative
    // radius gives a reversed span, which HLine ignores.
    HLine(cx - r, cx + r, cy);
    if (r < 1) {
        return;
    }
    CircleSteps(r, [&](int x, int y) {
        if (y >= x) {
            HLine(cx - x, cx + x, cy + y);
            HLine(cx - x, cx + x, cy - y);
            if (y > x) {
                // Swapping the coordinates fills the rows nearer the centre, where the half-width
                // is y.
                HLine(cx - y, cx + y, cy + x);
                HLine(cx - y, cx + y, cy - x);
            }
        }
    });
}

// ---- copies -------------------------------------------------------------------------------------

void GGraphPrimitive::BlitTo(GGraphPrimitive* destination, int dx, int dy, int w, int h, int sx,
                             int sy) {
    if (destination == nullptr || pixels == nullptr || destination->pixels == nullptr) {
        return;
    }
    const int bytes = surface.bytesPerPixel;
    if (bytes < 1 || bytes != destination->surface.bytesPerPixel) {
        return;
    }
    // Clip the rectangle to both surfaces, moving source and destination together.
    if (sx < 0) {
        // Subtracting a negative sx moves the destination right by the columns cut off. With sx =
        // -3, dx = 10 and w = 20, the result is sx = 0, dx = 13 and w = 17.
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    // The same cut for the destination: dx = -4 with sx = 0 and w = 20 gives sx = 4 and w = 16. It
    // can only raise sx, so the source start stays non-negative.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    // A start beyond the right edge makes its remaining width zero or negative, and the test below
    // then rejects the copy.
    w = std::min({w, width - sx, destination->width - dx});
    h = std::min({h, height - sy, destination->height - dy});
    if (w <= 0 || h <= 0) {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(w) * bytes;
    for (int row = 0; row < h; ++row) {
        const u8* from = pixels + ((static_cast<size_t>(sy) + row) * width + sx) * bytes;
        u8* to = destination->pixels +
                 ((static_cast<size_t>(dy) + row) * destination->width + dx) * bytes;
        std::memmove(to, from, rowBytes);
    }
}

void GGraphPrimitive::CopyTo(GGraphPrimitive* destination) {
    // Copying a surface to itself is excluded because memcpy requires buffers that do not overlap.
    if (destination == nullptr || destination == this || pixels == nullptr ||
        destination->pixels == nullptr) {
        return;
    }
    const int bytes = surface.bytesPerPixel;
    if (bytes < 1 || bytes != destination->surface.bytesPerPixel || width <= 0 || height <= 0 ||
        destination->width <= 0 || destination->height <= 0) {
        return;
    }
    // The pixels are copied as one block, so rows line up only when both widths match. From
    // 640x480 to 640x400 at one byte per pixel, 256000 bytes are copied: the first 400 rows.
    const size_t mine = static_cast<size_t>(width) * height * bytes;
    const size_t theirs = static_cast<size_t>(destination->width) * destination->height * bytes;
    std::memcpy(destination->pixels, pixels, std::min(mine, theirs));
}

// ---- palette ------------------------------------------------------------------------------------

void GGraphPrimitive::SetPalette(const ColorTriple* triples) {
    surface.palette.SetAllBgr(triples);
}

void GGraphPrimitive::SetPaletteRange(const ColorTriple* triples, int first, int last) {
    surface.palette.SetRangeBgr(triples, first, last);
}

// Takes plain bytes in red, green, blue order, whereas SetPalette hands its triples to the BGR
// variant.
void GGraphPrimitive::SetPaletteRgb(const u8* rgb768) {
    surface.palette.SetAllRgb(rgb768);
}

void GGraphPrimitive::SetPaletteRangeRgb(const u8* rgb, int first, int last) {
    surface.palette.SetRangeRgb(rgb, first, last);
}

void GGraphPrimitive::ApplyPalette() {
    surface.palette.Apply();
}

// Gamma, brightness and contrast map to the palette's levels 1, 2 and 3. These setters do not call
// ApplyPalette themselves.
void GGraphPrimitive::SetGamma(int level) {
    surface.palette.SetLevel1(level);
}

void GGraphPrimitive::SetBrightness(int level) {
    surface.palette.SetLevel2(level);
}

void GGraphPrimitive::SetContrast(int level) {
    surface.palette.SetLevel3(level);
}

// Unlike SetGamma, the Add methods call ApplyPalette, after the level has changed so that the new
// value is the one applied.
void GGraphPrimitive::AddGamma(int delta) {
    surface.palette.AddLevel1(delta);
    ApplyPalette();
}

void GGraphPrimitive::AddBrightness(int delta) {
    surface.palette.AddLevel2(delta);
    ApplyPalette();
}

void GGraphPrimitive::AddContrast(int delta) {
    surface.palette.AddLevel3(delta);
    ApplyPalette();
}
