// Saved records of the object tree, byte for byte: the common 16-byte start, the sprite part and
// every class's own fields, with short reads and refused values.
#include "base/bytes.h"
#include "model/objects/attributes.h"
#include "model/objects/command.h"
#include "model/objects/items.h"
#include "model/objects/scenery.h"
#include "model/objects/smoke.h"
#include "model/objects/traps.h"
#include "object_world.h"

#include <cstdio>
#include <vector>

namespace {

// Turns an object into its saved bytes, which the tests compare by offset or patch and hand to
// LoadFrom. A refused save is reported with EXPECT because ASSERT can't be used in a function that
// returns a value.
std::vector<u8> Saved(Object& object) {
    ByteWriter out;
    EXPECT_TRUE(object.Save(out));
    return out.Buffer();
}

// Reads the record from its first byte with a new reader and passes on the result of Load, so a
// test can expect a refusal as well as a success.
template <class T> bool LoadFrom(T& object, const std::vector<u8>& bytes) {
    ByteReader in(bytes);
    return object.Load(in);
}

// Reads four bytes, low byte first, and casts them so that negative fields compare as written. The
// record must reach at + 4, which is why the size is asserted before the fields are read.
i32 I32At(const std::vector<u8>& b, size_t at) {
    return static_cast<i32>(LoadU32(&b[at]));
}
u16 U16At(const std::vector<u8>& b, size_t at) {
    return LoadU16(&b[at]);
}

} // namespace

using Records = ObjectWorld;

// The 16 bytes are the id and the container's id, two bytes each, then x, y and z in four-byte
// slots. The three cases differ in what the container id and the tile slots hold.
TEST_F(Records, ObjectRecordOnACellCarriedAndNowhere) {
    auto* soldierStandIn = Add(new SpriteContainer(), 40);
    auto* onCell = Add(new Object(), 7);
    onCell->MoveToContainer(CellAt(3, 5));
    onCell->SetTileX(3);
    onCell->SetTileY(5);
    onCell->SetTileZ(1);
    const std::vector<u8> cellBytes = Saved(*onCell);
    // A cell is not named by an id: bytes 2 and 3 are 0xFF and the tile position 3, 5, 1 tells
    // where the object lies.
    const std::vector<u8> expected = {7, 0, 0xFF, 0xFF, 3, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(cellBytes, expected);

    auto* carried = Add(new Object(), 8);
    // This 9 must not reach the record, since a carried object has no place of its own on the map.
    carried->SetTileX(9);
    carried->MoveToContainer(soldierStandIn);
    const std::vector<u8> carriedBytes = Saved(*carried);
    // The carrier's id 40 stands at offset 2. A coordinate of -1 fills only the first byte of its
    // slot, giving 0xFF, 0, 0, 0 and not four times 0xFF.
    const std::vector<u8> expectedCarried = {8,    0, 40, 0, 0xFF, 0, 0, 0,
                                             0xFF, 0, 0,  0, 0xFF, 0, 0, 0};
    EXPECT_EQ(carriedBytes, expectedCarried);
    // The save itself leaves a carried object off the map.
    EXPECT_EQ(carried->tileX, -1);
    EXPECT_EQ(carried->tileY, -1);
    EXPECT_EQ(carried->tileZ, -1);

    auto* nowhere = Add(new Object(), 9);
    // With no container the position is dropped too: the 4 set here is saved as 0xFF and is -1 in
    // the object afterwards.
    nowhere->SetTileX(4);
    const std::vector<u8> nowhereBytes = Saved(*nowhere);
    EXPECT_EQ(U16At(nowhereBytes, 2), kNoObjectId);
    EXPECT_EQ(nowhereBytes[4], 0xFF);
    EXPECT_EQ(nowhere->tileX, -1);
}

TEST_F(Records, ObjectLoadReadsOnlyTheFirstByteOfEachSlotAndLeavesNoContainer) {
    // The bytes from 0xAA on fill the upper three bytes of each slot. If they were read, x would
    // not come out as 7.
    const std::vector<u8> bytes = {0x10, 2,    0x34, 0x12, 7, 0xAA, 0xBB, 0xCC,
                                   8,    0x11, 0x22, 0x33, 2, 0x44, 0x55, 0x66};
    Object object;
    // Starts inside a cell so that the null container after the load is a result of Load and not
    // just the state of a new object.
    object.MoveToContainer(CellAt(1, 1));
    ASSERT_TRUE(LoadFrom(object, bytes));
    EXPECT_EQ(object.id, 0x0210);
    EXPECT_EQ(object.containerId, 0x1234);
    EXPECT_EQ(object.tileX, 7);
    EXPECT_EQ(object.tileY, 8);
    EXPECT_EQ(object.tileZ, 2);
    EXPECT_EQ(object.GetContainer(), nullptr);
    // The object is a local and dies before the fixture's map. After the load it no longer knows
    // its cell, so it is taken out by hand, or the cell could keep a pointer to a dead object.
    CellAt(1, 1)->RemoveContent(&object);

    Object shortRead;
    // One byte short of 16. The id bytes were there, yet the id stays 0: a failed read stores
    // nothing of them.
    EXPECT_FALSE(LoadFrom(shortRead, std::vector<u8>(bytes.begin(), bytes.begin() + 15)));
    EXPECT_EQ(shortRead.id, 0);
}

TEST_F(Records, SpriteAndTriggerRecords) {
    SpriteObject sprite;
    sprite.SetPixelX(70);
    sprite.SetPixelY(-5);
    sprite.reserved1 = 0x01020304;
    // A new sprite is visible, so 0 is the value that shows the byte is really saved and loaded.
    sprite.visible = 0;
    const std::vector<u8> b = Saved(sprite);
    ASSERT_EQ(b.size(), SpriteObject::kRecordSize);
    EXPECT_EQ(I32At(b, 16), 70);
    EXPECT_EQ(I32At(b, 20), -5);
    EXPECT_EQ(I32At(b, 24), 0x01020304);
    // Nothing set this field here; it is the 1 that a new sprite has in reserved2.
    EXPECT_EQ(I32At(b, 28), 1);
    // Visibility takes a single byte, so the fields of the classes built on the sprite start at
    // offset 33, unaligned.
    EXPECT_EQ(b[32], 0);
    SpriteObject back;
    ASSERT_TRUE(LoadFrom(back, b));
    EXPECT_EQ(back.pixelX, 70);
    EXPECT_EQ(back.pixelY, -5);
    EXPECT_EQ(back.reserved1, 0x01020304);
    EXPECT_EQ(back.visible, 0);

    // A trigger has no sprite part: its countdown follows the common 16 bytes directly.
    Trigger trigger;
    trigger.SetCountdown(12345);
    const std::vector<u8> t = Saved(trigger);
    ASSERT_EQ(t.size(), Trigger::kRecordSize);
    EXPECT_EQ(I32At(t, 16), 12345);
    Trigger loaded;
    ASSERT_TRUE(LoadFrom(loaded, t));
    EXPECT_EQ(loaded.countdown, 12345);
}

TEST_F(Records, ItemRecordsByteForByte) {
    // The rifle and its clip need ids because the records refer to each other by them: the weapon
    // holds the clip's id, and the clip has the weapon's id 3 as its container.
    auto& rifle = *Add(new ProjectileWeapon(4), 3);
    rifle.mark = 1;
    rifle.Jam();
    auto* clip = Add(new AmmunitionClip(4), 0x0155);
    rifle.LoadClip(clip);
    std::vector<u8> b = Saved(rifle);
    ASSERT_EQ(b.size(), ProjectileWeapon::kRecordSize);
    EXPECT_EQ(b[33], 4); // type
    EXPECT_EQ(b[34], 1); // mark
    EXPECT_EQ(b[35], 1); // status before the clip id
    // The two bytes of 0x0155 differ, so a swapped byte order would show.
    EXPECT_EQ(U16At(b, 36), 0x0155);
    ProjectileWeapon rifleBack;
    ASSERT_TRUE(LoadFrom(rifleBack, b));
    EXPECT_EQ(rifleBack.type, 4);
    EXPECT_TRUE(rifleBack.IsJammed());
    EXPECT_EQ(rifleBack.savedClipId, 0x0155);
    // A record holds only the clip's number. The load keeps it in savedClipId and leaves the
    // pointer null.
    EXPECT_EQ(rifleBack.clip, nullptr);
    // The loaded clip saves as an object of its own inside the weapon.
    EXPECT_EQ(U16At(Saved(*clip), 2), 3);

    ExplosiveWeapon grenade(32);
    // A negative fuse shows that all four bytes at offset 35 keep their sign.
    grenade.fuse = -7;
    b = Saved(grenade);
    ASSERT_EQ(b.size(), ExplosiveWeapon::kRecordSize);
    EXPECT_EQ(b[33], 32);
    EXPECT_EQ(I32At(b, 35), -7);

    AmmunitionClip belt(25);
    b = Saved(belt);
    ASSERT_EQ(b.size(), AmmunitionClip::kRecordSize);
    EXPECT_EQ(b[33], 25); // type first
    // The 250 is not set by the test; the constructor gives it to a clip of type 25.
    EXPECT_EQ(U16At(b, 34), 250);

    EquipmentItem kit(21);
    b = Saved(kit);
    ASSERT_EQ(b.size(), EquipmentItem::kRecordSize);
    // The kind takes four bytes here, where weapons and clips keep their type in one.
    EXPECT_EQ(I32At(b, 33), 21);

    EquipmentBag bag(1);
    b = Saved(bag);
    ASSERT_EQ(b.size(), EquipmentBag::kRecordSize);
    EXPECT_EQ(I32At(b, 33), 1);
    EXPECT_EQ(I32At(b, 37), 1);
    EquipmentBag bagBack;
    ASSERT_TRUE(LoadFrom(bagBack, b));
    EXPECT_EQ(bagBack.LookIndex(), 1);
    // A second bag with the other look: 1 and 0 both coming back rules out a loader that leaves a
    // fixed index.
    EquipmentBag plain(0);
    EquipmentBag plainBack;
    ASSERT_TRUE(LoadFrom(plainBack, Saved(plain)));
    EXPECT_EQ(plainBack.LookIndex(), 0);
}

TEST_F(Records, SceneryRecordsByteForByte) {
    StaticObject cart(3);
    // The constructor draws a random variant for this type, so it is fixed at 6 to make the byte
    // at 33 predictable. Here the variant comes before the type, unlike the items, which start
    // with their type.
    cart.variant = 6;
    std::vector<u8> b = Saved(cart);
    ASSERT_EQ(b.size(), StaticObject::kRecordSize);
    EXPECT_EQ(b[33], 6);
    EXPECT_EQ(U16At(b, 34), 3);

    BushSprite bush(4);
    b = Saved(bush);
    // A bush adds no bytes to the foliage record: width 3, height 3, then the bush's number in two
    // bytes at offset 41.
    ASSERT_EQ(b.size(), Foliage::kRecordSize);
    EXPECT_EQ(I32At(b, 33), 3);
    EXPECT_EQ(I32At(b, 37), 3);
    EXPECT_EQ(U16At(b, 41), 4);

    Smoke smoke;
    smoke.age = 4;
    // A new cloud is 5 wide and 3 high. Only the width is changed, so offset 33 shows the set
    // value and offset 34 the default.
    smoke.smokeWidth = 3;
    b = Saved(smoke);
    ASSERT_EQ(b.size(), Smoke::kRecordSize);
    EXPECT_EQ(b[33], 3);
    EXPECT_EQ(b[34], 3);
    EXPECT_EQ(b[35], 4);

    // A value with the top bit set: it has to come back as the same unsigned number, and this
    // loader does not hold it to a table.
    TrapMarker trap(0xDEADBEEF);
    b = Saved(trap);
    ASSERT_EQ(b.size(), TrapMarker::kRecordSize);
    EXPECT_EQ(LoadU32(&b[33]), 0xDEADBEEFu);
    TrapMarker trapBack;
    ASSERT_TRUE(LoadFrom(trapBack, b));
    EXPECT_EQ(trapBack.trapKind, 0xDEADBEEFu);
}

// Each record is saved from a valid object and then gets one bad type. The load still succeeds
// with a replacement type, unlike the scenery loaders, which return false.
TEST_F(Records, LoadersRefuseOutOfRangeTypes) {
    // Item types outside their tables are logged and read as the table's first.
    ProjectileWeapon gun(1);
    AmmunitionClip clip(1);
    EquipmentItem item(1);
    ExplosiveWeapon charge(31);
    std::vector<u8> b = Saved(gun);
    b[33] = 30;
    ProjectileWeapon gunBack;
    ASSERT_TRUE(LoadFrom(gunBack, b));
    EXPECT_EQ(gunBack.type, 0);
    b = Saved(clip);
    // 0x80 is 128 as an unsigned byte and -128 as a signed one; in both readings it must end as 0.
    b[33] = 0x80;
    AmmunitionClip clipBack;
    ASSERT_TRUE(LoadFrom(clipBack, b));
    EXPECT_EQ(clipBack.clipType, 0);
    b = Saved(item);
    StoreU32(&b[33], 22);
    EquipmentItem itemBack;
    ASSERT_TRUE(LoadFrom(itemBack, b));
    EXPECT_EQ(itemBack.kind, 0);
    b = Saved(charge);
    // The explosives' table starts at 30, so its first type is 30 and not 0, and 29 lies just
    // below it.
    b[33] = 29;
    ExplosiveWeapon chargeBack;
    ASSERT_TRUE(LoadFrom(chargeBack, b));
    EXPECT_EQ(chargeBack.type, 30);
    EXPECT_NE(Log("loadlog.txt").find("refused"), std::string::npos);
}

TEST_F(Records, SceneryLoadersRefuseValuesOutsideTheirTables) {
    StaticObject cart(2);
    std::vector<u8> b = Saved(cart);
    StaticObject back;
    // The low byte of the type. 16 is one past the last type, 15, the parachute.
    b[34] = 16;
    EXPECT_FALSE(LoadFrom(back, b));
    // The type is made valid again first, so that the next refusal can only come from the variant.
    b[34] = 15;
    b[33] = 8; // a parachute variant beyond 7
    EXPECT_FALSE(LoadFrom(back, b));
    b[33] = 0xFF; // -1: caught in a tree
    EXPECT_TRUE(LoadFrom(back, b));
    EXPECT_EQ(StaticObject::ChuteSet(back.variant), 4);

    BushSprite bush(3);
    b = Saved(bush);
    BushSprite bushBack;
    // A bush's frame set is its number plus 3: 13 gives 16, one past the last entry of the pack,
    // while 12 gives 15 and is taken.
    StoreU16(&b[41], 13); // frame set 16
    EXPECT_FALSE(LoadFrom(bushBack, b));
    StoreU16(&b[41], 12);
    EXPECT_TRUE(LoadFrom(bushBack, b));
    // The number stays at the valid 12, so the width of 4 instead of 3 is what gets refused.
    StoreU32(&b[33], 4);
    EXPECT_FALSE(LoadFrom(bushBack, b));

    Smoke smoke;
    const std::vector<u8> good = Saved(smoke);
    struct Case {
        size_t at;
        u8 value;
    } cases[] = {{33, 0}, {33, 6}, {34, 0}, {34, 4}, {35, 10}, {35, 0xFF}};
    for (const Case& c : cases) {
        // Each case starts from a copy of the good record, so one wrong byte alone must be enough.
        std::vector<u8> bad = good;
        bad[c.at] = c.value;
        Smoke back2;
        EXPECT_FALSE(LoadFrom(back2, bad)) << c.at << " " << int(c.value);
    }
    EXPECT_NE(Log("loadlog.txt").find("Smoke"), std::string::npos);
}

TEST(CommandRecord, ThirteenBytesWithTheCostAtOffsetSeven) {
    Command c;
    EXPECT_EQ(c.type, -1);
    EXPECT_EQ(c.queued, 1);
    // The OR is 0 only if every one of these fields is 0.
    EXPECT_EQ(c.x | c.y | c.facing | c.apCost | c.waitTicks | c.spare | c.rounds, 0);
    c.type = 13;
    c.x = 4;
    c.y = 5;
    c.SetDirection(2);
    c.SetApCost(0x1234);
    c.waitTicks = 9;
    // A new command is queued, so 0 is the value that differs from the default.
    c.SetQueued(0);
    c.SetRounds(3);
    ByteWriter out;
    c.Write(out);
    // Type takes four bytes and x, y and facing one each, so the two-byte cost starts at the odd
    // offset 7. A struct copied with its natural alignment would have a gap there.
    const std::vector<u8> expected = {13, 0, 0, 0, 4, 5, 2, 0x34, 0x12, 9, 0, 0, 3};
    EXPECT_EQ(out.Buffer(), expected);
    Command back;
    ByteReader in(out.Buffer());
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.GetApCost(), 0x1234);
    EXPECT_EQ(back.IsQueued(), 0);
    EXPECT_EQ(back.GetRounds(), 3);
    // One byte short. The command held the values of the read before, and a failed read puts its
    // type back to -1 instead of keeping them.
    ByteReader shortIn(out.Buffer().data(), 12);
    EXPECT_FALSE(back.Read(shortIn));
    EXPECT_EQ(back.type, -1);
}

TEST(AttributesRecord, TwentySixBytesInFieldOrder) {
    Attributes a;
    a.nation = 1;
    a.classCode = 0x0807;
    // The signed fields get negative values: -2 is saved as 0xFE, 0xFF and the stress of -3 as
    // 0xFD, 0xFF.
    a.actionPoints = -2;
    a.maxActionPoints = 1800;
    // The ratings and the morale stay within the ranges the reader clamps to, so they can come
    // back unchanged.
    a.rating1 = 40;
    a.rating2 = 2;
    a.rating3 = 3;
    a.rating4 = 4;
    a.rating5 = 5;
    a.skills = 0x38;
    a.morale = 99;
    a.stress = -3;
    a.previousStress = 7;
    a.shaken = 1;
    a.specialFlags = 6;
    ByteWriter out;
    a.Write(out);
    const std::vector<u8> expected = {1, 7, 8, 0xFE, 0xFF, 0x08, 0x07, 40,   0,    2, 0, 3, 0,
                                      4, 0, 5, 0,    0x38, 99,   0,    0xFD, 0xFF, 7, 0, 1, 6};
    EXPECT_EQ(out.Buffer(), expected);
    Attributes back;
    ByteReader in(out.Buffer());
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.classCode, 0x0807);
    EXPECT_EQ(back.stress, -3);
    EXPECT_EQ(back.specialFlags, 6);
    Attributes untouched;
    ByteReader shortIn(out.Buffer().data(), 25);
    EXPECT_FALSE(untouched.Read(shortIn));
    // The first rating, 40, was complete within the 25 bytes but is not stored: a short read
    // leaves these attributes as they were, where Command resets its type.
    EXPECT_EQ(untouched.rating1, 0);
}

TEST(AttributesRecord, RatingsAndMoraleAreClampedToTheSoldierFilesRanges) {
    TempDir dir;
    // A saved map's shaken unit with every rating and its morale at the top of their fields.
    std::vector<u8> record(Attributes::kSize, 0);
    // Offsets 7 to 16 are the five ratings of two bytes each, so every rating reads as 65535.
    for (size_t at = 7; at < 17; ++at) {
        record[at] = 0xFF;
    }
    record[18] = 0xFF;
    // With the 0xFF before it this gives 0x7FFF, or 32767, the highest signed morale. Offset 24
    // below is the shaken flag.
    record[19] = 0x7F;
    record[24] = 1;
    Attributes a;
    ByteReader in(record);
    ASSERT_TRUE(a.Read(in));
    EXPECT_EQ(a.rating1, 40);
    EXPECT_EQ(a.rating4, 20);
    EXPECT_EQ(a.morale, 100);
    // Aiming reckons with the stress factor: (3 x 20 + 40) x 100 / 16 / 100 = 6, then 700 / 3.
    EXPECT_EQ(a.GetStressFactor(), 100);
    EXPECT_EQ(a.GetShootingSkill(), 233);
    // The log shows the values as they were read, not the clamped ones, so they must be noted
    // before the clamp overwrites them.
    EXPECT_NE(TempDir::Read("loadlog.txt")
                  .find("  Attributes clamped: ratings 65535 65535 65535 65535 65535, morale "
                        "32767, shaken 1."),
              std::string::npos);
    // A negative morale comes up to 0; the values play leaves (a cow's 0) load unchanged and
    // unlogged.
    record.assign(Attributes::kSize, 0);
    record[18] = 0x00;
    // 0x8000 is -32768, the lowest signed morale.
    record[19] = 0x80;
    ByteReader low(record);
    ASSERT_TRUE(a.Read(low));
    EXPECT_EQ(a.morale, 0);
    // The clamping above has written to the log. It is removed so that the empty log at the end
    // speaks for the cow alone.
    std::remove("loadlog.txt");
    ByteWriter out;
    Attributes cow;
    cow.rating1 = 0;
    cow.rating2 = 14;
    cow.morale = 0;
    // Stress has no such limit: 300 comes back as it is.
    cow.stress = 300;
    cow.Write(out);
    Attributes back;
    ByteReader again(out.Buffer());
    ASSERT_TRUE(back.Read(again));
    EXPECT_EQ(back.rating1, 0);
    EXPECT_EQ(back.rating2, 14);
    EXPECT_EQ(back.stress, 300);
    EXPECT_EQ(TempDir::Read("loadlog.txt"), "");
}

TEST(ObjectClassNames, OneNamePerTypeCode) {
    ASSERT_TRUE(ObjectClassNames.IsBuilt());
    EXPECT_STREQ(ObjectClassNames.Get(ObjectType::kObject), "Object");
    EXPECT_STREQ(ObjectClassNames.Get(ObjectType::kCell), "Cell");
    EXPECT_STREQ(ObjectClassNames.Get(ObjectType::kProjectileWeapon), "ProjectileWeapon");
    EXPECT_STREQ(ObjectClassNames.Get(ObjectType::kStaticObject), "StaticObject");
    // kCount is one past the last code and gets an empty string, so the result can still be read
    // as text.
    EXPECT_STREQ(ObjectClassNames.Get(ObjectType::kCount), "");
    // What each class answers.
    EXPECT_EQ(Object().GetType(), 0);
    EXPECT_EQ(Container().GetType(), 5);
    EXPECT_EQ(SpriteObject().GetType(), 7);
    EXPECT_EQ(SpriteContainer().GetType(), 14);
    EXPECT_EQ(Trigger().GetType(), 2);
    EXPECT_EQ(Weapon().GetType(), 16);
    EXPECT_EQ(ProjectileWeapon().GetType(), 18);
    EXPECT_EQ(ExplosiveWeapon().GetType(), 17);
    EXPECT_EQ(AmmunitionClip().GetType(), 13);
    EXPECT_EQ(EquipmentItem().GetType(), 11);
    EXPECT_EQ(EquipmentBag().GetType(), 15);
    EXPECT_EQ(StaticObject().GetType(), 26);
    // Foliage itself answers with the sprite's code 7; its tree, shadow and bush classes each have
    // their own.
    EXPECT_EQ(Foliage().GetType(), 7);
    EXPECT_EQ(TreeSprite().GetType(), 12);
    EXPECT_EQ(TShadSprite().GetType(), 10);
    EXPECT_EQ(BushSprite().GetType(), 9);
    EXPECT_EQ(Smoke().GetType(), 22);
    EXPECT_EQ(TrapMarker().GetType(), 23);
}

TEST(ObjectTree, NewObjectsAndPixelTiles) {
    Object plain;
    EXPECT_EQ(plain.id, 0);
    EXPECT_EQ(plain.tileX, -1);
    EXPECT_EQ(plain.tileZ, -1);
    EXPECT_EQ(plain.GetContainer(), nullptr);
    SpriteObject sprite;
    // A plain object starts off the map at -1, but a sprite starts at tile 0.
    EXPECT_EQ(sprite.tileX, 0);
    EXPECT_EQ(sprite.tileZ, 0);
    EXPECT_EQ(sprite.reserved1, 1);
    EXPECT_EQ(sprite.reserved2, 1);
    EXPECT_TRUE(sprite.IsVisible());
    sprite.SetPixelX(70);
    // Pixels and tiles follow each other at 32 pixels a tile: 70 / 32 is 2, and setting tile 3
    // puts the pixel at 96, without the old remainder of 6.
    EXPECT_EQ(sprite.tileX, 2);
    sprite.SetTileX(3);
    EXPECT_EQ(sprite.pixelX, 96);
    sprite.SetVisible(0);
    EXPECT_FALSE(sprite.IsVisible());
    Object a;
    Object b;
    // As a signed 16-bit number 0x8001 would be negative and so less than 2.
    a.SetId(0x8001);
    b.SetId(2);
    EXPECT_TRUE(a.IsGreaterThan(&b)); // compared as unsigned numbers
    EXPECT_TRUE(b.IsLessThan(&a));
    EXPECT_FALSE(a.IsEqualTo(&b));
}
