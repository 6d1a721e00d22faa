// The score, award and options screens' pictures and texts, drawn as 1944 field kit:
//   stills\score.gef     640 x 480: a clipboard on a desk, its dark carbon sheet holding the
//                        heading, the score and the debriefing (the exit button is a sprite).
//   stills\awards.gef    640 x 480: three citation rows (portrait frame, rank patch, medal bar,
//                        tally strip) beside a column with the page banner's slot, the page
//                        arrows at rest and the exit plate at rest.
//   stills\options.gef   640 x 480: a field radio's front with six fader slots and the three
//                        sockets of the difficulty stars.
//   stills\slide.gef     the fader's 108 x 43 cap (one picture).
//   stills\kills.gpk     0 ten kills (24 x 24), 1 one kill (15 x 19), 2 and 3 unused, 4 a tank
//                        (34 x 22).
//   stills\usmedals.gpk  0 the wound medal, 1..4 the score medals from bronze up (40 x 56).
//   stills\awardarrows.gpk 0 previous lit, 1 previous disabled (44 x 26), 2 next lit, 3 next
//                        disabled (47 x 26), 4 the promotion chevron (15 x 20).
//   stills\banners.gpk   six page banners (120 x 40).
//   stills\usranks.gpk   the insignia of ranks 2 (captain) to 11 (private), 32 x 40.
//   text\options.trc, score.trc, EndTraining.trc, winloss.trc, diary.trc, awards.trc.
#include "tools/databuild.h"
#include "tools/field_kit.h"
#include "tools/image_writers.h"
#include "tools/movie_clips.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using databuild::Canvas8;
using databuild::Context;
namespace pal = databuild::pal;
using namespace databuild::fieldkit;

using databuild::WriteStill;

void WriteTexts(const Context& context, const std::string& name,
                const std::vector<std::string>& texts) {
    std::vector<std::vector<uint8_t>> entries;
    for (const std::string& text : texts) {
        entries.emplace_back(text.begin(), text.end());
    }
    databuild::WritePack(context.Out("text\\" + name), entries);
}

// Canvas-weave: a tone with a faint darker thread.
Canvas8 Cloth(int w, int h, uint8_t tone) {
    Canvas8 c(w, h, tone);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((x * 3 + y * 7) % 19 == 0) {
                c.Put(x, y, static_cast<uint8_t>(tone - 1));
            }
        }
    }
    return c;
}

// Stencilled capitals of the 5 x 7 movie glyphs, each dot scale pixels.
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

void Rivet(Canvas8& c, int x, int y) {
    c.FillCircle(x, y, 3, Grey(14));
    c.Put(x - 1, y - 1, Grey(24));
}

// The exit plate at rest: a dark olive plate with a door arrow.
void ExitPlate(Canvas8& c) {
    c.FillRect(545, 423, 635, 468, Olive(4));
    c.Rect(545, 423, 635, 468, Olive(1));
    c.Rect(546, 424, 634, 467, Olive(8));
    c.FillRect(600, 432, 622, 459, Brown(6));
    c.Rect(600, 432, 622, 459, Straw(6));
    c.FillPolygon(
        {{560, 445}, {576, 434}, {576, 441}, {594, 441}, {594, 449}, {576, 449}, {576, 456}},
        Straw(11));
}

// ---- the score screen

Canvas8 ScoreStill() {
    Canvas8 c(640, 480, Brown(10));
    // desk planks
    for (int y = 0; y < 480; y += 60) {
        c.Line(0, y, 639, y, Brown(6));
        for (int x = (y / 60) * 37 % 90; x < 640; x += 90) {
            c.Line(x, y + 20, x + 40, y + 24, Brown(8));
        }
    }
    // the hardboard and its clip
    c.FillRect(70, 14, 570, 474, Brown(4));
    c.Rect(70, 14, 570, 474, Brown(1));
    c.FillRect(80, 30, 560, 466, Olive(2));
    c.Rect(80, 30, 560, 466, Olive(6));
    for (int y = 100; y < 410; y += 20) {
        c.Line(96, y, 544, y, Olive(4));
    }
    c.Line(92, 96, 548, 96, Olive(8));
    c.FillRect(250, 4, 390, 34, Grey(12));
    c.Rect(250, 4, 390, 34, Grey(6));
    c.FillRect(290, 12, 350, 22, Grey(20));
    Rivet(c, 262, 18);
    Rivet(c, 378, 18);
    return c;
}

// ---- the award screen

Canvas8 AwardsStill() {
    Canvas8 c = Cloth(640, 480, Olive(6));
    const int tops[3] = {0, 160, 320};
    for (int row = 0; row < 3; ++row) {
        const int top = tops[row];
        c.FillRect(4, top + 2, 500, top + 156, Olive(3));
        c.Rect(4, top + 2, 500, top + 156, Olive(9));
        // portrait frame
        c.FillRect(8, top + 3, 116, top + 154, Brown(5));
        c.Rect(10, top + 4, 114, top + 152, Straw(6));
        // the medal bar and the citation's rules
        c.Line(126, top + 52, 494, top + 52, Olive(7));
        c.Line(126, top + 100, 494, top + 100, Olive(5));
        Rivet(c, 490, top + 10);
        Rivet(c, 490, top + 148);
    }
    // the page banner's slot
    c.FillRect(504, 10, 628, 54, Olive(2));
    c.Rect(504, 10, 628, 54, Straw(6));
    // the page arrows at rest
    c.FillRect(545, 380, 588, 405, Straw(9));
    c.Rect(545, 380, 588, 405, Brown(3));
    c.FillPolygon({{553, 392}, {573, 383}, {573, 402}}, Brown(6));
    c.FillRect(589, 380, 635, 405, Straw(9));
    c.Rect(589, 380, 635, 405, Brown(3));
    c.FillPolygon({{626, 392}, {606, 383}, {606, 402}}, Brown(6));
    ExitPlate(c);
    return c;
}

Canvas8 Arrow(int w, bool next, bool lit) {
    Canvas8 c(w, 26, lit ? Straw(14) : Grey(10));
    c.Rect(0, 0, w - 1, 25, lit ? pal::kYellow : Grey(6));
    const uint8_t ink = lit ? Brick(4) : Grey(7);
    if (next) {
        c.FillPolygon({{w - 9, 12}, {w - 29, 3}, {w - 29, 22}}, ink);
    } else {
        c.FillPolygon({{8, 12}, {28, 3}, {28, 22}}, ink);
    }
    return c;
}

Canvas8 Chevron() {
    Canvas8 c(15, 20);
    for (int k = 0; k < 2; ++k) {
        c.Line(1, 9 + k * 6, 7, 3 + k * 6, pal::kYellow, 2);
        c.Line(7, 3 + k * 6, 13, 9 + k * 6, pal::kYellow, 2);
    }
    return c;
}

Canvas8 Banner(int page) {
    Canvas8 c(120, 40, Brick(5));
    c.Rect(0, 0, 119, 39, Straw(12));
    c.Rect(2, 2, 117, 37, Brick(2));
    Stencil(c, 14, 13, "PAGE " + std::to_string(page + 1), 2, Straw(14));
    return c;
}

// The rank patches: officers' bars, sergeants' chevrons with their rockers, the technician's T.
Canvas8 RankPatch(int rank) {
    Canvas8 c(32, 40, Olive(4));
    c.Rect(0, 0, 31, 39, Olive(1));
    auto chevrons = [&c](int n, int rockers) {
        for (int k = 0; k < n; ++k) {
            const int y = 6 + k * 6;
            c.Line(4, y + 8, 16, y, Straw(13), 2);
            c.Line(16, y, 28, y + 8, Straw(13), 2);
        }
        for (int k = 0; k < rockers; ++k) {
            const int y = 26 + k * 5;
            c.Line(4, y, 16, y + 6, Straw(13), 2);
            c.Line(16, y + 6, 28, y, Straw(13), 2);
        }
    };
    switch (rank) {
    case 2: // captain: two silver bars
        c.FillRect(8, 8, 12, 32, Grey(26));
        c.FillRect(19, 8, 23, 32, Grey(26));
        break;
    case 3: // first lieutenant: one silver bar
        c.FillRect(13, 8, 18, 32, Grey(26));
        break;
    case 4: // second lieutenant: one gold bar
        c.FillRect(13, 8, 18, 32, pal::kYellow);
        break;
    case 5: // technical sergeant
        chevrons(3, 2);
        break;
    case 6: // staff sergeant
        chevrons(3, 1);
        break;
    case 7: // technician fifth grade: two chevrons over a T
        chevrons(2, 0);
        c.FillRect(10, 26, 22, 28, Straw(13));
        c.FillRect(15, 26, 17, 35, Straw(13));
        break;
    case 8: // sergeant
        chevrons(3, 0);
        break;
    case 9: // corporal
        chevrons(2, 0);
        break;
    case 10: // private first class
        chevrons(1, 0);
        break;
    default: // private: the plain patch with the collar disc
        c.FillCircle(16, 20, 8, Brown(20));
        c.Circle(16, 20, 8, Brown(12));
        break;
    }
    return c;
}

// Medals on their ribbons: 0 the wound medal (a purple heart), 1..4 rising.
Canvas8 Medal(int kind) {
    Canvas8 c(40, 56);
    const uint8_t ribbons[5][2] = {{pal::kBricks + 2, pal::kWhite},
                                   {pal::kBricks + 6, pal::kBlue},
                                   {pal::kBlue, pal::kWhite},
                                   {pal::kBlue, pal::kBricks + 8},
                                   {pal::kLightBlue, pal::kWhite}};
    c.FillRect(8, 0, 31, 20, ribbons[kind][0]);
    for (int x = 14; x <= 25; x += 11) {
        c.FillRect(x, 0, x + 1, 20, ribbons[kind][1]);
    }
    c.Rect(8, 0, 31, 20, pal::kBlack);
    const uint8_t metal[5] = {static_cast<uint8_t>(pal::kBricks + 3), Brown(20), Grey(26),
                              Brown(24), pal::kYellow};
    if (kind == 0) {
        c.FillCircle(14, 32, 7, metal[0]);
        c.FillCircle(26, 32, 7, metal[0]);
        c.FillPolygon({{7, 34}, {33, 34}, {20, 52}}, metal[0]);
        c.FillRect(18, 30, 22, 36, pal::kYellow);
    } else if (kind == 3) {
        c.FillRect(16, 24, 24, 54, metal[3]);
        c.FillRect(6, 34, 34, 42, metal[3]);
    } else {
        std::vector<std::pair<int, int>> star;
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5;
            const double r = k % 2 == 0 ? 16.0 : 7.0;
            star.push_back({20 + static_cast<int>(std::lround(r * std::cos(a))),
                            39 + static_cast<int>(std::lround(r * std::sin(a)))});
        }
        c.FillPolygon(star, metal[kind]);
    }
    c.Outline(pal::kBlack);
    return c;
}

Canvas8 TenKills() {
    Canvas8 c(24, 24, Straw(12));
    c.Rect(0, 0, 23, 23, Brown(4));
    for (int k = 0; k < 4; ++k) {
        c.Line(4 + k * 4, 4, 4 + k * 4, 19, Brown(3));
    }
    c.Line(2, 18, 21, 5, Brick(3), 2);
    return c;
}

Canvas8 OneKill() {
    Canvas8 c(15, 19);
    c.FillRect(5, 2, 9, 16, Straw(12));
    c.FillRect(6, 0, 8, 2, Brown(16));
    c.Outline(Brown(3));
    return c;
}

Canvas8 Tank() {
    Canvas8 c(34, 22);
    c.FillRect(2, 12, 31, 19, FieldGrey(4));
    c.FillRect(6, 6, 24, 12, FieldGrey(7));
    c.FillRect(24, 8, 33, 9, FieldGrey(3));
    for (int x = 5; x <= 29; x += 6) {
        c.FillCircle(x, 17, 2, Grey(6));
    }
    c.Line(4, 4, 30, 20, Brick(4), 2);
    c.Outline(pal::kBlack);
    return c;
}

// ---- the options screen

Canvas8 OptionsStill() {
    Canvas8 c = Cloth(640, 480, Olive(7));
    c.FillRect(8, 8, 631, 471, Olive(5));
    c.Rect(8, 8, 631, 471, Olive(1));
    c.Rect(10, 10, 629, 469, Olive(10));
    for (int x : {18, 621}) {
        for (int y : {18, 461}) {
            Rivet(c, x, y);
        }
    }
    // the title plate
    c.FillRect(200, 30, 440, 80, Olive(2));
    c.Rect(200, 30, 440, 80, Straw(6));
    const int lefts[2] = {35, 353};
    const int tops[3] = {138, 234, 330};
    for (int left : lefts) {
        for (int top : tops) {
            // the name plate, the slot and its scale
            c.FillRect(left + 20, top - 36, left + 233, top - 8, Olive(3));
            Window(c, left, top, left + 253, top + 43);
            c.FillRect(left + 54, top + 19, left + 199, top + 24, pal::kBlack);
            for (int k = 0; k <= 10; ++k) {
                const int x = left + 54 + k * 145 / 10;
                c.Line(x, top + 2, x, top + (k % 5 == 0 ? 12 : 7), Straw(9));
            }
        }
    }
    // the difficulty plate and the star sockets
    c.FillRect(96, 396, 536, 470, Olive(3));
    c.Rect(96, 396, 536, 470, Straw(6));
    for (int x : {144, 288, 320, 432, 464, 498}) {
        c.FillCircle(x + 16, 446, 15, Olive(1));
        c.Circle(x + 16, 446, 15, Olive(9));
    }
    return c;
}

Canvas8 FaderCap() {
    Canvas8 c(108, 43, Grey(10));
    c.Rect(0, 0, 107, 42, Grey(3));
    c.Line(1, 1, 106, 1, Grey(20));
    c.Line(1, 1, 1, 41, Grey(20));
    for (int x = 40; x <= 68; x += 4) {
        c.Line(x, 6, x, 36, Grey(6));
    }
    c.FillRect(52, 3, 55, 39, pal::kWhite);
    return c;
}

void BuildScoreAwards(const Context& context) {
    WriteStill(context, "score.gef", ScoreStill());
    WriteStill(context, "awards.gef", AwardsStill());
    WriteStill(context, "options.gef", OptionsStill());
    databuild::WriteFile(context.Out("stills\\slide.gef"), One(FaderCap()));

    Canvas8 unused(8, 8);
    databuild::WritePack(context.Out("stills\\kills.gpk"),
                         {One(TenKills()), One(OneKill()), One(unused), One(unused), One(Tank())});
    std::vector<std::vector<uint8_t>> medals;
    for (int k = 0; k < 5; ++k) {
        medals.push_back(One(Medal(k)));
    }
    databuild::WritePack(context.Out("stills\\usmedals.gpk"), medals);
    databuild::WritePack(context.Out("stills\\awardarrows.gpk"),
                         {One(Arrow(44, false, true)), One(Arrow(44, false, false)),
                          One(Arrow(47, true, true)), One(Arrow(47, true, false)), One(Chevron())});
    std::vector<std::vector<uint8_t>> banners;
    for (int p = 0; p < 6; ++p) {
        banners.push_back(One(Banner(p)));
    }
    databuild::WritePack(context.Out("stills\\banners.gpk"), banners);
    std::vector<std::vector<uint8_t>> ranks;
    for (int r = 2; r <= 11; ++r) {
        ranks.push_back(One(RankPatch(r)));
    }
    databuild::WritePack(context.Out("stills\\usranks.gpk"), ranks);

    WriteTexts(context, "options.trc",
               {"Options", "Brightness", "Contrast", "Gamma", "Sound effects", "Music", "Voices",
                "Difficulty"});
    WriteTexts(
        context, "score.trc",
        {"Outstanding",
         "Battalion sends its compliments. Every objective taken, the company in hand and the "
         "enemy thrown back. The men will remember this jump.",
         "Excellent",
         "A fine night's work. The objectives are ours and the losses light. Regiment is "
         "pleased.",
         "Very good",
         "The company did what was asked of it and more. A few loose ends, but nothing the "
         "morning will not mend.",
         "Good",
         "The main job is done. It cost more time than it should have, and the Germans got "
         "away with some of it.",
         "Fair",
         "The company held together, but the plan came apart in places. Study the map before "
         "the next drop.",
         "Passable",
         "Some objectives taken, some left standing. Battalion expects better of this outfit.",
         "Poor",
         "Too little done for what it cost. The men fought, but the company was not led where "
         "it mattered.",
         "Failed",
         "The operation failed. The objectives are still in German hands and the company is "
         "scattered across the hedgerows."});
    WriteTexts(context, "EndTraining.trc",
               {"Practice over. The objective was reached: the men moved as a stick and the "
                "instructors are satisfied. Back to the base.",
                "Practice over. The objective was never reached. The instructors want the "
                "company on the field again tomorrow."});
    WriteTexts(context, "winloss.trc", {"Victory", "Defeat", "Neither side holds the field"});
    WriteTexts(context, "diary.trc",
               {"Date: ", "Place: ", "Our losses: ", "Enemy losses: ", "Points scored: "});
    WriteTexts(context, "awards.trc",
               {"Jump", "Fate", "Lost in the drop", "Landed with the stick",
                "Landed on another map", "Out of action", "Killed in action", "Captured",
                "Left behind", "Came through"});
}

} // namespace

ZAN_DATA_STEP("80-score-awards", BuildScoreAwards);
