// The sprite packs of the map's things, drawn in code in the game palette: "anim\static.gpk"
// (sixteen props of eight variants each: carts, crates, barrels, a well, hay, wrecks, debris and
// the folded canopy of a landed parachute), "anim\foliage.gpk" (three trees, their dithered
// shadows, bushes), "anim\items.gpk" (a rifle for weapons and clips, a kit bag for equipment),
// "anim\mbags.gpk" (the two supply containers, four frames each) and "anim\chute.gpk" (a canopy
// on the ground in four directions and one caught in a tree).
#include "tools/databuild.h"
#include "tools/image_writers.h"

#include <cmath>
#include <cstdint>
#include <vector>

using databuild::Canvas8;
namespace pal = databuild::pal;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Clamps the step to 0..31, so a sum such as 14 + v can never leave a 32-tone ramp and land in its
// neighbour's colours: step 40 gives ramp + 31, and a negative step gives the ramp's first tone.
uint8_t Shade(uint8_t ramp, int step) {
    const int s = step < 0 ? 0 : step > 31 ? 31 : step;
    return static_cast<uint8_t>(ramp + s);
}
// The same clamp for ramps of 16 tones, stopping at ramp + 15. Which helper to call depends on the
// length of the ramp, since nothing here checks it.
uint8_t Shade16(uint8_t ramp, int step) {
    const int s = step < 0 ? 0 : step > 15 ? 15 : step;
    return static_cast<uint8_t>(ramp + s);
}

// ---- props ----

void Cart(Canvas8& c, int v) {
    const int w = c.width;
    // Runs -2, -1, 0, 1 and then repeats. It moves the top and bottom edges in opposite
    // directions, so the body is 20 pixels tall at -2 (12 to 32) and 14 at 1 (15 to 29).
    const int tilt = v % 4 - 2;
    c.FillRect(6, 14 + tilt, w - 7, 30 - tilt, Shade(pal::kBrowns, 14 + v));
    c.Rect(6, 14 + tilt, w - 7, 30 - tilt, Shade(pal::kBrowns, 5));
    for (int x = 10; x < w - 8; x += 6) {
        c.Line(x, 15 + tilt, x, 29 - tilt, Shade(pal::kBrowns, 9));
    }
    c.FillCircle(12, 34, 6, Shade(pal::kBrowns, 6));
    c.FillCircle(w - 13, 34, 6, Shade(pal::kBrowns, 6));
    c.Circle(12, 34, 6, Shade(pal::kGreys, 4));
    c.Circle(w - 13, 34, 6, Shade(pal::kGreys, 4));
    // Variants 4 to 7 repeat the tilts of 0 to 3, and the load on top sets them apart. Its lower
    // edge follows the tilt so that it meets the body; the tone reaches 15, the ramp's end, at v =
    // 7.
    if (v >= 4) {
        c.FillRect(10, 8, w - 11, 14 + tilt, Shade16(pal::kStraw, 8 + v));
    }
}

void Crates(Canvas8& c, int v) {
    const int n = 1 + v % 3;
    for (int i = 0; i < n; ++i) {
        const int x = 8 + i * 10;
        // Every second crate sits 10 pixels higher, and odd variants move the whole group down by
        // 2. Crates are 16 wide but only 10 apart, so each later one overlaps the one before.
        const int y = 20 - (i % 2) * 10 + v % 2 * 2;
        c.FillRect(x, y, x + 16, y + 16, Shade(pal::kBrowns, 18 + i * 2));
        c.Rect(x, y, x + 16, y + 16, Shade(pal::kBrowns, 7));
        c.Line(x, y, x + 16, y + 16, Shade(pal::kBrowns, 10));
    }
}

void Barrels(Canvas8& c, int v) {
    const int n = 1 + v % 4;
    for (int i = 0; i < n; ++i) {
        const int x = 14 + (i % 2) * 16;
        // Fills a grid two wide, row by row: the fourth barrel, i = 3, lands at x = 30, y = 30
        // plus the odd variant's one-pixel shift.
        const int y = 14 + (i / 2) * 16 + v % 2;
        c.FillCircle(x, y, 7, Shade(pal::kStones, 10 + v));
        c.Circle(x, y, 7, Shade(pal::kGreys, 5));
        c.Circle(x, y, 4, Shade(pal::kStones, 6));
    }
}

void Well(Canvas8& c, int v) {
    // One centre value serves both axes, which holds only while the canvas is square.
    const int cx = c.width / 2;
    c.FillCircle(cx, cx, 16, Shade(pal::kStones, 14 + v));
    c.Circle(cx, cx, 16, Shade(pal::kGreys, 6));
    c.FillCircle(cx, cx, 10, Shade(pal::kBlues, 4 + v));
    c.Line(cx - 18, cx - 4, cx + 18, cx - 4, Shade(pal::kBrowns, 6));
}

void Hay(Canvas8& c, int v) {
    const int cx = c.width / 2;
    const int r = 26 + v % 4 * 3;
    c.FillCircle(cx, cx, r, Shade16(pal::kStraw, 7 + v));
    c.Circle(cx, cx, r, Shade16(pal::kStraw, 2));
    for (int k = 0; k < 12; ++k) {
        // Twelve spokes 30 degrees apart. The radius repeats after four variants, so the extra 0.2
        // radians per variant keeps v and v + 4 from showing the same spokes.
        const double a = k * kPi / 6 + v * 0.2;
        c.Line(cx, cx, cx + static_cast<int>(std::lround(std::cos(a) * (r - 4))),
               cx + static_cast<int>(std::lround(std::sin(a) * (r - 4))), Shade16(pal::kStraw, 4));
    }
}

void Wreck(Canvas8& c, int v, bool truck) {
    const int w = c.width;
    const int h = c.height;
    const uint8_t body = truck ? Shade16(pal::kOlive, 4 + v % 3) : Shade(pal::kStones, 8 + v);
    // The body is placed by fractions of the canvas: at 96 pixels it spans 16 to 80 across and 32
    // to 72 down, with the cab above it from 24 to 32.
    c.FillRect(w / 6, h / 3, w - w / 6, h - h / 4, body);
    c.Rect(w / 6, h / 3, w - w / 6, h - h / 4, Shade(pal::kGreys, 3));
    c.FillRect(w / 3, h / 4, w - w / 3, h / 3, Shade(pal::kGreys, 6));
    for (int k = 0; k < 5 + v; ++k) {
        // The multipliers scatter the spots without a random source, so each run gives the same
        // picture. The remainders keep the centres on the body: for k = 1, v = 0 the spot is at 16
        // + 37 = 53, 32 + 23 = 55.
        const int x = w / 6 + (k * 37 + v * 11) % (w * 2 / 3);
        const int y = h / 3 + (k * 23 + v * 7) % (h / 3);
        c.FillCircle(x, y, 3, Shade(pal::kGreys, 2 + k % 3));
    }
}

void Debris(Canvas8& c, int type, int v) {
    const uint8_t colour = type == 12   ? Shade(pal::kStones, 12)
                           : type == 13 ? Shade(pal::kBrowns, 12)
                                        : Shade16(pal::kBricks, 6);
    for (int k = 0; k < 6; ++k) {
        const int x = 4 + (k * 13 + v * 5 + type) % 24;
        const int y = 4 + (k * 17 + v * 3) % 24;
        c.FillRect(x, y, x + 3 + k % 3, y + 2 + (k + v) % 3, colour);
    }
}

void FoldedCanopy(Canvas8& c, int v) {
    const int cx = c.width / 2;
    // Turns by 45 degrees per variant. The strip runs through the centre, so v and v + 4 lie along
    // the same line with their ends swapped.
    const double a = v * kPi / 4;
    const int dx = static_cast<int>(std::lround(std::cos(a) * 10));
    const int dy = static_cast<int>(std::lround(std::sin(a) * 10));
    c.Line(cx - dx, cx - dy, cx + dx, cx + dy, Shade(pal::kGreys, 26), 7);
    c.Line(cx - dx, cx - dy, cx + dx, cx + dy, Shade(pal::kGreys, 20), 2);
}

// Gives the square canvas side for a type. Carts, crates and barrels use fixed coordinates meant
// for 48 pixels, so this table and the switch in StaticEntry must change together.
int PropSize(int type) {
    if (type >= 4 && type <= 9) {
        return 96;
    }
    if (type >= 12) {
        return 32;
    }
    return 48;
}

std::vector<uint8_t> StaticEntry(int type) {
    std::vector<Canvas8> frames;
    const int size = PropSize(type);
    for (int v = 0; v < 8; ++v) {
        Canvas8 c(size, size);
        switch (type) {
        // Paired types call the same drawing with only the variant, so types 0 and 10 hold
        // identical frames. The pairs below work alike.
        case 0:
        case 10:
            Cart(c, v);
            break;
        case 1:
            Crates(c, v);
            break;
        case 2:
        case 11:
            Barrels(c, v);
            break;
        case 3:
            Well(c, v);
            break;
        case 4:
        case 5:
            Hay(c, v);
            break;
        case 6:
        case 7:
            Wreck(c, v, false);
            break;
        case 8:
        case 9:
            Wreck(c, v, true);
            break;
        case 15:
            FoldedCanopy(c, v);
            break;
        // Types 12, 13 and 14 arrive here; Debris uses the type for its colour and to shift the
        // pieces.
        default:
            Debris(c, type, v);
            break;
        }
        c.Outline(Shade(pal::kGreys, 1));
        frames.push_back(c);
    }
    return databuild::BuildGef(frames);
}

// ---- foliage ----

// A round crown of leaf clusters; the same clusters give the tree's shadow.
struct Crown {
    int x;
    int y;
    int r;
};

// Depends on its arguments alone, so separate calls for a tree and for its shadow return the same
// clusters. The size must be at least 8, or the remainder below divides by zero.
std::vector<Crown> CrownOf(int kind, int size) {
    std::vector<Crown> parts;
    const int cx = size / 2;
    const int count = 7 + kind * 2;
    for (int k = 0; k < count; ++k) {
        const double a = k * 2 * kPi / count + kind;
        // At size 96 the distance is 19 to 30 and the radius 13 to 16, so no cluster reaches
        // further than 46 from the centre at 48.
        const int d = size / 5 + (k * 7 + kind * 3) % (size / 8);
        parts.push_back({cx + static_cast<int>(std::lround(std::cos(a) * d)),
                         cx + static_cast<int>(std::lround(std::sin(a) * d)),
                         size / 7 + (k + kind) % 4});
    }
    // Closes the hole in the ring: the clusters' inner edges lie at most 30 - 13 = 17 from the
    // centre, and this disc has radius 24.
    parts.push_back({cx, cx, size / 4});
    return parts;
}

std::vector<uint8_t> TreeEntry(int kind) {
    Canvas8 c(96, 96);
    const std::vector<Crown> crown = CrownOf(kind, 96);
    // All dark discs go down before any light one; in a single loop, a later cluster's dark disc
    // would cover its neighbour's highlight.
    for (size_t i = 0; i < crown.size(); ++i) {
        c.FillCircle(crown[i].x, crown[i].y, crown[i].r, Shade(pal::kGreens, 6 + kind * 3));
    }
    for (size_t i = 0; i < crown.size(); ++i) {
        // Moving by 2 and 2 is under 3 pixels, less than the 4 taken off the radius, so the light
        // disc stays inside the dark one and leaves a wider rim at the lower right.
        c.FillCircle(crown[i].x - 2, crown[i].y - 2, crown[i].r - 4,
                     Shade(pal::kGreens, 12 + kind * 3 + static_cast<int>(i % 3)));
    }
    c.Outline(Shade(pal::kGreens, 1));
    return databuild::BuildGef({c});
}

std::vector<uint8_t> ShadowEntry(int kind) {
    Canvas8 crown(96, 96);
    for (const Crown& part : CrownOf(kind, 96)) {
        // The 1 only marks covered pixels in a mask and never reaches the finished picture.
        crown.FillCircle(part.x, part.y, part.r, 1);
    }
    // Every other pixel of the crown's shape, so the ground shows through.
    Canvas8 c(96, 96);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            if (crown.Get(x, y) && (x + y) % 2 == 0) {
                c.Put(x, y, Shade(pal::kGreys, 2));
            }
        }
    }
    return databuild::BuildGef({c});
}

std::vector<uint8_t> BushEntry(int kind) {
    Canvas8 c(64, 64);
    const int count = 6 + kind % 4;
    for (int k = 0; k < count; ++k) {
        const double a = k * 2 * kPi / count + kind * 0.7;
        // Distances of 12 to 17 with radii of 9 to 11 keep the leaves within 28 of the centre, and
        // the middle disc drawn afterwards covers the gap.
        const int d = 12 + (k * 5 + kind) % 6;
        c.FillCircle(32 + static_cast<int>(std::lround(std::cos(a) * d)),
                     32 + static_cast<int>(std::lround(std::sin(a) * d)), 9 + (k + kind) % 3,
                     Shade(pal::kGreens, 8 + kind % 5 * 2 + k % 3));
    }
    c.FillCircle(32, 32, 12, Shade(pal::kGreens, 14 + kind % 5));
    // Kinds 1, 4 and 7 of the ten get six single red dots, put on after the leaves so that they
    // stay visible.
    if (kind % 3 == 1) {
        for (int k = 0; k < 6; ++k) {
            c.Put(20 + k * 5, 24 + (k * 7) % 18, Shade16(pal::kBricks, 10));
        }
    }
    c.Outline(Shade(pal::kGreens, 2));
    return databuild::BuildGef({c});
}

// ---- items, bags and canopies ----

std::vector<uint8_t> RifleEntry() {
    Canvas8 c(32, 32);
    c.Line(5, 25, 27, 7, Shade(pal::kGreys, 6), 2);
    // Drawn over the lower end of the barrel line, and thicker, so that the stock hides it.
    c.Line(5, 25, 13, 19, Shade(pal::kBrowns, 12), 4);
    c.Outline(Shade(pal::kGreys, 1));
    return databuild::BuildGef({c});
}

std::vector<uint8_t> KitBagEntry() {
    Canvas8 c(32, 32);
    c.FillRect(8, 12, 24, 26, Shade16(pal::kOlive, 7));
    c.Rect(8, 12, 24, 26, Shade16(pal::kOlive, 2));
    c.Line(12, 12, 16, 6, Shade16(pal::kOlive, 3));
    c.Line(16, 6, 20, 12, Shade16(pal::kOlive, 3));
    c.Outline(Shade(pal::kGreys, 1));
    return databuild::BuildGef({c});
}

// A supply container with its canopy stirring beside it; the second look is striped.
std::vector<uint8_t> BagEntry(int look) {
    std::vector<Canvas8> frames;
    for (int f = 0; f < 4; ++f) {
        Canvas8 c(48, 48);
        c.FillRect(8, 20, 30, 32, Shade16(pal::kOlive, 6 + look * 3));
        c.Rect(8, 20, 30, 32, Shade16(pal::kOlive, 1));
        if (look) {
            for (int x = 11; x < 30; x += 5) {
                c.Line(x, 21, x, 31, Shade(pal::kStraw, 10));
            }
        }
        // Grows 6, 8, 10, 12 over the frames. Half is added at each end of the canopy's outer
        // edge, which opens from 18 to 24 pixels while the tip stays at 32, 18.
        const int spread = 6 + f * 2;
        c.FillPolygon({{32, 18}, {44, 18 - spread / 2}, {44, 30 + spread / 2}},
                      Shade(pal::kGreys, 24 - f));
        c.Line(30, 26, 32, 18, Shade(pal::kGreys, 12));
        c.Outline(Shade(pal::kGreys, 1));
        frames.push_back(c);
    }
    return databuild::BuildGef(frames);
}

// A canopy spread on the ground, its lines toward the harness in the given direction pair.
std::vector<uint8_t> GroundChuteEntry(int direction) {
    Canvas8 c(48, 48);
    // Direction 0 puts the harness at the top, 1 right, 2 at the bottom and 3 left. The canopy
    // moves 6 pixels the opposite way: for 0 the harness is at 24, 6 and the canopy's centre at
    // 24, 30.
    const double a = direction * kPi / 2 - kPi / 2;
    const int hx = 24 + static_cast<int>(std::lround(std::cos(a) * 18));
    const int hy = 24 + static_cast<int>(std::lround(std::sin(a) * 18));
    const int cx = 24 - static_cast<int>(std::lround(std::cos(a) * 6));
    const int cy = 24 - static_cast<int>(std::lround(std::sin(a) * 6));
    c.FillCircle(cx, cy, 14, Shade(pal::kGreys, 27));
    c.Circle(cx, cy, 14, Shade(pal::kGreys, 18));
    c.Circle(cx, cy, 8, Shade(pal::kGreys, 22));
    c.Line(cx, cy, hx, hy, Shade(pal::kGreys, 14));
    c.Outline(Shade(pal::kGreys, 1));
    return databuild::BuildGef({c});
}

std::vector<uint8_t> TreeChuteEntry() {
    Canvas8 c(48, 48);
    c.FillPolygon({{6, 14}, {24, 4}, {42, 14}, {36, 24}, {12, 24}}, Shade(pal::kGreys, 27));
    c.Line(12, 24, 24, 40, Shade(pal::kGreys, 14));
    c.Line(36, 24, 24, 40, Shade(pal::kGreys, 14));
    c.Outline(Shade(pal::kGreys, 1));
    return databuild::BuildGef({c});
}

void BuildObjectPacks(const databuild::Context& context) {
    std::vector<std::vector<uint8_t>> statics;
    for (int type = 0; type < 16; ++type) {
        statics.push_back(StaticEntry(type));
    }
    databuild::WritePack(context.Out("anim\\static.gpk"), statics);

    // Entry numbers follow the order of adding: trees 0 to 2, shadows 3 to 5, bushes 6 to 15. A
    // tree's shadow is therefore its own number plus 3, and another tree kind would shift
    // everything after it.
    std::vector<std::vector<uint8_t>> foliage;
    for (int kind = 0; kind < 3; ++kind) {
        foliage.push_back(TreeEntry(kind));
    }
    for (int kind = 0; kind < 3; ++kind) {
        foliage.push_back(ShadowEntry(kind));
    }
    for (int kind = 0; kind < 10; ++kind) {
        foliage.push_back(BushEntry(kind));
    }
    databuild::WritePack(context.Out("anim\\foliage.gpk"), foliage);

    databuild::WritePack(context.Out("anim\\items.gpk"), {RifleEntry(), KitBagEntry()});
    databuild::WritePack(context.Out("anim\\mbags.gpk"), {BagEntry(0), BagEntry(1)});

    std::vector<std::vector<uint8_t>> chutes;
    for (int direction = 0; direction < 4; ++direction) {
        chutes.push_back(GroundChuteEntry(direction));
    }
    // Added last, so the canopy in a tree is entry 4, after the four ground directions.
    chutes.push_back(TreeChuteEntry());
    databuild::WritePack(context.Out("anim\\chute.gpk"), chutes);
}

} // namespace

ZAN_DATA_STEP("46-object-packs", BuildObjectPacks);
