/*
 * Lets the player pick a training scenario and start it. The constructor collects the scenario
 * files found into numbers and lists their titles; choosing a line calls ShowScenario, which loads
 * that scenario's text and picture. OnStart works only with a full stick and a valid line: it
 * rearranges the screen stack, replaces the Campaign and sets its clock through SetTrainingClock.
 * Run draws and handles events until done is set, and RunTrainingScreen owns the screen's lifetime
 * through trainingScreen.
 */
#include "campaign/frontend/training_screen.h"

#include "campaign/base/airfield_seating.h"
#include "campaign/base/base.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/util/direction.h"
#include "engine/util/input_state.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "tactical/info_bar_common.h"
#include "tactical/world.h"

#include <cstdio>
#include <cstring>
#include <string>

TrainingScreen* trainingScreen = nullptr;
DigSound trainingSound;

namespace {

constexpr RECT kStart = {435, 423, 525, 468};
constexpr RECT kExit = {545, 423, 635, 468};
// The last minute the clock's day byte holds: day 127, 23:59.
constexpr long kLastClockMinute = 184319;

// Returns a string by value; in a call such as InfoBarPath(Numbered(...).c_str(), ...) it lives
// until the whole expression ends, so the pointer holds for that long.
std::string Numbered(const char* format, i32 n) {
    char name[48];
    std::snprintf(name, sizeof(name), format, n);
    return name;
}

// Casts the control straight to TrainingScreen, so it may only be installed on that form. A key
// taken as the screenshot key goes no further.
int FormKeyUp(Control* control, u32 wParam, i32, u32) {
    auto* screen = static_cast<TrainingScreen*>(control);
    if (ScreenshotKey(wParam, screen->surface)) {
        return 0;
    }
    if (wParam == VK_ESCAPE) {
        PopScreen();
        screen->done = 1;
    }
    return 0;
}

int FormMouseMove(Control*, u32, i32, u32) {
    if (trainingScreen) {
        trainingScreen->hover = 0;
    }
    return 0;
}

int StartMouseMove(Control*, u32, i32, u32) {
    if (trainingScreen) {
        trainingScreen->hover = 1;
    }
    return 0;
}

int ExitMouseMove(Control*, u32, i32, u32) {
    if (trainingScreen) {
        trainingScreen->hover = 2;
    }
    return 0;
}

int ExitButtonUp(Control*, u32, i32, u32) {
    if (trainingScreen) {
        PopScreen();
        trainingScreen->done = 1;
    }
    return 0;
}

int AbsorbClick(Control*, u32, i32, u32) {
    return 0;
}

// The list's line number serves directly as an index into numbers; ShowScenario rejects one out of
// range.
void ListSelected(GClipBoard*, i32 line) {
    if (trainingScreen) {
        trainingScreen->ShowScenario(line);
    }
}

// To be called after loading: an empty set has no sprite 0 and would get no position.
void PlaceSprite(GSpriteComponents& set, GGraphPrimitive* target, i32 x, i32 y) {
    set.SetSurface(target);
    if (Sprite* sprite = set.GetSprite(0)) {
        sprite->SetX(x);
        sprite->SetY(y);
    }
}

void DrawSet(GSpriteComponents& set) {
    if (Sprite* sprite = set.GetSprite(0)) {
        sprite->Draw();
    }
}

void SetupRegion(RectRegion& region, GGraphPrimitive* target, const RECT& rect, ControlHandler move,
                 ControlHandler up) {
    region.SetSurface(target);
    region.SetRect(rect);
    region.SetHandler(WM_MOUSEMOVE, move);
    region.SetHandler(WM_LBUTTONUP, up);
}

} // namespace

TrainingScreen::TrainingScreen() {
    GGraphPrimitive* target = no24BitMode ? &screen16 : &screen24;
    SetSurface(target);
    SetRect(0, 0, 639, 479);
    SetImageRect(0, 0, 639, 479);
    SetViewOrigin(0, 0);
    SetHandler(WM_KEYUP, FormKeyUp);
    SetHandler(WM_MOUSEMOVE, FormMouseMove);
    LoadBackground(InfoBarPath("training.gef", kPathStills));

    SetupRegion(startButton, target, kStart, StartMouseMove, OnStart);
    SetupRegion(exitButton, target, kExit, ExitMouseMove, ExitButtonUp);
    // This region takes the releases over the left part of the screen and does nothing with them.
    SetupRegion(leftRegion, target, RECT{1, 25, 231, 480}, nullptr, AbsorbClick);
    AddControl(&startButton);
    AddControl(&exitButton);
    AddControl(&leftRegion);

    const char* comp = InfoBarPath("comp.gpk", kPathStills);
    startLit.LoadOne(comp, 14);
    startDisabled.LoadOne(InfoBarPath("comp.gpk", kPathStills), 15);
    exitLit.LoadOne(InfoBarPath("comp.gpk", kPathStills), 6);
    PlaceSprite(startLit, target, kStart.left, kStart.top);
    PlaceSprite(startDisabled, target, kStart.left, kStart.top);
    PlaceSprite(exitLit, target, kExit.left, kExit.top);

    GFont* font = BarFont(kFontCourierNew, 1, 0);
    list.SetSurface(target);
    list.SetRect(332, 119, 500, 231);
    list.scrollUp.SetRect(604, 119, 614, 131);
    list.scrollDown.SetRect(604, 222, 614, 237);
    list.SetFont(font);
    list.fillBackground = 0;
    list.SetTextColor(220, 220, 220);
    list.SetSelectColor(255, 255, 0);
    list.onSelect = ListSelected;
    AddControl(&list);

    memo.SetSurface(target);
    memo.SetFont(font);
    memo.SetOption(1);
    memo.SetRect(330, 250, 620, 406);

    i32 found[kMaxScenarios];
    // Two digits allow numbers 0 to 99, and gaps are fine: with files 0, 2 and 5, numbers becomes
    // {0, 2, 5} and count 3. The second test keeps found from overflowing.
    for (i32 n = 0; n <= 99 && count < kMaxScenarios; ++n) {
        if (FileExists(InfoBarPath(Numbered("train%02d.scn", n).c_str(), kPathScn))) {
            found[count++] = n;
        }
    }
    // At least one element, so the pointer is valid even when no scenario is found; the copy is
    // then of zero bytes.
    numbers = new i32[count > 0 ? count : 1];
    std::memcpy(numbers, found, sizeof(i32) * static_cast<size_t>(count));
    // Lines are added from the highest index down. OnStart and ShowScenario read numbers by list
    // line, so the list's order must stay matched to that array.
    for (i32 k = count - 1; k >= 0; --k) {
        list.AddLine(LoadTextEntry(Numbered("Text\\train%02d.trc", numbers[k]).c_str(), 0));
    }
    hints[0] = LoadTextEntry("text\\hint.trc", 26);
    hints[1] = LoadTextEntry("text\\hint.trc", 7);
    // Called directly, because trainingScreen is still null during construction and ListSelected
    // would do nothing. It needs numbers, the memo and the form's surface to be ready.
    ShowScenario(0);
}

TrainingScreen::~TrainingScreen() {
    // The children are members of this class and go before the base class does, so the list lets
    // go of them first.
    children.Clear();
    delete[] numbers;
}

void TrainingScreen::ShowScenario(i32 index) {
    // Also covers an empty list: with count 0 even index 0 is refused, and the memo and picture
    // stay empty.
    if (index < 0 || index >= count) {
        return;
    }
    const i32 n = numbers[index];
    if (textFile.Open(Numbered("Text\\train%02d.trc", n).c_str()) > 0) {
        memo.SetTextFromResource(textFile, 1);
    } else {
        memo.ClearText();
    }
    memo.Paginate();
    // Back to the first page, since the new text may have fewer pages than the one shown before.
    memo.currentPage = 0;
    textFile.Close();
    // The old picture is released before the next is loaded; the new sprite then needs its surface
    // and place again.
    picture.Free();
    picture.LoadOne(InfoBarPath(Numbered("train%02d.gpk", n).c_str(), kPathStills), 0);
    PlaceSprite(picture, surface, 430, 13);
}

// Sets the campaign's clock from the first line of a small text file holding a count of minutes. A
// file that does not open leaves the clock alone without a message; a bad line leaves it alone and
// is logged.
void SetTrainingClock(Campaign* campaign, i32 m) {
    if (!campaign) {
        return;
    }
    const std::string name = Numbered("train%02d.tim", m);
    FILE* file = crt::fopen(InfoBarPath(name.c_str(), kPathData), "r");
    if (!file) {
        return;
    }
    // Room for six digits, a carriage return, a line feed and the end mark. The zero fill also
    // ends the digit scan below.
    char line[9] = {};
    const bool read = std::fgets(line, sizeof(line), file) != nullptr;
    std::fclose(file);
    // Digits only, up to the line's end.
    size_t digits = 0;
    while (read && line[digits] >= '0' && line[digits] <= '9') {
        ++digits;
    }
    // A failed read gets a character that is no line end, so it is refused like a bad line.
    const char after = read ? line[digits] : 'x';
    long minutes = -1;
    // At most six digits keeps the number within a long. "1439" and a line feed gives 1439; an
    // empty line, a leading space or "12a" leaves -1.
    if (digits > 0 && digits <= 6 && (after == '\0' || after == '\r' || after == '\n')) {
        minutes = std::strtol(line, nullptr, 10);
    }
    // 127 days of 1440 minutes plus 1439 make 184319, which is itself still accepted.
    if (minutes < 0 || minutes > kLastClockMinute) {
        WriteLogLine("errorlog.txt", (name + ": not a clock of 0 to 184319 minutes.").c_str());
        return;
    }
    DDayTimeFromMinutes(campaign->clock, static_cast<int>(minutes));
}

int TrainingScreen::OnStart(Control*, u32, i32, u32) {
    TrainingScreen* screen = trainingScreen;
    Mission* mission = currentMission;
    // The same conditions under which Run shows the start button as disabled, tested again because
    // the region still receives clicks then.
    if (!screen || !mission || mission->chosenCount < kStickSize) {
        return 0;
    }
    const i32 line = screen->list.selection;
    if (line < 0 || line >= screen->count) {
        return 0;
    }
    Base::Leave();
    // Three runners come off before RunTacticalMission goes on, so the mission is on top when this
    // loop ends. The count depends on how deep this screen sits in the stack.
    PopScreen();
    PopScreen();
    PopScreen();
    AirfieldRebuildStick();
    AirfieldAutoSeat();
    missionKind = 2;
    scenarioNumber = screen->numbers[line];
    PushScreen(RunTacticalMission);
    // Only ends the loop; the screen itself lives until Run returns, so reading its fields here is
    // still valid.
    screen->done = 1;
    delete saveGame;
    saveGame = new Campaign();
    saveGame->mapGrid = mission->mapGrid;
    // This is the list line, not the file's number, and lines past 8 give -1. The clock file is
    // then looked up as "train-1.tim", and without one the new Campaign keeps its initial clock.
    const i32 m = line > 8 ? -1 : line;
    saveGame->missionNumber = static_cast<u32>(m);
    saveGame->primaryMissionAct = static_cast<i8>(m);
    SetTrainingClock(saveGame, m);
    WriteLogLine("eventlog.txt",
                 ("Training started: scenario " + std::to_string(scenarioNumber)).c_str());
    return 0;
}

void TrainingScreen::Run() {
    Activate();
    GGraphPrimitive* target = surface;
    ShowDefaultPointerOn(target);
    GFont* hintFont = BarFont(kFontArialFace, 0, 1);
    while (!done) {
        if (mainSystem.active && target->width > 0) {
            target->Lock();
            Draw();
            // Worked out anew for each frame, so the button follows the stick. An enabled button
            // without the pointer on it gets no sprite, and the background shows.
            const bool full = currentMission && currentMission->chosenCount >= kStickSize;
            if (!full || count == 0) {
                DrawSet(startDisabled);
            } else if (hover == 1) {
                DrawSet(startLit);
            }
            if (hover == 2) {
                DrawSet(exitLit);
            }
            DrawSet(picture);
            target->Unlock();
            list.Draw();
            target->SetColorRgb(220, 220, 220);
            memo.Draw();
            if (hover == 1 || hover == 2) {
                const RECT& button = hover == 1 ? kStart : kExit;
                // Set again because the memo has been drawn since the last setting and may have
                // changed the colour.
                target->SetColorRgb(220, 220, 220);
                target->DrawText(hintFont, button.left, button.bottom, hints[hover - 1].Text(), 0);
            }
            FlipWithPointer(target);
        }
        mainSystem.DoEvent();
    }
    Deactivate();
    inputState.activeControl = nullptr;
}

void RunTrainingScreen() {
    WriteLogLine("eventlog.txt", "RunTrainingScreen");
    // Cleared before the constructor and Activate run, so that nothing they register is wiped.
    controlList.Clear();
    eventHandlers.Clear();
    trainingScreen = new TrainingScreen();
    trainingScreen->Run();
    // Safe to delete only here: the handlers merely set done, and Run has left its loop and
    // deactivated the form.
    delete trainingScreen;
    trainingScreen = nullptr;
}
