// The catalogue of the stand-in tile set: what each of the 5120 tile types is, the terrain record
// it gets in "tiles\Zan.atr" and the named numbers the map writer builds maps with. The tile
// picture "tiles\Zan.til" draws every type from the same description, so a map built from these
// names looks like what its cells do.
//
// Layout of the type numbers (32 types per picture row):
//   0 plain grass; 8..31 and every type not named below: grass variants.
//   1..7 meadow, 690..694 farmyard earth, 742..751 and 1945..1950 ploughland, 320..345 rough
//   pasture: the four ground classes of the shelling craters (classes 2, 1, 0 and 3).
//   32..39 tall grass, 64..71 wheat, 72..79 cabbage rows, 96..103 orchard ground,
//   128..135 dirt road, 136..143 paved road, 192..199 marsh, 224..231 water, 232..235 ford,
//   256..263 embankment (raised ground).
//   The change table's froms: hedgerows, fences, gates, low walls, bocage banks and wire; its tos
//   their flattened forms. The damage table's froms: walls, floors and doorways of farms, houses,
//   barns, a church and a manor, garden walls, a log pile, bridge decks and emplacements; its tos
//   holed walls, breaches, wrecked floors, broken walls and bridges. 3995, 3997, 3999, 4029..4031
//   rubble heaps, cleared into 2988..2990 and 3017..3022.
//   4480..4569 the five crater sets, 4608..4703 roofs (tile, slate, thatch) for layer 1.
#pragma once

#include "model/map/tile_tables.h"

#include <array>
#include <cstdint>

namespace tiles {

constexpr int kTileTypeCount = 5120;
constexpr int kTilesPerRow = 32;
constexpr int kTileSize = 32;

// ---- terrain record bits (as the cells read them)
constexpr uint8_t kCover1 = 1;
constexpr uint8_t kCover2 = 2;
constexpr uint8_t kCover3 = 3;
constexpr uint8_t kRaised = 4;
constexpr uint8_t kSightOrchard = 8; // close cover near the target that the line of sight notes
constexpr uint8_t kSightTall = 16;   // tall cover the target hides in
constexpr uint8_t kMoveWalk = 2;
constexpr uint8_t kMoveRun = 4;
constexpr uint8_t kMoveDrive = 16;
constexpr uint8_t kMoveAll = kMoveWalk | kMoveRun | kMoveDrive;

// Footstep sound classes (the low four bits of the terrain byte).
constexpr uint8_t kSoundSoft = 0;  // grass, fields
constexpr uint8_t kSoundWood = 1;  // planks, bridge decks
constexpr uint8_t kSoundWet = 2;   // water, marsh, fords
constexpr uint8_t kSoundHard = 3;  // roads, stone floors, rubble
constexpr uint8_t kSoundEarth = 4; // farmyard earth and mud

enum class Kind : uint8_t {
    Grass,
    Meadow,
    Plough,
    Farmyard,
    Rough,
    TallGrass,
    Wheat,
    Cabbage,
    Orchard,
    RoadDirt,
    RoadPaved,
    Marsh,
    Water,
    Ford,
    Embankment,
    // change-table froms and their flattened forms
    Hedgerow,
    Fence,
    Gate,
    LowWall,
    Bocage,
    Wire,
    Flattened, // group: the kind it was
    // damage-table froms and their wrecks
    Wall,
    Floor,
    Doorway,
    HoledWall,
    Breach,
    WreckedFloor,
    GardenWall,
    BrokenGardenWall,
    LogPile,
    Bridge,
    BrokenBridge,
    Emplacement,
    Rubble,
    ClearedRubble,
    Crater, // group: the crater set, variant: its entry 0..17
    Roof,   // group: material 0 tile, 1 slate, 2 thatch
};

// Building materials of the damage table's blocks.
enum Material : uint8_t { kFarm = 0, kHouse = 1, kBarn = 2, kChurch = 3, kManor = 4 };
constexpr int kMaterialCount = 5;

// Shapes of the linear barriers (hedges, fences, walls): which cell edges the barrier joins.
enum Shape : uint8_t {
    kShapeEW = 0,
    kShapeNS = 1,
    kShapeCross = 2,
    kShapeSE = 3, // a corner joining south and east
    kShapeSW = 4,
    kShapeNE = 5,
    kShapeNW = 6,
    kShapeTeeS = 7, // east-west with a branch south
    kShapeTeeN = 8,
    kShapeTeeE = 9, // north-south with a branch east
    kShapeTeeW = 10,
    kShapeBlock = 11,
};

struct Spec {
    Kind kind = Kind::Grass;
    uint8_t group = 0;   // material, roof material, crater set or the kind a wreck came from
    uint8_t shape = 0;   // barrier shape
    uint8_t variant = 0; // look variant
};

// ---- named ranges
constexpr uint16_t kGrass = 0;
constexpr uint16_t kMeadowFirst = 1, kMeadowCount = 7;
constexpr uint16_t kTallGrassFirst = 32, kTallGrassCount = 8;
constexpr uint16_t kWheatFirst = 64, kWheatCount = 8;
constexpr uint16_t kCabbageFirst = 72, kCabbageCount = 8;
constexpr uint16_t kOrchardFirst = 96, kOrchardCount = 8;
constexpr uint16_t kRoughFirst = 320, kRoughCount = 26;
constexpr uint16_t kFarmyardFirst = 690, kFarmyardCount = 5;
constexpr uint16_t kPloughFirst = 742, kPloughCount = 10;
constexpr uint16_t kPlough2First = 1945, kPlough2Count = 6;
// Roads: +0 open surface, +1 running north-south (verges east and west), +2 east-west, +3..7
// more open surfaces.
constexpr uint16_t kRoadDirt = 128;
constexpr uint16_t kRoadDirtNS = 129;
constexpr uint16_t kRoadDirtEW = 130;
constexpr uint16_t kRoadPaved = 136;
constexpr uint16_t kRoadPavedNS = 137;
constexpr uint16_t kRoadPavedEW = 138;
constexpr uint16_t kMarshFirst = 192, kMarshCount = 8;
constexpr uint16_t kWaterFirst = 224, kWaterCount = 8;
constexpr uint16_t kFordFirst = 232, kFordCount = 4;
constexpr uint16_t kEmbankmentFirst = 256, kEmbankmentCount = 8;
constexpr uint16_t kCraterFirst = 4480;
constexpr int kCraterSetCount = 5; // for the shelling variants 0, 1, 2, 4 and 5
constexpr int kCraterSetSize = 18;
constexpr uint16_t kRoofFirst = 4608; // 32 per material
constexpr int kRoofVariants = 7;      // 0 plain, 1 ridge east-west, 2 ridge north-south, 3..6
                                      // eaves on the north, east, south and west edge

constexpr uint16_t kMeadow = kMeadowFirst;
constexpr uint16_t kTallGrass = kTallGrassFirst;
constexpr uint16_t kWheat = kWheatFirst;
constexpr uint16_t kCabbage = kCabbageFirst;
constexpr uint16_t kOrchard = kOrchardFirst;
constexpr uint16_t kRough = kRoughFirst;
constexpr uint16_t kFarmyard = kFarmyardFirst;
constexpr uint16_t kPlough = kPloughFirst;
constexpr uint16_t kMarsh = kMarshFirst;
constexpr uint16_t kWater = kWaterFirst;
constexpr uint16_t kFord = kFordFirst;
constexpr uint16_t kEmbankment = kEmbankmentFirst;

// The ground classes of the shelling (impact and neighbours must share one for a crater).
constexpr std::array<uint16_t, 16> kGroundClass0 = {742, 743, 744,  745,  746,  747,  748,  749,
                                                    750, 751, 1945, 1946, 1947, 1948, 1949, 1950};
constexpr std::array<uint16_t, 5> kGroundClass1 = {690, 691, 692, 693, 694};
constexpr std::array<uint16_t, 7> kGroundClass2 = {1, 2, 3, 4, 5, 6, 7};
// Class 3: its first 7 types decide an impact cell's class, the first 15 form the subgroup.
constexpr std::array<uint16_t, 26> kGroundClass3 = {320, 321, 322, 323, 324, 325, 326, 327, 328,
                                                    329, 330, 331, 332, 333, 334, 335, 336, 337,
                                                    338, 339, 340, 341, 342, 343, 344, 345};

// The crater set s (0..4 for the variants 0, 1, 2, 4, 5), entry e (0..7 the neighbours by
// direction, 8 the impact cell; 9..17 the second design).
constexpr uint16_t CraterTile(int set, int entry) {
    return static_cast<uint16_t>(kCraterFirst + set * kCraterSetSize + entry);
}
// The crater set of each variant (the shelling's variants 0, 1, 2, 4, 5).
constexpr int CraterSetOfVariant(int variant) {
    return variant <= 2 ? variant : variant - 1;
}

constexpr uint16_t RoofTile(int material, int variant) {
    return static_cast<uint16_t>(kRoofFirst + material * 32 + variant);
}

// ---- the barrier groups of the change table, by range of their from types
namespace detail {

constexpr bool InRange(uint16_t t, uint16_t first, int count) {
    return t >= first && t < first + count;
}

// The kind of a change-table from type (and its index among its kind's types).
constexpr Kind BarrierKind(uint16_t t) {
    if (t >= 2268 && t <= 2282) {
        return Kind::Hedgerow;
    }
    if (t >= 2300 && t <= 2314) {
        return Kind::Fence;
    }
    if (t >= 2338 && t <= 2349) {
        return Kind::Gate;
    }
    if (t >= 2385 && t <= 2398) {
        return Kind::LowWall;
    }
    if (t >= 3384 && t <= 3487) {
        return Kind::Bocage;
    }
    return Kind::Wire;
}

// The position of t among the change table's froms of the same kind, in ascending type order.
constexpr int BarrierIndex(uint16_t t) {
    const Kind kind = BarrierKind(t);
    int n = 0;
    for (const TilePair& p : kChangeTable) {
        if (p.from < t && BarrierKind(p.from) == kind) {
            ++n;
        }
    }
    return n;
}

constexpr uint8_t BarrierShape(Kind kind, int index) {
    switch (kind) {
    case Kind::Gate:
        return static_cast<uint8_t>(index % 2);
    case Kind::Wire: {
        constexpr uint8_t shapes[4] = {kShapeEW, kShapeNS, kShapeCross, kShapeBlock};
        return shapes[index % 4];
    }
    default:
        return static_cast<uint8_t>(index % 12);
    }
}

// True when the pair at i is the first of the damage table for its from.
constexpr bool DamagePairApplies(int i) {
    return FindTilePair(kDamageTable, kDamageTableSize, kDamageTable[i].from) == i;
}

// The building block of a damage-table from type, or -1 for the other damage froms.
constexpr int MaterialOf(uint16_t t) {
    if (t >= 1985 && t <= 2015) {
        return kFarm;
    }
    if (t >= 2019 && t <= 2052) {
        return kHouse;
    }
    if (t >= 2078 && t <= 2122) {
        return kBarn;
    }
    if (t >= 2849 && t <= 2903) {
        return kChurch;
    }
    if (t >= 2913 && t <= 2964) {
        return kManor;
    }
    return -1;
}

// Position of a building from among the distinct froms of its material, ascending.
constexpr int BuildingIndex(uint16_t t) {
    const int material = MaterialOf(t);
    int n = 0;
    for (int i = 0; i < kDamageTableSize; ++i) {
        const uint16_t f = kDamageTable[i].from;
        if (f < t && MaterialOf(f) == material && DamagePairApplies(i)) {
            ++n;
        }
    }
    return n;
}

// Of every five building tiles, two are walls, two floors and one a doorway.
constexpr Kind BuildingKind(int index) {
    const int k = index % 5;
    return k < 2 ? Kind::Wall : (k < 4 ? Kind::Floor : Kind::Doorway);
}

constexpr bool IsRubble(uint16_t t) {
    for (uint16_t r : kRubbleTypes) {
        if (r == t) {
            return true;
        }
    }
    return false;
}

constexpr int ClearedIndex(uint16_t t) {
    for (int i = 0; i < kRubbleReplacementCount; ++i) {
        if (kRubbleReplacements[i] == t) {
            return i;
        }
    }
    return -1;
}

// The from of the first applying damage pair whose to is t, or -1.
constexpr int DamageSourceOf(uint16_t t) {
    for (int i = 0; i < kDamageTableSize; ++i) {
        if (kDamageTable[i].to == t && DamagePairApplies(i)) {
            return kDamageTable[i].from;
        }
    }
    return -1;
}

// What an intact damage-table from is (without looking at whether it is itself a wreck).
constexpr Spec DamageFromSpec(uint16_t t) {
    Spec s;
    const int material = MaterialOf(t);
    if (material >= 0) {
        const int index = BuildingIndex(t);
        s.kind = BuildingKind(index);
        s.group = static_cast<uint8_t>(material);
        s.variant = static_cast<uint8_t>(index / 5);
        return s;
    }
    if (t >= 2320 && t <= 2322) {
        s.kind = Kind::GardenWall;
        s.shape = static_cast<uint8_t>(t - 2320);
    } else if (t == 2246) {
        s.kind = Kind::LogPile;
    } else if (t >= 3738 && t <= 3741) {
        s.kind = Kind::Bridge;
        s.shape = static_cast<uint8_t>((t - 3738) % 2); // 0 deck running east-west, 1 north-south
    } else {
        s.kind = Kind::Emplacement;
        s.variant = static_cast<uint8_t>(t - 4002);
    }
    return s;
}

constexpr Kind WreckOf(Kind k) {
    switch (k) {
    case Kind::Wall:
        return Kind::HoledWall;
    case Kind::Doorway:
        return Kind::Breach;
    case Kind::Floor:
        return Kind::WreckedFloor;
    case Kind::GardenWall:
        return Kind::BrokenGardenWall;
    case Kind::Bridge:
        return Kind::BrokenBridge;
    case Kind::HoledWall:
        return Kind::Rubble;
    default:
        return Kind::ClearedRubble;
    }
}

} // namespace detail

namespace detail {

// What tile type t is, worked out from the tables (Describe keeps the answers).
constexpr Spec DescribeUncached(uint16_t t) {
    Spec s;
    if (IsRubble(t)) {
        s.kind = Kind::Rubble;
        s.variant = static_cast<uint8_t>(t % 4);
        return s;
    }
    if (ClearedIndex(t) >= 0) {
        s.kind = Kind::ClearedRubble;
        s.variant = static_cast<uint8_t>(ClearedIndex(t));
        return s;
    }
    if (FindTilePair(kChangeTable, kChangeTableSize, t) >= 0) {
        s.kind = BarrierKind(t);
        const int index = BarrierIndex(t);
        s.shape = BarrierShape(s.kind, index);
        s.variant = static_cast<uint8_t>(index / 12);
        return s;
    }
    // A wreck that can be wrecked again (a holed wall whose next stage is rubble) is described
    // as the wreck of its first stage.
    if (DamageSourceOf(t) >= 0 && FindTilePair(kDamageTable, kDamageTableSize, t) >= 0) {
        s = DamageFromSpec(static_cast<uint16_t>(DamageSourceOf(t)));
        s.group = static_cast<uint8_t>(s.kind);
        s.kind = WreckOf(s.kind);
        return s;
    }
    if (FindTilePair(kDamageTable, kDamageTableSize, t) >= 0) {
        return DamageFromSpec(t);
    }
    for (const TilePair& p : kChangeTable) {
        if (p.to == t) {
            s.kind = Kind::Flattened;
            s.group = static_cast<uint8_t>(BarrierKind(p.from));
            s.variant = static_cast<uint8_t>(t % 4);
            return s;
        }
    }
    const int wreckOf = DamageSourceOf(t);
    if (wreckOf >= 0 && t > 7) {
        const uint16_t from = static_cast<uint16_t>(wreckOf);
        if (DamageSourceOf(from) >= 0) {
            s.kind = Kind::Rubble; // the last stage of a wall wrecked twice
            s.group = static_cast<uint8_t>(Kind::HoledWall);
            s.variant = static_cast<uint8_t>(t % 4);
            return s;
        }
        s = DamageFromSpec(from);
        s.group = static_cast<uint8_t>(s.kind);
        s.kind = WreckOf(s.kind);
        return s;
    }
    if (t >= kCraterFirst && t < kCraterFirst + kCraterSetCount * kCraterSetSize) {
        s.kind = Kind::Crater;
        s.group = static_cast<uint8_t>((t - kCraterFirst) / kCraterSetSize);
        s.variant = static_cast<uint8_t>((t - kCraterFirst) % kCraterSetSize);
        return s;
    }
    if (t >= kRoofFirst && t < kRoofFirst + 3 * 32 && (t - kRoofFirst) % 32 < kRoofVariants) {
        s.kind = Kind::Roof;
        s.group = static_cast<uint8_t>((t - kRoofFirst) / 32);
        s.variant = static_cast<uint8_t>((t - kRoofFirst) % 32);
        return s;
    }
    struct Range {
        uint16_t first;
        int count;
        Kind kind;
    };
    constexpr Range ranges[] = {
        {kMeadowFirst, kMeadowCount, Kind::Meadow},
        {kTallGrassFirst, kTallGrassCount, Kind::TallGrass},
        {kWheatFirst, kWheatCount, Kind::Wheat},
        {kCabbageFirst, kCabbageCount, Kind::Cabbage},
        {kOrchardFirst, kOrchardCount, Kind::Orchard},
        {kRoadDirt, 8, Kind::RoadDirt},
        {kRoadPaved, 8, Kind::RoadPaved},
        {kMarshFirst, kMarshCount, Kind::Marsh},
        {kWaterFirst, kWaterCount, Kind::Water},
        {kFordFirst, kFordCount, Kind::Ford},
        {kEmbankmentFirst, kEmbankmentCount, Kind::Embankment},
        {kRoughFirst, kRoughCount, Kind::Rough},
        {kFarmyardFirst, kFarmyardCount, Kind::Farmyard},
        {kPloughFirst, kPloughCount, Kind::Plough},
        {kPlough2First, kPlough2Count, Kind::Plough},
    };
    for (const Range& r : ranges) {
        if (InRange(t, r.first, r.count)) {
            s.kind = r.kind;
            s.variant = static_cast<uint8_t>(t - r.first);
            return s;
        }
    }
    s.kind = Kind::Grass;
    s.variant = static_cast<uint8_t>(t % 8);
    return s;
}

} // namespace detail

// What tile type t is.
inline Spec Describe(uint16_t t) {
    static const std::array<Spec, kTileTypeCount> table = [] {
        std::array<Spec, kTileTypeCount> all{};
        for (int i = 0; i < kTileTypeCount; ++i) {
            all[i] = detail::DescribeUncached(static_cast<uint16_t>(i));
        }
        return all;
    }();
    return t < kTileTypeCount ? table[t] : detail::DescribeUncached(t);
}

// ---- the terrain record of "Zan.atr"
struct Attributes {
    uint8_t terrainClass; // footstep class low, ground armour high
    uint8_t visibility;
    uint8_t sightFlags;
    uint8_t moveFlags;
    uint8_t footCost;
    uint8_t vehicleCost;
};

constexpr Attributes KindAttributes(Kind kind, uint8_t group) {
    auto A = [](uint8_t sound, uint8_t armour, uint8_t vis, uint8_t sight, uint8_t move,
                uint8_t foot, uint8_t vehicle) {
        return Attributes{
            static_cast<uint8_t>(sound | (armour << 4)), vis, sight, move, foot, vehicle};
    };
    switch (kind) {
    case Kind::Grass:
    case Kind::Meadow:
        return A(kSoundSoft, 0, 100, 0, kMoveAll, 50, 50);
    case Kind::Plough:
        return A(kSoundEarth, 0, 100, 0, kMoveAll, 65, 70);
    case Kind::Farmyard:
        return A(kSoundEarth, 0, 100, 0, kMoveAll, 50, 50);
    case Kind::Rough:
        return A(kSoundSoft, 0, 90, 0, kMoveAll, 55, 60);
    case Kind::TallGrass:
        return A(kSoundSoft, 0, 50, kCover1 | kSightTall, kMoveAll, 60, 60);
    case Kind::Wheat:
        return A(kSoundSoft, 0, 60, kCover1 | kSightTall, kMoveAll, 60, 60);
    case Kind::Cabbage:
        return A(kSoundSoft, 0, 90, 0, kMoveAll, 65, 60);
    case Kind::Orchard:
        return A(kSoundSoft, 0, 80, kSightOrchard, kMoveAll, 55, 60);
    case Kind::RoadDirt:
        return A(kSoundHard, 0, 100, 0, kMoveAll, 40, 30);
    case Kind::RoadPaved:
        return A(kSoundHard, 0, 100, 0, kMoveAll, 35, 25);
    case Kind::Marsh:
        return A(kSoundWet, 0, 90, 0, kMoveWalk, 90, 0);
    case Kind::Water:
        return A(kSoundWet, 0, 100, 0, 0, 0, 0);
    case Kind::Ford:
        return A(kSoundWet, 0, 100, 0, kMoveWalk | kMoveDrive, 100, 120);
    case Kind::Embankment:
        return A(kSoundSoft, 0, 100, kRaised, kMoveAll, 60, 70);
    case Kind::Hedgerow:
        return A(kSoundSoft, 2, 40, kCover3, kMoveDrive, 0, 150);
    case Kind::Fence:
        return A(kSoundWood, 1, 90, kCover1, kMoveWalk | kMoveDrive, 80, 80);
    case Kind::Gate:
        return A(kSoundWood, 1, 90, kCover1, kMoveAll, 50, 60);
    case Kind::LowWall:
        return A(kSoundHard, 3, 100, kCover2, kMoveDrive, 0, 150);
    case Kind::Bocage:
        return A(kSoundSoft, 3, 30, kCover3, kMoveDrive, 0, 180);
    case Kind::Wire:
        return A(kSoundSoft, 1, 100, 0, kMoveDrive, 0, 60);
    case Kind::Flattened:
        return A(group == static_cast<uint8_t>(Kind::LowWall) ? kSoundHard : kSoundSoft, 0, 100,
                 group == static_cast<uint8_t>(Kind::Hedgerow) ||
                         group == static_cast<uint8_t>(Kind::Bocage) ||
                         group == static_cast<uint8_t>(Kind::LowWall)
                     ? kCover1
                     : 0,
                 kMoveAll, 55, 70);
    case Kind::Wall:
        return A(kSoundHard, 0, 100, kCover3, 0, 0, 0);
    case Kind::Floor:
        return A(kSoundHard, 0, 100, 0, kMoveWalk | kMoveRun, 45, 0);
    case Kind::Doorway:
        return A(kSoundHard, 0, 100, kCover1, kMoveWalk | kMoveRun, 50, 0);
    case Kind::HoledWall:
        return A(kSoundHard, 0, 100, kCover2, kMoveWalk, 120, 0);
    case Kind::Breach:
        return A(kSoundHard, 0, 100, kCover1, kMoveWalk | kMoveRun, 60, 0);
    case Kind::WreckedFloor:
        return A(kSoundHard, 0, 90, kCover1, kMoveWalk, 80, 0);
    case Kind::GardenWall:
        return A(kSoundHard, 0, 100, kCover3, 0, 0, 0);
    case Kind::BrokenGardenWall:
        return A(kSoundHard, 0, 100, kCover2, kMoveWalk | kMoveDrive, 90, 120);
    case Kind::LogPile:
        return A(kSoundWood, 0, 80, kCover2, kMoveWalk, 100, 0);
    case Kind::Bridge:
        return A(kSoundWood, 0, 100, 0, kMoveAll, 40, 30);
    case Kind::BrokenBridge:
        return A(kSoundWet, 0, 100, 0, 0, 0, 0);
    case Kind::Emplacement:
        return A(kSoundEarth, 0, 70, kCover3, kMoveWalk, 90, 0);
    case Kind::Rubble:
        return A(kSoundHard, 0, 70, kCover2, kMoveWalk, 90, 0);
    case Kind::ClearedRubble:
        return A(kSoundHard, 0, 100, kCover1, kMoveAll, 60, 80);
    case Kind::Crater:
        return A(kSoundEarth, 0, 100, 0, kMoveAll, 60, 80);
    case Kind::Roof:
        return A(kSoundHard, 0, 100, 0, kMoveAll, 50, 50);
    }
    return A(kSoundSoft, 0, 100, 0, kMoveAll, 50, 50);
}

inline Attributes AttributesOf(uint16_t t) {
    const Spec s = Describe(t);
    Attributes a = KindAttributes(s.kind, s.group);
    if (s.kind == Kind::Crater && s.variant % 9 == 8) {
        a.sightFlags = kCover1; // the impact cell's hollow gives a little cover
        a.footCost = 80;
    }
    return a;
}

// ---- named tiles for the map writer

// The first type of a barrier kind with the given shape (hedgerows and fences have every shape
// up to their count, gates EW and NS, wire EW, NS, cross and block); 0 when there is none.
inline uint16_t BarrierTile(Kind kind, uint8_t shape, int variant = 0) {
    int seen = 0;
    for (uint16_t t = 0; t < kTileTypeCount; ++t) {
        if (FindTilePair(kChangeTable, kChangeTableSize, t) < 0) {
            continue;
        }
        const Spec s = Describe(t);
        if (s.kind == kind && s.shape == shape) {
            if (seen++ == variant) {
                return t;
            }
        }
    }
    return 0;
}

// The n-th (wrapping) tile of a kind of a building material: walls, floors and doorways.
inline uint16_t BuildingTile(Material material, Kind kind, int variant = 0) {
    struct Lists {
        uint16_t types[kMaterialCount][3][32] = {};
        int counts[kMaterialCount][3] = {};
    };
    static const Lists lists = [] {
        Lists l;
        // The damage table's froms in ascending order, each once.
        for (int t = 0; t < kTileTypeCount; ++t) {
            const int pair = FindTilePair(kDamageTable, kDamageTableSize, static_cast<uint16_t>(t));
            const int m = detail::MaterialOf(static_cast<uint16_t>(t));
            if (pair < 0 || m < 0) {
                continue;
            }
            const Kind k = detail::BuildingKind(detail::BuildingIndex(static_cast<uint16_t>(t)));
            const int slot = k == Kind::Wall ? 0 : (k == Kind::Floor ? 1 : 2);
            if (l.counts[m][slot] < 32) {
                l.types[m][slot][l.counts[m][slot]++] = static_cast<uint16_t>(t);
            }
        }
        return l;
    }();
    const int slot =
        kind == Kind::Wall ? 0 : (kind == Kind::Floor ? 1 : (kind == Kind::Doorway ? 2 : -1));
    if (slot < 0 || material >= kMaterialCount) {
        return 0;
    }
    const int count = lists.counts[material][slot];
    return count ? lists.types[material][slot][((variant % count) + count) % count] : 0;
}

constexpr uint16_t kGardenWall = 2320;
constexpr uint16_t kLogPile = 2246;
constexpr uint16_t kBridgeEW = 3738; // 3740 a second look
constexpr uint16_t kBridgeNS = 3739; // 3741 a second look
constexpr uint16_t kEmplacement = 4002;
constexpr uint16_t kRubble = 3995;

// Roof materials.
constexpr int kRoofTiles = 0;
constexpr int kRoofSlate = 1;
constexpr int kRoofThatch = 2;

// True for the ground the stick can land on and the maps keep mostly open: walkable by every
// kind of move, without cover.
inline bool IsOpenGround(uint16_t t) {
    const Attributes a = AttributesOf(t);
    return (a.moveFlags & kMoveAll) == kMoveAll;
}

} // namespace tiles
