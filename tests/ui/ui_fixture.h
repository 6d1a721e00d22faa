// The font the toolkit tests measure and draw with: a GDI font made as start-up makes its fonts.
#pragma once

#include "engine/display/gfont.h"
#include "engine/display/gsi.h"

// Arial at 12 points. Kept for the whole run (fonts are released by shut-down, not by static
// destructors).
inline GFont* TestFont() {
    static GFont* font = [] {
        auto* f = new GFont;
        f->CreateGdiFont(&display, "Arial", 0, 120, 0);
        return f;
    }();
    return font;
}
