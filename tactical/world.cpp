// The tactical screen: construction, the loop, the scenario set-up, the palette, the packs, the
// sound slots and the two drawing passes of a frame.
#include "tactical/world.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/text_entry.h"
#include "engine/util/log.h"
#include "model/map/tile_map.h"
#include "model/objects/living_object.h"
#include "model/objects/smoke.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "platform/dws.h"
#include "tactical/info_bar.h"
#include "tactical/info_bar_common.h"
#include "tactical/mission_end.h"
#include "tactical/net_messages.h"
#include "rules/turn/turn_rules.h"
#include "tactical/command_tables.h"
#include "tactical/visibility.h"
#include "tactical/front_end.h"

#include <cstdio>
#include <cstring>

// Carries one mission from start to end: RunTacticalMission builds the screen, Run sets up the map
// and repeats frames and events until quit is set, and the destructor takes the screen apart. A
// frame reads the pointer, draws the pictures, then the texts, then the pointer, and only after
// the flip scrolls the map and lets the turn advance. Each scroll of the tile renderer has to be
// followed by UpdateView, because the sprites, the hovered cell and the mini-map work from the
// copied view position. The scenario and the current unit may both be null, and the drawing and
// scrolling code then skips what depends on them.
World* world = nullptr;
GSpriteComponents tmaps;
i32 framePointerX = 0;
i32 framePointerY = 0;
char chatBuffer[kChatBufferSize + 1] = {};

DigSound stepSounds[10];
DigSound stepSounds2[10];
DigSound strikeSounds[4];
DigSound shotSound;
DigSound blastSound;
DigSound casualtySounds[6];
DigSound cowSounds[2];
DigSound markerSound(1);
u8 worldSoundsLoaded = 0;

// Both tables are indexed by netMapIndex. Map 3, for example, takes picture entry 162 and time
// kind 2, which SetNetworkMapTime turns into 7 hours 57 minutes.
const i32 netMapFrames[9] = {79, 183, 202, 162, 70, 137, 180, 60, 174};
const i32 netMapTimeKind[9] = {1, 0, 1, 2, 0, 1, 2, 2, 0};

namespace {

// Two single slots that nothing plays; the discard at the end of the loop covers them too.
DigSound spareSounds[2];

void Log(const char* text) {
    WriteLogLine("loadlog.txt", text);
}

// Loads entries first..first+count-1 of an open pack into the images.
void LoadEntries(GPK& pack, Gef* images, i32 count, i32 first = 0) {
    for (i32 i = 0; i < count; ++i) {
        images[i].Free();
        if (pack.IsOpen()) {
            images[i].LoadFromPack(pack, static_cast<u32>(first + i));
        }
    }
}

// Closes the pack first so that the same object can be opened again. A failure goes no further
// than the log: callers get no result and carry on.
void OpenPack(GPK& pack, const char* name) {
    pack.Close();
    if (pack.Open(InfoBarPath(name, kPathAnim)) < 0) {
        char line[160];
        std::snprintf(line, sizeof(line), "  Could not open pack %s.", name);
        WriteLogLine("errorlog.txt", line);
    }
}

void SetVolumes(DigSound& sound, i32 volume) {
    sound.playRecord.lvol = static_cast<WORD>(volume);
    sound.playRecord.rvol = static_cast<WORD>(volume);
}

// Without options the volume is 0, so slots loaded that early stay silent until ApplySoundVolume
// runs with options present.
i32 FxVolume() {
    return gameOptions ? gameOptions->soundFXVolume : 0;
}

i32 VoiceVolume() {
    return gameOptions ? gameOptions->voiceVolume : 0;
}

} // namespace

void RunTacticalMission() {
    // Shelling called down on the map being left keeps falling on the next one.
    if (!mapChangeUnderway) {
        ResetBombardment();
    }
    // The flag covers one start only. Once read it is cleared, so the next mission resets the
    // bombardment unless another map change has set it again.
    mapChangeUnderway = 0;
    world = new World(static_cast<u8>(missionKind));
    world->Run();
    delete world;
    world = nullptr;
}

World::World(u8 worldMode) {
    // Set here and not left to RunTacticalMission, whose assignment happens only after the
    // constructor returns; code called during construction can already reach the screen through
    // the global.
    world = this;
    SetScenarioHost(this);
    Log("Constructing world.");
    typedCode[0] = 0;
    messageLine[0] = 0;
    miniMapDrag = 0;
    // The 8-bit mode comes before LoadPalette, which hands its colours to screen8 at once.
    SetDisplayMode8();
    viewX = viewY = 0;
    hoveredX = hoveredY = 0;
    scrollRightEdge = 635;
    scrollBottomEdge = 475;
    LoadPalette();

    // The bar has to exist before InstallControls, which adds it to the control list only when the
    // pointer is set.
    infoBar = new CombatInfoBar();
    infoBar->SetSurface(&screen8);
    infoBar->SetRect(0, kInfoBarTop, 639, 479);
    infoBar->SetMode(InfoBarMode::kMain);

    InstallKeyHandlers();
    InstallControls();
    SetBarShown(true);
    screen8.SetColorIndex(255);
    mode = worldMode;

    // The mini-map's picture.
    char name[32];
    u32 entry = 0;
    if (mode == WorldMode::kTraining) {
        std::snprintf(name, sizeof(name), "train%02d.gpk", scenarioNumber);
    } else if (mode == WorldMode::kTwoPlayer) {
        std::snprintf(name, sizeof(name), "tmaps.gpk");
        // An index outside 0..8 falls back to map 0, whose picture is entry 79, so the table is
        // never read out of bounds.
        const i32 map = netMapIndex >= 0 && netMapIndex < 9 ? netMapIndex : 0;
        entry = static_cast<u32>(netMapFrames[map]);
    } else {
        std::snprintf(name, sizeof(name), "tmaps.gpk");
        // Without a saved game the campaign picture is entry 0.
        entry = saveGame ? saveGame->mapGrid.CurrentMap() : 0;
    }
    tmaps.Free();
    tmaps.LoadOne(InfoBarPath(name, kPathStills), entry);
    tmaps.SetSurface(&screen8);
    // The picture is placed only if the load produced a sprite; otherwise the screen starts
    // without one.
    if (Sprite* picture = tmaps.GetSprite(0)) {
        picture->SetX(kMiniMapX);
        picture->SetY(kMiniMapY);
    }

    commandMenuOpen = 0;
    quit = 0;
    miniMapShown = 1;
    chatOpen = 0;
    LoadSounds();
    Log("Finished constructing world.");
}

// Runs while the global world still points here, since RunTacticalMission clears it only after the
// delete. Markers and network handlers go before the scenario they may refer to.
World::~World() {
    ClearReachMarks();
    RemoveNetMessageHandlers();
    delete currentScenario;
    currentScenario = nullptr;
    delete infoBar;
    infoBar = nullptr;
    eventHandlers.Clear();
    controlList.Clear();
    tmaps.Free();
    // A started shot effect belongs to the running effects; it is the shot's own only until then.
    if (pendingShotEffect && !effects.Contains(pendingShotEffect)) {
        delete pendingShotEffect;
    }
    // The pending effect is settled before the set is emptied: an effect that is already in the
    // set is deleted by the loop below, and deleting it here as well would free it twice.
    pendingShotEffect = nullptr;
    for (FixedAnimation* effect : effects) {
        delete effect;
    }
    effects.Flush();
    // These global tables point at images stored inside this World, so they are cleared before
    // that storage disappears.
    for (i32 i = 0; i < 6; ++i) {
        reachMarkerImages[i] = nullptr;
    }
    for (Gef*& frames : ::smokeFrames) {
        frames = nullptr;
    }
    // The host is cleared only if it is still this World; one registered in the meantime is left
    // in place.
    if (GetScenarioHost() == this) {
        SetScenarioHost(nullptr);
    }
}

// The clip rectangle and the panel's own rectangle change together, so drawing and pointer tests
// agree on where the map ends: row 351 with the bar, 479 without.
void World::SetBarShown(bool shown) {
    mapPanelRect = shown ? kMapPanelWithBar : kMapPanelFull;
    mapPanel.SetRect(mapPanelRect);
}

// Reads 256 colours of three bytes each; colour 2 comes from bytes 6, 7 and 8. A missing file
// leaves the palette unchanged without a log line. Bytes beyond the first 768 are ignored.
void World::LoadPalette() {
    FILE* file = crt::fopen("pal.act", "rb");
    if (!file) {
        return;
    }
    u8 rgb[768];
    const size_t got = std::fread(rgb, 1, sizeof(rgb), file);
    std::fclose(file);
    if (got != sizeof(rgb)) {
        WriteLogLine("errorlog.txt", "  pal.act is short; the palette stays.");
        return;
    }
    for (i32 i = 0; i < 256; ++i) {
        palette[i] = ColorTriple(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    }
    screen8.SetPalette(palette);
}

void World::InstallKeyHandlers() {
    eventHandlers.Clear();
    eventHandlers.SetHandler(WM_KEYUP, &World::OnKeyUpThunk);
    eventHandlers.SetHandler(WM_KEYDOWN, &World::OnKeyDownThunk);
    eventHandlers.SetHandler(WM_SETFOCUS, &World::OnSetFocusThunk);
    eventHandlers.SetHandler(WM_LBUTTONDOWN, &World::OnLButtonDownThunk);
    eventHandlers.SetHandler(WM_MOUSEMOVE, &World::OnMouseMoveThunk);
    eventHandlers.SetHandler(WM_LBUTTONUP, &World::EndMiniMapDragThunk);
    eventHandlers.SetHandler(WM_USER + 1, &World::OnMarkerSoundThunk);
    if (chatOpen) {
        // The entry cursor left behind when the entry was taken away goes first.
        const size_t length = std::strlen(chatBuffer);
        // The test keeps length - 1 from wrapping round on an empty buffer, as length is unsigned.
        if (length > 0) {
            chatBuffer[length - 1] = 0;
        }
        BeginTextEntry(chatBuffer, kChatBufferSize, &World::OnChatLineThunk);
    }
}

// Registers the panel's two handlers anew each time, so a handler taken off the panel earlier is
// back after this call.
void World::InstallControls() {
    controlList.Clear();
    if (infoBar) {
        controlList.Add(infoBar);
    }
    mapPanel.SetHandler(WM_RBUTTONUP, &World::OnRButtonUpThunk);
    mapPanel.SetHandler(WM_LBUTTONUP, &World::OnPanelLButtonUpThunk);
    controlList.Add(&mapPanel);
}

// Uses the palette kept in memory and does not read the file again. The mode is set before the
// palette, in the same order as in the constructor.
void World::RestoreAfterModal() {
    SetDisplayMode8();
    screen8.SetPalette(palette);
    if (mouseCursor) {
        mouseCursor->SetShapeAndSurface(PointerShape::kDefault, &screen8);
    }
    InstallKeyHandlers();
    InstallControls();
    // The button may have been released while the modal screen took the input, so a drag is not
    // carried over.
    miniMapDrag = 0;
}

// With one player the unit itself tells whether a player controls it. With two, its nation is
// compared with the side held by this machine's player; a localPlayer other than 1 counts as
// player 0.
bool World::IsLocalPlayersTurn() const {
    if (!currentPlayer) {
        return false;
    }
    if (!IsTwoPlayerGame()) {
        return currentPlayer->IsPlayerControlled();
    }
    const i16 local = localPlayer == 1 ? 1 : 0;
    return currentPlayer->attributes.nation == netPlayers[local].side;
}

void World::UpdateView() {
    if (!currentScenario) {
        return;
    }
    TileRenderer& tiles = currentScenario->tileRenderer;
    // The renderer's scroll is the map's offset on the screen, so the view is its negative: a
    // scroll of -320 gives viewX 320, ten cells of 32 pixels.
    viewX = -tiles.GetScrollX();
    viewY = -tiles.GetScrollY();
    currentScenario->spriteRenderer.SetView(viewX, viewY);
    // The mini-map uses one pixel per cell. First column 30 puts the left edge at 513 + 30 = 543
    // and the right edge at 562, which spans 20 columns counting both ends.
    const i32 left = tiles.GetFirstColumn() + kMiniMapX;
    const i32 top = tiles.GetFirstRow() + kMiniMapY;
    const bool barShown = infoBar && infoBar->IsEnabled();
    miniMapView[0] = left;
    miniMapView[1] = top;
    miniMapView[2] = left + 19;
    miniMapView[3] = top + (barShown ? 10 : 12);
}

// Moves only the tile renderer; the caller must run UpdateView afterwards. Any direction other
// than 0, 1 or 2 scrolls down.
void World::ScrollStep(i32 direction) {
    if (!currentScenario) {
        return;
    }
    TileRenderer& tiles = currentScenario->tileRenderer;
    switch (direction) {
    case 0:
        tiles.ScrollLeft();
        break;
    case 1:
        tiles.ScrollRight();
        break;
    case 2:
        tiles.ScrollUp();
        break;
    default:
        tiles.ScrollDown();
        break;
    }
}

// The cell given is meant for the view's top left corner, not its centre; callers subtract half a
// view themselves.
void World::ScrollTo(i32 column, i32 row) {
    if (!currentScenario) {
        return;
    }
    TileRenderer& tiles = currentScenario->tileRenderer;
    tiles.ScrollToTile(column, row);
    UpdateView();
    // The hovered cell would otherwise still belong to the old view. The next frame replaces this
    // value if the pointer is over the map.
    hoveredX = tiles.GetFirstColumn();
    hoveredY = tiles.GetFirstRow();
}

// Adds to the clock and does not set it, so a second call would move the time on again. Map 1 has
// kind 0, which takes a clock at 00:00 to 04:58.
void World::SetNetworkMapTime(i32 map) {
    if (!saveGame || map < 0 || map >= 9) {
        return;
    }
    DDayTime& clock = saveGame->clock;
    switch (netMapTimeKind[map]) {
    case 0:
        DDayTimeAddHours(clock, 4);
        DDayTimeAddMinutes(clock, 58);
        break;
    case 1:
        DDayTimeAddHours(clock, 12);
        DDayTimeAddMinutes(clock, 30);
        break;
    case 2:
        DDayTimeAddHours(clock, 7);
        DDayTimeAddMinutes(clock, 57);
        break;
    case 3:
        DDayTimeAddMinutes(clock, 45);
        break;
    default:
        break;
    }
}

// Has to run after the clock was moved and with currentScenario set. Otherwise the hours just
// added would lie between each soldier's last ration and the present time.
void World::ResetRationTimes() {
    if (!currentScenario || !saveGame) {
        return;
    }
    for (GPDoubleLinkedList<Object>* list :
         {&currentScenario->usObjectsList, &currentScenario->germanObjectsList}) {
        for (Object* object : *list) {
            if (object && object->IsSoldier()) {
                static_cast<Soldier*>(object)->lastRation = saveGame->clock;
            }
        }
    }
}

void World::SetupScenario() {
    Log("Entering World::SetupScenario");
    // The pictures are loaded before the scenario is built, so the shared image tables are already
    // filled when its objects appear.
    LoadGraphics();
    char name[64];
    char line[160];
    Scenario* scenario = nullptr;
    if (mode == WorldMode::kTraining) {
        std::snprintf(name, sizeof(name), "train%02d.scn", scenarioNumber);
        std::snprintf(line, sizeof(line), "Loading training scenario file %s.", name);
        Log(line);
        scenario = new Scenario(InfoBarPath(name, kPathScn));
    } else if (mode == WorldMode::kTwoPlayer) {
        std::snprintf(name, sizeof(name), "netscn%02d.scn", netMapIndex);
        std::snprintf(line, sizeof(line), "Loading network scenario file %s.", name);
        Log(line);
        if (saveGame) {
            saveGame->landingPending = 0;
        }
        SetNetworkMapTime(netMapIndex);
        scenario = new Scenario(InfoBarPath(name, kPathScn));
        // Set ahead of the common assignment below because ResetRationTimes walks the lists of
        // currentScenario and does nothing without one.
        currentScenario = scenario;
        ResetRationTimes();
    } else {
        // A result of -1 means there is no transition map, so the scenario file is read: map 7
        // gives "scn007.scn". Otherwise the map is restored by the Scenario constructor that takes
        // no file.
        if (frontEnd.transitionMapExists() == -1) {
            const u16 map = saveGame ? saveGame->mapGrid.CurrentMap() : 0;
            std::snprintf(name, sizeof(name), "scn%03i.scn", map);
            std::snprintf(line, sizeof(line), "Loading new scenario file %s.", name);
            Log(line);
            scenario = new Scenario(InfoBarPath(name, kPathScn));
        } else {
            std::snprintf(name, sizeof(name), "transition map");
            Log("Loading game from transition map.");
            scenario = new Scenario();
            currentScenario = scenario;
            if (saveGame) {
                const i32 since = DDayTimeDiffMinutes(saveGame->clock, scenario->missionStart);
                // The ambush counts as sprung once the delay has been reached. With a delay of 30
                // minutes, 29 minutes since the start gives 0, while 30 gives 1.
                scenario->ambushSprung = since < static_cast<i64>(scenario->ambushDelay) ? 0 : 1;
            }
        }
        if (saveGame) {
            saveGame->landingPending = 0;
        }
    }
    std::snprintf(scenarioFileName, sizeof(scenarioFileName), "%s", name);
    currentScenario = scenario;
    scenario->spriteRenderer.SetViewSize(20, 11);
    InstallNetMessageHandlers();

    if (!currentPlayer) {
        Log("Entering world with no currentPlayer.");
    } else {
        ::SetVisibility();
        // Read only after SetVisibility has run, because that call decides whether an enemy unit
        // is shown.
        if (currentPlayer->IsVisible() || revealAll) {
            // Puts the unit near the middle of a view of 20 by 11 cells: one at (50, 44) gives a
            // top left cell of (40, 38).
            ScrollTo(currentPlayer->GetTileX() - 10, currentPlayer->GetTileY() - 6);
        } else {
            // A hidden unit does not steer the view, which goes to a fixed place instead.
            ScrollTo(40, 38);
        }
        if (currentPlayer->IsSoldier()) {
            // The bar receives the unit before the turn's controls and icons are set up for it.
            infoBar->SetObject(currentPlayer);
            BeginPlayerTurnUi();
            UpdateTurnStatusIcons();
        }
        if (infoBar->IsEnabled()) {
            infoBar->RefreshView();
        }
    }
    // Needed when there was no current unit, since ScrollTo, which updates the view itself, was
    // then not called.
    UpdateView();
    LoadCommandNames();
    if (!IsTwoPlayerGame()) {
        if (mode == WorldMode::kTraining) {
            // A practice map has no place in the campaign's grid: saving it would overwrite the
            // campaign map and "save.ini" of whatever grid position is set.
            Log("Training map: no map saved.");
        } else {
            Log("******Saving new map.********");
            frontEnd.saveTransitionMap(true);
            Log("******Done saving new map.********");
        }
        // RunLoop draws no frame until this is set. In a two-player game it is not set here.
        mainSystem.active = 1;
    }
}

void World::LoadGraphics() {
    OpenPack(infoGraphicsPack, "infographics.gpk");
    LoadEntries(infoGraphicsPack, infoGraphicsFrames, 7);
    // The first six images mark reach and the seventh is the selection marker. The table keeps
    // addresses inside this World, which is why the destructor clears it.
    for (i32 i = 0; i < 6; ++i) {
        reachMarkerImages[i] = &infoGraphicsFrames[i];
    }
    selectionMarker.SetImage(&infoGraphicsFrames[6]);
    selectionMarker.SetSurface(&screen8);
    selectionMarker.SetClip(&mapPanelRect);

    OpenPack(fxPack, "fx.gpk");
    LoadEntries(fxPack, fxFrames, 7);

    // The pointer object outlives a World, so the one left by an earlier mission is replaced here;
    // deleting null does nothing.
    delete mouseCursor;
    mouseCursor = new MouseCursor();
    mouseCursor->SetPack("cursors.gpk");
    mouseCursor->SetShapeAndSurface(PointerShape::kDefault, &screen8);
    mouseCursor->Enable();
    // No mouse mode stays armed, which matches the default shape just given to the pointer.
    hoverHandler = nullptr;

    OpenPack(actionIconPack, "ActionIcons.gpk");
    LoadEntries(actionIconPack, actionIconFrames, 7);
    actionIconSprite.SetSurface(&screen8);
    actionIconSprite.SetClipRect(0, 0, 639, 479);
    actionIconSprite.SetDelay(7);

    OpenPack(nightPack, "nitestat.gpk");
    LoadEntries(nightPack, &nightFrame, 1);
    nightIconSprite.SetSurface(&screen8);
    nightIconSprite.SetClipRect(0, 0, 639, 479);
    nightIconSprite.SetDelay(7);

    OpenPack(weaponStatusPack, "wepstat.gpk");
    LoadEntries(weaponStatusPack, weaponStatusFrames, 3);
    weaponStatusIconSprite.SetSurface(&screen8);
    weaponStatusIconSprite.SetClipRect(0, 0, 639, 479);

    OpenPack(moralePack, "morale.gpk");
    LoadEntries(moralePack, moraleFrames, 2);
    moraleIconSprite.SetSurface(&screen8);
    moraleIconSprite.SetClipRect(0, 0, 639, 479);

    OpenPack(smokePack, "smoke.gpk");
    LoadEntries(smokePack, smokeFrames, 9);
    for (i32 i = 0; i < 9; ++i) {
        ::smokeFrames[i] = &smokeFrames[i];
    }

    // The tanks' muzzle flashes: one image per turret facing of the tanks' own flash pack.
    OpenPack(vehicleEffectPack, "tankflash.gpk");
    LoadEntries(vehicleEffectPack, vehicleEffectFrames, 8);
}

// Fills the step, shot, blast, strike and cow slots; the casualty slots are not loaded here. The
// two step sets come from neighbouring entries: slot 3 takes entry 3 in the first and entry 13 in
// the second.
void World::LoadSounds() {
    if (worldSoundsLoaded) {
        return;
    }
    const i32 volume = FxVolume();
    for (i32 i = 0; i < 10; ++i) {
        stepSounds[i].LoadFromPack(footstepSounds, i, 0);
        stepSounds2[i].LoadFromPack(footstepSounds, 10 + i, 0);
        SetVolumes(stepSounds[i], volume);
        SetVolumes(stepSounds2[i], volume);
    }
    shotSound.LoadFromPack(armsSounds, 1, 0);
    SetVolumes(shotSound, volume);
    blastSound.LoadFromPack(armsSounds, 31, 0);
    SetVolumes(blastSound, volume);
    for (i32 i = 0; i < 4; ++i) {
        strikeSounds[i].LoadFromPack(armsSounds, 40 + i, 0);
        SetVolumes(strikeSounds[i], volume);
    }
    // The cows' moos come from their own pack, opened for the run like the other two.
    static GPK cowPack;
    if (!cowPack.IsOpen()) {
        cowPack.Open(InfoBarPath("cows.gpk", kPathSnd));
    }
    for (i32 i = 0; i < 2; ++i) {
        cowSounds[i].LoadFromPack(cowPack, i, 0);
        SetVolumes(cowSounds[i], volume);
    }
    worldSoundsLoaded = 1;
}

// Does nothing before the slots are loaded, because LoadSounds reads the current volume itself.
// Casualty sounds follow the voice volume, the others here the effects volume.
void World::ApplySoundVolume() {
    if (!worldSoundsLoaded) {
        return;
    }
    const i32 volume = FxVolume();
    for (DigSound& s : stepSounds) {
        SetVolumes(s, volume);
    }
    for (DigSound& s : stepSounds2) {
        SetVolumes(s, volume);
    }
    SetVolumes(shotSound, volume);
    SetVolumes(blastSound, volume);
    for (DigSound& s : strikeSounds) {
        SetVolumes(s, volume);
    }
    for (DigSound& s : cowSounds) {
        SetVolumes(s, volume);
    }
    for (DigSound& s : casualtySounds) {
        SetVolumes(s, VoiceVolume());
    }
}

void World::DiscardSounds() {
    auto discard = [](DigSound& sound) {
        // The sound library gives up the record before the slot frees its data; in the other order
        // it could still refer to freed memory.
        dws_DDiscard(&sound.playRecord);
        sound.Free();
    };
    for (DigSound& s : stepSounds) {
        discard(s);
    }
    for (DigSound& s : stepSounds2) {
        discard(s);
    }
    for (DigSound& s : strikeSounds) {
        discard(s);
    }
    discard(shotSound);
    discard(blastSound);
    for (DigSound& s : casualtySounds) {
        discard(s);
    }
    for (DigSound& s : cowSounds) {
        discard(s);
    }
    discard(markerSound);
    for (DigSound& s : spareSounds) {
        discard(s);
    }
}

void World::Run() {
    SetupScenario();
    // Taken after the set-up, so loading time does not count towards the first frame.
    lastFrameTime = GetTickCount();
    // Cleared after the set-up, so only a quit raised from here on ends the loop.
    quit = 0;
    UpdateNightIcon();
    RunLoop();
    // A two-player end that arrived while a modal screen ran left the stack to us.
    FinishDeferredMissionEnd();
    DiscardSounds();
}

void World::RunLoop() {
    while (!quit) {
        // A frame is due from 19 ms on. The unsigned difference survives the wrap of the tick
        // count: from 0xFFFFFFF8 to 12 is 20 ms. Events are handled on every pass, even while the
        // game is inactive.
        if (mainSystem.active && FrameDue(GetTickCount(), lastFrameTime)) {
            RunFrame();
        }
        mainSystem.DoEvent();
    }
}

void World::RunFrame() {
    screen8.Lock();
    DrawFrame();
    // The surface is unlocked for the texts, as GDI cannot draw on a locked surface, and locked
    // again so that the pointer lands on top of them.
    screen8.Unlock();
    DrawOverlayText();
    screen8.Lock();
    // Comes before the pointer is drawn, so a shape chosen for the hovered cell shows in this same
    // frame.
    Hover(static_cast<i16>(hoveredX), static_cast<i16>(hoveredY));
    if (mouseCursor) {
        mouseCursor->Animate();
        mouseCursor->Draw();
    }
    screen8.Unlock();
    screen8.Flip();

    if (!commandMenuOpen) {
        const i32 px = framePointerX;
        const i32 py = framePointerY;
        // The outer test is stricter than the inner ones. A pointer at (10, 200) does not scroll,
        // but at (10, 5) the map moves both left and up; corners scroll on two axes.
        if (px < 10 || px > scrollRightEdge || py < 10 || py > scrollBottomEdge) {
            if (px <= 10) {
                ScrollStep(0);
            }
            if (px >= scrollRightEdge) {
                ScrollStep(1);
            }
            if (py <= 10) {
                ScrollStep(2);
            }
            if (py >= scrollBottomEdge) {
                ScrollStep(3);
            }
            UpdateView();
        }
    }
    AdvanceTurnOnUpdate();
    if (orderEntries.runPendingGroupLeave) {
        orderEntries.runPendingGroupLeave();
    }
    // Taken after the turn's work, so the interval runs between frames: a frame that needed 30 ms
    // is still followed by a wait of at least 19.
    lastFrameTime = GetTickCount();
    // The second step down in a frame, after the one in DrawOverlayText. A timer of 100 therefore
    // shows its message for 50 frames.
    if (messageTimer > 0) {
        --messageTimer;
    }
}

void World::DrawFrame() {
    // One reading serves the whole frame, so the hovered cell and the edge scrolling in RunFrame
    // use the same position even if the mouse moves meanwhile.
    framePointerX = mainSystem.mouseX;
    framePointerY = mainSystem.mouseY;
    if (mapPanel.PointIn(framePointerX, framePointerY)) {
        // Adding the view turns a screen position into a map position, and the shift divides by
        // the 32-pixel cell: pointer 100 with viewX 320 gives 420, column 13. Off the panel the
        // last cell is kept.
        hoveredX = (framePointerX + viewX) >> 5;
        hoveredY = (framePointerY + viewY) >> 5;
    }
    // Later pictures cover earlier ones: ground, sprites, reach markers, animations, selection
    // marker, bar and mini-map, then the menu and the icons.
    if (currentScenario) {
        currentScenario->tileRenderer.Render();
        currentScenario->spriteRenderer.Draw();
    }
    for (FixedSprite* marker : reachMarks) {
        if (marker) {
            marker->DrawClipped();
        }
    }
    UpdateAnimations();
    if (currentPlayer) {
        // A unit hidden from the player gets no marker, which would give away its position.
        if ((currentPlayer->IsVisible() || revealAll) && currentPlayer->IsSoldier()) {
            // Map pixels less the view give screen pixels: a unit at 1000 with viewX 640 is marked
            // at 360.
            selectionMarker.SetX(currentPlayer->GetPixelX() - viewX);
            selectionMarker.SetY(currentPlayer->GetPixelY() - viewY);
            selectionMarker.Draw();
        }
        if (infoBar) {
            infoBar->Draw();
        }
        DrawMiniMap();
    }
    if (commandMenuOpen) {
        DrawCommandMenu();
    }
    DrawStatusIcons();
}

// Must be called with the surface unlocked. It covers only texts; the bar and the menu have
// already been painted by DrawFrame, so their words lie over them.
void World::DrawOverlayText() {
    if (messageTimer > 0) {
        screen8.SetColorRgb(255, 255, 200);
        screen8.DrawText(&fonts[0][1][0], 0, 0, messageLine, 0);
        --messageTimer;
    }
    if (chatOpen) {
        screen8.SetColorRgb(255, 255, 200);
        screen8.DrawText(&fonts[1][1][1], 640, 10, chatBuffer, 1);
    }
    if (infoBar && infoBar->IsEnabled()) {
        infoBar->DrawViewText();
    }
    if (commandMenuOpen) {
        DrawHoveredCommandName();
    }
}
