/*
 * Runs a modal loop in which items change hands between two soldiers and a map cell. RunExchange
 * creates an Exchange for each pass and publishes it in exchangeScreen, through which the event
 * handlers reach it; they record clicks and hovers there, and the loop in Run redraws from that
 * state until done is set. A move goes out as a command for the object, and the three lists are
 * then read again from what the soldiers and the cell hold. Leaving for the book also ends the
 * loop, so exchangeDone tells RunExchange whether to stop or to open a new screen afterwards.
 */
#include "tactical/exchange.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/form.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/objects/command.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "tactical/encyclopedia.h"
#include "tactical/info_bar_common.h"
#include "tactical/world.h"

#include <cstdint>
#include <cstdio>

bool exchangeDone = false;
u8 exchangeBookMode = 2;
i32 exchangeBookEntry = 0;
Exchange* exchangeScreen = nullptr;

namespace {

// The party numbers index lists, entries, arrows and the tables below alike, so all of them must
// keep the order left, right, ground.
constexpr i32 kLeft = 0;
constexpr i32 kRight = 1;
constexpr i32 kGround = 2;

constexpr i32 kListBoxes[3][4] = {{8, 111, 166, 251}, {423, 111, 581, 251}, {216, 246, 374, 386}};
constexpr i32 kScrollUp[3][4] = {{171, 111, 183, 126}, {586, 111, 598, 126}, {379, 246, 391, 261}};
constexpr i32 kScrollDown[3][4] = {
    {171, 236, 183, 251}, {586, 236, 598, 251}, {379, 371, 391, 386}};
constexpr RECT kArrowRects[3] = {{203, 26, 214, 44}, {617, 26, 628, 44}, {386, 401, 397, 419}};
constexpr RECT kDoneRect = {545, 423, 630, 468};
constexpr RECT kBookRect = {490, 427, 535, 472};

// Indexed by clip type. Several types share one picture, and types 30 to 35 hold -1, for which
// ShowItemPicture loads nothing.
constexpr i8 kClipPictures[36] = {6,  18, 0,  13, 19, 1,  24, 15, 16, 22, 11, 24,
                                  24, 24, 17, 4,  3,  5,  8,  7,  10, 9,  23, 2,
                                  2,  2,  2,  20, 21, 12, -1, -1, -1, -1, -1, -1};

const char* const kRebuildLines[3] = {
    "Buildlng Left Inventory after an add...",
    "Buildlng Right Inventory after an add...",
    "Buildlng Ground Inventory after an add...",
};

// Places only the first sprite, the one DrawSet draws by default. A null sprite is skipped, which
// matters for a portrait that Build had no picture to load for.
void PlaceSet(GSpriteComponents& set, GGraphPrimitive* target, i32 x, i32 y) {
    set.SetSurface(target);
    if (Sprite* sprite = set.GetSprite(0)) {
        sprite->SetX(x);
        sprite->SetY(y);
    }
}

void DrawSet(GSpriteComponents& set, i32 index = 0) {
    if (Sprite* sprite = set.GetSprite(index)) {
        sprite->Draw();
    }
}

// The sprite is moved just before it is drawn, so the single arrow sprite of screenPack can serve
// all three arrow places in one frame.
void DrawAt(GSpriteComponents& set, i32 index, i32 x, i32 y) {
    if (Sprite* sprite = set.GetSprite(index)) {
        sprite->SetX(x);
        sprite->SetY(y);
        sprite->Draw();
    }
}

// The entry selected in the current list; null when no entry is selected.
const InvItem* SelectedEntry(const Exchange& screen) {
    const GListBox* list = screen.currentList;
    for (i32 i = 0; list && i < 3; ++i) {
        // The list box and the entries are separate stores, so the index is checked against the
        // entries before use; a negative selection means none.
        if (screen.lists[i] == list && list->selection >= 0 &&
            list->selection < screen.entries[i].Count()) {
            // Points into the sorted array, so it is valid only until BuildList flushes that
            // party's entries.
            return &screen.entries[i][list->selection];
        }
    }
    return nullptr;
}

int KeyUp(Control*, u32 wParam, i32, u32) {
    Exchange* screen = exchangeScreen;
    if (!screen) {
        return 0;
    }
    if (wParam == VK_ESCAPE) {
        // done ends the loop in Run and exchangeDone the one in RunExchange; with done alone the
        // encyclopedia would open and the exchange would come back.
        screen->done = 1;
        exchangeDone = true;
    } else {
        ScreenshotKey(wParam, screen->form ? screen->form->surface : nullptr);
    }
    return 0;
}

int FormMouseMove(Control*, u32, i32, u32) {
    if (exchangeScreen) {
        exchangeScreen->hoverDone = 0;
        exchangeScreen->hoverBook = 0;
    }
    return 0;
}

int DoneUp(Control*, u32, i32, u32) {
    if (exchangeScreen) {
        exchangeScreen->done = 1;
        exchangeDone = true;
    }
    return 0;
}

int DoneMove(Control*, u32, i32, u32) {
    if (exchangeScreen) {
        exchangeScreen->hoverDone = 1;
        // Clearing the other flag keeps both buttons from being drawn lit when the pointer jumps
        // from one to the other with no move over the form between.
        exchangeScreen->hoverBook = 0;
    }
    return 0;
}

int BookUp(Control*, u32, i32, u32) {
    Exchange* screen = exchangeScreen;
    if (!screen) {
        return 0;
    }
    // With nothing selected the book is asked for at mode 2, entry 0.
    exchangeBookMode = 2;
    exchangeBookEntry = 0;
    if (const InvItem* item = SelectedEntry(*screen)) {
        // A clip, class 2, also goes to mode 2 with its clip type as the entry: a clip of type 5
        // asks for entry 5, just as a weapon of type 5 does.
        exchangeBookMode = item->itemClass == 1 ? 1 : 2;
        exchangeBookEntry = item->itemKind;
    }
    // exchangeDone stays false here, which is how RunExchange knows that the book was asked for.
    screen->done = 1;
    return 0;
}

int BookMove(Control*, u32, i32, u32) {
    if (exchangeScreen) {
        exchangeScreen->hoverBook = 1;
        exchangeScreen->hoverDone = 0;
    }
    return 0;
}

int ArrowUp(Control* control, u32, i32, u32) {
    if (exchangeScreen) {
        for (i32 party = 0; party < 3; ++party) {
            // The control's address tells which arrow was clicked, and its index is the party that
            // receives the item, not the one that gives it.
            if (control == &exchangeScreen->arrows[party]) {
                exchangeScreen->MoveSelected(party);
            }
        }
    }
    return 0;
}

void ListSelected(GClipBoard* list, i32) {
    if (exchangeScreen) {
        // The cast holds because Build installs this handler on list boxes only.
        exchangeScreen->SelectList(static_cast<GListBox*>(list));
    }
}

// Widened to unsigned long long so that the value matches %llu whatever the pointer size.
unsigned long long Address(const void* pointer) {
    return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer));
}

void LogCarried(const char* who, const LivingObject* soldier) {
    char line[256];
    for (Object* item : soldier->contents) {
        if (!item) {
            continue;
        }
        const Object* holder = item->GetContainer();
        // An item without a container pointer is logged with its stored containerId and a
        // container address of 0.
        std::snprintf(line, sizeof(line), " %s: addr=%llu id=%d envid=%d env=%llu (%d,%d,%d)", who,
                      Address(item), item->GetId(), holder ? holder->GetId() : item->containerId,
                      Address(holder), item->GetTileX(), item->GetTileY(), item->GetTileZ());
        WriteLogLine("exchlog.txt", line);
    }
}

// Adds the entry an object gives, if any.
void AddEntry(Exchange* screen, TSArray<InvItem>& list, Object* object) {
    InvItem item;
    item.objectId = object->GetId();
    if (object->IsWeapon()) {
        item.itemClass = 0;
        item.itemKind = static_cast<Weapon*>(object)->type;
        // A kind outside the 38 names leaves the name null. The item is still listed, with an
        // empty line, and can be moved like the others.
        item.itemName = item.itemKind >= 0 && item.itemKind < 38
                            ? &screen->weaponNames[item.itemKind]
                            : nullptr;
    } else if (object->IsEquipmentItem()) {
        item.itemClass = 1;
        item.itemKind = static_cast<i16>(static_cast<EquipmentItem*>(object)->kind);
        item.itemName = item.itemKind >= 0 && item.itemKind < 22
                            ? &screen->equipmentNames[item.itemKind]
                            : nullptr;
    } else if (object->IsAmmunitionClip()) {
        item.itemClass = 2;
        item.itemKind = static_cast<AmmunitionClip*>(object)->clipType;
        item.itemName =
            item.itemKind >= 0 && item.itemKind < 38 ? &screen->clipNames[item.itemKind] : nullptr;
    } else {
        // Objects of no exchangeable class, such as a soldier lying on the cell, get no line of
        // their own; BuildList still looks inside those that hold things.
        return;
    }
    list.Add(item);
}

} // namespace

i32 ClipPictureEntry(i32 clipType) {
    // Clip names run up to type 37 but the picture table ends at 35, so types 36 and 37 have a
    // name and no picture.
    return clipType >= 0 && clipType < 36 ? kClipPictures[clipType] : -1;
}

Exchange::Exchange(LivingObject* left, LivingObject* right, Cell* ground)
    : leftSoldier(left), rightSoldier(right), groundCell(ground) {}

Exchange::~Exchange() {
    Close();
}

// The order of the steps matters: the names are loaded before the lists that point at them, and
// the arrows are set up before SelectList, which switches them on and off.
void Exchange::Build() {
    GGraphPrimitive* target = EnterTrueColour();
    controlList.Clear();
    eventHandlers.Clear();
    LoadTextEntries("text\\weapons.trc", weaponNames, 38, 0);
    LoadTextEntries("text\\ammunition.trc", clipNames, 38, 0);
    LoadTextEntries("text\\equipment.trc", equipmentNames, 22, 0);

    form = new GForm();
    form->SetSurface(target);
    form->SetRect(0, 0, 639, 479);
    form->SetImageRect(0, 0, 639, 479);
    form->SetViewOrigin(0, 0);
    form->LoadBackground(InfoBarPath("Exchange.gef", kPathStills));
    form->SetHandler(WM_KEYUP, KeyUp);
    form->SetHandler(WM_MOUSEMOVE, FormMouseMove);
    form->Register();

    for (i32 party = 0; party < 3; ++party) {
        const i32* box = kListBoxes[party];
        lists[party] = MakeListBox(target, BarFont(kFontCourierNew, 1, 0), box[0], box[1], box[2],
                                   box[3], kScrollUp[party], kScrollDown[party]);
        lists[party]->onSelect = ListSelected;
        form->AddControl(lists[party]);
    }

    screenPack.Load(InfoBarPath("exchange.gpk", kPathStills));
    screenPack.SetSurface(target);

    const char* portraits = IsTwoPlayerGame() ? "netportr.gpk" : "portraits.gpk";
    // The pictures are taken at a step of three per character, with an offset of 2: character 4
    // gives 4 * 3 + 2 = 14. A negative number loads nothing.
    if (leftSoldier && leftSoldier->GetCharacterNumber() >= 0) {
        leftPortrait.LoadOne(InfoBarPath(portraits, kPathStills),
                             static_cast<u32>(leftSoldier->GetCharacterNumber() * 3 + 2));
    }
    PlaceSet(leftPortrait, target, 146, 26);
    if (rightSoldier) {
        if (!rightSoldier->IsPlayerControlled()) {
            const i32 symbol = rightSoldier->attributes.nation + 3;
            // Nations 0 to 2 give entries 3 to 5; with any other value the portrait stays empty.
            if (symbol >= 3 && symbol <= 5) {
                rightPortrait.LoadOne(InfoBarPath("nationsymbols.gpk", kPathStills),
                                      static_cast<u32>(symbol));
            }
        } else if (rightSoldier->GetCharacterNumber() >= 0) {
            rightPortrait.LoadOne(InfoBarPath(portraits, kPathStills),
                                  static_cast<u32>(rightSoldier->GetCharacterNumber() * 3 + 2));
        }
        PlaceSet(rightPortrait, target, 560, 26);
    }

    // 3 stays when there is no cell, or neither a bag nor another soldier on it; a bag gives 0 and
    // another soldier 2. The picture entry is three higher, so these show entries 6, 3 and 5.
    groundKind = 3;
    if (groundCell) {
        for (Object* object : groundCell->contents) {
            if (!object) {
                continue;
            }
            if (object->IsEquipmentBag()) {
                groundKind = 0;
                // A bag outranks a soldier, so the scan can stop here, while after a soldier it
                // goes on in case a bag follows.
                break;
            }
            if (object->IsSoldier() && object != leftSoldier) {
                groundKind = 2;
            }
        }
    }
    groundPicture.LoadOne(InfoBarPath("exchange.gpk", kPathStills),
                          static_cast<u32>(groundKind + 3));
    PlaceSet(groundPicture, target, 329, 401);

    doneButton.SetSurface(target);
    doneButton.SetRect(kDoneRect);
    doneButton.SetHandler(WM_LBUTTONUP, DoneUp);
    doneButton.SetHandler(WM_MOUSEMOVE, DoneMove);
    // The form is given the address of a member of this object, not of a heap control, so Close
    // empties the form's children before deleting it.
    form->AddControl(&doneButton);
    doneHover.LoadOne(InfoBarPath("exchange.gpk", kPathStills), 1);
    PlaceSet(doneHover, target, 545, 423);

    bookButton.SetSurface(target);
    bookButton.SetRect(kBookRect);
    bookButton.SetHandler(WM_LBUTTONUP, BookUp);
    bookButton.SetHandler(WM_MOUSEMOVE, BookMove);
    form->AddControl(&bookButton);
    bookSprites.Load(InfoBarPath("book.gpk", kPathStills));
    bookSprites.SetSurface(target);
    for (i32 i = 0; i < 2; ++i) {
        if (Sprite* sprite = bookSprites.GetSprite(i)) {
            sprite->SetX(490);
            sprite->SetY(423);
        }
    }

    for (i32 party = 0; party < 3; ++party) {
        arrows[party].SetSurface(target);
        arrows[party].SetRect(kArrowRects[party]);
        arrows[party].SetHandler(WM_LBUTTONUP, ArrowUp);
        arrows[party].Enable();
        form->AddControl(&arrows[party]);
    }
    // Without a comrade there is nobody to receive an item; SelectList repeats this test so that
    // it does not switch the arrow on again.
    if (!rightSoldier) {
        arrows[kRight].Disable();
    }

    for (i32 party = 0; party < 3; ++party) {
        BuildList(party);
    }
    currentList = nullptr;
    // The first list that holds something starts selected. With the left soldier empty-handed and
    // two items on the right, the right list starts at its first line.
    for (i32 party = 0; party < 3; ++party) {
        if (lists[party]->count > 0) {
            lists[party]->Select(0);
            SelectList(lists[party]);
            break;
        }
    }
    if (!currentList) {
        for (RectRegion& arrow : arrows) {
            arrow.Disable();
        }
    }
}

void Exchange::BuildList(i32 party) {
    GListBox* list = lists[party];
    // Selection and scroll position are saved before the list is cleared, so that a rebuild after
    // a move leaves the player at the same place.
    const i32 selected = list->selection;
    const i32 top = list->topLine;
    TSArray<InvItem>& array = entries[party];
    array.Flush();
    list->Clear();
    if (party == kGround) {
        if (groundCell) {
            for (Object* object : groundCell->contents) {
                if (!object) {
                    continue;
                }
                // The holder is written back into the object, so that GetContainer agrees with
                // where it was found; things inside a bag get the bag below, not the cell.
                object->SetContainer(groundCell);
                AddEntry(this, array, object);
                // A bag, a body or another soldier on the cell offers what it holds.
                if (object->IsSpriteContainer() && object != leftSoldier) {
                    // Goes one level deep only. The acting soldier is left out above because his
                    // things already have the left list.
                    for (Object* inner : static_cast<SpriteContainer*>(object)->contents) {
                        if (inner) {
                            inner->SetContainer(object);
                            AddEntry(this, array, inner);
                        }
                    }
                }
            }
        }
    } else {
        LivingObject* soldier = party == kLeft ? leftSoldier : rightSoldier;
        if (soldier) {
            for (Object* object : soldier->contents) {
                if (object) {
                    object->SetContainer(soldier);
                    AddEntry(this, array, object);
                }
            }
        }
    }
    // SelectedEntry uses the list's selection directly as an index into this array, so the order
    // in which lines are added and that lookup must be changed together.
    for (i32 i = array.Count() - 1; i >= 0; --i) {
        list->AddLine(array[i].itemName ? *array[i].itemName : String());
    }
    list->SetTopLine(top);
    list->Select(selected >= 0 && selected == list->count ? selected - 1 : selected);
}

void Exchange::SelectList(GListBox* list) {
    currentList = list;
    for (i32 party = 0; party < 3; ++party) {
        if (lists[party] == list) {
            // The item is already with this party, so its own arrow goes off; the other lists lose
            // their selection, leaving one item to move at a time.
            arrows[party].Disable();
        } else {
            if (party != kRight || rightSoldier) {
                arrows[party].Enable();
            }
            lists[party]->Select(-1);
        }
    }
    ShowItemPicture();
}

void Exchange::ShowItemPicture() {
    // Freed first, so that going to an item without a picture does not leave the previous item's
    // picture on the screen.
    itemPicture.Free();
    if (const InvItem* selected = SelectedEntry(*this)) {
        const InvItem& item = *selected;
        GGraphPrimitive* target = form->surface;
        if (item.itemClass == 0 && item.itemKind >= 0) {
            itemPicture.LoadOne(InfoBarPath("weapons.gpk", kPathStills),
                                static_cast<u32>(item.itemKind));
            PlaceSet(itemPicture, target, 216, 121);
        } else if (item.itemClass == 1 && item.itemKind >= 0) {
            itemPicture.LoadOne(InfoBarPath("equip.gpk", kPathStills),
                                static_cast<u32>(item.itemKind));
            PlaceSet(itemPicture, target, 216, 90);
        } else if (item.itemClass == 2) {
            const i32 entry = ClipPictureEntry(item.itemKind);
            if (entry >= 0) {
                itemPicture.LoadOne(InfoBarPath("clips.gpk", kPathStills), static_cast<u32>(entry));
                PlaceSet(itemPicture, target, 277, 130);
            }
        }
    }
}

void Exchange::MoveSelected(i32 party) {
    const InvItem* selected = SelectedEntry(*this);
    if (!selected) {
        return;
    }
    // Copied out now, because the rebuild below flushes the array that selected points into.
    const u16 id = selected->objectId;
    Object* item = currentScenario ? currentScenario->GetObject(id) : nullptr;
    // The entry holds an id rather than a pointer, so an object the scenario no longer knows ends
    // the move here without a command.
    if (!item) {
        return;
    }
    Command move;
    move.SetQueued(0);
    if (party == kGround) {
        if (!groundCell) {
            return;
        }
        move.SetType(CommandType::MoveToCell);
        // The tile goes into the command as one byte per coordinate, so both must lie between 0
        // and 255.
        move.x = static_cast<u8>(groundCell->GetTileX());
        move.y = static_cast<u8>(groundCell->GetTileY());
    } else {
        LivingObject* soldier = party == kLeft ? leftSoldier : rightSoldier;
        if (!soldier) {
            return;
        }
        move.SetType(CommandType::MoveIntoContainer);
        move.SetTargetId(soldier->GetId());
    }
    SendCommandForObject(&move, item);
    // The lists are read again from the containers rather than edited, and each keeps its own
    // selection and scroll position.
    for (i32 i = 0; i < 3; ++i) {
        WriteLogLine("exchlog.txt", kRebuildLines[i]);
        BuildList(i);
    }
    // currentList is not null here, since SelectedEntry found the item through it. Once its last
    // item has gone there is nothing to move, and the arrows stay off until SelectList runs for
    // another list.
    if (currentList->count == 0) {
        currentList = nullptr;
        for (RectRegion& arrow : arrows) {
            arrow.Disable();
        }
        itemPicture.Free();
    } else {
        ShowItemPicture();
    }
    WriteSoldierLog();
}

void Exchange::WriteSoldierLog() {
    char line[128];
    std::snprintf(line, sizeof(line), " Left soldier is environment address %llu",
                  Address(leftSoldier));
    WriteLogLine("exchlog.txt", line);
    if (leftSoldier) {
        LogCarried("LeftSoldier", leftSoldier);
    }
    if (rightSoldier) {
        LogCarried("RightSoldier", rightSoldier);
    }
    if (!groundCell) {
        WriteLogLine("exchlog.txt", "Ground Cell pointer is NULL.");
    }
}

void Exchange::Draw() {
    // The form with its background goes first, as it would cover whatever had been drawn before
    // it.
    form->Draw();
    for (i32 party = 0; party < 3; ++party) {
        if (arrows[party].IsEnabled()) {
            DrawAt(screenPack, 0, kArrowRects[party].left, kArrowRects[party].top);
        }
    }
    if (currentList) {
        DrawSet(itemPicture);
    }
    DrawSet(leftPortrait);
    if (rightSoldier) {
        DrawSet(rightPortrait);
    }
    DrawSet(groundPicture);
    if (hoverDone) {
        DrawSet(doneHover);
    }
    DrawSet(bookSprites, hoverBook ? 1 : 0);
}

// Called after Run has unlocked the surface, whereas Draw works while it is locked; a new drawing
// step has to go on the matching side.
void Exchange::DrawTexts() {
    for (GListBox* list : lists) {
        list->Draw();
    }
    GGraphPrimitive* target = form->surface;
    GFont* font = BarFont(kFontCourierNew, 1, 0);
    const LivingObject* soldiers[2] = {leftSoldier, rightSoldier};
    const i32 columns[2] = {187, 601};
    for (i32 side = 0; side < 2; ++side) {
        const LivingObject* soldier = soldiers[side];
        if (!soldier) {
            continue;
        }
        const i32 x = columns[side];
        const Attributes& a = soldier->attributes;
        target->SetColorRgb(220, 220, 220);
        // Integer division drops the remainder: a shooting skill of 87 shows as 8, and a throwing
        // skill of 87 as 17.
        target->DrawText(font, x, 24, Decimal(a.GetShootingSkill() / 10).c_str(), 0);
        target->DrawText(font, x, 37, Decimal(a.GetThrowingSkill() / 5).c_str(), 0);
        const i32 weight =
            soldier->IsSoldier() ? static_cast<const Soldier*>(soldier)->GetCarriedWeight() : 0;
        // The weight that can still be added, out of 63: a weight of 50 shows 13, and 70 gives -7,
        // drawn as a red 7 without the sign. A living object that is not a Soldier counts as
        // carrying 0 and shows 63.
        const i32 load = 63 - weight;
        if (load < 0) {
            target->SetColorRgb(255, 0, 0);
            target->DrawText(font, x, 50, Decimal(-load).c_str(), 0);
        } else {
            target->DrawText(font, x, 50, Decimal(load).c_str(), 0);
        }
        if (a.HasBazookaSkill()) {
            target->SetColorRgb(255, 50, 0);
            target->DrawText(font, x + 1, 65, "B", 0);
        }
        if (a.HasMachineGunSkill()) {
            target->SetColorRgb(255, 255, 255);
            target->DrawText(font, x + 8, 65, "M", 0);
        }
        if (a.HasExplosivesSkill()) {
            target->SetColorRgb(100, 100, 255);
            target->DrawText(font, x + 17, 65, "E", 0);
        }
    }
}

// exchangeScreen must already point at this object, because the handlers set done through it and
// would otherwise leave the loop running.
void Exchange::Run() {
    Build();
    WriteSoldierLog();
    GGraphPrimitive* target = form->surface;
    if (mouseCursor) {
        mouseCursor->SetShapeAndSurface(6, target);
        mouseCursor->Enable();
    }
    done = 0;
    while (!done) {
        if (mainSystem.active) {
            target->Lock();
            Draw();
            target->Unlock();
            DrawTexts();
            FlipWithPointer(target);
        }
        // Events are taken even while the program is inactive and nothing is drawn, so that the
        // loop can still notice its return or a request to close.
        mainSystem.DoEvent();
    }
    Close();
}

// Run calls this and the destructor calls it again; form is null by then, so the second call does
// nothing.
void Exchange::Close() {
    if (!form) {
        return;
    }
    // Both collections are emptied before the lists are deleted, so that neither keeps a pointer
    // to a control that is gone.
    controlList.Clear();
    form->children.Clear();
    for (GListBox*& list : lists) {
        delete list;
        list = nullptr;
    }
    currentList = nullptr;
    delete form;
    form = nullptr;
    if (mouseCursor) {
        // The cursor was drawing on this screen's surface and is handed back to screen8.
        mouseCursor->SetShapeAndSurface(6, &screen8);
    }
}

void RunExchange(LivingObject* left, LivingObject* right, Cell* ground) {
    exchangeDone = false;
    while (!exchangeDone) {
        // A fresh object for each pass: selection and scroll position do not survive a visit to
        // the book, while moves already made do, as they live in the soldiers and the cell.
        Exchange* screen = new Exchange(left, right, ground);
        exchangeScreen = screen;
        screen->Run();
        // Cleared before the delete, so that a handler called afterwards finds null and returns.
        exchangeScreen = nullptr;
        delete screen;
        if (!exchangeDone) {
            // The book's exit removes the top runner: the tactical screen's own goes on first.
            PushScreen(RunTacticalMission);
            ShowEncyclopedia(exchangeBookMode, exchangeBookEntry);
        }
    }
}
