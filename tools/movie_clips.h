// The stand-in movie clips, drawn in code, with a tone as the sound track. The demonstration,
// logo and mission clips are a test pattern: scrolling colour bands, a sliding square, a rolling
// disc, the clip's title and a progress bar; the palette changes halfway through (the bands
// change colour and the tone rises). The intro is a scene: a transport crossing moonlit fields,
// canopies opening behind it, then the title; the credits roll up over the same fields. The drop
// flight's clips are small scenes of a man's jump over the same fields: flak over the coast, the
// open door, canopies opening and failing, a field, a tree, tracer, the aircraft hit. Shared by
// the data builder and the video tests, which compare decoded frames with these.
#pragma once

#include "tools/smacker_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

namespace movies {

struct ClipSpec {
    const char* fileName; // under "movies\"
    const char* title;
    int width;
    int height;
    int frames;
    int msPerFrame;
    int toneHz;
    int hue; // picks the band colours
};

// The clips the screens play: the demo runner's two, the intro, the credits and the logo.
inline const std::vector<ClipSpec>& Clips() {
    static const std::vector<ClipSpec> clips = {
        {"demo.smk", "DEMO", 640, 420, 24, 80, 440, 0},
        {"demo2.smk", "DEMO 2", 640, 480, 24, 80, 523, 1},
        {"Zan-Open.smk", "ZAN: ORLAVET", 640, 420, 36, 80, 330, 2},
        {"credits.smk", "CREDITS", 640, 480, 30, 80, 392, 3},
        {"Tov-Brenlo.smk", "TOV-BRENLO", 640, 480, 20, 80, 294, 4},
    };
    return clips;
}

// The mission movies the markers play: "MM#1.smk".."MM#9.smk" for the primary acts and
// "Sm-A.smk".."Sm-R.smk" for the secondary ones; short, at a quarter of the screen.
inline const std::vector<ClipSpec>& MissionClips() {
    static const std::vector<ClipSpec> clips = [] {
        // Kept for the life of the program: the specs point into them.
        static std::vector<std::string> names;
        std::vector<ClipSpec> list;
        for (int i = 1; i <= 9; ++i) {
            names.push_back("MM#" + std::to_string(i) + ".smk");
        }
        for (char c = 'A'; c <= 'R'; ++c) {
            names.push_back(std::string("Sm-") + c + ".smk");
        }
        static std::vector<std::string> titles;
        for (size_t i = 0; i < names.size(); ++i) {
            titles.push_back(names[i].substr(0, names[i].size() - 4));
        }
        for (size_t i = 0; i < names.size(); ++i) {
            list.push_back({names[i].c_str(), titles[i].c_str(), 320, 208, 10, 80,
                            300 + static_cast<int>(i) * 11, static_cast<int>(i % 5)});
        }
        return list;
    }();
    return clips;
}

// Palette indexes of the drawing.
enum : uint8_t {
    kBlack = 0,
    kWhite = 1,
    kTitle = 2,
    kSquare = 3,
    kDisc = 4,
    kBand = 16, // 16..23
};

// 5×7 glyphs, one row per entry, bit 4 leftmost.
inline const uint8_t* Glyph(char c) {
    static const struct {
        char c;
        uint8_t rows[7];
    } glyphs[] = {
        {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
        {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
        {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
        {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
        {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
        {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
        {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
        {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
        {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
        {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
        {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
        {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
        {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
        {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
        {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
        {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
        {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
        {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
        {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
        {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x1B, 0x11}},
        {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
        {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
        {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
        {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
        {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
        {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
        {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
        {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
        {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
        {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
        {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
        {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
        {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
        {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
        {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    };
    for (const auto& g : glyphs) {
        if (g.c == c) {
            return g.rows;
        }
    }
    static const uint8_t blank[7] = {};
    return blank;
}

// The test pattern's palette of frame f (6-bit components).
inline std::vector<uint8_t> PatternPalette(const ClipSpec& spec, int f) {
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 256; ++i) {
        pal[i * 3] = pal[i * 3 + 1] = pal[i * 3 + 2] = static_cast<uint8_t>(i / 4);
    }
    auto set = [&pal](int i, int r, int g, int b) {
        pal[i * 3] = static_cast<uint8_t>(r);
        pal[i * 3 + 1] = static_cast<uint8_t>(g);
        pal[i * 3 + 2] = static_cast<uint8_t>(b);
    };
    set(kBlack, 0, 0, 0);
    set(kWhite, 63, 63, 63);
    set(kTitle, 63, 56, 8);
    set(kSquare, 56, 8, 8);
    set(kDisc, 8, 40, 63);
    const bool second = f >= spec.frames / 2;
    for (int b = 0; b < 8; ++b) {
        int k = (b + spec.hue * 3 + (second ? 4 : 0)) % 8;
        int r = (k & 1) ? 48 : 12;
        int g = (k & 2) ? 44 : 10;
        int bl = (k & 4) ? 52 : 16;
        set(kBand + b, r - b, g, bl + (second ? -8 : 0));
    }
    return pal;
}

// The test pattern's palette indexes of frame f, rows top down.
inline std::vector<uint8_t> PatternPixels(const ClipSpec& spec, int f) {
    const int w = spec.width;
    const int h = spec.height;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h);
    auto at = [&px, w](int x, int y) -> uint8_t& { return px[static_cast<size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y) {
        uint8_t band = static_cast<uint8_t>(kBand + ((y + 4 * f) / 28) % 8);
        for (int x = 0; x < w; ++x) {
            at(x, y) = band;
        }
    }
    // Title strip with the title, 6 pixels per glyph dot.
    const int scale = 6;
    const std::string title = spec.title;
    const int textWidth = static_cast<int>(title.size()) * 6 * scale - scale;
    const int tx = (w - textWidth) / 2;
    const int ty = 18;
    for (int y = 10; y < ty + 7 * scale + 8 && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            at(x, y) = kBlack;
        }
    }
    for (size_t i = 0; i < title.size(); ++i) {
        const uint8_t* rows = Glyph(title[i]);
        for (int gy = 0; gy < 7; ++gy) {
            for (int gx = 0; gx < 5; ++gx) {
                if (!(rows[gy] & (0x10 >> gx))) {
                    continue;
                }
                for (int sy = 0; sy < scale; ++sy) {
                    for (int sx = 0; sx < scale; ++sx) {
                        int x = tx + static_cast<int>(i) * 6 * scale + gx * scale + sx;
                        int y = ty + gy * scale + sy;
                        if (x >= 0 && x < w && y < h) {
                            at(x, y) = kTitle;
                        }
                    }
                }
            }
        }
    }
    // A square sliding right.
    const int sq = 64;
    const int sqx = 32 + (f * 24) % (w - 2 * sq);
    const int sqy = h / 4 + 20;
    for (int y = sqy; y < sqy + sq && y < h; ++y) {
        for (int x = sqx; x < sqx + sq && x < w; ++x) {
            at(x, y) = kSquare;
        }
    }
    // A disc with a rim rolling left, its edge crossing the bands.
    const int r = 42;
    const int cx = w - 2 * r - (f * 20) % (w - 4 * r) + 3;
    const int cy = h * 2 / 3 + 5;
    for (int y = cy - r; y <= cy + r; ++y) {
        for (int x = cx - r; x <= cx + r; ++x) {
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (x >= 0 && x < w && y >= 0 && y < h && d <= r * r) {
                // A white rim, so that the blocks on the edge hold three colours.
                at(x, y) = d > (r - 2) * (r - 2) ? kWhite : kDisc;
            }
        }
    }
    // Progress bar along the bottom.
    const int barY = h - 16;
    const int barW = (w - 32) * (f + 1) / spec.frames;
    for (int y = barY; y < barY + 6; ++y) {
        for (int x = 16; x < 16 + barW; ++x) {
            at(x, y) = kWhite;
        }
    }
    return px;
}

// ---- the intro and the credits: scenes in place of the test pattern

// Scene colours (6-bit components): the night sky's ramp, the moon, the fields' greens, the
// hedgerows, the aircraft, the canopies and the lettering.
enum : uint8_t {
    kSky = 32, // 32..47, dark to light
    kMoon = 48,
    kField = 50, // 50..53
    kHedge = 54,
    kPlane = 55,
    kPlaneLit = 56,
    kCanopy = 57,
    kLetter = 58,
    kShadow = 59,
};

// The second half's palette is the first light before dawn: the sky a little paler.
inline std::vector<uint8_t> ScenePalette(bool second) {
    std::vector<uint8_t> pal(768, 0);
    auto set = [&pal](int i, int r, int g, int b) {
        pal[i * 3] = static_cast<uint8_t>(r);
        pal[i * 3 + 1] = static_cast<uint8_t>(g);
        pal[i * 3 + 2] = static_cast<uint8_t>(b);
    };
    set(kWhite, 63, 63, 63);
    for (int k = 0; k < 16; ++k) {
        set(kSky + k, 2 + k / 2 + (second ? 3 : 0), 3 + k / 2 + (second ? 3 : 0), 10 + k);
    }
    set(kMoon, 60, 58, 44);
    set(kField + 0, 6, 14, 6);
    set(kField + 1, 8, 17, 7);
    set(kField + 2, 11, 13, 6);
    set(kField + 3, 5, 11, 8);
    set(kHedge, 2, 7, 3);
    set(kPlane, 8, 9, 8);
    set(kPlaneLit, 20, 21, 18);
    set(kCanopy, 50, 48, 36);
    set(kLetter, 60, 52, 20);
    set(kShadow, 1, 1, 2);
    return pal;
}

// Capitals of the 5 x 7 glyphs, scale pixels a dot, centred on cx with their top at y.
inline void SceneText(std::vector<uint8_t>& px, int w, int h, const std::string& text, int cx,
                      int y, int scale, uint8_t ink) {
    const int width = static_cast<int>(text.size()) * 6 * scale - scale;
    const int left = cx - width / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = Glyph(text[i]);
        for (int gy = 0; gy < 7; ++gy) {
            for (int gx = 0; gx < 5; ++gx) {
                if (!(rows[gy] & (0x10 >> gx))) {
                    continue;
                }
                for (int sy = 0; sy < scale; ++sy) {
                    for (int sx = 0; sx < scale; ++sx) {
                        const int x = left + static_cast<int>(i) * 6 * scale + gx * scale + sx;
                        const int yy = y + gy * scale + sy;
                        if (x >= 0 && x < w && yy >= 0 && yy < h) {
                            px[static_cast<size_t>(yy) * w + x] = ink;
                        }
                    }
                }
            }
        }
    }
}

// Moonlit Normandy: the sky's ramp, the moon, a patchwork of fields under hedgerows from the
// horizon down. The same for every frame.
inline std::vector<uint8_t> Landscape(int w, int h, int horizon) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t c;
            if (y < horizon) {
                c = static_cast<uint8_t>(kSky + y * 16 / (horizon + 1));
            } else {
                // Fields narrowing towards the horizon, hedges between them.
                const int depth = y - horizon + 4;
                const int row = (depth * 3) / 40;
                // Across: always positive, so that the division and the remainder stay simple.
                const int across = (x - w / 2) * 16 / depth + 4096;
                const int col = across / 64;
                const bool hedge = (depth * 3) % 40 < 2 || across % 64 < 3;
                c = hedge ? static_cast<uint8_t>(kHedge)
                          : static_cast<uint8_t>(kField + (row + col) % 4);
            }
            px[static_cast<size_t>(y) * w + x] = c;
        }
    }
    const int mx = w * 3 / 4, my = horizon / 3, mr = 26;
    for (int y = my - mr; y <= my + mr; ++y) {
        for (int x = mx - mr; x <= mx + mr; ++x) {
            if ((x - mx) * (x - mx) + (y - my) * (y - my) <= mr * mr && y >= 0 && x < w) {
                px[static_cast<size_t>(y) * w + x] = kMoon;
            }
        }
    }
    return px;
}

// A twin-engined transport seen from the side, nose right, its top-left at (x, y).
inline void Transport(std::vector<uint8_t>& px, int w, int h, int x, int y) {
    auto fill = [&](int l, int t, int r, int b, uint8_t c) {
        for (int yy = t; yy <= b; ++yy) {
            for (int xx = l; xx <= r; ++xx) {
                if (xx >= 0 && xx < w && yy >= 0 && yy < h) {
                    px[static_cast<size_t>(yy) * w + xx] = c;
                }
            }
        }
    };
    fill(x, y + 10, x + 150, y + 24, kPlane);         // fuselage
    fill(x + 150, y + 13, x + 162, y + 22, kPlane);   // nose
    fill(x + 50, y + 20, x + 110, y + 26, kPlaneLit); // wing's edge in the moonlight
    fill(x - 4, y - 8, x + 18, y + 12, kPlane);       // fin
    fill(x + 66, y + 24, x + 84, y + 32, kPlane);     // engine
    for (int k = 0; k < 6; ++k) {
        fill(x + 30 + k * 18, y + 13, x + 36 + k * 18, y + 17, kPlaneLit); // windows
    }
}

inline std::vector<uint8_t> IntroPixels(const ClipSpec& spec, int f) {
    const int w = spec.width, h = spec.height;
    std::vector<uint8_t> px = Landscape(w, h, h / 2);
    // The transport crosses from the left; canopies open behind it in the second half.
    const int planeX = -170 + f * (w + 170) / spec.frames;
    Transport(px, w, h, planeX, 60);
    for (int k = 0; k < 6; ++k) {
        const int age = f - spec.frames / 3 - k * 2;
        if (age < 0) {
            continue;
        }
        const int cx = -170 + (spec.frames / 3 + k * 2) * (w + 170) / spec.frames + 60;
        const int cy = 110 + age * 6;
        for (int y = cy - 12; y <= cy; ++y) {
            for (int x = cx - 14; x <= cx + 14; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 14 * 14 && x >= 0 && x < w &&
                    y >= 0 && y < h) {
                    px[static_cast<size_t>(y) * w + x] = kCanopy;
                }
            }
        }
        for (int y = cy; y < cy + 14 && y < h; ++y) {
            if (cx >= 0 && cx < w) {
                px[static_cast<size_t>(y) * w + cx] = kShadow;
            }
        }
    }
    if (f >= spec.frames / 2) {
        SceneText(px, w, h, spec.title, w / 2 + 3, h - 93, 6, kShadow);
        SceneText(px, w, h, spec.title, w / 2, h - 96, 6, kLetter);
    }
    return px;
}

// The credits roll up over the moonlit fields.
inline std::vector<uint8_t> CreditsPixels(const ClipSpec& spec, int f) {
    const int w = spec.width, h = spec.height;
    std::vector<uint8_t> px = Landscape(w, h, h * 2 / 3);
    static const char* const lines[] = {
        "CREDITS", "",         "ZAN: ORLAVET",  "", "GAME DESIGN", "THE COMPANY",
        "",        "PICTURES", "DRAWN IN CODE", "", "SOUND",       "A TONE",
        "",        "THANK YOU"};
    const int top = h - f * 24;
    for (size_t i = 0; i < sizeof(lines) / sizeof(lines[0]); ++i) {
        SceneText(px, w, h, lines[i], w / 2, top + static_cast<int>(i) * 40, 4, kLetter);
    }
    return px;
}

// ---- the drop flight's clips: a scene for each event of a man's jump

// The clips the drop flight plays: "SomWhere.smk" full-screen, the rest 640 x 360 under the
// caption line; about a second and a half at ten frames a second.
inline const std::vector<ClipSpec>& FlightClips() {
    static const std::vector<ClipSpec> clips = {
        {"SomWhere.smk", "SOMEWHERE OVER NORMANDY", 640, 480, 15, 100, 220, 0},
        {"planflak.smk", "FLAK", 640, 360, 15, 100, 180, 1},
        {"plandvrt.smk", "EVASIVE", 640, 360, 15, 100, 200, 2},
        {"jump1.smk", "GO", 640, 360, 15, 100, 330, 0},
        {"jump2.smk", "GO", 640, 360, 15, 100, 340, 1},
        {"jump3.smk", "GO", 640, 360, 15, 100, 350, 2},
        {"jump4.smk", "GO", 640, 360, 15, 100, 360, 3},
        {"planxpld.smk", "HIT", 640, 360, 15, 100, 110, 0},
        {"chutfal1.smk", "", 640, 360, 15, 100, 500, 0},
        {"chutfal2.smk", "", 640, 360, 15, 100, 470, 1},
        {"chutfal3.smk", "", 640, 360, 15, 100, 140, 2},
        {"lostgrp1.smk", "", 640, 360, 15, 100, 260, 0},
        {"lostgrp2.smk", "", 640, 360, 15, 100, 262, 1},
        {"lostgrp3.smk", "", 640, 360, 15, 100, 264, 2},
        {"lostgrp4.smk", "", 640, 360, 15, 100, 266, 3},
        {"landsaf1.smk", "", 640, 360, 15, 100, 392, 0},
        {"landsaf2.smk", "", 640, 360, 15, 100, 440, 1},
        {"landsaf3.smk", "", 640, 360, 15, 100, 494, 2},
        {"landinju.smk", "", 640, 360, 15, 100, 230, 0},
        {"landinju2.smk", "", 640, 360, 15, 100, 240, 1},
        {"landtre1.smk", "", 640, 360, 15, 100, 300, 0},
        {"landtre2.smk", "", 640, 360, 15, 100, 310, 1},
        {"takefire.smk", "", 640, 360, 15, 100, 600, 0},
        {"takfrhit.smk", "", 640, 360, 15, 100, 160, 1},
        {"retfire.smk", "", 640, 360, 15, 100, 620, 2},
        {"shtgerm2.smk", "", 640, 360, 15, 100, 640, 3},
        {"shtgerm1.smk", "", 640, 360, 15, 100, 150, 4},
    };
    return clips;
}

inline bool IsFlightClip(const std::string& name) {
    for (const ClipSpec& spec : FlightClips()) {
        if (name == spec.fileName) {
            return true;
        }
    }
    return false;
}

// The flight scenes' colours beside the moonlit landscape's.
enum : uint8_t {
    kFlak = 60,
    kFlakCore = 61,
    kTracer = 62,
    kFire = 63,
    kTrooper = 64,
    kGerman = 65,
    kBlood = 66,
    kTree = 67,
    kCabin = 68,
    kDoorLight = 69,
    kBeam = 70,
};

inline std::vector<uint8_t> FlightPalette(const ClipSpec& spec, int f) {
    std::vector<uint8_t> pal = ScenePalette(f >= spec.frames / 2);
    auto set = [&pal](int i, int r, int g, int b) {
        pal[i * 3] = static_cast<uint8_t>(r);
        pal[i * 3 + 1] = static_cast<uint8_t>(g);
        pal[i * 3 + 2] = static_cast<uint8_t>(b);
    };
    set(kFlak, 63, 40, 8);
    set(kFlakCore, 63, 63, 40);
    set(kTracer, 63, 58, 20);
    set(kFire, 63, 24, 4);
    set(kTrooper, 18, 22, 10);
    set(kGerman, 24, 26, 26);
    set(kBlood, 48, 4, 4);
    set(kTree, 4, 16, 6);
    set(kCabin, 6, 6, 5);
    set(kDoorLight, 8, 40, 12);
    set(kBeam, 30, 32, 36);
    return pal;
}

struct Scene {
    std::vector<uint8_t>& px;
    int w;
    int h;
    void Put(int x, int y, uint8_t c) const {
        if (x >= 0 && x < w && y >= 0 && y < h) {
            px[static_cast<size_t>(y) * w + x] = c;
        }
    }
    void Fill(int l, int t, int r, int b, uint8_t c) const {
        for (int y = t; y <= b; ++y) {
            for (int x = l; x <= r; ++x) {
                Put(x, y, c);
            }
        }
    }
    void Disc(int cx, int cy, int r, uint8_t c) const {
        for (int y = cy - r; y <= cy + r; ++y) {
            for (int x = cx - r; x <= cx + r; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                    Put(x, y, c);
                }
            }
        }
    }
    // The upper half of a disc: an open canopy.
    void Canopy(int cx, int cy, int r, uint8_t c) const {
        for (int y = cy - r; y <= cy; ++y) {
            for (int x = cx - r; x <= cx + r; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                    Put(x, y, c);
                }
            }
        }
    }
    void Line(int x0, int y0, int x1, int y1, uint8_t c) const {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
            const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
            Put(x, y, c);
            Put(x, y + 1, c);
        }
    }
    // A man standing (or lying when down) with his feet at (x, y).
    void Man(int x, int y, uint8_t c, bool down = false) const {
        if (down) {
            Fill(x - 14, y - 5, x + 10, y, c);
            Disc(x + 14, y - 3, 4, c);
            return;
        }
        Fill(x - 3, y - 22, x + 3, y - 8, c);
        Line(x - 2, y - 8, x - 4, y, c);
        Line(x + 2, y - 8, x + 4, y, c);
        Disc(x, y - 26, 4, c);
    }
    // A man hanging under his canopy, feet at (x, y).
    void Jumper(int x, int y, int r) const {
        Canopy(x, y - 28 - r, r, kCanopy);
        Line(x - r + 2, y - 28 - r, x, y - 22, kShadow);
        Line(x + r - 2, y - 28 - r, x, y - 22, kShadow);
        Man(x, y, kTrooper);
    }
};

inline void Tree(const Scene& s, int x, int ground) {
    s.Fill(x - 4, ground - 60, x + 4, ground, kHedge);
    s.Disc(x, ground - 80, 34, kTree);
    s.Disc(x - 22, ground - 62, 22, kTree);
    s.Disc(x + 22, ground - 62, 22, kTree);
}

inline std::vector<uint8_t> FlightPixels(const ClipSpec& spec, int f) {
    const int w = spec.width, h = spec.height;
    const std::string name = spec.fileName;
    const int n = spec.frames;
    std::vector<uint8_t> px;
    const bool aloft =
        name == "SomWhere.smk" || name.rfind("plan", 0) == 0 || name.rfind("chutfal1", 0) == 0;
    px = Landscape(w, h, aloft ? h * 3 / 4 : h / 3);
    const Scene s{px, w, h};
    const int ground = h - 40;
    if (name == "SomWhere.smk") {
        for (int k = 0; k < 3; ++k) {
            Transport(px, w, h, -170 + f * 30 + k * 140, 120 + k * 40);
        }
        SceneText(px, w, h, spec.title, w / 2 + 2, h - 118, 4, kShadow);
        SceneText(px, w, h, spec.title, w / 2, h - 120, 4, kLetter);
    } else if (name == "planflak.smk" || name == "plandvrt.smk" || name == "planxpld.smk") {
        const bool dive = name == "plandvrt.smk";
        const int px0 = -170 + f * (w + 170) / n;
        const int py0 = dive ? 60 + f * 8 : 110;
        if (dive) {
            for (int k = 0; k < 2; ++k) {
                s.Line(120 + k * 360, h, 200 + k * 200 + f * 10, 0, kBeam);
            }
        }
        Transport(px, w, h, px0, py0);
        if (name == "planflak.smk") {
            for (int k = 0; k < 6; ++k) {
                const int age = (f + k * 3) % 6;
                s.Disc(60 + k * 100 + (k * 37 % 50), 40 + (k * 53) % 150, 4 + age * 3, kFlak);
                s.Disc(60 + k * 100 + (k * 37 % 50), 40 + (k * 53) % 150, 2 + age, kFlakCore);
            }
        }
        if (name == "planxpld.smk") {
            s.Disc(px0 + 80, py0 + 18, 6 + f * 5, kFire);
            s.Disc(px0 + 80, py0 + 18, 3 + f * 2, kFlakCore);
        }
    } else if (name.rfind("jump", 0) == 0) {
        // Inside the cabin: the open door, the green light, a man going out.
        const int variant = spec.hue;
        s.Fill(0, 0, w - 1, h - 1, kCabin);
        const int doorL = 240 + variant * 20;
        s.Fill(doorL, 60, doorL + 140, 300, kSky + 6);
        s.Disc(doorL - 30, 70, 8, kDoorLight);
        const int x = doorL - 60 + f * 14;
        s.Man(x, 290, kTrooper);
        for (int k = 0; k < 3; ++k) {
            s.Man(doorL - 110 - k * 40, 290, kTrooper);
        }
    } else if (name.rfind("chutfal", 0) == 0) {
        const int stage = spec.hue;
        if (stage == 0) {
            // The canopy streams and does not open.
            const int y = 40 + f * 16;
            s.Line(w / 2, y - 70, w / 2 + 6, y - 28, kCanopy);
            s.Man(w / 2, y, kTrooper);
        } else if (stage == 1) {
            const int y = f * h / n;
            s.Line(w / 2, y - 60, w / 2 + 10, y - 28, kCanopy);
            s.Man(w / 2, y, kTrooper);
        } else {
            s.Man(w / 2, ground, kTrooper, true);
            s.Line(w / 2 + 20, ground - 2, w / 2 + 90, ground - 6, kCanopy);
        }
    } else if (name.rfind("lostgrp", 0) == 0) {
        // Alone in strange fields: one man walking, no one in sight.
        const int x = 60 + f * 12 + spec.hue * 40;
        s.Man(x, ground - spec.hue * 20, kTrooper);
        Tree(s, 520 - spec.hue * 90, ground - 30);
    } else if (name == "landsaf1.smk") {
        const int y = 20 + f * (ground - 20) / n;
        s.Jumper(w / 2, y, 10 + f * 2);
    } else if (name == "landsaf2.smk" || name == "landsaf3.smk") {
        const bool down = f < n / 2;
        s.Man(w / 2, ground, kTrooper, down);
        s.Line(w / 2 + 20, ground, w / 2 + 100, ground - 10, kCanopy);
        if (name == "landsaf3.smk") {
            s.Man(w / 2 - 120 + f * 4, ground, kTrooper);
        }
    } else if (name.rfind("landinju", 0) == 0) {
        s.Man(w / 2, ground, kTrooper, true);
        s.Disc(w / 2 - 4, ground - 6, 3 + f % 3, kBlood);
        s.Line(w / 2 + 20, ground, w / 2 + 100, ground - 10, kCanopy);
    } else if (name == "landtre1.smk") {
        Tree(s, w / 2 + 40, ground);
        const int y = 20 + f * (ground - 120) / n;
        s.Jumper(w / 2, y, 26);
    } else if (name == "landtre2.smk") {
        Tree(s, w / 2 + 40, ground);
        s.Canopy(w / 2 + 30, ground - 120, 30, kCanopy);
        s.Man(w / 2 + 30, ground - 60 + (f % 2) * 2, kTrooper);
    } else if (name == "takefire.smk" || name == "takfrhit.smk") {
        const bool hit = name == "takfrhit.smk";
        for (int k = 0; k < 4; ++k) {
            const int t = (f * 40 + k * 90) % w;
            s.Line(t, ground - 20 - k * 8, t + 40, ground - 24 - k * 8, kTracer);
        }
        s.Man(w / 2, ground, kTrooper, hit && f > n / 2);
        if (hit && f > n / 2) {
            s.Disc(w / 2, ground - 4, 4, kBlood);
        }
        s.Man(w - 60, ground - 10, kGerman);
    } else if (name == "retfire.smk" || name == "shtgerm2.smk" || name == "shtgerm1.smk") {
        const bool falls = name == "shtgerm1.smk";
        s.Man(120, ground, kTrooper);
        if (!falls) {
            for (int k = 0; k < 3; ++k) {
                const int t = 130 + (f * 50 + k * 110) % 380;
                s.Line(t, ground - 18, t + 30, ground - 18, kTracer);
            }
        }
        s.Man(w - 120, ground, kGerman, falls && f > 4);
    }
    return px;
}

// The palette of frame f (6-bit components).
inline std::vector<uint8_t> ClipPalette(const ClipSpec& spec, int f) {
    const std::string name = spec.fileName;
    if (name == "Zan-Open.smk" || name == "credits.smk") {
        return ScenePalette(f >= spec.frames / 2);
    }
    if (IsFlightClip(name)) {
        return FlightPalette(spec, f);
    }
    return PatternPalette(spec, f);
}

// The palette indexes of frame f, rows top down.
inline std::vector<uint8_t> ClipPixels(const ClipSpec& spec, int f) {
    const std::string name = spec.fileName;
    if (name == "Zan-Open.smk") {
        return IntroPixels(spec, f);
    }
    if (name == "credits.smk") {
        return CreditsPixels(spec, f);
    }
    if (IsFlightClip(name)) {
        return FlightPixels(spec, f);
    }
    return PatternPixels(spec, f);
}

inline const int kSampleRate = 22050;

// The tone: a sine that fades in and out, a fifth higher in the second half.
inline std::vector<int16_t> ClipSamples(const ClipSpec& spec) {
    const int total = spec.frames * spec.msPerFrame * kSampleRate / 1000;
    const int half = total / 2;
    const int fade = kSampleRate / 50;
    std::vector<int16_t> samples(static_cast<size_t>(total));
    double phase = 0;
    for (int i = 0; i < total; ++i) {
        double hz = i < half ? spec.toneHz : spec.toneHz * 1.5;
        phase += 2 * 3.14159265358979323846 * hz / kSampleRate;
        double envelope = 1.0;
        if (i < fade) {
            envelope = static_cast<double>(i) / fade;
        } else if (total - i < fade) {
            envelope = static_cast<double>(total - i) / fade;
        }
        samples[i] = static_cast<int16_t>(std::lround(6000 * envelope * std::sin(phase)));
    }
    return samples;
}

inline smk::Clip MakeClip(const ClipSpec& spec) {
    smk::Clip clip;
    clip.width = spec.width;
    clip.height = spec.height;
    clip.msPerFrame = spec.msPerFrame;
    for (int f = 0; f < spec.frames; ++f) {
        clip.frames.push_back({ClipPixels(spec, f), ClipPalette(spec, f)});
    }
    clip.sampleRate = kSampleRate;
    clip.samples = ClipSamples(spec);
    return clip;
}

} // namespace movies
