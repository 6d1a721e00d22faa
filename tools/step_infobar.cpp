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
#include "tools/item_pictures.h"
#include "tools/soldier_table.h"
#include "tools/tile_catalogue.h"
#include "tools/tile_picture.h"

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
    Window(c, 236, 10, 540, 76);  // the figures, four rows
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

// The firearms side on, muzzle to the right, drawn by what they are; the 180 x 70 picture is
// the window of the bar's main view and the exchange's item frame, and every drawing keeps a
// margin inside it.
Canvas8 WeaponPicture(int type) {
    Canvas8 c(180, 70, pal::kTransparent);
    const uint8_t steel = Grey(7);
    const uint8_t dark = Grey(4);
    const uint8_t wood = Brown(10 + type % 4);
    if (type >= kFirstExplosiveType) {
        const items::Charge charge = items::kExplosives[type - kFirstExplosiveType].charge;
        switch (charge) {
        case items::Charge::Fragmentation:
            if (type == 32) { // a stick grenade: a can on a wooden handle
                c.FillRect(40, 32, 120, 38, wood);
                c.FillRect(120, 24, 146, 46, FieldGrey(6));
                c.Rect(120, 24, 146, 46, FieldGrey(2));
                c.FillRect(34, 33, 40, 37, Grey(10));
            } else { // the pineapple: a grooved egg under its lever
                c.FillCircle(90, 38, 20, Olive(6));
                for (int x = 76; x <= 104; x += 7) {
                    c.Line(x, 20, x, 56, Olive(2));
                }
                for (int y = 26; y <= 50; y += 6) {
                    c.Line(71, y, 109, y, Olive(2));
                }
                c.FillRect(84, 10, 96, 18, Grey(8));
                c.Line(96, 12, 112, 30, Grey(9), 2);
                c.Circle(78, 12, 4, Grey(10));
            }
            break;
        case items::Charge::Concussion: // a plain cylinder with its fuse
            c.FillRect(70, 20, 110, 58, Straw(6));
            c.Rect(70, 20, 110, 58, Brown(4));
            c.FillRect(84, 10, 96, 20, Grey(8));
            c.Line(96, 12, 112, 30, Grey(9), 2);
            break;
        case items::Charge::AntiTank: // a cloth bag of plastic explosive under its cap
            c.FillCircle(90, 42, 22, Straw(8));
            c.Circle(90, 42, 22, Brown(6));
            c.FillRect(82, 12, 98, 22, Brown(8));
            c.Line(70, 30, 110, 54, Straw(5));
            break;
        case items::Charge::Demolition: // blocks in a satchel, fuse cord out of it
            c.FillRect(50, 22, 130, 58, Olive(5));
            c.Rect(50, 22, 130, 58, Olive(1));
            c.FillRect(50, 22, 130, 30, Olive(3));
            for (int x = 60; x <= 120; x += 20) {
                c.Rect(x - 6, 34, x + 6, 54, Straw(10));
            }
            c.Line(130, 26, 160, 12, pal::kBlack, 2);
            break;
        case items::Charge::Smoke: // a tin with a white band
            c.FillRect(72, 16, 108, 60, Grey(12));
            c.FillRect(72, 32, 108, 40, pal::kWhite);
            c.Rect(72, 16, 108, 60, Grey(3));
            c.FillRect(84, 8, 96, 16, Grey(8));
            break;
        case items::Charge::Shell:
            if (type == 36) { // a shell: brass case, steel body, pointed nose
                c.FillRect(30, 24, 80, 46, pal::kYellow);
                c.FillRect(80, 24, 130, 46, Olive(5));
                c.FillPolygon({{130, 24}, {160, 35}, {130, 46}}, Olive(5));
                c.FillRect(26, 22, 30, 48, Straw(12));
            } else { // a mortar bomb: a teardrop on its fins
                c.FillCircle(110, 35, 14, Olive(5));
                c.FillPolygon({{110, 21}, {60, 32}, {60, 38}, {110, 49}}, Olive(5));
                c.FillRect(36, 32, 60, 38, Grey(7));
                c.FillPolygon({{30, 22}, {44, 32}, {44, 38}, {30, 48}}, Grey(8));
            }
            break;
        }
        return c;
    }
    const items::Arm arm = items::kFirearms[type].arm;
    switch (arm) {
    case items::Arm::Revolver:
    case items::Arm::Pistol:
    case items::Arm::SingleShot: {
        // A hand gun: slide or barrel, trigger guard and a grip angled down.
        const int length = arm == items::Arm::SingleShot ? 44 : 70 + (type % 3) * 6;
        c.FillRect(60, 20, 60 + length, 30, steel);
        c.Line(60, 20, 60 + length, 20, Grey(11));
        c.FillPolygon({{62, 30}, {84, 30}, {78, 58}, {56, 58}}, type == 5 ? wood : dark);
        c.Circle(90, 35, 6, dark);
        if (arm == items::Arm::Revolver) {
            c.FillRect(76, 16, 96, 34, Grey(6));
            for (int x = 79; x <= 93; x += 5) {
                c.Line(x, 18, x, 32, Grey(3));
            }
        }
        break;
    }
    case items::Arm::SubMachineGun: {
        // Short, with the magazine straight down before the trigger.
        const bool wooden = items::kFirearms[type].nation == 0;
        c.FillRect(50, 24, 150, 34, steel); // receiver and barrel
        c.FillRect(150, 27, 166, 31, dark);
        if (wooden && type == 9) { // a Thompson: wooden stock, fore grip
            c.FillPolygon({{12, 30}, {50, 24}, {50, 38}, {12, 46}}, wood);
            c.FillRect(120, 34, 130, 46, wood);
        } else { // a wire or folding stock
            c.Rect(14, 26, 50, 40, dark);
            c.Line(14, 26, 14, 44, dark, 2);
        }
        c.FillRect(60, 34, 70, 50, dark);    // grip
        c.FillRect(86, 34, 96, 62, Grey(3)); // the magazine
        break;
    }
    case items::Arm::BoltRifle:
    case items::Arm::SelfLoader:
    case items::Arm::Carbine:
    case items::Arm::AssaultRifle:
    case items::Arm::AutoRifle: {
        const bool carbine = arm == items::Arm::Carbine;
        const int muzzle = carbine ? 140 : 170;
        // The stock and the fore end in wood, the barrel in steel beyond it.
        c.FillPolygon({{8, 34}, {60, 28}, {60, 40}, {8, 48}}, wood);
        c.FillRect(60, 28, muzzle - 30, 36, wood);
        c.FillRect(60, 25, muzzle, 29, steel);
        c.FillRect(muzzle - 2, 23, muzzle, 25, dark); // front sight
        if (arm == items::Arm::BoltRifle) {
            c.Line(70, 26, 76, 40, Grey(10), 2); // the bolt handle
            if (type == 13) {                    // a sniper's scope
                c.FillRect(62, 14, 110, 19, pal::kBlack);
                c.FillRect(58, 12, 64, 21, pal::kBlack);
                c.FillRect(108, 12, 114, 21, pal::kBlack);
            }
        } else if (arm == items::Arm::AssaultRifle) { // a curved magazine, no wooden fore end
            c.FillRect(60, 28, 120, 36, steel);
            c.FillPolygon({{82, 36}, {94, 36}, {102, 60}, {90, 62}}, Grey(3));
        } else if (arm == items::Arm::AutoRifle) { // a box magazine and a bipod
            c.FillRect(78, 36, 92, 52, Grey(3));
            c.Line(150, 29, 138, 62, dark, 2);
            c.Line(150, 29, 162, 62, dark, 2);
        } else if (carbine) { // a short box magazine
            c.FillRect(74, 36, 84, type == 20 ? 56 : 46, Grey(3));
        } else if (type != 21) {
            c.FillRect(74, 36, 86, 48, Grey(3));
        }
        break;
    }
    case items::Arm::MachineGun: {
        // A perforated barrel jacket, the belt or drum, and its legs.
        c.FillRect(40, 22, 110, 34, dark); // receiver
        c.FillRect(110, 24, 168, 32, steel);
        for (int x = 114; x < 164; x += 8) {
            c.FillRect(x, 27, x + 3, 29, pal::kBlack);
        }
        if (items::kFirearms[type].nation == 1) {
            c.FillPolygon({{8, 26}, {40, 24}, {40, 36}, {8, 40}}, Grey(3)); // a shoulder stock
            if (type == 23) {
                c.FillCircle(70, 44, 9, Grey(5)); // the drum
            } else {
                for (int x = 60; x <= 80; x += 4) { // the belt
                    c.FillRect(x, 36, x + 2, 50, pal::kYellow);
                }
            }
            c.Line(150, 32, 138, 60, dark, 2);
            c.Line(150, 32, 162, 60, dark, 2);
        } else {
            if (type == 26) {
                c.FillPolygon({{8, 28}, {40, 24}, {40, 34}, {8, 38}}, wood);
            }
            for (int x = 56; x <= 84; x += 4) {
                c.FillRect(x, 34, x + 2, 46, pal::kYellow);
            }
            c.Line(60, 34, 40, 62, dark, 2); // the tripod
            c.Line(60, 34, 80, 62, dark, 2);
            c.Line(60, 34, 100, 60, dark, 2);
        }
        break;
    }
    case items::Arm::AntiTank:
        if (type == 28) { // a throw-away tube under a fat warhead
            c.FillRect(20, 31, 120, 39, Olive(6));
            c.FillCircle(136, 35, 15, FieldGrey(5));
            c.FillPolygon({{136, 20}, {166, 35}, {136, 50}}, FieldGrey(5));
            c.Rect(60, 26, 70, 31, pal::kYellow);
        } else { // a long tube with its grips
            c.FillRect(10, 26, 170, 38, type == 27 ? FieldGrey(6) : Olive(6));
            c.Rect(10, 26, 170, 38, Grey(3));
            c.FillRect(70, 38, 78, 54, wood);
            c.FillRect(100, 38, 108, 50, wood);
            if (type == 27) { // the blast shield
                c.FillRect(120, 12, 128, 52, FieldGrey(4));
            }
        }
        break;
    }
    return c;
}

// The equipment kinds, 90 x 90 each.
Canvas8 EquipmentPicture(int kind) {
    Canvas8 c(90, 90, pal::kTransparent);
    const uint8_t ink = pal::kBlack;
    switch (kind) {
    case kMedicalKitKind: // the pouch with its cross
        c.FillRect(14, 20, 76, 74, pal::kWhite);
        c.Rect(14, 20, 76, 74, Grey(6));
        c.FillRect(38, 28, 52, 66, pal::kRed);
        c.FillRect(26, 40, 64, 54, pal::kRed);
        break;
    case kKnifeKind: // a blade, its guard and a leather grip
        c.FillPolygon({{20, 40}, {70, 36}, {80, 40}, {70, 44}}, Grey(12));
        c.FillRect(16, 32, 20, 48, Grey(6));
        c.FillRect(4, 38, 16, 44, Brown(8));
        break;
    case kJumpKnifeKind: // a folding knife, blade half open
        c.FillRect(14, 46, 56, 56, Brick(6));
        c.FillPolygon({{52, 48}, {80, 18}, {84, 22}, {58, 54}}, Grey(12));
        c.Circle(54, 51, 3, Grey(4));
        break;
    case 3: // a mess kit: the pan and its folded handle
        c.FillCircle(45, 48, 28, Grey(12));
        c.Circle(45, 48, 28, Grey(5));
        c.FillRect(40, 8, 50, 22, Grey(9));
        break;
    case 4: // a canteen in its cover
        c.FillCircle(45, 52, 26, Olive(6));
        c.FillRect(36, 14, 54, 28, Grey(8));
        c.Line(45, 30, 45, 76, Olive(3));
        break;
    case 5: // a compass: the face and its needle
        c.FillCircle(45, 45, 30, Olive(4));
        c.FillCircle(45, 45, 24, pal::kWhite);
        c.FillPolygon({{45, 22}, {50, 45}, {40, 45}}, pal::kRed);
        c.FillPolygon({{45, 68}, {50, 45}, {40, 45}}, ink);
        break;
    case 6: // a cricket: the brass clicker
        c.FillRect(24, 34, 66, 56, pal::kYellow);
        c.Rect(24, 34, 66, 56, Brown(4));
        c.Line(30, 45, 60, 45, Brown(4));
        break;
    case 7: // a blanket rolled into a horseshoe
        c.Circle(45, 50, 28, Olive(8), 10);
        c.FillRect(10, 12, 80, 42, pal::kTransparent);
        c.Circle(45, 50, 28, Olive(4));
        break;
    case 8: // a D ration: a chocolate bar half out of its wrapper
        c.FillRect(14, 30, 76, 60, Brown(6));
        c.FillRect(14, 30, 44, 60, Straw(10));
        c.Line(50, 30, 50, 60, Brown(3));
        c.Line(62, 30, 62, 60, Brown(3));
        break;
    case 9: // a K ration: a waxed box with its stencil
        c.FillRect(12, 24, 78, 66, Straw(9));
        c.Rect(12, 24, 78, 66, Brown(5));
        c.FillRect(24, 36, 34, 54, ink);
        c.FillRect(34, 42, 40, 48, ink);
        c.Line(40, 36, 48, 54, ink, 3);
        c.Line(40, 54, 48, 36, ink, 3);
        break;
    case 10: // a gas mask: the face piece, the eyes and its filter
        c.FillCircle(45, 40, 24, Grey(6));
        c.FillCircle(35, 34, 7, Grey(14));
        c.FillCircle(55, 34, 7, Grey(14));
        c.FillRect(38, 58, 52, 78, Grey(4));
        break;
    case 11: // a life vest: two yellow bladders
        c.FillRect(14, 14, 40, 76, pal::kYellow);
        c.FillRect(50, 14, 76, 76, pal::kYellow);
        c.Line(40, 30, 50, 30, Brown(6), 2);
        break;
    case 12: // a flashlight: the angled head
        c.FillRect(30, 30, 50, 80, Olive(5));
        c.FillRect(24, 14, 56, 30, Olive(6));
        c.FillCircle(40, 22, 7, pal::kYellow);
        break;
    case 13: // wire cutters: two jaws and two handles
        c.Line(20, 80, 45, 40, Brick(6), 5);
        c.Line(70, 80, 45, 40, Brick(6), 5);
        c.FillPolygon({{40, 42}, {34, 10}, {46, 40}}, Grey(8));
        c.FillPolygon({{50, 42}, {56, 10}, {44, 40}}, Grey(8));
        break;
    case 14: // a whistle on its lanyard
        c.FillCircle(52, 50, 14, Grey(12));
        c.FillRect(18, 40, 52, 50, Grey(12));
        c.Line(18, 40, 10, 14, Brown(8), 2);
        break;
    case 15: // binoculars
        c.FillCircle(28, 50, 16, ink);
        c.FillCircle(62, 50, 16, ink);
        c.FillRect(28, 30, 62, 42, Grey(5));
        c.FillCircle(28, 50, 8, pal::kLightBlue);
        c.FillCircle(62, 50, 8, pal::kLightBlue);
        break;
    case 16: // an escape kit: a flat tin
        c.FillRect(16, 30, 74, 62, Grey(10));
        c.Rect(16, 30, 74, 62, Grey(4));
        c.Line(16, 38, 74, 38, Grey(4));
        break;
    case 17: // a raincoat folded in its strap
        c.FillRect(12, 26, 78, 64, Olive(9));
        c.Line(12, 38, 78, 38, Olive(5));
        c.Line(12, 52, 78, 52, Olive(5));
        c.FillRect(40, 22, 48, 68, Brown(6));
        break;
    case 18: // a toilet kit: a pouch, a razor and a brush
        c.FillRect(12, 40, 78, 74, Olive(6));
        c.FillRect(22, 14, 30, 40, pal::kWhite);
        c.FillRect(50, 20, 70, 26, Grey(12));
        c.FillRect(58, 26, 62, 40, Grey(8));
        break;
    case kMapKind: // a map folded in panels
        c.FillRect(10, 18, 80, 72, Straw(13));
        c.Rect(10, 18, 80, 72, Brown(6));
        c.Line(33, 18, 33, 72, Brown(8));
        c.Line(56, 18, 56, 72, Brown(8));
        c.Line(10, 45, 80, 45, Brown(8));
        c.Line(14, 66, 40, 30, pal::kBlue, 2);
        c.Line(40, 30, 76, 24, Brown(4));
        break;
    case 20: // an entrenching tool: handle and folding blade
        c.FillRect(41, 8, 49, 56, Brown(9));
        c.FillPolygon({{24, 56}, {66, 56}, {60, 80}, {30, 80}}, Grey(7));
        c.Rect(24, 56, 66, 60, Grey(4));
        break;
    case kCleaningKitKind: // a rod, a brush and the oil can
        c.Line(10, 80, 70, 14, Grey(9), 3);
        c.FillRect(66, 10, 74, 18, Brown(8));
        c.FillRect(14, 44, 36, 74, Olive(4));
        c.FillRect(20, 36, 30, 44, Grey(8));
        break;
    default:
        c.FillRect(15, 20, 75, 75, Olive(6));
        break;
    }
    return c;
}

// The clip pictures by their entry in "clips.gpk" (the exchange maps each clip type to one),
// 40 x 57, so that they sit inside the clip frames of the armory and the assembly area.
Canvas8 ClipPicture(int entry) {
    Canvas8 c(40, 57, pal::kTransparent);
    auto box = [&](int top, int bottom, int width, uint8_t colour) {
        c.FillRect(20 - width / 2, top, 20 + width / 2, bottom, colour);
        c.Rect(20 - width / 2, top, 20 + width / 2, bottom, pal::kBlack);
        c.FillRect(20 - width / 2 + 2, top - 3, 20 + width / 2 - 2, top, pal::kYellow);
    };
    auto rounds = [&](int count, int top) {
        for (int i = 0; i < count; ++i) {
            const int x = 6 + i * 28 / std::max(1, count - 1);
            c.FillRect(x - 2, top + 8, x + 2, top + 34, pal::kYellow);
            c.FillRect(x - 1, top + 2, x + 1, top + 8, Brown(6));
        }
    };
    switch (entry) {
    case 0:
    case 1:
    case 13:
    case 18:
    case 19: // pistol magazines
        box(20, 50, 10, Grey(5));
        break;
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 23: // rifle and carbine box magazines
        box(14, 52, 14, Grey(4));
        break;
    case 10:
    case 11:
    case 15:
    case 16:
    case 22: // long sub-machine gun magazines
        box(6, 56, 10, Grey(3));
        break;
    case 17: // a curved magazine
        c.FillPolygon({{12, 6}, {24, 6}, {32, 54}, {20, 56}}, Grey(3));
        break;
    case 2: // a belt of rounds
        for (int y = 5; y < 54; y += 5) {
            c.FillRect(8, y, 32, y + 2, pal::kYellow);
            c.Put(6, y + 1, Grey(4));
        }
        break;
    case 6: // loose revolver rounds
        rounds(6, 14);
        break;
    case 9: // an en-bloc clip of eight
        c.FillRect(4, 20, 36, 24, Grey(8));
        rounds(8, 14);
        break;
    case 24: // a charger of five
        c.FillRect(4, 46, 36, 50, Grey(8));
        rounds(5, 10);
        break;
    case 12:
    case 20: // a rocket on its fins
        c.FillRect(16, 14, 24, 48, Olive(5));
        c.FillPolygon({{16, 14}, {20, 2}, {24, 14}}, Olive(6));
        c.FillPolygon({{10, 56}, {16, 44}, {24, 44}, {30, 56}}, Grey(7));
        break;
    case 21: // a Panzerfaust's warhead
        c.FillCircle(20, 20, 12, FieldGrey(5));
        c.FillRect(17, 30, 23, 56, FieldGrey(8));
        break;
    default:
        box(16, 50, 14, Grey(8));
        break;
    }
    return c;
}

Canvas8 Button(int w, int h, uint8_t face, uint8_t mark) {
    Canvas8 c(w, h, face);
    c.Rect(0, 0, w - 1, h - 1, pal::kBlack);
    c.FillRect(w / 3, h / 3, w * 2 / 3, h * 2 / 3, mark);
    return c;
}

// ---- stills (640 x 480 BMP)

using databuild::WriteStill;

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

// The drawn columns of a picture moved, or squeezed, into 2..right.
Canvas8 FitColumns(const Canvas8& c, int right) {
    int left = c.width;
    int last = -1;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            if (c.Get(x, y) != pal::kTransparent) {
                left = std::min(left, x);
                last = std::max(last, x);
            }
        }
    }
    if (last <= right) {
        return c;
    }
    Canvas8 out(c.width, c.height, pal::kTransparent);
    const int span = last - left;
    const int room = right - 2;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 2; x <= right; ++x) {
            const int from = span <= room ? x + (last - right) : left + (x - 2) * span / room;
            if (from >= 0 && from < c.width) {
                out.Put(x, y, c.Get(from, y));
            }
        }
    }
    return out;
}

} // namespace

namespace databuild {

Canvas8 WeaponItemPicture(int type) {
    return FitColumns(WeaponPicture(type), 173);
}

Canvas8 ClipItemPicture(int entry) {
    return ClipPicture(entry);
}

} // namespace databuild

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
        weapons.push_back(One(databuild::WeaponItemPicture(t)));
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
    Canvas8 doneLit = Button(86, 46, Straw(13), Straw(13));
    StencilCentred(doneLit, 43, 23, "DONE", Olive(3), 2);
    exchange.push_back(One(doneLit));
    exchange.push_back(One(Button(40, 40, Grey(8), Grey(8))));
    exchange.push_back(One(Button(48, 48, Olive(5), Brown(8))));
    exchange.push_back(One(Button(40, 40, Grey(8), Grey(8))));
    exchange.push_back(One(Button(48, 48, Olive(8), Brick(4))));
    exchange.push_back(One(Button(48, 48, Brown(12), pal::kDarkGreen)));
    databuild::WritePack(context.Out("stills\\exchange.gpk"), exchange);
    // The book button at rest and lit: a field manual's cover with its title.
    auto bookCover = [](uint8_t cover, uint8_t ink) {
        Canvas8 c(46, 50, cover);
        c.Rect(0, 0, 45, 49, pal::kBlack);
        c.FillRect(3, 2, 6, 47, Brown(4)); // the spine
        c.Rect(10, 8, 41, 41, ink);
        StencilCentred(c, 26, 25, "BOOK", ink);
        return c;
    };
    databuild::WritePack(context.Out("stills\\book.gpk"), {One(bookCover(Brown(9), Straw(12))),
                                                           One(bookCover(Brown(14), Straw(15)))});

    // Stills.
    // A dark binding, so that the page's light texts read.
    Canvas8 manual = Paper(Olive(3));
    manual.Rect(60, 80, 600, 440, Straw(8));
    manual.Line(300, 80, 300, 380, Straw(6));
    manual.Rect(73, 90, 270, 180, Straw(6));
    // The buttons at rest, under the lit pictures the pointer brings up: previous and next
    // page, the equipment and weapons chapters and the way out.
    auto restingButton = [&](int left, int top, int right, int bottom) {
        manual.FillRect(left, top, right, bottom, Olive(5));
        manual.Rect(left, top, right, bottom, Straw(8));
        manual.Line(left + 1, bottom - 1, right - 1, bottom - 1, Olive(1));
    };
    restingButton(73, 394, 116, 419);
    manual.FillPolygon({{80, 406}, {94, 398}, {94, 414}}, Straw(12));
    manual.FillRect(94, 403, 109, 409, Straw(12));
    restingButton(117, 394, 160, 419);
    manual.FillPolygon({{153, 406}, {139, 398}, {139, 414}}, Straw(12));
    manual.FillRect(124, 403, 139, 409, Straw(12));
    const struct {
        int left, right;
        const char* word;
    } chapters[3] = {{208, 290, "EQUIPMENT"}, {342, 432, "WEAPONS"}, {477, 567, "EXIT"}};
    for (const auto& b : chapters) {
        restingButton(b.left, 384, b.right, 429);
        StencilCentred(manual, (b.left + b.right) / 2, 406, b.word, Straw(13));
    }
    WriteStill(context, "Encyclop.gef", manual);
    Canvas8 bags = Paper(Olive(6));
    for (int left : {8, 423, 216}) {
        const int top = left == 216 ? 246 : 111;
        bags.FillRect(left - 4, top - 4, left + 180, top + 144, Olive(3));
    }
    bags.FillRect(140, 20, 220, 110, Olive(3));
    bags.FillRect(554, 20, 634, 110, Olive(3));
    // The three lists' names, and Done on its plate.
    Stencil(bags, 8, 96, "CARRIED", Straw(13));
    Stencil(bags, 423, 96, "PARTNER", Straw(13));
    Stencil(bags, 216, 231, "GROUND", Straw(13));
    OkPlate(bags);
    StencilCentred(bags, 590, 445, "DONE", Straw(13), 2);
    WriteStill(context, "Exchange.gef", bags);
    Canvas8 letter = Paper(Straw(14));
    letter.FillRect(160, 80, 480, 440, Straw(15));
    letter.FillPolygon({{464, 80}, {480, 80}, {480, 96}},
                       Straw(10)); // the dog-ear, clear of the text
    OkPlate(letter);
    WriteStill(context, "letter.gef", letter);
    Canvas8 primary = Paper(Olive(5));
    primary.FillRect(10, 360, 629, 479, Olive(3));
    OkPlate(primary);
    WriteStill(context, "EndPrimary.gef", primary);
    // Dark, as the encyclopedia, under the key's light names; each swatch a patch of the tile
    // the map draws for its name ("text\tilekey.trc").
    Canvas8 key = Paper(Olive(3));
    const uint16_t swatches[12] = {
        tiles::kGrass,
        tiles::kRoadDirtEW,
        tiles::kFarmyard,
        tiles::kWaterFirst,
        tiles::BarrierTile(tiles::Kind::Hedgerow, tiles::kShapeEW),
        tiles::BuildingTile(tiles::kFarm, tiles::Kind::Wall),
        tiles::kWheat,
        tiles::kMeadow,
        tiles::kRubble,
        tiles::kPlough,
        tiles::kMarshFirst,
        tiles::RoofTile(0, 0),
    };
    const int xs[3] = {104, 278, 449};
    const int ys[4] = {101, 209, 316, 427};
    for (int i = 0; i < 12; ++i) {
        const int x = xs[i % 3];
        const int y = ys[i / 3];
        const Canvas8 tile = TilePicture(swatches[i]);
        for (int py = y - 80; py <= y - 10; ++py) {
            for (int px = x - 40; px <= x + 40; ++px) {
                key.Put(px, py, tile.Get((px - x + 40) % 32, (py - y + 80) % 32));
            }
        }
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
    // Entry 0: the soldier information screen's captions, a line beside each row of values.
    // The memo's lines are 12 pixels apart and the rows 14, so two blank lines keep each
    // caption within half a line of its row; a no-break space starts the rank's line.
    const std::string captions = "Exp         Home town\r\n"
                                 "Crg         Service\r\n"
                                 "Str         Serial no.\r\n"
                                 "Agl         Age\r\n"
                                 "\r\n"
                                 "Wpn         Jumps\r\n"
                                 "\xA0           Rank\r\n"
                                 "AP          Medals\r\n"
                                 "Init\r\n"
                                 "Nerv\r\n"
                                 "Cmbt\r\n"
                                 "\r\n"
                                 "Stam\r\n"
                                 "\r\n"
                                 "Shot\r\n"
                                 "Thro\r\n"
                                 "Spec\r\n"
                                 "Lang";
    WriteTexts(context, "sldrinfo.trc", {captions, "None", "Unknown"});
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
    // The letters as read by a man who knows German, then as they look to one who does not.
    std::vector<std::string> letters = {
        "Sentry orders: watch the lane to the coast from the hedge corner. Fire a red flare if "
        "paratroopers are seen and fall back on the farm.",
        "Section orders: the farm at the crossroads is to be held. The bridge on the eastern road "
        "is mined; blow it only on the company's order.",
        "From the battalion: all crossings of the river are to be guarded day and night. Report "
        "every parachute seen.",
        "Roll of the section: eleven men, two machine guns, ammunition for three days.",
        "Letter from home: Dear Karl, the apple trees are in bloom and mother asks when you will "
        "have leave.",
        "Orders for the night: patrols leave the village square at midnight and at three.",
        "Map note: the manor lane is covered from the courtyard wall; the orchard is not.",
        "From the regiment: the coast road is to be kept open for the armour at any cost.",
        "Signal codes for the week: green over red, the enemy has landed.",
        "Orders to the battery: fire on the crossroads when the signal is given.",
    };
    const char* const unread[10] = {
        "A pencilled note in German, signed by a Feldwebel.",
        "A typed order in German under a battalion stamp.",
        "A carbon copy in German with a list of river crossings.",
        "A German roll of names with columns of figures.",
        "A letter in German handwriting, with a pressed flower in it.",
        "A German timetable with two times underlined.",
        "A sketch map with notes in German in the margin.",
        "A typed order in German under a regimental stamp.",
        "A German code card of coloured signals.",
        "A German order with a map reference ringed in red.",
    };
    letters.insert(letters.end(), unread, unread + 10);
    WriteTexts(context, "LetrOrdr.trc", letters);
    WriteTexts(context, "EndPrimary.trc", {"The primary mission is accomplished."});
    WriteTexts(context, "TimeEnd.trc", {"Time has run out for the operation."});
    WriteTexts(context, "tilekey.trc",
               {"Grass", "Road", "Farmyard", "Water", "Hedge", "Wall", "Wheat", "Meadow", "Rubble",
                "Plough", "Marsh", "Roof"});
    WriteTexts(context, "WepnCatg.trc", {"Firearm", "Explosive"});
    std::vector<std::string> stats;
    for (int i = 0; i < 36; ++i) {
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
    // Ranks: the full rank at its number and the short one at + 28 for every rank; the
    // two-player German team's at + 42 (the info bar) and + 55 (the award screen).
    const char* const fullRanks[soldiers::kRankCount] = {"Lieutenant Colonel",
                                                         "Major",
                                                         "Captain",
                                                         "First Lieutenant",
                                                         "Second Lieutenant",
                                                         "Technical Sergeant",
                                                         "Staff Sergeant",
                                                         "Technician Fifth Grade",
                                                         "Sergeant",
                                                         "Corporal",
                                                         "Private First Class",
                                                         "Private",
                                                         "Schuetze",
                                                         "Gefreiter",
                                                         "Unteroffizier",
                                                         "Feldwebel",
                                                         "Leutnant",
                                                         "Monsieur"};
    std::vector<std::string> ranks(72);
    for (int r = 0; r < soldiers::kRankCount; ++r) {
        ranks[static_cast<size_t>(r)] = fullRanks[r];
        ranks[static_cast<size_t>(r + 28)] = soldiers::kRankNames[r];
    }
    for (int r = soldiers::kSchuetze; r <= soldiers::kLeutnant; ++r) {
        ranks[static_cast<size_t>(r + 42)] = soldiers::kRankNames[r];
        ranks[static_cast<size_t>(r + 55)] = soldiers::kRankNames[r];
    }
    WriteTexts(context, "ranks.trc", ranks);
}

ZAN_DATA_STEP("75-infobar", BuildInfoBar);
