// The game palette "pal.act" and the pointer shapes "anim\cursors.gpk".
//
// Every pointer shape is a 32 x 32 image sequence whose hot spot is its centre pixel (16, 16):
// the game draws a shape with its top-left corner 16 pixels left of and above the mouse
// position. Entries:
//   0 attack target, 1 shoot at the cell, 2 not possible, 3 exchange, 4 first aid, 5 move here,
//   6 the default arrow (tip on the hot spot), 7 busy (an hourglass, 8 frames), 8 read orders,
//   9 rally (American), 10 rally (other side), 11-14 group move north, east, south, west
//   (arrows, tip on the hot spot). The targets and markers are centred on the hot spot.
#include "tools/databuild.h"
#include "tools/image_writers.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

using databuild::Canvas8;
using databuild::Context;
namespace pal = databuild::pal;

constexpr int kSize = 32;
constexpr int kHot = 16;

typedef std::vector<std::pair<int, int>> Points;

Canvas8 Blank() {
    return Canvas8(kSize, kSize, pal::kTransparent);
}

// The shape as one frame with a black outline around everything drawn.
std::vector<Canvas8> Outlined(Canvas8 c) {
    c.Outline(pal::kBlack);
    return {c};
}

std::vector<Canvas8> AttackTarget() {
    Canvas8 c = Blank();
    c.Circle(kHot, kHot, 9, pal::kRed, 2);
    c.Line(kHot, kHot - 13, kHot, kHot - 5, pal::kRed, 2);
    c.Line(kHot, kHot + 5, kHot, kHot + 13, pal::kRed, 2);
    c.Line(kHot - 13, kHot, kHot - 5, kHot, pal::kRed, 2);
    c.Line(kHot + 5, kHot, kHot + 13, kHot, pal::kRed, 2);
    c.FillRect(kHot - 1, kHot - 1, kHot, kHot, pal::kRed);
    return Outlined(c);
}

std::vector<Canvas8> ShootAtCell() {
    Canvas8 c = Blank();
    c.Line(kHot, kHot - 12, kHot, kHot - 3, pal::kYellow);
    c.Line(kHot, kHot + 3, kHot, kHot + 12, pal::kYellow);
    c.Line(kHot - 12, kHot, kHot - 3, kHot, pal::kYellow);
    c.Line(kHot + 3, kHot, kHot + 12, kHot, pal::kYellow);
    c.Put(kHot, kHot, pal::kYellow);
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            c.Line(kHot + sx * 8, kHot + sy * 8, kHot + sx * 4, kHot + sy * 8, pal::kYellow);
            c.Line(kHot + sx * 8, kHot + sy * 8, kHot + sx * 8, kHot + sy * 4, pal::kYellow);
        }
    }
    return Outlined(c);
}

std::vector<Canvas8> NotPossible() {
    Canvas8 c = Blank();
    c.Circle(kHot, kHot, 10, pal::kRed, 3);
    c.Line(kHot - 7, kHot - 7, kHot + 7, kHot + 7, pal::kRed, 3);
    return Outlined(c);
}

void ArrowRight(Canvas8& c, int y, int x0, int x1, uint8_t colour) {
    c.Line(x0, y, x1 - 3, y, colour, 3);
    c.FillPolygon({{x1 - 5, y - 5}, {x1 + 1, y + 1}, {x1 - 5, y + 6}}, colour);
}

void ArrowLeft(Canvas8& c, int y, int x0, int x1, uint8_t colour) {
    c.Line(x0 + 3, y, x1, y, colour, 3);
    c.FillPolygon({{x0 + 5, y - 5}, {x0 - 1, y + 1}, {x0 + 5, y + 6}}, colour);
}

std::vector<Canvas8> Exchange() {
    Canvas8 c = Blank();
    ArrowRight(c, kHot - 5, kHot - 10, kHot + 10, pal::kOrange);
    ArrowLeft(c, kHot + 5, kHot - 10, kHot + 10, pal::kOrange);
    c.Put(kHot, kHot, pal::kOrange);
    return Outlined(c);
}

std::vector<Canvas8> FirstAid() {
    Canvas8 c = Blank();
    c.FillRect(kHot - 9, kHot - 9, kHot + 9, kHot + 9, pal::kWhite);
    c.FillRect(kHot - 2, kHot - 7, kHot + 2, kHot + 7, pal::kRed);
    c.FillRect(kHot - 7, kHot - 2, kHot + 7, kHot + 2, pal::kRed);
    return Outlined(c);
}

std::vector<Canvas8> MoveHere() {
    Canvas8 c = Blank();
    // A ring on the ground and an arrow coming down onto it.
    for (int y = kHot - 4; y <= kHot + 4; ++y) {
        for (int x = kHot - 11; x <= kHot + 11; ++x) {
            const double dx = (x - kHot) / 11.0, dy = (y - kHot) / 4.0;
            const double d = dx * dx + dy * dy;
            if (d <= 1.0 && d >= 0.45) {
                c.Put(x, y, pal::kGreen);
            }
        }
    }
    c.Line(kHot, kHot - 14, kHot, kHot - 5, pal::kGreen, 3);
    c.FillPolygon(
        {{kHot - 5, kHot - 6}, {kHot + 6, kHot - 6}, {kHot + 1, kHot + 1}, {kHot, kHot + 1}},
        pal::kGreen);
    c.Put(kHot, kHot, pal::kGreen);
    return Outlined(c);
}

std::vector<Canvas8> DefaultArrow() {
    Canvas8 c = Blank();
    const int x = kHot, y = kHot;
    c.FillPolygon({{x, y},
                   {x, y + 13},
                   {x + 3, y + 10},
                   {x + 6, y + 15},
                   {x + 8, y + 14},
                   {x + 5, y + 9},
                   {x + 10, y + 9}},
                  pal::kWhite);
    c.Put(x, y, pal::kWhite);
    c.Put(x, y + 1, pal::kWhite);
    return Outlined(c);
}

// The hourglass with its sand run down by step of 8.
Canvas8 Hourglass(int step) {
    Canvas8 c = Blank();
    const int top = kHot - 12, bottom = kHot + 12;
    c.FillRect(kHot - 9, top - 2, kHot + 9, top, pal::kBrown);
    c.FillRect(kHot - 9, bottom, kHot + 9, bottom + 2, pal::kBrown);
    // The glass: two triangles meeting at the hot spot.
    c.FillPolygon(
        {{kHot - 7, top + 1}, {kHot + 8, top + 1}, {kHot + 1, kHot + 1}, {kHot, kHot + 1}},
        pal::kLightBlue);
    c.FillPolygon({{kHot, kHot}, {kHot + 1, kHot}, {kHot + 8, bottom}, {kHot - 7, bottom}},
                  pal::kLightBlue);
    // Sand: the upper heap shrinks, the lower one grows, a thin stream between.
    const int upper = 10 - step; // rows of sand left above
    const int lower = 1 + step;  // rows of sand below
    for (int row = 0; row < upper; ++row) {
        const int y = kHot - 1 - row;
        const int half = (kHot - y) * 7 / 12;
        c.FillRect(kHot - half, y, kHot + half, y, pal::kSand);
    }
    for (int row = 0; row < lower; ++row) {
        const int y = bottom - 1 - row;
        const int half = std::max(0, (y - kHot) * 7 / 12 - row / 3);
        c.FillRect(kHot - half, y, kHot + half, y, pal::kSand);
    }
    if (step < 7) {
        c.Line(kHot, kHot, kHot, bottom - lower, pal::kSand);
    }
    c.Put(kHot, kHot, pal::kSand);
    c.Outline(pal::kBlack);
    return c;
}

std::vector<Canvas8> Busy() {
    std::vector<Canvas8> frames;
    for (int step = 0; step < 8; ++step) {
        frames.push_back(Hourglass(step));
    }
    return frames;
}

std::vector<Canvas8> ReadOrders() {
    Canvas8 c = Blank();
    c.FillRect(kHot - 8, kHot - 11, kHot + 8, kHot + 11, pal::kStraw + 14);
    for (int y = kHot - 7; y <= kHot + 8; y += 3) {
        c.Line(kHot - 5, y, kHot + 5, y, pal::kDarkGrey);
    }
    c.FillCircle(kHot + 4, kHot + 7, 2, pal::kDarkRed); // the seal
    c.Put(kHot, kHot, pal::kDarkGrey);
    return Outlined(c);
}

// A five-pointed star of the given radius.
Points Star(int cx, int cy, double outer, double inner) {
    Points points;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2) ? inner : outer;
        points.emplace_back(static_cast<int>(std::lround(cx + 0.5 + r * std::cos(angle))),
                            static_cast<int>(std::lround(cy + 0.5 + r * std::sin(angle))));
    }
    return points;
}

std::vector<Canvas8> RallyAmerican() {
    Canvas8 c = Blank();
    c.FillCircle(kHot, kHot, 11, pal::kOlive + 6);
    c.FillPolygon(Star(kHot, kHot, 10, 4), pal::kWhite);
    c.Put(kHot, kHot, pal::kWhite);
    return Outlined(c);
}

std::vector<Canvas8> RallyOther() {
    Canvas8 c = Blank();
    c.FillCircle(kHot, kHot, 11, pal::kFieldGrey + 8);
    c.FillRect(kHot - 2, kHot - 8, kHot + 2, kHot + 8, pal::kWhite);
    c.FillRect(kHot - 8, kHot - 2, kHot + 8, kHot + 2, pal::kWhite);
    c.FillRect(kHot - 1, kHot - 7, kHot + 1, kHot + 7, pal::kBlack);
    c.FillRect(kHot - 7, kHot - 1, kHot + 7, kHot + 1, pal::kBlack);
    return Outlined(c);
}

// A thick yellow arrow towards a map edge with its tip on the hot spot, so that it points at the
// edge cell under the mouse and its body stays on the map: 0 north, 1 east, 2 south, 3 west.
std::vector<Canvas8> EdgeArrow(int direction) {
    Canvas8 north = Blank();
    north.FillPolygon({{kHot - 7, kHot + 7},
                       {kHot, kHot},
                       {kHot + 1, kHot},
                       {kHot + 8, kHot + 7},
                       {kHot + 3, kHot + 7},
                       {kHot + 3, kHot + 15},
                       {kHot - 2, kHot + 15},
                       {kHot - 2, kHot + 7}},
                      pal::kYellow);
    north.Put(kHot, kHot, pal::kYellow);
    Canvas8 c = Blank();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Turn the north arrow about the hot spot by 90 degrees per direction step.
            int sx = x, sy = y;
            for (int turn = 0; turn < direction; ++turn) {
                const int tx = sy, ty = 2 * kHot - sx;
                sx = tx;
                sy = ty;
            }
            c.Put(x, y, north.Get(sx, sy));
        }
    }
    return Outlined(c);
}

void BuildImages(const Context& context) {
    std::vector<uint8_t> act;
    for (const databuild::Rgb& colour : databuild::GamePalette()) {
        act.push_back(colour.r);
        act.push_back(colour.g);
        act.push_back(colour.b);
    }
    databuild::WriteFile(context.Out("pal.act"), act);

    const std::vector<std::vector<Canvas8>> shapes = {
        AttackTarget(), ShootAtCell(),  NotPossible(), Exchange(),   FirstAid(),
        MoveHere(),     DefaultArrow(), Busy(),        ReadOrders(), RallyAmerican(),
        RallyOther(),   EdgeArrow(0),   EdgeArrow(1),  EdgeArrow(2), EdgeArrow(3)};
    std::vector<std::vector<uint8_t>> entries;
    for (const auto& frames : shapes) {
        entries.push_back(databuild::BuildGef(frames));
    }
    databuild::WritePack(context.Out("anim\\cursors.gpk"), entries);
}

} // namespace

ZAN_DATA_STEP("30-images", BuildImages);
