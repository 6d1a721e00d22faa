// Text measurement for the controls: the extent of a text in a control's font.
#pragma once

#include "engine/util/types.h"
#include "platform/win32.h"

class GFont;

// Width and height of the first length characters; 0 x 0 without a GDI font or for length <= 0.
SIZE MeasureUiText(const GFont* font, const char* text, i32 length);
// The font's line height: the height of "W"; 0 without a GDI font.
i32 UiLineHeight(const GFont* font);
