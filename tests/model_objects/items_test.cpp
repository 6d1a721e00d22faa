// Firearms and their clips, explosives' bands and fuses, and the record tables.
#include "model/objects/items.h"
#include "object_world.h"

using Items = ObjectWorld;

// The clip type alone decides the starting rounds. Type 3 starts with 8, so removing 5 leaves 3.
TEST_F(Items, AClipStartsFullOfItsTypesRounds) {
    struct Case {
        i32 type;
        u16 rounds;
    } cases[] = {{0, 6}, {6, 1}, {7, 32}, {23, 50}, {25, 250}, {29, 1}};
    for (const Case& c : cases) {
        AmmunitionClip clip(c.type);
        EXPECT_EQ(clip.GetRounds(), c.rounds) << c.type;
        EXPECT_EQ(clip.clipType, c.type);
    }
    AmmunitionClip clip(3);
    clip.RemoveRounds(5);
    EXPECT_EQ(clip.GetRounds(), 3);
    clip.RemoveRounds(9);
    EXPECT_EQ(clip.GetRounds(), 0); // never below 0
    // Taking 9 from 3 left no hidden debt: adding 2 gives exactly 2.
    clip.AddRounds(2);
    EXPECT_EQ(clip.GetRounds(), 2);
}

// Firing needs a loaded clip, at least one round in it and a working gun. The test takes away one
// condition at a time.
TEST_F(Items, CanFireNeedsAClipWithRoundsAndAWorkingGun) {
    auto* gun = Add(new ProjectileWeapon(7), 1);
    EXPECT_FALSE(gun->CanFire());
    EXPECT_EQ(gun->RoundsLoaded(), 0);
    auto* clip = Add(new AmmunitionClip(7), 2);
    gun->LoadClip(clip);
    EXPECT_TRUE(gun->CanFire());
    EXPECT_EQ(gun->RoundsLoaded(), 32);
    gun->Jam();
    EXPECT_FALSE(gun->CanFire());
    gun->Unjam();
    EXPECT_TRUE(gun->CanFire());
    clip->SetRounds(0);
    EXPECT_FALSE(gun->CanFire());
    // Puts a round back first, so that only the broken state can keep the gun from firing. Unjam
    // repairs a jam but must leave a broken gun broken.
    clip->SetRounds(1);
    gun->Break();
    gun->Unjam();
    EXPECT_FALSE(gun->CanFire());
    EXPECT_EQ(gun->status, ProjectileWeapon::kBroken);
}

// Loading takes the new clip out of whatever holds it and deletes the one it replaces. After the
// second LoadClip the pointer first is dangling, so the test looks only at its table entry.
TEST_F(Items, LoadingAClipDeletesTheOldOneAndFreesItsId) {
    auto* gun = Add(new ProjectileWeapon(1), 1);
    auto* soldierStandIn = Add(new EquipmentBag(0), 9);
    auto* first = Add(new AmmunitionClip(1), 2);
    auto* second = Add(new AmmunitionClip(1), 3);
    second->MoveToContainer(soldierStandIn);
    gun->LoadClip(first);
    EXPECT_EQ(first->GetContainer(), gun);
    gun->LoadClip(second);
    EXPECT_EQ(scenario->objectTable[2], nullptr);
    // The search starts at 2 and returns 2, so the deleted clip's id can be given out again.
    EXPECT_EQ(scenario->NextFreeObjectId(2), 2);
    EXPECT_EQ(gun->clip, second);
    EXPECT_EQ(second->GetContainer(), gun);
    EXPECT_FALSE(soldierStandIn->contents.Contains(second));
    EXPECT_EQ(gun->contents.Count(), 1u);
    // Loading the clip already loaded keeps it.
    gun->LoadClip(second);
    // Without a check for the same clip, LoadClip would delete the very clip it is about to load.
    EXPECT_EQ(gun->clip, second);
    EXPECT_EQ(scenario->objectTable[3], second);
}

// The clip isn't entered in the object table, yet it carries the id of another item. Discarding it
// may clear the entry only if that entry points to the clip, otherwise the other item would vanish
// from the table.
TEST_F(Items, DiscardingClearsOnlyTheClipsOwnEntry) {
    auto* gun = Add(new ProjectileWeapon(1), 1);
    auto* other = Add(new EquipmentItem(0), 2);
    auto* clip = new AmmunitionClip(1);
    clip->SetId(2); // its id names another object's entry
    gun->LoadClip(clip);
    gun->DiscardClip();
    EXPECT_EQ(gun->clip, nullptr);
    EXPECT_EQ(scenario->objectTable[2], other);
    gun->DiscardClip(); // nothing loaded: nothing happens
    EXPECT_EQ(gun->contents.Count(), 0u);
}

// Moving the clip elsewhere must also reset the gun's clip pointer, or the gun could still fire
// from it. Unlike a discard, this keeps the clip alive and in the table.
TEST_F(Items, AClipTakenOutOfItsGunLeavesTheGunEmpty) {
    auto* gun = Add(new ProjectileWeapon(1), 1);
    auto* clip = Add(new AmmunitionClip(1), 2);
    gun->LoadClip(clip);
    clip->MoveToContainer(CellAt(1, 1));
    EXPECT_EQ(gun->clip, nullptr);
    EXPECT_FALSE(gun->CanFire());
    EXPECT_EQ(scenario->objectTable[2], clip);
}

// The distances sit on both sides of each threshold. Type 36 has chance 100 and class 12 up to
// distance 2, then 50 and 8 up to distance 8, and nothing from 9 on. Types 31 and 35 give no
// fragments even at distance 0.
TEST_F(Items, FragmentBandsFollowEachTypesThresholds) {
    struct Case {
        i32 type;
        u8 distance;
        u8 chance;
        u8 damageClass;
    } cases[] = {
        {36, 2, 100, 12}, {36, 3, 50, 8}, {36, 8, 50, 8}, {36, 9, 0, 0}, {37, 0, 100, 10},
        {37, 5, 50, 5},   {30, 0, 51, 7}, {30, 1, 1, 2},  {30, 3, 1, 2}, {30, 4, 0, 0},
        {32, 0, 51, 8},   {32, 3, 1, 2},  {31, 0, 0, 0},  {35, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ExplosiveWeapon e(c.type);
        // The distance is cast to int for the failure message, since a u8 would be printed as a
        // character.
        EXPECT_EQ(e.GetFragmentChance(c.distance), c.chance) << c.type << "@" << int(c.distance);
        EXPECT_EQ(e.GetFragmentDamageClass(c.distance), c.damageClass)
            << c.type << "@" << int(c.distance);
    }
}

// Both limits come back in one 32-bit value. At distance 0 the grenade gives 434 to 530, packed as
// 530 x 65536 + 434 = 34734514.
TEST_F(Items, BlastDamagePacksTheLeastLowAndTheGreatestHigh) {
    ExplosiveWeapon grenade(30);
    struct Case {
        u8 distance;
        u16 least;
        u16 greatest;
    } cases[] = {{0, 434, 530}, {1, 85, 103}, {2, 85, 103}, {3, 2, 18},
                 {4, 2, 18},    {5, 0, 1},    {10, 0, 1},   {11, 0, 0}};
    for (const Case& c : cases) {
        const i32 blast = grenade.GetBlastDamage(c.distance);
        EXPECT_EQ(blast & 0xFFFF, c.least) << int(c.distance);
        // The mask after the shift keeps only the upper half's 16 bits, without the sign bits that
        // shifting a negative value would bring in.
        EXPECT_EQ((blast >> 16) & 0xFFFF, c.greatest) << int(c.distance);
    }
    // No explosive type reaches past distance 10. 255 is the largest distance a u8 can hold and
    // shows that the lookup has no upper gap.
    for (i32 type = 30; type <= 37; ++type) {
        EXPECT_EQ(ExplosiveWeapon(type).GetBlastDamage(11), 0) << type;
        EXPECT_EQ(ExplosiveWeapon(type).GetBlastDamage(255), 0) << type;
    }
    EXPECT_EQ((ExplosiveWeapon(34).GetBlastDamage(2) >> 16) & 0xFFFF, 1000);
}

// A fuse of -1 is not burning, and Update leaves it so. Once armed, four updates show 4, 3, 2 and
// 1, and the fifth goes straight back to -1 without stopping at 0, so later updates don't set it
// off again.
TEST_F(Items, AFuseCountsDownAndIsSpentOnce) {
    ExplosiveWeapon charge(33);
    EXPECT_EQ(charge.fuse, -1);
    charge.Update();
    EXPECT_EQ(charge.fuse, -1);
    charge.ArmFuse();
    for (i32 left = 4; left > 0; --left) {
        charge.Update();
        EXPECT_EQ(charge.fuse, left);
    }
    charge.Update();
    EXPECT_EQ(charge.fuse, -1);
}

// Spot checks on the record tables, through objects and through the static lookups that need only
// a type. A plain Weapon and a bag have no weight of their own and answer 0.
TEST_F(Items, RecordLookupsAndWeights) {
    ProjectileWeapon bazooka(27);
    EXPECT_EQ(bazooka.GetNation(), 1);
    EXPECT_EQ(bazooka.GetWeight(), 7);
    EXPECT_EQ(bazooka.GetLoadTime(), 20);
    EXPECT_EQ(bazooka.GetPenetration(), 9200);
    EXPECT_EQ(bazooka.GetAccuracy(), 100);
    ProjectileWeapon mg(24);
    EXPECT_EQ(mg.GetMinBurst(), 9);
    EXPECT_EQ(mg.GetMaxBurst(), 12);
    EXPECT_EQ(mg.GetAccuracyProfile(), 7);
    EXPECT_EQ(mg.GetDamageClass(), 9);
    EXPECT_EQ(mg.GetBreakChance(), 6);
    EXPECT_EQ(mg.GetPreference(), 10);
    EXPECT_EQ(Weapon::GetPreferenceOfType(13), 5);
    EXPECT_EQ(ProjectileWeapon::GetWeightOfType(16), 6);
    ExplosiveWeapon shell(36);
    EXPECT_EQ(shell.GetPreference(), 6);
    EXPECT_EQ(shell.GetPenetration(), 17000);
    EXPECT_EQ(ExplosiveWeapon(32).GetNation(), 1);
    EXPECT_EQ(ExplosiveWeapon(32).GetThrowRange(), 22);
    EXPECT_EQ(ExplosiveWeapon::GetWeightOfType(34), 5);
    EXPECT_EQ(AmmunitionClip(25).GetWeight(), 5);
    EXPECT_EQ(EquipmentItem(7).GetWeight(), 4);
    // This morale value is negative, so the field must be signed.
    EXPECT_EQ(kEquipmentRecords[20].morale, -7);
    EXPECT_EQ(EquipmentBag(1).GetWeight(), 0);
    EXPECT_EQ(Weapon().GetWeight(), 0);
    // Types outside the tables read as the first entry rather than past the end.
    EXPECT_EQ(&WeaponRecordOf(30), &kWeaponRecords[0]);
    EXPECT_EQ(&ExplosiveRecordOf(38), &kExplosiveRecords[0]);
    EXPECT_EQ(&EquipmentRecordOf(-1), &kEquipmentRecords[0]);
    // The constructors correct a bad type as well, each to the first of its own range: 31 becomes
    // 0 for a firearm and 5 becomes 30 for an explosive, whose types start at 30.
    EXPECT_EQ(ProjectileWeapon(31).type, 0);
    EXPECT_EQ(ExplosiveWeapon(5).type, 30);
}
