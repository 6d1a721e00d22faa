// One WinSock socket with asynchronous notification: the host's listener, the client's
// connection or a connection the host accepted. Each operation writes its line to "netlog.txt".
#pragma once

#include "engine/util/types.h"

#include <cstddef>
#include <vector>

class GAsyncSocket {
public:
    static constexpr u32 kNoHandle = 0xFFFFFFFFu;
    // Unsent bytes past this mean the peer takes nothing any more.
    static constexpr size_t kMaxUnsent = 64 * 1024;

    enum class SendResult { Sent, Queued, Lost };

    GAsyncSocket() = default;
    ~GAsyncSocket() { Closing(); }
    GAsyncSocket(const GAsyncSocket&) = delete;
    GAsyncSocket& operator=(const GAsyncSocket&) = delete;

    // A TCP socket; true on failure.
    bool Create();
    // To any local address and the port; 0, or 2 on failure.
    i32 Bind(u16 port);
    // Listens with the backlog and asks for reads, accepts and closes; 0, or 2.
    i32 Listen();
    // Starts connecting to a dotted address (kept) and port, asking for reads, the connect and
    // closes; 0 while the connection is being made, or 2.
    i32 Connect(const char* addressText, u16 port);
    // Accepts a waiting connection into another record; true on failure.
    bool Accept(GAsyncSocket* into);
    // Sends a record. What the system does not take now waits, ahead of later records, and goes
    // out with the next send or notification; Lost when the socket failed or the waiting bytes
    // would pass kMaxUnsent.
    SendResult Send(const u8* bytes, u32 length);
    // Sends what waits; false when the socket failed.
    bool Flush();
    // Ends the receiving side (when open).
    void Shutdown();
    // Closes the socket (when open); the handle is none after.
    void Close();
    // Puts the record back as it was made: shut, closed, the address copy freed, no handle.
    void Closing();
    bool IsOpen() const { return handle != kNoHandle; }

    u32 handle = kNoHandle;
    u32 backlog = 1;
    char* address = nullptr;
    u16 port = 0;
    // The part of earlier records the system has not taken yet.
    std::vector<u8> unsent;
};
