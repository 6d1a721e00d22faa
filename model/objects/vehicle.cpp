/*
 * Turns commands into animation, and lets the animation pace the driving, turning and firing of a
 * vehicle that stands on a block of cells. ExecuteCommand marks the groups that take part (0 the
 * hull, 1 the turret), has SetAnimation load their frames and sets actionState. RunActionState
 * then calls that state, which advances the frames and acts when they reach the first or last one
 * of the sequence. A finished state freezes one still frame per active group, and driving and
 * firing can first go on to the next queued command. Sight is measured from the centre cell, not
 * from the anchor.
 */
#include "model/objects/vehicle.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/display/gef.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"

#include <cstdio>

const MuzzleOffset MuzzleOffsets[8] = {{32, 0},  {76, 18}, {96, 32}, {75, 72},
                                       {32, 96}, {20, 74}, {0, 32},  {19, 20}};

namespace {

// Pixels moved per driving step, by facing: 0 is up and the numbers run clockwise, so facing 2
// moves 4 pixels right and facing 3 moves 4 right and 4 down.
constexpr i32 kStep[8][2] = {{0, -4}, {4, -4}, {4, 0}, {4, 4}, {0, 4}, {-4, 4}, {-4, 0}, {-4, -4}};

TileMap* Map() {
    return currentScenario ? currentScenario->tileMap : nullptr;
}

// The facing indexes kStep and picks one of eight frame sequences, so a larger value has to be
// turned away before either is used.
bool ValidFacing(const Command* c) {
    return c->facing <= 7;
}

// Loads one pack entry into set and returns true only when its frames divide evenly over the eight
// facings. 24 frames pass and give 3 per facing; 12 are refused, because the callers divide by 8
// and multiply by the facing to find a frame.
bool LoadEntry(Gef* set, GPK* pack, i32 entry) {
    if (!set || !pack || set->LoadFromPack(*pack, static_cast<u32>(entry)) != 0) {
        return false;
    }
    const u32 count = set->GetFrameCount();
    if (count < 8 || count % 8 != 0) {
        char line[96];
        std::snprintf(line, sizeof line, "Pack entry %d refused: %u frames.", entry, count);
        WriteLogLine("errorlog.txt", line);
        // A refused set is emptied, so no caller goes on to draw frames of the wrong layout.
        set->Free();
        return false;
    }
    return true;
}

} // namespace

void MoveFootprint(LivingObject* object, i32 width, i32 height, Cell* anchor) {
    TileMap* map = Map();
    Object* old = object->GetContainer();
    // The old cells are cleared before the new ones are filled because the two blocks usually
    // overlap. A 3x3 block driving from column 10 to column 11 keeps columns 11 and 12; adding
    // first and removing second would take the object off those again.
    if (old && old->IsCell()) {
        const Cell* a = static_cast<Cell*>(old);
        for (i32 dx = 0; dx < width; ++dx) {
            for (i32 dy = 0; dy < height; ++dy) {
                // Without a map no neighbour can be looked up, so only the anchor cell itself (dx
                // and dy both 0) is handled.
                Cell* c = map ? map->GetCell(a->tileX + dx, a->tileY + dy)
                              : (dx || dy ? nullptr : static_cast<Cell*>(old));
                if (c) {
                    c->RemoveContent(object);
                }
            }
        }
    } else if (old) {
        old->RemoveContent(object);
    }
    if (anchor) {
        for (i32 dx = 0; dx < width; ++dx) {
            for (i32 dy = 0; dy < height; ++dy) {
                Cell* c = map ? map->GetCell(anchor->tileX + dx, anchor->tileY + dy)
                              : (dx || dy ? nullptr : anchor);
                if (c) {
                    c->AddContent(object);
                }
            }
        }
    }
    // Set last, because the code above still reads the old anchor from the container.
    object->SetContainer(anchor);
}

Vehicle::Vehicle() {
    attributes.SetDefaults();
}

Vehicle::Vehicle(i16 type, i32 w, i32 h) : width(w), height(h), vehicleType(type) {
    attributes.SetDefaults();
    if (type == 0) {
        attributes.nation = 0;
    }
}

Vehicle::~Vehicle() {
    // The gun and the clip belong to this vehicle and are destroyed right after this body, so both
    // are first taken out of their containers.
    if (gun && gunClip) {
        gun->MoveToContainer(nullptr);
        gunClip->MoveToContainer(nullptr);
    }
    // This pointed at the gun, which is already gone when the base class destructor runs.
    weaponInHand = nullptr;
}

// A cell or null goes through the footprint code, since the vehicle is listed in several cells and
// not just in its container. For another kind of container it is first taken off its whole block,
// which also leaves its container null before the base class takes over.
void Vehicle::MoveToContainer(Object* target) {
    if (!target || target->IsCell()) {
        MoveFootprint(static_cast<Cell*>(target));
        return;
    }
    Object* old = GetContainer();
    if (old && old->IsCell()) {
        MoveFootprint(nullptr);
    }
    LivingObject::MoveToContainer(target);
}

Cell* Vehicle::CentreCell() const {
    Cell* anchor = CellOf(this);
    TileMap* map = Map();
    // Direction 3 is one column right and one row down, the middle of a 3x3 block. The result is
    // null when the vehicle stands on no cell or there is no map, and the sight tests then fail.
    return anchor && map ? map->FindDest(anchor, 3) : nullptr;
}

void Vehicle::Update() {
    if (!IdleStep() && currentPlayer != this && currentScenario) {
        currentScenario->finishedObjects.Push(this);
    }
}

// Returns true when a state was run, even if that state ended itself during the call, and false
// when there was none to run.
bool Vehicle::RunActionState() {
    if (!actionState) {
        return false;
    }
    (this->*actionState)();
    return true;
}

void Vehicle::SetupSprite() {
    // Built on the first call and kept afterwards, so setting up the sprite again does not replace
    // the gun or its clip.
    if (!gun) {
        const i32 type = vehicleType == 0 ? 25 : 24;
        gun = std::make_unique<ProjectileWeapon>(static_cast<i16>(type));
        gunClip = std::make_unique<AmmunitionClip>(static_cast<u8>(type));
        gunClip->MoveToContainer(gun.get());
        gun->clip = gunClip.get();
    }
    weaponInHand = gun.get();
    GPK* pack = groups[0].pack    ? groups[0].pack
                : currentScenario ? &currentScenario->vehiclePack
                                  : nullptr;
    for (i32 g = 0; g < GroupsInUse(); ++g) {
        AnimationGroup& group = groups[g];
        group.animation.SetSurface(Host().GetMapSurface());
        group.animation.SetClip(Host().GetMapClip());
        group.animation.SetDelay(3);
        group.animation.ResetDelay();
        Gef* set = group.frameSet ? group.frameSet : OwnFrameSet(g);
        // Eight entries per vehicle type, four per group. The turret (group 1) of type 2 is entry
        // 2 * 8 + 1 * 4 = 20 when intact and 23 as a wreck.
        const i32 entry = vehicleType * 8 + g * 4 + (IsOutOfAction() ? 3 : 0);
        if (LoadEntry(set, group.pack ? group.pack : pack, entry)) {
            const u32 n = set->GetFrameCount() / 8;
            // The first frame of the sequence for the current facing: with 24 frames n is 3, and
            // facing 2 takes frame 6.
            group.frames.GetSingleFrame(*set, (groupFacing[g] & 7) * n);
        }
        group.animation.SetImage(&group.frames);
        group.animation.Init(1, 1);
    }
    // The still picture now comes from group.frames, so the full sets can go. Both groups are
    // cleared, also for the type that uses one.
    for (i32 g = 0; g < 2; ++g) {
        DropOwnFrameSet(g);
        groups[g].frameSet = nullptr;
    }
}

// Loads animation k for the active groups and starts it: 0 turns, 1 drives, 2 fires and 3 is the
// wreck. Inactive groups are passed over, so groupActive has to be set before the call.
void Vehicle::SetAnimation(i32 k) {
    GPK* fallback = currentScenario ? &currentScenario->vehiclePack : nullptr;
    for (i32 g = 0; g < GroupsInUse(); ++g) {
        if (!groupActive[g]) {
            continue;
        }
        AnimationGroup& group = groups[g];
        // LoadEntry overwrites the set and may free it, so a set that is not this vehicle's own is
        // left alone and an own one is used instead.
        Gef* set = group.frameSet && group.frameSet == ownFrames[g].get() ? group.frameSet
                                                                          : OwnFrameSet(g);
        // A group whose frames cannot be loaded is switched off, so that the states do not animate
        // it.
        if (!LoadEntry(set, group.pack ? group.pack : fallback, vehicleType * 8 + g * 4 + k)) {
            DropOwnFrameSet(g);
            groupActive[g] = 0;
            continue;
        }
        group.animation.SetImage(set);
        group.animation.Init(set->GetFrameCount() / 8, 8);
        group.animation.SetSequence(groupFacing[g] & 7);
        // Frame 0 is what IsAnimationStart takes for a finished cycle, so play begins on frame 1.
        // The states can test for the end even before the first frame change.
        group.animation.SetSequenceFrame(1);
    }
}

// Freezes the active groups on the last frame of their facing's sequence and clears the state;
// StopAnimation does the same with the first frame.
void Vehicle::EndAnimation() {
    for (i32 g = 0; g < 2; ++g) {
        if (!groupActive[g]) {
            continue;
        }
        AnimationGroup& group = groups[g];
        const u32 n = group.animation.framesPerSequence;
        if (group.frameSet && n) {
            // With n = 5 and facing 2 this is frame 2 * 5 + 4 = 14. It has to be taken before the
            // set is dropped below.
            group.frames.GetSingleFrame(*group.frameSet, (groupFacing[g] & 7) * n + n - 1);
            group.animation.SetImage(&group.frames);
            group.animation.Init(1, 1);
        }
        DropOwnFrameSet(g);
        group.frameSet = nullptr;
        groupActive[g] = 0;
    }
    actionState = nullptr;
}

void Vehicle::StopAnimation() {
    for (i32 g = 0; g < 2; ++g) {
        if (!groupActive[g]) {
            continue;
        }
        AnimationGroup& group = groups[g];
        const u32 n = group.animation.framesPerSequence;
        if (group.frameSet && n) {
            // With n = 5 and facing 2 this is frame 10, again read before the set is dropped.
            group.frames.GetSingleFrame(*group.frameSet, (groupFacing[g] & 7) * n);
            group.animation.SetImage(&group.frames);
            group.animation.Init(1, 1);
        }
        DropOwnFrameSet(g);
        group.frameSet = nullptr;
        groupActive[g] = 0;
    }
    actionState = nullptr;
}

bool Vehicle::IsAnimationStart() const {
    // The hull decides when it is active, also while the turret moves along with it; the turret is
    // asked only when it moves alone.
    const Animation& a = groupActive[0] ? groups[0].animation : groups[1].animation;
    return a.aniFrame == 0;
}

bool Vehicle::IsAnimationDone() const {
    const Animation& a = groupActive[0] ? groups[0].animation : groups[1].animation;
    // The test for zero keeps an animation without frames from counting as done and guards the
    // subtraction.
    return a.framesPerSequence > 0 && a.aniFrame == a.framesPerSequence - 1;
}

void Vehicle::MoveSprite(i32 dx, i32 dy) {
    if (currentScenario) {
        // Taken out at the old position and placed again at the new one, so that the renderer does
        // not keep it filed under coordinates it has left. Each coordinate stops at 0.
        currentScenario->spriteRenderer.Remove(this);
    }
    const i32 x = GetPixelX() + dx;
    const i32 y = GetPixelY() + dy;
    SetPixelX(x < 0 ? 0 : x);
    SetPixelY(y < 0 ? 0 : y);
    if (currentScenario) {
        currentScenario->spriteRenderer.Place(this);
    }
}

void Vehicle::ExecuteCommand(Command* command) {
    if (!command) {
        return;
    }
    switch (static_cast<CommandType>(command->type)) {
    case CommandType::Walk:
        if (!ValidFacing(command)) {
            return;
        }
        targetFacing = groupFacing[0] = command->facing;
        groupActive[0] = groupActive[1] = 1;
        SetAnimation(1);
        // The first step is made here because play starts on frame 1; StateDrive makes the later
        // ones as the frame changes.
        MoveSprite(kStep[command->facing][0], kStep[command->facing][1]);
        actionState = &Vehicle::StateDrive;
        break;
    case CommandType::Crawl:
    case CommandType::AimedShot: {
        if (!ValidFacing(command)) {
            return;
        }
        targetFacing = command->facing;
        // With a turret, AimedShot turns the turret alone and Crawl turns the hull with the turret
        // following. Type 1 has no turret, so both commands turn its hull. A facing already held
        // starts nothing and leaves actionState as it was.
        const bool turret =
            vehicleType != 1 && command->type == static_cast<i32>(CommandType::AimedShot);
        if (turret) {
            if (targetFacing != groupFacing[1]) {
                groupActive[1] = 1;
                SetAnimation(0);
                actionState = &Vehicle::StateTurnTurret;
            }
        } else if (targetFacing != groupFacing[0]) {
            groupActive[0] = 1;
            if (vehicleType != 1) {
                groupActive[1] = 1;
            }
            SetAnimation(0);
            actionState = &Vehicle::StateTurnHull;
        }
        break;
    }
    case CommandType::SnapShot:
        groupActive[0] = 1;
        SetAnimation(2);
        Host().PlaySound(HostSound::Shot, 24);
        Host().StartShotEffect();
        actionState = &Vehicle::StateFire;
        break;
    case CommandType::ThrowGrenade: {
        const i32 g = vehicleType == 1 ? 0 : 1;
        groupActive[g] = 1;
        SetAnimation(2);
        actionState = &Vehicle::StateFire;
        const u8 turretFacing = groupFacing[vehicleType == 1 ? 0 : 1] & 7;
        if (Gef* flash = Host().GetVehicleEffectFrames(turretFacing)) {
            auto* effect = new FixedAnimation();
            effect->SetImage(flash);
            effect->Init(flash->GetFrameCount(), 1);
            effect->SetDelay(1);
            effect->SetSurface(Host().GetMapSurface());
            effect->SetClipRect(0, 0, 639, 351);
            effect->SetWorld(Host().GetMapView());
            // On tile (10, 5) with facing 2 the flash is at x = 320 - 32 + 96 = 384 and y = 160 -
            // 32 + 32 = 160.
            effect->SetMapPosition(tileX * 32 - 32 + MuzzleOffsets[turretFacing].dx,
                                   tileY * 32 - 32 + MuzzleOffsets[turretFacing].dy);
            Host().AddEffect(effect);
        }
        Host().PlaySound(HostSound::Blast, 39);
        if (currentScenario) {
            // The list is emptied as it is worked off, so a later shot does not change the same
            // cells again.
            while (!currentScenario->blastCells.IsEmpty()) {
                Cell* c = currentScenario->blastCells.Pop();
                if (c) {
                    c->ChangeTile();
                }
            }
        }
        break;
    }
    case CommandType::Wait:
        // A wait of 3 counts down over three runs of StateWait and is over on the fourth; a wait
        // of 0 ends on the first.
        waitDelay = command->waitTicks;
        actionState = &Vehicle::StateWait;
        break;
    case CommandType::EffectAnimation:
        if (Gef* fx = Host().GetEffectFrames(1)) {
            auto* effect = new FixedAnimation();
            effect->SetImage(fx);
            effect->Init(fx->GetFrameCount(), 1);
            effect->SetDelay(1);
            effect->SetSurface(Host().GetMapSurface());
            effect->SetClip(Host().GetMapClip());
            effect->SetWorld(Host().GetMapView());
            effect->SetMapPosition(tileX * 32 - 32, tileY * 32 - 44);
            Host().AddEffect(effect);
        }
        break;
    case CommandType::VehicleDestroyed: {
        Scenario* s = currentScenario;
        // The wreck leaves the lists of those who act and of the sides, but stays on the map list,
        // where it is entered once at most. An unseen wreck goes back on the hidden list.
        if (s) {
            s->livingObjectsList.Remove(this);
            s->turnQueue.Remove(this);
            s->usObjectsList.Detach(this);
            s->germanObjectsList.Detach(this);
            s->hiddenObjectsList.Detach(this);
        }
        RemoveFromSpotting();
        if (s) {
            s->frenchObjectsList.Detach(this);
            if (!s->tmapObjectsList.Contains(this)) {
                s->tmapObjectsList.Append(this);
            }
            if (!IsVisible()) {
                s->hiddenObjectsList.Append(this);
            }
        }
        ai = nullptr;
        thinkRoutine = nullptr;
        status |= LivingStatus::kOutOfAction | LivingStatus::kDead;
        groupActive[0] = 1;
        groupActive[1] = vehicleType != 1 ? 1 : 0;
        // The groups were made active just above so that the wreck frames load, and StopAnimation
        // at once reduces them to a still picture. This is the entry SetupSprite also picks for a
        // vehicle out of action.
        SetAnimation(3);
        StopAnimation();
        // The turn is ended last, when the vehicle is already a wreck and off the turn queue.
        if (currentPlayer == this) {
            Host().EndCurrentTurn();
        }
        break;
    }
    default:
        break;
    }
}

// Runs the next queued command after its action points are spent. With an empty queue,
// finishWhenIdle chooses between the last frame plus a report to finishedObjects and a plain stop
// on the first frame.
void Vehicle::TakeNextOrEnd(bool finishWhenIdle) {
    Command next;
    if (!commandQueue.Take(&next)) {
        if (finishWhenIdle) {
            EndAnimation();
            if (currentPlayer != this && currentScenario) {
                currentScenario->finishedObjects.Push(this);
            }
        } else {
            StopAnimation();
        }
        return;
    }
    attributes.SpendAp(next.GetApCost());
    ExecuteCommand(&next);
}

void Vehicle::StateDrive() {
    const u32 before = groups[0].animation.aniFrame;
    bool stepped = false;
    for (i32 g = 0; g < GroupsInUse(); ++g) {
        if (groupActive[g]) {
            const bool s = groups[g].animation.Animate(true);
            stepped = stepped || (g == 0 && s);
        }
    }
    const u32 now = groups[0].animation.aniFrame;
    // The sprite moves once per change of the hull's frame, not once per call, since the animation
    // has a delay. The return to frame 0 adds no step, as it only marks the end of the cycle.
    if (stepped && now != before && now != 0) {
        MoveSprite(kStep[groupFacing[0] & 7][0], kStep[groupFacing[0] & 7][1]);
    }
    if (IsAnimationStart()) {
        TileMap* map = Map();
        // The cells follow when the cycle is complete, before the next command is taken, so that
        // command starts from the block the vehicle now covers.
        MoveFootprint(map ? map->GetCell(tileX, tileY) : nullptr);
        if (commandQueue.IsEmpty()) {
            StopAnimation();
        } else {
            // Cleared first, so that a next command which sets no state of its own does not leave
            // the vehicle driving.
            actionState = nullptr;
            TakeNextOrEnd(false);
        }
    }
}

// Turns one group by one facing per animation cycle until it reaches targetFacing, taking the
// shorter way round.
void Vehicle::Turn(int group) {
    u8& facingNow = groupFacing[group];
    if (facingNow == targetFacing) {
        EndAnimation();
        return;
    }
    // The difference is taken modulo 8. From 7 to 2 it is 3, so the turn is clockwise; from 1 to 6
    // it is 5, so it goes three facings the other way. A half turn, 4, goes clockwise.
    const bool clockwise =
        ((targetFacing - facingNow) & 7) >= 1 && ((targetFacing - facingNow) & 7) <= 4;
    for (i32 g = 0; g < GroupsInUse(); ++g) {
        if (groupActive[g]) {
            groups[g].animation.Animate(clockwise);
        }
    }
    if (!IsAnimationStart() && !IsAnimationDone()) {
        return;
    }
    // Adding 7 modulo 8 is one facing back: 0 becomes 7.
    const u8 step = clockwise ? 1 : 7;
    facingNow = static_cast<u8>((facingNow + step) & 7);
    if (group == 0 && vehicleType != 1) {
        groupFacing[1] = static_cast<u8>((groupFacing[1] + step) & 7); // the turret turns along
    }
    if (facingNow == targetFacing) {
        EndAnimation();
        return;
    }
    SetAnimation(0);
    // Played backwards, the next cycle has to start near its end. The last frame would already
    // count as done, so it starts one before it; with fewer than two frames the subtraction would
    // go below zero.
    if (!clockwise) {
        for (i32 g = 0; g < GroupsInUse(); ++g) {
            Animation& a = groups[g].animation;
            if (groupActive[g] && a.framesPerSequence >= 2) {
                a.SetSequenceFrame(a.framesPerSequence - 2);
            }
        }
    }
}

void Vehicle::StateTurnHull() {
    Turn(0);
}
void Vehicle::StateTurnTurret() {
    Turn(1);
}

void Vehicle::StateFire() {
    for (i32 g = 0; g < GroupsInUse(); ++g) {
        if (groupActive[g]) {
            groups[g].animation.Animate(true);
        }
    }
    // The firing state is left on the last frame, so a shot's animation plays out before the next
    // queued command starts.
    if (IsAnimationDone()) {
        TakeNextOrEnd(true);
    }
}

void Vehicle::StateWait() {
    if (waitDelay > 0) {
        --waitDelay;
        return;
    }
    actionState = nullptr;
}

// ---- sight ----------------------------------------------------------------------------------

bool Vehicle::HasLineOfSightToCell(Cell* target, SightLine* los) {
    if (!CellOf(this)) {
        WriteLogLine("errorlog.txt", "VEHICLE: Corner cell of tank = NULL");
        return false;
    }
    Cell* eyes = CentreCell();
    if (!eyes) {
        WriteLogLine("errorlog.txt", "VEHICLE: Center cell of tank = NULL");
        return false;
    }
    if (!target) {
        return false;
    }
    // The result is handed out even when the line is blocked. On the earlier returns los is left
    // untouched, so a caller may read it only after a call that returned true.
    const SightLine f = eyes->LoS(target);
    if (los) {
        *los = f;
    }
    return !f.Blocked();
}

bool Vehicle::HasLineOfSightTo(LivingObject* target, SightLine* los) {
    Cell* eyes = CentreCell();
    Cell* other = CellOf(target);
    if (!eyes || !other) {
        return false;
    }
    const SightLine f = eyes->LoS(other);
    if (los) {
        *los = f;
    }
    if (f.Blocked()) {
        return false;
    }
    const u8 p = target->GetPosture();
    // Posture 2 is seen over either kind of cover. Cover 1 hides posture 1 but not posture 0;
    // cover 2 hides both.
    if (p != 2) {
        if (f.Cover() == 1 && p == 1) {
            return false;
        }
        if (f.Cover() == 2) {
            return false;
        }
    }
    return true;
}

bool Vehicle::HasLineOfSightToObject(Object* target, SightLine* los) {
    // Goes by the target's cell alone, so posture and cover do not count here.
    return HasLineOfSightToCell(CellOf(target), los);
}

// The spotting roll of tanks and cows: stored ratings, no shortcuts, no hidden factor.
bool SpotRoll(LivingObject* spotter, Object* target) {
    if (!target) {
        return false;
    }
    const i32 s = spotter->attributes.rating2 + spotter->attributes.rating1;
    SightLine f;
    if (!spotter->HasLineOfSightToCell(CellOf(target), &f)) {
        return false;
    }
    // With visibility 50 and ratings adding up to 80 the chance is 40. Flag 8 brings it to 14.4
    // and a soldier in posture 1 to about 4.6, so a draw of 4 spots him and a draw of 5 does not.
    double chance = f.visibility * s * 0.01;
    if (f.flags & 8) {
        chance *= 0.36;
    }
    if (target->IsSoldier()) {
        const u8 p = static_cast<LivingObject*>(target)->GetPosture();
        chance *= p == 0 ? 0.47 : p == 1 ? 0.32 : 1.0;
    }
    return static_cast<double>(mainSystem.Random(62)) < chance;
}

bool LookRoll(LivingObject* looker, GPDoubleLinkedList<Object>& list) {
    bool added = false;
    // Works on a snapshot, so the walk does not depend on the list staying unchanged while the
    // rolls are made.
    for (Object* m : SnapshotList(list)) {
        // What is already spotted is skipped before the roll, so it costs no random draw and does
        // not count as new.
        if (looker->spottedSet.Contains(m) || !looker->CanSpot(m)) {
            continue;
        }
        looker->spottedSet.Add(m);
        if (looker->ai) {
            looker->ai->spotted.Add(m);
        }
        added = true;
    }
    return added;
}

bool Vehicle::CanSpot(Object* target) {
    return SpotRoll(this, target);
}

bool Vehicle::LookForObjects(GPDoubleLinkedList<Object>& list, u8) {
    return LookRoll(this, list);
}

// ---- record ---------------------------------------------------------------------------------

bool Vehicle::Save(ByteWriter& out) {
    if (!LivingObject::Save(out)) {
        return false;
    }
    // These 16 bytes follow the base record, and Load reads them in the same order and widths. The
    // running action state is not stored.
    out.I32(width);
    out.I32(height);
    out.I16(vehicleType);
    out.U8(waitDelay);
    out.U8(groupFacing[0]);
    out.U8(groupFacing[1]);
    out.U8(targetFacing);
    out.U8(groupActive[0]);
    out.U8(groupActive[1]);
    return true;
}

bool Vehicle::Load(ByteReader& in) {
    if (!LivingObject::Load(in)) {
        return false;
    }
    // Read into locals and checked first, so a refused record leaves the size, type and facings of
    // this vehicle as they were; the base part has been read by then.
    const i32 w = in.I32();
    const i32 h = in.I32();
    const i16 type = in.I16();
    const u8 wait = in.U8();
    u8 facings[3];
    facings[0] = in.U8();
    facings[1] = in.U8();
    facings[2] = in.U8();
    const u8 active0 = in.U8();
    const u8 active1 = in.U8();
    if (in.Failed()) {
        return false;
    }
    // The facings index tables of eight and the type selects pack entries, so a bad value must not
    // get past this point.
    if (w < 1 || w > 3 || h < 1 || h > 3 || type < 0 || type >= kTypeCount || facings[0] > 7 ||
        facings[1] > 7 || facings[2] > 7) {
        char line[112];
        std::snprintf(line, sizeof line,
                      "  Vehicle %d refused: size %dx%d, type %d, facings %u %u %u.", GetId(), w, h,
                      type, facings[0], facings[1], facings[2]);
        WriteLogLine("loadlog.txt", line);
        return false;
    }
    width = w;
    height = h;
    vehicleType = type;
    waitDelay = wait;
    groupFacing[0] = facings[0];
    groupFacing[1] = facings[1];
    targetFacing = facings[2];
    groupActive[0] = active0 ? 1 : 0;
    groupActive[1] = active1 ? 1 : 0;
    return true;
}
