// Animations: sprites that step through the frames of their image arranged as sequences of equal
// length (for a soldier, one sequence per facing). The sprite's frame is always
// sequence x framesPerSequence + frame after every operation.
//
// An animation with no frames per sequence or no sequences steps nothing and logs the attempt to
// "errorlog.txt"; so does Animate with a delay of 0.
#pragma once

#include "engine/display/gef.h"
#include "engine/display/sprite.h"
#include "engine/util/types.h"

class GPK;
class MapView;

class Animation : public Sprite {
public:
    Animation() = default;
    ~Animation() override = default;

    // Stores both counts; frame, sequence and wrap-back 0; sprite frame 0.
    virtual void Init(u32 framesPerSequence, u32 sequenceCount);
    // (frame + 1) mod framesPerSequence.
    virtual void NextFrame();
    // frame - 1; from frame 0 to the last frame with wrap-back, else it stays at 0.
    virtual void PrevFrame();
    // (sequence + 1) mod sequenceCount, keeping the frame within the sequence.
    virtual void NextSequence();
    // sequence - 1; from sequence 0 to the last sequence.
    virtual void PrevSequence();
    // Counts the delay down; at zero steps once (forward: NextFrame, else PrevFrame), reloads the
    // delay and answers true.
    virtual bool Animate(bool forward);

    void EnableWrapBack() { wrapBack = 1; }
    void SetSequenceFrame(u32 n);
    void SetSequence(u32 n);
    void SetDelay(u32 ticks) { delay = ticks; }
    void SetDelayCounter(u32 n) { delayCounter = n; }
    void ResetDelay() { delayCounter = delay; }

    u32 GetFramesPerSequence() const { return framesPerSequence; }
    u32 GetSequenceFrame() const { return aniFrame; }
    u32 GetSequenceCount() const { return sequenceCount; }
    u32 GetSequence() const { return sequence; }
    u32 GetDelay() const { return delay; }
    u32 GetDelayCounter() const { return delayCounter; }

    u32 framesPerSequence = 0;
    u32 aniFrame = 0; // the frame within the current sequence
    u32 sequenceCount = 0;
    u32 sequence = 0;
    u8 wrapBack = 0;
    u32 delay = 0;
    u32 delayCounter = 0;

protected:
    // Sets the sprite's frame from the sequence and the frame within it.
    void UpdateSpriteFrame() { frame = sequence * framesPerSequence + aniFrame; }
    // False (and a log line naming the operation) when there is nothing to step through.
    bool CanStep(const char* operation) const;
};

// An animation with a plain function per frame of a sequence, called when a step lands on it.
class TriggeredAnimation : public Animation {
public:
    typedef void (*Trigger)();
    static constexpr u32 kMaxTriggers = 20;

    TriggeredAnimation() = default;
    ~TriggeredAnimation() override = default;

    // Animation::Init, then clears the triggers of the first framesPerSequence frames.
    void Init(u32 framesPerSequence, u32 sequenceCount) override;
    void NextFrame() override;
    void PrevFrame() override;
    void NextSequence() override;
    void PrevSequence() override;
    // Sets the trigger of a frame within the sequence (ignored out of range).
    void SetTrigger(Trigger function, u32 at);

    Trigger triggers[kMaxTriggers] = {};

private:
    void CallTrigger() const;
};

// An animation together with the image that owns its frames; map objects hold one or two.
class AnimationGroup {
public:
    AnimationGroup() = default;
    ~AnimationGroup() = default;
    AnimationGroup(const AnimationGroup&) = delete;
    AnimationGroup& operator=(const AnimationGroup&) = delete;

    Animation animation;
    GPK* pack = nullptr;     // the pack the group's frame sets come from
    Gef* frameSet = nullptr; // the frame set shown while an action plays (not owned)
    Gef frames;              // the group's own frames
};

// An animation at a pixel position of the tactical map, invisible and still for startDelay
// frames, then placed by the view's origin and drawn when a corner lies in the map panel.
class FixedAnimation : public Animation {
public:
    FixedAnimation();
    ~FixedAnimation() override = default;

    // Clipped to the map panel.
    void Draw() override;
    void Draw24() override;
    // While the start delay runs, counts it down and answers false.
    bool Animate(bool forward) override;
    // While the start delay runs, counts it down and draws nothing; otherwise draws clipped to
    // the sprite's own clip rectangle.
    virtual void Update();

    void SetMapPosition(i32 px, i32 py) {
        mapX = px;
        mapY = py;
    }
    void SetWorld(MapView* view) { world = view; }
    void SetStartDelay(u32 frames) { startDelay = frames; }

    i32 mapX = 0;
    i32 mapY = 0;
    u32 serial = 0;
    u32 startDelay = 0;
    MapView* world = nullptr;

    // Counts every construction; the first animation gets serial 1.
    static u32 serialCounter;
};
