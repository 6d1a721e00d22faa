// The setup room's state as its events change it, without a connection: each event a machine
// sends it also applies by the same handler, so these are what both machines do.
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/ui/text_entry.h"
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "net/chat_room.h"
#include "net/net_menu.h"
#include "net/network.h"
#include "tactical/world.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Applies set-up events straight to the chat room and checks the globals they change: players,
// chat lines, ready flags, the map and the started mission. Each test makes an event on the heap,
// passes it to ChatRoom::HandleSetupEvent and leaves it alone afterwards; a second argument of
// true plays an event arriving from the peer. The room starts as host in SetUp, and tests for the
// client's role set netMenuHost to 0 and call ChatRoom::Init again. Because a start reaches into
// mission, save game, random source and network, TearDown has to put those back.
SetupEvent* Event(u32 type, u8 player, u8 value, const char* text = "") {
    SetupEvent* event = new SetupEvent;
    event->type = type;
    event->player = player;
    event->value = value;
    std::strncpy(event->text, text, sizeof event->text - 1);
    return event;
}

// With no listing the result is an empty string, so a check fails instead of reading through a
// null pointer. The index is not checked here.
std::string Line(i32 i) {
    return chatListing ? chatListing->lines[i].Text() : "";
}

class Room : public ::testing::Test {
protected:
    // The role and the player's name must be set before Init, which takes both from these globals.
    void SetUp() override {
        network.Shutdown();
        netMenuHost = 1;
        std::strcpy(playerName, "Hosty");
        ChatRoom::Init();
        ClearScreenStack();
    }
    // Undoes what a started mission leaves behind. A randomSource left set would make later draws
    // follow the old seed, and missionKind must be 1 again because the refused start checks that
    // it stayed so.
    void TearDown() override {
        ClearScreenStack();
        delete currentMission;
        currentMission = nullptr;
        delete saveGame;
        saveGame = nullptr;
        randomSource = nullptr;
        network.missionReaderInstalled = nullptr;
        network.localPhase = GNetwork::Phase::Setup;
        missionKind = 1;
    }

    TempDir dir; // the logs go there
};

} // namespace

// The host is player 0 and the client player 1. Each machine knows only its own name, so the other
// one gets a placeholder until a name event arrives.
TEST_F(Room, InitNamesBothPlayersByRole) {
    EXPECT_STREQ(netPlayers[0].name, "Hosty");
    EXPECT_STREQ(netPlayers[1].name, "ClientPlayer");
    EXPECT_EQ(localPlayer, 0);
    EXPECT_EQ(netPlayers[1].side, 1);
    netMenuHost = 0;
    std::strcpy(playerName, "Guest");
    ChatRoom::Init();
    EXPECT_STREQ(netPlayers[0].name, "HostPlayer");
    EXPECT_STREQ(netPlayers[1].name, "Guest");
    EXPECT_EQ(localPlayer, 1);
}

TEST_F(Room, NineteenLinesThenTheOldestGoes) {
    for (int i = 0; i < 20; ++i) {
        ChatRoom::HandleSetupEvent(Event(SetupEventType::kChat, 0, 0, std::to_string(i).c_str()));
    }
    EXPECT_EQ(chatListing->lineCount, 19);
    EXPECT_EQ(Line(0), "<Hosty> 1");
    EXPECT_EQ(Line(18), "<Hosty> 19");
    chatListing->Clear();
    EXPECT_EQ(chatListing->lineCount, 0);
    // A cleared line reads as a single space, not as an empty text.
    EXPECT_EQ(Line(0), " ");
}

TEST_F(Room, SwappingTwiceRestoresTheSidesAndEachSwapClearsThePicks) {
    netPlayers[0].AddPick(3);
    netPlayers[1].AddPick(4);
    for (int swap = 0; swap < 2; ++swap) {
        // Read before the first event, which overwrites it. From sides 0 and 1 the first event
        // makes both 1, and the second gives player 1 the saved 0.
        const i16 s = netPlayers[0].side;
        ChatRoom::HandleSetupEvent(Event(SetupEventType::kSetSide, 0, static_cast<u8>(1 - s)));
        ChatRoom::HandleSetupEvent(Event(SetupEventType::kSetSide, 1, static_cast<u8>(s)));
        EXPECT_EQ(netPlayers[0].pickCount, 0);
        EXPECT_EQ(netPlayers[1].pickCount, 0);
        EXPECT_NE(netPlayers[0].side, netPlayers[1].side);
        // Gives the second swap a pick to clear.
        netPlayers[0].AddPick(3);
    }
    EXPECT_EQ(netPlayers[0].side, 0);
    EXPECT_EQ(netPlayers[1].side, 1);
}

TEST_F(Room, TheClientAcknowledgesAMapChange) {
    // Reset first, so that the flag below can only come from handling the map event, whose player
    // field carries map 4.
    chatRoom.mapAcknowledged = 0;
    ChatRoom::HandleSetupEvent(Event(SetupEventType::kSetMap, 4, 0), true);
    EXPECT_EQ(chatRoom.mapIndex, 4);
    // Its type 0 went out first and, applied here too, set the flag.
    EXPECT_EQ(chatRoom.mapAcknowledged, 1);
}

TEST_F(Room, TheHostsStartIsAdoptedAnsweredAndRunOnTheSameSeed) {
    netMenuHost = 0;
    std::strcpy(playerName, "Guest");
    ChatRoom::Init();
    // Set on purpose, to see the start clear them.
    chatRoom.ready[0] = chatRoom.ready[1] = 1;
    StartSetup setup;
    setup.seed = 1234;
    setup.map = 5;
    setup.sides[0] = 1;
    setup.sides[1] = 0;
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < 12; ++i) {
            // Player 0 picks 0, 1, 2 and player 1 picks 10, 11, 12, so a mix-up of the two lists
            // shows in the values.
            setup.picks[p][i] = static_cast<i8>(i < 3 ? i + 10 * p : -1);
        }
    }
    SetupEvent* start = Event(SetupEventType::kStart, 0, StartValue::kHostStart);
    setup.Put(start);
    ChatRoom::HandleSetupEvent(start, true);
    EXPECT_EQ(netMapIndex, 5);
    EXPECT_EQ(scenarioNumber, netMapFrames[5]);
    EXPECT_EQ(missionKind, 3);
    EXPECT_EQ(netPlayers[1].side, 0);
    EXPECT_EQ(netPlayers[1].pickCount, 3);
    EXPECT_EQ(netPlayers[1].GetPick(2), 12);
    // Stale ready flags would start a machine still on its score screen.
    EXPECT_EQ(chatRoom.ready[0], 0);
    EXPECT_EQ(chatRoom.ready[1], 0);
    ASSERT_NE(saveGame, nullptr);
    // This machine is the client, so its save game takes player 1's picks; the fourth slot is
    // empty and stays -1.
    EXPECT_EQ(saveGame->soldiers[0].characterNumber, 10);
    EXPECT_EQ(saveGame->soldiers[3].characterNumber, -1);
    EXPECT_EQ(saveGame->soldiers[0].landingResult, 1u);
    EXPECT_EQ(screenStack[screenStackDepth - 1], &RunTacticalMission);
    // The set-up draws come from the seed until the mission's relay is in.
    const u32 a = mainSystem.Random(1000000);
    const u32 b = mainSystem.Random(1000000);
    // Installing a mission reader ends the seeded drawing, which is why randomSource is null right
    // after it.
    network.SetReadCallback([](u32, u32) {}, 128);
    EXPECT_EQ(randomSource, nullptr);
    // The other machine, starting from the same record, draws the same.
    SetupEvent* again = Event(SetupEventType::kStart, 0, StartValue::kHostStart);
    setup.Put(again);
    ChatRoom::HandleSetupEvent(again, false);
    // The draws must come in the same order as above: the seed fixes the sequence, not single
    // values.
    EXPECT_EQ(mainSystem.Random(1000000), a);
    EXPECT_EQ(mainSystem.Random(1000000), b);
    network.SetReadCallback([](u32, u32) {}, 128);
    // The first call ends the seeded drawing again, and the null takes the reader out before the
    // next test.
    network.SetReadCallback(nullptr, 128);
}

TEST_F(Room, ARefusedStartIsShownAndDoesNotStart) {
    netMenuHost = 0;
    ChatRoom::Init();
    SetupEvent* start = Event(SetupEventType::kStart, 0, StartValue::kHostStart);
    StartSetup setup;
    // Map numbers end at 8. Nothing may change but the chat: the mission kind stays 1 and no
    // screen is pushed.
    setup.map = 9;
    setup.Put(start);
    ChatRoom::HandleSetupEvent(start, true);
    EXPECT_EQ(missionKind, 1);
    EXPECT_EQ(screenStackDepth, 0);
    EXPECT_EQ(Line(0), "<HostPlayer> sent a bad record.");
}

TEST_F(Room, SetUpChangesFromThePeerWaitOutAMission) {
    network.localPhase = GNetwork::Phase::Mission;
    ChatRoom::HandleSetupEvent(Event(SetupEventType::kReady, 1, 0), true);
    ChatRoom::HandleSetupEvent(Event(SetupEventType::kAddPick, 1, 7), true);
    ChatRoom::HandleSetupEvent(Event(SetupEventType::kChat, 1, 0, "gg"), true);
    EXPECT_EQ(chatRoom.ready[1], 0);
    EXPECT_EQ(netPlayers[1].pickCount, 0);
    // Only the chat event gets through during a mission, and the single line shows that the two
    // ignored events added no text.
    EXPECT_EQ(chatListing->lineCount, 1);
}

TEST_F(Room, ALostPeerIsSaidToHaveLeftOnce) {
    chatRoom.ready[1] = 1;
    // The room must believe a peer is there for its loss to be announced.
    chatRoom.peerPresent = 1;
    ChatRoom::OnLoss();
    EXPECT_EQ(Line(0), "<ClientPlayer> Left the game.");
    EXPECT_EQ(chatRoom.ready[1], 0);
    EXPECT_EQ(chatRoom.peerPresent, 0);
    // A peer that said it was leaving is not said to have left twice.
    ChatRoom::Init();
    ChatRoom::HandleSetupEvent(Event(SetupEventType::kLeft, 1, 0), true);
    ChatRoom::OnLoss();
    // The one line is from the leave event; Init had emptied the listing, and the loss adds
    // nothing.
    EXPECT_EQ(chatListing->lineCount, 1);
}

TEST_F(Room, TheChatLineTakesFortyNineThenFortyEight) {
    chatLine[0] = '\0';
    // A buffer of 50 leaves 49 characters and the terminator, so the last 11 of the 60 keys are
    // ignored.
    BeginTextEntry(chatLine, 50, ChatRoom::OnChatKey);
    for (int i = 0; i < 60; ++i) {
        TextEntryCharHandler('a', 0);
    }
    EXPECT_EQ(textEntry.length, 49);
    // Character 13 is Enter: the line goes to the chat and the entry starts afresh, this time with
    // room for 48.
    TextEntryCharHandler(13, 0);
    EXPECT_EQ(Line(0), "<Hosty> " + std::string(49, 'a'));
    for (int i = 0; i < 60; ++i) {
        TextEntryCharHandler('b', 0);
    }
    EXPECT_EQ(textEntry.length, 48);
    // Text entry is global state, so it is ended here rather than left active for the next test.
    EndTextEntry();
}
