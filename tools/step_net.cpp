// The network menu and the setup room, drawn as a signals tent (canvas, a field switchboard,
// a message board between the two sides' boards):
//   stills\net1.gef   the switchboard: three jacks and their fields, the host and join keys'
//                     recesses, the back key at rest.
//   stills\chat.gef   the US board left, the German board right, the map frame at (110, 106),
//                     the message band from x 335 to 624; at rest on both boards the ready
//                     button (an unlit lamp over READY) and the soldier selection button (a
//                     stack of personnel cards), the dim map arrows, the START and LEAVE keys.
//   stills\netmenu.gpk 14 sprites sized to the menu's hot spots: 0..5 the three jacks
//                     (hovered, plain), 6..9 the HOST and JOIN keys (hovered, plain), 10..12
//                     the field boxes, 13 the lit BACK key.
//   stills\chat.gpk   14 sprites sized to the room's hot spots: 0/1 and 3/4 the swap button
//                     showing the US or the German side (hovered, plain), 2 and 5 the other
//                     player's side, 6 and 7 the ready buttons lit, 8 and 9 the selection
//                     frames, 10 and 11 the map arrows lit, 12 and 13 the START and LEAVE keys
//                     lit.
//   stills\netsold.gef the soldier selection: six personnel cards pinned to the canvas, the page
//                     arrows' and the done key's recesses.
//   stills\netsel.gpk 10 sprites: 0..5 the photo mounts of the six boxes, 6 the page arrows,
//                     7 and 8 the lit previous and next arrows, 9 the lit done key.
//   text\netmenu.trc 6, connect.trc 1, chatroom.trc 6, netsel.trc 5, netscn1..9.trc 3 each.
//   scn\netscn00.scn, netscn05.scn  the two-player maps whose mini-maps are those of campaign
//                     maps 79 and 137: their ground, roofs, trees and bushes, without the
//                     campaign's Germans, vehicles, cows, items and tile patches, and the two
//                     teams on open ground. On map 0 the teams face each other across a field,
//                     each man with an enemy within 12 cells on a clear line; on map 5 they start
//                     at the west and east ends. The builder checks it.
#include "base/bytes.h"
#include "tools/databuild.h"
#include "tools/field_kit.h"
#include "tools/image_writers.h"
#include "tools/scenario_writer.h"
#include "tools/tile_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using databuild::Canvas8;
using databuild::Context;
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

// Tent canvas: straw with a weave.
Canvas8 Canvas() {
    Canvas8 c(640, 480, Straw(4));
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if ((x + y) % 4 == 0 || (x * 7 + y * 3) % 23 == 0) {
                c.Put(x, y, Straw(3));
            }
        }
    }
    for (int x = 0; x < 640; x += 160) {
        c.Line(x, 0, x, 479, Straw(2), 2); // the tent's seams
    }
    return c;
}

// A brass key plate of width w and height h, lit (hovered) or plain.
Canvas8 KeyPlate(int w, int h, bool lit) {
    Canvas8 c(w, h, lit ? Straw(12) : Straw(8));
    c.Rect(0, 0, w - 1, h - 1, Brown(2));
    c.Rect(2, 2, w - 3, h - 3, lit ? Straw(15) : Straw(6));
    return c;
}

// A key with a lamp of colour `mark` in its middle.
Canvas8 Key(int w, int h, bool lit, uint8_t mark) {
    Canvas8 c = KeyPlate(w, h, lit);
    c.FillRect(w / 2 - 6, h / 2 - 4, w / 2 + 6, h / 2 + 4, mark);
    return c;
}

// A key of 91 x 46 (its hot spot's size) with its word stencilled dark across it: large, or
// smaller where a large word would crowd the key's frame.
Canvas8 WordKey(bool lit, const char* word) {
    Canvas8 c = KeyPlate(91, 46, lit);
    const int scale = StencilWidth(word, 3) <= 91 - 12 ? 3 : 2;
    StencilCentred(c, 45, 23, word, Brown(2), scale);
    return c;
}

// A switchboard jack: a ring, its plug lit when hovered.
Canvas8 Jack(bool lit) {
    Canvas8 c(37, 37, 0);
    c.FillCircle(18, 18, 17, Brown(3));
    c.FillCircle(18, 18, 12, lit ? Straw(15) : Straw(9));
    c.FillCircle(18, 18, 5, Grey(2));
    return c;
}

Canvas8 FieldBox() {
    Canvas8 c(231, 32, Grey(4));
    c.Rect(0, 0, 230, 31, Grey(1));
    c.Line(1, 1, 229, 1, Grey(2));
    return c;
}

// A side's flag: the US olive star plate or the German field-grey cross plate.
Canvas8 Side(bool german, bool lit) {
    Canvas8 c(37, 37, german ? FieldGrey(8) : Olive(8));
    c.Rect(0, 0, 36, 36, lit ? Straw(15) : Brown(2));
    if (german) {
        c.FillRect(15, 6, 21, 30, Grey(1));
        c.FillRect(6, 15, 30, 21, Grey(1));
    } else {
        c.FillPolygon({{18, 4},
                       {22, 14},
                       {33, 14},
                       {24, 21},
                       {28, 32},
                       {18, 25},
                       {8, 32},
                       {12, 21},
                       {3, 14},
                       {14, 14}},
                      Grey(30));
    }
    return c;
}

// A ready button (37 x 37): a lamp in a metal socket over a small READY legend, the lamp dark
// glass or lit green. The lit button is the whole plate, so it covers the unlit one exactly.
Canvas8 ReadyButton(bool lit) {
    Canvas8 c = KeyPlate(37, 37, false);
    c.FillCircle(18, 14, 10, Grey(2));
    c.FillCircle(18, 14, 9, Grey(13));
    c.FillCircle(18, 14, 7, Grey(1));
    if (lit) {
        c.FillCircle(18, 14, 6, Green(22));
        c.FillCircle(18, 14, 4, Green(29));
        c.FillCircle(16, 12, 1, Grey(31));
    } else {
        c.FillCircle(18, 14, 6, Green(4));
        c.FillCircle(16, 12, 1, Green(10));
    }
    StencilCentred(c, 18, 30, "READY", Brown(2));
    return c;
}

// The soldier selection button (37 x 37): a small stack of personnel cards, the top one with
// its photo and typed lines.
Canvas8 SelectionButton() {
    Canvas8 c = KeyPlate(37, 37, false);
    c.FillRect(9, 6, 31, 26, Straw(11));
    c.Rect(9, 6, 31, 26, Brown(4));
    c.FillRect(5, 10, 27, 30, Straw(14));
    c.Rect(5, 10, 27, 30, Brown(2));
    c.FillRect(8, 13, 15, 23, Olive(4));
    c.FillCircle(11, 16, 2, Straw(12));
    c.FillRect(9, 20, 14, 23, Straw(12));
    for (int y : {14, 17, 20, 23, 26}) {
        c.Line(18, y, 25, y, Brown(6));
    }
    c.Line(8, 26, 15, 26, Brown(6));
    return c;
}

// The hover frame of a selection button: two bright rings with a dark one inside them, so it
// stands out against the button's brass.
Canvas8 Frame() {
    Canvas8 c(37, 37, 0);
    c.Rect(0, 0, 36, 36, Straw(15));
    c.Rect(1, 1, 35, 35, Straw(15));
    c.Rect(2, 2, 34, 34, Brown(1));
    return c;
}

// A map arrow (17 x 33), dim at rest or lit while hovered.
Canvas8 Arrow(bool up, bool lit) {
    Canvas8 c(17, 33, lit ? Straw(14) : Straw(5));
    c.Rect(0, 0, 16, 32, Brown(2));
    const uint8_t ink = lit ? Brown(2) : Brown(9);
    if (up) {
        c.FillPolygon({{8, 5}, {14, 26}, {2, 26}}, ink);
    } else {
        c.FillPolygon({{2, 6}, {14, 6}, {8, 27}}, ink);
    }
    return c;
}

Canvas8 Switchboard() {
    Canvas8 c = Canvas();
    // The board: dark wood with brass screws.
    c.FillRect(140, 60, 500, 380, Brown(4));
    c.Rect(140, 60, 500, 380, Brown(1));
    c.Rect(144, 64, 496, 376, Brown(7));
    for (int x = 150; x <= 490; x += 34) {
        c.FillCircle(x, 70, 2, Straw(12));
        c.FillCircle(x, 370, 2, Straw(12));
    }
    // The cords from the jacks to the fields.
    for (int y : {101, 162, 221}) {
        c.Line(196, y, 250, y, Grey(2), 3);
    }
    // The host and join keys' recesses and the back key's place.
    c.FillRect(158, 313, 252, 362, Brown(2));
    c.FillRect(388, 313, 482, 362, Brown(2));
    c.FillRect(539, 417, 633, 466, Brown(3));
    // The back key at rest is part of the board: only its lit plate is a sprite.
    Blit(c, WordKey(false, "BACK"), 541, 419);
    return c;
}

Canvas8 Room() {
    Canvas8 c = Canvas();
    // The US board (left) and the German board (right).
    c.FillRect(6, 6, 318, 410, Olive(5));
    c.Rect(6, 6, 318, 410, Olive(1));
    c.FillRect(325, 6, 634, 410, FieldGrey(5));
    c.Rect(325, 6, 634, 410, FieldGrey(1));
    // The map frame around (110, 106), 100 x 88.
    c.Rect(107, 103, 213, 197, Brown(2));
    c.Rect(108, 104, 212, 196, Straw(14));
    c.FillRect(110, 106, 209, 193, Grey(3));
    // The description's paper.
    c.FillRect(12, 216, 304, 392, Straw(11));
    c.Rect(12, 216, 304, 392, Brown(4));
    // The message band from x 335 to 624.
    c.FillRect(333, 96, 626, 402, Grey(3));
    c.Rect(332, 95, 627, 403, Grey(8));
    c.Line(333, 387, 626, 387, Grey(10));
    // The buttons at rest on both boards: ready, soldier selection.
    for (int x : {13, 332}) {
        Blit(c, ReadyButton(false), x, 13);
        Blit(c, SelectionButton(), x, 57);
    }
    // The map arrows, dim.
    Blit(c, Arrow(true, false), 224, 126);
    Blit(c, Arrow(false, false), 224, 167);
    // The start and leave keys in their recesses.
    c.FillRect(273, 417, 367, 466, Brown(3));
    c.FillRect(539, 417, 633, 466, Brown(3));
    Blit(c, WordKey(false, "START"), 275, 419);
    Blit(c, WordKey(false, "LEAVE"), 541, 419);
    return c;
}

// The soldier selection's boxes, by their left and top corners.
const int kCardBoxes[6][2] = {{11, 43}, {316, 43}, {11, 168}, {316, 168}, {11, 296}, {316, 296}};

Canvas8 Personnel() {
    Canvas8 c = Canvas();
    for (const auto& box : kCardBoxes) {
        const int left = box[0] - 6;
        const int top = box[1] - 20;
        // A dark card with a paper tab for the name and a pin at the top.
        c.FillRect(left, top, left + 300, top + 118, Olive(3));
        c.Rect(left, top, left + 300, top + 118, Brown(1));
        c.Line(left + 90, top + 32, left + 296, top + 32, Olive(5));
        c.Line(left + 90, top + 92, left + 296, top + 92, Olive(5));
        c.FillCircle(left + 150, top + 3, 3, Brick(8));
    }
    // The page arrows' and the done key's recesses.
    c.FillRect(273, 417, 365, 446, Brown(3));
    c.FillRect(539, 417, 633, 466, Brown(3));
    StencilCentred(c, 586, 441, "DONE", Straw(12));
    return c;
}

// A photo mount of the box: a pale frame around the portrait's place.
Canvas8 Mount() {
    Canvas8 c(79, 96, Straw(13));
    c.Rect(0, 0, 78, 95, Brown(2));
    c.FillRect(3, 3, 75, 92, Grey(2));
    return c;
}

// The page arrows (89 x 26), or one of them lit (44 or 45 wide).
Canvas8 PageArrows(int lit) {
    const int w = lit == 0 ? 89 : (lit == 1 ? 45 : 44);
    Canvas8 c(w, 26, lit == 0 ? Straw(8) : Straw(14));
    c.Rect(0, 0, w - 1, 25, Brown(2));
    if (lit != 2) {
        c.FillPolygon({{8, 13}, {28, 4}, {28, 22}}, Brown(5));
    }
    if (lit != 1) {
        const int x = lit == 0 ? 45 : 0;
        c.Line(x, 1, x, 24, Brown(2));
        c.FillPolygon({{x + 36, 13}, {x + 16, 4}, {x + 16, 22}}, Brown(5));
    }
    return c;
}

// ---- the two-player maps drawn from campaign maps

using scenario_writer::Record;
using scenario_writer::ScenarioFile;

constexpr int kFoliageFirst = 800; // trees 800..802, bushes 803..805
constexpr int kFoliageLast = 805;
// Squared distance in cells: on map 0 every man has an enemy within 12 cells on a clear line.
constexpr int kFacingRange = 12 * 12 + 1;

ScenarioFile ReadScenario(const std::string& path) {
    const std::vector<uint8_t> bytes = databuild::ReadFile(path);
    ByteReader in(bytes);
    ScenarioFile file;
    in.Skip(8);
    file.ambushFlag = in.U32();
    file.ambushDelay = in.U32();
    file.columns = in.U32();
    file.rows = in.U32();
    in.Skip(8);
    if (file.columns != 100 || file.rows != 88) {
        databuild::Fail(path + ": not a 100 x 88 map");
        return file;
    }
    const size_t cells = static_cast<size_t>(file.columns) * file.rows;
    file.ground.resize(cells);
    file.roof.resize(cells);
    for (uint16_t& tile : file.ground) {
        tile = in.U16();
    }
    for (uint16_t& tile : file.roof) {
        tile = in.U16();
    }
    in.Skip(scenario_writer::kPatchBlockSize);
    const uint32_t count = in.U32();
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        Record r;
        r.code = in.I32();
        r.x = in.I32();
        r.y = in.I32();
        r.unused1 = in.I32();
        r.unused2 = in.I32();
        r.tileType = in.I32();
        r.chance = in.I32();
        file.records.push_back(r);
    }
    if (in.Failed()) {
        databuild::Fail(path + ": cut short");
    }
    return file;
}

bool Foliage(const Record& r) {
    return r.code >= kFoliageFirst && r.code <= kFoliageLast;
}

bool OpenCell(const ScenarioFile& f, int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(f.columns) || y >= static_cast<int>(f.rows)) {
        return false;
    }
    const size_t i = static_cast<size_t>(y) * f.columns + x;
    return tiles::IsOpenGround(f.ground[i]) && f.roof[i] == 0;
}

// The first rectangle of w x h open, roofless cells with its left edge in [fromX, toX].
bool FindOpenBlock(const ScenarioFile& f, int w, int h, int fromX, int toX, int* ox, int* oy) {
    for (int y = 2; y + h < static_cast<int>(f.rows) - 2; ++y) {
        for (int x = fromX; x <= toX && x + w < static_cast<int>(f.columns); ++x) {
            bool open = true;
            for (int dy = 0; dy < h && open; ++dy) {
                for (int dx = 0; dx < w && open; ++dx) {
                    open = OpenCell(f, x + dx, y + dy);
                }
            }
            if (open) {
                *ox = x;
                *oy = y;
                return true;
            }
        }
    }
    return false;
}

// A foliage record whose 3 x 3 footprint touches the rectangle.
bool TouchesBlock(const Record& r, int x0, int y0, int x1, int y1) {
    return r.x + 1 >= x0 && r.x - 1 <= x1 && r.y + 1 >= y0 && r.y - 1 <= y1;
}

// Twelve positions of a team: three columns two cells apart, four rows two cells apart.
void PlaceTeam(ScenarioFile& f, bool west, int x, int y) {
    for (int i = 0; i < 12; ++i) {
        Record r;
        r.code = (west ? 0 : 12) + i;
        r.x = x + (i % 3) * 2;
        r.y = y + (i / 3) * 2;
        r.tileType = f.Ground(r.x, r.y);
        f.records.push_back(r);
    }
}

// The cells of the straight line between two cells are all open and under no foliage.
bool ClearLine(const ScenarioFile& f, const std::vector<Record>& foliage, const Record& a,
               const Record& b) {
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int i = 0; i <= steps; ++i) {
        const int x = a.x + (b.x - a.x) * i / std::max(steps, 1);
        const int y = a.y + (b.y - a.y) * i / std::max(steps, 1);
        if (!OpenCell(f, x, y)) {
            return false;
        }
        for (const Record& r : foliage) {
            if (TouchesBlock(r, x, y, x, y)) {
                return false;
            }
        }
    }
    return true;
}

void CheckTwoPlayerMap(const std::string& name, const ScenarioFile& map,
                       const ScenarioFile& campaign, bool inSight) {
    if (map.ground != campaign.ground || map.roof != campaign.roof) {
        databuild::Fail(name + ": its ground is not its campaign map's");
    }
    std::vector<Record> team[2];
    std::vector<Record> foliage;
    for (const Record& r : map.records) {
        if (r.code >= 0 && r.code < 24) {
            team[r.code / 12].push_back(r);
            if (!OpenCell(map, r.x, r.y)) {
                databuild::Fail(name + ": a team position is not on open roofless ground");
            }
        } else if (Foliage(r)) {
            foliage.push_back(r);
        } else {
            databuild::Fail(name + ": record " + std::to_string(r.code) + " on a two-player map");
        }
        if (r.chance != 100) {
            databuild::Fail(name + ": a record with a chance below 100");
        }
    }
    if (team[0].size() != 12 || team[1].size() != 12) {
        databuild::Fail(name + ": not twelve positions a team");
    }
    for (const Record& a : team[0]) {
        for (const Record& b : team[1]) {
            if (a.x == b.x && a.y == b.y) {
                databuild::Fail(name + ": two teams on one cell");
            }
        }
    }
    if (!inSight) {
        return;
    }
    for (int side = 0; side < 2; ++side) {
        for (const Record& a : team[side]) {
            bool seen = false;
            for (const Record& b : team[1 - side]) {
                const int dx = a.x - b.x;
                const int dy = a.y - b.y;
                seen = seen || (dx * dx + dy * dy < kFacingRange && ClearLine(map, foliage, a, b));
            }
            if (!seen) {
                databuild::Fail(name + ": a man of team " + std::to_string(side) +
                                " has no enemy within 12 cells across open ground");
            }
        }
    }
}

// The campaign map's ground with its trees and bushes; the teams in open blocks. Across a field
// (inSight): one block of 19 x 9 cells, the teams eight columns apart in it, its foliage
// cleared; else a block at each end.
void BuildFromCampaignMap(const Context& context, int campaignMap, int netMap, bool inSight) {
    char name[32];
    std::snprintf(name, sizeof name, "scn\\scn%03d.scn", campaignMap);
    const ScenarioFile campaign = ReadScenario(context.Out(name));
    std::snprintf(name, sizeof name, "scn\\netscn%02d.scn", netMap);
    ScenarioFile map;
    map.ground = campaign.ground;
    map.roof = campaign.roof;
    int x = 0;
    int y = 0;
    int eastX = 0;
    int eastY = 0;
    if (inSight) {
        if (!FindOpenBlock(campaign, 19, 9, 0, 99, &x, &y)) {
            databuild::Fail(std::string(name) + ": no open field for the two teams");
            return;
        }
        eastX = x + 13;
        eastY = y + 1;
        x += 1;
        y += 1;
    } else if (!FindOpenBlock(campaign, 7, 9, 0, 30, &x, &y) ||
               !FindOpenBlock(campaign, 7, 9, 62, 99, &eastX, &eastY)) {
        databuild::Fail(std::string(name) + ": no open ground for a team at each end");
        return;
    } else {
        x += 1;
        y += 1;
        eastX += 1;
        eastY += 1;
    }
    const int clearX0 = x - 1;
    const int clearY0 = std::min(y, eastY) - 1;
    const int clearX1 = eastX + 5;
    const int clearY1 = std::max(y, eastY) + 7;
    for (const Record& r : campaign.records) {
        if (!Foliage(r) || r.chance != 100) {
            continue;
        }
        const bool inField = inSight && TouchesBlock(r, clearX0, clearY0, clearX1, clearY1);
        const bool onTeam = TouchesBlock(r, x, y, x + 4, y + 6) ||
                            TouchesBlock(r, eastX, eastY, eastX + 4, eastY + 6);
        if (!inField && !onTeam) {
            map.records.push_back(r);
        }
    }
    PlaceTeam(map, true, x, y);
    PlaceTeam(map, false, eastX, eastY);
    CheckTwoPlayerMap(name, map, campaign, inSight);
    databuild::WriteFile(context.Out(name), scenario_writer::Build(map));
}

} // namespace

static void BuildNet(const Context& context) {
    WriteStill(context, "net1.gef", Switchboard());
    WriteStill(context, "chat.gef", Room());

    std::vector<std::vector<uint8_t>> menu;
    for (int jack = 0; jack < 3; ++jack) {
        menu.push_back(One(Jack(true)));
        menu.push_back(One(Jack(false)));
    }
    menu.push_back(One(WordKey(true, "HOST")));  // 6 host, hovered
    menu.push_back(One(WordKey(false, "HOST"))); // 7
    menu.push_back(One(WordKey(true, "JOIN")));  // 8 join, hovered
    menu.push_back(One(WordKey(false, "JOIN"))); // 9
    for (int field = 0; field < 3; ++field) {
        menu.push_back(One(FieldBox())); // 10..12
    }
    menu.push_back(One(WordKey(true, "BACK"))); // 13 back, hovered
    databuild::WritePack(context.Out("stills\\netmenu.gpk"), menu);

    databuild::WritePack(context.Out("stills\\chat.gpk"),
                         {One(Side(false, true)), One(Side(false, false)), One(Side(false, false)),
                          One(Side(true, true)), One(Side(true, false)), One(Side(true, false)),
                          One(ReadyButton(true)), One(ReadyButton(true)), One(Frame()),
                          One(Frame()), One(Arrow(true, true)), One(Arrow(false, true)),
                          One(WordKey(true, "START")), One(WordKey(true, "LEAVE"))});

    WriteStill(context, "netsold.gef", Personnel());
    std::vector<std::vector<uint8_t>> selection;
    for (int box = 0; box < 6; ++box) {
        selection.push_back(One(Mount()));
    }
    selection.push_back(One(PageArrows(0)));
    selection.push_back(One(PageArrows(1)));
    selection.push_back(One(PageArrows(2)));
    selection.push_back(One(Key(91, 46, true, Olive(3))));
    databuild::WritePack(context.Out("stills\\netsel.gpk"), selection);
    WriteTexts(
        context, "netsel.trc",
        {"Pick this soldier", "Send this soldier back", "Previous page", "Next page", "Done"});

    WriteTexts(context, "netmenu.trc",
               {"Host address", "Port", "Your name", "Host a game", "Join a game", "Back"});
    WriteTexts(context, "connect.trc", {"Connecting..."});
    WriteTexts(
        context, "chatroom.trc",
        {"Swap sides", "Choose soldiers", "Previous map", "Next map", "Start the game", "Leave"});
    static const char* const kMaps[9][3] = {
        {"Open Ground", "Two teams in sight of each other across a wide field.", "Map 1"},
        {"Hedgerow Lane", "A sunken lane between high hedges.", "Map 2"},
        {"Orchard", "Apple trees in rows, a farm wall to the east.", "Map 3"},
        {"Crossroads", "A crossing of two roads by a chapel.", "Map 4"},
        {"Marsh Edge", "Flooded fields along a causeway.", "Map 5"},
        {"Bocage", "Small fields boxed in by hedgerows, woods to the north-east.", "Map 6"},
        {"Bridge", "A small stone bridge over a stream.", "Map 7"},
        {"Farmyard", "Barns and a yard behind a hedge.", "Map 8"},
        {"Woodland", "Thick woods with a clearing.", "Map 9"},
    };
    for (int map = 0; map < 9; ++map) {
        WriteTexts(context, "netscn" + std::to_string(map + 1) + ".trc",
                   {kMaps[map][0], kMaps[map][1], kMaps[map][2]});
    }

    BuildFromCampaignMap(context, 79, 0, true);
    BuildFromCampaignMap(context, 137, 5, false);
}

ZAN_DATA_STEP("80-net", BuildNet);
