/*
 * Helpers the base's panorama screens share: choosing the surface, scrolling at the edges,
 * measuring and clamping labels, and loading, placing and drawing stills. They keep no state of
 * their own but read the display and the pointer. A set from LoadStillSet is positioned with
 * PlaceSetSprite and then drawn with DrawSetSprite.
 */
#include "campaign/base/base_common.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/util/input_state.h"
#include "tactical/info_bar_common.h"

#include <cstring>

GGraphPrimitive* BaseScreenSurface() {
    return no24BitMode ? &screen16 : &screen24;
}

void PanoramaEdgeScroll(GForm& form, i32 heldArrow) {
    const i32 x = inputState.mouseX;
    // The left test comes first, so with the pointer at x 5 and Right held the view goes left.
    if ((x >= 0 && x <= 9) || heldArrow == VK_LEFT) {
        form.ScrollView(-kPanoramaScroll, 0);
    } else if ((x >= 630 && x <= 639) || heldArrow == VK_RIGHT) {
        form.ScrollView(kPanoramaScroll, 0);
    }
}

i32 LabelWidth(const GFont* font, const char* text) {
    if (!IsGdiFont(font) || !text || !*text) {
        return 0;
    }
    SIZE size{0, 0};
    display.GetTextExtent(&font->gdiFont, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
}

i32 KeepLabelOnScreen(i32 x, i32 width) {
    if (x < 0) {
        return 0;
    }
    // A label 100 wide at x 600 would end at 700, so it moves to 540.
    if (x + width > 640) {
        return 640 - width;
    }
    return x;
}

GFont* PanoramaLabelFont(i32 style) {
    return BarFont(kFontTimes, 2, style);
}

void DrawButtonHint(GGraphPrimitive* surface, i32 x, i32 y, const char* text) {
    if (surface && text) {
        surface->DrawText(BarFont(kFontArialFace, 0, 0), x, y, text, 0);
    }
}

const char* BaseStill(const char* name) {
    return InfoBarPath(name, kPathStills);
}

void PlaceSetSprite(GSpriteComponents* set, i32 index, i32 x, i32 y) {
    if (Sprite* sprite = set ? set->GetSprite(index) : nullptr) {
        sprite->SetX(x);
        sprite->SetY(y);
    }
}

void DrawSetSprite(GSpriteComponents* set, i32 index) {
    if (Sprite* sprite = set ? set->GetSprite(index) : nullptr) {
        sprite->Draw();
    }
}

// Allocated with new and kept nowhere here, so the caller has to delete it.
GSpriteComponents* LoadStillSet(const char* pack, GGraphPrimitive* surface) {
    GSpriteComponents* set = new GSpriteComponents();
    set->Load(BaseStill(pack));
    set->SetSurface(surface);
    return set;
}
