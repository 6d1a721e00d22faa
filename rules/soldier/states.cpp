// The soldier's action states: one call per frame while an action plays. Each advances the
// animation, moves the sprite for the steps, sounds footsteps and shots at their frames, and at
// the end of its animation installs the next state of its chain or returns the soldier to idle.
#include "engine/app/main_system.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "rules/combat/combat.h"
#include "rules/soldier/soldier_actions.h"

// Plays out a soldier's actions frame by frame, from steps and shots to falls and deaths. A
// handler sets an animation and stores a state in actionState; the state advances the animation
// through Animate, acts on the frame reached, and then either installs the next state or ends the
// action. Steps slide the sprite by these offsets and finally set it exactly on its new cell.
// Facing picks both the offset and the destination, so it has to stay the same until the step is
// over.
const StepOffset StepOffsetsWalk[8] = {{0, -2}, {2, -2}, {2, 0},  {2, 2},
                                       {0, 2},  {-2, 2}, {-2, 0}, {-2, -2}};
const StepOffset StepOffsetsRun[8] = {{0, -4}, {4, -4}, {4, 0},  {4, 4},
                                      {0, 4},  {-4, 4}, {-4, 0}, {-4, -4}};

// CommandWalk and CommandCrawl reset this to 0, so that a step broken off halfway cannot make the
// next one end after a single pass.
u8 halfStepToggle = 0;

void FootstepPair(u8 terrainClass, u8* first, u8* second) {
    switch (terrainClass) {
    case 0:
        *first = 0, *second = 1;
        break;
    case 1:
    case 4:
        *first = 6, *second = 7;
        break;
    case 2:
        *first = 8, *second = 9;
        break;
    // Class 3 and those above 4 share this pair.
    default:
        *first = 4, *second = 5;
        break;
    }
}

namespace {

SpriteRenderer* Renderer() {
    return currentScenario ? &currentScenario->spriteRenderer : nullptr;
}

} // namespace

// The sprite leaves the renderer before its coordinates change and returns afterwards, so it is
// filed under its new position. Without a scenario the coordinates still change.
void soldieractions::MoveSprite(Soldier* s, i32 dx, i32 dy, bool clamp) {
    SpriteRenderer* r = Renderer();
    if (r) {
        r->Remove(s);
    }
    i32 x = s->GetPixelX() + dx;
    i32 y = s->GetPixelY() + dy;
    // With x at 1 and dx at -2 the sum is -1, which becomes 0. The step states ask for this; the
    // knock-back slide does not.
    if (clamp) {
        x = x < 0 ? 0 : x;
        y = y < 0 ? 0 : y;
    }
    s->SetPixelX(x);
    s->SetPixelY(y);
    if (r) {
        r->Place(s);
    }
}

namespace {

using soldieractions::MoveSprite;

// One step of the soldier's animation. Without loaded frames the action counts as over at once.
struct Advance {
    // True on calls where the animation really moved on. Frame tests go with it, so a frame held
    // over several calls sounds or slides once.
    bool stepped;
    bool done;    // the last frame of the sequence after this step
    bool wrapped; // frame 0 after this step
};
Advance Animate(Soldier* s, bool forward) {
    if (!s->HasFrameSet()) {
        // With every flag set, a state waiting for done or wrapped goes on at its first call
        // instead of waiting forever.
        return {true, true, true};
    }
    Animation& a = s->groups[0].animation;
    const bool stepped = a.Animate(forward);
    // Done comes on the last frame, wrapped one step later on frame 0; states that test wrapped
    // therefore show the last frame for its full time.
    return {stepped, stepped && s->IsAnimationDone(), stepped && a.aniFrame == 0};
}

u32 Frame(const Soldier* s) {
    return s->groups[0].animation.aniFrame;
}

// Sets an animation, then its last frame: a forward state that starts there wraps first.
void SetAnimationAtLast(Soldier* s, i16 id) {
    s->SetAnimation(id);
    if (s->HasFrameSet()) {
        Animation& a = s->groups[0].animation;
        // A sequence of no frames gets frame 0, not 0 - 1.
        a.SetSequenceFrame(a.framesPerSequence ? a.framesPerSequence - 1 : 0);
    }
}

void TurnAround(Soldier* s) {
    // Half a turn in eight directions: facing 6 gives 10, and 10 & 7 is 2.
    s->facing = static_cast<u8>((s->facing + 4) & 7);
}

// Ends the turn of the unit whose turn it is, on the machine that commands it.
void EndTurnHere() {
    if (!soldieractions::TwoPlayer() || Host().IsLocalPlayersTurn()) {
        Host().EndCurrentTurn();
    }
}

void ToGroundLevel(Soldier* s) {
    SpriteRenderer* r = Renderer();
    if (r) {
        r->Remove(s);
    }
    s->SetTileZ(0);
    if (r) {
        r->Place(s);
    }
}

void UpdateRoofsFor(Soldier* s) {
    // Roofs follow the current player unit; other soldiers moving leave them alone.
    if (s->IsPlayerControlled() && s == currentPlayer && currentScenario &&
        currentScenario->tileMap) {
        currentScenario->tileMap->UpdateRoofVisibility(s, false);
    }
}

// Into the cell the step leads to, exactly on it.
Cell* EnterStepCell(Soldier* s) {
    Cell* dest = soldieractions::NeighbourOf(s, s->facing);
    if (!dest) {
        return nullptr;
    }
    SpriteRenderer* r = Renderer();
    if (r) {
        r->Remove(s);
    }
    s->MoveToContainer(dest);
    // Setting the tile coordinates removes whatever the pixel steps or the clamp left over, so
    // errors do not add up from cell to cell.
    s->SetTileX(dest->GetTileX());
    s->SetTileY(dest->GetTileY());
    if (r) {
        r->Place(s);
    }
    return dest;
}

// What every step does on reaching its cell.
void ArriveInCell(Soldier* s, Cell* dest) {
    UpdateRoofsFor(s);
    s->RefreshSpotting();
    Host().RefreshInfoBar();
    // Cell events and traps come last, after roofs, spotting and info bar are up to date, and just
    // for player-controlled soldiers. With no destination the refreshes still run.
    if (dest && s->IsPlayerControlled()) {
        s->TriggerCellEvents(dest);
        s->SetOffTrap(dest);
    }
}

// The end of a walk or run step: the next queued order starts at once, so a walk goes on
// without an idle frame; false when the queue was empty.
bool ContinueWithQueued(Soldier* s, CommandType keepAnimated) {
    Command next;
    if (!s->commandQueue.Take(&next)) {
        return false;
    }
    // Cleared before ExecuteCommand, because the handler installs its own state; clearing
    // afterwards would wipe it. If the handler refuses the order, no finished step state is left
    // to run again.
    s->actionState = nullptr;
    // An order of the same type keeps the animation running, which makes a row of steps look
    // unbroken.
    if (next.GetType() != keepAnimated) {
        s->StopAnimation();
    }
    // The queued order is paid for here, when it is taken up, not when the previous step began.
    s->attributes.SpendAp(next.GetApCost());
    s->ExecuteCommand(&next);
    return true;
}

void PlayFootstep(Soldier* s, u32 frame, bool runSet) {
    if (frame != 3 && frame != 7) {
        return;
    }
    // The ground heard is that of the cell being entered, from the first footfall on. Off the map,
    // class 0 is used.
    Cell* dest = soldieractions::NeighbourOf(s, s->facing);
    const u8 cls = dest ? static_cast<u8>(dest->Attributes().terrainClass & 0x0F) : 0;
    u8 first = 0;
    u8 second = 0;
    FootstepPair(cls, &first, &second);
    // The running samples lie 10 above the walking ones: class 2 on frame 7 gives 9, or 19 at a
    // run.
    const i32 sample = (frame == 3 ? first : second) + (runSet ? 10 : 0);
    Host().PlaySound(HostSound::Footstep, sample);
}

// Into the cell behind the soldier (away from his facing), exactly on it; the sprite is placed
// again by the caller.
void MoveIntoCellBehind(Soldier* s) {
    // The sprite stays out of the renderer on return, even when there is no cell behind, so a call
    // must be followed by PlaceAgain.
    SpriteRenderer* r = Renderer();
    if (r) {
        r->Remove(s);
    }
    Cell* dest = soldieractions::NeighbourOf(s, (s->facing + 4) & 7);
    if (dest) {
        s->MoveToContainer(dest);
        s->SetTileX(dest->GetTileX());
        s->SetTileY(dest->GetTileY());
        UpdateRoofsFor(s);
    }
}

void PlaceAgain(Soldier* s) {
    if (SpriteRenderer* r = Renderer()) {
        r->Place(s);
    }
}

// The slide of a knock-back: 2 pixels away from the blast on every step to a frame other than 0.
Advance KnockBackSlide(Soldier* s) {
    const Advance a = Animate(s, true);
    // The wrap to frame 0 gets no slide, since the caller then puts the soldier exactly on the
    // cell behind.
    if (a.stepped && !a.wrapped && s->HasFrameSet()) {
        const StepOffset o = StepOffsetsWalk[(s->facing + 4) & 7];
        MoveSprite(s, o.dx, o.dy, false);
    }
    return a;
}

i16 DyingAnimation() {
    return static_cast<i16>(9 + mainSystem.Random(3));
}

} // namespace

// One cell takes two passes of the animation, told apart by halfStepToggle. With eight frames a
// pass, and NextFrame landing on frame 1, the handler moves the sprite once, the first pass eight
// times and the second seven: 16 moves of 2 pixels, 32 in all.
void Soldier::StateStepMove() {
    const Advance a = Animate(this, true);
    if (a.stepped && HasFrameSet()) {
        PlayFootstep(this, Frame(this), false);
        const StepOffset o = StepOffsetsWalk[facing & 7];
        MoveSprite(this, o.dx, o.dy, true);
    }
    if (!a.wrapped) {
        return;
    }
    // Without frames there is no second pass to wait for, so the soldier arrives at once.
    if (halfStepToggle == 0 && HasFrameSet()) {
        halfStepToggle = 1;
        groups[0].animation.NextFrame();
        return;
    }
    halfStepToggle = 0;
    Cell* dest = EnterStepCell(this);
    ArriveInCell(this, dest);
    if (!ContinueWithQueued(this, CommandType::Walk)) {
        StopAnimation();
        // Looks at the current unit, not at this soldier: with keepMoving set there, running out
        // of queued orders also ends the turn.
        if (currentPlayer && currentPlayer->IsSoldier() &&
            static_cast<Soldier*>(currentPlayer)->keepMoving) {
            EndTurnHere();
        }
    }
}

// Covers a cell in one pass with moves twice as long. With eight frames, the handler's move and
// seven here make 8 times 4, or 32 pixels.
void Soldier::StateStepRun() {
    const Advance a = Animate(this, true);
    if (a.stepped && !a.wrapped) {
        PlayFootstep(this, Frame(this), true);
        const StepOffset o = StepOffsetsRun[facing & 7];
        MoveSprite(this, o.dx, o.dy, true);
    }
    if (!a.wrapped) {
        return;
    }
    Cell* dest = EnterStepCell(this);
    ArriveInCell(this, dest);
    if (!ContinueWithQueued(this, CommandType::Run)) {
        StopAnimation();
    }
}

void Soldier::StateStepSlide() {
    const Advance a = Animate(this, true);
    const u32 f = Frame(this);
    // The body slides on frames 1 to 16; later frames play on the spot. Unlike a walk or run, the
    // dive takes no queued order at its end.
    if (a.stepped && !a.wrapped && f >= 1 && f <= 16) {
        const StepOffset o = StepOffsetsWalk[facing & 7];
        MoveSprite(this, o.dx, o.dy, true);
    }
    if (!a.wrapped) {
        return;
    }
    Cell* dest = EnterStepCell(this);
    RefreshSpotting();
    UpdateRoofsFor(this);
    if (dest && IsPlayerControlled()) {
        TriggerCellEvents(dest);
        SetOffTrap(dest);
    }
    EndAnimation();
}

void Soldier::StateEndAnim() {
    if (Animate(this, true).done) {
        RefreshSpotting();
        EndAnimation();
    }
}

void Soldier::StateEndAnimPlain() {
    if (Animate(this, true).done) {
        EndAnimation();
    }
}

void Soldier::StateEndAnimStop() {
    if (Animate(this, true).done) {
        StopAnimation();
    }
}

void Soldier::StateEndAnimRefreshStop() {
    if (Animate(this, true).done) {
        RefreshSpotting();
        StopAnimation();
    }
}

void Soldier::StateEndAnimRecheck() {
    if (!Animate(this, true).done) {
        return;
    }
    Host().RefreshInfoBar();
    EndAnimation();
    // A soldier put out of action is dropped to tile height 0 before spotting is refreshed.
    if (IsOutOfAction()) {
        ToGroundLevel(this);
    }
    RefreshSpotting();
    // The turn ends last, when the soldier's posture on the map and his spotting are settled.
    if (this == currentPlayer) {
        EndTurnHere();
    }
}

void Soldier::StateEndAnimTurnAround() {
    if (!Animate(this, true).done) {
        return;
    }
    Host().RefreshInfoBar();
    EndAnimation();
    TurnAround(this);
    ToGroundLevel(this);
    if (this == currentPlayer) {
        EndTurnHere();
    }
}

void Soldier::StateEndAnimReverseFacing() {
    if (Animate(this, true).done) {
        RefreshSpotting();
        EndAnimation();
        // The turn comes after the refresh and EndAnimation, which both still run with the old
        // facing.
        TurnAround(this);
    }
}

// Second link of a prone look around: animation 16 has raised him, 25 looks about from a crouch,
// and StateLookSink then plays 16 backwards to lower him. Posture stays 1 throughout, so nothing
// has to be restored.
void Soldier::StateAnimThen() {
    if (Animate(this, true).done) {
        SetAnimation(25);
        actionState = &Soldier::StateLookSink;
    }
}

void Soldier::StateLookSink() {
    if (Animate(this, true).done) {
        SetAnimationAtLast(this, 16);
        actionState = &Soldier::StateReverseThenStop;
    }
}

void Soldier::StateFireRaise() {
    if (Animate(this, true).done) {
        // Firing uses two sets indexed by posture: 32 to 34 raise the weapon, 35 to 37 fire it. A
        // prone soldier (1) plays 33, then 36, then 33 backwards.
        SetAnimation(static_cast<i16>(35 + posture));
        actionState = &Soldier::StateFireShot;
    }
}

void Soldier::StateFireShot() {
    const Advance a = Animate(this, true);
    // Fetched anew on each call; with no firearm in hand the animation runs on in silence.
    ProjectileWeapon* gun = Combat::FirearmInHand(this);
    if (a.stepped && gun && HasFrameSet()) {
        const i32 t = gun->type;
        const u32 f = Frame(this);
        // The weapon type decides the frame of the shot: 4 for this group, 2 for the next. Types
        // 27 to 29 also sound on frame 4, but without the shot effect or the extra shot.
        const bool rifle = (t >= 0 && t <= 6) || (t >= 11 && t <= 22);
        const bool automatic = (t >= 7 && t <= 10) || (t >= 23 && t <= 26);
        if ((rifle && f == 4) || (automatic && f == 2)) {
            Host().PlaySound(HostSound::Shot, t);
            Host().StartShotEffect();
            if (mainSystem.Random(3) == 0) {
                Host().PlaySound(HostSound::ExtraShot, static_cast<i32>(mainSystem.Random(4)));
            }
        } else if (t >= 27 && t <= 29 && f == 4) {
            Host().PlaySound(HostSound::Shot, t);
        }
    }
    if (a.done) {
        // Starts on the last frame because StateReverseThenStop plays backwards and ends at frame
        // 0, lowering the weapon.
        SetAnimationAtLast(this, static_cast<i16>(32 + posture));
        actionState = &Soldier::StateReverseThenStop;
    }
}

void Soldier::StateReverseThenStop() {
    const Advance a = Animate(this, false);
    if (!HasFrameSet() || (a.stepped && Frame(this) == 0)) {
        StopAnimation();
    }
}

void Soldier::StateWaitTicks() {
    if (waitDelay > 0) {
        --waitDelay;
        return;
    }
    // Waiting starts no animation, so there is none to stop.
    actionState = nullptr;
}

void Soldier::StateCoverRoll() {
    if (Animate(this, true).done) {
        RefreshSpotting();
        SetAnimation(5);
        actionState = &Soldier::StateEndAnimReverseFacing;
    }
}

void Soldier::StateFallThenLie() {
    if (Animate(this, true).done) {
        SetAnimation(6);
        actionState = &Soldier::StateEndAnimTurnAround;
    }
}

void Soldier::StateFallThenDie() {
    if (Animate(this, true).done) {
        SetAnimation(DyingAnimation());
        actionState = &Soldier::StateEndAnimTurnAround;
    }
}

void Soldier::StateKnockBackRoll() {
    if (KnockBackSlide(this).wrapped) {
        // The move comes first so that spotting works from the new cell. Facing still points at
        // the blast, which makes the cell behind the right one; he is turned later by
        // StateEndAnimReverseFacing.
        MoveIntoCellBehind(this);
        RefreshSpotting();
        Host().RefreshInfoBar();
        SetAnimation(5);
        actionState = &Soldier::StateEndAnimReverseFacing;
        // Last, with the new cell and animation set, because MoveIntoCellBehind took the sprite
        // out.
        PlaceAgain(this);
    }
}

// The same chain as a knock-back, without slide or change of cell, so the sprite never leaves the
// renderer.
void Soldier::StateKnockDownRoll() {
    if (Animate(this, true).wrapped) {
        RefreshSpotting();
        Host().RefreshInfoBar();
        SetAnimation(5);
        actionState = &Soldier::StateEndAnimReverseFacing;
    }
}

void Soldier::StateKnockBackLie() {
    if (KnockBackSlide(this).wrapped) {
        MoveIntoCellBehind(this);
        Host().RefreshInfoBar();
        SetAnimation(6);
        actionState = &Soldier::StateEndAnimTurnAround;
        PlaceAgain(this);
    }
}

void Soldier::StateKnockDownLie() {
    if (Animate(this, true).wrapped) {
        Host().RefreshInfoBar();
        SetAnimation(6);
        actionState = &Soldier::StateEndAnimTurnAround;
    }
}

void Soldier::StateKnockBackDie() {
    if (KnockBackSlide(this).wrapped) {
        MoveIntoCellBehind(this);
        Host().RefreshInfoBar();
        SetAnimation(DyingAnimation());
        actionState = &Soldier::StateEndAnimTurnAround;
        PlaceAgain(this);
    }
}

void Soldier::StateKnockDownDie() {
    if (Animate(this, true).wrapped) {
        Host().RefreshInfoBar();
        SetAnimation(DyingAnimation());
        actionState = &Soldier::StateEndAnimTurnAround;
    }
}

void Soldier::StateProneHitRoll() {
    if (Animate(this, true).done) {
        // Animation 5 played forwards is followed by a half turn; here it runs backwards, so the
        // half turn comes first.
        TurnAround(this);
        SetAnimationAtLast(this, 5);
        actionState = &Soldier::StateRollBackThenLie;
    }
}

void Soldier::StateRollBackThenLie() {
    const Advance a = Animate(this, false);
    if (!HasFrameSet() || (a.stepped && Frame(this) == 0)) {
        // From the last frame the next state's first forward step wraps to frame 0, and done
        // follows after a full pass.
        SetAnimationAtLast(this, 6);
        actionState = &Soldier::StateEndAnimRecheck;
    }
}

void Soldier::StateProneHitRollDie() {
    if (Animate(this, true).done) {
        TurnAround(this);
        SetAnimationAtLast(this, 5);
        actionState = &Soldier::StateRollBackThenDie;
    }
}

void Soldier::StateRollBackThenDie() {
    const Advance a = Animate(this, false);
    if (!HasFrameSet() || (a.stepped && Frame(this) == 0)) {
        SetAnimation(DyingAnimation());
        actionState = &Soldier::StateEndAnimRecheck;
    }
}
