// The base's pictures, drawn as a 1944 field base:
//   stills\baseover.gef  the base at dusk, 1920 x 480: a building in each hot spot (the
//                        airfield's edge with a transport's nose, the jump tower, the Nissen
//                        huts, the officers' house, the store, the headquarters, the sandbagged
//                        armory, the motor pool, the assembly field, the main gate).
#include "tools/databuild.h"
#include "tools/field_kit.h"
#include "tools/image_writers.h"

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
void WriteStill(const Context& context, const std::string& name, const Canvas8& picture) {
    Canvas8 c = picture;
    for (uint8_t& index : c.pixels) {
        index = databuild::PictureIndex(index);
    }
    databuild::WriteFile(context.Out("stills\\" + name),
                         databuild::BuildBmp24(c.width, c.height, databuild::ToBgr(c)));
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
    // 2 the Nissen huts.
    NissenHut(c, 220, 420, 50);
    NissenHut(c, 330, 410, 58);
    c.FillRect(170, 420, 420, 430, Brown(5));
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

void BuildBaseScreens(const Context& context) {
    WriteStill(context, "baseover.gef", BasePanorama());
}

} // namespace

ZAN_DATA_STEP("85-base-screens", BuildBaseScreens);
