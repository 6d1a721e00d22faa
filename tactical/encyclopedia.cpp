/*
 * Runs a book of two page modes in an event loop of its own. The constructor takes over the screen
 * and loads the first text; Run builds the form and pictures, draws and serves events until done
 * is set, then frees them. The button handlers reach the book through the global pointer that
 * ShowEncyclopedia sets around Run. A page turn only changes an index and reloads a memo, and the
 * next pass draws from the new index. Each pass draws pictures on the locked target first and
 * texts after the unlock.
 */
#include "tactical/encyclopedia.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/form.h"
#include "engine/ui/memo.h"
#include "engine/ui/regions.h"
#include "model/objects/items.h"
#include "tactical/info_bar_common.h"

EncyclopediaZan* encyclopedia = nullptr;

namespace {

// One button of the book: the area that reacts, and what is drawn while the pointer is on it, a
// sprite index in buttons with its place and the caption's place.
struct BookSpot {
    RECT rect;
    i32 picture;
    POINT picturePlace;
    POINT captionPlace;
};

// The order is shared by kReleaseHandlers, hotSpots and buttonLabels, and hovered is this index
// plus one; the drawing code tests 3 and 4 for the two mode buttons. Reordering means changing all
// of them.
constexpr BookSpot kSpots[5] = {
    {{73, 394, 116, 419}, 0, {73, 395}, {73, 420}},
    {{117, 394, 160, 419}, 1, {118, 395}, {117, 420}},
    {{208, 384, 290, 429}, 4, {208, 385}, {208, 430}},
    {{342, 384, 432, 429}, 7, {343, 385}, {342, 430}},
    {{477, 384, 567, 429}, 8, {478, 385}, {478, 430}},
};

GFont* MemoFont() {
    return BarFont(kFontCourierNew, 1, 0);
}

// If the pack cannot be opened the memo is cleared, so the previous entry's text does not stay
// under a new name; either way it is paginated afresh and shown from its first page.
void SetMemoText(GMemo* memo, const char* pack, i32 index) {
    if (textFile.Open(pack) > 0) {
        memo->SetTextFromResource(textFile, index);
    } else {
        memo->ClearText();
    }
    memo->Paginate();
    memo->currentPage = 0;
    textFile.Close();
}

GMemo* MakeMemo(GGraphPrimitive* target, i32 left, i32 top, i32 right, i32 bottom) {
    GMemo* memo = new GMemo();
    memo->SetSurface(target);
    memo->SetFont(MemoFont());
    memo->SetRect(left, top, right, bottom);
    return memo;
}

// Out of range goes to the first page, not the nearest: index 40 of 35 pages gives 0.
i32 ClampIndex(i32 index, i32 pages) {
    return index < 0 || index >= pages ? 0 : index;
}

// Stops at entry 0 without wrapping. Each mode keeps its own index, so only the shown mode's entry
// moves.
int Previous(Control*, u32, i32, u32) {
    EncyclopediaZan* book = encyclopedia;
    if (book && book->mode == 1 && book->equipmentIndex > 0) {
        --book->equipmentIndex;
        book->LoadEquipmentText();
    } else if (book && book->mode == 2 && book->weaponIndex > 0) {
        --book->weaponIndex;
        book->LoadWeaponStats();
    }
    return 0;
}

int Next(Control*, u32, i32, u32) {
    EncyclopediaZan* book = encyclopedia;
    // The last entries are 21 for equipment and 34 for weapons; there the click does nothing.
    if (book && book->mode == 1 && book->equipmentIndex < kEncyclopediaEquipment - 1) {
        ++book->equipmentIndex;
        book->LoadEquipmentText();
    } else if (book && book->mode == 2 && book->weaponIndex < kEncyclopediaWeapons - 1) {
        ++book->weaponIndex;
        book->LoadWeaponStats();
    }
    return 0;
}

// Returns to the entry last shown in this mode. The constructor loads only the starting mode's
// text, so the first switch depends on this load.
int EquipmentPages(Control*, u32, i32, u32) {
    if (encyclopedia) {
        encyclopedia->mode = 1;
        encyclopedia->LoadEquipmentText();
    }
    return 0;
}

int WeaponPages(Control*, u32, i32, u32) {
    if (encyclopedia) {
        encyclopedia->mode = 2;
        encyclopedia->LoadWeaponStats();
    }
    return 0;
}

int Leave(Control*, u32, i32, u32) {
    if (encyclopedia) {
        // Ends the loop in Run at its next check; the book itself is deleted later, in
        // ShowEncyclopedia.
        encyclopedia->done = 1;
        PopScreen();
    }
    return 0;
}

int Hover(Control* control, u32, i32, u32) {
    if (encyclopedia) {
        for (i32 i = 0; i < 5; ++i) {
            if (control == encyclopedia->hotSpots[i]) {
                // Counted from 1, because 0 stands for no button.
                encyclopedia->hovered = static_cast<u8>(i + 1);
            }
        }
    }
    return 0;
}

// The other half of Hover: a move reported to the form itself clears the button.
int FormMouseMove(Control*, u32, i32, u32) {
    if (encyclopedia) {
        encyclopedia->hovered = 0;
    }
    return 0;
}

int FormKeyUp(Control*, u32 wParam, i32, u32) {
    if (encyclopedia && encyclopedia->form) {
        ScreenshotKey(wParam, encyclopedia->form->surface);
    }
    return 0;
}

constexpr int (*kReleaseHandlers[5])(Control*, u32, i32, u32) = {Previous, Next, EquipmentPages,
                                                                 WeaponPages, Leave};

void DrawSpriteAt(GSpriteComponents* set, i32 index, i32 x, i32 y) {
    if (!set) {
        return;
    }
    if (Sprite* sprite = set->GetSprite(index)) {
        sprite->SetX(x);
        sprite->SetY(y);
        sprite->Draw();
    }
}

} // namespace

// Any page mode but 1 becomes 2. The index applies to the chosen mode, and the other mode starts
// at entry 0.
EncyclopediaZan::EncyclopediaZan(u8 pageMode, i32 index) : mode(pageMode == 1 ? 1 : 2) {
    if (mode == 1) {
        equipmentIndex = ClampIndex(index, kEncyclopediaEquipment);
    } else {
        weaponIndex = ClampIndex(index, kEncyclopediaWeapons);
    }
    GGraphPrimitive* target = EnterTrueColour();
    controlList.Clear();
    // The screen underneath must not hear its keys while the book is open.
    eventHandlers.Clear();
    form = new GForm();
    form->SetSurface(target);
    // Made here and not in Build, since the first text is loaded below; both memos live until the
    // destructor, beyond the Free at the end of Run.
    equipmentMemo = MakeMemo(target, 316, 95, 576, 415);
    weaponMemo = MakeMemo(target, 390, 95, 600, 420);
    if (mode == 1) {
        LoadEquipmentText();
    } else {
        LoadWeaponStats();
    }
}

EncyclopediaZan::~EncyclopediaZan() {
    Free();
    delete form;
    delete weaponMemo;
    delete equipmentMemo;
    delete categoryMemo[0];
    delete categoryMemo[1];
}

void EncyclopediaZan::Build() {
    GGraphPrimitive* target = form->surface;
    form->SetRect(0, 0, 639, 479);
    form->SetImageRect(0, 0, 639, 479);
    form->SetViewOrigin(0, 0);
    form->LoadBackground(InfoBarPath("Encyclop.gef", kPathStills));
    form->SetHandler(WM_MOUSEMOVE, FormMouseMove);
    form->SetHandler(WM_KEYUP, FormKeyUp);
    form->Register();
    for (i32 i = 0; i < 5; ++i) {
        hotSpots[i] = new RectRegion();
        hotSpots[i]->SetSurface(target);
        hotSpots[i]->SetRect(kSpots[i].rect);
        hotSpots[i]->SetHandler(WM_LBUTTONUP, kReleaseHandlers[i]);
        hotSpots[i]->SetHandler(WM_MOUSEMOVE, Hover);
        form->AddControl(hotSpots[i]);
    }
    buttons = new GSpriteComponents();
    buttons->Load(InfoBarPath("encyclop.gpk", kPathStills));
    buttons->SetSurface(target);
    equipmentPictures = new GSpriteComponents();
    equipmentPictures->Load(InfoBarPath("equip.gpk", kPathStills));
    equipmentPictures->SetSurface(target);
    weaponPictures = new GSpriteComponents();
    weaponPictures->Load(InfoBarPath("weapons.gpk", kPathStills));
    weaponPictures->SetSurface(target);
    // Five labels from entry 17 on, in the order of kSpots.
    LoadTextEntries("text\\encyclop.trc", buttonLabels, 5, 17);
    LoadTextEntries("text\\equipment.trc", equipmentNames, kEncyclopediaEquipment, 0);
    LoadTextEntries("text\\weapons.trc", weaponNames, kEncyclopediaWeapons, 0);
    LoadTextEntries("text\\misc.trc", weaponRowLabels, 9, 0);
    for (i32 i = 0; i < 2; ++i) {
        // Index 0 is shown for firearms, 1 for explosives.
        delete categoryMemo[i];
        categoryMemo[i] = MakeMemo(target, 320, 95, 380, 390);
        SetMemoText(categoryMemo[i], "text\\WepnCatg.trc", i);
    }
}

void EncyclopediaZan::Free() {
    // Both lists let go of the hot spots before these are deleted. The pointers are nulled because
    // the destructor calls Free again after Run has.
    controlList.Clear();
    if (form) {
        form->children.Clear();
    }
    for (RectRegion*& spot : hotSpots) {
        delete spot;
        spot = nullptr;
    }
    delete buttons;
    delete equipmentPictures;
    delete weaponPictures;
    buttons = equipmentPictures = weaponPictures = nullptr;
    delete categoryMemo[0];
    delete categoryMemo[1];
    categoryMemo[0] = categoryMemo[1] = nullptr;
    done = 0;
}

void EncyclopediaZan::Run() {
    Build();
    GGraphPrimitive* target = form->surface;
    if (mouseCursor) {
        mouseCursor->SetShapeAndSurface(6, target);
        mouseCursor->Enable();
    }
    done = 0;
    while (!done) {
        // While the program is inactive nothing is drawn, but events are still served.
        if (mainSystem.active) {
            target->Lock();
            form->Draw();
            DrawPage();
            target->Unlock();
            DrawTexts();
            FlipWithPointer(target);
        }
        mainSystem.DoEvent();
    }
    Free();
}

void EncyclopediaZan::DrawPage() {
    if (mode == 1) {
        DrawSpriteAt(buttons, 2, 73, 90);
        DrawSpriteAt(buttons, 3, 208, 385);
        DrawSpriteAt(equipmentPictures, equipmentIndex, 75, 96);
    } else {
        DrawSpriteAt(buttons, 5, 73, 90);
        DrawSpriteAt(buttons, 6, 343, 385);
        DrawSpriteAt(weaponPictures, weaponIndex, 75, 96);
    }
    if (hovered >= 1 && hovered <= 5) {
        const BookSpot& spot = kSpots[hovered - 1];
        // The button of the open mode already has its picture drawn above, so the pointer adds no
        // highlight.
        if ((hovered == 3 && mode == 1) || (hovered == 4 && mode == 2)) {
            return;
        }
        DrawSpriteAt(buttons, spot.picture, spot.picturePlace.x, spot.picturePlace.y);
    }
}

void EncyclopediaZan::DrawTexts() {
    if (mode == 1) {
        DrawEquipmentPage();
    } else {
        DrawWeaponPage();
    }
    if (hovered >= 1 && hovered <= 5) {
        // Same exception as in DrawPage: no caption for the open mode's button.
        if ((hovered == 3 && mode == 1) || (hovered == 4 && mode == 2)) {
            return;
        }
        const BookSpot& spot = kSpots[hovered - 1];
        form->surface->SetColorRgb(220, 220, 220);
        form->surface->DrawText(BarFont(kFontArialFace, 0, 0), spot.captionPlace.x,
                                spot.captionPlace.y, buttonLabels[hovered - 1].Text(), 0);
    }
}

void EncyclopediaZan::DrawEquipmentPage() {
    form->surface->DrawText(BarFont(kFontTimes, 2, 1), 160, 237,
                            equipmentNames[equipmentIndex].Text(), 2);
    equipmentMemo->Draw();
}

void EncyclopediaZan::DrawWeaponPage() {
    GGraphPrimitive* target = form->surface;
    target->DrawText(BarFont(kFontTimes, 2, 1), 160, 187, weaponNames[weaponIndex].Text(), 2);
    if (GMemo* category = categoryMemo[weaponIndex < kFirearmTypes ? 0 : 1]) {
        category->Draw();
    }
    weaponMemo->Draw();
    const String* rows = weaponRowLabels;
    GFont* font = MemoFont();
    // Draws at once, so the temporary strings from Decimal last long enough: they live to the end
    // of each calling statement.
    auto cell = [&](i32 x, i32 y, const char* text) { target->DrawText(font, x, y, text, 0); };
    if (weaponIndex < kFirearmTypes) {
        const WeaponRecord& w = WeaponRecordOf(weaponIndex);
        const ClipRecord& c = ClipRecordOf(weaponIndex);
        cell(320, 260, rows[0].Text());
        cell(360, 260, Decimal(w.penetration).c_str());
        cell(320, 275, rows[1].Text());
        // Shown counted from 1: damage class 0 reads as 1.
        cell(360, 275, Decimal(w.damageClass + 1).c_str());
        cell(320, 290, rows[2].Text());
        cell(360, 290, Decimal(w.weight).c_str());
        cell(320, 305, rows[3].Text());
        cell(360, 305, Decimal(w.loadTime).c_str());
        cell(425, 260, rows[4].Text());
        cell(465, 260, (Decimal(w.minBurst) + "-" + Decimal(w.maxBurst)).c_str());
        cell(425, 275, rows[5].Text());
        cell(465, 275, Decimal(w.accuracyProfile).c_str());
        cell(425, 290, rows[6].Text());
        cell(465, 290, Decimal(w.breakChance).c_str());
        cell(425, 305, rows[7].Text());
        cell(465, 305, Decimal(c.capacity).c_str());
    } else {
        // Takes the weapon index as it is, not counted from the first explosive. The labels are
        // shared with the firearms except row 8, which is used only here.
        const ExplosiveRecord& e = ExplosiveRecordOf(weaponIndex);
        cell(320, 260, rows[0].Text());
        cell(360, 260, Decimal(e.penetration).c_str());
        cell(320, 275, rows[8].Text());
        cell(360, 275, Decimal(e.throwRange).c_str());
        cell(320, 290, rows[2].Text());
        cell(360, 290, Decimal(e.weight).c_str());
        cell(320, 305, rows[6].Text());
        cell(360, 305, Decimal(e.fifth).c_str());
    }
}

void EncyclopediaZan::LoadWeaponStats() {
    SetMemoText(weaponMemo, "text\\WepStats.trc", weaponIndex);
}

void EncyclopediaZan::LoadEquipmentText() {
    SetMemoText(equipmentMemo, "text\\eqipdesc.trc", equipmentIndex);
}

void ShowEncyclopedia(u8 mode, int index) {
    EncyclopediaZan* book = new EncyclopediaZan(mode, index);
    EncyclopediaZan* previous = encyclopedia;
    // The handlers find the book through the global, so it is set before Run. The earlier value
    // comes back afterwards, which lets a book open over another one or over none.
    encyclopedia = book;
    book->Run();
    encyclopedia = previous;
    delete book;
}

void ShowEncyclopediaWeapons() {
    ShowEncyclopedia(2, 0);
}
