/*
 * Carries out what happens when a mission or special event marker is triggered. The World methods
 * check the marker's type, open a modal scope and pass it to the free functions. A mission act
 * plays its movie, converts the neutrals and brings up the next screens; an event shows a still
 * with text until it is closed, then converts the neutrals too. Both paths take over the shared
 * control list and event table, and a still keeps its parts in file-level pointers, so just one
 * can run at a time.
 */
#include "tactical/markers.h"

#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/sound.h"
#include "engine/app/video.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/form.h"
#include "engine/ui/memo.h"
#include "engine/ui/regions.h"
#include "engine/util/gstring.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/scenery.h"
#include "model/objects/soldier.h"
#include "model/objects/vehicle.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/markers.h"
#include "model/scenario/scenario.h"
#include "platform/dws.h"
#include "platform/win32.h"
#include "tactical/info_bar.h"
#include "tactical/net_messages.h"
#include "tactical/turn.h"
#include "rules/combat/combat.h"
#include "tactical/world.h"
#include "tactical/front_end.h"
#include "model/scenario/diary_page.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Indexed by act: 0 to 8 are the primary acts with the MM# movies, 9 to 26 the others. Act 0
// therefore plays "MM#1.smk" and act 9 "Sm-A.smk".
const char* const MissionMovies[kMissionActs] = {
    "MM#1.smk", "MM#2.smk", "MM#3.smk", "MM#4.smk", "MM#5.smk", "MM#6.smk", "MM#7.smk",
    "MM#8.smk", "MM#9.smk", "Sm-A.smk", "Sm-B.smk", "Sm-C.smk", "Sm-D.smk", "Sm-E.smk",
    "Sm-F.smk", "Sm-G.smk", "Sm-H.smk", "Sm-I.smk", "Sm-J.smk", "Sm-K.smk", "Sm-L.smk",
    "Sm-M.smk", "Sm-N.smk", "Sm-O.smk", "Sm-P.smk", "Sm-Q.smk", "Sm-R.smk"};

const i32 ActDeadlineMinutes[kPrimaryActs] = {5760, 5760, 510, 5760, 656, 5760, 5760, 5760, 660};

// Where both values are equal the deadline makes no difference; acts 1, 3 and 8 drop from 50 to
// 20.
const i8 ActPoints[kPrimaryActs][2] = {{50, 50}, {50, 20}, {50, 50}, {50, 20}, {50, 50},
                                       {50, 50}, {50, 50}, {50, 50}, {50, 20}};

// This table, EventStillTexts and EventLanguageMask share one index and must stay in step. Event 9
// is index 0 with "SecMisA.gef"; event 27 is index 18 with "SecMisB2.gef" and the text
// "SecActB.trc".
const char* const EventStillPictures[kLastEventStill - kFirstEventStill + 1] = {
    "SecMisA.gef",  "SecMisB.gef",  "SecMisC.gef",  "SecMisD.gef",  "SecMisE.gef",  "SecMisF.gef",
    "SecMisG.gef",  "SecMisH.gef",  "SecMisI.gef",  "SecMisJ.gef",  "SecMisK.gef",  "SecMisL.gef",
    "SecMisM.gef",  "SecMisN.gef",  "SecMisO.gef",  "SecMisP.gef",  "SecMisQ.gef",  "SecMisR.gef",
    "SecMisB2.gef", "SecMisD2.gef", "SecMisE2.gef", "SecMisF2.gef", "SecMisM2.gef", "SecMisQ2.gef"};

const char* const EventStillTexts[kLastEventStill - kFirstEventStill + 1] = {
    "text\\SecMisA.trc", "text\\SecMisB.trc", "text\\SecMisC.trc", "text\\SecMisD.trc",
    "text\\SecMisE.trc", "text\\SecMisF.trc", "text\\SecMisG.trc", "text\\SecMisH.trc",
    "text\\SecMisI.trc", "text\\SecMisJ.trc", "text\\SecMisK.trc", "text\\SecMisL.trc",
    "text\\SecMisM.trc", "text\\SecMisN.trc", "text\\SecMisO.trc", "text\\SecMisP.trc",
    "text\\SecMisQ.trc", "text\\SecMisR.trc", "text\\SecActB.trc", "text\\SecActD.trc",
    "text\\SecActE.trc", "text\\SecActF.trc", "text\\SecActM.trc", "text\\SecActQ.trc"};

// Event 10, at index 1, has mask 4, so its text needs a soldier with that flag; a 1 skips the
// soldier search.
const u8 EventLanguageMask[kLastEventStill - kFirstEventStill + 1] = {
    1, 4, 2, 2, 4, 2, 1, 1, 4, 2, 1, 1, 4, 1, 2, 4, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

// Set by a released key or a left click while a movie plays, and by the still's close button or
// Escape while a still is shown.
bool movieDone = false;
bool stillDone = false;
bool stillButtonHovered = false;
String* stillButtonLabel = nullptr;

// These are set only while ShowEventStill runs. The two drawing functions use the form, sprites
// and memo without testing them, so call them only between its setup and its teardown.
GForm* stillForm = nullptr;
RectRegion* stillCloseButton = nullptr;
GSpriteComponents* stillButtonSprites = nullptr;
GMemo* stillText = nullptr;

constexpr RECT kStillRect = {0, 0, 639, 479};
// Click region, sprite position and label position all derive from this rectangle; the label
// starts one pixel below it, at y 469.
constexpr RECT kStillButton = {548, 423, 632, 468};
constexpr RECT kStillTextRect = {140, 140, 520, 430};
constexpr i32 kStillButtonFrame = 5;
constexpr i32 kStillButtonLitFrame = 6;
constexpr int kFontCourier = 0;
constexpr int kFontArial = 2;

// Handlers in the event table take two arguments, those attached to a control take four.
int MissionMovieStop(u32, i32) {
    movieDone = true;
    return 0;
}

int EventStillKeyUp(Control*, u32 key, i32, u32) {
    if (key == VK_ESCAPE) {
        stillDone = true;
    }
    return 0;
}

int EventStillHoverOff(Control*, u32, i32, u32) {
    stillButtonHovered = false;
    return 0;
}

int EventStillClick(Control*, u32, i32, u32) {
    stillDone = true;
    return 0;
}

int EventStillHoverOn(Control*, u32, i32, u32) {
    stillButtonHovered = true;
    return 0;
}

// Falls back to the 16-bit screen when no 24-bit mode is available. The form, button, sprites and
// memo must all get this same surface.
GGraphPrimitive* TrueColourScreen() {
    return no24BitMode ? &screen16 : &screen24;
}

void EventStillDraw() {
    GGraphPrimitive* surface = stillForm->surface;
    surface->SetColor(250, 250, 250);
    stillForm->Draw();
    // Picks one of the two frames instead of drawing the lit one over the normal one.
    if (Sprite* button = stillButtonSprites->GetSprite(stillButtonHovered ? kStillButtonLitFrame
                                                                          : kStillButtonFrame)) {
        button->Draw();
    }
}

void EventStillDrawText() {
    stillText->Draw();
    if (stillButtonHovered && stillButtonLabel) {
        GGraphPrimitive* surface = stillForm->surface;
        surface->SetColor(250, 250, 250);
        surface->DrawText(&fonts[kFontArial][0][0], kStillButton.left, kStillButton.bottom + 1,
                          stillButtonLabel->Text(), 0);
    }
}

const char* MoviePath(const char* name) {
    return gamePath ? gamePath->Get(name, kPathMovies).Text() : name;
}

const char* StillPath(const char* name) {
    return gamePath ? gamePath->Get(name, kPathStills).Text() : name;
}

// The play record is discarded first, so that the sound library has let go before the sound itself
// is freed.
void ReleaseMarkerSound() {
    dws_DDiscard(&markerSound.playRecord);
    markerSound.Free();
}

} // namespace

void MarkerModuleStaticInit() {
    // Repeated calls keep the existing label, which lets ShowEventStill call this every time.
    // MarkerModuleStaticExit nulls the pointer, so a later call can create it again.
    if (!stillButtonLabel) {
        stillButtonLabel = new String();
    }
}

void MarkerModuleStaticExit() {
    delete stillButtonLabel;
    stillButtonLabel = nullptr;
}

// Registers no handlers itself: the caller must have put MissionMovieStop in the event table, or
// input cannot cut the movie short. If the file does not open, it logs the failure and returns
// normally, so the act goes on without its movie.
void PlayMissionMovie(const char* path) {
    Video video(0, 0);
    video.Set16Bit(&screen16);
    video.SetPosition(0, 60);
    if (video.Open(path) != 0) {
        char line[320];
        std::snprintf(line, sizeof line, "Could not open movie file %s.", path);
        WriteLogLine("errorlog.txt", line);
        return;
    }
    // Cleared just before the loop, so a key or click from an earlier movie does not end this one
    // at once.
    movieDone = false;
    while (!movieDone) {
        // While the program is inactive no frame is shown, but events are still handled so that it
        // can become active again.
        if (video.Wait() == 0 && mainSystem.active) {
            if (video.ShowFrame() == 2) {
                movieDone = true;
            }
        }
        mainSystem.DoEvent();
    }
    video.Close();
}

void ActivateMissionMarker(MissionMarker* marker) {
    if (!marker || marker->act < 0 || marker->act >= kMissionActs) {
        return;
    }
    const i32 act = marker->act;
    SetDisplayMode16();
    eventHandlers.Clear();
    // The old handlers are cleared before these are set, so input during the movie does not reach
    // the screen behind it.
    eventHandlers.SetHandler(WM_KEYUP, MissionMovieStop);
    eventHandlers.SetHandler(WM_LBUTTONUP, MissionMovieStop);
    controlList.Clear();
    // The movie is placed at y 60, so the strip above it would otherwise keep showing the previous
    // screen.
    screen16.SetClearColor(0, 0, 0);
    screen16.Lock();
    screen16.Clear();
    screen16.Unlock();
    ReleaseMarkerSound();
    PlayMissionMovie(MoviePath(MissionMovies[act]));
    if (saveGame) {
        // The range check above keeps act within 0 to 26, so it fits in an i8.
        saveGame->events.movieAct = static_cast<i8>(act);
    }
    WriteLogLine("mission.log", "Played mission video.");
    ConvertNeutrals();
    WriteLogLine("mission.log", "Left ConvertNeutrals.");
    if (act == 1) {
        MissionMarkerAreaEffect(marker);
    }
    if (world && world->mode == WorldMode::kTraining) {
        // Training ends here for every act, primary ones included, and never reaches
        // RunEndPrimary. The screens are pushed in reverse order: the score screen ends up on top,
        // with the base and then the main menu beneath it.
        world->quit = 1;
        PopScreen();
        PushScreen(frontEnd.runMainMenu);
        PushScreen(frontEnd.runBase);
        PushScreen(frontEnd.runScoreScreen);
    } else if (act < kPrimaryActs) {
        RunEndPrimary();
    }
}

i32 MissionMarkerPointValue(const MissionMarker* marker) {
    if (!marker || marker->act < 0 || marker->act >= kMissionActs) {
        return 0;
    }
    const i32 act = marker->act;
    // Acts 9 to 26 are worth a flat 30 at any time and have no row in the two tables, so they must
    // be handled before the lookup.
    if (act >= kPrimaryActs) {
        return 30;
    }
    // Without a saved game the clock counts as 0, which is before every deadline. The comparison
    // is strict: act 8 gives 50 at minute 659 and 20 at minute 660.
    const i32 minutes = saveGame ? DDayTimeToMinutes(saveGame->clock) : 0;
    return minutes < ActDeadlineMinutes[act] ? ActPoints[act][0] : ActPoints[act][1];
}

void MissionMarkerAreaEffect(const MissionMarker* marker) {
    Scenario* scenario = currentScenario;
    if (!marker || !scenario || !scenario->tileMap) {
        return;
    }
    TileMap* map = scenario->tileMap;
    Cell* centre = map->GetCell(marker->GetTileX(), marker->GetTileY());
    if (!centre) {
        return;
    }
    const i32 cx = marker->GetTileX();
    const i32 cy = marker->GetTileY();
    // Covers 10 by 10 tiles, reaching one tile further towards lower coordinates: a marker at x 20
    // covers 15 to 24. Positions without a cell are skipped.
    for (i32 x = cx - 5; x <= cx + 4; ++x) {
        for (i32 y = cy - 5; y <= cy + 4; ++y) {
            Cell* cell = map->GetCell(x, y);
            if (!cell) {
                continue;
            }
            TileAttributes info{};
            cell->GetTileInfo(&info);
            // The material is the upper four bits of the terrain class, so 0x30 gives 3.
            const u8 material = static_cast<u8>(info.terrainClass >> 4);
            i16 strength = 4600;
            const i32 distance = centre->Distance(cell);
            // The centre cell keeps the full 4600, which also avoids dividing by zero. Elsewhere
            // the strength falls with distance: 50 gives 115000 / 50 = 2300.
            if (distance != 0) {
                strength = static_cast<i16>(4600 * 25 / distance);
            }
            if (Combat::PenetrationTest(strength, material)) {
                scenario->blastCells.Push(cell);
            }
        }
    }
}

// Moves the French side over in one pass. Its list is empty at the end, so a later call finds no
// members left to convert, which matters because both mission acts and event stills end up here.
void ConvertNeutrals() {
    Scenario* scenario = currentScenario;
    if (!scenario) {
        return;
    }
    // Compares only the end of the name, so a leading directory does not matter, though letter
    // case does. The length test comes first because a shorter name would put the comparison
    // before the start of the string.
    const bool keepVehicles = [&] {
        const size_t n = std::strlen(scenario->scenarioFile);
        const char* tail = "scn061.scn";
        const size_t t = std::strlen(tail);
        return n >= t && std::strcmp(scenario->scenarioFile + n - t, tail) == 0;
    }();
    // Walks a copy, so that moving members away cannot disturb the loop.
    for (Object* member : SnapshotList(scenario->frenchObjectsList)) {
        // Soldiers added in earlier rounds are already in this list, so they too lose sight of the
        // members that follow.
        for (Object* us : scenario->usObjectsList) {
            if (us->IsLivingObject()) {
                static_cast<LivingObject*>(us)->spottedSet.Remove(member);
            }
        }
        if (member->IsSoldier()) {
            Soldier* soldier = static_cast<Soldier*>(member);
            // Joining takes the list entry, the player's AI and the control flag together.
            // Clearing the think routine drops the behaviour the soldier had before.
            scenario->usObjectsList.Add(soldier);
            soldier->thinkRoutine = nullptr;
            soldier->ai = scenario->usAI;
            soldier->playerControlled = 1;
            soldier->SetVisible(1);
            char name[128];
            soldier->GetFullName(name, sizeof name);
            currentDiaryPage.AppendLine(2, name);
            if (saveGame) {
                // Set only when at least one soldier joined, not when there were just vehicles or
                // nobody.
                saveGame->events.eventFlags |= EventFlag::kNeutralsJoined;
            }
        } else if (!keepVehicles && member->IsLivingObject()) {
            // Despite its name this can be any living object that is not a soldier, hence the
            // IsVehicle test before the group facing is written.
            LivingObject* vehicle = static_cast<LivingObject*>(member);
            vehicle->SetTileX(35);
            vehicle->SetTileY(15);
            ForgetUnit(vehicle);
            scenario->MoveSoldierToLimbo(vehicle);
            if (vehicle->IsVehicle()) {
                static_cast<Vehicle*>(vehicle)->groupFacing[0] = 4;
                static_cast<Vehicle*>(vehicle)->groupFacing[1] = 4;
            }
        }
    }
    // The props are gathered first and deleted in a second loop, because detaching them from
    // staticObjectsList here would change the list being walked.
    std::vector<StaticObject*> props;
    for (StaticObject* prop : scenario->staticObjectsList) {
        if (prop->staticType == 0 || prop->staticType == 1) {
            props.push_back(prop);
            scenario->hiddenObjectsList.Detach(prop);
            scenario->spriteRenderer.Remove(prop);
            prop->MoveToContainer(nullptr);
        }
    }
    for (StaticObject* prop : props) {
        scenario->staticObjectsList.Detach(prop);
        // The slot is cleared only if it still holds this prop, so another object under the same
        // id is left alone. It has to happen before the delete, or a lookup by id would return a
        // deleted object.
        if (scenario->GetObject(prop->GetId()) == prop) {
            scenario->objectTable[prop->GetId()] = nullptr;
        }
        scenario->DropFromLists(prop);
        delete prop;
    }
    // The soldiers now also stand in the US list, so this list has to drop its entries without
    // deleting the objects.
    scenario->frenchObjectsList.Forget();
}

i32 ChooseEventTextEntry(i32 eventNumber, i32 textEntry) {
    // This test also guards the table: an event outside the range returns before its number is
    // used as an index.
    if (textEntry != 0 || eventNumber < kFirstEventStill || eventNumber > kLastEventStill) {
        return textEntry;
    }
    const u8 mask = EventLanguageMask[eventNumber - kFirstEventStill];
    // For event 10 the mask is 4: a US soldier with flag 4 gives entry 0, nobody with it gives 1.
    // With no scenario, only texts of mask 1 stay readable.
    if (mask == 1 || (currentScenario && currentScenario->FindUsSoldierWithFlag(mask))) {
        return 0;
    }
    if (saveGame) {
        // Within this function the flag marks only the unread case; a still whose text can be read
        // leaves it alone.
        saveGame->events.eventFlags |= EventFlag::kEventStillShown;
    }
    return 1;
}

// Returns only after the player has closed the still. An invalid marker returns before anything
// changes, so the neutrals are not converted either.
void ShowEventStill(SpecialEventMarker* marker, i32 textEntry) {
    if (!marker || marker->eventNumber < kFirstEventStill ||
        marker->eventNumber > kLastEventStill) {
        return;
    }
    const i32 index = marker->eventNumber - kFirstEventStill;
    MarkerModuleStaticInit();
    SetDisplayMode24();
    GGraphPrimitive* surface = TrueColourScreen();
    controlList.Clear();
    // The tactical screen's handlers would act behind the still.
    eventHandlers.Clear();

    stillForm = new GForm();
    stillForm->SetSurface(surface);
    stillForm->SetRect(kStillRect);
    stillForm->SetImageRect(kStillRect);
    stillForm->SetViewOrigin(0, 0);
    stillForm->LoadBackground(StillPath(EventStillPictures[index]));
    stillForm->SetHandler(WM_KEYUP, EventStillKeyUp);
    stillForm->SetHandler(WM_MOUSEMOVE, EventStillHoverOff);
    stillForm->Register();

    stillCloseButton = new RectRegion();
    stillCloseButton->SetSurface(surface);
    stillCloseButton->SetRect(kStillButton);
    stillCloseButton->SetHandler(WM_LBUTTONUP, EventStillClick);
    stillCloseButton->SetHandler(WM_MOUSEMOVE, EventStillHoverOn);
    stillForm->AddControl(stillCloseButton);

    stillButtonSprites = new GSpriteComponents();
    stillButtonSprites->Load(StillPath("comp.gpk"));
    stillButtonSprites->SetSurface(surface);
    for (i32 frame : {kStillButtonFrame, kStillButtonLitFrame}) {
        if (Sprite* sprite = stillButtonSprites->GetSprite(frame)) {
            sprite->SetX(kStillButton.left);
            sprite->SetY(kStillButton.top);
        }
    }

    // If the file does not open, the label stays empty, since each still clears it on the way out.
    if (textFile.Open("text\\hint.trc") > 0) {
        stillButtonLabel->LoadResource(textFile, 7);
    }
    textFile.Close();

    const i32 entry = ChooseEventTextEntry(marker->eventNumber, textEntry);
    stillText = new GMemo();
    stillText->SetFont(&fonts[kFontCourier][1][0]);
    stillText->SetOption(1);
    stillText->SetSurface(surface);
    stillText->SetRect(kStillTextRect);
    // If the text cannot be opened the memo gets none, but the still appears and closes as usual.
    if (textFile.Open(EventStillTexts[index]) > 0) {
        stillText->SetTextFromResource(textFile, entry);
    }
    stillText->Paginate();
    textFile.Close();

    if (mouseCursor) {
        mouseCursor->SetShapeAndSurface(6, surface);
        mouseCursor->Enable();
    }
    // This first picture has only the background and stays up during the wait below; button and
    // text appear when the loop starts.
    surface->Lock();
    stillForm->Draw();
    surface->Unlock();
    surface->Flip();
    // A click or Escape during the pause closes the still as soon as it is over.
    stillDone = false;
    stillButtonHovered = false;
    mainSystem.Wait(1150);

    while (!stillDone) {
        if (mainSystem.active) {
            // The form and button are drawn while the surface is locked, the text only after it is
            // unlocked; keep that order when adding to the picture.
            surface->Lock();
            EventStillDraw();
            surface->Unlock();
            EventStillDrawText();
            FlipWithPointer(surface);
        }
        mainSystem.DoEvent();
    }
    WriteLogLine("mission.log", "Exiting event still.");
    // Emptied before the deletes, so the list does not keep pointers to the deleted form and
    // button.
    controlList.Clear();
    delete stillText;
    delete stillButtonSprites;
    delete stillCloseButton;
    delete stillForm;
    stillText = nullptr;
    stillButtonSprites = nullptr;
    stillCloseButton = nullptr;
    stillForm = nullptr;
    *stillButtonLabel = "";
    ConvertNeutrals();
    WriteLogLine("mission.log", "Left ConvertNeutrals.");
}

// ---- the World's host operations for the markers the soldiers step on

void World::ShowEventStill(Object* marker, i32 textEntry) {
    // In the call below, the leading :: selects the free function; without it the name would find
    // this method again and recurse.
    if (marker && marker->IsSpecialEventMarker()) {
        // The scope object lives to the end of the block and so spans the whole still.
        TacticalModalScope modal;
        ::ShowEventStill(static_cast<SpecialEventMarker*>(marker), textEntry);
    }
}

void World::ActivateMarker(Object* marker) {
    if (marker && marker->IsMissionMarker()) {
        // Covers the movie and the screens that ActivateMissionMarker starts, not just the check.
        TacticalModalScope modal;
        ActivateMissionMarker(static_cast<MissionMarker*>(marker));
    }
}

i32 World::MarkerPointValue(Object* marker) {
    // Other kinds of marker are worth nothing. No modal scope is needed, as this only computes a
    // value.
    if (!marker || !marker->IsMissionMarker()) {
        return 0;
    }
    return MissionMarkerPointValue(static_cast<MissionMarker*>(marker));
}
