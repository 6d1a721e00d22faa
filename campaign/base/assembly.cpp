// The assembly area's screen: its construction, the item list's views, the selections, hovers,
// keys, the Load and Save buttons and the picture drawn each frame.
#include "campaign/base/assembly.h"

#include "campaign/base/base.h"
#include "campaign/base/base_rooms.h"
#include "campaign/saves/screen_saves.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/util/log.h"
#include "tactical/info_bar_common.h"

const i32 assemblyCategoryTops[kAssemblyCategories] = {125, 168, 212, 255, 298, 342, 385, 428};
const i32 assemblyCategoryBottoms[kAssemblyCategories] = {164, 207, 251, 294, 336, 380, 424, 467};
// Views 2 and 3 list by other rules; their entries are unused.
const i32 assemblyCategoryFirstKind[kAssemblyCategories] = {0, 0, 11, 7, 0, 23, 27, 30};
// Indexed by view minus 2: view 6 is category 4 and lists kinds 0..6. FillPoolCategoryList reads
// these only for categories 2..7.
const i32 assemblyCategoryLastKind[kAssemblyCategories] = {35, -1, 22, 10, 6, 26, 29, 35};

i32 assemblyMainWeapons[kStickSize] = {};
i32 assemblySideArms[kStickSize] = {};
AssArea* assemblyArea = nullptr;

namespace {

// The weapon and clip areas serve twice: as hot spots, and as the yellow frame Draw puts round
// whichever of the two is to be moved.
constexpr RECT kWeaponArea = {114, 239, 292, 380};
constexpr RECT kClipArea = {175, 393, 231, 453};
constexpr RECT kAutoEquip = {452, 423, 530, 466};
constexpr RECT kLoadButton = {374, 423, 409, 458};
constexpr RECT kSaveButton = {413, 423, 448, 458};
constexpr RECT kExitButton = {545, 423, 630, 466};
constexpr RECT kBagRects[kSupplyBags] = {{496, 115, 537, 167}, {566, 115, 607, 167}};
constexpr RECT kBagAddRects[kSupplyBags] = {{553, 115, 564, 133}, {623, 115, 634, 133}};
constexpr RECT kBagRemoveRects[kSupplyBags] = {{553, 134, 564, 152}, {623, 134, 634, 152}};

const char* Stills(const char* name) {
    return InfoBarPath(name, kPathStills);
}

void Setup(RectRegion& region, GGraphPrimitive* target, const RECT& rect, u32 data,
           ControlHandler up, ControlHandler move) {
    // `data` comes back to the handler as control->userData, which is how one function serves all
    // the regions of a row. A null handler leaves that message unregistered on the region.
    region.SetSurface(target);
    region.SetRect(rect);
    region.SetUserData(data);
    if (up) {
        region.SetHandler(WM_LBUTTONUP, up);
    }
    if (move) {
        region.SetHandler(WM_MOUSEMOVE, move);
    }
}

void Place(GSpriteComponents& set, i32 index, i32 x, i32 y) {
    // An entry the set does not hold is passed over, here and in DrawEntry, so a missing picture
    // does not stop the screen.
    if (Sprite* sprite = set.GetSprite(index)) {
        sprite->SetX(x);
        sprite->SetY(y);
    }
}

void DrawEntry(const GSpriteComponents& set, i32 index) {
    if (Sprite* sprite = set.GetSprite(index)) {
        sprite->Draw();
    }
}

// Adds a line and its entry at the front of the list.
void AddItem(AssArea* screen, i32 kind, i32 index) {
    const String& name = kind == 0 ? screen->weaponNames[index] : screen->equipmentNames[index];
    // The list box holds only text, so entryList keeps the matching kind and index. Both must
    // change together: BuildItemSprites finds the selected item by counting entries up to the
    // selected line.
    screen->itemList.AddLine(name);
    screen->entryList.Add(new ListBoxType{kind, index});
}

void ClearList(AssArea* screen) {
    screen->itemList.Clear();
    screen->entryList.Flush();
}

// Equipment kinds with a count above 0, then weapon kinds with weapons or clips.
void FillFromInventory(AssArea* screen, const Inventory* held) {
    // A null inventory gives an empty list, not an early return, so the pictures of the item shown
    // before are still cleared below.
    ClearList(screen);
    if (held) {
        for (i32 e = 0; e < kEquipmentKinds; ++e) {
            if (held->equipmentCount[e] > 0) {
                AddItem(screen, 1, e);
            }
        }
        for (i32 k = 0; k < kWeaponKinds; ++k) {
            if (held->weaponCount[k] > 0 || held->clipCount[k] != 0) {
                AddItem(screen, 0, k);
            }
        }
    }
    AssArea::BuildItemSprites(screen);
    AssArea::Refresh(screen);
}

// Two steps: stick position to roster place through mission->chosen, then place to kit. Null means
// no Mission, a position outside the stick, or one left at -1 by BuildStick; OnSelectSoldier uses
// that as its test for an empty position.
Inventory* SoldierKit(i32 position) {
    Mission* mission = currentMission;
    if (!mission || position < 0 || position >= kStickSize) {
        return nullptr;
    }
    const i32 slot = mission->chosen[position];
    return slot >= 0 && slot < kRosterPlaces ? &mission->slots[slot].kit : nullptr;
}

Inventory* Stock() {
    return currentMission ? &currentMission->companyStock : nullptr;
}

} // namespace

// ---- construction

AssArea::AssArea() {
    // Set before any region gets its handlers, since they find the screen only through this
    // pointer.
    assemblyArea = this;
    // Step 1 (the members) is the class's own initialisation.
    controlList.Clear();
    // One surface is picked by colour depth and given to all regions and sprites below; the frame
    // is drawn, locked and flipped on that same one.
    GGraphPrimitive* target = no24BitMode ? &screen16 : &screen24;
    SetSurface(target);
    SetRect(0, 0, 639, 479);
    SetImageRect(0, 0, 639, 479);
    SetHandler(WM_KEYUP, OnKeyUp);
    SetHandler(WM_MOUSEMOVE, OnHoverNone);
    SetViewOrigin(0, 0);
    LoadBackground(Stills("assembly.gef"));
    controlList.Add(this);

    for (i32 p = 0; p < kStickSize; ++p) {
        // Two rows of nine, 70 pixels apart. Position 10 is column 1 of the second row: portrait
        // from (76, 60) to (117, 112), add mark from x 133 at y 60, remove mark below it at y 79.
        const i32 c = p % 9;
        const i32 y = p < 9 ? 5 : 60;
        Setup(portraitRegions[p], target, RECT{6 + 70 * c, y, 47 + 70 * c, y + 52},
              static_cast<u32>(p), OnSelectSoldier, nullptr);
        Setup(addMarks[p], target, RECT{63 + 70 * c, y, 74 + 70 * c, y + 18}, static_cast<u32>(p),
              OnSoldierAdd, nullptr);
        Setup(removeMarks[p], target, RECT{63 + 70 * c, y + 19, 74 + 70 * c, y + 37},
              static_cast<u32>(p), OnSoldierRemove, nullptr);
    }
    for (i32 b = 0; b < kSupplyBags; ++b) {
        Setup(bagRegions[b], target, kBagRects[b], static_cast<u32>(b), OnSelectBag, nullptr);
        Setup(bagAddMarks[b], target, kBagAddRects[b], static_cast<u32>(b), OnBagAdd, nullptr);
        Setup(bagRemoveMarks[b], target, kBagRemoveRects[b], static_cast<u32>(b), OnBagRemove,
              nullptr);
    }
    for (i32 i = 0; i < kAssemblyCategories; ++i) {
        Setup(categoryButtons[i], target,
              RECT{14, assemblyCategoryTops[i], 93, assemblyCategoryBottoms[i]},
              static_cast<u32>(i), OnSelectCategory, OnHoverCategory);
    }
    // The user data tells OnListArrow the direction: 0 goes up a line, 1 goes down.
    Setup(listArrows[0], target, RECT{249, 391, 265, 419}, 0, OnListArrow, nullptr);
    Setup(listArrows[1], target, RECT{278, 391, 293, 419}, 1, OnListArrow, nullptr);
    Setup(autoEquipButton, target, kAutoEquip, 0, AutoEquip, OnHoverAutoEquip);
    Setup(exitButton, target, kExitButton, 0, OnExit, OnHoverExit);
    // The user data, 1 for the weapon and 0 for the clip, follows moveWeapons, where 0 makes Draw
    // frame the clip area.
    Setup(weaponPictureArea, target, kWeaponArea, 1, OnWeaponClipSwitch, nullptr);
    Setup(clipPictureArea, target, kClipArea, 0, OnWeaponClipSwitch, nullptr);
    Setup(fileButtons[0], target, kLoadButton, 0, OnLoad, OnHoverLoad);
    Setup(fileButtons[1], target, kSaveButton, 1, OnSave, OnHoverSave);
    for (i32 p = 0; p < kStickSize; ++p) {
        AddControl(&portraitRegions[p]);
        AddControl(&addMarks[p]);
        AddControl(&removeMarks[p]);
    }
    for (i32 b = 0; b < kSupplyBags; ++b) {
        AddControl(&bagRegions[b]);
        AddControl(&bagAddMarks[b]);
        AddControl(&bagRemoveMarks[b]);
    }
    for (RectRegion& button : categoryButtons) {
        AddControl(&button);
    }
    AddControl(&listArrows[0]);
    AddControl(&listArrows[1]);
    AddControl(&weaponPictureArea);
    AddControl(&clipPictureArea);
    AddControl(&autoEquipButton);
    AddControl(&fileButtons[0]);
    AddControl(&fileButtons[1]);
    AddControl(&exitButton);

    fileButtonSprites.Load(Stills("comp.gpk"));
    fileButtonSprites.SetSurface(target);
    // These pictures sit on the top left corners of their hot spots and are drawn only while the
    // matching button is hovered.
    Place(fileButtonSprites, 8, 374, 423);
    Place(fileButtonSprites, 10, 413, 423);
    ownSprites.Load(Stills("assembly.gpk"));
    ownSprites.SetSurface(target);
    Place(ownSprites, 6, 545, 423);
    Place(ownSprites, 18, 452, 423);
    for (i32 i = 0; i < kAssemblyCategories; ++i) {
        // Entry 9 + i is category i lit up. Draw reaches the same entry as listMode + 7, because
        // category i is view i + 2: category 3 is view 5, entry 12 both ways.
        Place(ownSprites, 9 + i, 14, assemblyCategoryTops[i]);
    }
    Place(ownSprites, 23, 113, 130);
    Place(ownSprites, 24, 204, 121);
    for (i32 m = 0; m < kAssemblyMarks; ++m) {
        const i32 c = m % 9;
        // Marks 0..17 belong to the stick, 18 and 19 to the bags. Each picture lies one pixel
        // inside its hot spot: mark 10 is at (134, 61) in a region starting at (133, 60), and its
        // minus at y 80.
        const i32 plusX = m < kStickSize ? 64 + 70 * c : (m == 18 ? 554 : 624);
        const i32 plusY = m < 9 ? 6 : (m < kStickSize ? 61 : 116);
        plusMarks[m].LoadOne(Stills("assembly.gpk"), 7);
        plusMarks[m].SetSurface(target);
        // A set filled by LoadOne holds a single picture, so it is addressed as entry 0 whatever
        // its number in the file.
        Place(plusMarks[m], 0, plusX, plusY);
        minusMarks[m].LoadOne(Stills("assembly.gpk"), 8);
        minusMarks[m].SetSurface(target);
        Place(minusMarks[m], 0, plusX, plusY + 19);
    }

    // hintIndex counts positions in this table, not entries of the text file: 0 is the exit, 1..8
    // the categories and 9 the auto-equip, so hint 9 shows entry 18. A reordering here must be
    // matched in the hover handlers.
    const i32 hintEntries[12] = {7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 24, 25};
    for (i32 i = 0; i < 12; ++i) {
        hints[i] = LoadTextEntry("text\\hint.trc", hintEntries[i]);
    }

    itemList.SetSurface(target);
    itemList.SetRect(475, 239, 613, 407);
    itemList.scrollUp.SetRect(618, 240, 630, 254);
    itemList.scrollDown.SetRect(618, 402, 630, 416);
    itemList.SetFont(&fonts[kFontCourierNew][1][0]);
    itemList.onSelect = OnListSelect;
    itemList.fillBackground = 0;
    itemList.SetTextColor(220, 220, 220);
    itemList.SetSelectColor(255, 255, 0);
    itemList.SetExtraColor(0, 0, 0);
    // Without this, a button left for the list would stay lit, as the move would go to the list
    // and not to the form.
    itemList.SetHandler(WM_MOUSEMOVE, OnHoverNone);
    AddControl(&itemList);

    // Has to follow the region setup above, because the small portraits are placed from the
    // corners of portraitRegions.
    BuildStick(this);

    // The names must be loaded before the list is filled, since AddItem takes each line's text
    // from them.
    LoadTextEntries("text\\equipment.trc", equipmentNames, kEquipmentKinds, 0);
    LoadTextEntries("text\\weapons.trc", weaponNames, kWeaponKinds, 0);

    // The first list: the whole stock, but a kind of which the stock holds only clips waits for
    // the next rebuild.
    ClearList(this);
    if (const Inventory* stock = Stock()) {
        for (i32 e = 0; e < kEquipmentKinds; ++e) {
            if (stock->equipmentCount[e] > 0) {
                AddItem(this, 1, e);
            }
        }
        for (i32 k = 0; k < kWeaponKinds; ++k) {
            if (stock->weaponCount[k] > 0) {
                AddItem(this, 0, k);
            }
        }
    }
    BuildItemSprites(this);
    HideMarks(this);
    ShowAllAddMarks(this);
}

AssArea::~AssArea() {
    controlList.Remove(this);
    // The children are members of this object, so the list of pointers is emptied here, before the
    // members themselves are destroyed.
    children.Clear();
    delete paneMemo;
    paneMemo = nullptr;
    // Cleared only if it still points here, so that another screen set in the meantime keeps its
    // pointer.
    if (assemblyArea == this) {
        assemblyArea = nullptr;
    }
}

// Numbers the chosen places in roster order and leaves the rest at -1: places 2, 5 and 9 give
// chosen = 2, 5, 9, -1 and so on. It stops at kStickSize. With a null screen only the Mission is
// updated. A man's position can change here, so a selection made earlier may point at someone
// else.
void AssArea::BuildStick(AssArea* screen) {
    Mission* mission = currentMission;
    if (!mission) {
        return;
    }
    for (i8& entry : mission->chosen) {
        entry = -1;
    }
    i32 n = 0;
    for (i32 s = 0; s < kRosterPlaces && n < kStickSize; ++s) {
        if (mission->slots[s].slotStatus != kPlaceChosen) {
            continue;
        }
        mission->chosen[n] = static_cast<i8>(s);
        if (screen) {
            // Freed first because the stick is built again after a load, when the position may
            // already hold another man's portrait.
            screen->smallPortraits[n].Free();
            // The portrait file is read in steps of three per roster place: place 5 takes entry 17
            // for the small picture and 16 for the large one.
            screen->smallPortraits[n].LoadOne(Stills("portraits.gpk"), static_cast<u32>(3 * s + 2));
            screen->smallPortraits[n].SetSurface(screen->surface);
            Place(screen->smallPortraits[n], 0, screen->portraitRegions[n].left + 1,
                  screen->portraitRegions[n].top + 1);
            screen->largePortraits[n].Free();
            screen->largePortraits[n].LoadOne(Stills("portraits.gpk"), static_cast<u32>(3 * s + 1));
            screen->largePortraits[n].SetSurface(screen->surface);
            // All large portraits share one spot, as Draw shows only that of the selected soldier.
            Place(screen->largePortraits[n], 0, 117, 134);
            screen->summaries[n].FillFromPlace(s);
        }
        ++n;
    }
    if (screen) {
        // Makes the cached pane texts stale: the position may be the same while the man in it is
        // not.
        screen->pane.position = -1;
    }
}

// ---- the list

void AssArea::FillSoldierItemList(AssArea* screen) {
    FillFromInventory(screen, SoldierKit(screen->selectedSoldier));
}

void AssArea::FillBagItemList(AssArea* screen) {
    Mission* mission = currentMission;
    const i32 b = screen->selectedBag;
    FillFromInventory(screen,
                      mission && b >= 0 && b < kSupplyBags ? &mission->bags[b].contents : nullptr);
}

void AssArea::FillPoolList(AssArea* screen) {
    FillFromInventory(screen, Stock());
}

void AssArea::FillPoolEquipmentList(AssArea* screen) {
    ClearList(screen);
    if (const Inventory* stock = Stock()) {
        for (i32 e = 0; e < kEquipmentKinds; ++e) {
            if (stock->equipmentCount[e] > 0) {
                AddItem(screen, 1, e);
            }
        }
    }
    BuildItemSprites(screen);
    Refresh(screen);
}

void AssArea::FillPoolCategoryList(AssArea* screen) {
    ClearList(screen);
    // Views 4..9 become categories 2..7; view 9, for example, lists kinds 30..35. The check below
    // keeps other views from indexing the kind tables, and they get an empty list.
    const i32 category = screen->listMode - 2;
    const Inventory* stock = Stock();
    if (stock && category >= 2 && category < kAssemblyCategories) {
        for (i32 k = assemblyCategoryFirstKind[category]; k <= assemblyCategoryLastKind[category];
             ++k) {
            if (stock->weaponCount[k] > 0 || stock->clipCount[k] > 0) {
                AddItem(screen, 0, k);
            }
        }
    }
    BuildItemSprites(screen);
    Refresh(screen);
}

void AssArea::FillCurrentView(AssArea* screen) {
    switch (screen->listMode) {
    case 0:
        FillSoldierItemList(screen);
        break;
    case 1:
        FillBagItemList(screen);
        break;
    case 2:
        FillPoolList(screen);
        break;
    case 3:
        FillPoolEquipmentList(screen);
        break;
    default:
        FillPoolCategoryList(screen);
        break;
    }
}

void AssArea::RefillItemList(AssArea* screen, i32 view) {
    // Soldier and bag are never both selected after this: view 0 drops the bag, view 1 the
    // soldier, the stock views both. The caller sets the one it wants before calling, since the
    // filler reads it.
    if (view == 0) {
        screen->selectedBag = -1;
    } else if (view == 1) {
        screen->selectedSoldier = -1;
    } else {
        screen->selectedSoldier = -1;
        screen->selectedBag = -1;
    }
    screen->listMode = static_cast<i8>(view);
    FillCurrentView(screen);
    // Only selectedItem moves to the first entry here; the pictures were built inside the filler,
    // from the selected line. The next BuildItemSprites sets selectedItem from that line again.
    // For an empty list it stays at -1/-1.
    if (ListBoxType* first = screen->entryList.GetHead()) {
        screen->selectedItem = *first;
    }
}

// Turns the selected line into selectedItem and its pictures. The old pictures go first, so when
// no line is selected the item becomes -1/-1 and nothing is left for Draw to show.
void AssArea::BuildItemSprites(AssArea* screen) {
    const i32 line = screen->itemList.selection;
    screen->itemPicture.Free();
    screen->clipPicture.Free();
    if (line < 0 || line >= screen->itemList.count) {
        screen->selectedItem = ListBoxType{};
        return;
    }
    i32 n = 0;
    for (ListBoxType* entry : screen->entryList) {
        if (n++ == line) {
            screen->selectedItem = *entry;
            break;
        }
    }
    const ListBoxType item = screen->selectedItem;
    if (item.kind == 0) {
        screen->itemPicture.LoadOne(Stills("weapons.gpk"), static_cast<u32>(item.index));
        screen->itemPicture.SetSurface(screen->surface);
        Place(screen->itemPicture, 0, 117, 262);
        // Kinds past the firearms have no clip picture. ClipPictureIndex gives -1 for the
        // explosives, which the cast to u32 would turn into a huge entry number.
        if (item.index < kFirearmKinds) {
            screen->clipPicture.LoadOne(Stills("clips.gpk"),
                                        static_cast<u32>(ClipPictureIndex(item.index)));
            screen->clipPicture.SetSurface(screen->surface);
            Place(screen->clipPicture, 0, 178, 396);
        }
    } else if (item.kind == 1) {
        screen->itemPicture.LoadOne(Stills("equip.gpk"), static_cast<u32>(item.index));
        screen->itemPicture.SetSurface(screen->surface);
        Place(screen->itemPicture, 0, 117, 242);
    }
}

// ---- selections

int AssArea::OnSelectSoldier(Control* control, u32, i32, u32) {
    AssArea* screen = assemblyArea;
    const i32 p = static_cast<i32>(control->userData);
    // A click on an empty position ends here, leaving the earlier selection and view as they were.
    if (!screen || !SoldierKit(p)) {
        return 0;
    }
    screen->selectedSoldier = static_cast<i8>(p);
    RefillItemList(screen, 0);
    Refresh(screen);
    return 0;
}

int AssArea::OnSelectBag(Control* control, u32, i32, u32) {
    AssArea* screen = assemblyArea;
    if (!screen) {
        return 0;
    }
    // Set before RefillItemList, whose bag filler looks the contents up by this index. With no
    // Mission the list simply comes up empty.
    screen->selectedBag = static_cast<i8>(control->userData);
    RefillItemList(screen, 1);
    Refresh(screen);
    return 0;
}

int AssArea::OnSelectCategory(Control* control, u32, i32, u32) {
    AssArea* screen = assemblyArea;
    if (!screen) {
        return 0;
    }
    // Buttons 0..7 become views 2..9, as views 0 and 1 are the soldier and the bag.
    RefillItemList(screen, static_cast<i32>(control->userData) + 2);
    BuildItemSprites(screen);
    Refresh(screen);
    return 0;
}

void AssArea::OnListSelect(GClipBoard*, i32) {
    // The arguments are not needed: BuildItemSprites reads the selected line from the list box
    // itself.
    if (AssArea* screen = assemblyArea) {
        BuildItemSprites(screen);
        Refresh(screen);
    }
}

int AssArea::OnListArrow(Control* control, u32, i32, u32) {
    AssArea* screen = assemblyArea;
    if (!screen) {
        return 0;
    }
    GListBox& list = screen->itemList;
    if (control->userData == 0) {
        if (list.selection > 0) {
            list.Select(list.selection - 1);
        }
    } else if (list.selection < list.count - 1) {
        list.Select(list.selection + 1);
    }
    BuildItemSprites(screen);
    Refresh(screen);
    return 0;
}

// ---- hovers

namespace {
// Writes all the hover state at once, so lighting one button puts out the others and no handler
// for leaving a button is needed. -1 stands for no file button and for no hint.
void SetHover(u8 exit, u8 autoEquip, i8 file, i32 hint) {
    if (AssArea* screen = assemblyArea) {
        screen->exitHover = exit;
        screen->autoEquipHover = autoEquip;
        screen->fileButtonHover = file;
        screen->hintIndex = hint;
    }
}
} // namespace

int AssArea::OnHoverExit(Control*, u32, i32, u32) {
    SetHover(1, 0, -1, 0);
    return 0;
}

int AssArea::OnHoverAutoEquip(Control*, u32, i32, u32) {
    SetHover(0, 1, -1, 9);
    if (assemblyArea) {
        Refresh(assemblyArea);
    }
    return 0;
}

int AssArea::OnHoverCategory(Control* control, u32, i32, u32) {
    // Hint 0 is the exit's, so category 0 starts at hint 1.
    SetHover(0, 0, -1, static_cast<i32>(control->userData) + 1);
    return 0;
}

int AssArea::OnHoverLoad(Control*, u32, i32, u32) {
    SetHover(0, 0, 0, -1);
    return 0;
}

int AssArea::OnHoverSave(Control*, u32, i32, u32) {
    SetHover(0, 0, 1, -1);
    return 0;
}

int AssArea::OnHoverNone(Control*, u32, i32, u32) {
    // Handles moves over the form and the item list, which is what puts out a highlight once the
    // pointer is off the buttons.
    SetHover(0, 0, -1, -1);
    return 0;
}

// ---- buttons and keys

int AssArea::OnExit(Control*, u32, i32, u32) {
    if (AssArea* screen = assemblyArea) {
        PopScreen();
        // Only marks the end: Run leaves its loop after this event and RunAssemblyArea then
        // deletes the screen, so the object still exists while its handler runs.
        screen->done = 1;
    }
    return 0;
}

int AssArea::OnKeyUp(Control*, u32 wParam, i32, u32) {
    AssArea* screen = assemblyArea;
    if (!screen) {
        return 0;
    }
    // The screenshot comes first and uses the key up, so it cannot also leave the screen.
    if (ScreenshotKey(wParam, screen->surface)) {
        return 0;
    }
    if (wParam == VK_ESCAPE) {
        PopScreen();
        screen->done = 1;
    }
    return 0;
}

int AssArea::OnSave(Control*, u32, i32, u32) {
    SaveAssemblyArea();
    return 0;
}

int AssArea::OnLoad(Control*, u32, i32, u32) {
    LoadAssemblyArea();
    if (AssArea* screen = assemblyArea) {
        // The stick is rebuilt before the list, and view 2 is chosen because it drops the soldier
        // and bag selections, which were made against the stick as it was before the load.
        BuildStick(screen);
        RefillItemList(screen, 2);
    }
    return 0;
}

// ---- drawing

void AssArea::Draw() {
    GGraphPrimitive* target = surface;
    target->SetColorRgb(220, 220, 220);
    // The form goes first, as all that follows is painted over its background.
    GForm::Draw();

    const ListBoxType item = selectedItem;
    if (item.kind == 0 || item.kind == 1) {
        DrawEntry(itemPicture, 0);
        if (item.kind == 0) {
            const bool hasClips = item.index < kFirearmKinds;
            if (hasClips) {
                DrawEntry(clipPicture, 0);
            }
            target->SetColorRgb(255, 255, 0);
            // A weapon without clips cannot stay in clip mode. The switch is kept, so going back
            // to a firearm afterwards still moves weapons until the clip is chosen again.
            if (moveWeapons == 0 && !hasClips) {
                moveWeapons = 1;
            }
            target->Rectangle(moveWeapons == 0 ? kClipArea : kWeaponArea);
        } else {
            target->SetColorRgb(255, 255, 0);
            target->Rectangle(kWeaponArea);
        }
    }

    const Mission* mission = currentMission;
    // The count is held to the size of the arrays, and is 0 with no Mission; positions still at -1
    // are then skipped one by one.
    const i32 shown =
        mission ? (mission->chosenCount < kStickSize ? mission->chosenCount : kStickSize) : 0;
    for (i32 p = 0; p < shown; ++p) {
        if (mission->chosen[p] >= 0) {
            DrawEntry(smallPortraits[p], 0);
        }
    }

    target->SetColorRgb(255, 255, 0);
    if (selectedSoldier >= 0 && selectedSoldier < kStickSize) {
        // Entries 23 and 24 are drawn before the portrait, which starts a few pixels inside entry
        // 23 and has to end up on top.
        DrawEntry(ownSprites, 23);
        DrawEntry(ownSprites, 24);
        DrawEntry(largePortraits[selectedSoldier], 0);
        target->Rectangle(portraitRegions[selectedSoldier].GetRect());
    } else if (selectedBag >= 0 && selectedBag < kSupplyBags) {
        target->Rectangle(bagRegions[selectedBag].GetRect());
    }

    // Soldier and bag views have no category button, so none is lit for views 0 and 1.
    if (listMode >= 2 && listMode <= 9) {
        DrawEntry(ownSprites, listMode + 7);
    }
    if (exitHover) {
        DrawEntry(ownSprites, 6);
    }
    if (autoEquipHover) {
        DrawEntry(ownSprites, 18);
    }
    if (fileButtonHover == 0) {
        DrawEntry(fileButtonSprites, 8);
    } else if (fileButtonHover == 1) {
        DrawEntry(fileButtonSprites, 10);
    }

    for (i32 m = 0; m < kAssemblyMarks; ++m) {
        // Marks from 18 on are taken from the bag arrays: m = 19 is bag 1. A mark is drawn only
        // while its hot spot is enabled, so what is seen matches what can be clicked.
        RectRegion& add = m < kStickSize ? addMarks[m] : bagAddMarks[m - kStickSize];
        RectRegion& remove = m < kStickSize ? removeMarks[m] : bagRemoveMarks[m - kStickSize];
        if (add.IsEnabled()) {
            DrawEntry(plusMarks[m], 0);
        }
        if (remove.IsEnabled()) {
            DrawEntry(minusMarks[m], 0);
        }
    }
}

void AssArea::Run() {
    GGraphPrimitive* target = surface;
    ShowDefaultPointerOn(target);
    while (!done) {
        // Drawing is skipped while the program is inactive or the surface has no width, but events
        // are handled on every pass; otherwise neither the return to the program nor the exit
        // could ever be noticed.
        if (mainSystem.active && target->width > 0) {
            target->Lock();
            Draw();
            target->Unlock();
            // The texts come after the picture, to lie on top of it, and before the flip, to be
            // part of the same frame.
            DrawTexts(this);
            FlipWithPointer(target);
        }
        mainSystem.DoEvent();
    }
}

// Returns only once the screen is left. It owns the screen: created here, run, and deleted after
// the loop, never by a handler.
void RunAssemblyArea() {
    WriteLogLine("eventlog.txt", "RunAssemblyArea");
    auto* screen = new AssArea();
    assemblyArea = screen;
    screen->Run();
    delete screen;
    assemblyArea = nullptr;
}

void ResetAssemblyAreaState() {
    // These tallies live outside the screen object, so they last from one visit to the next until
    // this is called.
    for (i32 p = 0; p < kStickSize; ++p) {
        assemblyMainWeapons[p] = 0;
        assemblySideArms[p] = 0;
    }
}
