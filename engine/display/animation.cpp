/*
 * Turns periodic calls into a sprite frame number: Animate counts a delay down, then makes one
 * virtual NextFrame or PrevFrame call, which moves the position and recomputes the frame. Because
 * that call is virtual, the triggered variant runs its callbacks from the same countdown. The
 * fixed variant puts a start delay in front of the countdown and draws itself at a map position.
 * Init has to come before stepping, since a count of 0 blocks the step methods; it leaves the
 * delay and its counter as they were.
 */
#include "engine/display/animation.h"

#include "engine/util/log.h"

#include <string>

namespace {

void LogError(const std::string& text) {
    WriteLogLine("errorlog.txt", text.c_str(), 0);
}

} // namespace

// ---- Animation --------------------------------------------------------------------------------

void Animation::Init(u32 frames, u32 sequences) {
    framesPerSequence = frames;
    sequenceCount = sequences;
    aniFrame = 0;
    sequence = 0;
    wrapBack = 0;
    frame = 0;
    if (sequences == 0) {
        LogError("Animation::Init()  sequence count = 0, the animation will not step.");
    }
}

bool Animation::CanStep(const char* operation) const {
    if (framesPerSequence == 0) {
        LogError(std::string("Animation::") + operation +
                 "()  nrAniFrames = 0, divide by zero error.");
        return false;
    }
    // NextSequence divides by this count, and PrevSequence would turn 0 - 1 into the largest u32.
    if (sequenceCount == 0) {
        LogError(std::string("Animation::") + operation + "()  sequence count = 0, no step.");
        return false;
    }
    return true;
}

void Animation::NextFrame() {
    if (!CanStep("NextFrame")) {
        return;
    }
    // The sequence does not change at the wrap: with 8 frames in sequence 2, frame 7 goes to 0 and
    // the sprite frame from 23 back to 16.
    aniFrame = (aniFrame + 1) % framesPerSequence;
    UpdateSpriteFrame();
}

void Animation::PrevFrame() {
    if (!CanStep("PrevFrame")) {
        return;
    }
    if (aniFrame > 0) {
        aniFrame -= 1;
    } else if (wrapBack) {
        aniFrame = framesPerSequence - 1;
    }
    UpdateSpriteFrame();
}

void Animation::NextSequence() {
    if (!CanStep("NextSequence")) {
        return;
    }
    sequence = (sequence + 1) % sequenceCount;
    UpdateSpriteFrame();
}

void Animation::PrevSequence() {
    if (!CanStep("PrevSequence")) {
        return;
    }
    sequence = sequence > 0 ? sequence - 1 : sequenceCount - 1;
    UpdateSpriteFrame();
}

// No range check and no trigger call. With 8 frames per sequence, n = 9 in sequence 0 would show
// sprite frame 9, which belongs to sequence 1.
void Animation::SetSequenceFrame(u32 n) {
    aniFrame = n;
    UpdateSpriteFrame();
}

void Animation::SetSequence(u32 n) {
    sequence = n;
    UpdateSpriteFrame();
}

// With a delay of 3 and a full counter, two calls answer false and the third steps.
bool Animation::Animate(bool forward) {
    if (delay == 0) {
        LogError("Animation::Animate()  delay = 0, no step.");
        return false;
    }
    // A counter that was never loaded (or set to 0) counts as due now.
    if (delayCounter > 1) {
        delayCounter -= 1;
        return false;
    }
    if (forward) {
        NextFrame();
    } else {
        PrevFrame();
    }
    // Reloaded after the step, so a delay changed by a trigger already counts for the next round.
    delayCounter = delay;
    return true;
}

// ---- TriggeredAnimation -----------------------------------------------------------------------

void TriggeredAnimation::Init(u32 frames, u32 sequences) {
    Animation::Init(frames, sequences);
    for (u32 i = 0; i < frames && i < kMaxTriggers; ++i) {
        triggers[i] = nullptr;
    }
}

void TriggeredAnimation::SetTrigger(Trigger function, u32 at) {
    if (at < framesPerSequence && at < kMaxTriggers) {
        triggers[at] = function;
    }
}

void TriggeredAnimation::CallTrigger() const {
    // Frames from 20 up have no slot, so the index is tested before the array is read.
    if (aniFrame < kMaxTriggers && triggers[aniFrame]) {
        triggers[aniFrame]();
    }
}

void TriggeredAnimation::NextFrame() {
    // The base step goes first, so the trigger looked up belongs to the frame just reached.
    Animation::NextFrame();
    CallTrigger();
}

void TriggeredAnimation::PrevFrame() {
    Animation::PrevFrame();
    CallTrigger();
}

void TriggeredAnimation::NextSequence() {
    Animation::NextSequence();
    CallTrigger();
}

void TriggeredAnimation::PrevSequence() {
    Animation::PrevSequence();
    CallTrigger();
}

// ---- FixedAnimation ---------------------------------------------------------------------------

u32 FixedAnimation::serialCounter = 0;

FixedAnimation::FixedAnimation() {
    serial = ++serialCounter;
}

void FixedAnimation::Draw() {
    DrawOnMapView(*this, world, mapX, mapY, true);
}

void FixedAnimation::Draw24() {
    Draw();
}

bool FixedAnimation::Animate(bool forward) {
    if (startDelay != 0) {
        // Update takes from the same counter: calling both in each round ends a start delay of 10
        // after 5 rounds.
        startDelay -= 1;
        return false;
    }
    return Animation::Animate(forward);
}

void FixedAnimation::Update() {
    if (startDelay != 0) {
        startDelay -= 1;
        return;
    }
    DrawOnMapView(*this, world, mapX, mapY, false);
}
