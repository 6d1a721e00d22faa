// The armory's and the assembly area's pictures, drawn as 1944 field kit:
//   stills\armory.gef    1920 x 480: a plank-walled store, a rack for each weapon the company
//                        draws holding the weapon as "weapons.gpk" draws it, crates for the
//                        explosives, a workbench at the left, bare wall elsewhere.
//   stills\armoryd.gef   1920 x 480: the issue counter, the same all along, calm behind the desk's
//                        clipboard and the weapon detail wherever the room stood.
//   stills\armcomp.gpk   0 the weapon's backing (180 x 86); 1, 2 draw all lit and at rest; 3 a
//                        plain plate; 4, 5 the standard loadout at rest and lit (100 x 49); 6 the
//                        clip's backing (62 x 66).
//   stills\assembly.gef  640 x 480: the assembly area laid out for its controls (portrait frames,
//                        marks, bags, stencilled categories, picture frames, the list, the
//                        buttons at rest).
//   stills\assembly.gpk  25: 6 exit lit (86 x 44); 7, 8 plus and minus (10 x 17); 9..16 the
//                        categories lit (80 x 40); 18 auto-equip lit (79 x 44); 23 the large
//                        portrait's frame (78 x 94); 24 the soldier pane (282 x 110); the others
//                        small plain frames.
// The racks' rectangles are the armory room's, the layout the assembly area's.
#include "tools/databuild.h"
#include "tools/field_kit.h"
#include "tools/image_writers.h"
#include "tools/item_pictures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using databuild::Canvas8;
using databuild::Context;
namespace pal = databuild::pal;
using namespace databuild::fieldkit;

struct Box {
    int left, top, right, bottom;
};

// The racks by weapon kind (panorama pixels); the workbench.
struct Rack {
    int kind;
    Box box;
};
constexpr Rack kRacks[] = {
    {5, {350, 437, 476, 463}},    {6, {488, 437, 566, 463}},    {9, {1074, 233, 1140, 333}},
    {10, {1176, 311, 1218, 405}}, {13, {466, 263, 542, 400}},   {18, {600, 251, 662, 400}},
    {19, {696, 281, 758, 403}},   {20, {780, 233, 836, 400}},   {21, {868, 207, 926, 400}},
    {22, {940, 247, 1020, 400}},  {25, {1369, 303, 1519, 389}}, {26, {1256, 327, 1360, 401}},
    {29, {1547, 247, 1623, 399}}, {30, {1599, 431, 1631, 473}}, {31, {1509, 423, 1549, 473}},
    {33, {1186, 423, 1324, 469}}, {34, {1629, 365, 1693, 407}}, {35, {1435, 417, 1477, 473}},
};
constexpr Box kWorkbench = {137, 243, 241, 368};

using databuild::WriteStill;

// Wide planks with their seams and nails.
void Planks(Canvas8& c, int top, int bottom, int base) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const int plank = x / 48;
            uint8_t shade = Brown(base + plank % 3);
            if (x % 48 == 0 || (x * 7 + y * 3 + plank * 11) % 53 == 0) {
                shade = Brown(base - 4);
            }
            c.Put(x, y, shade);
        }
    }
    for (int x = 24; x < c.width; x += 48) {
        c.Put(x, top + 6, Grey(6));
        c.Put(x, bottom - 6, Grey(6));
    }
}

// The picture's drawn pixels into the box, scaled to fit (turned upright for a tall box).
void DrawInto(Canvas8& c, const Canvas8& picture, const Box& box) {
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.Get(x, y) != pal::kTransparent) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return;
    }
    const int pw = right - left + 1;
    const int ph = bottom - top + 1;
    const int bw = box.right - box.left - 3;
    const int bh = box.bottom - box.top - 3;
    const bool upright = bh > bw;
    const int fw = upright ? ph : pw; // the picture's extent along the box's width
    const int fh = upright ? pw : ph;
    const double scale = std::min(static_cast<double>(bw) / fw, static_cast<double>(bh) / fh);
    const int ow = std::max(1, static_cast<int>(fw * scale));
    const int oh = std::max(1, static_cast<int>(fh * scale));
    const int ox = box.left + 2 + (bw - ow) / 2;
    const int oy = box.top + 2 + (bh - oh) / 2;
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            const int u = static_cast<int>(x / scale);
            const int v = static_cast<int>(y / scale);
            // Upright: the muzzle (the picture's right) at the top.
            const int sx = upright ? left + (fh - 1 - std::min(v, fh - 1)) : left + u;
            const int sy = upright ? top + std::min(u, fw - 1) : top + v;
            const uint8_t index = picture.Get(sx, sy);
            if (index != pal::kTransparent) {
                c.Put(ox + x, oy + y, index);
            }
        }
    }
}

void RackFrame(Canvas8& c, const Box& b) {
    c.FillRect(b.left, b.top, b.right, b.bottom, Brown(5));
    c.Rect(b.left, b.top, b.right, b.bottom, Brown(2));
    c.Line(b.left + 1, b.bottom - 3, b.right - 1, b.bottom - 3, Brown(12), 2);
    c.Line(b.left + 1, b.top + 3, b.right - 1, b.top + 3, Brown(12), 2);
}

void Crate(Canvas8& c, const Box& b) {
    c.FillRect(b.left, b.top, b.right, b.bottom, Olive(5));
    c.Rect(b.left, b.top, b.right, b.bottom, Olive(1));
    c.Line(b.left, b.top, b.right, b.bottom, Olive(3));
    c.Line(b.left, b.bottom, b.right, b.top, Olive(3));
}

Canvas8 ArmoryRoom() {
    Canvas8 c(1920, 480, Brown(8));
    Planks(c, 0, 419, 9);
    // The floor.
    c.FillRect(0, 420, 1919, 479, Grey(6));
    for (int x = 0; x < 1920; x += 64) {
        c.Line(x, 420, x + 20, 479, Grey(4));
    }
    c.Line(0, 420, 1919, 420, Brown(3), 2);
    // Shelf beams behind the long arms.
    c.FillRect(440, 200, 1720, 206, Brown(4));
    c.FillRect(440, 404, 1720, 410, Brown(4));
    // The workbench with a vice and tools.
    c.FillRect(kWorkbench.left, kWorkbench.top + 50, kWorkbench.right, kWorkbench.top + 60,
               Brown(13));
    c.FillRect(kWorkbench.left + 6, kWorkbench.top + 60, kWorkbench.left + 14, kWorkbench.bottom,
               Brown(6));
    c.FillRect(kWorkbench.right - 14, kWorkbench.top + 60, kWorkbench.right - 6, kWorkbench.bottom,
               Brown(6));
    c.FillRect(kWorkbench.left + 20, kWorkbench.top + 34, kWorkbench.left + 44, kWorkbench.top + 50,
               Grey(8));
    c.Line(kWorkbench.left + 60, kWorkbench.top + 48, kWorkbench.left + 92, kWorkbench.top + 30,
           Grey(10), 2);
    for (const Rack& rack : kRacks) {
        if (rack.kind >= 30) {
            Crate(c, rack.box);
            // The explosive sits on its crate, small.
            const Box top = {rack.box.left + 3, rack.box.top + 2, rack.box.right - 3,
                             rack.box.bottom - 3};
            DrawInto(c, databuild::WeaponItemPicture(rack.kind), top);
        } else {
            RackFrame(c, rack.box);
            DrawInto(c, databuild::WeaponItemPicture(rack.kind), rack.box);
        }
    }
    Stencil(c, 60, 30, "ARMORY", Straw(12), 4);
    return c;
}

Canvas8 IssueCounter() {
    Canvas8 c(1920, 480, Brown(9));
    Planks(c, 0, 479, 7);
    // A calm counter top the width of the picture.
    c.FillRect(0, 300, 1919, 479, Brown(11));
    c.Line(0, 300, 1919, 300, Brown(4), 3);
    return c;
}

Canvas8 Plate(int w, int h, uint8_t face, const char* caption, uint8_t ink) {
    Canvas8 c(w, h, face);
    c.Rect(0, 0, w - 1, h - 1, pal::kBlack);
    c.Line(1, 1, w - 2, 1, Olive(12));
    c.Line(1, 1, 1, h - 2, Olive(12));
    if (caption && *caption) {
        StencilCentred(c, w / 2, h / 2, caption, ink);
    }
    return c;
}

std::vector<std::vector<uint8_t>> ArmoryComponents() {
    std::vector<std::vector<uint8_t>> out;
    Canvas8 backing(180, 86, Grey(4));
    backing.Rect(0, 0, 179, 85, Straw(10));
    out.push_back(One(backing));
    out.push_back(One(Plate(100, 49, Olive(9), "DRAW ALL", Straw(14))));
    out.push_back(One(Plate(100, 49, Olive(4), "DRAW ALL", Straw(12))));
    out.push_back(One(Plate(100, 49, Olive(4), "", Straw(12))));
    out.push_back(One(Plate(100, 49, Olive(4), "STANDARD", Straw(12))));
    out.push_back(One(Plate(100, 49, Olive(9), "STANDARD", Straw(14))));
    Canvas8 clip(62, 66, Grey(4));
    clip.Rect(0, 0, 61, 65, Straw(10));
    out.push_back(One(clip));
    return out;
}

// ---- the assembly area

constexpr int kCategoryTops[8] = {125, 168, 212, 255, 298, 342, 385, 428};
constexpr int kCategoryBottoms[8] = {164, 207, 251, 294, 336, 380, 424, 467};
const char* const kCategoryNames[8] = {"ALL",    "KIT", "SMG",     "RIFLE",
                                       "PISTOL", "MG",  "BAZOOKA", "EXPL"};

void Frame(Canvas8& c, int left, int top, int right, int bottom) {
    c.FillRect(left, top, right, bottom, Grey(3));
    c.Rect(left, top, right, bottom, Olive(1));
    c.Rect(left - 1, top - 1, right + 1, bottom + 1, Olive(10));
}

void Mark(Canvas8& c, int left, int top, int right, int bottom) {
    c.FillRect(left, top, right, bottom, Olive(3));
    c.Rect(left, top, right, bottom, Olive(1));
}

Canvas8 AssemblyArea() {
    Canvas8 c(640, 480, Olive(6));
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if ((x * 5 + y * 11) % 17 == 0) {
                c.Put(x, y, Olive(7));
            }
        }
    }
    // The stick's strip.
    c.FillRect(0, 0, 639, 116, Olive(4));
    for (int p = 0; p < 18; ++p) {
        const int col = p % 9;
        const int y = p < 9 ? 5 : 60;
        Frame(c, 6 + 70 * col, y, 47 + 70 * col, y + 52);
        Mark(c, 63 + 70 * col, y, 74 + 70 * col, y + 18);
        Mark(c, 63 + 70 * col, y + 19, 74 + 70 * col, y + 37);
    }
    // The bags: a kit bag each, with their marks.
    for (int b = 0; b < 2; ++b) {
        const int x = 496 + 70 * b;
        c.FillRect(x, 115, x + 41, 167, Olive(9));
        c.Rect(x, 115, x + 41, 167, Olive(2));
        c.FillRect(x + 12, 110, x + 29, 118, Brown(6));
        StencilCentred(c, x + 20, 141, b == 0 ? "A" : "B", Straw(13), 2);
        Mark(c, x + 57, 115, x + 68, 133);
        Mark(c, x + 57, 134, x + 68, 152);
    }
    // The category buttons at rest.
    for (int i = 0; i < 8; ++i) {
        c.FillRect(14, kCategoryTops[i], 93, kCategoryBottoms[i], Olive(3));
        c.Rect(14, kCategoryTops[i], 93, kCategoryBottoms[i], Olive(1));
        StencilCentred(c, 54, (kCategoryTops[i] + kCategoryBottoms[i]) / 2, kCategoryNames[i],
                       Straw(12));
    }
    // The picture frames, the figures' board, the list and its arrows.
    Frame(c, 114, 239, 292, 380);
    Frame(c, 175, 393, 231, 453);
    Frame(c, 300, 239, 470, 420);
    Frame(c, 475, 239, 613, 407);
    Mark(c, 618, 240, 630, 254);
    Mark(c, 618, 402, 630, 416);
    c.FillPolygon({{624, 242}, {620, 252}, {628, 252}}, Straw(12));
    c.FillPolygon({{624, 414}, {620, 404}, {628, 404}}, Straw(12));
    Mark(c, 249, 391, 265, 419);
    Mark(c, 278, 391, 293, 419);
    c.FillPolygon({{257, 396}, {252, 414}, {262, 414}}, Straw(12));
    c.FillPolygon({{285, 414}, {280, 396}, {290, 396}}, Straw(12));
    // The buttons at rest: load, save, auto-equip, exit.
    Mark(c, 374, 423, 409, 458);
    StencilCentred(c, 392, 441, "L", Straw(12), 2);
    Mark(c, 413, 423, 448, 458);
    StencilCentred(c, 431, 441, "S", Straw(12), 2);
    c.FillRect(452, 423, 530, 466, Olive(3));
    c.Rect(452, 423, 530, 466, Olive(1));
    StencilCentred(c, 491, 445, "AUTO", Straw(12));
    c.FillRect(545, 423, 630, 466, Olive(3));
    c.Rect(545, 423, 630, 466, Olive(1));
    StencilCentred(c, 588, 445, "EXIT", Straw(12));
    return c;
}

Canvas8 Lit(int w, int h, const char* caption) {
    return Plate(w, h, Olive(10), caption, Straw(15));
}

std::vector<std::vector<uint8_t>> AssemblyComponents() {
    std::vector<std::vector<uint8_t>> out(25);
    for (int i = 0; i < 25; ++i) {
        out[static_cast<size_t>(i)] = One(Plate(12, 12, Olive(3), "", Straw(12)));
    }
    out[6] = One(Lit(86, 44, "EXIT"));
    Canvas8 plus(10, 17, Olive(3));
    plus.FillRect(1, 7, 8, 9, Straw(14));
    plus.FillRect(4, 4, 5, 12, Straw(14));
    out[7] = One(plus);
    Canvas8 minus(10, 17, Olive(3));
    minus.FillRect(1, 7, 8, 9, Brick(9));
    out[8] = One(minus);
    for (int i = 0; i < 8; ++i) {
        out[static_cast<size_t>(9 + i)] = One(Lit(80, 40, kCategoryNames[i]));
    }
    out[18] = One(Lit(79, 44, "AUTO"));
    Canvas8 portrait(78, 94, Olive(2));
    portrait.Rect(0, 0, 77, 93, Straw(10));
    out[23] = One(portrait);
    Canvas8 pane(282, 110, Grey(4));
    pane.Rect(0, 0, 281, 109, Straw(10));
    pane.Rect(2, 2, 279, 107, Olive(4));
    out[24] = One(pane);
    return out;
}

void BuildArmory(const Context& context) {
    WriteStill(context, "armory.gef", ArmoryRoom());
    WriteStill(context, "armoryd.gef", IssueCounter());
    databuild::WritePack(context.Out("stills\\armcomp.gpk"), ArmoryComponents());
    WriteStill(context, "assembly.gef", AssemblyArea());
    databuild::WritePack(context.Out("stills\\assembly.gpk"), AssemblyComponents());
}

} // namespace

ZAN_DATA_STEP("85-armory", BuildArmory);
