// The records of the two-player link, byte for byte, the peer's records that are refused, and
// the player record's picks.
#include "base/bytes.h"
#include "model/scenario/play_setup.h"
#include "net/net_settings.h"
#include "net/relay/net_message.h"
#include "net/setup_event.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Fixes the byte layout of the link's records by writing an object out, comparing at set offsets
// and reading it back. The other half feeds tables of events and messages to CheckPeerEvent and
// CheckPeerMessage, which return null for an accepted record and something non-null for a refused
// one, as StartSetup::Take does. Those tables pair values just inside a limit with values just
// outside it. NetPlayer's pick list is tested last, and no test opens a socket or depends on
// another.
std::vector<u8> Bytes(const SetupEvent& event) {
    std::vector<u8> bytes(SetupEvent::kSize);
    event.ToBytes(bytes.data());
    return bytes;
}

} // namespace

// The fields take 16 + 6 + 15 = 37 bytes, each text padded with NULs to its full width.
TEST(NetSettingsRecord, ThirtySevenBytesOfThreeNulPaddedTexts) {
    NetSettings settings;
    std::strcpy(settings.peerAddress, "192.168.100.200");
    std::strcpy(settings.port, "4242");
    std::strcpy(settings.playerName, "Sgt. Hallmark");
    const std::vector<u8> bytes = settings.ToBytes();
    ASSERT_EQ(bytes.size(), 37u);
    // The length is given because the text contains NULs. The pieces are separate literals because
    // "\0" directly followed by 4242 would be read as the octal escape \042.
    std::string expected("192.168.100.200\0"
                         "4242\0\0"
                         "Sgt. Hallmark\0\0",
                         37);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

    NetSettings back;
    ASSERT_TRUE(back.FromBytes(bytes.data(), bytes.size()));
    EXPECT_STREQ(back.peerAddress, "192.168.100.200");
    EXPECT_STREQ(back.port, "4242");
    EXPECT_STREQ(back.playerName, "Sgt. Hallmark");
}

TEST(NetSettingsRecord, OtherLengthsAreIgnoredAndFullFieldsEndAtTheirLastByte) {
    NetSettings settings;
    std::strcpy(settings.port, "4242");
    std::vector<u8> full(37, 'x');
    // An empty record and lengths one short and one over. The bytes are all '7', so a partial read
    // would show up in the port.
    for (size_t size : {0, 36, 38}) {
        std::vector<u8> bytes(size, '7');
        EXPECT_FALSE(settings.FromBytes(bytes.data(), bytes.size())) << size;
        EXPECT_STREQ(settings.port, "4242") << size;
    }
    // No NUL anywhere in the input: each text must stop one character short of its field, 15 of
    // 16, 5 of 6 and 14 of 15, leaving the last byte as the terminator.
    ASSERT_TRUE(settings.FromBytes(full.data(), full.size()));
    EXPECT_EQ(std::string(settings.peerAddress), std::string(15, 'x'));
    EXPECT_EQ(std::string(settings.port), std::string(5, 'x'));
    EXPECT_EQ(std::string(settings.playerName), std::string(14, 'x'));
}

// An 8-byte head, 50 bytes of text at 8 to 57 and 72 further bytes at 58 to 129 make 130. The
// filler fields get values of their own to show that they are carried too.
TEST(SetupEventRecord, OneHundredAndThirtyBytesFieldByField) {
    SetupEvent event;
    event.type = 0x0A0B0C0D;
    event.unused4 = 0x44;
    event.player = 1;
    event.value = 23;
    event.unused7 = 0x77;
    std::strcpy(event.text, "hello");
    event.rest[0] = 0x58;
    event.rest[71] = 0x81;
    const std::vector<u8> b = Bytes(event);
    ASSERT_EQ(b.size(), 130u);
    // The type is stored low byte first, so 0x0A0B0C0D begins with 0x0D.
    EXPECT_EQ((std::vector<u8>(b.begin(), b.begin() + 8)),
              (std::vector<u8>{0x0D, 0x0C, 0x0B, 0x0A, 0x44, 1, 23, 0x77}));
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 14), std::string("hello\0", 6));
    EXPECT_EQ(b[57], 0);
    EXPECT_EQ(b[58], 0x58);
    EXPECT_EQ(b[129], 0x81);
    SetupEvent back;
    ASSERT_TRUE(back.FromBytes(b.data(), b.size()));
    EXPECT_EQ(Bytes(back), b);
    // A short record is refused whole.
    EXPECT_FALSE(back.FromBytes(b.data(), 129));
    // The failed read also clears what the successful one before it had stored, so no old event
    // survives in the object.
    EXPECT_EQ(back.type, 0u);
}

// Within the record the seed is at 60 to 63, the map at 64, the sides at 65 and 66, and the two
// lists of twelve picks at 68 and 80, one signed byte per pick.
TEST(StartRecord, TheSetUpSitsInTheUnusedBytes) {
    StartSetup setup;
    setup.seed = 0x11223344;
    setup.map = 5;
    setup.sides[0] = 1;
    setup.sides[1] = 0;
    for (int i = 0; i < 12; ++i) {
        // Player 0 gets 4, 5, 6 and nine empty slots of -1, stored as 0xFF; player 1 gets 23 down
        // to 12, a list with no empty slot.
        setup.picks[0][i] = static_cast<i8>(i < 3 ? i + 4 : -1);
        setup.picks[1][i] = static_cast<i8>(i < 12 ? 23 - i : -1);
    }
    SetupEvent event;
    event.type = SetupEventType::kStart;
    event.value = StartValue::kHostStart;
    setup.Put(&event);
    const std::vector<u8> b = Bytes(event);
    EXPECT_EQ((std::vector<u8>(b.begin() + 60, b.begin() + 68)),
              (std::vector<u8>{0x44, 0x33, 0x22, 0x11, 5, 1, 0, 0}));
    EXPECT_EQ((std::vector<u8>(b.begin() + 68, b.begin() + 72)), (std::vector<u8>{4, 5, 6, 0xFF}));
    EXPECT_EQ(b[79], 0xFF);
    EXPECT_EQ(b[80], 23);
    EXPECT_EQ(b[91], 12);
    // The first byte after both lists, 68 + 24 = 92, stays zero, so a full second list does not
    // run over its end.
    EXPECT_EQ(b[92], 0);
    StartSetup back;
    EXPECT_EQ(back.Take(event), nullptr);
    EXPECT_EQ(back.seed, 0x11223344u);
    EXPECT_EQ(back.map, 5);
    EXPECT_EQ(back.sides[0], 1);
    EXPECT_EQ(back.picks[0][2], 6);
    EXPECT_EQ(back.picks[0][3], -1);
    EXPECT_EQ(back.picks[1][11], 12);
}

TEST(StartRecord, BadSetUpsAreRefused) {
    struct Case {
        const char* name;
        int offset;
        u8 value;
    };
    // Offsets count from the start of the record. Byte 69 is player 0's second pick and 81 is
    // player 1's; setting either to 0 repeats the first pick. Value 0xFE is -2, and only -1 may
    // stand for an empty slot.
    const Case cases[] = {
        {"map 9", 64, 9},        {"side 2", 65, 2},        {"both sides 1", 65, 1},
        {"soldier 24", 68, 24},  {"soldier -2", 80, 0xFE}, {"twice", 69, 0},
        {"second twice", 81, 0},
    };
    StartSetup good;
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < 12; ++i) {
            good.picks[p][i] = static_cast<i8>(i < 2 ? i : -1);
        }
    }
    SetupEvent event;
    event.type = SetupEventType::kStart;
    good.Put(&event);
    StartSetup check;
    // The unchanged record has to pass first, otherwise the refusals below would prove nothing
    // about the altered byte.
    ASSERT_EQ(check.Take(event), nullptr);
    for (const Case& c : cases) {
        SetupEvent bad = event;
        // The array rest begins at byte 58, so the map at 64 is rest[6]. Each case changes one
        // byte of a fresh copy.
        bad.rest[c.offset - 58] = c.value;
        EXPECT_NE(check.Take(bad), nullptr) << c.name;
    }
}

TEST(SetupEventRecord, ThePeersHostileRecordsAreRefused) {
    using namespace SetupEventType;
    struct Case {
        const char* name;
        u32 type;
        u8 player;
        u8 value;
        i16 from; // the sender's index
        bool refused;
    };
    // Sender 0 is the host and 1 the client. Map, side and host start are accepted only from the
    // host, while acknowledgement and start request come only from the client. Ready, name and
    // pick events must name the sender's own index. For a map event the player field holds the map
    // number, so 8 passes and 9 does not.
    const Case cases[] = {
        {"ack from client", kMapAcknowledged, 0, 0, 1, false},
        {"ack from host", kMapAcknowledged, 0, 0, 0, true},
        {"map from host", kSetMap, 8, 0, 0, false},
        {"map 9", kSetMap, 9, 0, 0, true},
        {"map from client", kSetMap, 1, 0, 1, true},
        {"joined", kJoined, 1, 0, 1, true},
        {"left 1", kLeft, 1, 0, 1, false},
        {"left 2", kLeft, 2, 0, 1, true},
        {"ready own", kReady, 1, 0, 1, false},
        {"ready other", kReady, 0, 0, 1, true},
        {"not ready other", kNotReady, 1, 0, 0, true},
        {"request from client", kStart, 0, StartValue::kRequest, 1, false},
        {"request from host", kStart, 0, StartValue::kRequest, 0, true},
        {"host start from client", kStart, 0, StartValue::kHostStart, 1, true},
        {"start value 3", kStart, 0, 3, 0, true},
        {"side from host", kSetSide, 1, 0, 0, false},
        {"side from client", kSetSide, 1, 0, 1, true},
        {"side 2", kSetSide, 1, 2, 0, true},
        {"side of player 2", kSetSide, 2, 0, 0, true},
        {"pick count", kSetPickCount, 1, 3, 1, true},
        {"name own", kSetName, 1, 0, 1, false},
        {"name other", kSetName, 0, 0, 1, true},
        {"chat 0", kChat, 0, 0, 1, false},
        {"chat player 2", kChat, 2, 0, 1, true},
        {"add own 23", kAddPick, 1, 23, 1, false},
        {"add 24", kAddPick, 1, 24, 1, true},
        {"remove other", kRemovePick, 0, 3, 1, true},
        {"type 13", 13, 0, 0, 1, true},
        {"type 0xFFFFFFFF", 0xFFFFFFFFu, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SetupEvent event;
        event.type = c.type;
        event.player = c.player;
        event.value = c.value;
        EXPECT_EQ(CheckPeerEvent(event, c.from) != nullptr, c.refused) << c.name;
    }
    // Texts without their end: a chat line past 50 bytes, a name past 14 characters.
    SetupEvent chat;
    chat.type = kChat;
    chat.player = 1;
    // All 50 bytes are filled, so the text has no terminator within its field.
    std::memset(chat.text, 'a', sizeof chat.text);
    EXPECT_NE(CheckPeerEvent(chat, 1), nullptr);
    // 49 characters and a NUL are the longest chat line that passes.
    chat.text[49] = 0;
    EXPECT_EQ(CheckPeerEvent(chat, 1), nullptr);
    // The copy still holds 49 characters, which is fine for chat but too long for a name; a NUL at
    // index 14 leaves the 14 allowed.
    SetupEvent name = chat;
    name.type = kSetName;
    EXPECT_NE(CheckPeerEvent(name, 1), nullptr);
    name.text[14] = 0;
    EXPECT_EQ(CheckPeerEvent(name, 1), nullptr);
}

TEST(TacticalMessage, ThePeersHostileMessagesAreRefused) {
    using namespace NetMessageKind;
    struct Case {
        const char* name;
        u16 kind;
        u16 code;
        u16 object;
        i16 localSide;
        bool refused;
    };
    // The highest accepted values are 53 for a command and 9999 for an object. Game events pass
    // from 54 to 57, and 54 and 55 depend on the receiver: a side may pass only its own turn, so
    // 54 is accepted where localSide is 1 and refused where it is 0.
    const Case cases[] = {
        {"command", kCommand, 53, 9999, 0, false},
        {"command type 54", kCommand, 54, 1, 0, true},
        {"object 10000", kCommand, 0, 10000, 0, true},
        {"side 0 passes to side 1", kGameEvent, 54, 0, 1, false},
        {"side 0 passes to side 0", kGameEvent, 54, 0, 0, true},
        {"side 1 passes to side 0", kGameEvent, 55, 0, 0, false},
        {"side 1 passes to side 1", kGameEvent, 55, 0, 1, true},
        {"end 56", kGameEvent, 56, 0, 0, false},
        {"end 57", kGameEvent, 57, 0, 1, false},
        {"event 58", kGameEvent, 58, 0, 0, true},
        {"event 59", kGameEvent, 59, 0, 0, true},
        {"event 53", kGameEvent, 53, 0, 0, true},
        {"chat", kChat, 0, 0, 0, false},
        {"kind 0", 0, 0, 0, 0, true},
        {"kind 4", 4, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        NetMessage message;
        message.kind = c.kind;
        message.code = c.code;
        message.objectId = c.object;
        EXPECT_EQ(CheckPeerMessage(message, c.localSide) != nullptr, c.refused) << c.name;
    }
}

TEST(NetPlayerRecord, Picks) {
    NetPlayer player;
    EXPECT_STREQ(player.name, "PlayerName");
    player.SetName("A name longer than fourteen");
    // Cut to 14 characters, the trailing space included.
    EXPECT_STREQ(player.name, "A name longer ");
    player.AddPick(5);
    // A soldier already picked is not added again, so the count stays at 1.
    player.AddPick(5);
    EXPECT_EQ(player.pickCount, 1);
    player.AddPick(7);
    player.AddPick(9);
    player.RemovePick(7);
    EXPECT_EQ(player.pickCount, 2);
    EXPECT_EQ(player.GetPick(0), 5);
    // Removing 7 from 5, 7, 9 closes the gap: 9 moves from index 2 to 1, and index 2 then reads as
    // empty.
    EXPECT_EQ(player.GetPick(1), 9);
    EXPECT_EQ(player.GetPick(2), -1);
    EXPECT_EQ(player.FindPick(9), 1);
    EXPECT_EQ(player.FindPick(7), -1);
    player.RemovePick(7); // not picked: nothing
    EXPECT_EQ(player.pickCount, 2);
    player.ClearPicks();
    player.AddPick(3);
    player.RemovePick(3);
    EXPECT_EQ(player.pickCount, 0);
    EXPECT_EQ(player.GetPick(0), -1);
    // Thirteen different picks for twelve places: 0 to 11 are kept and 12 is dropped. Asking for
    // index 12, one past the list, gives -1.
    for (int i = 0; i < 13; ++i) {
        player.AddPick(i);
    }
    EXPECT_EQ(player.pickCount, 12);
    EXPECT_EQ(player.FindPick(12), -1);
    EXPECT_EQ(player.GetPick(12), -1);
    // The side is changed first so that Reset has something to undo; the picks and name go back to
    // their defaults too.
    player.side = 1;
    player.Reset();
    EXPECT_EQ(player.side, 0);
    EXPECT_EQ(player.pickCount, 0);
    EXPECT_STREQ(player.name, "PlayerName");
}
