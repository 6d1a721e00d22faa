// The headquarters, its map and the drop flight's summary, drawn as a 1944 staff office (olive
// walls, buff folders, typewritten sheets, stencils):
//   stills\headq.gef       the room: a map table under a lamp (spot 0), a briefing folder
//                          (spot 1), a field telephone (spot 2), a door behind the leave button.
//   stills\headqd.gef      the duty board of the operation list, nine ruled lines.
//   stills\hqfold00..03    the open briefing folder, each with its own turned sheets and tab; the
//                          memo area (329, 111)-(524, 390) plain paper.
//   stills\mapbg.gef       640 x 715: the map table's paper framing the 42 places, a compass and
//                          a legend.
//   stills\infsumry.gef    the flight's report sheet: 20 framed boxes and the continue place.
//   stills\hqmap.gpk       0 the drop zone's canopy, 1 the objective's flag.
//   stills\signatures.gpk  two inked signatures; stills\bags.gpk the two supply bags, 50 x 50.
// It also checks the texts the headquarters and the flight read (built by the text step): their
// entry counts, their lengths and the codes' characters.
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

using databuild::WriteStill;

// Olive wall boards with seams.
void Wall(Canvas8& c, int top, int bottom) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const int shade = 5 + ((x / 40) % 2) + ((x * 7 + y * 3) % 17 == 0 ? 1 : 0);
            c.Put(x, y, Olive(shade));
        }
    }
    for (int x = 0; x < c.width; x += 40) {
        c.Line(x, top, x, bottom, Olive(3));
    }
}

// A typewritten-looking line of dashes, as text stand-in on paper.
void TypedLine(Canvas8& c, int x, int y, int width, uint8_t ink) {
    for (int k = 0; k < width; k += 7) {
        c.Line(x + k, y, x + k + 4, y, ink);
    }
}

Canvas8 RoomStill() {
    Canvas8 c(640, 480, Olive(5));
    Wall(c, 0, 300);
    // Plank floor.
    for (int y = 301; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            c.Put(x, y, Brown(10 + ((y - 301) / 18) % 3));
        }
    }
    for (int y = 301; y < 480; y += 18) {
        c.Line(0, y, 639, y, Brown(6));
    }
    // Spot 0: the map table (167, 125)-(343, 266) under a hanging lamp.
    c.Line(255, 0, 255, 60, Grey(6));
    c.FillPolygon({{230, 60}, {280, 60}, {292, 84}, {218, 84}}, Olive(9));
    c.FillCircle(255, 86, 6, Straw(15));
    c.FillPolygon({{180, 170}, {330, 170}, {343, 236}, {167, 236}}, Brown(18));
    c.FillPolygon({{190, 174}, {320, 174}, {330, 230}, {180, 230}}, Straw(13));
    for (int k = 0; k < 4; ++k) {
        c.Line(200 + k * 32, 176, 194 + k * 34, 228, Green(14));
        c.Line(186, 186 + k * 12, 326, 186 + k * 12, Green(12));
    }
    c.FillRect(172, 236, 180, 266, Brown(8));
    c.FillRect(330, 236, 338, 266, Brown(8));
    StencilCentred(c, 255, 140, "MAPS", Straw(14), 2);
    // Spot 1: the briefing folder on a low crate (245, 387)-(371, 441).
    c.FillRect(240, 420, 376, 470, Brown(7));
    c.FillPolygon({{252, 392}, {366, 392}, {371, 420}, {245, 420}}, Straw(11));
    c.Rect(252, 392, 366, 420, Brown(5));
    StencilCentred(c, 308, 406, "SECRET", pal::kDarkRed, 1);
    // Spot 2: the field telephone on a shelf (433, 152)-(528, 317).
    c.FillRect(428, 292, 534, 300, Brown(9));
    c.FillRect(445, 230, 515, 291, Olive(3));
    c.Rect(445, 230, 515, 291, Olive(1));
    c.FillRect(452, 200, 508, 214, Grey(4));
    c.FillCircle(452, 207, 8, Grey(4));
    c.FillCircle(508, 207, 8, Grey(4));
    c.FillCircle(480, 262, 16, Grey(8));
    c.Line(520, 260, 526, 310, Grey(2), 2);
    // The door behind the leave button.
    c.FillRect(548, 150, 630, 420, Brown(12));
    c.Rect(548, 150, 630, 420, Brown(4));
    c.FillCircle(560, 300, 4, Straw(14));
    // The operations board on the wall.
    c.FillRect(30, 60, 140, 200, Straw(10));
    c.Rect(30, 60, 140, 200, Brown(4));
    for (int k = 0; k < 8; ++k) {
        TypedLine(c, 40, 80 + k * 14, 90, Grey(4));
    }
    StencilCentred(c, 85, 50, "HQ", Straw(14), 3);
    return c;
}

Canvas8 DutyBoardStill() {
    Canvas8 c(640, 480, Olive(5));
    Wall(c, 0, 479);
    c.FillRect(300, 60, 640 - 20, 340, Grey(4));
    c.Rect(300, 60, 620, 340, Brown(8));
    c.Rect(301, 61, 619, 339, Brown(6));
    StencilCentred(c, 470, 80, "OPERATIONS", Straw(14), 2);
    for (int i = 0; i < 9; ++i) {
        c.Line(320, 110 + 25 * i + 12, 600, 110 + 25 * i + 12, Grey(7));
    }
    // A pinned order beside the board.
    c.FillRect(40, 90, 250, 380, Straw(12));
    c.Rect(40, 90, 250, 380, Brown(6));
    for (int k = 0; k < 16; ++k) {
        TypedLine(c, 56, 120 + k * 15, 170, Grey(5));
    }
    c.FillCircle(145, 96, 4, pal::kRed);
    return c;
}

// The open folder; sheet shows how many pages are turned over, and the tab its colour.
Canvas8 FolderStill(int turned) {
    Canvas8 c(640, 480, Brown(6));
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            c.Put(x, y, Brown(7 + ((x / 64 + y / 48) % 2)));
        }
    }
    // The buff folder open across the desk.
    c.FillRect(26, 66, 580, 436, Straw(9));
    c.Rect(26, 66, 580, 436, Brown(4));
    c.Line(298, 66, 298, 436, Brown(5), 2);
    // Left: the sheets already read, stacked a little askew.
    for (int k = 0; k <= turned; ++k) {
        c.FillRect(40 + k * 3, 80 + k * 2, 262 + k * 3, 412 - k, Straw(14 - k));
        c.Rect(40 + k * 3, 80 + k * 2, 262 + k * 3, 412 - k, Grey(12));
    }
    for (int line = 0; line < 14; ++line) {
        TypedLine(c, 60 + turned * 3, 110 + line * 18, 170, Grey(9));
    }
    // Right: the sheet being read; its memo area plain.
    c.FillRect(318, 92, 560, 424, Straw(15));
    c.Rect(318, 92, 560, 424, Grey(12));
    StencilCentred(c, 439, 102, "CONFIDENTIAL", pal::kDarkRed, 1);
    // The tab of this folder.
    static const uint8_t kTabs[4] = {pal::kRed, pal::kBlue, pal::kGreen, pal::kOrange};
    c.FillRect(560, 120 + turned * 60, 590, 160 + turned * 60, kTabs[turned % 4]);
    c.Rect(560, 120 + turned * 60, 590, 160 + turned * 60, Brown(4));
    return c;
}

Canvas8 MapBackground() {
    Canvas8 c(640, 715, Straw(11));
    for (int y = 0; y < 715; ++y) {
        for (int x = 0; x < 640; ++x) {
            if ((x * 13 + y * 7) % 31 == 0) {
                c.Put(x, y, Straw(9));
            }
        }
    }
    // The frame of the 42 places and a grid line between them.
    c.Rect(16, 16, 623, 639, Brown(6));
    c.Rect(18, 18, 621, 637, Brown(8));
    for (int column = 0; column <= 6; ++column) {
        c.Line(19 + 100 * column, 19, 19 + 100 * column, 636, Brown(10));
    }
    for (int row = 0; row <= 7; ++row) {
        c.Line(19, 19 + 88 * row, 620, 19 + 88 * row, Brown(10));
    }
    // Compass rose.
    c.Circle(80, 680, 24, Brown(5));
    c.FillPolygon({{80, 652}, {86, 680}, {80, 708}, {74, 680}}, Brown(4));
    c.FillPolygon({{52, 680}, {80, 674}, {108, 680}, {80, 686}}, Brown(8));
    Stencil(c, 77, 643, "N", Brown(3), 1);
    // Legend: the drop zone and the objective.
    // Legend: the drop zone's canopy and the objective's flag, as the markers draw them.
    c.FillCircle(200, 678, 8, Grey(28));
    c.FillRect(192, 679, 208, 688, Straw(11));
    c.Line(193, 678, 200, 688, Grey(6));
    c.Line(207, 678, 200, 688, Grey(6));
    Stencil(c, 215, 674, "DROP ZONE", Brown(3), 1);
    c.FillRect(330, 670, 344, 680, pal::kRed);
    c.Line(330, 670, 330, 690, Brown(3));
    Stencil(c, 352, 674, "OBJECTIVE", Brown(3), 1);
    StencilCentred(c, 470, 700, "ORLAVET", Brown(4), 1);
    return c;
}

Canvas8 SummaryStill() {
    // A slate-grey board, so that every colour of the report's texts reads on it.
    Canvas8 c(640, 480, Grey(13));
    for (int y = 0; y < 480; y += 3) {
        for (int x = (y * 7) % 5; x < 640; x += 5) {
            c.Put(x, y, Grey(12));
        }
    }
    c.Rect(2, 2, 637, 477, Brown(5));
    static const int kLeft[3] = {10, 220, 430};
    static const int kRight[3] = {59, 269, 480};
    static const int kTop[6] = {72, 130, 188, 246, 304, 362};
    static const int kBottom[6] = {122, 181, 239, 297, 355, 413};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 6; ++row) {
            c.FillRect(kLeft[column], kTop[row], kRight[column], kBottom[row], Grey(6));
            c.Rect(kLeft[column] - 1, kTop[row] - 1, kRight[column] + 1, kBottom[row] + 1,
                   Brown(4));
        }
    }
    for (int bag = 0; bag < 2; ++bag) {
        const int left = bag == 0 ? 114 : 323;
        c.FillRect(left, 11, left + 50, 61, Grey(6));
        c.Rect(left - 1, 10, left + 51, 62, Brown(4));
    }
    StencilCentred(c, 575, 30, "AFTER ACTION", Straw(14), 1);
    StencilCentred(c, 575, 44, "REPORT", Straw(14), 1);
    // The continue place.
    c.FillRect(548, 423, 632, 468, Olive(4));
    return c;
}

Canvas8 Canopy() {
    Canvas8 c(40, 34, pal::kTransparent);
    c.FillCircle(20, 14, 13, Grey(28));
    c.FillRect(6, 15, 34, 28, pal::kTransparent);
    c.Line(8, 14, 20, 30, Grey(6));
    c.Line(32, 14, 20, 30, Grey(6));
    c.FillCircle(20, 30, 3, Olive(6));
    c.Outline(Grey(4));
    return c;
}

Canvas8 Flag() {
    Canvas8 c(30, 34, pal::kTransparent);
    c.Line(4, 2, 4, 32, Brown(3), 2);
    c.FillRect(6, 2, 26, 14, pal::kRed);
    c.FillCircle(16, 8, 3, pal::kWhite);
    c.Outline(Grey(4));
    return c;
}

Canvas8 Signature(int which) {
    Canvas8 c(120, 24, pal::kTransparent);
    int x = 4;
    int y = 14;
    for (int k = 0; k < 22; ++k) {
        const int nx = x + 5;
        const int ny = 6 + ((k * (which + 3) * 7) % 14);
        c.Line(x, y, nx, ny, pal::kBlue, 2);
        x = nx;
        y = ny;
    }
    c.Line(4, 21, 100 + which * 10, 19, pal::kBlue);
    return c;
}

Canvas8 Bag(int which) {
    Canvas8 c(50, 50, pal::kTransparent);
    c.FillRect(8, 10, 42, 46, Olive(6 + which * 2));
    c.Rect(8, 10, 42, 46, Olive(2));
    c.FillRect(20, 4, 30, 10, Brown(6));
    c.Line(8, 24, 42, 24, Olive(3));
    Stencil(c, 18, 30, which == 0 ? "A" : "B", Straw(14), 2);
    return c;
}

uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The entries of a text pack the text step wrote.
std::vector<std::string> ReadTexts(const Context& context, const std::string& name) {
    const std::vector<uint8_t> bytes = databuild::ReadFile(context.Out("text\\" + name));
    std::vector<std::string> texts;
    if (bytes.size() < 8) {
        databuild::Fail("text\\" + name + " is missing");
        return texts;
    }
    const uint32_t count = U32(bytes, 0);
    const size_t data = 4 + 4 * (static_cast<size_t>(count) + 1);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t from = data + U32(bytes, 4 + 4 * i);
        const size_t to = data + U32(bytes, 8 + 4 * i);
        if (to < from || to > bytes.size()) {
            databuild::Fail("text\\" + name + " is broken");
            return {};
        }
        texts.emplace_back(bytes.begin() + static_cast<long>(from),
                           bytes.begin() + static_cast<long>(to));
    }
    return texts;
}

void CheckTexts(const Context& context) {
    auto expect = [](const std::vector<std::string>& texts, const std::string& name, size_t n) {
        if (texts.size() != n) {
            databuild::Fail("text\\" + name + ": " + std::to_string(n) + " entries expected");
        }
    };
    expect(ReadTexts(context, "missions.trc"), "missions.trc", 9);
    expect(ReadTexts(context, "hq.trc"), "hq.trc", 17);
    expect(ReadTexts(context, "hqmap.trc"), "hqmap.trc", 2);
    const std::vector<std::string> flight = ReadTexts(context, "inflight.trc");
    expect(flight, "inflight.trc", 27);
    for (size_t i = 0; i < flight.size(); ++i) {
        const size_t limit = i < 15 ? 29 : 79;
        if (flight[i].size() > limit) {
            databuild::Fail("text\\inflight.trc entry " + std::to_string(i) + " is longer than " +
                            std::to_string(limit) + " characters");
        }
    }
    const std::vector<std::string> codes = ReadTexts(context, "quillmar.trc");
    expect(codes, "quillmar.trc", 2);
    for (const std::string& code : codes) {
        if (code.empty() || code.size() > 24) {
            databuild::Fail("text\\quillmar.trc: a code of 1 to 24 characters expected");
        }
        for (char ch : code) {
            const int v = static_cast<uint8_t>(ch);
            if (v < 32 || v > 127) {
                databuild::Fail("text\\quillmar.trc: a code may hold only characters 32 to 127");
            }
        }
    }
}

void BuildHeadquarters(const Context& context) {
    WriteStill(context, "headq.gef", RoomStill());
    WriteStill(context, "headqd.gef", DutyBoardStill());
    for (int k = 0; k < 4; ++k) {
        WriteStill(context, "hqfold0" + std::to_string(k) + ".gef", FolderStill(k));
    }
    WriteStill(context, "mapbg.gef", MapBackground());
    WriteStill(context, "infsumry.gef", SummaryStill());
    databuild::WritePack(context.Out("stills\\hqmap.gpk"), {One(Canopy()), One(Flag())});
    databuild::WritePack(context.Out("stills\\signatures.gpk"),
                         {One(Signature(0)), One(Signature(1))});
    databuild::WritePack(context.Out("stills\\bags.gpk"), {One(Bag(0)), One(Bag(1))});
    CheckTexts(context);
}

} // namespace

ZAN_DATA_STEP("82-headquarters", BuildHeadquarters);
