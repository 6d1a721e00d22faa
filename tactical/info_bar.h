// The tactical info bar: the 640 x 128 strip under the map panel that shows one living object and
// carries the end-turn and continue-move spots. It composes its picture on a private surface
// when its view is refreshed and copies that surface to the screen every frame; its texts are
// drawn in the screen's text stage.
//
// Stand-in until the five views exist: every view shows the main view's plate ("infobar.gpk"
// entry 0), the lit continue-move and end-turn lamps while they are offered, and the campaign
// clock. The interface is the bar's whole one, so the code that drives it stays as it is.
#pragma once

#include "engine/display/sprite.h"
#include "engine/ui/regions.h"
#include "engine/util/types.h"

class GGraphPrimitive;
class LivingObject;

// The views of the bar.
namespace InfoBarMode {
constexpr i32 kMain = 0;
constexpr i32 kWeapons = 1;
constexpr i32 kSoldier = 2;
constexpr i32 kSquad = 3;
constexpr i32 kEquipment = 4;
} // namespace InfoBarMode

// Hot spots of the main view the other code enables and disables.
constexpr i32 kContinueMoveSpot = 4;
constexpr i32 kEndTurnSpot = 5;
constexpr i32 kInfoBarHotSpots = 20;
constexpr i32 kInfoBarTop = 352;

class CombatInfoBar : public Panel {
public:
    using ViewRoutine = void (CombatInfoBar::*)();

    CombatInfoBar();
    ~CombatInfoBar() override;

    // Switches the view and composes it for the shown object.
    void SetMode(i8 newMode);
    // Shows the object in the current view (rebuilt).
    void SetObject(LivingObject* object);
    // Copies the composed picture to the screen while the bar is enabled.
    void Draw() override;
    // The view's composer, copier and texts; the bar's own for every view.
    void RefreshView() {
        if (refreshView) {
            (this->*refreshView)();
        }
    }
    void DrawViewText() {
        if (drawViewText) {
            (this->*drawViewText)();
        }
    }
    // Offers (or withdraws) the two spots, enabling the spot in the main view.
    void OfferContinueMove(bool offered);
    void OfferEndTurn(bool offered);
    // The object id of the selected list line; none in the stand-in.
    u16 SelectedEntry() const { return 0xFFFF; }

    void SetupMain();
    void Blit();
    void DrawMainText();

    LivingObject* shown = nullptr;
    GSpriteComponents* sprites = nullptr;
    GGraphPrimitive* barSurface = nullptr;
    RectRegion hotSpots[kInfoBarHotSpots];
    i32 mode = InfoBarMode::kMain;
    u8 readyWeaponArmed = 0;
    u16 weaponInHandId = 0xFFFF;
    LivingObject* squad[18] = {};
    i32 hoveredSquadSlot = -1;
    i32 hoveredBodyPart = -1;
    u8 continueMoveOffered = 0;
    u8 endTurnOffered = 1;
    ViewRoutine refreshView = nullptr;
    ViewRoutine drawView = nullptr;
    ViewRoutine drawViewText = nullptr;
};

// The bar of the running tactical screen; null when none.
extern CombatInfoBar* infoBar;

// The bar's map spot and the map-key screen run modally from the bar and the keys; stand-ins
// return at once.
void RunEndPrimary();
void RunMapKey();
