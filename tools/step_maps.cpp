// The stand-in maps: the four practice maps ("scn\train00..03.scn" with their clocks
// "data\train00..03.tim" and their training texts "text\train00..03.trc"), the nine two-player
// maps ("scn\netscn00..08.scn") and the maps of operation 0's grid ("scn\scn%03d.scn").
//
// Each map is drawn from a description under tools/data/maps/: NAME.map for a single map, and
// operation0.txt with one line per generated map of the operation. A description is a list of
// lines, one command each; '#' starts a comment. Coordinates are map cells (column, row),
// rectangles inclusive.
//
//   file scn\NAME.scn              the scenario file to write
//   clock MINUTES                  practice maps: the clock "data\NAME.tim"
//   title TEXT / text TEXT         practice maps: entry 0 and one line of entry 1 of the
//                                  training text "text\NAME.trc"
//   twoplayer                      a two-player map (checked by the two-player rules)
//   ambush DELAY                   an ambush mission, springing DELAY minutes after the landing
//   ground KIND                    the whole map's ground
//   fill KIND x0 y0 x1 y1          ground of a rectangle
//   road dirt|paved h|v AT FROM TO a road two cells wide: rows AT, AT+1 from column FROM to TO
//                                  (h), or columns AT, AT+1 from row FROM to TO (v)
//   hedge x0 y0 x1 y1              a hedged field's outline with a gate in each side's middle
//   building MATERIAL ROOF x0 y0 x1 y1 DOOR
//                                  walls round, floor inside, a doorway in side DOOR (n e s w),
//                                  a roof over all of it
//   water x0 y0 x1 y1 / ford ... / marsh ...
//   bridge ew|ns x0 y0 x1 y1       a bridge deck
//   wood x0 y0 x1 y1 SPACING       trees on a jittered grid (kinds 0..2)
//   orchard x0 y0 x1 y1            orchard ground with fruit trees in rows
//   bushes x0 y0 x1 y1 SPACING KIND  bushes (kind 3, 4, or 5 for either)
//   patch CHANCE KIND x0 y0 x1 y1  a random tile patch over a rectangle
//   place CODE x y [CHANCE]        one placement record (chance 100 when left out)
//   germans N x0 y0 x1 y1          N German infantrymen on open cells of the rectangle
//   corpse x y                     a dead German
//   tank TYPE x y                  a vehicle
//   cows N x0 y0 x1 y1             N grazing cows
//   team west|east x0 y0 x1 y1     the twelve team positions of one side of a two-player map
//
// Grass and meadow are two shades of one pasture: before the checks, each stretch of pasture
// between hedges, gates, roads, water, buildings and other ground takes the shade of most of its
// cells, so a "fill meadow" rectangle drawn roughly over a hedged field covers the whole field
// and ends at its hedge, never in a straight line across open ground.
//
// The builder checks what the game relies on: every record's tile type is its cell's ground
// (and no tile patch touches a record's cell), trees and bushes keep their 3 x 3 footprint on
// open ground inside the map, soldiers, cows and vehicles stand on open roofless ground, most
// of the map is open ground, a practice map has no vehicles, and on a two-player map every
// record whose code still draws in a two-player game has chance 100 and there are no vehicles
// or cows.
#include "tools/databuild.h"
#include "tools/scenario_writer.h"
#include "tools/soldier_table.h"
#include "tools/tile_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using databuild::Context;
using scenario_writer::Record;

constexpr int kColumns = 100;
constexpr int kRows = 88;

// A small deterministic generator: the same description draws the same map on every run.
class Dice {
public:
    explicit Dice(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    uint32_t Next(uint32_t n) {
        state = state * 1103515245u + 12345u;
        return n ? ((state >> 8) % n) : 0;
    }

private:
    uint32_t state;
};

uint16_t GroundTile(const std::string& kind, Dice& dice) {
    static const std::map<std::string, std::pair<uint16_t, int>> kinds = {
        {"grass", {tiles::kGrass, 1}},
        {"meadow", {tiles::kMeadowFirst, tiles::kMeadowCount}},
        {"rough", {tiles::kRoughFirst, 7}},
        {"farmyard", {tiles::kFarmyardFirst, tiles::kFarmyardCount}},
        {"plough", {tiles::kPloughFirst, tiles::kPloughCount}},
        {"tallgrass", {tiles::kTallGrassFirst, tiles::kTallGrassCount}},
        {"wheat", {tiles::kWheatFirst, tiles::kWheatCount}},
        {"cabbage", {tiles::kCabbageFirst, tiles::kCabbageCount}},
        {"orchard", {tiles::kOrchardFirst, tiles::kOrchardCount}},
        {"marsh", {tiles::kMarshFirst, tiles::kMarshCount}},
        {"water", {tiles::kWaterFirst, tiles::kWaterCount}},
        {"ford", {tiles::kFordFirst, tiles::kFordCount}},
        {"embankment", {tiles::kEmbankmentFirst, tiles::kEmbankmentCount}},
        {"dirt", {tiles::kRoadDirt, 1}},
        {"paved", {tiles::kRoadPaved, 1}},
        {"rubble", {tiles::kRubble, 1}},
    };
    const auto it = kinds.find(kind);
    if (it == kinds.end()) {
        databuild::Fail("maps: unknown ground kind \"" + kind + "\"");
        return tiles::kGrass;
    }
    return static_cast<uint16_t>(it->second.first + dice.Next(it->second.second));
}

bool IsWalkable(uint16_t tile) {
    return (tiles::AttributesOf(tile).moveFlags & tiles::kMoveWalk);
}

class MapDraft {
public:
    explicit MapDraft(std::string origin) : where(std::move(origin)), dice(0) {
        file.ground.assign(kColumns * kRows, tiles::kGrass);
        file.roof.assign(kColumns * kRows, 0);
    }

    void Seed(uint32_t seed) { dice = Dice(seed); }

    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < kColumns && y < kRows; }
    uint16_t& Ground(int x, int y) { return file.ground[y * kColumns + x]; }
    uint16_t& Roof(int x, int y) { return file.roof[y * kColumns + x]; }
    uint16_t GroundAt(int x, int y) const { return file.ground[y * kColumns + x]; }
    uint16_t RoofAt(int x, int y) const { return file.roof[y * kColumns + x]; }
    bool OpenAt(int x, int y) const {
        return In(x, y) && tiles::IsOpenGround(GroundAt(x, y)) && RoofAt(x, y) == 0 &&
               !taken.count(Key(x, y)) && !patchedCells.count(Key(x, y));
    }

    void Fill(const std::string& kind, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (In(x, y)) {
                    Ground(x, y) = GroundTile(kind, dice);
                }
            }
        }
    }

    void Road(bool paved, bool horizontal, int at, int from, int to) {
        const uint16_t tile = paved ? (horizontal ? tiles::kRoadPavedEW : tiles::kRoadPavedNS)
                                    : (horizontal ? tiles::kRoadDirtEW : tiles::kRoadDirtNS);
        for (int i = from; i <= to; ++i) {
            for (int w = 0; w < 2; ++w) {
                const int x = horizontal ? i : at + w;
                const int y = horizontal ? at + w : i;
                if (!In(x, y)) {
                    continue;
                }
                const tiles::Kind kind = tiles::Describe(GroundAt(x, y)).kind;
                if (kind == tiles::Kind::Water || kind == tiles::Kind::Bridge ||
                    kind == tiles::Kind::Ford) {
                    continue; // a crossing drawn before keeps its deck or ford
                }
                Ground(x, y) = tile;
            }
        }
    }

    void Hedge(int x0, int y0, int x1, int y1) {
        using tiles::Kind;
        const uint16_t ew = tiles::BarrierTile(Kind::Hedgerow, tiles::kShapeEW);
        const uint16_t ns = tiles::BarrierTile(Kind::Hedgerow, tiles::kShapeNS);
        const uint16_t gateEW = tiles::BarrierTile(Kind::Gate, tiles::kShapeEW);
        const uint16_t gateNS = tiles::BarrierTile(Kind::Gate, tiles::kShapeNS);
        const uint16_t se = tiles::BarrierTile(Kind::Hedgerow, tiles::kShapeSE);
        const uint16_t sw = tiles::BarrierTile(Kind::Hedgerow, tiles::kShapeSW);
        const uint16_t ne = tiles::BarrierTile(Kind::Hedgerow, tiles::kShapeNE);
        const uint16_t nw = tiles::BarrierTile(Kind::Hedgerow, tiles::kShapeNW);
        auto put = [&](int x, int y, uint16_t t) {
            if (In(x, y) && tiles::Describe(GroundAt(x, y)).kind != Kind::RoadDirt &&
                tiles::Describe(GroundAt(x, y)).kind != Kind::RoadPaved) {
                Ground(x, y) = t;
            }
        };
        const int mx = (x0 + x1) / 2;
        const int my = (y0 + y1) / 2;
        for (int x = x0 + 1; x < x1; ++x) {
            const bool gap = x == mx || x == mx + 1;
            put(x, y0, gap ? gateEW : ew);
            put(x, y1, gap ? gateEW : ew);
        }
        for (int y = y0 + 1; y < y1; ++y) {
            const bool gap = y == my || y == my + 1;
            put(x0, y, gap ? gateNS : ns);
            put(x1, y, gap ? gateNS : ns);
        }
        put(x0, y0, se);
        put(x1, y0, sw);
        put(x0, y1, ne);
        put(x1, y1, nw);
    }

    void Building(const std::string& material, const std::string& roofMaterial, int x0, int y0,
                  int x1, int y1, char door) {
        static const std::map<std::string, tiles::Material> materials = {
            {"farm", tiles::kFarm},     {"house", tiles::kHouse}, {"barn", tiles::kBarn},
            {"church", tiles::kChurch}, {"manor", tiles::kManor},
        };
        static const std::map<std::string, int> roofs = {{"tile", tiles::kRoofTiles},
                                                         {"slate", tiles::kRoofSlate},
                                                         {"thatch", tiles::kRoofThatch}};
        if (!materials.count(material) || !roofs.count(roofMaterial)) {
            databuild::Fail(where + ": unknown building material " + material + "/" + roofMaterial);
            return;
        }
        const tiles::Material m = materials.at(material);
        const int r = roofs.at(roofMaterial);
        const int mx = (x0 + x1) / 2;
        const int my = (y0 + y1) / 2;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (!In(x, y)) {
                    continue;
                }
                const bool edge = x == x0 || x == x1 || y == y0 || y == y1;
                const bool doorway =
                    (door == 'n' && y == y0 && x == mx) || (door == 's' && y == y1 && x == mx) ||
                    (door == 'w' && x == x0 && y == my) || (door == 'e' && x == x1 && y == my);
                const tiles::Kind kind = doorway ? tiles::Kind::Doorway
                                         : edge  ? tiles::Kind::Wall
                                                 : tiles::Kind::Floor;
                Ground(x, y) = tiles::BuildingTile(m, kind, static_cast<int>(dice.Next(3)));
                int variant = 0;
                if (y == y0) {
                    variant = 3;
                } else if (x == x1) {
                    variant = 4;
                } else if (y == y1) {
                    variant = 5;
                } else if (x == x0) {
                    variant = 6;
                } else {
                    variant = (x1 - x0) >= (y1 - y0) ? 1 : 2;
                }
                Roof(x, y) = tiles::RoofTile(r, variant);
            }
        }
    }

    void Bridge(bool eastWest, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (In(x, y)) {
                    Ground(x, y) = eastWest ? tiles::kBridgeEW : tiles::kBridgeNS;
                }
            }
        }
    }

    // A tree or bush record at its trunk; false when its footprint does not fit.
    bool Foliage(int code, int x, int y) {
        if (x < 1 || y < 1 || x > kColumns - 2 || y > kRows - 2) {
            return false;
        }
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (!OpenAt(x + dx, y + dy) || foliage.count(Key(x + dx, y + dy))) {
                    return false;
                }
            }
        }
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                foliage.insert(Key(x + dx, y + dy));
            }
        }
        taken.insert(Key(x, y));
        Add(code, x, y, 100);
        return true;
    }

    void Wood(int x0, int y0, int x1, int y1, int spacing) {
        for (int y = y0; y <= y1; y += spacing) {
            for (int x = x0; x <= x1; x += spacing) {
                const int jx = x + static_cast<int>(dice.Next(2));
                const int jy = y + static_cast<int>(dice.Next(2));
                Foliage(800 + static_cast<int>(dice.Next(3)), jx, jy);
            }
        }
    }

    void Orchard(int x0, int y0, int x1, int y1) {
        Fill("orchard", x0, y0, x1, y1);
        for (int y = y0 + 1; y < y1; y += 4) {
            for (int x = x0 + 1; x < x1; x += 4) {
                Foliage(801, x, y);
            }
        }
    }

    void Bushes(int x0, int y0, int x1, int y1, int spacing, int kind) {
        for (int y = y0; y <= y1; y += spacing) {
            for (int x = x0; x <= x1; x += spacing) {
                Foliage(800 + kind, x + static_cast<int>(dice.Next(2)),
                        y + static_cast<int>(dice.Next(2)));
            }
        }
    }

    void Patch(uint32_t chance, const std::string& kind, int x0, int y0, int x1, int y1) {
        scenario_writer::PatchGroup group;
        group.chance = chance;
        for (int y = y0; y <= y1 && group.entries.size() < 100; ++y) {
            for (int x = x0; x <= x1 && group.entries.size() < 100; ++x) {
                if (In(x, y)) {
                    group.entries.push_back({x, y, GroundTile(kind, dice)});
                    patchedCells.insert(Key(x, y));
                }
            }
        }
        file.patches.push_back(group);
    }

    // A record on a cell; its tile type is the cell's ground.
    void Add(int code, int x, int y, int chance) {
        if (!In(x, y)) {
            databuild::Fail(where + ": record " + std::to_string(code) + " off the map");
            return;
        }
        Record r;
        r.code = code;
        r.x = x;
        r.y = y;
        r.chance = chance;
        records.push_back(r);
    }

    // A unit on an open cell near (x, y), searched outward; the cell is taken.
    bool Unit(int code, int x, int y, int chance = 100) {
        for (int radius = 0; radius < 8; ++radius) {
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    if (OpenAt(x + dx, y + dy) && !foliage.count(Key(x + dx, y + dy))) {
                        taken.insert(Key(x + dx, y + dy));
                        Add(code, x + dx, y + dy, chance);
                        return true;
                    }
                }
            }
        }
        databuild::Fail(where + ": no open cell for code " + std::to_string(code) + " near " +
                        std::to_string(x) + "," + std::to_string(y));
        return false;
    }

    void Germans(int n, int x0, int y0, int x1, int y1) {
        const int span = soldiers::kGermanNcoLast - soldiers::kGermanRiflemanFirst + 1;
        for (int i = 0; i < n; ++i) {
            int fileNumber =
                soldiers::kGermanRiflemanFirst + static_cast<int>((germanCursor++ * 7) % span);
            if (fileNumber == soldiers::kGermanCorpseFile) {
                fileNumber = soldiers::kGermanNcoFirst;
            }
            const int x = x0 + static_cast<int>(dice.Next(x1 - x0 + 1));
            const int y = y0 + static_cast<int>(dice.Next(y1 - y0 + 1));
            Unit(soldiers::PlacementCode(fileNumber), x, y);
        }
    }

    void Tank(int type, int x, int y) {
        // A vehicle takes the nearest free cell and covers 3 x 3 from there: keep it all open.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (!OpenAt(x + dx, y + dy) || foliage.count(Key(x + dx, y + dy))) {
                    databuild::Fail(where + ": the vehicle at " + std::to_string(x) + "," +
                                    std::to_string(y) + " has no open 3 x 3 ground");
                    return;
                }
            }
        }
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                taken.insert(Key(x + dx, y + dy));
            }
        }
        Add(200 + type, x, y, 100);
    }

    void Cows(int n, int x0, int y0, int x1, int y1) {
        for (int i = 0; i < n; ++i) {
            Unit(158, x0 + static_cast<int>(dice.Next(x1 - x0 + 1)),
                 y0 + static_cast<int>(dice.Next(y1 - y0 + 1)));
        }
    }

    void Team(bool west, int x0, int y0, int x1, int y1) {
        for (int i = 0; i < 12; ++i) {
            const int x = x0 + (i % 3) * std::max(1, (x1 - x0) / 3);
            const int y = y0 + (i / 3) * std::max(1, (y1 - y0) / 4);
            Unit((west ? 0 : 12) + i, x, y);
        }
    }

    // Gives each stretch of pasture one shade, the shade of most of its cells (see the top of
    // the file). Grass and meadow have the same terrain record. A cell turned to meadow takes its
    // look from its place, not from the dice, so nothing drawn after it moves.
    void SettlePastures() {
        auto pasture = [&](int x, int y) {
            const tiles::Kind kind = tiles::Describe(GroundAt(x, y)).kind;
            return kind == tiles::Kind::Grass || kind == tiles::Kind::Meadow;
        };
        std::vector<bool> seen(kColumns * kRows, false);
        for (int start = 0; start < kColumns * kRows; ++start) {
            if (seen[start] || !pasture(start % kColumns, start / kColumns)) {
                continue;
            }
            std::vector<int> cells = {start};
            seen[start] = true;
            int meadows = 0;
            for (size_t i = 0; i < cells.size(); ++i) {
                const int x = cells[i] % kColumns;
                const int y = cells[i] / kColumns;
                meadows += tiles::Describe(GroundAt(x, y)).kind == tiles::Kind::Meadow;
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next) {
                    if (In(n[0], n[1]) && !seen[Key(n[0], n[1])] && pasture(n[0], n[1])) {
                        seen[Key(n[0], n[1])] = true;
                        cells.push_back(Key(n[0], n[1]));
                    }
                }
            }
            const bool meadow = meadows * 2 > static_cast<int>(cells.size());
            for (int cell : cells) {
                const int x = cell % kColumns;
                const int y = cell / kColumns;
                const bool isMeadow = tiles::Describe(GroundAt(x, y)).kind == tiles::Kind::Meadow;
                if (meadow && !isMeadow) {
                    const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^
                                       (static_cast<uint32_t>(y) * 19349663u);
                    Ground(x, y) =
                        static_cast<uint16_t>(tiles::kMeadowFirst + (h >> 4) % tiles::kMeadowCount);
                } else if (!meadow && isMeadow) {
                    Ground(x, y) = tiles::kGrass;
                }
            }
        }
    }

    // Runs the checks and writes the files.
    void Write(const Context& context) {
        if (file.ambushFlag == 0 && name.empty()) {
            databuild::Fail(where + ": no file name");
            return;
        }
        SettlePastures();
        Check();
        file.records.clear();
        for (Record r : records) {
            r.tileType = GroundAt(r.x, r.y);
            file.records.push_back(r);
        }
        databuild::WriteFile(context.Out(name), scenario_writer::Build(file));
        if (clock >= 0) {
            databuild::WriteText(context.Out("data\\" + Stem() + ".tim"),
                                 std::to_string(clock) + "\r\n");
        }
        if (!title.empty()) {
            std::vector<std::vector<uint8_t>> entries(2);
            entries[0].assign(title.begin(), title.end());
            entries[1].assign(text.begin(), text.end());
            databuild::WritePack(context.Out("text\\" + Stem() + ".trc"), entries);
        }
    }

    std::string Stem() const {
        const size_t slash = name.find_last_of('\\');
        std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
        return base.substr(0, base.find('.'));
    }

    std::string where;
    std::string name;
    std::string title;
    std::string text;
    int clock = -1;
    bool twoPlayer = false;
    scenario_writer::ScenarioFile file;
    std::vector<Record> records;

private:
    static int Key(int x, int y) { return y * kColumns + x; }

    void Check() {
        std::set<int> patched;
        for (const auto& group : file.patches) {
            for (const auto& entry : group.entries) {
                patched.insert(Key(entry.x, entry.y));
            }
        }
        int open = 0;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                open += tiles::IsOpenGround(GroundAt(x, y)) && RoofAt(x, y) == 0;
            }
        }
        if (open * 10 < kColumns * kRows * 6) {
            databuild::Fail(where + ": less than 60% of the map is open ground");
        }
        for (const Record& r : records) {
            const std::string at = where + ": record " + std::to_string(r.code) + " at " +
                                   std::to_string(r.x) + "," + std::to_string(r.y);
            if (patched.count(Key(r.x, r.y))) {
                databuild::Fail(at + " lies under a tile patch");
            }
            const bool unit = (r.code >= 0 && r.code <= 399);
            if (unit && (!IsWalkable(GroundAt(r.x, r.y)) || RoofAt(r.x, r.y) != 0)) {
                databuild::Fail(at + " is not on open roofless ground");
            }
            // Training ends only when every German is gone and the practice stick carries no
            // gun or charge that gets through armour: its maps hold infantry only.
            if (clock >= 0 && r.code >= 200 && r.code <= 399) {
                databuild::Fail(at + ": no vehicles on a practice map");
            }
            if (twoPlayer) {
                const bool drawsAlways =
                    (r.code >= 158 && r.code <= 399) || (r.code >= 600 && r.code <= 799);
                if (drawsAlways && r.chance < 100) {
                    databuild::Fail(at + " draws in a two-player game: chance must be 100");
                }
                if ((r.code >= 158 && r.code <= 159) || (r.code >= 200 && r.code <= 399)) {
                    databuild::Fail(at + ": no vehicles or cows on a two-player map");
                }
            }
        }
    }

    std::set<int> taken;        // cells a unit or trunk stands on
    std::set<int> patchedCells; // cells a tile patch may change
    std::set<int> foliage;      // cells under a tree's or bush's footprint
    Dice dice;
    uint32_t germanCursor = 0;
};

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string word;
    while (in >> word) {
        out.push_back(word);
    }
    return out;
}

// The rest of a line after its first word.
std::string Rest(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t");
    const size_t space = line.find_first_of(" \t", start);
    if (space == std::string::npos) {
        return "";
    }
    const size_t text = line.find_first_not_of(" \t", space);
    return text == std::string::npos ? "" : line.substr(text);
}

void RunCommand(MapDraft& map, const std::string& line) {
    const std::vector<std::string> t = Tokens(line);
    if (t.empty()) {
        return;
    }
    auto n = [&](size_t i) -> int {
        if (i >= t.size()) {
            databuild::Fail(map.where + ": \"" + line + "\" needs more numbers");
            return 0;
        }
        return std::stoi(t[i]);
    };
    const std::string& c = t[0];
    if (c == "file") {
        map.name = t.size() > 1 ? t[1] : "";
    } else if (c == "clock") {
        map.clock = n(1);
    } else if (c == "title") {
        map.title = Rest(line);
    } else if (c == "text") {
        map.text += (map.text.empty() ? "" : "\r\n") + Rest(line);
    } else if (c == "twoplayer") {
        map.twoPlayer = true;
    } else if (c == "ambush") {
        map.file.ambushFlag = 1;
        map.file.ambushDelay = static_cast<uint32_t>(n(1));
    } else if (c == "ground") {
        map.Fill(t.at(1), 0, 0, kColumns - 1, kRows - 1);
    } else if (c == "fill") {
        map.Fill(t.at(1), n(2), n(3), n(4), n(5));
    } else if (c == "road") {
        map.Road(t.at(1) == "paved", t.at(2) == "h", n(3), n(4), n(5));
    } else if (c == "hedge") {
        map.Hedge(n(1), n(2), n(3), n(4));
    } else if (c == "building") {
        map.Building(t.at(1), t.at(2), n(3), n(4), n(5), n(6), t.size() > 7 ? t[7][0] : 's');
    } else if (c == "water" || c == "ford" || c == "marsh") {
        map.Fill(c, n(1), n(2), n(3), n(4));
    } else if (c == "bridge") {
        map.Bridge(t.at(1) == "ew", n(2), n(3), n(4), n(5));
    } else if (c == "wood") {
        map.Wood(n(1), n(2), n(3), n(4), n(5));
    } else if (c == "orchard") {
        map.Orchard(n(1), n(2), n(3), n(4));
    } else if (c == "bushes") {
        map.Bushes(n(1), n(2), n(3), n(4), n(5), n(6));
    } else if (c == "patch") {
        map.Patch(static_cast<uint32_t>(n(1)), t.at(2), n(3), n(4), n(5), n(6));
    } else if (c == "place") {
        map.Add(n(1), n(2), n(3), t.size() > 4 ? n(4) : 100);
    } else if (c == "germans") {
        map.Germans(n(1), n(2), n(3), n(4), n(5));
    } else if (c == "corpse") {
        map.Unit(soldiers::PlacementCode(soldiers::kGermanCorpseFile), n(1), n(2));
    } else if (c == "tank") {
        map.Tank(n(1), n(2), n(3));
    } else if (c == "cows") {
        map.Cows(n(1), n(2), n(3), n(4), n(5));
    } else if (c == "team") {
        map.Team(t.at(1) == "west", n(2), n(3), n(4), n(5));
    } else {
        databuild::Fail(map.where + ": unknown command \"" + c + "\"");
    }
}

void BuildDescribedMap(const Context& context, const std::string& path) {
    const std::vector<uint8_t> bytes = databuild::ReadFile(path);
    MapDraft map(std::filesystem::path(path).filename().string());
    map.Seed(static_cast<uint32_t>(bytes.size()));
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t hash = line.find('#');
        if (hash != std::string::npos && line.compare(0, 5, "title") != 0 &&
            line.compare(0, 4, "text") != 0) {
            line = line.substr(0, hash);
        }
        RunCommand(map, line);
    }
    map.Write(context);
}

// One generated map of the operation: "map NUMBER THEME [river=v|h] [germans=N] [tanks=N]
// [weapon29] [ambush=DELAY] [cows=N]".
void BuildOperationMap(const Context& context, const std::string& line) {
    const std::vector<std::string> t = Tokens(line);
    const int number = std::stoi(t.at(1));
    const std::string theme = t.at(2);
    std::map<std::string, std::string> options;
    for (size_t i = 3; i < t.size(); ++i) {
        const size_t eq = t[i].find('=');
        options[t[i].substr(0, eq)] = eq == std::string::npos ? "1" : t[i].substr(eq + 1);
    }
    auto option = [&](const char* key, int fallback) {
        return options.count(key) ? std::stoi(options[key]) : fallback;
    };
    char name[32];
    std::snprintf(name, sizeof(name), "scn\\scn%03d.scn", number);
    MapDraft map(std::string("operation0.txt map ") + std::to_string(number));
    map.name = name;
    map.Seed(static_cast<uint32_t>(number) + 1);
    Dice dice(static_cast<uint32_t>(number) * 31u + 7u);
    auto roll = [&](int lo, int hi) { return lo + static_cast<int>(dice.Next(hi - lo + 1)); };

    map.Fill(theme == "bocage" ? "meadow" : "grass", 0, 0, kColumns - 1, kRows - 1);
    // Roads to all four edges, crossing near the middle.
    const int roadRow = roll(30, 52);
    const int roadCol = roll(36, 60);
    const std::string river = options.count("river") ? options["river"] : "";
    if (river == "v") {
        const int at = roll(70, 80);
        map.Fill("water", at, 0, at + 3, kRows - 1);
        map.Bridge(true, at, roadRow, at + 3, roadRow + 1);
        map.Fill("ford", at, 12, at + 3, 13);
    } else if (river == "h") {
        const int at = roll(64, 72);
        map.Fill("water", 0, at, kColumns - 1, at + 3);
        map.Bridge(false, roadCol, at, roadCol + 1, at + 3);
        map.Fill("ford", 14, at, 15, at + 3);
    }
    map.Road(theme == "village", true, roadRow, 0, kColumns - 1);
    map.Road(theme == "village", false, roadCol, 0, kRows - 1);

    // Hedged fields in the four quarters.
    const int fieldW = theme == "bocage" ? 16 : 20;
    map.Hedge(4, 4, 4 + fieldW, roadRow - 4);
    map.Hedge(roadCol + 5, 4, roadCol + 5 + fieldW, roadRow - 6);
    map.Hedge(4, roadRow + 5, 4 + fieldW, roadRow + 20);
    map.Fill(theme == "farm" ? "wheat" : "plough", 6, roadRow + 7, 2 + fieldW, roadRow + 18);

    // Buildings beside the crossing.
    const int buildings = theme == "village" ? 4 : (theme == "woods" ? 1 : 2);
    for (int b = 0; b < buildings; ++b) {
        const int x0 = roadCol - 14 + (b % 2) * 19;
        const int y0 = roadRow - 10 + (b / 2) * 14;
        map.Building(theme == "village" ? "house" : "farm", b % 2 ? "slate" : "tile", x0, y0,
                     x0 + 7, y0 + 6, (b / 2) ? 'n' : 's');
    }
    // A patch of tall grass somewhere open, with no record under it.
    map.Patch(50, "tallgrass", 86, 76, 95, 84);
    // Woods and an orchard.
    if (theme == "woods" || theme == "bocage") {
        map.Wood(62, 6, 94, roadRow - 6, 4);
    } else {
        map.Orchard(64, 8, 82, 22);
    }
    map.Wood(30, roadRow + 26, 60, 84, theme == "woods" ? 4 : 7);
    map.Bushes(roadCol + 8, roadRow + 24, roadCol + 30, roadRow + 34, 5, 5);

    // Tanks on the western road; the Germans hold the crossing.
    const int tanks = option("tanks", 0);
    for (int i = 0; i < tanks; ++i) {
        map.Tank(1 + (i % 2), 10 + i * 12, roadRow + 1);
    }
    map.Germans(option("germans", 6), roadCol - 12, roadRow - 12, roadCol + 14, roadRow + 12);
    map.Add(1400 + roll(0, 60), roadCol, roadRow, 100);
    map.Add(400 + roll(0, 20), roadCol + 3, roadRow + 3, 50);
    map.Add(600 + roll(0, 13), roadCol - 3, roadRow + 3, 50);
    if (options.count("weapon29")) {
        map.Add(429, roadCol + 4, roadRow - 3, 100);
    }
    if (options.count("ambush")) {
        map.file.ambushFlag = 1;
        map.file.ambushDelay = static_cast<uint32_t>(option("ambush", 60));
    }
    map.Cows(option("cows", 0), 8, roadRow + 8, fieldW, roadRow + 16);
    map.Write(context);
}

void BuildMaps(const Context& context) {
    const std::filesystem::path folder = context.Source("maps");
    std::vector<std::string> described;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".map") {
            described.push_back(entry.path().string());
        }
    }
    std::sort(described.begin(), described.end());
    for (const std::string& path : described) {
        BuildDescribedMap(context, path);
    }
    const std::vector<uint8_t> bytes = databuild::ReadFile((folder / "operation0.txt").string());
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line = line.substr(0, hash);
        }
        const std::vector<std::string> t = Tokens(line);
        if (!t.empty() && t[0] == "map") {
            BuildOperationMap(context, line);
        }
    }
}

} // namespace

ZAN_DATA_STEP("60-maps", BuildMaps);
