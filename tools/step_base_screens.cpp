// The base's pictures, drawn as a 1944 field base:
//   stills\baseover.gef  the base at dusk, 1920 x 480: a building in each hot spot (the
//                        airfield's edge with a transport's nose, the jump tower, the Nissen
//                        huts, the officers' house, the store, the headquarters, the sandbagged
//                        armory, the motor pool, the assembly field, the main gate).
//   stills\barracks.gef  the enlisted men's hut, 1920 x 480, a bunk in each bunk's rectangle;
//   stills\barrxofc.gef  the officers' quarters, a cot in each of its eighteen rectangles;
//   stills\barrackd.gef, barrxfcd.gef  the two rooms darkened, behind the roster and the
//                        soldier's file.
//   stills\qmaster.gef   the warehouse: shelving, each kind's bay stacked with its picture
//                        from equip.gpk; qmasterd.gef the issue counter.
//   stills\comp.gpk      entries 0..13 redrawn (14, 15 stay the front end's start button):
//                        0 the counter box, 1, 2 minus and plus pressed, 3, 4 the small exit,
//                        5, 6 the OK and exit plate, 7, 8 load, 9, 10 save, 11 the clipboard,
//                        12, 13 the list and desk button.
//   stills\barcomp.gpk   0, 1 complete the stick lit and at rest, 2 the soldier's panel, 3, 4, 5
//                        the choose button: chosen, no soldier, available.
//   stills\qmcomp.gpk    0, 1 take all, 3, 4 standard issue (at rest, lit), 2 a plain frame,
//                        5 the item panel.
// This step reads the comp.gpk and equip.gpk earlier steps wrote, so it runs after them.
#include "tools/databuild.h"
#include "tools/field_kit.h"
#include "tools/image_writers.h"
#include "tools/pack_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using databuild::Canvas8;
using databuild::Context;
namespace pal = databuild::pal;
using namespace databuild::fieldkit;

uint8_t Sky(int i) {
    return static_cast<uint8_t>(pal::kBlues + std::clamp(i, 0, 31));
}
uint8_t Stone(int i) {
    return static_cast<uint8_t>(pal::kStones + std::clamp(i, 0, 31));
}

// The interface entries of the palette are kept out of the stills as in the sprites.
void WriteBaseStill(const Context& context, const std::string& name, const Canvas8& picture) {
    Canvas8 c = picture;
    for (uint8_t& index : c.pixels) {
        index = databuild::PictureIndex(index);
    }
    databuild::WriteStill(context, name, c);
}

// A Nissen hut seen from its end: a half-round of corrugated iron with a door and two windows.
void NissenHut(Canvas8& c, int cx, int baseY, int r) {
    for (int y = baseY - r; y <= baseY; ++y) {
        for (int x = cx - r; x <= cx + r; ++x) {
            const int d = (x - cx) * (x - cx) + (y - baseY) * (y - baseY);
            if (d <= r * r) {
                c.Put(x, y, (x / 3) % 2 ? Stone(9) : Stone(11));
            }
        }
    }
    c.FillRect(cx - 7, baseY - 22, cx + 7, baseY, Brown(6));
    c.FillRect(cx - r / 2 - 6, baseY - r / 2, cx - r / 2 + 4, baseY - r / 2 + 8, Straw(13));
    c.FillRect(cx + r / 2 - 4, baseY - r / 2, cx + r / 2 + 6, baseY - r / 2 + 8, Straw(13));
}

// A timber building with a pitched roof, lit windows in a row.
void House(Canvas8& c, int left, int top, int right, int bottom, uint8_t wall, uint8_t roof) {
    const int roofTop = top;
    const int eaves = top + (bottom - top) / 3;
    c.FillPolygon({{left - 6, eaves}, {(left + right) / 2, roofTop}, {right + 6, eaves}}, roof);
    c.FillRect(left, eaves, right, bottom, wall);
    for (int x = left + 8; x + 12 < right; x += 26) {
        c.FillRect(x, eaves + 12, x + 10, eaves + 24, Straw(14));
        c.Rect(x, eaves + 12, x + 10, eaves + 24, Brown(3));
    }
    c.FillRect((left + right) / 2 - 8, bottom - 26, (left + right) / 2 + 8, bottom, Brown(4));
}

void Sandbags(Canvas8& c, int left, int right, int bottom, int rows) {
    for (int row = 0; row < rows; ++row) {
        const int y = bottom - row * 8;
        for (int x = left + (row % 2) * 8; x + 14 <= right; x += 16) {
            c.FillRect(x, y - 7, x + 14, y, Straw(7 + (x / 16 + row) % 3));
            c.Rect(x, y - 7, x + 14, y, Brown(5));
        }
    }
}

Canvas8 BasePanorama() {
    Canvas8 c(1920, 480, Sky(4));
    // Dusk: deep blue above, an orange band over the horizon.
    for (int y = 0; y < 300; ++y) {
        const uint8_t shade = y < 200 ? Sky(3 + y / 25) : Brick(std::min(15, 8 + (y - 200) / 14));
        c.Line(0, y, 1919, y, shade);
    }
    for (int k = 0; k < 140; ++k) {
        c.Put((k * 137 + 29) % 1920, (k * 71) % 150, Grey(28));
    }
    // The ground: dark grass, a gravel road along the front.
    c.FillRect(0, 290, 1919, 479, Green(6));
    for (int y = 290; y < 480; y += 3) {
        for (int x = (y * 7) % 11; x < 1920; x += 11) {
            c.Put(x, y, Green(4));
        }
    }
    c.FillRect(0, 436, 1919, 462, Stone(12));
    // 0 the airfield's edge: the runway and a transport's nose.
    c.FillRect(0, 380, 161, 417, Stone(8));
    c.FillPolygon({{0, 330}, {120, 336}, {150, 352}, {120, 370}, {0, 374}}, Olive(7));
    c.FillRect(60, 342, 74, 350, Sky(16));
    c.FillRect(80, 342, 94, 350, Sky(16));
    c.Line(20, 374, 20, 396, Grey(6), 3);
    c.FillCircle(20, 400, 7, Grey(3));
    // 1 the jump tower: a lattice of timber with a platform and a cable.
    for (int side = 0; side < 2; ++side) {
        const int x = 60 + side * 60;
        c.Line(x, 255, 90 - 10 + side * 20, 150, Brown(8), 3);
    }
    for (int y = 165; y < 255; y += 18) {
        c.Line(64, y, 116, y, Brown(7), 2);
        c.Line(64, y, 116, y + 18, Brown(6));
    }
    c.FillRect(70, 144, 110, 152, Brown(10));
    c.Line(110, 148, 520, 250, Grey(18));
    c.FillRect(180, 244, 200, 255, Straw(10));
    // 2 the Nissen huts: a long one seen from its side, two ends before it.
    for (int x = 170; x <= 420; ++x) {
        const double u = (x - 295) / 126.0;
        const int top = 268 + static_cast<int>(40 * (1 - std::sqrt(std::max(0.0, 1 - u * u))));
        c.Line(x, top, x, 400, (x / 4) % 2 ? Stone(9) : Stone(11));
    }
    for (int x = 190; x < 410; x += 44) {
        c.FillRect(x, 330, x + 14, 342, Straw(13));
    }
    NissenHut(c, 225, 428, 52);
    NissenHut(c, 350, 428, 60);
    c.FillRect(164, 426, 425, 430, Brown(5));
    // 3 the officers' house.
    House(c, 440, 218, 605, 355, Brick(6), Stone(5));
    // 4 the quartermaster's store: a long shed with a loading door.
    House(c, 626, 205, 846, 312, Olive(6), Stone(6));
    c.FillRect(700, 262, 770, 312, Brown(5));
    Stencil(c, 680, 240, "QM STORE", Straw(14), 2);
    // 5 the headquarters with a flag.
    House(c, 870, 170, 1060, 280, Stone(16), Brick(4));
    c.Line(965, 150, 965, 176, Grey(22), 2);
    c.FillRect(966, 150, 990, 162, Sky(12));
    c.FillRect(970, 153, 976, 158, Grey(30));
    // 6 the armory behind sandbags.
    House(c, 1140, 238, 1550, 345, Olive(4), Stone(4));
    Sandbags(c, 1120, 1569, 350, 4);
    Stencil(c, 1300, 262, "ARMORY", Straw(13), 3);
    // 7 the motor pool: trucks under a lean-to, grey and closed.
    c.FillRect(1600, 150, 1919, 160, Stone(6));
    c.FillRect(1610, 160, 1614, 250, Stone(7));
    c.FillRect(1900, 160, 1904, 250, Stone(7));
    for (int k = 0; k < 3; ++k) {
        const int x = 1630 + k * 90;
        c.FillRect(x, 205, x + 70, 240, Olive(3));
        c.FillRect(x + 50, 190, x + 70, 205, Olive(4));
        c.FillCircle(x + 12, 242, 7, Grey(2));
        c.FillCircle(x + 58, 242, 7, Grey(2));
    }
    // 8 the assembly field: tents and a row of bundles.
    c.FillRect(1580, 300, 1919, 420, Green(9));
    for (int k = 0; k < 4; ++k) {
        const int x = 1600 + k * 78;
        c.FillPolygon({{x, 350}, {x + 30, 316}, {x + 60, 350}}, Olive(8));
    }
    for (int x = 1600; x < 1900; x += 24) {
        c.FillRect(x, 380, x + 16, 398, Olive(5));
        c.Rect(x, 380, x + 16, 398, Olive(2));
    }
    // 9 the main gate: two posts, a barrier and a guard box.
    c.FillRect(800, 370, 812, 458, Stone(18));
    c.FillRect(1048, 370, 1060, 458, Stone(18));
    for (int x = 812; x < 1048; x += 20) {
        c.FillRect(x, 396, x + 9, 404, x / 20 % 2 ? Brick(10) : Grey(28));
        c.FillRect(x + 10, 396, x + 19, 404, x / 20 % 2 ? Grey(28) : Brick(10));
    }
    c.FillRect(1000, 380, 1040, 440, Olive(6));
    c.FillRect(1010, 392, 1030, 404, Straw(14));
    return c;
}

// ---- packs written earlier

// The first frame of an image sequence this build wrote (transparent pixels 0).
Canvas8 FirstFrame(const std::vector<uint8_t>& gef) {
    if (gef.size() < 24) {
        return Canvas8(1, 1, 0);
    }
    const int width = static_cast<int>(databuild::ReadU32(gef, 12));
    const int height = static_cast<int>(databuild::ReadU32(gef, 16));
    const uint32_t frames = databuild::ReadU32(gef, 0);
    Canvas8 c(width, height, 0);
    size_t at = 20 + 4 * static_cast<size_t>(frames) + databuild::ReadU32(gef, 20);
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width && at < gef.size()) {
            const uint8_t n = gef[at++];
            if (n == 0 && at + 1 < gef.size()) {
                const uint8_t run = gef[at++];
                const uint8_t v = gef[at++];
                for (int k = 0; k < run; ++k) {
                    c.Put(x++, y, v);
                }
            } else {
                for (int k = 0; k < n && at < gef.size(); ++k) {
                    c.Put(x++, y, gef[at++]);
                }
            }
        }
    }
    return c;
}

// The picture scaled (nearest pixel) to h pixels high, drawn with its top-left at (x, y).
int DrawScaled(Canvas8& onto, const Canvas8& picture, int x, int y, int h) {
    const int w = picture.width * h / std::max(1, picture.height);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const uint8_t v = picture.Get(px * picture.width / w, py * picture.height / h);
            if (v != 0) {
                onto.Put(x + px, y + py, v);
            }
        }
    }
    return w;
}

// ---- the barracks

// A darker shade of the same ramp.
uint8_t Dim(uint8_t index) {
    struct Ramp {
        int first, size;
    };
    const Ramp ramps[] = {{16, 32},  {48, 32},  {80, 32},  {112, 16}, {128, 16},
                          {144, 16}, {160, 32}, {192, 16}, {208, 16}, {224, 32}};
    for (const Ramp& r : ramps) {
        if (index >= r.first && index < r.first + r.size) {
            return static_cast<uint8_t>(r.first + (index - r.first) * 2 / 5);
        }
    }
    return Grey(3);
}

Canvas8 Darkened(const Canvas8& room) {
    Canvas8 c = room;
    for (uint8_t& index : c.pixels) {
        index = Dim(index);
    }
    return c;
}

// The inside of a wooden hut: plank walls, a window every few metres, a board floor.
Canvas8 HutInside(uint8_t wall) {
    Canvas8 c(1920, 480, wall);
    for (int x = 0; x < 1920; x += 24) {
        c.Line(x, 0, x, 200, Brown(4));
    }
    c.FillRect(0, 0, 1919, 18, Brown(3));
    for (int x = 60; x < 1920; x += 320) {
        Window(c, x, 60, x + 90, 150);
        c.FillRect(x, 60, x + 90, 150, Sky(6));
        c.Line(x + 45, 60, x + 45, 150, Brown(6), 2);
        c.Line(x, 105, x + 90, 105, Brown(6), 2);
    }
    for (int y = 200; y < 480; ++y) {
        c.Line(0, y, 1919, y, Brown(9 + (y - 200) / 40));
    }
    for (int y = 210; y < 480; y += 18) {
        c.Line(0, y, 1919, y, Brown(6));
    }
    return c;
}

// A bunk filling its rectangle: iron frame, striped mattress, folded blanket, a footlocker.
void Bunk(Canvas8& c, const int r[4], bool officer) {
    const int l = r[0], t = r[1], rt = r[2], b = r[3];
    const int h = b - t;
    c.FillRect(l, t, rt, b, Grey(6));
    c.FillRect(l + 3, t + 3, rt - 3, t + h * 2 / 3, officer ? Olive(9) : Straw(12));
    for (int y = t + 6; y < t + h * 2 / 3; y += 6) {
        c.Line(l + 3, y, rt - 3, y, officer ? Olive(7) : Straw(9));
    }
    c.FillRect(l + 3, t + 3, l + 3 + (rt - l) / 3, t + h / 3, Grey(26));
    c.FillRect(l + 4, t + h * 2 / 3 + 4, rt - 4, b - 2, Olive(4));
    c.Rect(l + 4, t + h * 2 / 3 + 4, rt - 4, b - 2, Olive(1));
    c.Rect(l, t, rt, b, Grey(2));
}

Canvas8 BarracksRoom(bool officers) {
    static const int enlisted[30][4] = {
        {148, 220, 240, 263},   {200, 295, 245, 410},   {285, 320, 335, 400},
        {345, 304, 400, 385},   {400, 200, 460, 260},   {420, 295, 472, 370},
        {500, 255, 537, 367},   {542, 255, 568, 367},   {592, 318, 640, 369},
        {605, 205, 660, 309},   {735, 295, 778, 400},   {775, 222, 825, 265},
        {800, 300, 846, 351},   {855, 260, 896, 305},   {850, 306, 895, 390},
        {903, 285, 940, 390},   {1015, 304, 1040, 390}, {1018, 260, 1064, 303},
        {1045, 333, 1091, 409}, {1095, 205, 1145, 265}, {1168, 297, 1212, 366},
        {1217, 325, 1278, 406}, {1355, 320, 1406, 420}, {1364, 198, 1408, 265},
        {1416, 258, 1461, 375}, {1486, 297, 1511, 377}, {1513, 300, 1547, 360},
        {1489, 220, 1564, 263}, {1639, 303, 1715, 384}, {1667, 225, 1774, 270}};
    static const int officerCots[18][4] = {
        {200, 320, 305, 350},   {440, 284, 476, 370},   {479, 280, 515, 355},
        {525, 275, 578, 375},   {591, 275, 637, 349},   {798, 305, 840, 380},
        {850, 266, 887, 375},   {897, 257, 930, 313},   {915, 315, 955, 380},
        {995, 319, 1041, 380},  {1015, 260, 1047, 317}, {1120, 297, 1167, 415},
        {1349, 255, 1388, 335}, {1393, 316, 1425, 395}, {1434, 257, 1466, 404},
        {1475, 280, 1521, 347}, {1630, 260, 1700, 350}, {1785, 250, 1850, 415}};
    Canvas8 c = HutInside(officers ? Brown(12) : Brown(10));
    if (officers) {
        // A map on the wall and a desk with a lamp.
        c.FillRect(700, 40, 900, 170, Straw(13));
        c.Rect(700, 40, 900, 170, Brown(3));
        c.Line(720, 80, 880, 120, Green(10), 2);
        c.FillRect(1200, 300, 1320, 330, Brown(5));
        c.FillCircle(1260, 290, 10, Straw(15));
    } else {
        // Kit bags on hooks along the wall.
        for (int x = 120; x < 1920; x += 160) {
            c.FillRect(x, 150, x + 22, 190, Olive(6));
            c.Rect(x, 150, x + 22, 190, Olive(2));
        }
    }
    if (officers) {
        for (const auto& r : officerCots) {
            Bunk(c, r, true);
        }
    } else {
        for (const auto& r : enlisted) {
            Bunk(c, r, false);
        }
    }
    return c;
}

// ---- the quartermaster

Canvas8 Warehouse(const std::vector<Canvas8>& pictures) {
    static const int bays[22][4] = {
        {843, 286, 979, 300},   {1449, 222, 1683, 310}, {1037, 212, 1271, 256},
        {1037, 320, 1271, 370}, {29, 394, 255, 474},    {269, 238, 503, 274},
        {269, 354, 503, 404},   {269, 278, 503, 314},   {835, 368, 987, 394},
        {835, 340, 987, 362},   {269, 318, 503, 350},   {269, 198, 503, 234},
        {537, 256, 771, 300},   {539, 310, 771, 366},   {1281, 250, 1425, 336},
        {539, 372, 773, 408},   {537, 200, 771, 244},   {1689, 398, 1767, 462},
        {1037, 268, 1271, 310}, {1440, 418, 1671, 456}, {1449, 316, 1683, 370},
        {843, 312, 979, 330}};
    Canvas8 c(1920, 480, Stone(10));
    for (int y = 0; y < 480; y += 40) {
        c.Line(0, y, 1919, y, Stone(8));
    }
    c.FillRect(0, 460, 1919, 479, Stone(6));
    // The shelving behind each bay: uprights and a board under it.
    for (const auto& r : bays) {
        c.FillRect(r[0] - 4, r[1] - 4, r[2] + 4, r[3] + 4, Brown(7));
        c.FillRect(r[0], r[1], r[2], r[3], Brown(4));
        c.FillRect(r[0] - 6, r[3] + 1, r[2] + 6, r[3] + 4, Brown(10));
        c.FillRect(r[0] - 6, r[1] - 6, r[0] - 3, r[3] + 4, Brown(11));
        c.FillRect(r[2] + 3, r[1] - 6, r[2] + 6, r[3] + 4, Brown(11));
    }
    for (int k = 0; k < 22 && k < static_cast<int>(pictures.size()); ++k) {
        const int* r = bays[k];
        const int h = r[3] - r[1] - 1;
        for (int x = r[0] + 1; x + 4 < r[2];) {
            const int w = DrawScaled(c, pictures[static_cast<size_t>(k)], x, r[1] + 1, h);
            if (w <= 0 || x + 2 * w > r[2]) {
                break;
            }
            x += w;
        }
    }
    Stencil(c, 40, 40, "QUARTERMASTER", Straw(13), 3);
    return c;
}

Canvas8 IssueCounter() {
    Canvas8 c(1920, 480, Brown(6));
    for (int x = 0; x < 1920; x += 30) {
        c.Line(x, 0, x, 300, Brown(4));
    }
    c.FillRect(0, 300, 1919, 479, Brown(10));
    c.FillRect(0, 300, 1919, 312, Brown(13));
    for (int x = 0; x < 1920; x += 200) {
        c.FillRect(x + 20, 80, x + 150, 260, Brown(3));
        c.FillRect(x + 26, 86, x + 144, 254, Brown(5));
    }
    return c;
}

// ---- the buttons

// A plate button with the caption stencilled in the middle at this scale.
Canvas8 Plate(int w, int h, uint8_t face, uint8_t ink, const char* caption, int scale) {
    Canvas8 c = ButtonPlate(w, h, face);
    if (caption && *caption) {
        StencilCentred(c, w / 2, h / 2, caption, ink, scale);
    }
    return c;
}

// A small square button with a symbol: 0 exit (a door), 1 load (an arrow out of a box),
// 2 save (an arrow into it).
Canvas8 SmallButton(int symbol, bool lit) {
    Canvas8 c = Plate(35, 36, lit ? Olive(9) : Olive(5), 0, "", 1);
    const uint8_t ink = lit ? pal::kYellow : Straw(12);
    if (symbol == 0) {
        c.Rect(10, 7, 24, 29, ink);
        c.FillRect(20, 17, 21, 19, ink);
    } else {
        c.Rect(8, 20, 26, 29, ink);
        c.Line(17, 6, 17, 22, ink, 2);
        const int tip = symbol == 1 ? 6 : 22;
        const int back = symbol == 1 ? 11 : 17;
        c.FillPolygon({{11, back}, {17, tip}, {23, back}}, ink);
    }
    return c;
}

Canvas8 PlusMinus(bool plus, bool pressed) {
    Canvas8 c = Plate(25, 21, pressed ? Olive(10) : Olive(6), 0, "", 1);
    const uint8_t ink = pressed ? pal::kYellow : Straw(12);
    c.FillRect(6, 9, 18, 11, ink);
    if (plus) {
        c.FillRect(11, 4, 13, 16, ink);
    }
    return c;
}

// The company's count above, the plus and the minus at rest below it.
Canvas8 CounterBox() {
    Canvas8 c(62, 62, Grey(4));
    c.Rect(0, 0, 61, 61, Straw(10));
    c.Rect(2, 2, 59, 33, Brown(4));
    Blit(c, PlusMinus(true, false), 2, 39);
    Blit(c, PlusMinus(false, false), 35, 39);
    return c;
}

Canvas8 Clipboard() {
    Canvas8 c(300, 396, Brown(9));
    c.Rect(0, 0, 299, 395, Brown(4));
    c.FillRect(14, 30, 285, 384, Grey(29));
    // Ruled 12 pixels apart under the lists' lines (the roster's start 114 pixels down, the
    // requisition's 120).
    for (int y = 129; y < 384; y += 12) {
        c.Line(24, y, 276, y, Grey(24));
    }
    c.FillRect(110, 6, 190, 36, Stone(18));
    c.Rect(110, 6, 190, 36, Stone(8));
    return c;
}

Canvas8 ListButton(bool lit) {
    Canvas8 c = Plate(41, 44, lit ? Olive(9) : Olive(5), 0, "", 1);
    const uint8_t ink = lit ? pal::kYellow : Straw(12);
    c.FillRect(10, 8, 30, 36, Grey(28));
    for (int y = 13; y < 34; y += 5) {
        c.Line(13, y, 27, y, ink);
    }
    return c;
}

Canvas8 SoldierPanel() {
    Canvas8 c(130, 158, Olive(4));
    c.Rect(0, 0, 129, 157, Olive(1));
    c.Rect(2, 2, 127, 155, Olive(9));
    Window(c, 4, 4, 125, 153);
    return c;
}

Canvas8 ChooseButton(int state) {
    // 0 chosen (a green tick), 1 no soldier (grey, empty), 2 available (an empty box).
    Canvas8 c = Plate(34, 36, state == 1 ? Grey(8) : Olive(6), 0, "", 1);
    const uint8_t ink = state == 1 ? Grey(12) : Straw(13);
    c.Rect(7, 8, 26, 27, ink);
    if (state == 0) {
        c.Line(10, 18, 15, 24, Green(28), 3);
        c.Line(15, 24, 25, 10, Green(28), 3);
    }
    return c;
}

Canvas8 ItemPanel() {
    Canvas8 c(176, 126, Olive(4));
    c.Rect(0, 0, 175, 125, Olive(1));
    Window(c, 4, 4, 100, 100);
    return c;
}

void BuildBaseScreens(const Context& context) {
    WriteBaseStill(context, "baseover.gef", BasePanorama());
    const Canvas8 enlisted = BarracksRoom(false);
    const Canvas8 officers = BarracksRoom(true);
    WriteBaseStill(context, "barracks.gef", enlisted);
    WriteBaseStill(context, "barrxofc.gef", officers);
    WriteBaseStill(context, "barrackd.gef", Darkened(enlisted));
    WriteBaseStill(context, "barrxfcd.gef", Darkened(officers));

    std::vector<Canvas8> pictures;
    for (const std::vector<uint8_t>& entry :
         databuild::ReadPack(context.Out("stills\\equip.gpk"))) {
        pictures.push_back(FirstFrame(entry));
    }
    if (pictures.size() != 22) {
        databuild::Fail("stills\\equip.gpk: 22 pictures expected before the warehouse");
        return;
    }
    WriteBaseStill(context, "qmaster.gef", Warehouse(pictures));
    WriteBaseStill(context, "qmasterd.gef", IssueCounter());

    std::vector<std::vector<uint8_t>> comp = databuild::ReadPack(context.Out("stills\\comp.gpk"));
    if (comp.size() != 16) {
        databuild::Fail("stills\\comp.gpk: sixteen entries expected before the base's");
        return;
    }
    const std::vector<Canvas8> redrawn = {
        CounterBox(),
        PlusMinus(false, true),
        PlusMinus(true, true),
        SmallButton(0, false),
        SmallButton(0, true),
        Plate(91, 46, Olive(5), Straw(12), "OK", 3),
        Plate(91, 46, Olive(9), pal::kYellow, "OK", 3),
        SmallButton(1, false),
        SmallButton(1, true),
        SmallButton(2, false),
        SmallButton(2, true),
        Clipboard(),
        ListButton(false),
        ListButton(true),
    };
    for (size_t i = 0; i < redrawn.size(); ++i) {
        comp[i] = One(redrawn[i]);
    }
    databuild::WritePack(context.Out("stills\\comp.gpk"), comp);

    databuild::WritePack(context.Out("stills\\barcomp.gpk"),
                         {One(Plate(101, 49, Olive(9), pal::kYellow, "STICK", 2)),
                          One(Plate(101, 49, Olive(5), Straw(12), "STICK", 2)), One(SoldierPanel()),
                          One(ChooseButton(0)), One(ChooseButton(1)), One(ChooseButton(2))});
    databuild::WritePack(context.Out("stills\\qmcomp.gpk"),
                         {One(Plate(100, 49, Olive(5), Straw(12), "ALL", 3)),
                          One(Plate(100, 49, Olive(9), pal::kYellow, "ALL", 3)),
                          One(Plate(100, 49, Olive(5), Straw(12), "", 1)),
                          One(Plate(100, 49, Olive(5), Straw(12), "ISSUE", 2)),
                          One(Plate(100, 49, Olive(9), pal::kYellow, "ISSUE", 2)),
                          One(ItemPanel())});
}

} // namespace

ZAN_DATA_STEP("85-base-screens", BuildBaseScreens);
