// Picture writers of the data builder: the game palette, an 8-bit canvas to draw on, and the
// encoders for image sequences (".gef"), 24-bit BMP stills and PCX pictures.
//
// Image sequence layout (little-endian): u32 frameCount, i32 x, i32 y, u32 width, u32 height,
// u32 offset[frameCount] counted from the frame data, the frames, then 768 bytes of palette as
// blue, green, red triples. A frame is height rows of width pixels, each row a list of runs that
// never crosses the row's end: n (1..255) followed by n indexes, or 0, n, v for n pixels of v
// (v = 0: transparent).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// The 256 colours every picture of the data set uses (written as "pal.act"). Index 0 is black
// and is the transparent index of the sprite pictures.
const std::array<Rgb, 256>& GamePalette();

// Named entries of the game palette.
namespace pal {
constexpr uint8_t kTransparent = 0;
constexpr uint8_t kBlack = 1;
constexpr uint8_t kWhite = 2;
constexpr uint8_t kLightGrey = 3;
constexpr uint8_t kMidGrey = 4;
constexpr uint8_t kDarkGrey = 5;
constexpr uint8_t kRed = 6;
constexpr uint8_t kDarkRed = 7;
constexpr uint8_t kYellow = 8;
constexpr uint8_t kOrange = 9;
constexpr uint8_t kGreen = 10;
constexpr uint8_t kDarkGreen = 11;
constexpr uint8_t kBlue = 12;
constexpr uint8_t kLightBlue = 13;
constexpr uint8_t kBrown = 14;
constexpr uint8_t kSand = 15;
// Ramps of 32 shades each, dark to light.
constexpr uint8_t kGreens = 16;     // grass, hedges, foliage
constexpr uint8_t kBrowns = 48;     // earth, mud, wood
constexpr uint8_t kStones = 80;     // roads, walls, steel (slightly warm greys)
constexpr uint8_t kSkins = 112;     // 16 skin tones
constexpr uint8_t kOlive = 128;     // 16 shades of olive drab (American uniforms)
constexpr uint8_t kFieldGrey = 144; // 16 shades of field grey (German uniforms)
constexpr uint8_t kBlues = 160;     // sky and water
constexpr uint8_t kStraw = 192;     // 16 shades of wheat and straw
constexpr uint8_t kBricks = 208;    // 16 shades of brick and blood reds
constexpr uint8_t kGreys = 224;     // 32 neutral greys, black to white
} // namespace pal

// Entries of the game palette that the tactical screen draws its marks and gauges with. No
// picture should shade with them.
struct InterfaceColour {
    uint8_t index;
    Rgb rgb;
};
constexpr InterfaceColour kTacticalInterfaceColours[] = {
    {1, {8, 8, 8}},         // the mini-map's view rectangle (the black of the outlines)
    {16, {216, 200, 255}},  // objects on the ground, the ration gauge
    {199, {168, 104, 232}}, // the morale gauge
    {211, {200, 24, 24}},   // the health gauge
    {214, {255, 200, 40}},  // amber
    {215, {255, 64, 64}},   // Germans
    {218, {255, 144, 16}},  // bags
    {221, {64, 128, 255}},  // the French
    {248, {255, 255, 0}},   // the current unit
    {249, {0, 224, 224}},   {250, {224, 0, 224}},
    {251, {176, 255, 176}}, {252, {32, 255, 32}},   // Americans
    {253, {255, 184, 184}}, {255, {255, 255, 208}}, // the tactical screen's pen
};

// The index a picture of the game is written with: an interface entry is replaced by the
// nearest shade the game palette still holds (the black of index 1 stays, being the same).
// BuildGef applies it to every picture drawn with the game palette.
uint8_t PictureIndex(uint8_t index);

// An 8-bit picture to draw on; pixels outside it are ignored.
struct Canvas8 {
    Canvas8(int w, int h, uint8_t fill = 0);
    int width;
    int height;
    std::vector<uint8_t> pixels;

    uint8_t Get(int x, int y) const;
    void Put(int x, int y, uint8_t index);
    void FillRect(int left, int top, int right, int bottom, uint8_t index); // inclusive
    void Rect(int left, int top, int right, int bottom, uint8_t index);     // outline
    void Line(int x0, int y0, int x1, int y1, uint8_t index, int thickness = 1);
    void Circle(int cx, int cy, int r, uint8_t index, int thickness = 1);
    void FillCircle(int cx, int cy, int r, uint8_t index);
    // Fills the polygon (even-odd rule, pixel centres).
    void FillPolygon(const std::vector<std::pair<int, int>>& points, uint8_t index);
    // Gives every transparent pixel that touches a drawn one (8 neighbours) the index.
    void Outline(uint8_t index);
};

// One run-length frame of the canvas; index 0 becomes transparent runs.
std::vector<uint8_t> EncodeGefFrame(const Canvas8& frame);
// A whole image sequence; all frames must have the same size.
std::vector<uint8_t> BuildGef(const std::vector<Canvas8>& frames, int32_t x = 0, int32_t y = 0,
                              const std::array<Rgb, 256>& palette = GamePalette());

// A 24-bit uncompressed BMP: 54-byte headers, rows bottom-up, no row padding (the game's own
// still and screenshot layout). bgrTopDown holds width x height blue-green-red pixels.
std::vector<uint8_t> BuildBmp24(int width, int height, const std::vector<uint8_t>& bgrTopDown);
// The canvas through the palette as blue-green-red pixels.
std::vector<uint8_t> ToBgr(const Canvas8& canvas,
                           const std::array<Rgb, 256>& palette = GamePalette());

// An 8-bit run-length PCX picture (version 5, one plane) followed by the 0x0C marker and the
// palette. The game reads the palette bytes as blue, green, red, so they are written that way.
std::vector<uint8_t> BuildPcx(const Canvas8& canvas,
                              const std::array<Rgb, 256>& palette = GamePalette());

} // namespace databuild
