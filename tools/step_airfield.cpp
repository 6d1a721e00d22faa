// The airfield's pictures, drawn as 1944 field kit:
//   stills\airfield.gef  640 x 480: the cabin of a transport seen from above, eighteen bucket
//                        seats along the two sides with a stencilled number plate on each; the
//                        stick's eighteen portrait frames in two rows along the top; the kit
//                        list's window with its scroll buttons; load, save, auto-seat, launch
//                        (an unlit jump light) and leave at rest.
//   stills\airfield.gpk  19 entries: 0..17 a paratrooper with his chute sitting in seat s, drawn
//                        to go at that seat's picture point; 18 the cabin's overlay (640 wide,
//                        from y 253), transparent over the seats, with the static line and the
//                        ribs in front of the seated men.
//   stills\af.gpk        5 entries of 90 x 45: 0 auto-seat lit, 1 launch lit (green light),
//                        2 leave lit, 3 launch unavailable (red light), 4 auto-seat unavailable.
#include "tools/databuild.h"
#include "tools/field_kit.h"
#include "tools/image_writers.h"
#include "tools/movie_clips.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using databuild::Canvas8;
using databuild::Context;
namespace pal = databuild::pal;
using namespace databuild::fieldkit;

struct SeatPlace {
    int left, top, right, bottom; // the seat's click rectangle
    int px, py;                   // where its picture goes
    int nx, ny;                   // its number's centre
};

// The same places as the screen's seat table.
constexpr SeatPlace kSeats[18] = {
    {19, 367, 55, 389, 7, 319, 36, 374},      {68, 369, 114, 390, 70, 321, 97, 374},
    {138, 241, 185, 270, 123, 217, 161, 251}, {131, 370, 190, 393, 134, 322, 158, 375},
    {197, 246, 244, 270, 187, 219, 219, 252}, {201, 367, 250, 398, 192, 318, 220, 378},
    {255, 246, 301, 273, 246, 217, 278, 254}, {259, 369, 307, 399, 254, 322, 282, 379},
    {312, 246, 360, 273, 306, 219, 333, 255}, {320, 370, 369, 401, 314, 322, 338, 382},
    {371, 249, 417, 275, 367, 227, 393, 257}, {378, 370, 426, 403, 376, 322, 403, 382},
    {426, 249, 475, 275, 431, 222, 452, 258}, {440, 372, 490, 403, 434, 321, 463, 384},
    {484, 252, 535, 277, 488, 230, 509, 260}, {499, 374, 549, 403, 492, 327, 523, 383},
    {541, 252, 595, 277, 546, 224, 569, 260}, {562, 375, 610, 404, 558, 323, 583, 384},
};

// The seats along the upper wall face down the cabin, the others up.
bool UpperRow(const SeatPlace& s) {
    return s.top < 300;
}

constexpr int kOverlayTop = 253;

// Text in the clips' 5 x 7 glyphs (capitals, digits), scale pixels a dot, centred on (cx, cy).
void Glyphs(Canvas8& c, int cx, int cy, const std::string& text, int scale, uint8_t ink) {
    const int width = static_cast<int>(text.size()) * 6 * scale - scale;
    const int left = cx - width / 2;
    const int top = cy - 7 * scale / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = movies::Glyph(text[i]);
        for (int gy = 0; gy < 7; ++gy) {
            for (int gx = 0; gx < 5; ++gx) {
                if (rows[gy] & (0x10 >> gx)) {
                    const int x = left + static_cast<int>(i) * 6 * scale + gx * scale;
                    c.FillRect(x, top + gy * scale, x + scale - 1, top + gy * scale + scale - 1,
                               ink);
                }
            }
        }
    }
}

// A plate button: olive face, a light and a dark bevel.
void Plate(Canvas8& c, int left, int top, int right, int bottom, uint8_t face) {
    c.FillRect(left, top, right, bottom, face);
    c.Rect(left, top, right, bottom, Olive(1));
    c.Line(left + 1, top + 1, right - 1, top + 1, Olive(12));
    c.Line(left + 1, top + 1, left + 1, bottom - 1, Olive(12));
    c.Line(left + 1, bottom - 1, right - 1, bottom - 1, Olive(2));
    c.Line(right - 1, top + 1, right - 1, bottom - 1, Olive(2));
}

// The jump light of the launch button: a lamp in a black housing.
void JumpLight(Canvas8& c, int cx, int cy, uint8_t lamp, uint8_t rim) {
    c.FillCircle(cx, cy, 11, Grey(2));
    c.FillCircle(cx, cy, 8, rim);
    c.FillCircle(cx, cy, 6, lamp);
    c.FillCircle(cx - 2, cy - 2, 2, Grey(28));
}

// The three big buttons' faces, drawn on a canvas of their own size at (x, y).
void AutoSeatFace(Canvas8& c, int x, int y, uint8_t face, uint8_t ink) {
    Plate(c, x, y, x + 89, y + 44, face);
    Glyphs(c, x + 45, y + 15, "AUTO", 2, ink);
    Glyphs(c, x + 45, y + 31, "SEAT", 2, ink);
}
void LaunchFace(Canvas8& c, int x, int y, uint8_t face, uint8_t ink, uint8_t lamp, uint8_t rim) {
    Plate(c, x, y, x + 89, y + 44, face);
    JumpLight(c, x + 20, y + 22, lamp, rim);
    Glyphs(c, x + 58, y + 22, "GO", 3, ink);
}
void LeaveFace(Canvas8& c, int x, int y, uint8_t face, uint8_t ink) {
    Plate(c, x, y, x + 89, y + 44, face);
    Glyphs(c, x + 45, y + 22, "EXIT", 3, ink);
}
// The small buttons: a tray with an arrow out of it (load) or into it (save).
void FileFace(Canvas8& c, int x, int y, bool save) {
    Plate(c, x, y, x + 35, y + 35, Olive(6));
    c.FillRect(x + 8, y + 24, x + 27, y + 28, Straw(11));
    c.Line(x + 8, y + 20, x + 8, y + 28, Straw(11));
    c.Line(x + 27, y + 20, x + 27, y + 28, Straw(11));
    const int tip = save ? y + 21 : y + 6;
    const int tail = save ? y + 6 : y + 21;
    c.Line(x + 18, tail, x + 18, tip, Straw(14), 2);
    const int head = save ? tip - 5 : tip + 5;
    c.Line(x + 13, head, x + 18, tip, Straw(14), 2);
    c.Line(x + 23, head, x + 18, tip, Straw(14), 2);
}

// An empty aluminium bucket seat with its number plate.
void BucketSeat(Canvas8& c, const SeatPlace& s, int number) {
    c.FillRect(s.left, s.top, s.right, s.bottom, Grey(15));
    c.Rect(s.left, s.top, s.right, s.bottom, Grey(7));
    // The bucket's dish, deeper towards the wall.
    const bool upper = UpperRow(s);
    const int wallSide = upper ? s.top + 3 : s.bottom - 3;
    c.Line(s.left + 3, wallSide, s.right - 3, wallSide, Grey(10), 2);
    c.Rect(s.left + 2, s.top + 2, s.right - 2, s.bottom - 2, Grey(18));
    // The plate, its number stencilled faintly.
    c.FillRect(s.nx - 11, s.ny - 7, s.nx + 11, s.ny + 7, Olive(3));
    c.Rect(s.nx - 11, s.ny - 7, s.nx + 11, s.ny + 7, Straw(6));
    Glyphs(c, s.nx, s.ny, std::to_string(number), 1, Straw(6));
}

Canvas8 AirfieldStill() {
    Canvas8 c(640, 480, Olive(5));
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if ((x * 7 + y * 3) % 29 == 0) {
                c.Put(x, y, Olive(4));
            }
        }
    }
    // The stick's board: eighteen portrait frames, each with its figures' strip beside it.
    c.FillRect(0, 0, 639, 116, Olive(3));
    for (int n = 0; n < 18; ++n) {
        const int column = n % 9;
        const int top = n < 9 ? 5 : 60;
        const int left = 6 + 70 * column;
        Window(c, left + 1, top + 1, left + 40, top + 51);
        c.FillRect(left + 43, top + 1, left + 67, top + 51, Olive(2));
        c.Rect(left + 43, top + 1, left + 67, top + 51, Olive(6));
    }
    c.Line(0, 116, 639, 116, Straw(6));
    // The kit list and its scroll buttons.
    Window(c, 9, 121, 149, 205);
    for (int k = 0; k < 2; ++k) {
        const int top = k == 0 ? 122 : 196;
        const int bottom = k == 0 ? 134 : 208;
        c.FillRect(156, top, 165, bottom, Olive(9));
        c.Rect(156, top, 165, bottom, Olive(1));
        const int mid = (top + bottom) / 2;
        if (k == 0) {
            c.FillPolygon({{157, mid + 3}, {160, mid - 3}, {164, mid + 3}}, Straw(14));
        } else {
            c.FillPolygon({{157, mid - 3}, {160, mid + 3}, {164, mid - 3}}, Straw(14));
        }
    }
    Stencil(c, 214, 150, "SEATING PLAN", Straw(12), 3);
    Stencil(c, 214, 182, "ONE STICK OF EIGHTEEN MEN", Straw(8), 1);
    // The cabin: an olive hull seen from above, the floor's ribbed plates, the door aft (left).
    c.FillRect(0, 210, 639, 414, Olive(2));
    c.FillPolygon({{0, 214}, {600, 214}, {636, 250}, {636, 374}, {600, 410}, {0, 410}}, Grey(9));
    for (int y = 286; y <= 356; y += 10) {
        c.Line(4, y, 620, y, Grey(11));
    }
    for (int x = 10; x < 630; x += 29) {
        c.Line(x, 280, x, 362, Grey(7));
    }
    // The benches' rails along both walls.
    c.FillRect(120, 238, 600, 244, Grey(6));
    c.FillRect(10, 400, 616, 406, Grey(6));
    // The door, open on the night.
    c.FillRect(20, 214, 100, 228, Grey(2));
    c.Rect(18, 212, 102, 230, Straw(6));
    // The cockpit's bulkhead forward.
    c.Line(616, 250, 616, 374, Grey(4), 3);
    for (int s = 0; s < 18; ++s) {
        BucketSeat(c, kSeats[s], s + 1);
    }
    // The panel at the foot and its buttons at rest.
    c.FillRect(0, 414, 639, 479, Olive(4));
    c.Line(0, 414, 639, 414, Straw(6));
    FileFace(c, 257, 419, false);
    FileFace(c, 301, 419, true);
    AutoSeatFace(c, 345, 419, Olive(6), Straw(12));
    LaunchFace(c, 443, 419, Olive(6), Straw(12), Grey(6), Grey(10));
    LeaveFace(c, 541, 419, Olive(6), Straw(12));
    return c;
}

// A paratrooper sitting in seat s, from above: the main chute's pack against the wall, helmet,
// shoulders, the reserve on his chest and his knees towards the aisle.
Canvas8 SeatedMan(const SeatPlace& s) {
    const int w = s.right - s.px + 6;
    const int h = s.bottom - s.py + 6;
    Canvas8 c(w, h, pal::kTransparent);
    const bool upper = UpperRow(s);
    const int cx = (s.left + s.right) / 2 - s.px;
    const int dir = upper ? 1 : -1; // towards the aisle
    const int back = upper ? s.top - s.py + 2 : s.bottom - s.py - 2;
    // The main chute's pack, between his back and the wall.
    c.FillRect(cx - 15, back - 7, cx + 15, back + 7, Olive(7));
    c.Rect(cx - 15, back - 7, cx + 15, back + 7, Olive(1));
    c.Line(cx - 12, back, cx + 12, back, Straw(8));
    // Shoulders and arms.
    const int shoulders = back + dir * 10;
    c.FillRect(cx - 17, shoulders - 5, cx + 17, shoulders + 5, Olive(9));
    c.Rect(cx - 17, shoulders - 5, cx + 17, shoulders + 5, Olive(2));
    c.FillRect(std::min(cx - 20, cx - 14), std::min(shoulders, shoulders + dir * 19), cx - 14,
               std::max(shoulders, shoulders + dir * 19), Olive(8));
    c.FillRect(cx + 14, std::min(shoulders, shoulders + dir * 19), cx + 20,
               std::max(shoulders, shoulders + dir * 19), Olive(8));
    // The reserve chute on his chest, its handle.
    const int chest = shoulders + dir * 14;
    c.FillRect(cx - 10, chest - 5, cx + 10, chest + 5, Grey(17));
    c.Rect(cx - 10, chest - 5, cx + 10, chest + 5, Grey(6));
    c.FillRect(cx + 4, chest - 1, cx + 7, chest + 1, Brick(8));
    // Knees and boots towards the aisle.
    const int knees = chest + dir * 13;
    c.FillCircle(cx - 7, knees, 6, Olive(6));
    c.FillCircle(cx + 7, knees, 6, Olive(6));
    c.FillRect(cx - 12, std::min(knees + dir * 5, knees + dir * 12), cx - 3,
               std::max(knees + dir * 5, knees + dir * 12), Brown(4));
    c.FillRect(cx + 3, std::min(knees + dir * 5, knees + dir * 12), cx + 12,
               std::max(knees + dir * 5, knees + dir * 12), Brown(4));
    // The helmet over his shoulders, its net and chin strap.
    c.FillCircle(cx, shoulders, 10, Olive(5));
    c.Circle(cx, shoulders, 10, Olive(1));
    c.Line(cx - 7, shoulders, cx + 7, shoulders, Olive(3));
    c.Line(cx, shoulders - 7, cx, shoulders + 7, Olive(3));
    return c;
}

// The overlay: the static line down the aisle, its anchor cable's fittings, the ribs of the hull
// over the lower wall; transparent wherever a seat or a seated man shows.
Canvas8 CabinOverlay() {
    Canvas8 c(640, 480 - kOverlayTop, pal::kTransparent);
    const int line = 304 - kOverlayTop;
    c.Line(6, line, 612, line, Grey(22), 2);
    c.Line(6, line + 2, 612, line + 2, Grey(6));
    for (int x = 40; x < 612; x += 96) {
        c.FillRect(x - 2, line - 3, x + 2, line + 3, Grey(14));
    }
    c.FillRect(2, line - 5, 8, line + 5, Grey(4));
    c.FillRect(610, line - 5, 616, line + 5, Grey(4));
    // The hull's ribs where they meet the lower wall, between the seats.
    const int ribs[] = {62, 123, 195, 254, 313, 373, 433, 494, 556, 614};
    for (int x : ribs) {
        c.FillRect(x - 1, 404 - kOverlayTop, x + 1, 414 - kOverlayTop, Grey(5));
    }
    c.FillRect(0, 410 - kOverlayTop, 639, 414 - kOverlayTop, Olive(2));
    return c;
}

std::vector<uint8_t> ButtonPicture(int which) {
    Canvas8 c(90, 45, pal::kTransparent);
    switch (which) {
    case 0:
        AutoSeatFace(c, 0, 0, Olive(10), pal::kYellow);
        break;
    case 1:
        LaunchFace(c, 0, 0, Olive(10), pal::kYellow, pal::kGreen, pal::kDarkGreen);
        break;
    case 2:
        LeaveFace(c, 0, 0, Olive(10), pal::kYellow);
        break;
    case 3:
        LaunchFace(c, 0, 0, Grey(9), Grey(14), pal::kRed, pal::kDarkRed);
        break;
    default:
        AutoSeatFace(c, 0, 0, Grey(9), Grey(14));
        break;
    }
    return One(c);
}

void BuildAirfield(const Context& context) {
    const Canvas8 still = AirfieldStill();
    databuild::WriteFile(context.Out("stills\\airfield.gef"),
                         databuild::BuildBmp24(still.width, still.height, databuild::ToBgr(still)));
    std::vector<std::vector<uint8_t>> seats;
    for (const SeatPlace& s : kSeats) {
        seats.push_back(One(SeatedMan(s)));
    }
    seats.push_back(One(CabinOverlay()));
    databuild::WritePack(context.Out("stills\\airfield.gpk"), seats);
    std::vector<std::vector<uint8_t>> buttons;
    for (int i = 0; i < 5; ++i) {
        buttons.push_back(ButtonPicture(i));
    }
    databuild::WritePack(context.Out("stills\\af.gpk"), buttons);
}

} // namespace

ZAN_DATA_STEP("80-airfield", BuildAirfield);
