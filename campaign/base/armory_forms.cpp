/*
 * Builds and frees what the desk and the weapon detail have in common: hot spots, the dark
 * background form and two button picture sets. A screen adds its hot spots first, then the form,
 * and frees both with the same count. Mouse moves reach the screens through armoryHover, which a
 * hot spot sets to its index and the form resets to -1.
 */
#include "campaign/base/armory_forms.h"

#include "campaign/base/armory.h"
#include "campaign/base/base_common.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/regions.h"
#include "tactical/info_bar_common.h"

namespace {

int HotSpotMove(Control* control, u32, i32, u32) {
    armoryHover = static_cast<i32>(control->userData);
    return 0;
}

int FormMove(Control*, u32, i32, u32) {
    armoryHover = -1;
    return 0;
}

} // namespace

void AddArmoryHotSpots(GGraphPrimitive* target, const RECT* rects, i32 count) {
    controlList.Clear();
    // The count must not exceed kArmoryRegions, the size of armoryHotSpots.
    for (i32 i = 0; i < count; ++i) {
        auto* spot = new RectRegion();
        spot->SetSurface(target);
        spot->SetRect(rects[i]);
        spot->SetUserData(static_cast<u32>(i));
        spot->SetHandler(WM_MOUSEMOVE, HotSpotMove);
        controlList.Add(spot);
        armoryHotSpots[i] = spot;
    }
}

GForm* NewArmoryDarkForm(GGraphPrimitive* target, ControlHandler keys) {
    armoryForm = new GForm();
    armoryForm->SetSurface(target);
    armoryForm->SetRect(0, 0, 639, 479);
    armoryForm->SetImageRect(0, 0, 1919, 479);
    armoryForm->SetViewOrigin(armoryViewOrigin[0], armoryViewOrigin[1]);
    armoryForm->LoadBackground(InfoBarPath("armoryd.gef", kPathStills));
    armoryForm->SetHandler(WM_KEYUP, keys);
    armoryForm->SetHandler(WM_MOUSEMOVE, FormMove);
    armoryForm->Register();
    return armoryForm;
}

void LoadArmoryButtonSets(GGraphPrimitive* target) {
    armoryComp = LoadStillSet("comp.gpk", target);
    armoryArmcomp = LoadStillSet("armcomp.gpk", target);
}

void FreeArmoryDarkForm(i32 count) {
    // Taken off the list before the delete, so that controlList keeps no pointer to a freed form.
    controlList.Remove(armoryForm);
    delete armoryForm;
    armoryForm = nullptr;
    for (GSpriteComponents** set : {&armoryComp, &armoryArmcomp}) {
        delete *set;
        *set = nullptr;
    }
    for (i32 i = 0; i < count; ++i) {
        delete armoryHotSpots[i];
        armoryHotSpots[i] = nullptr;
    }
}

// True means the key is used up and the caller should do nothing more with it. Escape only raises
// the flag and pops the screen; the runner frees the form after its loop.
bool ArmoryLeaveKey(u32 key) {
    if (armoryForm && ScreenshotKey(key, armoryForm->surface)) {
        return true;
    }
    if (key == VK_ESCAPE) {
        armoryDone = 1;
        PopScreen();
        return true;
    }
    return false;
}
