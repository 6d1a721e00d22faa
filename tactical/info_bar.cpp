// The info bar. Stand-in until its five views exist: every view shows the main view's plate
// ("infobar.gpk" entry 0), the lit continue-move and end-turn lamps while they are offered, and
// the campaign clock; the continue-move and end-turn spots work as they will.
#include "tactical/info_bar.h"

#include "engine/app/options.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "model/objects/living_object.h"
#include "model/scenario/campaign.h"
#include "net/relay/net_link.h"
#include "tactical/turn_rules.h"
#include "tactical/world.h"

#include <cstdio>

CombatInfoBar* infoBar = nullptr;

namespace {

// Spot rectangles on the screen (the bar lies at y 352).
constexpr RECT kContinueMoveRect = {487, 365, 507, 377};
constexpr RECT kEndTurnRect = {487, 393, 507, 407};

int ContinueMoveClicked(Control*, u32, i32, u32) {
    if (!infoBar || !PointerIsDefault() || !currentPlayer) {
        return 0;
    }
    Command* carried = currentPlayer->GetCarryOverCommand();
    const i32 type = carried ? carried->type : -1;
    if (type >= 0 && type < kMenuCommandCount && CommandContinueTable[type]) {
        CommandContinueTable[type]();
    }
    infoBar->OfferEndTurn(true);
    infoBar->OfferContinueMove(false);
    if (infoBar->IsEnabled()) {
        infoBar->RefreshView();
    }
    return 0;
}

int EndTurnClicked(Control*, u32, i32, u32) {
    if (PointerIsDefault()) {
        EndCurrentTurn();
    }
    return 0;
}

bool IsLocal(const LivingObject* unit) {
    if (!unit) {
        return false;
    }
    if (!IsTwoPlayerGame()) {
        return unit->IsPlayerControlled();
    }
    return unit->attributes.nation == netPlayers[localPlayer == 1 ? 1 : 0].side;
}

} // namespace

// Stand-ins of the screens the bar and the keys open: they return at once.
void RunEndPrimary() {}
void RunMapKey() {}

CombatInfoBar::CombatInfoBar() {
    currentPlayer = nullptr;
    sprites = new GSpriteComponents();
    sprites->Load(gamePath ? gamePath->Get("infobar.gpk", kPathStills).Text() : "infobar.gpk");
    drawView = &CombatInfoBar::Blit;
    barSurface = new GGraphPrimitive();
    barSurface->CreateDib(&display, 640, 128);
}

CombatInfoBar::~CombatInfoBar() {
    children.Clear();
    delete sprites;
    delete barSurface;
}

void CombatInfoBar::SetMode(i8 newMode) {
    mode = newMode;
    for (RectRegion& spot : hotSpots) {
        spot.SetHandler(WM_MOUSEMOVE, nullptr);
        spot.SetHandler(WM_LBUTTONUP, nullptr);
        spot.Enable();
    }
    children.Clear();
    for (LivingObject*& member : squad) {
        member = nullptr;
    }
    if (mode < InfoBarMode::kMain || mode > InfoBarMode::kEquipment) {
        return;
    }
    // Every view is the main view's frame for now.
    refreshView = &CombatInfoBar::SetupMain;
    drawView = &CombatInfoBar::Blit;
    drawViewText = &CombatInfoBar::DrawMainText;
    sprites->SetSurface(barSurface);
    if (Sprite* plate = sprites->GetSprite(0)) {
        plate->SetX(0);
        plate->SetY(0);
    }
    if (Sprite* lamp = sprites->GetSprite(3)) {
        lamp->SetX(487);
        lamp->SetY(13);
    }
    if (Sprite* lamp = sprites->GetSprite(4)) {
        lamp->SetX(487);
        lamp->SetY(41);
    }
    RectRegion& continueSpot = hotSpots[kContinueMoveSpot];
    continueSpot.SetRect(kContinueMoveRect);
    continueSpot.SetHandler(WM_LBUTTONUP, ContinueMoveClicked);
    RectRegion& endSpot = hotSpots[kEndTurnSpot];
    endSpot.SetRect(kEndTurnRect);
    endSpot.SetHandler(WM_LBUTTONUP, EndTurnClicked);
    AddControl(&continueSpot);
    AddControl(&endSpot);
    const bool mine = shown == currentPlayer;
    if (continueMoveOffered && mine) {
        continueSpot.Enable();
    } else {
        continueSpot.Disable();
    }
    if (endTurnOffered && mine) {
        endSpot.Enable();
    } else {
        endSpot.Disable();
    }
    if (shown && !IsLocal(shown)) {
        continueSpot.Disable();
        endSpot.Disable();
    }
    RefreshView();
}

void CombatInfoBar::SetObject(LivingObject* object) {
    shown = object;
    SetMode(static_cast<i8>(mode));
}

void CombatInfoBar::Draw() {
    if (IsEnabled() && drawView) {
        (this->*drawView)();
    }
}

void CombatInfoBar::OfferContinueMove(bool offered) {
    continueMoveOffered = offered ? 1 : 0;
    if (mode == InfoBarMode::kMain) {
        if (offered) {
            hotSpots[kContinueMoveSpot].Enable();
        } else {
            hotSpots[kContinueMoveSpot].Disable();
        }
    }
}

void CombatInfoBar::OfferEndTurn(bool offered) {
    endTurnOffered = offered ? 1 : 0;
    if (mode == InfoBarMode::kMain) {
        if (offered) {
            hotSpots[kEndTurnSpot].Enable();
        } else {
            hotSpots[kEndTurnSpot].Disable();
        }
    }
}

void CombatInfoBar::SetupMain() {
    if (!shown || !currentPlayer || !barSurface->pixels) {
        return;
    }
    barSurface->Lock();
    if (Sprite* plate = sprites->GetSprite(0)) {
        plate->Draw();
    }
    if (hotSpots[kContinueMoveSpot].IsEnabled()) {
        if (Sprite* lamp = sprites->GetSprite(3)) {
            lamp->Draw();
        }
    }
    if (hotSpots[kEndTurnSpot].IsEnabled()) {
        if (Sprite* lamp = sprites->GetSprite(4)) {
            lamp->Draw();
        }
    }
    barSurface->Unlock();
}

void CombatInfoBar::Blit() {
    if (surface) {
        barSurface->BlitTo(surface, 0, kInfoBarTop, 640, 128, 0, 0);
    }
}

void CombatInfoBar::DrawMainText() {
    if (!surface || !saveGame) {
        return;
    }
    char text[kClockTextSize];
    FormatDDayTime(saveGame->clock, text);
    surface->SetColorRgb(220, 220, 220);
    surface->DrawText(&fonts[1][1][0], 565, 465, text, 2);
}
