/*
 * Runs the closing screen of an operation over the soldier records in saveGame. The constructor
 * settles open fates, loads the art and builds the first page; BuildPage then fills three rows
 * through BuildRow each time the page changes. RunAwardScreen loops over drawing and events until
 * LeaveAwardScreen sets done, and then deletes the form, the campaign and the mission. The static
 * handlers have no object of their own, so they reach the form through the global awardScreen and
 * do nothing while it is null.
 */
#include "campaign/frontend/award_screen.h"

#include "campaign/frontend/main_menu.h"
#include "campaign/frontend/screen_common.h"
#include "campaign/frontend/screens.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/ui_text.h"
#include "engine/util/input_state.h"
#include "engine/util/log.h"
#include "model/objects/soldier_record.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "net/relay/net_link.h"
#include "tactical/info_bar_common.h"
#include "engine/app/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <string>

AwardScreen* awardScreen = nullptr;

namespace {

constexpr RECT kPreviousRect = {545, 380, 588, 405};
constexpr RECT kNextRect = {589, 380, 635, 405};
constexpr POINT kBannerAt = {506, 12};

// Fixed screen places of one row's parts. medalA is the right-hand place and is filled first;
// medalB, 70 pixels to its left, is used only when a man has both medals.
struct RowPlaces {
    POINT portrait;
    POINT insignia;
    POINT medalA;
    POINT medalB;
    POINT firstVehicle;
    POINT firstKill;
    POINT status;
};
constexpr RowPlaces kRowPlaces[AwardScreen::kRows] = {
    {{12, 6}, {134, 5}, {428, 4}, {358, 4}, {133, 105}, {133, 129}, {133, 60}},
    {{12, 165}, {134, 166}, {428, 165}, {358, 165}, {133, 264}, {133, 288}, {133, 221}},
    {{12, 324}, {134, 325}, {428, 324}, {358, 324}, {133, 420}, {133, 444}, {133, 380}},
};
constexpr i32 kVehicleSpacing = 37;
constexpr i32 kTenSpacing = 27;
constexpr i32 kSingleSpacing = 18;
constexpr i32 kSingleDrop = 5;
// The name line ends this far left of a medal, and at the latest at the citation panel's edge.
constexpr i32 kNameGap = 4;
constexpr i32 kNameRight = 484;

// Rank promotion: for each rank the new rank by the first column whose value v exceeds, the
// last column otherwise.
struct PromotionRow {
    i32 rank;
    i32 byValue[6]; // v > 80, > 75, > 70, > 65, > 60, otherwise
};
// Must stay in descending order, because Promote takes the first limit that v exceeds.
constexpr i32 kPromotionLimits[5] = {80, 75, 70, 65, 60};
// A smaller number is a more senior rank, so no entry may be larger than its row's own rank. Ranks
// 2 and 7 have no row and therefore never change.
constexpr PromotionRow kPromotions[] = {
    {3, {2, 3, 3, 3, 3, 3}},    {4, {3, 4, 4, 4, 4, 4}},     {5, {3, 4, 5, 5, 5, 5}},
    {6, {3, 4, 5, 6, 6, 6}},    {8, {4, 5, 6, 8, 8, 8}},     {9, {5, 6, 8, 9, 9, 9}},
    {10, {6, 6, 8, 9, 10, 10}}, {11, {8, 8, 9, 10, 10, 11}},
};

// The insignia pack holds ranks 2 (most senior) to 11.
constexpr i32 kFirstInsigniaRank = 2;
constexpr i32 kLastInsigniaRank = 11;

// The score medal's frame by the campaign score, 0 for none.
i32 ScoreMedalFrame(i32 score) {
    // The limits are exclusive: a score of 30 earns nothing, 31 earns frame 1 and 61 earns frame
    // 4.
    return score > 60 ? 4 : score > 50 ? 3 : score > 40 ? 2 : score > 30 ? 1 : 0;
}

// The score fields are signed bytes, so a sum is limited before it is stored: 110 + 24 becomes 127
// instead of wrapping to a negative score.
i8 SaturatedByte(i32 value) {
    return static_cast<i8>(std::clamp(value, -128, 127));
}

// A local player index other than 0 or 1 counts as side 0, which also keeps the index within the
// two players expected here.
i16 LocalSide() {
    if (localPlayer < 0 || localPlayer > 1) {
        return 0;
    }
    return netPlayers[localPlayer].side;
}

// Callers hand in the result of GetSprite directly, so a null sprite is accepted and skipped.
void PlaceSprite(Sprite* sprite, GGraphPrimitive* surface, const POINT& at) {
    if (sprite) {
        sprite->SetSurface(surface);
        sprite->SetX(at.x);
        sprite->SetY(at.y);
    }
}

} // namespace

// Finds the row of the rank, then the first limit below v. Rank 9 with v = 72 fails 80 and 75 but
// exceeds 70, so the third column makes him rank 8; with v = 60 no limit is exceeded and the last
// column keeps him at 9.
i32 AwardScreen::Promote(i32 rank, i32 v) {
    for (const PromotionRow& row : kPromotions) {
        if (row.rank != rank) {
            continue;
        }
        for (i32 c = 0; c < 5; ++c) {
            if (v > kPromotionLimits[c]) {
                return row.byValue[c];
            }
        }
        return row.byValue[5];
    }
    return rank;
}

// The order matters: the fates are settled and the labels and packs loaded before BuildPage, which
// reads them all for the first page.
AwardScreen::AwardScreen() {
    GGraphPrimitive* target = TrueColourSurface();
    SetSurface(target);
    SetRect(0, 0, 639, 479);
    SetImageRect(0, 0, 639, 479);
    SetViewOrigin(0, 0);
    SetHandler(WM_KEYUP, KeyUp);
    SetHandler(WM_MOUSEMOVE, FormMouseMove);
    LoadBackground(InfoBarPath("awards.gef", kPathStills));
    struct Button {
        RectRegion* region;
        RECT rect;
        ControlHandler move;
        ControlHandler up;
    };
    for (const Button& b :
         {Button{&exitButton, kExitButtonRect, ExitMouseMove, ExitButtonUp},
          Button{&previousButton, kPreviousRect, PreviousMouseMove, PreviousButtonUp},
          Button{&nextButton, kNextRect, NextMouseMove, NextButtonUp}}) {
        b.region->SetSurface(target);
        b.region->SetRect(b.rect);
        b.region->SetHandler(WM_MOUSEMOVE, b.move);
        b.region->SetHandler(WM_LBUTTONUP, b.up);
        AddControl(b.region);
    }
    exitHint = LoadTextEntry("text\\hint.trc", 7);
    previousHint = LoadTextEntry("text\\hint.trc", 22);
    nextHint = LoadTextEntry("text\\hint.trc", 23);
    LoadTextEntries("text\\awards.trc", labels, 10, 0);

    // The men still out of action learn their fates.
    if (saveGame) {
        // Each man is drawn for once, since every branch gives him a new fate. The second draw
        // happens only when the first fails, so if Random(10) is even over 0 to 9, the odds are 20
        // percent landed, 16 percent left behind and 64 percent killed.
        for (CampaignSoldierRecord& r : saveGame->soldiers) {
            if (r.fate != SoldierFate::kOutOfAction) {
                continue;
            }
            if (mainSystem.Random(10) < 2) {
                r.fate = SoldierFate::kLanded;
            } else if (mainSystem.Random(10) < 2) {
                r.fate = SoldierFate::kLeftBehind;
            } else {
                r.fate = SoldierFate::kKilled;
            }
            // On a draw below 5 the man's kills and score are replaced, not added to, at three
            // points a kill; otherwise he keeps what he had. Both groups then get the random bonus
            // below.
            if (mainSystem.Random(10) < 5) {
                r.kills = static_cast<i8>(mainSystem.Random(5));
                r.personalScore = static_cast<i8>(r.kills * 3);
            }
            r.personalScore =
                SaturatedByte(r.personalScore + static_cast<i32>(mainSystem.Random(25)));
        }
    }

    exitLit.LoadOne(InfoBarPath("comp.gpk", kPathStills), 6);
    PlaceSprite(exitLit.GetSprite(0), target, POINT{kExitButtonRect.left, kExitButtonRect.top});
    kills.Load(InfoBarPath("kills.gpk", kPathStills));
    kills.SetSurface(target);
    medals.Load(InfoBarPath("usmedals.gpk", kPathStills));
    medals.SetSurface(target);
    arrows.Load(InfoBarPath("awardarrows.gpk", kPathStills));
    // Frames 0 and 1 lie over the previous button, 2 and 3 over the next button. Frame 4, the
    // promotion mark, is placed by row in BuildRow.
    for (i32 i = 0; i < 4; ++i) {
        PlaceSprite(arrows.GetSprite(i), target,
                    POINT{i < 2 ? kPreviousRect.left : kNextRect.left, kPreviousRect.top});
    }
    banners.Load(InfoBarPath("banners.gpk", kPathStills));
    // All banners share one spot; DrawPictures shows only the one whose index is the page.
    for (i32 i = 0; i < banners.count; ++i) {
        PlaceSprite(banners.GetSprite(i), target, kBannerAt);
    }
    BuildPage();
}

AwardScreen::~AwardScreen() {
    // The child list points at the button regions, which are members and are destroyed before the
    // GForm part. Emptying it first leaves the base no pointers to dead regions.
    children.Clear();
    ClearKillIcons();
}

// The vector holds raw owning pointers, so the icons must be deleted before it is cleared.
void AwardScreen::ClearKillIcons() {
    for (Sprite* icon : killIcons) {
        delete icon;
    }
    killIcons.clear();
}

// The new icon belongs to killIcons and lives until the next ClearKillIcons, on a page change or
// in the destructor.
void AwardScreen::AddKillIcon(i32 frame, i32 x, i32 y) {
    Sprite* icon = new Sprite(kills.GetGef(frame), surface);
    icon->SetX(x);
    icon->SetY(y);
    killIcons.push_back(icon);
}

// Every row is emptied before the range check, so a row without a record shows nothing left over
// from the page before.
void AwardScreen::BuildPage() {
    ClearKillIcons();
    for (i32 row = 0; row < kRows; ++row) {
        nameLine[row] = "";
        statusLine1[row] = "";
        statusLine2[row] = "";
        promoted[row] = 0;
        portrait[row].Free();
        insignia[row].Free();
        promotionMark[row].SetImage(nullptr);
        scoreMedal[row].SetImage(nullptr);
        woundMedal[row].SetImage(nullptr);
        // Page 2, row 1 is soldier 7; the last page, 5, ends with soldier 17.
        const i32 index = page * kRows + row;
        if (!saveGame || page < 0 || page > kLastPage) {
            continue;
        }
        BuildRow(row, saveGame->soldiers[index]);
    }
}

// Fills one row from the campaign record and the man's soldier file. When the file cannot be read,
// name, insignia and portrait stay empty, but medals, tallies and status lines still appear
// because they need only the campaign record.
void AwardScreen::BuildRow(i32 row, CampaignSoldierRecord& r) {
    const RowPlaces& at = kRowPlaces[row];
    const bool twoPlayer = IsTwoPlayerGame();
    const bool sideOne = twoPlayer && LocalSide() == 1;
    const i32 c = r.characterNumber;

    // The man himself: his file, his rank and the promotion his deeds earn.
    SoldierRecord file;
    bool known = false;
    char name[32] = {};
    if (c < 0 || c > 47) {
        char line[80];
        std::snprintf(line, sizeof(line), "Award screen: soldier id %d out of range.", c);
        WriteLogLine("errorlog.txt", line);
    } else {
        // File numbers start at 1: character 0 reads soldier01.dat in single play and
        // netsold01.dat in a two-player game, or netsold25.dat when the local player is on side 1.
        std::snprintf(name, sizeof(name), twoPlayer ? "netsold%02i.dat" : "soldier%02i.dat",
                      sideOne ? c + 25 : c + 1);
        known = file.ReadFile(InfoBarPath(name, kPathData));
        if (!known) {
            char line[96];
            std::snprintf(line, sizeof(line), "Award screen: could not read soldier file %s.",
                          name);
            WriteLogLine("errorlog.txt", line);
        }
    }
    // The floor of zero serves the score medal only; the promotion value below uses the signed
    // score, so a negative one counts against the man.
    const i32 score = std::max<i32>(r.personalScore, 0);
    if (known) {
        // Summed in 64 bits so that extreme ratings in a file cannot overflow before the clamp.
        // The division drops the remainder: ratings of 20, 20 and 20 with a score of 37 give 60 +
        // 4 * 3 = 72.
        const i64 sum = static_cast<i64>(file.Rating(1)) + file.Rating(2) + file.Rating(5) +
                        4 * (r.personalScore / 10);
        const i32 v = static_cast<i32>(std::clamp<i64>(sum, INT32_MIN, INT32_MAX));
        const u32 fileRank = file.Rank();
        const bool onScale = fileRank >= kFirstInsigniaRank && fileRank <= kLastInsigniaRank;
        i32 rank = static_cast<i32>(fileRank);
        // A killed man keeps the rank of his file, and so does one whose rank has no insignia.
        if (onScale && r.fate != SoldierFate::kKilled) {
            rank = Promote(rank, v);
        }
        promoted[row] = onScale && rank != static_cast<i32>(fileRank);
        std::string text;
        // A rank of 65536 or more gets no title, only the name. Otherwise the title is looked up
        // by the new rank, so a promoted man is already listed under it.
        if (fileRank < 0x10000) {
            text = LoadTextEntry("text\\ranks.trc", rank + (sideOne ? 55 : 28)).Text();
            text += " ";
        }
        text += file.LastName() + ", " + file.FirstName();
        const std::string initial = file.MiddleInitial();
        if (!initial.empty()) {
            text += " " + initial + ".";
        }
        nameLine[row] = text.c_str();
        if (onScale) {
            // Frame 0 of the pack is rank 2, hence the subtraction. LoadOne leaves that single
            // picture at index 0 of the set.
            insignia[row].LoadOne(InfoBarPath("usranks.gpk", kPathStills),
                                  static_cast<u32>(rank - kFirstInsigniaRank));
            Sprite* badge = insignia[row].GetSprite(0);
            PlaceSprite(badge, surface, at.insignia);
            if (promoted[row] && badge) {
                promotionMark[row].SetImage(arrows.GetGef(4));
                // The mark starts at the badge's right edge, so it follows the width of each
                // insignia.
                PlaceSprite(&promotionMark[row], surface,
                            POINT{badge->GetX() + badge->GetWidth(), at.insignia.y});
            }
        }
        // Portrait frames advance by three for each man: character 5 uses frame 15, and on side 1
        // character 0 starts at frame 72.
        portrait[row].LoadOne(
            InfoBarPath(twoPlayer ? "netportr.gpk" : "portraits.gpk", kPathStills),
            static_cast<u32>((sideOne ? c + 24 : c) * 3));
        PlaceSprite(portrait[row].GetSprite(0), surface, at.portrait);
    }

    // Medals: the wound medal first in place; a score medal beside it.
    if (r.woundedFlag) {
        woundMedal[row].SetImage(medals.GetGef(0));
        PlaceSprite(&woundMedal[row], surface, at.medalA);
    }
    if (const i32 medal = ScoreMedalFrame(score); medal > 0) {
        scoreMedal[row].SetImage(medals.GetGef(medal));
        PlaceSprite(&scoreMedal[row], surface, r.woundedFlag ? at.medalB : at.medalA);
    }

    // Tallies: the vehicles; then the kills by tens while more than ten remain, and the rest one
    // by one, a little lower, on from where the tens stopped.
    for (i32 i = 0; i < std::max<i32>(r.vehicleKills, 0); ++i) {
        AddKillIcon(4, at.firstVehicle.x + i * kVehicleSpacing, at.firstVehicle.y);
    }
    i32 remaining = std::max<i32>(r.kills, 0);
    i32 x = at.firstKill.x;
    // 23 kills give two ten icons and three singles starting 54 pixels along. Exactly 10 kills are
    // drawn as ten singles, since the loop needs more than ten.
    while (remaining > 10) {
        AddKillIcon(0, x, at.firstKill.y);
        x += kTenSpacing;
        remaining -= 10;
    }
    for (i32 i = 0; i < remaining; ++i) {
        AddKillIcon(1, x + i * kSingleSpacing, at.firstKill.y + kSingleDrop);
    }

    statusLine1[row] = labels[0];
    statusLine1[row] += ": ";
    // Labels 2 to 4 name the landing results and those from 5 on the fates. A value above its
    // limit leaves just the heading, which keeps the index inside the table.
    if (r.landingResult <= 2) {
        statusLine1[row] += labels[2 + r.landingResult];
    }
    statusLine2[row] = labels[1];
    statusLine2[row] += ": ";
    if (r.fate <= SoldierFate::kLanded) {
        statusLine2[row] += labels[5 + r.fate];
    }
}

// Does nothing on the last page; otherwise the rows are rebuilt at once, so the next frame already
// shows the new men.
void AwardScreen::NextPage() {
    if (page < kLastPage) {
        ++page;
        BuildPage();
    }
}

void AwardScreen::PrevPage() {
    if (page > 0) {
        --page;
        BuildPage();
    }
}

// The form is drawn first, as everything else lies on top of its background. A lit arrow needs
// both the hover and a page to turn to; on the first or last page the disabled arrow takes its
// place.
void AwardScreen::DrawPictures() {
    Draw();
    auto draw = [](Sprite* sprite) {
        if (sprite) {
            sprite->Draw();
        }
    };
    if (hover == kHoverPrevious && page > 0) {
        draw(arrows.GetSprite(0));
    }
    if (hover == kHoverNext && page < kLastPage) {
        draw(arrows.GetSprite(2));
    }
    if (hover == kHoverExit) {
        draw(exitLit.GetSprite(0));
    }
    if (page == 0) {
        draw(arrows.GetSprite(1));
    }
    if (page == kLastPage) {
        draw(arrows.GetSprite(3));
    }
    for (i32 row = 0; row < kRows; ++row) {
        draw(portrait[row].GetSprite(0));
        draw(insignia[row].GetSprite(0));
        if (promoted[row]) {
            draw(&promotionMark[row]);
        }
        draw(&woundMedal[row]);
        draw(&scoreMedal[row]);
    }
    draw(banners.GetSprite(page));
    for (Sprite* icon : killIcons) {
        icon->Draw();
    }
}

void AwardScreen::DrawTexts() {
    GGraphPrimitive* target = surface;
    target->SetColorRgb(220, 220, 220);
    const RectRegion* hovered = hover == kHoverPrevious ? &previousButton
                                : hover == kHoverNext   ? &nextButton
                                : hover == kHoverExit   ? &exitButton
                                                        : nullptr;
    if (hovered) {
        const String& hint = hover == kHoverPrevious ? previousHint
                             : hover == kHoverNext   ? nextHint
                                                     : exitHint;
        target->DrawText(BarFont(kFontArialFace, 0, 1), hovered->left, hovered->bottom, hint.Text(),
                         0);
    }
    for (i32 row = 0; row < kRows; ++row) {
        const RowPlaces& at = kRowPlaces[row];
        const Sprite* badge = insignia[row].GetSprite(0);
        // Without a badge the name starts from the insignia's place, so the row stays in line.
        const i32 badgeRight = badge ? badge->GetX() + badge->GetWidth() : at.insignia.x;
        // A name too long for the room before the row's medals (or the panel's edge) is written
        // smaller, and cut there should it still not fit, rather than run under them.
        const i32 nameX = badgeRight + (promoted[row] ? 20 : 5);
        i32 nameEnd = kNameRight;
        // A medal without an image is not shown and takes no room. With one medal at x 428 the
        // name must end at 424; with a second at 358 it must end at 354.
        for (const Sprite* medal : {&woundMedal[row], &scoreMedal[row]}) {
            if (medal->image && medal->GetX() - kNameGap < nameEnd) {
                nameEnd = medal->GetX() - kNameGap;
            }
        }
        GFont* nameFont = BarFont(kFontCourierNew, 2, 0);
        i32 nameY = at.insignia.y + 5;
        const char* name = nameLine[row].Text();
        // The width is measured in the larger font; the smaller one is set two pixels lower.
        if (nameX + MeasureUiText(nameFont, name, nameLine[row].Length()).cx > nameEnd) {
            nameFont = BarFont(kFontCourierNew, 1, 0);
            nameY += 2;
        }
        target->DrawTextClipped(nameFont, nameX, nameEnd, nameY, name);
        target->DrawText(BarFont(kFontCourierNew, 1, 0), at.status.x, at.status.y,
                         statusLine1[row].Text(), 0);
        target->DrawText(BarFont(kFontCourierNew, 1, 0), at.status.x, at.status.y + 20,
                         statusLine2[row].Text(), 0);
    }
}

// This screen is popped before the main menu is pushed, so the menu takes its place on the stack.
// The form itself is not deleted here, as its own handlers call this; setting done lets
// RunAwardScreen do that once the event has returned.
void LeaveAwardScreen() {
    PopScreen();
    if (!IsTwoPlayerGame()) {
        PushScreen(RunMainMenu);
    }
    if (awardScreen) {
        awardScreen->done = 1;
    }
}

int AwardScreen::KeyUp(Control*, u32 wParam, i32, u32) {
    if (!awardScreen) {
        return 0;
    }
    if (wParam == VK_ESCAPE) {
        LeaveAwardScreen();
    } else if (wParam == VK_SNAPSHOT) {
        TakeScreenshot(awardScreen->surface);
    }
    return 0;
}

// A move that reaches the form rather than one of its buttons ends the hover, which removes the
// lit picture and the hint.
int AwardScreen::FormMouseMove(Control*, u32, i32, u32) {
    if (awardScreen) {
        awardScreen->hover = kHoverNone;
    }
    return 0;
}

int AwardScreen::ExitMouseMove(Control*, u32, i32, u32) {
    if (awardScreen) {
        awardScreen->hover = kHoverExit;
    }
    return 0;
}

int AwardScreen::PreviousMouseMove(Control*, u32, i32, u32) {
    if (awardScreen) {
        awardScreen->hover = kHoverPrevious;
    }
    return 0;
}

int AwardScreen::NextMouseMove(Control*, u32, i32, u32) {
    if (awardScreen) {
        awardScreen->hover = kHoverNext;
    }
    return 0;
}

int AwardScreen::ExitButtonUp(Control*, u32, i32, u32) {
    if (awardScreen) {
        LeaveAwardScreen();
    }
    return 0;
}

int AwardScreen::PreviousButtonUp(Control*, u32, i32, u32) {
    if (awardScreen) {
        awardScreen->PrevPage();
    }
    return 0;
}

int AwardScreen::NextButtonUp(Control*, u32, i32, u32) {
    if (awardScreen) {
        awardScreen->NextPage();
    }
    return 0;
}

// The global is assigned only after the constructor returns, so a handler called during
// construction finds null and does nothing.
void RunAwardScreen() {
    WriteLogLine("eventlog.txt", "RunAwardScreen");
    EnterTrueColour();
    awardScreen = new AwardScreen();
    AwardScreen* screen = awardScreen;
    screen->Activate();
    ShowDefaultPointerOn(screen->surface);
    while (!screen->done) {
        // Drawing is skipped while the program is inactive or the surface has no width, but events
        // are still handled, so the loop can notice both a return and the exit.
        if (mainSystem.active && screen->surface->width > 0) {
            screen->surface->Lock();
            screen->DrawPictures();
            screen->surface->Unlock();
            screen->DrawTexts();
            FlipWithPointer(screen->surface);
        }
        mainSystem.DoEvent();
    }
    screen->Deactivate();
    // Cleared before the form is deleted, so that input is not sent to a dead control.
    inputState.activeControl = nullptr;
    delete screen;
    awardScreen = nullptr;
    // The operation is over: its records and their files go.
    delete saveGame;
    // Reset as well as deleted, because other screens test this pointer to learn whether a
    // campaign exists.
    saveGame = nullptr;
    delete currentMission;
    currentMission = nullptr;
    DeleteFileA(Mission::kFileName);
    DeleteFileA(Campaign::kFileName);
}
