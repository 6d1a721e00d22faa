// The armory's issue desk: what the company stock holds of the company's own kinds, the draw-all
// and standard-loadout buttons and the armory's screen saves.
#include "campaign/base/armory.h"
#include "campaign/base/armory_forms.h"
#include "campaign/base/base_common.h"
#include "campaign/base/armory_rules.h"
#include "campaign/saves/screen_saves.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/list_box.h"
#include "engine/util/log.h"
#include "model/scenario/mission.h"
#include "tactical/info_bar_common.h"

#include <string>

// A button's index here is its code on the whole screen: AddArmoryHotSpots stores it as the
// region's user data, hovering copies that into armoryHover, and the handlers, hint entries and
// highlight tests follow the same order. Moving a row means moving its partners in each of them.
const RECT armoryDeskButtonRects[kArmoryDeskButtons] = {
    {170, 420, 204, 455}, // leave
    {205, 420, 239, 455}, // load
    {240, 420, 274, 455}, // save
    {276, 420, 375, 468}, // draw all
    {376, 420, 475, 468}, // standard loadout
};

namespace {

constexpr i32 kPanelX = 170;
constexpr i32 kPanelY = 20;

GFont* DeskFont() {
    return &fonts[kFontCourierNew][1][0];
}

// Where comp 11, the panel under the lists, stands.
void PanelOrigin(i32& sx, i32& sy) {
    // The constants serve only when the set or the sprite is absent. Otherwise the sprite's own
    // position counts, so the headers and columns follow the panel if it is placed elsewhere.
    sx = kPanelX;
    sy = kPanelY;
    if (Sprite* panel = armoryComp ? armoryComp->GetSprite(11) : nullptr) {
        sx = panel->GetX();
        sy = panel->GetY();
    }
}

// Frees nothing itself: the region whose handler runs here is one of the objects
// DestroyArmoryDeskForm deletes, so that waits until RunArmoryDesk has left its loop.
int LeaveUp(Control*, u32, i32, u32) {
    PopScreen();
    armoryDone = 1;
    return 0;
}

int LoadUp(Control*, u32, i32, u32) {
    ArmoryLoadIssueCallback();
    // The columns hold text made from the stock at the last listing, so they are rebuilt from the
    // counts just loaded.
    ArmoryDeskListIssued();
    return 0;
}

int SaveUp(Control*, u32, i32, u32) {
    ArmorySaveIssueCallback();
    return 0;
}

int DrawAllUp(Control*, u32, i32, u32) {
    ArmoryDrawAll();
    return 0;
}

int StandardUp(Control*, u32, i32, u32) {
    ArmoryStandardLoadout();
    return 0;
}

GClipBoard* MakeColumn(GGraphPrimitive* target, i32 left, i32 top, i32 right, i32 bottom) {
    auto* column = new GClipBoard();
    column->SetSurface(target);
    column->SetRect(left, top, right, bottom);
    column->SetFont(DeskFont());
    return column;
}

// Pads on the left so that the digits line up in a fixed-width font: 7 at width 4 becomes three
// spaces and a 7. A longer number is kept whole, so 12345 still takes five places.
std::string Padded(i32 value, i32 width) {
    std::string text = std::to_string(value);
    while (static_cast<i32>(text.size()) < width) {
        text.insert(text.begin(), ' ');
    }
    return text;
}

} // namespace

void ArmoryLoadIssueCallback() {
    LoadArmoryStock();
}

void ArmorySaveIssueCallback() {
    SaveArmoryStock();
}

void ArmoryDeskListIssued() {
    if (!armoryIssuedNames || !armoryIssuedCounts || !armoryIssuedClips) {
        return;
    }
    // Cleared before the mission test, so that without a mission the columns end up empty instead
    // of keeping old lines.
    armoryIssuedNames->Clear();
    armoryIssuedCounts->Clear();
    armoryIssuedClips->Clear();
    const Mission* mission = currentMission;
    if (!mission) {
        return;
    }
    const Inventory& stock = mission->companyStock;
    for (i32 kind = 0; kind < kWeaponKinds; ++kind) {
        // A kind that passes adds one line to each of the three columns, which keeps the rows
        // level, so a skip must leave out all three. Clips of a kind with no weapon in stock are
        // not listed.
        if (armoryKindNation[kind] != 0 || stock.weaponCount[kind] <= 0) {
            continue;
        }
        armoryIssuedNames->AddLine(armoryWeaponNames[kind]);
        armoryIssuedCounts->AddLine(String(Padded(stock.weaponCount[kind], 4).c_str()));
        // Padded's temporary string lives until the end of this statement, so its c_str() is still
        // valid while String is built from it.
        armoryIssuedClips->AddLine(
            String(kind >= kFirearmKinds ? "N/A" : Padded(stock.clipCount[kind], 3).c_str()));
    }
}

int ArmoryDeskKeys(Control*, u32 key, i32, u32) {
    ArmoryLeaveKey(key);
    return 0;
}

void BuildArmoryDeskForm() {
    GGraphPrimitive* target = no24BitMode ? &screen16 : &screen24;
    // Must come first: it clears controlList and creates the armoryHotSpots that the handlers are
    // attached to below.
    AddArmoryHotSpots(target, armoryDeskButtonRects, kArmoryDeskButtons);
    const ControlHandler ups[kArmoryDeskButtons] = {LeaveUp, LoadUp, SaveUp, DrawAllUp, StandardUp};
    for (i32 i = 0; i < kArmoryDeskButtons; ++i) {
        armoryHotSpots[i]->SetHandler(WM_LBUTTONUP, ups[i]);
    }
    NewArmoryDarkForm(target, ArmoryDeskKeys);
    LoadArmoryButtonSets(target);
    PlaceSetSprite(armoryComp, 3, 170, 420);
    PlaceSetSprite(armoryComp, 4, 170, 420);
    PlaceSetSprite(armoryComp, 7, 205, 420);
    PlaceSetSprite(armoryComp, 8, 205, 420);
    PlaceSetSprite(armoryComp, 9, 240, 420);
    PlaceSetSprite(armoryComp, 10, 240, 420);
    PlaceSetSprite(armoryComp, 11, kPanelX, kPanelY);
    PlaceSetSprite(armoryArmcomp, 1, 276, 420);
    PlaceSetSprite(armoryArmcomp, 2, 276, 420);
    PlaceSetSprite(armoryArmcomp, 4, 376, 420);
    PlaceSetSprite(armoryArmcomp, 5, 376, 420);

    // The names have to be loaded before ArmoryDeskListIssued runs at the end, as it puts them
    // into the first column.
    LoadTextEntries("text\\weapons.trc", armoryWeaponNames, kWeaponKinds, 0);
    const i32 hintEntries[kArmoryDeskButtons] = {0, 29, 30, 9, 8};
    for (i32 i = 0; i < kArmoryDeskButtons; ++i) {
        armoryHints[i] = LoadTextEntry("text\\hint.trc", hintEntries[i]);
    }
    LoadTextEntries("text\\armory.trc", armoryDeskHeaders, 3, 0);

    i32 sx = 0;
    i32 sy = 0;
    PanelOrigin(sx, sy);
    // The left edges repeat the header offsets of ArmoryDrawDeskTexts, 30 pixels below the
    // headers. With the panel at 170, 20 the names fill x 200 to 344 and y 150 to 430.
    armoryIssuedNames = MakeColumn(target, sx + 30, sy + 130, sx + 174, sy + 410);
    armoryIssuedCounts = MakeColumn(target, sx + 195, sy + 130, sx + 215, sy + 410);
    armoryIssuedClips = MakeColumn(target, sx + 255, sy + 130, sx + 275, sy + 410);
    ArmoryDeskListIssued();
}

void DestroyArmoryDeskForm() {
    // The count must match the one given to AddArmoryHotSpots. Nulling the columns afterwards
    // turns ArmoryDeskListIssued back into a no-op.
    FreeArmoryDarkForm(kArmoryDeskButtons);
    for (GClipBoard** column : {&armoryIssuedNames, &armoryIssuedCounts, &armoryIssuedClips}) {
        delete *column;
        *column = nullptr;
    }
}

void ArmoryDrawDesk() {
    armoryForm->Draw();
    DrawSetSprite(armoryComp, 11);
    DrawSetSprite(armoryComp, armoryHover == 0 ? 4 : 3);
    DrawSetSprite(armoryComp, armoryHover == 1 ? 8 : 7);
    DrawSetSprite(armoryComp, armoryHover == 2 ? 10 : 9);
    DrawSetSprite(armoryArmcomp, armoryHover == 3 ? 1 : 2);
    DrawSetSprite(armoryArmcomp, armoryHover == 4 ? 5 : 4);
}

void ArmoryDrawDeskTexts() {
    GGraphPrimitive* target = armoryForm->surface;
    i32 sx = 0;
    i32 sy = 0;
    PanelOrigin(sx, sy);
    target->SetColorRgb(0, 0, 0);
    const i32 xs[3] = {sx + 30, sx + 195, sx + 255};
    for (i32 i = 0; i < 3; ++i) {
        target->DrawText(DeskFont(), xs[i], sy + 100, armoryDeskHeaders[i].Text(), 0);
    }
    for (GClipBoard* column : {armoryIssuedNames, armoryIssuedCounts, armoryIssuedClips}) {
        if (column) {
            column->Draw();
        }
    }
    if (armoryHover >= 0 && armoryHover < kArmoryDeskButtons) {
        ArmoryDrawHint(armoryHover);
    }
}

void RunArmoryDesk() {
    WriteLogLine("eventlog.txt", "RunArmoryDesk");
    BuildArmoryDeskForm();
    armoryDone = 0;
    armoryHover = -1;
    GGraphPrimitive* target = armoryForm->surface;
    ShowDefaultPointerOn(target);
    while (!armoryDone) {
        if (mainSystem.active && target->width > 0) {
            // Only the pictures are drawn under the lock; the texts follow after Unlock and before
            // the flip.
            target->Lock();
            ArmoryDrawDesk();
            target->Unlock();
            ArmoryDrawDeskTexts();
            FlipWithPointer(target);
        }
        mainSystem.DoEvent();
    }
    DestroyArmoryDeskForm();
}
