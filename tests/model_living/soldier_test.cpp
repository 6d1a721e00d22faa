// The soldier and his file: the constructor's draws, the model and weapon class, rations, the
// full name, the carried-over order, and the saved record with the records it refuses.
#include "living_fixture.h"

#include "base/bytes.h"
#include "engine/app/options.h"

#include <filesystem>

using namespace livingtest;

namespace {

// Soldiers are built from in-memory records, from small files on disk or by the living-world
// fixture, and the tests then compare their fields, lists and saved bytes with worked-out values.
// Draws are predicted by a second generator with the same seed, so seeding has to come right
// before the construction under test. The save tests write a good record, change single fields at
// fixed offsets and load the result into a fresh Soldier. State such as saveGame, gamePath and
// targetFixups outlives a single call, so tests set or clear it before the step that depends on
// it.
class SoldierTest : public LivingWorld {};

// Gives the five ratings one shared value and derives the nation from the class code: 7 and up
// store 1, lower codes 0. RecordWith(8, 12, 60) is therefore a nation 1 soldier with ratings of 12
// and morale 60.
SoldierRecord RecordWith(i32 classCode, u32 rating, u32 morale) {
    SoldierRecord r;
    StoreU32(&r.bytes[SoldierRecord::kClassCode], static_cast<u32>(classCode));
    for (int i = 0; i < 5; ++i) {
        // The ratings are consecutive 32-bit values, so the last one, i = 4, lands 16 bytes after
        // kRating1.
        StoreU32(&r.bytes[SoldierRecord::kRating1 + 4 * i], rating);
    }
    StoreU32(&r.bytes[SoldierRecord::kMorale], morale);
    r.bytes[SoldierRecord::kNation] = classCode >= 7 ? 1 : 0;
    return r;
}

TEST_F(SoldierTest, RecordConstructorDrawsFacingThenPosture) {
    const u32 seed = 4242;
    Draws expected(seed);
    const u32 facing = expected.Next(8);
    const u32 posture = expected.Next(3);
    // Nothing that draws may come between this seeding and the constructor, or facing and posture
    // would no longer match the predicted pair.
    Draws::Seed(seed);
    Soldier s(RecordWith(8, 12, 60));
    EXPECT_EQ(s.facing, facing);
    EXPECT_EQ(s.posture, posture);
    // The count catches an extra draw that leaves facing and posture right but would shift later
    // random results from the same seed.
    EXPECT_EQ(Draws::Consumed(seed), 2);
    EXPECT_EQ(s.model, 1);
    EXPECT_EQ(s.attributes.rating2, 12);
    EXPECT_EQ(s.weaponInHand, nullptr);
    EXPECT_EQ(s.carryOverCommand, nullptr);
    EXPECT_EQ(s.playerControlled, 0);
}

TEST_F(SoldierTest, ModelFollowsTheClassCode) {
    struct Case {
        i8 code;
        u8 before;
        u8 model;
    };
    // Just codes 0, 8 and 9 choose a model, namely 0, 1 and 2. Other codes, negative ones
    // included, leave the old model alone: {5, 2, 2} starts with model 2 and has to keep it. The
    // starting values differ from the expected ones for 0, 8 and 9, so a SetModel that did nothing
    // would fail.
    const Case cases[] = {{0, 2, 0}, {8, 0, 1}, {9, 0, 2}, {7, 1, 1},  {5, 2, 2},
                          {1, 1, 1}, {4, 2, 2}, {6, 0, 0}, {-3, 1, 1}, {10, 2, 2}};
    for (const Case& c : cases) {
        Soldier s;
        s.model = c.before;
        s.SetModel(c.code);
        EXPECT_EQ(s.model, c.model) << "class code " << int(c.code);
    }
    Soldier fresh;
    EXPECT_EQ(fresh.model, 0);
}

TEST_F(SoldierTest, WeaponClassFollowsTheWeaponType) {
    Soldier* s = AddSoldier(4, 4, 0, &scenario->usObjectsList);
    struct Case {
        i32 type;
        u8 weaponClass;
    };
    // The types are taken in pairs from both ends of each class, for example 7 and 10 for class 2,
    // so a boundary that moves by one shows up.
    for (const Case& c : {Case{0, 1}, Case{6, 1}, Case{7, 2}, Case{10, 2}, Case{11, 3}, Case{22, 3},
                          Case{23, 4}, Case{26, 4}, Case{27, 5}, Case{29, 5}}) {
        ProjectileWeapon* gun = GiveGun(s, c.type);
        EXPECT_EQ(s->weaponClass, c.weaponClass) << "type " << c.type;
        EXPECT_EQ(s->weaponInHand, gun);
    }
    ExplosiveWeapon* grenade = GiveExplosive(s, 31);
    s->SetWeaponInHand(grenade);
    // Class 0 serves both for an explosive in hand and for an empty hand.
    EXPECT_EQ(s->weaponClass, 0);
    s->SetWeaponInHand(nullptr);
    EXPECT_EQ(s->weaponClass, 0);
    EXPECT_EQ(s->weaponInHand, nullptr);
    // Ten guns from the loop and the grenade make 11. Emptying the hand must not drop the weapon
    // from what the soldier carries.
    EXPECT_EQ(s->CountWeapons(), 11);
    EXPECT_EQ(s->CountClips(22), 0); // the clip in the gun is not carried loose
    Enter(new AmmunitionClip(22))->MoveToContainer(s);
    EXPECT_EQ(s->CountClips(22), 1);
}

TEST_F(SoldierTest, RationsTakeTypeNineFirstAndAreDeleted) {
    saveGame = new Campaign();
    saveGame->clock = DDayTime{0, 30, 7, 1};
    Soldier* s = AddSoldier(4, 4, 0, &scenario->usObjectsList);
    EXPECT_FALSE(s->ConsumeRation());
    // The type 8 ration is handed over first, so eating type 9 first cannot be explained by the
    // order of carrying.
    EquipmentItem* eight = GiveItem(s, 8);
    EquipmentItem* nine = GiveItem(s, 9);
    // The id is read now because ConsumeRation deletes the item, after which the pointer nine must
    // not be used.
    const u16 nineId = nine->GetId();
    ASSERT_TRUE(s->ConsumeRation());
    EXPECT_EQ(scenario->objectTable[nineId], nullptr);
    EXPECT_EQ(s->CountEquipmentItems(), 1);
    EXPECT_TRUE(s->lastRation == saveGame->clock);
    // With type 9 gone, the second call falls back to the type 8 ration.
    ASSERT_TRUE(s->ConsumeRation());
    (void)eight;
    EXPECT_EQ(s->CountEquipmentItems(), 0);
    EXPECT_FALSE(s->ConsumeRation());
}

// Holds a gamePath and the data and text folders for the length of a test. The base SetUp runs
// first and the base TearDown last, so the path object lives wholly inside the fixture's world.
class FullNameTest : public SoldierTest {
protected:
    void SetUp() override {
        SoldierTest::SetUp();
        std::filesystem::create_directories("data");
        std::filesystem::create_directories("text");
        gamePath = new GamePath();
    }
    void TearDown() override {
        delete gamePath;
        gamePath = nullptr;
        SoldierTest::TearDown();
    }
    // Writes a zeroed record with just the name fields and the rank set: last name at 0, first
    // name at 16, initial at 32, rank at 116. Longer text is cut to its field and gets no
    // terminator; shorter text is ended by the zeros already there. The number is the file's,
    // which is one more than the character number.
    static void WriteSoldierFile(int number, const std::string& last, const std::string& first,
                                 const std::string& initial, u32 rank, bool fillFields = false) {
        std::vector<u8> bytes(SoldierRecord::kSize, 0);
        auto put = [&](u32 at, const std::string& text, u32 size) {
            for (u32 i = 0; i < text.size() && i < size; ++i) {
                bytes[at + i] = static_cast<u8>(text[i]);
            }
        };
        put(0, last, 16);
        put(16, first, 16);
        put(32, initial, 4);
        // This replaces the names passed in. A reader that stopped only at a zero byte would
        // return the L's, the F's and ABCD together as the last name.
        if (fillFields) {
            // Fields filled to the brim run into the next one without a terminator.
            put(0, std::string(16, 'L'), 16);
            put(16, std::string(16, 'F'), 16);
            put(32, "ABCD", 4);
        }
        StoreU32(&bytes[116], rank);
        char name[40];
        std::snprintf(name, sizeof name, "data/soldier%02d.dat", number);
        TempDir::Write(name, testutil::AsString(bytes));
    }
    // Rank r is found at entry 28 + r, so the first 28 entries are filler. A count of 40 gives
    // Rank0 to Rank11, a count of 30 just Rank0 and Rank1.
    static void WriteRanks(int count) {
        std::vector<std::vector<uint8_t>> entries;
        for (int i = 0; i < count; ++i) {
            const std::string text = i >= 28 ? "Rank" + std::to_string(i - 28) : "x";
            entries.emplace_back(text.begin(), text.end());
        }
        TempDir::Write("text/ranks.trc", testutil::BuildPack(entries));
    }
};

TEST_F(FullNameTest, RankNameAndInitial) {
    WriteRanks(40);
    WriteSoldierFile(5, "Baird", "Clay", "", 3);
    WriteSoldierFile(6, "Ellery", "Dale", "J", 7);
    Soldier s;
    char out[64];
    // Character 4 reads soldier05.dat. His empty initial must leave neither a trailing space nor a
    // full stop, while the J of the next soldier gets both.
    s.characterNumber = 4;
    EXPECT_STREQ(s.GetFullName(out, sizeof out), "Rank3 Baird, Clay");
    s.characterNumber = 5;
    EXPECT_STREQ(s.GetFullName(out, sizeof out), "Rank7 Ellery, Dale J.");
}

TEST_F(FullNameTest, FieldsReadWithinTheirSizeMissingRankAndUnreadableFile) {
    WriteRanks(30);
    WriteSoldierFile(7, "", "", "", 1, true);
    WriteSoldierFile(8, "Galvin", "Homer", "", 12); // entry 40 does not exist
    Soldier s;
    char out[80];
    s.characterNumber = 6;
    EXPECT_STREQ(s.GetFullName(out, sizeof out), "Rank1 LLLLLLLLLLLLLLLL, FFFFFFFFFFFFFFFF ABCD.");
    s.characterNumber = 7;
    // Without a rank name the space after it is dropped too, so the name starts at once with the
    // last name.
    EXPECT_STREQ(s.GetFullName(out, sizeof out), "Galvin, Homer");
    char small[8];
    // Eight bytes hold seven characters and the terminator, so the text is cut right after the
    // comma.
    EXPECT_STREQ(s.GetFullName(small, sizeof small), "Galvin,");
    s.characterNumber = 40; // no such file
    // The buffer still holds the previous name here, so an empty result shows that a failed read
    // clears it.
    EXPECT_STREQ(s.GetFullName(out, sizeof out), "");
    TempDir::Write("data/soldier09.dat", "short");
    s.characterNumber = 8;
    EXPECT_STREQ(s.GetFullName(out, sizeof out), "");
}

// Two patients are under treatment at once, so ending the wrong one would be noticed. The first
// aid order names its patient by character number, whereas the EndTreatment order sent out carries
// his object id.
TEST_F(SoldierTest, ReplacingACarriedOverFirstAidEndsThatTreatment) {
    Soldier* medic = AddSoldier(4, 4, 0, &scenario->usObjectsList);
    Soldier* patient = AddSoldier(5, 4, 0, &scenario->usObjectsList);
    Soldier* other = AddSoldier(6, 4, 0, &scenario->usObjectsList);
    patient->characterNumber = 12;
    other->characterNumber = 13;
    patient->status = LivingStatus::kUnderFirstAid;
    other->status = LivingStatus::kUnderFirstAid;
    auto* aid = new Command();
    aid->SetType(CommandType::FirstAid);
    aid->SetTargetId(12); // the patient's character number
    medic->SetCarryOverCommand(aid);
    // The medic had no earlier order to replace, so taking on the first aid sends nothing.
    EXPECT_EQ(CountSent(CommandType::EndTreatment), 0);
    auto* walk = new Command();
    walk->SetType(CommandType::Walk);
    medic->SetCarryOverCommand(walk);
    ASSERT_EQ(CountSent(CommandType::EndTreatment), 1);
    EXPECT_EQ(FindSent(CommandType::EndTreatment)->objectId, patient->GetId());
    patient->Update(); // the order was queued with the default flags
    EXPECT_EQ(patient->status & LivingStatus::kUnderFirstAid, 0);
    EXPECT_NE(other->status & LivingStatus::kUnderFirstAid, 0);
    medic->SetCarryOverCommand(nullptr); // a walk ends nobody's treatment
    EXPECT_EQ(CountSent(CommandType::EndTreatment), 1);
    EXPECT_EQ(medic->GetCarryOverCommand(), nullptr);
}

TEST_F(SoldierTest, SaveAndLoadKeepTheCarriedOverOrderAndTheWeaponById) {
    Soldier* s = AddSoldier(8, 9, 2, &scenario->germanObjectsList, 0);
    ProjectileWeapon* gun = GiveGun(s, 12);
    s->characterNumber = 77;
    s->playerControlled = 1;
    s->mapId = 13;
    s->experience = 9;
    s->keepMoving = 1;
    s->reserved = -5;
    s->lastRation = DDayTime{1, 2, 3, 4};
    auto* carried = new Command();
    carried->SetType(CommandType::Crawl);
    carried->x = 3;
    carried->y = 11;
    carried->SetDirection(5);
    carried->SetApCost(321);
    carried->SetRounds(2);
    s->SetCarryOverCommand(carried);
    ByteWriter w;
    ASSERT_TRUE(s->Save(w));
    const std::vector<u8>& b = w.Buffer();
    // The soldier's own fields begin after 119 bytes and take 28. The carried-over command adds 13
    // more when the flag at base + 27 is 1, which makes 160 bytes here.
    const size_t base = 119;
    ASSERT_EQ(b.size(), base + 28 + 13);
    EXPECT_EQ(b[base], 2);                                  // model
    EXPECT_EQ(b[base + 1], 3);                              // weapon class
    EXPECT_EQ(static_cast<i32>(LoadU32(&b[base + 2])), -5); // reserved
    EXPECT_EQ(b[base + 6], 1);                              // player-controlled
    EXPECT_EQ(LoadU32(&b[base + 7]), 77u);
    EXPECT_EQ(b[base + 11], 0);            // posture
    EXPECT_EQ(LoadU16(&b[base + 12]), 13); // map id
    EXPECT_EQ(b[base + 14 + 3], 4);        // last ration's day
    EXPECT_EQ(LoadU32(&b[base + 18]), 9u);
    EXPECT_EQ(b[base + 22], 1);
    // The weapon is stored as an id and not as an object, so loading has to link it again
    // afterwards.
    EXPECT_EQ(LoadU32(&b[base + 23]), gun->GetId());
    EXPECT_EQ(b[base + 27], 1);
    EXPECT_EQ(LoadU32(&b[base + 28]), static_cast<u32>(CommandType::Crawl));

    // Clearing first makes the two entries counted below come from this load alone.
    targetFixups.clear();
    Soldier copy;
    // The copy gets the saved soldier's id, which is expected as the first half of the fixup pair;
    // the weapon's id is the second half.
    copy.SetId(s->GetId());
    ByteReader r(b);
    ASSERT_TRUE(copy.Load(r));
    // Nothing may be left over: Load has to consume exactly what Save wrote, the command included.
    EXPECT_EQ(r.Remaining(), 0u);
    ASSERT_NE(copy.carryOverCommand, nullptr);
    // Comparing the written bytes checks the saved fields of both commands in one step.
    ByteWriter a, c;
    carried->Write(a);
    copy.carryOverCommand->Write(c);
    EXPECT_EQ(a.Buffer(), c.Buffer());
    ASSERT_EQ(targetFixups.size(), 2u);
    EXPECT_EQ(targetFixups[0], static_cast<i16>(s->GetId()));
    EXPECT_EQ(targetFixups[1], static_cast<i16>(gun->GetId()));
    EXPECT_EQ(copy.characterNumber, 77);
    EXPECT_EQ(copy.mapId, 13);
    EXPECT_TRUE(copy.lastRation == s->lastRation);
}

TEST_F(SoldierTest, RefusedRecordsAndAWeaponIdOutsideTheTable) {
    Soldier* s = AddSoldier(8, 9, 0, &scenario->usObjectsList);
    ByteWriter w;
    ASSERT_TRUE(s->Save(w));
    const std::vector<u8> good = w.Buffer();
    const size_t base = 119;
    struct Case {
        const char* name;
        size_t at;
        u8 value;
    };
    // A single byte is changed in an otherwise good record, so a refusal can come only from that
    // field.
    for (const Case& c : {Case{"model", base, 5}, Case{"weapon class", base + 1, 6},
                          Case{"posture", base + 11, 3}, Case{"carried-over flag", base + 27, 2}}) {
        SCOPED_TRACE(c.name);
        std::vector<u8> b = good;
        b[c.at] = c.value;
        Soldier copy;
        ByteReader r(b);
        EXPECT_FALSE(copy.Load(r));
    }
    // A character number names the soldier files, the portraits and the campaign's records.
    struct Character {
        i32 number;
        bool loads;
    };
    // 157 is the last number accepted and 158 the first refused. The field is 32 bits wide, so -1
    // is stored as four 0xFF bytes.
    for (const Character& c : {Character{0, true}, Character{157, true}, Character{158, false},
                               Character{-1, false}, Character{0x7FFFFFFF, false}}) {
        SCOPED_TRACE(c.number);
        std::vector<u8> b = good;
        StoreU32(&b[base + 7], static_cast<u32>(c.number));
        Soldier copy;
        ByteReader r(b);
        EXPECT_EQ(copy.Load(r), c.loads);
        if (c.loads) {
            EXPECT_EQ(copy.characterNumber, c.number);
        }
    }
    EXPECT_NE(TempDir::Read("loadlog.txt").find("refused: character number 2147483647."),
              std::string::npos);
    {
        // The good record was saved without a carried-over order and ends right after the flag, so
        // raising the flag makes the reader run out of bytes.
        std::vector<u8> b = good;
        b[base + 27] = 1; // a carried-over command announced but missing
        Soldier copy;
        ByteReader r(b);
        EXPECT_FALSE(copy.Load(r));
    }
    // Unlike a bad character number, a bad weapon id does not refuse the record; the fixup gets -1
    // instead. Both 10000 and -2 fit in 16 bits, so a plain narrowing cast would not give -1 for
    // them.
    for (i32 id : {10000, -2, 0x7FFFFFFF}) {
        std::vector<u8> b = good;
        StoreU32(&b[base + 23], static_cast<u32>(id));
        targetFixups.clear();
        Soldier copy;
        ByteReader r(b);
        ASSERT_TRUE(copy.Load(r));
        ASSERT_EQ(targetFixups.size(), 2u);
        EXPECT_EQ(targetFixups[1], -1) << id;
    }
    // Saving a soldier off the map logs the fault and still writes the record.
    s->MoveToContainer(nullptr);
    s->SetTileX(-1);
    ByteWriter off;
    EXPECT_TRUE(s->Save(off));
    EXPECT_EQ(off.Buffer().size(), good.size());
    EXPECT_NE(TempDir::Read("savelog.txt").find("saved off the map"), std::string::npos);
}

TEST_F(SoldierTest, RatingsCarryTheExperienceShare) {
    saveGame = new Campaign();
    Soldier* s = AddSoldier(3, 3, 0, &scenario->usObjectsList);
    s->experience = 25;
    // The effective experience may be higher than the stored 25, so the shares are computed from
    // the returned value. With e = 25 the integer divisions give 20 + 5 = 25 and 10 + 2 = 12.
    const i32 e = s->GetExperience();
    EXPECT_GE(e, 25);
    EXPECT_EQ(s->GetRating1(), 20 + e / 5);
    EXPECT_EQ(s->GetRating2(), 10 + e / 10);
    EXPECT_EQ(s->GetRating5(), 10 + e / 10);
    EXPECT_TRUE(s->BlocksCell(nullptr));
    // A soldier out of action stops blocking his cell.
    s->status = LivingStatus::kOutOfAction;
    EXPECT_FALSE(s->BlocksCell(nullptr));
}

} // namespace
