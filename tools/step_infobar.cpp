// The info bar's views and the tactical sub-screens, drawn as 1944 field kit (olive steel plates,
// stencils, dog-eared paper, a field manual, kit bags):
//   stills\wepbar.gpk, eqbar.gpk, solbar.gpk, squadbar.gpk  entry 0 each, the 640 x 128 plates
//                          of the weapons, equipment, soldier and squad views.
//   stills\solwound.gpk    0..47 fresh and 48..95 old wound overlays of each body part (70 x 82);
//                          96 the body-part map, every pixel literal (0..47 a part, 255 none).
//   stills\portraits.gpk   three faces per character c of the soldier files (3c large, 3c + 1 the
//                          70 x 86 bar portrait, 3c + 2 the 40 x 50 squad slot); netportr.gpk the
//                          same for the two-player files; nationsymbols.gpk 0..2 by nation at
//                          portrait size, 3..5 at slot size, 6 a cow.
//   stills\weapons.gpk 38, equip.gpk 22, clips.gpk 25, encyclop.gpk 9, exchange.gpk 7,
//                          book.gpk 2: the item pictures and the screens' buttons.
//   stills\Encyclop.gef, Exchange.gef, letter.gef, EndPrimary.gef, mapkey.gef: 640 x 480 BMPs.
//   text\misc.trc, sldrinfo.trc, language.trc, wounds.trc, weapons.trc, ammunition.trc,
//   equipment.trc, eqmodify.trc, eqipdesc.trc, LetrOrdr.trc, EndPrimary.trc, TimeEnd.trc,
//   tilekey.trc, WepnCatg.trc, WepStats.trc, encyclop.trc, ranks.trc.
#include "tools/databuild.h"
#include "tools/field_kit.h"
#include "tools/image_writers.h"
#include "tools/item_catalogue.h"
#include "tools/soldier_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using databuild::Canvas8;
using databuild::Context;
namespace pal = databuild::pal;
using namespace databuild::fieldkit;

// ---- plates

Canvas8 Plate() {
    Canvas8 c(640, 128, Olive(6));
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 640; ++x) {
            if ((x * 5 + y * 11) % 13 == 0) {
                c.Put(x, y, Olive(7));
            }
        }
    }
    c.Rect(0, 0, 639, 127, Olive(2));
    c.Rect(2, 2, 637, 125, Olive(10));
    for (int x = 8; x <= 632; x += 24) {
        c.FillCircle(x, 6, 1, Olive(11));
        c.FillCircle(x, 121, 1, Olive(11));
    }
    return c;
}

// The back button (574, 105)-(634, 119) and a stencilled arrow.
void BackButton(Canvas8& c) {
    c.FillRect(574, 105, 634, 119, Straw(5));
    c.Rect(574, 105, 634, 119, Straw(1));
    c.FillPolygon({{582, 112}, {592, 107}, {592, 117}}, Brown(6));
    c.FillRect(592, 110, 626, 114, Brown(6));
}

// The book button (510, 100)-(565, 126).
void BookButton(Canvas8& c) {
    c.FillRect(512, 102, 563, 124, Brown(10));
    c.Rect(512, 102, 563, 124, Brown(3));
    c.Line(537, 102, 537, 124, Straw(12));
}

void Arrows(Canvas8& c, int x, int top, int bottom) {
    Window(c, x, top, x + 12, top + 17);
    c.FillPolygon({{x + 6, top + 3}, {x + 11, top + 13}, {x + 1, top + 13}}, Straw(12));
    Window(c, x, bottom - 17, x + 12, bottom);
    c.FillPolygon({{x + 1, bottom - 14}, {x + 11, bottom - 14}, {x + 6, bottom - 3}}, Straw(12));
}

Canvas8 WeaponsPlate() {
    Canvas8 c = Plate();
    Window(c, 31, 7, 201, 77); // the list
    Arrows(c, 215, 5, 79);
    Window(c, 236, 10, 540, 66);  // the figures
    Window(c, 30, 88, 156, 116);  // rounds and clips
    Window(c, 250, 98, 400, 120); // the state
    BackButton(c);
    BookButton(c);
    return c;
}

Canvas8 EquipmentPlate() {
    Canvas8 c = Plate();
    Window(c, 29, 11, 145, 108);
    Arrows(c, 158, 12, 113);
    Window(c, 196, 14, 300, 30);
    Window(c, 198, 48, 602, 87);
    BackButton(c);
    BookButton(c);
    return c;
}

// The body figure (70 x 82 box at (120, 15) of the soldier plate): parts by a fixed layout.
// Part p of 0..23 is a region of the figure; parts 24..47 are the same regions' second layer.
struct PartBox {
    int left, top, right, bottom;
};

PartBox BodyPart(int p) {
    const int q = p % 24;
    // Four columns by six rows of 17 x 13 boxes over the figure.
    const int col = q % 4;
    const int row = q / 4;
    const int left = 1 + col * 17;
    const int top = 2 + row * 13;
    const int inset = p < 24 ? 0 : 4;
    return PartBox{left + inset, top + (p < 24 ? 0 : 3), left + 16 - inset, top + 12};
}

Canvas8 SoldierPlate() {
    Canvas8 c = Plate();
    Window(c, 27, 11, 96, 96);   // portrait
    Window(c, 120, 15, 189, 96); // the figure
    // The figure's silhouette.
    c.FillCircle(155, 24, 7, Olive(9));
    c.FillRect(143, 32, 167, 64, Olive(9));
    c.FillRect(132, 34, 141, 62, Olive(9));
    c.FillRect(169, 34, 178, 62, Olive(9));
    c.FillRect(144, 65, 153, 94, Olive(9));
    c.FillRect(157, 65, 166, 94, Olive(9));
    Window(c, 236, 3, 600, 79);    // the sheet
    Window(c, 210, 100, 404, 120); // the status line
    BackButton(c);
    return c;
}

Canvas8 SquadPlate() {
    Canvas8 c = Plate();
    auto slot = [&](int left, int top) { Window(c, left + 1, top + 1, left + 39, top + 49); };
    for (int i = 0; i < 12; ++i) {
        slot(20 + 50 * i, 5);
    }
    for (int i = 0; i < 3; ++i) {
        slot(60 + 50 * i, 60);
        slot(420 + 50 * i, 60);
    }
    Window(c, 230, 98, 384, 120);
    BackButton(c);
    return c;
}

// Overlay of body part p (fresh or old) on a transparent 70 x 82 frame.
Canvas8 WoundOverlay(int p, bool old) {
    Canvas8 c(70, 82, pal::kTransparent);
    const PartBox b = BodyPart(p);
    c.FillRect(b.left + 3, b.top + 3, b.right - 3, b.bottom - 3, old ? Brick(4) : pal::kRed);
    return c;
}

// The body-part map: every pixel a literal byte (0..47, or 255 outside the parts), with its own
// palette so that no index is changed and a part 0 pixel is drawn, not skipped.
std::vector<uint8_t> BodyPartMap() {
    std::vector<uint8_t> pixels(70 * 82, 255);
    for (int p = 0; p < 48; ++p) {
        const PartBox b = BodyPart(p);
        for (int y = b.top; y <= b.bottom; ++y) {
            for (int x = b.left; x <= b.right; ++x) {
                pixels[static_cast<size_t>(y) * 70 + x] = static_cast<uint8_t>(p);
            }
        }
    }
    std::vector<uint8_t> frame;
    for (int y = 0; y < 82; ++y) {
        for (int x = 0; x < 70; x += 35) {
            frame.push_back(35);
            for (int k = 0; k < 35; ++k) {
                frame.push_back(pixels[static_cast<size_t>(y) * 70 + x + k]);
            }
        }
    }
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    u32(1);
    u32(0);
    u32(0);
    u32(70);
    u32(82);
    u32(0);
    out.insert(out.end(), frame.begin(), frame.end());
    for (const databuild::Rgb& rgb : databuild::GamePalette()) {
        out.push_back(rgb.b);
        out.push_back(rgb.g);
        out.push_back(rgb.r);
    }
    return out;
}

// ---- faces

// A face of character c on a w x h frame: helmet and uniform by nation, looks by the number.
Canvas8 Face(int c, int nation, int w, int h) {
    Canvas8 f(w, h, Grey(6 + c % 5));
    const int cx = w / 2;
    const int r = w * 3 / 10;
    const int cy = h * 9 / 20;
    auto cloth = [&](int i) {
        return nation == 1 ? FieldGrey(i) : nation == 0 ? Olive(i) : Brown(i + 8);
    };
    f.FillRect(0, h * 3 / 4, w - 1, h - 1, cloth(7));
    f.FillRect(cx - r / 2, cy + r / 2, cx + r / 2, h * 3 / 4, Skin(5 + c % 6));
    f.FillCircle(cx, cy, r, Skin(4 + c % 8));
    f.FillCircle(cx - r / 3, cy - r / 6, std::max(1, r / 8), pal::kBlack);
    f.FillCircle(cx + r / 3, cy - r / 6, std::max(1, r / 8), pal::kBlack);
    f.Line(cx - r / 3, cy + r / 2, cx + r / 3, cy + r / 2, Brick(3));
    if (nation == 2) {
        f.FillRect(cx - r, cy - r - 2, cx + r, cy - r / 2, Brown(4 + c % 6)); // a cap
    } else {
        f.FillCircle(cx, cy - r / 2, r + 2, cloth(4));
        f.FillRect(cx - r - 3, cy - r / 2, cx + r + 3, cy - r / 3, cloth(3));
        f.FillCircle(cx, cy, r, Skin(4 + c % 8));
        f.FillCircle(cx - r / 3, cy - r / 6, std::max(1, r / 8), pal::kBlack);
        f.FillCircle(cx + r / 3, cy - r / 6, std::max(1, r / 8), pal::kBlack);
        f.Line(cx - r / 3, cy + r / 2, cx + r / 3, cy + r / 2, Brick(3));
        f.FillRect(0, h * 3 / 4, w - 1, h - 1, cloth(7));
    }
    // The character's number as a stencil strip, so faces differ in the snaps.
    for (int bit = 0; bit < 8; ++bit) {
        if ((c >> bit) & 1) {
            f.FillRect(2 + bit * 3, h - 4, 3 + bit * 3, h - 2, Straw(13));
        }
    }
    f.Rect(0, 0, w - 1, h - 1, pal::kBlack);
    return f;
}

std::vector<std::vector<uint8_t>> Faces(int count, int (*nationOf)(int file)) {
    std::vector<std::vector<uint8_t>> entries;
    for (int c = 0; c < count; ++c) {
        const int nation = nationOf(c + 1);
        entries.push_back(One(Face(c, nation, 100, 120)));
        entries.push_back(One(Face(c, nation, 70, 86)));
        entries.push_back(One(Face(c, nation, 40, 50)));
    }
    return entries;
}

int NationOfSoldierFile(int file) {
    switch (soldiers::SideOfFile(file)) {
    case soldiers::Side::Company:
        return 0;
    case soldiers::Side::German:
        return 1;
    default:
        return 2;
    }
}

int NationOfNetFile(int file) {
    return file <= soldiers::kNetAmericanLast ? 0 : 1;
}

Canvas8 NationSymbol(int nation, int w, int h) {
    Canvas8 c(w, h, Grey(8));
    if (nation == 0) {
        c.FillCircle(w / 2, h / 2, w / 3, pal::kWhite);
        c.FillPolygon({{w / 2, h / 2 - w / 4},
                       {w / 2 + w / 5, h / 2 + w / 5},
                       {w / 2 - w / 5, h / 2 + w / 5}},
                      Olive(6));
    } else if (nation == 1) {
        c.FillRect(w / 2 - 3, h / 4, w / 2 + 3, h * 3 / 4, pal::kBlack);
        c.FillRect(w / 4, h / 2 - 3, w * 3 / 4, h / 2 + 3, pal::kBlack);
        c.Rect(w / 4 - 2, h / 4 - 2, w * 3 / 4 + 2, h * 3 / 4 + 2, pal::kWhite);
    } else if (nation == 2) {
        c.FillRect(w / 6, h / 4, w / 2 - 1, h * 3 / 4, pal::kBlue);
        c.FillRect(w / 2, h / 4, w * 5 / 6, h * 3 / 4, pal::kRed);
    } else {
        c.FillCircle(w / 2, h / 2, w / 3, pal::kWhite); // a cow: white with black patches
        c.FillCircle(w / 2 - w / 8, h / 2, w / 10, pal::kBlack);
        c.FillCircle(w / 2 + w / 7, h / 2 - h / 10, w / 12, pal::kBlack);
    }
    c.Rect(0, 0, w - 1, h - 1, pal::kBlack);
    return c;
}

// ---- items

Canvas8 WeaponPicture(int type) {
    Canvas8 c(180, 70, pal::kTransparent);
    if (type < 30) {
        const int length = 90 + (type * 7) % 70;
        c.FillRect(10, 30, 10 + length, 36, Grey(6));     // barrel and body
        c.FillRect(10, 34, 60, 46, Brown(10 + type % 6)); // stock
        c.FillRect(70, 37, 78, 52 + type % 8, Grey(4));   // magazine
        c.FillRect(50, 37, 56, 48, Grey(8));              // grip
    } else {
        c.FillCircle(60, 38, 14 + type % 4, Olive(5 + type % 4));
        c.FillRect(72, 34, 120, 40, Brown(10));
    }
    return c;
}

Canvas8 EquipmentPicture(int kind) {
    Canvas8 c(90, 90, pal::kTransparent);
    c.FillRect(15, 20, 75, 75, Olive(4 + kind % 8));
    c.Rect(15, 20, 75, 75, Olive(1));
    c.FillRect(35, 10, 55, 20, Brown(8));
    for (int bit = 0; bit < 5; ++bit) {
        if ((kind >> bit) & 1) {
            c.FillRect(20 + bit * 10, 60, 26 + bit * 10, 68, Straw(13));
        }
    }
    return c;
}

Canvas8 ClipPicture(int entry) {
    Canvas8 c(40, 60, pal::kTransparent);
    c.FillRect(8, 5, 30, 55, Grey(5 + entry % 10));
    c.Rect(8, 5, 30, 55, pal::kBlack);
    c.FillRect(12, 2, 26, 5, Straw(10));
    return c;
}

Canvas8 Button(int w, int h, uint8_t face, uint8_t mark) {
    Canvas8 c(w, h, face);
    c.Rect(0, 0, w - 1, h - 1, pal::kBlack);
    c.FillRect(w / 3, h / 3, w * 2 / 3, h * 2 / 3, mark);
    return c;
}

// ---- stills (640 x 480 BMP)

void WriteStill(const Context& context, const std::string& name, const Canvas8& c) {
    databuild::WriteFile(context.Out("stills\\" + name),
                         databuild::BuildBmp24(c.width, c.height, databuild::ToBgr(c)));
}

Canvas8 Paper(uint8_t tone) {
    Canvas8 c(640, 480, tone);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if ((x * 3 + y * 7) % 19 == 0) {
                c.Put(x, y, static_cast<uint8_t>(tone - 1));
            }
        }
    }
    return c;
}

void OkPlate(Canvas8& c) {
    c.FillRect(545, 423, 635, 468, Olive(3));
    c.Rect(545, 423, 635, 468, Olive(1));
}

// ---- texts

void WriteTexts(const Context& context, const std::string& name,
                const std::vector<std::string>& texts) {
    std::vector<std::vector<uint8_t>> entries;
    for (const std::string& text : texts) {
        entries.emplace_back(text.begin(), text.end());
    }
    databuild::WritePack(context.Out("text\\" + name), entries);
}

std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(stem + " " + std::to_string(i));
    }
    return texts;
}

} // namespace

static void BuildInfoBar(const Context& context) {
    databuild::WritePack(context.Out("stills\\wepbar.gpk"), {One(WeaponsPlate())});
    databuild::WritePack(context.Out("stills\\eqbar.gpk"), {One(EquipmentPlate())});
    databuild::WritePack(context.Out("stills\\solbar.gpk"), {One(SoldierPlate())});
    databuild::WritePack(context.Out("stills\\squadbar.gpk"), {One(SquadPlate())});

    std::vector<std::vector<uint8_t>> wounds;
    for (int m = 0; m < 2; ++m) {
        for (int p = 0; p < 48; ++p) {
            wounds.push_back(One(WoundOverlay(p, m == 1)));
        }
    }
    wounds.push_back(BodyPartMap());
    databuild::WritePack(context.Out("stills\\solwound.gpk"), wounds);

    databuild::WritePack(context.Out("stills\\portraits.gpk"),
                         Faces(soldiers::kFileCount, NationOfSoldierFile));
    databuild::WritePack(context.Out("stills\\netportr.gpk"),
                         Faces(soldiers::kNetGermanLast, NationOfNetFile));
    std::vector<std::vector<uint8_t>> symbols;
    for (int n = 0; n < 3; ++n) {
        symbols.push_back(One(NationSymbol(n, 70, 86)));
    }
    for (int n = 0; n < 3; ++n) {
        symbols.push_back(One(NationSymbol(n, 40, 50)));
    }
    symbols.push_back(One(NationSymbol(3, 70, 86)));
    databuild::WritePack(context.Out("stills\\nationsymbols.gpk"), symbols);

    std::vector<std::vector<uint8_t>> weapons;
    for (int t = 0; t < 38; ++t) {
        weapons.push_back(One(WeaponPicture(t)));
    }
    databuild::WritePack(context.Out("stills\\weapons.gpk"), weapons);
    std::vector<std::vector<uint8_t>> equipment;
    for (int k = 0; k < 22; ++k) {
        equipment.push_back(One(EquipmentPicture(k)));
    }
    databuild::WritePack(context.Out("stills\\equip.gpk"), equipment);
    std::vector<std::vector<uint8_t>> clips;
    for (int e = 0; e < 25; ++e) {
        clips.push_back(One(ClipPicture(e)));
    }
    databuild::WritePack(context.Out("stills\\clips.gpk"), clips);

    // The encyclopedia's buttons: 0 previous, 1 next lit; 2, 5 the mode marks; 3, 6 the mode
    // buttons pressed; 4, 7 the mode buttons lit; 8 exit lit.
    std::vector<std::vector<uint8_t>> book;
    book.push_back(One(Button(44, 25, Straw(12), Brown(4))));
    book.push_back(One(Button(43, 25, Straw(12), Brown(4))));
    book.push_back(One(Button(60, 20, Olive(9), Straw(13))));
    book.push_back(One(Button(83, 45, Olive(3), Straw(13))));
    book.push_back(One(Button(83, 45, Straw(12), Olive(3))));
    book.push_back(One(Button(60, 20, FieldGrey(9), Straw(13))));
    book.push_back(One(Button(90, 45, Olive(3), Straw(13))));
    book.push_back(One(Button(90, 45, Straw(12), Olive(3))));
    book.push_back(One(Button(90, 45, Straw(12), pal::kRed)));
    databuild::WritePack(context.Out("stills\\encyclop.gpk"), book);

    // The exchange: 0 arrow, 1 done lit, 3 bag, 5 fallen soldier, 6 ground (2 and 4 unused).
    std::vector<std::vector<uint8_t>> exchange;
    Canvas8 arrow(12, 19, Straw(12));
    arrow.FillPolygon({{2, 4}, {10, 9}, {2, 14}}, Brown(4));
    exchange.push_back(One(arrow));
    exchange.push_back(One(Button(86, 46, Straw(13), Olive(3))));
    exchange.push_back(One(Button(40, 40, Grey(8), Grey(8))));
    exchange.push_back(One(Button(48, 48, Olive(5), Brown(8))));
    exchange.push_back(One(Button(40, 40, Grey(8), Grey(8))));
    exchange.push_back(One(Button(48, 48, Olive(8), Brick(4))));
    exchange.push_back(One(Button(48, 48, Brown(12), pal::kDarkGreen)));
    databuild::WritePack(context.Out("stills\\exchange.gpk"), exchange);
    databuild::WritePack(
        context.Out("stills\\book.gpk"),
        {One(Button(46, 50, Brown(9), Straw(12))), One(Button(46, 50, Brown(14), Straw(15)))});

    // Stills.
    // A dark binding, so that the page's light texts read.
    Canvas8 manual = Paper(Olive(3));
    manual.Rect(60, 80, 600, 440, Straw(8));
    manual.Line(300, 80, 300, 380, Straw(6));
    manual.Rect(73, 90, 270, 180, Straw(6));
    WriteStill(context, "Encyclop.gef", manual);
    Canvas8 bags = Paper(Olive(6));
    for (int left : {8, 423, 216}) {
        const int top = left == 216 ? 246 : 111;
        bags.FillRect(left - 4, top - 4, left + 180, top + 144, Olive(3));
    }
    bags.FillRect(140, 20, 220, 110, Olive(3));
    bags.FillRect(554, 20, 634, 110, Olive(3));
    OkPlate(bags);
    WriteStill(context, "Exchange.gef", bags);
    Canvas8 letter = Paper(Straw(14));
    letter.FillRect(160, 80, 480, 440, Straw(15));
    letter.FillPolygon({{440, 80}, {480, 80}, {480, 120}}, Straw(10)); // the dog-ear
    OkPlate(letter);
    WriteStill(context, "letter.gef", letter);
    Canvas8 primary = Paper(Olive(5));
    primary.FillRect(10, 360, 629, 479, Olive(3));
    OkPlate(primary);
    WriteStill(context, "EndPrimary.gef", primary);
    // Dark, as the encyclopedia, under the key's light names.
    Canvas8 key = Paper(Olive(3));
    const int swatches[12] = {pal::kGreens + 12, pal::kStones + 14, pal::kBrowns + 12,
                              pal::kBlues + 14,  pal::kGreens + 6,  pal::kBricks + 8,
                              pal::kStraw + 10,  pal::kGreens + 20, pal::kStones + 6,
                              pal::kBrowns + 20, pal::kBlues + 6,   pal::kGreys + 10};
    const int xs[3] = {104, 278, 449};
    const int ys[4] = {101, 209, 316, 427};
    for (int i = 0; i < 12; ++i) {
        const int x = xs[i % 3];
        const int y = ys[i / 3];
        key.FillRect(x - 40, y - 80, x + 40, y - 10, static_cast<uint8_t>(swatches[i]));
        key.Rect(x - 40, y - 80, x + 40, y - 10, pal::kBlack);
    }
    OkPlate(key);
    WriteStill(context, "mapkey.gef", key);

    // Texts. The soldier view puts each value 30 pixels right of its label and the encyclopedia's
    // weapon page 40 pixels (in Courier New), so the labels they use are short.
    std::vector<std::string> misc = {
        "Pen.",
        "Dmg.",
        "Wt.",
        "Range",
        "Burst",
        "Acc.",
        "Brk.",
        "Rnds.",
        "Throw",
        "Origin",
        "U.S.",
        "German",
        "Allied",
        "BROKEN",
        "JAMMED",
        "READY",
        "Range",
        "Ready",
        "Str.",
        "Agil.",
        "Will",
        "Lead.",
        "Int.",
        "Max",
        "Order",
        "Stress",
        "Fight",
        "Care",
        "AP",
        "Hlth.",
        "Mor.",
        "Exp.",
        "Shoot",
        "Thr.",
        "Skills",
        "",
        "",
        "",
        "",
        "Lang.",
        "OUT OF ACTION",
        "WOUNDED",
        "FLEEING",
        "PINNED",
        "HOLDING",
        "DEAD",
        "READY FOR DUTY",
        "",
        "Cow",
        "Vehicle",
        "Enemy",
        "Enemy",
        "",
    };
    misc.resize(53);
    WriteTexts(context, "misc.trc", misc);
    WriteTexts(context, "sldrinfo.trc", {"Soldier", "None", "Unknown"});
    WriteTexts(context, "language.trc", {"English", "French", "German"});
    WriteTexts(context, "wounds.trc",
               {"Head",       "Neck",      "Right shoulder", "Left shoulder", "Chest",
                "Right arm",  "Left arm",  "Stomach",        "Right hand",    "Left hand",
                "Groin",      "Right hip", "Left hip",       "Right thigh",   "Left thigh",
                "Right knee", "Left knee", "Right shin",     "Left shin",     "Right foot",
                "Left foot",  "Back",      "Lower back",     "Face"});
    // The names, each after what its type's figures make of it.
    if (const std::string fault = items::CheckItemCatalogue(); !fault.empty()) {
        databuild::Fail("text\\weapons.trc: " + fault);
    }
    std::vector<std::string> weaponNames;
    std::vector<std::string> ammunition;
    for (const items::FirearmName& f : items::kFirearms) {
        weaponNames.push_back(f.name);
        ammunition.push_back(f.clip);
    }
    for (const items::ExplosiveName& e : items::kExplosives) {
        weaponNames.push_back(e.name);
        ammunition.push_back(e.name);
    }
    WriteTexts(context, "weapons.trc", weaponNames);
    WriteTexts(context, "ammunition.trc", ammunition);
    std::vector<std::string> equipmentNames;
    for (const items::KitName& k : items::kKits) {
        equipmentNames.push_back(k.name);
    }
    WriteTexts(context, "equipment.trc", equipmentNames);
    std::vector<std::string> modifies;
    std::vector<std::string> descriptions;
    for (const std::string& name : equipmentNames) {
        modifies.push_back(name + ": standard issue.");
        descriptions.push_back(name + ". Carried by the paratroopers of the company.");
    }
    WriteTexts(context, "eqmodify.trc", modifies);
    WriteTexts(context, "eqipdesc.trc", descriptions);
    std::vector<std::string> letters;
    for (int i = 0; i < 10; ++i) {
        letters.push_back("Orders " + std::to_string(i) +
                          ": the bridge is to be held until relieved.");
    }
    for (int i = 0; i < 10; ++i) {
        letters.push_back("Document " + std::to_string(i) +
                          ": a page of German handwriting nobody here can read.");
    }
    WriteTexts(context, "LetrOrdr.trc", letters);
    WriteTexts(context, "EndPrimary.trc", {"The primary mission is accomplished."});
    WriteTexts(context, "TimeEnd.trc", {"Time has run out for the operation."});
    WriteTexts(context, "tilekey.trc",
               {"Grass", "Road", "Mud", "Water", "Hedge", "Wall", "Wheat", "Woods", "Rubble",
                "Plough", "Marsh", "Building"});
    WriteTexts(context, "WepnCatg.trc", {"Firearm", "Explosive"});
    std::vector<std::string> stats;
    for (int i = 0; i < 35; ++i) {
        stats.push_back(weaponNames[static_cast<size_t>(i)] + ": field notes.");
    }
    WriteTexts(context, "WepStats.trc", stats);
    std::vector<std::string> encyclop = Numbered("page", 22);
    encyclop[17] = "Previous";
    encyclop[18] = "Next";
    encyclop[19] = "Equipment";
    encyclop[20] = "Weapons";
    encyclop[21] = "Exit";
    WriteTexts(context, "encyclop.trc", encyclop);
    // Ranks: the full rank at its number, the short one at + 28, the two-player German team's at
    // + 42 and the base screens' at + 55.
    std::vector<std::string> ranks(70);
    for (int r = 0; r < soldiers::kRankCount; ++r) {
        ranks[static_cast<size_t>(r)] = soldiers::kRankNames[r];
        ranks[static_cast<size_t>(r + 28)] = soldiers::kRankNames[r];
        ranks[static_cast<size_t>(r + 42)] = soldiers::kRankNames[r];
    }
    for (int r = 0; r < soldiers::kRankCount; ++r) {
        ranks[static_cast<size_t>(r + 55)] = soldiers::kRankNames[r];
    }
    WriteTexts(context, "ranks.trc", ranks);
}

ZAN_DATA_STEP("75-infobar", BuildInfoBar);
