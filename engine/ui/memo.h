// A label for long texts, split into pages that fit its rectangle. The lines are broken exactly
// as the boxed text drawing breaks them, so each page starts where the drawing of the page before
// ran out of room. The screen picks the page to show.
#pragma once

#include "engine/ui/regions.h"

#include <vector>

class GMemo : public GLabel {
public:
    GMemo();
    ~GMemo() override;

    void SetFont(GFont* newFont) override;
    void SetTextFromResource(GPK& pack, int index) override;
    void ClearText() override;

    // Each sets the text and paginates it.
    void SetText(const String& newText);
    void SetText(const char* newText);
    void CopyFrom(const GMemo& other);

    // Rebuilds the page table from the text, the font and the rectangle; shows page 0 again.
    void Paginate();
    // Draws the current page, or nothing when there is no such page.
    void Draw() override;

    // Where page n begins, as an index into the text (0 for n outside the table).
    u32 PageStart(i32 n) const;

    std::vector<u32> pageStarts{0}; // offsets into the text; the first is 0
    i32 pageCount = 1;
    i32 currentPage = 0;
    i16 lastLineBottom = 0;
};
