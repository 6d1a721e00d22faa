// The WinSock calls over POSIX, in one process on loopback: what each notification says and
// when it comes (headless: at a sync only).
#include "net_fixture.h"

#include <chrono>
#include <string>

using namespace net_test;

namespace {

class Sockets : public ::testing::Test {
protected:
    void SetUp() override {
        Window();
        WSADATA data;
        ASSERT_EQ(winsock::WSAStartup(MAKEWORD(1, 1), &data), 0);
        EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
        // Messages left by an earlier test are drained first and their notices cleared after, as
        // draining may itself add to the shared list.
        Drain();
        Notices().clear();
        ToNetwork() = false;
    }
    void TearDown() override { winsock::WSACleanup(); }
};

// Returns what has come since the last call. The list is copied before it is cleared, because
// Notices() hands out the shared list itself.
std::vector<Notice> TakeNotices() {
    Drain();
    std::vector<Notice> got = Notices();
    Notices().clear();
    return got;
}

} // namespace

TEST_F(Sockets, AcceptConnectReadCloseComeAtASyncWithTheirLParams) {
    const SOCKET listener = RawListener(47101);
    const SOCKET client = RawClient(47101);
    EXPECT_EQ(winsock::WSAGetLastError(), WSAEWOULDBLOCK);
    // Nothing comes between syncs.
    EXPECT_TRUE(TakeNotices().empty());
    platform::SyncSockets();
    // The low word of lParam is the event and the high word the error, so a plain event code here
    // also says that there was no error.
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{listener, FD_ACCEPT}, {client, FD_CONNECT}}));

    const SOCKET accepted = winsock::accept(listener, nullptr, nullptr);
    ASSERT_NE(accepted, INVALID_SOCKET);
    // The accepted socket asks for what its listener asked for.
    ASSERT_EQ(winsock::send(client, "0123456789", 10, 0), 10);
    char buffer[16];
    // The ten bytes are sent but cannot be read before the next sync, so the read fails as it
    // would on an empty non-blocking socket.
    EXPECT_EQ(winsock::recv(accepted, buffer, sizeof buffer, 0), SOCKET_ERROR);
    EXPECT_EQ(winsock::WSAGetLastError(), WSAEWOULDBLOCK);
    platform::SyncSockets();
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{accepted, FD_READ}}));
    // Level-triggered, one waiting: a read that leaves bytes brings the next notification.
    EXPECT_EQ(winsock::recv(accepted, buffer, 4, 0), 4);
    // Six of the ten bytes are left, and the read itself brings this notice without another sync.
    // The next read empties the socket, so nothing follows it.
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{accepted, FD_READ}}));
    EXPECT_EQ(winsock::recv(accepted, buffer, sizeof buffer, 0), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_TRUE(TakeNotices().empty());

    // The end of the stream is an FD_CLOSE, after the bytes sent before it were read.
    ASSERT_EQ(winsock::send(client, "ab", 2, 0), 2);
    EXPECT_EQ(winsock::closesocket(client), 0);
    platform::SyncSockets();
    // The close is already known at this sync but is held back while "ab" is unread. Reading those
    // two bytes releases it, again with no sync in between.
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{accepted, FD_READ}}));
    EXPECT_EQ(winsock::recv(accepted, buffer, sizeof buffer, 0), 2);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{accepted, FD_CLOSE}}));
    // Once only.
    platform::SyncSockets();
    EXPECT_TRUE(TakeNotices().empty());
    winsock::closesocket(accepted);
    winsock::closesocket(listener);
}

TEST_F(Sockets, ARefusedConnectCompletesByItsNotificationWithTheError) {
    const SOCKET client = RawClient(47102); // nobody listens there
    EXPECT_EQ(winsock::WSAGetLastError(), WSAEWOULDBLOCK);
    platform::SyncSockets();
    // A refusal arrives as FD_CONNECT with the error in the high word: WSAECONNREFUSED is 10061,
    // or 0x274D, and FD_CONNECT is 0x10, so lParam is 0x274D0010.
    EXPECT_EQ(TakeNotices(),
              (std::vector<Notice>{
                  {client, static_cast<u32>(WSAMAKESELECTREPLY(FD_CONNECT, WSAECONNREFUSED))}}));
    platform::SyncSockets();
    EXPECT_TRUE(TakeNotices().empty());
    winsock::closesocket(client);
}

TEST_F(Sockets, SendingToAClosedPeerRaisesNoSignalAndEndsInAClose) {
    const SOCKET listener = RawListener(47103);
    const SOCKET client = RawClient(47103);
    platform::SyncSockets();
    const SOCKET accepted = winsock::accept(listener, nullptr, nullptr);
    // Throws away the accept and connect notices, so that the count at the end covers only what
    // the closing brings.
    TakeNotices();
    winsock::closesocket(accepted);
    std::vector<char> block(4096, 'x');
    int failures = 0;
    // The first sends may still succeed, as the peer's reset has to come back first. Within 50
    // blocks one must fail, and the loop stops there. On POSIX, writing to such a socket raises
    // SIGPIPE by default, which would end the whole test process.
    for (int i = 0; i < 50 && failures == 0; ++i) {
        if (winsock::send(client, block.data(), static_cast<int>(block.size()), 0) ==
            SOCKET_ERROR) {
            ++failures;
            EXPECT_EQ(winsock::WSAGetLastError(), WSAECONNRESET);
        }
    }
    EXPECT_EQ(failures, 1);
    platform::SyncSockets();
    const std::vector<Notice> got = TakeNotices();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].socket, client);
    // Only the event half of lParam is compared; the test leaves the error half open.
    EXPECT_EQ(WSAGETSELECTEVENT(got[0].lParam), static_cast<u32>(FD_CLOSE));
    winsock::closesocket(client);
    winsock::closesocket(listener);
}

TEST(SocketAddresses, DottedAddressesOnly) {
    EXPECT_EQ(winsock::inet_addr("127.0.0.1"), 0x0100007Fu);
    EXPECT_EQ(winsock::inet_addr("192.168.1.20"), 0x1401A8C0u);
    // Exactly four parts of at most 255 are taken. A name, an empty part, a trailing space or a
    // four-digit part gives INADDR_NONE_, with no lookup and none of the short forms.
    for (const char* bad : {"", "localhost", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3",
                            "1.2.3.4 ", "01234.1.1.1"}) {
        EXPECT_EQ(winsock::inet_addr(bad), INADDR_NONE_) << bad;
    }
    EXPECT_EQ(winsock::htons(0x1234), 0x3412);
    EXPECT_EQ(winsock::htonl(0x12345678u), 0x78563412u);
}

TEST(ScriptCommands, StallLetsRealTimePassWithTheClockStoppedAndSyncAloneWaitsForNothing) {
    Window();
    platform::ResetInput();
    ASSERT_EQ(platform::SetScript("stall 300\nsync\n"), 0);
    const auto start = std::chrono::steady_clock::now();
    const DWORD ticks = GetTickCount();
    bool closed = false;
    // Messages are pumped until the finished script closes the window; the limit of 100 rounds
    // keeps a script that never ends from hanging the test.
    for (int i = 0; i < 100 && !closed; ++i) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            // Collected with |= so that a later message in the same round cannot clear the flag.
            closed |= m.message == WM_CLOSE;
        }
    }
    EXPECT_TRUE(closed);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    // The limit lies below the 300 ms stall, so a tick count that ran on through the stall would
    // fail here. The unsigned difference also holds if the count wraps.
    EXPECT_LT(GetTickCount() - ticks, 200u);
    platform::ResetInput();
}
