// The soldier's command dispatch, action states and handlers on a small open map: steps frame
// by frame, postures, weapons, explosions, casualties, morale, first aid and spotting.
#include "model_living/living_fixture.h"
#include "model/objects/smoke.h"
#include "model/scenario/play_setup.h"
#include "rules/soldier/soldier_actions.h"

using namespace livingtest;

namespace {

// Every test builds on this fixture. A test places soldiers with Add, then hands a command to one
// in either of two ways: Exec runs it at once, while pushing it on commandQueue and calling Update
// takes the path of the game's frame loop. Most handlers leave a state in actionState which later
// updates play out, so results are checked both right after the command and after RunToIdle.
class SoldierActionsTest : public LivingWorld {
protected:
    void SetUp() override {
        LivingWorld::SetUp();
        // The toggle lives outside the soldiers and the fixture, so a value left by one test would
        // carry into the next. Each test starts from 0.
        halfStepToggle = 0;
    }
    // A soldier as the scenario makes one: his animation group steps every third update.
    Soldier* Add(i32 x, i32 y, u8 model, GPDoubleLinkedList<Object>* side, u8 posture = 2) {
        Soldier* s = AddSoldier(x, y, model, side, posture);
        s->groups[0].animation.SetDelay(3);
        return s;
    }
    // Sets only the fields listed here. Tests that need rounds, apCost, waitTicks or a target id
    // write them afterwards. The facing, x and y bytes are plain payload: depending on the type
    // they hold a direction and a cell, a morale change or a damage amount.
    static Command Make(CommandType type, u8 direction = 0, u8 x = 0, u8 y = 0) {
        Command c;
        c.SetType(type);
        c.facing = direction;
        c.x = x;
        c.y = y;
        c.queued = 0;
        return c;
    }
    // Takes the command by value, so the handler works on a copy and a test can execute the same
    // Command again. The queue is bypassed, so whatever is waiting there stays put.
    static void Exec(Soldier* s, Command c) { s->ExecuteCommand(&c); }
    // Runs the soldier's update until it is idle; the number of updates it took.
    static int RunToIdle(Soldier* s, int limit = 2000) {
        int n = 0;
        // The limit keeps an action that does not finish from hanging the test. The loop then
        // returns the limit itself with actionState still set, so a caller that cares must check
        // one of the two. An idle soldier gives 0.
        while (s->actionState && n < limit) {
            s->Update();
            ++n;
        }
        return n;
    }
    // Counts over everything the host has recorded so far, not since the last command. A test that
    // wants the steps of one soldier only has to clear host.sounds first.
    int Footsteps() const {
        int n = 0;
        for (const auto& snd : host.sounds) {
            n += snd.first == static_cast<i32>(HostSound::Footstep);
        }
        return n;
    }
};

// ---- dispatch -----------------------------------------------------------------------------

TEST_F(SoldierActionsTest, DispatchByTypeInAndOutOfAction) {
    struct Case {
        i32 type;
        bool outOfAction;
        bool acts;
    } cases[] = {
        {static_cast<i32>(CommandType::Crouch), false, true},
        {static_cast<i32>(CommandType::Crouch), true, false},
        {static_cast<i32>(CommandType::Spot), true, false},
        {static_cast<i32>(CommandType::Morale), true, true},
        {static_cast<i32>(CommandType::Morale), false, true},
        {17, false, false},
        {23, false, false},
        {29, false, false},
        {30, false, false},
        {54, false, false},
        {65535, false, false},
        {-1, false, false},
    };
    for (const Case& c : cases) {
        Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
        s->status = c.outOfAction ? LivingStatus::kOutOfAction : 0;
        s->attributes.morale = 50;
        // Wait is just a starting value. The raw number is written over it on the next line,
        // because numbers such as 65535 and -1 have to reach the dispatch without being
        // CommandType values.
        Command cmd = Make(CommandType::Wait);
        cmd.type = c.type;
        cmd.x = 10; // a morale change of +10
        s->ExecuteCommand(&cmd);
        // One test for both kinds of command: Crouch shows as posture 2 turning to 0, Morale as 50
        // turning to 60. An unknown number must leave both as they were.
        const bool acted = s->posture != 2 || s->attributes.morale != 50;
        EXPECT_EQ(acted, c.acts) << "type " << c.type << " out " << c.outOfAction;
    }
    // Types 12 and 13 share one handler. The empty entries below are the same numbers dispatched
    // above, which shows that a null entry is skipped and not called.
    EXPECT_EQ(SoldierCommandTable[12], SoldierCommandTable[13]);
    for (int empty : {17, 23, 29, 30}) {
        EXPECT_EQ(SoldierCommandTable[empty], nullptr);
    }
}

// A direction byte outside 0..7 (from the peer or a bad post) turns, moves and fells nobody.
TEST_F(SoldierActionsTest, EveryHandlerRefusesADirectionOutsideTheCompass) {
    struct Case {
        CommandType type;
        // The command's name as it appears in the event log. Both kinds of shot are logged as
        // "Fire", so two rows expect the same word.
        const char* what;
    } cases[] = {
        {CommandType::Walk, "Walk"},
        {CommandType::Run, "Run"},
        {CommandType::Crawl, "Crawl"},
        {CommandType::Dive, "Dive"},
        {CommandType::AimedShot, "Fire"},
        {CommandType::SnapShot, "Fire"},
        {CommandType::ThrowGrenade, "Throw"},
        {CommandType::HandToHand, "HandToHand"},
        {CommandType::FaceAttacker, "FaceAttacker"},
        {CommandType::TakeCover, "TakeCover"},
        {CommandType::Wounded, "Wounded"},
        {CommandType::ShotIncap, "ShotIncap"},
        {CommandType::ShotKilled, "ShotKilled"},
        {CommandType::BlastIncap, "BlastIncap"},
        {CommandType::BlastKilled, "BlastKilled"},
    };
    for (const Case& c : cases) {
        // 8 is the first value past the compass and 255 the largest a byte can hold.
        for (u8 direction : {u8{8}, u8{255}}) {
            // A new soldier for each try gives each refusal its own object id. The log keeps
            // growing through the loop, so the id is what ties the line found to this very
            // command.
            Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
            ProjectileWeapon* gun = GiveGun(s, 7);
            // Facing 3 tells a refusal from a wrapped direction: cut down to three bits, 8 would
            // become 0 and 255 would become 7, and neither is 3.
            s->facing = 3;
            Exec(s, Make(c.type, direction, 6, 5));
            EXPECT_EQ(s->facing, 3) << c.what << " " << int{direction};
            EXPECT_EQ(s->posture, 2) << c.what;
            EXPECT_EQ(s->actionState, nullptr) << c.what;
            EXPECT_FALSE(s->IsOutOfAction()) << c.what;
            EXPECT_EQ(gun->RoundsLoaded(), 30) << c.what;
            // A casualty handler takes a soldier off his side's list. Finding him still there
            // shows that the direction was checked before any list was touched.
            EXPECT_TRUE(scenario->usObjectsList.Contains(s)) << c.what;
            const std::string refused = std::string(c.what) + " command of object " +
                                        std::to_string(s->GetId()) + " refused";
            EXPECT_NE(TempDir::Read("eventlog.txt").find(refused), std::string::npos) << refused;
        }
    }
}

TEST_F(SoldierActionsTest, OneQueuedCommandStartsPerFrameAndItsCostIsSpent) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    s->attributes.actionPoints = 1000;
    // Out of action, he ignores the walk but still accepts a morale change. The two commands
    // therefore separate spending the cost from having an effect.
    s->status = LivingStatus::kOutOfAction;
    Command walk = Make(CommandType::Walk, 2);
    walk.apCost = 300;
    Command morale = Make(CommandType::Morale);
    morale.x = 5;
    morale.apCost = 100;
    s->commandQueue.Push(walk);
    s->commandQueue.Push(morale);
    // The first update takes the walk alone: 1000 - 300 = 700, with the morale command still
    // queued. The second takes that one: 700 - 100 = 600, and morale goes from 50 to 55.
    s->Update();
    EXPECT_EQ(s->attributes.actionPoints, 700); // the walk's cost, though it did nothing
    EXPECT_EQ(s->commandQueue.Count(), 1u);
    EXPECT_EQ(s->attributes.morale, 50);
    s->Update();
    EXPECT_EQ(s->attributes.actionPoints, 600);
    EXPECT_EQ(s->attributes.morale, 55);
    // Idle and not the current unit: it leaves the active objects after the pass.
    s->Update();
    EXPECT_FALSE(scenario->finishedObjects.IsEmpty());
}

TEST_F(SoldierActionsTest, IdleCurrentUnitThinksOnlyOnTheLocalMachine) {
    Soldier* s = Add(5, 5, 1, &scenario->germanObjectsList, 2);
    s->thinkRoutine = &AI::ThinkHold;
    currentPlayer = s;
    // With two players and the turn on the other machine, the unit's decisions must come from
    // there. host.busy serves as the sign that thinking began: it stays 0 until localTurn is set,
    // then becomes 1.
    host.twoPlayer = true;
    host.localTurn = false;
    s->Update();
    EXPECT_EQ(host.busy, 0);
    host.localTurn = true;
    s->Update();
    EXPECT_EQ(host.busy, 1);
}

// ---- steps ----------------------------------------------------------------------------------

TEST_F(SoldierActionsTest, ThreeCellWalkMovesThirtyTwoPixelsACellWithFourFootsteps) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    for (int i = 0; i < 3; ++i) {
        s->commandQueue.Push(Make(CommandType::Walk, 2));
    }
    s->Update(); // the first step starts from the queue
    ASSERT_EQ(s->actionState, &Soldier::StateStepMove);
    // The update that takes the command from the queue also makes the first move of 2 pixels, so
    // he is already at 162 and not at 160.
    EXPECT_EQ(s->GetPixelX(), 5 * 32 + 2);
    int cellsEntered = 0;
    Cell* last = At(5, 5);
    for (int n = 0; n < 2000 && s->actionState; ++n) {
        s->Update();
        // Entering a cell is noticed by the change of container. In the same update the next
        // queued step may start, which puts him 2 pixels past the cell's edge. After the last step
        // nothing follows and he stands on the edge exactly.
        if (s->GetContainer() != last) {
            last = static_cast<Cell*>(s->GetContainer());
            ++cellsEntered;
            // On the cell exactly; a queued step has already made its first move.
            EXPECT_EQ(s->GetPixelX(), last->GetTileX() * 32 + (s->actionState ? 2 : 0));
        }
    }
    EXPECT_EQ(cellsEntered, 3);
    EXPECT_EQ(s->GetContainer(), At(8, 5));
    EXPECT_EQ(s->GetPixelX(), 8 * 32);
    EXPECT_EQ(s->GetPixelY(), 5 * 32);
    // Three cells at four footsteps each. The toggle is back at 0 because a walk step plays two
    // cycles, so each cell ends where it began.
    EXPECT_EQ(Footsteps(), 12);
    EXPECT_EQ(halfStepToggle, 0);
}

TEST_F(SoldierActionsTest, RunStepTakesHalfTheFrameStepsAndTwoFootsteps) {
    Soldier* walker = Add(5, 5, 0, &scenario->usObjectsList, 2);
    Exec(walker, Make(CommandType::Walk, 4));
    const int walkUpdates = RunToIdle(walker);
    Soldier* runner = Add(10, 10, 0, &scenario->usObjectsList, 2);
    // Drops the walker's footsteps, so the count below belongs to the runner alone.
    host.sounds.clear();
    Exec(runner, Make(CommandType::Run, 0));
    const int runUpdates = RunToIdle(runner);
    EXPECT_EQ(runner->GetContainer(), At(10, 9));
    EXPECT_EQ(runner->GetPixelY(), 9 * 32);
    EXPECT_EQ(Footsteps(), 2);
    for (const auto& snd : host.sounds) {
        EXPECT_GE(snd.second, 10) << "the run set";
    }
    // The doubled running count may differ from the walking count by 6. For a walk of 48 updates,
    // a run of 21 to 27 would pass.
    EXPECT_NEAR(runUpdates * 2, walkUpdates, 6);
}

TEST_F(SoldierActionsTest, LastQueuedStepEndsTheTurnOnlyWhenKeepMoving) {
    for (u8 keep : {0, 1}) {
        host.turnsEnded = 0;
        // The second soldier starts three rows lower, at row 8, because the first one has ended
        // his step in row 5 and remains on the map.
        Soldier* s = Add(5, 5 + keep * 3, 0, &scenario->usObjectsList, 2);
        currentPlayer = s;
        s->keepMoving = keep;
        Exec(s, Make(CommandType::Walk, 2));
        RunToIdle(s);
        // The queue is empty when the step ends, so this is the last step in both rounds. Only
        // keepMoving differs, and the number of turns ended equals it: 0 or 1.
        EXPECT_EQ(host.turnsEnded, keep);
    }
}

TEST_F(SoldierActionsTest, AWalkStepStartsItsTwoCyclesAfreshWhateverTheToggleHeld) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    halfStepToggle = 1; // left over from a step cut short elsewhere
    Exec(s, Make(CommandType::Walk, 4));
    RunToIdle(s);
    // Four footsteps mean two full cycles. A step that took the leftover 1 for a finished first
    // cycle would stop early, with fewer footsteps.
    EXPECT_EQ(Footsteps(), 4);
    EXPECT_EQ(s->GetContainer(), At(5, 6));
    EXPECT_EQ(halfStepToggle, 0);
}

TEST_F(SoldierActionsTest, APeersShotCentresTheViewNearItsTarget) {
    Soldier* s = Add(5, 5, 1, &scenario->germanObjectsList, 2);
    GiveGun(s, 0, 10);
    host.twoPlayer = true;
    host.localTurn = false;
    Command fire = Make(CommandType::SnapShot, 2, 20, 15);
    fire.rounds = 1;
    Exec(s, fire);
    ASSERT_EQ(host.scrolls.size(), 1u);
    // The view's origin lies 10 columns and 6 rows before the target: 20 - 10 = 10 and 15 - 6 = 9.
    EXPECT_EQ(host.scrolls[0], std::make_pair(10, 9));
    host.localTurn = true;
    // The first shot has to finish before the same command is given again. With the turn now
    // local, the second shot must add no scroll, so the count stays at one.
    RunToIdle(s);
    Exec(s, fire);
    EXPECT_EQ(host.scrolls.size(), 1u);
    host.twoPlayer = false;
}

TEST_F(SoldierActionsTest, DiveLandsProneInTheNeighbouringCell) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    Exec(s, Make(CommandType::Dive, 3));
    // Posture is already prone when the command returns, while the movement to the next cell still
    // has to be played. Direction 3 leads one column right and one row down, from (5, 5) to (6,
    // 6).
    EXPECT_EQ(s->posture, 1);
    RunToIdle(s);
    EXPECT_EQ(s->GetContainer(), At(6, 6));
    EXPECT_EQ(s->GetPixelX(), 6 * 32);
    EXPECT_EQ(s->GetPixelY(), 6 * 32);
}

TEST_F(SoldierActionsTest, StepOffTheMapOrWithABadDirectionIsRefused) {
    Soldier* s = Add(0, 0, 0, &scenario->usObjectsList, 2);
    // From the corner cell, directions 0, 6 and 7 lead off the map, while 8 and 200 are no
    // directions at all. One soldier serves for all of them, since a refused step leaves him idle
    // where he was.
    for (u8 d : {u8{0}, u8{6}, u8{7}, u8{8}, u8{200}}) {
        Exec(s, Make(CommandType::Walk, d));
        EXPECT_EQ(s->actionState, nullptr) << int(d);
        EXPECT_EQ(s->GetPixelX(), 0);
    }
}

// ---- postures -------------------------------------------------------------------------------

TEST_F(SoldierActionsTest, PostureChangesByTable) {
    // Postures are 0 for crouched, 1 for prone and 2 for standing. The rows cover each command
    // from each posture; a command for the posture he already has must start no animation.
    struct Case {
        CommandType type;
        u8 from;
        u8 to;
        bool animates;
    } cases[] = {
        {CommandType::Stand, 2, 2, false},  {CommandType::Stand, 0, 2, true},
        {CommandType::Stand, 1, 2, true},   {CommandType::Crouch, 2, 0, true},
        {CommandType::Crouch, 0, 0, false}, {CommandType::Crouch, 1, 0, true},
        {CommandType::Prone, 2, 1, true},   {CommandType::Prone, 0, 1, true},
        {CommandType::Prone, 1, 1, false},
    };
    for (const Case& c : cases) {
        Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, c.from);
        Exec(s, Make(c.type));
        // Checked before any update: the new posture counts from the moment of the command, and
        // the animation only catches up with it.
        EXPECT_EQ(s->posture, c.to);
        EXPECT_EQ(s->actionState != nullptr, c.animates);
        RunToIdle(s);
        EXPECT_EQ(s->actionState, nullptr);
    }
}

TEST_F(SoldierActionsTest, HideOnAProneSoldierEndsTheLocalTurnWithoutAnimation) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 1);
    currentPlayer = s;
    Exec(s, Make(CommandType::Hide));
    // He already lies down, so there is no animation whose end could close the turn. The handler
    // has to end it itself, before it returns.
    EXPECT_TRUE(s->IsHidden());
    EXPECT_EQ(s->actionState, nullptr);
    EXPECT_EQ(host.turnsEnded, 1);
}

TEST_F(SoldierActionsTest, LookAroundProneRisesLooksAndLiesDown) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 1);
    Exec(s, Make(CommandType::LookAround));
    EXPECT_EQ(s->actionState, &Soldier::StateAnimThen);
    std::vector<Soldier::ActionState> seen;
    for (int n = 0; n < 2000 && s->actionState; ++n) {
        // Notes a state only when it differs from the last one noted, so a state lasting many
        // updates appears once. The list is then the order of the phases: rising, looking and
        // sinking, and the reversed animation that lays him down again.
        if (seen.empty() || seen.back() != s->actionState) {
            seen.push_back(s->actionState);
        }
        s->Update();
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], &Soldier::StateLookSink);
    EXPECT_EQ(seen[2], &Soldier::StateReverseThenStop);
    EXPECT_EQ(s->posture, 1);
}

// ---- weapons --------------------------------------------------------------------------------

TEST_F(SoldierActionsTest, FireEmptiesTheClipAndPlaysTheShotOnItsFrame) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    currentPlayer = s;
    s->playerControlled = 1;
    ProjectileWeapon* gun = GiveGun(s, 7, 3); // a sub-machine gun: shot on frame 2
    Command fire = Make(CommandType::SnapShot, 2, 9, 5);
    fire.rounds = 3;
    Exec(s, fire);
    // The rounds are taken when the command runs, before the raise animation has played. The sound
    // and the flash come later, on the shot's frame.
    EXPECT_EQ(gun->RoundsLoaded(), 0);
    EXPECT_EQ(s->facing, 2);
    EXPECT_EQ(s->actionState, &Soldier::StateFireRaise);
    RunToIdle(s);
    // A burst of three rounds still gives one effect and one sound. The sound's second number is
    // the weapon type, here 7.
    EXPECT_EQ(host.shotEffects, 1);
    int shots = 0;
    for (const auto& snd : host.sounds) {
        shots += snd.first == static_cast<i32>(HostSound::Shot) && snd.second == 7;
    }
    EXPECT_EQ(shots, 1);
}

TEST_F(SoldierActionsTest, FireWithoutAClipDoesNothing) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    ProjectileWeapon* gun = GiveGun(s, 7, 3);
    // Two separate ways to be unable to fire: first a gun in hand with no clip in it, then no
    // weapon in hand at all. Both must return without starting the raise.
    gun->DiscardClip();
    Command fire = Make(CommandType::AimedShot, 2, 9, 5);
    fire.rounds = 3;
    Exec(s, fire);
    EXPECT_EQ(s->actionState, nullptr);
    s->SetWeaponInHand(nullptr);
    Exec(s, fire);
    EXPECT_EQ(s->actionState, nullptr);
}

TEST_F(SoldierActionsTest, WeaponIconFollowsOnlyTheLocalPlayersCurrentUnit) {
    Soldier* own = Add(5, 5, 0, &scenario->usObjectsList, 2);
    own->playerControlled = 1;
    Soldier* german = Add(9, 5, 1, &scenario->germanObjectsList, 2);
    // The icon needs both conditions at once: the shooter is the current unit and he belongs to
    // the player at this machine. The third and fourth rows fail on the second condition, a German
    // shooting in his own turn.
    struct Case {
        Soldier* current;
        Soldier* shooter;
        bool twoPlayer;
        bool shows;
    } cases[] = {
        {own, own, false, true},        {own, german, false, false}, // a reaction shot
        {german, german, false, false}, {german, german, true, false},
        {own, own, true, true},         {own, german, true, false},
    };
    // Makes side 0, the side of the first soldier, the local one for the rows with two players.
    netPlayers[0].side = 0;
    localPlayer = 0;
    for (const Case& c : cases) {
        currentPlayer = c.current;
        host.twoPlayer = c.twoPlayer;
        EXPECT_EQ(soldieractions::ShowsOwnWeaponIcon(c.shooter), c.shows);
    }
    host.twoPlayer = false;
}

TEST_F(SoldierActionsTest, JamWastesPartOfTheBurstByThePostersDraw) {
    // Largest burst of type 7 is 7.
    struct Case {
        u16 rounds;
        u8 draw;
        u16 left;
    } cases[] = {{30, 50, 26}, {30, 0, 29}, {2, 99, 1}, {1, 99, 1}, {3, 99, 1}};
    for (const Case& c : cases) {
        Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
        ProjectileWeapon* gun = GiveGun(s, 7, c.rounds);
        Command jam = Make(CommandType::WeaponJams);
        jam.rounds = c.draw;
        Exec(s, jam);
        EXPECT_EQ(gun->RoundsLoaded(), c.left) << c.rounds << " rounds, draw " << int(c.draw);
        EXPECT_TRUE(gun->IsJammed());
    }
}

TEST_F(SoldierActionsTest, LoadTakesTheFirstFittingClipAndUnjamClears) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    ProjectileWeapon* gun = GiveGun(s, 7, 0);
    // A clip of another type is put first among his things, so taking simply the first clip would
    // fail the test.
    AmmunitionClip* wrong = Enter(new AmmunitionClip(8));
    wrong->MoveToContainer(s);
    AmmunitionClip* first = Enter(new AmmunitionClip(7));
    first->MoveToContainer(s);
    AmmunitionClip* second = Enter(new AmmunitionClip(7));
    second->MoveToContainer(s);
    // The id must be read before loading. The handler deletes the old clip, and afterwards only
    // the empty slot in objectTable can be checked, not the clip itself.
    const u16 oldId = gun->clip->GetId();
    Exec(s, Make(CommandType::LoadWeapon));
    EXPECT_EQ(gun->clip, first);
    EXPECT_EQ(scenario->objectTable[oldId], nullptr) << "the old clip is deleted";
    EXPECT_TRUE(s->contents.Contains(second));
    gun->Jam();
    Exec(s, Make(CommandType::UnjamWeapon));
    EXPECT_FALSE(gun->IsJammed());
}

TEST_F(SoldierActionsTest, ReadyWeaponTakesOnlyACarriedWeapon) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    Soldier* other = Add(6, 5, 0, &scenario->usObjectsList, 2);
    ExplosiveWeapon* grenade = GiveExplosive(s, 31);
    // This gun exists and has a valid id but is carried by the other soldier. Looking the id up is
    // therefore not enough: the handler must also check who holds the weapon.
    ProjectileWeapon* foreign = GiveGun(other, 7);
    Command ready = Make(CommandType::ReadyWeapon);
    ready.SetTargetId(grenade->GetId());
    Exec(s, ready);
    EXPECT_EQ(s->weaponInHand, grenade);
    ready.SetTargetId(foreign->GetId());
    Exec(s, ready);
    EXPECT_EQ(s->weaponInHand, grenade);
    ready.SetTargetId(9999);
    Exec(s, ready);
    EXPECT_EQ(s->weaponInHand, grenade);
}

TEST_F(SoldierActionsTest, ExplosionIsPlacedByTypeAndUsesUpTheExplosive) {
    Gef frames[7];
    host.effectFrames = frames;
    // The expected map position is the cell times 32, less an offset that depends on the type. For
    // type 31 it is 32 across and 44 up: cell (4, 6) gives 128 - 32 = 96 and 192 - 44 = 148. Type
    // 33 is raised by 32 only. At cell (0, 0) the results are negative and are kept so.
    struct Case {
        i32 type;
        u8 x, y;
        i32 px, py;
    } cases[] = {{31, 0, 0, -32, -44}, {33, 0, 0, -32, -32}, {31, 4, 6, 96, 148}};
    for (const Case& c : cases) {
        Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
        ExplosiveWeapon* e = GiveExplosive(s, c.type);
        // Kept because the explosive is deleted by the command, after which its pointer must not
        // be used.
        const u16 id = e->GetId();
        s->SetWeaponInHand(e);
        // Effects of earlier rows stay in the host's list, so each row checks for one more and
        // looks at the last.
        const size_t before = host.effects.size();
        Exec(s, Make(CommandType::EffectAnimation, 0, c.x, c.y));
        ASSERT_EQ(host.effects.size(), before + 1);
        EXPECT_EQ(host.effects.back()->mapX, c.px);
        EXPECT_EQ(host.effects.back()->mapY, c.py);
        EXPECT_EQ(s->weaponInHand, nullptr);
        EXPECT_EQ(scenario->objectTable[id], nullptr);
        EXPECT_EQ(host.sounds.back(), std::make_pair(static_cast<i32>(HostSound::Blast), c.type));
    }
    // A bazooka's hit keeps the bazooka and sounds its own sample.
    Soldier* s = Add(8, 8, 0, &scenario->usObjectsList, 2);
    ProjectileWeapon* bazooka = GiveGun(s, 27);
    Exec(s, Make(CommandType::EffectAnimation, 0, 3, 3));
    EXPECT_EQ(s->weaponInHand, bazooka);
    EXPECT_EQ(host.sounds.back(), std::make_pair(static_cast<i32>(HostSound::Blast), 27));
}

TEST_F(SoldierActionsTest, SmokeAtTheMapEdgeStartsOnTheTargetCell) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    s->SetWeaponInHand(GiveExplosive(s, 35));
    Exec(s, Make(CommandType::EffectAnimation, 0, 0, 3));
    ASSERT_EQ(scenario->smokeSet.Count(), 1u);
    Smoke* smoke = scenario->smokeSet[0];
    // Smoke normally starts one cell up and to the left of its target, as the second throw shows:
    // (4, 3) gives (3, 2). In column 0 that would be column -1, so the shift is dropped in both
    // directions and row 3 stays row 3.
    EXPECT_EQ(smoke->GetTileX(), 0);
    EXPECT_EQ(smoke->GetTileY(), 3);
    EXPECT_EQ(smoke->GetTileZ(), 2);
    EXPECT_TRUE(scenario->activeObjectsList.Contains(smoke));
    // The sound's number here is 38, not the explosive's own type 35 as with the blasts of types
    // 31 and 33.
    EXPECT_EQ(host.sounds.back(), std::make_pair(static_cast<i32>(HostSound::Blast), 38));
    s->SetWeaponInHand(GiveExplosive(s, 35));
    Exec(s, Make(CommandType::EffectAnimation, 0, 4, 3));
    ASSERT_EQ(scenario->smokeSet.Count(), 2u);
    EXPECT_EQ(scenario->smokeSet[1]->GetTileX(), 3);
    EXPECT_EQ(scenario->smokeSet[1]->GetTileY(), 2);
}

TEST_F(SoldierActionsTest, ShotSoundsAndEffectByWeaponKind) {
    // The bazooka, type 27, sounds its shot like the others but adds no shot effect.
    struct Case {
        i32 type;
        int shotEffects;
    } cases[] = {{0, 1}, {11, 1}, {7, 1}, {23, 1}, {27, 0}};
    for (const Case& c : cases) {
        host.sounds.clear();
        host.shotEffects = 0;
        // Crouched, because type 23 is a machine gun and has no animation for firing while
        // standing; a standing soldier would end the action before the shot.
        Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 0);
        GiveGun(s, c.type, 10);
        Command fire = Make(CommandType::SnapShot, 2, 9, 5);
        fire.rounds = 1;
        Exec(s, fire);
        RunToIdle(s);
        int shots = 0;
        for (const auto& snd : host.sounds) {
            shots += snd.first == static_cast<i32>(HostSound::Shot) && snd.second == c.type;
        }
        EXPECT_EQ(shots, 1) << "type " << c.type;
        EXPECT_EQ(host.shotEffects, c.shotEffects) << "type " << c.type;
    }
}

// A medic shot down before his carried-over first aid is done: the nested post that ends the
// patient's treatment does not disturb the hit he is handling.
TEST_F(SoldierActionsTest, MedicShotDownEndsHisPatientsTreatment) {
    Soldier* medic = Add(5, 5, 0, &scenario->usObjectsList, 2);
    Soldier* patient = Add(6, 5, 0, &scenario->usObjectsList, 1);
    // First aid names its patient by character number, not by object id. The carried command below
    // therefore targets 12.
    patient->characterNumber = 12;
    patient->damage = std::make_unique<Damage>();
    patient->damage->woundMarks[1] = 1;
    patient->status |= LivingStatus::kUnderFirstAid;
    auto* carried = new Command(Make(CommandType::FirstAid));
    carried->SetTargetId(12);
    medic->SetCarryOverCommand(carried);
    Command hit = Make(CommandType::ShotIncap, 2);
    // Sent and not executed directly, so that the hit and the end of treatment posted from inside
    // its handler both go through the same function. The facing of 6 afterwards shows that the
    // hit's direction 2 survived the nested post.
    SendCommandForObject(&hit, medic);
    EXPECT_TRUE(medic->IsOutOfAction());
    EXPECT_EQ(medic->facing, 6);
    EXPECT_EQ(medic->GetCarryOverCommand(), nullptr);
    patient->Update(); // the queued end of the treatment
    EXPECT_FALSE(patient->status & LivingStatus::kUnderFirstAid);
    // A fresh wound is marked 1 and a treated one 2. Ending the treatment early clears the
    // patient's flag but must not count as care given.
    EXPECT_EQ(patient->damage->woundMarks[1], 1) << "untreated";
    EXPECT_EQ(CountSent(CommandType::EndTreatment), 1);
}

// ---- hits and casualties ---------------------------------------------------------------------

TEST_F(SoldierActionsTest, TakeDamageMarksTheWoundAndTheCampaignFlagAboveFifteen) {
    saveGame = new Campaign();
    saveGame->soldiers[0].characterNumber = 7;
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    s->characterNumber = 7;
    s->damage = std::make_unique<Damage>();
    // Health starts at 1000: 15 leaves 985 without the flag, and 16 more leaves 969 with it. The
    // negative row changes neither.
    struct Case {
        u8 location;
        i16 amount;
        u16 health;
        i8 flag;
    } cases[] = {{3, 15, 985, 0}, {48, 16, 969, 1}, {4, -20, 969, 1}};
    for (const Case& c : cases) {
        Command hit = Make(CommandType::TakeDamage);
        hit.x = c.location;
        // The amount is split into two bytes, the low one in y and the high one in facing. So -20,
        // or 0xFFEC, travels as 0xEC and 0xFF. Facing is no direction here and may exceed 7.
        hit.y = static_cast<u8>(c.amount & 0xFF);
        hit.facing = static_cast<u8>((static_cast<u16>(c.amount) >> 8) & 0xFF);
        Exec(s, hit);
        EXPECT_EQ(s->damage->health, c.health);
        EXPECT_EQ(saveGame->soldiers[0].woundedFlag, c.flag);
    }
    EXPECT_EQ(s->damage->woundMarks[3], 1);
    EXPECT_EQ(s->damage->woundMarks[4], 0) << "negative damage is refused";
    // Health is signed and stops at the 16-bit floor.
    s->damage->health = static_cast<u16>(-30000);
    Command hit = Make(CommandType::TakeDamage);
    hit.y = 0x10; // 10000
    hit.facing = 0x27;
    Exec(s, hit);
    EXPECT_EQ(static_cast<i16>(s->damage->health), -32768);
}

TEST_F(SoldierActionsTest, StandingSoldierShotOutOfActionFallsFacesAwayAndEndsHisTurn) {
    saveGame = new Campaign();
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    s->playerControlled = 1;
    s->facing = 0;
    currentPlayer = s;
    scenario->turnQueue.Insert(s);
    Command hit = Make(CommandType::ShotIncap, 2);
    Exec(s, hit);
    Exec(s, hit); // the second hit of the burst finds him out of action
    EXPECT_TRUE(s->IsOutOfAction());
    // Out of action but alive, he moves from his side's list to the objects on the map, yet
    // remains among the living and in the turn order. The second hit must repeat none of this, so
    // the casualty count stays at 1.
    EXPECT_FALSE(scenario->usObjectsList.Contains(s));
    EXPECT_TRUE(scenario->tmapObjectsList.Contains(s));
    EXPECT_TRUE(scenario->livingObjectsList.Contains(s));
    EXPECT_EQ(scenario->turnQueue.Count(), 1u);
    EXPECT_EQ(saveGame->events.playerCasualties, 1);
    // He falls facing away from the hit's direction, four steps round the compass: 2 + 4 = 6. At
    // the end of the fall he is turned by another four, which gives 2 again.
    EXPECT_EQ(s->facing, 6);
    EXPECT_EQ(s->actionState, &Soldier::StateFallThenLie);
    RunToIdle(s);
    EXPECT_EQ(s->facing, 2) << "turned around at the end";
    EXPECT_EQ(s->GetTileZ(), 0);
    EXPECT_EQ(host.turnsEnded, 1);
}

TEST_F(SoldierActionsTest, GermanKilledCountsSecondAndLeavesTheTurnOrder) {
    saveGame = new Campaign();
    Soldier* s = Add(5, 5, 1, &scenario->germanObjectsList, 1);
    scenario->turnQueue.Insert(s);
    Exec(s, Make(CommandType::BlastKilled, 4));
    EXPECT_EQ(s->actionState, &Soldier::StateProneHitRollDie);
    RunToIdle(s);
    EXPECT_TRUE(s->status & LivingStatus::kDead);
    // Unlike a man merely out of action, a dead one also leaves the living objects and the turn
    // order.
    EXPECT_FALSE(scenario->livingObjectsList.Contains(s));
    EXPECT_EQ(scenario->turnQueue.Count(), 0u);
    EXPECT_EQ(saveGame->events.germanCasualties, 1);
    EXPECT_EQ(saveGame->events.playerCasualties, 0);
    EXPECT_EQ(s->GetContainer(), At(5, 5)) << "no slide when prone";
}

TEST_F(SoldierActionsTest, BlastThrowsBackIntoAPassableCellOnly) {
    struct Case {
        bool wallBehind;
        Soldier::ActionState state;
        i32 endX;
    } cases[] = {{false, &Soldier::StateKnockBackRoll, 6}, {true, &Soldier::StateKnockDownRoll, 5}};
    for (const Case& c : cases) {
        // The ground has to be set before the blast, since the handler chooses between the two
        // states at that moment by whether the cell behind can be entered. Direction 2 throws him
        // from column 5 to 6; a wall there keeps him in 5.
        SetGround(6, 5, c.wallBehind ? kWall : kOpen);
        Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 0);
        Exec(s, Make(CommandType::Wounded, 2)); // blast from the west
        EXPECT_EQ(s->actionState, c.state);
        RunToIdle(s);
        EXPECT_EQ(s->GetContainer(), At(c.endX, 5));
        EXPECT_EQ(s->GetPixelX(), c.endX * 32);
        EXPECT_FALSE(s->IsOutOfAction());
        EXPECT_EQ(s->posture, 1);
        // Takes him off the map, so that the next round finds cells (5, 5) and (6, 5) free of him.
        s->MoveToContainer(nullptr);
    }
}

TEST_F(SoldierActionsTest, AnAnimationTheClassLacksEndsTheActionAtOnce) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    GiveGun(s, 23, 50); // a machine gun: no firing standing
    ASSERT_EQ(s->weaponClass, 4);
    Command fire = Make(CommandType::SnapShot, 2, 9, 5);
    fire.rounds = 5;
    Exec(s, fire);
    // The low limit makes a stuck action show as 10 updates, which fails the bound of 4.
    EXPECT_LE(RunToIdle(s, 10), 4);
    EXPECT_EQ(s->actionState, nullptr);
}

TEST_F(SoldierActionsTest, DiesOfWoundsLeavesTheTurnOrderAndLiesOnTheGroundOnce) {
    saveGame = new Campaign();
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    s->playerControlled = 1;
    scenario->turnQueue.Insert(s);
    Exec(s, Make(CommandType::Incapacitated));
    EXPECT_TRUE(s->IsOutOfAction());
    EXPECT_TRUE(scenario->livingObjectsList.Contains(s));
    RunToIdle(s);
    // By now he has been counted as a casualty and put among the objects on the map. Dying must
    // add only what is new: the dead status and his removal from the living objects and the turn
    // order.
    Exec(s, Make(CommandType::DiesOfWounds));
    RunToIdle(s);
    EXPECT_TRUE(s->status & LivingStatus::kDead);
    EXPECT_FALSE(scenario->livingObjectsList.Contains(s));
    EXPECT_EQ(scenario->turnQueue.Count(), 0u);
    int onGround = 0;
    // Counted by hand, because Contains would give the same answer for one entry and for two.
    for (Object* o : scenario->tmapObjectsList) {
        onGround += o == s;
    }
    EXPECT_EQ(onGround, 1);
    EXPECT_EQ(saveGame->events.playerCasualties, 1) << "dying of wounds is not counted again";
    EXPECT_EQ(s->GetTileZ(), 0);
}

// ---- morale ---------------------------------------------------------------------------------

TEST_F(SoldierActionsTest, MoraleIsKeptWithinZeroAndHundred) {
    // Each row is the starting morale, the change and the result. 95 + 10 stops at 100, and 3 - 10
    // stops at 0.
    const i16 cases[][3] = {{95, 10, 100}, {3, -10, 0}, {50, -5, 45}};
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    for (const auto& c : cases) {
        s->attributes.morale = c[0];
        Command m = Make(CommandType::Morale);
        // The change is signed but travels in the unsigned target field, so -10 is sent as 65526.
        // The handler has to read it back as signed, or a loss would become a large gain.
        m.SetTargetId(static_cast<u16>(c[1]));
        Exec(s, m);
        EXPECT_EQ(s->attributes.morale, c[2]);
    }
}

TEST_F(SoldierActionsTest, PinnedProneCurrentUnitEndsHisTurnAtOnce) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 1);
    currentPlayer = s;
    Exec(s, Make(CommandType::Pinned));
    EXPECT_TRUE(s->status & LivingStatus::kPinned);
    // Already prone, he has no dive to the ground to play, so the turn ends inside the command.
    // The status stays until StartThink clears it.
    EXPECT_EQ(s->actionState, nullptr);
    EXPECT_EQ(host.turnsEnded, 1);
    Exec(s, Make(CommandType::StartThink));
    EXPECT_FALSE(s->status & LivingStatus::kPinned);
}

TEST_F(SoldierActionsTest, FleeDoesNotOverrideHoldButHoldOverridesFlee) {
    Soldier* a = Add(5, 5, 1, &scenario->germanObjectsList, 2);
    a->thinkRoutine = &AI::ThinkHold;
    Exec(a, Make(CommandType::Flee));
    EXPECT_TRUE(a->IsHolding());
    Soldier* b = Add(6, 5, 1, &scenario->germanObjectsList, 2);
    b->thinkRoutine = &AI::ThinkFlee;
    Exec(b, Make(CommandType::Hold));
    EXPECT_TRUE(b->IsHolding());
    // A soldier who holds cannot be pinned either: the command leaves his status alone.
    Exec(b, Make(CommandType::Pinned));
    EXPECT_FALSE(b->status & LivingStatus::kPinned);
}

TEST_F(SoldierActionsTest, SurrenderLeavesTheSidesButNotTheTurnOrder) {
    Soldier* s = Add(5, 5, 1, &scenario->germanObjectsList, 0);
    Exec(s, Make(CommandType::Surrender));
    EXPECT_TRUE(s->status & LivingStatus::kSurrendered);
    // He starts crouched and is standing as soon as the command returns; RunToIdle then plays out
    // what remains.
    EXPECT_EQ(s->posture, 2);
    EXPECT_FALSE(scenario->germanObjectsList.Contains(s));
    EXPECT_TRUE(scenario->livingObjectsList.Contains(s));
    RunToIdle(s);
    EXPECT_EQ(s->actionState, nullptr);
}

// A casualty or a prisoner nobody of the company has seen joins the objects not yet seen, so a
// look-around can show him later; one in sight does not.
TEST_F(SoldierActionsTest, AnUnseenCasualtyOrPrisonerJoinsTheUnseenObjects) {
    saveGame = new Campaign();
    const CommandType kinds[] = {CommandType::ShotKilled, CommandType::ShotIncap,
                                 CommandType::BlastKilled, CommandType::Surrender};
    i32 x = 2;
    for (CommandType kind : kinds) {
        for (u8 seen = 0; seen < 2; ++seen) {
            Soldier* s = Add(x, 5, 1, &scenario->germanObjectsList, 2);
            // The next soldier stands two columns further on, so no two of the eight share a cell.
            x += 2;
            s->SetVisible(seen);
            Exec(s, Make(kind, 2));
            EXPECT_FALSE(scenario->germanObjectsList.Contains(s));
            EXPECT_TRUE(scenario->tmapObjectsList.Contains(s));
            // Leaving the side's list and joining the map's objects happens in both cases. Only
            // the list of hidden objects depends on whether he was visible when the command ran.
            EXPECT_EQ(scenario->hiddenObjectsList.Contains(s), !seen)
                << static_cast<i32>(kind) << " seen " << static_cast<i32>(seen);
        }
    }
}

// ---- first aid, spotting, waiting -------------------------------------------------------------

TEST_F(SoldierActionsTest, FirstAidAgesThePatientsWoundsAndEndsTreatment) {
    Soldier* medic = Add(5, 5, 0, &scenario->usObjectsList, 2);
    Soldier* patient = Add(6, 5, 0, &scenario->usObjectsList, 2);
    patient->characterNumber = 12;
    patient->damage = std::make_unique<Damage>();
    patient->damage->woundMarks[2] = 1;
    Exec(patient, Make(CommandType::BeginTreatment));
    EXPECT_TRUE(patient->status & LivingStatus::kUnderFirstAid);
    Command aid = Make(CommandType::FirstAid);
    // No soldier has character number 13, so the command must find nobody and leave the wound mark
    // at 1.
    aid.SetTargetId(13); // nobody
    Exec(medic, aid);
    EXPECT_EQ(patient->damage->woundMarks[2], 1);
    aid.SetTargetId(12);
    Exec(medic, aid);
    EXPECT_EQ(patient->damage->woundMarks[2], 2);
    // First aid both moves the mark from 1 to 2 and ends the treatment that BeginTreatment opened.
    // Here the flag is gone as soon as the medic's command returns, with no update of the patient.
    EXPECT_FALSE(patient->status & LivingStatus::kUnderFirstAid);
}

TEST_F(SoldierActionsTest, UnspotKeepsTheSideContactWhileAComradeStillSees) {
    Soldier* a = Add(5, 5, 0, &scenario->usObjectsList, 2);
    Soldier* b = Add(6, 5, 0, &scenario->usObjectsList, 2);
    Soldier* enemy = Add(12, 5, 1, &scenario->germanObjectsList, 2);
    Command spot = Make(CommandType::Spot);
    spot.SetTargetId(enemy->GetId());
    Exec(a, spot);
    Exec(b, spot);
    EXPECT_TRUE(scenario->usAI->spotted.Contains(enemy));
    Command unspot = Make(CommandType::Unspot);
    unspot.SetTargetId(enemy->GetId());
    // The side's set is shared by its soldiers, so dropping a contact there needs a look at what
    // the others still see. The enemy leaves it only when the second soldier has lost him too.
    Exec(a, unspot);
    EXPECT_FALSE(a->spottedSet.Contains(enemy));
    EXPECT_TRUE(scenario->usAI->spotted.Contains(enemy));
    Exec(b, unspot);
    EXPECT_FALSE(scenario->usAI->spotted.Contains(enemy));
}

TEST_F(SoldierActionsTest, SpotOfACowOrANonLivingObjectAddsNothing) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    Cow* cow = Enter(new Cow(158, 1, 1));
    PutOn(cow, 8, 8);
    ExplosiveWeapon* thing = GiveExplosive(s, 31);
    // Four ids that must add nothing: a living object that is no soldier, an object that is not
    // living, and two numbers outside the object table.
    for (u16 id : {cow->GetId(), thing->GetId(), u16{10000}, u16{65535}}) {
        Command spot = Make(CommandType::Spot);
        spot.SetTargetId(id);
        Exec(s, spot);
    }
    EXPECT_TRUE(s->spottedSet.IsEmpty());
    EXPECT_TRUE(scenario->usAI->spotted.IsEmpty());
}

TEST_F(SoldierActionsTest, UnspotOfAnIdOutsideTheTableIsLoggedAndDropsNobody) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    Soldier* enemy = Add(12, 5, 1, &scenario->germanObjectsList, 2);
    Command spot = Make(CommandType::Spot);
    spot.SetTargetId(enemy->GetId());
    Exec(s, spot);
    // The spotted enemy is there to show that a bad id drops nobody by accident, neither from the
    // soldier's own set nor from his side's.
    for (u16 id : {u16{10000}, u16{65535}}) {
        Command unspot = Make(CommandType::Unspot);
        unspot.SetTargetId(id);
        Exec(s, unspot);
    }
    EXPECT_TRUE(s->spottedSet.Contains(enemy));
    EXPECT_TRUE(scenario->usAI->spotted.Contains(enemy));
    EXPECT_NE(TempDir::Read("eventlog.txt").find("Unspot command received for no object."),
              std::string::npos);
}

TEST_F(SoldierActionsTest, WaitHoldsTheNextQueuedCommandForItsDelayPlusOne) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    Command wait = Make(CommandType::Wait);
    wait.waitTicks = 27;
    s->commandQueue.Push(wait);
    s->commandQueue.Push(Make(CommandType::Crouch));
    s->Update(); // the wait starts
    int updates = 0;
    while (s->posture == 2 && updates < 100) {
        s->Update();
        ++updates;
    }
    // Counted from the update after the one that started the wait: 27 + 1 = 28 updates pass with
    // nothing done, and the crouch runs in the 29th.
    EXPECT_EQ(updates, 29);
}

TEST_F(SoldierActionsTest, InventoryQueries) {
    Soldier* s = Add(5, 5, 0, &scenario->usObjectsList, 2);
    EXPECT_FALSE(s->HasMedicalKit());
    EXPECT_FALSE(s->HasKnife());
    // The same item is given twice, so the queries must cope with duplicates. Items 0 and 1
    // together satisfy the first two queries, and the map stays absent.
    GiveItem(s, 0);
    GiveItem(s, 0);
    GiveItem(s, 1);
    EXPECT_TRUE(s->HasMedicalKit());
    EXPECT_TRUE(s->HasKnife());
    EXPECT_FALSE(s->HasMap());
}

} // namespace
