/*
 * Drives a cow as a small state machine: ExecuteCommand turns an order into an animation plus a
 * member pointer in actionState, and RunActionState calls that state until it clears or replaces
 * the pointer. The states advance the animation of groups[0], move the sprite and play sounds,
 * then take the next order from commandQueue or fall back to a still picture. The frame set is
 * held while an animation runs and dropped once a still has been put in group.frames. Sight tests
 * start from the cow's own cell, and Save and Load extend the LivingObject record.
 */
#include "model/objects/cow.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/display/gef.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/vehicle.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"

#include <cstdio>

namespace {

// Pixel offset of one animation frame, indexed by facing 0..7: facing 2 at x 100 gives 102 with y
// unchanged.
constexpr i32 kCowStep[8][2] = {{0, -2}, {2, -2}, {2, 0},  {2, 2},
                                {0, 2},  {-2, 2}, {-2, 0}, {-2, -2}};

// The group's own pack wins over the scenario's; null when there is neither, which LoadCowEntry
// turns into a failed load.
GPK* CowPack(const AnimationGroup& group) {
    return group.pack ? group.pack : currentScenario ? &currentScenario->cowPack : nullptr;
}

// True only with a frame count that is a non-zero multiple of 8, one equal run per facing. Callers
// divide by 8 and index by facing, so a set of 12 frames is logged, freed and refused.
bool LoadCowEntry(Gef* set, GPK* pack, i32 entry) {
    if (!set || !pack || set->LoadFromPack(*pack, static_cast<u32>(entry)) != 0) {
        return false;
    }
    const u32 count = set->GetFrameCount();
    if (count < 8 || count % 8 != 0) {
        char line[96];
        std::snprintf(line, sizeof line, "Cow pack entry %d refused: %u frames.", entry, count);
        WriteLogLine("errorlog.txt", line);
        set->Free();
        return false;
    }
    return true;
}

// Footstep kind of the ground ahead (the first of a pair).
i32 StepKind(const Cell* ahead) {
    if (!ahead) {
        return 4;
    }
    // Only the low four bits choose the sound. The caller adds 1 for the other foot, so terrain 2
    // uses kinds 8 and 9.
    const u8 terrain = ahead->Attributes().terrainClass & 0x0F;
    return terrain == 1 || terrain == 4 ? 6 : terrain == 0 ? 0 : terrain == 2 ? 8 : 4;
}

} // namespace

Cow::Cow(i16 type, i32 w, i32 h) : width(w), height(h), cowType(type) {
    groupCount = 1;
    facing = static_cast<u8>(mainSystem.Random(8));
    weaponInHand = nullptr;
    // The dead flag set here is what makes SetupSprite choose the carcass picture.
    if (type == kDeadCow) {
        status |= LivingStatus::kOutOfAction | LivingStatus::kDead;
    }
    attributes.SetDefaults();
    attributes.nation = 2;
    attributes.maxActionPoints = 600;
    attributes.rating1 = static_cast<u16>(mainSystem.Random(30));
    attributes.rating5 = static_cast<u16>(mainSystem.Random(15));
    attributes.rating4 = static_cast<u16>(mainSystem.Random(15));
    attributes.rating2 = static_cast<u16>(mainSystem.Random(15));
    attributes.morale = static_cast<i16>(mainSystem.Random(100));
}

void Cow::Draw(i32 x, i32 y) {
    SpriteObject::Draw(x - 16, y - 8);
}

// The leading :: reaches the free function; unqualified, the name would find this one-argument
// member instead.
void Cow::MoveFootprint(Cell* anchor) {
    ::MoveFootprint(this, width, height, anchor);
}

// A cell or null goes through the footprint, because a cow can cover several cells. For any other
// container the footprint is moved to null first, while the old cell is still the container, and
// only then does the base class move the cow.
void Cow::MoveToContainer(Object* target) {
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

// False means the cow is idle. A state may clear or replace actionState during the call, and that
// call still returns true.
bool Cow::RunActionState() {
    if (!actionState) {
        return false;
    }
    (this->*actionState)();
    return true;
}

void Cow::ShowStillFrame(Gef* set, u32 frame) {
    AnimationGroup& group = groups[0];
    if (set && frame < set->GetFrameCount()) {
        group.frames.GetSingleFrame(*set, frame);
    }
    // The animation is pointed at group.frames and not at the set, since callers drop the set
    // right after this.
    group.animation.SetImage(&group.frames);
    group.animation.Init(1, 1);
}

void Cow::SetupSprite() {
    AnimationGroup& group = groups[0];
    Gef* set = group.frameSet ? group.frameSet : OwnFrameSet(0);
    const bool dead = (status & LivingStatus::kDead) != 0;
    if (LoadCowEntry(set, CowPack(group), dead ? 3 : 0)) {
        // With 64 frames n is 8, so a cow facing 3 shows frame 24 alive and frame 31, the last of
        // its run, when dead.
        const u32 n = set->GetFrameCount() / 8;
        ShowStillFrame(set, (facing & 7) * n + (dead ? n - 1 : 0));
    }
    DropOwnFrameSet(0);
    group.frameSet = nullptr;
}

void Cow::SetAnimation(i32 entry) {
    AnimationGroup& group = groups[0];
    // A set is reused only if it is the cow's own; loading into one that belongs elsewhere would
    // overwrite its frames.
    Gef* set =
        group.frameSet && group.frameSet == ownFrames[0].get() ? group.frameSet : OwnFrameSet(0);
    if (!LoadCowEntry(set, CowPack(group), entry)) {
        DropOwnFrameSet(0);
        return;
    }
    group.animation.SetImage(set);
    group.animation.Init(set->GetFrameCount() / 8, 8);
    group.animation.SetSequence(facing & 7);
    // Starts on frame 1 because StateWalk takes frame 0 to mean that the cycle has come round and
    // the step is complete.
    group.animation.SetSequenceFrame(1);
}

// Freezes on the last frame of the facing's run, where StopAnimation freezes on the first: with 8
// frames and facing 2, frame 23 against 16.
void Cow::EndAnimation() {
    AnimationGroup& group = groups[0];
    // Read before ShowStillFrame, which sets the animation up again as a single frame.
    const u32 n = group.animation.framesPerSequence;
    if (group.frameSet && n) {
        ShowStillFrame(group.frameSet, (facing & 7) * n + n - 1);
    }
    DropOwnFrameSet(0);
    group.frameSet = nullptr;
    actionState = nullptr;
}

void Cow::StopAnimation() {
    AnimationGroup& group = groups[0];
    const u32 n = group.animation.framesPerSequence;
    if (group.frameSet && n) {
        ShowStillFrame(group.frameSet, (facing & 7) * n);
    }
    DropOwnFrameSet(0);
    group.frameSet = nullptr;
    actionState = nullptr;
}

// Done on the last frame, not after the wrap: with 8 frames that is frame 7.
bool Cow::IsAnimationDone() const {
    const Animation& a = groups[0].animation;
    return a.framesPerSequence > 0 && a.aniFrame == a.framesPerSequence - 1;
}

void Cow::ExecuteCommand(Command* command) {
    if (!command) {
        return;
    }
    switch (static_cast<CommandType>(command->type)) {
    case CommandType::Walk:
    case CommandType::Run: {
        // The facing indexes the eight rows of kCowStep, so a larger value is refused before
        // anything changes.
        if (command->facing > 7) {
            return;
        }
        facing = command->facing;
        SetAnimation(0);
        if (!groups[0].frameSet) {
            return; // no walking frames: the cow stays where it is
        }
        if (currentScenario) {
            currentScenario->spriteRenderer.Remove(this);
        }
        // The pixel step for frame 1, on which the animation starts; StateWalk adds the steps of
        // the later frames. Coordinates are held at 0 or above.
        const i32 x = GetPixelX() + kCowStep[facing][0];
        const i32 y = GetPixelY() + kCowStep[facing][1];
        SetPixelX(x < 0 ? 0 : x);
        SetPixelY(y < 0 ? 0 : y);
        if (currentScenario) {
            currentScenario->spriteRenderer.Place(this);
        }
        actionState = &Cow::StateWalk;
        break;
    }
    case CommandType::LookAround:
        SetAnimation(1);
        actionState = &Cow::StateAnimate;
        break;
    case CommandType::ReadyWeapon:
        SetAnimation(2);
        actionState = &Cow::StateAnimate;
        break;
    case CommandType::FaceAttacker:
    case CommandType::TakeCover:
    case CommandType::Wounded:
        SetAnimation(4);
        // The flee routine stays in place after the animation ends, so the cow's later thinking is
        // affected too.
        thinkRoutine = &AI::ThinkFlee;
        actionState = &Cow::StateAnimate;
        break;
    // A cow has no wounded-out state: incapacitating hits kill it like the others. It leaves the
    // living list and the turn queue at once, while StateDying still plays the death.
    case CommandType::ShotIncap:
    case CommandType::ShotKilled:
    case CommandType::BlastIncap:
    case CommandType::BlastKilled:
        thinkRoutine = nullptr;
        status |= LivingStatus::kOutOfAction | LivingStatus::kDead;
        if (currentScenario) {
            currentScenario->livingObjectsList.Remove(this);
            currentScenario->turnQueue.Remove(this);
        }
        SetAnimation(3);
        actionState = &Cow::StateDying;
        break;
    case CommandType::Wait:
        waitDelay = command->waitTicks;
        actionState = &Cow::StateWait;
        break;
    default:
        break;
    }
}

// One draw both decides and selects: 0 and 1 are the two sounds, anything higher is silence.
void Cow::RandomMoo() {
    const u32 pick = mainSystem.Random(15);
    if (pick < 2) {
        Host().PlaySound(HostSound::Cow, static_cast<i32>(pick));
    }
}

// With finishWhenIdle and an empty queue the cow keeps its last frame and is reported in
// finishedObjects, unless it is the current player. Without it, the cow returns to its first frame
// and nothing is reported.
void Cow::TakeNextOrEnd(bool finishWhenIdle) {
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
    // Cleared first, because ExecuteCommand may ignore or refuse the order and would otherwise
    // leave the old state running. The points are spent in either case.
    actionState = nullptr;
    attributes.SpendAp(next.GetApCost());
    ExecuteCommand(&next);
}

void Cow::StateWalk() {
    Animation& a = groups[0].animation;
    if (!a.Animate(true)) {
        return;
    }
    TileMap* map = currentScenario ? currentScenario->tileMap : nullptr;
    Cell* here = CellOf(this);
    // Null at the map's edge as well as when there is no map or the cow is on no cell.
    Cell* ahead = map && here ? map->FindDest(here, facing & 7) : nullptr;
    const u32 frame = a.aniFrame;
    // Any frame but 0 is the middle of a step: only the pixels move, and the cow still belongs to
    // its old cell.
    if (frame != 0) {
        if (!ahead) {
            return; // at the map's edge the cow stays on its cell, silent
        }
        if (frame == 2) {
            RandomMoo();
        }
        const i32 kind = StepKind(ahead);
        // Multiples of 4 are even too, so they are tested first. On terrain 2, frame 4 plays kind
        // 8, frames 2 and 6 play kind 9, and odd frames are silent.
        if (frame % 4 == 0) {
            Host().PlaySound(HostSound::Footstep, kind);
        } else if (frame % 2 == 0) {
            Host().PlaySound(HostSound::Footstep, kind + 1);
        }
        if (currentScenario) {
            currentScenario->spriteRenderer.Remove(this);
        }
        const i32 x = GetPixelX() + kCowStep[facing & 7][0];
        const i32 y = GetPixelY() + kCowStep[facing & 7][1];
        SetPixelX(x < 0 ? 0 : x);
        SetPixelY(y < 0 ? 0 : y);
        if (currentScenario) {
            currentScenario->spriteRenderer.Place(this);
        }
        return;
    }
    // The cycle is back at frame 0, and only now does the cow change cells. The move comes before
    // SetOffTrap, which takes the blast cell from where the cow then stands.
    if (ahead) {
        MoveFootprint(ahead);
        SetOffTrap(ahead);
    } else if (here) {
        // Back onto the cell it never left.
        SetTileX(here->tileX);
        SetTileY(here->tileY);
    }
    if (commandQueue.IsEmpty()) {
        StopAnimation();
    } else {
        TakeNextOrEnd(false);
    }
}

void Cow::StateAnimate() {
    Animation& a = groups[0].animation;
    if (a.Animate(true) && a.aniFrame == 2) {
        RandomMoo();
    }
    // Tested on every call, whether or not Animate returned true this time.
    if (IsAnimationDone()) {
        TakeNextOrEnd(true);
    }
}

void Cow::StateDying() {
    Animation& a = groups[0].animation;
    if (a.Animate(true) && a.aniFrame == 2) {
        Host().PlaySound(HostSound::Cow, 1);
    }
    if (!IsAnimationDone()) {
        return;
    }
    // Keeps the last frame as the carcass and clears actionState, so the steps below run once per
    // death.
    EndAnimation();
    if (currentScenario) {
        currentScenario->spriteRenderer.Remove(this);
    }
    // The height changes while the sprite is out of the renderer, and it is then placed again at
    // level 0.
    SetTileZ(0);
    if (currentScenario) {
        currentScenario->spriteRenderer.Place(this);
    }
    if (currentPlayer != this) {
        if (currentScenario) {
            currentScenario->finishedObjects.Push(this);
        }
    } else {
        Host().EndCurrentTurn();
    }
}

// A delay of 3 is counted down over three calls, and the fourth makes the cow idle.
void Cow::StateWait() {
    if (waitDelay > 0) {
        --waitDelay;
        return;
    }
    actionState = nullptr;
}

void Cow::SetOffTrap(Cell* cell) {
    ExplodeTrap(cell, CellOf(this));
}

// ---- sight ----------------------------------------------------------------------------------

bool Cow::HasLineOfSightToCell(Cell* target, SightLine* los) {
    // With either cell missing, los is left untouched; otherwise it is filled in even when the
    // view is blocked.
    Cell* own = CellOf(this);
    if (!own || !target) {
        return false;
    }
    const SightLine f = own->LoS(target);
    if (los) {
        *los = f;
    }
    return !f.Blocked();
}

bool Cow::HasLineOfSightTo(LivingObject* target, SightLine* los) {
    Cell* own = CellOf(this);
    Cell* other = CellOf(target);
    if (!own || !other) {
        return false;
    }
    const SightLine f = own->LoS(other);
    if (los) {
        *los = f;
    }
    if (f.Blocked()) {
        return false;
    }
    const u8 p = target->GetPosture();
    // Posture 2 is seen over either cover, posture 1 is hidden by cover 1 or 2, and any other
    // posture only by cover 2.
    if (p != 2 && ((f.Cover() == 1 && p == 1) || f.Cover() == 2)) {
        return false;
    }
    return true;
}

// Only the target's cell counts here, so its posture and the cover do not matter as they do in
// HasLineOfSightTo.
bool Cow::HasLineOfSightToObject(Object* target, SightLine* los) {
    return HasLineOfSightToCell(CellOf(target), los);
}

bool Cow::CanSpot(Object* target) {
    return SpotRoll(this, target);
}

bool Cow::LookForObjects(GPDoubleLinkedList<Object>& list, u8) {
    return LookRoll(this, list);
}

bool Cow::CheckSeenBy(GPDoubleLinkedList<Object>& list, u8, i16, u8) {
    Scenario* s = currentScenario;
    // The list is compared by address: only the scenario's usObjectsList can discover a cow, and
    // only one not yet visible.
    if (!s || &list != &s->usObjectsList || IsVisible()) {
        return false;
    }
    // Walks a snapshot, so that changes to the list during the spotting cannot upset the loop.
    for (Object* o : SnapshotList(list)) {
        if (!o->IsLivingObject()) {
            continue;
        }
        LivingObject* w = static_cast<LivingObject*>(o);
        if (w->CanSpot(this)) {
            Host().ScrollTo(tileX - 10, tileY - 6);
            SetVisible(1);
            s->hiddenObjectsList.Detach(this);
        }
    }
    // False on every path, even after a sighting; the result shows in the visible flag and the
    // hidden list.
    return false;
}

// ---- record ---------------------------------------------------------------------------------

bool Cow::Save(ByteWriter& out) {
    if (!LivingObject::Save(out)) {
        return false;
    }
    out.I32(width);
    out.I32(height);
    out.I16(cowType);
    out.U8(waitDelay);
    return true;
}

bool Cow::Load(ByteReader& in) {
    if (!LivingObject::Load(in)) {
        return false;
    }
    const i32 w = in.I32();
    const i32 h = in.I32();
    const i16 type = in.I16();
    const u8 wait = in.U8();
    // One check covers all four reads, and the cow's own fields are set only after it and the size
    // test pass.
    if (in.Failed()) {
        return false;
    }
    // Each side must be 1 to 3 cells; a 4x1 cow is logged and fails to load.
    if (w < 1 || w > 3 || h < 1 || h > 3) {
        char line[80];
        std::snprintf(line, sizeof line, "  Cow %d refused: size %dx%d.", GetId(), w, h);
        WriteLogLine("loadlog.txt", line);
        return false;
    }
    width = w;
    height = h;
    cowType = type;
    waitDelay = wait;
    return true;
}
