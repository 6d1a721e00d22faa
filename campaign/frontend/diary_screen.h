// The diary screen: between two maps of a campaign mission the company's diary, opened on the
// newest page; the player leafs back through every page, two facing memos each: the men who
// left, the civilians who joined, the casualties, the mission titles and the score on the left,
// the date and the page's entry on the right. The exit button returns to the caller.
#pragma once

#include "engine/ui/form.h"
#include "engine/ui/regions.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"
#include "model/scenario/diary_page.h"

class GMemo;
class GSpriteComponents;

class DiaryScr : public GForm {
public:
    DiaryScr();
    ~DiaryScr() override;

    // Reads the current page from the diary store and lays out both memos.
    void SetupPage();
    // The modal loop, until the exit button.
    void Run();
    // The picture (surface locked) and the texts (unlocked).
    void DrawSprites();
    void DrawTexts();

    u8 done = 0;
    u8 hover = 0; // 1 previous page, 2 next page, 3 exit
    i8 currentPage = 0;
    i8 pageCount = 0;
    DiaryPage page;
    GSpriteComponents* arrows = nullptr;
    GSpriteComponents* exitLit = nullptr;
    GSpriteComponents* check = nullptr;
    GMemo* left = nullptr;
    GMemo* right = nullptr;
    RectRegion exitRegion;
    RectRegion previousRegion;
    RectRegion nextRegion;
    String hints[3]; // exit, previous, next
    String headings[5];
    String titleLines[3];
    u8 checks[3] = {0, 0, 0};
};

extern DiaryScr* diaryScreen;

// Shows the diary modally in the true-colour mode; the caller restores its own display.
void RunDiaryScreen();
