// The video library: Smacker clips decoded with FFmpeg (libavformat and libavcodec), frame by
// frame into the caller's 8-bit or 16-bit buffer, paced by the clip's own frame rate on the
// layer's clock, with the clip's sound tracks played through the sound library (dws.h).
#pragma once

#include <cstddef>
#include <cstdint>

struct SmackState;

// An open clip. The caller reads these fields; the layer keeps them current.
struct Smack {
    uint32_t Width;
    uint32_t Height;
    uint32_t Frames;      // frames in the clip
    uint32_t FrameNum;    // the current frame, 0 first; SmackNextFrame moves on
    uint32_t MSPerFrame;  // the clip's frame interval in milliseconds (at least 1)
    uint32_t NewPalette;  // 1 when the current frame brought a palette
    uint8_t Palette[768]; // the current palette: red, green, blue per entry, 8 bits each
    SmackState* state;
};

// Open flags: the seven sound tracks (track n is 0x2000 << n).
const uint32_t SmackTrack1 = 0x02000;
const uint32_t SmackTrackAll = 0xFE000;

// Buffer layouts for SmackToBuffer: 0 is one palette index per pixel; the others are 16-bit
// pixels with red, green and blue in these bit counts, red highest.
const uint32_t SmackBuffer8 = 0;
const uint32_t SmackBuffer555 = 0x80000000u;
const uint32_t SmackBuffer565 = 0xC0000000u;
const uint32_t SmackBuffer556 = 0xA0000000u;
const uint32_t SmackBuffer655 = 0xE0000000u;

// Opens a clip by its Windows path. Null when the file does not open, is not a Smacker clip, is
// truncated or its first frame cannot be decoded (SmackLastError tells why). The first frame is
// current. extraBuffers is accepted for compatibility and unused.
Smack* SmackOpen(const char* path, uint32_t flags, int32_t extraBuffers);
// Where SmackDoFrame writes: the clip's top-left at (left, top) of a buffer of destHeight rows
// of pitch bytes, in the given layout. Whatever falls outside the buffer is not written.
void SmackToBuffer(Smack* smack, uint32_t left, uint32_t top, uint32_t pitch, uint32_t destHeight,
                   void* buffer, uint32_t layout);
// Writes the current frame into the buffer; the first call starts the sound tracks. Returns 0.
uint32_t SmackDoFrame(Smack* smack);
// Decodes the next frame (after the last one the clip starts again). A frame that does not
// decode leaves the previous picture.
void SmackNextFrame(Smack* smack);
// 1 while the current frame is not yet due by the clip's frame rate, else 0.
uint32_t SmackWait(Smack* smack);
// Stops the clip's sound and frees everything; null is ignored.
void SmackClose(Smack* smack);
// Asks for the sound tracks of clips opened from now on to be played through the sound library.
// The output format is the sound library's own (it converts every sample to its device), so the
// values given are only accepted. Returns 1.
uint8_t SmackSoundUseDW(uint32_t frequency, uint32_t bits, uint32_t channels);

// Why the last SmackOpen failed ("" after a success).
const char* SmackLastError();

// ---- test hooks ---------------------------------------------------------------------------------
namespace smack_test {

// The sound sample made for track n (0..6) of an open clip, a RIFF WAVE image; null when the
// clip has no such track or sound was not asked for.
const uint8_t* TrackWave(const Smack* smack, int track, size_t* size);
// The sound library's play number of track n while it plays, else 0.
uint16_t TrackPlayNumber(const Smack* smack, int track);

} // namespace smack_test
