#include "engine/ui/memo.h"

#include "engine/display/graph_primitive.h"
#include "engine/display/gfont.h"
#include "engine/ui/ui_text.h"

GMemo::GMemo() = default;

GMemo::~GMemo() = default;

void GMemo::SetFont(GFont* newFont) {
    GLabel::SetFont(newFont);
    Paginate();
}

void GMemo::SetTextFromResource(GPK& pack, int index) {
    GLabel::SetTextFromResource(pack, index);
    Paginate();
}

void GMemo::ClearText() {
    GLabel::ClearText();
    Paginate();
}

void GMemo::SetText(const String& newText) {
    text = newText;
    Paginate();
}

void GMemo::SetText(const char* newText) {
    text = newText;
    Paginate();
}

void GMemo::CopyFrom(const GMemo& other) {
    GLabel::CopyFrom(other);
    Paginate();
}

u32 GMemo::PageStart(i32 n) const {
    if (n < 0 || n >= static_cast<i32>(pageStarts.size())) {
        return 0;
    }
    return pageStarts[static_cast<size_t>(n)];
}

void GMemo::Paginate() {
    pageStarts.assign(1, 0);
    pageCount = 1;
    currentPage = 0;
    if (!IsGdiFont(font)) {
        return; // a bitmap font (or none) keeps the whole text on one page
    }
    const char* start = text.Text();
    const char* p = start;
    i32 width = right - left;
    i32 y = top;
    const i32 emptyLine = UiLineHeight(font);
    WrappedLine line;
    while (*p != 0 && *p != 12) {
        const char* lineStart = p;
        WrapLine(font, p, width, &line);
        p = line.next;
        if (p == lineStart) {
            break; // a line that does not move the text on would never end
        }
        if (y < bottom - line.size.cy) {
            y += line.length == 0 ? emptyLine : line.size.cy;
            lastLineBottom = static_cast<i16>(y);
        } else {
            // The line that did not fit stays the last of this page; the next page starts after
            // it.
            pageStarts.push_back(static_cast<u32>(p - start));
            ++pageCount;
            y = top;
        }
    }
}

void GMemo::Draw() {
    if (!surface || !font || currentPage < 0 || currentPage >= pageCount) {
        return;
    }
    u32 offset = PageStart(currentPage);
    if (offset > text.Length()) {
        return;
    }
    RECT rect = GetRect();
    surface->DrawTextBox(font, rect, text.Text() + offset, alignment);
}
