/*
 * Loads run-length coded images from a file or a pack entry and keeps each in one owned buffer
 * with pointers into it. Load and LoadFromPack meet in AdoptChecked, which validates the bytes,
 * copies them and passes the copy to Adopt; the old image is released there, after the checks.
 * GetSingleFrame builds a smaller buffer from an image already held and goes straight to Adopt.
 * The offset, frame and palette pointers are valid as long as the buffer is, and the packed colour
 * tables are caches of the palette, emptied when the buffer changes.
 */
#include "engine/display/gef.h"

#include "engine/util/log.h"
#include "base/bytes.h"
#include "engine/display/gpk.h"
#include "engine/display/gsi.h"
#include "platform/win32.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void LogError(const std::string& text) {
    WriteLogLine("errorlog.txt", text.c_str(), 0);
}

} // namespace

Gef::~Gef() {
    Free();
}

void Gef::Free() {
    delete[] buffer;
    buffer = nullptr;
    offsets = nullptr;
    frameData = nullptr;
    palette = nullptr;
    size = 0;
    header = GefHeader();
    colours16.clear();
    colours24.clear();
}

// Walks the runs without decoding pixels. For one row of width 5, the bytes 3,a,b,c,0,2,v are a
// literal run (4 bytes, 3 pixels) and a repeat run (3 bytes, 2 pixels), giving 7.
long Gef::MeasureFrame(const u8* frame, size_t available, u32 width, u32 height) {
    size_t at = 0;
    for (u32 row = 0; row < height; ++row) {
        u32 x = 0;
        while (x < width) {
            if (at >= available) {
                return -1;
            }
            const u8 n = frame[at];
            if (n != 0) {
                // Both sides compare against what is left; at < available and x < width hold here,
                // so the unsigned subtractions cannot wrap.
                if (available - at - 1 < n || width - x < n) {
                    return -1;
                }
                at += 1 + n;
                x += n;
            } else {
                if (available - at < 3) {
                    return -1;
                }
                // A repeat count of 0 adds no pixels but still uses three bytes, so the loop ends
                // at the latest when the bytes run out.
                const u8 count = frame[at + 1];
                if (width - x < count) {
                    return -1;
                }
                at += 3;
                x += count;
            }
        }
    }
    return static_cast<long>(at);
}

GefHeader GefHeader::Read(ByteReader& in) {
    GefHeader h;
    h.frameCount = in.U32();
    h.x = in.I32();
    h.y = in.I32();
    h.width = in.U32();
    h.height = in.U32();
    return h;
}

void GefHeader::Write(ByteWriter& out) const {
    out.U32(frameCount);
    out.I32(x);
    out.I32(y);
    out.U32(width);
    out.U32(height);
}

bool Gef::Validate(const u8* bytes, size_t count, const char** reason) {
    const char* ignored = nullptr;
    // With a null reason the reference binds to a local pointer, so the checks below can assign
    // their text without testing for null.
    const char*& why = reason ? *reason : ignored;
    // At least 788 bytes are needed, which keeps the subtraction for room from wrapping.
    if (count < kGefHeaderSize + kGefPaletteSize) {
        why = "too short for a header and a palette";
        return false;
    }
    ByteReader in(bytes, count);
    const GefHeader header = GefHeader::Read(in);
    if (header.width > kGefMaxSide || header.height > kGefMaxSide) {
        why = "frame size out of range";
        return false;
    }
    const size_t room = count - kGefHeaderSize - kGefPaletteSize;
    // Dividing the room avoids multiplying an unchecked count. An image of 808 bytes has 20 bytes
    // of room, so at most 5 frames pass.
    if (header.frameCount > room / 4) {
        why = "frame count does not fit the size";
        return false;
    }
    const size_t dataStart = kGefHeaderSize + 4 * static_cast<size_t>(header.frameCount);
    // The check above keeps this from going below zero. For 1000 bytes and 3 frames the data
    // starts at 32 and is 200 bytes long.
    const size_t dataSize = count - kGefPaletteSize - dataStart;
    const u8* data = bytes + dataStart;
    for (u32 i = 0; i < header.frameCount; ++i) {
        const u32 offset = LoadU32(bytes + kGefHeaderSize + 4 * static_cast<size_t>(i));
        // An offset equal to dataSize gets through here, but MeasureFrame then has no bytes to
        // read and refuses a frame that has pixels.
        if (offset > dataSize) {
            why = "frame offset beyond the frame data";
            return false;
        }
        if (MeasureFrame(data + offset, dataSize - offset, header.width, header.height) < 0) {
            why = "frame runs do not fit";
            return false;
        }
    }
    return true;
}

// Ownership of newBuffer passes to this object. The old buffer is deleted first, so newBuffer must
// be a separate allocation and anything needed from the old image must already be copied.
void Gef::Adopt(u8* newBuffer, u32 newSize, bool withPalette) {
    delete[] buffer;
    buffer = newBuffer;
    size = newSize;
    ByteReader in(buffer, kGefHeaderSize); // every adopted buffer starts with a whole header
    header = GefHeader::Read(in);
    offsets = reinterpret_cast<u32*>(buffer + kGefHeaderSize);
    if constexpr (std::endian::native != std::endian::little) {
        // The offsets are used in place: turn the file's little-endian words into host order.
        for (u32 i = 0; i < header.frameCount; ++i) {
            // Each word is read as bytes and stored back in its own place, so this may run just
            // once per buffer.
            offsets[i] = LoadU32(buffer + kGefHeaderSize + 4 * static_cast<size_t>(i));
        }
    }
    frameData = reinterpret_cast<u8*>(offsets + header.frameCount);
    palette = withPalette ? buffer + size - kGefPaletteSize : nullptr;
    colours16.clear();
    colours24.clear();
}

const u16* Gef::GetColours16(u32 code) const {
    if (!palette) {
        return nullptr;
    }
    // One layout is cached at a time. Asking for another code repacks the same storage, so a
    // pointer obtained earlier then shows the new layout.
    if (colours16.empty() || colours16Code != code) {
        colours16.resize(256);
        colours16Code = code;
        for (int i = 0; i < 256; ++i) {
            const u8* t = palette + 3 * i; // blue, green, red
            colours16[i] = PackRgb16Code(code, t[2], t[1], t[0]);
        }
    }
    return colours16.data();
}

const u32* Gef::GetColours24() const {
    if (!palette) {
        return nullptr;
    }
    if (colours24.empty()) {
        colours24.resize(256);
        for (int i = 0; i < 256; ++i) {
            const u8* t = palette + 3 * i;
            // Palette bytes 0x10, 0x20, 0x30 become 0x00302010.
            colours24[i] = static_cast<u32>(t[0]) | (static_cast<u32>(t[1]) << 8) |
                           (static_cast<u32>(t[2]) << 16);
        }
    }
    return colours24.data();
}

int Gef::AdoptChecked(const u8* bytes, size_t count, const char* origin) {
    const char* reason = "";
    // The size member has 32 bits, so a longer input is turned away before the cast below could
    // cut it.
    if (count > 0xFFFFFFFFu || !Validate(bytes, count, &reason)) {
        LogError(std::string("Refused image ") + origin + ": " + reason + ".");
        return -1;
    }
    // The source bytes belong to the caller, a local vector in Load or the pack's view in
    // LoadFromPack, so the image needs its own copy.
    u8* copy = new u8[count];
    std::memcpy(copy, bytes, count);
    Adopt(copy, static_cast<u32>(count), true);
    return 0;
}

bool ReadImageFile(const char* path, std::vector<u8>* out) {
    std::FILE* file = crt::fopen(path, "rb");
    if (!file) {
        return false;
    }
    // One read of the whole size when the size is known, then whatever may follow.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long length = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        if (length > 0) {
            out->resize(static_cast<size_t>(length));
            // The second resize trims the vector to what was really read.
            out->resize(std::fread(out->data(), 1, out->size(), file));
        }
    }
    u8 chunk[4096];
    size_t got;
    // Appends to *out, so the caller passes an empty vector in case the length could not be
    // determined.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        out->insert(out->end(), chunk, chunk + got);
    }
    std::fclose(file);
    return true;
}

int Gef::Load(const char* path) {
    std::vector<u8> bytes;
    if (!ReadImageFile(path, &bytes)) {
        LogError(std::string("Could not open file: ") + (path ? path : "") + ".");
        return -1;
    }
    return AdoptChecked(bytes.data(), bytes.size(), path);
}

int Gef::LoadFromPack(const GPK& pack, u32 index) {
    const u8* entry = nullptr;
    const u32 length = pack.GetEntry(&entry, index);
    // The pointer decides, not the length: an empty entry has a valid pointer and length 0, and is
    // refused later as too short.
    if (!entry) {
        LogError("Refused image: pack entry " + std::to_string(index) + " does not exist.");
        return -1;
    }
    const std::string origin = "pack entry " + std::to_string(index);
    return AdoptChecked(entry, length, origin.c_str());
}

u32 Gef::GetFrameSize(u32 i) const {
    if (!buffer || i >= GetFrameCount()) {
        return 0;
    }
    const u32 count = GetFrameCount();
    if (i + 1 < count) {
        // Offsets need not be in ascending order, and a decreasing pair gives 0 instead of a
        // wrapped difference.
        return offsets[i + 1] >= offsets[i] ? offsets[i + 1] - offsets[i] : 0;
    }
    // The last frame runs to the palette; a one-frame copy has no palette and its size counts
    // its frame only.
    if (!palette) {
        return size >= offsets[i] ? size - offsets[i] : 0;
    }
    const u64 end = static_cast<u64>(size) - kGefPaletteSize;
    // For 1000 bytes, 3 frames and a last offset of 150, the end is 232 and the start 182, so the
    // frame has 50 bytes.
    const u64 start = kGefHeaderSize + 4ull * count + offsets[i];
    return end >= start ? static_cast<u32>(end - start) : 0;
}

void Gef::GetSingleFrame(const Gef& source, u32 index) {
    const u32 count = source.GetFrameCount();
    if (index >= count) {
        LogError("Attempted to get single frame from past end of Gef.");
        return;
    }
    if (index == count - 1) {
        LogError("Attempting to get last frame from Gef.");
    }
    const u8* frame = source.frameData + source.offsets[index];
    // The size of a one-frame copy leaves out its header and single offset, so both are added to
    // find the end of its data.
    const u8* end = source.palette
                        ? source.palette
                        : source.buffer + kGefHeaderSize + 4 + static_cast<size_t>(source.size);
    const long used = MeasureFrame(frame, static_cast<size_t>(end - frame), source.GetWidth(),
                                   source.GetHeight());
    u32 bytes = source.GetFrameSize(index);
    if (used < 0) {
        return; // cannot happen for a checked image
    }
    // Falls back to the measured length when the offsets give too little, as with frames stored
    // out of order, or reach past the end.
    if (bytes < static_cast<u32>(used) || frame + bytes > end) {
        bytes = static_cast<u32>(used);
    }
    std::vector<u8> image;
    ByteWriter out(image);
    // The default position is not carried over; x and y stay 0 in the copy.
    GefHeader one;
    one.frameCount = 1;
    one.width = source.GetWidth();
    one.height = source.GetHeight();
    one.Write(out);
    out.U32(0); // the one frame's offset
    out.Bytes(frame, bytes);
    u8* copy = new u8[image.size()];
    std::memcpy(copy, image.data(), image.size());
    // Passes the frame's length, not the buffer's: a 50-byte frame sits in 74 bytes with size 50,
    // as GetFrameSize expects. The copy is complete by now, so source may be this same object.
    Adopt(copy, bytes, false);
}
