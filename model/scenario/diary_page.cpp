#include "model/scenario/diary_page.h"

DiaryPage currentDiaryPage;

void DiaryPage::AppendLine(i32 i, const char* line) {
    if (i < 0 || i >= kTexts || !line) {
        return;
    }
    texts[i] += "\t";
    texts[i] += line;
    texts[i] += "\r\n";
}

// Stand-in until the diary is built: the pages are not written yet; the page of the map keeps
// its texts.
void DiaryPage::Build(DiaryPage*) {}

void DiaryPage::Clear() {
    for (String& text : texts) {
        text = "";
    }
}
