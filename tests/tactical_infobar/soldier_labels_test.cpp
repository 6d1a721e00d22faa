// Figures stand a fixed distance right of their labels: 30 pixels on the soldier view's sheet
// (Times New Roman), 40 on the encyclopedia's weapon page (Courier New). Every label of the data
// set's "text\misc.trc" that they use must end before its figure starts, in the font it is drawn
// in.
#include "engine/display/gfont.h"
#include "engine/display/gsi.h"
#include "engine/util/gstring.h"
#include "run_game.h"
#include "tactical/info_bar_common.h"
#include "started_game.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Sheet {
    const char* name;
    GFont* font;
    int room; // pixels from a label's start to its figure's
    std::vector<int> labels;
};

void MeasureLabels() {
    TempDir dir;
    infobartest::StartGame();
    String labels[53];
    LoadTextEntries("text\\misc.trc", labels, 53, 0);
    const Sheet sheets[] = {
        // Labels 2, 18 to 34 and 39 head the soldier sheet's figures.
        {"soldier sheet",
         BarFont(kFontTimes, 1, 0),
         30,
         {2, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 39}},
        // Labels 0 to 8 are the rows of the encyclopedia's weapon page.
        {"weapon page", BarFont(kFontCourierNew, 1, 0), 40, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    bool ok = true;
    for (const Sheet& sheet : sheets) {
        ok = ok && IsGdiFont(sheet.font);
        for (int label : sheet.labels) {
            const char* text = labels[label].Text();
            SIZE size{};
            display.GetTextExtent(&sheet.font->gdiFont, text, static_cast<int>(std::strlen(text)),
                                  &size);
            // A gap of two pixels at least before the figure.
            if (size.cx == 0 || size.cx > sheet.room - 2) {
                std::fprintf(stderr, "%s: label %d \"%s\" is %ld pixels wide\n", sheet.name, label,
                             text, static_cast<long>(size.cx));
                ok = false;
            }
        }
    }
    std::exit(ok ? 0 : 1);
}

TEST(LabelledFigures, EveryLabelEndsBeforeItsFigure) {
    // A fresh process: the game is started for the measurement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(MeasureLabels(), ::testing::ExitedWithCode(0), "");
}

// The screens that write their texts in light grey (220, 220, 220) over a still: the still must
// be dark where the texts stand, or they cannot be read.
TEST(LabelledFigures, LightTextsStandOnDarkStills) {
    struct Area {
        const char* still;
        int left, top, right, bottom;
    };
    const Area areas[] = {
        {"Encyclop.gef", 310, 95, 590, 320}, // the weapon page's memo and rows
        {"Encyclop.gef", 80, 180, 240, 200}, // the entry's name
        {"mapkey.gef", 40, 95, 500, 440},    // the tile names under the swatches
    };
    for (const Area& a : areas) {
        const rungame::Bmp still =
            rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/" + a.still);
        ASSERT_TRUE(still.ok) << a.still;
        long sum = 0;
        long count = 0;
        for (int y = a.top; y <= a.bottom; ++y) {
            for (int x = a.left; x <= a.right; ++x) {
                const rungame::Rgb p = still.Pixel(x, y);
                sum += (p.r * 3 + p.g * 6 + p.b) / 10;
                ++count;
            }
        }
        EXPECT_LT(sum / count, 110) << a.still << " at " << a.left << "," << a.top;
    }
}

} // namespace
