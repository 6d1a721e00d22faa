/*
 * Runs the screen where the chosen men of the current mission are given their seats, from building
 * its surfaces and controls to tearing them down. Control handlers change the seating or the
 * selected man, and AirfieldRefreshPortraits then composes background, portraits and taken seats
 * once on a work surface. The loop in RunAirfield copies that picture to the screen surface on
 * each pass, adds the lit or unavailable buttons and the texts, and handles events until
 * airfieldDone is set. The screen surface has to be chosen before regions and sprites are built,
 * because they are given its pointer. The click regions outlive a visit and are freed separately.
 */
#include "campaign/base/airfield_screen.h"

#include "campaign/base/airfield_seating.h"
#include "campaign/base/base_rooms.h"
#include "campaign/base/soldier_summary.h"
#include "campaign/saves/screen_saves.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/list_box.h"
#include "engine/ui/regions.h"
#include "engine/util/log.h"
#include "tactical/info_bar_common.h"

#include <algorithm>
#include <string>

// clang-format off
const AirfieldSeatPlace kAirfieldSeatTable[kStickSize] = {
    {{19, 367, 55, 389},   {7, 319},   {36, 374}},
    {{68, 369, 114, 390},  {70, 321},  {97, 374}},
    {{138, 241, 185, 270}, {123, 217}, {161, 251}},
    {{131, 370, 190, 393}, {134, 322}, {158, 375}},
    {{197, 246, 244, 270}, {187, 219}, {219, 252}},
    {{201, 367, 250, 398}, {192, 318}, {220, 378}},
    {{255, 246, 301, 273}, {246, 217}, {278, 254}},
    {{259, 369, 307, 399}, {254, 322}, {282, 379}},
    {{312, 246, 360, 273}, {306, 219}, {333, 255}},
    {{320, 370, 369, 401}, {314, 322}, {338, 382}},
    {{371, 249, 417, 275}, {367, 227}, {393, 257}},
    {{378, 370, 426, 403}, {376, 322}, {403, 382}},
    {{426, 249, 475, 275}, {431, 222}, {452, 258}},
    {{440, 372, 490, 403}, {434, 321}, {463, 384}},
    {{484, 252, 535, 277}, {488, 230}, {509, 260}},
    {{499, 374, 549, 403}, {492, 327}, {523, 383}},
    {{541, 252, 595, 277}, {546, 224}, {569, 260}},
    {{562, 375, 610, 404}, {558, 323}, {583, 384}},
};
// clang-format on

GGraphPrimitive* airfieldSurface = nullptr;
// The bare still. It is kept unpainted so that each refresh can wipe the work surface with it.
GGraphPrimitive* airfieldBackground = nullptr;
// The composed picture: background, portraits, taken seats and overlay. It changes only on a
// refresh, while the screen surface is repainted from it on each pass.
GGraphPrimitive* airfieldWork = nullptr;
i32 airfieldDone = 0;
// The large button under the pointer: 0 auto-seat, 1 launch, 2 leave, -1 none.
i32 airfieldHover = -1;
// The file button under the pointer: 0 load, 1 save. The type is unsigned, so 255 stands for none.
u8 airfieldFileHover = 255;
// This flag and the next are worked out again by each AirfieldRefreshPortraits from the seats;
// drawing only reads them.
u8 airfieldCanLaunch = 0;
u8 airfieldCanAutoSeat = 0;
RectRegion* airfieldSeatRegions[kStickSize] = {};
RectRegion* airfieldSlotRegions[kStickSize] = {};
RectRegion* airfieldAutoSeatRegion = nullptr;
RectRegion* airfieldLaunchRegion = nullptr;
RectRegion* airfieldLeaveRegion = nullptr;
RectRegion* airfieldLoadRegion = nullptr;
RectRegion* airfieldSaveRegion = nullptr;
GSpriteComponents airfieldPortraits[kStickSize];
GSpriteComponents airfieldSeatSprites;
GSpriteComponents airfieldButtonSprites;
GSpriteComponents airfieldCompSprites;
// Figures per stick entry, filled by LoadEntry so that drawing a frame reads no files.
AirfieldFigures airfieldFigures[kStickSize] = {};
// The sizes 22 and 36 here match the kinds of equipment and weapons that AirfieldListInventory
// walks through in a kit, and the index is the kind.
String airfieldEquipmentNames[22];
String airfieldWeaponNames[36];
GListBox* airfieldKitList = nullptr;
// In the order leave, auto-seat, launch, load, save, which differs from the numbering of
// airfieldHover; DrawAirfieldTexts translates between them.
String airfieldHints[5];

namespace {

constexpr i32 kSeatPictures = kStickSize;
// Follows the seat pictures, which are entries 0 to 17 of the same set.
constexpr i32 kOverlayPicture = 18;
constexpr i32 kBazookaBit = 1 << 3;
constexpr i32 kMachineGunBit = 1 << 4;
constexpr i32 kExplosivesBit = 1 << 5;

GFont* FiguresFont() {
    return BarFont(kFontCourierNew, 1, 0);
}
GFont* PortraitNumberFont() {
    return BarFont(kFontTimes, 2, 0);
}
GFont* SeatNumberFont() {
    return &fonts[3][3][0]; // "Stensil", 18 points
}
GFont* HintFont() {
    return BarFont(kFontArialFace, 1, 0);
}

// The slot of stick entry n's man, or null for an empty entry.
const SoldierSlot* EntrySlot(i32 n) {
    // The index is checked before chosen is read, and the place found there is checked again
    // before it selects a slot, so a bad value in either gives null.
    const Mission* mission = currentMission;
    if (!mission || n < 0 || n >= kStickSize) {
        return nullptr;
    }
    const i8 place = mission->chosen[n];
    return place >= 0 && place < kRosterPlaces ? &mission->slots[place] : nullptr;
}

// The entries below the chosen count, which comes from files unchecked.
i32 ShownEntries() {
    // Only the upper end is limited. A negative count needs no care, as the loops that run while n
    // is below it then do nothing.
    return currentMission ? std::min<i32>(currentMission->chosenCount, kStickSize) : 0;
}

// Places a sprite of a set on a surface at a point; nothing for a missing entry.
Sprite* Place(GSpriteComponents& set, i32 entry, GGraphPrimitive* target, i32 x, i32 y) {
    Sprite* sprite = set.GetSprite(entry);
    if (sprite) {
        sprite->SetSurface(target);
        sprite->SetX(x);
        sprite->SetY(y);
    }
    return sprite;
}

void DrawSprite(GSpriteComponents& set, i32 entry) {
    if (Sprite* sprite = set.GetSprite(entry)) {
        sprite->Draw();
    }
}

// Stick entry n's portrait and figures from his place, or neither for an empty entry.
void LoadEntry(i32 n) {
    // Old contents go first, so an entry that has become empty shows neither the former man's
    // portrait nor his figures. n has to be a valid entry already: these arrays are indexed before
    // EntrySlot checks it.
    airfieldPortraits[n].Free();
    airfieldFigures[n] = AirfieldFigures{};
    const i8 place = currentMission ? currentMission->chosen[n] : -1;
    if (!EntrySlot(n)) {
        return;
    }
    const RECT rect = AirfieldSlotRect(n);
    // Each roster place has three pictures in the set and the third is used here: place 4 takes
    // picture 14. It is the only one loaded, so it is entry 0 of its own set.
    airfieldPortraits[n].LoadOne(InfoBarPath("portraits.gpk", kPathStills),
                                 static_cast<u32>(3 * place + 2));
    // The portrait is bound to the work surface, which therefore has to exist before any entry is
    // loaded. The offset of one pixel leaves room for the outline of the selected slot.
    Place(airfieldPortraits[n], 0, airfieldWork, rect.left + 1, rect.top + 1);
    // An unreadable file leaves the figures at zero (logged by the read).
    SoldierSummary summary;
    summary.FillFromPlace(place);
    AirfieldFigures& f = airfieldFigures[n];
    for (i32 k = 0; k < 5; ++k) {
        f.fileRatings[k] = summary.fileRatings[k];
    }
    f.fileMorale = summary.fileMorale;
    f.stressFactor = summary.stressFactor;
    f.turnOrderRating = summary.turnOrderRating;
    f.ratingSum35 = summary.ratingSum35;
    f.actionPoints = summary.actionPoints;
    f.shootingSkill = summary.shootingSkill;
    f.throwingSkill = summary.throwingSkill;
    f.ratingSum125 = summary.ratingSum125;
    f.skillFlags = static_cast<i32>(summary.skillFlags);
}

// Adding a region to controlList does not hand over ownership: the list is cleared at the end of a
// visit and the regions are used again on the next.
void SetRegion(RectRegion* region, const RECT& rect) {
    region->SetSurface(airfieldSurface);
    region->SetRect(rect);
    controlList.Add(region);
}

// The handler signature brings no seat number that is used here, so the number is compiled in, one
// function per seat. The refresh is needed because a change of seat alters the composed picture
// and both availability flags.
template <int S> int SeatLeftUp(Control*, u32, i32, u32) {
    AirfieldSeatSoldier(S);
    AirfieldRefreshPortraits();
    return 0;
}
template <int S> int SeatRightUp(Control*, u32, i32, u32) {
    AirfieldUnseat(S);
    AirfieldRefreshPortraits();
    return 0;
}
// Selecting a man needs no refresh: the outline is drawn anew on each pass from airfieldCurrent,
// so only the kit list has to follow.
template <int N> int SlotLeftUp(Control*, u32, i32, u32) {
    AirfieldSelectSlot(N);
    AirfieldListInventory();
    return 0;
}

// Expands the index list into tables in which entry i is the function compiled for i. The list has
// to be as long as the stick, since BuildAirfieldForm indexes the tables with every seat and slot
// number.
template <int... I> struct Handlers {
    static constexpr ControlHandler seatLeft[] = {SeatLeftUp<I>...};
    static constexpr ControlHandler seatRight[] = {SeatRightUp<I>...};
    static constexpr ControlHandler slot[] = {SlotLeftUp<I>...};
};
using EighteenHandlers = Handlers<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17>;

int AutoSeatUp(Control*, u32, i32, u32) {
    AirfieldAutoSeat();
    AirfieldRefreshPortraits();
    return 0;
}
int LaunchUp(Control*, u32, i32, u32) {
    return AirfieldLaunch();
}
int LeaveUp(Control*, u32, i32, u32) {
    airfieldDone = 1;
    PopScreen();
    return 0;
}
// Setting one hover mark clears the other, here and in FileHover, so at most one button is lit and
// one hint shown.
template <int H> int BigHover(Control*, u32, i32, u32) {
    airfieldHover = H;
    airfieldFileHover = 255;
    return 0;
}
template <int H> int FileHover(Control*, u32, i32, u32) {
    airfieldFileHover = static_cast<u8>(H);
    airfieldHover = -1;
    return 0;
}
// Moving over the kit list or selecting a line in it changes nothing on this screen; the list is
// for reading.
int KitListMove(Control*, u32, i32, u32) {
    return 0;
}
void KitListSelect(GClipBoard*, i32) {}

// Creates only the regions that are missing. After a first visit they are all still there, and
// BuildAirfieldForm just gives them their surface, place and handlers again.
void MakeRegions() {
    for (i32 i = 0; i < kStickSize; ++i) {
        if (!airfieldSeatRegions[i]) {
            airfieldSeatRegions[i] = new RectRegion();
        }
        if (!airfieldSlotRegions[i]) {
            airfieldSlotRegions[i] = new RectRegion();
        }
    }
    for (RectRegion** region : {&airfieldAutoSeatRegion, &airfieldLaunchRegion,
                                &airfieldLeaveRegion, &airfieldLoadRegion, &airfieldSaveRegion}) {
        if (!*region) {
            *region = new RectRegion();
        }
    }
}

// The entry must have a man, because his slot is used without a check; DrawAirfieldTexts tests
// EntrySlot first. Columns are 70 pixels apart and the bottom row lies 55 lower, so in column 3
// the figures stand at x 265, just right of a portrait slot that ends at 257.
void DrawFigures(i32 n, i32 column, bool bottomRow) {
    const AirfieldFigures& f = airfieldFigures[n];
    const SoldierSlot* slot = EntrySlot(n);
    GGraphPrimitive* s = airfieldSurface;
    GFont* font = FiguresFont();
    const i32 x = 70 * column + 55;
    const i32 dy = bottomRow ? 55 : 0;
    s->SetColor(220, 220, 220);
    s->DrawText(font, x, 11 + dy, std::to_string(f.shootingSkill).c_str(), 2);
    s->DrawText(font, x, 24 + dy, std::to_string(f.throwingSkill).c_str(), 2);
    // Room left in the kit. An overloaded man gets the excess as a plain number in red: capacity
    // 40 with 46 in use shows a red 6, with no minus sign.
    const i32 spare = slot->kit.capacity - slot->kit.weightInUse;
    if (spare < 0) {
        s->SetColor(255, 0, 0);
    }
    s->DrawText(font, x, 37 + dy, std::to_string(spare < 0 ? -spare : spare).c_str(), 2);
    const i32 y = 52 + dy;
    // Each letter has its own fixed offset, so a man with only the last skill has his letter in
    // the same spot as a man with all three.
    if (f.skillFlags & kBazookaBit) {
        s->SetColor(255, 50, 0);
        s->DrawText(font, 70 * column + 53, y, "B", 2);
    }
    if (f.skillFlags & kMachineGunBit) {
        s->SetColor(235, 245, 92);
        s->DrawText(font, 70 * column + 60, y, "M", 2);
    }
    if (f.skillFlags & kExplosivesBit) {
        if (bottomRow) {
            s->SetColor(100, 100, 225);
        } else {
            s->SetColor(100, 100, 255);
        }
        s->DrawText(font, 70 * column + 69, y, "E", 2);
    }
}

} // namespace

// Two rows of nine. Entry 12 is column 3 of the lower row: left 6 + 210 = 216, top 60, right 257,
// bottom 112.
RECT AirfieldSlotRect(i32 n) {
    const i32 column = n < 9 ? n : n - 9;
    const i32 top = n < 9 ? 5 : 60;
    return RECT{6 + 70 * column, top, 47 + 70 * column, top + 52};
}

// Needs airfieldSurface to be set already. It empties controlList, so it has to run before
// BuildAirfieldSprites, which adds the kit list to it.
void BuildAirfieldForm() {
    MakeRegions();
    controlList.Clear();
    // The seats are only set up here; they join controlList further down, after the slots and the
    // load and save buttons.
    for (i32 s = 0; s < kStickSize; ++s) {
        RectRegion* seat = airfieldSeatRegions[s];
        seat->SetSurface(airfieldSurface);
        seat->SetRect(kAirfieldSeatTable[s].click);
        seat->SetHandler(WM_LBUTTONUP, EighteenHandlers::seatLeft[s]);
        seat->SetHandler(WM_RBUTTONUP, EighteenHandlers::seatRight[s]);
    }
    for (i32 n = 0; n < kStickSize; ++n) {
        SetRegion(airfieldSlotRegions[n], AirfieldSlotRect(n));
        airfieldSlotRegions[n]->SetHandler(WM_LBUTTONUP, EighteenHandlers::slot[n]);
    }
    airfieldAutoSeatRegion->SetHandler(WM_LBUTTONUP, AutoSeatUp);
    airfieldAutoSeatRegion->SetHandler(WM_MOUSEMOVE, BigHover<0>);
    airfieldLaunchRegion->SetHandler(WM_LBUTTONUP, LaunchUp);
    airfieldLaunchRegion->SetHandler(WM_MOUSEMOVE, BigHover<1>);
    airfieldLeaveRegion->SetHandler(WM_LBUTTONUP, LeaveUp);
    airfieldLeaveRegion->SetHandler(WM_MOUSEMOVE, BigHover<2>);
    airfieldLoadRegion->SetHandler(WM_LBUTTONUP, AirfieldLoadSeating);
    airfieldLoadRegion->SetHandler(WM_MOUSEMOVE, FileHover<0>);
    airfieldSaveRegion->SetHandler(WM_LBUTTONUP, AirfieldSaveSeating);
    airfieldSaveRegion->SetHandler(WM_MOUSEMOVE, FileHover<1>);
    SetRegion(airfieldLoadRegion, kAirfieldLoadRect);
    SetRegion(airfieldSaveRegion, kAirfieldSaveRect);
    for (RectRegion* seat : airfieldSeatRegions) {
        controlList.Add(seat);
    }
    SetRegion(airfieldLeaveRegion, kAirfieldLeaveRect);
    SetRegion(airfieldLaunchRegion, kAirfieldLaunchRect);
    SetRegion(airfieldAutoSeatRegion, kAirfieldAutoSeatRect);
    // The order of these entries is fixed by airfieldHints: leave, auto-seat, launch, load, save.
    const i32 hintEntries[5] = {7, 20, 21, 24, 25};
    for (i32 k = 0; k < 5; ++k) {
        airfieldHints[k] = LoadTextEntry("text\\hint.trc", hintEntries[k]);
    }
}

// Portraits and seat pictures are bound to the work surface, as they are drawn only on a refresh.
// Button pictures are bound to the screen surface, because they depend on the pointer and are
// drawn on each pass.
void BuildAirfieldSprites() {
    AirfieldRebuildStick();
    for (i32 n = 0; n < kStickSize; ++n) {
        LoadEntry(n);
    }
    airfieldSeatSprites.Load(InfoBarPath("airfield.gpk", kPathStills));
    for (i32 s = 0; s < kSeatPictures; ++s) {
        Place(airfieldSeatSprites, s, airfieldWork, kAirfieldSeatTable[s].picture.x,
              kAirfieldSeatTable[s].picture.y);
    }
    Place(airfieldSeatSprites, kOverlayPicture, airfieldWork, kAirfieldOverlayPoint.x,
          kAirfieldOverlayPoint.y);
    airfieldButtonSprites.Load(InfoBarPath("af.gpk", kPathStills));
    airfieldCompSprites.Load(InfoBarPath("comp.gpk", kPathStills));
    // The lit and unavailable pictures share one position. A button in its ordinary state has no
    // sprite drawn, so the work picture shows through.
    Place(airfieldButtonSprites, kAfAutoSeatLit, airfieldSurface, kAirfieldAutoSeatRect.left,
          kAirfieldAutoSeatRect.top);
    Place(airfieldButtonSprites, kAfAutoSeatUnavailable, airfieldSurface,
          kAirfieldAutoSeatRect.left, kAirfieldAutoSeatRect.top);
    Place(airfieldButtonSprites, kAfLaunchLit, airfieldSurface, kAirfieldLaunchRect.left,
          kAirfieldLaunchRect.top);
    Place(airfieldButtonSprites, kAfLaunchUnavailable, airfieldSurface, kAirfieldLaunchRect.left,
          kAirfieldLaunchRect.top);
    Place(airfieldButtonSprites, kAfLeaveLit, airfieldSurface, kAirfieldLeaveRect.left,
          kAirfieldLeaveRect.top);
    Place(airfieldCompSprites, kCompLoadLit, airfieldSurface, kAirfieldLoadRect.left,
          kAirfieldLoadRect.top);
    Place(airfieldCompSprites, kCompSaveLit, airfieldSurface, kAirfieldSaveRect.left,
          kAirfieldSaveRect.top);
    LoadTextEntries("text\\equipment.trc", airfieldEquipmentNames, 22, 0);
    LoadTextEntries("text\\weapons.trc", airfieldWeaponNames, 36, 0);

    // The list box takes the rectangles of its two scroll buttons as plain arrays in the order
    // left, top, right, bottom.
    const i32 up[4] = {kAirfieldKitUpRect.left, kAirfieldKitUpRect.top, kAirfieldKitUpRect.right,
                       kAirfieldKitUpRect.bottom};
    const i32 down[4] = {kAirfieldKitDownRect.left, kAirfieldKitDownRect.top,
                         kAirfieldKitDownRect.right, kAirfieldKitDownRect.bottom};
    delete airfieldKitList;
    airfieldKitList =
        MakeListBox(airfieldSurface, FiguresFont(), kAirfieldKitRect.left, kAirfieldKitRect.top,
                    kAirfieldKitRect.right, kAirfieldKitRect.bottom, up, down);
    // Text and selection have the same colour, so a selected line does not stand out by its
    // colour.
    airfieldKitList->SetTextColor(220, 220, 220);
    airfieldKitList->SetSelectColor(220, 220, 220);
    airfieldKitList->onSelect = KitListSelect;
    airfieldKitList->SetHandler(WM_MOUSEMOVE, KitListMove);
    controlList.Add(airfieldKitList);
    AirfieldListInventory();
}

// Composes the work surface from nothing and works out what the buttons may do. It has to be
// called after any change to the seating, or the picture and the two flags keep showing the old
// state.
void AirfieldRefreshPortraits() {
    if (!airfieldWork || !airfieldBackground) {
        return;
    }
    airfieldWork->Lock();
    airfieldBackground->Lock();
    // Covers everything drawn before, so a man who has left his seat disappears without being
    // erased singly.
    airfieldBackground->BlitTo(airfieldWork, 0, 0, 640, 480, 0, 0);
    airfieldBackground->Unlock();
    AirfieldRebuildStick();
    for (i32 n = 0; n < kStickSize; ++n) {
        LoadEntry(n);
    }
    const i32 shown = ShownEntries();
    for (i32 n = 0; n < shown; ++n) {
        DrawSprite(airfieldPortraits[n], 0);
    }
    // Launching is allowed until a free seat is found. With 17 of 18 seats taken, launch is off
    // and auto-seat on; with all taken it is the other way round.
    airfieldCanLaunch = 1;
    airfieldCanAutoSeat = 0;
    for (i32 s = 0; s < kStickSize; ++s) {
        if (airfieldSeats[s] == -1) {
            airfieldCanLaunch = 0;
            airfieldCanAutoSeat = 1;
        } else {
            DrawSprite(airfieldSeatSprites, s);
        }
    }
    // With nobody chosen there is no one to seat, however many seats are free.
    if (!currentMission || currentMission->chosenCount == 0) {
        airfieldCanAutoSeat = 0;
    }
    // Comes after the seats so that it lies over them.
    DrawSprite(airfieldSeatSprites, kOverlayPicture);
    airfieldWork->Unlock();
    AirfieldListInventory();
}

void AirfieldListInventory() {
    if (!airfieldKitList) {
        return;
    }
    // Cleared before the slot is looked up, so selecting an empty entry leaves an empty list and
    // not the previous man's kit.
    airfieldKitList->Clear();
    const SoldierSlot* slot = EntrySlot(airfieldCurrent);
    if (!slot) {
        return;
    }
    // A kind gets one line however many pieces of it the man carries; the numbers are not shown.
    for (i32 kind = 0; kind < 22; ++kind) {
        if (slot->kit.equipmentCount[kind] > 0) {
            airfieldKitList->AddLine(airfieldEquipmentNames[kind]);
        }
    }
    for (i32 kind = 0; kind < 36; ++kind) {
        if (slot->kit.weaponCount[kind] > 0) {
            airfieldKitList->AddLine(airfieldWeaponNames[kind]);
        }
    }
}

// Called when the screen is built and again after each load or save, since that screen leaves the
// handler table empty.
void AirfieldInstallHandlers() {
    eventHandlers.Clear();
    eventHandlers.SetHandler(WM_KEYUP, AirfieldKeys);
    eventHandlers.SetHandler(WM_MOUSEMOVE, AirfieldHoverNone);
}

int AirfieldKeys(u32 wParam, i32) {
    // The screenshot key is tried first and, when it was one, goes no further.
    if (ScreenshotKey(wParam, airfieldSurface)) {
        return 0;
    }
    if (wParam == VK_ESCAPE) {
        airfieldDone = 1;
        PopScreen();
    }
    return 0;
}

// Clears both hover marks. A button can stay lit only if its own mouse-move handler sets its mark
// after this one has run, or in its place.
int AirfieldHoverNone(u32, i32) {
    airfieldHover = -1;
    airfieldFileHover = 255;
    return 0;
}

int AirfieldLoadSeating(Control*, u32, i32, u32) {
    // The load/save screen empties the handler table; its result is not needed: a cancelled or
    // refused load leaves the Mission as it was.
    LoadAirfield();
    // A load can replace the seating, so the picture is composed again. AirfieldSaveSeating leaves
    // this step out, as saving does not call for a new picture.
    AirfieldRefreshPortraits();
    AirfieldInstallHandlers();
    ShowDefaultPointerOn(airfieldSurface);
    return 0;
}

int AirfieldSaveSeating(Control*, u32, i32, u32) {
    SaveAirfield();
    AirfieldInstallHandlers();
    ShowDefaultPointerOn(airfieldSurface);
    return 0;
}

// Chooses the surface for the whole screen, 16 or 24 bits, so it comes before anything that stores
// airfieldSurface. The still is read by the BMP loaders in spite of its file ending.
void LoadAirfieldBackground() {
    airfieldSurface = no24BitMode ? &screen16 : &screen24;
    airfieldBackground = new GraphRegion();
    airfieldBackground->CreateDib(&display, 640, 480);
    const char* still = InfoBarPath("airfield.gef", kPathStills);
    if (no24BitMode) {
        airfieldBackground->LoadBmp24To16(still);
    } else {
        airfieldBackground->LoadBmp24(still);
    }
}

// Paints everything but the texts. The caller holds the lock on the screen surface; the work
// surface is locked here just for the copy.
void DrawAirfield() {
    GGraphPrimitive* s = airfieldSurface;
    airfieldWork->Lock();
    airfieldWork->BlitTo(s, 0, 0, 640, 480, 0, 0);
    airfieldWork->Unlock();
    // The selection is clamped because the rectangle is computed from it unchecked: a value of -1
    // would outline slot 0.
    const RECT outline = AirfieldSlotRect(std::clamp<i32>(airfieldCurrent, 0, kStickSize - 1));
    s->SetColor(255, 255, 0);
    s->Rectangle(outline);
    // A button that cannot be used is never lit, even under the pointer; its unavailable picture
    // is drawn below instead. Leave has no such condition.
    if (airfieldHover == 0 && airfieldCanAutoSeat) {
        DrawSprite(airfieldButtonSprites, kAfAutoSeatLit);
    }
    if (airfieldHover == 1 && airfieldCanLaunch) {
        DrawSprite(airfieldButtonSprites, kAfLaunchLit);
    }
    if (airfieldHover == 2) {
        DrawSprite(airfieldButtonSprites, kAfLeaveLit);
    }
    if (!airfieldCanLaunch) {
        DrawSprite(airfieldButtonSprites, kAfLaunchUnavailable);
    }
    if (!airfieldCanAutoSeat) {
        DrawSprite(airfieldButtonSprites, kAfAutoSeatUnavailable);
    }
    if (airfieldFileHover == 0) {
        DrawSprite(airfieldCompSprites, kCompLoadLit);
    }
    if (airfieldFileHover == 1) {
        DrawSprite(airfieldCompSprites, kCompSaveLit);
    }
}

void DrawAirfieldTexts() {
    GGraphPrimitive* s = airfieldSurface;
    const i32 shown = ShownEntries();
    s->SetColor(255, 255, 0);
    for (i32 n = 0; n < shown; ++n) {
        const SoldierSlot* slot = EntrySlot(n);
        if (slot && slot->seat >= 0 && slot->seat < kStickSize) {
            const RECT rect = AirfieldSlotRect(n);
            // Seats count from 0 inside and from 1 on the screen, so seat 0 is shown as 1, here
            // and on the seat itself.
            s->DrawText(PortraitNumberFont(), rect.left + 24, rect.top + 33,
                        std::to_string(slot->seat + 1).c_str(), 0);
        }
    }
    s->SetColor(220, 0, 0);
    for (i32 seat = 0; seat < kStickSize; ++seat) {
        if (airfieldSeats[seat] != -1) {
            const POINT at = kAirfieldSeatTable[seat].number;
            s->DrawText(SeatNumberFont(), at.x, at.y, std::to_string(seat + 1).c_str(), 2);
        }
    }
    for (i32 column = 0; column < 9; ++column) {
        for (i32 row = 0; row < 2; ++row) {
            // Turns column and row back into the entry number used by AirfieldSlotRect: column 3
            // of the second row is entry 12.
            const i32 n = column + 9 * row;
            if (EntrySlot(n)) {
                DrawFigures(n, column, row == 1);
            }
        }
    }
    if (airfieldKitList) {
        airfieldKitList->Draw();
    }
    s->SetColor(220, 220, 220);
    const RECT* bigRects[3] = {&kAirfieldAutoSeatRect, &kAirfieldLaunchRect, &kAirfieldLeaveRect};
    // Maps the hover number to its hint: auto-seat is hover 0 but hint 1, launch 1 but hint 2, and
    // leave 2 but hint 0.
    const i32 bigHints[3] = {1, 2, 0};
    if (airfieldHover >= 0 && airfieldHover < 3) {
        const RECT& r = *bigRects[airfieldHover];
        s->DrawText(HintFont(), r.left, r.bottom, airfieldHints[bigHints[airfieldHover]].Text(), 0);
    }
    if (airfieldFileHover == 0 || airfieldFileHover == 1) {
        const RECT& r = airfieldFileHover == 0 ? kAirfieldLoadRect : kAirfieldSaveRect;
        // The file hints follow the three large ones, so load is hint 3 and save hint 4.
        s->DrawText(HintFont(), r.left, r.bottom, airfieldHints[3 + airfieldFileHover].Text(), 0);
    }
}

// Undoes one visit but keeps the click regions for the next. The control list is emptied first
// because it still points to the kit list deleted below.
void DestroyAirfieldForm() {
    controlList.Clear();
    // The two handlers would outlive the screen and answer the base's keys.
    eventHandlers.Clear();
    if (airfieldWork) {
        airfieldWork->Release();
    }
    delete airfieldWork;
    airfieldWork = nullptr;
    if (airfieldBackground) {
        airfieldBackground->Release();
    }
    delete airfieldBackground;
    airfieldBackground = nullptr;
    // Only the contents are freed. The sets themselves are globals and are loaded again on the
    // next visit.
    for (GSpriteComponents& portrait : airfieldPortraits) {
        portrait.Free();
    }
    delete airfieldKitList;
    airfieldKitList = nullptr;
    airfieldSeatSprites.Free();
    airfieldButtonSprites.Free();
    airfieldCompSprites.Free();
}

// To be called once the form is gone, as controlList holds these pointers while the screen is up.
// Setting them to null lets MakeRegions create new ones later.
void ReleaseAirfieldRegions() {
    for (RectRegion*& region : airfieldSeatRegions) {
        delete region;
        region = nullptr;
    }
    for (RectRegion*& region : airfieldSlotRegions) {
        delete region;
        region = nullptr;
    }
    for (RectRegion** region : {&airfieldAutoSeatRegion, &airfieldLaunchRegion,
                                &airfieldLeaveRegion, &airfieldLoadRegion, &airfieldSaveRegion}) {
        delete *region;
        *region = nullptr;
    }
}

// The order matters: the work surface is needed by the portraits, and the background step sets the
// surface that the form binds to its regions. The form clears controlList before the sprites step
// adds the kit list, and the refresh needs all of them.
void BuildAirfieldScreen() {
    airfieldWork = new GraphRegion();
    airfieldWork->CreateDib(&display, 640, 480);
    airfieldCurrent = 0;
    LoadAirfieldBackground();
    AirfieldInstallHandlers();
    BuildAirfieldForm();
    BuildAirfieldSprites();
    AirfieldRefreshPortraits();
}

void RunAirfield() {
    WriteLogLine("eventlog.txt", "RunAirfield");
    BuildAirfieldScreen();
    // Reset on entry, because these globals still hold what the last visit left: a set
    // airfieldDone would end the loop before its first pass.
    airfieldDone = 0;
    airfieldHover = -1;
    airfieldFileHover = 255;
    ShowDefaultPointerOn(airfieldSurface);
    while (!airfieldDone) {
        // Nothing is drawn while the program is inactive or the surface has no width, but events
        // are still handled, so the loop can go on or end.
        if (mainSystem.active && airfieldSurface->width > 0) {
            airfieldSurface->Lock();
            DrawAirfield();
            // The lock covers the sprites and the copy only; the texts and the pointer follow
            // after it has been given back.
            airfieldSurface->Unlock();
            DrawAirfieldTexts();
            FlipWithPointer(airfieldSurface);
        }
        mainSystem.DoEvent();
    }
    DestroyAirfieldForm();
}
