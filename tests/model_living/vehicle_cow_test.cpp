// Tanks and cows: turning, driving a cell, the main gun's flash, destruction, the records and
// what they refuse; the cow's draws, its carcass, its step, the edge of the map, its trap and
// who sees it.
#include "living_fixture.h"

#include "base/bytes.h"
#include "model/objects/traps.h"

using namespace livingtest;

namespace {

// Tanks and cows are placed on the map by hand, given orders through ExecuteCommand and updated
// until their action state ends. The tests then check position, facings, lists and the sounds and
// effects noted by the fixture's host. CowTest builds on VehicleTest to reuse Order and RunToIdle.
// Record tests save a unit, change bytes at fixed offsets and expect the load to be refused. The
// current player and the host's flash pictures are plain pointers to a test's own objects, so
// tests set them back to null when done.
class VehicleTest : public LivingWorld {
protected:
    // The given cell is the corner with the lowest coordinates of a 3 by 3 footprint. Type 1 has
    // one sprite group and the other types two, where group 1 is the turret. Type 0 joins the
    // French list and the others the German one. The tank gets its packs, facings and cell before
    // SetupSprite is called.
    Vehicle* AddTank(i16 type, i32 x, i32 y, u8 facing = 0) {
        Vehicle* v = Enter(new Vehicle(type, 3, 3));
        v->groupCount = type == 1 ? 1 : 2;
        v->groups[0].pack = v->groups[1].pack = &scenario->vehiclePack;
        v->groupFacing[0] = v->groupFacing[1] = facing;
        v->SetTileX(static_cast<i8>(x));
        v->SetTileY(static_cast<i8>(y));
        v->SetTileZ(1);
        v->MoveToContainer(At(x, y));
        v->SetupSprite();
        scenario->livingObjectsList.Add(v);
        (type == 0 ? scenario->frenchObjectsList : scenario->germanObjectsList).Append(v);
        return v;
    }
    // Orders are built unqueued, to be handed straight to ExecuteCommand; the test of the queue
    // sets the flag itself.
    static Command Order(CommandType type, u8 facing = 0) {
        Command c;
        c.SetType(type);
        c.SetDirection(facing);
        c.SetQueued(0);
        return c;
    }
    // Runs the action state until it ends; the number of updates.
    template <class T> int RunToIdle(T* unit, int limit = 2000) {
        int n = 0;
        // The limit keeps a state that does not end from hanging the run; the checks after the
        // call then have to catch it.
        while (unit->actionState && n < limit) {
            unit->Update();
            ++n;
        }
        return n;
    }
};

TEST_F(VehicleTest, FootprintCoversItsCellsAndMovesWithIt) {
    Vehicle* v = AddTank(2, 4, 4);
    for (i32 dx = 0; dx < 3; ++dx) {
        for (i32 dy = 0; dy < 3; ++dy) {
            EXPECT_TRUE(At(4 + dx, 4 + dy)->contents.Contains(v));
        }
    }
    // With a width of 3 the centre lies one cell in from the corner on both axes.
    EXPECT_EQ(v->CentreCell(), At(5, 5));
    v->MoveToContainer(At(kWidth - 2, 1)); // partly off the map: those cells are skipped
    EXPECT_FALSE(At(4, 4)->contents.Contains(v));
    // From column kWidth - 2 the footprint still covers kWidth - 1, and its third column falls off
    // the map. The container stays the corner cell.
    EXPECT_TRUE(At(kWidth - 1, 2)->contents.Contains(v));
    EXPECT_EQ(v->GetContainer(), At(kWidth - 2, 1));
    v->MoveToContainer(nullptr);
    EXPECT_FALSE(At(kWidth - 1, 2)->contents.Contains(v));
    EXPECT_EQ(v->GetContainer(), nullptr);
}

TEST_F(VehicleTest, TurnsClockwiseThroughNorthAndIgnoresATurnToItsFacing) {
    Vehicle* v = AddTank(2, 4, 4, 7);
    Command same = Order(CommandType::Crawl, 7);
    // A turn to the facing it already has must not start an action state, which would otherwise
    // keep the tank busy for nothing.
    v->ExecuteCommand(&same);
    EXPECT_EQ(v->actionState, nullptr);
    Command turn = Order(CommandType::Crawl, 1);
    v->ExecuteCommand(&turn);
    ASSERT_NE(v->actionState, nullptr);
    std::vector<u8> seen;
    int updates = 0;
    while (v->actionState && updates < 500) {
        const u8 before = v->groupFacing[0];
        v->Update();
        // Only changes are noted, so the test does not depend on how many updates one step of the
        // turn takes. From 7 to 1 the way leads through 0.
        if (v->groupFacing[0] != before) {
            seen.push_back(v->groupFacing[0]);
        }
        ++updates;
    }
    EXPECT_EQ(seen, (std::vector<u8>{0, 1}));
    EXPECT_EQ(v->groupFacing[1], 1); // the turret turned along
    EXPECT_EQ(v->groupActive[0] + v->groupActive[1], 0);
    // Facings run from 0 to 7. A direction of 9 is dropped without touching the target facing,
    // which stays at 1.
    Command bad = Order(CommandType::Crawl, 9);
    v->ExecuteCommand(&bad);
    EXPECT_EQ(v->actionState, nullptr);
    EXPECT_EQ(v->targetFacing, 1);
}

// Going from 2 to 0 takes two steps counter-clockwise against six clockwise. The shot turns group
// 1 alone, and the hull in group 0 keeps facing 2.
TEST_F(VehicleTest, ATurretTurnsCounterClockwiseAlone) {
    Vehicle* v = AddTank(2, 4, 4, 2);
    Command aim = Order(CommandType::AimedShot, 0);
    v->ExecuteCommand(&aim);
    RunToIdle(v);
    EXPECT_EQ(v->groupFacing[1], 0);
    EXPECT_EQ(v->groupFacing[0], 2);
}

TEST_F(VehicleTest, DrivingOneCellMoves32Pixels) {
    Vehicle* v = AddTank(2, 4, 4, 2);
    const i32 x0 = v->GetPixelX();
    Command drive = Order(CommandType::Walk, 2);
    v->ExecuteCommand(&drive);
    RunToIdle(v);
    EXPECT_EQ(v->GetPixelX() - x0, 32);
    EXPECT_EQ(v->GetTileX(), 5);
    EXPECT_EQ(v->GetContainer(), At(5, 4));
    EXPECT_FALSE(At(4, 4)->contents.Contains(v));
    // From corner 5, 4 the footprint covers columns 5 to 7 and rows 4 to 6, so cell 7, 6 is newly
    // covered while 4, 4 is left.
    EXPECT_TRUE(At(7, 6)->contents.Contains(v));
}

TEST_F(VehicleTest, MainGunFlashSitsByTheTurretFacingAndBlastCellsChange) {
    Gef flashes[8];
    std::vector<databuild::Canvas8> frames(4, databuild::Canvas8(8, 8, 9));
    TempDir::Write("flash.gef", testutil::AsString(databuild::BuildGef(frames)));
    // The eight pictures come from one file, so this test checks where the flash sits and not
    // which picture is shown.
    for (Gef& g : flashes) {
        ASSERT_EQ(g.Load("flash.gef"), 0);
    }
    host.flashFrames = flashes;
    Vehicle* v = AddTank(2, 6, 5, 2);
    // A blast cell is put in beforehand, so the empty list after the shot shows that firing took
    // it out.
    scenario->blastCells.Push(At(10, 10));
    Command fire = Order(CommandType::ThrowGrenade);
    v->ExecuteCommand(&fire);
    ASSERT_EQ(host.effects.size(), 1u);
    // For a tank at 6, 5 with its turret facing 2 this is 192 - 32 + 96 = 256 across, and the next
    // line gives 160 - 32 + 32 = 160 down.
    EXPECT_EQ(host.effects[0]->mapX, 6 * 32 - 32 + 96);
    EXPECT_EQ(host.effects[0]->mapY, 5 * 32 - 32 + 32);
    EXPECT_TRUE(scenario->blastCells.IsEmpty());
    EXPECT_EQ(host.sounds.back(), std::make_pair(static_cast<i32>(HostSound::Blast), 39));
    // Firing the main gun animates the turret group and leaves the hull still.
    EXPECT_EQ(v->groupActive[1], 1);
    EXPECT_EQ(v->groupActive[0], 0);
    RunToIdle(v);
    EXPECT_EQ(scenario->finishedObjects.Count(), 1u); // not the current player
    // The pictures are local to this test, so the host's pointer to them is dropped while they
    // still exist.
    host.flashFrames = nullptr;
    Command mg = Order(CommandType::SnapShot);
    v->ExecuteCommand(&mg);
    EXPECT_EQ(host.shotEffects, 1);
    EXPECT_EQ(host.sounds.back(), std::make_pair(static_cast<i32>(HostSound::Shot), 24));
}

TEST_F(VehicleTest, ADestroyedTankLeavesTheSidesAndShowsItsWreck) {
    Vehicle* v = AddTank(2, 4, 4, 3);
    scenario->turnQueue.Insert(v);
    Soldier* a = AddSoldier(12, 12, 0, &scenario->usObjectsList);
    // Soldier and tank see each other, and the German AI has the soldier on its list because of
    // it. The tank stays on as a wreck, so these links have to be cut explicitly when it is
    // destroyed.
    a->spottedSet.Add(v);
    v->spottedSet.Add(a);
    v->ai = scenario->germanAI;
    scenario->germanAI->spotted.Add(a);
    // Being the current player, the tank must also end its turn, or play would wait for a wreck.
    currentPlayer = v;
    Command boom = Order(CommandType::VehicleDestroyed);
    v->ExecuteCommand(&boom);
    EXPECT_FALSE(scenario->livingObjectsList.Contains(v));
    EXPECT_TRUE(scenario->turnQueue.IsEmpty());
    EXPECT_FALSE(scenario->germanObjectsList.Contains(v));
    // The wreck moves to this list, so it is still on the map without counting as a living unit.
    EXPECT_TRUE(scenario->tmapObjectsList.Contains(v));
    EXPECT_TRUE(v->spottedSet.IsEmpty());
    EXPECT_FALSE(a->spottedSet.Contains(v));
    EXPECT_FALSE(scenario->germanAI->spotted.Contains(a));
    EXPECT_EQ(v->ai, nullptr);
    EXPECT_EQ(v->status & 3, 3);
    EXPECT_EQ(host.turnsEnded, 1);
    Gef wreck;
    // The entry is type * 8 + group * 4 + sequence, here 16 + 0 + 3 = 19. The still shown is the
    // first frame of facing 3.
    ASSERT_EQ(wreck.LoadFromPack(scenario->vehiclePack, 2 * 8 + 0 * 4 + 3), 0);
    EXPECT_EQ(StillBytes(v->groups[0].frames), FrameBytes(wreck, 3 * (wreck.GetFrameCount() / 8)));
    currentPlayer = nullptr;
}

TEST_F(VehicleTest, RecordRoundTripAndRefusals) {
    Vehicle* v = AddTank(1, 4, 4, 5);
    v->waitDelay = 9;
    v->targetFacing = 6;
    ByteWriter w;
    ASSERT_TRUE(v->Save(w));
    ASSERT_EQ(w.Buffer().size(), 119u + Vehicle::kExtraRecordSize);
    const std::vector<u8> good = w.Buffer();
    // The vehicle's own part starts at 119 with the width as 32 bits. The type follows at 127, the
    // wait delay at 129, the two group facings at 130 and 131 and the target facing at 132.
    EXPECT_EQ(LoadU32(&good[119]), 3u);
    EXPECT_EQ(LoadU16(&good[127]), 1);
    EXPECT_EQ(good[129], 9);
    EXPECT_EQ(good[130], 5);
    EXPECT_EQ(good[132], 6);
    Vehicle copy;
    ByteReader r(good);
    ASSERT_TRUE(copy.Load(r));
    EXPECT_EQ(copy.vehicleType, 1);
    EXPECT_EQ(copy.width, 3);
    EXPECT_EQ(copy.groupFacing[0], 5);
    struct Case {
        size_t at;
        u8 value;
    };
    // One byte at a time is put out of range: widths 0 and 4, a zero at 123, type 3, and facings
    // past 7. These values index packs and map cells later, so they must be stopped at loading.
    for (const Case& c : {Case{119, 0}, Case{119, 4}, Case{123, 0}, Case{127, 3}, Case{130, 8},
                          Case{131, 8}, Case{132, 9}}) {
        std::vector<u8> b = good;
        b[c.at] = c.value;
        Vehicle bad;
        ByteReader rb(b);
        EXPECT_FALSE(bad.Load(rb)) << "offset " << c.at;
    }
    Vehicle shortOne;
    // One missing byte is enough to refuse the record, since its last field can then not be read
    // in full.
    ByteReader rs(good.data(), good.size() - 1);
    EXPECT_FALSE(shortOne.Load(rs));
}

TEST_F(VehicleTest, TheGunIsMadeOnceAndKeptOutOfTheTable) {
    Vehicle* v = AddTank(0, 4, 4);
    Object* gun = v->weaponInHand;
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(static_cast<Weapon*>(gun)->type, 25);
    // A repeated sprite setup has to keep the existing gun; a new one would change the pointer
    // compared below.
    v->SetupSprite();
    EXPECT_EQ(v->weaponInHand, gun);
    for (Object* o : scenario->objectTable) {
        EXPECT_NE(o, gun);
    }
    EXPECT_FALSE(v->IsGerman());
    EXPECT_EQ(v->attributes.nation, 0);
}

class CowTest : public VehicleTest {
protected:
    // Places a one-cell cow, again with its cell set before the sprite. A dead cow is left out of
    // the living list, so it lies on the map without taking part in the turns.
    Cow* AddCow(i16 type, i32 x, i32 y) {
        Cow* c = Enter(new Cow(type, 1, 1));
        c->groups[0].pack = &scenario->cowPack;
        c->groups[0].animation.SetDelay(3); // as the scenario's creator animates it
        c->SetTileX(static_cast<i8>(x));
        c->SetTileY(static_cast<i8>(y));
        c->SetTileZ(1);
        c->MoveToContainer(At(x, y));
        c->SetupSprite();
        if (type == Cow::kLivingCow) {
            scenario->livingObjectsList.Add(c);
        }
        return c;
    }
};

TEST_F(CowTest, ConstructorDrawsInOrderAndADeadCowShowsItsCarcass) {
    const u32 seed = 31;
    Draws d(seed);
    // The order is part of what is tested: rating 1, then 5, 4 and 2. Three of these share the
    // limit 15, so swapping them would still give valid values but different cows from the same
    // seed.
    const u32 facing = d.Next(8), r1 = d.Next(30), r5 = d.Next(15), r4 = d.Next(15),
              r2 = d.Next(15), morale = d.Next(100);
    Draws::Seed(seed);
    Cow* c = AddCow(Cow::kDeadCow, 5, 5);
    EXPECT_EQ(c->facing, facing);
    EXPECT_EQ(c->attributes.rating1, r1);
    EXPECT_EQ(c->attributes.rating5, r5);
    EXPECT_EQ(c->attributes.rating4, r4);
    EXPECT_EQ(c->attributes.rating2, r2);
    EXPECT_EQ(c->attributes.morale, static_cast<i16>(morale));
    EXPECT_EQ(c->attributes.nation, 2);
    EXPECT_EQ(c->attributes.maxActionPoints, 600);
    EXPECT_EQ(c->status & 3, 3);
    Gef dying;
    ASSERT_EQ(dying.LoadFromPack(scenario->cowPack, 3), 0);
    const u32 n = dying.GetFrameCount() / 8;
    // A carcass is the last dying frame of its facing. With facing 2 and six frames per facing
    // this is 2 * 6 + 5 = 17.
    EXPECT_EQ(StillBytes(c->groups[0].frames), FrameBytes(dying, facing * n + n - 1));
}

TEST_F(CowTest, AStepMoves32PixelsIntoTheNextCellAndSetsOffItsTrap) {
    Cow* c = AddCow(Cow::kLivingCow, 5, 5);
    TrapMarker* trap = Enter(new TrapMarker(0));
    PutOn(trap, 6, 5);
    // The trap is destroyed when it goes off, so its id is taken now to look up the empty table
    // slot later.
    const u16 trapId = trap->GetId();
    bool blasted = false;
    // The lambda captures nothing, so it reaches the local blasted through a static pointer, which
    // can be named without a capture.
    static bool* flag = nullptr;
    flag = &blasted;
    livingRules.explodeWeaponType = [](Cell*, u8) { *flag = true; };
    // The mark is raised beforehand, so finding it at 0 afterwards shows that the step cleared it.
    SetTrapTriggered(1);
    const i32 x0 = c->GetPixelX();
    Command walk = Order(CommandType::Walk, 2);
    c->ExecuteCommand(&walk);
    RunToIdle(c);
    EXPECT_EQ(c->GetPixelX() - x0, 32);
    EXPECT_EQ(c->GetContainer(), At(6, 5));
    EXPECT_TRUE(blasted);
    EXPECT_EQ(IsTrapTriggered(), 0);
    EXPECT_EQ(scenario->objectTable[trapId], nullptr);
    int steps = 0;
    for (const auto& s : host.sounds) {
        steps += s.first == static_cast<i32>(HostSound::Footstep);
    }
    EXPECT_EQ(steps, 8); // every even frame of the sixteen
}

TEST_F(CowTest, ACowAtTheEdgeStaysWithoutSound) {
    Cow* c = AddCow(Cow::kLivingCow, 0, 5);
    // Facing 6 from column 0 points off the map. The order has to end without moving the cow or
    // making a footstep.
    Command walk = Order(CommandType::Walk, 6);
    c->ExecuteCommand(&walk);
    RunToIdle(c);
    EXPECT_EQ(c->GetContainer(), At(0, 5));
    EXPECT_EQ(c->GetPixelX(), 0);
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(CowTest, OnlyAmericansSeeCowsAndCowsDrawNoFire) {
    Cow* c = AddCow(Cow::kLivingCow, 5, 5);
    // The cow starts out hidden and on the hidden list, so both have to change once an American
    // sees it.
    c->SetVisible(0);
    scenario->hiddenObjectsList.Append(c);
    Soldier* g = AddSoldier(6, 5, 1, &scenario->germanObjectsList);
    g->attributes.rating1 = 40;
    EXPECT_FALSE(c->CheckSeenBy(scenario->germanObjectsList, 1, 1, 0));
    EXPECT_FALSE(c->IsVisible());
    Soldier* a = AddSoldier(4, 5, 0, &scenario->usObjectsList); // adjacent: sure to see
    // The call returns false even though the cow has just become visible, so the result must not
    // be read as whether it was seen.
    EXPECT_FALSE(c->CheckSeenBy(scenario->usObjectsList, 1, 1, 0));
    EXPECT_TRUE(c->IsVisible());
    EXPECT_FALSE(scenario->hiddenObjectsList.Contains(c));
    ASSERT_EQ(host.scrolls.size(), 1u);
    EXPECT_EQ(host.scrolls[0], std::make_pair(-5, -1));
    EXPECT_TRUE(Sent().empty());
    (void)a;
}

TEST_F(CowTest, AShotCowDiesOnTheGroundAndLeavesTheTurns) {
    Cow* c = AddCow(Cow::kLivingCow, 5, 5);
    scenario->turnQueue.Insert(c);
    // A think routine is set so that its removal can be seen; a dying cow must not go on making
    // decisions.
    c->thinkRoutine = &AI::ThinkGraze;
    Command killed = Order(CommandType::ShotKilled);
    c->ExecuteCommand(&killed);
    EXPECT_EQ(c->thinkRoutine, nullptr);
    // These checks come before RunToIdle on purpose: the cow leaves the lists when the order
    // arrives and not when its fall has been played.
    EXPECT_FALSE(scenario->livingObjectsList.Contains(c));
    EXPECT_TRUE(scenario->turnQueue.IsEmpty());
    RunToIdle(c);
    // The cow was placed at height 1 and ends at 0, so living units can be drawn over it.
    EXPECT_EQ(c->GetTileZ(), 0);
    EXPECT_EQ(scenario->finishedObjects.Count(), 1u);
    Command scared = Order(CommandType::Wounded);
    Cow* other = AddCow(Cow::kLivingCow, 8, 8);
    other->ExecuteCommand(&scared);
    EXPECT_TRUE(other->IsFleeing());
}

TEST_F(CowTest, RecordRoundTripAndRefusedSizes) {
    Cow* c = AddCow(Cow::kLivingCow, 5, 5);
    c->waitDelay = 4;
    ByteWriter w;
    ASSERT_TRUE(c->Save(w));
    ASSERT_EQ(w.Buffer().size(), 119u + 11u);
    // The copy starts as type 0, so a living cow afterwards can only have come from the record.
    Cow copy(0, 1, 1);
    ByteReader r(w.Buffer());
    ASSERT_TRUE(copy.Load(r));
    EXPECT_EQ(copy.cowType, Cow::kLivingCow);
    EXPECT_EQ(copy.waitDelay, 4);
    // The two size fields sit at the same offsets as a tank's, and 4 is refused in either of them.
    for (size_t at : {size_t{119}, size_t{123}}) {
        std::vector<u8> b = w.Buffer();
        b[at] = 4;
        Cow bad(0, 1, 1);
        ByteReader rb(b);
        EXPECT_FALSE(bad.Load(rb));
    }
}

} // namespace

namespace {

TEST_F(VehicleTest, IdleStepRunsQueuedOrdersThenTheThinkRoutineOnItsOwnTurn) {
    Vehicle* v = AddTank(2, 4, 4, 0);
    v->ai = scenario->germanAI;
    v->thinkRoutine = &AI::ThinkTank;
    v->attributes.actionPoints = 1000;
    Command queued = Order(CommandType::Wait);
    queued.waitTicks = 2;
    queued.SetApCost(300);
    queued.SetQueued(1);
    // The order goes through HandleCommand with its queued flag set, so it waits for the next idle
    // Update instead of starting here.
    v->HandleCommand(&queued);
    v->Update(); // takes the wait out and spends its cost
    // The cost is taken when the order leaves the queue, 1000 - 300 = 700, before the wait has run
    // out.
    EXPECT_EQ(v->attributes.actionPoints, 700);
    EXPECT_NE(v->actionState, nullptr);
    RunToIdle(v);
    EXPECT_EQ(host.busy, 0);
    v->Update(); // idle and not the current player: done for this frame
    EXPECT_EQ(scenario->finishedObjects.Count(), 1u);
    currentPlayer = v;
    v->attributes.actionPoints = 500; // under 600 points the tank's routine ends its turn
    v->Update();                      // its own turn: the think routine acts
    EXPECT_EQ(host.busy, 1);
    EXPECT_EQ(host.turnsEnded, 1);
    // On its own turn the tank ends the turn through the host and is not added to the finished
    // list a second time.
    EXPECT_EQ(scenario->finishedObjects.Count(), 1u);
    currentPlayer = nullptr;
}

TEST_F(VehicleTest, ExitDirectionByEdgeAndGridPosition) {
    saveGame = new Campaign();
    Soldier* s = AddSoldier(5, 5, 0, &scenario->usObjectsList);
    struct Case {
        i8 x, y;
        i32 mapX, mapY;
        i8 direction;
    };
    // Edges give 4 at x = 0, 2 at x = 99, 1 at y = 0 and 3 at y = 87. An edge gives 0 where the
    // campaign grid has no neighbour, as with map column 0 to the left or column 5 to the right.
    // Corners give 0 as well, since two edges meet there, and so does the middle of the map.
    const Case cases[] = {{0, 40, 2, 3, 4}, {0, 40, 0, 3, 0},  {99, 40, 2, 3, 2}, {99, 40, 5, 3, 0},
                          {40, 0, 2, 3, 1}, {40, 0, 2, 0, 0},  {40, 87, 2, 3, 3}, {40, 87, 2, 6, 0},
                          {0, 0, 2, 3, 0},  {99, 87, 2, 3, 0}, {50, 50, 2, 3, 0}};
    for (const Case& c : cases) {
        saveGame->mapGrid.MapX = c.mapX;
        saveGame->mapGrid.MapY = c.mapY;
        // The coordinates are written straight into the fields, so the soldier is not moved
        // between cells and just the position rule is tested.
        s->tileX = c.x;
        s->tileY = c.y;
        EXPECT_EQ(s->GetMapExitDirection(), c.direction)
            << int(c.x) << "," << int(c.y) << " on map " << c.mapX << "," << c.mapY;
    }
}

} // namespace
