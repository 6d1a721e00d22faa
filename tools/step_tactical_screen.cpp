// The tactical screen's pictures, drawn as 1944 field kit (olive plates, rivets, stencils,
// canvas, brass lamps):
//   anim\infographics.gpk  0..5 reach marks (green, amber, red; the odd ones watched), 6 the ring
//                          on the current unit; 32 x 32.
//   anim\fx.gpk            0, 1, 2, 4, 5 blasts and dust (96 x 96, 8 frames); 3 the trap mark
//                          (32 x 32, one frame); 6 the shot (32 x 32, 8 frames).
//   anim\ActionIcons.gpk   7 icons of 7, 8, 7, 9, 16, 9 and 16 frames; anim\nitestat.gpk the
//                          night icon (32 frames); anim\wepstat.gpk empty, jammed, broken;
//                          anim\morale.gpk holding, fleeing.
//   stills\infobar.gpk     0 the 640 x 128 plate of the info bar's main view, 1 and 2 the unlit,
//                          3 and 4 the lit lamps of the continue-move and end-turn spots, 5..14
//                          the exposure pictures from hidden to in the open.
//   stills\tmaps.gpk       238 mini-maps of 100 x 88, one pixel per cell, from each map's tiles
//                          (plain country where there is no map); stills\train00..03.gpk the
//                          practice maps' mini-maps; stills\comp.gpk the headquarters map's
//                          buttons (5 OK, 6 lit).
// The mini-maps read the scenario files an earlier step wrote, so this step runs after it.
#include "tools/databuild.h"
#include "tools/field_kit.h"
#include "tools/image_writers.h"
#include "tools/tile_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using databuild::Canvas8;
using databuild::Context;
namespace pal = databuild::pal;
using namespace databuild::fieldkit;

constexpr int kIcon = 32;
constexpr int kBlast = 96;
constexpr int kMiniW = 100;
constexpr int kMiniH = 88;
// The two-player maps 0 to 8 have their mini-maps at these "tmaps.gpk" entries.
constexpr int kNetMapFrames[9] = {79, 183, 202, 162, 70, 137, 180, 60, 174};

// ---- anim\infographics.gpk

Canvas8 ReachMark(uint8_t colour, bool watched) {
    Canvas8 c(kIcon, kIcon, pal::kTransparent);
    // Four corner ticks of the cell.
    for (int sx : {0, 1}) {
        for (int sy : {0, 1}) {
            const int x = sx ? 29 : 2;
            const int y = sy ? 29 : 2;
            const int dx = sx ? -6 : 6;
            const int dy = sy ? -6 : 6;
            c.Line(x, y, x + dx, y, colour, 2);
            c.Line(x, y, x, y + dy, colour, 2);
        }
    }
    c.FillRect(14, 14, 17, 17, colour);
    if (watched) {
        // An eye: the cell is watched by an enemy.
        c.Circle(16, 16, 6, colour);
    }
    return c;
}

Canvas8 SelectionRing() {
    Canvas8 c(kIcon, kIcon, pal::kTransparent);
    c.Circle(16, 16, 14, pal::kYellow, 2);
    for (int i = 0; i < 4; ++i) {
        const double a = i * 3.14159265 / 2;
        c.Line(16 + static_cast<int>(11 * std::cos(a)), 16 + static_cast<int>(11 * std::sin(a)),
               16 + static_cast<int>(15 * std::cos(a)), 16 + static_cast<int>(15 * std::sin(a)),
               pal::kOrange, 2);
    }
    return c;
}

// ---- anim\fx.gpk

// The blasts run from a white flash through the fireball to drifting smoke (12 frames); entry 1
// is a puff of dust (8 frames).
std::vector<Canvas8> Blast(int kind) {
    std::vector<Canvas8> frames;
    const bool dust = kind == 1;
    const int count = dust ? 8 : 12;
    for (int f = 0; f < count; ++f) {
        Canvas8 c(kBlast, kBlast, pal::kTransparent);
        const int r = dust ? 8 + f * 5 : 6 + std::min(f, 6) * 6;
        const int drift = dust || f < 6 ? 0 : (f - 6) * 3;
        for (int ring = 0; ring < 6; ++ring) {
            const double a = ring * 1.047 + f * 0.3 + kind;
            const int cx = 48 + drift + static_cast<int>((r / 2) * std::cos(a));
            const int cy = 48 - drift + static_cast<int>((r / 2) * std::sin(a));
            const uint8_t colour = dust    ? Brown(10 + f * 2)
                                   : f < 2 ? pal::kWhite
                                   : f < 5 ? pal::kYellow
                                   : f < 7 ? pal::kOrange
                                           : Grey(8 + (f - 7) * 3);
            c.FillCircle(cx, cy, std::max(2, (f < 9 ? r / 3 : r / 3 - (f - 8) * 2) + 2), colour);
        }
        if (!dust && f < 6) {
            c.FillCircle(48, 48, r / 2, f < 2 ? pal::kWhite : f < 4 ? pal::kYellow : pal::kOrange);
        }
        frames.push_back(c);
    }
    return frames;
}

Canvas8 TrapMark() {
    Canvas8 c(kIcon, kIcon, pal::kTransparent);
    c.Circle(16, 16, 7, Grey(10), 2);
    c.Line(8, 8, 24, 24, pal::kRed, 2);
    c.Line(24, 8, 8, 24, pal::kRed, 2);
    return c;
}

// Bullet strikes: a spark at each of a few points, each kicking up a puff of dust that rises and
// thins over the eight frames.
std::vector<Canvas8> ShotFrames() {
    std::vector<Canvas8> frames;
    for (int f = 0; f < 8; ++f) {
        Canvas8 c(kIcon, kIcon, pal::kTransparent);
        for (int k = 0; k < 4; ++k) {
            const int x = 5 + (k * 11 + 3) % 22;
            const int y = 24 - (k * 7) % 10;
            if (f < 2) {
                c.FillRect(x, y, x + 1, y + 1, f == 0 ? pal::kWhite : pal::kYellow);
            }
            if (f >= 1) {
                const int rise = (f - 1) * 2;
                const int size = f < 5 ? 1 + f / 2 : 7 - f;
                c.FillCircle(x, y - rise, std::max(1, size), Brown(12 + f * 2));
            }
        }
        frames.push_back(c);
    }
    return frames;
}

// ---- the status icons

// An olive stencilled plate of the icons.
Canvas8 IconPlate() {
    Canvas8 c(kIcon, kIcon, pal::kTransparent);
    c.FillRect(1, 1, 30, 30, Olive(5));
    c.Rect(0, 0, 31, 31, Olive(2));
    c.Rect(1, 1, 30, 30, Olive(9));
    for (int x : {3, 28}) {
        for (int y : {3, 28}) {
            c.Put(x, y, Straw(12));
        }
    }
    return c;
}

// Action icon i: a stencilled symbol with a light running round it.
std::vector<Canvas8> ActionIcon(int i, int frames) {
    std::vector<Canvas8> out;
    for (int f = 0; f < frames; ++f) {
        Canvas8 c = IconPlate();
        const uint8_t ink = Straw(13);
        switch (i) {
        case 0: // walk: a boot print
            c.FillRect(10, 8, 16, 20, ink);
            c.FillRect(10, 21, 20, 24, ink);
            break;
        case 1: // run: two prints
            c.FillRect(6, 6, 11, 16, ink);
            c.FillRect(18, 14, 23, 24, ink);
            break;
        case 2: // crawl: a low bar
            c.FillRect(6, 18, 25, 22, ink);
            c.FillCircle(8, 16, 3, ink);
            break;
        case 3: // load: a clip
            c.FillRect(12, 6, 19, 25, ink);
            c.Line(12, 10, 19, 10, Olive(3));
            c.Line(12, 15, 19, 15, Olive(3));
            break;
        case 4: // unjam: a wrench
            c.Line(8, 24, 22, 10, ink, 3);
            c.Circle(23, 9, 4, ink);
            break;
        case 5: // first aid: a red cross on white
            c.FillRect(7, 7, 24, 24, pal::kWhite);
            c.FillRect(13, 9, 18, 22, pal::kRed);
            c.FillRect(9, 13, 22, 18, pal::kRed);
            break;
        default: // cut free: a knife through a harness strap
            c.FillRect(4, 14, 27, 17, Brown(12));
            c.Line(8, 24, 24, 8, ink, 2);
            c.FillRect(6, 23, 10, 27, Brown(6));
            break;
        }
        const int p = f * 112 / frames;
        const int side = p / 28;
        const int t = p % 28 + 2;
        const int x = side == 0 ? t : side == 1 ? 29 : side == 2 ? 31 - t : 2;
        const int y = side == 0 ? 2 : side == 1 ? t : side == 2 ? 29 : 31 - t;
        c.FillRect(x - 1, y - 1, x + 1, y + 1, pal::kYellow);
        out.push_back(c);
    }
    return out;
}

std::vector<Canvas8> NightIcon() {
    std::vector<Canvas8> frames;
    for (int f = 0; f < 32; ++f) {
        Canvas8 c = IconPlate();
        c.FillRect(2, 2, 29, 29, static_cast<uint8_t>(pal::kBlues + 2));
        c.FillCircle(18, 13, 7, Straw(14));
        c.FillCircle(21, 11, 6, static_cast<uint8_t>(pal::kBlues + 2));
        const int stars[4][2] = {{6, 6}, {9, 22}, {24, 25}, {5, 15}};
        for (int s = 0; s < 4; ++s) {
            if ((f / 4 + s) % 3 != 0) {
                c.Put(stars[s][0], stars[s][1], pal::kWhite);
            }
        }
        frames.push_back(c);
    }
    return frames;
}

Canvas8 WeaponStatus(int state) {
    Canvas8 c = IconPlate();
    c.FillRect(6, 12, 25, 16, Grey(10));
    c.FillRect(8, 17, 11, 24, Brown(10));
    if (state == 0) { // empty: an empty clip outline
        c.Rect(18, 18, 22, 27, Straw(13));
    } else if (state == 1) { // jammed
        c.Line(8, 6, 24, 26, pal::kYellow, 2);
        c.Line(24, 6, 8, 26, pal::kYellow, 2);
    } else { // broken
        c.Line(16, 8, 13, 14, pal::kRed, 2);
        c.Line(13, 14, 18, 19, pal::kRed, 2);
        c.Line(18, 19, 15, 26, pal::kRed, 2);
    }
    return c;
}

Canvas8 MoraleIcon(int state) {
    Canvas8 c = IconPlate();
    if (state == 0) { // holding: a raised palm
        c.FillRect(10, 12, 21, 25, Straw(13));
        for (int k = 0; k < 4; ++k) {
            c.FillRect(10 + k * 3, 5, 11 + k * 3, 12, Straw(13));
        }
    } else { // fleeing: an arrow away
        c.Line(6, 16, 24, 16, pal::kRed, 3);
        c.Line(24, 16, 17, 9, pal::kRed, 3);
        c.Line(24, 16, 17, 23, pal::kRed, 3);
    }
    return c;
}

// ---- stills\infobar.gpk

void Rivets(Canvas8& c, int left, int top, int right, int bottom) {
    for (int x = left; x <= right; x += 24) {
        c.FillCircle(x, top, 1, Olive(11));
        c.FillCircle(x, bottom, 1, Olive(11));
    }
}

Canvas8 InfoBarPlate() {
    Canvas8 c(640, 128, Olive(6));
    // Canvas weave over the plate.
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 640; ++x) {
            if ((x * 7 + y * 13) % 11 == 0) {
                c.Put(x, y, Olive(7));
            } else if ((x + y * 3) % 17 == 0) {
                c.Put(x, y, Olive(5));
            }
        }
    }
    c.Rect(0, 0, 639, 127, Olive(2));
    c.Rect(2, 2, 637, 125, Olive(10));
    Rivets(c, 8, 6, 632, 121);
    // The three gauges (health, ration, morale) with their stencil ticks.
    for (int left : {18, 46, 75}) {
        Window(c, left, 19, left + 10, 111);
        for (int y = 19; y <= 111; y += 23) {
            c.Line(left - 4, y, left - 2, y, Straw(12));
        }
    }
    Window(c, 120, 5, 193, 94);    // portrait
    Window(c, 232, 5, 415, 78);    // weapon
    Window(c, 418, 5, 482, 69);    // exposure
    Window(c, 418, 79, 450, 120);  // equipment tab
    Window(c, 456, 79, 488, 120);  // squad tab
    Window(c, 100, 100, 216, 120); // name plate, wide enough for a rank and a long surname
    Window(c, 232, 84, 415, 120);  // rounds, clips, action points
    // The captions over the three figures the bar writes there.
    StencilCentred(c, 263, 91, "ROUNDS", Straw(9));
    StencilCentred(c, 329, 91, "CLIPS", Straw(9));
    StencilCentred(c, 394, 91, "POINTS", Straw(9));
    Window(c, 510, 4, 616, 99);    // the mini-map's frame
    Window(c, 512, 104, 618, 122); // the clock
    // Stencilled tab marks.
    c.FillRect(428, 92, 440, 104, Straw(11));
    c.FillCircle(472, 98, 6, Straw(11));
    // The lamps' brass sockets.
    c.FillCircle(497, 19, 8, Straw(4));
    c.FillCircle(497, 48, 8, Straw(4));
    return c;
}

Canvas8 Lamp(int height, bool lit, bool red) {
    Canvas8 c(21, height, pal::kTransparent);
    c.FillRect(0, 0, 20, height - 1, Straw(5));
    c.Rect(0, 0, 20, height - 1, Straw(2));
    const uint8_t glass = lit ? (red ? pal::kRed : pal::kYellow) : (red ? pal::kDarkRed : Brown(8));
    c.FillRect(3, 2, 17, height - 3, glass);
    if (lit) {
        c.FillRect(5, 3, 8, 4, pal::kWhite);
    }
    return c;
}

// Exposure i of 0..9: the figure stands more and more in the open.
Canvas8 Exposure(int i) {
    Canvas8 c(64, 64, Grey(3));
    c.FillRect(0, 40, 63, 63, Green(6));
    c.FillCircle(32, 22, 6, Olive(10));
    c.FillRect(27, 28, 37, 52, Olive(9));
    // Cover in front of the figure, less of it at each step.
    const int coverTop = 20 + i * 4;
    for (int x = 0; x < 64; x += 3) {
        c.Line(x, 63, x + 1, coverTop + (x * 7) % 5, Green(12 + x % 4));
    }
    return c;
}

Canvas8 CompButton(int i) {
    Canvas8 c(60, 24, Olive(5));
    c.Rect(0, 0, 59, 23, Olive(1));
    c.Rect(1, 1, 58, 22, Olive(10));
    const uint8_t ink = i == 6 ? pal::kYellow : Straw(12);
    if (i == 5 || i == 6) { // the OK button at rest and lit
        StencilCentred(c, 30, 12, "OK", ink, 2);
    } else {
        c.FillRect(8 + i * 5, 8, 14 + i * 5, 15, ink);
    }
    return c;
}

// ---- the mini-maps

uint8_t MiniColour(uint16_t tile) {
    using tiles::Kind;
    switch (tiles::Describe(tile).kind) {
    case Kind::Meadow:
    case Kind::Rough:
        return Green(10);
    case Kind::Plough:
    case Kind::Farmyard:
        return Brown(12);
    case Kind::TallGrass:
        return Green(14);
    case Kind::Wheat:
        return Straw(9);
    case Kind::Cabbage:
        return Green(12);
    case Kind::Orchard:
        return Green(6);
    case Kind::RoadDirt:
        return Brown(18);
    case Kind::RoadPaved:
        return static_cast<uint8_t>(pal::kStones + 16);
    case Kind::Marsh:
        return static_cast<uint8_t>(pal::kBlues + 12);
    case Kind::Water:
    case Kind::Ford:
        return static_cast<uint8_t>(pal::kBlues + 8);
    case Kind::Embankment:
        return Brown(9);
    case Kind::Hedgerow:
    case Kind::Bocage:
        return Green(3);
    case Kind::Fence:
    case Kind::Gate:
    case Kind::Wire:
        return Brown(6);
    case Kind::LowWall:
    case Kind::Wall:
    case Kind::GardenWall:
    case Kind::HoledWall:
    case Kind::Breach:
    case Kind::BrokenGardenWall:
    case Kind::Doorway:
    case Kind::Emplacement:
        return static_cast<uint8_t>(pal::kStones + 8);
    case Kind::Floor:
    case Kind::WreckedFloor:
        return static_cast<uint8_t>(pal::kBricks + 8);
    case Kind::Roof:
        return static_cast<uint8_t>(pal::kBricks + 5);
    case Kind::Rubble:
    case Kind::ClearedRubble:
    case Kind::Crater:
        return static_cast<uint8_t>(pal::kStones + 12);
    case Kind::Bridge:
    case Kind::BrokenBridge:
    case Kind::LogPile:
        return Brown(14);
    default:
        return Green(9);
    }
}

// Plain country: grass with a lane and a hedge, for the entries no map has.
Canvas8 PlainCountry(int n) {
    Canvas8 c(kMiniW, kMiniH, Green(9));
    const int lane = 20 + n * 7 % 60;
    c.Line(0, lane, kMiniW - 1, lane + 10, Brown(18));
    c.Line(lane, 0, lane - 8, kMiniH - 1, Green(3));
    return c;
}

// The scenario file's map block: u32 columns and rows at 16, two words, then the ground and the
// roof layer, rows of u16 tile types.
bool MiniMapFromScenario(const std::string& path, Canvas8* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
               static_cast<uint32_t>(bytes[at + 2]) << 16 |
               static_cast<uint32_t>(bytes[at + 3]) << 24;
    };
    if (bytes.size() < 32) {
        return false;
    }
    const uint32_t columns = u32(16);
    const uint32_t rows = u32(20);
    if (columns == 0 || rows == 0 || columns > 100 || rows > 88) {
        return false;
    }
    const size_t layer = static_cast<size_t>(columns) * rows * 2;
    if (bytes.size() < 32 + 2 * layer) {
        return false;
    }
    Canvas8 c(kMiniW, kMiniH, Grey(2));
    for (uint32_t y = 0; y < rows; ++y) {
        for (uint32_t x = 0; x < columns; ++x) {
            const size_t at = 32 + (static_cast<size_t>(y) * columns + x) * 2;
            const uint16_t ground = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
            const uint16_t roof =
                static_cast<uint16_t>(bytes[at + layer] | bytes[at + layer + 1] << 8);
            c.Put(static_cast<int>(x), static_cast<int>(y), MiniColour(roof ? roof : ground));
        }
    }
    *out = c;
    return true;
}

bool Exists(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

void BuildTacticalScreen(const Context& context) {
    // anim\infographics.gpk
    std::vector<std::vector<uint8_t>> marks;
    const uint8_t colours[3] = {pal::kGreen, pal::kYellow, pal::kRed};
    for (int i = 0; i < 6; ++i) {
        marks.push_back(One(ReachMark(colours[i / 2], i % 2 == 1)));
    }
    marks.push_back(One(SelectionRing()));
    databuild::WritePack(context.Out("anim\\infographics.gpk"), marks);

    // anim\fx.gpk
    std::vector<std::vector<uint8_t>> fx;
    for (int i = 0; i < 7; ++i) {
        if (i == 3) {
            fx.push_back(One(TrapMark()));
        } else if (i == 6) {
            fx.push_back(databuild::BuildGef(ShotFrames()));
        } else {
            fx.push_back(databuild::BuildGef(Blast(i)));
        }
    }
    databuild::WritePack(context.Out("anim\\fx.gpk"), fx);

    // The status icons.
    const int actionFrames[7] = {7, 8, 7, 9, 16, 9, 16};
    std::vector<std::vector<uint8_t>> actions;
    for (int i = 0; i < 7; ++i) {
        actions.push_back(databuild::BuildGef(ActionIcon(i, actionFrames[i])));
    }
    databuild::WritePack(context.Out("anim\\ActionIcons.gpk"), actions);
    databuild::WritePack(context.Out("anim\\nitestat.gpk"), {databuild::BuildGef(NightIcon())});
    databuild::WritePack(context.Out("anim\\wepstat.gpk"),
                         {One(WeaponStatus(0)), One(WeaponStatus(1)), One(WeaponStatus(2))});
    databuild::WritePack(context.Out("anim\\morale.gpk"), {One(MoraleIcon(0)), One(MoraleIcon(1))});

    // stills\infobar.gpk
    std::vector<std::vector<uint8_t>> bar;
    bar.push_back(One(InfoBarPlate()));
    bar.push_back(One(Lamp(13, false, false)));
    bar.push_back(One(Lamp(15, false, true)));
    bar.push_back(One(Lamp(13, true, false)));
    bar.push_back(One(Lamp(15, true, true)));
    for (int i = 0; i < 10; ++i) {
        bar.push_back(One(Exposure(i)));
    }
    databuild::WritePack(context.Out("stills\\infobar.gpk"), bar);

    // stills\comp.gpk
    std::vector<std::vector<uint8_t>> comp;
    for (int i = 0; i < 7; ++i) {
        comp.push_back(One(CompButton(i)));
    }
    databuild::WritePack(context.Out("stills\\comp.gpk"), comp);

    // stills\tmaps.gpk: entry n is the map "scn%03d.scn"; the two-player maps at their entries.
    // Two-player maps 0 and 5 are drawn later from the ground of campaign maps 79 and 137, whose
    // pictures serve both.
    std::vector<std::vector<uint8_t>> minis;
    for (int n = 0; n < 238; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), "scn\\scn%03d.scn", n);
        Canvas8 picture = PlainCountry(n);
        for (int m = 0; m < 9; ++m) {
            if (n == kNetMapFrames[m] && m != 0 && m != 5) {
                std::snprintf(name, sizeof(name), "scn\\netscn%02d.scn", m);
            }
        }
        MiniMapFromScenario(context.Out(name), &picture);
        minis.push_back(One(picture));
    }
    databuild::WritePack(context.Out("stills\\tmaps.gpk"), minis);

    // stills\train00..03.gpk
    for (int n = 0; n < 4; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), "scn\\train%02d.scn", n);
        Canvas8 picture = PlainCountry(n);
        if (!MiniMapFromScenario(context.Out(name), &picture)) {
            databuild::Fail(std::string("no practice map for its mini-map: ") + name);
        }
        std::snprintf(name, sizeof(name), "stills\\train%02d.gpk", n);
        databuild::WritePack(context.Out(name), {One(picture)});
    }

    // The smoke clouds and the tanks' muzzle flashes belong to the objects' and the tanks'
    // packs; drawn here only when those steps left them out.
    if (!Exists(context.Out("anim\\smoke.gpk"))) {
        std::vector<std::vector<uint8_t>> smoke;
        for (int p = 0; p < 9; ++p) {
            std::vector<Canvas8> frames;
            for (int f = 0; f < 4; ++f) {
                Canvas8 c(kIcon, kIcon, pal::kTransparent);
                for (int k = 0; k < 5; ++k) {
                    c.FillCircle(6 + (k * 7 + p * 3 + f * 2) % 20, 6 + (k * 5 + p + f) % 20, 6,
                                 Grey(16 + (k + f) % 6));
                }
                frames.push_back(c);
            }
            smoke.push_back(databuild::BuildGef(frames));
        }
        databuild::WritePack(context.Out("anim\\smoke.gpk"), smoke);
    }
    if (!Exists(context.Out("anim\\tankflash.gpk"))) {
        std::vector<std::vector<uint8_t>> flashes;
        for (int d = 0; d < 8; ++d) {
            std::vector<Canvas8> frames;
            for (int f = 0; f < 4; ++f) {
                Canvas8 c(kIcon, kIcon, pal::kTransparent);
                c.FillCircle(16, 16, 10 - f * 2, f < 2 ? pal::kWhite : pal::kOrange);
                c.FillCircle(16 + (d % 3 - 1) * 6, 16 + (d / 3 - 1) * 6, 5 - f, pal::kYellow);
                frames.push_back(c);
            }
            flashes.push_back(databuild::BuildGef(frames));
        }
        databuild::WritePack(context.Out("anim\\tankflash.gpk"), flashes);
    }
}

} // namespace

ZAN_DATA_STEP("70-tactical-screen", BuildTacticalScreen);
