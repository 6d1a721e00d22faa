// The status icons in the top left corner (the carried-over action, night, the unit's panic, its
// weapon) and the effect animations over the map (shots, blasts, the effects of vehicles, cows
// and traps), which run once and disappear.
#include "engine/display/graph_primitive.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "tactical/world.h"

namespace {

// Frames per sequence of the action icons 0..6.
constexpr u32 kActionIconFrames[7] = {7, 8, 7, 9, 16, 9, 16};
constexpr i32 kIconY = 4;

// The effects that finished in this frame's walk.
GenStack<FixedAnimation*>& FinishedEffects() {
    // Kept between frames to reuse the stack; UpdateAnimations empties it before it returns.
    static GenStack<FixedAnimation*> finished;
    return finished;
}

// Tests the pointers first, so null effects and missing images count as empty without being
// touched.
bool IsEmpty(const FixedAnimation* effect) {
    return !effect || !effect->image || effect->image->GetFrameCount() == 0 ||
           effect->GetFramesPerSequence() == 0 || effect->GetSequenceCount() == 0;
}

} // namespace

void World::SetActionIcon(i32 frame) {
    // Anything outside 0 to 6 hides the icon; DrawStatusIcons skips -1.
    if (frame < -1 || frame > 6) {
        frame = -1;
    }
    actionIcon = frame;
    if (frame != -1) {
        actionIconSprite.SetImage(&actionIconFrames[frame]);
        actionIconSprite.Init(kActionIconFrames[frame], 1);
        actionIconSprite.SetX(4);
        actionIconSprite.SetY(kIconY);
    }
}

void World::SetWeaponStatusIcon(i32 frame) {
    if (frame < 0 || frame > 2) {
        weaponStatusIcon = -1;
        return;
    }
    weaponStatusIconSprite.SetImage(&weaponStatusFrames[frame]);
    weaponStatusIconSprite.SetX(40);
    weaponStatusIconSprite.SetY(kIconY);
    weaponStatusIcon = frame;
}

void World::SetMoraleIcon(i32 frame) {
    if (frame < 0 || frame > 1) {
        moraleIcon = -1;
        return;
    }
    moraleIconSprite.SetImage(&moraleFrames[frame]);
    moraleIconSprite.SetX(76);
    moraleIconSprite.SetY(kIconY);
    moraleIcon = frame;
}

void World::UpdateNightIcon() {
    const i32 hour = saveGame ? saveGame->clock.hours : 0;
    // Day is hours 5 to 19: 4 and 20 both give night. Without a saved game the hour counts as 0,
    // so it is night too.
    SetNightIcon(!(hour > 4 && hour < 20));
}

void World::SetNightIcon(bool on) {
    nightIcon = on ? 1 : 0;
    if (on) {
        nightIconSprite.SetImage(&nightFrame);
        nightIconSprite.Init(32, 1);
        nightIconSprite.SetX(112);
        nightIconSprite.SetY(kIconY);
    }
}

void World::DrawStatusIcons() {
    // The action and night icons are animated one step per drawing; the morale and weapon icons
    // are still pictures.
    if (actionIcon != -1 && actionIconSprite.GetFramesPerSequence() > 0) {
        actionIconSprite.Animate(true);
        actionIconSprite.Draw();
    }
    if (nightIcon == 1 && nightIconSprite.image && nightIconSprite.image->GetFrameCount() > 0) {
        nightIconSprite.Animate(true);
        nightIconSprite.Draw();
    }
    if (moraleIcon != -1) {
        moraleIconSprite.Draw();
    }
    if (weaponStatusIcon != -1) {
        weaponStatusIconSprite.Draw();
    }
}

void World::UpdateAnimations() {
    GenStack<FixedAnimation*>& finished = FinishedEffects();
    for (FixedAnimation* effect : effects) {
        if (IsEmpty(effect)) {
            // Removal waits until the walk is over, because taking an entry out of effects here
            // would disturb the loop.
            finished.Push(effect);
            continue;
        }
        effect->Animate(true);
        effect->Update();
        // The last frame ends the effect: with 4 frames per sequence it is finished on reaching
        // frame 3.
        if (effect->GetSequenceFrame() == effect->GetFramesPerSequence() - 1) {
            finished.Push(effect);
        }
    }
    while (!finished.IsEmpty()) {
        FixedAnimation* effect = finished.Pop();
        effects.Remove(effect);
        // A finished shot frees the slot that CreateShotEffect checks; left set, it would point at
        // a deleted effect and block the next shot.
        if (effect == pendingShotEffect) {
            pendingShotEffect = nullptr;
        }
        delete effect;
    }
}

// Takes ownership: the effect is deleted here if empty, otherwise by UpdateAnimations when
// finished.
void World::AddEffect(FixedAnimation* effect) {
    if (!effect) {
        return;
    }
    // An effect without frames would never reach its last frame: it is dropped at once.
    if (IsEmpty(effect)) {
        WriteLogLine("errorlog.txt", "  An effect without frames was dropped.");
        if (effect == pendingShotEffect) {
            pendingShotEffect = nullptr;
        }
        effects.Remove(effect);
        delete effect;
        return;
    }
    effects.Add(effect);
}

void World::CreateShotEffect(i32 column, i32 row, i32 rounds) {
    // One shot effect at a time: nothing is made while an earlier one is waiting or still playing.
    if (pendingShotEffect || rounds <= 0 || fxFrames[6].GetFrameCount() == 0) {
        return;
    }
    auto* effect = new FixedAnimation();
    effect->SetStartDelay(0);
    effect->SetWorld(this);
    effect->SetMapPosition(column * 32, row * 32);
    effect->SetImage(&fxFrames[6]);
    effect->SetSurface(&screen8);
    effect->SetClip(&mapPanelRect);
    // One frame per round up to 8: 3 rounds play 3 frames, 12 rounds play 8.
    effect->Init(static_cast<u32>(rounds < 8 ? rounds : 8), 1);
    effect->SetDelay(3);
    effect->ResetDelay();
    pendingShotEffect = effect;
}

void World::StartShotEffect() {
    if (pendingShotEffect) {
        // The pointer stays set while the effect plays, which keeps CreateShotEffect from making
        // another.
        effects.Add(pendingShotEffect);
    }
}

void World::ClearReachMarks() {
    for (FixedSprite* marker : reachMarks) {
        delete marker;
    }
    // The marks were deleted above, so the list drops its pointers.
    reachMarks.Forget();
}
