// The item commands 29 (into the object of an id) and 30 (onto a cell), sent through the relay as
// every order is, and what they refuse when a peer sends nonsense.
#include "model/map/sprite_renderer.h"
#include "model/objects/items.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "net/relay/game_events.h"
#include "object_world.h"

namespace {

// Makes a command that is not queued. A test that needs the queued flag sets it on the result.
Command Move(CommandType type, u8 x, u8 y) {
    Command c;
    c.SetType(type);
    c.x = x;
    c.y = y;
    c.SetQueued(0);
    return c;
}

// The destination is named by its object id, so the cell coordinates are just zeros.
Command Into(u16 id) {
    Command c = Move(CommandType::MoveIntoContainer, 0, 0);
    c.SetTargetId(id);
    return c;
}

} // namespace

class ItemCommands : public ObjectWorld {
protected:
    // Commands travel through the relay but stay in this process: with no send callback,
    // ApplyNetMessage carries them out before Send returns, so a test can check the result on the
    // next line. The rifle gets id 5 and the bag id 6, the numbers that Into refers to.
    void SetUp() override {
        ObjectWorld::SetUp();
        gameEvents.SetApplyCallback(ApplyNetMessage);
        gameEvents.SetSendCallback(nullptr);
        rifle = Add(new ProjectileWeapon(1), 5);
        rifle->MoveToContainer(CellAt(2, 2));
        // The tile and the draw list entry are set up separately from the container, because the
        // tests check all three: a move into a bag changes the container and the draw list but not
        // the tile.
        rifle->SetTileX(2);
        rifle->SetTileY(2);
        rifle->SetTileZ(0);
        scenario->spriteRenderer.Place(rifle);
        bag = Add(new EquipmentBag(0), 6);
        bag->MoveToContainer(CellAt(4, 4));
    }
    // gameEvents outlives the fixture, so the callback is removed. This also undoes the recording
    // callback that one test installs.
    void TearDown() override { gameEvents.SetApplyCallback(nullptr); }

    // Takes the command by value, so a test can pass a temporary and the relay still gets an
    // address.
    void Send(Command c, Object* to) { SendCommandForObject(&c, to); }

    ProjectileWeapon* rifle = nullptr;
    EquipmentBag* bag = nullptr;
};

TEST_F(ItemCommands, IntoABagLeavesTheCellAndTheDrawListsButKeepsTheTile) {
    Send(Into(6), rifle);
    EXPECT_EQ(rifle->GetContainer(), bag);
    EXPECT_TRUE(bag->contents.Contains(rifle));
    EXPECT_FALSE(CellAt(2, 2)->contents.Contains(rifle));
    EXPECT_FALSE(scenario->spriteRenderer.IsPlaced(rifle));
    EXPECT_EQ(rifle->tileX, 2);
    EXPECT_EQ(rifle->tileY, 2);
}

TEST_F(ItemCommands, OntoACellSetsTheTileAtLevelZeroAndRelistsIt) {
    // Starts on level 2, so that the level 0 expected below can only come from the command.
    rifle->SetTileZ(2);
    Send(Move(CommandType::MoveToCell, 7, 9), rifle);
    EXPECT_EQ(rifle->GetContainer(), CellAt(7, 9));
    EXPECT_TRUE(CellAt(7, 9)->contents.Contains(rifle));
    EXPECT_FALSE(CellAt(2, 2)->contents.Contains(rifle));
    EXPECT_EQ(rifle->tileX, 7);
    EXPECT_EQ(rifle->tileY, 9);
    EXPECT_EQ(rifle->tileZ, 0);
    EXPECT_EQ(rifle->GetPixelX(), 7 * 32);
    // The -1 values can't be valid answers, so the checks below prove that IsPlaced filled both
    // in. The row follows the tile's y, here 9.
    i32 level = -1;
    i32 row = -1;
    ASSERT_TRUE(scenario->spriteRenderer.IsPlaced(rifle, &level, &row));
    EXPECT_EQ(level, 0);
    EXPECT_EQ(row, 9);
}

// The bag holds kit, then rifle. Sending the kit in again must give rifle, then kit; the count of
// 2 shows that it was unlinked first and not listed twice.
TEST_F(ItemCommands, MovingIntoTheSameContainerAppendsAgain) {
    auto* kit = Add(new EquipmentItem(0), 7);
    kit->MoveToContainer(bag);
    rifle->MoveToContainer(bag);
    Send(Into(6), kit);
    EXPECT_EQ(bag->contents.GetTail(), kit);
    EXPECT_EQ(bag->contents.Count(), 2u);
}

// Each case breaks one rule. The inner bag lies inside the rifle, so moving the rifle into it
// would close a loop of containers. Both cells off the map have one good coordinate, so each limit
// is tested alone.
TEST_F(ItemCommands, RefusedTargetsLeaveTheItemWhereItWas) {
    auto* clip = Add(new AmmunitionClip(1), 8);
    rifle->LoadClip(clip);
    Add(new EquipmentItem(0), 9);
    auto* inner = Add(new EquipmentBag(1), 11);
    inner->MoveToContainer(rifle);
    struct Case {
        const char* what;
        Command command;
    } cases[] = {
        {"id beyond the table", Into(10000)},
        {"empty entry", Into(600)},
        {"not a container", Into(9)},
        {"itself", Into(5)},
        {"its own contents", Into(11)},
        {"a clip", Into(8)},
        {"cell off the map", Move(CommandType::MoveToCell, 20, 3)},
        {"row off the map", Move(CommandType::MoveToCell, 3, 12)},
    };
    // All cases share one rifle. A refusal that changed its container, draw list entry or tile
    // would spoil the start of the cases after it.
    for (Case& c : cases) {
        Send(c.command, rifle);
        EXPECT_EQ(rifle->GetContainer(), CellAt(2, 2)) << c.what;
        EXPECT_TRUE(scenario->spriteRenderer.IsPlaced(rifle)) << c.what;
        EXPECT_EQ(rifle->tileX, 2) << c.what;
    }
    // The clip was itself one of the refused targets and must still be loaded.
    EXPECT_EQ(rifle->clip, clip);
    EXPECT_NE(Log("errorlog.txt").find("refused"), std::string::npos);
}

TEST_F(ItemCommands, TheRelayDropsUnknownTypesAndObjects) {
    Command bogus = Move(CommandType::MoveToCell, 1, 1);
    // 54 is the first code after the last command, EndTreatment (53). It is written straight into
    // the field, as the enum has no name for it.
    bogus.type = 54;
    Send(bogus, rifle);
    EXPECT_EQ(rifle->GetContainer(), CellAt(2, 2));

    // A message naming an empty table entry reaches nobody.
    Command c = Move(CommandType::MoveToCell, 1, 1);
    // Packed and applied by hand, because SendCommandForObject needs an object and no object has
    // id 777.
    NetMessage m = PackCommand(NetMessageKind::kCommand, c, 777);
    ApplyNetMessage(&m);
    EXPECT_NE(Log("netlog.txt").find("no such object"), std::string::npos);
    EXPECT_NE(Log("netlog.txt").find("no such command"), std::string::npos);
}

// Queued doesn't mean postponed here: when Send returns, the rifle is on the active list and
// already in its new cell.
TEST_F(ItemCommands, AQueuedCommandMakesItsObjectActive) {
    Command c = Move(CommandType::MoveToCell, 3, 3);
    c.SetQueued(1);
    Send(c, rifle);
    EXPECT_TRUE(scenario->activeObjectsList.Contains(rifle));
    EXPECT_EQ(rifle->GetContainer(), CellAt(3, 3));
}

// A command to a weapon makes the soldier holding it let go. Wait shows this on its own, as the
// rifle stays among the soldier's contents; MoveToCell also takes it out of them.
TEST_F(ItemCommands, AnyCommandReleasesTheSoldiersWeaponInHand) {
    auto* soldier = Add(new Soldier(), 10);
    rifle->MoveToContainer(soldier);
    soldier->SetWeaponInHand(rifle);
    Send(Move(CommandType::Wait, 0, 0), rifle); // not an item command, still releases the weapon
    EXPECT_EQ(soldier->weaponInHand, nullptr);
    EXPECT_EQ(rifle->GetContainer(), soldier);

    // The first command emptied the hand, so it has to be filled again before the second can show
    // anything.
    soldier->SetWeaponInHand(rifle);
    Send(Move(CommandType::MoveToCell, 5, 5), rifle);
    EXPECT_EQ(soldier->weaponInHand, nullptr);
    EXPECT_FALSE(soldier->contents.Contains(rifle));
}

// The layout is kind, code and object id in two bytes each, low byte first (0x0102 becomes 2, 1),
// then nine parameter bytes: 4 and 5 for the cell, 2 for the direction, 200 for the cost, and the
// rounds in the last one.
TEST_F(ItemCommands, MessagesCarryTypeIdAndTheNineParameterBytes) {
    Command c = Move(CommandType::SnapShot, 4, 5);
    c.SetDirection(2);
    c.SetApCost(200);
    c.SetRounds(1);
    const NetMessage m = PackCommand(NetMessageKind::kCommand, c, 0x0102);
    u8 bytes[NetMessage::kSize];
    m.ToBytes(bytes);
    const u8 head[] = {1, 0, 13, 0, 2, 1, 4, 5, 2, 200, 0, 0, 0, 0, 1};
    for (size_t i = 0; i < sizeof head; ++i) {
        EXPECT_EQ(bytes[i], head[i]) << i;
    }
    // The rest of the message must be zero, so that no leftover memory is sent along.
    for (size_t i = sizeof head; i < NetMessage::kSize; ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
    // Reading the message back must restore every value that was set, and the queued flag as 0.
    Command back;
    back.SetFromMessage(m);
    EXPECT_EQ(back.GetType(), CommandType::SnapShot);
    EXPECT_EQ(back.x, 4);
    EXPECT_EQ(back.y, 5);
    EXPECT_EQ(back.GetDirection(), 2);
    EXPECT_EQ(back.GetApCost(), 200);
    EXPECT_EQ(back.IsQueued(), 0);
    EXPECT_EQ(back.GetRounds(), 1);
}

TEST_F(ItemCommands, EventsGoToTheirHandlerWithoutAnObject) {
    // Being static, the variable can be used by a lambda that captures nothing.
    static u16 seen = 0;
    gameEventHandler = [](NetMessage* m) { seen = m->code; };
    Command c;
    c.type = 57;
    SendGameEvent(&c);
    gameEventHandler = nullptr;
    EXPECT_EQ(seen, 57);
}

// Codes outside 0 to 53 give an empty string and not a null pointer, so callers can print the
// result. The last check ties the count to the final enumerator: 53 = 54 - 1.
TEST(CommandTypes, NamesFollowTheCodes) {
    EXPECT_STREQ(CommandTypeName(0), "Walk");
    EXPECT_STREQ(CommandTypeName(29), "MoveIntoContainer");
    EXPECT_STREQ(CommandTypeName(30), "MoveToCell");
    EXPECT_STREQ(CommandTypeName(53), "EndTreatment");
    EXPECT_STREQ(CommandTypeName(54), "");
    EXPECT_STREQ(CommandTypeName(-1), "");
    EXPECT_EQ(static_cast<i32>(CommandType::EndTreatment), kCommandTypeCount - 1);
}

namespace {
NetMessage lastApplied;
i32 appliedCount = 0;
// Copies the message, as the pointer need not stay valid after the call. The counter tells
// "nothing sent" apart from an old message still in lastApplied.
void RecordApplied(NetMessage* m) {
    lastApplied = *m;
    ++appliedCount;
}
} // namespace

TEST_F(ItemCommands, CommandsForTheCurrentUnitNameItsId) {
    // Replaces the fixture's callback, so the commands below are recorded but not carried out.
    gameEvents.SetApplyCallback(RecordApplied);
    appliedCount = 0;
    auto* soldier = Add(new Soldier(), 321);
    LivingObject* saved = currentPlayer;
    currentPlayer = nullptr;
    Command c = Move(CommandType::Crouch, 0, 0);
    SendCommandForCurrent(&c); // no unit has the turn: nothing leaves
    EXPECT_EQ(appliedCount, 0);
    currentPlayer = soldier;
    SendCommandForCurrent(&c);
    // Restored before the ASSERT, which leaves the test on failure and would otherwise keep the
    // global pointing at this test's soldier.
    currentPlayer = saved;
    ASSERT_EQ(appliedCount, 1);
    EXPECT_EQ(lastApplied.kind, NetMessageKind::kCommand);
    EXPECT_EQ(lastApplied.code, static_cast<u16>(CommandType::Crouch));
    EXPECT_EQ(lastApplied.objectId, 321);
    // Code 54 is refused as a command but passes as an event. Events belong to no object, so the
    // id is 0.
    Command event;
    event.type = 54;
    SendGameEvent(&event);
    EXPECT_EQ(lastApplied.kind, NetMessageKind::kGameEvent);
    EXPECT_EQ(lastApplied.code, 54);
    EXPECT_EQ(lastApplied.objectId, 0);
}
