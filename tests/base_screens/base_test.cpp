// The base in-process: the view's origin over a new campaign and a return, Home, End and the
// clamp, the edge bands against the held arrows, where each hot spot's click leads (the overlap
// of the jump tower and the officers' house, the closed motor pool), the labels' places at the
// screen's edges and their colours, Esc.
#include "base_fixture.h"

#include "campaign/base/barracks.h"
#include "campaign/base/base.h"
#include "campaign/base/base_common.h"
#include "campaign/base/base_rooms.h"
#include "campaign/base/quartermaster.h"
#include "campaign/frontend/main_menu.h"
#include "campaign/frontend/training_screen.h"
#include "engine/display/graph_primitive.h"
#include "engine/ui/form.h"

namespace {

using namespace basetest;

i32 ViewX() {
    return baseForm ? baseForm->viewOrigin.x : -1;
}

void FreshBase() {
    ClearScreenStack();
    PushScreen(RunMainMenu);
    PushScreen(RunBase);
    Base::Build();
    baseDone = 0;
    baseHovered = -1;
    baseHeldArrow = 0;
}

CASE(BaseScreen, TheViewOpensAtTheMiddleAndComesBackWhereItWasLeft) {
    NewMission();
    baseScrollOrigin[0] = 300;
    Base::ResetScroll();
    FreshBase();
    FE_CHECK(ViewX() == 640 && baseForm->viewOrigin.y == 0);
    KeyUp(VK_HOME);
    FE_CHECK(ViewX() == 0);
    KeyUp(VK_END);
    FE_CHECK(ViewX() == kPanoramaLastX);
    // Scrolling never shows beyond either end.
    inputState.mouseX = 635;
    Base::EdgeScroll();
    FE_CHECK(ViewX() == kPanoramaLastX);
    KeyUp(VK_HOME);
    inputState.mouseX = 3;
    Base::EdgeScroll();
    FE_CHECK(ViewX() == 0);
    inputState.mouseX = 320;
    baseForm->SetViewOrigin(600, 0);
    Base::Teardown();
    FE_CHECK(baseScrollOrigin[0] == 600 && baseForm == nullptr);
    Base::Build();
    FE_CHECK(ViewX() == 600);
    Base::Teardown();
}

CASE(BaseScreen, TheLeftBandAndHeldLeftComeFirstAndEitherReleaseClears) {
    NewMission();
    Base::ResetScroll();
    FreshBase();
    struct Case {
        i32 x;
        i32 held;
        i32 dx;
    };
    const Case cases[] = {
        {5, VK_RIGHT, -16},  // the left band wins over a held Right
        {635, VK_LEFT, -16}, // held Left wins over the right band
        {320, VK_RIGHT, 16}, {635, 0, 16}, {0, 0, -16}, {9, 0, -16},
        {10, 0, 0},          {629, 0, 0},  {320, 0, 0},
    };
    for (const Case& c : cases) {
        baseForm->SetViewOrigin(640, 0);
        inputState.mouseX = c.x;
        baseHeldArrow = c.held;
        Base::EdgeScroll();
        FE_CHECK(ViewX() == 640 + c.dx);
    }
    inputState.mouseX = 320;
    KeyDown(VK_LEFT);
    FE_CHECK(baseHeldArrow == VK_LEFT);
    KeyUp(VK_RIGHT);
    FE_CHECK(baseHeldArrow == 0);
    KeyDown(VK_RIGHT);
    KeyUp(VK_LEFT);
    FE_CHECK(baseHeldArrow == 0);
    Base::Teardown();
}

CASE(BaseScreen, EachBuildingOpensItsRoomAndTheClosedOnesNothing) {
    NewMission();
    Barracks::ResetGlobals();
    struct Case {
        i32 viewX;
        i32 x;
        i32 y;
        ScreenRunner pushed; // null: nothing opens
        i32 mode;            // the barracks' room, -1 not a room
    };
    const Case cases[] = {
        {0, 80, 400, RunAirfield, -1},         {0, 300, 200, RunTrainingScreen, -1},
        {0, 450, 230, RunTrainingScreen, -1}, // inside the officers' house too
        {0, 300, 350, RunBarracksRoom, 0},     {0, 500, 300, RunBarracksRoom, 1},
        {640, 100, 250, RunQuartermaster, -1}, {640, 300, 200, RunHeadquarters, -1},
        {640, 600, 300, RunArmory, -1},        {1280, 400, 200, nullptr, -1}, // the motor pool
        {1280, 500, 380, RunAssemblyArea, -1},
    };
    for (const Case& c : cases) {
        baseScrollOrigin[0] = c.viewX;
        FreshBase();
        barracksMode = -1;
        ClickAt(c.x, c.y);
        if (c.pushed) {
            FE_CHECK(Stack() == (std::vector<ScreenRunner>{RunMainMenu, RunBase, c.pushed}));
            FE_CHECK(baseDone == 1);
        } else {
            FE_CHECK(Stack() == (std::vector<ScreenRunner>{RunMainMenu, RunBase}));
            FE_CHECK(baseDone == 0);
        }
        if (c.mode >= 0) {
            FE_CHECK(barracksMode == c.mode);
        }
        Base::Teardown();
    }
    // The main gate and Esc each leave: one pop, back to the menu.
    for (int way = 0; way < 2; ++way) {
        baseScrollOrigin[0] = 640;
        FreshBase();
        if (way == 0) {
            ClickAt(300, 420);
        } else {
            KeyUp(VK_ESCAPE);
        }
        FE_CHECK(Stack() == (std::vector<ScreenRunner>{RunMainMenu}));
        FE_CHECK(baseDone == 1);
        Base::Teardown();
    }
    // Leaving is safe whenever it is called, again and again.
    Base::Leave();
    Base::Leave();
}

CASE(BaseScreen, ALabelIsPlacedOnceOnScreenAndThenMovesWithTheView) {
    NewMission();
    baseScrollOrigin[0] = 640;
    FreshBase();
    GGraphPrimitive& surface = *baseForm->surface;
    // The airfield's edge at x 0 is left of the view at 640: its label starts at the screen's
    // left edge, kept in panorama x, and moves with the view while the same spot is hovered.
    baseHovered = 0;
    Base::DrawLabel();
    FE_CHECK(baseLabelX == 640 && baseLabelY == 320 && baseLastLabel == 0);
    FE_CHECK(PenIs(surface, 220, 220, 220));
    baseForm->SetViewOrigin(700, 0);
    Base::DrawLabel();
    FE_CHECK(baseLabelX == 640);
    // The motor pool's label, at the right end, is grey and ends at the screen's edge.
    baseForm->SetViewOrigin(kPanoramaLastX, 0);
    baseHovered = 7;
    Base::DrawLabel();
    FE_CHECK(PenIs(surface, 128, 128, 128));
    const i32 width = LabelWidth(PanoramaLabelFont(0), baseLabels[7].Text());
    FE_CHECK(width > 0);
    FE_CHECK(baseLabelX == std::min<i32>(1600, kPanoramaLastX + 640 - width));
    // The headquarters' label is in the open buildings' colour.
    baseHovered = 5;
    Base::DrawLabel();
    FE_CHECK(PenIs(surface, 220, 220, 220));
    // A label wider than the screen starts left of it.
    baseLabels[4] = String(std::string(200, 'W').c_str());
    const i32 wide = LabelWidth(PanoramaLabelFont(0), baseLabels[4].Text());
    FE_CHECK(wide > 640);
    baseForm->SetViewOrigin(0, 0);
    baseHovered = 4;
    Base::DrawLabel();
    FE_CHECK(baseLabelX == 640 - wide);
    // Off every spot: no label, and the next one is placed afresh.
    baseHovered = -1;
    Base::DrawLabel();
    FE_CHECK(baseLastLabel == -1);
    // The pointer hovers through the spots' handlers and the form's own.
    baseForm->SetViewOrigin(640, 0);
    MoveTo(100, 250);
    FE_CHECK(baseHovered == 4);
    MoveTo(320, 20);
    FE_CHECK(baseHovered == -1);
    Base::Teardown();
}

} // namespace
