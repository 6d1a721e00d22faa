/*
 * Brings the program up, runs its screens and takes it down again. WinMain connects the callbacks
 * and creates the window, then GameMain creates the game objects, loads resources and stays in
 * RunScreens until the screens end. Both that normal end and CloseGame go through EndGame, which
 * stops the display, sound and network before it frees the game data. The objects are globals
 * owned here through raw pointers, so the order of the steps matters in both directions.
 */
#include "game/game_main.h"

#include "campaign/base/airfield_screen.h"
#include "campaign/base/base.h"
#include "campaign/base/hq_map.h"
#include "campaign/frontend/campaign_aside.h"
#include "campaign/frontend/diary_screen.h"
#include "campaign/frontend/main_menu.h"
#include "campaign/frontend/net_hooks.h"
#include "campaign/frontend/screens.h"
#include "campaign/saves/saved_games.h"
#include "campaign/saves/transition_map.h"
#include "engine/display/gwindow.h"
#include "engine/util/log.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/sound.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "model/scenario/campaign.h"
#include "model/scenario/diary_page.h"
#include "model/scenario/limbo.h"
#include "model/scenario/mission.h"
#include "net/chat_room.h"
#include "net/net_menu.h"
#include "net/network.h"
#include "net/relay/net_link.h"
#include "rules/orders/orders.h"
#include "platform/backend.h"
#include "tactical/front_end.h"
#include "tactical/info_bar.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kWindowName[] = "Zan: Orlavet";
// These make the two halves of the shutdown run once, even if the window is closed while EndGame
// is already at work.
bool systemsShutDown = false;
bool gameFreed = false;

// The relay's read callback, which the network calls through RelayRead.
NetReadCallback relayReadCallback = nullptr;
// Bridges two callback signatures: the network passes the notification unsigned, the relay's
// callback takes it signed.
void RelayRead(u32 socket, u32 notification) {
    if (relayReadCallback) {
        relayReadCallback(socket, static_cast<i32>(notification));
    }
}

void LogStep(const char* step) {
    WriteLogLine("eventlog.txt", step, 0);
}

// The end of the game, whether the screens ran out or the window was closed.
void EndGame() {
    // Systems stop first, while the options and mission objects still exist; FreeGame then deletes
    // those. ShowCursor keeps a counter, so the TRUE call balances the FALSE one in GameMain.
    ShutdownSystems();
    ShowCursor(TRUE);
    FreeGame();
    mainWindow.ReleaseWindowDC();
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int) {
    if (previousInstance) {
        return 0;
    }
    mainSystem.instance = instance;
    mainSystem.previousInstance = previousInstance;
    mainSystem.SetCommandLine(commandLine);
    mainSystem.Init();
    mainSystem.active = 1;
    eventHandlers.Clear();
    // The hooks from here to closeGameHandler are set before the window exists, so they are ready
    // once it starts receiving messages.
    platform::SetCloseHook([] { CloseGame(); });
    socketEventHandler = [](u32 socket, i32 lParam) { network.HandleSocketEvent(socket, lParam); };
    netHooks.shutdown = [] { network.Shutdown(); };
    netHooks.initChatRoom = [] { ChatRoom::Init(); };
    netHooks.runNetMenu = RunNetMenu;
    InstallNetLink();
    closeGameHandler = CloseGame;
    CreateMainWindow();
    return GameMain();
}

// The lambdas capture no network state: each call goes to the global network object as it is at
// that moment.
void InstallNetLink() {
    netLink.isStarted = [] { return network.started != 0; };
    netLink.send = [](const u8* bytes, u32 size) { network.Send(bytes, size); };
    netLink.setReadCallback = [](NetReadCallback callback, u32 recordSize) {
        // Stored before RelayRead is registered, so a read finds the new callback. A null callback
        // is passed on as null, which unregisters RelayRead instead of leaving it to do nothing.
        relayReadCallback = callback;
        network.SetReadCallback(callback ? RelayRead : nullptr, recordSize);
    };
    netLink.clearOtherCallbacks = [] { network.ClearOtherCallbacks(); };
    netLink.receivedRecord = [](u32* size) { return network.ReceivedRecord(size); };
    netLink.noteBadRecord = [](const char* why) { return network.NoteBadRecord(why); };
}

void CreateMainWindow() {
    mainWindow.RegisterClass(0, MainWndProc, 0, 0, mainSystem.instance,
                             LoadIconA(nullptr, IDI_APPLICATION), LoadCursorA(nullptr, IDC_ARROW),
                             static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr,
                             kWindowName);
    mainWindow.CreateEx(WS_EX_APPWINDOW, kWindowName, kWindowName, 0x80000008, 0, 0, 640, 480,
                        nullptr, nullptr, mainSystem.instance, nullptr);
    mainWindow.Show();
    mainWindow.Update();
    // The application object borrows the global window and does not own it.
    mainSystem.window = &mainWindow;
}

int GameMain() {
    InitGame();
    ShowCursor(FALSE);
    LoadGameResources();
    RunScreens();
    LogStep("RunScreens finished");
    EndGame();
    return 0;
}

// Must run before LoadGameResources, which uses gameOptions. The options, path, mission and
// campaign pointers set here are deleted in FreeGame.
void InitGame() {
    LogStep("InitGame");
    gameOptions = new GameOptions;
    gamePath = new GamePath;
    // Both may still be null at the end of the game, where deleting them has no effect.
    currentMission = nullptr;
    saveGame = nullptr;
    InstallOrderRules();
    InstallFrontEnd();
    // The screen adjustments come from the options object, so it has to be created first.
    screen8.SetBrightness(gameOptions->brightnessAdjustment);
    screen8.SetContrast(gameOptions->contrastAdjustment);
    screen8.SetGamma(gameOptions->gammaAdjustment);
}

// The tactical code reaches these screens through function pointers, so it need not call the
// campaign code by name. The headquarters map has its own pointer outside the table.
void InstallFrontEnd() {
    frontEnd.runMainMenu = RunMainMenu;
    frontEnd.runBase = RunBase;
    frontEnd.runScoreScreen = RunScoreScreen;
    frontEnd.runAwardScreen = RunAwardScreen;
    frontEnd.runOptionsScreen = RunOptionsScreen;
    frontEnd.runDiaryScreen = RunDiaryScreen;
    frontEnd.saveGame = SaveGame;
    frontEnd.loadGame = LoadGame;
    frontEnd.transitionMapExists = TransitionMapExists;
    frontEnd.saveTransitionMap = SaveTransitionMap;
    frontEnd.resetMissionEvents = ResetMissionEvents;
    runHeadquartersMap = RunHQMap;
}

void LoadGameResources() {
    LogStep("LoadGameResources");
    footstepSounds.Open("snd\\footstep.gpk");
    armsSounds.Open("snd\\arms.gpk");
    // Needs the window from CreateMainWindow, since the full-screen display is tied to it.
    display.Init(&mainWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    soundSystem = new SoundSystem(64, 16);
    ClearScreenStack();
    CreateFonts();
    // cursor: the drawn pointer, its shapes from "anim\cursors.gpk"
    mouseCursor = new MouseCursor;
    mouseCursor->SetPack("cursors.gpk");
    gameOptions->Reload();
    // The stack was cleared above, so without loaded options no first screen is pushed here.
    if (gameOptions->loaded) {
        PushScreen(RunMainMenu);
    }
}

void ShutdownSystems() {
    if (systemsShutDown) {
        return;
    }
    // Set before the work starts, so a nested call returns at once instead of releasing things
    // twice.
    systemsShutDown = true;
    LogStep("ShutdownSystems");
    // Focus messages are ignored from now on.
    changingDisplayMode = 1;
    display.SetDisplayMode(0, 0, 0);
    // The screens are released before the display they are used with.
    screen8.Release();
    screen24.Release();
    network.Shutdown();
    // cursor: the pointer and its loaded shape
    delete mouseCursor;
    // Cleared after deletion so that no dangling pointer stays in the global; soundSystem is
    // treated the same way below.
    mouseCursor = nullptr;
    display.Release();
    delete soundSystem;
    soundSystem = nullptr;
    // fonts: released here rather than by static destructors
    ReleaseFonts();
    footstepSounds.Close();
    armsSounds.Close();
}

void FreeGame() {
    if (gameFreed) {
        return;
    }
    gameFreed = true;
    LogStep("FreeGame");
    delete gameOptions;
    gameOptions = nullptr;
    delete gamePath;
    gamePath = nullptr;
    // The company's soldiers off the map belong to no scenario.
    DeleteLimboMembers();
    // Like the limbo clean-up, this runs before currentMission and saveGame are deleted below.
    PutCampaignBack();
    delete currentMission;
    currentMission = nullptr;
    delete saveGame;
    saveGame = nullptr;
    // Released explicitly rather than by a static destructor.
    textFile.Close();
    ReleaseAirfieldRegions();
}

// Can be called from inside any running screen, so it cannot unwind back to main. It therefore
// shuts down the platform layer itself, which main does after a normal return, and leaves through
// exit.
void CloseGame() {
    LogStep("Window closed - shutting down");
    EndGame();
    platform::Shutdown();
    std::exit(0);
}
