// The barracks' two rooms and the roster screen: bunks over a panorama, the label of the man in
// the bunk under the pointer, the chosen stick listed, completed at random and kept in screen
// saves, and the roster code typed in the rooms.
#include "campaign/base/barracks.h"

#include "campaign/base/airfield_seating.h"
#include "campaign/base/base_common.h"
#include "campaign/base/soldier_file.h"
#include "campaign/base/soldier_info.h"
#include "campaign/saves/screen_saves.h"
#include "engine/app/main_system.h"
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
#include "engine/ui/list_box.h"
#include "engine/util/log.h"
#include "model/objects/soldier_record.h"
#include "model/scenario/mission.h"
#include "tactical/info_bar_common.h"

#include <cstring>

// Runs the two barracks rooms and the roster screen, each as a loop that draws and pumps events
// until barracksDone is set, then frees what it built. Mouse and key handlers record hover,
// selection and held arrows in the globals below, and the loops read them when they draw the next
// frame. A handler that leaves pushes or pops a screen and sets barracksDone. The stick is held in
// the slotStatus values of currentMission: the count, the stick list and the roster lines are
// derived from them, so code that changes a status must refresh those. The screens share one form
// pointer and one done flag, so one must be cleaned up before the next is built.
const char* const DefaultSoldierNames[48] = {
    "Abel Abernathy",  "Homer Baird",  "Orville Calloway", "Dale Dunmore",    "Kent Ellery",
    "Stan Fairbank",   "Glenn Galvin", "Nolan Holloway",   "Clay Ingram",     "Jasper Jessup",
    "Ray Kincaid",     "Floyd Lowell", "Merle Marston",    "Burt Norcross",   "Irwin Oakley",
    "Percy Pruett",    "Earl Quimby",  "Lloyd Rourke",     "Abel Sheridan",   "Homer Tolliver",
    "Orville Upshaw",  "Dale Vickery", "Kent Whitlow",     "Stan Yardley",    "Glenn Ashcombe",
    "Nolan Brandt",    "Clay Corwin",  "Jasper Dempster",  "Ray Everly",      "Floyd Fenwick",
    "Merle Garrow",    "Burt Hensley", "Irwin Ivers",      "Percy Jarrett",   "Earl Kessler",
    "Lloyd Lindqvist", "Abel Mallory", "Homer Nesbitt",    "Orville Orcutt",  "Dale Pennock",
    "Kent Radley",     "Stan Stroud",  "Glenn Thackery",   "Nolan Underhill", "Clay Voss",
    "Jasper Winslow",  "Ray Yeager",   "Floyd Zeller"};

i32 barracksMode = 0;
i32 barracksOrigin[2] = {0, 0};
// Indexed by barracksMode. Cleanup writes the room's last view here and SetMode reads it back, so
// each room reopens where it was left.
i32 barracksRoomOrigins[2][2] = {{0, 0}, {0, 0}};
// Shared by the rooms and the roster screen. Build overwrites the pointer without freeing it, so
// the previous screen's Cleanup must have run first.
GForm* barracksForm = nullptr;
RectRegion* barracksBunks = nullptr;
i32 barracksBunkCount = 0;
RectRegion* barracksButtons = nullptr;
i32 barracksButtonHover = -1;
// Cleared by a move over the bare form, while barracksSelectedPlace and barracksBunkLabel keep the
// last bunk. DrawLabel therefore tests this index before it uses the other two.
i32 barracksHoveredBunk = -1;
i32 barracksSelectedPlace = 0;
String barracksBunkLabel;
i32 barracksLabelX = 0;
i32 barracksLabelY = 0;
i32 barracksHeldArrow = 0;
char barracksTypedKeys[kTypedKeysSize] = {};
GSpriteComponents* barracksComp = nullptr;
GSpriteComponents* barracksIcons = nullptr;
String barracksHints[2];
// Ends whichever barracks loop is running. The loops clear it after building, because the screen
// before may have left it at 1.
u8 barracksDone = 0;

// Null except while the roster screen is built. BuildRosterLines relies on this to do nothing
// elsewhere.
GListBox* rosterList = nullptr;
RectRegion* rosterButtons = nullptr;
String rosterHints[4];
i32 rosterHover = -1;

// The row number is the bunk number, and BunkPlace turns it into a roster place. Reordering rows
// would put other men's names and files in the bunks.
const i32 kEnlistedBunkRects[kEnlistedBunks][4] = {
    {148, 220, 240, 263},   {200, 295, 245, 410},   {285, 320, 335, 400},   {345, 304, 400, 385},
    {400, 200, 460, 260},   {420, 295, 472, 370},   {500, 255, 537, 367},   {542, 255, 568, 367},
    {592, 318, 640, 369},   {605, 205, 660, 309},   {735, 295, 778, 400},   {775, 222, 825, 265},
    {800, 300, 846, 351},   {855, 260, 896, 305},   {850, 306, 895, 390},   {903, 285, 940, 390},
    {1015, 304, 1040, 390}, {1018, 260, 1064, 303}, {1045, 333, 1091, 409}, {1095, 205, 1145, 265},
    {1168, 297, 1212, 366}, {1217, 325, 1278, 406}, {1355, 320, 1406, 420}, {1364, 198, 1408, 265},
    {1416, 258, 1461, 375}, {1486, 297, 1511, 377}, {1513, 300, 1547, 360}, {1489, 220, 1564, 263},
    {1639, 303, 1715, 384}, {1667, 225, 1774, 270}};

// Row i is place i, since the officers hold the first places and BunkPlace adds nothing in their
// room.
const i32 kOfficerBunkRects[kOfficerBunks][4] = {
    {200, 320, 305, 350},   {440, 284, 476, 370},   {479, 280, 515, 355},   {525, 275, 578, 375},
    {591, 275, 637, 349},   {798, 305, 840, 380},   {850, 266, 887, 375},   {897, 257, 930, 313},
    {915, 315, 955, 380},   {995, 319, 1041, 380},  {1015, 260, 1047, 317}, {1120, 297, 1167, 415},
    {1349, 255, 1388, 335}, {1393, 316, 1425, 395}, {1434, 257, 1466, 404}, {1475, 280, 1521, 347},
    {1630, 260, 1700, 350}, {1785, 250, 1850, 415}};

namespace {

// The rooms' roster and exit buttons, each room's own.
constexpr RECT kRoomButtons[2][2] = {{{504, 423, 544, 466}, {545, 423, 635, 466}},
                                     {{508, 419, 548, 466}, {549, 419, 639, 466}}};
// The rooms' hints share their points whichever room is shown.
constexpr POINT kRoomHintPoints[2] = {{508, 466}, {549, 466}};

// The index ties together the rectangle, the hover value, the hint text and the case in
// RosterScreenButtonUp: 0 leaves, 1 loads, 2 saves, 3 completes the stick at random.
constexpr RECT kRosterButtonRects[4] = {
    {170, 420, 204, 455}, {205, 420, 239, 455}, {240, 420, 274, 455}, {276, 420, 376, 468}};

// Compared with released virtual-key codes, which for letters equal the upper-case ASCII
// characters, so the code has to be in capitals here while the player needs no Shift.
const char kRosterCode[] = "GOPHER";

// The module's form over a room's picture, at barracksOrigin.
GForm* MakeForm(const char* picture) {
    GForm* form = new GForm();
    form->SetSurface(BaseScreenSurface());
    form->SetRect(0, 0, 639, 479);
    // The picture is 1920 pixels wide, three times the 640 pixel screen, and the view origin
    // chooses which part shows.
    form->SetImageRect(0, 0, 1919, 479);
    // KeepRoomOrigin stores this origin before the roster is pushed, so the roster's picture opens
    // at the same stretch of the room.
    form->SetViewOrigin(barracksOrigin[0], barracksOrigin[1]);
    form->LoadBackground(BaseStill(picture));
    return form;
}

// Finds a control by its address in the array and returns -1 when it is not there. SelectBunk
// ignores -1, and the hover tests treat it as nothing pointed at.
i32 ButtonOf(Control* control, RectRegion* buttons, i32 count) {
    for (i32 i = 0; i < count; ++i) {
        if (&buttons[i] == control) {
            return i;
        }
    }
    return -1;
}

// ---- the rooms

int RoomFormMove(Control*, u32, i32, u32) {
    barracksHoveredBunk = -1;
    barracksButtonHover = -1;
    return 0;
}

int RoomFormKeyUp(Control*, u32 key, i32, u32) {
    return BarracksRoom::OnKey(key);
}

int RoomFormKeyDown(Control*, u32 key, i32, u32) {
    return BarracksRoom::OnKeyDown(key);
}

// Reads the view from the live form, so it has to run before the form is deleted. Without a form
// the stored origin stays as it was.
void KeepRoomOrigin() {
    if (barracksForm) {
        barracksOrigin[0] = barracksForm->viewOrigin.x;
        barracksOrigin[1] = barracksForm->viewOrigin.y;
    }
}

int RosterButtonUp(Control*, u32, i32, u32) {
    KeepRoomOrigin();
    PushScreen(RunRosterScreen);
    barracksDone = 1;
    return 0;
}

int RoomExitUp(Control*, u32, i32, u32) {
    barracksDone = 1;
    PopScreen();
    return 0;
}

int RoomButtonMove(Control* control, u32, i32, u32) {
    barracksButtonHover = ButtonOf(control, barracksButtons, 2);
    return 0;
}

i32 BunkOf(Control* control) {
    return ButtonOf(control, barracksBunks, barracksBunkCount);
}

// Selects the bunk before the push, so barracksSelectedPlace already names the clicked man when
// the soldier information screen starts.
int BunkUp(Control* control, u32, i32, u32) {
    // The click opens the man the pointer last named.
    BarracksRoom::SelectBunk(BunkOf(control));
    KeepRoomOrigin();
    PushScreen(RunSoldierInfo);
    barracksDone = 1;
    return 0;
}

int BunkMove(Control* control, u32, i32, u32) {
    BarracksRoom::SelectBunk(BunkOf(control));
    return 0;
}

// The arrows scroll the panorama without any mouse movement, so the bunk that receives the key can
// differ from the one last named by a move. Selecting it again keeps the label in step.
int BunkKeyDown(Control* control, u32 key, i32, u32) {
    if (key == VK_LEFT || key == VK_RIGHT) {
        BarracksRoom::SelectBunk(BunkOf(control));
    }
    return 0;
}

// The mode passed in must equal barracksMode, because BunkPlace and Cleanup read the global.
// RunBarracksRoom picks the builder by that global.
void BuildRoom(i32 mode) {
    controlList.Clear();
    eventHandlers.Clear();
    GGraphPrimitive* surface = BaseScreenSurface();
    barracksButtons = new RectRegion[2];
    for (i32 i = 0; i < 2; ++i) {
        RectRegion& button = barracksButtons[i];
        // The buttons go straight into the control list with screen coordinates, whereas the bunks
        // are given to the form with panorama coordinates and scroll with it.
        controlList.Add(&button);
        button.SetSurface(surface);
        button.SetRect(kRoomButtons[mode][i]);
        button.SetHandler(WM_LBUTTONUP, i == 0 ? RosterButtonUp : RoomExitUp);
        button.SetHandler(WM_MOUSEMOVE, RoomButtonMove);
    }
    barracksForm = MakeForm(mode == 0 ? "barracks.gef" : "barrxofc.gef");
    barracksForm->SetHandler(WM_KEYUP, RoomFormKeyUp);
    barracksForm->SetHandler(WM_KEYDOWN, RoomFormKeyDown);
    barracksForm->SetHandler(WM_MOUSEMOVE, RoomFormMove);
    controlList.Add(barracksForm);
    barracksComp = LoadStillSet("comp.gpk", surface);
    // The normal and the highlighted picture of a button sit at the same point, and the loop draws
    // one of the two by barracksButtonHover.
    PlaceSetSprite(barracksComp, 12, kRoomButtons[mode][0].left, kRoomButtons[mode][0].top);
    PlaceSetSprite(barracksComp, 13, kRoomButtons[mode][0].left, kRoomButtons[mode][0].top);
    PlaceSetSprite(barracksComp, 5, kRoomButtons[mode][1].left, kRoomButtons[mode][1].top);
    PlaceSetSprite(barracksComp, 6, kRoomButtons[mode][1].left, kRoomButtons[mode][1].top);
    barracksBunkCount = mode == 0 ? kEnlistedBunks : kOfficerBunks;
    const i32(*rects)[4] = mode == 0 ? kEnlistedBunkRects : kOfficerBunkRects;
    barracksBunks = new RectRegion[barracksBunkCount];
    for (i32 i = 0; i < barracksBunkCount; ++i) {
        RectRegion& bunk = barracksBunks[i];
        barracksForm->AddControl(&bunk);
        bunk.SetSurface(surface);
        bunk.SetRect(rects[i][0], rects[i][1], rects[i][2], rects[i][3]);
        bunk.SetHandler(WM_LBUTTONUP, BunkUp);
        bunk.SetHandler(WM_MOUSEMOVE, BunkMove);
        bunk.SetHandler(WM_KEYDOWN, BunkKeyDown);
    }
    barracksHints[0] = LoadTextEntry("text\\hint.trc", 6);
    barracksHints[1] = LoadTextEntry("text\\hint.trc", 7);
    barracksHoveredBunk = -1;
}

// ---- the roster screen

int RosterFormMove(Control*, u32, i32, u32) {
    rosterHover = -1;
    return 0;
}

// Letters are not passed to TypeKey here, so the roster code can be typed in the rooms but not on
// this screen.
int RosterFormKeyUp(Control*, u32 key, i32, u32) {
    if (barracksForm && ScreenshotKey(key, barracksForm->surface)) {
        return 0;
    }
    if (key == VK_ESCAPE) {
        barracksDone = 1;
        PopScreen();
    }
    return 0;
}

int RosterButtonMove(Control* control, u32, i32, u32) {
    rosterHover = ButtonOf(control, rosterButtons, 4);
    return 0;
}

// The load/save screen empties the control list: the roster takes its controls back.
void TakeRosterControlsBack() {
    controlList.Clear();
    eventHandlers.Clear();
    controlList.Add(rosterList);
    for (i32 i = 0; i < 4; ++i) {
        controlList.Add(&rosterButtons[i]);
    }
    controlList.Add(barracksForm);
    ShowDefaultPointerOn(barracksForm->surface);
}

int RosterScreenButtonUp(Control* control, u32, i32, u32) {
    switch (ButtonOf(control, rosterButtons, 4)) {
    case 0:
        PopScreen();
        barracksDone = 1;
        break;
    case 1:
        LoadBarracksRoster();
        TakeRosterControlsBack();
        // Loading may change the statuses, so the lines are rebuilt from them. Saving leaves the
        // lines as they stand.
        Barracks::BuildRosterLines();
        break;
    case 2:
        SaveBarracksRoster();
        TakeRosterControlsBack();
        break;
    case 3:
        RosterScreen::AutoChoose();
        break;
    default:
        break;
    }
    return 0;
}

// Lets the list box call a selection handler that does nothing. Text and selection share the
// colour black, so a click on a line has no effect of its own.
void RosterInert(GClipBoard*, i32) {}

// Both ends are included. AutoChoose depends on this test to stop drawing, since random draws over
// a range with nobody available would never end.
bool AvailableIn(const Mission& mission, i32 first, i32 last) {
    for (i32 p = first; p <= last; ++p) {
        if (mission.slots[p].slotStatus == kPlaceAvailable) {
            return true;
        }
    }
    return false;
}

i32 ChosenIn(const Mission& mission, i32 first, i32 last) {
    i32 n = 0;
    for (i32 p = first; p <= last; ++p) {
        n += mission.slots[p].slotStatus == kPlaceChosen ? 1 : 0;
    }
    return n;
}

} // namespace

// ---- the module's operations

void StoreStick() {
    CountChosenPlaces();
    // The stick's list follows the statuses, so that a saved Mission reads back.
    AirfieldRebuildStick();
}

// Recounts from the statuses instead of adjusting the old number, so calling it again does no
// harm. Without a mission it returns 0 and writes nothing.
i32 CountChosenPlaces() {
    Mission* mission = currentMission;
    if (!mission) {
        return 0;
    }
    const i32 n = ChosenIn(*mission, 0, kRosterPlaces - 1);
    mission->chosenCount = static_cast<u8>(n);
    return n;
}

void CheckTypedCode() {
    // The whole buffer has to match, not just its end. With a stray X in front, the typed XGOPHER
    // fails, and the code works again only after the buffer has been emptied.
    if (std::strcmp(barracksTypedKeys, kRosterCode) != 0) {
        return;
    }
    if (Mission* mission = currentMission) {
        for (SoldierSlot& slot : mission->slots) {
            // Chosen men and places with other statuses are left alone, so a stick already picked
            // survives the code.
            if (slot.slotStatus == kPlaceEmpty) {
                slot.slotStatus = kPlaceAvailable;
            }
        }
    }
    // Emptied after a match, even without a mission, so that the next key starts a new word.
    barracksTypedKeys[0] = '\0';
}

namespace Barracks {

void ResetGlobals() {
    barracksOrigin[0] = barracksOrigin[1] = 0;
    barracksRoomOrigins[0][0] = barracksRoomOrigins[0][1] = 0;
    barracksRoomOrigins[1][0] = barracksRoomOrigins[1][1] = 0;
}

// Receives each key that OnKey does not use itself, so digits or a released Shift also add a
// character. CheckTypedCode runs after each one added.
void TypeKey(u32 key) {
    if (key == VK_BACK || key == VK_DELETE || (key >= 91 && key <= 93)) {
        barracksTypedKeys[0] = '\0';
        return;
    }
    const size_t length = std::strlen(barracksTypedKeys);
    // One byte is kept for the terminator. With 79 characters stored in the 80 byte buffer, the
    // next key empties it and is itself dropped.
    if (length >= kTypedKeysSize - 1) {
        barracksTypedKeys[0] = '\0';
        return;
    }
    barracksTypedKeys[length] = static_cast<char>(key);
    barracksTypedKeys[length + 1] = '\0';
    CheckTypedCode();
}

// Numbers below ten get a leading space so that the columns line up: 7 gives " 7) " and 12 gives
// "12) ". An unreadable file still yields a line, with the table's name and no rank, or the number
// alone when the place is outside the roster.
std::string RosterLine(i32 number, const SoldierRecord& record, bool readable, i32 place) {
    std::string line = number < 10 ? " " : "";
    line += std::to_string(number) + ") ";
    if (!readable) {
        // A file that cannot be read: the place's name from the table.
        const bool inRoster = place >= 0 && place < kRosterPlaces;
        return line + (inRoster ? DefaultSoldierNames[place] : "");
    }
    line += LoadTextEntry("text\\ranks.trc", static_cast<i32>(record.Rank()) + 28).Text();
    line += " " + record.LastName() + ", " + record.FirstName();
    const std::string initial = record.MiddleInitial();
    if (!initial.empty()) {
        line += " " + initial + ".";
    }
    return line;
}

// Does nothing without a list box, and leaves the list empty without a mission.
void BuildRosterLines() {
    if (!rosterList) {
        return;
    }
    rosterList->Clear();
    Mission* mission = currentMission;
    if (!mission) {
        return;
    }
    i32 n = CountChosenPlaces();
    // Goes from the last place down while n counts down from the total, so the lowest chosen place
    // gets number 1. With places 0, 5 and 20 chosen, 20 is added first as 3, then 5 as 2, then 0
    // as 1.
    for (i32 p = kRosterPlaces - 1; p >= 0; --p) {
        if (mission->slots[p].slotStatus != kPlaceChosen) {
            continue;
        }
        SoldierRecord record;
        // A failed read does not skip the man. His line is still added, which keeps the numbers
        // without gaps.
        const bool readable = ReadPlaceSoldierFile(p, record, "Roster");
        rosterList->AddLine(String(RosterLine(n, record, readable, p).c_str()));
        n -= 1;
    }
}

} // namespace Barracks

namespace BarracksRoom {

// Any value but 1 means the enlisted room, so barracksMode is always a valid index. Call it before
// the room is built, since MakeForm takes its view from barracksOrigin.
void SetMode(i32 mode) {
    barracksMode = mode == 1 ? 1 : 0;
    barracksOrigin[0] = barracksRoomOrigins[barracksMode][0];
    barracksOrigin[1] = barracksRoomOrigins[barracksMode][1];
}

void BuildEnlisted() {
    BuildRoom(0);
}

void BuildOfficers() {
    BuildRoom(1);
}

// Depends on the current mode: enlisted bunk 0 is place kOfficerPlaces, while officers' bunk 0 is
// place 0.
i32 BunkPlace(i32 bunk) {
    return barracksMode == 0 ? bunk + kOfficerPlaces : bunk;
}

// Sets the hovered bunk, its place and its label together, so they always describe the same man. A
// number out of range changes nothing.
void SelectBunk(i32 bunk) {
    if (bunk < 0 || bunk >= barracksBunkCount) {
        return;
    }
    barracksHoveredBunk = bunk;
    barracksSelectedPlace = BunkPlace(bunk);
    barracksBunkLabel = DefaultSoldierNames[barracksSelectedPlace];
}

// Called once per drawn frame. The held arrow lets scrolling go on between key events until OnKey
// sees the release and clears it.
void EdgeScroll() {
    if (barracksForm) {
        PanoramaEdgeScroll(*barracksForm, barracksHeldArrow);
    }
}

int OnKeyDown(u32 key) {
    if (key == VK_LEFT || key == VK_RIGHT) {
        barracksHeldArrow = static_cast<i32>(key);
    }
    return 0;
}

// Handles key releases. The screenshot key is tried first and goes no further, and keys with a
// case of their own never reach the typed code.
int OnKey(u32 key) {
    if (barracksForm && ScreenshotKey(key, barracksForm->surface)) {
        return 0;
    }
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        barracksHeldArrow = 0;
        break;
    case VK_ESCAPE:
        barracksDone = 1;
        PopScreen();
        break;
    case VK_HOME:
        if (barracksForm) {
            barracksForm->SetViewOrigin(0, 0);
        }
        break;
    case VK_END:
        if (barracksForm) {
            barracksForm->SetViewOrigin(kPanoramaLastX, 0);
        }
        break;
    default:
        Barracks::TypeKey(key);
        break;
    }
    return 0;
}

void DrawLabel() {
    if (barracksHoveredBunk < 0 || barracksHoveredBunk >= barracksBunkCount || !barracksForm) {
        return;
    }
    GGraphPrimitive* surface = barracksForm->surface;
    const Mission* mission = currentMission;
    // The colour shows the man's standing: green for chosen, yellow for available, black for the
    // rest and for a missing mission.
    const i32 status = mission ? mission->slots[barracksSelectedPlace].slotStatus : kPlaceEmpty;
    if (status == kPlaceChosen) {
        surface->SetColorRgb(66, 255, 0);
    } else if (status == kPlaceAvailable) {
        surface->SetColorRgb(255, 255, 0);
    } else {
        surface->SetColorRgb(0, 0, 0);
    }
    const RectRegion& bunk = barracksBunks[barracksHoveredBunk];
    GFont* font = PanoramaLabelFont(1);
    const i32 width = LabelWidth(font, barracksBunkLabel.Text());
    // Placed anew every frame, so it stays on the screen while the room scrolls.
    barracksLabelX = KeepLabelOnScreen(bunk.left - barracksForm->viewOrigin.x, width);
    barracksLabelY = bunk.top - barracksForm->viewOrigin.y;
    surface->DrawText(font, barracksLabelX, barracksLabelY, barracksBunkLabel.Text(), 0);
}

// Stores the view under barracksMode before the form goes, so the mode must not change while a
// room is open. The form is deleted before the bunks, which it was given by address and which
// belong to this module.
void Cleanup() {
    if (barracksForm) {
        KeepRoomOrigin();
        barracksRoomOrigins[barracksMode][0] = barracksOrigin[0];
        barracksRoomOrigins[barracksMode][1] = barracksOrigin[1];
    }
    delete barracksForm;
    barracksForm = nullptr;
    delete barracksComp;
    barracksComp = nullptr;
    delete[] barracksButtons;
    barracksButtons = nullptr;
    delete[] barracksBunks;
    barracksBunks = nullptr;
    barracksBunkCount = 0;
}

} // namespace BarracksRoom

void RunBarracksRoom() {
    WriteLogLine("eventlog.txt", "RunBarracksRoom");
    if (barracksMode == 0) {
        BarracksRoom::BuildEnlisted();
    } else {
        BarracksRoom::BuildOfficers();
    }
    barracksDone = 0;
    barracksButtonHover = -1;
    GGraphPrimitive* surface = barracksForm->surface;
    ShowDefaultPointerOn(surface);
    while (!barracksDone) {
        // Drawing is skipped while the program is inactive or the surface has no width, but events
        // are still pumped, so the loop can wake or end.
        if (mainSystem.active && surface->width > 0) {
            surface->Lock();
            BarracksRoom::EdgeScroll();
            barracksForm->Draw();
            DrawSetSprite(barracksComp, barracksButtonHover == 0 ? 13 : 12);
            DrawSetSprite(barracksComp, barracksButtonHover == 1 ? 6 : 5);
            surface->Unlock();
            // Pictures are drawn between Lock and Unlock, labels and hints after Unlock. The
            // roster loop keeps the same split.
            BarracksRoom::DrawLabel();
            if (barracksButtonHover == 0 || barracksButtonHover == 1) {
                const POINT at = kRoomHintPoints[barracksButtonHover];
                surface->SetColorRgb(220, 220, 220);
                DrawButtonHint(surface, at.x, at.y, barracksHints[barracksButtonHover].Text());
            }
            FlipWithPointer(surface);
        }
        mainSystem.DoEvent();
    }
    BarracksRoom::Cleanup();
}

namespace RosterScreen {

void Build() {
    controlList.Clear();
    eventHandlers.Clear();
    GGraphPrimitive* surface = BaseScreenSurface();
    rosterList = new GListBox();
    controlList.Add(rosterList);
    rosterButtons = new RectRegion[4];
    for (i32 i = 0; i < 4; ++i) {
        RectRegion& button = rosterButtons[i];
        controlList.Add(&button);
        button.SetSurface(surface);
        button.SetRect(kRosterButtonRects[i]);
        button.SetHandler(WM_LBUTTONUP, RosterScreenButtonUp);
        button.SetHandler(WM_MOUSEMOVE, RosterButtonMove);
    }
    // The mode changes only the picture behind the list. The lines cover the chosen men of all
    // places, officers and enlisted alike.
    barracksForm = MakeForm(barracksMode == 0 ? "barrackd.gef" : "barrxfcd.gef");
    barracksForm->SetHandler(WM_KEYUP, RosterFormKeyUp);
    barracksForm->SetHandler(WM_MOUSEMOVE, RosterFormMove);
    controlList.Add(barracksForm);
    barracksComp = LoadStillSet("comp.gpk", surface);
    barracksIcons = LoadStillSet("barcomp.gpk", surface);
    PlaceSetSprite(barracksComp, 11, 170, 20);
    PlaceSetSprite(barracksComp, 3, 170, 420);
    PlaceSetSprite(barracksComp, 4, 170, 420);
    PlaceSetSprite(barracksComp, 7, 205, 420);
    PlaceSetSprite(barracksComp, 8, 205, 420);
    PlaceSetSprite(barracksComp, 9, 240, 420);
    PlaceSetSprite(barracksComp, 10, 240, 420);
    PlaceSetSprite(barracksIcons, 0, 276, 420);
    PlaceSetSprite(barracksIcons, 1, 276, 420);
    LoadTextEntries("text\\hint.trc", rosterHints, 4, 0);
    rosterList->SetSurface(surface);
    rosterList->SetRect(200, 134, 460, 409);
    rosterList->SetFont(BarFont(kFontCourierNew, 1, 0));
    rosterList->SetTextColor(0, 0, 0);
    rosterList->SetSelectColor(0, 0, 0);
    rosterList->SetExtraColor(0, 0, 0);
    rosterList->fillBackground = 0;
    rosterList->onSelect = RosterInert;
    Barracks::BuildRosterLines();
}

// Leaves barracksOrigin alone, so the room that opens next shows the view it had before the
// roster.
void Cleanup() {
    delete barracksForm;
    barracksForm = nullptr;
    delete barracksComp;
    barracksComp = nullptr;
    delete barracksIcons;
    barracksIcons = nullptr;
    delete rosterList;
    rosterList = nullptr;
    delete[] rosterButtons;
    rosterButtons = nullptr;
}

// Fills the stick around the men already chosen and never removes one. Starting from none, with
// enough men available, it takes 1 from places 0 to 2, 1 from 3 to 5, 4 from 6 to 17, and the rest
// from 18 to 47.
void AutoChoose() {
    Mission* mission = currentMission;
    if (!mission) {
        return;
    }
    // The statuses decide, not a stored count that may disagree with them.
    i32 chosen = CountChosenPlaces();
    auto draw = [&](i32 first, u32 range, i32 need, i32& count) {
        // Each step draws only while its range holds a man to take and the stick has room.
        while (count < need && chosen < kStickSize &&
               AvailableIn(*mission, first, first + static_cast<i32>(range) - 1)) {
            // A draw that hits a man who is not available is simply repeated. The loop condition
            // has already made sure there is one to find.
            const i32 place = first + static_cast<i32>(mainSystem.Random(range));
            if (mission->slots[place].slotStatus == kPlaceAvailable) {
                mission->slots[place].slotStatus = kPlaceChosen;
                chosen += 1;
                count += 1;
            }
        }
    };
    i32 officers = ChosenIn(*mission, 0, 2);
    draw(0, 3, 1, officers);
    // The officers' count runs on through the three steps, so the needs 1, 2 and 6 are totals.
    // With three already chosen in places 0 to 2, the second step takes nobody and the third takes
    // three; if the first step finds nobody, the second may take two.
    officers += ChosenIn(*mission, 3, 5);
    draw(3, 3, 2, officers);
    officers += ChosenIn(*mission, 6, 17);
    draw(6, 12, 6, officers);
    // Starts from everybody chosen so far, so this step fills the whole stick and not a separate
    // share for the enlisted men.
    i32 stick = chosen;
    draw(18, 30, kStickSize, stick);
    mission->chosenCount = static_cast<u8>(chosen);
    StoreStick();
    Barracks::BuildRosterLines();
}

} // namespace RosterScreen

void RunRosterScreen() {
    WriteLogLine("eventlog.txt", "RunRosterScreen");
    RosterScreen::Build();
    barracksDone = 0;
    rosterHover = -1;
    GGraphPrimitive* surface = barracksForm->surface;
    ShowDefaultPointerOn(surface);
    while (!barracksDone) {
        if (mainSystem.active && surface->width > 0) {
            surface->Lock();
            barracksForm->Draw();
            DrawSetSprite(barracksComp, 11);
            DrawSetSprite(barracksComp, rosterHover == 0 ? 4 : 3);
            DrawSetSprite(barracksComp, rosterHover == 1 ? 8 : 7);
            DrawSetSprite(barracksComp, rosterHover == 2 ? 10 : 9);
            // In this set picture 0 is the highlighted one, the reverse of the pairs above.
            DrawSetSprite(barracksIcons, rosterHover == 3 ? 0 : 1);
            surface->Unlock();
            rosterList->Draw();
            if (rosterHover >= 0 && rosterHover < 4) {
                const RECT& button = kRosterButtonRects[rosterHover];
                surface->SetColorRgb(255, 255, 255);
                surface->DrawText(BarFont(kFontArialFace, 0, 1), button.left, button.bottom,
                                  rosterHints[rosterHover].Text(), 0);
            }
            FlipWithPointer(surface);
        }
        mainSystem.DoEvent();
    }
    RosterScreen::Cleanup();
}
