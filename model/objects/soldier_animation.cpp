/*
 * Turns an animation id into pictures: the id and weapon class give a table entry, the model
 * shifts it to its own block of the pack, and the loaded set is split into eight sequences, one
 * per facing. A moving animation stays attached to its frame set until it is ended or stopped. A
 * single frame then becomes the still and the set is let go. The methods share groups[0], whose
 * frameSet is either the soldier's own or a lent one.
 */
#include "engine/app/main_system.h"
#include "engine/display/gef.h"
#include "engine/display/gpk.h"
#include "engine/util/log.h"
#include "model/objects/soldier.h"
#include "model/scenario/scenario.h"

#include <cstdio>

// clang-format off
const i16 SoldierFramesTable[kSoldierWeaponClasses][kSoldierAnimations] = {
    // id: 0    1    2    3   4  5  6  7  8  9 10 11  12  13   14   15   16   17   18   19   20   21   22   23   24   25  26  27  28  29  30  31   32   33   34   35   36   37
    {   7,  17,  22, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10,  12,  14,  20,  21,  26,  28,   6,  32,  30,  19,  27,  11, 16, 18, 33, 25, 15, 31,  13,  -1,  29,  -1,  -1,  -1},
    {  34,  40,  46, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10,  37,  39,  43,  45,  49,  51,  48,  54,  52,  42,  50,  36, 16, 18, 33, 25, -1, -1,  35,  41,  47,  38,  44,  53},
    {  55,  61,  67, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10,  58,  60,  64,  66,  70,  72,  69,  75,  73,  63,  71,  57, 16, 18, 33, 25, -1, -1,  56,  62,  68,  59,  65,  74},
    {  76,  82,  88, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10,  79,  81,  85,  87,  91,  93,  90,  96,  94,  84,  92,  78, 16, 18, 33, 25, -1, -1,  77,  83,  89,  80,  86,  95},
    {  97, 103, 109, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10, 100, 102, 106, 108, 111, 113, 110, 115, 114, 105, 112,  99, 16, 18, 33, 25, -1, -1,  98, 104,  -1, 101, 107,  -1},
    { 116, 122, 127, 23, 8, 0, 1, 2, 9, 3, 4, 5, 24, 10, 119, 121, 124, 125, 129, 131, 128, 134, 132, 123, 130, 118, 16, 18, 33, 25, -1, -1, 117,  -1, 127, 120,  -1, 133},
};
// clang-format on

namespace {

// A pack set on the group takes precedence over the scenario's. With neither, the result is null
// and LoadSequences refuses it.
GPK* SoldierPack(const AnimationGroup& group) {
    if (group.pack) {
        return group.pack;
    }
    return currentScenario ? &currentScenario->soldierPack : nullptr;
}

// Loads a pack entry into a frame set; false (logged) for a missing entry or one that does not
// hold eight equal sequences.
bool LoadSequences(Gef* set, GPK* pack, i32 entry) {
    if (!set || !pack || entry < 0) {
        return false;
    }
    if (set->LoadFromPack(*pack, static_cast<u32>(entry)) != 0) {
        return false;
    }
    // The callers divide the frame count by 8 and index by facing, so 40 frames give 5 per
    // direction while 42 are refused. The set is freed on refusal so that no half-usable frames
    // remain.
    const u32 count = set->GetFrameCount();
    if (count < 8 || count % 8 != 0) {
        char line[96];
        std::snprintf(line, sizeof line, "Soldier pack entry %d refused: %u frames.", entry, count);
        WriteLogLine("errorlog.txt", line);
        set->Free();
        return false;
    }
    return true;
}

} // namespace

// Model 1 with weapon class 2 and animation 21 gives 1 * 135 + 75 = 210. Callers must expect -1,
// because some classes lack some animations.
i32 Soldier::AnimationEntry(i16 animationId) const {
    if (animationId < 0 || animationId >= static_cast<i16>(kSoldierAnimations) ||
        weaponClass >= kSoldierWeaponClasses) {
        return -1;
    }
    const i16 entry = SoldierFramesTable[weaponClass][animationId];
    if (entry < 0) {
        return -1;
    }
    return static_cast<i32>(model) * static_cast<i32>(kSoldierEntriesPerModel) + entry;
}

// The animation is pointed at group.frames instead of the set, which lets the callers drop the set
// afterwards. With a null set or a frame beyond its end, the earlier still remains.
void Soldier::ShowStill(Gef* set, u32 frame) {
    AnimationGroup& group = groups[0];
    if (set && set->GetFrameCount() > frame) {
        group.frames.GetSingleFrame(*set, frame);
    }
    group.animation.SetImage(&group.frames);
    group.animation.Init(1, 1);
}

void Soldier::SetAnimation(i16 animationId) {
    const i32 entry = AnimationEntry(animationId);
    if (entry < 0) {
        return; // the class has no such animation: nothing starts
    }
    AnimationGroup& group = groups[0];
    // Only the soldier's own set is loaded over; a lent one is exchanged for an own set first, so
    // its owner's frames stay intact.
    Gef* set =
        group.frameSet && group.frameSet == ownFrames[0].get() ? group.frameSet : OwnFrameSet(0);
    if (!LoadSequences(set, SoldierPack(group), entry)) {
        DropOwnFrameSet(0);
        return;
    }
    // The sequence length must be set before the facing can select a sequence. Play begins at
    // frame 1; frame 0 is the one StopAnimation shows.
    group.animation.SetImage(set);
    group.animation.Init(set->GetFrameCount() / 8, 8);
    group.animation.SetSequence(facing & 7);
    group.animation.SetSequenceFrame(1);
}

// With 6 frames per sequence this holds at frame 5. The first test keeps an empty animation from
// counting as done.
bool Soldier::IsAnimationDone() const {
    const Animation& a = groups[0].animation;
    return a.framesPerSequence > 0 && a.aniFrame == a.framesPerSequence - 1;
}

void Soldier::EndAnimation() {
    AnimationGroup& group = groups[0];
    // With nothing loaded there is no last frame to show, so animation 21 is loaded in its place.
    // The action state is cleared first, so it ends even if that load fails.
    if (!group.frameSet) {
        char line[112];
        std::snprintf(line, sizeof line,
                      "Attempted to end animation (LF) with no animation data. Nation: %d",
                      attributes.nation);
        WriteLogLine("errorlog.txt", line);
        WriteLogLine("eventlog.txt", line);
        actionState = nullptr;
        Gef* set = OwnFrameSet(0);
        if (!LoadSequences(set, SoldierPack(group), AnimationEntry(21))) {
            DropOwnFrameSet(0);
            return;
        }
        group.animation.Init(set->GetFrameCount() / 8, 8);
    }
    // The length is read before ShowStill sets up the animation anew as a single frame. Facing 2
    // with 6 frames per sequence gives still 2 * 6 + 5 = 17.
    const u32 n = group.animation.framesPerSequence;
    const u32 still = n ? (facing & 7) * n + n - 1 : 0;
    ShowStill(group.frameSet, still);
    DropOwnFrameSet(0);
    group.frameSet = nullptr;
    actionState = nullptr;
}

// Cuts the action short on the first frame of the facing, where EndAnimation takes the last:
// facing 2 with 6 frames shows frame 12.
void Soldier::StopAnimation() {
    AnimationGroup& group = groups[0];
    const u32 n = group.animation.framesPerSequence;
    if (group.frameSet) {
        ShowStill(group.frameSet, (facing & 7) * n);
    }
    DropOwnFrameSet(0);
    group.frameSet = nullptr;
    actionState = nullptr;
}

void Soldier::SetupSprite() {
    i16 animationId;
    bool last = true;
    // The order is the priority: a dead soldier is also out of action and must get a death
    // picture. These three states show the last frame of their animation, while a soldier still in
    // the fight shows the first frame for his posture.
    if (status & LivingStatus::kDead) {
        animationId = static_cast<i16>(9 + mainSystem.Random(3));
    } else if (IsOutOfAction()) {
        animationId = 6;
    } else if (status & LivingStatus::kSurrendered) {
        animationId = 28;
    } else {
        last = false;
        animationId = posture == 2 ? 21 : posture == 1 ? 17 : 14;
    }
    AnimationGroup& group = groups[0];
    Gef* set = group.frameSet ? group.frameSet : OwnFrameSet(0);
    if (LoadSequences(set, SoldierPack(group), AnimationEntry(animationId))) {
        const u32 n = set->GetFrameCount() / 8;
        ShowStill(set, (facing & 7) * n + (last ? n - 1 : 0));
    }
    DropOwnFrameSet(0);
    group.frameSet = nullptr; // a lent set stays with its owner
}

// The body's direction is drawn at random and facing stays unchanged, so a later SetupSprite may
// show another picture. The status bits are set even if the pack entry cannot be loaded.
void Soldier::SetKilledStill() {
    status |= LivingStatus::kOutOfAction | LivingStatus::kDead;
    const i16 animationId = static_cast<i16>(9 + mainSystem.Random(2));
    AnimationGroup& group = groups[0];
    Gef* set = group.frameSet ? group.frameSet : OwnFrameSet(0);
    if (LoadSequences(set, SoldierPack(group), AnimationEntry(animationId))) {
        const u32 n = set->GetFrameCount() / 8;
        group.animation.Init(n, 8);
        const u32 direction = mainSystem.Random(8);
        ShowStill(set, direction * n + n - 1);
    }
    DropOwnFrameSet(0);
    group.frameSet = nullptr;
}

// Uses the same animation SetupSprite picks for a soldier out of action, but in a random
// direction. The dead bit is left alone.
void Soldier::SetDownStill() {
    status |= LivingStatus::kOutOfAction;
    AnimationGroup& group = groups[0];
    Gef* set = group.frameSet ? group.frameSet : OwnFrameSet(0);
    if (LoadSequences(set, SoldierPack(group), AnimationEntry(6))) {
        const u32 n = set->GetFrameCount() / 8;
        group.animation.Init(n, 8);
        const u32 direction = mainSystem.Random(8);
        ShowStill(set, direction * n + n - 1);
    }
    DropOwnFrameSet(0);
    group.frameSet = nullptr;
}
