/*
 * Drives sprite animations by hand and checks which frame they land on, when they step, which
 * callbacks they fire and what they draw. The plain Animation tests need no image: Init fixes the
 * frames per sequence and the number of sequences, and stepping moves two counters that GetFrame
 * combines. FixedAnimation adds a start delay and a map position, and its drawing is compared with
 * a picture computed by the fixture. Steps that cannot be made are confirmed through the error log
 * as well as through unchanged counters.
 */
#include "engine/display/animation.h"
#include "engine/display/map_view.h"
#include "sprites/sprite_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace spritetest;

namespace {

// The sprite frame always follows sequence x framesPerSequence + frame.
void ExpectAt(const Animation& a, u32 sequence, u32 frame) {
    EXPECT_EQ(a.GetSequence(), sequence);
    EXPECT_EQ(a.GetSequenceFrame(), frame);
    EXPECT_EQ(a.GetFrame(), sequence * a.GetFramesPerSequence() + frame);
}

TEST(Animation, StepsFramesWithinTheSequenceAndSequencesKeepingTheFrame) {
    TempDir dir;
    Animation a;
    a.Init(4, 8);
    ExpectAt(a, 0, 0);
    a.SetSequence(2);
    ExpectAt(a, 2, 0); // sprite frame 8
    a.SetSequenceFrame(3);
    a.NextFrame();
    ExpectAt(a, 2, 0); // wraps within the sequence
    // The frame is moved off 0 first, so that keeping it can be told from resetting it: sequence
    // 2, frame 1 becomes sequence 3, frame 1, which is sprite frame 13.
    a.NextFrame();
    a.NextSequence();
    ExpectAt(a, 3, 1);
    a.SetSequence(7);
    // Sequences wrap in both directions, 7 to 0 and 0 to 7, without EnableWrapBack; the switch
    // below is for frames stepping back.
    a.NextSequence();
    ExpectAt(a, 0, 1);
    a.PrevSequence();
    ExpectAt(a, 7, 1);
    a.SetSequence(1);
    a.PrevSequence();
    ExpectAt(a, 0, 1);
    a.PrevFrame();
    ExpectAt(a, 0, 0);
    a.PrevFrame(); // no wrap-back: stays on the first frame
    ExpectAt(a, 0, 0);
    a.EnableWrapBack();
    a.PrevFrame();
    ExpectAt(a, 0, 3);
}

TEST(Animation, AnimateStepsOnceEveryDelayCalls) {
    TempDir dir;
    Animation a;
    a.Init(5, 1);
    a.SetDelay(3);
    a.ResetDelay();
    std::vector<bool> steps;
    for (int i = 0; i < 7; ++i) {
        // With a delay of 3 the third and sixth calls step, so seven calls move two frames.
        steps.push_back(a.Animate(true));
    }
    EXPECT_EQ(steps, (std::vector<bool>{false, false, true, false, false, true, false}));
    ExpectAt(a, 0, 2);
    a.SetDelay(1);
    a.ResetDelay();
    // False steps backwards: frame 2 goes to 1 and then to 0, one step a call now that the delay
    // is 1.
    EXPECT_TRUE(a.Animate(false));
    EXPECT_TRUE(a.Animate(false));
    ExpectAt(a, 0, 0);
    // A counter never loaded is due at once instead of counting down through every value.
    Animation fresh;
    fresh.Init(2, 1);
    fresh.SetDelay(4);
    EXPECT_TRUE(fresh.Animate(true));
    EXPECT_EQ(fresh.GetDelayCounter(), 4u);
}

TEST(Animation, NothingToStepThroughLogsAndChangesNothing) {
    TempDir dir;
    Animation noFrames;
    noFrames.Init(0, 8);
    // The sequence can be set even with no frames in it, and GetFrame is then 2 x 0 + 0 = 0.
    noFrames.SetSequence(2);
    noFrames.NextFrame();
    noFrames.PrevFrame();
    ExpectAt(noFrames, 2, 0);
    EXPECT_NE(ErrorLog().find("Animation::NextFrame()  nrAniFrames = 0, divide by zero error."),
              std::string::npos);

    Animation noSequences;
    noSequences.Init(4, 0);
    noSequences.NextSequence();
    noSequences.PrevSequence();
    noSequences.NextFrame();
    ExpectAt(noSequences, 0, 0);
    EXPECT_NE(ErrorLog().find("Animation::PrevSequence()"), std::string::npos);

    Animation noDelay;
    noDelay.Init(4, 1);
    // A delay of 0 means never due, not due on every call.
    noDelay.SetDelay(0);
    noDelay.ResetDelay();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(noDelay.Animate(true));
    }
    ExpectAt(noDelay, 0, 0);
    EXPECT_NE(ErrorLog().find("Animation::Animate()  delay = 0"), std::string::npos);
}

// The triggers take no arguments, so they record here. The vector outlives a test and has to be
// cleared before use.
std::vector<int> fired;
void Fire0() {
    fired.push_back(0);
}
void Fire2() {
    fired.push_back(2);
}

TEST(TriggeredAnimation, CallsTheTriggerOfTheFrameEachStepLandsOn) {
    TempDir dir;
    fired.clear();
    TriggeredAnimation a;
    a.Init(3, 2);
    a.SetTrigger(Fire0, 0);
    a.SetTrigger(Fire2, 2);
    a.SetTrigger(Fire2, 3); // past the sequence: ignored
    a.NextFrame();          // frame 1: no trigger
    a.NextFrame();          // frame 2
    a.NextFrame();          // frame 0
    a.NextSequence();       // lands on frame 0 of sequence 1
    a.PrevFrame();          // stays on frame 0 (no wrap-back) and calls it again
    EXPECT_EQ(fired, (std::vector<int>{2, 0, 0, 0}));
    a.Init(3, 2); // clears the triggers
    fired.clear();
    // These steps land on frames 1 and 2, and frame 2 had a trigger before Init, so an empty list
    // shows that it is gone.
    a.NextFrame();
    a.NextFrame();
    EXPECT_TRUE(fired.empty());
}

class TestView : public MapView {
public:
    i32 GetViewX() const override { return 64; }
    i32 GetViewY() const override { return 32; }
    const RECT* GetMapPanelRect() const override { return &panel; }
    RECT panel{0, 0, 39, 19};
};

TEST(FixedAnimation, WaitsItsStartDelayThenStepsAndDraws) {
    TempDir dir;
    const Picture frame0 = Patterned(6, 4, 1), frame1 = Patterned(6, 4, 6);
    TempDir::Write("fx.gef", AsString(BuildGef({frame0, frame1})));
    Gef gef;
    ASSERT_EQ(gef.Load("fx.gef"), 0);
    MemorySurface surface(40, 30, 1);
    TestView view;
    // The counter is shared by the whole class, so serials are checked relative to its present
    // value rather than from 0.
    const u32 before = FixedAnimation::serialCounter;
    FixedAnimation a;
    FixedAnimation b;
    EXPECT_EQ(a.serial, before + 1);
    EXPECT_EQ(b.serial, before + 2);
    a.SetImage(&gef);
    a.SetSurface(&surface.g);
    a.SetClip(view.GetMapPanelRect());
    a.SetWorld(&view);
    // Taking off the view's origin of 64, 32 puts the 6x4 frame at 30, 17. Its last row, 20, lies
    // below the panel's bottom of 19 but inside the 30-row surface, so it is the clip that must
    // cut it.
    a.SetMapPosition(64 + 30, 32 + 17); // straddles the panel's bottom-right corner
    a.Init(2, 1);
    a.SetDelay(1);
    a.ResetDelay();
    // Two calls use up the start delay and return false; the third steps from frame 0 to 1.
    a.SetStartDelay(2);
    const std::vector<uint8_t> blank = surface.memory;
    EXPECT_FALSE(a.Animate(true));
    EXPECT_FALSE(a.Animate(true));
    EXPECT_EQ(a.GetSequenceFrame(), 0u);
    EXPECT_TRUE(a.Animate(true));
    EXPECT_EQ(a.GetFrame(), 1u);
    a.Update();
    EXPECT_EQ(surface.memory, Expected(blank, 40, 1, frame1, 30, 17, 0, 0, 39, 19));

    // Update counts the same start delay: nothing is drawn while it runs.
    MemorySurface other(40, 30, 1);
    a.SetSurface(&other.g);
    a.SetStartDelay(1);
    a.Update();
    EXPECT_EQ(other.memory, blank);
    a.Draw(); // the map panel as clip
    EXPECT_EQ(other.memory, Expected(blank, 40, 1, frame1, 30, 17, 0, 0, 39, 19));
}

TEST(AnimationGroup, OwnsItsFramesAndHoldsPointerSizedValues) {
    TempDir dir;
    TempDir::Write("g.gef", AsString(BuildGef({Patterned(4, 4)})));
    AnimationGroup group;
    ASSERT_EQ(group.frames.Load("g.gef"), 0);
    group.animation.SetImage(&group.frames);
    group.frameSet = &group.frames;
    static_assert(sizeof(group.pack) == sizeof(void*) && sizeof(group.frameSet) == sizeof(void*));
    EXPECT_EQ(group.animation.GetWidth(), 4);
}

} // namespace
