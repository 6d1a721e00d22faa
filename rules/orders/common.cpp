/*
 * Shared helpers of the order handlers: they read the clicked cell, the acting soldier and his
 * enemies from the global world, scenario and player, and switch the map's right click on and off.
 * The getters answer null when something is absent, so handlers test the result before use. A
 * handler first asks Cancelled, then takes the right click away while its order plays, and calls
 * GiveControlBack when nothing was ordered.
 */
#include "engine/display/mouse_cursor.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/living_object.h"
#include "model/objects/soldier.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "platform/win32.h"
#include "rules/orders/orders_internal.h"
#include "tactical/world.h"

namespace orders {

bool LocalTurn() {
    return world && world->IsLocalPlayersTurn();
}

i32 PointerShapeNow() {
    return mouseCursor ? mouseCursor->GetShape() : -1;
}

void InstallRightClick() {
    if (world) {
        world->mapPanel.SetHandler(WM_RBUTTONUP, &World::OnRButtonUpThunk);
    }
}

void RemoveRightClick() {
    if (world) {
        world->mapPanel.SetHandler(WM_RBUTTONUP, nullptr);
    }
}

// Does nothing during the other side's turn, so an order that ends then cannot unlock the local
// mouse.
void GiveControlBack() {
    if (LocalTurn()) {
        InstallRightClick();
        SetMouseModeDefault();
    }
}

// A true answer has already given control back; the caller only has to return.
bool Cancelled() {
    if (PointerShapeNow() != PointerShape::kNotPossible) {
        return false;
    }
    GiveControlBack();
    return true;
}

Cell* HoveredCell() {
    if (!world || !currentScenario || !currentScenario->tileMap) {
        return nullptr;
    }
    return currentScenario->tileMap->GetCell(world->hoveredX, world->hoveredY);
}

GPDoubleLinkedList<Object>& EnemyList(LivingObject* mover) {
    Scenario* scenario = currentScenario;
    // In a two-player game character numbers from 24 up belong to the German side, whose enemies
    // are the US objects.
    if (IsTwoPlayerGame() && mover && mover->GetCharacterNumber() >= 24) {
        return scenario->usObjectsList;
    }
    return scenario->germanObjectsList;
}

Soldier* CurrentSoldier() {
    return currentPlayer && currentPlayer->IsSoldier() ? static_cast<Soldier*>(currentPlayer)
                                                       : nullptr;
}

Soldier* FirstSoldierIn(Cell* cell, const LivingObject* skip, bool (*accept)(Soldier*)) {
    if (!cell) {
        return nullptr;
    }
    for (Object* object : cell->contents) {
        if (!object || !object->IsSoldier() || object == skip) {
            continue;
        }
        Soldier* soldier = static_cast<Soldier*>(object);
        if (!accept || accept(soldier)) {
            return soldier;
        }
    }
    return nullptr;
}

} // namespace orders
