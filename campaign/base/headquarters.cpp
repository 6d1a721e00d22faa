// The headquarters: the operation list, the room and the briefing folder, and what the main
// menu's new campaign resets of them.
#include "campaign/base/headquarters.h"

#include "campaign/base/base.h"
#include "campaign/base/base_rooms.h"
#include "campaign/base/hq_map.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/animation.h"
#include "engine/display/gef.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/form.h"
#include "engine/ui/memo.h"
#include "engine/ui/regions.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "tactical/info_bar_common.h"

#include <cstdio>
#include <string>

namespace Headquarters {

// The list row the stars stand beside; the yellow text follows highlight instead, so a change of
// row also goes through HighlightOnly.
i8 selection = 0;
u8 highlight[kOperations] = {};
// Ends the running loop of the list, the room or the briefing. RunHeadquarters and RunBriefing
// clear it before their loops; RunRoom and RunMissionSelection do not, so their caller must.
i32 done = 0;
i32 leaveHover = 0;
i32 hoveredSpot = -1;
i32 briefingDocument = 0;
i32 briefingPage = 0;
i32 shownBackground = 0;
i32 backgroundLoads = 0;
GMemo* documents[kBriefingDocuments] = {};

} // namespace Headquarters

using namespace Headquarters;

namespace {

constexpr RECT kLeave = {545, 423, 635, 468};
constexpr RECT kFullScreen = {0, 0, 639, 479};
// roomLabels and the switch in RoomSpotClick use the same order: 0 opens the map, 1 the briefing,
// 2 does nothing.
constexpr RECT kRoomSpots[3] = {{167, 125, 343, 266}, {245, 387, 371, 441}, {433, 152, 528, 317}};
constexpr RECT kLeftHalf = {36, 77, 267, 416};
constexpr RECT kRightHalf = {323, 96, 559, 422};
constexpr RECT kMemoRect = {329, 111, 524, 390};
constexpr i32 kListCentre = 470;

String operationNames[kOperations];
String hints[2]; // "text\hint.trc" 6 and 7; 7 is the leave button's
String roomLabels[3];
String pageLabels[2];

GForm* form = nullptr;
RectRegion* leaveButton = nullptr;
RectRegion* spots[kOperations] = {};
GSpriteComponents* leaveSprites[2] = {};
Gef* starImage = nullptr;
Animation stars[2];
GSpriteComponents* signatures = nullptr;

GFont* ListFont() {
    return BarFont(kFontTimes, 2, 1);
}

GFont* HintFont() {
    return BarFont(kFontArialFace, 0, 0);
}

i32 TextWidth(GFont* font, const char* text) {
    SIZE size{0, 0};
    display.GetTextExtent(&font->gdiFont, text, static_cast<int>(std::string(text).size()), &size);
    return size.cx;
}

void HighlightOnly(i32 operation) {
    for (i32 i = 0; i < kOperations; ++i) {
        highlight[i] = i == operation ? 1 : 0;
    }
}

void LoadCommonTexts() {
    LoadTextEntries("text\\hint.trc", hints, 2, 6);
}

// ---- the form and the leave button shared by the three screens

int FormMouseMove(Control*, u32, i32, u32) {
    hoveredSpot = -1;
    leaveHover = 0;
    return 0;
}

int LeaveMouseMove(Control*, u32, i32, u32) {
    leaveHover = 1;
    return 0;
}

int LeaveClick(Control*, u32, i32, u32) {
    done = 1;
    // In the room and the briefing a mission exists and the screen pops itself. In the list there
    // is none yet, and RunHeadquarters does the pop once RunMissionSelection returns; popping here
    // too would take off a second screen.
    if (currentMission) {
        PopScreen();
    }
    return 0;
}

// Builds what the three screens have in common and returns the surface, on which the caller adds
// its spots and draws. The control list and handler table are emptied first so that no callbacks
// of the screen before remain. Each call needs a FreeForm after it, which deletes what is
// allocated here.
GGraphPrimitive* BuildForm(const char* still, ControlHandler keyUp) {
    GGraphPrimitive* screen = EnterTrueColour();
    controlList.Clear();
    eventHandlers.Clear();
    form = new GForm();
    form->SetSurface(screen);
    form->SetRect(kFullScreen);
    form->SetImageRect(kFullScreen);
    form->SetViewOrigin(0, 0);
    form->LoadBackground(InfoBarPath(still, kPathStills));
    form->SetHandler(WM_KEYUP, keyUp);
    form->SetHandler(WM_MOUSEMOVE, FormMouseMove);
    leaveButton = new RectRegion();
    leaveButton->SetSurface(screen);
    leaveButton->SetRect(kLeave);
    leaveButton->SetHandler(WM_MOUSEMOVE, LeaveMouseMove);
    leaveButton->SetHandler(WM_LBUTTONUP, LeaveClick);
    form->AddControl(leaveButton);
    controlList.Add(form);
    for (i32 k = 0; k < 2; ++k) {
        leaveSprites[k] = new GSpriteComponents();
        leaveSprites[k]->LoadOne(InfoBarPath("comp.gpk", kPathStills), static_cast<u32>(5 + k));
        leaveSprites[k]->SetSurface(screen);
        if (Sprite* sprite = leaveSprites[k]->GetSprite(0)) {
            sprite->SetX(kLeave.left);
            sprite->SetY(kLeave.top);
        }
    }
    LoadCommonTexts();
    leaveHover = 0;
    hoveredSpot = -1;
    ShowDefaultPointerOn(screen);
    return screen;
}

// Call inside a lock.
void DrawLeaveButton() {
    if (Sprite* sprite = leaveSprites[leaveHover ? 1 : 0]->GetSprite(0)) {
        sprite->Draw();
    }
}

void DrawLeaveHint(GGraphPrimitive* screen) {
    if (leaveHover) {
        screen->SetColorRgb(220, 220, 220);
        screen->DrawText(HintFont(), kLeave.left, kLeave.bottom, hints[1].Text(), 0);
    }
}

// Undoes BuildForm and AddSpot. The control list is emptied before the deletes so that it holds no
// pointer to a deleted form, and the pointers are nulled because the key handlers test form and
// the next screen may fill fewer spots.
void FreeForm() {
    controlList.Clear();
    for (RectRegion*& spot : spots) {
        delete spot;
        spot = nullptr;
    }
    delete leaveButton;
    leaveButton = nullptr;
    delete form;
    form = nullptr;
    for (GSpriteComponents*& set : leaveSprites) {
        delete set;
        set = nullptr;
    }
    eventHandlers.Clear();
}

// Needs form to exist already. The index is kept as user data, by which the shared move and click
// handlers tell the spots apart. The caller has to store the region in spots, or FreeForm will not
// delete it.
RectRegion* AddSpot(GGraphPrimitive* screen, const RECT& rect, ControlHandler move,
                    ControlHandler click, u32 index) {
    RectRegion* spot = new RectRegion();
    spot->SetSurface(screen);
    spot->SetRect(rect);
    spot->SetUserData(index);
    spot->SetHandler(WM_MOUSEMOVE, move);
    spot->SetHandler(WM_LBUTTONUP, click);
    form->AddControl(spot);
    return spot;
}

// ---- the room

int RoomKeyUp(Control*, u32 wParam, i32, u32) {
    if (ScreenshotKey(wParam, form ? form->surface : nullptr)) {
        return 0;
    }
    if (wParam == VK_ESCAPE) {
        PopScreen();
        done = 1;
    }
    return 0;
}

int RoomSpotMove(Control* control, u32, i32, u32) {
    hoveredSpot = static_cast<i32>(control->userData);
    leaveHover = 0;
    return 0;
}

int RoomSpotClick(Control* control, u32, i32, u32) {
    switch (control->userData) {
    case 0:
        // The room stays on the stack beneath the pushed screen; done ends this loop so that the
        // new runner can start.
        PushScreen(RunHQMap);
        done = 1;
        break;
    case 1:
        PushScreen(RunBriefing);
        done = 1;
        break;
    default:
        break; // the field telephone does nothing
    }
    return 0;
}

void RunRoom() {
    GGraphPrimitive* screen = BuildForm("headq.gef", RoomKeyUp);
    LoadTextEntries("text\\hq.trc", roomLabels, 3, 11);
    for (u32 i = 0; i < 3; ++i) {
        spots[i] = AddSpot(screen, kRoomSpots[i], RoomSpotMove, RoomSpotClick, i);
    }
    while (!done) {
        if (mainSystem.active && screen->width > 0) {
            screen->Lock();
            form->Draw();
            DrawLeaveButton();
            screen->Unlock();
            if (hoveredSpot >= 0 && hoveredSpot < 3) {
                const RECT& rect = kRoomSpots[hoveredSpot];
                screen->SetColorRgb(220, 220, 220);
                screen->DrawText(HintFont(), rect.left, rect.bottom, roomLabels[hoveredSpot].Text(),
                                 0);
            }
            DrawLeaveHint(screen);
            FlipWithPointer(screen);
        }
        mainSystem.DoEvent();
    }
    FreeForm();
}

// ---- the list

int ListKeyUp(Control*, u32 wParam, i32 lParam, u32) {
    if (ScreenshotKey(wParam, form ? form->surface : nullptr)) {
        return 0;
    }
    return ListKey(wParam, lParam);
}

int ListSpotMove(Control* control, u32, i32, u32) {
    selection = static_cast<i8>(control->userData);
    HighlightOnly(selection);
    return 0;
}

int ListSpotClick(Control* control, u32, i32, u32) {
    ChooseMission(static_cast<i32>(control->userData));
    return 0;
}

void DrawList(GGraphPrimitive* screen) {
    screen->Lock();
    form->Draw();
    DrawLeaveButton();
    // The stars stand left and right of the row's box: for row 0, with top 98 and bottom 122, y is
    // 110 - 14 = 96.
    if (selection >= 0 && selection < kOperations && spots[selection]) {
        const RectRegion* spot = spots[selection];
        const i32 y = (spot->top + spot->bottom) / 2 - 14;
        stars[0].SetX(spot->left - 32);
        stars[1].SetX(spot->right);
        for (Animation& star : stars) {
            star.SetY(y);
            star.Draw();
            star.Animate(true);
        }
    }
    screen->Unlock();
    for (i32 i = 0; i < kOperations; ++i) {
        if (highlight[i]) {
            screen->SetColorRgb(255, 255, 0);
        } else {
            screen->SetColorRgb(220, 220, 220);
        }
        screen->DrawText(ListFont(), kListCentre, 110 + 25 * i, operationNames[i].Text(), 2);
    }
    DrawLeaveHint(screen);
    FlipWithPointer(screen);
}

// ---- the briefing

const char* const kBackgrounds[4] = {"hqfold00.gef", "hqfold01.gef", "hqfold02.gef",
                                     "hqfold03.gef"};

// At least 1 even for a missing or empty document, so TurnBack cannot arrive at page -1.
i32 PageCount(i32 document) {
    GMemo* memo = documents[document];
    return memo && memo->pageCount > 0 ? memo->pageCount : 1;
}

void ShowPosition() {
    // The first page of document d uses picture d, its later pages d + 1. Document 0 page 1 and
    // document 1 page 0 both give 1, so turning between them loads nothing; document 2 past its
    // first page gives 3, the last picture.
    const i32 wanted = briefingDocument + (briefingPage > 0 ? 1 : 0);
    if (documents[briefingDocument]) {
        documents[briefingDocument]->currentPage = briefingPage;
    }
    if (wanted != shownBackground) {
        if (form) {
            form->LoadBackground(InfoBarPath(kBackgrounds[wanted], kPathStills));
        }
        backgroundLoads += 1;
    }
    shownBackground = wanted;
}

bool OnFirstPage() {
    return briefingDocument == 0 && briefingPage == 0;
}

bool OnLastPage() {
    return briefingDocument == kBriefingDocuments - 1 &&
           briefingPage >= PageCount(kBriefingDocuments - 1) - 1;
}

int BriefingKeyUp(Control*, u32 wParam, i32, u32) {
    if (ScreenshotKey(wParam, form ? form->surface : nullptr)) {
        return 0;
    }
    if (wParam == VK_ESCAPE) {
        done = 1;
        PopScreen();
    } else if (wParam == VK_LEFT) {
        TurnForward();
    } else if (wParam == VK_RIGHT) {
        TurnBack();
    }
    return 0;
}

int HalfMove(Control* control, u32, i32, u32) {
    hoveredSpot = static_cast<i32>(control->userData);
    leaveHover = 0;
    return 0;
}

int HalfClick(Control* control, u32, i32, u32) {
    if (control->userData == 0) {
        TurnBack();
    } else {
        TurnForward();
    }
    return 0;
}

GMemo* MakeDocument(GGraphPrimitive* screen, i32 entry) {
    GMemo* memo = new GMemo();
    memo->SetSurface(screen);
    memo->SetFont(BarFont(kFontCourierNew, 1, 0));
    memo->SetRect(kMemoRect);
    // A missing entry is an empty one-page document.
    memo->SetText(LoadTextEntry("text\\hq.trc", entry));
    memo->currentPage = 0;
    return memo;
}

void DrawBriefing(GGraphPrimitive* screen) {
    screen->Lock();
    form->Draw();
    DrawLeaveButton();
    GMemo* memo = documents[briefingDocument];
    // Only the first two documents are signed, on their last page, with the sprite of the same
    // index. Its y hangs on the text's end: a last line ending at 300 puts it at 260.
    if (briefingDocument < 2 && memo && briefingPage == PageCount(briefingDocument) - 1) {
        if (Sprite* sprite = signatures->GetSprite(briefingDocument)) {
            sprite->SetX(320);
            sprite->SetY(memo->lastLineBottom - 40);
            sprite->Draw();
        }
    }
    screen->Unlock();
    if (memo) {
        screen->SetColorRgb(0, 0, 0);
        memo->Draw();
    }
    screen->SetColorRgb(220, 220, 220);
    // A label shows only where a click would turn a page: not on the left half at the very start,
    // nor on the right half at the very end.
    if (hoveredSpot == 0 && !OnFirstPage()) {
        screen->DrawText(HintFont(), kLeftHalf.left, kLeftHalf.bottom, pageLabels[0].Text(), 0);
    }
    if (hoveredSpot == 1 && !OnLastPage()) {
        screen->DrawText(HintFont(), kRightHalf.left, kRightHalf.bottom, pageLabels[1].Text(), 0);
    }
    DrawLeaveHint(screen);
    FlipWithPointer(screen);
}

} // namespace

namespace Headquarters {

// The list's keys, reached from ListKeyUp once the screenshot key is ruled out. Up and Down wrap
// around: Up on row 0 goes to row kOperations - 1, and Down there returns to 0.
int ListKey(u32 wParam, i32) {
    if (wParam == VK_UP) {
        selection = static_cast<i8>(selection <= 0 ? kOperations - 1 : selection - 1);
        HighlightOnly(selection);
    } else if (wParam == VK_DOWN) {
        selection = static_cast<i8>(selection >= kOperations - 1 ? 0 : selection + 1);
        HighlightOnly(selection);
    } else if (wParam == VK_RETURN) {
        ChooseMission(selection);
    } else if (wParam == VK_ESCAPE) {
        // No pop here: currentMission stays null, which RunHeadquarters takes as leaving without a
        // choice, and it pops the screen itself.
        done = 1;
    }
    return 0;
}

// Goes through the pages of a document, then to page 0 of the next. On the last page of the last
// document nothing moves, and ShowPosition finds the picture unchanged.
void TurnForward() {
    if (briefingPage + 1 < PageCount(briefingDocument)) {
        briefingPage += 1;
    } else if (briefingDocument + 1 < kBriefingDocuments) {
        briefingDocument += 1;
        briefingPage = 0;
    }
    ShowPosition();
}

void TurnBack() {
    if (OnFirstPage()) {
        return;
    }
    if (briefingPage > 0) {
        briefingPage -= 1;
    } else {
        // Enters the document before at its end: from document 1 page 0, with two pages in
        // document 0, to document 0 page 1. OnFirstPage has ruled out document 0 here, so the
        // index cannot fall below 0.
        briefingDocument -= 1;
        briefingPage = PageCount(briefingDocument) - 1;
    }
    ShowPosition();
}

} // namespace Headquarters

void ResetMissionChoice() {
    for (u8& flag : highlight) {
        flag = 0;
    }
}

// Deleting a null pointer does nothing, so either may be missing. With currentMission null,
// RunHeadquarters shows the operation list again.
void DeleteMissionAndCampaign() {
    delete currentMission;
    currentMission = nullptr;
    delete saveGame;
    saveGame = nullptr;
}

void ChooseMission(i32 operation) {
    if (operation < 0 || operation >= kOperations) {
        return;
    }
    delete currentMission;
    currentMission = new Mission(static_cast<u32>(operation));
    // Removes save\m00.tsm onwards, one file per grid cell (cell 7 is save\m07.tsm), so that the
    // new mission does not find those of an earlier one. For a file that does not exist
    // DeleteFileA merely fails, and the result is ignored.
    for (i32 n = 0; n < kGridCells; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), "save\\m%02d.tsm", n);
        DeleteFileA(name);
    }
    done = 1;
}

// Runs the operation list until done is set. The choice is not returned: the caller looks at
// currentMission, which ChooseMission sets and a plain exit leaves as it was.
void RunMissionSelection() {
    WriteLogLine("eventlog.txt", "RunMissionSelection");
    GGraphPrimitive* screen = BuildForm("headqd.gef", ListKeyUp);
    LoadTextEntries("text\\missions.trc", operationNames, kOperations, 0);
    starImage = new Gef();
    starImage->Load(InfoBarPath("star.gef", kPathAnim));
    for (Animation& star : stars) {
        star.SetImage(starImage);
        star.SetSurface(screen);
        star.SetClip(&kFullScreen);
        star.Init(starImage->GetFrameCount() > 0 ? starImage->GetFrameCount() : 1, 1);
        star.SetDelay(3);
        star.ResetDelay();
    }
    for (i32 i = 0; i < kOperations; ++i) {
        // Each box is as wide as its name, so the names must be loaded first. A name 101 wide
        // gives left 470 - 50 = 420 and right 521. Rows span 98 to 122, then 123 to 147, so they
        // do not overlap.
        const i32 w = TextWidth(ListFont(), operationNames[i].Text());
        const RECT rect = {kListCentre - w / 2, 98 + 25 * i, kListCentre - w / 2 + w, 122 + 25 * i};
        spots[i] = AddSpot(screen, rect, ListSpotMove, ListSpotClick, static_cast<u32>(i));
    }
    selection = 0;
    while (!done) {
        if (mainSystem.active && screen->width > 0) {
            DrawList(screen);
        }
        mainSystem.DoEvent();
    }
    // The animations outlive this call, so they let go of the image before it is deleted.
    for (Animation& star : stars) {
        star.SetImage(nullptr);
    }
    delete starImage;
    starImage = nullptr;
    FreeForm();
}

// Without a mission, the operation list comes first, and after a choice the stack is rebuilt with
// the base beneath the headquarters. The room then runs in this same call, as it does at once when
// a mission exists.
void RunHeadquarters() {
    WriteLogLine("eventlog.txt", "RunHeadquarters");
    done = 0;
    if (!currentMission) {
        RunMissionSelection();
        if (!currentMission) {
            PopScreen();
            Base::Leave();
            return;
        }
        PopScreen();
        // Above a base already, the base is not stacked twice.
        if (screenStackDepth == 0 || screenStack[screenStackDepth - 1] != RunBase) {
            PushScreen(RunBase);
        }
        // Pushed again because the pop above took this runner off; the room's own exits pop it
        // later. ChooseMission has set done, so it is cleared here, or RunRoom would end at once.
        PushScreen(RunHeadquarters);
        done = 0;
    }
    RunRoom();
}

void RunBriefing() {
    WriteLogLine("eventlog.txt", "RunBriefing");
    done = 0;
    GGraphPrimitive* screen = BuildForm("hqfold00.gef", BriefingKeyUp);
    LoadTextEntries("text\\hq.trc", pageLabels, 2, 15);
    spots[0] = AddSpot(screen, kLeftHalf, HalfMove, HalfClick, 0);
    spots[1] = AddSpot(screen, kRightHalf, HalfMove, HalfClick, 1);
    const i32 operation = currentMission ? static_cast<i32>(currentMission->missionNumber) : 0;
    documents[0] = MakeDocument(screen, 0);
    documents[1] = MakeDocument(screen, 1);
    // The first two texts are the same for every operation, the third is the operation's own:
    // mission number 3 reads entry 5. Without a mission it is entry 2.
    documents[2] = MakeDocument(screen, operation + 2);
    signatures = new GSpriteComponents();
    signatures->Load(InfoBarPath("signatures.gpk", kPathStills));
    signatures->SetSurface(screen);
    briefingDocument = 0;
    briefingPage = 0;
    shownBackground = 0;
    backgroundLoads = 0;
    while (!done) {
        if (mainSystem.active && screen->width > 0) {
            DrawBriefing(screen);
        }
        mainSystem.DoEvent();
    }
    for (GMemo*& memo : documents) {
        delete memo;
        memo = nullptr;
    }
    delete signatures;
    signatures = nullptr;
    FreeForm();
}
