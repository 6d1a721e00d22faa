// The tactical info bar: the 640 x 128 strip under the map panel that shows one living object in
// one of five views (main, weapons, soldier, squad, equipment) and carries the hot spots that end
// the turn, continue a move, open the headquarters map and the encyclopedia, and switch views.
// It composes its pictures on a private surface when its view is refreshed and copies that
// surface to the screen every frame; its texts are drawn in the screen's text stage.
#pragma once

#include "engine/display/sprite.h"
#include "engine/ui/list_box.h"
#include "engine/ui/regions.h"
#include "engine/util/containers.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"
#include "model/objects/soldier_record.h"

class GGraphPrimitive;
class LivingObject;
class LettersOrders;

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
constexpr i32 kInfoBarLabels = 53;
constexpr i32 kSquadSlots = 18;
constexpr i32 kWoundMapWidth = 70;
constexpr i32 kWoundMapHeight = 82;

// One equipment kind's name and description (the equipment view).
struct EquipDesc {
    String name;
    GLabel description;
};

class CombatInfoBar;
using ViewRoutine = void (*)(CombatInfoBar* bar);

class CombatInfoBar : public Panel {
public:
    CombatInfoBar();
    ~CombatInfoBar() override;
    CombatInfoBar(const CombatInfoBar&) = delete;
    CombatInfoBar& operator=(const CombatInfoBar&) = delete;

    // Switches the view and composes it for the shown object; a value outside 0..4 builds
    // nothing.
    void SetMode(i8 newMode);
    // Shows the object in the current view (rebuilt).
    void SetObject(LivingObject* object);
    // Copies the composed picture to the screen while the bar is enabled.
    void Draw() override;
    int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) override;
    // The view's composer and texts.
    void RefreshView() {
        if (refreshView) {
            refreshView(this);
        }
    }
    void DrawViewText() {
        if (drawViewText) {
            drawViewText(this);
        }
    }
    // Offers (or withdraws) the two spots, enabling the spot in the main view.
    void OfferContinueMove(bool offered);
    void OfferEndTurn(bool offered);
    // The object id of the selected list line; 0xFFFF without a line.
    u16 SelectedEntry() const;
    // Draws the portrait or emblem of the shown object at (x, y) on the bar surface and sets the
    // caption (the surface must be locked).
    void LoadPortrait(i32 characterNumber, i32 x, i32 y);
    // Places a hot spot of the current view as a child of the bar.
    void PlaceSpot(i32 index, const RECT& rect, u32 msg, int (*handler)(Control*, u32, i32, u32));

    LivingObject* shown = nullptr;
    GSpriteComponents* sprites = nullptr; // the view's pack, kept open while the bar lives
    GGraphPrimitive* barSurface = nullptr;
    GListBox* itemList = nullptr;
    EquipDesc equipDescs[22];
    RectRegion hotSpots[kInfoBarHotSpots];
    i32 mode = InfoBarMode::kMain;
    u8 readyWeaponArmed = 0;
    u16 weaponInHandId = 0xFFFF;
    String weaponName;
    LivingObject* squad[kSquadSlots] = {};
    i32 hoveredSquadSlot = -1;
    GODoubleLinkedList<int> entryIds;
    i32 hoveredBodyPart = -1;
    u8 continueMoveOffered = 0;
    u8 endTurnOffered = 1;
    ViewRoutine refreshView = nullptr;
    ViewRoutine drawView = nullptr;
    ViewRoutine drawViewText = nullptr;
};

// The bar of the running tactical screen; null when none.
extern CombatInfoBar* infoBar;

// Module texts and pictures shared by the views.
extern String infoBarLabels[kInfoBarLabels];
extern String soldierInfoTexts[5];
extern String bodyPartNames[48];
extern String portraitCaption;
extern SoldierRecord portraitRecord;
extern GGraphPrimitive* woundRegionMap;

// The views' frames, composers and texts.
void InfoBarFrameMain(CombatInfoBar* bar);
void InfoBarSetupMain(CombatInfoBar* bar);
void InfoBarDrawMain(CombatInfoBar* bar);
void InfoBarFrameWeapons(CombatInfoBar* bar);
void InfoBarSetupWeapons(CombatInfoBar* bar);
void InfoBarDrawWeapons(CombatInfoBar* bar);
void InfoBarFrameEquipment(CombatInfoBar* bar);
void InfoBarSetupEquipment(CombatInfoBar* bar);
void InfoBarDrawEquipment(CombatInfoBar* bar);
void InfoBarFrameSoldier(CombatInfoBar* bar);
void InfoBarSetupSoldier(CombatInfoBar* bar);
void InfoBarDrawSoldier(CombatInfoBar* bar);
void InfoBarFrameSquad(CombatInfoBar* bar);
void InfoBarSetupSquad(CombatInfoBar* bar);
void InfoBarDrawSquad(CombatInfoBar* bar);
void InfoBarBlit(CombatInfoBar* bar);
void InfoBarListSelectNone(GClipBoard* list, i32 line);

// The hot spots' handlers.
int InfoBarToSoldierBar(Control* control, u32 wParam, i32 lParam, u32 data);
int InfoBarToWeaponBar(Control* control, u32 wParam, i32 lParam, u32 data);
int InfoBarToEquipmentBar(Control* control, u32 wParam, i32 lParam, u32 data);
int InfoBarToSquadBar(Control* control, u32 wParam, i32 lParam, u32 data);
int InfoBarContinueMove(Control* control, u32 wParam, i32 lParam, u32 data);
int InfoBarEndTurn(Control* control, u32 wParam, i32 lParam, u32 data);
int InfoBarOpenMap(Control* control, u32 wParam, i32 lParam, u32 data);
int InfoBarBackToMain(Control* control, u32 wParam, i32 lParam, u32 data);
int InfoBarOpenEncyclopedia(Control* control, u32 wParam, i32 lParam, u32 data);
int InfoBarHoverNone(Control* control, u32 wParam, i32 lParam, u32 data);
int InfoBarSquadSlotHover(Control* control, u32 wParam, i32 lParam, u32 data);
int InfoBarWoundMapHover(Control* control, u32 wParam, i32 lParam, u32 data);

// The exposure icon (entry 5..14 of "infobar.gpk") for a cell's visibility percent.
i32 ExposureIconEntry(i32 visibility);
// The gauges' tops (bottom 111; a top past it draws nothing).
i32 HealthGaugeTop(i32 health);
i32 RationGaugeTop(float minutes);
i32 MoraleGaugeTop(i32 morale);
// The state word (a label number) and the squad outline colour of a unit.
i32 UnitStateLabel(const LivingObject* unit);
u8 UnitStateColour(const LivingObject* unit);
// The soldier sheet's skills and languages texts.
String SkillsText(const LivingObject* unit);
String LanguagesText(const LivingObject* unit);

// The headquarters map, run modally by the bar's map spot; it removes the top entry of the screen
// stack when it closes. Filled by the campaign screens; a stand-in pops and returns without one.
extern void (*runHeadquartersMap)();

// The end-of-primary-mission message (time ran out, or a primary act completed) and the map key;
// both modal in true colour.
void RunEndPrimary(bool timeRanOut = false);
void RunMapKey();
