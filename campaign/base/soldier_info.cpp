/*
 * Shows the file of the man at barracksSelectedPlace and lets the player move him in or out of the
 * stick. RunSoldierInfo builds the controls, then draws a frame and handles events in turn until a
 * handler sets barracksDone, and finally frees what was built. Handlers and drawing meet in shared
 * globals: rosterHover picks the hint and the lit exit sprite, and the slot's status picks the
 * choose sprite. The form and two of the sprite sets live in barracks globals, which Build
 * overwrites without freeing, so they must hold nothing on entry.
 */
#include "campaign/base/soldier_info.h"

#include "campaign/base/barracks.h"
#include "campaign/base/base_common.h"
#include "campaign/base/soldier_file.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/app/sound.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/form.h"
#include "engine/ui/memo.h"
#include "engine/util/log.h"
#include "model/objects/attributes.h"
#include "model/objects/soldier_record.h"
#include "model/scenario/mission.h"
#include "tactical/info_bar.h"
#include "tactical/info_bar_common.h"

GSpriteComponents* soldierInfoPortrait = nullptr;
SoldierRecord soldierInfoRecord;
Attributes soldierInfoAttributes;
GMemo* soldierInfoCaptions = nullptr;
String soldierInfoRank;
GLabel* soldierInfoStory = nullptr;
RectRegion* soldierInfoButtons = nullptr;

namespace {

// Index 0 is exit and 1 is choose. The handlers in Build, the values of rosterHover and
// soldierInfoHints use the same numbering, so a change of order has to be made in all of them.
constexpr RECT kInfoButtons[2] = {{15, 180, 49, 215}, {60, 180, 93, 215}};
String soldierInfoHints[2];
DigSound soldierInfoSound;

// With -1 neither button counts as hovered: the exit sprite goes back to its plain form and no
// hint is drawn.
int InfoFormMove(Control*, u32, i32, u32) {
    rosterHover = -1;
    return 0;
}

int InfoFormKeyUp(Control*, u32 key, i32, u32) {
    return SoldierInfo::OnKey(key);
}

// Both steps are needed: barracksDone ends the loop in RunSoldierInfo, and PopScreen takes the
// screen off the stack. Escape in OnKey does the same.
int ExitUp(Control*, u32, i32, u32) {
    barracksDone = 1;
    PopScreen();
    return 0;
}

int ExitMove(Control*, u32, i32, u32) {
    rosterHover = 0;
    return 0;
}

int ChooseMove(Control*, u32, i32, u32) {
    rosterHover = 1;
    return 0;
}

// A missing mission or a selection outside the roster reads as an empty place, so the drawing code
// can call this on every frame without its own checks.
i32 PlaceStatus() {
    const Mission* mission = currentMission;
    if (!mission || barracksSelectedPlace < 0 || barracksSelectedPlace >= kRosterPlaces) {
        return kPlaceEmpty;
    }
    return mission->slots[barracksSelectedPlace].slotStatus;
}

} // namespace

namespace SoldierInfo {

// Build puts sprites 3, 4 and 5 on the same spot, and only the one returned here is drawn. 4
// stands for every status that is neither chosen nor available.
i32 ChooseSprite(i32 status) {
    return status == kPlaceChosen ? 3 : status == kPlaceAvailable ? 5 : 4;
}

// Fills out with the text and position of each value and returns how many there are. It always
// writes 21 rows, so out needs room for at least that many. The rank and the fallback texts come
// from globals that Build loads, so Build has to run first.
i32 Rows(const SoldierRecord& record, const Attributes& a, Row* out) {
    i32 n = 0;
    auto add = [&](i32 x, i32 y, std::string text) { out[n++] = Row{x, y, std::move(text)}; };
    // The record hands out unsigned words. The cast makes a stored 0xFFFFFFFF print as -1.
    auto i32At = [&](u32 offset) { return std::to_string(static_cast<i32>(record.U32At(offset))); };
    add(340, 20, record.ShortText());
    add(340, 34, record.Text());
    add(340, 48, i32At(SoldierRecord::kNumber1));
    add(340, 62, i32At(SoldierRecord::kNumber2));
    add(340, 76, i32At(SoldierRecord::kNumber3));
    add(340, 90, soldierInfoRank.Text());
    add(340, 104, i32At(SoldierRecord::kNumber4));
    // The file's own ratings, in the order 1, 2, 5, 4, 3.
    const u32 order[5] = {0, 1, 4, 3, 2};
    for (i32 row = 0; row < 5; ++row) {
        // The ratings lie four bytes apart in the record. Row 2, for example, takes order[2] = 4,
        // so it reads 16 bytes past kRating1 and is drawn at y 48.
        add(180, 20 + 14 * row, i32At(SoldierRecord::kRating1 + 4 * order[row]));
    }
    // What follows from the ratings as the game uses them (difficulty and limits applied).
    const i32 r1 = a.rating1, r2 = a.rating2, r3 = a.rating3, r4 = a.rating4, r5 = a.rating5;
    // Whole-number arithmetic: with r1 = 60, r3 = 40 and r4 = 50 the sum is 100 + 40 + 30 = 170,
    // the shift by 4 gives 10, and 24 is shown.
    add(180, 104, std::to_string(((2 * r4 + r3 + r1 / 2) >> 4) + 14));
    add(180, 118, std::to_string(a.GetTurnOrderRating()));
    add(180, 132, std::to_string(a.GetStressFactor()));
    add(180, 146, std::to_string(r2 + r1 + r5));
    add(180, 160, std::to_string(r3 + r5));
    add(180, 188, std::to_string(a.GetShootingSkill() / 10));
    add(180, 202, std::to_string(a.GetThrowingSkill() / 5));
    const u32 skills = record.U32At(SoldierRecord::kSkills);
    std::string skillText;
    // Each set bit adds its own tag, so 0x28 (bits 3 and 5) gives "BZ EX ". With none of the three
    // set, the general text in soldierInfoTexts[0] is shown instead.
    skillText += (skills & (1u << 3)) ? "BZ " : "";
    skillText += (skills & (1u << 4)) ? "MG " : "";
    skillText += (skills & (1u << 5)) ? "EX " : "";
    add(180, 216, skillText.empty() ? soldierInfoTexts[0].Text() : skillText);
    const u32 languages = record.U32At(SoldierRecord::kSpecialFlags);
    std::string languageText;
    // Bit n takes the text at n + 1, as Build loads the language names from index 1 on. A value of
    // 6 lists both names with a comma between them; bit 0 adds nothing to the line.
    if (languages & (1u << 1)) {
        languageText = soldierInfoTexts[2].Text();
    }
    if (languages & (1u << 2)) {
        if (!languageText.empty()) {
            languageText += ", ";
        }
        languageText += soldierInfoTexts[3].Text();
    }
    add(180, 230, languageText.empty() ? soldierInfoTexts[0].Text() : languageText);
    return n;
}

// Moves the selected man between available and chosen. A man with any other status, or an
// available one when the stick is full, stays as he is. Choosing hands out no kit, while releasing
// returns all that can be removed from his kit to the company stock.
int ToggleChosen(Control*, u32, i32, u32) {
    Mission* mission = currentMission;
    const i32 place = barracksSelectedPlace;
    if (!mission || place < 0 || place >= kRosterPlaces) {
        return 0;
    }
    SoldierSlot& slot = mission->slots[place];
    // The statuses decide the count, whatever the stored count says.
    const i32 chosen = CountChosenPlaces();
    if (slot.slotStatus == kPlaceAvailable && chosen < kStickSize) {
        slot.slotStatus = kPlaceChosen;
        mission->chosenCount = static_cast<u8>(chosen + 1);
    } else if (slot.slotStatus == kPlaceChosen && chosen > 0) {
        slot.slotStatus = kPlaceAvailable;
        // Chosen again later he takes a seat afresh.
        slot.seat = -1;
        mission->chosenCount = static_cast<u8>(chosen - 1);
        Inventory& kit = slot.kit;
        Inventory& stock = mission->companyStock;
        for (i32 k = 0; k < kWeaponKinds; ++k) {
            const i32 weapons = kit.weaponCount[k];
            // The amount is copied first because the removal changes the kit's own count. The
            // stock is credited only when the removal answers 0, so a refused removal leaves the
            // items with the man and doesn't duplicate them.
            if (weapons > 0 && kit.RemoveWeapon(k, weapons) == 0) {
                stock.AddWeapon(k, weapons);
            }
            const i32 clips = kit.clipCount[k];
            if (clips > 0 && kit.RemoveClips(k, clips) == 0) {
                stock.AddClips(k, clips);
            }
        }
        for (i32 k = 0; k < kEquipmentKinds; ++k) {
            const i32 items = kit.equipmentCount[k];
            if (items > 0 && kit.RemoveEquipment(k, items) == 0) {
                stock.AddEquipment(k, items);
            }
        }
    }
    // Runs after every click on a valid place, even one that changed nothing.
    StoreStick();
    return 0;
}

// Called when a key is released. A key taken as a screenshot goes no further; letting go of left
// or right clears the held arrow, and keys without a case here are passed to the barracks' typing
// handler.
int OnKey(u32 key) {
    if (barracksForm && ScreenshotKey(key, barracksForm->surface)) {
        return 0;
    }
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        barracksHeldArrow = 0;
        break;
    case VK_ESCAPE:
        barracksDone = 1;
        PopScreen();
        break;
    default:
        Barracks::TypeKey(key);
        break;
    }
    return 0;
}

void Build() {
    // Both lists are emptied first, so that controls registered by an earlier screen don't remain
    // beside the new ones.
    controlList.Clear();
    eventHandlers.Clear();
    GGraphPrimitive* surface = BaseScreenSurface();
    soldierInfoButtons = new RectRegion[2];
    for (i32 i = 0; i < 2; ++i) {
        RectRegion& button = soldierInfoButtons[i];
        controlList.Add(&button);
        button.SetSurface(surface);
        button.SetRect(kInfoButtons[i]);
        button.SetHandler(WM_LBUTTONUP, i == 0 ? ExitUp : ToggleChosen);
        button.SetHandler(WM_MOUSEMOVE, i == 0 ? ExitMove : ChooseMove);
    }
    barracksForm = new GForm();
    barracksForm->SetSurface(surface);
    barracksForm->SetRect(0, 0, 639, 479);
    // The picture is three screens wide, 1920 pixels against 640. The view origin is taken from
    // barracksOrigin, so the page opens at the barracks' scroll position.
    barracksForm->SetImageRect(0, 0, 1919, 479);
    barracksForm->SetViewOrigin(barracksOrigin[0], barracksOrigin[1]);
    barracksForm->LoadBackground(BaseStill(barracksMode == 0 ? "barrackd.gef" : "barrxfcd.gef"));
    barracksForm->SetHandler(WM_KEYUP, InfoFormKeyUp);
    barracksForm->SetHandler(WM_MOUSEMOVE, InfoFormMove);
    controlList.Add(barracksForm);

    const i32 place = barracksSelectedPlace;
    soldierInfoPortrait = new GSpriteComponents();
    // The portrait number is three times the place: place 4 asks for 12.
    soldierInfoPortrait->LoadOne(BaseStill("portraits.gpk"), static_cast<u32>(place * 3));
    soldierInfoPortrait->SetSurface(surface);
    barracksComp = new GSpriteComponents();
    barracksComp->Load(BaseStill("comp.gpk"));
    barracksComp->SetSurface(surface);
    barracksIcons = new GSpriteComponents();
    barracksIcons->Load(BaseStill("barcomp.gpk"));
    barracksIcons->SetSurface(surface);
    PlaceSetSprite(barracksIcons, 2, 15, 20);
    PlaceSetSprite(soldierInfoPortrait, 0, 20, 25);
    // Exit sprites 3 and 4 share one position, since the frame draws 4 while the pointer is over
    // the button and 3 otherwise.
    PlaceSetSprite(barracksComp, 3, 15, 180);
    PlaceSetSprite(barracksComp, 4, 15, 180);
    for (i32 i = 3; i <= 5; ++i) {
        PlaceSetSprite(barracksIcons, i, 60, 180);
    }

    // A file that cannot be read shows zeros and empty texts.
    ReadPlaceSoldierFile(place, soldierInfoRecord, "Soldier information");
    soldierInfoAttributes = Attributes();
    // Has to follow the file read, as the attributes are worked out from the record. The reset
    // before it drops the values of the man shown last.
    soldierInfoAttributes.InitFromSoldierRecord(soldierInfoRecord);
    soldierInfoCaptions = new GMemo();
    soldierInfoCaptions->SetSurface(surface);
    soldierInfoCaptions->SetFont(BarFont(kFontCourierNew, 1, 1));
    soldierInfoCaptions->SetRect(145, 20, 630, 380);
    soldierInfoCaptions->SetText(LoadTextEntry("text\\sldrinfo.trc", 0));
    soldierInfoCaptions->Paginate();
    soldierInfoCaptions->currentPage = 0;
    soldierInfoTexts[0] = LoadTextEntry("text\\sldrinfo.trc", 1);
    LoadTextEntries("text\\language.trc", &soldierInfoTexts[1], 3, 0);
    soldierInfoRank = LoadTextEntry("text\\ranks.trc", static_cast<i32>(soldierInfoRecord.Rank()));
    soldierInfoStory = new GLabel();
    soldierInfoStory->SetSurface(surface);
    soldierInfoStory->SetFont(BarFont(kFontCourierNew, 1, 0));
    soldierInfoStory->SetRect(270, 132, 630, 300);
    soldierInfoStory->SetText(soldierInfoRecord.Biography().c_str());
    soldierInfoHints[0] = LoadTextEntry("text\\hint.trc", 0);
    soldierInfoHints[1] = LoadTextEntry("text\\hint.trc", 19);
}

// Frees what Build allocated and nulls each pointer. OnKey tests barracksForm before using its
// surface, so that pointer must not keep its old value.
void Cleanup() {
    delete barracksForm;
    barracksForm = nullptr;
    delete soldierInfoCaptions;
    soldierInfoCaptions = nullptr;
    delete barracksComp;
    barracksComp = nullptr;
    delete barracksIcons;
    barracksIcons = nullptr;
    delete soldierInfoPortrait;
    soldierInfoPortrait = nullptr;
    delete soldierInfoStory;
    soldierInfoStory = nullptr;
    delete[] soldierInfoButtons;
    soldierInfoButtons = nullptr;
    dws_DDiscard(&soldierInfoSound.playRecord);
    soldierInfoSound.Free();
}

} // namespace SoldierInfo

void RunSoldierInfo() {
    WriteLogLine("eventlog.txt", "RunSoldierInfo");
    SoldierInfo::Build();
    // An earlier exit leaves this at 1, which would end the loop before its first frame.
    barracksDone = 0;
    GGraphPrimitive* surface = barracksForm->surface;
    ShowDefaultPointerOn(surface);
    GFont* values = BarFont(kFontCourierNew, 1, 0);
    SoldierInfo::Row rows[32];
    while (!barracksDone) {
        // Drawing is skipped while the program is inactive or the surface has no width, but
        // DoEvent below still runs, so messages are handled and the screen can be left.
        if (mainSystem.active && surface->width > 0) {
            surface->Lock();
            barracksForm->Draw();
            DrawSetSprite(barracksIcons, 2);
            DrawSetSprite(soldierInfoPortrait, 0);
            // The status is read afresh each frame, so a click in ToggleChosen shows in the next
            // one.
            DrawSetSprite(barracksIcons, SoldierInfo::ChooseSprite(PlaceStatus()));
            DrawSetSprite(barracksComp, rosterHover == 0 ? 4 : 3);
            // The form and sprites are drawn under the lock; the texts and the flip come after it
            // is released.
            surface->Unlock();
            surface->SetColorRgb(240, 240, 240);
            const std::string name = soldierInfoRecord.LastName() + ", " +
                                     soldierInfoRecord.FirstName() + " " +
                                     soldierInfoRecord.MiddleInitial();
            surface->DrawText(PanoramaLabelFont(0), 15, 0, name.c_str(), 0);
            soldierInfoCaptions->Draw();
            surface->SetColorRgb(230, 255, 60);
            const i32 n = SoldierInfo::Rows(soldierInfoRecord, soldierInfoAttributes, rows);
            for (i32 i = 0; i < n; ++i) {
                surface->DrawText(values, rows[i].x, rows[i].y, rows[i].text.c_str(), 0);
            }
            soldierInfoStory->Draw();
            surface->SetColorRgb(240, 240, 240);
            // The test guards the two arrays indexed below, as rosterHover is -1 when no button is
            // hovered. The hint starts at the button's lower left corner, for choose at 60, 215.
            if (rosterHover == 0 || rosterHover == 1) {
                const RECT& button = kInfoButtons[rosterHover];
                surface->DrawText(BarFont(kFontArialFace, 1, 0), button.left, button.bottom,
                                  soldierInfoHints[rosterHover].Text(), 0);
            }
            FlipWithPointer(surface);
        }
        mainSystem.DoEvent();
    }
    SoldierInfo::Cleanup();
}
