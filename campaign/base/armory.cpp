// The armory's shared globals and its panorama room.
#include "campaign/base/armory.h"
#include "campaign/base/base_common.h"

#include "campaign/base/base.h"
#include "campaign/base/base_rooms.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/form.h"
#include "engine/ui/ui_text.h"
#include "engine/util/input_state.h"
#include "engine/util/log.h"
#include "tactical/info_bar_common.h"

namespace {
// Right lies below left and bottom below top, so no point falls inside and the region can't be
// hit.
constexpr RECT kNoRack = {0, 0, -1, -1};
} // namespace

// Indexed by weapon kind, with the workbench after the last kind. The coordinates are those of the
// 1920-pixel panorama, not the screen: the view origin has to be subtracted to get a screen
// position.
const RECT armoryRackRects[kArmoryRegions] = {
    kNoRack,                // 0
    kNoRack,                // 1
    kNoRack,                // 2
    kNoRack,                // 3
    kNoRack,                // 4
    {350, 437, 476, 463},   // 5
    {488, 437, 566, 463},   // 6
    kNoRack,                // 7
    kNoRack,                // 8
    {1074, 233, 1140, 333}, // 9
    {1176, 311, 1218, 405}, // 10
    kNoRack,                // 11
    kNoRack,                // 12
    {466, 263, 542, 400},   // 13
    kNoRack,                // 14
    kNoRack,                // 15
    kNoRack,                // 16
    kNoRack,                // 17
    {600, 251, 662, 400},   // 18
    {696, 281, 758, 403},   // 19
    {780, 233, 836, 400},   // 20
    {868, 207, 926, 400},   // 21
    {940, 247, 1020, 400},  // 22
    kNoRack,                // 23
    kNoRack,                // 24
    {1369, 303, 1519, 389}, // 25
    {1256, 327, 1360, 401}, // 26
    kNoRack,                // 27
    kNoRack,                // 28
    {1547, 247, 1623, 399}, // 29
    {1599, 431, 1631, 473}, // 30
    {1509, 423, 1549, 473}, // 31
    kNoRack,                // 32
    {1186, 423, 1324, 469}, // 33
    {1629, 365, 1693, 407}, // 34
    {1435, 417, 1477, 473}, // 35
    {137, 243, 241, 368},   // 36, the workbench
};

// The kinds that have a real rectangle in armoryRackRects and 0 in armoryKindNation. The three
// tables must be changed together.
const i32 armoryRackKinds[kArmoryRackCount] = {5,  6,  9,  10, 13, 18, 19, 20, 21,
                                               22, 25, 26, 29, 30, 31, 33, 34, 35};

// Indexed by weapon kind. BuildArmoryRoomForm gives rack handlers only to kinds with 0 here.
const i32 armoryKindNation[kWeaponKinds] = {2, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 2, 1, 0, 1, 1, 1, 1,
                                            0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0};

// Screen coordinates, since these buttons don't scroll: the desk first, then leave.
// armoryRoomHover uses the same order.
const RECT armoryRoomButtonRects[2] = {{504, 423, 544, 466}, {545, 423, 634, 466}};

GForm* armoryForm = nullptr;
// Outlives the form, so a room that is built again opens on the part of the panorama last seen.
i32 armoryViewOrigin[2] = {0, 0};
u8 armoryDone = 0;
RectRegion* armoryHotSpots[kArmoryRegions] = {};
RectRegion* armoryRoomButtons[2] = {};
// The weapon kind picked in the room, or -1 for none; a click opens the detail screen only when it
// is set.
i32 armorySelectedKind = -1;
String armorySelectedName;
// The virtual key code of the arrow being held, VK_LEFT or VK_RIGHT, or 0 when none is.
i32 armoryHeldArrow = 0;
i32 armoryRoomHover = -1;
i32 armoryHover = -1;
// The kind the label was last placed for; -1 makes ArmoryDrawLabel work out the position afresh.
i32 armoryLastLabel = -1;
// Kept in panorama coordinates, unlike armoryLabelY, so that the label moves with its rack as the
// view scrolls.
i32 armoryLabelX = 0;
i32 armoryLabelY = 0;
String armoryWeaponNames[kWeaponKinds];
String armoryRoomHints[2];
String armoryHints[kArmoryDeskButtons];
String armoryDeskHeaders[3];
GClipBoard* armoryIssuedNames = nullptr;
GClipBoard* armoryIssuedCounts = nullptr;
GClipBoard* armoryIssuedClips = nullptr;
GSpriteComponents* armoryComp = nullptr;
GSpriteComponents* armoryArmcomp = nullptr;

namespace {

GGraphPrimitive* ArmorySurface() {
    return no24BitMode ? &screen16 : &screen24;
}

void CopyOriginFromForm() {
    if (armoryForm) {
        armoryViewOrigin[0] = armoryForm->viewOrigin.x;
        armoryViewOrigin[1] = armoryForm->viewOrigin.y;
    }
}

// Takes away the weapon label and the lit button when the form itself gets the move.
int FormMouseMove(Control*, u32, i32, u32) {
    armorySelectedKind = -1;
    armoryRoomHover = -1;
    return 0;
}

int RackMouseMove(Control* control, u32, i32, u32) {
    // The user data is the region's index, which BuildArmoryRoomForm sets and which equals the
    // weapon kind.
    ArmorySelectWeaponKind(static_cast<i32>(control->userData));
    return 0;
}

// An arrow key scrolls the picture without moving the mouse, so the region that receives the key
// picks its weapon here as well.
int RackKeyDown(Control* control, u32 key, i32, u32) {
    if (key == VK_LEFT || key == VK_RIGHT) {
        ArmorySelectWeaponKind(static_cast<i32>(control->userData));
    }
    return 0;
}

int SwallowClick(Control*, u32, i32, u32) {
    return 0;
}

int DeskButtonMove(Control*, u32, i32, u32) {
    armorySelectedKind = -1;
    armoryRoomHover = 0;
    return 0;
}

int LeaveButtonMove(Control*, u32, i32, u32) {
    armorySelectedKind = -1;
    armoryRoomHover = 1;
    return 0;
}

// The flag ends the loop in RunArmory and the pop takes the room off the screen stack. The handler
// frees nothing itself; the form is destroyed after the loop.
int LeaveButtonUp(Control*, u32, i32, u32) {
    armoryDone = 1;
    PopScreen();
    return 0;
}

} // namespace

// ---- shared

void ArmoryDrawHint(i32 i) {
    // Hint i is drawn at the bottom left corner of region i, so the first kArmoryDeskButtons
    // entries of armoryHotSpots must be the buttons that armoryHints describes. An index out of
    // range or a region not yet made draws nothing.
    if (!armoryForm || i < 0 || i >= kArmoryDeskButtons || !armoryHotSpots[i]) {
        return;
    }
    GGraphPrimitive* target = armoryForm->surface;
    target->SetColorRgb(255, 255, 255);
    target->DrawText(&fonts[kFontArialFace][0][1], armoryHotSpots[i]->left,
                     armoryHotSpots[i]->bottom, armoryHints[i].Text(), 0);
}

void ResetArmoryState() {
    armoryViewOrigin[0] = 0;
    armoryViewOrigin[1] = 0;
}

void ArmorySelectWeaponKind(i32 kind) {
    // A kind out of range leaves the earlier selection and its name as they were.
    if (kind < 0 || kind >= kWeaponKinds) {
        return;
    }
    armorySelectedKind = kind;
    armorySelectedName = armoryWeaponNames[kind];
}

// ---- the room

int ArmoryRoomKeyDown(Control*, u32 key, i32, u32) {
    // Only notes the key. ArmoryEdgeScroll does the scrolling, once a frame, until ArmoryRoomKeys
    // sees the key released.
    if (key == VK_LEFT || key == VK_RIGHT) {
        armoryHeldArrow = static_cast<i32>(key);
    }
    return 0;
}

int ArmoryRoomKeys(Control*, u32 key, i32, u32) {
    if (armoryForm && ScreenshotKey(key, armoryForm->surface)) {
        return 0;
    }
    switch (key) {
    case VK_ESCAPE:
        armoryDone = 1;
        PopScreen();
        break;
    case VK_END:
        if (armoryForm) {
            // The rightmost view: the panorama is 1920 pixels wide and the screen 640, which
            // leaves 1280.
            armoryForm->SetViewOrigin(1280, 0);
        }
        break;
    case VK_HOME:
        if (armoryForm) {
            armoryForm->SetViewOrigin(0, 0);
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        armoryHeldArrow = 0;
        break;
    default:
        break;
    }
    return 0;
}

int ArmoryOpenWeaponDetail(Control*, u32, i32, u32) {
    // The screen is pushed without a pop, so the armory stays beneath it on the stack, while
    // armoryDone ends this run of the room.
    if (armorySelectedKind >= 0) {
        CopyOriginFromForm();
        PushScreen(RunWeaponDetail);
        armoryDone = 1;
    }
    return 0;
}

int ArmoryOpenDesk(Control*, u32, i32, u32) {
    armoryDone = 1;
    PushScreen(RunArmoryDesk);
    CopyOriginFromForm();
    return 0;
}

void BuildArmoryRoomForm() {
    // The two buttons go on the global list and keep their screen places; the rack regions are
    // added to the form below and lie in panorama coordinates.
    controlList.Clear();
    GGraphPrimitive* target = ArmorySurface();
    const ControlHandler moves[2] = {DeskButtonMove, LeaveButtonMove};
    const ControlHandler ups[2] = {ArmoryOpenDesk, LeaveButtonUp};
    for (i32 i = 0; i < 2; ++i) {
        auto* button = new RectRegion();
        button->SetSurface(target);
        button->SetRect(armoryRoomButtonRects[i]);
        button->SetHandler(WM_LBUTTONUP, ups[i]);
        button->SetHandler(WM_MOUSEMOVE, moves[i]);
        controlList.Add(button);
        armoryRoomButtons[i] = button;
    }

    armoryForm = new GForm();
    armoryForm->SetSurface(target);
    armoryForm->SetRect(0, 0, 639, 479);
    // The corners are inclusive: a 640 by 480 window onto a 1920 by 480 picture.
    armoryForm->SetImageRect(0, 0, 1919, 479);
    armoryForm->SetViewOrigin(armoryViewOrigin[0], armoryViewOrigin[1]);
    armoryForm->LoadBackground(InfoBarPath("armory.gef", kPathStills));
    armoryForm->SetHandler(WM_KEYUP, ArmoryRoomKeys);
    armoryForm->SetHandler(WM_KEYDOWN, ArmoryRoomKeyDown);
    armoryForm->SetHandler(WM_MOUSEMOVE, FormMouseMove);
    armoryForm->Register();

    armoryComp = new GSpriteComponents();
    armoryComp->Load(InfoBarPath("comp.gpk", kPathStills));
    armoryComp->SetSurface(target);
    // Each button has two pictures at one spot, plain and lit: 12 and 13 for the desk, 5 and 6 for
    // leave. ArmoryDrawRoom draws one of each pair.
    PlaceSetSprite(armoryComp, 12, 504, 423);
    PlaceSetSprite(armoryComp, 13, 504, 423);
    PlaceSetSprite(armoryComp, 5, 545, 423);
    PlaceSetSprite(armoryComp, 6, 545, 423);

    for (i32 i = 0; i < kArmoryRegions; ++i) {
        auto* region = new RectRegion();
        region->SetSurface(target);
        armoryForm->AddControl(region);
        armoryHotSpots[i] = region;
    }
    for (i32 i = 0; i < kArmoryRegions; ++i) {
        RectRegion* region = armoryHotSpots[i];
        region->SetRect(armoryRackRects[i]);
        region->SetUserData(static_cast<u32>(i));
        // The workbench has to be tested first, because armoryKindNation has no entry for it.
        if (i == kArmoryRegions - 1) {
            region->SetHandler(WM_LBUTTONUP, SwallowClick);
        } else if (armoryKindNation[i] == 0) {
            region->SetHandler(WM_MOUSEMOVE, RackMouseMove);
            region->SetHandler(WM_KEYDOWN, RackKeyDown);
            region->SetHandler(WM_LBUTTONUP, ArmoryOpenWeaponDetail);
        }
    }

    LoadTextEntries("text\\hint.trc", armoryRoomHints, 2, 6);
    LoadTextEntries("text\\weapons.trc", armoryWeaponNames, kWeaponKinds, 0);
    // DestroyArmoryRoomForm leaves the selection standing, so it is cleared here; otherwise a
    // click could open the weapon picked on an earlier visit.
    armorySelectedKind = -1;
}

void DestroyArmoryRoomForm() {
    // The origin must be read before the form is deleted, and the form taken off the control list
    // before its memory goes.
    CopyOriginFromForm();
    controlList.Remove(armoryForm);
    delete armoryForm;
    armoryForm = nullptr;
    delete armoryComp;
    armoryComp = nullptr;
    for (RectRegion*& button : armoryRoomButtons) {
        delete button;
        button = nullptr;
    }
    for (RectRegion*& region : armoryHotSpots) {
        delete region;
        region = nullptr;
    }
    for (String& name : armoryWeaponNames) {
        name = String();
    }
}

void ArmoryEdgeScroll() {
    if (!armoryForm) {
        return;
    }
    const i32 x = inputState.mouseX;
    // The outer ten pixels on either side scroll, as does a held arrow. Left is tested first, so a
    // pointer at the left edge wins over a held right arrow. At 16 pixels a frame, the full 1280
    // take 80 frames.
    if ((x >= 0 && x <= 9) || armoryHeldArrow == VK_LEFT) {
        armoryForm->ScrollView(-16, 0);
    } else if ((x >= 630 && x <= 639) || armoryHeldArrow == VK_RIGHT) {
        armoryForm->ScrollView(16, 0);
    }
}

void ArmoryDrawRoom() {
    // The form paints the panorama over the whole window, so the buttons must be drawn after it.
    armoryForm->Draw();
    DrawSetSprite(armoryComp, armoryRoomHover == 0 ? 13 : 12);
    DrawSetSprite(armoryComp, armoryRoomHover == 1 ? 6 : 5);
}

void ArmoryDrawLabel() {
    GGraphPrimitive* target = armoryForm->surface;
    if (armorySelectedKind == -1) {
        armoryLastLabel = -1;
    } else {
        GFont* font = &fonts[kFontTimes][2][1];
        const i32 viewX = armoryForm->viewOrigin.x;
        const i32 viewY = armoryForm->viewOrigin.y;
        // The name is measured and fitted to the screen only when the kind changes. With the view
        // at 800, rack 25 (left 1369) gives x = 569; a name 100 wide would end at 669, so x
        // becomes 540 and armoryLabelX 1340. After a scroll to 816 the label is drawn at 524.
        if (armorySelectedKind != armoryLastLabel) {
            armoryLastLabel = armorySelectedKind;
            const RECT& rack = armoryRackRects[armorySelectedKind];
            i32 x = rack.left - viewX;
            const i32 y = rack.top - viewY;
            const i32 w = MeasureUiText(font, armorySelectedName.Text(),
                                        static_cast<i32>(armorySelectedName.Length()))
                              .cx;
            if (x < 0) {
                x = 0;
            } else if (x + w > 640) {
                x = 640 - w;
            }
            armoryLabelX = x + viewX;
            armoryLabelY = y;
        }
        target->SetColorRgb(220, 220, 220);
        target->DrawText(font, armoryLabelX - viewX, armoryLabelY, armorySelectedName.Text(), 0);
    }
    if (armoryRoomHover == 0 || armoryRoomHover == 1) {
        target->SetColorRgb(220, 220, 220);
        // Each hint starts four pixels right of its button's left edge (504 and 545) and at the
        // button's bottom, 466.
        target->DrawText(&fonts[kFontArialFace][0][0], armoryRoomHover == 0 ? 508 : 549, 466,
                         armoryRoomHints[armoryRoomHover].Text(), 0);
    }
}

void RunArmory() {
    WriteLogLine("eventlog.txt", "RunArmory");
    BuildArmoryRoomForm();
    // Still 1 from the handler that ended the last visit; without this reset the loop would never
    // start.
    armoryDone = 0;
    armoryRoomHover = -1;
    GGraphPrimitive* target = armoryForm->surface;
    ShowDefaultPointerOn(target);
    while (!armoryDone) {
        if (mainSystem.active && target->width > 0) {
            // Scrolling comes before drawing, so picture and label use the same origin. The label
            // is text and is drawn with the surface unlocked, so it has to stay after Unlock.
            target->Lock();
            ArmoryEdgeScroll();
            ArmoryDrawRoom();
            target->Unlock();
            ArmoryDrawLabel();
            FlipWithPointer(target);
        }
        // Called even when nothing is drawn, because the handlers that set armoryDone depend on
        // events still being processed.
        mainSystem.DoEvent();
    }
    DestroyArmoryRoomForm();
}
