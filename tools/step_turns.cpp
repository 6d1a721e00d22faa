// The command menu's pictures and texts, the event stills with their texts, and the mission
// movies.
//   "stills\icons.gef": 48 frames of 32 x 32, frame i the icon of command i (olive plate, rivets,
//     a stencilled sign), frame i + 24 the same greyed.
//   "stills\cmdback.gef": the menu's 224 x 160 plate with a name band along its foot.
//   "text\commands.trc" (24 names) and "text\hint.trc" (0..31) come from tools/data/text.
//   "stills\SecMisA.gef".."SecMisR.gef", "SecMisB2.gef" ... "SecMisQ2.gef": 640 x 480 BMP stills,
//     a field photograph on a brass-edged board with a dark slate where the white text goes.
//   "text\SecMisA.trc".."SecMisR.trc", "text\SecActB.trc" ... "SecActQ.trc": entries 0 (the
//     report), 1 (in a language nobody reads), 2 (the task already under way), 3 (done).
//   "movies\MM#1.smk".."MM#9.smk", "Sm-A.smk".."Sm-R.smk".
#include "tools/databuild.h"
#include "tools/image_writers.h"
#include "tools/movie_clips.h"
#include "tools/smacker_writer.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using databuild::Canvas8;
using databuild::Context;
namespace pal = databuild::pal;

constexpr int kIcon = 32;

void Plate(Canvas8& c, int left, int top, int right, int bottom) {
    c.FillRect(left, top, right, bottom, pal::kOlive + 6);
    c.Rect(left, top, right, bottom, pal::kOlive + 2);
    c.Line(left + 1, top + 1, right - 1, top + 1, pal::kOlive + 10);
    for (int x : {left + 3, right - 3}) {
        for (int y : {top + 3, bottom - 3}) {
            c.Put(x, y, pal::kStraw + 12);
        }
    }
}

// The sign of each command, stencilled in sand on the plate.
void Sign(Canvas8& c, int command) {
    const uint8_t ink = pal::kSand;
    const uint8_t red = pal::kRed;
    switch (command) {
    case 0: // walk: two boot prints
        c.FillRect(10, 8, 13, 14, ink);
        c.FillRect(18, 16, 21, 22, ink);
        break;
    case 1: // run: chevrons
        for (int i = 0; i < 3; ++i) {
            c.Line(8 + i * 6, 10, 13 + i * 6, 16, ink, 2);
            c.Line(13 + i * 6, 16, 8 + i * 6, 22, ink, 2);
        }
        break;
    case 2: // crawl: a low line with elbows
        c.Line(6, 21, 26, 21, ink, 2);
        c.Put(10, 18, ink);
        c.Put(20, 18, ink);
        break;
    case 3: // dive: an arc into the ground
        c.Line(7, 22, 14, 9, ink, 2);
        c.Line(14, 9, 24, 22, ink, 2);
        c.Line(6, 25, 26, 25, ink);
        break;
    case 4: // hide: a bush
        c.FillCircle(11, 18, 5, pal::kGreens + 20);
        c.FillCircle(20, 17, 6, pal::kGreens + 18);
        break;
    case 5: // hand to hand: crossed blades
        c.Line(7, 7, 24, 24, ink, 2);
        c.Line(24, 7, 7, 24, ink, 2);
        break;
    case 6: // stand
        c.FillRect(14, 6, 17, 25, ink);
        break;
    case 7: // crouch
        c.FillRect(14, 13, 17, 25, ink);
        break;
    case 8: // prone
        c.FillRect(6, 21, 25, 24, ink);
        break;
    case 9: // look around: an eye
        c.Circle(16, 16, 8, ink);
        c.FillCircle(16, 16, 3, ink);
        break;
    case 10: // read orders: a sheet
        c.FillRect(9, 6, 22, 25, pal::kWhite);
        for (int y = 9; y < 24; y += 4) {
            c.Line(11, y, 20, y, pal::kDarkGrey);
        }
        break;
    case 11: // exchange: two arrows
        c.Line(6, 12, 24, 12, ink, 2);
        c.Line(20, 8, 24, 12, ink, 2);
        c.Line(8, 20, 26, 20, ink, 2);
        c.Line(8, 20, 12, 24, ink, 2);
        break;
    case 12: // aimed shot: crosshair
        c.Circle(16, 16, 9, ink);
        c.Line(16, 4, 16, 28, ink);
        c.Line(4, 16, 28, 16, ink);
        break;
    case 13: // snap shot: a small crosshair
        c.Circle(16, 16, 5, ink);
        c.Line(16, 9, 16, 23, ink);
        c.Line(9, 16, 23, 16, ink);
        break;
    case 14: // grenade
        c.FillCircle(14, 19, 6, pal::kOlive + 1);
        c.Line(14, 12, 22, 7, ink, 2);
        break;
    case 15: // rally: a flag
        c.Line(10, 6, 10, 26, ink, 2);
        c.FillRect(11, 7, 23, 15, red);
        break;
    case 16: // first aid: a cross on white
        c.FillRect(8, 8, 23, 23, pal::kWhite);
        c.FillRect(14, 10, 17, 21, red);
        c.FillRect(10, 14, 21, 17, red);
        break;
    case 17: // rest: a crescent
        c.FillCircle(16, 16, 8, ink);
        c.FillCircle(20, 13, 7, pal::kOlive + 6);
        break;
    case 18: // ready weapon: a rifle
        c.Line(5, 20, 26, 11, pal::kBrowns + 12, 3);
        c.Line(16, 15, 27, 10, pal::kStones + 6, 2);
        break;
    case 19: // load weapon: a clip
        c.FillRect(12, 7, 19, 25, pal::kStones + 10);
        for (int y = 9; y < 24; y += 3) {
            c.Line(13, y, 18, y, pal::kStraw + 14);
        }
        break;
    case 20: // unjam: a spanner
        c.Line(8, 24, 20, 12, ink, 3);
        c.Circle(22, 10, 4, ink, 2);
        break;
    case 21: // cut free: scissors
        c.Circle(10, 22, 3, ink);
        c.Circle(22, 22, 3, ink);
        c.Line(12, 19, 22, 6, ink, 2);
        c.Line(20, 19, 10, 6, ink, 2);
        break;
    case 22: // exit map: an arrow leaving a frame
        c.Rect(6, 8, 18, 24, ink);
        c.Line(12, 16, 27, 16, ink, 2);
        c.Line(23, 12, 27, 16, ink, 2);
        c.Line(23, 20, 27, 16, ink, 2);
        break;
    default: // group move: three men and an arrow
        for (int i = 0; i < 3; ++i) {
            c.FillRect(7 + i * 7, 17, 9 + i * 7, 25, ink);
        }
        c.Line(6, 11, 26, 11, ink, 2);
        c.Line(22, 7, 26, 11, ink, 2);
        break;
    }
}

// The greyed form: every colour becomes a grey of about its brightness, dimmed. A sign whose
// colours come out as light as the plate's (the rifle's wood and steel, the flag's red) would
// vanish into it: the pixels that differ from the bare plate keep at least a few shades off the
// plate's grey, lighter where they can be.
Canvas8 Greyed(const Canvas8& icon, const Canvas8& plate) {
    const auto& palette = databuild::GamePalette();
    auto level = [&](uint8_t v) {
        const auto& rgb = palette[v];
        return (rgb.r * 3 + rgb.g * 6 + rgb.b) / 10 * 16 / 256;
    };
    constexpr int kLeast = 4; // shades between a sign and its plate
    Canvas8 grey(icon.width, icon.height, pal::kTransparent);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const uint8_t v = icon.Get(x, y);
            if (v == pal::kTransparent) {
                continue;
            }
            int shade = level(v);
            const uint8_t under = plate.Get(x, y);
            if (v != under && under != pal::kTransparent) {
                const int ground = level(under);
                if (std::abs(shade - ground) < kLeast) {
                    shade = ground + kLeast <= 15 ? ground + kLeast : ground - kLeast;
                }
            }
            grey.Put(x, y, static_cast<uint8_t>(pal::kGreys + 4 + shade));
        }
    }
    return grey;
}

void BuildCommandMenuImages(const Context& context) {
    std::vector<Canvas8> frames;
    Canvas8 plate(kIcon, kIcon, pal::kTransparent);
    Plate(plate, 0, 0, kIcon - 1, kIcon - 1);
    for (int i = 0; i < 24; ++i) {
        Canvas8 icon = plate;
        Sign(icon, i);
        frames.push_back(icon);
    }
    for (int i = 0; i < 24; ++i) {
        frames.push_back(Greyed(frames[static_cast<size_t>(i)], plate));
    }
    databuild::WriteFile(context.Out("stills\\icons.gef"), databuild::BuildGef(frames));

    Canvas8 back(224, 160, pal::kOlive + 4);
    back.Rect(0, 0, 223, 159, pal::kOlive + 1);
    back.Rect(1, 1, 222, 158, pal::kStraw + 10);
    for (int x = 6; x < 224; x += 24) {
        back.Put(x, 4, pal::kStraw + 13);
        back.Put(x, 155, pal::kStraw + 13);
    }
    // Canvas weave behind the icons.
    for (int y = 4; y < 128; y += 3) {
        back.Line(3, y, 220, y, pal::kOlive + 5);
    }
    // The name band.
    back.FillRect(4, 131, 219, 153, pal::kOlive + 1);
    back.Rect(4, 131, 219, 153, pal::kStraw + 12);
    databuild::WriteFile(context.Out("stills\\cmdback.gef"), databuild::BuildGef({back}));
}

const char* const kEventLetters = "ABCDEFGHIJKLMNOPQR";
const char* const kSecondLetters = "BDEFMQ";

void BuildEventStill(const Context& context, const std::string& name, int variant) {
    Canvas8 c(640, 480, pal::kBrowns + 6);
    // The board with its brass edge.
    c.Rect(8, 8, 631, 471, pal::kStraw + 12);
    c.Rect(9, 9, 630, 470, pal::kStraw + 8);
    // A field photograph: sky, hedgerow and a lane, tinted per event.
    c.FillRect(24, 24, 615, 120, static_cast<uint8_t>(pal::kBlues + 10 + variant % 8));
    for (int x = 24; x <= 615; x += 2) {
        const int h = 12 + ((x * 7 + variant * 13) % 17);
        c.Line(x, 120 - h, x, 120, static_cast<uint8_t>(pal::kGreens + 8 + (x + variant) % 6));
    }
    c.FillPolygon({{250, 120}, {390, 120}, {460, 126}, {180, 126}}, pal::kBrowns + 14);
    // The dark field slate the text is written on in white, pinned at its corners.
    c.FillRect(130, 130, 530, 440, pal::kOlive + 1);
    c.Rect(130, 130, 530, 440, pal::kStraw + 12);
    for (const auto& pin :
         std::vector<std::pair<int, int>>{{136, 136}, {524, 136}, {136, 434}, {524, 434}}) {
        c.FillCircle(pin.first, pin.second, 3, pal::kRed);
    }
    // The close button's place.
    c.FillRect(548, 423, 632, 468, pal::kOlive + 3);
    databuild::WriteFile(context.Out("stills\\" + name),
                         databuild::BuildBmp24(640, 480, databuild::ToBgr(c)));
}

std::vector<uint8_t> Text(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

void BuildEventTexts(const Context& context, const std::string& name, const std::string& what) {
    databuild::WritePack(context.Out("text\\" + name),
                         {Text("Field report: " + what + ".\r\nThe men take note and carry on."),
                          Text("A note in a hand and a language none of the men can read."),
                          Text("Field report: " + what + ". The task is already under way."),
                          Text("Field report: " + what + ". The task has been done.")});
}

void BuildEvents(const Context& context) {
    int variant = 0;
    for (const char* p = kEventLetters; *p; ++p, ++variant) {
        const std::string letter(1, *p);
        BuildEventStill(context, "SecMis" + letter + ".gef", variant);
        BuildEventTexts(context, "SecMis" + letter + ".trc", "secondary objective " + letter);
    }
    for (const char* p = kSecondLetters; *p; ++p, ++variant) {
        const std::string letter(1, *p);
        BuildEventStill(context, "SecMis" + letter + "2.gef", variant);
        BuildEventTexts(context, "SecAct" + letter + ".trc",
                        "objective " + letter + ", second part");
    }
}

void BuildMissionMovies(const Context& context) {
    for (const movies::ClipSpec& spec : movies::MissionClips()) {
        databuild::WriteFile(context.Out(std::string("movies\\") + spec.fileName),
                             smk::EncodeSmacker(movies::MakeClip(spec)));
    }
}

void BuildTurnsData(const Context& context) {
    BuildCommandMenuImages(context);
    BuildEvents(context);
    BuildMissionMovies(context);
}

} // namespace

ZAN_DATA_STEP("70-turns", BuildTurnsData);
