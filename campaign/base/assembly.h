// The assembly area: the company stock handed out to the eighteen men of the stick and the two
// supply bags, by hand one unit at a time or by the auto-equip's rules. The screen is a form of
// its own; every handler is a plain function that reaches the running screen through
// `assemblyArea`.
#pragma once

#include "campaign/base/soldier_summary.h"
#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/list_box.h"
#include "engine/ui/memo.h"
#include "engine/util/containers.h"
#include "engine/util/gstring.h"
#include "model/scenario/inventory.h"
#include "model/scenario/mission.h"
#include "tactical/exchange.h"

#include <string>

// An item of the list: kind 0 a weapon kind (index 0..35), 1 an equipment kind (0..21); -1/-1
// none.
struct ListBoxType {
    i32 kind = -1;
    i32 index = -1;
};

constexpr i32 kAssemblyCategories = 8;
constexpr i32 kAssemblyMarks = 20; // 18 stick positions, then the two bags

// The category buttons' tops and bottoms (left 14, right 93).
extern const i32 assemblyCategoryTops[kAssemblyCategories];
extern const i32 assemblyCategoryBottoms[kAssemblyCategories];
// The weapon kinds each category view 4..9 lists, first and last.
extern const i32 assemblyCategoryFirstKind[kAssemblyCategories];
extern const i32 assemblyCategoryLastKind[kAssemblyCategories];

// The entry of "clips.gpk" that shows each weapon kind's clip; -1 for the explosives.
inline i32 ClipPictureIndex(i32 kind) {
    return ClipPictureEntry(kind);
}

// Hand moves: a soldier takes an item while its weight plus his load stays below this, a bag
// likewise.
constexpr i32 kSoldierHandLimit = 73;
constexpr i32 kBagHandLimit = 69;

// The auto-equip's tables.
extern const i32 AutoEquipQuantity[kEquipmentKinds];
extern const i32 AutoEquipExplosives[9];
extern const i32 AutoEquipMainWeapons[9];

// Main weapons (kinds 9..29) and side arms (5, 6) each stick position received by hand or by the
// auto-equip, for the run; a new campaign zeroes them.
extern i32 assemblyMainWeapons[kStickSize];
extern i32 assemblySideArms[kStickSize];

class AssArea : public GForm {
public:
    AssArea();
    ~AssArea() override;

    void Draw() override;
    void Run();

    // ---- list fillers (5.140) and item pictures
    static void FillSoldierItemList(AssArea* screen);
    static void FillBagItemList(AssArea* screen);
    static void FillPoolList(AssArea* screen);
    static void FillPoolEquipmentList(AssArea* screen);
    static void FillPoolCategoryList(AssArea* screen);
    static void RefillItemList(AssArea* screen, i32 view);
    static void BuildItemSprites(AssArea* screen);
    // The filler of the current view.
    static void FillCurrentView(AssArea* screen);

    // The stick rebuilt from the chosen places, with its portraits and summaries.
    static void BuildStick(AssArea* screen);

    // ---- handlers (each returns 0)
    static int OnSelectSoldier(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnSelectBag(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnSelectCategory(Control* control, u32 wParam, i32 lParam, u32 data);
    static void OnListSelect(GClipBoard* list, i32 line);
    static int OnListArrow(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnHoverExit(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnHoverAutoEquip(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnHoverCategory(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnHoverLoad(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnHoverSave(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnHoverNone(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnExit(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnKeyUp(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnLoad(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnSave(Control* control, u32 wParam, i32 lParam, u32 data);

    // ---- transfers (5.141)
    static int OnSoldierAdd(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnSoldierRemove(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnBagAdd(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnBagRemove(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnWeaponClipSwitch(Control* control, u32 wParam, i32 lParam, u32 data);
    static void Refresh(AssArea* screen);
    static void HideMarks(AssArea* screen);
    static void ShowAllAddMarks(AssArea* screen);

    // ---- auto-equip (5.142)
    static int AutoEquip(Control* control, u32 wParam, i32 lParam, u32 data);

    // ---- texts (5.144)
    static void DrawTexts(AssArea* screen);
    static void DrawItemInfo(AssArea* screen);
    static void DrawEquipModifyInfo(AssArea* screen);
    static void DrawSoldierInfo(AssArea* screen);

    // ---- members, in order
    RectRegion portraitRegions[kStickSize];
    RectRegion addMarks[kStickSize];
    RectRegion removeMarks[kStickSize];
    RectRegion bagRegions[kSupplyBags];
    RectRegion bagAddMarks[kSupplyBags];
    RectRegion bagRemoveMarks[kSupplyBags];
    GSpriteComponents plusMarks[kAssemblyMarks];
    GSpriteComponents minusMarks[kAssemblyMarks];
    RectRegion categoryButtons[kAssemblyCategories];
    RectRegion listArrows[2];
    RectRegion autoEquipButton;
    RectRegion exitButton;
    RectRegion weaponPictureArea;
    RectRegion clipPictureArea;
    RectRegion fileButtons[2];
    GSpriteComponents smallPortraits[kStickSize];
    GSpriteComponents largePortraits[kStickSize];
    GSpriteComponents itemPicture;
    GSpriteComponents ownSprites;
    GSpriteComponents clipPicture;
    GSpriteComponents fileButtonSprites;
    GListBox itemList;
    ListBoxType selectedItem;
    GODoubleLinkedList<ListBoxType> entryList;
    String equipmentNames[kEquipmentKinds];
    String weaponNames[kWeaponKinds];
    SoldierSummary summaries[kStickSize];
    u8 done = 0;
    u8 exitHover = 0;
    u8 autoEquipHover = 0;
    u8 moveWeapons = 1;
    i8 fileButtonHover = -1;
    i8 selectedSoldier = -1;
    i8 selectedBag = -1;
    String hints[20];
    GMemo* paneMemo = nullptr;
    String paneTexts[5];
    i32 hintIndex = -1;
    i8 listMode = 2;

    // The soldier pane's texts, kept until the selection, the view or the Mission changes.
    struct PaneCache {
        i32 position = -1;
        i32 view = -1;
        const Mission* mission = nullptr;
        std::string nameLine;
        std::string skills;
        std::string languages;
        bool read = false;
    } pane;
};

extern AssArea* assemblyArea;

void RunAssemblyArea();
void ResetAssemblyAreaState();
