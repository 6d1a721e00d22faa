/*
 * Drives a non-blocking TCP socket whose events arrive as window messages. A host goes through
 * Create, Bind and Listen and takes connections with Accept into another object; a client goes
 * through Create and Connect. Send first empties the queue through Flush, and what the system will
 * not take joins the queue, so bytes leave in the order they were given. Close and Closing reset
 * the handle, which turns later sends into no-ops.
 */
#include "net/async_socket.h"

#include "engine/app/main_system.h"
#include "engine/display/gwindow.h"
#include "engine/util/log.h"
#include "platform/winsock.h"

#include <cstdio>
#include <cstring>

namespace {

// FD_WRITE is in neither mask, so no message tells when the system can take bytes again; waiting
// bytes move only when Flush runs, which Send does first.
constexpr long kListenEvents = FD_READ | FD_ACCEPT | FD_CLOSE;   // 0x29
constexpr long kConnectEvents = FD_READ | FD_CONNECT | FD_CLOSE; // 0x31

void Log(const char* format, int a, int b = 0) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b);
    WriteLogLine("netlog.txt", line);
}

HWND NotifiedWindow() {
    return mainSystem.window ? mainSystem.window->GetHandle() : nullptr;
}

int AsInt(u32 handle) {
    return static_cast<int>(handle);
}

} // namespace

bool GAsyncSocket::Create() {
    const SOCKET s = winsock::socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) {
        return true;
    }
    handle = s;
    Log("  Created socket %d", AsInt(handle));
    return false;
}

i32 GAsyncSocket::Bind(u16 portNumber) {
    SOCKADDR_IN local;
    local.sin_family = AF_INET;
    local.sin_addr = winsock::htonl(INADDR_ANY);
    local.sin_port = winsock::htons(portNumber);
    if (winsock::bind(handle, &local, sizeof local) == SOCKET_ERROR) {
        return 2;
    }
    port = portNumber;
    Log("  Bound socket %d", AsInt(handle));
    return 0;
}

i32 GAsyncSocket::Listen() {
    if (winsock::listen(handle, static_cast<int>(backlog)) == SOCKET_ERROR) {
        return 2;
    }
    // An accepted socket inherits this window, message and event mask, which is why a listener
    // also asks for FD_READ and FD_CLOSE.
    if (winsock::WSAAsyncSelect(handle, NotifiedWindow(), WM_SOCKET_EVENT, kListenEvents) ==
        SOCKET_ERROR) {
        return 2;
    }
    Log("  Listening to socket %d", AsInt(handle));
    return 0;
}

i32 GAsyncSocket::Connect(const char* addressText, u16 portNumber) {
    if (!addressText) {
        return 2;
    }
    delete[] address;
    const size_t length = std::strlen(addressText);
    address = new char[length + 1];
    std::memcpy(address, addressText, length + 1);
    port = portNumber;
    if (winsock::WSAAsyncSelect(handle, NotifiedWindow(), WM_SOCKET_EVENT, kConnectEvents) ==
        SOCKET_ERROR) {
        return 2;
    }
    SOCKADDR_IN peer;
    peer.sin_family = AF_INET;
    peer.sin_addr = winsock::inet_addr(address);
    peer.sin_port = winsock::htons(port);
    // WSAAsyncSelect has made the socket non-blocking, so connect normally returns at once with
    // WSAEWOULDBLOCK while the attempt goes on; only another error counts as failure.
    if (winsock::connect(handle, &peer, sizeof peer) == SOCKET_ERROR &&
        winsock::WSAGetLastError() != WSAEWOULDBLOCK) {
        return 2;
    }
    // Written while the connection is still being made, too.
    Log("  Connected to socket %d", AsInt(handle));
    return 0;
}

bool GAsyncSocket::Accept(GAsyncSocket* into) {
    if (!into) {
        return true;
    }
    const SOCKET s = winsock::accept(handle, nullptr, nullptr);
    if (s == INVALID_SOCKET) {
        return true;
    }
    // Done only after accept succeeds, so a failed accept leaves the target as it was. Closing
    // also drops bytes queued for the target's former peer, which would otherwise go to the new
    // one.
    into->Closing();
    into->handle = s;
    Log("  Accepted socket %d from socket %d", AsInt(s), AsInt(handle));
    return false;
}

bool GAsyncSocket::Flush() {
    if (!IsOpen()) {
        unsent.clear();
        return true;
    }
    while (!unsent.empty()) {
        const int n = winsock::send(handle, reinterpret_cast<const char*>(unsent.data()),
                                    static_cast<int>(unsent.size()), 0);
        if (n == SOCKET_ERROR) {
            // A full system buffer is no failure: the bytes stay queued and the result is true, so
            // a caller must look at unsent to learn whether it was emptied.
            return winsock::WSAGetLastError() == WSAEWOULDBLOCK;
        }
        unsent.erase(unsent.begin(), unsent.begin() + n);
        if (n == 0) {
            break;
        }
    }
    return true;
}

GAsyncSocket::SendResult GAsyncSocket::Send(const u8* bytes, u32 length) {
    if (!IsOpen() || !bytes) {
        return SendResult::Sent;
    }
    if (!Flush()) {
        return SendResult::Lost;
    }
    u32 sent = 0;
    // If Flush left bytes waiting, the new record is not tried at all, since it would overtake
    // them; it is queued whole with sent at 0.
    if (unsent.empty()) {
        const int n = winsock::send(handle, reinterpret_cast<const char*>(bytes),
                                    static_cast<int>(length), 0);
        if (n == SOCKET_ERROR && winsock::WSAGetLastError() != WSAEWOULDBLOCK) {
            Log("  Sent %d bytes on socket %d", static_cast<int>(length), AsInt(handle));
            WriteLogLine("netlog.txt", "Socket send failed!");
            return SendResult::Lost;
        }
        // Would-block gives n = -1 and so 0 sent. With a length of 100 and n = 60, the last 40
        // bytes are queued below.
        sent = n > 0 ? static_cast<u32>(n) : 0;
    }
    Log("  Sent %d bytes on socket %d", static_cast<int>(length), AsInt(handle));
    if (sent == length) {
        return SendResult::Sent;
    }
    WriteLogLine("netlog.txt", "Socket send failed!");
    // The rest of the record goes before any later one, so the peer's stream stays whole.
    unsent.insert(unsent.end(), bytes + sent, bytes + length);
    return unsent.size() > kMaxUnsent ? SendResult::Lost : SendResult::Queued;
}

void GAsyncSocket::Shutdown() {
    if (!IsOpen()) {
        return;
    }
    winsock::shutdown(handle, SD_RECEIVE);
    Log("  Shutdown socket %d", AsInt(handle));
}

void GAsyncSocket::Close() {
    if (!IsOpen()) {
        return;
    }
    winsock::closesocket(handle);
    Log("  Closed socket %d", AsInt(handle));
    // The system gives the number to the next socket it makes.
    handle = kNoHandle;
    unsent.clear();
}

void GAsyncSocket::Closing() {
    if (IsOpen()) {
        winsock::shutdown(handle, SD_RECEIVE);
        winsock::closesocket(handle);
        handle = kNoHandle;
    }
    unsent.clear();
    delete[] address;
    address = nullptr;
}
