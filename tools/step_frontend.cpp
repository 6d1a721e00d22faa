// The front end's pictures, drawn as 1944 field kit:
//   stills\main.gef        the main menu: a moonlit night sky with canopies coming down, a dark
//                          board behind the entries' column.
//   stills\training.gef    the training selection: a range board on the left, the list, the
//                          description and the mini-map's frames, the start and exit buttons at
//                          rest.
//   stills\dedication.gef  a dark citation board framed for the dedication's text.
//   stills\latrine.gef     the latrine's plank walls, door and bench.
//   anim\star.gef          8 frames of 32 x 32: a turning four-pointed star.
//   stills\comp.gpk        entries 7..15 added to the seven the tactical screen's step wrote:
//                          7..13 plain plates for the base's rooms, 14 the start button lit, 15 it
//                          disabled (90 x 45).
// This step reads the comp.gpk the tactical screen's step wrote, so it runs after it.
#include "tools/databuild.h"
#include "tools/field_kit.h"
#include "tools/image_writers.h"
#include "tools/pack_reader.h"
#include "tools/movie_clips.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using databuild::Canvas8;
using databuild::Context;
namespace pal = databuild::pal;
using namespace databuild::fieldkit;

uint8_t Blue(int i) {
    return static_cast<uint8_t>(pal::kBlues + std::clamp(i, 0, 31));
}

// Stencil capitals from the clips' 5 x 7 glyphs, scale pixels a dot, top-left at (x, y).
void Stencil(Canvas8& c, int x, int y, const std::string& text, int scale, uint8_t ink) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = movies::Glyph(text[i]);
        for (int gy = 0; gy < 7; ++gy) {
            for (int gx = 0; gx < 5; ++gx) {
                if (rows[gy] & (0x10 >> gx)) {
                    const int px = x + static_cast<int>(i) * 6 * scale + gx * scale;
                    c.FillRect(px, y + gy * scale, px + scale - 1, y + gy * scale + scale - 1, ink);
                }
            }
        }
    }
}

int StencilWidth(const std::string& text, int scale) {
    return static_cast<int>(text.size()) * 6 * scale - scale;
}

// A plate button with the caption stencilled in the middle.
Canvas8 Plate(int w, int h, uint8_t face, uint8_t ink, const std::string& caption) {
    Canvas8 c = ButtonPlate(w, h, face);
    if (!caption.empty()) {
        Stencil(c, (w - StencilWidth(caption, 3)) / 2, (h - 21) / 2, caption, 3, ink);
    }
    return c;
}

// The exit plate at rest as the other screens' exit sprite draws it (comp.gpk 5).
void ExitAtRest(Canvas8& c, int left, int top) {
    c.FillRect(left, top, left + 59, top + 23, Olive(5));
    c.Rect(left, top, left + 59, top + 23, Olive(1));
    c.Rect(left + 1, top + 1, left + 58, top + 22, Olive(10));
    c.FillRect(left + 33, top + 8, left + 39, top + 15, Straw(12));
}

// A canopy of radius r over (cx, cy), its rigging and a man hanging below it.
void Canopy(Canvas8& c, int cx, int cy, int r, uint8_t silk) {
    for (int y = cy - r; y <= cy; ++y) {
        for (int x = cx - r; x <= cx + r; ++x) {
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d <= r * r && d >= (r / 3) * (r / 3) / 4) {
                c.Put(x, y,
                      ((x - cx + r) / (r / 2 + 1)) % 2 ? silk : static_cast<uint8_t>(silk - 2));
            }
        }
    }
    const int manY = cy + r + r / 2;
    c.Line(cx - r, cy, cx, manY, Grey(12));
    c.Line(cx + r, cy, cx, manY, Grey(12));
    c.Line(cx, cy, cx, manY, Grey(10));
    c.FillRect(cx - 2, manY, cx + 2, manY + 8, Olive(2));
    c.FillCircle(cx, manY - 2, 2, Olive(3));
    c.Line(cx - 1, manY + 8, cx - 2, manY + 13, Olive(2));
    c.Line(cx + 1, manY + 8, cx + 2, manY + 13, Olive(2));
}

Canvas8 MainStill() {
    Canvas8 c(640, 480, Blue(1));
    for (int y = 0; y < 480; ++y) {
        c.Line(0, y, 639, y, Blue(1 + y / 60));
    }
    // Stars, the same every run.
    unsigned seed = 1944;
    for (int i = 0; i < 180; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>((seed >> 8) % 640);
        const int y = static_cast<int>((seed >> 20) % 300);
        c.Put(x, y, Grey(20 + static_cast<int>(seed % 10)));
    }
    // The moon and a bank of cloud under it.
    c.FillCircle(596, 40, 24, Straw(15));
    c.FillCircle(588, 34, 5, Straw(12));
    c.FillCircle(606, 50, 3, Straw(12));
    for (int k = 0; k < 5; ++k) {
        c.FillCircle(520 + k * 28, 112 + (k % 2) * 4, 14, Blue(8));
    }
    // Hedgerows and fields at the foot.
    c.FillPolygon({{0, 440}, {160, 424}, {320, 432}, {480, 420}, {639, 436}, {639, 479}, {0, 479}},
                  Green(2));
    for (int x = 0; x < 640; x += 12) {
        c.FillCircle(x, 438 - (x % 5), 7, Green(4));
    }
    // Canopies on both sides of the board.
    Canopy(c, 80, 150, 28, Straw(13));
    Canopy(c, 140, 260, 20, Straw(11));
    Canopy(c, 60, 330, 16, Straw(10));
    Canopy(c, 560, 200, 26, Straw(13));
    Canopy(c, 500, 300, 18, Straw(11));
    Canopy(c, 590, 360, 14, Straw(10));
    // The title, stencilled across the top.
    const std::string title = "ZAN: ORLAVET";
    Stencil(c, (640 - StencilWidth(title, 6)) / 2 + 3, 43, title, 6, Grey(2));
    Stencil(c, (640 - StencilWidth(title, 6)) / 2, 40, title, 6, Straw(14));
    // The dark board behind the entries, framed in straw.
    c.FillRect(200, 168, 440, 420, Grey(2));
    c.Rect(198, 166, 442, 422, Straw(8));
    c.Rect(196, 164, 444, 424, Olive(3));
    return c;
}

Canvas8 TrainingStill() {
    Canvas8 c(640, 480, Olive(5));
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if ((x * 5 + y * 3) % 23 == 0) {
                c.Put(x, y, Olive(4));
            }
        }
    }
    // The heading strip.
    c.FillRect(0, 0, 639, 22, Olive(2));
    Stencil(c, 246, 4, "TRAINING", 2, Straw(13));
    // The range board on the left: a field sketch with targets.
    Window(c, 8, 32, 224, 470);
    c.FillRect(12, 36, 220, 466, Green(9));
    for (int k = 0; k < 4; ++k) {
        const int cx = 60 + (k % 2) * 100;
        const int cy = 100 + k * 95;
        c.FillCircle(cx, cy, 24, Straw(14));
        c.FillCircle(cx, cy, 16, Brick(6));
        c.FillCircle(cx, cy, 8, Straw(14));
        c.FillCircle(cx, cy, 3, Brick(6));
    }
    c.Line(20, 440, 210, 60, Brown(8), 2);
    // The mini-map's frame, the list with its two scroll arrows, the description.
    Window(c, 428, 11, 531, 102);
    Window(c, 328, 115, 600, 235);
    for (int k = 0; k < 2; ++k) {
        const int top = k == 0 ? 119 : 222;
        const int bottom = k == 0 ? 131 : 237;
        c.FillRect(604, top, 614, bottom, Olive(9));
        c.Rect(604, top, 614, bottom, Olive(1));
        const int mid = (top + bottom) / 2;
        if (k == 0) {
            c.FillPolygon({{606, mid + 3}, {609, mid - 3}, {612, mid + 3}}, Straw(14));
        } else {
            c.FillPolygon({{606, mid - 3}, {609, mid + 3}, {612, mid - 3}}, Straw(14));
        }
    }
    Window(c, 326, 246, 624, 410);
    // The start and exit buttons at rest.
    Blit(c, Plate(91, 46, Olive(6), Straw(12), "START"), 435, 423);
    ExitAtRest(c, 545, 423);
    return c;
}

Canvas8 DedicationStill() {
    // A dark citation board, so that the light text reads, framed in straw.
    Canvas8 c(640, 480, Olive(4));
    c.FillRect(80, 40, 560, 400, Grey(3));
    c.Rect(84, 44, 556, 396, Straw(8));
    c.Rect(88, 48, 552, 392, Straw(5));
    // An eagle's wings over the board's heading.
    c.FillPolygon({{320, 60}, {250, 70}, {300, 84}}, Straw(10));
    c.FillPolygon({{320, 60}, {390, 70}, {340, 84}}, Straw(10));
    c.FillCircle(320, 72, 8, Straw(13));
    return c;
}

Canvas8 LatrineStill() {
    Canvas8 c(640, 480, Brown(10));
    for (int x = 0; x < 640; x += 40) {
        c.FillRect(x, 0, x + 38, 479, Brown(10 + (x / 40) % 3));
        c.Line(x + 39, 0, x + 39, 479, Brown(4));
        c.FillCircle(x + 20, 40, 2, Grey(8));
        c.FillCircle(x + 20, 440, 2, Grey(8));
    }
    // The door with its crescent moon.
    c.FillRect(240, 40, 400, 400, Brown(14));
    c.Rect(240, 40, 400, 400, Brown(3));
    c.FillCircle(320, 100, 18, Blue(3));
    c.FillCircle(328, 96, 16, Brown(14));
    c.FillCircle(380, 240, 5, Grey(18));
    // The bench with its hole.
    c.FillRect(0, 400, 639, 479, Brown(7));
    c.Line(0, 400, 639, 400, Brown(16));
    c.FillCircle(120, 430, 22, Grey(1));
    // A bucket and a roll of field paper.
    c.FillRect(500, 420, 560, 470, Grey(12));
    c.Rect(500, 420, 560, 470, Grey(6));
    c.FillCircle(600, 380, 12, Straw(15));
    c.FillCircle(600, 380, 4, Brown(8));
    return c;
}

std::vector<Canvas8> StarFrames() {
    std::vector<Canvas8> frames;
    for (int f = 0; f < 8; ++f) {
        Canvas8 c(32, 32, pal::kTransparent);
        const double turn = f * 3.14159265358979323846 / 16;
        for (int k = 0; k < 4; ++k) {
            const double a = turn + k * 3.14159265358979323846 / 2;
            const int x = 16 + static_cast<int>(std::lround(13 * std::cos(a)));
            const int y = 16 + static_cast<int>(std::lround(13 * std::sin(a)));
            const int sx = 16 + static_cast<int>(std::lround(4 * std::cos(a + 0.785)));
            const int sy = 16 + static_cast<int>(std::lround(4 * std::sin(a + 0.785)));
            const int tx = 16 + static_cast<int>(std::lround(4 * std::cos(a - 0.785)));
            const int ty = 16 + static_cast<int>(std::lround(4 * std::sin(a - 0.785)));
            c.FillPolygon({{x, y}, {sx, sy}, {16, 16}, {tx, ty}}, pal::kYellow);
        }
        c.FillCircle(16, 16, 3, Straw(15));
        frames.push_back(c);
    }
    return frames;
}

using databuild::WriteStill;

void BuildFrontEnd(const Context& context) {
    WriteStill(context, "main.gef", MainStill());
    WriteStill(context, "training.gef", TrainingStill());
    WriteStill(context, "dedication.gef", DedicationStill());
    WriteStill(context, "latrine.gef", LatrineStill());
    databuild::WriteFile(context.Out("anim\\star.gef"), databuild::BuildGef(StarFrames()));

    std::vector<std::vector<uint8_t>> comp = databuild::ReadPack(context.Out("stills\\comp.gpk"));
    if (comp.size() != 7) {
        databuild::Fail("stills\\comp.gpk: seven entries expected before the front end's");
        return;
    }
    for (int i = 7; i <= 13; ++i) {
        comp.push_back(One(Plate(90, 45, Olive(5), Straw(12), "")));
    }
    comp.push_back(One(Plate(91, 46, Olive(9), pal::kYellow, "START")));
    comp.push_back(One(Plate(91, 46, Grey(9), Grey(14), "START")));
    databuild::WritePack(context.Out("stills\\comp.gpk"), comp);
}

} // namespace

ZAN_DATA_STEP("80-frontend", BuildFrontEnd);
