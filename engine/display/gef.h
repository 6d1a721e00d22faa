// An image sequence: the picture format of every sprite, animation, icon, button face, cursor
// and map object (".gef" files and the entries of ".gpk" packs).
//
// Layout, little-endian: the 20-byte GefHeader, u32 offset[frameCount] counted from the start of
// the frame data (which follows the offsets), the frames, and the last 768 bytes a palette of 256
// blue-green-red triples. A frame is height rows of width pixels; each row is a list of runs that
// never crosses the row's end:
//   n (1..255), then n palette indexes: n literal pixels (index 0 drawn like any other);
//   0, n, v: n pixels of index v; v = 0 is transparent for the sprite blitters.
//
// Images come from outside, so every load checks the whole layout: header, offsets and the runs
// of every frame must fit the size. A refused image is logged to "errorlog.txt" and leaves the
// Gef as it was. Once loaded, every frame can be decoded without further checks.
#pragma once

#include "engine/util/types.h"

#include <cstddef>
#include <vector>

class GPK;

class ByteReader;
class ByteWriter;

struct GefHeader {
    u32 frameCount = 0;
    i32 x = 0; // default left position of a sprite made from it
    i32 y = 0; // default top position
    u32 width = 0;
    u32 height = 0;

    // Field by field, little-endian, 20 bytes.
    static GefHeader Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};
constexpr size_t kGefHeaderSize = 20;

constexpr u32 kGefPaletteSize = 768;

// Reads a whole image file into *out (binary); false when it cannot be opened.
bool ReadImageFile(const char* path, std::vector<u8>* out);
// Frames wider or higher than this are refused.
constexpr u32 kGefMaxSide = 16384;

class Gef {
public:
    Gef() = default;
    ~Gef();
    Gef(const Gef&) = delete;
    Gef& operator=(const Gef&) = delete;

    // 0, or -1 when the file cannot be opened or is refused (logged either way).
    int Load(const char* path);
    // Entry index of an open pack; 0, or -1 when there is no such entry or it is refused.
    int LoadFromPack(const GPK& pack, u32 index);
    // Makes this a one-frame image (no palette) holding frame index of source. An index past the
    // end is logged and changes nothing; the last frame is copied with a warning in the log.
    void GetSingleFrame(const Gef& source, u32 index);
    // The bytes of frame i: up to the next frame's start, for the last frame up to the palette
    // (or the end of a one-frame copy). 0 for an index past the end.
    u32 GetFrameSize(u32 i) const;

    u32 GetWidth() const { return buffer ? header.width : 0; }
    u32 GetHeight() const { return buffer ? header.height : 0; }
    u32 GetFrameCount() const { return buffer ? header.frameCount : 0; }
    i32 GetX() const { return buffer ? header.x : 0; }
    i32 GetY() const { return buffer ? header.y : 0; }
    u8* GetData() const { return buffer; }
    u32* GetFrameOffsets() const { return offsets; }
    u8* GetFrameData() const { return frameData; }
    u8* GetPalette() const { return palette; }
    // The palette packed for drawing, built on first use and kept until the image changes (null
    // without a palette): as 16-bit pixels of a display layout code, or as blue, green, red in the
    // low three bytes of a word.
    const u16* GetColours16(u32 code) const;
    const u32* GetColours24() const;

    // Frees the image; the object stays usable.
    void Free();

    // Checks an image held in memory (a file or pack entry: header, offsets, palette at the end,
    // and every frame's runs); on failure *reason names the fault.
    static bool Validate(const u8* bytes, size_t size, const char** reason);
    // The byte length of one run-length frame of width x height pixels that starts at frame and
    // may use at most available bytes; -1 when its runs do not fit or cross a row's end.
    static long MeasureFrame(const u8* frame, size_t available, u32 width, u32 height);

    u32 size = 0;           // bytes of the file or entry; for a one-frame copy, of its frame
    u8* buffer = nullptr;   // the whole image, header first; owned
    u32* offsets = nullptr; // buffer + 20
    u8* frameData = nullptr;
    u8* palette = nullptr; // the last 768 bytes; null for a one-frame copy

private:
    GefHeader header; // read from the buffer when it is adopted
    // Takes over a checked buffer (new[]) of newSize bytes.
    void Adopt(u8* newBuffer, u32 newSize, bool withPalette);
    // Checks bytes and, when they pass, adopts a copy; the log names where they came from.
    int AdoptChecked(const u8* bytes, size_t count, const char* origin);

    mutable std::vector<u16> colours16; // empty until packed
    mutable u32 colours16Code = 0;
    mutable std::vector<u32> colours24;
};
