// What the player sees of the enemy, the neutrals changing sides and the event texts, and the
// relay's mission routines: the spacing, queued and immediate orders, the game events and every
// message refused.
#include "turns_fixture.h"

#include "base/bytes.h"
#include "model/objects/scenery.h"
#include "model/scenario/markers.h"
#include "tactical/markers.h"
#include "tactical/visibility.h"

#include <cstring>

namespace turnstest {
namespace {

// Both ends are included: rows 0 to 19 make twenty wall tiles.
void WallColumn(Scenario* s, i32 x, i32 y0, i32 y1) {
    for (i32 y = y0; y <= y1; ++y) {
        s->tileMap->GetCell(x, y)->SetTileType(kWall);
    }
}

// Spotting alone does not keep an enemy in the side's set. Each soldier who has him in his own set
// must also have a line of sight, and one who lacks it is enough to drop him.
TEST_F(TurnsTest, AnEnemyStaysInTheSidesSetOnlyWhileEveryWatcherSeesHim) {
    Soldier* watcher = AddSoldier(11, 2, true);
    Soldier* blind = AddSoldier(2, 15, true);
    Soldier* german = AddSoldier(8, 2, false);
    Vehicle* tank = Enter(new Vehicle());
    PutOn(tank, 10, 4);
    ASSERT_TRUE(watcher->HasLineOfSightTo(german, nullptr));
    // The sets are filled by hand, so the outcome depends on the rebuild alone and not on a search
    // for enemies.
    watcher->spottedSet.Add(german);
    watcher->spottedSet.Add(tank);
    RebuildSpottedLists();
    EXPECT_TRUE(scenario->usAI->spotted.Contains(german));
    // The tank is in the watcher's own set as well, yet the rebuild does not pass it on to the
    // side.
    EXPECT_FALSE(scenario->usAI->spotted.Contains(tank));
    // The wall stands at x = 5, between the blind man at 2 and the German at 8. The watcher at 11
    // is on the German's side of it and keeps his view, so only the second watcher can be the
    // cause of the drop below.
    WallColumn(scenario, 5, 0, 19);
    blind->spottedSet.Add(german);
    ASSERT_FALSE(blind->HasLineOfSightTo(german, nullptr));
    RebuildSpottedLists();
    EXPECT_FALSE(scenario->usAI->spotted.Contains(german));
    // Tile, spotted sets and object table all hold the tank's address, so each has to let go
    // before the delete.
    tank->MoveToContainer(nullptr);
    watcher->spottedSet.Flush();
    blind->spottedSet.Flush();
    scenario->objectTable[tank->GetId()] = nullptr;
    delete tank;
}

TEST_F(TurnsTest, ThePlayerSeesOnlyWhatHisUnitHasSpottedDuringItsTurn) {
    Soldier* current = AddSoldier(2, 2, true);
    Soldier* other = AddSoldier(3, 2, true);
    Soldier* seenByOther = AddSoldier(9, 9, false);
    Soldier* unseen = AddSoldier(12, 12, false);
    other->spottedSet.Add(seenByOther);
    // The side knows this German but the current unit does not, which lets the two rules give
    // different answers for the same man.
    scenario->usAI->spotted.Add(seenByOther);
    currentPlayer = current;
    SetVisibility();
    EXPECT_FALSE(seenByOther->IsVisible());
    EXPECT_FALSE(unseen->IsVisible());
    currentPlayer = unseen; // the enemy's turn: what the side has spotted
    SetVisibility();
    EXPECT_TRUE(seenByOther->IsVisible());
    EXPECT_FALSE(unseen->IsVisible());
    const std::string events = Log("eventlog.txt");
    EXPECT_NE(events.find("Set visibility for objects."), std::string::npos);
    EXPECT_NE(events.find("Set visibility for roof tiles."), std::string::npos);
    currentPlayer = nullptr;
    // Hidden by hand after he was visible, he shows whether a call without a current unit still
    // changes anything.
    seenByOther->SetVisible(0);
    SetVisibility(); // nothing without a unit
    EXPECT_FALSE(seenByOther->IsVisible());
}

// One soldier, one vehicle and two props go through a single conversion, each with its own
// outcome: joined, sent to limbo, deleted or left alone.
TEST_F(TurnsTest, TheNeutralsJoinThePlayerOrLeaveTheMap) {
    Soldier* french = AddSoldier(5, 5, true);
    // AddSoldier makes him an American, so his list, control flag, think routine and visibility
    // are turned back by hand into those of a neutral.
    scenario->usObjectsList.Detach(french);
    scenario->frenchObjectsList.Append(french);
    french->playerControlled = 0;
    french->thinkRoutine = &AI::ThinkInfantry;
    french->SetVisible(0);
    Soldier* american = AddSoldier(2, 2, true);
    // An enemy's mark on a man who is about to become a comrade; the conversion has to clear it
    // from the others' sets.
    american->spottedSet.Add(french);
    Vehicle* car = Enter(new Vehicle());
    PutOn(car, 12, 12);
    scenario->frenchObjectsList.Append(car);
    scenario->livingObjectsList.Add(car);
    StaticObject* crate = Enter(new StaticObject(1));
    StaticObject* wall = Enter(new StaticObject(5));
    for (StaticObject* prop : {crate, wall}) {
        PutOn(prop, 8, 8);
        scenario->staticObjectsList.Append(prop);
    }
    const u16 crateId = crate->GetId();
    ConvertNeutrals();
    // The newcomer stands at the head of the list, ahead of the American who was there before him.
    EXPECT_EQ(scenario->usObjectsList.GetHead(), french);
    EXPECT_TRUE(french->IsPlayerControlled());
    EXPECT_EQ(french->thinkRoutine, nullptr);
    EXPECT_EQ(french->ai, scenario->usAI);
    EXPECT_TRUE(french->IsVisible());
    EXPECT_FALSE(american->spottedSet.Contains(french));
    EXPECT_NE(saveGame->events.eventFlags & EventFlag::kNeutralsJoined, 0);
    // The car is kept in limbo rather than deleted, already carrying the column and facing checked
    // next, so the test still owns it and frees it at the end.
    EXPECT_TRUE(Limbo.Contains(car));
    EXPECT_EQ(car->GetTileX(), 35);
    EXPECT_EQ(car->groupFacing[0], 4);
    EXPECT_EQ(scenario->GetObject(crateId), nullptr);
    EXPECT_TRUE(scenario->staticObjectsList.Contains(wall));
    EXPECT_TRUE(scenario->frenchObjectsList.IsEmpty());
    // Limbo is a global and would carry a dangling pointer into later tests if the car were
    // deleted first.
    Limbo.Detach(car);
    delete car;
}

TEST_F(TurnsTest, AnEventTextNeedsSomebodyWhoReadsItsLanguage) {
    AddSoldier(2, 2, true);
    saveGame->events.eventFlags = 0;
    EXPECT_EQ(ChooseEventTextEntry(9, 0), 0); // mask 1: anybody
    EXPECT_EQ(saveGame->events.eventFlags, 0);
    EXPECT_EQ(ChooseEventTextEntry(10, 3), 3);
    // Entry 0 falls back to entry 1 when no soldier on the side has the language bit, and the flag
    // records it. Entry 3 above came back unchanged under the same conditions.
    EXPECT_EQ(ChooseEventTextEntry(10, 0), 1); // mask 4, nobody has it
    EXPECT_NE(saveGame->events.eventFlags & EventFlag::kEventStillShown, 0);
    // Bit 4 matches the mask, so the same request now gets the entry it asked for.
    static_cast<Soldier*>(scenario->usObjectsList.GetHead())->attributes.specialFlags = 4;
    EXPECT_EQ(ChooseEventTextEntry(10, 0), 0);
}

TEST_F(TurnsTest, TheDumpListsEveryObjectListInItsOrder) {
    Soldier* us = AddSoldier(3, 4, true);
    Soldier* german = AddSoldier(7, 8, false);
    DumpObjectLists();
    const std::string dump = Log("dumplog.txt");
    const std::vector<std::string> lines = {
        "[[[[[[[[[[[[[[[ Dump of ObjectLists ]]]]]]]]]]]]]]]",
        "[[[ livingObjectsList ]]]",
        "  Object " + std::to_string(us->GetId()) + ", character # " +
            std::to_string(us->GetCharacterNumber()) + ", (3,4)",
        "  2 living objects",
        "[[[ usObjectsList ]]]",
        "  1 US soldiers",
        "[[[ germanObjectsList ]]]",
        "  Object " + std::to_string(german->GetId()) + ", (7,8)",
        "  1 Germans",
        "  0 French",
        "[[[    Limbo!   ]]]",
        "  0 objects in limbo",
        "  0 objects on ground",
        "  0 static objects",
        "[[[[[[[[[[[[[[[ End of Dump ]]]]]]]]]]]]]]]"};
    size_t at = 0;
    for (const std::string& line : lines) {
        // Each search starts where the last match ended, so the lines must come in this order,
        // while other lines may stand between them.
        const size_t found = dump.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found + line.size();
    }
}

// ---- the relay

std::vector<std::vector<u8>>& Wire() {
    // The send hook is a plain function pointer and cannot carry state, so the records live in
    // statics. They outlast a test, which is why SetUp empties them.
    static std::vector<std::vector<u8>> wire;
    return wire;
}
std::vector<u32>& SendTimes() {
    static std::vector<u32> times;
    return times;
}
void CaptureSend(const u8* bytes, u32 size) {
    // The bytes are copied, so a buffer used again for the next message does not change what was
    // recorded. Entry i here belongs to entry i of SendTimes.
    Wire().emplace_back(bytes, bytes + size);
    SendTimes().push_back(GetTickCount());
}

class RelayTest : public TurnsTest {
protected:
    void SetUp() override {
        TurnsTest::SetUp();
        Wire().clear();
        SendTimes().clear();
        netLink.send = CaptureSend;
        InstallNetMessageHandlers();
        gameEvents.SetApplyCallback(&RecordAndApply);
    }
};

// Two orders are sent back to back, and the second has to be held until 50 ms after the first. The
// unsigned difference stays right even if the tick counter wraps between them.
TEST_F(RelayTest, OrdersLeaveFiftyMillisecondsApartAndAreAppliedAfterLeaving) {
    Soldier* s = AddSoldier(4, 4, true);
    Command look;
    look.SetType(CommandType::Morale);
    look.SetTargetId(5);
    look.queued = 0;
    SendCommandForObject(&look, s);
    SendCommandForObject(&look, s);
    ASSERT_EQ(SendTimes().size(), 2u);
    EXPECT_GE(SendTimes()[1] - SendTimes()[0], 50u);
    EXPECT_EQ(Sent().size(), 2u);
    // The wire image: kind, type, object, the nine parameters, zeros.
    const std::vector<u8>& bytes = Wire()[0];
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(LoadU16(&bytes[0]), 1);
    EXPECT_EQ(LoadU16(&bytes[2]), static_cast<u16>(CommandType::Morale));
    EXPECT_EQ(LoadU16(&bytes[4]), s->GetId());
    EXPECT_EQ(bytes[6], 5);
    EXPECT_EQ(bytes[12], 0); // the queued flag
    // Kind, type and object take bytes 0 to 5 and the nine parameters 6 to 14, so everything from
    // 15 up to 127 is padding.
    for (size_t i = 15; i < bytes.size(); ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
}

// Two queued orders give a queue of two but a single entry in the active set, and they cost
// nothing yet. The immediate one takes its 300 at once: 1000 becomes 700.
TEST_F(RelayTest, AQueuedOrderWaitsInTheActiveSetAnImmediateOneIsPaidAtOnce) {
    Soldier* s = AddSoldier(4, 4, true);
    s->attributes.actionPoints = 1000;
    Command wait;
    wait.SetType(CommandType::EndTurn);
    wait.apCost = 300;
    wait.queued = 1;
    SendCommandForObject(&wait, s);
    SendCommandForObject(&wait, s);
    EXPECT_TRUE(scenario->activeObjectsList.Contains(s));
    EXPECT_EQ(scenario->activeObjectsList.Count(), 1u);
    EXPECT_EQ(s->commandQueue.Count(), 2u);
    EXPECT_EQ(s->attributes.actionPoints, 1000);
    wait.queued = 0;
    SendCommandForObject(&wait, s);
    EXPECT_EQ(s->attributes.actionPoints, 700);
}

TEST_F(RelayTest, MessagesNamingNoObjectOrNoCommandAreDropped) {
    struct Case {
        u16 code;
        u16 id;
    };
    AddSoldier(4, 4, true);
    // The first three share a code and vary the object id; the last changes the code instead.
    for (const Case& c : {Case{45, 10000}, Case{45, 0xFFFF}, Case{45, 77}, Case{54, 0}}) {
        NetMessage m;
        m.kind = NetMessageKind::kCommand;
        m.code = c.code;
        m.objectId = c.id;
        ApplyNetMessage(&m);
    }
    EXPECT_NE(Log("netlog.txt").find("ignored"), std::string::npos);
    // The map is hidden for a single message and put back before the test ends. There is nothing
    // to compare: the message has to pass without touching a scenario.
    Scenario* saved = currentScenario;
    currentScenario = nullptr;
    NetMessage m;
    m.kind = NetMessageKind::kCommand;
    m.code = 45;
    ApplyNetMessage(&m); // no map at all
    currentScenario = saved;
}

// A soldier whose order posts another order while it is applied.
class Poster : public Soldier {
public:
    // Only Wait is intercepted; other orders take the normal path. The nested order is sent while
    // the outer command is still in use, and the fields below keep what was seen at that moment.
    void ExecuteCommand(Command* command) override {
        if (command->type != static_cast<i32>(CommandType::Wait)) {
            Soldier::ExecuteCommand(command);
            return;
        }
        Command morale;
        morale.SetType(CommandType::Morale);
        morale.SetTargetId(7);
        morale.queued = 0;
        SendCommandForObject(&morale, target);
        // Read after the nested send on purpose: if both orders shared one buffer, this would now
        // be Morale.
        typeAfterPosting = command->type;
        ordersSeenInside = Sent().size();
    }
    // Not owned, and it must be set before a Wait order reaches the poster.
    Soldier* target = nullptr;
    i32 typeAfterPosting = -1;
    size_t ordersSeenInside = 0;
};

// The count of two seen inside shows that the outer order was recorded before it was applied. The
// nested one has taken effect as well, raising morale from 50 by 7 to 57, and it keeps the 50 ms
// spacing.
TEST_F(RelayTest, AnOrderPostedWhileAnotherIsAppliedIsAppliedInsideIt) {
    Soldier* target = AddSoldier(5, 5, true);
    target->attributes.morale = 50;
    Poster* poster = Enter(new Poster());
    poster->target = target;
    PutOn(poster, 3, 3);
    Command wait;
    wait.SetType(CommandType::Wait);
    wait.queued = 0;
    SendCommandForObject(&wait, poster);
    EXPECT_EQ(poster->typeAfterPosting, static_cast<i32>(CommandType::Wait));
    EXPECT_EQ(poster->ordersSeenInside, 2u);
    EXPECT_EQ(target->attributes.morale, 57);
    ASSERT_EQ(SendTimes().size(), 2u);
    EXPECT_GE(SendTimes()[1] - SendTimes()[0], 50u);
    poster->MoveToContainer(nullptr);
    scenario->objectTable[poster->GetId()] = nullptr;
    delete poster;
}

NetMessage Event(u16 code) {
    NetMessage m;
    m.kind = NetMessageKind::kGameEvent;
    m.code = code;
    return m;
}

// This machine plays side 0, so event 54 is its own and changes nothing, while 55 comes from the
// peer and leads to a current unit. The remaining codes must not end the mission.
TEST_F(RelayTest, TurnEventsMoveTheOtherMachineOnly) {
    AddSoldier(4, 4, true, 20);
    AddSoldier(9, 9, false, 10);
    RebuildTurnOrder();
    localPlayer = 0;
    netPlayers[0].side = 0;
    NetMessage own = Event(54);
    HandleGameEvent(&own); // the side-0 machine sent it itself
    EXPECT_EQ(currentPlayer, nullptr);
    NetMessage peer = Event(55);
    HandleGameEvent(&peer);
    AdvanceTurnOnUpdate();
    EXPECT_NE(currentPlayer, nullptr);
    for (u16 code : {53, 60, 200}) {
        NetMessage other = Event(code);
        HandleGameEvent(&other);
    }
    EXPECT_EQ(world->quit, 0);
}

TEST_F(RelayTest, AnEndEventEndsTheMissionOnceAndWaitsForAModalScreen) {
    NetMessage end = Event(56);
    {
        // While the scope is open the result and the quit flag are set at once, but the stack
        // stays as it is, since a modal screen is still running on top of the mission.
        TacticalModalScope modal;
        HandleGameEvent(&end);
        EXPECT_EQ(world->quit, 1);
        EXPECT_EQ(netGameResult, 0);
        EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunTacticalMission});
    }
    NetMessage late = Event(57);
    HandleGameEvent(&late);
    // The first end wins: the later event 57 does not turn result 0 into 1.
    EXPECT_EQ(netGameResult, 0);
    FinishDeferredMissionEnd();
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunScoreScreen});
    // A second call finds nothing pending, so the score screen is not pushed twice.
    FinishDeferredMissionEnd();
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunScoreScreen});
}

TEST_F(RelayTest, ChatLinesAreCutToTheirFieldsAndNameAKnownPlayer) {
    std::snprintf(netPlayers[1].name, sizeof netPlayers[1].name, "Kowalski");
    NetMessage said = Event(59);
    // The first payload byte is the player's index, and the text follows it.
    said.payload[0] = 1;
    std::memset(said.payload + 1, 'x', NetMessage::kPayloadSize - 1); // no NUL anywhere
    HandleGameEvent(&said);
    const std::string line = world->messageLine;
    EXPECT_EQ(line.substr(0, 20), "          <Kowalski>");
    // Ten blanks, eleven characters for the bracketed name and its separator, then the whole text:
    // with no NUL to stop it, the copy has to end at the size of the field.
    EXPECT_EQ(line.size(), 10u + 11u + (NetMessage::kPayloadSize - 1));
    EXPECT_EQ(world->messageTimer, 500);
    world->messageLine[0] = 0;
    // No player is known under index 2, so the line cleared above stays empty.
    said.payload[0] = 2;
    HandleGameEvent(&said);
    EXPECT_STREQ(world->messageLine, "");

    // A received chat record of 50 characters without an end.
    static std::vector<u8> record;
    NetMessage chat;
    chat.kind = NetMessageKind::kChat;
    std::memset(chat.payload, 'y', sizeof chat.payload);
    // Sized before ToBytes, which gets a bare pointer and cannot check for the 128 bytes it needs.
    record.assign(128, 0);
    chat.ToBytes(record.data());
    netLink.receivedRecord = [](u32* size) -> const u8* {
        *size = static_cast<u32>(record.size());
        return record.data();
    };
    ReceiveNetMessage(0, 0);
    // Thirty blanks and fifty characters: the text is cut at its field although no NUL ends it.
    EXPECT_EQ(std::string(world->messageLine), std::string(30, ' ') + std::string(50, 'y'));
    // The first 100 bytes are still the valid message, so the length alone is the reason to drop
    // it.
    record.resize(100);
    world->messageLine[0] = 0;
    ReceiveNetMessage(0, 0);
    EXPECT_STREQ(world->messageLine, "");
    EXPECT_NE(Log("netlog.txt").find("dropped"), std::string::npos);
}

TEST_F(RelayTest, AChatMessageLeavesFromTheOutgoingBuffer) {
    NetMessage chat;
    chat.kind = NetMessageKind::kChat;
    // Nine characters without the NUL; on the wire they start at byte 6, after kind, type and
    // object.
    std::memcpy(chat.payload, "<a> hello", 9);
    TransmitNetMessage(&chat);
    ASSERT_EQ(Wire().size(), 1u);
    EXPECT_EQ(netMessageOut.kind, NetMessageKind::kChat);
    EXPECT_EQ(std::memcmp(&Wire()[0][6], "<a> hello", 9), 0);
    EXPECT_TRUE(Sent().empty()); // not applied here
}

} // namespace
} // namespace turnstest
