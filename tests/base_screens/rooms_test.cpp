// The barracks, the soldier's file and the quartermaster in-process: the rooms' own origins, bunk
// to place, the label's colours, the roster's lines, completing the stick, the roster code, the
// choose button and the kit a released man hands back, a soldier file's values, missing and short
// files, and the quartermaster's moves, repeat, summary and requisition buttons.
#include "base_fixture.h"

#include "campaign/base/barracks.h"
#include "campaign/base/quartermaster.h"
#include "campaign/base/soldier_info.h"
#include "engine/display/graph_primitive.h"
#include "engine/ui/form.h"
#include "engine/ui/list_box.h"
#include "model/objects/attributes.h"
#include "model/objects/soldier_record.h"
#include "tactical/info_bar.h"
#include "tactical/info_bar_common.h"
#include "campaign/base/base_common.h"

#include <cstring>
#include <deque>
#include <fstream>
#include <string>

namespace {

using namespace basetest;

// The scripted draws, then 0, 1, 2 ... once they run out.
std::deque<u32> draws;
// Serves as randomSource while a case needs known picks. A scripted value is reduced modulo n, so
// 7 drawn from a range of 3 gives 1. The fallback counter is static and does not restart when the
// deque is refilled or cleared; later runs start wherever earlier ones left it.
u32 Scripted(u32 n) {
    static u32 next = 0;
    if (draws.empty()) {
        return next++ % n;
    }
    const u32 v = draws.front() % n;
    draws.pop_front();
    return v;
}

// Empties every place first, so the list given is the whole state of the stick. chosenCount, seats
// and kits are left as they were, which some cases use to show that the count is taken from the
// places themselves.
void SetStatuses(std::initializer_list<std::pair<i32, i32>> places) {
    for (SoldierSlot& slot : currentMission->slots) {
        slot.slotStatus = kPlaceEmpty;
    }
    for (const auto& [place, status] : places) {
        currentMission->slots[place].slotStatus = status;
    }
}

// Both ends are included. It counts the places themselves, so it can be held against the stored
// chosenCount.
i32 ChosenAmong(i32 first, i32 last) {
    i32 n = 0;
    for (i32 p = first; p <= last; ++p) {
        n += currentMission->slots[p].slotStatus == kPlaceChosen;
    }
    return n;
}

std::string Line(const GClipBoard* list, i32 i) {
    const String* line = list->GetLine(i);
    return line ? line->Text() : "<none>";
}

// A soldier file of the scratch directory's own "data" folder.
void WriteSoldierFile(i32 place, const std::string& bytes) {
    // Places count from 0 and the files from 1, in two digits: place 3 is data/soldier04.dat.
    char name[32];
    std::snprintf(name, sizeof name, "data/soldier%02d.dat", place + 1);
    frontendtest::WriteFile(name, bytes);
}

// The record starts as zeros at its full size. The texts are copied without their terminators and
// the zeros behind them end them, so each must be shorter than its field. Fields not named here
// read as zero or empty.
std::string RecordBytes(const char* last, const char* first, const char* initial, u32 rank) {
    std::string bytes(SoldierRecord::kSize, '\0');
    std::memcpy(&bytes[SoldierRecord::kLastName], last, std::strlen(last));
    std::memcpy(&bytes[SoldierRecord::kFirstName], first, std::strlen(first));
    std::memcpy(&bytes[SoldierRecord::kMiddleInitial], initial, std::strlen(initial));
    std::memcpy(&bytes[SoldierRecord::kRank], &rank, 4);
    return bytes;
}

// Overwrites four bytes in the machine's own byte order. The offset must leave four bytes inside
// the string, as nothing grows it.
void PutU32(std::string& bytes, u32 offset, u32 value) {
    std::memcpy(&bytes[offset], &value, 4);
}

// A room's view position outlives its form: it is still there after Cleanup, and SetMode brings it
// back into barracksOrigin. The two rooms are left at different places, officers at 600 and
// enlisted at 1280, so a shared origin would show up at once.
CASE(BaseRooms, EachRoomKeepsItsOwnOriginUntilANewCampaign) {
    Barracks::ResetGlobals();
    for (i32 mode : {0, 1}) {
        BarracksRoom::SetMode(mode);
        FE_CHECK(barracksOrigin[0] == 0);
    }
    BarracksRoom::SetMode(1);
    BarracksRoom::BuildOfficers();
    barracksForm->SetViewOrigin(600, 0);
    BarracksRoom::Cleanup();
    BarracksRoom::SetMode(0);
    FE_CHECK(barracksOrigin[0] == 0);
    BarracksRoom::BuildEnlisted();
    FE_CHECK(barracksForm->viewOrigin.x == 0);
    // The view is moved by the key this time, not by SetViewOrigin; the right end it reaches is
    // the 1280 checked below.
    KeyUp(VK_END);
    BarracksRoom::Cleanup();
    BarracksRoom::SetMode(1);
    FE_CHECK(barracksOrigin[0] == 600);
    BarracksRoom::SetMode(0);
    FE_CHECK(barracksOrigin[0] == 1280);
    // Both rooms now hold an origin other than zero, so a 0 for the officers can only come from
    // the reset.
    Barracks::ResetGlobals();
    BarracksRoom::SetMode(1);
    FE_CHECK(barracksOrigin[0] == 0);
}

CASE(BaseRooms, ABunkNamesItsPlaceInTheColourOfHisStatus) {
    // Place 20 is not listed and so stays empty, which gives the black label for bunk 2. Place 5
    // is for the officers' room further down.
    SetStatuses({{18, kPlaceChosen}, {19, kPlaceAvailable}, {5, kPlaceChosen}});
    BarracksRoom::SetMode(0);
    BarracksRoom::BuildEnlisted();
    GGraphPrimitive& surface = *barracksForm->surface;
    struct Case {
        i32 bunk;
        i32 place;
        u8 r, g, b;
    };
    // Enlisted bunk i is place i + 18.
    for (const Case& c :
         {Case{0, 18, 66, 255, 0}, Case{1, 19, 255, 255, 0}, Case{2, 20, 0, 0, 0}}) {
        BarracksRoom::SelectBunk(c.bunk);
        FE_CHECK(barracksSelectedPlace == c.place);
        FE_CHECK(std::strcmp(barracksBunkLabel.Text(), DefaultSoldierNames[c.place]) == 0);
        BarracksRoom::DrawLabel();
        FE_CHECK(PenIs(surface, c.r, c.g, c.b));
    }
    // The label is kept on screen anew every frame: the last bunk at the view's left end.
    barracksForm->SetViewOrigin(0, 0);
    // Bunk 29 is place 47, the last one. Its label belongs near panorama x 1667, far right of a
    // view starting at 0, so it is pushed back until its end meets the screen's edge at 640.
    BarracksRoom::SelectBunk(29);
    BarracksRoom::DrawLabel();
    const i32 w = LabelWidth(PanoramaLabelFont(1), barracksBunkLabel.Text());
    FE_CHECK(barracksLabelX == 640 - w);
    barracksForm->SetViewOrigin(1280, 0);
    BarracksRoom::DrawLabel();
    // The label's x is a screen position here, with the view's origin already taken off: 1667 -
    // 1280 = 387. The same bunk stays selected, so only the moved view changes the result.
    FE_CHECK(barracksLabelX == 1667 - 1280);
    // The pointer over a bunk selects it; over bare floor the form clears the hover.
    barracksForm->SetViewOrigin(0, 0);
    MoveTo(194, 240);
    FE_CHECK(barracksHoveredBunk == 0 && barracksSelectedPlace == 18);
    MoveTo(100, 100);
    FE_CHECK(barracksHoveredBunk == -1 && barracksButtonHover == -1);
    BarracksRoom::Cleanup();
    // Officers' bunk i is place i; the rooms' buttons differ.
    BarracksRoom::SetMode(1);
    BarracksRoom::BuildOfficers();
    BarracksRoom::SelectBunk(5);
    FE_CHECK(barracksSelectedPlace == 5);
    // The same point is button 0 in the officers' room and button 1 in the enlisted room, where
    // button 0 lies further left. The number of a button therefore means something only together
    // with the room's mode.
    MoveTo(546, 440);
    FE_CHECK(barracksButtonHover == 0);
    BarracksRoom::Cleanup();
    BarracksRoom::SetMode(0);
    BarracksRoom::BuildEnlisted();
    MoveTo(546, 440);
    FE_CHECK(barracksButtonHover == 1);
    MoveTo(506, 440);
    FE_CHECK(barracksButtonHover == 0);
    BarracksRoom::Cleanup();
}

CASE(BaseRooms, RosterLinesNumberTheStickFromTheLowestPlace) {
    WriteSoldierFile(3, RecordBytes("Baker", "Tom", "", 8));
    WriteSoldierFile(20, RecordBytes("Cole", "Ed", "R", 11));
    WriteSoldierFile(30, "short");
    // Place 21 is available but not chosen, so it must add no line; the count of 3 below depends
    // on that.
    SetStatuses({{3, kPlaceChosen}, {20, kPlaceChosen}, {30, kPlaceChosen}, {21, 0}});
    RosterScreen::Build();
    // The roster takes its rank texts 28 entries beyond the rank's number: rank 8 is entry 36 and
    // rank 11 is entry 39. The soldier's file uses the number as it is.
    const std::string sgt = LoadTextEntry("text\\ranks.trc", 8 + 28).Text();
    const std::string pvt = LoadTextEntry("text\\ranks.trc", 11 + 28).Text();
    FE_CHECK(rosterList->count == 3);
    // An empty middle initial leaves neither a space nor a period after the first name; Cole's "R"
    // becomes " R.".
    FE_CHECK(Line(rosterList, 0) == " 1) " + sgt + " Baker, Tom");
    FE_CHECK(Line(rosterList, 1) == " 2) " + pvt + " Cole, Ed R.");
    // A file that cannot be read: his number and the place's name.
    FE_CHECK(Line(rosterList, 2) == std::string(" 3) ") + DefaultSoldierNames[30]);
    FE_CHECK(frontendtest::ReadFile("errorlog.txt").find("Roster") != std::string::npos);
    // Ten and more are not padded.
    SoldierRecord none;
    // The first argument is the number as printed, not an index counted from 0. With false for the
    // record, the name comes from place 7 and the empty record is not used.
    FE_CHECK(Barracks::RosterLine(12, none, false, 7) ==
             std::string("12) ") + DefaultSoldierNames[7]);
    RosterScreen::Cleanup();
}

CASE(BaseRooms, CompletingTheStickMakesThePartsDrawsAndStopsWhereARangeRunsDry) {
    randomSource = Scripted;
    // From none: one of 0-2 (a draw on an empty place is drawn again), two of 0-5, six of 0-17,
    // eighteen in all.
    for (SoldierSlot& slot : currentMission->slots) {
        slot.slotStatus = kPlaceAvailable;
    }
    currentMission->slots[0].slotStatus = kPlaceEmpty;
    // The 0 falls on the empty place 0 and is drawn again, then 1 takes place 1. The next 0 has to
    // lead to place 3: the first three places may hold only one chosen man when the steps are
    // done.
    draws = {0, 1, 0, 6, 7, 8, 9};
    // Six of the eighteen come from places 0 to 17, which leaves twelve enlisted men to pick.
    // Forty rising values give enough different draws for them.
    for (u32 d = 0; d < 40; ++d) {
        draws.push_back(d);
    }
    RosterScreen::AutoChoose();
    FE_CHECK(currentMission->slots[1].slotStatus == kPlaceChosen);
    FE_CHECK(currentMission->slots[3].slotStatus == kPlaceChosen);
    FE_CHECK(ChosenAmong(0, 2) == 1 && ChosenAmong(0, 5) == 2 && ChosenAmong(0, 17) == 6);
    FE_CHECK(ChosenAmong(0, 47) == 18 && currentMission->chosenCount == 18);
    // From part of a stick: the officers already chosen count, the rest is enlisted.
    SetStatuses({{0, 1}, {3, 1}, {4, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 0}});
    // In the list above 1 is chosen and 0 available, so seven officers are in already, more than
    // the usual six. They all stay, place 10 is not added, and 18 - 7 = 11 enlisted men fill the
    // stick.
    for (i32 p = 18; p < 48; ++p) {
        currentMission->slots[p].slotStatus = kPlaceAvailable;
    }
    currentMission->chosenCount = 0; // a stored count that disagrees is mended
    // With no script left the draws come from the rising counter, which reaches every place of a
    // range in turn.
    draws.clear();
    RosterScreen::AutoChoose();
    FE_CHECK(currentMission->slots[10].slotStatus == kPlaceAvailable);
    FE_CHECK(ChosenAmong(18, 47) == 11 && currentMission->chosenCount == 18);
    // An exhausted range ends its step; a stick of eighteen without officers gets none more.
    SetStatuses({{20, 0}, {21, 0}, {22, 0}});
    // Only three men are available and none of them is an officer. Each step has to end once its
    // range has nobody left; drawing again until somebody is found would never return.
    currentMission->chosenCount = 0;
    RosterScreen::AutoChoose();
    FE_CHECK(ChosenAmong(0, 47) == 3 && currentMission->chosenCount == 3);
    SetStatuses({{1, 0}, {2, 0}});
    // Places 18 to 35 are eighteen men, a full stick, while two officers are still available.
    // chosenCount holds 3 from the step before, so the stick is seen to be full only by counting
    // the places.
    for (i32 p = 18; p < 36; ++p) {
        currentMission->slots[p].slotStatus = kPlaceChosen;
    }
    RosterScreen::AutoChoose();
    FE_CHECK(ChosenAmong(0, 17) == 0 && ChosenAmong(0, 47) == 18);
    randomSource = nullptr;
}

CASE(BaseRooms, TheRosterCodeMatchesTheWholeBufferOnly) {
    SetStatuses({{4, kPlaceChosen}});
    // Each character is passed as a virtual key code. For letters these equal the upper-case ASCII
    // codes, so the strings must be in capitals.
    auto type = [](const char* keys) {
        for (const char* k = keys; *k; ++k) {
            Barracks::TypeKey(static_cast<u32>(*k));
        }
    };
    barracksTypedKeys[0] = '\0';
    // The buffer ends in the code but has an X in front, so nothing may happen: the end of the
    // buffer alone is no match.
    type("XGOPHER");
    FE_CHECK(currentMission->slots[0].slotStatus == kPlaceEmpty);
    // Backspace empties the whole buffer. Had it removed only the last key, "XGOPHE" would remain
    // and the code typed next would not match.
    Barracks::TypeKey(VK_BACK);
    type("GOPHER");
    for (const SoldierSlot& slot : currentMission->slots) {
        FE_CHECK(slot.slotStatus != kPlaceEmpty);
    }
    // The code makes empty places available, but a man already chosen keeps his status.
    FE_CHECK(currentMission->slots[4].slotStatus == kPlaceChosen);
    FE_CHECK(barracksTypedKeys[0] == '\0');
    // Delete and the Windows keys empty the buffer too; at 79 keys it empties instead of typing.
    for (u32 key : {static_cast<u32>(VK_DELETE), 91u, 92u, 93u}) {
        type("GOP");
        Barracks::TypeKey(key);
        FE_CHECK(barracksTypedKeys[0] == '\0');
    }
    SetStatuses({});
    for (int i = 0; i < 79; ++i) {
        Barracks::TypeKey('X');
    }
    FE_CHECK(std::strlen(barracksTypedKeys) == 79);
    // The 80th key empties the buffer and is itself dropped. If it were kept, the code typed next
    // would follow an X and place 0 would stay empty.
    Barracks::TypeKey('X');
    FE_CHECK(barracksTypedKeys[0] == '\0');
    type("GOPHER");
    FE_CHECK(currentMission->slots[0].slotStatus == kPlaceAvailable);
}

CASE(BaseRooms, ChoosingAndReleasingFollowTheStatusesAndTheKitGoesBack) {
    FE_CHECK(SoldierInfo::ChooseSprite(kPlaceChosen) == 3);
    FE_CHECK(SoldierInfo::ChooseSprite(kPlaceEmpty) == 4);
    FE_CHECK(SoldierInfo::ChooseSprite(kPlaceAvailable) == 5);
    SetStatuses({{2, kPlaceEmpty}, {3, kPlaceAvailable}});
    // Presses the choose button for a place: the handler works on barracksSelectedPlace, so that
    // must be set first. The result is the status the place has afterwards.
    auto toggle = [](i32 place) {
        barracksSelectedPlace = place;
        SoldierInfo::ToggleChosen(nullptr, 0, 0, 0);
        return currentMission->slots[place].slotStatus;
    };
    FE_CHECK(toggle(2) == kPlaceEmpty);
    FE_CHECK(toggle(3) == kPlaceChosen && currentMission->chosenCount == 1);
    // Eighteen chosen: an available man stays; releasing one lets him in.
    for (i32 p = 18; p < 35; ++p) {
        // Seventeen men, places 18 to 34, join place 3 to make eighteen. chosenCount is not
        // touched here, so refusing place 40 depends on counting the places.
        currentMission->slots[p].slotStatus = kPlaceChosen;
    }
    currentMission->slots[40].slotStatus = kPlaceAvailable;
    FE_CHECK(toggle(40) == kPlaceAvailable);
    SoldierSlot& man = currentMission->slots[18];
    man.seat = 7;
    man.kit.AddWeapon(5, 1);
    man.kit.AddClips(5, 4);
    man.kit.AddWeapon(30, 2);
    man.kit.AddEquipment(0, 1);
    man.kit.AddEquipment(9, 3);
    Inventory& stock = currentMission->companyStock;
    // The stock already holds two of weapon 5, so the returned one must be added to them and not
    // replace them.
    stock.AddWeapon(5, 2);
    // A copy by value: stock is a reference into the mission and changes when the man is released.
    const Inventory before = stock;
    FE_CHECK(toggle(18) == kPlaceAvailable && currentMission->chosenCount == 17);
    FE_CHECK(man.seat == -1 && man.kit.weightInUse == 0);
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        FE_CHECK(man.kit.weaponCount[k] == 0 && man.kit.clipCount[k] == 0);
    }
    FE_CHECK(stock.weaponCount[5] == before.weaponCount[5] + 1);
    FE_CHECK(stock.clipCount[5] == before.clipCount[5] + 4);
    FE_CHECK(stock.weaponCount[30] == before.weaponCount[30] + 2);
    FE_CHECK(stock.equipmentCount[0] == before.equipmentCount[0] + 1);
    FE_CHECK(stock.equipmentCount[9] == before.equipmentCount[9] + 3);
    FE_CHECK(toggle(40) == kPlaceChosen && currentMission->chosenCount == 18);
}

CASE(BaseRooms, TheSoldiersFileShowsItsRowsAndZerosWhenItCannotBeRead) {
    std::string bytes = RecordBytes("Dale", "Roy", "K", 9);
    std::memcpy(&bytes[SoldierRecord::kShortText], "Waco, Texas", 11);
    PutU32(bytes, SoldierRecord::kNumber1, 13000123);
    PutU32(bytes, SoldierRecord::kNumber2, 21);
    PutU32(bytes, SoldierRecord::kNumber3, 3);
    PutU32(bytes, SoldierRecord::kNumber4, 2);
    const u32 ratings[5] = {30, 12, 13, 14, 15};
    // The five ratings lie four bytes apart and all differ, so two rows exchanged on the screen
    // would be noticed.
    for (int r = 0; r < 5; ++r) {
        PutU32(bytes, SoldierRecord::kRating1 + 4 * r, ratings[r]);
    }
    // Skill bits 3 and 5 come out as "BZ EX ", each with a space after it. Special flags 1 and 2
    // come out as texts 2 and 3, one beyond the bit's number, joined by a comma.
    PutU32(bytes, SoldierRecord::kSkills, (1u << 3) | (1u << 5));
    PutU32(bytes, SoldierRecord::kSpecialFlags, (1u << 1) | (1u << 2));
    std::memcpy(&bytes[SoldierRecord::kBiography], "He grew up by the river.", 24);
    WriteSoldierFile(25, bytes);
    barracksMode = 0;
    barracksSelectedPlace = 25;
    SoldierInfo::Build();
    SoldierInfo::Row rows[32];
    const i32 n = SoldierInfo::Rows(soldierInfoRecord, soldierInfoAttributes, rows);
    FE_CHECK(n == 21);
    // Looks a row up by its place on the screen, so these checks do not depend on the order in
    // which Rows fills the array.
    auto at = [&](i32 x, i32 y) {
        for (i32 i = 0; i < n; ++i) {
            if (rows[i].x == x && rows[i].y == y) {
                return rows[i].text;
            }
        }
        return std::string("<none>");
    };
    FE_CHECK(at(340, 20) == "Waco, Texas" && at(340, 48) == "13000123");
    FE_CHECK(at(340, 90) == LoadTextEntry("text\\ranks.trc", 9).Text());
    FE_CHECK(at(340, 104) == "2");
    // The file's ratings in the order 1, 2, 5, 4, 3.
    FE_CHECK(at(180, 20) == "30" && at(180, 34) == "12" && at(180, 48) == "15");
    FE_CHECK(at(180, 62) == "14" && at(180, 76) == "13");
    const Attributes& a = soldierInfoAttributes;
    // Whole-number arithmetic throughout. With rating1, rating3 and rating4 at 30, 13 and 14 the
    // sum is 28 + 13 + 15 = 56, shifted right by four it is 3, and the row shows 17.
    FE_CHECK(at(180, 104) ==
             std::to_string(((2 * a.rating4 + a.rating3 + a.rating1 / 2) >> 4) + 14));
    FE_CHECK(at(180, 188) == std::to_string(a.GetShootingSkill() / 10));
    FE_CHECK(at(180, 202) == std::to_string(a.GetThrowingSkill() / 5));
    FE_CHECK(at(180, 216) == "BZ EX ");
    FE_CHECK(at(180, 230) ==
             std::string(soldierInfoTexts[2].Text()) + ", " + soldierInfoTexts[3].Text());
    FE_CHECK(std::strcmp(soldierInfoStory->text.Text(), "He grew up by the river.") == 0);
    SoldierInfo::Cleanup();
    // A short file: zeros and empty texts, the words for none, and a log line.
    WriteSoldierFile(26, bytes.substr(0, 8000));
    // Place 25 was shown just before, so the empty name and the zeros also prove that nothing of
    // the previous man is left behind.
    barracksSelectedPlace = 26;
    SoldierInfo::Build();
    const i32 m = SoldierInfo::Rows(soldierInfoRecord, soldierInfoAttributes, rows);
    FE_CHECK(m == 21 && rows[0].text.empty() && rows[2].text == "0");
    FE_CHECK(rows[19].text == soldierInfoTexts[0].Text());
    FE_CHECK(soldierInfoRecord.LastName().empty());
    SoldierInfo::Cleanup();
    // Place 27 is file 28. Removing it tests a missing file, where place 26 tested one that is too
    // short.
    std::filesystem::remove("data/soldier28.dat");
    barracksSelectedPlace = 27;
    SoldierInfo::Build();
    FE_CHECK(soldierInfoRecord.LastName().empty());
    SoldierInfo::Cleanup();
    FE_CHECK(frontendtest::ReadFile("errorlog.txt").find("Soldier information") !=
             std::string::npos);
}

CASE(BaseRooms, TheWarehouseOpensAtItsLeftEndAndABareWallSelectsNothing) {
    Quartermaster::ResetView();
    ClearScreenStack();
    PushScreen(RunQuartermaster);
    Quartermaster::SetupMain();
    FE_CHECK(quartermasterForm->viewOrigin.x == 0 && quartermasterType == -1);
    // Kind 4's bay at the left end: its label starts on screen.
    MoveTo(100, 420);
    FE_CHECK(quartermasterType == 4);
    Quartermaster::DrawHint();
    FE_CHECK(quartermasterLabelX == 29 && quartermasterLabelY == 394);
    // Bare wall, then a click: nothing opens.
    MoveTo(100, 100);
    FE_CHECK(quartermasterType == -1);
    // Only the release is sent, with no move before it, so the handler has to go by the -1 left
    // from the bare wall.
    controlList.Dispatch(WM_LBUTTONUP, 0, 0);
    FE_CHECK(Stack() == std::vector<ScreenRunner>{RunQuartermaster});
    ClickAt(300, 250);
    FE_CHECK(quartermasterType == 5 && quartermasterDone == 1);
    FE_CHECK(Stack() == (std::vector<ScreenRunner>{RunQuartermaster, RunQuartermasterItem}));
    quartermasterForm->SetViewOrigin(320, 0);
    Quartermaster::CleanupMain();
    FE_CHECK(quartermasterOrigin[0] == 320);
}

CASE(BaseRooms, PlusHeldMovesOneAtOnceThenFasterAndAnyReleaseStops) {
    Mission& m = *currentMission;
    m.missionSupply.SetEquipmentCount(13, 0);
    m.missionSupply.AddEquipment(13, 100);
    m.companyStock.SetEquipmentCount(13, 0);
    quartermasterType = 13;
    Quartermaster::SetupItem();
    FE_CHECK(Quartermaster::ShowsFixedStock(13) && !Quartermaster::ShowsFixedStock(4));
    MoveTo(214, 97);
    controlList.Dispatch(WM_LBUTTONDOWN, 0, MAKELPARAM(214, 97));
    // The wait before each move shrinks by one frame: 6, 5, 4, 3, 2, then one move every frame.
    // That makes 1 at the press, 5 while it speeds up and 10 at full speed, 16 in all out of the
    // 100.
    for (int frame = 0; frame < 30; ++frame) {
        Quartermaster::RunRepeat();
    }
    // One at the press and at frames 6, 11, 15, 18, 20 and 21 to 30.
    FE_CHECK(m.companyStock.equipmentCount[13] == 16 && m.missionSupply.equipmentCount[13] == 84);
    // Released over the bare panel: the repeat stops and the delay is back at 5.
    MoveTo(500, 300);
    controlList.Dispatch(WM_LBUTTONUP, 0, MAKELPARAM(500, 300));
    // One more frame after the release shows that the repeat has really ended: the stock stays at
    // 16.
    Quartermaster::RunRepeat();
    FE_CHECK(quartermasterRepeat == 0 && quartermasterRepeatDelay == 5);
    FE_CHECK(m.companyStock.equipmentCount[13] == 16);
    // Minus from an empty stock and plus from an empty supply move nothing.
    m.companyStock.SetEquipmentCount(13, 0);
    m.companyStock.weightInUse = 0;
    ClickAt(247, 97);
    FE_CHECK(m.companyStock.equipmentCount[13] == 0 && m.missionSupply.equipmentCount[13] == 84);
    m.missionSupply.SetEquipmentCount(13, 0);
    ClickAt(214, 97);
    FE_CHECK(m.companyStock.equipmentCount[13] == 0 && m.missionSupply.equipmentCount[13] == 0);
    Quartermaster::CleanupItem();
}

CASE(BaseRooms, TheSummaryListsTheStockAndStandardIssueIsTheSameTwice) {
    Mission& m = *currentMission;
    for (i32 k = 0; k < kQuartermasterKinds; ++k) {
        m.companyStock.SetEquipmentCount(k, 0);
        m.missionSupply.SetEquipmentCount(k, 0);
    }
    m.companyStock.weightInUse = 0;
    m.missionSupply.weightInUse = 0;
    Quartermaster::SetupSummary();
    FE_CHECK(quartermasterNameList->count == 0 && quartermasterCountList->count == 0);
    m.companyStock.AddEquipment(2, 7);
    m.companyStock.AddEquipment(9, 144);
    m.companyStock.AddEquipment(15, 23);
    Quartermaster::FillSummaryLists();
    // The lines run from the highest kind down, 15, 9, 2, and not by amount, which would put the
    // 144 first. The amounts are set to the right in four columns.
    const std::string names[3] = {quartermasterTypeNames[15].Text(),
                                  quartermasterTypeNames[9].Text(),
                                  quartermasterTypeNames[2].Text()};
    FE_CHECK(Line(quartermasterNameList, 0) == "1) " + names[0]);
    FE_CHECK(Line(quartermasterNameList, 1) == "2) " + names[1]);
    FE_CHECK(Line(quartermasterNameList, 2) == "3) " + names[2]);
    FE_CHECK(Line(quartermasterCountList, 0) == "  23");
    FE_CHECK(Line(quartermasterCountList, 1) == " 144");
    FE_CHECK(Line(quartermasterCountList, 2) == "   7");
    // Standard issue: the stock goes back, then the standard amounts where the supply has them.
    m.missionSupply.AddEquipment(19, 4);
    m.missionSupply.AddEquipment(3, 30);
    m.missionSupply.AddEquipment(9, 56);
    Quartermaster::OnStandardIssue();
    // Stock and supply are pooled before issuing. Kind 9 has 144 + 56 = 200, of which 144 are
    // issued and 56 left. Kind 3 has 30 and gives 18, leaving 12. Kind 15 had 23 in stock and is
    // cut to 18. Kinds 2 and 19 give all they have, 7 and 4.
    FE_CHECK(m.companyStock.equipmentCount[9] == 144 && m.missionSupply.equipmentCount[9] == 56);
    FE_CHECK(m.companyStock.equipmentCount[19] == 4 && m.missionSupply.equipmentCount[19] == 0);
    FE_CHECK(m.companyStock.equipmentCount[2] == 7 && m.companyStock.equipmentCount[15] == 18);
    FE_CHECK(m.companyStock.equipmentCount[3] == 18 && m.missionSupply.equipmentCount[3] == 12);
    // Both inventories are copied by value before the second issue. Because the stock goes back
    // first, the pool is the same size again and so is the result; issuing on top of the stock
    // would take more each time.
    const Inventory once = m.companyStock;
    const Inventory supply = m.missionSupply;
    Quartermaster::OnStandardIssue();
    for (i32 k = 0; k < kQuartermasterKinds; ++k) {
        FE_CHECK(m.companyStock.equipmentCount[k] == once.equipmentCount[k]);
        FE_CHECK(m.missionSupply.equipmentCount[k] == supply.equipmentCount[k]);
    }
    // A supply of 100 of kind 9 gives all 100.
    m.missionSupply.SetEquipmentCount(9, 0);
    // The hundred lie in the stock and the supply has none. They go back first, and as 100 is less
    // than the 144 of a full issue, all of them come out again.
    m.companyStock.SetEquipmentCount(9, 100);
    Quartermaster::OnStandardIssue();
    FE_CHECK(m.companyStock.equipmentCount[9] == 100 && m.missionSupply.equipmentCount[9] == 0);
    // Take all empties the supply into the stock.
    Quartermaster::OnTakeAll();
    for (i32 k = 0; k < kQuartermasterKinds; ++k) {
        FE_CHECK(m.missionSupply.equipmentCount[k] == 0);
    }
    // Kind 3 is back at 30, the 18 issued plus the 12 that had stayed in the supply.
    FE_CHECK(m.companyStock.equipmentCount[9] == 100 && m.companyStock.equipmentCount[3] == 30);
    FE_CHECK(quartermasterNameList->count == quartermasterCountList->count);
    Quartermaster::CleanupSummary();
}

} // namespace
