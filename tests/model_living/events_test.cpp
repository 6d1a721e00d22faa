// Cell events: the shelling markers, objectives with the company's demolition charges, the
// triggers cleared after an event, the trap rolls and the blast of a trap that went off.
#include "living_fixture.h"

#include "model/objects/markers.h"
#include "model/objects/traps.h"

using namespace livingtest;

namespace {

// Fixture for the cell event tests. The two rule hooks capture nothing, so what they are called
// with goes into static members that the tests read back.
class EventsTest : public LivingWorld {
protected:
    // The base runs first because it calls ResetLivingRules; hooks put in before that call would
    // be exposed to the reset. The campaign made here is deleted by the base's TearDown.
    void SetUp() override {
        LivingWorld::SetUp();
        saveGame = new Campaign();
        livingRules.setBombardment = [](i32 type, i32 impacts) {
            bombardType = type;
            bombardImpacts = impacts;
        };
        livingRules.explodeWeaponType = [](Cell* cell, u8 type) {
            blastCell = cell;
            blastType = type;
        };
        // The statics outlive a single test, so values left by an earlier one are wiped here.
        bombardType = bombardImpacts = blastType = 0;
        blastCell = nullptr;
    }
    // Makes a marker known in three places: the object table through Enter, the cell through
    // MoveToContainer, and the trigger list. The tests on cleared triggers look at these same
    // places.
    template <class M> M* AddMarker(M* marker, i32 x, i32 y) {
        Enter(marker);
        marker->SetTileX(static_cast<i8>(x));
        marker->SetTileY(static_cast<i8>(y));
        marker->MoveToContainer(At(x, y));
        scenario->triggerList.Append(marker);
        return marker;
    }
    static inline i32 bombardType = 0, bombardImpacts = 0, blastType = 0;
    static inline Cell* blastCell = nullptr;
};

TEST_F(EventsTest, ShellingMarkerStopsNothingAndStartsABombardment) {
    Soldier* s = AddSoldier(4, 4, 0, &scenario->usObjectsList);
    // Event 27 gives bombardment type 36 with 2 to 4 impacts, event 28 gives type 37 with 2 to 5.
    for (i32 code : {27, 28}) {
        SCOPED_TRACE(code);
        SpecialEventMarker* m = AddMarker(new SpecialEventMarker(code), 5, 4);
        // The id is read now because the event removes the marker; afterwards only the table slot
        // can be looked at.
        const u16 id = m->GetId();
        const u32 seed = 11;
        // The mirror works out the draw before the game makes it. Seed 11 gives 74 first, and 74
        // leaves 2 both modulo 3 and modulo 4, so each code expects 4 impacts.
        Draws d(seed);
        const i32 impacts = 2 + static_cast<i32>(d.Next(code == 27 ? 3 : 4));
        Draws::Seed(seed);
        EXPECT_FALSE(s->CheckCellEvents(At(5, 4)));
        EXPECT_EQ(bombardType, code == 27 ? 36 : 37);
        EXPECT_EQ(bombardImpacts, impacts);
        EXPECT_EQ(scenario->objectTable[id], nullptr);
        EXPECT_TRUE(scenario->triggerList.IsEmpty());
        EXPECT_EQ(At(5, 4)->FindSpecialEventMarker(), nullptr);
    }
    // Marker 12 is the contrast: it answers true, while a cell without a marker answers false.
    AddMarker(new SpecialEventMarker(12), 6, 4);
    EXPECT_TRUE(s->CheckCellEvents(At(6, 4)));
    EXPECT_FALSE(s->CheckCellEvents(At(7, 4)));
}

TEST_F(EventsTest, ChargesAreCountedAcrossTheCompanyAndTakenUntilTheSumIsReached) {
    Soldier* a = AddSoldier(2, 2, 0, &scenario->usObjectsList);
    Soldier* b = AddSoldier(3, 2, 0, &scenario->usObjectsList);
    Soldier* g = AddSoldier(9, 9, 1, &scenario->germanObjectsList);
    std::vector<ExplosiveWeapon*> charges;
    // The pushes alternate, so charges[0] is a type 33 carried by a and charges[1] a type 34
    // carried by b.
    for (i32 i = 0; i < 3; ++i) {
        charges.push_back(GiveExplosive(a, 33));
        charges.push_back(GiveExplosive(b, 34));
    }
    GiveExplosive(g, 33); // not the company's
    GiveExplosive(a, 31); // a grenade is no charge
    a->SetWeaponInHand(charges[0]);
    const i32 w33 = charges[0]->GetWeight();
    const i32 w34 = charges[1]->GetWeight();
    ASSERT_GT(w33, 0);
    EXPECT_EQ(CountTeamDemolitionCharges(), 3 * (w33 + w34));
    // A need of zero takes nothing, not even one charge.
    UseTeamDemolitionCharges(0);
    EXPECT_EQ(CountTeamDemolitionCharges(), 3 * (w33 + w34));
    // Charges go whole, so the weight taken can exceed the need. With weights 3 and 5 the total is
    // 24; a need of 4 takes two of 3 and leaves 18.
    UseTeamDemolitionCharges(static_cast<i16>(w33 + 1)); // takes two of a's
    EXPECT_EQ(a->weaponInHand, nullptr);                 // cleared before the charge in hand went
    EXPECT_EQ(a->weaponClass, 0);
    EXPECT_EQ(CountTeamDemolitionCharges(), w33 + 3 * w34);
    UseTeamDemolitionCharges(static_cast<i16>(w33 + w34)); // a's last, then b's first
    EXPECT_EQ(CountTeamDemolitionCharges(), 2 * w34);
    // A need above what is left takes everything and stops there.
    UseTeamDemolitionCharges(1000);
    EXPECT_EQ(CountTeamDemolitionCharges(), 0);
    EXPECT_EQ(g->CountWeapons(), 1);
}

TEST_F(EventsTest, ObjectiveNeedsMoreChargesWithoutTheSkillAndClearsTheTriggers) {
    for (bool skilled : {false, true}) {
        SCOPED_TRACE(skilled ? "explosives skill" : "no skill");
        saveGame->primaryMissionAct = 4; // act 4: 15 charges, 21 without the skill
        saveGame->primaryActStatus = 0;
        // The host lives through both passes, so its counter is set back for each.
        host.restores = 0;
        Soldier* s = AddSoldier(4, 4, 0, &scenario->usObjectsList);
        s->attributes.skills = skilled ? 0x20 : 0;
        Soldier* mate = AddSoldier(2, 2, 0, &scenario->usObjectsList);
        AddMarker(new MissionMarker(4), 5, 4);
        // This second trigger lies away from the objective. It is there to show that a completed
        // objective empties the whole list and not just its own entry.
        AddMarker(new SpecialEventMarker(12), 8, 8);
        // The check already answers true with no charges carried; the need is only weighed in
        // TriggerCellEvents.
        EXPECT_TRUE(s->CheckCellEvents(At(5, 4)));
        const i32 needed = skilled ? 15 : 21;
        // Type 33 weighs 3: one charge short of the need first.
        for (i32 sum = 0; sum + 3 < needed; sum += 3) {
            // For a need of 15 this runs four times and gives a weight of 12; for 21 it runs six
            // times and gives 18.
            GiveExplosive(mate, 33);
        }
        // One charge short, the call changes nothing: the act is not started, both triggers stay
        // and no restore is asked for.
        s->TriggerCellEvents(At(5, 4));
        EXPECT_FALSE(saveGame->IsActStarted(4));
        EXPECT_EQ(scenario->triggerList.Count(), 2u);
        EXPECT_EQ(host.restores, 0);
        GiveExplosive(mate, 33);
        GiveExplosive(mate, 34); // more than needed: this one stays
        s->TriggerCellEvents(At(5, 4));
        EXPECT_TRUE(saveGame->IsActStarted(4));
        EXPECT_TRUE(scenario->triggerList.IsEmpty());
        EXPECT_EQ(At(5, 4)->FindMissionMarker(), nullptr);
        EXPECT_EQ(CountTeamDemolitionCharges(), 5);
        EXPECT_EQ(host.restores, 1);
        // The leftover type 34 weighs 5 and is used up here. Together with taking both men off the
        // map and out of the side list, this lets the next pass count from zero.
        UseTeamDemolitionCharges(5);
        s->MoveToContainer(nullptr);
        mate->MoveToContainer(nullptr);
        scenario->usObjectsList.Forget();
    }
}

TEST_F(EventsTest, ActsOutsideTheTableCauseNothing) {
    Soldier* s = AddSoldier(4, 4, 0, &scenario->usObjectsList);
    // Act numbers both above and below the table are tried. The markers stay in the trigger list
    // and the screen is not restored.
    AddMarker(new MissionMarker(40), 5, 4);
    AddMarker(new MissionMarker(-3), 6, 4);
    EXPECT_FALSE(s->CheckCellEvents(At(5, 4)));
    s->TriggerCellEvents(At(5, 4));
    s->TriggerCellEvents(At(6, 4));
    EXPECT_EQ(scenario->triggerList.Count(), 2u);
    EXPECT_EQ(host.restores, 0);
}

TEST_F(EventsTest, TrapRollsAndTheBlastOfATrapThatWentOff) {
    Soldier* s = AddSoldier(4, 4, 0, &scenario->usObjectsList);
    // The flag is raised beforehand to show that TripsTrap lowers it even on a cell without a
    // trap.
    SetTrapTriggered(1);
    EXPECT_FALSE(s->TripsTrap(At(5, 4)));
    EXPECT_EQ(IsTrapTriggered(), 0);

    TrapMarker* seen = Enter(new TrapMarker(0));
    PutOn(seen, 5, 4);
    seen->SetVisible(1);
    TrapMarker* hidden = Enter(new TrapMarker(0));
    PutOn(hidden, 6, 4);
    hidden->SetVisible(0);
    struct Case {
        Cell* cell;
        u32 roll;
        bool off;
    };
    // Each pair sits on a limit of the roll out of 100: a visible trap goes off below 10, a hidden
    // one below 55.
    for (const Case& c : {Case{At(5, 4), 9, true}, Case{At(5, 4), 10, false},
                          Case{At(6, 4), 54, true}, Case{At(6, 4), 55, false}}) {
        // The seed is picked so that the first draw gives the wanted roll, which holds only while
        // TripsTrap draws nothing before it.
        const u32 seed = Draws::SeedFor(100, c.roll);
        Draws::Seed(seed);
        EXPECT_EQ(s->TripsTrap(c.cell), c.off) << "roll " << c.roll;
        EXPECT_EQ(IsTrapTriggered(), c.off ? 1 : 0);
    }
    // Set off: the blast at the soldier's own cell, the effect, the view, the sound, the trap
    // gone from the map and the table.
    Gef fx[7];
    std::vector<databuild::Canvas8> frames(3, databuild::Canvas8(8, 8, 6));
    const std::vector<uint8_t> bytes = databuild::BuildGef(frames);
    TempDir::Write("fx.gef", testutil::AsString(bytes));
    // Only slot 5 of the seven is loaded, so the three frames found in the effect below point to
    // that slot.
    ASSERT_EQ(fx[5].Load("fx.gef"), 0);
    host.effectFrames = fx;
    const u16 id = hidden->GetId();
    // The last case above left the flag at 0, and SetOffTrap acts only when it is raised.
    SetTrapTriggered(1);
    s->SetOffTrap(At(6, 4));
    EXPECT_EQ(IsTrapTriggered(), 0);
    EXPECT_EQ(blastCell, At(4, 4));
    EXPECT_EQ(blastType, 33);
    ASSERT_EQ(host.effects.size(), 1u);
    // The soldier's tile 4 gives 4 * 32 - 32 = 96 on both axes; the trap's tile 6 would have given
    // 160 for x.
    EXPECT_EQ(host.effects[0]->mapX, 4 * 32 - 32);
    EXPECT_EQ(host.effects[0]->mapY, 4 * 32 - 32);
    EXPECT_EQ(host.effects[0]->GetFramesPerSequence(), 3u);
    ASSERT_EQ(host.sounds.size(), 1u);
    EXPECT_EQ(host.sounds[0], std::make_pair(static_cast<i32>(HostSound::Blast), 33));
    EXPECT_EQ(scenario->objectTable[id], nullptr);
    EXPECT_EQ(At(6, 4)->FindTrapMarker(), nullptr);
    // The frames are local to this test while the host lives on into TearDown, so the pointer is
    // dropped first.
    host.effectFrames = nullptr;
    // Not triggered: nothing happens.
    s->SetOffTrap(At(5, 4));
    EXPECT_NE(At(5, 4)->FindTrapMarker(), nullptr);
}

TEST_F(EventsTest, CharacterEventsAreCancelledWithTheirMan) {
    Soldier* s = AddSoldier(4, 4, 0, &scenario->frenchObjectsList);
    AddMarker(new SpecialEventMarker(24), 9, 9);
    AddMarker(new MissionMarker(3), 10, 9);
    s->characterNumber = 54; // event 25's man: the first trigger is not his
    s->CancelCharacterEvents();
    EXPECT_EQ(scenario->triggerList.Count(), 2u);
    // Number 58 matches event 24, and the mission marker goes from the list together with the
    // event's own.
    s->characterNumber = 58;
    s->CancelCharacterEvents();
    EXPECT_TRUE(scenario->triggerList.IsEmpty());
}

} // namespace

namespace {

TEST_F(EventsTest, SpecialEventShowsItsStillAssignsTheActAndLeavesNoMarkers) {
    // Static because the hook captures nothing and could not reach an ordinary local.
    static i32 leftBy = 0;
    livingRules.groupLeave = [](i32 direction) { leftBy = direction; };
    Soldier* s = AddSoldier(4, 4, 0, &scenario->usObjectsList);
    AddMarker(new SpecialEventMarker(12), 5, 4);
    AddMarker(new MissionMarker(2), 9, 9);
    // Read before the event, so the test checks the gain of 30 whatever the score starts from.
    const i32 possible = saveGame->score.GetPossible();
    s->TriggerCellEvents(At(5, 4));
    EXPECT_EQ(host.stills, (std::vector<i32>{0}));
    EXPECT_EQ(saveGame->score.GetPossible(), possible + 30);
    EXPECT_TRUE(saveGame->IsCurrentAct(12));
    EXPECT_TRUE(scenario->triggerList.IsEmpty());
    EXPECT_EQ(host.restores, 1);
    EXPECT_EQ(leftBy, 0);
    // Event 26 takes the company off by the south edge.
    AddMarker(new SpecialEventMarker(26), 6, 4);
    s->TriggerCellEvents(At(6, 4));
    EXPECT_EQ(leftBy, 3);
}

} // namespace
