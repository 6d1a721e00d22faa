// Who sees whom: both line-of-sight tests by posture and cover, the spotting roll and its
// factors, traps, the mover's test against the watchers, reaction fire's refusals with the draws
// each consumes, jams and breaks, and the upkeep of the spotted sets.
#include "living_fixture.h"

#include "model/objects/traps.h"

using namespace livingtest;

namespace {

// Places soldiers, tanks and traps on chosen ground and follows a sighting from the clear line,
// through the spotting roll, to the spotted sets, the side's record and the orders that result.
// Random results are scripted: a seed is searched for whose first draws have the wanted values,
// then set just before the call under test, so an extra draw taken in between would shift every
// later roll. The number of draws consumed also shows how far a call got before it answered. Cases
// within one test share the map, the scenario's lists and the list of sent orders, so they put
// back the ground, the men and the orders they changed.
class SightTest : public LivingWorld {};

// Posture 2 is standing, 0 crouching and 1 prone. The cover stands in the cell next to the viewer
// on a straight line along row 5, so only his own height decides whether he looks over it: kTall
// stops a prone man, kHedge a prone or a crouching one.
TEST_F(SightTest, ViewerPostureAgainstCoverAtHisOwnEnd) {
    struct Case {
        u16 tile;
        u8 posture;
        bool sees;
    };
    const Case cases[] = {
        {kOpen, 2, true},   {kOpen, 0, true},  {kOpen, 1, true},  {kTall, 2, true},
        {kTall, 0, true},   {kTall, 1, false}, {kHedge, 2, true}, {kHedge, 0, false},
        {kHedge, 1, false}, {kWall, 2, true}, // a wall beside him is not on the forward line's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.tile << " posture " << int(c.posture));
        SetGround(3, 5, c.tile); // the viewer's neighbour on the line
        Soldier* s = AddSoldier(2, 5, 0, &scenario->usObjectsList, c.posture);
        SightLine los;
        const bool sees = s->HasLineOfSightToCell(At(10, 5), &los);
        if (c.tile == kWall) {
            EXPECT_FALSE(sees); // a wall on the way blocks every posture
        } else {
            EXPECT_EQ(sees, c.sees);
        }
        // The next case puts a new soldier on the same cell, so the ground is opened again and
        // this man is taken off the map.
        SetGround(3, 5, kOpen);
        s->MoveToContainer(nullptr);
    }
    // A missing target cell is answered with false and a line in the error log, not a crash. The
    // line-of-sight result pointer may be null as well.
    Soldier* s = AddSoldier(2, 8, 0, &scenario->usObjectsList);
    EXPECT_FALSE(s->HasLineOfSightToCell(nullptr, nullptr));
    EXPECT_NE(
        TempDir::Read("errorlog.txt").find("Soldier trying to find LoS for NULL target Cell."),
        std::string::npos);
    // Moved to no container, the soldier has no cell of his own to look from, which is the second
    // null case and has its own log line.
    s->MoveToContainer(nullptr);
    EXPECT_FALSE(s->HasLineOfSightToCell(At(5, 5), nullptr));
    EXPECT_NE(TempDir::Read("errorlog.txt").find("from a NULL cell position."), std::string::npos);
}

// The mirror of the viewer's table: the cover now stands next to the target and the target's
// posture varies, while the viewer keeps the fixture's default. The results match row for row, so
// cover hides a man at either end of the line in the same way.
TEST_F(SightTest, TargetPostureAgainstCoverAtHisEnd) {
    struct Case {
        u16 tile;
        u8 targetPosture;
        bool sees;
    };
    const Case cases[] = {{kOpen, 1, true},  {kTall, 2, true},  {kTall, 0, true},
                          {kTall, 1, false}, {kHedge, 2, true}, {kHedge, 0, false},
                          {kHedge, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "tile " << c.tile << " posture " << int(c.targetPosture));
        SetGround(9, 5, c.tile); // the target's neighbour on the line
        Soldier* viewer = AddSoldier(2, 5, 0, &scenario->usObjectsList);
        Soldier* target = AddSoldier(10, 5, 1, &scenario->germanObjectsList, c.targetPosture);
        EXPECT_EQ(viewer->HasLineOfSightTo(target, nullptr), c.sees);
        SetGround(9, 5, kOpen);
        viewer->MoveToContainer(nullptr);
        target->MoveToContainer(nullptr);
    }
}

// The chance is the sum of the two ratings, 40 + 20 = 60, cut by factors for posture, hiding and
// cover, and compared with one Random(62). Because the draw runs from 0 to 61, even a full 60 can
// miss. The two shortcuts come first and must leave the generator untouched, or the later rolls of
// a game would change.
TEST_F(SightTest, SpottingRollFactorsAndItsShortcuts) {
    Soldier* spotter = AddSoldier(2, 5, 0, &scenario->usObjectsList);
    spotter->attributes.rating1 = 40;
    spotter->attributes.rating2 = 20; // 60 in all
    // Adjacent: no draw.
    Soldier* near = AddSoldier(3, 6, 1, &scenario->germanObjectsList, 1);
    Draws::Seed(7);
    EXPECT_TRUE(spotter->CanSpot(near));
    EXPECT_EQ(Draws::Consumed(7), 0);
    // A tank in sight: no draw.
    Vehicle* tank = Enter(new Vehicle(2, 3, 3));
    PutOn(tank, 12, 2);
    Draws::Seed(7);
    EXPECT_TRUE(spotter->CanSpot(tank));
    EXPECT_EQ(Draws::Consumed(7), 0);
    // A standing target at distance: chance 60, spotted unless the roll is 60 or 61.
    Soldier* far = AddSoldier(10, 5, 1, &scenario->germanObjectsList, 2);
    struct Case {
        u8 posture;
        u8 hidden;
        u32 roll;
        bool spotted;
    };
    // Each pair of rolls straddles one threshold, and a roll must be below it to succeed. Prone
    // works out as 60 * 0.32 = 19.2, so 19 spots and 20 does not; crouching as 60 * 0.47 = 28.2;
    // hidden as 60 * 0.75 = 45, where a roll of exactly 45 already fails.
    const Case cases[] = {
        {2, 0, 59, true},  {2, 0, 60, false}, {1, 0, 19, true},  // prone: 19.2
        {1, 0, 20, false}, {0, 0, 28, true},  {0, 0, 29, false}, // crouching: 28.2
        {2, 1, 44, true},  {2, 1, 45, false},                    // hidden: 45
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "posture " << int(c.posture) << " roll " << c.roll);
        far->posture = c.posture;
        far->flags = c.hidden;
        const u32 seed = Draws::SeedFor(62, c.roll);
        Draws::Seed(seed);
        EXPECT_EQ(spotter->CanSpot(far), c.spotted);
        EXPECT_EQ(Draws::Consumed(seed), 1);
    }
    // Close cover near the target (flag 8) makes it 0.36 times as likely: 21.6.
    far->posture = 2;
    far->flags = 0;
    SetGround(9, 5, kOrchard);
    // The target stands upright and unhidden again, so without the orchard both rolls would be
    // under 60 and succeed. With it the limit is 60 * 0.36 = 21.6, and 22 misses.
    for (u32 roll : {21u, 22u}) {
        const u32 seed = Draws::SeedFor(62, roll);
        Draws::Seed(seed);
        EXPECT_EQ(spotter->CanSpot(far), roll == 21);
    }
}

// Shows what a tank's eyes leave out compared with a soldier's. The one draw consumed proves that
// a man close by is still rolled for, and the roll of 59 succeeds although he is hidden: a
// soldier's hidden factor would have lowered the limit to 45.
TEST_F(SightTest, TanksAndCowsRollWithoutShortcuts) {
    Vehicle* tank = Enter(new Vehicle(2, 3, 3));
    PutOn(tank, 2, 2);
    tank->attributes.rating1 = 40;
    tank->attributes.rating2 = 20;
    Soldier* beside = AddSoldier(5, 3, 0, &scenario->usObjectsList, 2);
    beside->flags = kHiddenFlag; // no hidden factor for a tank's eyes
    const u32 seed = Draws::SeedFor(62, 59);
    Draws::Seed(seed);
    EXPECT_TRUE(tank->CanSpot(beside));
    EXPECT_EQ(Draws::Consumed(seed), 1);
    // Looking around adds to the set and the side record without an order.
    tank->ai = scenario->germanAI;
    // The CanSpot call above used up the draw, so the same seed is set again to give the
    // look-around a passing 59 too.
    Draws::Seed(seed);
    EXPECT_TRUE(tank->LookForObjects(scenario->usObjectsList, 1));
    EXPECT_TRUE(tank->spottedSet.Contains(beside));
    EXPECT_TRUE(scenario->germanAI->spotted.Contains(beside));
    EXPECT_TRUE(Sent().empty());
}

// Runs the same look-around for a player's soldier and for a computer's. Both make the enemy and
// the trap visible and send a single Spot order for the two finds, but only the player's man takes
// them off the hidden list and gains experience, 3 points in all.
TEST_F(SightTest, LookAroundSpotsTrapsAndOnlyPlayerSoldiersTakeFromTheHiddenList) {
    for (u8 player : {1, 0}) {
        SCOPED_TRACE(player ? "player" : "computer");
        Soldier* s = AddSoldier(5, 5, player ? 0 : 1,
                                player ? &scenario->usObjectsList : &scenario->germanObjectsList);
        s->playerControlled = player;
        s->attributes.rating1 = 40;
        s->attributes.rating2 = 20;
        // He goes on no side's list, since the hidden list appended to below is the one being
        // searched.
        Soldier* enemy = AddSoldier(6, 5, player ? 1 : 0, nullptr); // adjacent: always seen
        enemy->SetVisible(0);
        scenario->hiddenObjectsList.Append(enemy);
        TrapMarker* trap = Enter(new TrapMarker(0));
        PutOn(trap, 5, 6);
        trap->SetVisible(0);
        scenario->hiddenObjectsList.Append(trap);
        Sent().clear();
        // With orders not carried out, the visibility and list changes checked below must come
        // from LookForObjects itself and not from the Spot order.
        ApplyOrders() = false;
        // A roll of 0 is below any positive chance, so a first spotting roll cannot fail here.
        Draws::Seed(Draws::SeedFor(62, 0));
        EXPECT_TRUE(s->LookForObjects(scenario->hiddenObjectsList, 1));
        ApplyOrders() = true;
        EXPECT_EQ(CountSent(CommandType::Spot), 1);
        EXPECT_TRUE(enemy->IsVisible());
        EXPECT_TRUE(trap->IsVisible());
        EXPECT_TRUE(s->ai->spotted.Contains(enemy));
        EXPECT_EQ(scenario->hiddenObjectsList.Contains(enemy), player == 0);
        EXPECT_EQ(scenario->hiddenObjectsList.Contains(trap), player == 0);
        EXPECT_EQ(s->experience, player ? 3 : 0);
        // In the computer's pass both objects are still on the list. They are used again right
        // below, so the list must let go of them without deleting them.
        scenario->hiddenObjectsList.Forget();
        s->MoveToContainer(nullptr);
        enemy->MoveToContainer(nullptr);
        trap->MoveToContainer(nullptr);
    }
}

class ReactionTest : public SightTest {
protected:
    // A German watcher with a rifle, 600 points and a turn-order rating of 50, and an American
    // mover in his sight.
    void SetUp() override {
        SightTest::SetUp();
        watcher = AddSoldier(2, 5, 1, &scenario->germanObjectsList, 0);
        watcher->attributes.actionPoints = 600;
        gun = GiveGun(watcher, 12);
        mover = AddSoldier(10, 5, 0, &scenario->usObjectsList);
        // Orders are only recorded, so tests can read them from Sent() while the watcher and his
        // gun stay in the state the test gave them.
        ApplyOrders() = false;
    }
    Soldier* watcher = nullptr;
    Soldier* mover = nullptr;
    ProjectileWeapon* gun = nullptr;
};

// The draw count marks where a refusal falls. State of mind, a carried-over order and missing
// points are tested before the rating roll and cost no draw; hiding, the weapon, its jam and its
// clip are tested after it and cost one. Moving a check across the roll would change every random
// result that follows, even where the answer stays false.
TEST_F(ReactionTest, RefusalsInTheirOrderWithTheDrawsEachTakes) {
    struct Case {
        const char* name;
        void (*arrange)(Soldier* w, ProjectileWeapon* g);
        int draws;
    };
    // The points case uses 199 because a reaction shot costs 200, so it is one short of the limit.
    const Case cases[] = {
        {"fleeing", [](Soldier* w, ProjectileWeapon*) { w->thinkRoutine = &AI::ThinkFlee; }, 0},
        {"pinned", [](Soldier* w, ProjectileWeapon*) { w->status = LivingStatus::kPinned; }, 0},
        {"surrendered",
         [](Soldier* w, ProjectileWeapon*) { w->status = LivingStatus::kSurrendered; }, 0},
        {"carried-over order",
         [](Soldier* w, ProjectileWeapon*) {
             // The watcher keeps this command beyond the lambda; the reset at the top of the next
             // pass deletes it.
             auto* c = new Command();
             c->SetType(CommandType::Walk);
             w->carryOverCommand = c;
         },
         0},
        {"too few points", [](Soldier* w, ProjectileWeapon*) { w->attributes.actionPoints = 199; },
         0},
        {"roll above his rating", [](Soldier* w, ProjectileWeapon*) { w->attributes.rating1 = 1; },
         1},
        {"hidden", [](Soldier* w, ProjectileWeapon*) { w->flags = kHiddenFlag; }, 1},
        {"no weapon", [](Soldier* w, ProjectileWeapon*) { w->SetWeaponInHand(nullptr); }, 1},
        {"bazooka", [](Soldier*, ProjectileWeapon* g) { g->type = 29; }, 1},
        {"machine gun standing",
         [](Soldier* w, ProjectileWeapon* g) {
             g->type = 24;
             w->posture = 2;
         },
         1},
        {"jammed", [](Soldier*, ProjectileWeapon* g) { g->Jam(); }, 1},
        {"empty clip", [](Soldier*, ProjectileWeapon* g) { g->clip->SetRounds(0); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh watcher state each time.
        watcher->thinkRoutine = nullptr;
        watcher->status = 0;
        delete watcher->carryOverCommand;
        watcher->carryOverCommand = nullptr;
        watcher->attributes.actionPoints = 600;
        watcher->attributes.SetDefaults();
        watcher->flags = 0;
        watcher->posture = 0;
        gun->status = 0;
        gun->type = 12;
        gun->clip->SetRounds(30);
        watcher->SetWeaponInHand(gun);
        c.arrange(watcher, gun);
        Sent().clear();
        // A roll of 50 passes the rating test of 50; only the "above" case lowers the rating.
        const bool lowRating = std::string(c.name) == "roll above his rating";
        const u32 seed = Draws::SeedFor(100, lowRating ? 99 : 50);
        Draws::Seed(seed);
        EXPECT_FALSE(Soldier::ReactionFire(watcher, mover, 32));
        EXPECT_EQ(Draws::Consumed(seed), c.draws);
        EXPECT_TRUE(Sent().empty());
    }
    // A crouching machine gunner may react.
    watcher->attributes.SetDefaults();
    watcher->attributes.actionPoints = 600;
    gun->type = 24;
    gun->status = 0;
    gun->clip->SetRounds(30);
    watcher->posture = 0;
    u32 seed = 1;
    // SeedFor fixes only the first draw, so a seed is searched for that settles two: the rating
    // roll passes at 50 or less, and the jam roll reaches 12, twice the break value of 6, which
    // means no jam.
    for (;; ++seed) {
        Draws d(seed);
        if (d.Next(100) <= 50 && d.Next(200) >= 12) { // no jam: break value 6
            break;
        }
    }
    Draws::Seed(seed);
    EXPECT_TRUE(Soldier::ReactionFire(watcher, mover, 32));
}

TEST_F(ReactionTest, FiringQueuesTheWaitAndStillAnswersTrueWithoutRounds) {
    // The rule's return value is the number of rounds fired. Replacing it with a constant
    // separates the reaction's own orders from the shooting rules.
    livingRules.resolveSmallArmsShot = [](double, i16, LivingObject*, u8) -> i16 { return 0; };
    watcher->attributes.actionPoints = 600;
    Draws::Seed(Draws::SeedFor(100, 0));
    EXPECT_TRUE(Soldier::ReactionFire(watcher, mover, 400));
    const SentOrder* wait = FindSent(CommandType::Wait);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->objectId, watcher->GetId());
    EXPECT_EQ(wait->command.waitTicks, 255); // held at the longest wait
    EXPECT_EQ(wait->command.IsQueued(), 1);
    EXPECT_EQ(CountSent(CommandType::SnapShot), 0); // a burst that fires no rounds
    // With rounds fired the snap shot follows, aimed at the mover's cell.
    livingRules.resolveSmallArmsShot = [](double, i16, LivingObject*, u8) -> i16 { return 3; };
    Sent().clear();
    Draws::Seed(Draws::SeedFor(100, 0));
    EXPECT_TRUE(Soldier::ReactionFire(watcher, mover, 64));
    const SentOrder* shot = FindSent(CommandType::SnapShot);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->command.x, 10);
    EXPECT_EQ(shot->command.y, 5);
    // Facing 2 is east: the mover stands in the watcher's own row, eight cells to the right.
    EXPECT_EQ(shot->command.facing, 2);
    EXPECT_EQ(shot->command.rounds, 3);
    EXPECT_EQ(shot->command.GetApCost(), 200);
    EXPECT_EQ(FindSent(CommandType::Wait)->command.waitTicks, 64);
}

// Two draws out of 200 follow the rating roll. A first one below j stops the gun and the second
// decides how badly: 50 leaves it a jam, 3 makes it a break. Either way the watcher does not fire
// and no Wait is sent.
TEST_F(ReactionTest, JamsAndBreaksComeFromTheBreakValue) {
    // Type 12 has break value 2: j = 4 for a German.
    struct Case {
        u32 jamRoll, breakRoll;
        CommandType sent;
    };
    for (const Case& c :
         {Case{3, 50, CommandType::WeaponJams}, Case{0, 3, CommandType::WeaponBreaks}}) {
        Sent().clear();
        // A failed check for bad news takes morale off at once, so it is filled up again for each
        // case.
        watcher->attributes.morale = 100;
        // Draws: rating roll, jam roll, break roll, then the watcher's morale checks.
        u32 seed = 1;
        for (;; ++seed) {
            Draws d(seed);
            // The draws are compared in the order the code takes them. Stopping early at a failed
            // comparison does no harm, because the next seed starts a new generator.
            if (d.Next(100) <= 50 && d.Next(200) == c.jamRoll && d.Next(200) == c.breakRoll) {
                break;
            }
        }
        Draws::Seed(seed);
        EXPECT_FALSE(Soldier::ReactionFire(watcher, mover, 32));
        EXPECT_EQ(CountSent(c.sent), 1);
        EXPECT_EQ(CountSent(CommandType::Wait), 0);
    }
    // A roll at the value does not jam.
    Sent().clear();
    u32 seed = 1;
    for (;; ++seed) {
        Draws d(seed);
        // The value 4 is j itself, the smallest roll that does not jam.
        if (d.Next(100) <= 50 && d.Next(200) == 4) {
            break;
        }
    }
    Draws::Seed(seed);
    EXPECT_TRUE(Soldier::ReactionFire(watcher, mover, 32));
    EXPECT_EQ(CountSent(CommandType::WeaponJams) + CountSent(CommandType::WeaponBreaks), 0);
}

// The jam roll of 8 lies between the two limits: below 6 + 5 = 11 without the kit, so the gun
// jams, but not below 6 with it, so he fires. The same seed serves both halves, which leaves the
// kit as the only difference. The break roll above 20 keeps the first result a jam and not a
// break.
TEST_F(ReactionTest, AnAmericanWithoutACleaningKitJamsMoreInSinglePlay) {
    Soldier* american = AddSoldier(10, 8, 0, &scenario->usObjectsList, 0);
    american->attributes.actionPoints = 600;
    GiveGun(american, 19); // break value 3: j = 6, + 5 without a kit
    Soldier* german = AddSoldier(3, 8, 1, &scenario->germanObjectsList);
    u32 seed = 1;
    for (;; ++seed) {
        Draws d(seed);
        if (d.Next(100) <= 50 && d.Next(200) == 8 && d.Next(200) > 20) {
            break;
        }
    }
    Draws::Seed(seed);
    EXPECT_FALSE(Soldier::ReactionFire(american, german, 32));
    EXPECT_EQ(CountSent(CommandType::WeaponJams), 1);
    Sent().clear();
    GiveItem(american, 21);
    Draws::Seed(seed);
    EXPECT_TRUE(Soldier::ReactionFire(american, german, 32));
    EXPECT_EQ(CountSent(CommandType::WeaponJams), 0);
}

TEST_F(SightTest, MoverSeenByWatchersAndLostAgain) {
    Soldier* mover = AddSoldier(10, 5, 1, &scenario->germanObjectsList);
    mover->SetVisible(0);
    Soldier* watcher = AddSoldier(9, 5, 0, &scenario->usObjectsList); // adjacent: sure to see
    watcher->playerControlled = 1;
    // The second argument of 0 forbids reaction fire, so false here means that nobody fired, not
    // that nobody saw him.
    EXPECT_FALSE(mover->CheckSeenBy(scenario->usObjectsList, 0, 1, 0));
    EXPECT_EQ(CountSent(CommandType::Spot), 1);
    EXPECT_TRUE(watcher->spottedSet.Contains(mover));
    EXPECT_TRUE(mover->IsVisible());
    ASSERT_EQ(host.scrolls.size(), 1u);
    EXPECT_EQ(host.scrolls[0], std::make_pair(0, -1));
    // A wall between them: the watcher loses him.
    mover->MoveToContainer(nullptr);
    PutOn(mover, 12, 5);
    SetGround(11, 5, kWall);
    Sent().clear();
    mover->CheckSeenBy(scenario->usObjectsList, 0, 1, 0);
    EXPECT_EQ(CountSent(CommandType::Unspot), 1);
    EXPECT_FALSE(watcher->spottedSet.Contains(mover));
}

// Soldier a is held in the sets of a comrade, an enemy and a Frenchman, and must vanish from all
// three. His own contacts leave the side's record only if no comrade still sees them: g stays
// because b has him, h goes.
TEST_F(SightTest, RemovingASoldierFromSpottingClearsEverySet) {
    Soldier* a = AddSoldier(2, 2, 0, &scenario->usObjectsList);
    Soldier* b = AddSoldier(3, 2, 0, &scenario->usObjectsList);
    Soldier* g = AddSoldier(8, 2, 1, &scenario->germanObjectsList);
    Soldier* f = AddSoldier(8, 8, 0, &scenario->frenchObjectsList);
    Soldier* h = AddSoldier(9, 9, 1, &scenario->germanObjectsList);
    for (Soldier* s : {b, g, f}) {
        s->spottedSet.Add(a);
    }
    a->spottedSet.Add(g);
    a->spottedSet.Add(h);
    b->spottedSet.Add(g); // a comrade still sees g, nobody else sees h
    scenario->usAI->spotted.Add(g);
    scenario->usAI->spotted.Add(h);
    a->RemoveFromSpotting();
    for (Soldier* s : {b, g, f}) {
        EXPECT_FALSE(s->spottedSet.Contains(a));
    }
    EXPECT_TRUE(a->spottedSet.IsEmpty());
    EXPECT_TRUE(scenario->usAI->spotted.Contains(g));
    EXPECT_FALSE(scenario->usAI->spotted.Contains(h));
}

// The wall at column 6 cuts row 5 between a and g, and since the line is blocked from both ends, g
// must lose a as well. The third man stands in a's own column with open ground between, so he
// shows that the refresh drops only contacts without a clear line.
TEST_F(SightTest, RefreshDropsContactsOutOfSightBothWays) {
    Soldier* a = AddSoldier(2, 5, 0, &scenario->usObjectsList);
    Soldier* g = AddSoldier(10, 5, 1, &scenario->germanObjectsList);
    Soldier* seen = AddSoldier(2, 9, 1, &scenario->germanObjectsList);
    a->spottedSet.Add(g);
    g->spottedSet.Add(a);
    a->spottedSet.Add(seen);
    SetGround(6, 5, kWall);
    a->RefreshSpotting();
    EXPECT_FALSE(a->spottedSet.Contains(g));
    EXPECT_FALSE(g->spottedSet.Contains(a));
    EXPECT_TRUE(a->spottedSet.Contains(seen));
    EXPECT_EQ(host.visibilityUpdates, 1);
    a->DumpSpottedList();
    EXPECT_NE(TempDir::Read("eventlog.txt").find("[[[[ Spotted List ]]]]"), std::string::npos);
}

} // namespace

namespace {

// The wait before the shot is 32 ticks a step, halved for a fast mover and held at 255: 3 steps
// give 96, or 48 when fast, and 9 steps would give 288 but stop at 255.
TEST_F(ReactionTest, TheMoversTestTimesTheShotByItsSteps) {
    struct Case {
        i16 steps;
        u8 fast;
        u8 wait;
    };
    for (const Case& c : {Case{1, 0, 32}, Case{3, 0, 96}, Case{3, 1, 48}, Case{9, 0, 255}}) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, fast " << int(c.fast));
        Sent().clear();
        watcher->spottedSet.Add(mover); // already seen: no spotting roll, only the reaction
        watcher->attributes.actionPoints = 600;
        u32 seed = 1;
        for (;; ++seed) {
            Draws d(seed);
            // With no spotting roll ahead of them, the first two draws are the rating roll and the
            // jam roll; 4 or more is no jam for this gun.
            if (d.Next(100) <= 50 && d.Next(200) >= 4) {
                break;
            }
        }
        Draws::Seed(seed);
        EXPECT_TRUE(mover->CheckSeenBy(scenario->germanObjectsList, 1, c.steps, c.fast));
        const SentOrder* wait = FindSent(CommandType::Wait);
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->command.waitTicks, c.wait);
    }
    // Without reactions allowed the watcher only keeps his sight.
    Sent().clear();
    // He is already in the watcher's set, so no new Spot order is due either, and nothing at all
    // may be sent.
    EXPECT_FALSE(mover->CheckSeenBy(scenario->germanObjectsList, 0, 1, 0));
    EXPECT_TRUE(Sent().empty());
}

} // namespace
