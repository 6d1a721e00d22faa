// The network object against a raw socket of the same process on loopback: accepting one peer,
// cutting the peer's stream into records by its phase, losing the connection, shutting down.
#include "base/bytes.h"
#include "net/network.h"
#include "net/relay/net_message.h"
#include "net_fixture.h"

#include <cstring>
#include <string>

using namespace net_test;

// Drives the global network object against raw loopback sockets opened by the same process.
// NoticeProc in the fixture passes each socket notification to this function while ToNetwork() is
// on, and HandleSocketEvent then runs the callbacks that SetUp installed, which only count or
// store what they were given. Received data and connection changes show up after a pump, so the
// tests alternate a send or connect with SyncAndDrain and then compare. The network object and the
// collecting variables outlive a single test, which is why SetUp and TearDown put them back by
// hand.
void net_test::HandOn(u32 socket, i32 lParam) {
    network.HandleSocketEvent(socket, lParam);
}

namespace {

// Filled by the read callbacks in the order of delivery, so comparing a whole vector checks order
// and count as well as content.
std::vector<std::vector<u8>> setupRecords;
std::vector<std::vector<u8>> missionRecords;
int accepts = 0;
int losses = 0;
// Socket handle and error code of each connect result; an error of 0 means connected.
std::vector<std::pair<u32, u32>> connects;

// Copies the bytes out while the callback is still running, so later comparisons do not depend on
// the network's own buffer, which further reads may overwrite.
std::vector<u8> Handed() {
    u32 size = 0;
    const u8* record = network.ReceivedRecord(&size);
    return std::vector<u8>(record, record + size);
}

void OnSetup(u32, u32) {
    setupRecords.push_back(Handed());
}
void OnMission(u32, u32) {
    missionRecords.push_back(Handed());
}

// The type takes 4 bytes, then come a zero byte, the index and the value, 7 in all; zeros fill the
// rest up to the 130 bytes the tests send.
std::vector<u8> SetupRecord(u32 type, u8 index, u8 value) {
    ByteWriter out;
    out.U32(type);
    out.U8(0);
    out.U8(index);
    out.U8(value);
    out.Zeros(GNetwork::kSetupRecordSize - 7);
    return out.Buffer();
}

// Mission records are 128 bytes against 130 for set-up records, so a reader in the wrong phase
// cuts at the wrong place and the comparisons fail.
std::vector<u8> MissionRecord(u16 kind, u16 code) {
    NetMessage m;
    m.kind = kind;
    m.code = code;
    std::vector<u8> bytes(NetMessage::kSize);
    m.ToBytes(bytes.data());
    return bytes;
}

// The ASSERT leaves only this helper, not the calling test, which goes on after a failed send and
// then fails on its own checks.
void SendRaw(SOCKET s, const std::vector<u8>& bytes) {
    ASSERT_EQ(winsock::send(s, reinterpret_cast<const char*>(bytes.data()),
                            static_cast<int>(bytes.size()), 0),
              static_cast<int>(bytes.size()));
}

// Several records go out through one send call, so that one read can hold the end of one record
// and the start of the next.
std::vector<u8> Joined(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class Network : public ::testing::Test {
protected:
    // The queue is drained before the notices are cleared and forwarding goes on, so messages left
    // by an earlier test reach neither the record nor the network object.
    void SetUp() override {
        Window();
        Drain();
        Notices().clear();
        ToNetwork() = true;
        setupRecords.clear();
        missionRecords.clear();
        accepts = 0;
        losses = 0;
        connects.clear();
        network.maximumConnections = 2;
        network.setupReadCallback = OnSetup;
        // No mission reader at the start: a test that wants mission records must install one with
        // SetReadCallback.
        network.missionReadCallback = nullptr;
        network.acceptCallback = [](u32, u32) { ++accepts; };
        network.connectCallback = [](u32 s, u32 error) { connects.push_back({s, error}); };
        network.lossCallback = [] { ++losses; };
    }
    // Forwarding goes off before the last Drain, so notifications still queued are taken out
    // without reaching the network object that has just been shut down.
    void TearDown() override {
        if (peer != INVALID_SOCKET) {
            winsock::closesocket(peer);
        }
        network.Shutdown();
        network.ClearOtherCallbacks();
        network.lossCallback = nullptr;
        network.setupReadCallback = nullptr;
        network.missionReadCallback = nullptr;
        ToNetwork() = false;
        Drain();
    }
    // The network hosts on the port and a raw client of this process joins it.
    void HostAndJoin(u16 port) {
        ASSERT_EQ(network.Startup(), 0);
        network.SetPort(port);
        ASSERT_EQ(network.Listen(), 0);
        // With maximumConnections at 2 the listener is expected to ask for a backlog of 3.
        EXPECT_EQ(network.socket.backlog, 3u);
        peer = RawClient(port);
        SyncAndDrain();
        ASSERT_EQ(accepts, 1);
        // Empties whatever the join itself sent to the peer, so that later reads hold only what
        // the test made the network send.
        Recv(peer);
    }

    TempDir dir;
    // Closed by TearDown unless it is INVALID_SOCKET, so a test that closes it early must reset
    // it.
    SOCKET peer = INVALID_SOCKET;
};

} // namespace

TEST_F(Network, TheHostAcceptsOnePeerAndClosesItsListener) {
    HostAndJoin(47111);
    const u32 listener = GAsyncSocket::kNoHandle;
    // The accept itself gave up the listening socket; the accepted peer lives in connections[0]
    // instead, which is also the only entry of the list.
    EXPECT_EQ(network.socket.handle, listener);
    EXPECT_TRUE(network.connections[0].IsOpen());
    EXPECT_EQ(network.connectionCount, 1);
    EXPECT_EQ(network.connectionList.Count(), 1u);
    EXPECT_EQ(network.connectionList.GetHead(), &network.connections[0]);
    EXPECT_TRUE(network.Connected());
    // A second peer finds nobody listening.
    const SOCKET second = RawClient(47111);
    SyncAndDrain();
    // Notifications of the second socket go through the same window into the network object too,
    // and must not count as another accept.
    EXPECT_EQ(accepts, 1);
    bool refused = false;
    for (const Notice& n : Notices()) {
        // A select reply carries the event in its low word and the error in its high word, so the
        // whole lParam is compared to tell a refusal from a successful connect.
        refused |= n.socket == second &&
                   n.lParam == static_cast<u32>(WSAMAKESELECTREPLY(FD_CONNECT, WSAECONNREFUSED));
    }
    EXPECT_TRUE(refused);
    winsock::closesocket(second);
    const std::string log = TempDir::Read("netlog.txt");
    EXPECT_NE(log.find("=== GNetwork::Listen ===\n  Created socket "), std::string::npos) << log;
    EXPECT_NE(log.find("  Listening to socket "), std::string::npos);
    EXPECT_NE(log.find("  Accepted socket "), std::string::npos);
}

TEST_F(Network, RecordsAreCutWholeFromTheStream) {
    HostAndJoin(47112);
    const std::vector<u8> a = SetupRecord(10, 1, 0);
    std::vector<u8> b = SetupRecord(9, 1, 0);
    // Byte 8 is the first one after the 8-byte head; marking it makes the two records differ
    // beyond their type.
    b[8] = 'B';
    // 130 bytes as 128 + 2: handed once, whole, after the second part.
    SendRaw(peer, std::vector<u8>(a.begin(), a.begin() + 128));
    SyncAndDrain();
    // 128 of 130 bytes are in, two short of a record, so nothing may be handed over yet.
    EXPECT_TRUE(setupRecords.empty());
    SendRaw(peer, std::vector<u8>(a.begin() + 128, a.end()));
    SyncAndDrain();
    ASSERT_EQ(setupRecords.size(), 1u);
    EXPECT_EQ(setupRecords[0], a);
    // Two records in one read, in order (more than the buffer holds at once).
    SendRaw(peer, Joined({b, a}));
    SyncAndDrain();
    ASSERT_EQ(setupRecords.size(), 3u);
    EXPECT_EQ(setupRecords[1], b);
    EXPECT_EQ(setupRecords[2], a);
    // 260 bytes are exactly two records, so no remainder may stay behind.
    EXPECT_EQ(network.pendingBytes, 0u);
    // The search text must match the log letter for letter, spelling included.
    EXPECT_NE(TempDir::Read("netlog.txt").find(" FD_READ recieved 128 bytes from socket "),
              std::string::npos);
}

TEST_F(Network, BothPhaseSwitchesInOneRead) {
    HostAndJoin(47113);
    // The phase is set directly instead of by sending a start marker, so the peer's later reply
    // holds nothing but the end record.
    network.localPhase = GNetwork::Phase::Mission;
    network.SetReadCallback(OnMission, 128);
    const std::vector<u8> marker = SetupRecord(6, 0, 1);
    const std::vector<u8> order = MissionRecord(1, 3);
    const std::vector<u8> end = MissionRecord(2, 56);
    const std::vector<u8> chat = SetupRecord(10, 1, 0);
    // 130 + 128 + 128 + 130 bytes in one send. The type 6 marker must switch the cutting to 128
    // bytes and the end record of kind 2 must switch it back to 130, both in the middle of the
    // data.
    SendRaw(peer, Joined({marker, order, end, chat}));
    SyncAndDrain();
    EXPECT_EQ(setupRecords, (std::vector<std::vector<u8>>{marker, chat}));
    EXPECT_EQ(missionRecords, (std::vector<std::vector<u8>>{order, end}));
    // The peer's end came back to it first, as this machine's end, and this side is in set-up.
    EXPECT_EQ(network.localPhase, GNetwork::Phase::Setup);
    EXPECT_EQ(network.peerPhase, GNetwork::Phase::Setup);
    // The reply was sent while the first pump was running, so another one comes before the peer
    // reads.
    SyncAndDrain();
    EXPECT_EQ(Recv(peer), end);
}

TEST_F(Network, MissionRecordsWaitForTheRelayAndAreDroppedAfterTheEnd) {
    HostAndJoin(47114);
    // This machine starts: its marker goes out and the last mission's reader is gone.
    network.SetReadCallback(OnMission, 128);
    const std::vector<u8> start = SetupRecord(6, 0, 2);
    network.Send(start.data(), 130);
    EXPECT_EQ(network.localPhase, GNetwork::Phase::Mission);
    EXPECT_EQ(network.missionReadCallback, nullptr);
    const std::vector<u8> one = MissionRecord(1, 5);
    const std::vector<u8> two = MissionRecord(3, 0);
    SendRaw(peer, Joined({SetupRecord(6, 1, 1), one, two}));
    SyncAndDrain();
    EXPECT_TRUE(missionRecords.empty());
    // The marker was consumed as a set-up record; the two mission records, 2 x 128 bytes, are held
    // until a reader exists.
    EXPECT_EQ(network.pendingBytes, 256u);
    network.SetReadCallback(OnMission, 128);
    // A plain Drain without a sync: installing the reader must be enough to release the held
    // records, with no new bytes from the peer.
    Drain();
    EXPECT_EQ(missionRecords, (std::vector<std::vector<u8>>{one, two}));
    // This machine's end event: what the peer still sends for the mission is dropped, and
    // no mission order leaves here any more.
    const std::vector<u8> end = MissionRecord(2, 57);
    network.Send(end.data(), 128);
    EXPECT_EQ(network.localPhase, GNetwork::Phase::Setup);
    network.Send(one.data(), 128);
    SendRaw(peer, Joined({one, MissionRecord(2, 57), SetupRecord(10, 1, 0)}));
    SyncAndDrain();
    EXPECT_EQ(missionRecords.size(), 2u);
    // The peer's start marker and its closing type 10 record. The latter arrives only if the
    // dropped mission records were still cut at their proper 128 bytes.
    EXPECT_EQ(setupRecords.size(), 2u);
    // The peer got 130 + 128 bytes; the mission record sent after the end is absent.
    EXPECT_EQ(Recv(peer), Joined({start, end}));
}

TEST_F(Network, EndOfStreamLosesTheConnectionOnce) {
    HostAndJoin(47115);
    winsock::closesocket(peer);
    peer = INVALID_SOCKET;
    SyncAndDrain();
    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(network.connections[0].IsOpen());
    EXPECT_EQ(network.connections[0].handle, GAsyncSocket::kNoHandle);
    EXPECT_EQ(network.connectionCount, 0);
    EXPECT_TRUE(network.connectionList.IsEmpty());
    const std::vector<u8> record = SetupRecord(10, 0, 0);
    // Sending with no connection left must not report a second loss.
    network.Send(record.data(), 130);
    SyncAndDrain();
    EXPECT_EQ(losses, 1);
    EXPECT_NE(TempDir::Read("netlog.txt").find("=== GNetwork::RemoveConnection ==="),
              std::string::npos);
}

// Started, but neither listening nor connected: Send has no socket to write to and must leave no
// trace in the log.
TEST_F(Network, SinglePlaySendsAndLogsNothing) {
    ASSERT_EQ(network.Startup(), 0);
    const std::vector<u8> record = SetupRecord(10, 0, 0);
    network.Send(record.data(), 130);
    EXPECT_EQ(TempDir::Read("netlog.txt").find("Sent"), std::string::npos);
}

TEST_F(Network, StartupTwiceStartsOnceAndShutdownCleansUpOnce) {
    // The counters run for the whole process, so the checks use differences from here rather than
    // absolute values.
    const int startups = platform::SocketStartupCalls();
    const int cleanups = platform::SocketCleanupCalls();
    HostAndJoin(47116);
    EXPECT_EQ(network.Startup(), 0);
    EXPECT_EQ(platform::SocketStartupCalls(), startups + 1);
    const size_t open = platform::OpenSocketCount();
    network.Shutdown();
    EXPECT_EQ(platform::SocketCleanupCalls(), cleanups + 1);
    // Only the accepted connection closes: the listener went at the accept, and the raw peer
    // belongs to the test.
    EXPECT_EQ(platform::OpenSocketCount(), open - 1);
    EXPECT_EQ(network.started, 0);
    EXPECT_EQ(network.connections[0].handle, GAsyncSocket::kNoHandle);
    network.Shutdown();
    EXPECT_EQ(platform::SocketCleanupCalls(), cleanups + 1);
}

TEST_F(Network, TheClientConnectsOrIsRefused) {
    ASSERT_EQ(network.Startup(), 0);
    network.SetAddress("127.0.0.1");
    network.SetPort(47117);
    // Connect returns 0 although nobody listens, because the refusal arrives later as a
    // notification.
    ASSERT_EQ(network.Connect(), 0);
    // Saved now, since the refusal resets the handle before the callback's record is compared.
    const u32 first = network.socket.handle;
    SyncAndDrain();
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0], (std::pair<u32, u32>{first, WSAECONNREFUSED}));
    EXPECT_EQ(network.socket.handle, GAsyncSocket::kNoHandle);

    const SOCKET listener = RawListener(47117);
    // The same object connects again with the address and port set earlier, so a refusal must
    // leave it reusable.
    ASSERT_EQ(network.Connect(), 0);
    SyncAndDrain();
    ASSERT_EQ(connects.size(), 2u);
    EXPECT_EQ(connects[1].second, 0u);
    peer = winsock::accept(listener, nullptr, nullptr);
    winsock::closesocket(listener);
    ASSERT_NE(peer, INVALID_SOCKET);
    EXPECT_EQ(network.connectionCount, 0); // the client's socket is in no list
    const std::vector<u8> record = SetupRecord(9, 1, 0);
    network.Send(record.data(), 130);
    SyncAndDrain();
    // Although connectionCount is 0, Send reaches the host through network.socket.
    EXPECT_EQ(Recv(peer), record);
    EXPECT_NE(TempDir::Read("netlog.txt").find("  Sent 130 bytes on socket "), std::string::npos);
}

TEST_F(Network, AShortSendQueuesTheRestAheadOfLaterRecordsAndABacklogPast64KiBLoses) {
    HostAndJoin(47118);
    // The peer reads nothing: the system's buffers fill and a record goes out only in part.
    u32 sent = 0;
    // Each record carries its running number in bytes 8 to 11, and sent ends up as the number of
    // records made.
    auto record = [&sent] {
        std::vector<u8> r = SetupRecord(10, 0, 0);
        StoreU32(r.data() + 8, sent++);
        return r;
    };
    // The cap ends the loop if the buffers do not fill; the assertion after it then fails instead
    // of the test hanging.
    while (network.connections[0].unsent.empty() && sent < 400000) {
        const std::vector<u8> r = record();
        network.Send(r.data(), 130);
    }
    ASSERT_FALSE(network.connections[0].unsent.empty());
    EXPECT_NE(TempDir::Read("netlog.txt").find("Socket send failed!"), std::string::npos);
    EXPECT_EQ(losses, 0);
    // The peer catches up; the next record goes out after the rest of the cut one.
    std::vector<u8> stream;
    // Each round reads first and then sends one more record, so new records keep arriving behind
    // the queued remainder; the sync after the loop collects the last one.
    for (int round = 0; round < 3; ++round) {
        platform::SyncSockets();
        const std::vector<u8> got = Recv(peer);
        stream.insert(stream.end(), got.begin(), got.end());
        const std::vector<u8> r = record();
        network.Send(r.data(), 130);
    }
    platform::SyncSockets();
    const std::vector<u8> got = Recv(peer);
    stream.insert(stream.end(), got.begin(), got.end());
    ASSERT_EQ(stream.size(), static_cast<size_t>(sent) * 130);
    for (u32 i = 0; i < sent; ++i) {
        // Record 2, for instance, has its number at 2 x 130 + 8 = 268. A record that overtook the
        // cut one's remainder would shift these bytes.
        ASSERT_EQ(LoadU32(&stream[static_cast<size_t>(i) * 130 + 8]), i);
    }
    // Again without the peer reading: past 64 KiB waiting, the connection is lost, once.
    while (network.Connected() && sent < 2000000) {
        const std::vector<u8> r = record();
        network.Send(r.data(), 130);
    }
    EXPECT_FALSE(network.Connected());
    EXPECT_EQ(losses, 1);
    EXPECT_NE(TempDir::Read("netlog.txt").find("Connection lost: the peer takes nothing any more."),
              std::string::npos);
}
