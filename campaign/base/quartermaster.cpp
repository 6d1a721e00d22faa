// The quartermaster's three screens: the warehouse panorama with a bay per equipment kind, the
// item screen that moves one kind between the mission supply and the company stock, and the
// requisition summary.
#include "campaign/base/quartermaster.h"

#include "campaign/base/base_common.h"
#include "campaign/saves/screen_saves.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/app/sound.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/form.h"
#include "engine/ui/list_box.h"
#include "engine/ui/memo.h"
#include "engine/util/log.h"
#include "model/scenario/mission.h"
#include "tactical/info_bar_common.h"

#include <algorithm>
#include <string>

// Runs three screens that move equipment between the mission supply and the company stock: a
// scrolling warehouse, a close view of one kind, and a summary of what was taken. Each runner
// builds its controls, loops over drawing and DoEvent until quartermasterDone is set, then frees
// what it built. Handlers called from DoEvent change the shared selection and hover variables,
// which the next frame draws, and leave a screen by pushing or popping one and setting
// quartermasterDone. The form, the sprite sets and that flag are shared by all three screens, so
// one screen has to be cleaned up before the next is set up. The kind chosen in the warehouse
// reaches the item screen through quartermasterType, and the scroll position survives in
// quartermasterOrigin.
GForm* quartermasterForm = nullptr;
// The warehouse's view origin, kept while its form is gone. MakeForm applies it to all three
// screens, so the closer picture opens at the same part of the panorama.
i32 quartermasterOrigin[2] = {0, 0};
i32 quartermasterType = -1;
String quartermasterTypeName;
String quartermasterTypeNames[kQuartermasterKinds];
RectRegion* quartermasterHotSpots[kQuartermasterKinds] = {};
RectRegion* quartermasterButtons = nullptr;
i32 quartermasterButtonHover = -1;
String quartermasterHints[2];
i32 quartermasterHeldArrow = 0;
// The kind whose label position is stored in the two variables below; -1 makes DrawHint work it
// out again.
i32 quartermasterLastLabel = -1;
i32 quartermasterLabelX = 0;
i32 quartermasterLabelY = 0;
GSpriteComponents* quartermasterComp = nullptr;
GSpriteComponents* quartermasterIcons = nullptr;
u8 quartermasterDone = 0;
DigSound quartermasterSound;
// 1 while plus is held, -1 while minus is held, 0 when neither is.
i32 quartermasterRepeat = 0;
i32 quartermasterRepeatCount = 0;
// Frames to wait between repeated moves; it shrinks while a button is held, and StopRepeat
// restores it.
i32 quartermasterRepeatDelay = 5;
RectRegion* quartermasterSummaryButtons = nullptr;
i32 quartermasterSummaryHover = -1;
GListBox* quartermasterNameList = nullptr;
GListBox* quartermasterCountList = nullptr;
String quartermasterHeadings[3];
// The kind the item screen shows, copied from quartermasterType when the screen is built.
i32 quartermasterItem = -1;
RectRegion* quartermasterItemButtons = nullptr;
i32 quartermasterItemHover = -1;
GSpriteComponents* quartermasterItemPicture = nullptr;
String quartermasterItemName;
String quartermasterItemText;
String quartermasterItemHints[3];

// The most that OnStandardIssue hands out of each kind, indexed by kind: 144 for kind 9, 6 for
// kind 19 and 18 for the others.
const i32 kQuartermasterStandardIssue[kQuartermasterKinds] = {
    18, 18, 18, 18, 18, 18, 18, 18, 18, 144, 18, 18, 18, 18, 18, 18, 18, 18, 18, 6, 18, 18};

// Left, top, right and bottom of each kind's bay in panorama coordinates, not screen ones: with
// the view at 640, the bay of kind 0 at 843 appears at screen x 203.
const i32 kQuartermasterBayRects[kQuartermasterKinds][4] = {
    {843, 286, 979, 300},   {1449, 222, 1683, 310}, {1037, 212, 1271, 256}, {1037, 320, 1271, 370},
    {29, 394, 255, 474},    {269, 238, 503, 274},   {269, 354, 503, 404},   {269, 278, 503, 314},
    {835, 368, 987, 394},   {835, 340, 987, 362},   {269, 318, 503, 350},   {269, 198, 503, 234},
    {537, 256, 771, 300},   {539, 310, 771, 366},   {1281, 250, 1425, 336}, {539, 372, 773, 408},
    {537, 200, 771, 244},   {1689, 398, 1767, 462}, {1037, 268, 1271, 310}, {1440, 418, 1671, 456},
    {1449, 316, 1683, 370}, {843, 312, 979, 330}};

namespace {

// Screen coordinates, in the order MainButtonUp tests them: summary, then exit.
constexpr RECT kMainButtons[2] = {{504, 423, 544, 466}, {545, 423, 635, 466}};
constexpr POINT kMainHintPoints[2] = {{508, 466}, {549, 466}};
// Exit, plus and minus; the item screen's hover number and its hints use the same order.
constexpr RECT kItemButtons[3] = {{15, 150, 49, 185}, {201, 85, 227, 110}, {234, 85, 261, 110}};
// Exit, load, save, take all and standard issue. The cases of SummaryButtonUp and the hint entries
// below follow this order, so the three must change together.
constexpr RECT kSummaryButtons[5] = {{170, 420, 204, 455},
                                     {205, 420, 239, 455},
                                     {240, 420, 274, 455},
                                     {276, 420, 375, 468},
                                     {376, 420, 475, 468}};
constexpr i32 kSummaryHintEntries[5] = {0, 27, 28, 9, 8};

GMemo* quartermasterItemMemo = nullptr;
String summaryHints[5];

// Builds a form of one screen, 640 by 480, over a picture 1920 wide, so an origin from 0 to 1280
// keeps the window inside the picture. The caller stores the form in quartermasterForm, and the
// screen's cleanup deletes it.
GForm* MakeForm(const char* picture) {
    GForm* form = new GForm();
    form->SetSurface(BaseScreenSurface());
    form->SetRect(0, 0, 639, 479);
    form->SetImageRect(0, 0, 1919, 479);
    form->SetViewOrigin(quartermasterOrigin[0], quartermasterOrigin[1]);
    form->LoadBackground(BaseStill(picture));
    return form;
}

void KeepOrigin() {
    if (quartermasterForm) {
        quartermasterOrigin[0] = quartermasterForm->viewOrigin.x;
        quartermasterOrigin[1] = quartermasterForm->viewOrigin.y;
    }
}

// Finds a control by its address in the array; -1 means that it is none of them.
i32 IndexOf(Control* control, RectRegion* controls, i32 count) {
    for (i32 i = 0; i < count; ++i) {
        if (&controls[i] == control) {
            return i;
        }
    }
    return -1;
}

i32 KindOf(Control* control) {
    for (i32 k = 0; k < kQuartermasterKinds; ++k) {
        if (quartermasterHotSpots[k] == control) {
            return k;
        }
    }
    return -1;
}

// ---- the warehouse's handlers

int MainFormMove(Control*, u32, i32, u32) {
    // Over bare wall neither a bay nor a button is selected; their own move handlers set the
    // selection again.
    quartermasterType = -1;
    quartermasterButtonHover = -1;
    return 0;
}

int MainFormKeyUp(Control*, u32 key, i32, u32) {
    return Quartermaster::OnKey(key);
}

int MainFormKeyDown(Control*, u32 key, i32, u32) {
    if (key == VK_LEFT || key == VK_RIGHT) {
        // Only notes which arrow is down. ScrollView hands it to the scrolling on every frame
        // until OnKey clears it when the key is released.
        quartermasterHeldArrow = static_cast<i32>(key);
    }
    return 0;
}

int MainButtonUp(Control* control, u32, i32, u32) {
    if (IndexOf(control, quartermasterButtons, 2) == 0) {
        Quartermaster::OnSummaryButton();
    } else {
        Quartermaster::OnExitButton();
    }
    return 0;
}

int MainButtonMove(Control* control, u32, i32, u32) {
    quartermasterButtonHover = IndexOf(control, quartermasterButtons, 2);
    // The buttons lie over the panorama, so a bay selected earlier is dropped and its label is not
    // drawn beside the button's hint.
    quartermasterType = -1;
    return 0;
}

int BayUp(Control*, u32, i32, u32) {
    // The kind the pointer selected: none right after bare wall.
    Quartermaster::OnHotSpotClick(quartermasterType);
    return 0;
}

int BayMove(Control* control, u32, i32, u32) {
    Quartermaster::SelectType(KindOf(control));
    return 0;
}

int BayKeyDown(Control* control, u32 key, i32, u32) {
    if (key == VK_LEFT || key == VK_RIGHT) {
        // An arrow scrolls the bays under a pointer that may be standing still, so the bay that
        // gets the key selects itself without waiting for a mouse move.
        Quartermaster::SelectType(KindOf(control));
    }
    return 0;
}

// ---- the item screen's handlers

int ItemFormMove(Control*, u32, i32, u32) {
    quartermasterItemHover = -1;
    return 0;
}

int ItemFormKeyUp(Control*, u32 key, i32, u32) {
    return Quartermaster::OnItemKey(key);
}

int StopRepeatHandler(Control*, u32, i32, u32) {
    Quartermaster::StopRepeat();
    return 0;
}

int ItemExitUp(Control*, u32, i32, u32) {
    // The repeat state is global and outlives the screen, so it is put back before leaving.
    Quartermaster::StopRepeat();
    quartermasterDone = 1;
    PopScreen();
    return 0;
}

int PlusDown(Control*, u32, i32, u32) {
    Quartermaster::OnPlus();
    return 0;
}

int MinusDown(Control*, u32, i32, u32) {
    Quartermaster::OnMinus();
    return 0;
}

int ItemButtonMove(Control* control, u32, i32, u32) {
    quartermasterItemHover = IndexOf(control, quartermasterItemButtons, 3);
    return 0;
}

// ---- the summary's handlers

int SummaryFormMove(Control*, u32, i32, u32) {
    quartermasterSummaryHover = -1;
    return 0;
}

int SummaryFormKeyUp(Control*, u32 key, i32, u32) {
    // The screenshot key is tested first and, when taken, goes no further.
    if (quartermasterForm && ScreenshotKey(key, quartermasterForm->surface)) {
        return 0;
    }
    if (key == VK_ESCAPE) {
        quartermasterDone = 1;
        PopScreen();
    }
    return 0;
}

int SummaryButtonMove(Control* control, u32, i32, u32) {
    quartermasterSummaryHover = IndexOf(control, quartermasterSummaryButtons, 5);
    return 0;
}

// The load/save screen empties the control list: the summary takes its controls back.
void TakeSummaryControlsBack() {
    // Whatever the other screen left in the two lists goes first; then the same controls are added
    // in SetupSummary's order, buttons before the form. The controls themselves were never
    // deleted, so their handlers and rectangles still stand.
    controlList.Clear();
    eventHandlers.Clear();
    for (i32 i = 0; i < 5; ++i) {
        controlList.Add(&quartermasterSummaryButtons[i]);
    }
    controlList.Add(quartermasterForm);
    ShowDefaultPointerOn(quartermasterForm->surface);
}

int SummaryButtonUp(Control* control, u32, i32, u32) {
    switch (IndexOf(control, quartermasterSummaryButtons, 5)) {
    case 0:
        quartermasterDone = 1;
        PopScreen();
        break;
    case 1:
        Quartermaster::OnLoad();
        break;
    case 2:
        Quartermaster::OnSave();
        break;
    case 3:
        Quartermaster::OnTakeAll();
        break;
    case 4:
        Quartermaster::OnStandardIssue();
        break;
    default:
        break;
    }
    return 0;
}

void Inert(GClipBoard*, i32) {}

// Builds a list that only shows text: the selected line has the same black as the rest, selecting
// does nothing, and the background is not filled, so the picture stays visible behind it. The
// caller owns the list.
GListBox* MakeList(GGraphPrimitive* surface, i32 left, i32 right) {
    GListBox* list = new GListBox();
    list->SetSurface(surface);
    list->SetRect(left, 140, right, 420);
    list->SetFont(BarFont(kFontCourierNew, 1, 0));
    list->SetTextColor(0, 0, 0);
    list->SetSelectColor(0, 0, 0);
    list->SetExtraColor(0, 0, 0);
    list->fillBackground = 0;
    list->onSelect = Inert;
    return list;
}

} // namespace

namespace Quartermaster {

// For these seven kinds the item screen prints 18 as the company's figure whatever the stock
// holds. Only the display is fixed: MoveOne still changes the real counts.
bool ShowsFixedStock(i32 kind) {
    return kind == 5 || kind == 6 || (kind >= 12 && kind <= 16);
}

bool MoveOne(i32 kind, bool toStock) {
    Mission* mission = currentMission;
    if (!mission) {
        return false;
    }
    Inventory& from = toStock ? mission->missionSupply : mission->companyStock;
    Inventory& to = toStock ? mission->companyStock : mission->missionSupply;
    // RemoveEquipment returns 0 on success. The piece is added only after it has been taken, so
    // the total of both inventories stays the same when the source has none left.
    if (from.RemoveEquipment(kind, 1) != 0) {
        return false;
    }
    to.AddEquipment(kind, 1);
    return true;
}

void ResetView() {
    // Takes effect when the next form is built; a form already on screen keeps its own origin.
    quartermasterOrigin[0] = quartermasterOrigin[1] = 0;
}

void SelectType(i32 kind) {
    // A kind out of range, such as the -1 from KindOf, leaves the earlier selection in place.
    if (kind < 0 || kind >= kQuartermasterKinds) {
        return;
    }
    quartermasterType = kind;
    quartermasterTypeName = quartermasterTypeNames[kind];
}

void OnHotSpotClick(i32 kind) {
    if (kind < 0) {
        return;
    }
    // The view is stored while the warehouse's form still exists. quartermasterType is left as it
    // is, because SetupItem reads it to know which kind to show.
    KeepOrigin();
    PushScreen(RunQuartermasterItem);
    quartermasterDone = 1;
}

void OnSummaryButton() {
    quartermasterDone = 1;
    PushScreen(RunQuartermasterSummary);
    KeepOrigin();
}

void OnExitButton() {
    quartermasterDone = 1;
    PopScreen();
}

void ScrollView() {
    if (quartermasterForm) {
        PanoramaEdgeScroll(*quartermasterForm, quartermasterHeldArrow);
    }
}

int OnKey(u32 key) {
    if (quartermasterForm && ScreenshotKey(key, quartermasterForm->surface)) {
        return 0;
    }
    switch (key) {
    case VK_ESCAPE:
        quartermasterDone = 1;
        PopScreen();
        break;
    case VK_END:
        if (quartermasterForm) {
            // The jump acts on the live form; KeepOrigin carries it over to the next screen later.
            quartermasterForm->SetViewOrigin(kPanoramaLastX, 0);
        }
        break;
    case VK_HOME:
        if (quartermasterForm) {
            quartermasterForm->SetViewOrigin(0, 0);
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        quartermasterHeldArrow = 0;
        break;
    default:
        break;
    }
    return 0;
}

void DrawHint() {
    if (!quartermasterForm) {
        return;
    }
    GGraphPrimitive* surface = quartermasterForm->surface;
    if (quartermasterType < 0 || quartermasterType >= kQuartermasterKinds) {
        // Forgetting the last label makes the next hover place it afresh, even over the same bay,
        // since the view may have scrolled in between.
        quartermasterLastLabel = -1;
    } else {
        surface->SetColorRgb(220, 220, 220);
        GFont* font = PanoramaLabelFont(1);
        const i32 viewX = quartermasterForm->viewOrigin.x;
        if (quartermasterType != quartermasterLastLabel) {
            quartermasterLastLabel = quartermasterType;
            const i32* bay = kQuartermasterBayRects[quartermasterType];
            const i32 width = LabelWidth(font, quartermasterTypeName.Text());
            // The label is fitted to the screen once, when the selection changes, and stored in
            // panorama coordinates so that it then scrolls with its bay. A label that fits at bay
            // x 843 with the view at 640 is drawn at 203, and at 143 once the view has moved to
            // 700.
            quartermasterLabelX = KeepLabelOnScreen(bay[0] - viewX, width) + viewX;
            quartermasterLabelY = bay[1] - quartermasterForm->viewOrigin.y;
        }
        surface->DrawText(font, quartermasterLabelX - viewX, quartermasterLabelY,
                          quartermasterTypeName.Text(), 0);
    }
    // A hover of -1, or any other value, draws no hint and so never indexes the two arrays.
    if (quartermasterButtonHover == 0 || quartermasterButtonHover == 1) {
        const POINT at = kMainHintPoints[quartermasterButtonHover];
        surface->SetColorRgb(220, 220, 220);
        DrawButtonHint(surface, at.x, at.y, quartermasterHints[quartermasterButtonHover].Text());
    }
}

// Builds the warehouse. The two buttons go into the control list ahead of the form, while the bays
// are added to the form because their rectangles belong to its scrolling picture. RunQuartermaster
// must call this before it reads the form's surface.
void SetupMain() {
    controlList.Clear();
    eventHandlers.Clear();
    GGraphPrimitive* surface = BaseScreenSurface();
    quartermasterButtons = new RectRegion[2];
    for (i32 i = 0; i < 2; ++i) {
        RectRegion& button = quartermasterButtons[i];
        controlList.Add(&button);
        button.SetSurface(surface);
        button.SetRect(kMainButtons[i]);
        button.SetHandler(WM_LBUTTONUP, MainButtonUp);
        button.SetHandler(WM_MOUSEMOVE, MainButtonMove);
    }
    quartermasterForm = MakeForm("qmaster.gef");
    quartermasterForm->SetHandler(WM_KEYUP, MainFormKeyUp);
    quartermasterForm->SetHandler(WM_KEYDOWN, MainFormKeyDown);
    quartermasterForm->SetHandler(WM_MOUSEMOVE, MainFormMove);
    controlList.Add(quartermasterForm);
    quartermasterComp = LoadStillSet("comp.gpk", surface);
    // Each button has two sprites at one place, plain and highlighted; the loop draws one of the
    // pair according to the hover.
    PlaceSetSprite(quartermasterComp, 12, 504, 423);
    PlaceSetSprite(quartermasterComp, 13, 504, 423);
    PlaceSetSprite(quartermasterComp, 5, 545, 423);
    PlaceSetSprite(quartermasterComp, 6, 545, 423);
    for (i32 k = 0; k < kQuartermasterKinds; ++k) {
        RectRegion* bay = new RectRegion();
        quartermasterHotSpots[k] = bay;
        quartermasterForm->AddControl(bay);
        bay->SetSurface(surface);
        bay->SetRect(kQuartermasterBayRects[k][0], kQuartermasterBayRects[k][1],
                     kQuartermasterBayRects[k][2], kQuartermasterBayRects[k][3]);
        bay->SetHandler(WM_LBUTTONUP, BayUp);
        bay->SetHandler(WM_MOUSEMOVE, BayMove);
        bay->SetHandler(WM_KEYDOWN, BayKeyDown);
    }
    quartermasterHints[0] = LoadTextEntry("text\\hint.trc", 6);
    quartermasterHints[1] = LoadTextEntry("text\\hint.trc", 7);
    LoadTextEntries("text\\equipment.trc", quartermasterTypeNames, kQuartermasterKinds, 0);
    // No bay counts as selected until the pointer moves over one, so the kind left from the last
    // visit cannot be opened by a click.
    quartermasterType = -1;
}

void CleanupMain() {
    // The origin has to be read before the form is deleted, or the panorama would reopen at an
    // older position.
    KeepOrigin();
    delete quartermasterForm;
    quartermasterForm = nullptr;
    delete quartermasterComp;
    quartermasterComp = nullptr;
    // The buttons came from one new[] and need delete[]; the bays were allocated one at a time and
    // are deleted one at a time below.
    delete[] quartermasterButtons;
    quartermasterButtons = nullptr;
    for (RectRegion*& bay : quartermasterHotSpots) {
        delete bay;
        bay = nullptr;
    }
    for (String& name : quartermasterTypeNames) {
        // The names are gone after this, which is why SetupSummary loads them again for its list.
        name.Clear();
    }
    dws_DDiscard(&quartermasterSound.playRecord);
    quartermasterSound.Free();
}

// ---- the item screen

void OnPlus() {
    // The press itself moves one piece at once and starts the repeat. RunRepeat calls this
    // function again, and the test then leaves the running direction alone. Plus moves from the
    // mission supply to the company stock.
    if (quartermasterRepeat == 0) {
        quartermasterRepeat = 1;
    }
    MoveOne(quartermasterType, true);
}

void OnMinus() {
    if (quartermasterRepeat == 0) {
        quartermasterRepeat = -1;
    }
    MoveOne(quartermasterType, false);
}

// Restores the full first delay as well, so that the next press starts slowly again.
void StopRepeat() {
    quartermasterRepeatCount = 0;
    quartermasterRepeatDelay = 5;
    quartermasterRepeat = 0;
}

// Called once per drawn frame. With a delay of 5 it waits five calls and moves on the sixth, then
// the delay drops by one: a held button moves a piece on calls 6, 11, 15, 18, 20 and 21, and on
// every call from there on.
void RunRepeat() {
    if (quartermasterRepeat == 0) {
        return;
    }
    if (quartermasterRepeatCount < quartermasterRepeatDelay) {
        quartermasterRepeatCount += 1;
        return;
    }
    quartermasterRepeatCount = 0;
    if (quartermasterRepeat > 0) {
        OnPlus();
    } else {
        OnMinus();
    }
    if (quartermasterRepeatDelay > 0) {
        quartermasterRepeatDelay -= 1;
    }
}

int OnItemKey(u32 key) {
    if (quartermasterForm && ScreenshotKey(key, quartermasterForm->surface)) {
        return 0;
    }
    if (key == VK_ESCAPE) {
        quartermasterDone = 1;
        PopScreen();
    } else if (key == VK_LEFT || key == VK_RIGHT) {
        // An arrow held down in the warehouse may be released here. Without this the warehouse
        // would go on scrolling by itself on return.
        quartermasterHeldArrow = 0;
    }
    return 0;
}

// Builds the screen for the kind in quartermasterType, which must be a valid kind by now: it picks
// the picture, the name and the description.
void SetupItem() {
    controlList.Clear();
    eventHandlers.Clear();
    GGraphPrimitive* surface = BaseScreenSurface();
    quartermasterItemButtons = new RectRegion[3];
    for (i32 i = 0; i < 3; ++i) {
        RectRegion& button = quartermasterItemButtons[i];
        controlList.Add(&button);
        button.SetSurface(surface);
        button.SetRect(kItemButtons[i]);
        button.SetHandler(WM_MOUSEMOVE, ItemButtonMove);
    }
    quartermasterItemButtons[0].SetHandler(WM_LBUTTONUP, ItemExitUp);
    // Plus and minus act on the press so that holding them can repeat, while exit acts on the
    // release.
    quartermasterItemButtons[1].SetHandler(WM_LBUTTONDOWN, PlusDown);
    quartermasterItemButtons[1].SetHandler(WM_LBUTTONUP, StopRepeatHandler);
    quartermasterItemButtons[2].SetHandler(WM_LBUTTONDOWN, MinusDown);
    quartermasterItemButtons[2].SetHandler(WM_LBUTTONUP, StopRepeatHandler);
    quartermasterForm = MakeForm("qmasterd.gef");
    quartermasterForm->SetHandler(WM_KEYUP, ItemFormKeyUp);
    quartermasterForm->SetHandler(WM_MOUSEMOVE, ItemFormMove);
    // Catches a release after the pointer has slid off plus or minus; otherwise the pieces would
    // go on moving with no button held.
    quartermasterForm->SetHandler(WM_LBUTTONUP, StopRepeatHandler);
    controlList.Add(quartermasterForm);
    const i32 kind = quartermasterType;
    quartermasterItem = kind;
    quartermasterItemPicture = new GSpriteComponents();
    // Only this kind's picture is loaded, so it is sprite 0 of its set whatever the kind is.
    quartermasterItemPicture->LoadOne(BaseStill("equip.gpk"), static_cast<u32>(kind));
    quartermasterItemPicture->SetSurface(surface);
    PlaceSetSprite(quartermasterItemPicture, 0, 19, 24);
    quartermasterItemName = LoadTextEntry("text\\equipment.trc", kind);
    LoadTextEntries("text\\layover.trc", quartermasterItemHints, 3, 0);
    quartermasterComp = LoadStillSet("comp.gpk", surface);
    quartermasterIcons = LoadStillSet("qmcomp.gpk", surface);
    PlaceSetSprite(quartermasterIcons, 5, 15, 20);
    PlaceSetSprite(quartermasterComp, 0, 200, 50);
    PlaceSetSprite(quartermasterComp, 2, 202, 89);
    PlaceSetSprite(quartermasterComp, 1, 235, 89);
    PlaceSetSprite(quartermasterComp, 3, 15, 150);
    PlaceSetSprite(quartermasterComp, 4, 15, 150);
    quartermasterItemMemo = new GMemo();
    quartermasterItemMemo->SetSurface(surface);
    quartermasterItemMemo->SetFont(BarFont(kFontCourierNew, 1, 1));
    quartermasterItemMemo->SetRect(290, 0, 630, 380);
    quartermasterItemText = LoadTextEntry("text\\eqipdesc.trc", kind);
    quartermasterItemMemo->SetText(quartermasterItemText);
    // The text is split into pages after the font, the rectangle and the text are set, and the
    // first page is shown.
    quartermasterItemMemo->Paginate();
    quartermasterItemMemo->currentPage = 0;
    // The loop sets no colour before it draws the item's name, so this one carries over to it.
    surface->SetColorRgb(240, 240, 240);
    quartermasterItemHover = -1;
}

// Frees the controls, the memo and the sprites but stores no origin, so the warehouse comes back
// where it was left.
void CleanupItem() {
    delete quartermasterForm;
    quartermasterForm = nullptr;
    delete quartermasterItemMemo;
    quartermasterItemMemo = nullptr;
    delete quartermasterItemPicture;
    quartermasterItemPicture = nullptr;
    delete quartermasterComp;
    quartermasterComp = nullptr;
    delete quartermasterIcons;
    quartermasterIcons = nullptr;
    delete[] quartermasterItemButtons;
    quartermasterItemButtons = nullptr;
}

// ---- the summary

void FillSummaryLists() {
    if (!quartermasterNameList || !quartermasterCountList) {
        return;
    }
    // Emptied before the mission is checked, so without a mission the lists are blank instead of
    // out of date.
    quartermasterNameList->Clear();
    quartermasterCountList->Clear();
    const Mission* mission = currentMission;
    if (!mission) {
        return;
    }
    const Inventory& stock = mission->companyStock;
    // Counts the kinds in stock first, because the numbers run downwards: with three kinds the
    // lines are added as 3), 2) and 1).
    i32 n = 0;
    for (i32 k = 0; k < kQuartermasterKinds; ++k) {
        n += stock.equipmentCount[k] > 0 ? 1 : 0;
    }
    for (i32 k = 0; k < kQuartermasterKinds; ++k) {
        const i32 c = stock.equipmentCount[k];
        if (c <= 0) {
            continue;
        }
        const std::string name = std::to_string(n) + ") " + quartermasterTypeNames[k].Text();
        std::string count = std::to_string(c);
        // Pads the figure to four characters so that the digits line up in the fixed-width font:
        // 18 gets two spaces, 144 gets one. The size test keeps the unsigned subtraction from
        // wrapping for five digits or more.
        count.insert(0, count.size() < 4 ? 4 - count.size() : 0, ' ');
        // Both lists get a line in the same pass, which keeps each name level with its count.
        quartermasterNameList->AddLine(String(name.c_str()));
        quartermasterCountList->AddLine(String(count.c_str()));
        n -= 1;
    }
}

void OnTakeAll() {
    if (Mission* mission = currentMission) {
        for (i32 k = 0; k < kQuartermasterKinds; ++k) {
            const i32 all = mission->missionSupply.equipmentCount[k];
            // The whole amount goes in one step, and it is added to the stock only if the removal
            // succeeded. Kinds with nothing in supply are passed over.
            if (all > 0 && mission->missionSupply.RemoveEquipment(k, all) == 0) {
                mission->companyStock.AddEquipment(k, all);
            }
        }
    }
    FillSummaryLists();
}

void OnStandardIssue() {
    Mission* mission = currentMission;
    if (!mission) {
        return;
    }
    Inventory& stock = mission->companyStock;
    Inventory& supply = mission->missionSupply;
    // Everything goes back to the supply first, so the result depends on the total and not on what
    // was taken before. With 30 in stock and 4 in supply of kind 0, the supply becomes 34, 18 are
    // issued and 16 remain.
    for (i32 k = 0; k < kQuartermasterKinds; ++k) {
        const i32 all = stock.equipmentCount[k];
        if (all > 0 && stock.RemoveEquipment(k, all) == 0) {
            supply.AddEquipment(k, all);
        }
    }
    FillSummaryLists();
    for (i32 k = 0; k < kQuartermasterKinds; ++k) {
        // A short supply gives what it has: a total of 10 against a standard of 18 issues 10.
        const i32 n = std::min(kQuartermasterStandardIssue[k], supply.equipmentCount[k]);
        if (n > 0 && supply.RemoveEquipment(k, n) == 0) {
            stock.AddEquipment(k, n);
        }
    }
    FillSummaryLists();
}

void OnLoad() {
    LoadQuartermasterStock();
    // The controls are put back only while the summary is built; without its form and buttons
    // there is nothing to add.
    if (quartermasterForm && quartermasterSummaryButtons) {
        TakeSummaryControlsBack();
    }
    // The loaded stock may differ from the one listed, so the lists are filled again; OnSave
    // leaves the stock alone and needs no refill.
    FillSummaryLists();
}

void OnSave() {
    SaveQuartermasterStock();
    if (quartermasterForm && quartermasterSummaryButtons) {
        TakeSummaryControlsBack();
    }
}

// Builds the ledger with its five buttons and two lists. The lists are not added to the control
// list; the loop draws them itself.
void SetupSummary() {
    controlList.Clear();
    eventHandlers.Clear();
    GGraphPrimitive* surface = BaseScreenSurface();
    quartermasterSummaryButtons = new RectRegion[5];
    for (i32 i = 0; i < 5; ++i) {
        RectRegion& button = quartermasterSummaryButtons[i];
        controlList.Add(&button);
        button.SetSurface(surface);
        button.SetRect(kSummaryButtons[i]);
        button.SetHandler(WM_LBUTTONUP, SummaryButtonUp);
        button.SetHandler(WM_MOUSEMOVE, SummaryButtonMove);
    }
    quartermasterForm = MakeForm("qmasterd.gef");
    quartermasterForm->SetHandler(WM_KEYUP, SummaryFormKeyUp);
    quartermasterForm->SetHandler(WM_MOUSEMOVE, SummaryFormMove);
    controlList.Add(quartermasterForm);
    quartermasterComp = LoadStillSet("comp.gpk", surface);
    quartermasterIcons = LoadStillSet("qmcomp.gpk", surface);
    PlaceSetSprite(quartermasterComp, 11, 170, 20);
    PlaceSetSprite(quartermasterComp, 3, 170, 420);
    PlaceSetSprite(quartermasterComp, 4, 170, 420);
    PlaceSetSprite(quartermasterComp, 7, 205, 420);
    PlaceSetSprite(quartermasterComp, 8, 205, 420);
    PlaceSetSprite(quartermasterComp, 9, 240, 420);
    PlaceSetSprite(quartermasterComp, 10, 240, 420);
    PlaceSetSprite(quartermasterIcons, 0, 276, 420);
    PlaceSetSprite(quartermasterIcons, 1, 276, 420);
    PlaceSetSprite(quartermasterIcons, 3, 376, 420);
    PlaceSetSprite(quartermasterIcons, 4, 376, 420);
    // The names must be loaded before FillSummaryLists runs at the end, since it copies them into
    // the lines.
    LoadTextEntries("text\\equipment.trc", quartermasterTypeNames, kQuartermasterKinds, 0);
    LoadTextEntries("text\\qm.trc", quartermasterHeadings, 3, 0);
    for (i32 i = 0; i < 5; ++i) {
        summaryHints[i] = LoadTextEntry("text\\hint.trc", kSummaryHintEntries[i]);
    }
    quartermasterNameList = MakeList(surface, 200, 419);
    // The lists start at x 200 and 400, under the two headings the loop draws 20 pixels above
    // them.
    quartermasterCountList = MakeList(surface, 400, 430);
    FillSummaryLists();
}

// Takes down what SetupSummary allocated and sets each pointer to null, which also makes
// FillSummaryLists, OnLoad and OnSave skip their screen work once the summary is closed.
void CleanupSummary() {
    delete quartermasterForm;
    quartermasterForm = nullptr;
    delete quartermasterComp;
    quartermasterComp = nullptr;
    delete quartermasterIcons;
    quartermasterIcons = nullptr;
    delete quartermasterNameList;
    quartermasterNameList = nullptr;
    delete quartermasterCountList;
    quartermasterCountList = nullptr;
    delete[] quartermasterSummaryButtons;
    quartermasterSummaryButtons = nullptr;
}

} // namespace Quartermaster

void RunQuartermaster() {
    WriteLogLine("eventlog.txt", "RunQuartermaster");
    Quartermaster::SetupMain();
    // Cleared after the setup and before the loop, because the screen that ran before left it at
    // 1.
    quartermasterDone = 0;
    quartermasterButtonHover = -1;
    GGraphPrimitive* surface = quartermasterForm->surface;
    ShowDefaultPointerOn(surface);
    while (!quartermasterDone) {
        // An inactive window or an empty surface skips the drawing, but DoEvent still runs, so the
        // loop can be ended or the window made active again.
        if (mainSystem.active && surface->width > 0) {
            surface->Lock();
            Quartermaster::ScrollView();
            quartermasterForm->Draw();
            DrawSetSprite(quartermasterComp, quartermasterButtonHover == 0 ? 13 : 12);
            DrawSetSprite(quartermasterComp, quartermasterButtonHover == 1 ? 6 : 5);
            surface->Unlock();
            // The text is drawn after Unlock and before the flip, while the form and the sprites
            // are drawn inside the lock; the other two loops do the same.
            Quartermaster::DrawHint();
            FlipWithPointer(surface);
        }
        // Handlers run in here. They set quartermasterDone and leave the deleting to the cleanup
        // after the loop, so a control is not freed while its own handler is still running.
        mainSystem.DoEvent();
    }
    Quartermaster::CleanupMain();
}

void RunQuartermasterItem() {
    WriteLogLine("eventlog.txt", "RunQuartermasterItem");
    Quartermaster::SetupItem();
    quartermasterRepeat = 0;
    quartermasterDone = 0;
    GGraphPrimitive* surface = quartermasterForm->surface;
    ShowDefaultPointerOn(surface);
    GFont* figures = BarFont(kFontTimes, 3, 1);
    while (!quartermasterDone) {
        if (mainSystem.active && surface->width > 0) {
            // Tied to drawn frames, so a held button pauses while the window is inactive and its
            // speed follows the frame rate.
            Quartermaster::RunRepeat();
            surface->Lock();
            quartermasterForm->Draw();
            DrawSetSprite(quartermasterIcons, 5);
            DrawSetSprite(quartermasterItemPicture, 0);
            DrawSetSprite(quartermasterComp, 0);
            DrawSetSprite(quartermasterComp, quartermasterItemHover == 0 ? 4 : 3);
            // The sprite numbers run opposite to the buttons: plus, button 1, lights sprite 2 at x
            // 202, and minus, button 2, lights sprite 1 at x 235.
            if (quartermasterItemHover == 1) {
                DrawSetSprite(quartermasterComp, 2);
            } else if (quartermasterItemHover == 2) {
                DrawSetSprite(quartermasterComp, 1);
            }
            surface->Unlock();
            // The pen as the build or the last hint left it.
            surface->DrawText(PanoramaLabelFont(1), 0, 0, quartermasterItemName.Text(), 0);
            quartermasterItemMemo->Draw();
            const Mission* mission = currentMission;
            const i32 kind = quartermasterItem;
            // The range test protects the count arrays, since quartermasterItem is -1 until a kind
            // has been opened.
            if (mission && kind >= 0 && kind < kQuartermasterKinds) {
                const std::string stock =
                    Quartermaster::ShowsFixedStock(kind)
                        ? std::string("18")
                        : std::to_string(mission->companyStock.equipmentCount[kind]);
                surface->DrawText(figures, 231, 68, stock.c_str(), 2);
                surface->DrawText(
                    figures, 145, 133,
                    std::to_string(mission->missionSupply.equipmentCount[kind]).c_str(), 2);
            }
            if (quartermasterItemHover >= 0 && quartermasterItemHover < 3) {
                const RECT& button = kItemButtons[quartermasterItemHover];
                surface->SetColorRgb(255, 255, 255);
                surface->DrawText(BarFont(kFontArialFace, 0, 1), button.left, button.bottom,
                                  quartermasterItemHints[quartermasterItemHover].Text(), 0);
            }
            FlipWithPointer(surface);
        }
        mainSystem.DoEvent();
    }
    Quartermaster::CleanupItem();
}

void RunQuartermasterSummary() {
    WriteLogLine("eventlog.txt", "RunQuartermasterSummary");
    Quartermaster::SetupSummary();
    quartermasterDone = 0;
    // Reset here because the value from an earlier visit would light a button before the pointer
    // has moved.
    quartermasterSummaryHover = -1;
    GGraphPrimitive* surface = quartermasterForm->surface;
    ShowDefaultPointerOn(surface);
    GFont* headings = BarFont(kFontCourierNew, 1, 0);
    while (!quartermasterDone) {
        if (mainSystem.active && surface->width > 0) {
            surface->Lock();
            quartermasterForm->Draw();
            DrawSetSprite(quartermasterComp, 11);
            // Read once per frame, so the highlighted sprite and the hint below it belong to the
            // same button.
            const i32 h = quartermasterSummaryHover;
            DrawSetSprite(quartermasterComp, h == 0 ? 4 : 3);
            DrawSetSprite(quartermasterComp, h == 1 ? 8 : 7);
            DrawSetSprite(quartermasterComp, h == 2 ? 10 : 9);
            DrawSetSprite(quartermasterIcons, h == 3 ? 1 : 0);
            DrawSetSprite(quartermasterIcons, h == 4 ? 4 : 3);
            surface->Unlock();
            surface->SetColorRgb(0, 0, 0);
            surface->DrawText(headings, 200, 120, quartermasterHeadings[1].Text(), 0);
            surface->DrawText(headings, 400, 120, quartermasterHeadings[2].Text(), 0);
            quartermasterNameList->Draw();
            quartermasterCountList->Draw();
            // With no button under the pointer h is -1, which draws the plain sprites and no hint.
            if (h >= 0 && h < 5) {
                const RECT& button = kSummaryButtons[h];
                surface->SetColorRgb(255, 255, 255);
                surface->DrawText(BarFont(kFontArialFace, 0, 1), button.left, button.bottom,
                                  summaryHints[h].Text(), 0);
            }
            FlipWithPointer(surface);
        }
        mainSystem.DoEvent();
    }
    Quartermaster::CleanupSummary();
}
