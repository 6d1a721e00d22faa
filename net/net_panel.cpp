/*
 * Builds, fills and frees the form that a network screen works with. The caller owns the form and
 * the vector of spots: NewNetPanel comes first, AddNetHotSpot fills both, and FreeNetPanel takes
 * them down together.
 */
#include "net/net_panel.h"

#include "engine/app/options.h"
#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/regions.h"
#include "tactical/info_bar_common.h"

GForm* NewNetPanel(GGraphPrimitive* target, const char* still, ControlHandler hoverOff) {
    // Emptied first, so that no control of the previous screen stays listed beside the new form.
    controlList.Clear();
    GForm* panel = new GForm();
    panel->SetSurface(target);
    panel->SetRect(0, 0, 639, 479);
    panel->SetImageRect(0, 0, 639, 479);
    panel->SetViewOrigin(0, 0);
    panel->LoadBackground(InfoBarPath(still, kPathStills));
    panel->SetHandler(WM_MOUSEMOVE, hoverOff);
    panel->Register();
    return panel;
}

void AddNetHotSpot(GForm* panel, std::vector<RectRegion*>& spots, const RECT& rect, u32 data,
                   ControlHandler hoverOn, ControlHandler click) {
    RectRegion* spot = new RectRegion();
    spot->SetSurface(panel->surface);
    spot->SetRect(rect);
    spot->SetUserData(data);
    spot->SetHandler(WM_MOUSEMOVE, hoverOn);
    spot->SetHandler(WM_LBUTTONUP, click);
    // The form and `spots` hold the same pointer; FreeNetPanel deletes through `spots` alone.
    panel->AddControl(spot);
    spots.push_back(spot);
}

void FreeNetPanel(GForm*& panel, std::vector<RectRegion*>& spots) {
    controlList.Clear();
    if (panel) {
        // The form lets go of its children before they are deleted, so it never holds pointers to
        // freed spots. A null panel is accepted, so a second call does no harm.
        panel->children.Clear();
    }
    for (RectRegion* spot : spots) {
        delete spot;
    }
    spots.clear();
    delete panel;
    panel = nullptr;
}

void DrawNetSprite(GSpriteComponents* set, i32 index, i32 x, i32 y) {
    if (Sprite* sprite = set ? set->GetSprite(index) : nullptr) {
        sprite->SetX(x);
        sprite->SetY(y);
        sprite->Draw();
    }
}
