/*
 * Shows the campaign's diary one page at a time. SetupPage reads the current record from the diary
 * store and turns it into memo texts, act titles and check marks; the click handlers change
 * currentPage and call it again. Run draws sprites and then texts each frame until the exit click
 * sets done. The handlers reach the form through the global diaryScreen, which the constructor
 * sets and the destructor clears.
 */
#include "campaign/frontend/diary_screen.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/memo.h"
#include "engine/util/input_state.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "platform/win32.h"
#include "tactical/info_bar_common.h"
#include "engine/app/screenshot.h"

#include <cstdio>

DiaryScr* diaryScreen = nullptr;

namespace {

constexpr RECT kExit = {545, 423, 635, 468};
constexpr RECT kPrevious = {275, 423, 320, 448};
constexpr RECT kNext = {320, 423, 365, 448};

GFont* MemoFont() {
    return BarFont(kFontCourierNew, 1, 0);
}

int FormMouseMove(Control*, u32, i32, u32) {
    if (diaryScreen) {
        diaryScreen->hover = 0;
    }
    return 0;
}

// Only Print Screen: the diary has no keys of its own.
int FormKeyUp(Control*, u32 wParam, i32, u32) {
    ScreenshotKey(wParam, diaryScreen ? diaryScreen->surface : nullptr);
    return 0;
}

// One handler serves all three buttons: the user data given to each region in the constructor is
// its hover value, 1 to 3.
int HoverOn(Control* control, u32, i32, u32) {
    if (diaryScreen) {
        diaryScreen->hover = static_cast<u8>(control->userData);
    }
    return 0;
}

int PreviousClick(Control*, u32, i32, u32) {
    DiaryScr* screen = diaryScreen;
    if (screen && screen->currentPage > 0) {
        screen->currentPage -= 1;
        screen->SetupPage();
    }
    return 0;
}

int NextClick(Control*, u32, i32, u32) {
    DiaryScr* screen = diaryScreen;
    // Adding one before comparing also covers an empty diary: with pageCount 0 the test fails and
    // the page stays 0.
    if (screen && screen->currentPage + 1 < screen->pageCount) {
        screen->currentPage += 1;
        screen->SetupPage();
    }
    return 0;
}

int ExitClick(Control*, u32, i32, u32) {
    if (diaryScreen) {
        diaryScreen->done = 1;
    }
    return 0;
}

// A missing set or frame draws nothing, so a picture that did not load leaves a gap and the screen
// carries on.
void DrawSprite(GSpriteComponents* set, i32 index, i32 x, i32 y) {
    if (Sprite* sprite = set ? set->GetSprite(index) : nullptr) {
        sprite->SetX(x);
        sprite->SetY(y);
        sprite->Draw();
    }
}

// With a frame number in `only`, just that picture is loaded and callers find it at index 0. The
// caller owns the returned set.
GSpriteComponents* LoadSet(const char* pack, GGraphPrimitive* target, i32 only = -1) {
    auto* set = new GSpriteComponents();
    if (only >= 0) {
        set->LoadOne(InfoBarPath(pack, kPathStills), static_cast<u32>(only));
    } else {
        set->Load(InfoBarPath(pack, kPathStills));
    }
    set->SetSurface(target);
    return set;
}

// Reads record n of the diary store; false when it is not there whole and sound.
bool ReadPage(i32 n, DiaryPage* out) {
    FILE* file = crt::fopen(kDiaryStore, "rb");
    if (!file) {
        return false;
    }
    std::vector<u8> bytes(DiaryPageRecord::kSize);
    // Records have a fixed size, so page 3 starts at three times kSize. A negative number, a
    // failed seek or a short read all count as no page, and the file is closed in each case.
    const bool got =
        n >= 0 && std::fseek(file, static_cast<long>(n) * DiaryPageRecord::kSize, SEEK_SET) == 0 &&
        std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!got) {
        return false;
    }
    ByteReader in(bytes);
    return out->Load(in);
}

// Entry index of a text pack, or "" when the pack or the entry is missing.
String PackEntry(const char* pack, u32 index) {
    GPK resource;
    String text;
    // The index is checked against the open pack's count, because act and line numbers come from
    // the stored page.
    if (pack[0] != '\0' && resource.Open(pack) > 0 && index < resource.GetCount()) {
        text.LoadResource(resource, static_cast<int>(index));
    }
    resource.Close();
    return text;
}

} // namespace

DiaryScr::DiaryScr() {
    diaryScreen = this;
    done = 0;
    hover = 0;
    const i32 count = saveGame ? saveGame->diaryPageCount : 0;
    // The page count is kept in a signed byte, so it is limited to 127; a negative count becomes
    // an empty diary.
    pageCount = static_cast<i8>(count < 0 ? 0 : (count > 127 ? 127 : count));
    // Opens at the last page, or at 0 when there is none.
    currentPage = static_cast<i8>(pageCount > 0 ? pageCount - 1 : 0);

    GGraphPrimitive* target = EnterTrueColour();
    SetSurface(target);
    SetRect(0, 0, 639, 479);
    SetImageRect(0, 0, 639, 479);
    SetViewOrigin(0, 0);
    SetHandler(WM_MOUSEMOVE, FormMouseMove);
    SetHandler(WM_KEYUP, FormKeyUp);

    struct RegionSetup {
        RectRegion* region;
        RECT rect;
        u8 hover;
        ControlHandler click;
    };
    for (const RegionSetup& r : {RegionSetup{&previousRegion, kPrevious, 1, PreviousClick},
                                 RegionSetup{&nextRegion, kNext, 2, NextClick},
                                 RegionSetup{&exitRegion, kExit, 3, ExitClick}}) {
        r.region->SetSurface(target);
        r.region->SetRect(r.rect);
        r.region->SetUserData(r.hover);
        r.region->SetHandler(WM_MOUSEMOVE, HoverOn);
        r.region->SetHandler(WM_LBUTTONUP, r.click);
        AddControl(r.region);
    }

    arrows = LoadSet("awardarrows.gpk", target);
    exitLit = LoadSet("comp.gpk", target, 6);
    check = LoadSet("check.gpk", target, 0);
    for (GMemo** memo : {&left, &right}) {
        *memo = new GMemo();
        (*memo)->SetSurface(target);
        (*memo)->SetFont(MemoFont());
        (*memo)->SetOption(1);
    }
    left->SetRect(40, 30, 290, 384);
    right->SetRect(346, 30, 588, 384);
    // Slot 0 is the exit hint, while slots 1 and 2 match the hover values of previous and next;
    // DrawTexts maps hover 3 back to 0.
    hints[0] = LoadTextEntry("text\\hint.trc", 7);
    hints[1] = LoadTextEntry("text\\hint.trc", 22);
    hints[2] = LoadTextEntry("text\\hint.trc", 23);
    LoadTextEntries("text\\diary.trc", headings, 5, 0);
    // Comes last because it fills the memos and uses the headings set up above.
    SetupPage();
}

DiaryScr::~DiaryScr() {
    if (inputState.activeControl == this) {
        inputState.activeControl = nullptr;
    }
    // The regions are members and die before the GForm part, so the list of pointers to them is
    // emptied first.
    children.Clear();
    delete arrows;
    delete exitLit;
    delete check;
    delete left;
    delete right;
    if (diaryScreen == this) {
        diaryScreen = nullptr;
    }
}

// Rebuilds everything shown for currentPage, starting from a blank page so that nothing of the
// previous one remains. Even and odd pages get different backgrounds.
void DiaryScr::SetupPage() {
    LoadBackground(InfoBarPath(currentPage % 2 == 0 ? "diary2.gef" : "diary1.gef", kPathStills));
    page = DiaryPage();
    // No page yet, or one that does not read: both memos stay empty.
    bool empty = pageCount == 0;
    if (!empty && !ReadPage(currentPage, &page)) {
        char line[64];
        std::snprintf(line, sizeof(line), "  Diary page %d could not be read.", currentPage);
        WriteLogLine("loadlog.txt", line);
        page = DiaryPage();
        empty = true;
    }

    String leftText = headings[0];
    leftText += "\n";
    leftText += page.texts[0];
    // The third text comes before the second on screen, and each gets its heading only when it has
    // something to say.
    if (!page.texts[2].IsEmpty()) {
        leftText += headings[1];
        leftText += "\n";
        leftText += page.texts[2];
    }
    if (!page.texts[1].IsEmpty()) {
        leftText += headings[2];
        leftText += "\n";
        leftText += page.texts[1];
    }

    for (i32 i = 0; i < 3; ++i) {
        titleLines[i] = "";
        checks[i] = 0;
    }
    i32 row = 0;
    const u8 acts[3] = {page.primaryAct, page.secondaryActs[0], page.secondaryActs[1]};
    const u8 statuses[3] = {page.primaryStatus, page.secondaryStatus[0], page.secondaryStatus[1]};
    for (i32 i = 0; i < 3 && !empty; ++i) {
        if (acts[i] == DiaryPage::kNone) {
            // The primary act keeps its line; a missing side act moves the next one up.
            row += i == 0 ? 1 : 0;
            continue;
        }
        titleLines[row] = "     ";
        titleLines[row] += PackEntry("text\\MisTitles.trc", acts[i]);
        // Only a status of exactly 1 earns a check mark; it is stored by display line, so it moves
        // up together with its title.
        checks[row] = statuses[i] == 1 ? 1 : 0;
        ++row;
    }

    char score[32];
    std::snprintf(score, sizeof(score), "\t%d/%d", page.score, page.possible);
    leftText += "\n";
    leftText += headings[4];
    leftText += score;
    // The headings and score have been added by now even for an unreadable page, so the whole text
    // is dropped here.
    left->SetText(empty ? String("") : leftText);
    // Pagination depends on the text, so it follows SetText, and the memo goes back to its first
    // page.
    left->Paginate();
    left->currentPage = 0;

    String rightText;
    if (!empty) {
        char clock[kClockTextSize] = {};
        FormatDDayTime(page.clock, clock);
        rightText = clock;
        // Kind 0 has no accompanying line, so the page shows its time alone.
        if (page.kind != 0) {
            rightText += "\n\n\t";
            rightText += PackEntry(DiaryKindResource(page.kind), page.line);
        }
    }
    right->SetText(rightText);
    right->Paginate();
    right->currentPage = 0;
    WriteLogLine("loadlog.txt", "Leaving DiaryScr::SetupPage.");
}

void DiaryScr::DrawSprites() {
    GForm::Draw();
    const bool first = currentPage <= 0;
    // With no pages this compares 0 with -1, so first and last are both true and both arrows are
    // drawn disabled.
    const bool last = currentPage >= pageCount - 1;
    if (hover == 1 && !first) {
        DrawSprite(arrows, 0, kPrevious.left, kPrevious.top);
    }
    if (hover == 2 && !last) {
        DrawSprite(arrows, 2, kNext.left, kNext.top);
    }
    if (hover == 3) {
        DrawSprite(exitLit, 0, kExit.left, kExit.top);
    }
    if (first) {
        DrawSprite(arrows, 1, kPrevious.left, kPrevious.top);
    }
    if (last) {
        DrawSprite(arrows, 3, kNext.left, kNext.top);
    }
    for (i32 i = 0; i < 3; ++i) {
        if (checks[i]) {
            // The line step of 10 from y 360 must match the titles in DrawTexts, or the marks
            // drift away from their acts.
            DrawSprite(check, 0, 290, 360 + 10 * i);
        }
    }
}

void DiaryScr::DrawTexts() {
    // The memos and titles are drawn in black; the hint below sets its own light colour, so black
    // must be set anew each frame.
    surface->SetColorRgb(0, 0, 0);
    left->Draw();
    right->Draw();
    surface->DrawText(MemoFont(), 40, 350, headings[3].Text(), 0);
    for (i32 i = 0; i < 3; ++i) {
        surface->DrawText(MemoFont(), 40, 360 + 10 * i, titleLines[i].Text(), 0);
    }
    const RECT* spot = hover == 1   ? &kPrevious
                       : hover == 2 ? &kNext
                       : hover == 3 ? &kExit
                                    : nullptr;
    if (spot) {
        const String& hint = hints[hover == 3 ? 0 : hover];
        surface->SetColorRgb(220, 220, 220);
        surface->DrawText(BarFont(kFontArialFace, 0, 1), spot->left, spot->bottom, hint.Text(), 0);
    }
}

// Returns once done is set. Events are handled even while nothing can be drawn, so the loop does
// not stall in the background.
void DiaryScr::Run() {
    diaryScreen = this;
    Activate();
    ShowDefaultPointerOn(surface);
    while (!done) {
        if (mainSystem.active && surface && surface->width > 0) {
            surface->Lock();
            DrawSprites();
            surface->Unlock();
            DrawTexts();
            FlipWithPointer(surface);
        }
        mainSystem.DoEvent();
    }
    inputState.activeControl = nullptr;
}

void RunDiaryScreen() {
    EnterTrueColour();
    // The screen underneath must not hear the diary's keys.
    eventHandlers.Clear();
    auto* screen = new DiaryScr();
    screen->Run();
    // The destructor also clears diaryScreen, so late handler calls find null.
    delete screen;
    WriteLogLine("loadlog.txt", "Leaving Diary Screen.");
}
