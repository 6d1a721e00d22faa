// The diary page of the map in progress: text 0 lists the soldiers who left the map or were
// killed on landing, text 2 the neutral soldiers who joined the player (a tab, the full name
// and a line break each). The tactical screen and the rules write it while the map is played;
// the diary screen shows the pages between two maps.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

class DiaryPage {
public:
    static constexpr i32 kTexts = 3;
    // Appends a tab, the text and a line break to text i (0..2).
    void AppendLine(i32 i, const char* line);
    // Empties the three texts.
    void Clear();
    // Fills the page of the map being left from the Campaign and appends it to the diary.
    static void Build(DiaryPage* page);

    String texts[kTexts];
};
extern DiaryPage currentDiaryPage;
