// The weapon detail screen a rack opens: the weapon's and its clip's pictures, its figures, two
// texts, and the counts of the company stock and the supply with the plus and minus buttons that
// move one weapon or clip at a time, faster while held.
#include "campaign/base/armory.h"
#include "campaign/base/armory_forms.h"
#include "campaign/base/base_common.h"
#include "campaign/base/armory_rules.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/memo.h"
#include "engine/util/log.h"
#include "model/objects/items.h"
#include "model/scenario/mission.h"
#include "tactical/info_bar_common.h"

#include <string>

// The first three rows have hover hints and the last two choose what the buttons move.
// ArmoryDrawDetail also frames row 3 or 4 to show the current mode, so the order is fixed.
const RECT armoryDetailRegionRects[kArmoryDetailRegions] = {
    {15, 120, 49, 152},  // back
    {201, 54, 227, 75},  // plus
    {234, 54, 261, 75},  // minus
    {19, 34, 193, 112},  // weapon picture
    {204, 89, 260, 149}, // clip picture
};

i32 armoryDetailMode = 0;
ControlHandler armoryRepeatHandler = nullptr;
i32 armoryRepeatCount = 0;
// Frames to wait between repeats, not milliseconds. ArmoryStopRepeat restores the same 5, so the
// two values belong together.
i32 armoryRepeatDelay = 5;
String armoryDetailName;
String armoryInfoLabels[kArmoryInfoLabels];
GMemo* armoryCategoryMemos[2] = {};
GMemo* armoryDescriptionMemo = nullptr;

namespace {

GSpriteComponents* weaponPicture = nullptr;
GSpriteComponents* clipPicture = nullptr;

GFont* FigureFont() {
    return &fonts[kFontCourierNew][1][0];
}

int StopUp(Control*, u32, i32, u32) {
    ArmoryStopRepeat();
    return 0;
}

int BackUp(Control*, u32, i32, u32) {
    ArmoryStopRepeat();
    armoryDone = 1;
    PopScreen();
    return 0;
}

// Switching the mode also ends a running repeat, so a held plus or minus cannot go on with the
// other kind of item.
int WeaponModeUp(Control*, u32, i32, u32) {
    ArmoryStopRepeat();
    armoryDetailMode = 0;
    return 0;
}

int ClipModeUp(Control*, u32, i32, u32) {
    ArmoryStopRepeat();
    armoryDetailMode = 1;
    return 0;
}

// The caller owns the memo and opens and closes the pack. If the pack did not open, the memo is
// still made but gets no text, so the drawing code has an object either way. Font, rectangle and
// text are set before Paginate lays out the pages.
GMemo* MakeMemo(GGraphPrimitive* target, GPK& pack, i32 entry, i32 left, i32 top, i32 right,
                i32 bottom) {
    auto* memo = new GMemo();
    memo->SetSurface(target);
    memo->SetFont(FigureFont());
    memo->SetRect(left, top, right, bottom);
    if (pack.IsOpen()) {
        memo->SetTextFromResource(pack, entry);
    }
    memo->Paginate();
    memo->currentPage = 0;
    return memo;
}

void DrawFigure(GGraphPrimitive* target, i32 y, const std::string& text) {
    target->DrawText(FigureFont(), 320, y, text.c_str(), 0);
}

} // namespace

void ArmoryStopRepeat() {
    armoryRepeatCount = 0;
    armoryRepeatDelay = 5;
    armoryRepeatHandler = nullptr;
}

// The press moves one item at once and arms the repeat. ArmoryRepeatStep later calls this same
// function with a null control, which works because no argument is used, and finding a handler
// already armed it leaves it alone.
int ArmoryPlusPressed(Control*, u32, i32, u32) {
    if (!armoryRepeatHandler) {
        armoryRepeatHandler = ArmoryPlusPressed;
    }
    ArmoryTakeOne(armorySelectedKind, armoryDetailMode == 1);
    return 0;
}

int ArmoryMinusPressed(Control*, u32, i32, u32) {
    if (!armoryRepeatHandler) {
        armoryRepeatHandler = ArmoryMinusPressed;
    }
    ArmoryReturnOne(armorySelectedKind, armoryDetailMode == 1);
    return 0;
}

void ArmoryRepeatStep() {
    if (!armoryRepeatHandler) {
        return;
    }
    // Counts up to the delay, then fires on the next frame. From a delay of 5 the repeats come on
    // frames 6, 11, 15, 18, 20 and 21 of holding, each wait one frame shorter than the last.
    if (armoryRepeatCount < armoryRepeatDelay) {
        armoryRepeatCount += 1;
        return;
    }
    armoryRepeatCount = 0;
    armoryRepeatHandler(nullptr, 0, 0, 0);
    // The delay stops at 0, from where every frame fires.
    if (armoryRepeatDelay - 1 >= 0) {
        armoryRepeatDelay -= 1;
    }
}

int WeaponDetailKeys(Control*, u32 key, i32, u32) {
    // Clears the room's held arrow when the key is released while this screen has the keyboard. A
    // key that ArmoryLeaveKey has already used is not looked at again.
    if (!ArmoryLeaveKey(key) && (key == VK_LEFT || key == VK_RIGHT)) {
        armoryHeldArrow = 0;
    }
    return 0;
}

void BuildWeaponDetailForm() {
    GGraphPrimitive* target = no24BitMode ? &screen16 : &screen24;
    // An out-of-range selection is built as kind 0, so the text and picture entries below always
    // get a valid index.
    const i32 kind =
        armorySelectedKind >= 0 && armorySelectedKind < kWeaponKinds ? armorySelectedKind : 0;
    AddArmoryHotSpots(target, armoryDetailRegionRects, kArmoryDetailRegions);
    armoryHotSpots[0]->SetHandler(WM_LBUTTONUP, BackUp);
    armoryHotSpots[1]->SetHandler(WM_LBUTTONDOWN, ArmoryPlusPressed);
    armoryHotSpots[1]->SetHandler(WM_LBUTTONUP, StopUp);
    armoryHotSpots[2]->SetHandler(WM_LBUTTONDOWN, ArmoryMinusPressed);
    armoryHotSpots[2]->SetHandler(WM_LBUTTONUP, StopUp);
    armoryHotSpots[3]->SetHandler(WM_LBUTTONUP, WeaponModeUp);
    armoryHotSpots[4]->SetHandler(WM_LBUTTONUP, ClipModeUp);
    // Explosives have no clip, so the region that would switch to clip mode is turned off.
    if (kind >= kFirearmKinds) {
        armoryHotSpots[4]->Disable();
    }

    // The mouse may be pressed on plus and released away from the hot spots; the form's own
    // handler ends the repeat then.
    NewArmoryDarkForm(target, WeaponDetailKeys)->SetHandler(WM_LBUTTONUP, StopUp);

    GPK categories;
    categories.Open("text\\WepnCatg.trc");
    // Both memos share one rectangle because only one is drawn: the first for firearms, the second
    // for explosives.
    armoryCategoryMemos[0] = MakeMemo(target, categories, 0, 360, 5, 420, 300);
    armoryCategoryMemos[1] = MakeMemo(target, categories, 1, 360, 5, 420, 300);
    categories.Close();
    GPK stats;
    stats.Open("text\\WepStats.trc");
    armoryDescriptionMemo = MakeMemo(target, stats, kind, 430, 5, 649, 330);
    stats.Close();

    weaponPicture = new GSpriteComponents();
    weaponPicture->LoadOne(InfoBarPath("weapons.gpk", kPathStills), static_cast<u32>(kind));
    weaponPicture->SetSurface(target);
    PlaceSetSprite(weaponPicture, 0, 19, 34);
    clipPicture = new GSpriteComponents();
    // For an explosive armoryClipPicture gives -1, which is no usable entry. The set stays empty
    // then, and ArmoryDrawDetail skips it by the same limit.
    if (kind < kFirearmKinds) {
        clipPicture->LoadOne(InfoBarPath("clips.gpk", kPathStills),
                             static_cast<u32>(armoryClipPicture(kind)));
        clipPicture->SetSurface(target);
        PlaceSetSprite(clipPicture, 0, 203, 88);
    }
    LoadArmoryButtonSets(target);
    PlaceSetSprite(armoryComp, 0, 200, 15);
    PlaceSetSprite(armoryComp, 3, 15, 120);
    PlaceSetSprite(armoryComp, 4, 15, 120);
    PlaceSetSprite(armoryComp, 2, 202, 54);
    PlaceSetSprite(armoryComp, 1, 235, 54);
    PlaceSetSprite(armoryArmcomp, 0, 15, 30);
    PlaceSetSprite(armoryArmcomp, 6, 200, 85);

    armoryDetailName = LoadTextEntry("text\\weapons.trc", kind);
    LoadTextEntries("text\\arminfo.trc", armoryInfoLabels, kArmoryInfoLabels, 0);
    // armoryHints is shared with the desk, which fills five entries; this screen replaces the
    // first three and shows only those.
    LoadTextEntries("text\\layover.trc", armoryHints, 3, 0);
    target->SetColorRgb(240, 240, 240);
}

void DestroyWeaponDetailForm() {
    FreeArmoryDarkForm(kArmoryDetailRegions);
    for (GSpriteComponents** set : {&weaponPicture, &clipPicture}) {
        delete *set;
        *set = nullptr;
    }
    for (GMemo** memo :
         {&armoryCategoryMemos[0], &armoryCategoryMemos[1], &armoryDescriptionMemo}) {
        delete *memo;
        *memo = nullptr;
    }
}

void ArmoryDrawDetail() {
    armoryForm->Draw();
    DrawSetSprite(armoryArmcomp, 0);
    DrawSetSprite(armoryArmcomp, 6);
    if (armorySelectedKind < kFirearmKinds) {
        DrawSetSprite(clipPicture, 0);
    }
    DrawSetSprite(weaponPicture, 0);
    DrawSetSprite(armoryComp, 0);
    DrawSetSprite(armoryComp, armoryHover == 0 ? 4 : 3);
    if (armoryHover == 1) {
        DrawSetSprite(armoryComp, 2);
    }
    if (armoryHover == 2) {
        DrawSetSprite(armoryComp, 1);
    }
    GGraphPrimitive* target = armoryForm->surface;
    target->SetColorRgb(255, 255, 0);
    target->Rectangle(armoryDetailRegionRects[armoryDetailMode == 0 ? 3 : 4]);
}

void DrawWeaponDetailTexts() {
    GGraphPrimitive* target = armoryForm->surface;
    const i32 kind = armorySelectedKind;
    const bool explosive = kind >= kFirearmKinds;
    target->SetColorRgb(240, 240, 240);
    target->DrawText(&fonts[kFontTimes][3][1], 15, 0, armoryDetailName.Text(), 0);
    if (GMemo* category = armoryCategoryMemos[explosive ? 1 : 0]) {
        category->Draw();
    }
    if (armoryDescriptionMemo) {
        armoryDescriptionMemo->Draw();
    }
    GFont* font = FigureFont();
    if (!explosive) {
        // Label i and its figure share the row at 5 + 15 * i: label 2 stands at y 35, where the
        // weight is drawn. Adding a figure needs a label on the same row.
        for (i32 i = 0; i <= 6; ++i) {
            target->DrawText(font, 280, 5 + 15 * i, armoryInfoLabels[i].Text(), 0);
        }
        const WeaponRecord& r = WeaponRecordOf(kind);
        // The cast shows the value as signed 16-bit, so a stored 0xFFFF prints as -1.
        DrawFigure(target, 5, std::to_string(static_cast<i16>(r.penetration)));
        // Stored from 0 but shown from 1.
        DrawFigure(target, 20, std::to_string(r.damageClass + 1));
        DrawFigure(target, 35, std::to_string(r.weight));
        DrawFigure(target, 50, std::to_string(r.loadTime));
        DrawFigure(target, 65, std::to_string(r.minBurst) + "-" + std::to_string(r.maxBurst));
        DrawFigure(target, 80, std::to_string(r.accuracyProfile));
        DrawFigure(target, 95, std::to_string(r.breakChance));
    } else {
        // Picks the explosive labels out of the same list; entry 2, the weight, is shared with the
        // firearms but moves up to the first row here.
        const i32 labels[4] = {2, 18, 19, 20};
        for (i32 i = 0; i < 4; ++i) {
            target->DrawText(font, 280, 5 + 15 * i, armoryInfoLabels[labels[i]].Text(), 0);
        }
        const ExplosiveRecord& r = ExplosiveRecordOf(kind);
        DrawFigure(target, 5, std::to_string(r.weight));
        DrawFigure(target, 20, std::to_string(r.throwRange));
        DrawFigure(target, 35, std::to_string(static_cast<i16>(r.penetration)));
        DrawFigure(target, 50, std::to_string(r.fifth));
    }
    const Mission* mission = currentMission;
    // The kind is used unclamped in this function, so it is checked before it indexes the count
    // arrays.
    if (mission && kind >= 0 && kind < kWeaponKinds) {
        GFont* countFont = &fonts[kFontTimes][3][0];
        const bool clips = armoryDetailMode == 1;
        const i32 stock =
            clips ? mission->companyStock.clipCount[kind] : mission->companyStock.weaponCount[kind];
        const i32 supply = clips ? mission->missionSupply.clipCount[kind]
                                 : mission->missionSupply.weaponCount[kind];
        target->DrawText(countFont, 231, 33, std::to_string(stock).c_str(), 2);
        // The supply count sits on the picture of whatever is being moved: 165, 98 lies inside the
        // weapon's rectangle and 241, 133 inside the clip's.
        target->DrawText(countFont, clips ? 241 : 165, clips ? 133 : 98,
                         std::to_string(supply).c_str(), 2);
    }
    if (armoryHover >= 0 && armoryHover <= 2) {
        ArmoryDrawHint(armoryHover);
    }
}

void RunWeaponDetail() {
    WriteLogLine("eventlog.txt", "RunWeaponDetail");
    BuildWeaponDetailForm();
    // A handler left armed by an earlier visit would move items with no button held.
    armoryRepeatHandler = nullptr;
    armoryDone = 0;
    armoryHover = -1;
    // Clip mode left over from a firearm would otherwise carry over to an explosive, whose clip
    // region is disabled.
    armoryDetailMode = 0;
    GGraphPrimitive* target = armoryForm->surface;
    ShowDefaultPointerOn(target);
    while (!armoryDone) {
        if (mainSystem.active && target->width > 0) {
            // Stepped once per drawn frame, so the repeat rate follows the frame rate and pauses
            // while the program is inactive. Events are still handled then.
            ArmoryRepeatStep();
            target->Lock();
            ArmoryDrawDetail();
            target->Unlock();
            DrawWeaponDetailTexts();
            FlipWithPointer(target);
        }
        mainSystem.DoEvent();
    }
    DestroyWeaponDetailForm();
}
