// The ground of the built maps as a player sees it: the light meadow and the darker grass are
// two shades of pasture, and a stretch of pasture between hedges, roads and other ground is of
// one shade all over, so no meadow ends in a straight line across open ground.
#include "base/bytes.h"
#include "model/scenario/scenario_file.h"
#include "test_helpers.h"
#include "tools/tile_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Ground {
    int columns = 0;
    int rows = 0;
    std::vector<u16> tiles;
    tiles::Kind KindAt(int x, int y) const { return tiles::Describe(tiles[y * columns + x]).kind; }
};

Ground ReadGround(const std::string& path) {
    Ground ground;
    const std::string text = TempDir::Read(path);
    const std::vector<u8> bytes(text.begin(), text.end());
    ScenarioFileLayout layout;
    std::string reason;
    if (!CheckScenarioFile(bytes, &layout, &reason)) {
        ADD_FAILURE() << path << ": " << reason;
        return ground;
    }
    ground.columns = static_cast<int>(layout.columns);
    ground.rows = static_cast<int>(layout.rows);
    ByteReader in(bytes);
    in.Seek(kMapLayersOffset);
    for (int i = 0; i < ground.columns * ground.rows; ++i) {
        ground.tiles.push_back(in.U16());
    }
    return ground;
}

bool Pasture(tiles::Kind kind) {
    return kind == tiles::Kind::Grass || kind == tiles::Kind::Meadow;
}

// The first cell of a stretch of pasture holding both shades, as "x,y", or "" when there is none.
std::string MixedPasture(const Ground& g) {
    std::vector<bool> seen(g.tiles.size(), false);
    for (int start = 0; start < static_cast<int>(g.tiles.size()); ++start) {
        if (seen[start] || !Pasture(g.KindAt(start % g.columns, start / g.columns))) {
            continue;
        }
        std::vector<int> cells = {start};
        seen[start] = true;
        bool grass = false;
        bool meadow = false;
        for (size_t i = 0; i < cells.size(); ++i) {
            const int x = cells[i] % g.columns;
            const int y = cells[i] / g.columns;
            (g.KindAt(x, y) == tiles::Kind::Meadow ? meadow : grass) = true;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] >= 0 && n[1] >= 0 && n[0] < g.columns && n[1] < g.rows &&
                    !seen[n[1] * g.columns + n[0]] && Pasture(g.KindAt(n[0], n[1]))) {
                    seen[n[1] * g.columns + n[0]] = true;
                    cells.push_back(n[1] * g.columns + n[0]);
                }
            }
        }
        if (grass && meadow) {
            return std::to_string(start % g.columns) + "," + std::to_string(start / g.columns);
        }
    }
    return "";
}

} // namespace

TEST(MapPastures, NoMapHasAMeadowEndingInOpenGround) {
    int maps = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZAN_DATA_DIR) + "/scn")) {
        if (entry.path().extension() != ".scn") {
            continue;
        }
        const Ground g = ReadGround(entry.path().string());
        ASSERT_EQ(g.tiles.size(), 100u * 88u) << entry.path();
        EXPECT_EQ(MixedPasture(g), "") << entry.path().filename() << ": grass and meadow meet";
        ++maps;
    }
    EXPECT_GE(maps, 4 + 9);
}

TEST(MapPastures, CrossroadsFarmsMeadowIsItsHedgedField) {
    const Ground g = ReadGround(std::string(ZAN_DATA_DIR) + "/scn/train00.scn");
    ASSERT_EQ(g.tiles.size(), 100u * 88u);
    // The field inside the hedge from 6,6 to 38,32 is meadow from hedge to hedge, its last row too.
    for (const auto& [x, y] : {std::pair{7, 7}, {37, 7}, {20, 20}, {7, 31}, {37, 31}}) {
        EXPECT_EQ(g.KindAt(x, y), tiles::Kind::Meadow) << x << "," << y;
    }
    EXPECT_EQ(g.KindAt(6, 12), tiles::Kind::Hedgerow);
    // Outside the hedge, up to the roads, the ground is grass.
    for (const auto& [x, y] : {std::pair{0, 0}, {3, 20}, {40, 10}, {20, 35}, {47, 39}}) {
        EXPECT_EQ(g.KindAt(x, y), tiles::Kind::Grass) << x << "," << y;
    }
}
