// Smacker version 2 writer.
//
// What is written (all numbers little-endian):
//
// Header, 104 bytes: "SMK2"; u32 width, height, frame count; i32 frame rate (positive: that
// many milliseconds per frame); u32 flags (0: no ring frame, no interlacing, no doubling);
// u32 audio buffer size[7] (the largest sound chunk of each track); u32 size of the Huffman tree
// block; u32 unpacked sizes of the four trees (mono map, mono colour, full, type) in bytes;
// u32 audio rate[7] (bits 0-23 sample rate, bit 30 track present, bit 29 16-bit samples, bit 31
// would be compressed, bit 28 stereo: we write one uncompressed track, track 0); u32 0.
// Then u32 size of each frame (bit 0 marks a key frame, the size is a multiple of 4) and one
// type byte per frame (bit 0: a palette chunk comes first; bit 1 + n: a chunk of sound track n).
//
// The tree block is one bit stream read from the lowest bit of each byte upward. Each of the
// four trees: bit 1 (tree present); then the low-byte tree and the high-byte tree, each as bit 1,
// a byte tree (node: bit 1, first child, second child; leaf: bit 0, 8-bit value) and bit 0; then
// three 16-bit escape values; then the 16-bit tree (node: bit 1, first child, second child;
// leaf: bit 0, the low byte coded with the low-byte tree, the high byte with the high-byte
// tree); then bit 0. A leaf whose value equals an escape becomes a slot of a three-entry cache
// of recent values; we choose escapes that no leaf uses, so every leaf stands for itself. In a
// code, bit 0 takes the first child and bit 1 the second. The 16-bit trees are Huffman trees
// built from the symbol counts of the whole clip; a tree that codes a single value costs no
// bits per symbol.
//
// Each frame: the palette chunk (a size byte counting 4-byte units including itself, then for
// each of the 256 entries three 6-bit components; entries with the top bits set would mean
// "keep" or "copy", which we do not use), then the sound chunk (u32 length including itself, then
// the PCM bytes), then the video bit stream. The picture is cut into 4×4 blocks, left to right
// and top down. The stream is a sequence of type codes (from the type tree): bits 0-1 the block
// kind, bits 2-7 a run index (0..58 give runs of 1..59 blocks, 59..63 runs of 128, 256, 512,
// 1024 and 2048), bits 8-15 the colour of a solid run. Kinds: 0 two-colour blocks (per block a
// colour pair from the mono colour tree, high byte for set bits, and a 16-bit map from the map
// tree, bit 4 * row + column), 1 full blocks (per block and row two codes of the full tree: first
// pixels 2 and 3, then pixels 0 and 1, low byte leftmost), 2 unchanged blocks, 3 solid blocks.
#include "tools/smacker_writer.h"

#include "base/bytes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <queue>
#include <set>
#include <stdexcept>
#include <tuple>

namespace smk {

namespace {

class BitWriter {
public:
    void Bit(int bit) {
        if (count_ % 8 == 0) {
            bytes_.push_back(0);
        }
        if (bit) {
            bytes_.back() |= static_cast<uint8_t>(1u << (count_ % 8));
        }
        ++count_;
    }
    void Bits(uint32_t value, int n) {
        for (int i = 0; i < n; ++i) {
            Bit((value >> i) & 1);
        }
    }
    void Code(const std::vector<uint8_t>& code) {
        for (uint8_t b : code) {
            Bit(b);
        }
    }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t count_ = 0;
};

// A binary code tree over values, with the code (path) of every leaf.
struct CodeTree {
    struct Node {
        int first = -1;
        int second = -1;
        uint32_t value = 0;
    };
    std::vector<Node> nodes;
    int root = 0;
    std::map<uint32_t, std::vector<uint8_t>> codes;

    void CollectCodes(int node, std::vector<uint8_t>& path) {
        if (nodes[node].first < 0) {
            codes[nodes[node].value] = path;
            return;
        }
        path.push_back(0);
        CollectCodes(nodes[node].first, path);
        path.back() = 1;
        CollectCodes(nodes[node].second, path);
        path.pop_back();
    }
    void Finish() {
        codes.clear();
        std::vector<uint8_t> path;
        CollectCodes(root, path);
    }
    int EntryCount() const { return static_cast<int>(nodes.size()); }
};

// A balanced tree over the given values (sorted, at least one).
int BuildBalanced(CodeTree& tree, const std::vector<uint32_t>& values, size_t begin, size_t end) {
    int index = static_cast<int>(tree.nodes.size());
    tree.nodes.push_back({});
    if (end - begin == 1) {
        tree.nodes[index].value = values[begin];
        return index;
    }
    size_t middle = begin + (end - begin) / 2;
    int first = BuildBalanced(tree, values, begin, middle);
    int second = BuildBalanced(tree, values, middle, end);
    tree.nodes[index].first = first;
    tree.nodes[index].second = second;
    return index;
}

// A byte tree has at least two leaves, so that every decoder builds a real code table for it.
CodeTree ByteTree(std::set<uint32_t> bytes) {
    if (bytes.size() < 2) {
        bytes.insert(bytes.count(0) ? 1u : 0u);
    }
    std::vector<uint32_t> values(bytes.begin(), bytes.end());
    CodeTree tree;
    tree.root = BuildBalanced(tree, values, 0, values.size());
    tree.Finish();
    return tree;
}

// A Huffman tree from symbol counts; no symbols gives a single leaf of value 0.
CodeTree HuffmanTree(const std::map<uint32_t, uint64_t>& counts) {
    CodeTree tree;
    if (counts.empty()) {
        tree.nodes.push_back({});
        tree.root = 0;
        tree.Finish();
        return tree;
    }
    // (weight, order, node): the order keeps the construction the same on every run.
    typedef std::tuple<uint64_t, int, int> Item;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    int order = 0;
    for (const auto& [value, count] : counts) {
        int index = static_cast<int>(tree.nodes.size());
        tree.nodes.push_back({-1, -1, value});
        queue.push({count, order++, index});
    }
    while (queue.size() > 1) {
        auto [w1, o1, a] = queue.top();
        queue.pop();
        auto [w2, o2, b] = queue.top();
        queue.pop();
        int index = static_cast<int>(tree.nodes.size());
        tree.nodes.push_back({a, b, 0});
        queue.push({w1 + w2, order++, index});
    }
    tree.root = std::get<2>(queue.top());
    tree.Finish();
    return tree;
}

void WriteByteTree(BitWriter& out, const CodeTree& tree, int node) {
    if (tree.nodes[node].first < 0) {
        out.Bit(0);
        out.Bits(tree.nodes[node].value, 8);
        return;
    }
    out.Bit(1);
    WriteByteTree(out, tree, tree.nodes[node].first);
    WriteByteTree(out, tree, tree.nodes[node].second);
}

void WriteBigTree(BitWriter& out, const CodeTree& tree, int node, const CodeTree& low,
                  const CodeTree& high) {
    if (tree.nodes[node].first < 0) {
        out.Bit(0);
        uint32_t value = tree.nodes[node].value;
        out.Code(low.codes.at(value & 0xFF));
        out.Code(high.codes.at((value >> 8) & 0xFF));
        return;
    }
    out.Bit(1);
    WriteBigTree(out, tree, tree.nodes[node].first, low, high);
    WriteBigTree(out, tree, tree.nodes[node].second, low, high);
}

// Writes one of the four header trees; returns the unpacked size to put in the header.
uint32_t WriteHeaderTree(BitWriter& out, const CodeTree& tree) {
    std::set<uint32_t> lows, highs;
    for (const auto& [value, code] : tree.codes) {
        lows.insert(value & 0xFF);
        highs.insert((value >> 8) & 0xFF);
    }
    CodeTree low = ByteTree(lows);
    CodeTree high = ByteTree(highs);
    out.Bit(1); // tree present
    out.Bit(1);
    WriteByteTree(out, low, low.root);
    out.Bit(0);
    out.Bit(1);
    WriteByteTree(out, high, high.root);
    out.Bit(0);
    // Escapes that no leaf uses.
    int written = 0;
    for (uint32_t v = 0; written < 3; ++v) {
        if (!tree.codes.count(v)) {
            out.Bits(v, 16);
            ++written;
        }
    }
    WriteBigTree(out, tree, tree.root, low, high);
    out.Bit(0);
    // Room for the tree's entries and the three cache slots the decoder adds, with a margin.
    return static_cast<uint32_t>((tree.EntryCount() + 8) * 4);
}

const int kBlockRuns[64] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,  13,  14,  15,   16,
                            17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,  29,  30,  31,   32,
                            33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,  45,  46,  47,   48,
                            49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 128, 256, 512, 1024, 2048};

enum BlockKind { kMono = 0, kFull = 1, kSkip = 2, kFill = 3 };

struct Block {
    int kind = kSkip;
    uint8_t fill = 0;
    uint16_t colours = 0; // two-colour block: high byte for set map bits
    uint16_t map = 0;
    uint16_t full[8] = {};
};

struct Run {
    uint32_t typeCode;
    int first; // first block
    int count;
};

std::vector<Block> ClassifyBlocks(const Clip& clip, int index) {
    const int bw = clip.width / 4;
    const int bh = clip.height / 4;
    const std::vector<uint8_t>& pixels = clip.frames[index].pixels;
    const std::vector<uint8_t>* previous = index > 0 ? &clip.frames[index - 1].pixels : nullptr;
    std::vector<Block> blocks(static_cast<size_t>(bw) * bh);
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            uint8_t p[16];
            bool same = previous != nullptr;
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    size_t at = static_cast<size_t>(by * 4 + r) * clip.width + bx * 4 + c;
                    p[r * 4 + c] = pixels[at];
                    if (same && (*previous)[at] != pixels[at]) {
                        same = false;
                    }
                }
            }
            Block& block = blocks[static_cast<size_t>(by) * bw + bx];
            if (same) {
                block.kind = kSkip;
                continue;
            }
            // The distinct colours of the block, up to three.
            uint8_t colours[3] = {p[0], 0, 0};
            int distinct = 1;
            for (int i = 1; i < 16 && distinct < 3; ++i) {
                if (p[i] != colours[0] && (distinct < 2 || p[i] != colours[1])) {
                    colours[distinct++] = p[i];
                }
            }
            if (distinct == 1) {
                block.kind = kFill;
                block.fill = p[0];
            } else if (distinct == 2) {
                block.kind = kMono;
                uint8_t lo = std::min(colours[0], colours[1]);
                uint8_t hi = std::max(colours[0], colours[1]);
                block.colours = static_cast<uint16_t>(hi << 8 | lo);
                for (int i = 0; i < 16; ++i) {
                    if (p[i] == hi) {
                        block.map |= static_cast<uint16_t>(1u << i);
                    }
                }
            } else {
                block.kind = kFull;
                for (int r = 0; r < 4; ++r) {
                    block.full[r * 2] = static_cast<uint16_t>(p[r * 4 + 2] | p[r * 4 + 3] << 8);
                    block.full[r * 2 + 1] = static_cast<uint16_t>(p[r * 4] | p[r * 4 + 1] << 8);
                }
            }
        }
    }
    return blocks;
}

std::vector<Run> MakeRuns(const std::vector<Block>& blocks) {
    std::vector<Run> runs;
    size_t i = 0;
    while (i < blocks.size()) {
        size_t j = i + 1;
        while (j < blocks.size() && blocks[j].kind == blocks[i].kind &&
               (blocks[i].kind != kFill || blocks[j].fill == blocks[i].fill)) {
            ++j;
        }
        int remaining = static_cast<int>(j - i);
        int first = static_cast<int>(i);
        while (remaining > 0) {
            int runIndex = 63;
            while (runIndex > 58 && kBlockRuns[runIndex] > remaining) {
                --runIndex;
            }
            if (runIndex == 58) {
                runIndex = std::min(remaining, 59) - 1;
            }
            int length = kBlockRuns[runIndex];
            uint32_t code = static_cast<uint32_t>(runIndex << 2 | blocks[i].kind);
            if (blocks[i].kind == kFill) {
                code |= static_cast<uint32_t>(blocks[i].fill) << 8;
            }
            runs.push_back({code, first, length});
            first += length;
            remaining -= length;
        }
        i = j;
    }
    return runs;
}

} // namespace

std::vector<uint8_t> EncodeSmacker(const Clip& clip, BlockCounts* counts) {
    if (clip.width <= 0 || clip.height <= 0 || clip.width % 4 || clip.height % 4 ||
        clip.frames.empty()) {
        throw std::invalid_argument("clip size must be a positive multiple of 4");
    }
    const size_t frameCount = clip.frames.size();
    const size_t area = static_cast<size_t>(clip.width) * clip.height;
    for (const Frame& frame : clip.frames) {
        if (frame.pixels.size() != area || frame.palette.size() != 768) {
            throw std::invalid_argument("incomplete frame");
        }
    }

    // Pass 1: blocks, runs and symbol counts for the four trees.
    std::vector<std::vector<Block>> blocks(frameCount);
    std::vector<std::vector<Run>> runs(frameCount);
    std::map<uint32_t, uint64_t> mapCounts, colourCounts, fullCounts, typeCounts;
    for (size_t f = 0; f < frameCount; ++f) {
        blocks[f] = ClassifyBlocks(clip, static_cast<int>(f));
        runs[f] = MakeRuns(blocks[f]);
        for (const Run& run : runs[f]) {
            ++typeCounts[run.typeCode];
            for (int b = run.first; b < run.first + run.count; ++b) {
                const Block& block = blocks[f][b];
                if (counts) {
                    ++(block.kind == kMono   ? counts->mono
                       : block.kind == kFull ? counts->full
                       : block.kind == kSkip ? counts->skip
                                             : counts->fill);
                }
                if (block.kind == kMono) {
                    ++colourCounts[block.colours];
                    ++mapCounts[block.map];
                } else if (block.kind == kFull) {
                    for (uint16_t code : block.full) {
                        ++fullCounts[code];
                    }
                }
            }
        }
    }
    CodeTree mapTree = HuffmanTree(mapCounts);
    CodeTree colourTree = HuffmanTree(colourCounts);
    CodeTree fullTree = HuffmanTree(fullCounts);
    CodeTree typeTree = HuffmanTree(typeCounts);

    BitWriter trees;
    uint32_t mapSize = WriteHeaderTree(trees, mapTree);
    uint32_t colourSize = WriteHeaderTree(trees, colourTree);
    uint32_t fullSize = WriteHeaderTree(trees, fullTree);
    uint32_t typeSize = WriteHeaderTree(trees, typeTree);
    std::vector<uint8_t> treeBytes = trees.Bytes();
    while (treeBytes.size() % 4) {
        treeBytes.push_back(0);
    }

    // Pass 2: the frames.
    const bool sound = clip.sampleRate > 0;
    std::vector<std::vector<uint8_t>> frameData(frameCount);
    std::vector<uint8_t> frameTypes(frameCount, 0);
    uint32_t largestSound = 0;
    for (size_t f = 0; f < frameCount; ++f) {
        std::vector<uint8_t>& data = frameData[f];
        if (f == 0 || clip.frames[f].palette != clip.frames[f - 1].palette) {
            frameTypes[f] |= 1;
            std::vector<uint8_t> chunk(1, 0);
            for (uint8_t component : clip.frames[f].palette) {
                chunk.push_back(component & 63);
            }
            while (chunk.size() % 4) {
                chunk.push_back(0);
            }
            chunk[0] = static_cast<uint8_t>(chunk.size() / 4);
            data.insert(data.end(), chunk.begin(), chunk.end());
        }
        if (sound) {
            const size_t channels = clip.stereo ? 2 : 1;
            const size_t sampleFrames = clip.samples.size() / channels;
            const size_t begin = sampleFrames * f / frameCount * channels;
            const size_t end = sampleFrames * (f + 1) / frameCount * channels;
            const uint32_t bytes = static_cast<uint32_t>((end - begin) * (clip.eightBit ? 1 : 2));
            if (bytes >= 4) {
                frameTypes[f] |= 2;
                largestSound = std::max(largestSound, bytes);
                const uint32_t length = bytes + 4;
                AppendU32(data, length);
                for (size_t i = begin; i < end; ++i) {
                    const uint16_t v = static_cast<uint16_t>(clip.samples[i]);
                    if (clip.eightBit) {
                        data.push_back(static_cast<uint8_t>((v >> 8) ^ 0x80));
                    } else {
                        AppendU16(data, v);
                    }
                }
            }
        }
        BitWriter video;
        for (const Run& run : runs[f]) {
            video.Code(typeTree.codes.at(run.typeCode));
            for (int b = run.first; b < run.first + run.count; ++b) {
                const Block& block = blocks[f][b];
                if (block.kind == kMono) {
                    video.Code(colourTree.codes.at(block.colours));
                    video.Code(mapTree.codes.at(block.map));
                } else if (block.kind == kFull) {
                    for (uint16_t code : block.full) {
                        video.Code(fullTree.codes.at(code));
                    }
                }
            }
        }
        std::vector<uint8_t>& bits = video.Bytes();
        // Players want some video bytes in every frame, even when no bit is needed.
        while (bits.size() < 4) {
            bits.push_back(0);
        }
        data.insert(data.end(), bits.begin(), bits.end());
        while (data.size() % 4) {
            data.push_back(0);
        }
    }

    std::vector<uint8_t> out;
    auto u32 = [&out](uint32_t value) { AppendU32(out, value); };
    for (char c : {'S', 'M', 'K', '2'}) {
        out.push_back(static_cast<uint8_t>(c));
    }
    u32(static_cast<uint32_t>(clip.width));
    u32(static_cast<uint32_t>(clip.height));
    u32(static_cast<uint32_t>(frameCount));
    u32(static_cast<uint32_t>(clip.msPerFrame));
    u32(0); // flags
    for (int i = 0; i < 7; ++i) {
        u32(i == 0 && sound ? largestSound : 0);
    }
    u32(static_cast<uint32_t>(treeBytes.size()));
    u32(mapSize);
    u32(colourSize);
    u32(fullSize);
    u32(typeSize);
    for (int i = 0; i < 7; ++i) {
        uint32_t rate = (static_cast<uint32_t>(clip.sampleRate) & 0xFFFFFF) | 0x40000000u;
        rate |= (clip.eightBit ? 0 : 0x20000000u) | (clip.stereo ? 0x10000000u : 0);
        u32(i == 0 && sound ? rate : 0);
    }
    u32(0);
    for (size_t f = 0; f < frameCount; ++f) {
        u32(static_cast<uint32_t>(frameData[f].size()) | (f == 0 ? 1u : 0u));
    }
    out.insert(out.end(), frameTypes.begin(), frameTypes.end());
    out.insert(out.end(), treeBytes.begin(), treeBytes.end());
    for (const auto& data : frameData) {
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

} // namespace smk
