// The drop flight's runner, its clips and its summary screen.
#include "campaign/base/inflight.h"

#include "campaign/base/soldier_file.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/app/video.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/form.h"
#include "engine/ui/regions.h"
#include "engine/util/log.h"
#include "model/objects/soldier_record.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "tactical/info_bar_common.h"
#include "tactical/world.h"

#include <cstring>
#include <string>

// Typed on the summary screen: entry 0 runs the flight again, entry 1 lands the whole stick
// unharmed and starts the mission.
String inflightCodes[2];

// When set, it is called in place of the Video playback and gets an empty string, not null, for a
// missing caption.
void (*inflightMoviePlayer)(const char* clip, const char* caption, i32 x, i32 y) = nullptr;

namespace {

// The text file's entries in order: 0 to 14 are captions, 15 to 25 summary texts and 26 the
// suffix, 27 in all.
constexpr i32 kCaptionEntries = 15;
constexpr i32 kSummaryTextFirst = 15;
constexpr i32 kSummaryTexts = 11;
constexpr i32 kJumpSuffix = 26;
constexpr i32 kInflightEntries = 27;
constexpr u32 kLineLimit = 79;
// The terminator comes on top of this, so inflight.typed must hold at least 25 characters.
constexpr u32 kTypedLimit = 24;

constexpr RECT kContinue = {548, 423, 632, 468};
constexpr RECT kBagBoxes[2] = {{114, 11, 164, 61}, {323, 11, 373, 61}};
constexpr i32 kColumnLeft[3] = {10, 220, 430};
constexpr i32 kColumnRight[3] = {59, 269, 480};
constexpr i32 kRowTop[6] = {72, 130, 188, 246, 304, 362};
constexpr i32 kRowBottom[6] = {122, 181, 239, 297, 355, 413};

String captions[kCaptionEntries];
String summaryTexts[kSummaryTexts];
String jumpSuffix;
String continueHint;

GForm* summaryForm = nullptr;
RectRegion* continueButton = nullptr;
GSpriteComponents* bagSprites = nullptr;
GSpriteComponents* buttonSprites[2] = {}; // frames 5 and 6 of "comp.gpk"
GSpriteComponents* portraits[kStickSize] = {};

// Positions run down a column before moving right: position 8 is column 1, row 2, giving the box
// 220, 188, 269, 239. The tables cover positions 0 to 17.
RECT BoxOf(i32 position) {
    const i32 column = position / 6;
    const i32 row = position % 6;
    return RECT{kColumnLeft[column], kRowTop[row], kColumnRight[column], kRowBottom[row]};
}

// An entry out of range gives an empty caption, which is how the opening clip, passed -1, plays
// without text.
const char* Caption(i32 entry) {
    return entry >= 0 && entry < kCaptionEntries ? captions[entry].Text() : "";
}

void Play(const char* clip, i32 caption, i32 x = 0, i32 y = 60) {
    PlayInflightMovie(clip, Caption(caption), x, y);
}

// Esc or Space on release: every clip left is skipped.
int FlightKeyUp(u32 wParam, i32) {
    if (wParam == VK_ESCAPE || wParam == VK_SPACE) {
        // Playback notices the flag after the event is handled, and later calls to
        // PlayInflightMovie return at once.
        inflight.skip = 1;
    }
    return 0;
}

// Typed characters do nothing during the clips; the summary screen installs InflightTypedTextKey
// for the same message.
int FlightChar(u32, i32) {
    return 0;
}

// Skips all the remaining clips, not just the one playing, because the flag is not reset between
// clips.
int ClipClick(u32, i32) {
    inflight.skip = 1;
    return 0;
}

// Clears just the page being drawn on; to clear both, the caller flips and calls it again.
void ClearPages16() {
    screen16.SetClearColor(0, 0, 0);
    screen16.Lock();
    screen16.Clear();
    screen16.Unlock();
}

// The summary line of the man at roster place `place`: rank, a space and last name.
String SummaryLine(i32 place) {
    SoldierRecord record;
    if (!ReadPlaceSoldierFile(place, record, "Drop flight")) {
        return String();
    }
    // A rank past the pack has an empty name.
    String rank;
    // Rank names start at entry 28, so rank 3 reads entry 31. The sum is made in 64 bits and
    // limited so that the cast to i32 cannot turn negative.
    const u64 entry = static_cast<u64>(record.Rank()) + 28;
    if (entry <= 0x7FFFFFFFu) {
        rank = LoadTextEntry("text\\ranks.trc", static_cast<i32>(entry));
    }
    std::string line = rank.Text();
    line += " ";
    line += record.LastName();
    if (line.size() > kLineLimit) {
        line.resize(kLineLimit);
    }
    return String(line.c_str());
}

// Leaves the flight for the mission on the landing map.
void LeaveToMission() {
    // The flight is popped before the mission is pushed, so the mission takes its place on the
    // stack. Callers test inflight.done first, which makes this run once per flight.
    inflight.done = 1;
    missionKind = 1;
    PopScreen();
    PushScreen(RunTacticalMission);
}

int SummaryKeyUp(Control* control, u32 wParam, i32, u32) {
    if (ScreenshotKey(wParam, control ? control->surface : nullptr)) {
        return 0;
    }
    if (wParam == VK_ESCAPE && !inflight.done) {
        LeaveToMission();
    }
    return 0;
}

int SummaryMouseMove(Control*, u32, i32, u32) {
    inflight.hover = 0;
    return 0;
}

int ContinueMouseMove(Control*, u32, i32, u32) {
    inflight.hover = 1;
    return 0;
}

int ContinueClick(Control*, u32, i32, u32) {
    if (!inflight.done) {
        LeaveToMission();
    }
    return 0;
}

// The colour of a summary text by the man's second jump code.
void SetTextColour(GGraphPrimitive* screen, i32 b) {
    // Equipment bags use these colours too, passing 3 for the default blue or 2 for purple.
    switch (b) {
    case 0:
    case 1:
        screen->SetColorRgb(255, 20, 20);
        break;
    case 10:
        screen->SetColorRgb(193, 129, 20);
        break;
    case 4:
    case 5:
    case 7:
        screen->SetColorRgb(235, 245, 92);
        break;
    case 2:
        screen->SetColorRgb(121, 0, 163);
        break;
    default:
        screen->SetColorRgb(0, 0, 210);
        break;
    }
}

// Code 3 shows entry 18 of the text file; a code outside the table shows nothing.
const char* SummaryText(i32 b) {
    return b >= 0 && b < kSummaryTexts ? summaryTexts[b].Text() : "";
}

// The room right of a box for its texts: up to the next column (or the screen's edge); a bag's
// up to the other bag, or the report's title.
RECT TextRoom(const RECT& box, i32 top) {
    // A first-column box ends at 59, so its text stops at 220 - 6 = 214; the last column runs to
    // 636. Bags are recognised by their top of 11, which no portrait row shares. The 4 pixels
    // added below stay short of the next row: 122 + 4 = 126 against 130.
    i32 right = 636;
    for (i32 left : kColumnLeft) {
        if (left > box.right) {
            right = left - 6;
            break;
        }
    }
    if (box.top == kBagBoxes[0].top) {
        right = box.left == kBagBoxes[0].left ? kBagBoxes[1].left - 6 : 520;
    }
    return RECT{box.right + 2, top, right, box.bottom + 4};
}

// The form is painted first and the sprites over it, inside the lock; text follows after the
// unlock. Positions without a chosen man have a null portrait and are passed over.
void DrawSummary() {
    GGraphPrimitive* screen = summaryForm->surface;
    screen->Lock();
    summaryForm->Draw();
    for (i32 bag = 0; bag < kSupplyBags; ++bag) {
        if (Sprite* sprite = bagSprites->GetSprite(bag)) {
            sprite->Draw();
        }
    }
    if (Sprite* sprite = buttonSprites[inflight.hover ? 1 : 0]->GetSprite(0)) {
        sprite->Draw();
    }
    for (GSpriteComponents* face : portraits) {
        if (face) {
            if (Sprite* sprite = face->GetSprite(0)) {
                sprite->Draw();
            }
        }
    }
    screen->Unlock();
    GFont* font = BarFont(kFontArialFace, 1, 0);
    const Mission* mission = currentMission;
    for (i32 i = 0; i < kStickSize; ++i) {
        const JumpCodes& code = inflight.codes[i];
        if (code.a < 0 && code.b < 0) {
            continue; // an empty jump position
        }
        const RECT box = BoxOf(i);
        screen->SetColorRgb(220, 220, 220);
        screen->DrawText(font, box.right + 2, box.top + 2, inflight.lines[i].Text(), 0);
        SetTextColour(screen, code.b);
        screen->DrawTextBox(font, TextRoom(box, box.top + 25), SummaryText(code.b), 0);
    }
    for (i32 bag = 0; bag < kSupplyBags && mission; ++bag) {
        const RECT& box = kBagBoxes[bag];
        std::string label = "EQUIPMENT BAG #" + std::to_string(bag + 1) + " ";
        screen->SetColorRgb(220, 220, 220);
        screen->DrawText(font, box.right + 2, box.top + 3, label.c_str(), 0);
        // The status picks the text directly, while the colour only tells a bag that lands with
        // the stick from the others.
        const i32 status = mission->bags[bag].bagStatus;
        SetTextColour(screen, status == kBagLandsWithStick ? 3 : 2);
        screen->DrawTextBox(font, TextRoom(box, box.top + 25), SummaryText(status), 0);
    }
    if (inflight.hover) {
        screen->SetColorRgb(220, 220, 220);
        screen->DrawText(BarFont(kFontArialFace, 0, 0), kContinue.left, kContinue.bottom + 1,
                         continueHint.Text(), 0);
    }
    FlipWithPointer(screen);
}

// The list is emptied before the controls it points to are deleted. Clearing the handlers takes
// InflightTypedTextKey out of use for the screen that follows.
void FreeSummary() {
    controlList.Clear();
    delete continueButton;
    continueButton = nullptr;
    delete summaryForm;
    summaryForm = nullptr;
    delete bagSprites;
    bagSprites = nullptr;
    for (GSpriteComponents*& set : buttonSprites) {
        delete set;
        set = nullptr;
    }
    for (GSpriteComponents*& face : portraits) {
        delete face;
        face = nullptr;
    }
    eventHandlers.Clear();
}

} // namespace

// Plays one clip to its end or until a skip. Once inflight.skip is set it does nothing, so callers
// can issue a whole sequence without testing the flag.
void PlayInflightMovie(const char* clip, const char* caption, i32 x, i32 y) {
    if (inflight.skip) {
        return;
    }
    if (inflightMoviePlayer) {
        inflightMoviePlayer(clip, caption ? caption : "", x, y);
        return;
    }
    Video video(x, y);
    video.Set16Bit(&screen16);
    if (video.Open(InfoBarPath(clip, kPathMovies)) != 0) {
        return; // the video layer has logged it; the flight goes on
    }
    eventHandlers.SetHandler(WM_LBUTTONUP, ClipClick);
    // Both pages cleared, each with the caption under the clip.
    for (i32 page = 0; page < 2; ++page) {
        ClearPages16();
        if (caption && *caption) {
            screen16.SetColorRgb(220, 220, 220);
            screen16.DrawText(BarFont(kFontArialFace, 2, 0), 320, 450, caption, 2);
        }
        screen16.Flip();
    }
    // A frame is shown when Wait returns 0 and the program is active, and a ShowFrame result of 2
    // ends the clip. Events are handled between frames, so a key or click can set the skip flag in
    // the middle of a clip.
    for (;;) {
        if (video.Wait() == 0 && mainSystem.active) {
            if (video.ShowFrame() == 2) {
                break;
            }
        }
        mainSystem.DoEvent();
        if (inflight.skip) {
            break;
        }
    }
    video.Close();
}

// Turns each man's codes into clips and stores his summary line. The loop runs in full even after
// a skip, because the summary screen still needs the lines.
void RunJumpNarrative() {
    Mission* mission = currentMission;
    if (!mission) {
        return;
    }
    ClearPages16();
    Play("SomWhere.smk", -1, 0, 0);
    if (inflight.flightKind == 1) {
        Play("planflak.smk", 0);
    } else {
        Play("plandvrt.smk", 1);
    }
    for (i32 i = 0; i < kStickSize; ++i) {
        const i32 place = mission->chosen[i];
        if (i >= mission->chosenCount || place < 0 || place >= kRosterPlaces) {
            continue;
        }
        const JumpCodes code = inflight.codes[i];
        inflight.lines[i] = SummaryLine(place);
        // The suffix goes onto a copy; the summary screen draws the stored line without it.
        String jumpCaption = inflight.lines[i];
        jumpCaption += jumpSuffix;
        // From the first 255 on, no man gets a jump clip. Take first codes 11, 255, 255 in flight
        // kind 0, with second codes above 0: the first man jumps, the second brings the explosion
        // at count 1, and the third raises the count to 2 and plays nothing.
        if (code.a == 255) {
            inflight.planeHitCount += 1;
        }
        if (code.a >= 0 && code.b >= 0 && code.b != 0 && inflight.planeHitCount < 1) {
            static const char* const kJumps[4] = {"jump1.smk", "jump2.smk", "jump3.smk",
                                                  "jump4.smk"};
            const i32 pick = static_cast<i32>(mainSystem.Random(4));
            PlayInflightMovie(kJumps[pick], jumpCaption.Text());
        }
        if (inflight.flightKind == 0 && inflight.planeHitCount == 1) {
            Play("planxpld.smk", 2);
        }
        // The first code selects the sequence; code 9 also needs a second code of 2 or 10. Codes
        // without a case, 255 among them, add no clip.
        switch (code.a) {
        case 6:
            Play("chutfal1.smk", 14);
            Play("chutfal2.smk", 14);
            Play("chutfal3.smk", 4);
            break;
        case 9:
            if (code.b == 2) {
                static const char* const kLost[3] = {"lostgrp2.smk", "lostgrp3.smk",
                                                     "lostgrp4.smk"};
                Play(kLost[mainSystem.Random(3)], 5);
            } else if (code.b == 10) {
                Play("lostgrp1.smk", 13);
            }
            break;
        case 11:
            Play("landsaf1.smk", 14);
            Play(mainSystem.Random(2) == 0 ? "landsaf2.smk" : "landsaf3.smk", 6);
            break;
        case 13:
            Play("landsaf1.smk", 14);
            Play(mainSystem.Random(2) == 0 ? "landinju.smk" : "landinju2.smk", 7);
            break;
        case 14:
            Play("landsaf1.smk", 14);
            Play("landtre1.smk", 14);
            Play("landtre2.smk", 8);
            break;
        case 16:
            Play("landsaf1.smk", 14);
            Play("takefire.smk", 9);
            break;
        case 17:
            Play("landsaf1.smk", 14);
            Play("takfrhit.smk", 10);
            break;
        case 18:
            Play("landsaf1.smk", 14);
            Play("retfire.smk", 11);
            break;
        case 19:
            Play("landsaf1.smk", 14);
            Play("shtgerm2.smk", 14);
            Play("shtgerm1.smk", 12);
            break;
        default:
            break;
        }
    }
}

// Edits the typed line and compares it with both codes after each key. The whole line has to
// match, so a wrong letter must be removed with Backspace first.
int InflightTypedTextKey(u32 character, i32) {
    if (inflight.done) {
        return 0;
    }
    const u32 length = static_cast<u32>(std::strlen(inflight.typed));
    if (character == VK_BACK) {
        if (length > 0) {
            inflight.typed[length - 1] = 0;
        }
    } else if (character >= 32 && character <= 127 && length < kTypedLimit) {
        inflight.typed[length] = static_cast<char>(character);
        inflight.typed[length + 1] = 0;
    }
    // An empty code never matches.
    if (!inflightCodes[0].IsEmpty() && inflightCodes[0] == inflight.typed) {
        // The flight is replaced on the stack by a new run of itself.
        inflight.skip = 0;
        inflight.done = 1;
        PopScreen();
        PushScreen(RunInflight);
    } else if (!inflightCodes[1].IsEmpty() && inflightCodes[1] == inflight.typed) {
        inflight.skip = 0;
        inflight.done = 1;
        Mission* mission = currentMission;
        for (i32 i = 0; i < kStickSize && mission; ++i) {
            const i32 place = mission->chosen[i];
            if (i >= mission->chosenCount || place < 0 || place >= kRosterPlaces) {
                continue;
            }
            // Roster slots are indexed by the man's place, but jump codes and campaign records by
            // jump position. If position 2 holds place 7, slot 7 changes along with code 2 and
            // record 2, whose characterNumber becomes 7.
            mission->slots[place].drop.outcome = LandingOutcome::kSafe;
            mission->slots[place].drop.flag = 0;
            inflight.codes[i] = JumpCodes{11, 3};
            if (saveGame) {
                // A fresh safe landing: no man it lands counts as killed.
                CampaignSoldierRecord& record = saveGame->soldiers[i];
                record.landingResult = 1;
                record.fate = 0;
                record.characterNumber = static_cast<i8>(place);
            }
        }
        missionKind = 1;
        PopScreen();
        PushScreen(RunTacticalMission);
    }
    return 0;
}

// Switches from the clips' 16-bit mode to true colour before creating anything that draws on the
// screen. Clearing the handlers drops the flight's skip keys and click. The loop ends when a
// handler sets inflight.done, and that handler has already changed the screen stack.
void RunInflightSummary() {
    GGraphPrimitive* screen = EnterTrueColour();
    controlList.Clear();
    eventHandlers.Clear();
    inflight.typed[0] = 0;
    inflight.hover = 0;
    summaryForm = new GForm();
    summaryForm->SetSurface(screen);
    summaryForm->SetRect(0, 0, 639, 479);
    summaryForm->SetImageRect(0, 0, 639, 479);
    summaryForm->SetViewOrigin(0, 0);
    summaryForm->LoadBackground(InfoBarPath("infsumry.gef", kPathStills));
    summaryForm->SetHandler(WM_KEYUP, SummaryKeyUp);
    summaryForm->SetHandler(WM_MOUSEMOVE, SummaryMouseMove);
    continueButton = new RectRegion();
    continueButton->SetSurface(screen);
    continueButton->SetRect(kContinue);
    continueButton->SetHandler(WM_MOUSEMOVE, ContinueMouseMove);
    continueButton->SetHandler(WM_LBUTTONUP, ContinueClick);
    summaryForm->AddControl(continueButton);
    controlList.Add(summaryForm);
    eventHandlers.SetHandler(WM_CHAR, InflightTypedTextKey);

    bagSprites = new GSpriteComponents();
    bagSprites->Load(InfoBarPath("bags.gpk", kPathStills));
    bagSprites->SetSurface(screen);
    for (i32 bag = 0; bag < kSupplyBags; ++bag) {
        if (Sprite* sprite = bagSprites->GetSprite(bag)) {
            sprite->SetX(kBagBoxes[bag].left);
            sprite->SetY(kBagBoxes[bag].top);
        }
    }
    for (i32 k = 0; k < 2; ++k) {
        buttonSprites[k] = new GSpriteComponents();
        // Each set is loaded with one frame, 5 or 6, so both are read back as sprite 0.
        buttonSprites[k]->LoadOne(InfoBarPath("comp.gpk", kPathStills), static_cast<u32>(5 + k));
        buttonSprites[k]->SetSurface(screen);
        if (Sprite* sprite = buttonSprites[k]->GetSprite(0)) {
            sprite->SetX(kContinue.left);
            sprite->SetY(kContinue.top);
        }
    }
    Mission* mission = currentMission;
    for (i32 i = 0; i < kStickSize && mission; ++i) {
        const i32 place = mission->chosen[i];
        if (i >= mission->chosenCount || place < 0 || place >= kRosterPlaces) {
            continue;
        }
        const RECT box = BoxOf(i);
        portraits[i] = new GSpriteComponents();
        // The frame number steps by 3 for each roster place and takes the third: place 4 loads
        // frame 14.
        portraits[i]->LoadOne(InfoBarPath("portraits.gpk", kPathStills),
                              static_cast<u32>(place * 3 + 2));
        portraits[i]->SetSurface(screen);
        if (Sprite* sprite = portraits[i]->GetSprite(0)) {
            sprite->SetX(box.left + 5);
            sprite->SetY(box.top + 1);
        }
    }
    ShowDefaultPointerOn(screen);
    // Drawn once before the pause so that the summary is already visible during it.
    if (mainSystem.active && screen->width > 0) {
        DrawSummary();
    }
    mainSystem.Wait(1150);
    // Undoes the ShowCursor(FALSE) in RunInflight. Windows keeps a count of these calls, so they
    // have to stay paired.
    ShowCursor(TRUE);
    while (!inflight.done) {
        if (mainSystem.active && screen->width > 0) {
            DrawSummary();
        }
        mainSystem.DoEvent();
    }
    FreeSummary();
}

// Reads the flight's texts into a temporary array and deals them out by the index constants, so
// summary text 0 is entry 15. It must run before the clips, which take their captions from here.
void LoadInflightTexts() {
    String all[kInflightEntries];
    LoadTextEntries("text\\inflight.trc", all, kInflightEntries, 0);
    for (i32 i = 0; i < kCaptionEntries; ++i) {
        captions[i] = all[i];
    }
    for (i32 i = 0; i < kSummaryTexts; ++i) {
        summaryTexts[i] = all[kSummaryTextFirst + i];
    }
    jumpSuffix = all[kJumpSuffix];
    LoadTextEntries("text\\quillmar.trc", inflightCodes, 2, 0);
    continueHint = LoadTextEntry("text\\hint.trc", 7);
}

// Runs the flight from the choice of landing map to the summary. With a Mission it does not pop
// itself: the summary's handlers replace it on the stack.
void RunInflight() {
    WriteLogLine("eventlog.txt", "RunInflight");
    Mission* mission = currentMission;
    if (!mission) {
        WriteLogLine("errorlog.txt", "Drop flight without a Mission: back to the screen below.");
        PopScreen();
        return;
    }
    // The texts and a fresh flight.
    LoadInflightTexts();
    // Drops everything left from an earlier flight; a done flag still set would end the summary
    // loop at once.
    inflight = InflightState{};

    // A new Campaign for the operation.
    delete saveGame;
    saveGame = new Campaign();
    saveGame->mapGrid = mission->mapGrid;
    saveGame->missionNumber = mission->missionNumber;
    saveGame->primaryMissionAct = static_cast<i8>(mission->missionNumber & 0xFF);

    eventHandlers.Clear();
    controlList.Clear();
    eventHandlers.SetHandler(WM_KEYUP, FlightKeyUp);
    eventHandlers.SetHandler(WM_CHAR, FlightChar);

    ChooseLandingMap();
    // The clips draw on screen16, so this mode must be set before RunJumpNarrative.
    SetDisplayMode16();
    ShowCursor(FALSE);

    // The order is fixed: the narrative reads the jump codes and stores the lines, and the summary
    // draws from both.
    SimulateJump();
    RunJumpNarrative();
    RunInflightSummary();
}
