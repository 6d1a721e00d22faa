// Soldier pictures: the entry an animation uses, the frame a still shows by the soldier's state,
// the end and stop of an action, and pack entries that cannot hold eight sequences.
#include "living_fixture.h"

#include "tools/image_writers.h"

using namespace livingtest;

namespace {

// The fixture checks a picture by its bytes: what the soldier's first group shows against a frame
// loaded straight from the scenario's pack. Frames in an entry lie sequence after sequence, one
// per facing, so with nine to a sequence facing 2 begins at frame 18.
class AnimationTest : public LivingWorld {
protected:
    // The still a soldier shows must be frame f of pack entry e.
    void ExpectStill(const Soldier* s, i32 entry, u32 frame) {
        Gef source;
        // ASSERT leaves this helper only; the test that called it runs on after a failed load.
        ASSERT_EQ(source.LoadFromPack(scenario->soldierPack, static_cast<u32>(entry)), 0);
        EXPECT_EQ(StillBytes(s->groups[0].frames), FrameBytes(source, frame))
            << "entry " << entry << " frame " << frame;
    }
    // Eight facings share an entry evenly, so a sequence is an eighth of its frames. The load is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    u32 FramesPerSequence(i32 entry) {
        Gef g;
        EXPECT_EQ(g.LoadFromPack(scenario->soldierPack, static_cast<u32>(entry)), 0);
        return g.GetFrameCount() / 8;
    }
};

// The table rebuilt from its block form: fifteen shared entries, and per class a block start
// plus an offset for the other twenty-three.
TEST(SoldierFramesTableTest, MatchesTheBlockForm) {
    // Pairs of id and entry; these entries are the same for all six weapon classes.
    const int shared[][2] = {{3, 23},  {4, 8},   {5, 0},   {6, 1},   {7, 2},
                             {8, 9},   {9, 3},   {10, 4},  {11, 5},  {12, 24},
                             {13, 10}, {26, 16}, {27, 18}, {28, 33}, {29, 25}};
    // Class 0 takes its entries as written in the second column, so its start of 0 is never added.
    const int blockStart[6] = {0, 34, 55, 76, 97, 116};
    // id, class 0 entry, offsets for classes 1..5
    const int blocks[][7] = {
        {0, 7, 0, 0, 0, 0, 0},        {1, 17, 6, 6, 6, 6, 6},       {2, 22, 12, 12, 12, 12, 11},
        {14, 12, 3, 3, 3, 3, 3},      {15, 14, 5, 5, 5, 5, 5},      {16, 20, 9, 9, 9, 9, 8},
        {17, 21, 11, 11, 11, 11, 9},  {18, 26, 15, 15, 15, 14, 13}, {19, 28, 17, 17, 17, 16, 15},
        {20, 6, 14, 14, 14, 13, 12},  {21, 32, 20, 20, 20, 18, 18}, {22, 30, 18, 18, 18, 17, 16},
        {23, 19, 8, 8, 8, 8, 7},      {24, 27, 16, 16, 16, 15, 14}, {25, 11, 2, 2, 2, 2, 2},
        {30, 15, -1, -1, -1, -1, -1}, {31, 31, -1, -1, -1, -1, -1}, {32, 13, 1, 1, 1, 1, 1},
        {33, -1, 7, 7, 7, 7, -1},     {34, 29, 13, 13, 13, -1, 11}, {35, -1, 4, 4, 4, 4, 4},
        {36, -1, 10, 10, 10, 10, -1}, {37, -1, 19, 19, 19, -1, 17},
    };
    int checked = 0;
    for (const auto& s : shared) {
        for (int wc = 0; wc < 6; ++wc) {
            EXPECT_EQ(SoldierFramesTable[wc][s[0]], s[1]);
            ++checked;
        }
    }
    for (const auto& b : blocks) {
        EXPECT_EQ(SoldierFramesTable[0][b[0]], b[1]) << "id " << b[0];
        for (int wc = 1; wc < 6; ++wc) {
            // Column wc + 1 holds the offset for class wc. A negative one means the class lacks
            // the animation and must not be added: id 30 in class 1 would otherwise give 34 - 1 =
            // 33, a real entry.
            const int expected = b[wc + 1] < 0 ? -1 : blockStart[wc] + b[wc + 1];
            EXPECT_EQ(SoldierFramesTable[wc][b[0]], expected) << "id " << b[0] << " class " << wc;
        }
        checked += 6;
    }
    // 15 shared ids and 23 block ids over six classes: 90 + 138 = 228, so a row dropped from
    // either list shows up here.
    EXPECT_EQ(checked, 6 * 38);
    // Worked by hand: class 4 starts at 97 and id 35 has offset 4.
    EXPECT_EQ(SoldierFramesTable[4][35], 101);
}

TEST_F(AnimationTest, EntriesByModelClassAndId) {
    Soldier* s = AddSoldier(3, 3, 0, &scenario->usObjectsList);
    s->weaponClass = 1;
    // Class 1 starts at 34 and id 21 has offset 20. Each further model adds 135, since the highest
    // table entry is 134 (class 5, 116 + 18).
    EXPECT_EQ(s->AnimationEntry(21), 54);
    s->model = 2;
    EXPECT_EQ(s->AnimationEntry(21), 270 + 54);
    s->weaponClass = 4;
    // Having no entry wins over the model offset: the result is -1 and not 270 - 1. Ids outside 0
    // to 37 give -1 too.
    EXPECT_EQ(s->AnimationEntry(37), -1);
    EXPECT_EQ(s->AnimationEntry(38), -1);
    EXPECT_EQ(s->AnimationEntry(-1), -1);
    s->weaponClass = 0;
    s->model = 1;
    EXPECT_EQ(s->AnimationEntry(9), 135 + 3);
}

TEST_F(AnimationTest, StandingRiflemanFacingEastShowsSequenceTwoOfEntry54) {
    Soldier* s = AddSoldier(3, 3, 0, &scenario->usObjectsList, 2);
    s->weaponClass = 1;
    s->facing = 2;
    s->groups[0].frameSet = &scenario->soldierFrames; // the lent set
    s->SetupSprite();
    // Setting up the sprite must let go of the lent set, leaving only the still.
    EXPECT_EQ(s->groups[0].frameSet, nullptr);
    const u32 n = FramesPerSequence(54);
    ExpectStill(s, 54, 2 * n);
}

TEST_F(AnimationTest, StillsByStatusThenPosture) {
    struct Case {
        const char* name;
        u8 status;
        u8 posture;
        i16 id;
        bool last;
    };
    // Status is looked at before posture: the first two rows would show another id if posture
    // decided. These two rest on the last frame of the facing's sequence, the posture stills on
    // its first.
    const Case cases[] = {
        {"out of action beats surrendered", LivingStatus::kOutOfAction | LivingStatus::kSurrendered,
         2, 6, true},
        {"surrendered", LivingStatus::kSurrendered, 1, 28, true},
        {"standing", 0, 2, 21, false},
        {"prone", 0, 1, 17, false},
        {"crouching", 0, 0, 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (u8 model = 0; model < 3; ++model) {
            for (u8 facing = 0; facing < 8; facing += 3) {
                Soldier* s = AddSoldier(3 + facing, 3 + model, model, nullptr, c.posture);
                // Models 0 to 2 with facings 0, 3 and 6 reach all six classes this way. The five
                // ids exist in every class, so the entry is never -1.
                s->weaponClass = static_cast<u8>((model + facing) % 6);
                s->status = c.status;
                s->facing = facing;
                s->SetupSprite(); // no lent set: the soldier uses his own
                const i32 entry = s->AnimationEntry(c.id);
                const u32 n = FramesPerSequence(entry);
                ExpectStill(s, entry, facing * n + (c.last ? n - 1 : 0));
                EXPECT_EQ(s->groups[0].frameSet, nullptr);
            }
        }
    }
}

TEST_F(AnimationTest, DeadSoldierShowsOneOfTheThreeBodiesWhateverHisPosture) {
    for (u32 roll = 0; roll < 3; ++roll) {
        Soldier* s = AddSoldier(2, 2 + static_cast<i32>(roll), 1, nullptr, static_cast<u8>(roll));
        s->status = LivingStatus::kOutOfAction | LivingStatus::kDead;
        s->facing = 5;
        // The seed is picked so that the first draw out of three gives roll, and ids 9, 10 and 11
        // are each shown once. Seeding comes right before the call so that only its own draw is
        // counted.
        const u32 seed = Draws::SeedFor(3, roll);
        Draws::Seed(seed);
        s->SetupSprite();
        EXPECT_EQ(Draws::Consumed(seed), 1);
        const i32 entry = s->AnimationEntry(static_cast<i16>(9 + roll));
        const u32 n = FramesPerSequence(entry);
        ExpectStill(s, entry, 5 * n + n - 1);
    }
}

TEST_F(AnimationTest, AnimationStartsOnFrameOneOfTheFacingAndEndsOrStops) {
    Soldier* s = AddSoldier(3, 3, 0, &scenario->usObjectsList);
    s->weaponClass = 3;
    s->facing = 6;
    s->SetAnimation(21);
    ASSERT_TRUE(s->HasFrameSet());
    const Animation& a = s->groups[0].animation;
    EXPECT_EQ(a.framesPerSequence, 9u);
    EXPECT_EQ(a.sequenceCount, 8u);
    EXPECT_EQ(a.sequence, 6u);
    EXPECT_EQ(a.aniFrame, 1u);
    EXPECT_FALSE(s->IsAnimationDone());
    // With nine frames to a sequence, frame 8 is the last, which is what makes the animation done.
    s->groups[0].animation.SetSequenceFrame(8);
    EXPECT_TRUE(s->IsAnimationDone());
    s->actionState = &Soldier::StateWaitTicks;
    s->EndAnimation();
    EXPECT_FALSE(s->HasFrameSet());
    EXPECT_EQ(s->actionState, nullptr);
    // Ending keeps the last frame of the facing: 6 * 9 + 8 = 62. Stopping, below, goes back to the
    // first frame of the sequence.
    ExpectStill(s, s->AnimationEntry(21), 6 * 9 + 8);

    s->SetAnimation(19); // a new frame set after the stop
    ASSERT_TRUE(s->HasFrameSet());
    s->StopAnimation();
    EXPECT_FALSE(s->HasFrameSet());
    const i32 entry = s->AnimationEntry(19);
    ExpectStill(s, entry, 6 * FramesPerSequence(entry));
}

TEST_F(AnimationTest, EndingWithoutAnAnimationLogsAndShowsTheWalkingStill) {
    Soldier* s = AddSoldier(3, 3, 1, &scenario->germanObjectsList);
    s->facing = 1;
    s->attributes.nation = 1;
    s->actionState = &Soldier::StateWaitTicks;
    // Even with nothing to end, the action state is cleared, so the soldier does not stay in the
    // wait. The message goes to both logs, and the still is the last walking frame, 1 * 9 + 8 =
    // 17.
    s->EndAnimation();
    EXPECT_EQ(s->actionState, nullptr);
    EXPECT_FALSE(s->HasFrameSet());
    const std::string line = "Attempted to end animation (LF) with no animation data. Nation: 1";
    EXPECT_NE(TempDir::Read("errorlog.txt").find(line), std::string::npos);
    EXPECT_NE(TempDir::Read("eventlog.txt").find(line), std::string::npos);
    ExpectStill(s, s->AnimationEntry(21), 1 * 9 + 8);
}

TEST_F(AnimationTest, ShortEntriesAndMissingAnimationsStartNothing) {
    // A pack whose entry 0 has 7 frames, entry 1 12 frames, entry 2 16 frames.
    std::vector<std::vector<uint8_t>> entries;
    // Seven frames are fewer than the facings, twelve do not divide by eight, and sixteen give two
    // each.
    for (int count : {7, 12, 16}) {
        std::vector<databuild::Canvas8> frames(static_cast<size_t>(count),
                                               databuild::Canvas8(4, 4, 5));
        entries.push_back(databuild::BuildGef(frames));
    }
    TempDir::Write("short.gpk", testutil::BuildPack(entries));
    GPK pack;
    ASSERT_GE(pack.Open("short.gpk"), 0);
    Soldier* s = AddSoldier(3, 3, 0, &scenario->usObjectsList);
    // The group's own pack is used in place of the scenario's. For class 0 and model 0, ids 5, 6
    // and 7 map to entries 0, 1 and 2.
    s->groups[0].pack = &pack;
    s->weaponClass = 0;
    s->SetAnimation(5); // entry 0: seven frames
    EXPECT_FALSE(s->HasFrameSet());
    s->SetAnimation(6); // entry 1: twelve frames
    EXPECT_FALSE(s->HasFrameSet());
    EXPECT_NE(TempDir::Read("errorlog.txt").find("refused: 12 frames"), std::string::npos);
    s->SetAnimation(7); // entry 2: two frames a facing
    ASSERT_TRUE(s->HasFrameSet());
    EXPECT_EQ(s->groups[0].animation.framesPerSequence, 2u);
    s->StopAnimation();
    s->weaponClass = 1;
    s->SetAnimation(30); // the class has no such animation
    EXPECT_FALSE(s->HasFrameSet());
    // The pack is a local of this test, so the soldier must not keep pointing at it.
    s->groups[0].pack = nullptr;
}

TEST_F(AnimationTest, LandingStillsDrawTheBodyThenTheDirection) {
    Soldier* s = AddSoldier(3, 3, 0, &scenario->usObjectsList);
    const u32 seed = 99;
    // A second generator with the same seed foretells the draws. The order counts: first the body
    // out of two, ids 9 and 10 only, then the direction out of eight.
    Draws d(seed);
    const u32 look = d.Next(2);
    const u32 direction = d.Next(8);
    Draws::Seed(seed);
    s->SetKilledStill();
    EXPECT_EQ(Draws::Consumed(seed), 2);
    EXPECT_EQ(s->status & (LivingStatus::kOutOfAction | LivingStatus::kDead),
              LivingStatus::kOutOfAction | LivingStatus::kDead);
    const i32 entry = s->AnimationEntry(static_cast<i16>(9 + look));
    const u32 n = FramesPerSequence(entry);
    ExpectStill(s, entry, direction * n + n - 1);
    EXPECT_EQ(s->facing, 0); // the still's direction is not kept

    Soldier* down = AddSoldier(4, 3, 0, &scenario->usObjectsList);
    down->SetDownStill();
    // The whole status is compared, so being down must not also set the dead bit.
    EXPECT_EQ(down->status, LivingStatus::kOutOfAction);
}

} // namespace
