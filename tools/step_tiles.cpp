// The tile set: "tiles\Zan.til", one 8-bit PCX picture of 1024 x 5120 pixels holding the 5120
// tile types 32 to a row (type t at ((t mod 32) x 32, (t / 32) x 32)), and "tiles\Zan.atr", the
// 5120 six-byte terrain records, both from the tile catalogue. Every picture shades with the
// game palette only, clear of the entries the tactical screen keeps for its interface.
#include "tools/databuild.h"
#include "tools/image_writers.h"
#include "tools/tile_catalogue.h"
#include "tools/tile_picture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using databuild::Canvas8;
namespace pal = databuild::pal;
using tiles::Kind;

namespace {

// The palette entries the tactical screen turns into interface colours; no tile uses them.
bool Reserved(int i) {
    return i == 1 || i == 16 || i == 199 || i == 211 || i == 214 || i == 215 || i == 218 ||
           i == 221 || (i >= 248 && i <= 253) || i == 255;
}

// Clamps the index to 0..254, then steps down until the entry is free. The loop ends because entry
// 0 is not reserved. For example 253 walks down the whole run 253..248 and gives 247, 215 gives
// 213, and 255 is first clamped to 254, which is free.
uint8_t Safe(int i) {
    i = i < 0 ? 0 : (i > 254 ? 254 : i);
    while (Reserved(i)) {
        --i;
    }
    return static_cast<uint8_t>(i);
}

// Mixes three numbers into 32 well-spread bits with unsigned arithmetic, which wraps by
// definition. The result depends on the arguments alone, so each build draws the same picture; a
// change to a constant here changes the texture of the tiles.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h =
        a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// One shade of a 32-entry ramp (pal::kGreens, kBrowns, kStones, kBlues, kGreys) or a 16-entry
// one (kStraw, kBricks, kOlive), clamped to it.
uint8_t Shade(uint8_t ramp, int level, int size = 32) {
    // Clamping inside the ramp comes before Safe, so noise added to a base level near either end
    // cannot run into the colours of the neighbouring ramp. With size 16 a level of 18 becomes 15
    // and -3 becomes 0. The caller has to pass 16 for the short ramps, as the default is 32.
    level = level < 0 ? 0 : (level >= size ? size - 1 : level);
    return Safe(ramp + level);
}

// Draws into the 32 x 32 cell of one tile type.
class TilePainter {
public:
    // Finds the cell in the full sheet from the type: with 32 tiles to a row, type 33 is column 1,
    // row 1, so its corner is at (32, 32). The canvas is held by reference and must outlive the
    // painter.
    TilePainter(Canvas8& canvas, uint16_t type)
        : TilePainter(canvas, type, (type % tiles::kTilesPerRow) * tiles::kTileSize,
                      (type / tiles::kTilesPerRow) * tiles::kTileSize) {}
    // The same tile drawn with its top-left corner at (x, y) of the canvas.
    TilePainter(Canvas8& canvas, uint16_t type, int x, int y) : c(canvas), t(type), ox(x), oy(y) {}

    // Seeds from the tile type and the position inside the cell, not from ox and oy, so a tile
    // looks the same in the sheet and on a canvas of its own. The salt separates patterns that
    // would otherwise repeat each other within one tile.
    uint32_t Noise(int x, int y, uint32_t salt = 0) const { return Hash(t * 7 + salt, x, y); }
    void Put(int x, int y, uint8_t v) {
        // Clipping to the cell lets the shape painters overrun an edge without marking the next
        // tile in the sheet.
        if (x >= 0 && y >= 0 && x < 32 && y < 32) {
            c.Put(ox + x, oy + y, v);
        }
    }
    // Does no range test of its own, unlike Put, so x and y must stay within 0..31 to read from
    // this tile.
    uint8_t Get(int x, int y) const { return c.Get(ox + x, oy + y); }
    // The right and bottom edges are included, and a rectangle with r < l or b < tp paints
    // nothing.
    void Fill(int l, int tp, int r, int b, uint8_t v) {
        for (int y = tp; y <= b; ++y) {
            for (int x = l; x <= r; ++x) {
                Put(x, y, v);
            }
        }
    }
    // A textured fill: a base shade of a ramp with noise of +-spread levels.
    void Texture(uint8_t ramp, int base, int spread, int size = 32, uint32_t salt = 0) {
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // The remainder runs from 0 to 2 * spread, and taking spread off centres it: a
                // spread of 2 gives -2..2, so base 14 yields levels 12..16. The cast comes before
                // the subtraction to keep it signed.
                const int n = static_cast<int>(Noise(x, y, salt) % (2 * spread + 1)) - spread;
                Put(x, y, Shade(ramp, base + n, size));
            }
        }
    }
    // Ground textures shared by several kinds.
    void Grass(int variant) {
        Texture(pal::kGreens, 14, 2, 32, static_cast<uint32_t>(variant));
        for (int i = 0; i < 10; ++i) {
            // Different bits of one hash give the column and the row of a light speck. Specks may
            // fall on the same pixel, so there can be fewer than ten.
            const uint32_t h = Noise(i, 99, 5);
            Put(h % 32, (h >> 8) % 32, Shade(pal::kGreens, 20));
        }
    }
    void Earth(int base) { Texture(pal::kBrowns, base, 2); }

    // A band along the arms of a barrier shape: the centre square and the arms to the edges.
    template <class Paint> void Band(uint8_t shape, int half, Paint paint) {
        // The flags say which edges the band reaches, with north at y = 0. A shape not listed sets
        // none of them and leaves just the centre square, except kShapeBlock, which covers the
        // whole cell.
        bool n = false, e = false, s = false, w = false;
        switch (shape) {
        case tiles::kShapeEW:
            e = w = true;
            break;
        case tiles::kShapeNS:
            n = s = true;
            break;
        case tiles::kShapeCross:
            n = e = s = w = true;
            break;
        case tiles::kShapeSE:
            s = e = true;
            break;
        case tiles::kShapeSW:
            s = w = true;
            break;
        case tiles::kShapeNE:
            n = e = true;
            break;
        case tiles::kShapeNW:
            n = w = true;
            break;
        case tiles::kShapeTeeS:
            e = w = s = true;
            break;
        case tiles::kShapeTeeN:
            e = w = n = true;
            break;
        case tiles::kShapeTeeE:
            n = s = e = true;
            break;
        case tiles::kShapeTeeW:
            n = s = w = true;
            break;
        default:
            break;
        }
        const bool block = shape == tiles::kShapeBlock;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Coordinates are doubled because the centre of a 32-pixel cell lies at 15.5,
                // between two pixels. A half of 4 accepts |2x - 31| <= 8, which is x = 12..19:
                // eight columns, placed evenly about the centre.
                const bool inX = std::abs(x * 2 - 31) <= half * 2;
                const bool inY = std::abs(y * 2 - 31) <= half * 2;
                bool on = block || (inX && inY);
                // Each arm covers its own half of the cell, split at 16, so opposite arms meet
                // without a gap and an arm always reaches the edge, where the neighbouring tile
                // carries on the band.
                on = on || (inY && ((e && x >= 16) || (w && x < 16)));
                on = on || (inX && ((s && y >= 16) || (n && y < 16)));
                if (on) {
                    // The callback runs at most once for a pixel, and pixels outside the band keep
                    // the ground painted before.
                    paint(x, y);
                }
            }
        }
    }

    void Draw();

private:
    void DrawRoad(bool paved, int variant);
    void DrawBarrier(const tiles::Spec& s);
    void DrawBuilding(Kind kind, int material, int variant);
    void DrawCrater(int set, int entry);
    void DrawRoof(int material, int variant);
    void Debris(uint8_t ramp, int base, int count, int size = 32);

    Canvas8& c;
    uint16_t t;
    int ox;
    int oy;
};

// Wall and floor colours of the five building materials: ramp, base level, ramp size.
struct MaterialLook {
    uint8_t wallRamp;
    int wallBase;
    int wallSize;
    uint8_t floorRamp;
    int floorBase;
    int floorSize;
};
// DrawBuilding indexes this table by material number, so the order of the rows must follow the
// material constants. Each size has to fit the ramp beside it, since Shade clamps to it.
const MaterialLook kMaterials[tiles::kMaterialCount] = {
    {pal::kStones, 14, 32, pal::kBrowns, 14, 32}, // farm: rough stone, packed earth
    {pal::kBricks, 8, 16, pal::kStones, 20, 32},  // house: brick, tiled floor
    {pal::kBrowns, 10, 32, pal::kBrowns, 18, 32}, // barn: timber, planks
    {pal::kGreys, 18, 32, pal::kStones, 22, 32},  // church: pale ashlar, flagstones
    {pal::kStraw, 10, 16, pal::kBrowns, 20, 32},  // manor: plaster, parquet
};

void TilePainter::Debris(uint8_t ramp, int base, int count, int size) {
    for (int i = 0; i < count; ++i) {
        const uint32_t h = Noise(i, 7, 11);
        // The corner lies in 0..29 and a chunk is 1 to 3 pixels wide, so the farthest pixel is 29
        // + 2 = 31 and no chunk is cut off at the edge.
        const int x = h % 30;
        const int y = (h >> 8) % 30;
        const int r = 1 + (h >> 16) % 3;
        for (int dy = 0; dy < r; ++dy) {
            for (int dx = 0; dx < r; ++dx) {
                // The level offset of -2..2 comes from the chunk's own hash, so a chunk has one
                // flat colour and neighbours differ. Position and size do not depend on the ramp:
                // a second call for the same tile puts its chunks exactly over the first ones of
                // the earlier call.
                Put(x + dx, y + dy, Shade(ramp, base + static_cast<int>((h >> 20) % 5) - 2, size));
            }
        }
    }
}

void TilePainter::DrawRoad(bool paved, int variant) {
    if (paved) {
        Texture(pal::kStones, 16, 2);
        for (int y = 0; y < 32; y += 8) {
            for (int x = 0; x < 32; ++x) {
                Put(x, y, Shade(pal::kStones, 11));
            }
            // Every second course starts its upright joints 4 pixels later, which staggers the
            // setts: the course at y = 0 has joints at x = 0, 8, 16, 24 and the one at y = 8 has
            // them at 4, 12, 20, 28.
            for (int x = (y / 8) % 2 * 4; x < 32; x += 8) {
                for (int k = 0; k < 8; ++k) {
                    Put(x, y + k, Shade(pal::kStones, 11));
                }
            }
        }
    } else {
        Texture(pal::kBrowns, 19, 2);
        for (int i = 0; i < 6; ++i) {
            const uint32_t h = Noise(i, 3, 2);
            Put(h % 32, (h >> 8) % 32, Shade(pal::kStones, 18));
        }
    }
    // Verges: grass along the sides the road does not run out of.
    const bool ns = variant == 1;
    // Variant 1 runs north to south and variant 2 east to west. Other variants get no verge and no
    // ruts, so their surface reaches all four edges.
    const bool ew = variant == 2;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool verge = (ns && (x < 4 || x > 27)) || (ew && (y < 4 || y > 27));
            if (verge) {
                Put(x, y, Shade(pal::kGreens, 13 + static_cast<int>(Noise(x, y, 9) % 3)));
            }
        }
    }
    if (!paved && (ns || ew)) {
        // Wheel ruts.
        for (int k = 0; k < 32; ++k) {
            const uint8_t rut = Shade(pal::kBrowns, 13);
            if (ns) {
                Put(11, k, rut);
                Put(20, k, rut);
            } else {
                Put(k, 11, rut);
                Put(k, 20, rut);
            }
        }
    }
}

// Each case lays the ground first and then paints the band over it, so the order of calls within a
// case matters.
void TilePainter::DrawBarrier(const tiles::Spec& s) {
    switch (s.kind) {
    case Kind::Hedgerow:
        Grass(0);
        Band(s.shape, 8, [&](int x, int y) {
            Put(x, y, Shade(pal::kGreens, 4 + static_cast<int>(Noise(x, y, 3) % 6)));
        });
        break;
    case Kind::Bocage:
        Grass(1);
        // The earth bank is 22 pixels wide and the hedge painted over it 12, which leaves 5 pixels
        // of bank showing on each side. Swapping the two bands would bury the hedge.
        Band(s.shape, 11, [&](int x, int y) {
            Put(x, y, Shade(pal::kBrowns, 9 + static_cast<int>(Noise(x, y, 4) % 4)));
        });
        Band(s.shape, 6, [&](int x, int y) {
            Put(x, y, Shade(pal::kGreens, 2 + static_cast<int>(Noise(x, y, 5) % 5)));
        });
        break;
    case Kind::LowWall:
        Grass(2);
        Band(s.shape, 4, [&](int x, int y) {
            const bool joint = (x % 8 == 0) || (y % 6 == 0);
            Put(x, y, Shade(pal::kStones, joint ? 10 : 18 + static_cast<int>(Noise(x, y) % 3)));
        });
        break;
    case Kind::Fence:
        Grass(0);
        Band(s.shape, 1, [&](int x, int y) { Put(x, y, Shade(pal::kBrowns, 12)); });
        Band(s.shape, 0, [&](int x, int y) {
            if ((x + y) % 8 == 0) {
                Put(x, y, Shade(pal::kBrowns, 6));
            }
        });
        break;
    case Kind::Gate:
        // The track crosses the barrier at a right angle: a gate in an east-west line gets road
        // variant 1, north to south, and any other shape gets variant 2.
        DrawRoad(false, s.shape == tiles::kShapeEW ? 1 : 2);
        Band(s.shape, 2, [&](int x, int y) {
            Put(x, y, Shade(s.variant % 2 ? pal::kGreys : pal::kBrowns, 8));
        });
        break;
    case Kind::Wire:
        Grass(1);
        Band(s.shape, 3, [&](int x, int y) {
            // Two sets of diagonals, one every 4 pixels and one every 5 in the other direction,
            // cross to form the tangle. Adding 64 keeps the dividend positive, as x - y can be as
            // low as -31.
            if ((x + y) % 4 == 0 || (x - y + 64) % 5 == 0) {
                Put(x, y, Shade(pal::kGreys, 10));
            }
        });
        break;
    default:
        break;
    }
}

void TilePainter::DrawBuilding(Kind kind, int material, int variant) {
    // The remainder keeps a material number that is too large inside the table, but a negative one
    // would still index before it, so callers must resolve the material to 0 or more first.
    const MaterialLook& m = kMaterials[material % tiles::kMaterialCount];
    auto wall = [&]() {
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int row = y / 6;
                // Courses are 6 pixels high with an upright joint every 10; odd courses shift by 5
                // and each variant by 3 more. In variant 0, course 0 has joints at x = 0, 10, 20,
                // 30 and course 1 at 5, 15, 25.
                const bool joint = y % 6 == 0 || (x + (row % 2) * 5 + variant * 3) % 10 == 0;
                const int level = m.wallBase + (joint ? -6 : static_cast<int>(Noise(x, y) % 3) - 1);
                Put(x, y, Shade(m.wallRamp, level, m.wallSize));
            }
        }
    };
    auto floor = [&]() {
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Barn and manor floors get boards 6 pixels wide running down the tile; the other
                // materials get square slabs of 8 by 8.
                const bool line = material == tiles::kBarn || material == tiles::kManor
                                      ? x % 6 == 0
                                      : (x % 8 == 0 || y % 8 == 0);
                const int level =
                    m.floorBase + (line ? -4 : static_cast<int>(Noise(x, y, 1) % 3) - 1);
                Put(x, y, Shade(m.floorRamp, level, m.floorSize));
            }
        }
    };
    switch (kind) {
    case Kind::Wall:
        wall();
        break;
    case Kind::Floor:
        floor();
        break;
    case Kind::Doorway:
        floor();
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // The jambs fill columns 0..6 and 25..31 and leave an opening of 18 pixels, with a
                // dark line on the inner edge of each at 6 and 25. The floor goes first so that it
                // shows through the opening.
                if (x < 7 || x > 24) {
                    Put(x, y,
                        Shade(m.wallRamp, m.wallBase - (x == 6 || x == 25 ? 6 : 0), m.wallSize));
                }
            }
        }
        break;
    case Kind::HoledWall:
        wall();
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int dx = x - 16, dy = y - 16;
                // Noise of 0..29 added to the squared distance makes the outline ragged: the dark
                // hole, below 90, ends somewhere between about 8 and 9.5 pixels from the centre,
                // and the darkened rim, below 140, lies around it.
                const int d2 = dx * dx + dy * dy + static_cast<int>(Noise(x, y, 2) % 30);
                if (d2 < 90) {
                    Put(x, y, Shade(pal::kGreys, 2));
                } else if (d2 < 140) {
                    Put(x, y, Shade(m.wallRamp, m.wallBase - 8, m.wallSize));
                }
            }
        }
        break;
    case Kind::Breach:
        floor();
        Debris(m.wallRamp, m.wallBase, 14, m.wallSize);
        break;
    case Kind::WreckedFloor:
        floor();
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int dx = x - 15, dy = y - 17;
                // The limit varies from 60 to 99 per pixel, so the scorched patch frays between
                // about 8 and 10 pixels from its centre. The debris comes afterwards and lies on
                // top of it.
                if (dx * dx + dy * dy < 60 + static_cast<int>(Noise(x, y, 6) % 40)) {
                    Put(x, y, Shade(pal::kGreys, 4 + static_cast<int>(Noise(x, y) % 3)));
                }
            }
        }
        Debris(m.wallRamp, m.wallBase, 18, m.wallSize);
        break;
    default:
        break;
    }
}

void TilePainter::DrawCrater(int set, int entry) {
    // The ground each set blends into: ploughland, farmyard, meadow, rough pasture twice.
    switch (set) {
    case 0:
        Earth(14);
        break;
    case 1:
        Earth(17);
        break;
    case 2:
        Grass(1);
        break;
    default:
        Texture(pal::kOlive, 8, 2, 16);
        break;
    }
    // An entry packs a crater design and one of its nine tiles: entry 12 is design 1, part 3,
    // whose offset (1, 1) is the tile south-east of the impact cell.
    const int design = entry / 9;
    const int part = entry % 9;
    // The tile's offset from the impact cell's centre, by direction (8: the impact cell).
    static const int kDx[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    // Read together with kDx, parts 0 to 7 go clockwise from north, with y growing downwards.
    static const int kDy[9] = {-1, -1, 0, 1, 1, 1, 0, -1, 0};
    // Radii in pixels from the middle of the impact cell. The farthest scattered soil ends below
    // 34 + 8 = 42, inside the 48 pixels that the block of three by three tiles reaches in each
    // direction.
    const int pit = design ? 15 : 12;
    const int ring = design ? 34 : 28;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Turns the pixel into coordinates shared by all nine tiles: column 31 of the impact
            // cell is 15 and column 0 of the tile to its east is 16, so the circles continue
            // across the border.
            const int px = kDx[part] * 32 + x - 16;
            const int py = kDy[part] * 32 + y - 16;
            const double d = std::sqrt(static_cast<double>(px * px + py * py));
            // Uses Hash on the shared coordinates instead of Noise, which would seed by tile type
            // and give each tile a jitter of its own. The added 64 keeps the arguments positive,
            // since px and py go down to -48.
            const int jitter = static_cast<int>(Hash(set * 31 + design, px + 64, py + 64) % 5);
            if (d < pit + jitter / 2) {
                Put(x, y, Shade(pal::kBrowns, 2 + jitter));
            } else if (d < ring + jitter) {
                Put(x, y, Shade(pal::kBrowns, 9 + jitter + static_cast<int>(d) % 3));
            } else if (d < ring + 8 && (Hash(set, px + 99, py + 99) % 4) == 0) {
                Put(x, y, Shade(pal::kBrowns, 12));
            }
        }
    }
}

void TilePainter::DrawRoof(int material, int variant) {
    // Brick tiles are the default for any material other than slate and thatch. Ramp, base and
    // size have to be changed together, as Shade clamps by size.
    uint8_t ramp = pal::kBricks;
    int base = 9;
    int size = 16;
    if (material == tiles::kRoofSlate) {
        ramp = pal::kBlues;
        base = 6;
        size = 32;
    } else if (material == tiles::kRoofThatch) {
        ramp = pal::kStraw;
        base = 9;
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int level = base + static_cast<int>(Noise(x, y) % 3) - 1;
            if (material == tiles::kRoofThatch) {
                // The noise is taken at row 0 for the whole column, so a dark column stays dark
                // from top to bottom and the thatch shows uneven vertical straws instead of
                // specks.
                level += (x + static_cast<int>(Noise(x, 0) % 3)) % 4 == 0 ? -2 : 0;
            } else {
                // Tile rows are 6 pixels high with upright joints every 8, and odd rows are
                // shifted by 4 to break the joints.
                const bool course = y % 6 == 0 || (x + (y / 6) % 2 * 4) % 8 == 0;
                level += course ? -3 : 0;
            }
            Put(x, y, Shade(ramp, level, size));
        }
    }
    for (int k = 0; k < 32; ++k) {
        for (int w = 0; w < 3; ++w) {
            const uint8_t dark = Shade(ramp, base - 5, size);
            switch (variant) {
            case 1:
                Put(k, 15 + w, dark);
                break;
            case 2:
                Put(15 + w, k, dark);
                break;
            case 3:
                Put(k, w, dark);
                break;
            case 4:
                Put(31 - w, k, dark);
                break;
            case 5:
                Put(k, 31 - w, dark);
                break;
            case 6:
                Put(w, k, dark);
                break;
            default:
                break;
            }
        }
    }
}

void TilePainter::Draw() {
    // The catalogue decides what a type is, and the meaning of group, shape and variant depends on
    // the kind. Each case covers the whole cell with a ground before adding detail.
    const tiles::Spec s = tiles::Describe(t);
    switch (s.kind) {
    case Kind::Grass:
        Grass(s.variant);
        break;
    case Kind::Meadow:
        Texture(pal::kGreens, 17 + s.variant % 2, 2);
        for (int i = 0; i < 6; ++i) {
            const uint32_t h = Noise(i, 1, 3);
            // These two colours do not pass through Shade and Safe, so it is the check in
            // BuildTiles that would catch a reserved entry here.
            Put(h % 32, (h >> 8) % 32, (h >> 16) % 2 ? pal::kYellow : pal::kWhite);
        }
        break;
    case Kind::Plough:
        Earth(14);
        for (int y = s.variant % 4; y < 32; y += 4) {
            for (int x = 0; x < 32; ++x) {
                Put(x, y, Shade(pal::kBrowns, 9));
            }
        }
        break;
    case Kind::Farmyard:
        Earth(17);
        Debris(pal::kStraw, 8, 5, 16);
        break;
    case Kind::Rough:
        Texture(pal::kOlive, 8 + s.variant % 3, 2, 16);
        for (int i = 0; i < 12; ++i) {
            const uint32_t h = Noise(i, 4, 7);
            Put(h % 32, (h >> 8) % 32, Shade(pal::kGreens, 8));
        }
        break;
    case Kind::TallGrass:
        Texture(pal::kGreens, 9, 2);
        for (int x = 0; x < 32; x += 3) {
            const int len = 6 + static_cast<int>(Noise(x, 0, 8) % 8);
            const int y0 = static_cast<int>(Noise(x, 1, 8) % 24);
            for (int k = 0; k < len; ++k) {
                // A blade leans one pixel to the right every 4 rows. The lowest start is 23 and
                // the longest blade 13, so it could reach row 35; Put cuts it off at the edge.
                Put(x + k / 4, y0 + k, Shade(pal::kGreens, 20));
            }
        }
        break;
    case Kind::Wheat:
        Texture(pal::kStraw, 10, 2, 16);
        for (int x = s.variant % 3; x < 32; x += 3) {
            for (int y = 0; y < 32; ++y) {
                if (Noise(x, y, 2) % 3 == 0) {
                    Put(x, y, Shade(pal::kStraw, 6, 16));
                }
            }
        }
        break;
    case Kind::Cabbage:
        Earth(15);
        for (int y = 4; y < 32; y += 8) {
            for (int x = 4; x < 32; x += 8) {
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        // A limit of 5 removes only the four corners of the 5 by 5 square, where
                        // the sum is 8. Adding dx to the level makes each head lighter towards the
                        // right.
                        if (dx * dx + dy * dy <= 5) {
                            Put(x + dx, y + dy, Shade(pal::kGreens, 18 + dx));
                        }
                    }
                }
            }
        }
        break;
    case Kind::Orchard:
        Grass(2);
        Debris(pal::kGreens, 6, 6);
        break;
    case Kind::RoadDirt:
        DrawRoad(false, s.variant);
        break;
    case Kind::RoadPaved:
        DrawRoad(true, s.variant);
        break;
    case Kind::Marsh:
        Texture(pal::kGreens, 8, 2);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Dividing by 4 gives all 16 pixels of a small square the same hash, so water
                // appears as pools of 4 by 4, about a third of the tile.
                if (Noise(x / 4, y / 4, 12) % 3 == 0) {
                    Put(x, y, Shade(pal::kBlues, 10 + static_cast<int>(Noise(x, y) % 3)));
                }
            }
        }
        break;
    case Kind::Water:
    case Kind::BrokenBridge:
        Texture(pal::kBlues, 12, 1);
        for (int y = 3; y < 32; y += 7) {
            for (int x = 0; x < 32; ++x) {
                // Dashes of 4 pixels with gaps of 5. A variant moves them by 3, so variants 0 and
                // 3 look alike. Each ripple drops one row every 9 columns, and the remainder by 32
                // brings the last one back in at the top.
                if ((x + y + s.variant * 3) % 9 < 4) {
                    Put(x, (y + x / 9) % 32, Shade(pal::kBlues, 18));
                }
            }
        }
        if (s.kind == Kind::BrokenBridge) {
            Debris(pal::kBrowns, 9, 8);
        }
        break;
    case Kind::Ford:
        Texture(pal::kBlues, 17, 1);
        Debris(pal::kStones, 18, 10);
        break;
    case Kind::Embankment:
        Grass(0);
        for (int y = 24; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // The slope darkens downwards: level 9 at row 24 and 6 at row 31.
                Put(x, y, Shade(pal::kGreens, 6 + (31 - y) / 2));
            }
        }
        break;
    case Kind::Hedgerow:
    case Kind::Fence:
    case Kind::Gate:
    case Kind::LowWall:
    case Kind::Bocage:
    case Kind::Wire:
        DrawBarrier(s);
        break;
    case Kind::Flattened:
        Grass(s.variant);
        // For this kind the group holds the Kind of the barrier that stood here, and it selects
        // the colour and amount of the debris.
        switch (static_cast<Kind>(s.group)) {
        case Kind::Hedgerow:
        case Kind::Bocage:
            Debris(pal::kGreens, 5, 16);
            break;
        case Kind::LowWall:
            Debris(pal::kStones, 16, 14);
            break;
        case Kind::Wire:
            Debris(pal::kGreys, 10, 6);
            break;
        default:
            Debris(pal::kBrowns, 11, 10);
            break;
        }
        break;
    case Kind::Wall:
    case Kind::Floor:
    case Kind::Doorway:
        DrawBuilding(s.kind, s.group, s.variant);
        break;
    case Kind::HoledWall:
    case Kind::Breach:
    case Kind::WreckedFloor: {
        // A wreck keeps the material of what it was: find it by its first applying source.
        int material = tiles::kFarm;
        // Looks back at most two steps: the source's own material is used if it has one, otherwise
        // that of the source's source, as when the source is itself a wreck. A negative answer at
        // the end of either path falls back to farm.
        const int from = tiles::detail::DamageSourceOf(t);
        if (from >= 0) {
            const int m = tiles::detail::MaterialOf(static_cast<uint16_t>(from));
            const int first = tiles::detail::DamageSourceOf(static_cast<uint16_t>(from));
            material =
                m >= 0 ? m
                       : (first >= 0
                              ? std::max(tiles::detail::MaterialOf(static_cast<uint16_t>(first)), 0)
                              : tiles::kFarm);
        }
        DrawBuilding(s.kind, material, s.variant);
        break;
    }
    case Kind::GardenWall:
        Grass(1);
        // Shape 2 of a garden wall means a full cell here, so it is translated to kShapeBlock
        // before Band sees it; other values go through as barrier shapes.
        Band(s.shape == 2 ? static_cast<uint8_t>(tiles::kShapeBlock) : s.shape, 6,
             [&](int x, int y) {
                 const bool joint = (x % 7 == 0) || (y % 5 == 0);
                 Put(x, y, Shade(pal::kStones, joint ? 9 : 15 + static_cast<int>(Noise(x, y) % 3)));
             });
        break;
    case Kind::BrokenGardenWall:
        Grass(1);
        Debris(pal::kStones, 15, 20);
        break;
    case Kind::LogPile:
        Grass(0);
        for (int i = 0; i < 6; ++i) {
            // Places the log ends in two rows of three: i = 4 gives column 1, row 1, centred at
            // (16, 20). They are 7 pixels wide and 8 apart, so a line of grass stays between them.
            const int cx = 8 + (i % 3) * 8;
            const int cy = 10 + (i / 3) * 10;
            for (int dy = -3; dy <= 3; ++dy) {
                for (int dx = -3; dx <= 3; ++dx) {
                    if (dx * dx + dy * dy <= 10) {
                        Put(cx + dx, cy + dy, Shade(pal::kBrowns, dx * dx + dy * dy < 3 ? 20 : 9));
                    }
                }
            }
        }
        break;
    case Kind::Bridge:
        Texture(pal::kBlues, 12, 1);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Shape 0 carries the deck along x and any other shape along y; swapping the axes
                // lets one set of rules draw both. The deck spans 3..28 across, leaving 3 pixels
                // of water on each side.
                const int along = s.shape == 0 ? x : y;
                const int across = s.shape == 0 ? y : x;
                if (across >= 3 && across <= 28) {
                    const bool gap = along % 6 == 0;
                    const bool rail = across <= 4 || across >= 27;
                    Put(x, y, Shade(pal::kBrowns, rail ? 7 : (gap ? 10 : 16)));
                }
            }
        }
        break;
    case Kind::Emplacement:
        Grass(s.variant);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int dx = x - 16, dy = y - 16;
                const int d2 = dx * dx + dy * dy;
                if (d2 < 64) {
                    Put(x, y, Shade(pal::kBrowns, 4));
                } else if (d2 < 200) {
                    Put(x, y, Shade(pal::kStraw, 8 + (x + y) % 3, 16));
                }
            }
        }
        break;
    case Kind::Rubble:
        Earth(12);
        Debris(pal::kStones, 16, 40);
        // Debris repeats its positions for the same tile, so the 12 bricks replace the first 12
        // stones exactly and the other 28 keep their places in the pile.
        Debris(pal::kBricks, 8, 12, 16);
        break;
    case Kind::ClearedRubble:
        Earth(16);
        Debris(pal::kStones, 17, 8);
        break;
    case Kind::Crater:
        DrawCrater(s.group, s.variant);
        break;
    case Kind::Roof:
        DrawRoof(s.group, s.variant);
        break;
    }
}

std::vector<uint8_t> AttributeFile() {
    std::vector<uint8_t> bytes;
    bytes.reserve(tiles::kTileTypeCount * 6);
    for (int t = 0; t < tiles::kTileTypeCount; ++t) {
        const tiles::Attributes a = tiles::AttributesOf(static_cast<uint16_t>(t));
        // The position of a record is its only key: type 100 starts at byte 600. Fields are
        // appended one by one in file order, so neither this order nor the count of six can change
        // without changing the format.
        bytes.insert(bytes.end(), {a.terrainClass, a.visibility, a.sightFlags, a.moveFlags,
                                   a.footCost, a.vehicleCost});
    }
    return bytes;
}

void BuildTiles(const databuild::Context& context) {
    Canvas8 picture(tiles::kTilesPerRow * tiles::kTileSize,
                    tiles::kTileTypeCount / tiles::kTilesPerRow * tiles::kTileSize, 0);
    for (int t = 0; t < tiles::kTileTypeCount; ++t) {
        TilePainter(picture, static_cast<uint16_t>(t)).Draw();
    }
    // Checks the finished picture before either file is written, which also covers colours that
    // were put down without going through Safe.
    for (uint8_t v : picture.pixels) {
        if (Reserved(v)) {
            databuild::Fail("tile picture uses a palette entry the interface keeps");
        }
    }
    databuild::WriteFile(context.Out("tiles\\Zan.til"), databuild::BuildPcx(picture));
    databuild::WriteFile(context.Out("tiles\\Zan.atr"), AttributeFile());
}

} // namespace

databuild::Canvas8 TilePicture(uint16_t type) {
    Canvas8 tile(tiles::kTileSize, tiles::kTileSize, 0);
    // Uses the constructor with an explicit corner, since the other one would place the tile at
    // its position in the full sheet, outside this small canvas for any type but 0.
    TilePainter(tile, type, 0, 0).Draw();
    return tile;
}

ZAN_DATA_STEP("35-tiles", BuildTiles);
