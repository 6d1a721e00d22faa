// The tactical screen: one World while a mission runs. It owns the Scenario of the map and the
// info bar, loads the screen's packs, pictures, palette and sound slots, runs the loop (a frame
// every 18 ms or more, edge scrolling, the turn engine) and draws each frame in a fixed order.
// Other code reads a few of its fields: the hovered cell, the quit flag, the command-menu flag,
// the mission kind, the mouse action mode, the effect set and the reach markers.
//
// The World is what the map objects call back into (ScenarioHost) and the view the sprites and
// animations pinned to the map are placed by (MapView). The screen toolkit addresses it through
// its map panel, its first member.
#pragma once

#include "engine/app/sound.h"
#include "engine/display/animation.h"
#include "engine/display/gef.h"
#include "engine/display/gsi.h"
#include "engine/display/gpk.h"
#include "engine/display/map_view.h"
#include "engine/display/mouse_cursor.h" // PointerShape
#include "engine/display/sprite.h"
#include "engine/ui/regions.h"
#include "engine/util/containers.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"
#include "model/map/sprite_renderer.h" // revealAll
#include "model/scenario/play_setup.h" // missionKind, scenarioNumber, netMapIndex
#include "model/scenario/scenario_host.h"

class Cell;
class Control;
class LivingObject;
class World;

// A mouse action mode: called once per frame with the hovered cell; sets the pointer's shape.
using HoverHandler = void (World::*)(i16 column, i16 row);

// Mission kinds of World::mode (and of missionKind): 0 is treated as a campaign.
namespace WorldMode {
constexpr u8 kCampaign = 1;
constexpr u8 kTraining = 2;
constexpr u8 kTwoPlayer = 3;
} // namespace WorldMode

// Screen geometry of the tactical screen.
constexpr RECT kMapPanelWithBar = {0, 0, 639, 351};
constexpr RECT kMapPanelFull = {0, 0, 639, 479};
constexpr i32 kMiniMapX = 513;
constexpr i32 kMiniMapY = 359;
// A frame is drawn when more than this many milliseconds have passed since the last one.
constexpr u32 kFrameIntervalMs = 18;
constexpr i32 kMessageLineSize = 256;
constexpr i32 kTypedCodeSize = 80;
// The typed-code buffer takes at most this many characters; the next key empties it.
constexpr i32 kTypedCodeLimit = 79;
constexpr i32 kChatBufferSize = 50;

class World final : public MapView, public ScenarioHost {
public:
    explicit World(u8 worldMode);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- the screen (world.cpp)
    // The loop; returns when quit is set.
    void Run();
    // The loop's passes after the set-up: a frame when one is due, then one event; until quit.
    void RunLoop();
    // Builds the Scenario of the mission kind; called by Run before the first frame.
    void SetupScenario();
    // (Re)registers the screen's handlers in eventHandlers (clearing the whole table first).
    void InstallKeyHandlers();
    // The info bar, then the map panel, become the controls of controlList.
    void InstallControls();
    // Brings the screen back after a modal screen: 8-bit mode, palette, pointer shape 6, keys,
    // controls, mini-map drag released.
    void RestoreAfterModal();
    bool IsLocalPlayersTurn() const override;
    void ScrollTo(i32 column, i32 row) override;
    // Puts viewX, viewY, the sprite renderer's view and the mini-map's view rectangle after the
    // tile renderer's scroll.
    void UpdateView();
    // One scroll step of the tile renderer (0 left, 1 right, 2 up, 3 down).
    void ScrollStep(i32 direction);
    void LoadPalette();
    void LoadGraphics();
    void LoadSounds();
    void ApplySoundVolume();
    void DiscardSounds();
    // The two drawing passes of a frame: pictures on the locked surface, then GDI texts.
    void DrawFrame();
    void DrawOverlayText();
    // A frame is due when more than 18 ms have passed since the last one (the tick count wraps).
    static bool FrameDue(u32 now, u32 last) { return now - last > kFrameIntervalMs; }
    // The armed mouse action mode over a cell; nothing without one.
    void Hover(i16 column, i16 row) {
        if (hoverHandler) {
            (this->*hoverHandler)(column, row);
        }
    }
    // One pass of the loop's frame work (draw, hover, pointer, flip, scroll, turn, timers).
    void RunFrame();
    void SetNetworkMapTime(i32 map);
    void ResetRationTimes();
    // The map panel's rectangle and the tile viewport for the bar shown or hidden.
    void SetBarShown(bool shown);

    // ---- keys and clicks (keys.cpp)
    int OnKeyDown(u32 key);
    int OnKeyUp(u32 key);
    int OnChatLine(u32 ch, i32 lParam);
    int OnRButtonUp();
    int OnLButtonUp();
    void OnCommandMenuClosed();
    void CheckTypedCode();
    // The pieces of the key table: a key for the typed codes, Esc, Space, F7, F8, F9 and the
    // weapon code.
    void TypeKey(u32 key);
    int SaveAndLeave();
    void ContinueOrEndTurn();
    void CutFreeOverTurns();
    void LookAround();
    void ToggleKeepMoving();
    void GiveKazoos();
    // The thunks the tables and the controls take.
    static int OnKeyDownThunk(u32 wParam, i32 lParam);
    static int OnKeyUpThunk(u32 wParam, i32 lParam);
    static void OnChatLineThunk(u32 ch, i32 lParam);
    static int OnRButtonUpThunk(Control* control, u32 wParam, i32 lParam, u32 data);
    static int OnPanelLButtonUpThunk(Control* control, u32 wParam, i32 lParam, u32 data);
    static void CommandMenuClosedThunk();
    static int OnSetFocusThunk(u32 wParam, i32 lParam);
    static int OnMarkerSoundThunk(u32 wParam, i32 lParam);

    // ---- mouse action modes (mouse_modes.cpp)
    void HoverCursorMode12(i16 column, i16 row);
    void HoverCursorMode13(i16 column, i16 row);
    void HoverCursorMode14(i16 column, i16 row);
    void HoverCursorMode5(i16 column, i16 row);
    void HoverCursorMoveA(i16 column, i16 row);
    void HoverCursorMoveB(i16 column, i16 row);
    void HoverCursorMode3(i16 column, i16 row);
    void HoverCursorMode11(i16 column, i16 row);
    void HoverCursorMode10(i16 column, i16 row);
    void HoverCursorMode16(i16 column, i16 row);
    void HoverCursorMode15(i16 column, i16 row);
    void HoverCursorMode23(i16 column, i16 row);

    // ---- mini-map, icons, effects (mini_map.cpp, effects.cpp)
    void DrawMiniMap();
    int OnLButtonDown();
    // The view to the mini-map cell under (px, py): its centre in a view of 20 by 11 cells.
    void MoveViewFromMiniMap(i32 px, i32 py);
    int OnMouseMove();
    int EndMiniMapDrag();
    static int OnLButtonDownThunk(u32 wParam, i32 lParam);
    static int OnMouseMoveThunk(u32 wParam, i32 lParam);
    static int EndMiniMapDragThunk(u32 wParam, i32 lParam);
    void SetActionIcon(i32 frame);
    void SetWeaponStatusIcon(i32 frame) override;
    void SetMoraleIcon(i32 frame) override;
    void UpdateNightIcon();
    void SetNightIcon(bool on);
    void DrawStatusIcons();
    void UpdateAnimations();
    void CreateShotEffect(i32 column, i32 row, i32 rounds) override;
    void StartShotEffect() override;
    void AddEffect(FixedAnimation* effect) override;
    // Deletes the reach markers.
    void ClearReachMarks();

    // ---- MapView
    i32 GetViewX() const override { return viewX; }
    i32 GetViewY() const override { return viewY; }
    const RECT* GetMapPanelRect() const override { return &mapPanelRect; }

    // ---- ScenarioHost (world_host.cpp)
    bool IsTwoPlayerGame() const override;
    void SetMouseModeBusy() override;
    void SetMouseModeDefault() override;
    void SetRightButtonHandler(bool installed) override;
    void SetEndTurnOffered(bool offered) override;
    void SetContinueMoveOffered(bool offered) override;
    void ShowUnitInMainView(LivingObject* unit) override;
    void RefreshInfoBar() override;
    void EndCurrentTurn() override;
    Gef* GetTrapFrames() override { return &fxFrames[3]; }
    void AddDiaryCasualty(const char* fullName) override;
    GGraphPrimitive* GetMapSurface() override;
    const RECT* GetMapClip() override { return &mapPanelRect; }
    MapView* GetMapView() override { return this; }
    Gef* GetEffectFrames(i32 index) override;
    void PlaySound(HostSound slot, i32 index) override;
    void SetVisibility() override;
    void SetDeparturePending() override;
    Gef* GetVehicleEffectFrames(i32 facing) override;
    void RestoreAfterStills() override { RestoreAfterModal(); }
    // The markers' event stills and acts (markers.cpp).
    void ShowEventStill(Object* marker, i32 textEntry) override;
    void ActivateMarker(Object* marker) override;
    i32 MarkerPointValue(Object* marker) override;
    void ShakeAfterVehicleHit(i32 frames) override;
    bool TurnEnded() const override;
    bool HasContinueHandler(i32 type) const override;
    void RunContinueHandler(i32 type) override;

    // ---- fields, in the order of the screen's record
    Panel mapPanel;
    i32 actionIcon = -1;
    i32 moraleIcon = -1;
    i32 weaponStatusIcon = -1;
    i32 nightIcon = 1;
    u8 quit = 0;
    u8 commandMenuOpen = 0;
    u8 miniMapDrag = 0;
    u8 miniMapShown = 1;
    i32 viewX = 0;
    i32 viewY = 0;
    i32 hoveredX = 0;
    i32 hoveredY = 0;
    i32 scrollRightEdge = 635;
    i32 scrollBottomEdge = 475;
    ColorTriple palette[256] = {};
    i32 miniMapView[4] = {513, 359, 532, 369};
    i32 miniMapFrame[4] = {510, 356, 616, 451};
    GPK smokePack;
    Gef smokeFrames[9];
    GPK infoGraphicsPack;
    Gef infoGraphicsFrames[7];
    Sprite selectionMarker;
    GPK fxPack;
    Gef fxFrames[7];
    // The running effects, each owned by this set.
    GOSet<FixedAnimation*> effects{29};
    // The last shot's effect: owned here until StartShotEffect puts it among the effects; from
    // then on it only marks that the shot's effect still runs.
    FixedAnimation* pendingShotEffect = nullptr;
    GPK vehicleEffectPack;
    Gef vehicleEffectFrames[8];
    GPK actionIconPack;
    Gef actionIconFrames[7];
    Animation actionIconSprite;
    GPK nightPack;
    Gef nightFrame;
    Animation nightIconSprite;
    GPK weaponStatusPack;
    GPK moralePack;
    Gef weaponStatusFrames[3];
    Gef moraleFrames[2];
    Sprite moraleIconSprite;
    Sprite weaponStatusIconSprite;
    HoverHandler hoverHandler = nullptr;
    u8 mode = WorldMode::kCampaign;
    u8 chatOpen = 0;
    char messageLine[kMessageLineSize] = {};
    i32 messageTimer = 0;
    // Frames the screen still shakes after a hit on a vehicle (the combat rules set it to 200).
    i32 shakeTimer = 0;
    char typedCode[kTypedCodeSize] = {};
    GPDoubleLinkedList<FixedSprite> reachMarks;

    // The map panel's rectangle as the clip of everything drawn on the map (kept equal to the
    // panel's own rectangle).
    RECT mapPanelRect = kMapPanelWithBar;
    // The tick count at the end of the previous frame's work.
    u32 lastFrameTime = 0;
    // The scenario file name of the running map, for the log and the saved map.
    char scenarioFileName[64] = {};
};

// The running tactical screen; null when none.
extern World* world;
// The mini-map's picture (one entry of "tmaps.gpk" or "trainNN.gpk").
extern GSpriteComponents tmaps;
// The frame's pointer position, taken at the start of each frame.
extern i32 framePointerX;
extern i32 framePointerY;
// The two-player chat buffer: the typed text and the entry cursor, all zero when none is typed.
extern char chatBuffer[kChatBufferSize + 1];

// The sound slots, shared with the code that plays them.
extern DigSound stepSounds[10];
extern DigSound stepSounds2[10];
extern DigSound strikeSounds[4];
extern DigSound shotSound;
extern DigSound blastSound;
extern DigSound casualtySounds[6];
extern DigSound cowSounds[2];
extern DigSound markerSound;
// Set once the slots were loaded in this program run; never cleared.
extern u8 worldSoundsLoaded;

// The "tmaps.gpk" entry of each two-player map 0..8, and each map's time kind.
extern const i32 netMapFrames[9];
extern const i32 netMapTimeKind[9];

// The screen runner: builds the World of missionKind, runs it, deletes it.
void RunTacticalMission();

// ---- mouse action modes (mouse_modes.cpp)
constexpr i32 kHoverHandlerCount = 14;
extern const HoverHandler HoverHandlerTable[kHoverHandlerCount];
void SetMouseMode12();
void SetMouseMode13();
void SetMouseMode14();
void SetMouseMode5();
void SetMouseMode0or2();
void SetMouseMode1();
void SetMouseMode3();
void SetMouseMode11();
void SetMouseMode10();
void SetMouseMode16();
void SetMouseMode15();
void SetMouseMode23();
// Pointer shape 7 / 6, and no mode armed.
void SetMouseModeBusy();
void SetMouseModeDefault();
// True while the pointer shows the busy shape.
bool PointerIsBusy();
// True while the pointer shows the default shape.
bool PointerIsDefault();
// Forgets every mode's remembered cell (a test's fresh start; the game never calls it).
void ResetHoverMemory();

// ---- the turn flow the screen calls (defined with the turns)
// The current turn is over: the next frame changes the turn.
extern u8 turnEnded;
// The soldier who completed the departing act leaves the map at the next turn change.
extern u8 departurePending;
// Sets turnEnded and removes the map panel's right-click handler.
void EndCurrentTurn();
// Once per frame: changes the turn when turnEnded is set, runs the active objects.
void AdvanceTurnOnUpdate();
// The menu, the status icons and the hot spots for a local unit's turn.
void BeginPlayerTurnUi();
void UpdateTurnStatusIcons();
// Which enemy objects the local side sees.
void SetVisibility();
// The command menu pop-up: opened at the pointer with the callback its closing runs; its
// pictures, its drawing passes and the command names.
void OpenCommandMenu(void (*callback)());
void FreeCommandMenuImages();
void DrawCommandMenu();
void DrawHoveredCommandName();
void LoadCommandNames();
// The relay's routines for a tactical game: installed for every game, single play included.
struct NetMessage;
void InstallNetMessageHandlers();
void RemoveNetMessageHandlers();
void TransmitNetMessage(NetMessage* message);
