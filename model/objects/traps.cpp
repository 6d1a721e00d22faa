/*
 * Holds the flag for a trap that was set off, the saved form of trap markers and the roll for
 * noticing one. Save and Load must keep the same order: the sprite part first, then the 32-bit
 * kind.
 */
#include "model/objects/traps.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/living_object.h"
#include "model/scenario/scenario.h"

#include <cstdlib>

u8 trapTriggered = 0;

u8 IsTrapTriggered() {
    return trapTriggered;
}

void SetTrapTriggered(u8 value) {
    trapTriggered = value;
}

bool TrapMarker::Save(ByteWriter& out) {
    SpriteObject::Save(out);
    out.U32(trapKind);
    return true;
}

bool TrapMarker::Load(ByteReader& in) {
    if (!SpriteObject::Load(in)) {
        return false;
    }
    // Read into a local first, so input that ends early leaves trapKind as it was.
    const u32 kind = in.U32();
    if (in.Failed()) {
        return false;
    }
    trapKind = kind;
    return true;
}

bool SpotTrap(LivingObject* soldier, TrapMarker* trap) {
    if (!soldier || !trap) {
        return false;
    }
    if (std::abs(soldier->tileX - trap->tileX) >= 2 ||
        std::abs(soldier->tileY - trap->tileY) >= 2) {
        return false;
    }
    Object* holder = trap->GetContainer();
    const Cell* cell = holder && holder->IsCell() ? static_cast<Cell*>(holder) : nullptr;
    // A trap not held by a cell is looked up by its tile. If that finds none either, visibility
    // and chance are 0, and no draw from 0 up passes.
    if (!cell && currentScenario && currentScenario->tileMap) {
        cell = currentScenario->tileMap->GetCell(trap->tileX, trap->tileY);
    }
    const double visibility = cell ? cell->Visibility() : 0;
    const double chance = 0.01 * visibility * (soldier->GetRating1() + soldier->GetRating2());
    if (!(static_cast<double>(mainSystem.Random(62)) < chance)) {
        return false;
    }
    if (currentScenario) {
        currentScenario->activeObjectsList.Add(trap);
    }
    return true;
}
