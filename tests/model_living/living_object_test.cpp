// The turn-taking base: orders at once or queued, the full queue, the turn start's draws, the
// saved record's bytes and the ids a loaded spotted set may name.
#include "living_fixture.h"

#include "base/bytes.h"

using namespace livingtest;

namespace {

// Fills the fields the tests share; a target, where an order needs one, is set by the caller.
Command Order(CommandType type, u16 cost, u8 queued) {
    Command c;
    c.SetType(type);
    c.SetApCost(cost);
    c.SetQueued(queued);
    return c;
}

class LivingObjectTest : public LivingWorld {};

TEST_F(LivingObjectTest, ImmediateOrderSpendsItsCostAndExecutesQueuedOneWaits) {
    Soldier* s = AddSoldier(5, 5, 0, &scenario->usObjectsList);
    // Fewer points than the order costs: 200 against 250. The order is still carried out and the
    // points stop at 0.
    s->attributes.actionPoints = 200;
    Command morale = Order(CommandType::Morale, 250, 0);
    // A morale order carries its change in the target id. -10 is stored as 65526 and read back as
    // signed, so 50 becomes 40.
    morale.SetTargetId(static_cast<u16>(-10));
    s->HandleCommand(&morale);
    EXPECT_EQ(s->attributes.actionPoints, 0); // never below 0
    EXPECT_EQ(s->attributes.morale, 40);      // executed at once

    s->attributes.actionPoints = 500;
    Command later = Order(CommandType::Morale, 100, 1);
    later.SetTargetId(5);
    s->HandleCommand(&later);
    // Queueing costs nothing yet: both points and morale stay as they were until the update.
    EXPECT_EQ(s->attributes.actionPoints, 500);
    EXPECT_EQ(s->attributes.morale, 40);
    EXPECT_EQ(s->commandQueue.Count(), 1u);
    s->Update(); // the update takes it out, spends and executes it
    EXPECT_EQ(s->attributes.actionPoints, 400);
    EXPECT_EQ(s->attributes.morale, 45);
    EXPECT_TRUE(s->commandQueue.IsEmpty());
}

TEST_F(LivingObjectTest, QueueHoldsTwentyInOrderAndRefusesTheTwentyFirst) {
    Soldier* s = AddSoldier(5, 5, 0, &scenario->usObjectsList);
    // The costs 0 to 20 act as labels that show the order of the queue. The last one, 20, is the
    // order refused.
    for (u16 i = 0; i < 21; ++i) {
        Command c = Order(CommandType::Walk, i, 1);
        s->HandleCommand(&c);
    }
    EXPECT_EQ(s->commandQueue.Count(), CommandQueue::kCapacity);
    EXPECT_NE(TempDir::Read("errorlog.txt").find("full; command 0 refused"), std::string::npos);
    Command out;
    for (u16 i = 0; i < 20; ++i) {
        ASSERT_TRUE(s->commandQueue.Take(&out));
        EXPECT_EQ(out.GetApCost(), i);
    }
    EXPECT_FALSE(s->commandQueue.Take(&out));
    // After wrapping round the slots the queue still keeps its order.
    for (u16 i = 0; i < 15; ++i) {
        // These go straight to Push, whose result tells whether there was room, instead of through
        // HandleCommand.
        Command c = Order(CommandType::Run, static_cast<u16>(100 + i), 1);
        EXPECT_TRUE(s->commandQueue.Push(c));
    }
    ASSERT_TRUE(s->commandQueue.Take(&out));
    EXPECT_EQ(out.GetApCost(), 100);
}

TEST_F(LivingObjectTest, StartTurnDrawsOnlyForASettledPinnedUnit) {
    struct Case {
        const char* name;
        u8 pinned;
        // Stress counts as settled when it is not above the previous value: 4 after 4 is settled,
        // 5 after 3 is not.
        i16 stress, previous;
        u32 roll; // the draw's value when one is taken
        int draws;
        bool recovers;
    };
    // The last two cases sit on either side of morale 50: a roll of 49 recovers, 50 does not. In
    // the first two the roll is never drawn.
    const Case cases[] = {
        {"not pinned", 0, 0, 0, 10, 0, false},
        {"pinned, stress still rising", LivingStatus::kPinned, 5, 3, 10, 0, false},
        {"pinned, settled, roll below morale", LivingStatus::kPinned, 0, 0, 49, 1, true},
        {"pinned, settled, roll at morale", LivingStatus::kPinned, 4, 4, 50, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Orders of earlier cases are dropped so the StartThink count belongs to this case alone.
        Sent().clear();
        Soldier* s = AddSoldier(3, 3, 1, &scenario->germanObjectsList);
        s->status = c.pinned;
        s->attributes.stress = c.stress;
        s->attributes.previousStress = c.previous;
        // Raised before each case to show that the turn's start lowers it, whether or not a draw
        // is taken.
        scenario->germanAI->lookedAround = 1;
        const u32 seed = Draws::SeedFor(100, c.roll);
        Draws::Seed(seed);
        s->StartTurn();
        // This must directly follow StartTurn, since any draw in between would be counted as well.
        EXPECT_EQ(Draws::Consumed(seed), c.draws);
        EXPECT_EQ(scenario->germanAI->lookedAround, 0);
        EXPECT_EQ(CountSent(CommandType::StartThink), c.recovers ? 1 : 0);
        if (c.recovers) {
            EXPECT_EQ(s->status & LivingStatus::kPinned, 0);
        }
    }
}

TEST_F(LivingObjectTest, RecordLaysOutFieldsAndSpottedIds) {
    Soldier* s = AddSoldier(7, 4, 0, &scenario->usObjectsList);
    Soldier* seen = AddSoldier(9, 4, 1, &scenario->germanObjectsList);
    s->facing = 6;
    s->status = LivingStatus::kPinned;
    s->thinkRoutine = &AI::ThinkFlee;
    s->damage->health = 777;
    // The last of the 48 marks, which fill bytes 64 to 111. A wrong length would shift the status
    // expected at 112.
    s->damage->woundMarks[47] = 1;
    s->spottedSet.Add(seen);
    ByteWriter w;
    // The qualified name calls the base class's own Save, so the record holds nothing a Soldier
    // might add.
    ASSERT_TRUE(s->LivingObject::Save(w));
    const std::vector<u8>& b = w.Buffer();
    // The fixed part takes 119 bytes and ends with the count of spotted ids at 117. Each id adds
    // two bytes, so one id gives 121.
    ASSERT_EQ(b.size(), 119u + 2u);
    EXPECT_EQ(b[4], 7);
    EXPECT_EQ(b[8], 4);
    EXPECT_EQ(b[33], 6);
    EXPECT_EQ(LoadU16(&b[34 + 5]), s->attributes.maxActionPoints); // Attributes at 34
    EXPECT_EQ(LoadU16(&b[60]), 1000);
    // Health is the second number of the damage part; the one before it stays at 1000 when the man
    // is hurt.
    EXPECT_EQ(LoadU16(&b[62]), 777);
    EXPECT_EQ(b[64 + 47], 1);
    EXPECT_EQ(b[112], LivingStatus::kPinned);
    EXPECT_EQ(LoadU32(&b[113]), 2u); // ThinkFlee
    EXPECT_EQ(LoadU16(&b[117]), 1);
    EXPECT_EQ(LoadU16(&b[119]), seen->GetId());

    seenSetFixups.clear();
    Soldier copy;
    // The id is set by hand because the fix-up list must name the owner of the spotted set.
    copy.SetId(s->GetId());
    ByteReader r(b);
    ASSERT_TRUE(copy.LivingObject::Load(r));
    EXPECT_TRUE(copy.IsFleeing());
    EXPECT_FALSE(copy.IsHolding());
    EXPECT_EQ(copy.damage->health, 777);
    // Spotted objects are queued as ids: a -1 opens the entry, then comes the owner, then each id
    // seen.
    ASSERT_EQ(seenSetFixups.size(), 3u);
    EXPECT_EQ(seenSetFixups[0], -1);
    EXPECT_EQ(seenSetFixups[1], static_cast<i16>(s->GetId()));
    EXPECT_EQ(seenSetFixups[2], static_cast<i16>(seen->GetId()));
}

TEST_F(LivingObjectTest, EmptySpottedSetQueuesNoFixUpAndMissingDamageWritesAFreshOne) {
    Soldier* s = AddSoldier(2, 2, 0, &scenario->usObjectsList);
    // With no damage object the save still succeeds. It writes 1000 for both numbers and leaves a
    // line in the log, so the record keeps its length.
    s->damage.reset();
    ByteWriter w;
    ASSERT_TRUE(s->LivingObject::Save(w));
    ASSERT_EQ(w.Buffer().size(), 119u);
    EXPECT_EQ(LoadU16(&w.Buffer()[60]), 1000);
    EXPECT_EQ(LoadU16(&w.Buffer()[62]), 1000);
    EXPECT_NE(TempDir::Read("savelog.txt").find("Attempt to save unallocated Damage ptr."),
              std::string::npos);
    seenSetFixups.clear();
    Soldier copy;
    ByteReader r(w.Buffer());
    ASSERT_TRUE(copy.LivingObject::Load(r));
    // With a count of 0 not even the opening -1 and the owner are queued.
    EXPECT_TRUE(seenSetFixups.empty());
}

TEST_F(LivingObjectTest, LoadDropsIdsOutsideTheTableAndFailsShortOrBadRecords) {
    Soldier* s = AddSoldier(2, 2, 0, &scenario->usObjectsList);
    s->thinkRoutine = &AI::ThinkTank;
    ByteWriter w;
    ASSERT_TRUE(s->LivingObject::Save(w));
    std::vector<u8> b = w.Buffer();
    // Cuts off the saved count of 0 so that a count of 3 and three ids can be added by hand, low
    // byte first.
    b.resize(117);
    StoreU16(&b[113], 9); // an unknown think routine index loads as none
    b.push_back(3);
    b.push_back(0);
    for (u16 id : {u16{12}, u16{10000}, u16{0xFFFF}}) {
        b.push_back(static_cast<u8>(id));
        b.push_back(static_cast<u8>(id >> 8));
    }
    seenSetFixups.clear();
    {
        Soldier copy;
        ByteReader r(b);
        ASSERT_TRUE(copy.LivingObject::Load(r));
        EXPECT_EQ(copy.thinkRoutine, nullptr);
        // Ids outside the table are left out and the load goes on, so only 12 follows the two
        // opening entries.
        ASSERT_EQ(seenSetFixups.size(), 3u); // -1, owner, 12
        EXPECT_EQ(seenSetFixups[2], 12);
        EXPECT_NE(TempDir::Read("loadlog.txt").find("Spotted id 10000"), std::string::npos);
    }
    // The cuts fall within the early fields, just before the damage part, between the two bytes of
    // the count, and inside the last id. That last id would be dropped anyway, yet its bytes must
    // be there.
    for (size_t cut : {size_t{10}, size_t{60}, size_t{118}, b.size() - 1}) {
        SCOPED_TRACE(cut);
        Soldier copy;
        ByteReader r(b.data(), cut);
        EXPECT_FALSE(copy.LivingObject::Load(r));
    }
    // The record is otherwise the full one that loaded above, so the facing alone makes it fail.
    b[33] = 8; // facing out of range
    Soldier copy;
    ByteReader r(b);
    EXPECT_FALSE(copy.LivingObject::Load(r));
}

TEST_F(LivingObjectTest, WoundsAgeOnce) {
    Soldier* s = AddSoldier(2, 2, 0, &scenario->usObjectsList);
    EXPECT_FALSE(s->HasFreshWound());
    EXPECT_FALSE(s->IsDamaged());
    // A mark of 1 is a fresh wound and 2 an old one. Ageing turns 1 into 2, and a second ageing
    // leaves it at 2.
    s->damage->woundMarks[3] = 1;
    s->damage->health = 900;
    EXPECT_TRUE(s->HasFreshWound());
    EXPECT_TRUE(s->IsDamaged());
    s->AgeWounds();
    EXPECT_FALSE(s->HasFreshWound());
    EXPECT_TRUE(s->HasOldWound());
    s->AgeWounds();
    EXPECT_EQ(s->damage->woundMarks[3], 2);
    s->damage.reset();
    EXPECT_FALSE(s->HasOldWound());
    s->AgeWounds(); // nothing to age, nothing happens
}

} // namespace
