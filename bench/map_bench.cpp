// The tactical map's searches and drawing as shares of the 18 ms frame: a walking path across a
// 100 x 88 countryside of hedged fields, one to a cell in a stream no step enters, one to a cell
// walled in (the whole map searched), the reach markers of a 1900-point move, a line of sight
// corner to corner, the roofs of a village under one viewer, and the tile layers plus the sprite
// lists of a full 8-bit view (also against a memcpy of the view's bytes). Each label gives the
// share of the frame the operation takes.
#include "engine/display/gef.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "engine/display/sprite.h"
#include "model/map/sprite_renderer.h"
#include "model/map/tile_map.h"
#include "model/map/tile_renderer.h"
#include "model/objects/living_object.h"
#include "tools/tile_catalogue.h"

#include "bench/bench_map.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr double kFrameNs = 18e6;
constexpr i32 kW = 100;
constexpr i32 kH = 88;
constexpr i32 kPenX = 91;
constexpr i32 kPenY = 4;

// A unit whose sight is the cells' line of sight (clear unless blocked).
class Watcher : public LivingObject {
public:
    bool HasLineOfSightToCell(Cell* target, SightLine* los) override {
        Cell* own = map->GetCell(tileX, tileY);
        if (!own || !target) {
            return false;
        }
        const SightLine line = own->LoS(target);
        if (los) {
            *los = line;
        }
        return !line.Blocked();
    }
    TileMap* map = nullptr;
};

// The countryside: meadow and ploughland in fields of 12 x 11 cells bounded by hedgerows with a
// gap in each side, a road across, a stream with a ford, and a village of roofed houses.
struct Countryside {
    TileRenderer tiles;
    std::unique_ptr<TileMap> map;
    Watcher viewer;

    Countryside() {
        tiles.SetViewport(0, 0, 640, 352);
        tiles.AllocateLayers(kW, kH);
        tiles.SetMapSize(kW, kH);
        tiles.mapPixelWidth = kW * 32;
        tiles.mapPixelHeight = kH * 32;
        tiles.ResizeViewport(0, 0, 640, 352);
        const u16 hedgeEW = tiles::BarrierTile(tiles::Kind::Hedgerow, tiles::kShapeEW);
        const u16 hedgeNS = tiles::BarrierTile(tiles::Kind::Hedgerow, tiles::kShapeNS);
        for (i32 y = 0; y < kH; ++y) {
            for (i32 x = 0; x < kW; ++x) {
                u16 t = ((x / 12 + y / 11) % 2) ? tiles::kMeadow : tiles::kPlough;
                const bool hedgeRow = y % 11 == 0 && x % 12 != 6;
                const bool hedgeColumn = x % 12 == 0 && y % 11 != 5;
                if (hedgeRow) {
                    t = hedgeEW;
                } else if (hedgeColumn) {
                    t = hedgeNS;
                }
                if (y == 40) {
                    t = tiles::kRoadDirtEW;
                }
                if (x == 70 && y != 20) {
                    t = y % 30 == 0 ? tiles::kFord : tiles::kWater;
                }
                tiles.SetTile(x, y, 0, t);
            }
        }
        for (i32 house = 0; house < 12; ++house) {
            const i32 hx = 20 + (house % 4) * 8;
            const i32 hy = 44 + (house / 4) * 7;
            for (i32 y = hy; y < hy + 5; ++y) {
                for (i32 x = hx; x < hx + 6; ++x) {
                    const bool edge = x == hx || x == hx + 5 || y == hy || y == hy + 4;
                    const tiles::Kind kind = x == hx + 2 && y == hy + 4
                                                 ? tiles::Kind::Doorway
                                                 : (edge ? tiles::Kind::Wall : tiles::Kind::Floor);
                    tiles.SetTile(x, y, 0, tiles::BuildingTile(tiles::kFarm, kind, x));
                    tiles.SetTile(x, y, 1, tiles::RoofTile(tiles::kRoofSlate, 0));
                    tiles.SetTile(x, y, 2, 1);
                }
            }
        }
        // A walled pen in the north-east corner: its middle is open ground no path reaches.
        for (i32 y = kPenY - 1; y <= kPenY + 1; ++y) {
            for (i32 x = kPenX - 1; x <= kPenX + 1; ++x) {
                if (x != kPenX || y != kPenY) {
                    tiles.SetTile(x, y, 0, tiles::BuildingTile(tiles::kFarm, tiles::Kind::Wall, x));
                }
            }
        }
        map = std::make_unique<TileMap>(kW, kH, static_cast<i16>(kTileTypeLimit));
        std::vector<u8> table;
        for (int t = 0; t < tiles::kTileTypeCount; ++t) {
            const tiles::Attributes a = tiles::AttributesOf(static_cast<u16>(t));
            table.insert(table.end(), {a.terrainClass, a.visibility, a.sightFlags, a.moveFlags,
                                       a.footCost, a.vehicleCost});
        }
        map->LoadTileTable(table.data(), table.size());
        map->InitCells(tiles.layers[0]);
        map->SetRenderer(&tiles);
        viewer.map = map.get();
    }
    void Stand(Object* o, i32 x, i32 y) {
        o->SetTileX(static_cast<i8>(x));
        o->SetTileY(static_cast<i8>(y));
    }
};

Countryside& Land() {
    static Countryside land;
    return land;
}

template <class Op> void Measure(benchmark::State& state, Op op) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        op();
        benchmark::ClobberMemory();
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        std::max<double>(1, static_cast<double>(state.iterations()));
    char label[96];
    std::snprintf(label, sizeof label, "1/%.0f of the 18 ms frame (%.3f ms)", kFrameNs / ns,
                  ns / 1e6);
    state.SetLabel(label);
}

void BM_FindWalkPathAcross(benchmark::State& state) {
    // The campaign clock is this benchmark's own (sight depends on the hour).
    benchmap::OwnCampaignClock noon(12);
    Countryside& land = Land();
    land.Stand(&land.viewer, 2, 2);
    Cell* target = land.map->GetCell(95, 84);
    size_t steps = 0;
    Measure(state, [&] {
        GenStack<PathInfo>* path = land.map->FindWalkPath(&land.viewer, target, 0);
        steps = path->Count();
        delete path;
    });
    if (steps == 0) {
        state.SkipWithError("no path across the countryside");
    }
}
BENCHMARK(BM_FindWalkPathAcross);

void BM_FindWalkPathUnreachable(benchmark::State& state) {
    // The campaign clock is this benchmark's own (sight depends on the hour).
    benchmap::OwnCampaignClock noon(12);
    Countryside& land = Land();
    land.Stand(&land.viewer, 2, 2);
    Cell* target = land.map->GetCell(70, 10); // in the stream
    Measure(state, [&] {
        GenStack<PathInfo>* path = land.map->FindWalkPath(&land.viewer, target, 0);
        delete path;
    });
}
BENCHMARK(BM_FindWalkPathUnreachable);

// A destination that may be entered but lies walled in: the search takes every cell it reaches.
void BM_FindWalkPathWalledIn(benchmark::State& state) {
    // The campaign clock is this benchmark's own (sight depends on the hour).
    benchmap::OwnCampaignClock noon(12);
    Countryside& land = Land();
    land.Stand(&land.viewer, 2, 2);
    Cell* target = land.map->GetCell(kPenX, kPenY);
    size_t steps = 1;
    Measure(state, [&] {
        GenStack<PathInfo>* path = land.map->FindWalkPath(&land.viewer, target, 0);
        steps = path->Count();
        delete path;
    });
    if (steps != 0) {
        state.SkipWithError("a path into the pen");
    }
}
BENCHMARK(BM_FindWalkPathWalledIn);

void BM_MarkReachableCells(benchmark::State& state) {
    // The campaign clock is this benchmark's own (sight depends on the hour).
    benchmap::OwnCampaignClock noon(12);
    Countryside& land = Land();
    land.Stand(&land.viewer, 30, 30);
    currentPlayer = &land.viewer;
    GPDoubleLinkedList<FixedSprite> markers;
    Measure(state, [&] {
        land.map->ResetPathData();
        land.map->MarkReachableCells(&markers, &land.viewer, 0, 1900);
        while (FixedSprite* s = markers.GetHead()) {
            markers.Detach(s);
            delete s;
        }
    });
    currentPlayer = nullptr;
}
BENCHMARK(BM_MarkReachableCells);

void BM_LoSCornerToCorner(benchmark::State& state) {
    // The campaign clock is this benchmark's own (sight depends on the hour).
    benchmap::OwnCampaignClock noon(12);
    Countryside& land = Land();
    Cell* a = land.map->GetCell(0, 0);
    Cell* b = land.map->GetCell(kW - 1, kH - 1);
    u8 flags = 0;
    Measure(state, [&] { flags |= a->LoS(b).flags; });
    benchmark::DoNotOptimize(flags);
}
BENCHMARK(BM_LoSCornerToCorner);

void BM_UpdateRoofVisibility(benchmark::State& state) {
    // The campaign clock is this benchmark's own (sight depends on the hour).
    benchmap::OwnCampaignClock noon(12);
    Countryside& land = Land();
    land.Stand(&land.viewer, 33, 42);
    Measure(state, [&] { land.map->UpdateRoofVisibility(&land.viewer, false); });
}
BENCHMARK(BM_UpdateRoofVisibility);

// The view: the tile layers and 60 objects on the sprite lists, drawn into an 8-bit surface of
// the screen's size; the label compares it with a memcpy of the view's bytes as well.
void BM_RenderView(benchmark::State& state) {
    // The campaign clock is this benchmark's own (sight depends on the hour).
    benchmap::OwnCampaignClock noon(12);
    Countryside& land = Land();
    GSI eightBit;
    eightBit.bytesPerPixel = 1;
    GGraphPrimitive target;
    if (!target.CreateDib(&eightBit, 640, 480) ||
        !land.tiles.CreateTilePicture(kTilePictureWidth, kTilePictureHeight)) {
        state.SkipWithError("no surfaces");
        return;
    }
    GGraphPrimitive* picture = TileRenderer::GetTilePicture();
    for (i32 i = 0; i < picture->width * picture->height; ++i) {
        picture->pixels[i] = static_cast<u8>(17 + i % 200);
    }
    land.tiles.SetDrawTarget(&target);
    land.tiles.SetScroll(-1000 - 16, -900 - 8);
    SpriteRenderer sprites;
    sprites.Init(3, kH);
    sprites.SetViewSize(20, 11);
    sprites.SetView(1016, 908);
    // One 48 x 48 picture of a figure for every object.
    std::vector<u8> gefBytes;
    Gef figure;
    {
        const int w = 48;
        std::vector<u8> frame;
        for (int y = 0; y < w; ++y) {
            frame.push_back(0);
            frame.push_back(8);
            frame.push_back(0);
            frame.push_back(32);
            for (int x = 0; x < 32; ++x) {
                frame.push_back(static_cast<u8>(60 + (x + y) % 20));
            }
            frame.push_back(0);
            frame.push_back(8);
            frame.push_back(0);
        }
        auto put32 = [&](u32 v) {
            for (int i = 0; i < 4; ++i) {
                gefBytes.push_back(static_cast<u8>(v >> (8 * i)));
            }
        };
        put32(1);
        put32(0);
        put32(0);
        put32(w);
        put32(w);
        put32(0);
        gefBytes.insert(gefBytes.end(), frame.begin(), frame.end());
        gefBytes.resize(gefBytes.size() + 768, 0);
        // Files are opened relative to the working directory: the figure goes to one of its own.
        const std::string dir = benchmap::OwnTempDir("zan-map-bench");
        if (chdir(dir.c_str()) != 0) {
            state.SkipWithError("no bench directory");
            return;
        }
        std::FILE* f = std::fopen("map_bench_figure.gef", "wb");
        if (f) {
            std::fwrite(gefBytes.data(), 1, gefBytes.size(), f);
            std::fclose(f);
        }
        if (figure.Load("map_bench_figure.gef") != 0) {
            state.SkipWithError("no figure");
            return;
        }
        std::remove("map_bench_figure.gef");
    }
    std::vector<std::unique_ptr<SpriteObject>> objects;
    for (i32 i = 0; i < 60; ++i) {
        auto o = std::make_unique<SpriteObject>();
        o->SetTileX(static_cast<i8>(31 + (i * 7) % 21));
        o->SetTileY(static_cast<i8>(28 + (i * 5) % 12));
        o->SetTileZ(static_cast<i8>(i % 3));
        o->groupCount = 1;
        o->groups[0].animation.SetImage(&figure);
        o->groups[0].animation.SetSurface(&target);
        sprites.Place(o.get());
        objects.push_back(std::move(o));
    }
    const size_t bytes = 640u * 352u;
    // A memcpy of the view's bytes, the best of a few rounds.
    std::vector<u8> from(bytes, 3), to(bytes, 4);
    double memcpyNs = 1e30;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto m0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 300; ++i) {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
        memcpyNs =
            std::min(memcpyNs,
                     std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - m0)
                             .count() /
                         300);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        land.tiles.Render();
        sprites.Draw();
        benchmark::ClobberMemory();
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        std::max<double>(1, static_cast<double>(state.iterations()));
    char label[128];
    std::snprintf(label, sizeof label, "1/%.0f of the 18 ms frame, %.1fx memcpy of %zu bytes",
                  kFrameNs / ns, ns / memcpyNs, bytes);
    state.SetLabel(label);
    for (auto& o : objects) {
        sprites.Remove(o.get());
    }
    land.tiles.SetDrawTarget(nullptr);
    TileRenderer::ReleaseTilePicture();
}
BENCHMARK(BM_RenderView);

} // namespace
