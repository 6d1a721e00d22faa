#include "model/scenario/scenario_host.h"

#include "engine/display/graph_primitive.h"

namespace {

class QuietHost final : public ScenarioHost {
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
    GGraphPrimitive* GetMapSurface() override { return &screen8; }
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

QuietHost quietHost;
ScenarioHost* installedHost = nullptr;

} // namespace

void SetScenarioHost(ScenarioHost* host) {
    installedHost = host;
}
ScenarioHost* GetScenarioHost() {
    return installedHost;
}
ScenarioHost& Host() {
    return installedHost ? *installedHost : quietHost;
}
