/*
 * Measures text through the display for GDI fonts; the line height comes from the same
 * measurement, so it falls back to 0 likewise.
 */
#include "engine/ui/ui_text.h"

#include "engine/display/gfont.h"
#include "engine/display/gsi.h"

SIZE MeasureUiText(const GFont* font, const char* text, i32 length) {
    SIZE size{0, 0};
    if (!IsGdiFont(font) || !text || length <= 0) {
        return size;
    }
    display.GetTextExtent(&font->gdiFont, text, length, &size);
    return size;
}

i32 UiLineHeight(const GFont* font) {
    SIZE size = MeasureUiText(font, "W", 1);
    return size.cy > 0 ? size.cy : 0;
}
