// The award screen at the end of a campaign operation: the eighteen men of the stick, three to a
// page on six pages, each with his portrait, his rank and a possible promotion, his medals, his
// kill and vehicle tallies and two status lines. The men left out of action get their fates when
// it opens; leaving it ends the campaign.
#pragma once

#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/regions.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"

#include <vector>

struct CampaignSoldierRecord;

class AwardScreen : public GForm {
public:
    static constexpr i32 kRows = 3;
    static constexpr i32 kLastPage = 5;
    // Hover values.
    enum : u8 { kHoverNone = 0, kHoverPrevious = 1, kHoverNext = 2, kHoverExit = 3 };

    // Draws the fates of the men still out of action (MainSystem::Random), then builds page 0.
    AwardScreen();
    ~AwardScreen() override;

    // Fills the three rows of the current page.
    void BuildPage();
    void NextPage();
    void PrevPage();
    // The rank a man of the rank reaches with the promotion value v; ranks off the table stay.
    static i32 Promote(i32 rank, i32 v);

    // Locked: the form and every picture; then unlocked: the texts.
    void DrawPictures();
    void DrawTexts();

    static int KeyUp(Control* control, u32 wParam, i32 lParam, u32 data);
    static int FormMouseMove(Control* control, u32 wParam, i32 lParam, u32 data);
    static int ExitMouseMove(Control* control, u32 wParam, i32 lParam, u32 data);
    static int PreviousMouseMove(Control* control, u32 wParam, i32 lParam, u32 data);
    static int NextMouseMove(Control* control, u32 wParam, i32 lParam, u32 data);
    static int ExitButtonUp(Control* control, u32 wParam, i32 lParam, u32 data);
    static int PreviousButtonUp(Control* control, u32 wParam, i32 lParam, u32 data);
    static int NextButtonUp(Control* control, u32 wParam, i32 lParam, u32 data);

    u8 done = 0;
    u8 hover = kHoverNone;
    i8 page = 0;
    GSpriteComponents exitLit; // frame 6 of "comp.gpk"
    GSpriteComponents kills;   // 0 ten kills, 1 one kill, 4 a vehicle
    GSpriteComponents medals;  // 0 the wound medal, 1..4 the score medals
    GSpriteComponents arrows;  // 0, 1 previous lit, disabled; 2, 3 next; 4 the promotion mark
    GSpriteComponents banners; // one per page
    GSpriteComponents portrait[kRows];
    GSpriteComponents insignia[kRows];
    Sprite promotionMark[kRows];
    Sprite scoreMedal[kRows];
    Sprite woundMedal[kRows];
    std::vector<Sprite*> killIcons; // owned, rebuilt with the page
    RectRegion exitButton;
    RectRegion previousButton;
    RectRegion nextButton;
    String exitHint;
    String previousHint;
    String nextHint;
    String labels[10];
    String nameLine[kRows];
    String statusLine1[kRows];
    String statusLine2[kRows];
    u8 promoted[kRows] = {};

private:
    void BuildRow(i32 row, CampaignSoldierRecord& record);
    void ClearKillIcons();
    void AddKillIcon(i32 frame, i32 x, i32 y);
};

// Leaves the award screen: off the stack, the main menu next in single play.
void LeaveAwardScreen();

// The screen being run (null otherwise).
extern AwardScreen* awardScreen;
