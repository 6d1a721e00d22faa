// The modal screens in the started game, headless: the end-of-primary message both ways, the
// map key, the letter by the language rule, and the encyclopedia's pages. Each runs in a child
// process of its own, as the game does it from its start.
#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gwindow.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/memo.h"
#include "engine/util/input_state.h"
#include "game/game_main.h"
#include "model/objects/markers.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "platform/win32.h"
#include "tactical/encyclopedia.h"
#include "tactical/end_primary.h"
#include "tactical/info_bar.h"
#include "tactical/letters.h"
#include "started_game.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using infobartest::StartGame;

HWND Window() {
    return mainSystem.window->GetHandle();
}

// A message to a form at a pointer position, as the window procedure hands it on.
void Send(Control* form, u32 msg, i32 x, i32 y, WPARAM wParam = 0) {
    inputState.mouseX = x;
    inputState.mouseY = y;
    form->HandleMessage(msg, wParam, MAKELPARAM(x, y));
}

bool Is(const String& text, const char* expected) {
    return std::strcmp(text.Text(), expected) == 0;
}

// What the passes of the message screen saw.
int passes = 0;
bool clickElsewhereKeptIt = false;
bool hoverShown = false;
bool hoverGone = false;

void EndPrimaryBothWays() {
    TempDir dir;
    StartGame();
    SetDisplayMode24();
    bool ok = true;
    {
        EndPrimary timeUp(true);
        EndPrimary done(false);
        ok = ok && Is(timeUp.text->text, "Time has run out for the operation.");
        ok = ok && Is(done.text->text, "The primary mission is accomplished.");
    }
    // Through the runner: a click beside OK does nothing; the pointer on OK lights it and shows
    // the hint, off it again clears it; the release on OK closes the screen.
    messageScreenPass = [] {
        EndPrimary* s = endPrimaryScreen;
        switch (passes++) {
        case 0:
            Send(s, WM_LBUTTONUP, 300, 200);
            clickElsewhereKeptIt = s->done == 0;
            Send(s, WM_MOUSEMOVE, 560, 440);
            hoverShown = s->okHover == 1;
            Send(s, WM_MOUSEMOVE, 300, 200);
            hoverGone = s->okHover == 0;
            break;
        default:
            Send(s, WM_LBUTTONUP, 560, 440);
            if (passes > 5) {
                s->done = 1; // fail rather than wait for ever
            }
            break;
        }
    };
    RunEndPrimary(false);
    ok = ok && passes == 2 && clickElsewhereKeptIt && hoverShown && hoverGone;
    ok = ok && endPrimaryScreen == nullptr && inputState.activeControl == nullptr;
    // Escape closes the map key.
    passes = 0;
    messageScreenPass = [] {
        if (passes++ == 0) {
            mapKeyScreen->HandleMessage(WM_KEYUP, VK_ESCAPE, 0);
        } else {
            mapKeyScreen->done = 1;
        }
    };
    RunMapKey();
    ok = ok && passes == 1 && mapKeyScreen == nullptr;
    std::exit(ok ? 0 : 1);
}

void LettersByLanguage() {
    TempDir dir;
    StartGame();
    bool ok = true;
    // Nobody speaks the language: letter 3 is its unreadable twin, entry 13.
    ShowLetter(3);
    ok = ok && letterMemo &&
         std::strstr(letterMemo->text.Text(), "A German roll of names") != nullptr;
    Send(letterForm, WM_LBUTTONUP, 300, 200);
    ok = ok && letterDone == 0;
    Send(letterForm, WM_MOUSEMOVE, 560, 440);
    ok = ok && letterOkHover == 1;
    Send(letterForm, WM_LBUTTONUP, 560, 440);
    ok = ok && letterDone == 1;
    CloseLetter();
    // One of the company speaks it: the text itself.
    Scenario* scenario = new Scenario();
    currentScenario = scenario;
    Soldier* reader = new Soldier();
    reader->attributes.specialFlags = 4;
    scenario->usObjectsList.Append(reader);
    ShowLetter(3);
    ok = ok && std::strstr(letterMemo->text.Text(), "Roll of the section") != nullptr;
    CloseLetter();
    // A number outside the ten letters: an empty page.
    ShowLetter(12);
    ok = ok && letterMemo->text.Text()[0] == '\0';
    CloseLetter();
    // The whole screen: a click elsewhere, then Escape; it returns in true colour with nothing
    // registered.
    LettersOrders letter(9);
    PostMessageA(Window(), WM_LBUTTONUP, 0, MAKELPARAM(300, 200));
    PostMessageA(Window(), WM_KEYUP, VK_ESCAPE, 0);
    RunLetter(&letter);
    ok = ok && letterForm == nullptr && controlList.Count() == 0 && displayDepth != 8;
    scenario->usObjectsList.Detach(reader);
    delete reader;
    std::exit(ok ? 0 : 1);
}

void EncyclopediaPages() {
    TempDir dir;
    StartGame();
    bool ok = true;
    {
        EncyclopediaZan book(2, 12);
        book.Build();
        encyclopedia = &book;
        // Switching modes keeps each mode's index.
        book.hotSpots[2]->HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(220, 400));
        ok = ok && book.mode == 1 && book.equipmentIndex == 0;
        book.hotSpots[1]->HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(120, 400));
        ok = ok && book.equipmentIndex == 1;
        book.hotSpots[3]->HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(350, 400));
        ok = ok && book.mode == 2 && book.weaponIndex == 12;
        ok = ok && std::strstr(book.weaponMemo->text.Text(), "Kar98k") != nullptr;
        // The weapon table's row labels are read with the book's other texts, not on each frame.
        ok = ok && book.weaponRowLabels[0].Text()[0] != '\0' &&
             book.weaponRowLabels[8].Text()[0] != '\0';
        book.weaponIndex = 29;
        book.DrawTexts();
        book.weaponIndex = 30;
        book.DrawTexts();
        // The ends of both ranges.
        book.weaponIndex = 34;
        book.hotSpots[1]->HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(120, 400));
        ok = ok && book.weaponIndex == 34;
        book.weaponIndex = 0;
        book.hotSpots[0]->HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(80, 400));
        ok = ok && book.weaponIndex == 0;
        book.mode = 1;
        book.equipmentIndex = 21;
        book.hotSpots[1]->HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(120, 400));
        ok = ok && book.equipmentIndex == 21;
        encyclopedia = nullptr;
    }
    // The index is clamped to the mode's pages.
    {
        EncyclopediaZan weapons(2, 36);
        EncyclopediaZan equipment(1, 30);
        EncyclopediaZan negative(1, -3);
        ok = ok && weapons.weaponIndex == 0 && equipment.equipmentIndex == 0 &&
             negative.equipmentIndex == 0;
        EncyclopediaZan last(2, 34);
        ok = ok && last.weaponIndex == 34 &&
             std::strstr(last.weaponMemo->text.Text(), "field notes") != nullptr;
    }
    std::exit(ok ? 0 : 1);
}

TEST(InfoBarScreens, TheEndOfPrimaryAndTheMapKeyCloseOnOkAndEscape) {
    // A fresh process: the tests before this one leave a tactical screen behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndPrimaryBothWays(), ::testing::ExitedWithCode(0), "");
}

TEST(InfoBarScreens, TheLetterIsReadOnlyBySomeoneWhoSpeaksItsLanguage) {
    // A fresh process: the tests before this one leave a tactical screen behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LettersByLanguage(), ::testing::ExitedWithCode(0), "");
}

TEST(InfoBarScreens, TheEncyclopediaPagesWithinItsRanges) {
    // A fresh process: the tests before this one leave a tactical screen behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EncyclopediaPages(), ::testing::ExitedWithCode(0), "");
}

} // namespace
