// The saved games' and the diary's pictures:
//   stills\loadsave.gef   a leather dispatch case: a dark title band, fourteen brass label
//                         holders on the slot rectangles and the plates of yes and no (640 x 480).
//   stills\dlgyes.gpk     2 pictures of 35 x 35: a green tick stamp, at rest and lit.
//   stills\dlgno.gpk      the same with a red cross.
//   stills\diary1.gef,    an open field diary with ruled pages under the two memos, the spots of
//   stills\diary2.gef     the arrows and the exit on the desk below; the two differ in their
//                         stains (odd and even pages).
//   stills\check.gpk      1 picture: a pencil tick within a 10-pixel line.
// The texts (loadsave, MisTitles, MissCom, SMiss1..18 and the page kinds' entries) are text pack
// sources under tools/data/text.
#include "tools/databuild.h"
#include "tools/field_kit.h"
#include "tools/image_writers.h"

#include <string>
#include <vector>

namespace {

using databuild::Canvas8;
using databuild::Context;
using namespace databuild::fieldkit;

using databuild::WriteStill;

// Leather: a brown grain that repeats the same way on every run.
Canvas8 Leather() {
    Canvas8 c(640, 480, Brown(6));
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int grain = (x * 7 + y * 13 + (x * y) % 11) % 17;
            if (grain == 0) {
                c.Put(x, y, Brown(4));
            } else if (grain == 5) {
                c.Put(x, y, Brown(8));
            }
        }
    }
    return c;
}

// A brass holder around a label: a dark slot framed in brass with rivets at its ends.
void Holder(Canvas8& c, int left, int top, int right, int bottom) {
    c.FillRect(left - 4, top - 4, right + 4, bottom + 4, Straw(9));
    c.Rect(left - 4, top - 4, right + 4, bottom + 4, Straw(3));
    c.Line(left - 3, top - 3, right + 3, top - 3, Straw(12));
    c.FillRect(left, top, right, bottom, Brown(2));
    c.Line(left, top, right, top, Brown(0));
    for (int x : {left - 2, right + 2}) {
        c.FillCircle(x, (top + bottom) / 2, 1, Straw(14));
    }
}

// The plate a stamp button rests on.
void StampPlate(Canvas8& c, int left, int top) {
    c.FillRect(left - 3, top - 3, left + 37, top + 37, Brown(3));
    c.Rect(left - 3, top - 3, left + 37, top + 37, Straw(5));
}

Canvas8 LoadSaveCase() {
    Canvas8 c = Leather();
    // The lid's stitched border.
    c.Rect(8, 8, 631, 471, Brown(10));
    for (int x = 14; x < 626; x += 8) {
        c.Line(x, 13, x + 3, 13, Straw(9));
        c.Line(x, 466, x + 3, 466, Straw(9));
    }
    // The title band.
    c.FillRect(120, 34, 519, 72, Brown(1));
    c.Rect(120, 34, 519, 72, Straw(8));
    // The two columns' holders.
    const int tops[7] = {119, 163, 207, 251, 296, 341, 387};
    for (int top : tops) {
        Holder(c, 28, top, 301, top + 26);
        Holder(c, 340, top, 612, top + 26);
    }
    // The buckle between the columns.
    c.FillRect(312, 100, 328, 420, Brown(3));
    c.Rect(314, 250, 326, 290, Straw(10));
    StampPlate(c, 511, 427);
    StampPlate(c, 583, 427);
    return c;
}

// A round paper stamp with a mark; lit, the paper brightens and the mark thickens.
Canvas8 Stamp(bool tick, bool lit) {
    Canvas8 c(35, 35, 0);
    c.FillCircle(17, 17, 16, lit ? Straw(15) : Straw(11));
    c.Circle(17, 17, 16, lit ? Straw(8) : Straw(5));
    const uint8_t ink = tick ? (lit ? Green(24) : Green(14)) : (lit ? Brick(12) : Brick(6));
    const int thick = lit ? 4 : 3;
    if (tick) {
        c.Line(8, 18, 14, 25, ink, thick);
        c.Line(14, 25, 27, 9, ink, thick);
    } else {
        c.Line(9, 9, 25, 25, ink, thick);
        c.Line(25, 9, 9, 25, ink, thick);
    }
    return c;
}

// A ruled page under a memo.
void Page(Canvas8& c, int left, int top, int right, int bottom) {
    c.FillRect(left, top, right, bottom, Straw(14));
    for (int y = top + 14; y < bottom; y += 12) {
        c.Line(left + 4, y, right - 4, y, Straw(10));
    }
    c.Line(left + 16, top, left + 16, bottom, Brick(9));
}

Canvas8 Diary(bool odd) {
    // The desk under the book: dark wood, so that the light hints read.
    Canvas8 c(640, 480, Brown(3));
    for (int y = 0; y < 480; y += 6) {
        c.Line(0, y, 639, y + (y % 18 == 0 ? 2 : 0), Brown(2));
    }
    // The open book: its cover, the two leaves and the spine.
    c.FillRect(20, 14, 620, 404, Olive(3));
    Page(c, 30, 22, 306, 396);
    Page(c, 334, 22, 608, 396);
    c.FillRect(308, 18, 332, 400, Olive(1));
    // Stains, in the margins clear of the memos: coffee rings on the odd pages, mud on the even
    // ones.
    if (odd) {
        c.Circle(26, 200, 14, Brown(14), 2);
        c.Circle(612, 330, 10, Brown(16), 2);
    } else {
        c.FillCircle(600, 60, 6, Brown(12));
        c.FillCircle(34, 300, 4, Brown(12));
        c.FillCircle(36, 310, 2, Brown(12));
    }
    // The arrow plates and the exit plate on the desk.
    c.FillRect(275, 423, 365, 448, Olive(4));
    c.Line(320, 423, 320, 448, Olive(1));
    c.FillPolygon({{285, 435}, {305, 426}, {305, 445}}, Straw(11));
    c.FillPolygon({{355, 435}, {335, 426}, {335, 445}}, Straw(11));
    c.FillRect(545, 423, 635, 468, Olive(4));
    c.Rect(545, 423, 635, 468, Olive(9));
    c.Line(570, 435, 610, 456, Straw(11), 3);
    c.Line(610, 435, 570, 456, Straw(11), 3);
    return c;
}

Canvas8 PencilTick() {
    Canvas8 c(12, 10, 0);
    c.Line(1, 5, 4, 8, Grey(6), 2);
    c.Line(4, 8, 10, 1, Grey(6), 2);
    return c;
}

void BuildSaves(const Context& context) {
    WriteStill(context, "loadsave.gef", LoadSaveCase());
    databuild::WritePack(context.Out("stills\\dlgyes.gpk"),
                         {One(Stamp(true, false)), One(Stamp(true, true))});
    databuild::WritePack(context.Out("stills\\dlgno.gpk"),
                         {One(Stamp(false, false)), One(Stamp(false, true))});
    WriteStill(context, "diary1.gef", Diary(true));
    WriteStill(context, "diary2.gef", Diary(false));
    databuild::WritePack(context.Out("stills\\check.gpk"), {One(PencilTick())});
}

} // namespace

ZAN_DATA_STEP("80-saves", BuildSaves);
