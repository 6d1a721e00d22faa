#include "campaign/frontend/main_menu.h"

#include "campaign/base/base.h"
#include "campaign/frontend/campaign_aside.h"
#include "campaign/frontend/movies.h"
#include "campaign/frontend/net_hooks.h"
#include "campaign/frontend/screens.h"
#include "campaign/saves/transition_map.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_text.h"
#include "engine/util/direction.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/diary_page.h"
#include "model/scenario/mission.h"
#include "net/relay/net_link.h"
#include "tactical/encyclopedia.h"
#include "tactical/info_bar_common.h"
#include "tactical/world.h"

#include <bitset>
#include <cstdio>

NetHooks netHooks;

GForm* mainMenuForm = nullptr;
RectRegion* mainMenuEntries[kMainMenuEntries] = {};
MainMenuAction mainMenuActions[kMainMenuEntries] = {};
String mainMenuLabels[kMainMenuEntries];
String mainMenuDisclaimer;
i32 mainMenuSelection = 0;
u8 mainMenuDone = 0;
String mainMenuVersion;
Gef* mainMenuStarImage = nullptr;
Animation mainMenuStars[2];
i32 disclaimerFrames = 0;

namespace {

constexpr const char* kSaveIni = ".\\save\\save.ini";
constexpr RECT kFullScreen = {0, 0, 639, 479};
constexpr i32 kContinue = 1;
constexpr i32 kSave = 3;

constexpr MainMenuAction kActions[kMainMenuEntries] = {
    MainMenu::OnNewCampaign,  MainMenu::OnContinue,  MainMenu::OnLoad,
    MainMenu::OnSave,         MainMenu::OnTwoPlayer, MainMenu::OnOptions,
    MainMenu::OnEncyclopedia, MainMenu::OnCredits,   MainMenu::OnQuit};

// A control handler is given no entry index, so each entry has its own instance and the template
// argument picks the slot. The action is looked up at the click, which means Build must have
// filled mainMenuActions.
template <int I> int EntryButtonUp(Control*, u32 wParam, i32, u32) {
    return mainMenuActions[I](wParam);
}

constexpr ControlHandler kEntryHovers[kMainMenuEntries] = {
    MainMenu::HoverEntry<0>, MainMenu::HoverEntry<1>, MainMenu::HoverEntry<2>,
    MainMenu::HoverEntry<3>, MainMenu::HoverEntry<4>, MainMenu::HoverEntry<5>,
    MainMenu::HoverEntry<6>, MainMenu::HoverEntry<7>, MainMenu::HoverEntry<8>};
constexpr ControlHandler kEntryButtonUps[kMainMenuEntries] = {
    EntryButtonUp<0>, EntryButtonUp<1>, EntryButtonUp<2>, EntryButtonUp<3>, EntryButtonUp<4>,
    EntryButtonUp<5>, EntryButtonUp<6>, EntryButtonUp<7>, EntryButtonUp<8>};

GFont* LabelFont() {
    return BarFont(kFontTimes, 3, 0);
}

// Reads the mode flag afresh on each call. RunMainMenu compares the result with the form's surface
// to notice that the mode has changed.
GGraphPrimitive* MenuSurface() {
    return no24BitMode ? &screen16 : &screen24;
}

// Gives -1 when the file or the key is absent, which both callers' switches send to their default
// case.
i32 SavedSection() {
    return static_cast<i32>(GetPrivateProfileIntA("SaveGame", "Section", -1, kSaveIni));
}

bool EntryEnabled(i32 i) {
    return mainMenuEntries[i] == nullptr || mainMenuEntries[i]->IsEnabled();
}

// The menu stays on the stack beneath the base, unlike with the tactical mission, for which
// OnContinue and OnLoad pop it first.
void EnterBase() {
    Base::Enter();
    PushScreen(RunBase);
    mainMenuDone = 1;
}

// Clears the working save, including the 42 map files: n = 7 gives save\m07.tsm. A file that is
// not there is no error, so results are ignored. Only pages.sav is checked for existence first, so
// that the log names it just when it is there and cannot be deleted.
void DeleteWorkingFiles() {
    for (i32 n = 0; n <= 41; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), "save\\m%02d.tsm", n);
        DeleteFileA(name);
    }
    DeleteFileA("save\\save.ini");
    DeleteFileA("save\\campaign.sav");
    DeleteFileA("save\\mission.tsg");
    if (FileExists("save\\pages.sav") && !DeleteFileA("save\\pages.sav")) {
        WriteLogLine("loadlog.txt", "Delete of pages.sav failed.");
    }
}

// Points the form, the stars and the pointer at the true-colour screen in force (a regained
// focus may have fallen back to 16 bits).
void FollowSurface(GGraphPrimitive* screen) {
    // The entries, the stars and the pointer are each given the surface separately from the form,
    // so whatever else is added with a surface of its own must be moved here too.
    mainMenuForm->SetSurface(screen);
    mainMenuForm->SetImageRect(kFullScreen);
    mainMenuForm->LoadBackground(InfoBarPath("main.gef", kPathStills));
    for (RectRegion* entry : mainMenuEntries) {
        if (entry) {
            entry->SetSurface(screen);
        }
    }
    for (Animation& star : mainMenuStars) {
        star.SetSurface(screen);
    }
    if (mouseCursor) {
        mouseCursor->SetSurface(screen);
    }
}

} // namespace

namespace MainMenu {

// Looks in the same order as OnContinue: memory first, then the file that the section number
// selects. Only existence is tested; whether the file can be read shows when OnContinue loads it.
bool SaveExists() {
    if (currentMission) {
        return true;
    }
    switch (SavedSection()) {
    case 0:
        return FileExists("save\\mission.tsg") != 0;
    case 1:
        return FileExists("save\\campaign.sav") != 0;
    default:
        return false;
    }
}

template <int I> int HoverEntry(Control*, u32, i32, u32) {
    mainMenuSelection = I;
    return 0;
}
// The header only declares the template, so these instantiations are what other source files link
// against.
template int HoverEntry<0>(Control*, u32, i32, u32);
template int HoverEntry<1>(Control*, u32, i32, u32);
template int HoverEntry<2>(Control*, u32, i32, u32);
template int HoverEntry<3>(Control*, u32, i32, u32);
template int HoverEntry<4>(Control*, u32, i32, u32);
template int HoverEntry<5>(Control*, u32, i32, u32);
template int HoverEntry<6>(Control*, u32, i32, u32);
template int HoverEntry<7>(Control*, u32, i32, u32);
template int HoverEntry<8>(Control*, u32, i32, u32);

int HoverNone(Control*, u32, i32, u32) {
    mainMenuSelection = -1;
    return 0;
}

// The keys pressed while this menu is up. A key let go here that went down on the screen before
// (the network menu leaves on the Esc's character, before its release) is not the menu's: acted
// on, that Esc would quit the game.
namespace {

// One bit per virtual-key code. Build empties the set for each visit, OnKeyDown sets a bit and
// OnKeyUp takes it back.
std::bitset<256> keysDownHere;

int OnKeyDown(Control*, u32 wParam, i32, u32) {
    // The range test comes first because std::bitset throws on a position of 256 or more.
    if (wParam < keysDownHere.size()) {
        keysDownHere.set(wParam);
    }
    return -1;
}

} // namespace

int OnKeyUp(Control*, u32 wParam, i32, u32) {
    // This stands before the pressed-here test because Windows normally reports Print Screen with
    // a key-up alone, so its bit would not be set.
    if (ScreenshotKey(wParam, mainMenuForm ? mainMenuForm->surface : nullptr)) {
        return 0;
    }
    if (wParam >= keysDownHere.size() || !keysDownHere.test(wParam)) {
        return 0;
    }
    keysDownHere.reset(wParam);
    switch (wParam) {
    case VK_RETURN:
        if (mainMenuSelection >= 0 && mainMenuSelection < kMainMenuEntries &&
            mainMenuActions[mainMenuSelection]) {
            mainMenuActions[mainMenuSelection](0);
        }
        break;
    case VK_ESCAPE:
        PopScreen();
        mainMenuDone = 1;
        break;
    case VK_UP:
    case VK_DOWN: {
        const i32 step = wParam == VK_UP ? -1 : 1;
        // Nine steps at most: every entry once.
        for (i32 tries = 0; tries < kMainMenuEntries; ++tries) {
            // Wraps at both ends and passes over disabled entries. With Continue (1) disabled,
            // Down from 0 steps to 1 and goes on to 2. With no highlight, Down turns -1 into 0,
            // and Up turns it into -2, which wraps to 8.
            mainMenuSelection += step;
            if (mainMenuSelection < 0) {
                mainMenuSelection = kMainMenuEntries - 1;
            } else if (mainMenuSelection >= kMainMenuEntries) {
                mainMenuSelection = 0;
            }
            if (EntryEnabled(mainMenuSelection)) {
                break;
            }
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

// The pointer is nulled right after the delete, so the cleanup calls that follow cannot reach the
// old Mission through it. The push only records the base as the next screen, which runs once this
// menu's loop has ended; by then the new Mission exists. Base::Enter and the resets also come
// after its creation.
int OnNewCampaign(u32) {
    ClearLimbo();
    delete currentMission;
    currentMission = nullptr;
    DeleteWorkingFiles();
    currentDiaryPage.Clear();
    DeleteMissionAndCampaign();
    PushScreen(RunBase);
    currentMission = new Mission(0);
    Base::Enter();
    ResetAssemblyAreaState();
    ResetMissionChoice();
    Barracks::ResetGlobals();
    Quartermaster::ResetView();
    ResetArmoryState();
    Base::ResetScroll();
    WriteLogLine("eventlog.txt", "New campaign");
    mainMenuDone = 1;
    return 0;
}

// A Mission in memory goes straight to the base and no file is read. Otherwise section 0 loads a
// Mission for the base and section 1 a Campaign for the tactical mission. A failed load deletes
// the new object, nulls its pointer and returns without setting mainMenuDone, so the player stays
// in the menu with nothing pushed.
int OnContinue(u32) {
    ClearLimbo();
    if (currentMission) {
        EnterBase();
        return 0;
    }
    switch (SavedSection()) {
    case 0:
        currentMission = new Mission(0);
        if (currentMission->Load("save\\mission.tsg") != 0) {
            delete currentMission;
            currentMission = nullptr;
            WriteLogLine("loadlog.txt", "Continue: save\\mission.tsg could not be read.");
            return 0;
        }
        EnterBase();
        break;
    case 1:
        delete saveGame;
        saveGame = nullptr;
        currentDiaryPage.Clear();
        saveGame = new Campaign();
        if (saveGame->Load("save\\campaign.sav") != 0) {
            // Unlike the Mission above, a refused Campaign would leave a half-read record to
            // play: the menu stays.
            delete saveGame;
            saveGame = nullptr;
            WriteLogLine("loadlog.txt", "Continue: save\\campaign.sav could not be read.");
            return 0;
        }
        PopScreen();
        PushScreen(RunTacticalMission);
        mainMenuDone = 1;
        break;
    default:
        break;
    }
    return 0;
}

// LoadGame's result picks the next screen: 0 the base, 1 the tactical mission. With other results
// the stack is untouched and the menu goes on.
int OnLoad(u32) {
    const i32 result = LoadGame();
    if (result == 0) {
        EnterBase();
    } else if (result == 1) {
        PopScreen();
        PushScreen(RunTacticalMission);
        mainMenuDone = 1;
    }
    return 0;
}

int OnSave(u32) {
    // Enter calls an action without asking whether its entry is enabled, so the Mission is tested
    // here as well as in Build.
    if (currentMission) {
        SaveGame();
    }
    return 0;
}

// Both hooks are optional. The chat room is set up before the network menu is pushed; without a
// network menu this visit still ends, with the main menu left on the stack.
int OnTwoPlayer(u32) {
    if (netHooks.initChatRoom) {
        netHooks.initChatRoom();
    }
    if (netHooks.runNetMenu) {
        PushScreen(netHooks.runNetMenu);
    }
    mainMenuDone = 1;
    return 0;
}

int OnOptions(u32) {
    PushScreen(RunOptionsScreen);
    mainMenuDone = 1;
    return 0;
}

int OnEncyclopedia(u32) {
    PushScreen(ShowEncyclopediaWeapons);
    mainMenuDone = 1;
    return 0;
}

int OnCredits(u32) {
    // The last screen pushed runs first: the intro clip, then the credits clip, then the
    // dedication. Each pops itself and so uncovers the next.
    PushScreen(RunDedication);
    PushScreen(PlayCreditsMovie);
    PushScreen(PlayIntroMovie);
    mainMenuDone = 1;
    return 0;
}

int OnQuit(u32) {
    mainMenuDone = 1;
    PopScreen();
    return 0;
}

// The order matters at both ends. A two-player game is shut down and the earlier campaign put back
// before the entries are judged, because SaveExists and the test of currentMission must see the
// restored state. The regions must exist before they get handlers or are disabled.
void Build() {
    mainMenuDone = 0;
    controlList.Clear();
    if (IsTwoPlayerGame() && netHooks.shutdown) {
        netHooks.shutdown();
    }
    // Back from a two-player game, the menu offers the campaign that was in play before it.
    PutCampaignBack();
    char version[32];
    std::snprintf(version, sizeof(version), "Version %d.%d.%d", 1, 1, 0);
    mainMenuVersion = version;

    GGraphPrimitive* screen = MenuSurface();
    mainMenuForm = new GForm();
    mainMenuForm->SetSurface(screen);
    screen->SetColorRgb(220, 220, 220);
    mainMenuForm->SetRect(kFullScreen);
    mainMenuForm->SetImageRect(kFullScreen);
    mainMenuForm->SetViewOrigin(0, 0);
    mainMenuForm->LoadBackground(InfoBarPath("main.gef", kPathStills));
    keysDownHere.reset();
    mainMenuForm->SetHandler(WM_KEYDOWN, OnKeyDown);
    mainMenuForm->SetHandler(WM_KEYUP, OnKeyUp);
    mainMenuForm->SetHandler(WM_MOUSEMOVE, HoverNone);
    mainMenuForm->Register();

    mainMenuStarImage = new Gef();
    mainMenuStarImage->Load(InfoBarPath("star.gef", kPathAnim));
    for (Animation& star : mainMenuStars) {
        star.SetImage(mainMenuStarImage);
        star.SetSurface(screen);
        star.SetClip(&kFullScreen);
        // At least one frame is passed, even when the image reports none.
        star.Init(mainMenuStarImage->GetFrameCount() > 0 ? mainMenuStarImage->GetFrameCount() : 1,
                  1);
        star.SetDelay(3);
        star.ResetDelay();
    }
    LoadTextEntries("text\\mm.trc", mainMenuLabels, kMainMenuEntries, 0);
    mainMenuDisclaimer = LoadTextEntry("text\\disclaimer.trc", 0);

    // Rows are 1.1 times the text height, and y moves down before each region is placed. For
    // labels 20 pixels high h is 22: the first entry is centred on 182 and spans 171 to 193, the
    // next is centred on 204 and spans 193 to 215, so the mouse meets no gap between them.
    i32 y = 160;
    for (i32 i = 0; i < kMainMenuEntries; ++i) {
        const char* label = mainMenuLabels[i].Text();
        const SIZE size = MeasureUiText(LabelFont(), label, mainMenuLabels[i].Length());
        const i32 h = static_cast<i32>(size.cy * 1.1);
        y += h;
        RectRegion* entry = new RectRegion();
        entry->SetSurface(screen);
        entry->SetRect(320 - size.cx / 2, y - h / 2, 320 + size.cx / 2, y + h / 2);
        mainMenuForm->AddControl(entry);
        mainMenuEntries[i] = entry;
    }
    for (i32 i = 0; i < kMainMenuEntries; ++i) {
        mainMenuEntries[i]->SetHandler(WM_LBUTTONUP, kEntryButtonUps[i]);
        mainMenuEntries[i]->SetHandler(WM_MOUSEMOVE, kEntryHovers[i]);
        mainMenuActions[i] = kActions[i];
    }
    if (!SaveExists()) {
        mainMenuEntries[kContinue]->Disable();
    }
    if (!currentMission) {
        mainMenuEntries[kSave]->Disable();
    }
}

// The entries leave controlList and the form's children before the form is deleted, so its
// destructor finds none of them and each region is deleted once, in the loop below. The stars are
// globals that outlive the visit, so they let go of the image before it is deleted. Since the
// pointers are nulled, a second call finds nothing to delete.
void Free() {
    controlList.Clear();
    if (mainMenuForm) {
        mainMenuForm->children.Clear();
    }
    delete mainMenuForm;
    mainMenuForm = nullptr;
    for (RectRegion*& entry : mainMenuEntries) {
        delete entry;
        entry = nullptr;
    }
    for (Animation& star : mainMenuStars) {
        star.SetImage(nullptr);
    }
    delete mainMenuStarImage;
    mainMenuStarImage = nullptr;
}

void DrawFrame() {
    GGraphPrimitive* screen = mainMenuForm->surface;
    // The form and the stars are drawn while the surface is locked; the texts and the flip wait
    // until it is unlocked.
    screen->Lock();
    mainMenuForm->Draw();
    if (mainMenuSelection >= 0 && mainMenuSelection < kMainMenuEntries) {
        const RectRegion* entry = mainMenuEntries[mainMenuSelection];
        // The stars' top lies 14 pixels above the entry's middle: an entry from 171 to 193 has its
        // middle at 182 and its stars at 168.
        const i32 y = (entry->top + entry->bottom) / 2 - 14;
        mainMenuStars[0].SetX(entry->left - 32);
        mainMenuStars[1].SetX(entry->right);
        for (Animation& star : mainMenuStars) {
            star.SetY(y);
            star.Draw();
            star.Animate(true);
        }
    }
    screen->Unlock();
    for (i32 i = 0; i < kMainMenuEntries; ++i) {
        const RectRegion* entry = mainMenuEntries[i];
        // Disabled is tested first, so such an entry stays grey even when it is highlighted.
        if (!entry->enabled) {
            screen->SetColorRgb(128, 128, 128);
        } else if (i == mainMenuSelection) {
            screen->SetColorRgb(255, 255, 0);
        } else {
            screen->SetColorRgb(220, 220, 220);
        }
        screen->DrawText(LabelFont(), 320, (entry->top + entry->bottom) / 2,
                         mainMenuLabels[i].Text(), 2);
    }
    if (disclaimerFrames < 300) {
        screen->SetColorRgb(128, 128, 128);
        screen->DrawText(BarFont(kFontArialFace, 1, 0), 320, 473, mainMenuDisclaimer.Text(), 2);
    }
    ++disclaimerFrames;
    screen->SetColorRgb(220, 220, 220);
    screen->DrawText(BarFont(kFontTimes, 1, 0), 635, 453, mainMenuVersion.Text(), 1);
    FlipWithPointer(screen);
}

} // namespace MainMenu

void RunMainMenu() {
    WriteLogLine("eventlog.txt", "RunMainMenu", 0);
    if (gameOptions) {
        gameOptions->Reload();
    }
    // The display mode must be in force before Build, which picks its surface by the mode flag.
    EnterTrueColour();
    eventHandlers.Clear();
    MainMenu::Build();
    ShowDefaultPointerOn(mainMenuForm->surface);
    while (!mainMenuDone) {
        // Events come before drawing. An action may end the menu in this very pass, and the test
        // of mainMenuDone below then leaves out a last frame.
        mainSystem.DoEvent();
        if (GGraphPrimitive* current = MenuSurface(); current != mainMenuForm->surface) {
            FollowSurface(current);
        }
        // Without a screen surface (no display) the pass only waits.
        if (mainSystem.active && !mainMenuDone && mainMenuForm->surface->width > 0) {
            MainMenu::DrawFrame();
        }
    }
    MainMenu::Free();
    WriteLogLine("eventlog.txt", "RunMainMenu finished", 0);
}
