// The sprite packs of the living objects, drawn in code in the game palette: "anim\soldiers.gpk"
// (three models of 135 entries: American paratrooper, German rifleman, German NCO),
// "anim\vehicles.gpk" (three vehicle types of 8 entries: hull and turret, each turning, driving,
// firing and wrecked) and "anim\cows.gpk" (walking, looking, grazing, dying, startled), and the
// cows' two moos in "snd\cows.gpk". Every entry holds eight sequences of equal length, one per
// facing clockwise from north.
#include "base/bytes.h"
#include "tools/databuild.h"
#include "tools/image_writers.h"

#include <algorithm>
#include <cmath>
#include <vector>

using databuild::Canvas8;
namespace pal = databuild::pal;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The soldiers' frames table (weapon class x animation id -> entry within a model).
// clang-format off
const int kFramesTable[6][38] = {
    {   7,  17,  22, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10,  12,  14,  20,  21,  26,  28,   6,  32,  30,  19,  27,  11, 16, 18, 33, 25, 15, 31,  13,  -1,  29,  -1,  -1,  -1},
    {  34,  40,  46, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10,  37,  39,  43,  45,  49,  51,  48,  54,  52,  42,  50,  36, 16, 18, 33, 25, -1, -1,  35,  41,  47,  38,  44,  53},
    {  55,  61,  67, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10,  58,  60,  64,  66,  70,  72,  69,  75,  73,  63,  71,  57, 16, 18, 33, 25, -1, -1,  56,  62,  68,  59,  65,  74},
    {  76,  82,  88, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10,  79,  81,  85,  87,  91,  93,  90,  96,  94,  84,  92,  78, 16, 18, 33, 25, -1, -1,  77,  83,  89,  80,  86,  95},
    {  97, 103, 109, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10, 100, 102, 106, 108, 111, 113, 110, 115, 114, 105, 112,  99, 16, 18, 33, 25, -1, -1,  98, 104,  -1, 101, 107,  -1},
    { 116, 122, 127, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10, 119, 121, 124, 125, 129, 131, 128, 134, 132, 123, 130, 118, 16, 18, 33, 25, -1, -1, 117,  -1, 127, 120,  -1, 133},
};
// clang-format on

// Postures of a frame: standing, crouching, prone, a man down, a dead body (three looks), hands
// up.
enum Pose { kStand, kCrouch, kProne, kDown, kDead0, kDead1, kDead2, kHandsUp };

// What one animation id shows: the posture it starts in, the posture it ends in, and how long it
// lasts. SoldierEntry turns this into drawn frames. When both postures are equal the figure stays
// in that posture and only the phase of the step varies.
struct Action {
    Pose from;
    Pose to;
    // Count per facing, so an entry holds eight times as many: 4 here means 32 canvases.
    int frames;
    // Lets SoldierEntry light the muzzle on chosen frames. Only ids 35 to 37 set it, and weapon
    // class 0 has -1 for all three in the frames table, so an unarmed soldier has no firing entry.
    bool firing;
};

// Maps an animation id, a column of the frames table, to its action. Ids without a case of their
// own (24, 26, 27, 29, 31 and 34) fall to the default, three standing frames. Changing a count
// here changes the length of every entry that EntryUses resolves to that id.
Action ActionOf(int id) {
    switch (id) {
    case 0:
        return {kCrouch, kCrouch, 3, false};
    case 1:
    case 5:
        return {kProne, kProne, 3, false};
    case 2:
        return {kStand, kStand, 3, false};
    case 3:
    case 12:
        return {kStand, kDown, 4, false};
    case 4:
    case 13:
        return {kCrouch, kDown, 4, false};
    case 6:
        return {kDown, kDown, 3, false};
    case 7:
        return {kStand, kProne, 9, false};
    case 8:
        return {kCrouch, kProne, 9, false};
    case 9:
        return {kDown, kDead0, 4, false};
    case 10:
        return {kDown, kDead1, 4, false};
    case 11:
        return {kDown, kDead2, 4, false};
    case 14:
        return {kCrouch, kProne, 4, false};
    case 15:
        return {kCrouch, kStand, 4, false};
    case 16:
        return {kProne, kCrouch, 4, false};
    case 17:
        return {kProne, kStand, 4, false};
    case 18:
        return {kStand, kCrouch, 4, false};
    case 19:
        return {kStand, kProne, 4, false};
    case 20:
        return {kStand, kProne, 17, false};
    case 21:
    case 22:
        return {kStand, kStand, 9, false};
    case 23:
        return {kProne, kProne, 9, false};
    case 25:
    case 30:
    case 32:
        return {kCrouch, kCrouch, 4, false};
    case 33:
        return {kProne, kProne, 4, false};
    case 28:
        return {kStand, kHandsUp, 4, false};
    case 35:
        return {kCrouch, kCrouch, 6, true};
    case 36:
        return {kProne, kProne, 6, true};
    case 37:
        return {kStand, kStand, 6, true};
    default:
        return {kStand, kStand, 3, false};
    }
}

// Uniform colours by model: olive drab, field grey, a camouflage smock.
uint8_t Uniform(int model, int shade) {
    // The clamp keeps the result within the sixteen colours that start at the base index, so an
    // out-of-range shade cannot run into a neighbouring ramp. Models 1 and 2 share the same base;
    // what sets model 2 apart is the camo pattern in DrawSoldier.
    return static_cast<uint8_t>((model == 0 ? pal::kOlive : pal::kFieldGrey) +
                                std::clamp(shade, 0, 15));
}

// The direction of a facing as a unit step on the screen (y down).
void FacingVector(int facing, double* dx, double* dy) {
    // Each facing is 45 degrees clockwise. Facing 0 gives (0, -1), up the screen; facing 2 gives
    // (1, 0), to the right; facing 1 gives about (0.71, -0.71).
    const double a = facing * kPi / 4;
    *dx = std::sin(a);
    *dy = -std::cos(a);
}

// Paints one soldier on a 48 by 48 canvas around its centre. Parts are laid from back to front,
// since later shapes cover earlier ones, and the outline comes last so that it goes round the
// finished figure. The torso is the same for every facing when standing or crouching; only the
// head offset and the weapon show the direction there.
void DrawSoldier(Canvas8& c, int model, int weaponClass, int facing, Pose pose, int phase,
                 bool flash) {
    double fx, fy;
    FacingVector(facing, &fx, &fy);
    const int cx = 24, cy = 24;
    const uint8_t body = Uniform(model, 8);
    const uint8_t dark = Uniform(model, 3);
    const uint8_t skin = static_cast<uint8_t>(pal::kSkins + 8);
    // Runs 0, 3, 0, -3 over four phases: the legs pass under the body on even phases and spread to
    // alternate sides on odd ones.
    const int swing = (phase % 4 < 2 ? 1 : -1) * (phase % 2 == 0 ? 0 : 3);
    // Dots a rectangle with brown and green pairs for model 2 and does nothing for the others.
    // Rows are 3 pixels apart and pairs 4 apart, and odd rows start one pixel further right, which
    // breaks up the columns. It has to follow the body fill, which would otherwise paint over it.
    auto camo = [&](int x0, int y0, int x1, int y1) {
        if (model != 2) {
            return;
        }
        for (int y = y0; y <= y1; y += 3) {
            for (int x = x0 + (y % 2); x <= x1; x += 4) {
                c.Put(x, y, static_cast<uint8_t>(pal::kBrowns + 12));
                c.Put(x + 1, y, static_cast<uint8_t>(pal::kGreens + 10));
            }
        }
    };
    // Draws the weapon from a grip point along the facing. The cast cuts toward zero, so opposite
    // facings reach equally far: a length of 8 at facing 1 gives an offset of (5, -5), and at
    // facing 5 (-5, 5).
    auto weapon = [&](int x, int y, double len) {
        if (weaponClass == 0 || len <= 0) {
            return;
        }
        const int ex = x + static_cast<int>(fx * len);
        const int ey = y + static_cast<int>(fy * len);
        c.Line(x, y, ex, ey,
               weaponClass == 5 ? static_cast<uint8_t>(pal::kGreens + 6) : pal::kDarkGrey,
               weaponClass >= 4 ? 3 : 2);
        // The flash sits on the far end of the line just drawn, so it follows the facing and the
        // weapon's length without a position of its own.
        if (flash) {
            c.FillCircle(ex, ey, 3, pal::kYellow);
            c.Put(ex, ey, pal::kWhite);
        }
    };
    // Grows by 2 pixels per class, from 8 for class 1 to 16 for class 5.
    const double weaponLength = 6.0 + weaponClass * 2.0;
    switch (pose) {
    case kStand:
    case kHandsUp: {
        c.Line(cx - 3, cy + 6, cx - 3 + swing, cy + 16, dark, 3); // legs
        c.Line(cx + 3, cy + 6, cx + 3 - swing, cy + 16, dark, 3);
        c.FillRect(cx - 6, cy - 8, cx + 6, cy + 7, body);
        camo(cx - 6, cy - 8, cx + 6, cy + 7);
        // Shifting the head up to 2 pixels toward the facing makes it lean out from under the
        // helmet, which stays put.
        c.FillCircle(cx + static_cast<int>(fx * 2), cy - 13 + static_cast<int>(fy * 2), 5, skin);
        c.FillRect(cx - 5, cy - 19, cx + 5, cy - 15, dark); // helmet
        if (pose == kHandsUp) {
            c.Line(cx - 6, cy - 6, cx - 9, cy - 22, skin, 2);
            c.Line(cx + 6, cy - 6, cx + 9, cy - 22, skin, 2);
        } else {
            weapon(cx, cy - 2, weaponLength);
        }
        break;
    }
    case kCrouch: {
        c.FillRect(cx - 7, cy + 8, cx + 7, cy + 14, dark);
        c.FillRect(cx - 6, cy - 2, cx + 6, cy + 9, body);
        camo(cx - 6, cy - 2, cx + 6, cy + 9);
        c.FillCircle(cx + static_cast<int>(fx * 2), cy - 7 + static_cast<int>(fy * 2), 5, skin);
        c.FillRect(cx - 5, cy - 13, cx + 5, cy - 9, dark);
        weapon(cx, cy + 3, weaponLength);
        break;
    }
    case kProne: {
        // A body lying along the facing, head forward.
        const int hx = cx + static_cast<int>(fx * 12), hy = cy + 6 + static_cast<int>(fy * 12);
        // The tail mirrors the head about the point (24, 30), so the body keeps its middle when
        // the facing changes.
        const int tx = cx - static_cast<int>(fx * 12), ty = cy + 6 - static_cast<int>(fy * 12);
        c.Line(tx, ty, cx, cy + 6, dark, 6);
        c.Line(cx, cy + 6, hx, hy, body, 8);
        c.FillCircle(hx, hy, 4, skin);
        c.Put(hx, hy - 3, dark);
        // The weapon starts at the head rather than the body. The half swing makes it creep
        // forward and back: for class 1 the length runs 6, 7.5, 6, 4.5 over four phases.
        weapon(hx, hy, weaponLength - 2 + swing * 0.5);
        break;
    }
    case kDown: {
        // A man down across the cell, arms out, no weapon.
        c.Line(cx - 14, cy + 8, cx + 10, cy + 8, body, 8);
        c.Line(cx - 4, cy + 2, cx - 8, cy - 2, skin, 2);
        c.FillCircle(cx + 13, cy + 7, 4, skin);
        c.FillRect(cx + 10, cy + 3, cx + 16, cy + 4, dark);
        break;
    }
    case kDead0:
    case kDead1:
    case kDead2: {
        // Relies on kDead0, kDead1 and kDead2 being consecutive in the enum.
        const int v = pose - kDead0;
        const uint8_t blood = static_cast<uint8_t>(pal::kBricks + 3);
        if (v == 0) {
            // In each of the three looks the blood goes down first so that the body lies on top of
            // it.
            c.FillCircle(cx, cy + 10, 7, blood);
            c.Line(cx - 14, cy + 10, cx + 10, cy + 10, body, 8);
            c.FillCircle(cx + 13, cy + 10, 4, skin);
        } else if (v == 1) {
            c.FillCircle(cx + 2, cy + 4, 9, blood);
            c.Line(cx - 8, cy - 8, cx + 8, cy + 14, body, 8);
            c.FillCircle(cx - 10, cy - 11, 4, skin);
            c.Line(cx, cy + 2, cx + 12, cy - 4, skin, 2);
        } else {
            c.FillCircle(cx - 6, cy + 12, 8, blood);
            c.Line(cx - 10, cy + 2, cx + 12, cy + 16, body, 7);
            c.Line(cx - 10, cy + 2, cx - 14, cy - 6, body, 5);
            c.FillCircle(cx + 14, cy + 18, 4, skin);
        }
        break;
    }
    }
    c.Outline(pal::kBlack);
}

// Which action each entry of a model shows, with the weapon class of its block.
void EntryUses(int entry, int* id, int* weaponClass) {
    *id = 27;
    *weaponClass = 0;
    // Searches the whole table for the entry and keeps the longest action found. Only a strictly
    // longer one replaces it, so ties go to the lowest class and then the lowest id. Entry 23 is
    // in all six rows and resolves to class 0, which means shared entries are drawn without a
    // weapon. Entry 127 is both id 2 and id 34 of class 5, three frames each, and stays with id 2.
    // An entry found nowhere, such as 126, keeps the defaults set above and becomes a standing
    // figure of three frames.
    int frames = 0;
    for (int wc = 0; wc < 6; ++wc) {
        for (int a = 0; a < 38; ++a) {
            // Testing the table first also keeps out the -1 cells, since entries start at 0.
            if (kFramesTable[wc][a] == entry && ActionOf(a).frames > frames) {
                frames = ActionOf(a).frames;
                *id = a;
                *weaponClass = wc;
            }
        }
    }
}

// Builds one entry of one model: EntryUses finds what the entry shows, ActionOf gives its postures
// and length, and DrawSoldier paints each frame. All frames of one facing are pushed before the
// next facing begins, which is the order the sequences need.
std::vector<uint8_t> SoldierEntry(int model, int entry) {
    int id, weaponClass;
    EntryUses(entry, &id, &weaponClass);
    const Action action = ActionOf(id);
    std::vector<Canvas8> frames;
    for (int facing = 0; facing < 8; ++facing) {
        for (int f = 0; f < action.frames; ++f) {
            Canvas8 c(48, 48);
            // The first frame shows where the action starts, the last where it ends.
            Pose pose = action.from;
            // Switches posture halfway, with the odd frame going to the start. Four frames give
            // two of each posture; nine give five of the first and four of the second.
            if (action.to != action.from && f >= (action.frames + 1) / 2) {
                pose = action.to;
            }
            if (f == action.frames - 1) {
                pose = action.to;
            }
            // Placed after the last-frame test so that an action of a single frame would show its
            // starting posture.
            if (f == 0) {
                pose = action.from;
            }
            // Two shots in a six-frame action, with a dark frame between them.
            const bool flash = action.firing && (f == 2 || f == 4);
            DrawSoldier(c, model, weaponClass, facing, pose, f, flash);
            frames.push_back(std::move(c));
        }
    }
    return databuild::BuildGef(frames);
}

// ---- vehicles -------------------------------------------------------------------------------

void Rotated(Canvas8& c, double cx, double cy, double angle, double w, double h, uint8_t colour) {
    // Turns a w by h rectangle about its centre and fills it. As y runs down the screen, a
    // positive angle turns clockwise, matching the facings: at 90 degrees the middle of the front
    // edge, (0, -h / 2), moves to (h / 2, 0), the right-hand side.
    const double s = std::sin(angle), co = std::cos(angle);
    std::vector<std::pair<int, int>> pts;
    const double corners[4][2] = {
        {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (const auto& k : corners) {
        pts.emplace_back(static_cast<int>(std::lround(cx + k[0] * co - k[1] * s)),
                         static_cast<int>(std::lround(cy + k[0] * s + k[1] * co)));
    }
    c.FillPolygon(pts, colour);
}

// Same scheme as Uniform: type 0 is olive, the other two field grey, with the shade held to 0 to
// 15.
uint8_t VehicleColour(int type, int shade) {
    return static_cast<uint8_t>((type == 0 ? pal::kOlive : pal::kFieldGrey) +
                                std::clamp(shade, 0, 15));
}

// Group 0 the hull (type 1: hull with its fixed gun), group 1 the turret; k 0 turning, 1 driving,
// 2 firing, 3 the burning wreck.
std::vector<uint8_t> VehicleEntry(int type, int group, int k) {
    // Frames per facing for each k. Hull and turret use the same counts, so the frames of both
    // layers match one to one.
    const int counts[4] = {4, 9, 6, 4};
    const int n = counts[k];
    std::vector<Canvas8> frames;
    for (int facing = 0; facing < 8; ++facing) {
        for (int f = 0; f < n; ++f) {
            Canvas8 c(96, 96);
            double angle = facing * kPi / 4;
            if (k == 0) {
                // Four steps of 11.25 degrees: facing 0 shows 0, 11.25, 22.5 and 33.75, and the
                // next step, 45, is the first frame of facing 1. Played one after another, the
                // eight sequences make an even full turn.
                angle += f * (kPi / 4) / n; // turning toward the next facing
            }
            const uint8_t hull =
                k == 3 ? static_cast<uint8_t>(pal::kGreys + 6) : VehicleColour(type, 7);
            const uint8_t trim =
                k == 3 ? static_cast<uint8_t>(pal::kGreys + 2) : VehicleColour(type, 3);
            // With the cosine negated, (s, co) is the forward direction on the screen, as in
            // FacingVector. The sideways direction is then (-co, s), which the track positions
            // below use.
            const double s = std::sin(angle), co = -std::cos(angle);
            if (group == 0) {
                Rotated(c, 48, 48, angle, 52, 76, hull);
                // Tracks, moving while driving.
                for (int side = -1; side <= 1; side += 2) {
                    for (int t = -3; t <= 3; ++t) {
                        // Seven wheels 10 pixels apart on each side, from -30 to 30. While driving
                        // they shift forward by 0, 3 and 6 pixels and then start again. Nine
                        // frames hold three whole rounds, so the sequence repeats without a jump.
                        const double along = t * 10.0 + (k == 1 ? (f % 3) * 3.0 : 0.0);
                        const double ax = 48 + side * 24 * -co + along * s;
                        const double ay = 48 + side * 24 * s + along * co;
                        c.FillCircle(static_cast<int>(ax), static_cast<int>(ay), 3, trim);
                    }
                }
                if (type == 1) {
                    // The assault gun's fixed gun in the hull's front.
                    c.Line(48, 48, 48 + static_cast<int>(s * 44), 48 + static_cast<int>(co * 44),
                           trim, 4);
                }
            } else {
                c.FillCircle(48, 48, 16, VehicleColour(type, 10));
                c.Circle(48, 48, 16, trim);
                // The barrel is 6 pixels shorter, 38 instead of 44, in frames 1 and 2 of the
                // firing sequence, and back at full length from frame 3.
                const double recoil = k == 2 && f >= 1 && f <= 2 ? 6.0 : 0.0;
                c.Line(48, 48, 48 + static_cast<int>(s * (44 - recoil)),
                       48 + static_cast<int>(co * (44 - recoil)), trim, 4);
            }
            if (k == 3) {
                // Flames and smoke over the wreck.
                const uint8_t flame = (f % 2) ? pal::kOrange : pal::kYellow;
                // Fire and smoke have fixed screen positions and do not turn with the vehicle.
                // Over the four frames the flame moves right from x 44 to 50 with radii 7, 8, 9
                // and 7, while the smoke rises one pixel a frame. Both layers get them, hull and
                // turret alike.
                c.FillCircle(44 + f * 2, 40, 7 + f % 3, flame);
                c.FillCircle(52, 34 - f, 5, static_cast<uint8_t>(pal::kGreys + 10));
            }
            c.Outline(pal::kBlack);
            frames.push_back(std::move(c));
        }
    }
    return databuild::BuildGef(frames);
}

// ---- cows -----------------------------------------------------------------------------------

// 0 walking (17), 1 looking around (8), 2 grazing (8), 3 dying (6, the carcass last), 4
// startled (6).
std::vector<uint8_t> CowEntry(int entry) {
    // Indexed directly by entry, which must therefore be 0 to 4; BuildLivingPacks loops over
    // exactly these.
    const int counts[5] = {17, 8, 8, 6, 6};
    const int n = counts[entry];
    std::vector<Canvas8> frames;
    for (int facing = 0; facing < 8; ++facing) {
        double fx, fy;
        FacingVector(facing, &fx, &fy);
        for (int f = 0; f < n; ++f) {
            Canvas8 c(64, 48);
            const int cx = 32, cy = 28;
            const bool dead = entry == 3 && f == n - 1;
            // The dying cow has six frames: 0 to 2 still standing, 3 and 4 on its side, and 5 the
            // carcass, which differs from the fall by its blood. Lying frames ignore the facing.
            const bool falling = entry == 3 && !dead && f >= n / 2;
            const uint8_t hide = pal::kWhite;
            const uint8_t patch = pal::kBlack;
            if (dead || falling) {
                // On its side: body wide and low, legs out.
                c.FillCircle(cx, cy + 6, 12, hide);
                c.FillCircle(cx - 4, cy + 4, 4, patch);
                for (int l = -1; l <= 1; l += 2) {
                    c.Line(cx + l * 6, cy - 4, cx + l * 9, cy - 14,
                           static_cast<uint8_t>(pal::kBrowns + 6), 2);
                }
                c.FillCircle(cx + 16, cy + 8, 5, hide);
                if (dead) {
                    c.FillCircle(cx - 10, cy + 14, 5, static_cast<uint8_t>(pal::kBricks + 3));
                }
            } else {
                // The two legs move in opposite directions, changing over every two frames; in the
                // other entries they stand still.
                const int step = entry == 0 ? ((f % 4) < 2 ? 2 : -2) : 0;
                // Body along the facing.
                const int bx0 = cx - static_cast<int>(fx * 12), by0 = cy - static_cast<int>(fy * 8);
                const int bx1 = cx + static_cast<int>(fx * 12), by1 = cy + static_cast<int>(fy * 8);
                c.Line(bx0, by0 + 6, bx0 + step, by0 + 16, static_cast<uint8_t>(pal::kBrowns + 6),
                       2);
                c.Line(bx1, by1 + 6, bx1 - step, by1 + 16, static_cast<uint8_t>(pal::kBrowns + 6),
                       2);
                c.Line(bx0, by0, bx1, by1, hide, 14);
                c.FillCircle((bx0 + bx1) / 2 + 2, (by0 + by1) / 2 - 1, 4, patch);
                int hx = cx + static_cast<int>(fx * 20), hy = cy + static_cast<int>(fy * 14);
                if (entry == 2) {
                    hy += 6 + (f % 2); // head down to the grass
                } else if (entry == 1) {
                    // Left for the first four frames and right for the last four, in screen terms
                    // whatever the facing.
                    hx += (f < n / 2 ? -3 : 3); // looking about
                } else if (entry == 4) {
                    hy -= 4 + (f % 2) * 2; // head up, startled
                }
                c.FillCircle(hx, hy, 6, hide);
                c.Put(hx - 2, hy - 5, pal::kLightGrey);
                c.Put(hx + 2, hy - 5, pal::kLightGrey);
                // The muzzle is placed from the head's final position, so it has to come after the
                // shifts above.
                c.FillCircle(hx + static_cast<int>(fx * 4), hy + static_cast<int>(fy * 3), 2,
                             static_cast<uint8_t>(pal::kSkins + 12));
            }
            c.Outline(static_cast<uint8_t>(pal::kGreys + 4));
            frames.push_back(std::move(c));
        }
    }
    return databuild::BuildGef(frames);
}

// ---- the moos -------------------------------------------------------------------------------

std::vector<uint8_t> Moo(double pitch, double length) {
    // Synthesises a moo as a complete WAV file in memory, 16-bit mono at 22050 samples a second.
    // The sizes in the header are written before the samples, so they are worked out from the
    // count, and the loop must write exactly that many.
    const int rate = 22050;
    const size_t count = static_cast<size_t>(length * rate);
    ByteWriter w;
    w.Bytes("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 2 per
    // sample. The 1.1 second moo has 24255 samples, 48510 bytes of data and a size field of 48546.
    w.U32(static_cast<uint32_t>(36 + count * 2));
    w.Bytes("WAVEfmt ", 8);
    w.U32(16);
    w.U16(1);
    w.U16(1);
    w.U32(rate);
    // Bytes per second, which at 2 bytes per mono sample is twice the rate; the next field is the
    // size of one sample frame.
    w.U32(rate * 2);
    w.U16(2);
    w.U16(16);
    w.Bytes("data", 4);
    w.U32(static_cast<uint32_t>(count * 2));
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch wavers by up to 15 percent and slides in from 80 percent of its value. The
        // slide reaches 0.8 + 0.2 = 1.0 at 0.2 seconds, where the fixed factor takes over without
        // a jump.
        const double f = pitch * (1.0 + 0.15 * std::sin(t * 3.0)) * (t < 0.2 ? 0.8 + t : 1.0);
        // The phase is summed sample by sample because the frequency keeps changing; computing it
        // as frequency times time would bend the pitch further and further as t grows.
        phase += 2 * kPi * f / rate;
        // Fades in over the first eighth of a second and out over the last quarter, so the sound
        // starts and ends near silence without a click.
        const double env = std::min(1.0, t * 8) * std::min(1.0, (length - t) * 4);
        const double v =
            env * 0.5 * (std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase));
        // The three partials sum to at most 1.6, halved to 0.8, so samples stay within 16000
        // either way. The clamp matters only if those weights are raised.
        w.I16(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 20000)));
    }
    return w.Buffer();
}

// Builds all four packs. An entry has no name, only its place in the pack, so the nesting and
// order of these loops are part of the format: a soldier entry lies at model * 135 + entry, 405 in
// all.
void BuildLivingPacks(const databuild::Context& context) {
    std::vector<std::vector<uint8_t>> soldiersPack;
    for (int model = 0; model < 3; ++model) {
        for (int entry = 0; entry < 135; ++entry) {
            soldiersPack.push_back(SoldierEntry(model, entry));
        }
    }
    databuild::WritePack(context.Out("anim\\soldiers.gpk"), soldiersPack);

    std::vector<std::vector<uint8_t>> vehicles;
    // An entry lies at type * 8 + group * 4 + k, so the firing turret of type 2 is 16 + 4 + 2 =
    // 22. Type 1 gets turret entries too, although its gun is drawn on the hull, which keeps the
    // spacing even.
    for (int type = 0; type < 3; ++type) {
        for (int group = 0; group < 2; ++group) {
            for (int k = 0; k < 4; ++k) {
                vehicles.push_back(VehicleEntry(type, group, k));
            }
        }
    }
    databuild::WritePack(context.Out("anim\\vehicles.gpk"), vehicles);

    std::vector<std::vector<uint8_t>> cows;
    for (int entry = 0; entry < 5; ++entry) {
        cows.push_back(CowEntry(entry));
    }
    databuild::WritePack(context.Out("anim\\cows.gpk"), cows);

    // Two voices: a higher, shorter moo first, then a lower, longer one.
    databuild::WritePack(context.Out("snd\\cows.gpk"), {Moo(110.0, 1.1), Moo(85.0, 1.4)});
}

} // namespace

// BuildLivingPacks is local to this source file and nothing else here refers to it, so this
// registration is what makes it reachable.
ZAN_DATA_STEP("45-living-packs", BuildLivingPacks);
