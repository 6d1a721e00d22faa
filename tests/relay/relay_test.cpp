// The 128-byte tactical message and the relay's spacing of outgoing messages.
#include "base/bytes.h"
#include "net/relay/game_events.h"
#include "net/relay/net_message.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks the byte layout of a network message and the order and timing in which the relay handles
// one. The first test writes a message, compares Write with ToBytes, then reads it back with
// FromBytes. The relay tests install callbacks that append to shared records, so those records
// must be cleared before the sends being checked.
TEST(NetMessage, OneHundredAndTwentyEightBytesFieldByField) {
    NetMessage m;
    m.kind = NetMessageKind::kChat;
    m.code = 0x0201;
    m.objectId = 0x0403;
    m.payload[0] = 'h';
    m.payload[NetMessage::kPayloadSize - 1] = 0x7F;
    ByteWriter out;
    m.Write(out);
    ASSERT_EQ(out.Size(), NetMessage::kSize);
    const std::vector<u8>& b = out.Buffer();
    // Two-byte fields go low byte first: code 0x0201 becomes 1, 2 at offsets 2 and 3.
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[3], 2);
    EXPECT_EQ(b[4], 3);
    EXPECT_EQ(b[5], 4);
    EXPECT_EQ(b[6], 'h');
    EXPECT_EQ(b[127], 0x7F);
    u8 raw[NetMessage::kSize];
    m.ToBytes(raw);
    EXPECT_EQ(std::vector<u8>(raw, raw + NetMessage::kSize), b);

    NetMessage back;
    ASSERT_TRUE(back.FromBytes(raw, sizeof raw));
    EXPECT_EQ(back.kind, 3);
    EXPECT_EQ(back.code, 0x0201);
    EXPECT_EQ(back.objectId, 0x0403);
    EXPECT_EQ(back.payload[NetMessage::kPayloadSize - 1], 0x7F);
    // A short record from a peer is refused whole.
    EXPECT_FALSE(back.FromBytes(raw, 127));
    // back still held kind 3 and 'h' from the good read, so zeros here show that a refused read
    // also clears the old contents.
    EXPECT_EQ(back.kind, 0);
    EXPECT_EQ(back.payload[0], 0);
}

namespace {

std::string order;
std::vector<u32> sentAt;

void RecordSend(NetMessage* m) {
    order += "s" + std::to_string(m->code);
    sentAt.push_back(GetTickCount());
}
void RecordApply(NetMessage* m) {
    order += "a" + std::to_string(m->code);
}

} // namespace

TEST(GameEvents, SendsThenAppliesAtLeastFiftyMillisecondsApart) {
    GameEventsHandler relay;
    relay.SetSendCallback(RecordSend);
    relay.SetApplyCallback(RecordApply);
    // Counting from now makes even the first send wait.
    relay.lastSendTime = GetTickCount();
    order.clear();
    sentAt.clear();
    const u32 start = GetTickCount();
    NetMessage m;
    for (u16 code = 1; code <= 3; ++code) {
        m.code = code;
        relay.SendEvent(&m);
    }
    EXPECT_EQ(order, "s1a1s2a2s3a3");
    ASSERT_EQ(sentAt.size(), 3u);
    // Unsigned subtraction survives the tick counter wrapping: 0x30 - 0xFFFFFFF0 is 64.
    EXPECT_GE(sentAt[0] - start, 50u);
    EXPECT_GE(sentAt[1] - sentAt[0], 50u);
    EXPECT_GE(sentAt[2] - sentAt[1], 50u);
    EXPECT_EQ(relay.lastSendTime, sentAt[2]);

    // After a long pause nothing more is waited.
    Sleep(200);
    const u32 before = GetTickCount();
    relay.SendEvent(&m);
    EXPECT_LT(sentAt.back() - before, 50u);
}

TEST(GameEvents, WithoutASendRoutineTheMessageIsOnlyApplied) {
    GameEventsHandler relay;
    EXPECT_EQ(relay.sendCallback, nullptr);
    EXPECT_EQ(relay.applyCallback, nullptr);
    NetMessage m;
    m.code = 9;
    relay.SendEvent(&m); // neither routine installed: nothing happens
    relay.SetApplyCallback(RecordApply);
    order.clear();
    relay.SendEvent(&m);
    EXPECT_EQ(order, "a9");
    // RecordApply dereferences its argument, so a null message must stop before the callback;
    // order stays unchanged.
    relay.SendEvent(nullptr);
    EXPECT_EQ(order, "a9");
}
