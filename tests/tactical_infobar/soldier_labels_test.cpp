// The soldier view's sheet puts each figure 30 pixels right of its label: every label of the
// data set's "text\misc.trc" that the sheet uses must end before its figure starts, in the font
// the sheet is drawn in.
#include "engine/display/gfont.h"
#include "engine/display/gsi.h"
#include "engine/util/gstring.h"
#include "tactical/info_bar_common.h"
#include "started_game.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void MeasureSheetLabels() {
    TempDir dir;
    infobartest::StartGame();
    String labels[53];
    LoadTextEntries("text\\misc.trc", labels, 53, 0);
    // Labels 2, 18 to 34 and 39 head the sheet's figures.
    const int used[] = {2, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 39};
    GFont* font = BarFont(kFontTimes, 1, 0);
    bool ok = IsGdiFont(font);
    for (int label : used) {
        const char* text = labels[label].Text();
        SIZE size{};
        display.GetTextExtent(&font->gdiFont, text, static_cast<int>(std::strlen(text)), &size);
        // A gap of two pixels at least before the figure.
        if (size.cx == 0 || size.cx > 28) {
            std::fprintf(stderr, "label %d \"%s\" is %ld pixels wide\n", label, text,
                         static_cast<long>(size.cx));
            ok = false;
        }
    }
    std::exit(ok ? 0 : 1);
}

TEST(SoldierSheet, EveryLabelEndsBeforeItsFigure) {
    // A fresh process: the game is started for the measurement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(MeasureSheetLabels(), ::testing::ExitedWithCode(0), "");
}

} // namespace
