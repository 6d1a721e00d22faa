// A writer of Smacker version 2 ("SMK2") video clips, used for the stand-in movies and by the
// video tests. The clip is given as whole frames of palette indices with a 6-bit palette per
// frame and an optional 16-bit mono PCM sound track; the writer picks the block coding itself.
#pragma once

#include <cstdint>
#include <vector>

namespace smk {

// A 6-bit palette component as a player expands it to 8 bits.
inline uint8_t Expand6(uint8_t v) {
    return static_cast<uint8_t>((v & 63) * 4 + ((v & 63) >> 4));
}

struct Frame {
    std::vector<uint8_t> pixels;  // width * height palette indices, rows top down
    std::vector<uint8_t> palette; // 768 bytes: red, green, blue per entry, each 0..63
};

struct Clip {
    int width = 0;  // a multiple of 4
    int height = 0; // a multiple of 4
    int msPerFrame = 100;
    std::vector<Frame> frames;
    int sampleRate = 0;           // 0: no sound track
    std::vector<int16_t> samples; // interleaved when stereo; spread evenly over the frames
    bool stereo = false;
    bool eightBit = false; // written as unsigned 8-bit samples (the high byte of each)
};

// How many blocks of each kind a clip was coded with: two-colour, full, unchanged, solid.
struct BlockCounts {
    uint64_t mono = 0;
    uint64_t full = 0;
    uint64_t skip = 0;
    uint64_t fill = 0;
};

// The whole file. Width and height must be positive multiples of 4 and every frame complete.
std::vector<uint8_t> EncodeSmacker(const Clip& clip, BlockCounts* counts = nullptr);

} // namespace smk
