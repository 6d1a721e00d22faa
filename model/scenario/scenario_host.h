// What the Scenario and the map objects need of the tactical screen that runs them. The tactical
// screen installs its implementation while it runs (SetScenarioHost); without one, a quiet host
// answers "not the local turn", does nothing and hands out no pictures, so the model can be
// built and examined without a screen.
#pragma once

#include "engine/util/types.h"
#include "platform/win32.h"

class FixedAnimation;
class Gef;
class GGraphPrimitive;
class LivingObject;
class MapView;
class Object;

// The tactical screen's sound slots the map objects play through.
enum class HostSound : i32 {
    Footstep = 0,  // index 0..19: "snd\footstep.gpk" entries
    Shot = 1,      // the pending shot sample
    Blast = 2,     // the blast sample
    ExtraShot = 3, // index 0..3: "snd\arms.gpk" entries 40..43
    Voice = 4,     // index 0..5
    Cow = 5,       // index 0..1: "snd\cows.gpk" entries
};

class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;

    // True when currentPlayer is commanded by the human at this machine.
    virtual bool IsLocalPlayersTurn() const = 0;
    // True while a two-player game runs (the network's started flag).
    virtual bool IsTwoPlayerGame() const = 0;

    // Mouse modes: busy pointer (shape 7) or the default tactical pointer (shape 6).
    virtual void SetMouseModeBusy() = 0;
    virtual void SetMouseModeDefault() = 0;
    // Installs (true) or removes (false) the tactical screen's right-button-up handler.
    virtual void SetRightButtonHandler(bool installed) = 0;

    // Info bar: the end-turn and continue-move spots (offered or not; the bar enables or
    // disables their controls while it shows its main view), the unit it shows in view 0, and
    // a refresh of the current view when the bar is shown.
    virtual void SetEndTurnOffered(bool offered) = 0;
    virtual void SetContinueMoveOffered(bool offered) = 0;
    virtual void ShowUnitInMainView(LivingObject* unit) = 0;
    virtual void RefreshInfoBar() = 0;

    // Sets the turn-ended flag and removes the right-button-up handler.
    virtual void EndCurrentTurn() = 0;

    // The picture a visible trap is drawn with; null when the screen has none.
    virtual Gef* GetTrapFrames() = 0;
    // Appends a tab, the name and a line break to the diary page's casualties text.
    virtual void AddDiaryCasualty(const char* fullName) = 0;

    // The surface and view every map sprite draws on.
    virtual GGraphPrimitive* GetMapSurface() = 0;
    virtual const RECT* GetMapClip() = 0;
    virtual MapView* GetMapView() = 0;
    // Moves the view's top-left corner to the tile (clamped).
    virtual void ScrollTo(i32 tileX, i32 tileY) = 0;

    // Effect image sequences 0..6 ("fx.gpk") and the set of running effects, which plays an
    // added animation to its end and then deletes it.
    virtual Gef* GetEffectFrames(i32 index) = 0;
    virtual void AddEffect(FixedAnimation* effect) = 0;
    // The shot effect at a tile, unless one is pending; and its start.
    virtual void CreateShotEffect(i32 tileX, i32 tileY, i32 rounds) = 0;
    virtual void StartShotEffect() = 0;
    virtual void PlaySound(HostSound slot, i32 index) = 0;

    // Recomputes which enemy objects the local side sees.
    virtual void SetVisibility() = 0;
    // The soldier who completed the departing act leaves the map at the next turn change.
    virtual void SetDeparturePending() = 0;

    // The muzzle flash of a vehicle's main gun for a turret facing 0..7; null when none.
    virtual Gef* GetVehicleEffectFrames(i32) { return nullptr; }
    // The event still of a marker (0 the event, 2 an act already started, 3 one already done).
    virtual void ShowEventStill(Object*, i32) {}
    // Brings the tactical screen back after event stills: 8-bit mode, palette, pointer, keys,
    // controls, mini-map drag cleared.
    virtual void RestoreAfterStills() {}
    // Completes a mission marker's act (movie, points, area effect) and answers its points.
    virtual void ActivateMarker(Object*) {}
    virtual i32 MarkerPointValue(Object*) { return 0; }

    // The info bar's weapon-status and morale icons of the unit whose turn it is (frames of the
    // action icons; -1 none).
    virtual void SetWeaponStatusIcon(i32) {}
    virtual void SetMoraleIcon(i32) {}
    // A hit on a vehicle shakes the view and holds the message line for that many frames.
    virtual void ShakeAfterVehicleHit(i32) {}
    // True once the current unit's turn is over and the next frame changes the turn.
    virtual bool TurnEnded() const { return false; }
    // The continuation of a carried-over order of a command type: whether the orders have one,
    // and its run for currentPlayer.
    virtual bool HasContinueHandler(i32) const { return false; }
    virtual void RunContinueHandler(i32) {}
};

// The host that answers "not the local turn", does nothing and hands out no pictures: what the
// model runs with when no screen is installed. A test's host derives from it and overrides what
// it watches.
class QuietHost : public ScenarioHost {
public:
    bool IsLocalPlayersTurn() const override { return false; }
    bool IsTwoPlayerGame() const override { return false; }
    void SetMouseModeBusy() override {}
    void SetMouseModeDefault() override {}
    void SetRightButtonHandler(bool) override {}
    void SetEndTurnOffered(bool) override {}
    void SetContinueMoveOffered(bool) override {}
    void ShowUnitInMainView(LivingObject*) override {}
    void RefreshInfoBar() override {}
    void EndCurrentTurn() override {}
    Gef* GetTrapFrames() override { return nullptr; }
    void AddDiaryCasualty(const char*) override {}
    GGraphPrimitive* GetMapSurface() override;
    const RECT* GetMapClip() override { return &clip; }
    MapView* GetMapView() override { return nullptr; }
    void ScrollTo(i32, i32) override {}
    Gef* GetEffectFrames(i32) override { return nullptr; }
    void AddEffect(FixedAnimation*) override {}
    void CreateShotEffect(i32, i32, i32) override {}
    void StartShotEffect() override {}
    void PlaySound(HostSound, i32) override {}
    void SetVisibility() override {}
    void SetDeparturePending() override {}

private:
    RECT clip{0, 0, 639, 351};
};

// The installed host (null: none).
void SetScenarioHost(ScenarioHost* host);
ScenarioHost* GetScenarioHost();
// The installed host, or the quiet one.
ScenarioHost& Host();
