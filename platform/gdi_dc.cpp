// GDI memory device contexts and DIB sections: CreateCompatibleDC, CreateDIBSection, SelectObject,
// DeleteObject and DeleteDC. A memory DC draws into the pixels of the bitmap selected into it.
#include "platform/gdi.h"

#include <cstring>
#include <new>

namespace {

// The bitmap a memory DC holds before the program selects its own: no pixels.
HGDIOBJ DefaultBitmap() {
    // One pixel-less bitmap is created on the first call and shared by every memory DC. Its stock
    // flag makes SelectObject skip the one-DC rule for it and DeleteObject leave it alive.
    static GdiBitmap* bitmap = [] {
        auto* b = new GdiBitmap;
        b->stock = true;
        return b;
    }();
    return bitmap;
}

void TargetFromBitmap(HDC dc, const GdiBitmap* bitmap) {
    GdiTarget& t = dc->target;
    // Clearing first means a bitmap without pixels leaves nothing of the previously selected one's
    // pointers behind.
    t = GdiTarget{};
    if (bitmap == nullptr || bitmap->bits == nullptr) {
        return;
    }
    t.bits = bitmap->bits;
    t.width = bitmap->width;
    t.height = bitmap->height;
    t.pitch = bitmap->pitch;
    t.bitsPerPixel = bitmap->bitsPerPixel;
    t.redMask = bitmap->redMask;
    t.greenMask = bitmap->greenMask;
    t.blueMask = bitmap->blueMask;
    // The target borrows the bitmap's colour table and pixels rather than copying them, so the
    // bitmap must outlive its selection; DeleteObject refuses one that is still selected. With a
    // null palette, text drawing treats an 8-bit index as a grey level.
    t.palette = bitmap->colors.empty() ? nullptr : bitmap->colors.data();
}

} // namespace

GdiBitmap::~GdiBitmap() {
    if (ownsBits) {
        delete[] bits;
    }
}

HDC CreateCompatibleDC(HDC) {
    HDC dc = new HDC__(HDC__::Memory);
    dc->bitmap = DefaultBitmap();
    return dc;
}

BOOL DeleteDC(HDC dc) {
    if (dc == nullptr || dc->kind != HDC__::Memory) {
        return FALSE;
    }
    // Unlinking the bitmap lets it be selected elsewhere or deleted later; this function does not
    // delete it.
    if (dc->bitmap != nullptr && dc->bitmap->kind == HGDIOBJ__::Bitmap) {
        static_cast<GdiBitmap*>(dc->bitmap)->selectedInto = nullptr;
    }
    delete dc;
    return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    if (bits != nullptr) {
        *bits = nullptr;
    }
    if (info == nullptr || section != nullptr ||
        (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int depth = h.biBitCount;
    const LONG width = h.biWidth;
    const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // The size limits bound the allocation: at most 16384 x 3 = 49152 bytes a row, and 805,306,368
    // bytes in all.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 ||
        (depth != 8 && depth != 16 && depth != 24) || width <= 0 || height <= 0 || width > 16384 ||
        height > 16384) {
        return nullptr;
    }
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && depth == 16)) {
        return nullptr;
    }
    if (h.biHeight > 0) {
        // Only top-down sections are made: rows follow each other from the top.
        return nullptr;
    }
    const int bytes = depth / 8;
    // Rows are packed with no padding: 5 pixels at 24 bits take 15 bytes.
    const size_t pitch = static_cast<size_t>(width) * bytes;
    auto* bitmap = new GdiBitmap;
    // The pixels start zeroed, and a failed allocation yields null here instead of an exception.
    bitmap->bits = new (std::nothrow) BYTE[pitch * height]();
    if (bitmap->bits == nullptr) {
        delete bitmap;
        return nullptr;
    }
    bitmap->ownsBits = true;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pitch = static_cast<int>(pitch);
    bitmap->bitsPerPixel = depth;
    if (depth == 16) {
        if (h.biCompression == BI_BITFIELDS) {
            DWORD masks[3];
            // With BI_BITFIELDS, the three channel masks occupy the place of the colour table, in
            // red, green, blue order.
            std::memcpy(masks, info->bmiColors, sizeof(masks));
            bitmap->redMask = masks[0];
            bitmap->greenMask = masks[1];
            bitmap->blueMask = masks[2];
        } else {
            // Plain 16-bit pixels hold five bits a channel, so white is 0x7FFF.
            bitmap->redMask = 0x7C00;
            bitmap->greenMask = 0x03E0;
            bitmap->blueMask = 0x001F;
        }
    } else if (depth == 8) {
        // The table has 256 entries whatever the header says, because NearestEntry scans that
        // many. A biClrUsed of 16 fills the first 16 and leaves 240 black; 0 or 300 reads 256.
        bitmap->colors.resize(256);
        const DWORD used = h.biClrUsed == 0 || h.biClrUsed > 256 ? 256 : h.biClrUsed;
        for (DWORD i = 0; i < used; ++i) {
            const RGBQUAD& q = info->bmiColors[i];
            bitmap->colors[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
        }
    }
    if (bits != nullptr) {
        *bits = bitmap->bits;
    }
    return bitmap;
}

// Returns the object being replaced, so that a caller can select it again later; doing so is what
// releases its own bitmap for DeleteObject.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (dc == nullptr || object == nullptr) {
        return nullptr;
    }
    switch (object->kind) {
    case HGDIOBJ__::Bitmap: {
        // Only a memory DC takes a bitmap, and a bitmap is in one DC at a time.
        if (dc->kind != HDC__::Memory) {
            return nullptr;
        }
        auto* bitmap = static_cast<GdiBitmap*>(object);
        // Selecting a bitmap again into the DC that already holds it is allowed.
        if (bitmap->selectedInto != nullptr && bitmap->selectedInto != dc && !bitmap->stock) {
            return nullptr;
        }
        HGDIOBJ previous = dc->bitmap;
        // When the same bitmap is selected again, its link must not be cleared.
        if (previous != nullptr && previous != object) {
            static_cast<GdiBitmap*>(previous)->selectedInto = nullptr;
        }
        if (!bitmap->stock) {
            bitmap->selectedInto = dc;
        }
        dc->bitmap = object;
        TargetFromBitmap(dc, bitmap);
        return previous;
    }
    case HGDIOBJ__::Font: {
        // No font selected means the stock system font.
        HGDIOBJ previous = dc->font != nullptr ? dc->font : GetStockObject(SYSTEM_FONT);
        dc->font = object;
        return previous;
    }
    case HGDIOBJ__::Brush:
    case HGDIOBJ__::Pen:
        // Nothing the game draws uses brushes or pens; they are accepted and ignored.
        return object;
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == nullptr) {
        return FALSE;
    }
    if (object->stock) {
        return TRUE;
    }
    if (object->kind == HGDIOBJ__::Bitmap && static_cast<GdiBitmap*>(object)->selectedInto) {
        return FALSE;
    }
    // Destruction goes through the virtual destructor, so a font also leaves liveFonts; a DC still
    // holding it then draws with the system font.
    delete object;
    return TRUE;
}
