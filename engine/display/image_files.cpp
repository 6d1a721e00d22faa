// The image readers and writers of the drawing surface: one-frame image sequences decoded
// straight into the surface, the PCX tile picture, the 24-bit BMP stills and the BMP screenshot.
//
// Every file is checked before a pixel is written: an image that is larger than its surface, a
// surface of the wrong depth or without pixels, a BMP that is not 24-bit uncompressed or is
// shorter than its pixels, or a sequence whose layout does not fit its size is refused with a
// line in "errorlog.txt" and leaves the surface as it was. PCX pixel data that ends before its
// last row stops the decoding there, with a line in the log.
#include "base/bytes.h"
#include "engine/util/log.h"
#include "engine/display/gef.h"
#include "engine/display/graph_primitive.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void LogError(const std::string& text) {
    WriteLogLine("errorlog.txt", text.c_str(), 0);
}

void Refuse(const char* path, const char* reason) {
    LogError(std::string("Refused image ") + (path ? path : "") + ": " + reason + ".");
}

// Checks the surface for a reader of the given depth.
bool SurfaceFits(const GGraphPrimitive& s, int bytes, u32 width, u32 height, const char* path) {
    if (!s.pixels || s.width <= 0 || s.height <= 0) {
        Refuse(path, "the surface has no pixels");
        return false;
    }
    if (s.BytesPerPixel() != bytes) {
        Refuse(path, "the surface has another colour depth");
        return false;
    }
    if (width > static_cast<u32>(s.width) || height > static_cast<u32>(s.height)) {
        Refuse(path, "the image is larger than the surface");
        return false;
    }
    return true;
}

// Decodes frame 0 of a checked one-frame image: every run is written, fill runs of index 0 too.
template <class Put>
void DecodeFrame0(const std::vector<u8>& bytes, u8* pixels, i32 stride, int pixelBytes, Put put) {
    ByteReader in(bytes);
    const GefHeader header = GefHeader::Read(in);
    const size_t dataStart = kGefHeaderSize + 4 * static_cast<size_t>(header.frameCount);
    const u8* src = bytes.data() + dataStart + LoadU32(bytes.data() + kGefHeaderSize);
    for (u32 row = 0; row < header.height; ++row) {
        u8* d = pixels + static_cast<size_t>(row) * stride * pixelBytes;
        u32 x = 0;
        while (x < header.width) {
            u32 n = *src++;
            if (n) {
                for (u32 i = 0; i < n; ++i, d += pixelBytes) {
                    put(d, src[i]);
                }
                src += n;
            } else {
                n = src[0];
                const u8 v = src[1];
                src += 2;
                for (u32 i = 0; i < n; ++i, d += pixelBytes) {
                    put(d, v);
                }
            }
            x += n;
        }
    }
}

// Reads and checks a one-frame image for the surface; false when it is refused or unreadable.
bool ReadOneFrameImage(const GGraphPrimitive& s, int bytes, const char* path,
                       std::vector<u8>* image) {
    if (!ReadImageFile(path, image)) {
        return false; // a missing file is no error here
    }
    const char* reason = "";
    if (!Gef::Validate(image->data(), image->size(), &reason)) {
        Refuse(path, reason);
        return false;
    }
    ByteReader in(*image);
    const GefHeader header = GefHeader::Read(in);
    if (header.frameCount == 0) {
        Refuse(path, "no frame");
        return false;
    }
    return SurfaceFits(s, bytes, header.width, header.height, path);
}

// The 24-bit BMP still: width, height and the offset of its first pixel row; false when refused.
bool CheckBmp24(const GGraphPrimitive& s, int bytes, const char* path, const std::vector<u8>& file,
                u32* width, u32* height) {
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') {
        Refuse(path, "not a BMP picture");
        return false;
    }
    const i32 w = static_cast<i32>(LoadU32(&file[18]));
    const i32 h = static_cast<i32>(LoadU32(&file[22]));
    if (LoadU32(&file[14]) < 40 || LoadU16(&file[28]) != 24 || LoadU32(&file[30]) != 0) {
        Refuse(path, "not a 24-bit uncompressed BMP picture");
        return false;
    }
    if (w <= 0 || h <= 0) {
        Refuse(path, "not a bottom-up picture of positive size");
        return false;
    }
    if (!SurfaceFits(s, bytes, static_cast<u32>(w), static_cast<u32>(h), path)) {
        return false;
    }
    if (file.size() - 54 < static_cast<u64>(w) * h * 3) {
        Refuse(path, "the pixels are cut short");
        return false;
    }
    *width = static_cast<u32>(w);
    *height = static_cast<u32>(h);
    return true;
}

// Writes the 54-byte headers and the pixel rows (bottom row first) that row() fills.
template <class RowFill> void WriteBmp24(GGraphPrimitive& s, const char* path, RowFill row) {
    const bool lockedHere = !s.locked;
    if (lockedHere) {
        s.Lock();
    }
    if (s.pixels && s.width > 0 && s.height > 0) {
        std::FILE* file = crt::fopen(path, "wb");
        if (file) {
            const u32 w = static_cast<u32>(s.width), h = static_cast<u32>(s.height);
            const u32 imageBytes = w * h * 3;
            u8 header[54] = {'B', 'M'};
            StoreU32(header + 2, imageBytes + 54);
            StoreU32(header + 10, 54);
            StoreU32(header + 14, 40);
            StoreU32(header + 18, w);
            StoreU32(header + 22, h);
            StoreU16(header + 26, 1);
            StoreU16(header + 28, 24);
            StoreU32(header + 34, imageBytes);
            std::fwrite(header, 1, sizeof header, file);
            std::vector<u8> line(static_cast<size_t>(w) * 3);
            for (u32 y = h; y-- > 0;) {
                row(y, line.data());
                std::fwrite(line.data(), 1, line.size(), file);
            }
            std::fclose(file);
        }
    }
    if (lockedHere) {
        s.Unlock();
    }
}

// One channel of a 16-bit layout: where its bits lie, found once for a whole picture.
struct Channel {
    explicit Channel(u32 channelMask) : mask(channelMask) {
        if (!mask) {
            return;
        }
        while (!((mask >> shift) & 1)) {
            ++shift;
        }
        while ((mask >> (shift + bits)) & 1) {
            ++bits;
        }
    }
    // The channel of a pixel widened to 8 bits, its top bits repeated below.
    u8 Widen(u32 value) const {
        if (!mask) {
            return 0;
        }
        const u32 c = (value & mask) >> shift;
        if (bits >= 8) {
            return static_cast<u8>(c >> (bits - 8));
        }
        u32 wide = c << (8 - bits);
        if (2 * bits >= 8) {
            wide |= c >> (2 * bits - 8);
        }
        return static_cast<u8>(wide);
    }
    u32 mask;
    int shift = 0;
    int bits = 0;
};

} // namespace

// ---- one-frame image sequences ----------------------------------------------------------------

void GGraphPrimitive::LoadGef8(const char* path) {
    std::vector<u8> image;
    if (!ReadOneFrameImage(*this, 1, path, &image)) {
        return;
    }
    surface.palette.SetAllBgr(
        reinterpret_cast<const ColorTriple*>(image.data() + image.size() - kGefPaletteSize));
    DecodeFrame0(image, pixels, width, 1, [](u8* d, u8 v) { *d = v; });
}

void GGraphPrimitive::LoadGef24(const char* path) {
    std::vector<u8> image;
    if (!ReadOneFrameImage(*this, 3, path, &image)) {
        return;
    }
    const u8* palette = image.data() + image.size() - kGefPaletteSize;
    DecodeFrame0(image, pixels, width, 3,
                 [palette](u8* d, u8 v) { std::memcpy(d, palette + 3 * v, 3); });
}

// ---- PCX --------------------------------------------------------------------------------------

bool GGraphPrimitive::LoadPcx(const char* path) {
    if (!pixels) {
        return false;
    }
    std::vector<u8> file;
    if (!ReadImageFile(path, &file)) {
        return false;
    }
    if (file.size() < 128 + kGefPaletteSize) {
        Refuse(path, "too short for a PCX picture");
        return false;
    }
    const i32 ymin = static_cast<i16>(LoadU16(&file[6]));
    const i32 ymax = static_cast<i16>(LoadU16(&file[10]));
    const i32 bytesPerLine = static_cast<i16>(LoadU16(&file[66]));
    const i32 rows = ymax - ymin + 1;
    if (rows <= 0 || bytesPerLine <= 0) {
        Refuse(path, "no rows");
        return false;
    }
    if (!SurfaceFits(*this, 1, static_cast<u32>(bytesPerLine), static_cast<u32>(rows), path)) {
        return false;
    }
    // The palette bytes are taken as blue, green, red.
    surface.palette.SetAllBgr(
        reinterpret_cast<const ColorTriple*>(file.data() + file.size() - kGefPaletteSize));
    const u8* src = file.data() + 128;
    const u8* srcEnd = file.data() + file.size() - kGefPaletteSize;
    const size_t total = static_cast<size_t>(width) * height;
    size_t at = 0; // position in the surface
    for (i32 row = 0; row < rows; ++row) {
        i32 x = 0;
        while (x < bytesPerLine) {
            if (src >= srcEnd) {
                Refuse(path, "the pixel data ends early");
                return false;
            }
            const u8 c = *src++;
            if ((c & 0xC0) == 0xC0) {
                if (src >= srcEnd) {
                    Refuse(path, "the pixel data ends early");
                    return false;
                }
                const u8 v = *src++;
                const i32 n = c & 0x3F;
                // A run that carries past the row's end is written whole; never past the
                // surface's last pixel.
                for (i32 i = 0; i < n; ++i) {
                    if (at + i < total) {
                        pixels[at + i] = v;
                    }
                }
                at += n;
                x += n;
            } else {
                if (at < total) {
                    pixels[at] = c;
                }
                at += 1;
                x += 1;
            }
        }
        at = at - x + width;
    }
    return true;
}

// ---- 24-bit BMP stills ------------------------------------------------------------------------

void GGraphPrimitive::LoadBmp24(const char* path) {
    std::vector<u8> file;
    if (!ReadImageFile(path, &file)) {
        LogError(std::string("Could not open file: ") + (path ? path : "") + ".");
        return;
    }
    u32 w = 0, h = 0;
    if (!CheckBmp24(*this, 3, path, file, &w, &h)) {
        return;
    }
    // The first row of the file is the bottom row of the picture.
    for (u32 row = 0; row < h; ++row) {
        u8* d = pixels + static_cast<size_t>(h - 1 - row) * width * 3;
        std::memcpy(d, &file[54 + static_cast<size_t>(row) * w * 3], static_cast<size_t>(w) * 3);
    }
}

void GGraphPrimitive::LoadBmp24To16(const char* path) {
    std::vector<u8> file;
    if (!ReadImageFile(path, &file)) {
        LogError(std::string("Could not open file: ") + (path ? path : "") + ".");
        return;
    }
    u32 w = 0, h = 0;
    if (!CheckBmp24(*this, 2, path, file, &w, &h)) {
        return;
    }
    // Every layout packs each channel on its own, so a pixel is the sum of three looked-up parts.
    const u32 code = surface.display ? surface.display->PixelFormatCode : 0;
    u16 red[256], green[256], blue[256];
    for (int v = 0; v < 256; ++v) {
        red[v] = PackRgb16Code(code, static_cast<u8>(v), 0, 0);
        green[v] = PackRgb16Code(code, 0, static_cast<u8>(v), 0);
        blue[v] = PackRgb16Code(code, 0, 0, static_cast<u8>(v));
    }
    for (u32 row = 0; row < h; ++row) {
        u16* d = reinterpret_cast<u16*>(pixels) + static_cast<size_t>(h - 1 - row) * width;
        const u8* s = &file[54 + static_cast<size_t>(row) * w * 3];
        for (u32 x = 0; x < w; ++x, s += 3) {
            d[x] = static_cast<u16>(blue[s[0]] | green[s[1]] | red[s[2]]);
        }
    }
}

// ---- screenshots ------------------------------------------------------------------------------

void GGraphPrimitive::SaveBmp8(const char* path) {
    if (BytesPerPixel() != 1) {
        return;
    }
    // The colours as set, before gamma, brightness and contrast.
    const ColorTriple* colours = surface.palette.base;
    WriteBmp24(*this, path, [this, colours](u32 y, u8* out) {
        const u8* s = pixels + static_cast<size_t>(y) * width;
        for (i32 x = 0; x < width; ++x, out += 3) {
            const ColorTriple& c = colours[s[x]];
            out[0] = c.blue;
            out[1] = c.green;
            out[2] = c.red;
        }
    });
}

void GGraphPrimitive::SaveBmp16(const char* path) {
    if (BytesPerPixel() != 2) {
        return;
    }
    u32 red = 0, green = 0, blue = 0;
    MasksOfPixelFormatCode(surface.display ? surface.display->PixelFormatCode : 0, &red, &green,
                           &blue);
    const Channel r(red), g(green), b(blue);
    WriteBmp24(*this, path, [&](u32 y, u8* out) {
        const u16* s = reinterpret_cast<const u16*>(pixels) + static_cast<size_t>(y) * width;
        for (i32 x = 0; x < width; ++x, out += 3) {
            out[0] = b.Widen(s[x]);
            out[1] = g.Widen(s[x]);
            out[2] = r.Widen(s[x]);
        }
    });
}

void GGraphPrimitive::SaveBmp24(const char* path) {
    if (BytesPerPixel() != 3) {
        return;
    }
    WriteBmp24(*this, path, [this](u32 y, u8* out) {
        std::memcpy(out, pixels + static_cast<size_t>(y) * width * 3,
                    static_cast<size_t>(width) * 3);
    });
}
