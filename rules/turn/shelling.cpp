// Random shelling: a soldier who steps on a shelling event calls it down, and from then on one
// shell falls on a random cell at the end of each round, explodes with the full effect of its
// explosive type, centres the view on the impact and, on even ground, leaves a crater drawn into
// the ground layer.
#include "engine/app/main_system.h"
#include "engine/display/animation.h"
#include "engine/display/gef.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/living_rules.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "rules/turn/turn_rules.h"

#include <algorithm>
#include <array>

namespace {

// The explosive type of the shells (36 or 37) and the impacts still to fall. They belong to no
// map: a change of map keeps them.
i32 shellType = 0;
i32 impactsLeft = 0;

// The impact area: every neighbour of an impact cell lies on a 100 x 88 map.
constexpr i32 kImpactFirstColumn = 10;
constexpr i32 kImpactColumns = 81;
constexpr i32 kImpactFirstRow = 8;
constexpr i32 kImpactRows = 71;
// Only the first entries of ground class 3 decide an impact cell's class; its first entries
// form the subgroup of the second class-3 crater.
constexpr i32 kClass3Deciding = 7;
constexpr i32 kClass3Subgroup = 15;

// The ground classes by tile type of the tile set: ploughland, farmyard earth, meadow, rough
// pasture.
constexpr u16 kClass0[16] = {742, 743, 744,  745,  746,  747,  748,  749,
                             750, 751, 1945, 1946, 1947, 1948, 1949, 1950};
constexpr u16 kClass1[5] = {690, 691, 692, 693, 694};
constexpr u16 kClass2[7] = {1, 2, 3, 4, 5, 6, 7};
constexpr u16 kClass3[26] = {320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332,
                             333, 334, 335, 336, 337, 338, 339, 340, 341, 342, 343, 344, 345};
const u16* const kClasses[4] = {kClass0, kClass1, kClass2, kClass3};

// The five crater sets of the tile set (variants 0, 1, 2, 4, 5), 18 tiles each from here: the
// eight neighbours by direction and the impact cell, twice.
constexpr u16 kCraterFirst = 4480;
constexpr i32 kCraterSets = 5;
constexpr auto kCraterTiles = [] {
    std::array<std::array<u16, kCraterSetSize>, kCraterSets> sets{};
    for (i32 s = 0; s < kCraterSets; ++s) {
        for (i32 e = 0; e < kCraterSetSize; ++e) {
            sets[s][e] = static_cast<u16>(kCraterFirst + s * kCraterSetSize + e);
        }
    }
    return sets;
}();

bool InList(u16 tile, const u16* list, i32 count) {
    return std::find(list, list + count, tile) != list + count;
}

i32 CraterSetIndex(i32 variant) {
    switch (variant) {
    case 0:
    case 1:
    case 2:
        return variant;
    case 4:
        return 3;
    case 5:
        return 4;
    default:
        return -1;
    }
}

} // namespace

const u16* GroundClassTiles(i32 groundClass) {
    return groundClass >= 0 && groundClass < 4 ? kClasses[groundClass] : nullptr;
}

const u16* CraterSet(i32 variant) {
    const i32 set = CraterSetIndex(variant);
    return set < 0 ? nullptr : kCraterTiles[set].data();
}

void SetBombardment(i32 explosiveType, i32 impacts) {
    shellType = explosiveType;
    impactsLeft = impacts;
}

void ResetBombardment() {
    shellType = 0;
    impactsLeft = 0;
}

i32 BombardmentType() {
    return shellType;
}

i32 BombardmentImpactsLeft() {
    return impactsLeft;
}

Cell* RandomBombardCell() {
    const i32 x = kImpactFirstColumn + static_cast<i32>(mainSystem.Random(kImpactColumns));
    const i32 y = kImpactFirstRow + static_cast<i32>(mainSystem.Random(kImpactRows));
    Scenario* scenario = currentScenario;
    return scenario && scenario->tileMap ? scenario->tileMap->GetCell(x, y) : nullptr;
}

i32 ClassifyTile(Cell* cell) {
    if (!cell) {
        return -1;
    }
    for (i32 c = 0; c < 4; ++c) {
        const i32 count = c == 3 ? kClass3Deciding : kGroundClassSizes[c];
        if (InList(cell->tileType, kClasses[c], count)) {
            return c;
        }
    }
    return -1;
}

i32 ChooseCraterVariant(Cell* cell, i32 groundClass) {
    if (!cell || groundClass < 0 || groundClass > 3) {
        return -1;
    }
    TileMap* map = cell->GetMap();
    if (!map) {
        return -1;
    }
    bool subgroup = true;
    for (i32 d = 0; d < 8; ++d) {
        Cell* neighbour = map->FindDest(cell, d);
        if (!neighbour ||
            !InList(neighbour->tileType, kClasses[groundClass], kGroundClassSizes[groundClass])) {
            return -1; // no crater where the ground is mixed
        }
        subgroup = subgroup && InList(neighbour->tileType, kClass3, kClass3Subgroup);
    }
    if (groundClass < 3) {
        return groundClass;
    }
    return subgroup ? 5 : 4;
}

void SpawnExplosion(Cell* cell, i32 variant) {
    if (!cell) {
        return;
    }
    const i32 x = cell->GetTileX();
    const i32 y = cell->GetTileY();
    ScenarioHost& host = Host();
    if (Gef* image = host.GetEffectFrames(shellType == 36 ? 0 : 4)) {
        auto* effect = new FixedAnimation();
        effect->SetImage(image);
        effect->Init(image->GetFrameCount(), 1);
        effect->SetDelay(1);
        effect->SetSurface(host.GetMapSurface());
        effect->SetClipRect(0, 0, 639, 351);
        effect->SetWorld(host.GetMapView());
        effect->SetMapPosition(32 * x - 32, 32 * y - 44);
        host.AddEffect(effect);
    }
    host.ScrollTo(x - 10, y - 6);
    host.PlaySound(HostSound::Blast, shellType == 36 ? 35 : 36);

    const u16* set = CraterSet(variant);
    Scenario* scenario = currentScenario;
    TileMap* map = cell->GetMap();
    if (!set || !scenario || !map) {
        return;
    }
    TileRenderer& tiles = scenario->tileRenderer;
    tiles.SetTile(x, y, 0, mainSystem.Random(2) == 1 ? set[17] : set[8]);
    for (i32 d = 0; d < 8; ++d) {
        const bool second = mainSystem.Random(2) == 1;
        if (Cell* neighbour = map->FindDest(cell, d)) {
            tiles.SetTile(neighbour->GetTileX(), neighbour->GetTileY(), 0,
                          second ? set[d + 9] : set[d]);
        }
    }
}

void BombardOnce() {
    if (impactsLeft <= 0) {
        return;
    }
    Cell* cell = RandomBombardCell();
    if (cell) {
        const i32 variant = ChooseCraterVariant(cell, ClassifyTile(cell));
        Combat::ExplodeWeaponType(cell, static_cast<u8>(shellType));
        SpawnExplosion(cell, variant);
    }
    // An impact off a smaller map falls with no effect.
    impactsLeft -= 1;
}
