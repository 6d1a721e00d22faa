// The mini-map in the bottom right corner: the whole map at one pixel per cell, the view's
// rectangle and a cross for every object shown, clicked and dragged to move the view.
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "model/objects/living_object.h"
#include "model/objects/scenery.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "tactical/info_bar.h"
#include "tactical/world.h"

namespace {

// Palette indexes of the crosses.
constexpr u8 kViewColour = 1;
constexpr u8 kGroundColour = 16;
constexpr u8 kBagColour = 218;
constexpr u8 kUsColour = 252;
constexpr u8 kGermanColour = 215;
constexpr u8 kFrenchColour = 221;
constexpr u8 kCurrentColour = 248;

// Draws five pixels: the object's own cell and its four neighbours. On column 0 or row 0 one arm
// falls a pixel outside the map's area, since only negative tiles are turned away.
void Cross(const Object* object, u8 colour) {
    const i32 x = object->GetTileX();
    const i32 y = object->GetTileY();
    // Objects off the map (carried, in Limbo) have no cross.
    if (x < 0 || y < 0) {
        return;
    }
    const i32 px = kMiniMapX + x;
    const i32 py = kMiniMapY + y;
    screen8.SetColorIndex(colour);
    screen8.PutPixel8(px, py);
    screen8.PutPixel8(px - 1, py);
    screen8.PutPixel8(px + 1, py);
    screen8.PutPixel8(px, py - 1);
    screen8.PutPixel8(px, py + 1);
}

bool Shown(const Object* object) {
    return object->IsVisible() || revealAll;
}

// In a two-player game each player sees every unit of his own side.
bool LocalSideIs(i16 side) {
    if (!IsTwoPlayerGame()) {
        return false;
    }
    // Any localPlayer other than 1 reads entry 0, so an unset index still stays inside the array.
    return netPlayers[localPlayer == 1 ? 1 : 0].side == side;
}

// The frame holds left, top, right and bottom in that order, and its edges count as inside.
bool InFrame(const i32* frame, i32 px, i32 py) {
    return px >= frame[0] && px <= frame[2] && py >= frame[1] && py <= frame[3];
}

} // namespace

// Later crosses cover earlier ones, so the order of the loops decides what shows in a shared cell:
// objects on the ground, then US, German and French units, and the current player last so that no
// other cross hides him.
void World::DrawMiniMap() {
    if (!miniMapShown || tmaps.count == 0 || !currentScenario) {
        return;
    }
    if (Sprite* picture = tmaps.GetSprite(0)) {
        picture->Draw();
    }
    screen8.SetColorIndex(kViewColour);
    screen8.Rectangle(RECT{miniMapView[0], miniMapView[1], miniMapView[2], miniMapView[3]});
    Scenario& s = *currentScenario;
    for (Object* o : s.tmapObjectsList) {
        if (o && Shown(o)) {
            Cross(o, o->IsEquipmentBag() ? kBagColour : kGroundColour);
        }
    }
    for (StaticObject* o : s.staticObjectsList) {
        if (o && Shown(o)) {
            Cross(o, kGroundColour);
        }
    }
    // Lets the local side's units through even where Shown refuses them; the French list below has
    // no such exception.
    const bool usSide = LocalSideIs(0);
    for (Object* o : s.usObjectsList) {
        if (o && (Shown(o) || usSide)) {
            Cross(o, kUsColour);
        }
    }
    const bool germanSide = LocalSideIs(1);
    for (Object* o : s.germanObjectsList) {
        if (o && (Shown(o) || germanSide)) {
            Cross(o, kGermanColour);
        }
    }
    for (Object* o : s.frenchObjectsList) {
        if (o && Shown(o)) {
            Cross(o, kFrenchColour);
        }
    }
    if (currentPlayer && Shown(currentPlayer)) {
        Cross(currentPlayer, kCurrentColour);
    }
}

// Turns a mini-map point into the view's top left cell and moves the rectangle, the tiles and the
// sprites together. A click at (610, 400) gives column 87, cut to 80, and row 36.
void World::MoveViewFromMiniMap(i32 px, i32 py) {
    const bool barShown = infoBar && infoBar->IsEnabled();
    i32 column = px - 523;
    column = column < 0 ? 0 : (column > 80 ? 80 : column);
    i32 row = py - 364;
    // With the info bar hidden the view is taller, so the last row it may start on is smaller.
    const i32 lastRow = barShown ? 77 : 74;
    row = row < 0 ? 0 : (row > lastRow ? lastRow : row);
    miniMapView[0] = column + kMiniMapX;
    miniMapView[1] = row + kMiniMapY;
    miniMapView[2] = column + 532;
    miniMapView[3] = row + (barShown ? 369 : 371);
    if (!currentScenario) {
        return;
    }
    TileRenderer& tiles = currentScenario->tileRenderer;
    tiles.ScrollToTile(column, row);
    // The offset is the scroll position negated. The sprites must get the same one, or they would
    // shift against the tiles.
    viewX = -tiles.GetScrollX();
    viewY = -tiles.GetScrollY();
    currentScenario->spriteRenderer.SetView(viewX, viewY);
}

int World::OnLButtonDown() {
    const i32 px = mainSystem.mouseX;
    const i32 py = mainSystem.mouseY;
    if (InFrame(miniMapFrame, px, py) && miniMapShown) {
        MoveViewFromMiniMap(px, py);
    }
    // Raised wherever the press lands, so a drag that starts outside the frame moves the view once
    // it enters it.
    miniMapDrag = 1;
    return 0;
}

int World::OnMouseMove() {
    const i32 px = mainSystem.mouseX;
    const i32 py = mainSystem.mouseY;
    if (miniMapDrag == 1 && miniMapShown && InFrame(miniMapFrame, px, py)) {
        MoveViewFromMiniMap(px, py);
    }
    return 0;
}

int World::EndMiniMapDrag() {
    miniMapDrag = 0;
    return 0;
}

// The thunks are the form without an object: they forward to the global world, ignore their
// arguments and return 0 while no world exists.
int World::OnLButtonDownThunk(u32, i32) {
    return world ? world->OnLButtonDown() : 0;
}

int World::OnMouseMoveThunk(u32, i32) {
    return world ? world->OnMouseMove() : 0;
}

int World::EndMiniMapDragThunk(u32, i32) {
    return world ? world->EndMiniMapDrag() : 0;
}
