// WinSock over POSIX sockets, with the notifications of WSAAsyncSelect made by looking at the
// sockets: on every pump pass with a window, at the script's "sync" when headless.
//
// Bytes that arrive are taken from the system into a socket's inbox when the sockets are looked
// at, and recv serves them from there. So a headless run sees exactly the bytes that had arrived
// at its last "sync", and at a "sync" joined to a partner process (ZAN_SYNC_FD) it waits until
// every byte the partner reports having sent has arrived: what a run does then depends only on
// its script and on what the partner sent.
//
// The sync message (both ways, little-endian): u32 "ZSYN", u32 count, and per connection the
// sender ever made or accepted: u16 its local port, u16 its peer's port, u8 closed by it, u64
// bytes it sent.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/bytes.h"
#include "platform/internal.h"
#include "platform/winsock.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kSyncMagic = 0x4E59535A; // "ZSYN"
constexpr int kSyncWaitSeconds = 60;
// The most a socket's inbox takes from the system before the program has read it.
constexpr size_t kInboxLimit = 1u << 20;

// One connection as both ends know it: by its two ports.
struct Link {
    uint16_t localPort = 0;
    uint16_t remotePort = 0;
    bool closed = false;
    uint64_t sent = 0;
    uint64_t received = 0;
};

struct Sock {
    int fd = -1;
    bool async = false;
    HWND window = nullptr;
    UINT message = 0;
    long events = 0;
    bool listening = false;
    // The connection is being made; resolved once the system says how it went.
    bool connecting = false;
    bool connectResolved = false;
    int connectError = 0;
    bool connectReported = false;
    // A connected socket's link (index into links), -1 before.
    int link = -1;
    std::deque<uint8_t> inbox;
    bool ended = false; // end of stream or an error seen
    int endError = 0;
    bool closeReported = false;
    bool readWaiting = false;
    bool acceptWaiting = false;
    // A listener's connections taken from the system, not yet accepted by the program.
    std::deque<int> accepted;
};

int startups = 0;
int startupCalls = 0;
int cleanupCalls = 0;
int lastError = 0;
std::map<SOCKET, Sock> sockets;
std::vector<Link> links;

int syncFd = -2; // -2 not read yet, -1 none
bool partnerGone = false;

int WsaError(int posixError) {
    switch (posixError) {
    case EAGAIN:
    case EINPROGRESS:
        return WSAEWOULDBLOCK;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNRESET:
    case EPIPE:
        return WSAECONNRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case ENOTCONN:
        return WSAENOTCONN;
    case EBADF:
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EFAULT:
        return WSAEFAULT;
    default:
        return WSAEINVAL;
    }
}

int Fail(int wsaError) {
    lastError = wsaError;
    return SOCKET_ERROR;
}

Sock* Find(SOCKET s) {
    auto it = sockets.find(s);
    return it == sockets.end() ? nullptr : &it->second;
}

void SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags >= 0) {
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
}

// A vanished peer (no reset, no end) is found by the system's keep-alive within 25 seconds.
void SetKeepAlive(int fd) {
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    int idle = 10, interval = 5, count = 3;
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

uint16_t PortOf(int fd, bool peer) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const int result = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                            : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return result == 0 ? ntohs(address.sin_port) : 0;
}

int AddLink(int fd) {
    Link link;
    link.localPort = PortOf(fd, false);
    link.remotePort = PortOf(fd, true);
    links.push_back(link);
    return static_cast<int>(links.size()) - 1;
}

void Post(SOCKET s, const Sock& sock, int event, int error) {
    if (sock.window != nullptr) {
        PostMessageA(sock.window, sock.message, static_cast<WPARAM>(s),
                     WSAMAKESELECTREPLY(event, error));
    }
}

void MarkEnded(Sock& sock, int error) {
    if (!sock.ended) {
        sock.ended = true;
        sock.endError = error;
    }
}

// Takes up to limit bytes the system holds for the socket into its inbox; true when any came or
// the stream ended.
bool TakeBytes(Sock& sock, uint64_t limit) {
    if (sock.fd < 0 || sock.link < 0 || sock.ended || sock.listening) {
        return false;
    }
    bool any = false;
    uint8_t buffer[4096];
    while (limit > 0 && sock.inbox.size() < kInboxLimit) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(limit, sizeof buffer));
        const ssize_t got = ::recv(sock.fd, buffer, want, MSG_DONTWAIT);
        if (got > 0) {
            sock.inbox.insert(sock.inbox.end(), buffer, buffer + got);
            links[sock.link].received += static_cast<uint64_t>(got);
            limit -= static_cast<uint64_t>(got);
            any = true;
            continue;
        }
        if (got == 0) {
            MarkEnded(sock, 0);
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            MarkEnded(sock, WsaError(errno));
            return true;
        }
        break;
    }
    return any;
}

// Takes the connections waiting on a listener from the system.
void TakeConnections(Sock& sock) {
    if (!sock.listening || sock.fd < 0) {
        return;
    }
    for (;;) {
        const int fd = accept4(sock.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        SetKeepAlive(fd);
        sock.accepted.push_back(fd);
    }
}

// Resolves a pending connect when the system has answered (waiting up to timeoutMs).
void CheckConnect(Sock& sock, int timeoutMs) {
    if (!sock.connecting || sock.connectResolved) {
        return;
    }
    if (sock.connectError == 0) {
        pollfd p{sock.fd, POLLOUT, 0};
        const int ready = poll(&p, 1, timeoutMs);
        if (ready <= 0) {
            return;
        }
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(sock.fd, SOL_SOCKET, SO_ERROR, &error, &length);
        sock.connectError = error == 0 ? 0 : WsaError(error);
    }
    sock.connectResolved = true;
    if (sock.connectError == 0) {
        sock.link = AddLink(sock.fd);
    }
}

// The notifications the sockets' states call for, in a fixed order: accept, connect, read,
// close; within each by socket handle. Each kind waits until the program has acted on the last.
void PostNotifications() {
    for (auto& [s, sock] : sockets) {
        if (sock.async && sock.listening && (sock.events & FD_ACCEPT) && !sock.accepted.empty() &&
            !sock.acceptWaiting) {
            sock.acceptWaiting = true;
            Post(s, sock, FD_ACCEPT, 0);
        }
    }
    for (auto& [s, sock] : sockets) {
        if (sock.async && sock.connectResolved && !sock.connectReported) {
            sock.connectReported = true;
            if (sock.events & FD_CONNECT) {
                Post(s, sock, FD_CONNECT, sock.connectError);
            }
            if (sock.connectError != 0) {
                // A failed connect says so once; the socket is good for nothing more.
                sock.closeReported = true;
            }
        }
    }
    for (auto& [s, sock] : sockets) {
        if (sock.async && (sock.events & FD_READ) && !sock.inbox.empty() && !sock.readWaiting) {
            sock.readWaiting = true;
            Post(s, sock, FD_READ, 0);
        }
    }
    for (auto& [s, sock] : sockets) {
        if (sock.async && sock.link >= 0 && sock.ended && sock.inbox.empty() &&
            !sock.closeReported) {
            sock.closeReported = true;
            if (sock.events & FD_CLOSE) {
                Post(s, sock, FD_CLOSE, sock.endError);
            }
        }
    }
}

// ---- sync ---------------------------------------------------------------------------------------

struct PeerLink {
    uint16_t localPort = 0;
    uint16_t remotePort = 0;
    bool closed = false;
    uint64_t sent = 0;
};

[[noreturn]] void SyncTimedOut(const char* what) {
    std::fprintf(stderr, "sync: waited %d s for %s; the run fails.\n", kSyncWaitSeconds, what);
    std::fflush(nullptr);
    std::_Exit(3);
}

int SyncFd() {
    if (syncFd == -2) {
        syncFd = -1;
        const char* text = std::getenv("ZAN_SYNC_FD");
        if (text != nullptr && text[0] != '\0') {
            char* end = nullptr;
            const long fd = std::strtol(text, &end, 10);
            if (*end == '\0' && fd >= 0 && fd < 65536 &&
                fcntl(static_cast<int>(fd), F_GETFD) >= 0) {
                syncFd = static_cast<int>(fd);
            } else {
                std::fprintf(stderr, "ZAN_SYNC_FD %s is no open descriptor; sync runs alone.\n",
                             text);
            }
        }
    }
    return partnerGone ? -1 : syncFd;
}

int MsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads n bytes from the sync descriptor; false when the partner has gone.
bool ReadSync(int fd, uint8_t* out, size_t n, Clock::time_point deadline) {
    size_t have = 0;
    while (have < n) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, MsLeft(deadline));
        if (ready == 0) {
            SyncTimedOut("the partner's sync");
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        const ssize_t got = ::recv(fd, out + have, n - have, 0);
        if (got == 0) {
            return false;
        }
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return false;
        }
        have += static_cast<size_t>(got);
    }
    return true;
}

bool ExchangeWithPartner(int fd, std::vector<PeerLink>* peer, Clock::time_point deadline) {
    std::vector<uint8_t> message;
    ByteWriter out(message);
    out.U32(kSyncMagic);
    out.U32(static_cast<uint32_t>(links.size()));
    for (const Link& link : links) {
        out.U16(link.localPort);
        out.U16(link.remotePort);
        out.U8(link.closed ? 1 : 0);
        out.U32(static_cast<uint32_t>(link.sent));
        out.U32(static_cast<uint32_t>(link.sent >> 32));
    }
    size_t written = 0;
    while (written < message.size()) {
        const ssize_t n =
            ::send(fd, message.data() + written, message.size() - written, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    uint8_t header[8];
    if (!ReadSync(fd, header, sizeof header, deadline)) {
        return false;
    }
    ByteReader head(header, sizeof header);
    const uint32_t magic = head.U32();
    const uint32_t count = head.U32();
    if (magic != kSyncMagic || count > 4096) {
        std::fprintf(stderr, "sync: the partner's message is not understood.\n");
        return false;
    }
    std::vector<uint8_t> body(static_cast<size_t>(count) * 13);
    if (!body.empty() && !ReadSync(fd, body.data(), body.size(), deadline)) {
        return false;
    }
    ByteReader in(body);
    for (uint32_t i = 0; i < count; ++i) {
        PeerLink link;
        link.localPort = in.U16();
        link.remotePort = in.U16();
        link.closed = in.U8() != 0;
        const uint64_t low = in.U32();
        const uint64_t high = in.U32();
        link.sent = low | (high << 32);
        peer->push_back(link);
    }
    return true;
}

Sock* SocketOfLink(const PeerLink& peer) {
    for (auto& [s, sock] : sockets) {
        if (sock.link >= 0 && links[sock.link].localPort == peer.remotePort &&
            links[sock.link].remotePort == peer.localPort) {
            return &sock;
        }
    }
    return nullptr;
}

bool HasLink(const PeerLink& peer) {
    for (const Link& link : links) {
        if (link.localPort == peer.remotePort && link.remotePort == peer.localPort) {
            return true;
        }
    }
    return false;
}

Sock* ListenerOn(uint16_t port) {
    for (auto& [s, sock] : sockets) {
        if (sock.listening && sock.fd >= 0 && PortOf(sock.fd, false) == port) {
            return &sock;
        }
    }
    return nullptr;
}

// Whether a connection waiting on a listener (taken from the system, not yet accepted by the
// program) is the peer's.
bool WaitingOnListener(const Sock& listener, const PeerLink& peer) {
    for (int fd : listener.accepted) {
        if (PortOf(fd, true) == peer.localPort) {
            return true;
        }
    }
    return false;
}

// Waits until what the other end of a connection reports has arrived here.
void TakeWhatPeerSent(const PeerLink& peer, Clock::time_point deadline) {
    if (!HasLink(peer)) {
        Sock* listener = ListenerOn(peer.remotePort);
        if (listener == nullptr) {
            return; // nobody here listens for it any more: it was refused or reset
        }
        while (!WaitingOnListener(*listener, peer)) {
            pollfd p{listener->fd, POLLIN, 0};
            if (poll(&p, 1, MsLeft(deadline)) == 0) {
                SyncTimedOut("a connection the partner made");
            }
            TakeConnections(*listener);
        }
        return; // its bytes wait in the system until the program accepts it
    }
    Sock* sock = SocketOfLink(peer);
    if (sock == nullptr) {
        return; // closed here
    }
    while (!sock->ended && (links[sock->link].received < peer.sent || peer.closed)) {
        const uint64_t missing = peer.sent - std::min(peer.sent, links[sock->link].received);
        if (missing > 0 && sock->inbox.size() >= kInboxLimit) {
            return;
        }
        pollfd p{sock->fd, POLLIN, 0};
        const int ready = poll(&p, 1, MsLeft(deadline));
        if (ready == 0) {
            SyncTimedOut("the partner's bytes");
        }
        if (ready < 0 && errno != EINTR) {
            MarkEnded(*sock, WsaError(errno));
            return;
        }
        // A closed peer's end of stream is taken only after all it sent.
        TakeBytes(*sock, missing > 0 ? missing : (peer.closed ? 1 : 0));
        if (missing == 0 && !peer.closed) {
            return;
        }
    }
}

} // namespace

namespace detail {

void PollSockets() {
    for (auto& [s, sock] : sockets) {
        if (!sock.async) {
            continue;
        }
        CheckConnect(sock, 0);
        TakeConnections(sock);
        TakeBytes(sock, UINT64_MAX);
    }
    PostNotifications();
}

} // namespace detail

void SyncSockets() {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kSyncWaitSeconds);
    // Our own connects first: the partner learns of them from our message.
    for (auto& [s, sock] : sockets) {
        while (sock.connecting && !sock.connectResolved) {
            if (MsLeft(deadline) == 0) {
                SyncTimedOut("a connect to complete");
            }
            CheckConnect(sock, MsLeft(deadline));
        }
    }
    // What the other ends report: the partner's message, and the ends of connections that this
    // process holds itself.
    std::vector<PeerLink> peers;
    const int fd = SyncFd();
    if (fd >= 0 && !ExchangeWithPartner(fd, &peers, deadline)) {
        partnerGone = true;
        peers.clear();
    }
    for (const Link& link : links) {
        peers.push_back(PeerLink{link.localPort, link.remotePort, link.closed, link.sent});
    }
    for (const PeerLink& peer : peers) {
        TakeWhatPeerSent(peer, deadline);
    }
    // Connections with no report from their other end. A partner that has not yet accepted a
    // connection has sent nothing on it that this sync may see; a gone partner's connections
    // are ended by the system, so wait for their end; alone, what is there now.
    const bool partnerAlive = fd >= 0 && !partnerGone;
    for (auto& [s, sock] : sockets) {
        if (!partnerAlive) {
            TakeConnections(sock);
        }
        if (sock.link < 0 || sock.ended) {
            continue;
        }
        bool reported = false;
        for (const PeerLink& peer : peers) {
            if (links[sock.link].localPort == peer.remotePort &&
                links[sock.link].remotePort == peer.localPort) {
                reported = true;
            }
        }
        if (reported || partnerAlive) {
            continue;
        }
        if (partnerGone && syncFd >= 0) {
            while (!sock.ended && sock.inbox.size() < kInboxLimit) {
                pollfd p{sock.fd, POLLIN, 0};
                if (poll(&p, 1, MsLeft(deadline)) == 0) {
                    SyncTimedOut("a gone partner's connection to end");
                }
                TakeBytes(sock, UINT64_MAX);
            }
        } else {
            TakeBytes(sock, UINT64_MAX);
        }
    }
    PostNotifications();
}

int SocketStartupCalls() {
    return startupCalls;
}

int SocketCleanupCalls() {
    return cleanupCalls;
}

size_t OpenSocketCount() {
    return sockets.size();
}

} // namespace platform

using namespace platform;

namespace winsock {

int WSAStartup(WORD, LPWSADATA data) {
    ++startupCalls;
    ++startups;
    if (data != nullptr) {
        *data = WSADATA{};
        data->wVersion = MAKEWORD(1, 1);
        data->wHighVersion = MAKEWORD(1, 1);
        std::snprintf(data->szDescription, sizeof data->szDescription, "POSIX sockets");
        std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
        data->iMaxSockets = 64;
    }
    // Nothing is sent to a closed peer by a signal.
    static bool ignoredPipe = false;
    if (!ignoredPipe) {
        ignoredPipe = true;
        signal(SIGPIPE, SIG_IGN);
    }
    return 0;
}

int WSACleanup() {
    ++cleanupCalls;
    if (startups == 0) {
        return Fail(WSANOTINITIALISED);
    }
    --startups;
    return 0;
}

int WSAGetLastError() {
    return lastError;
}

void WSASetLastError(int error) {
    lastError = error;
}

SOCKET socket(int family, int type, int protocol) {
    if (startups == 0) {
        lastError = WSANOTINITIALISED;
        return INVALID_SOCKET;
    }
    if (family != AF_INET || type != SOCK_STREAM) {
        lastError = WSAEINVAL;
        return INVALID_SOCKET;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, protocol);
    if (fd < 0) {
        lastError = WsaError(errno);
        return INVALID_SOCKET;
    }
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    SetKeepAlive(fd);
    const SOCKET s = static_cast<SOCKET>(fd);
    sockets[s] = Sock{};
    sockets[s].fd = fd;
    return s;
}

int bind(SOCKET s, const SOCKADDR_IN* address, int length) {
    Sock* sock = Find(s);
    if (sock == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    if (address == nullptr || length < static_cast<int>(sizeof(SOCKADDR_IN))) {
        return Fail(WSAEFAULT);
    }
    sockaddr_in native{};
    native.sin_family = AF_INET;
    native.sin_port = address->sin_port;
    native.sin_addr.s_addr = address->sin_addr;
    if (::bind(sock->fd, reinterpret_cast<const sockaddr*>(&native), sizeof native) != 0) {
        return Fail(WsaError(errno));
    }
    return 0;
}

int listen(SOCKET s, int backlog) {
    Sock* sock = Find(s);
    if (sock == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    if (::listen(sock->fd, backlog) != 0) {
        return Fail(WsaError(errno));
    }
    sock->listening = true;
    return 0;
}

SOCKET accept(SOCKET s, SOCKADDR_IN* address, int* length) {
    Sock* listener = Find(s);
    if (listener == nullptr || !listener->listening) {
        lastError = listener == nullptr ? WSAENOTSOCK : WSAEINVAL;
        return INVALID_SOCKET;
    }
    listener->acceptWaiting = false;
    if (listener->accepted.empty() && !IsHeadless()) {
        TakeConnections(*listener);
    }
    if (listener->accepted.empty()) {
        lastError = WSAEWOULDBLOCK;
        return INVALID_SOCKET;
    }
    const int fd = listener->accepted.front();
    listener->accepted.pop_front();
    Sock accepted;
    accepted.fd = fd;
    accepted.async = listener->async;
    accepted.window = listener->window;
    accepted.message = listener->message;
    accepted.events = listener->events;
    accepted.link = AddLink(fd);
    if (address != nullptr && length != nullptr &&
        *length >= static_cast<int>(sizeof(SOCKADDR_IN))) {
        sockaddr_in native{};
        socklen_t size = sizeof native;
        getpeername(fd, reinterpret_cast<sockaddr*>(&native), &size);
        *address = SOCKADDR_IN{};
        address->sin_family = AF_INET;
        address->sin_port = native.sin_port;
        address->sin_addr = native.sin_addr.s_addr;
        *length = sizeof(SOCKADDR_IN);
    }
    const SOCKET handle = static_cast<SOCKET>(fd);
    sockets[handle] = std::move(accepted);
    // More connections waiting: the next notification may come.
    PostNotifications();
    return handle;
}

int connect(SOCKET s, const SOCKADDR_IN* address, int length) {
    Sock* sock = Find(s);
    if (sock == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    if (address == nullptr || length < static_cast<int>(sizeof(SOCKADDR_IN))) {
        return Fail(WSAEFAULT);
    }
    sockaddr_in native{};
    native.sin_family = AF_INET;
    native.sin_port = address->sin_port;
    native.sin_addr.s_addr = address->sin_addr;
    if (!sock->async) {
        // A blocking connect, as WinSock makes it before WSAAsyncSelect.
        if (::connect(sock->fd, reinterpret_cast<const sockaddr*>(&native), sizeof native) != 0) {
            return Fail(WsaError(errno));
        }
        sock->link = AddLink(sock->fd);
        return 0;
    }
    const int result =
        ::connect(sock->fd, reinterpret_cast<const sockaddr*>(&native), sizeof native);
    sock->connecting = true;
    sock->connectResolved = false;
    sock->connectReported = false;
    sock->connectError = 0;
    if (result != 0 && errno != EINPROGRESS) {
        // Known at once all the same comes by FD_CONNECT, as every answer does.
        sock->connectError = WsaError(errno);
    }
    return Fail(WSAEWOULDBLOCK);
}

int send(SOCKET s, const char* bytes, int length, int) {
    Sock* sock = Find(s);
    if (sock == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    if (bytes == nullptr || length < 0) {
        return Fail(WSAEFAULT);
    }
    if (sock->link < 0) {
        return Fail(WSAENOTCONN);
    }
    const ssize_t n =
        ::send(sock->fd, bytes, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
        return Fail(WsaError(errno));
    }
    links[sock->link].sent += static_cast<uint64_t>(n);
    return static_cast<int>(n);
}

int recv(SOCKET s, char* bytes, int length, int) {
    Sock* sock = Find(s);
    if (sock == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    if (bytes == nullptr || length < 0) {
        return Fail(WSAEFAULT);
    }
    sock->readWaiting = false;
    if (!IsHeadless() || !sock->async) {
        TakeBytes(*sock, UINT64_MAX);
    }
    if (sock->inbox.empty()) {
        if (sock->ended) {
            return sock->endError != 0 ? Fail(sock->endError) : 0;
        }
        return Fail(sock->link < 0 ? WSAENOTCONN : WSAEWOULDBLOCK);
    }
    const size_t n = std::min(sock->inbox.size(), static_cast<size_t>(length));
    std::copy(sock->inbox.begin(), sock->inbox.begin() + static_cast<std::ptrdiff_t>(n), bytes);
    sock->inbox.erase(sock->inbox.begin(), sock->inbox.begin() + static_cast<std::ptrdiff_t>(n));
    // Level-triggered: bytes left bring the next FD_READ; the end, once all is read, FD_CLOSE.
    if (sock->async) {
        PostNotifications();
    }
    return static_cast<int>(n);
}

int shutdown(SOCKET s, int how) {
    Sock* sock = Find(s);
    if (sock == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    const int native = how == SD_RECEIVE ? SHUT_RD : how == SD_SEND ? SHUT_WR : SHUT_RDWR;
    if (::shutdown(sock->fd, native) != 0) {
        return Fail(WsaError(errno));
    }
    return 0;
}

int closesocket(SOCKET s) {
    Sock* sock = Find(s);
    if (sock == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    for (int fd : sock->accepted) {
        ::close(fd);
    }
    if (sock->link >= 0) {
        links[sock->link].closed = true;
    }
    ::close(sock->fd);
    sockets.erase(s);
    return 0;
}

int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events) {
    Sock* sock = Find(s);
    if (sock == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    SetNonBlocking(sock->fd);
    sock->async = events != 0;
    sock->window = window;
    sock->message = message;
    sock->events = events;
    return 0;
}

uint16_t(htons)(uint16_t value) {
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t(htonl)(uint32_t value) {
    return ((value & 0xFFu) << 24) | ((value & 0xFF00u) << 8) | ((value >> 8) & 0xFF00u) |
           (value >> 24);
}

uint16_t(ntohs)(uint16_t value) {
    return (htons)(value);
}

uint32_t inet_addr(const char* text) {
    if (text == nullptr) {
        return INADDR_NONE_;
    }
    uint32_t parts[4] = {};
    int count = 0;
    const char* p = text;
    while (count < 4) {
        if (*p < '0' || *p > '9') {
            return INADDR_NONE_;
        }
        uint32_t value = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<uint32_t>(*p - '0');
            if (++digits > 3 || value > 255) {
                return INADDR_NONE_;
            }
            ++p;
        }
        parts[count++] = value;
        if (count < 4) {
            if (*p != '.') {
                return INADDR_NONE_;
            }
            ++p;
        }
    }
    if (*p != '\0') {
        return INADDR_NONE_;
    }
    // Network byte order: the first part is the first byte in memory.
    return parts[0] | (parts[1] << 8) | (parts[2] << 16) | (parts[3] << 24);
}

} // namespace winsock
